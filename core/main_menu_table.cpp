/*
 * Holds the whole main menu as one constant table and translates its shortcuts to and from Qt
 * keys. Small constexpr builders make the rows, and the order of the rows gives the menu its
 * structure. Readers take the rows through MainMenuEntries, or turn a name into an id with
 * FindMenuId, which searches the same table. A shortcut is an int with a virtual-key code in its
 * low byte and modifier bits above it. ShortcutKeySequence turns such an int into a QKeySequence,
 * and ShortcutOfKey turns a key and its modifiers back into an int, both with the same tables for
 * named and keypad keys.
 */
#include "core/main_menu_table.h"

#include <utility>

namespace mainmenu {
namespace {

// The caption and target of the Help menu's web-site item.
constexpr const char* WebSiteAddress = "www.zoetrix.example";

// Makes a top-level menu. Level 0 starts a new menu, and the level 1 and level 2 rows up to the
// next level 0 row belong to it. It takes no shortcut, and the handler may be null, as it is for
// View1.
constexpr MenuEntry Menu(const char* name, const char* caption, unsigned flags, const char* handler)
{
    // The 0 after the caption means no shortcut, and the -1 means no radio group. Group 0 is a
    // real group, so 0 could not stand for "none" in that place.
    return {0, name, caption, 0, flags, -1, handler};
}
// Makes a row directly inside a menu, with 0 as the shortcut when it has none. The handler is null
// for rows that only head a submenu, such as Workspace1, and for a few others, such as Exposure1.
// A caption ending in " Alternate" must otherwise repeat the shown caption of its base row,
// because AlternateBase recovers the base from the text alone: "Play Loop Alternate" leads to
// "Play Loop".
constexpr MenuEntry Item(const char* name, const char* caption, int shortcut, unsigned flags, const char* handler)
{
    // The fields are filled by position in this and the other builders, so a change to the field
    // order of MenuEntry has to be carried into each of them. Shortcut and flags are neighbouring
    // integers, and a call that swaps them still compiles.
    return {1, name, caption, shortcut, flags, -1, handler};
}
// Makes an item that belongs to a radio group. Group numbers are reused: 0 serves the three mode
// rows under Project1 and also the rows under SqueezePreviewMode1 and under MaskPreviewMode1, and
// the last two each start with an Off row of their own checked. A group number therefore has
// meaning only among the rows of one parent.
constexpr MenuEntry Radio(const char* name, const char* caption, int shortcut, unsigned flags, int group,
                          const char* handler)
{
    return {1, name, caption, shortcut, flags, group, handler};
}
// Makes a dividing line, which is marked by the caption "-". It still has a name, so a line can be
// looked up and given a state like an item: rec_line starts hidden, as does Recent1 right below
// it.
constexpr MenuEntry Separator(const char* name, unsigned flags = 0)
{
    return {1, name, "-", 0, flags, -1, nullptr};
}
// Makes a row inside the submenu of the nearest level 1 row above it. Notebook1 to Delete1 hang
// from Workspace1 in this way, and Minimize1, the next level 1 row, ends that submenu.
constexpr MenuEntry SubItem(const char* name, const char* caption, int shortcut, unsigned flags,
                            const char* handler)
{
    return {2, name, caption, shortcut, flags, -1, handler};
}
// Makes a radio row inside a submenu. Unlike Radio it takes no shortcut and sets 0 for it. Each of
// the three submenus built with it starts with its Off row as the one checked row, and a new group
// needs the same care, since a builder sees one row at a time and cannot check the group.
constexpr MenuEntry SubRadio(const char* name, const char* caption, unsigned flags, int group, const char* handler)
{
    return {2, name, caption, 0, flags, group, handler};
}
// Makes a dividing line that stays inside a submenu. Separator makes a level 1 row, so using it
// between Basic1 and SaveAs1 would end the Workspace1 submenu there and leave SaveAs1 and Delete1
// behind a line instead of in the submenu.
constexpr MenuEntry SubSeparator(const char* name)
{
    return {2, name, "-", 0, 0, -1, nullptr};
}

// The order of the rows is the menu's structure. No row names its parent, so moving a row can move
// it to another menu, and a level 2 row must come after the level 1 row it hangs from. Names are
// the lookup keys and must stay unique. The handler is given separately and need not resemble the
// name: Hold1 uses GrabMultipleFrames2Click. Shortcuts are not unique: Ctrl+Z and Ctrl+C stand in
// both Edit menus, of which one starts hidden and the other starts with those rows disabled, so a
// shortcut alone does not identify a row.
const MenuEntry Entries[] = {
    Menu("File1", "&File", 0, "File1Click"),
    Item("OpennewProject1", "Open / New Project", 0, 0, "OpenProject1Click"),
    Separator("N4"),
    Item("OpenContainer1", "Open Project from &Container...", 0, 0, "OpenContainer1Click"),
    Item("SaveProject1", "&Save a Copy to Container...", 0, 0, "SaveProject1Click"),
    Separator("rec_line", Hidden),
    Item("Recent1", "&Recent", 0, Hidden, nullptr),
    SubItem("N46", "", 0, Hidden, nullptr),
    Separator("N26"),
    Item("xit1", "E&xit", 0, 0, "xit1Click"),

    Menu("Edit1", "&Edit Picture", Hidden, "Edit1Click"),
    Item("Undo1", "Undo", Ctrl + 'Z', 0, "Undo1Click"),
    Separator("N1"),
    Item("Copy1", "&Copy", Ctrl + 'C', 0, "Copy1Click"),
    Item("CopyDownmix1", "Copy Merged Mix Preview", Shift + Ctrl + 'C', 0, "CopyDownmix1Click"),
    Item("Pasteinsert1", "&Paste (append)", Ctrl + 'V', 0, "Pasteinsert1Click"),
    Item("Paste1", "Pa&ste (insert)", Shift + Ctrl + 'V', 0, "Paste1Click"),
    Item("Pastereplace1", "Pas&te (replace)", Ctrl + Alt + 'V', 0, "Pastereplace1Click"),
    Separator("N38"),
    Item("SwitchtoXSequencerEditMode", "Switch to X-Sequencer Edit Mode", Ctrl + 'Q', 0, "SwitchtoXSequencerEditModeClick"),

    Menu("Edit2", "&Edit X-Sequencer", 0, "Edit2Click"),
    Item("Undo2", "Undo", Ctrl + 'Z', Disabled, "Undo2Click"),
    Item("Redo1", "Redo", Shift + Ctrl + 'Z', Disabled, "Redo1Click"),
    Separator("N13"),
    Item("SelectAll1", "Select All", Ctrl + 'A', Disabled, "SelectAll1Click"),
    Item("SelectNone1", "Select None", Shift + Ctrl + 'A', Disabled, "SelectNone1Click"),
    Item("SelectFrameXframes1", "Select Frame && X-frames", Ctrl + 'F', Disabled, "SelectFrameXframes1Click"),
    Separator("N27"),
    Item("Cut1", "Cut", Ctrl + 'X', Disabled, "Cut1Click"),
    Item("Copy2", "Copy", Ctrl + 'C', Disabled, "Copy2Click"),
    Item("PasteAppend1", "Paste Append", Ctrl + 'V', Disabled, "PasteAppend1Click"),
    Item("PasteInsert2", "Paste Insert", Shift + Ctrl + 'V', Disabled, "PasteInsert2Click"),
    Item("PasteReplace2", "Paste Replace", Ctrl + Alt + 'V', Disabled, "PasteReplace2Click"),
    Item("ReversedPasteAppend1", "Reversed Paste Append", Ctrl + 'B', Disabled, "ReversedPasteAppend1Click"),
    Item("ReversedPasteInsert1", "Reversed Paste Insert", Shift + Ctrl + 'B', Disabled, "ReversedPasteInsert1Click"),
    Item("ReversedPasteReplace1", "Reversed Paste Replace", Ctrl + Alt + 'B', Disabled, "ReversedPasteReplace1Click"),
    Item("Delete2", "Delete", Ctrl + vk::Delete, Disabled, "Delete2Click"),
    Separator("N15"),
    Item("Split1", "Variant Split", 0, Disabled, "Split1Click"),
    Item("QuickDuplicate1", "Variant Quick Duplicate", Ctrl + vk::Backquote, Disabled, "QuickDuplicate1Click"),
    Separator("N33"),
    Item("AddXFrames1", "Add XFrame(s) ", 0, Disabled, "AddXFrames1Click"),
    Item("RemoveXFrames1", "Remove XFrame(s)", 0, Disabled, "RemoveXFrames1Click"),
    Separator("N35", Disabled),
    Item("AddOneXFrametoAll1", "Add One XFrame to All", 0, Disabled, "AddOneXFrametoAll1Click"),
    Item("RemoveOneXFramefromAll1", "Remove One XFrame from All", 0, Disabled, "RemoveOneXFramefromAll1Click"),
    Item("XFrameEdit11", "XFrame Edit 1", 0, Hidden, "XFrameEdit11Click"),
    Item("XFrameEdit21", "XFrame Edit 2", 0, Hidden, "XFrameEdit21Click"),
    Item("XFrameEdit31", "XFrame Edit 3", 0, Hidden, "XFrameEdit31Click"),
    Item("XFrameEdit41", "XFrame Edit 4", 0, Hidden, "XFrameEdit41Click"),
    Item("XFrameEdit51", "XFrame Edit 5", 0, Hidden, "XFrameEdit51Click"),
    Item("XFrameEditCustom1", "XFrame Edit Custom", 0, Hidden, "XFrameEditCustom1Click"),
    Separator("N36", Disabled),
    Item("UpdateThumbnails1", "Update Thumbnails", 0, Disabled, "UpdateThumbnails1Click"),
    Item("UpdateThumbnailsforUnusedFiles1", "Update Thumbnails for Unused Files", 0, Disabled, "UpdateThumbnailsforUnusedFiles1Click"),
    Separator("N37", Disabled),
    Item("MarkCurrentStateinHstory1", "Mark Current State in X-Hstory", Ctrl + 'H', Disabled, "MarkCurrentStateinHstory1Click"),
    Item("ToggleBookmark1", "Toggle Bookmark ", 0, Disabled, "ToggleBookmark1Click"),
    Item("ShowFilmstrip1", "Show Filmstrip", vk::Backslash, 0, "ShowFilmstrip1Click"),
    Item("ShowHistory1", "Show X-History", 0, Checked, "ShowHistory1Click"),
    Item("FindBookmarkUp1", "Find Bookmark Up", Ctrl + vk::Up, 0, "FindBookmarkUp1Click"),
    Item("FindBookmarkDown1", "Find Bookmark Down", Ctrl + vk::Down, 0, "FindBookmarkDown1Click"),
    Separator("N39"),
    Item("SwitchtoXPictureEditMode", "Switch to Picture Edit Mode", Ctrl + 'Q', 0, "SwitchtoXPictureEditModeClick"),

    Menu("View1", "View", 0, nullptr),
    Item("StoredOnly1", "&Stored Only", vk::F5, 0, "StoredOnly1Click"),
    Item("MoreStored1", "&More Stored", vk::F6, 0, "MoreStored1Click"),
    Item("Halfmix1", "&Halfmix", vk::F7, 0, "Halfmix1Click"),
    Item("MoreCamera1", "M&ore Live", vk::F8, 0, "MoreCamera1Click"),
    Item("CameraOnly1", "&Live Only", vk::F9, 0, "CameraOnly1Click"),
    Item("ToggleDiskLive1", "Toggle Stored/Live", vk::Tab, 0, "ToggleDiskLive1Click"),
    Item("ToggleVF1", "Toggle V / F", Shift + vk::Tab, 0, "ToggleVF1Click"),
    Item("StoredOnly2", "Stored Only Alternate", 0, Hidden, "StoredOnly2Click"),
    Item("MoreStored2", "More Stored Alternate", 0, Hidden, "MoreStored2Click"),
    Item("Halfmix2", "Halfmix Alternate", 0, Hidden, "Halfmix2Click"),
    Item("MoreLive1", "More Live Alternate", 0, Hidden, "MoreLive1Click"),
    Item("LiveOnly1", "Live Only Alternate", 0, Hidden, "LiveOnly1Click"),
    Item("ToggleStoredLive1", "Toggle Stored/Live Alternate", 0, Hidden, "ToggleStoredLive1Click"),
    Item("ToggleVF2", "Toggle V / F Alternate", 0, Hidden, "ToggleVF2Click"),
    Item("CaptureDeviceSettings1", "Capture Device Settings", 0, Hidden, "CaptureDeviceSettings1Click"),
    Separator("N30"),
    Item("AutoHalfmix1", "Automix", vk::F10, 0, "AutoHalfmix1Click"),
    Item("OnionSkinLevel11", "Onion Skin Level 1", '1', Hidden, "OnionSkinLevel11Click"),
    Item("OnionSkinLevel21", "Onion Skin Level 2", '2', Hidden, "OnionSkinLevel21Click"),
    Item("OnionSkinLevel31", "Onion Skin Level 3", '3', Hidden, "OnionSkinLevel31Click"),
    Item("OnionSkinLevel41", "Onion Skin Level 4", '4', Hidden, "OnionSkinLevel41Click"),
    Item("OnionSkinLevel51", "Onion Skin Level 5", '5', Hidden, "OnionSkinLevel51Click"),
    Item("OnionSkinLevelCustom1", "Onion Skin Level Custom", '6', Hidden, "OnionSkinLevelC1Click"),
    Item("LiveMix1", "Live Mix", '0', Hidden, "LiveMix1Click"),
    Item("ShowV1Source1", "Show V1 Source", 'Q', Hidden, "ShowLiveReference1Click"),
    Item("ShowV2Source1", "Show V2 Source", 'W', Hidden, "ShowL1Source1Click"),
    Item("ShowV3Source1", "Show V3 Source", 'A', Hidden, "ShowL1Source2Click"),
    Item("ShowV4Source1", "Show V4 Source", 'S', Hidden, "ShowL1Source3Click"),
    Item("ShowF1Source1", "Show F1 Source", 'E', Hidden, "ShowFolderPreview1Click"),
    Item("ShowF2Source1", "Show F2 Source", 'R', Hidden, "ShowF1Source1Click"),
    Item("ShowF3Source1", "Show F3 Source", 'D', Hidden, "ShowF1Source2Click"),
    Item("ShowF4Source1", "Show F4 Source", 'F', Hidden, "ShowF1Source3Click"),
    Separator("N10"),
    Item("SplitView1", "Split View", 'V', 0, "SplitView1Click"),
    Item("RefreshVideoSplit1", "Refresh Video Split", Shift + 'V', Disabled, "RefreshVideoSplit1Click"),
    Separator("N14"),
    Item("SafeArea1", "Safe &Area", vk::F11, Checked, "SafeArea1Click"),
    Item("SafeColorWarning1", "Safe Color Warning", 0, 0, "SafeColorWarning1Click"),
    SubRadio("off3", "Off", Checked, 1, "off3Click"),
    SubRadio("StillCameras1", "Still Cameras", 0, 1, "StillCameras1Click"),
    SubRadio("Broadcast1", "Broadcast", 0, 1, "Broadcast1Click"),
    Item("DifferenceKey1", "&Difference Key", vk::F12, 0, "DifferenceKey1Click"),
    Item("ToggleChromaKey1", "Toggle Chroma Key", 0, Hidden, "ToggleChromaKey1Click"),
    Item("ToggleAverage1", "Toggle Average", 0, Hidden, "ToggleAverage1Click"),
    Item("BlackWhitePreview1", "Black && White Preview", 'B', 0, "BlackWhitePreview1Click"),
    Separator("N29"),
    Item("SqueezePreviewMode1", "Squeeze Preview Mode", 0, 0, nullptr),
    SubRadio("Off1", "Off", Checked, 0, "Off1Click"),
    SubRadio("Anamorphic211", "2:1 Anamorphic  (V/F)", 0, 0, "Anamorphic211Click"),
    SubRadio("N43Mode1", "4:3 Squeeze Preview Mode (V)", 0, 0, "N43Mode1Click"),
    SubRadio("N169Mode1", "&16:9 Squeeze Preview Mode (V)", 0, 0, "N169Mode1Click"),
    Item("MaskPreviewMode1", "Mask Preview Mode", 0, 0, nullptr),
    SubRadio("Off2", "Off", Checked, 0, "Off2Click"),
    SubRadio("N431", "4:3", 0, 0, "N431Click"),
    SubRadio("N1691", "16:9", 0, 0, "N1691Click"),
    SubRadio("N35mm13161FullAperturecine1", "35mm 1.316:1 Full Aperture (cine)", 0, 0, "N35mm13161FullAperturecine1Click"),
    SubRadio("N35mm1371Academycine1", "35mm 1.37:1 Academy (cine)", 0, 0, "N35mm1371Academycine1Click"),
    SubRadio("N35mm1661cine1", "35mm 1.66:1 (cine)", 0, 0, "N35mm1661cine1Click"),
    SubRadio("N35mm1751cine1", "35mm 1.75:1 (cine)", 0, 0, "N35mm1751cine1Click"),
    SubRadio("N35mm1851cine1", "35mm 1.85:1 (cine)", 0, 0, "N35mm1851cine1Click"),
    SubRadio("N35mm2351Anamorphic1", "35mm 2.35:1 Anamorphic", 0, 0, "N35mm2351Anamorphic1Click"),
    SubRadio("CineonHalfFull1", "Cineon Half/Full", 0, 0, "CineonHalfFull1Click"),
    SubRadio("film2k4k", "Film 2K/4K", 0, 0, "film2k4kClick"),
    Separator("N49"),
    Item("Rotate1801", "Rotate Preview 180", 0, 0, "Rotate1801Click"),
    Item("FlipHorizontal1", "Flip Horizontal", 0, 0, "FlipHorizontal1Click"),
    Separator("N5"),
    Item("ShowAudioscopeHint1", "Show Audioscope Hint", 0, Checked, "ShowAudioscopeHint1Click"),
    Item("ShowLipsyncInfo1", "Show Lipsync Info", 0, 0, "ShowLipsyncInfo1Click"),
    Separator("N45"),
    Item("N3DAnaglyphPreviewToggle1", "3D Anaglyph Preview Toggle", vk::Quote, 0, "N3DAnaglyphPreviewToggle1Click"),
    Separator("N50"),
    Item("EVFStartStopToggle1", "EVF Start/Stop Toggle", vk::BracketRight, 0, "EVFStartStopToggle1Click"),
    Item("EVFGainToggle1", "EVF Gain Toggle", 0, 0, "EVFGainToggle1Click"),
    Item("EVFDOFToggle1", "EVF DOF Preview Toggle", vk::Semicolon, 0, "EVFDOFToggle1Click"),
    Item("EVFZoomToggle1", "EVF Zoom Toggle", 'X', 0, "EVFZoomToggle1Click"),
    Item("EVFZoomFrame1", "EVF Zoom Frame Toggle", Shift + 'X', Checked, "EVFZoomFrame1Click"),

    Menu("Project1", "&Project", 0, "Project1Click"),
    Radio("GrabberMode1", "&Grabber Mode", vk::F2, 0, 0, "GrabberMode1Click"),
    Radio("BackgroundsMode1", "&Backgrounds Mode", vk::F3, 0, 0, "BackgroundsMode1Click"),
    Radio("RotoscopeMode1", "&Rotoscope Mode", vk::F4, 0, 0, "RotoscopeMode1Click"),
    Separator("N9"),
    Item("GrabFrame1", "&Grab Frame", vk::Enter, 0, "GrabFrame1Click"),
    Item("GrabDSCPreview1", "Grab DSC Preview", Ctrl + vk::Enter, 0, "GrabDSCPreview1Click"),
    Item("PowerShotRelease1", "PowerShot Release", 0, Hidden, "PowerShotRelease1Click"),
    Item("DeleteLastGrab1", "Delete Last Grab", Ctrl + vk::Back, 0, "DeleteLastGrab1Click"),
    Item("DeleteLastFrame1", "Delete Last Frame", 0, 0, "DeleteLastFrame1Click"),
    Item("GrabFrameAlternate1", "&Grab Frame Alternate", 0, Hidden, "GrabFrame2Click"),
    Item("DeleteLastGrab2", "Delete Last Grab Alternate", 0, Hidden, "DeleteLastGrab2Click"),
    Item("Hold1", "Hold 1", 0, Hidden, "GrabMultipleFrames2Click"),
    Item("Hold2", "Hold 2", 0, Hidden, "GrabMultiplewithoutDialogOpt11Click"),
    Item("Hold3", "Hold 3", 0, Hidden, "GrabMultiplewithoutDialogOpt12Click"),
    Item("Hold4", "Hold 4", 0, Hidden, "GrabMultiplewithoutDialogOpt13Click"),
    Item("Hold5", "Hold 5", 0, Hidden, "GrabMultiplewithoutDialogOpt14Click"),
    Item("HoldC", "Hold Custom", 0, Hidden, "GrabMultiplewithoutDialogOpt15Click"),
    Item("ToggleAutoGrab1", "Toggle AutoGrab", 0, Hidden, "ToggleAutoGrab1Click"),
    Separator("N8"),
    Item("Settings1", "Se&ttings...", 0, 0, "Settings1Click"),
    Separator("N28"),
    Item("ResetFolderMonitors1", "Reset Folder Monitor(s)", Shift + Ctrl + 'D', 0, "ResetFolderMonitors1Click"),
    Item("ResetCaptureDevice1Manual", "Reset Capture &Device(s)", Ctrl + 'D', 0, "ResetCaptureDevice1ManualClick"),

    Menu("Sequences1", "&Sequences", 0, "Sequences1Click"),
    Item("New1", "&New Sequence...", Ctrl + 'N', 0, "New1Click"),
    Separator("N21"),
    Item("OpenSequence1", "&Import Sequence", Ctrl + 'I', 0, "OpenSequence1Click"),
    Separator("N41"),
    Item("ForceFolderPlayback1", "Force Folder Playback", 0, 0, "ForceFolderPlayback1Click"),
    Item("ForceFolderExport1", "Force Folder Export", 0, Checked, "ForceFolderExport1Click"),
    Item("RAMPlaybackonAuxialryMonitor1", "RAM Playback on Aux Monitor", 0, 0, "RAMPlaybackonAuxialryMonitor1Click"),
    Separator("N11"),
    Item("ExportXSequenceasFramesSequence1", "Export X-Sequence  (files, AVI)", 0, 0, "ExportXSequenceasFramesSequence1Click"),
    Item("ExportAsPremiereProject1", "Export X-Sequence to After Effects", 0, 0, "ExportAsPremiereProject1Click"),
    Separator("N6"),
    Item("Arm1", "&Activate", 0, Hidden | Disabled, "Arm1Click"),
    Item("Lock1", "&Lock", 0, Hidden | Disabled, "Lock1Click"),
    Item("LockAll1", "&Lock All", 0, 0, "LockAll1Click"),
    Item("UnlockAll1", "&Unlock All", 'U', 0, "UnlockAll1Click"),
    Separator("N3"),
    Item("NextFrame1", "Next Frame", vk::Right, 0, "NextFrame1Click"),
    Item("PreviousFrame1", "Previous Frame", vk::Left, 0, "PrevFrame1Click"),
    Item("NextFframeskipxframes1", "Next Frame (skip x-frames)", Ctrl + vk::Right, 0, "NextFframeskipxframes1Click"),
    Item("PreviousFframeskipxframes1", "Previous Frame (skip x-frames)", Ctrl + vk::Left, 0, "PreviousFframeskipxframes1Click"),
    Item("Play1", "Play", 'L', 0, "Play1Click"),
    Item("PausePlay1", "Pause Play", 'K', 0, "Pause1Click"),
    Item("PlayReverse1", "Play Reverse", 'J', 0, "PlayReverse1Click"),
    Item("PlayLoop1", "Play Loop", vk::Space, 0, "PlayLoop1Click"),
    Item("PlayPingPong1", "Play Ping-Pong", Ctrl + vk::Space, 0, "PlayPingPong1Click"),
    Item("Play2", "Play Selected", Alt + 'L', 0, "Play2Click"),
    Item("PlayReverse2", "Play Reverse Selected", Alt + 'J', 0, "PlayReverse2Click"),
    Item("PlayLoop2", "Play Loop Selected", Alt + vk::Space, 0, "PlayLoop2Click"),
    Item("PlayPingPong2", "Play Ping-Pong Selected", Ctrl + Alt + vk::Space, 0, "PlayPingPong2Click"),
    Item("FirstFrame1", "First Frame", vk::Home, 0, "FirstFrame1Click"),
    Item("LastFrame1", "Last Frame", vk::End, 0, "LastFrame1Click"),
    Separator("N47", Hidden),
    Item("NextFrame2", "Next Frame Alternate", 0, Hidden, "NextFrame2Click"),
    Item("PreviousFrame2", "Previous Frame Alternate", 0, Hidden, "PreviousFrame2Click"),
    Item("NextFrameskipxframes1", "Next Frame (skip x-frames) Alternate", 0, Hidden, "NextFrameskipxframes1Click"),
    Item("PreviousFrameskipxframesAlternate1", "Previous Frame (skip x-frames) Alternate", 0, Hidden, "PreviousFrameskipxframesAlternate1Click"),
    Item("PlayAlternate1", "Play Alternate", 0, Hidden, "PlayAlternate1Click"),
    Item("PausePlayAlternate1", "Pause Play Alternate", 0, Hidden, "PausePlayAlternate1Click"),
    Item("PlayreverseAlternate1", "Play Reverse Alternate", 0, Hidden, "PlayreverseAlternate1Click"),
    Item("PlayLoopAlternate1", "Play Loop Alternate", 0, Hidden, "PlayLoopAlternate1Click"),
    Item("PlayPingPongAlternate1", "Play Ping-Pong Alternate", 0, Hidden, "PlayPingPongAlternate1Click"),
    Item("PlaySelectedAlternate1", "Play Selected Alternate", 0, Hidden, "PlaySelectedAlternate1Click"),
    Item("PlayReverseSelected1", "Play Reverse Selected Alternate", 0, Hidden, "PlayReverseSelected1Click"),
    Item("PlayLoopSelected1", "Play Loop Selected Alternate", 0, Hidden, "PlayLoopSelected1Click"),
    Item("PlayPingPongSelected1", "Play Ping-Pong Selected Alternate", 0, Hidden, "PlayPingPongSelected1Click"),
    Item("FirstFrame2", "First Frame Alternate", 0, Hidden, "FirstFrame2Click"),
    Item("LastFrame2", "Last Frame Alternate", 0, Hidden, "LastFrame2Click"),
    Separator("N12"),
    Item("DiskPlaybackSettings1", "&Instant Playback Settings...", Ctrl + 'P', 0, "DiskPlaybackSettings1Click"),
    Item("RAMPlayer1", "&RAM Player...", Ctrl + 'L', 0, "RAMPlayer1Click"),

    Menu("Backgrounds1", "&Backgrounds", 0, "Backgrounds1Click"),
    Item("Importbackground1", "&Import Background", 0, 0, "Importbackground1Click"),

    Menu("Rotoscope1", "&Rotoscopes", 0, "Rotoscope1Click"),
    Item("ImportRotoscope1", "&Import Rotoscope", Ctrl + 'R', 0, "ImportRotoscope1Click"),
    Separator("N44"),
    Item("Useexternalwindowonly1", "Use external window only", 0, 0, "Useexternalwindowonly1Click"),
    Item("useRotoFrame", "Use for last sequence frame only", 0, 0, "useRotoFrameClick"),
    Separator("N22"),
    Item("SetSyncPoint1", "&Set Sync Point...", 0, 0, "SetSyncPoint1Click"),

    Menu("Markers1", "&Markers", 0, "Markers1Click"),
    Item("NewMarker1", "&New Marker", Ctrl + 'M', 0, "NewMarker1Click"),
    Separator("N18"),
    Item("LoadMarkers1", "&Import Markers", 0, 0, "LoadMarkers1Click"),
    Item("AppendMarkers1", "&Append Markers", 0, 0, "AppendMarkers1Click"),
    Separator("N23"),
    Item("SaveMarkersAs1", "&Export All Markers", 0, 0, "SaveMarkersAs1Click"),
    Item("SaveSelectedMarkersAs1", "Export &Visible Markers", 0, 0, "SaveSelectedMarkersAs1Click"),
    Separator("N19"),
    Item("Generate43SafeMarkers1", "Generate '4:3 Safe' Markers", 0, 0, "Generate43SafeMarkers1Click"),
    Item("GenerateTitleSafeMarkers1", "Generate '16:9 Safe' Markers", 0, 0, "Generate169SafeMarkers1Click"),
    Item("GenrateGridMarkers1", "Generate &Grid Markers", 0, Hidden, "GenrateGridMarkers1Click"),
    Separator("N24"),
    Item("ShowMarkers1", "&Show Markers", 'M', Checked, "ShowMarkers1Click"),
    Item("ShowDraw1", "Show Draw", 'N', Checked, "ShowDraw1Click"),
    Separator("N20"),
    Item("ShowGrid1", "Show &Grid", 'G', 0, "ShowGrid1Click"),
    Item("GridSettings1", "G&rid Settings...", Ctrl + 'G', 0, "GridSettings1Click"),
    Item("SetMarkerPro1", "Set Marker &Properties...", 0, Hidden, "SetMarkerPro1Click"),
    Separator("N34"),
    Item("BoldMarkers1", "&Bold Markers and Grid", Ctrl + Alt + 'M', 0, "BoldMarkers1Click"),

    Menu("Tools1", "&Tools", 0, "Tools1Click"),
    Item("TimeLapse1", "&Time Lapse...", 0, 0, "TimeLapse1Click"),
    Separator("N42"),
    Item("DigitalCameraRemote1", "Digital Camera Remote", vk::Insert, 0, "DigitalCameraRemote1Click"),

    Menu("Window1", "&Window", 0, "Window1Click"),
    Item("Workspace1", "&Workspace", 0, 0, nullptr),
    SubItem("Notebook1", "&Notebook", 0, 0, "Notebook1Click"),
    SubItem("Lipsync1", "Lipsync", 0, 0, "Lipsync1Click"),
    SubItem("Basic1", "Basic", 0, 0, "Basic1Click"),
    SubSeparator("N17"),
    SubItem("SaveAs1", "&Save As", 0, 0, "SaveAs1Click"),
    SubItem("Delete1", "&Delete", 0, Disabled, "Delete1Click"),
    Item("Minimize1", "&Minimize", 0, Hidden, "Minimize1Click"),
    Separator("N16"),
    Item("Project2", "&Project", Ctrl + '1', Checked, "Project2Click"),
    Item("CameraMix1", "&Mix", Ctrl + '2', Checked, "CameraMix1Click"),
    Item("CameraPreview1", "&Camera Preview", Ctrl + '3', Checked, "CameraPreview1Click"),
    Item("Info1", "&Grabber Info", Ctrl + '4', Checked, "Info1Click"),
    Separator("N40"),
    Item("AuxMonitor1", "Aux Monitor", 0, 0, "AuxMonitor1Click"),
    Item("bigTCDisp", "Big Time Code Display", 0, 0, "bigTCDispClick"),
    Separator("N43"),
    Item("Histogram1", "Histogram", 0, 0, "Histogram1Click"),
    Item("WaveForm1", "WaveForm Monitor", 0, 0, "WaveForm1Click"),
    Item("EVFGainControl1", "EVF Gain Control", Shift + vk::Quote, 0, "EVFGainControl1Click"),
    Separator("N32"),
    Item("AudioScope1", "&Audioscope", 0, 0, "AudioScope1Click"),
    Item("Rotoscope2", "Rotoscope", 0, 0, "Rotoscope2Click"),
    Item("XSheet1", "Lipsync Module", 'P', 0, "XSheet1Click"),
    Item("SequencerXSheet1", "X-Sequencer", vk::Backquote, 0, "SequencerXSheet1Click"),
    Separator("N31"),
    Item("OnionSkinSettings1", "&Onion Skin Settings...", 'O', 0, "OnionSkinSettings1Click"),
    Item("ChromaKey1", "Chroma &Key...", 'C', 0, "ChromaKey1Click"),
    Item("Zoom1", "&Zoom", 'Z', 0, "Zoom1Click"),
    Item("zoom3", "zoom-", vk::Minus, Hidden, "zoom3Click"),
    Item("zoom2", "zoom+", vk::Equal, Hidden, "zoom2Click"),
    Item("FrameAverage1", "&Frame Average...", 0, 0, "FrameAverage1Click"),
    Separator("N7"),
    Item("MixWindowPanels1", "Mix Window Co&nsole", Ctrl + '9', Checked, "MixWindowPanels1Click"),
    Item("SimplePanel1", "Transport Panel", Shift + Ctrl + '9', 0, "SimplePanel1Click"),
    Separator("N48"),
    Item("SetMixDefaultSize1", "&Set Mix Window to Default Size", Ctrl + '0', 0, "SetMixDefaultSize1Click"),
    Item("SetMixWindowtoHalfSize1", "Set Mix Window to Half Size", 0, 0, "SetMixWindowtoHalfSize1Click"),
    Item("SetMixWindowtoDoubleSize1", "Set Mix Window to Double Size", 0, 0, "SetMixWindowtoDoubleSize1Click"),

    Menu("Help1", "&Help", 0, "Help1Click"),
    Item("PraxinorHelp1", "Zoetrix &Help", vk::F1, 0, "PraxinorHelp1Click"),
    Separator("N2"),
    Item("www", WebSiteAddress, 0, 0, "wwwClick"),
    Item("Checkforupdates1", "Check for updates", 0, Hidden, "Checkforupdates1Click"),
    Item("About1", "&About", 0, 0, "About1Click"),

    Menu("CustomCommands1", "RS Special Send", Hidden, nullptr),
    Item("GrabFinished1", "Grab Finished", 0, 0, "GrabFinished1Click"),
    Item("Exposure1", "Set Exposure", 0, 0, nullptr),
    Item("BreakExposures1", "Break Exposures", 0, 0, nullptr),
    Separator("N52"),
    Item("SetLeftPosition1", "Moco Set Left Position", 0, 0, "SetLeftPosition1Click"),
    Item("SetLeftPosition2", "Moco Set Right Position", 0, 0, "SetLeftPosition2Click"),
    Item("MoCoGoLeft1", "Moco Go Left", 0, 0, "MoCoGoLeft1Click"),
    Item("Moco1", "Moco Go Right", 0, 0, "Moco1Click"),
    Item("Moco2", "Moco Step Left Slow", 0, 0, "Moco2Click"),
    Item("MocoStepLeftMedium1", "Moco Step Left Medium", 0, 0, "MocoStepLeftMedium1Click"),
    Item("MocoStepLeftFast1", "Moco Step Left Fast", 0, 0, "MocoStepLeftFast1Click"),
    Item("MocoStepLeftSlow1", "Moco Step Right Slow", 0, 0, "MocoStepLeftSlow1Click"),
    Item("MocoStepLeftMedium2", "Moco Step Right Medium", 0, 0, "MocoStepLeftMedium2Click"),
    Item("MocoStepLeftFast2", "Moco Step Right Fast", 0, 0, "MocoStepLeftFast2Click"),
    Separator("N51"),
    Item("Switch1toggle", "Switch1", 0, 0, "Switch1toggleClick"),
    Item("Switch2toggle", "Switch2", 0, 0, "Switch2toggleClick"),
    Item("Switch3toggle", "Switch3", 0, 0, "Switch3toggleClick"),
    Item("Switch4toggle", "Switch4", 0, 0, "Switch4toggleClick"),
    Item("Switch5toggle", "Switch5", 0, 0, "Switch5toggleClick"),
    Item("Switch6toggle", "Switch6", 0, 0, "Switch6toggleClick"),
    Item("Switch7toggle", "Switch7", 0, 0, "Switch7toggleClick"),
    Item("Switch8toggle", "Switch8", 0, 0, "Switch8toggleClick"),
    Item("Switch91", "Switch9", 0, 0, "Switch91Click"),
    Item("Switch101", "Switch10", 0, 0, "Switch101Click"),

    Menu("RSSpecialReceive1", "RS Special Receive", Hidden, nullptr),
    Item("MoCoReady1", "Moco Ready", 0, 0, "MoCoReady1Click"),
    Item("MocoReadyAlternate1", "Moco Ready Alternate", 0, 0, "MocoReadyAlternate1Click"),
    Item("MoCoMalfunction1", "Moco Malfunction", 0, 0, nullptr),
};

}  // namespace

// The span refers to the static table itself, so nothing is copied and it stays valid as long as
// the program runs. A reader that needs the structure has to go from front to back, because a
// level has meaning only in relation to the rows before it.
std::span<const MenuEntry> MainMenuEntries()
{
    return Entries;
}

namespace {

// Keys other than letters, digits, function keys and the keypad, with their virtual-key codes. The first
// key of a code is the one a shortcut shows.
using KeyTable = std::span<const std::pair<int, Qt::Key>>;

// Both directions of translation read this table and stop at the first match, so the order of rows
// with the same code matters. Qt reports Shift+Tab as Key_Backtab and the keypad's Enter as
// Key_Enter, and the second rows for Tab and Enter bring those keys to the same codes. If
// Key_Backtab stood before Key_Tab, the shortcut of ToggleVF1 would be built as Shift with
// Key_Backtab instead of Shift with Key_Tab.
constexpr std::pair<int, Qt::Key> NamedKeys[] = {
    {vk::Back, Qt::Key_Backspace},     {vk::Tab, Qt::Key_Tab},
    {vk::Tab, Qt::Key_Backtab},        {12, Qt::Key_Clear},
    {vk::Enter, Qt::Key_Return},       {vk::Enter, Qt::Key_Enter},
    {19, Qt::Key_Pause},               {20, Qt::Key_CapsLock},
    {27, Qt::Key_Escape},              {vk::Space, Qt::Key_Space},
    {33, Qt::Key_PageUp},              {34, Qt::Key_PageDown},
    {vk::End, Qt::Key_End},            {vk::Home, Qt::Key_Home},
    {vk::Left, Qt::Key_Left},          {vk::Up, Qt::Key_Up},
    {vk::Right, Qt::Key_Right},        {vk::Down, Qt::Key_Down},
    {44, Qt::Key_Print},               {vk::Insert, Qt::Key_Insert},
    {vk::Delete, Qt::Key_Delete},      {93, Qt::Key_Menu},
    {144, Qt::Key_NumLock},            {145, Qt::Key_ScrollLock},
    {vk::Semicolon, Qt::Key_Semicolon}, {vk::Equal, Qt::Key_Equal},
    {188, Qt::Key_Comma},              {vk::Minus, Qt::Key_Minus},
    {190, Qt::Key_Period},             {191, Qt::Key_Slash},
    {vk::Backquote, Qt::Key_QuoteLeft}, {219, Qt::Key_BracketLeft},
    {vk::Backslash, Qt::Key_Backslash}, {vk::BracketRight, Qt::Key_BracketRight},
    {vk::Quote, Qt::Key_Apostrophe},
};

// What Shift turns the digit and punctuation keys of a US keyboard into.
constexpr std::pair<int, Qt::Key> ShiftedKeys[] = {
    {'1', Qt::Key_Exclam},             {'2', Qt::Key_At},
    {'3', Qt::Key_NumberSign},         {'4', Qt::Key_Dollar},
    {'5', Qt::Key_Percent},            {'6', Qt::Key_AsciiCircum},
    {'7', Qt::Key_Ampersand},          {'8', Qt::Key_Asterisk},
    {'9', Qt::Key_ParenLeft},          {'0', Qt::Key_ParenRight},
    {vk::Semicolon, Qt::Key_Colon},    {vk::Equal, Qt::Key_Plus},
    {188, Qt::Key_Less},               {vk::Minus, Qt::Key_Underscore},
    {190, Qt::Key_Greater},            {191, Qt::Key_Question},
    {vk::Backquote, Qt::Key_AsciiTilde}, {219, Qt::Key_BraceLeft},
    {vk::Backslash, Qt::Key_Bar},      {vk::BracketRight, Qt::Key_BraceRight},
    {vk::Quote, Qt::Key_QuoteDbl},
};

// The keypad's own keys besides its digits (96..105).
constexpr std::pair<int, Qt::Key> KeypadOperators[] = {
    {106, Qt::Key_Asterisk}, {107, Qt::Key_Plus}, {109, Qt::Key_Minus}, {110, Qt::Key_Period}, {111, Qt::Key_Slash},
};

// Finds the virtual-key code of a Qt key by going through one table. Within a table a code may
// have several keys, but a key must stand under one code only, or its later rows would never be
// reached.
int CodeOf(KeyTable table, int key)
{
    for (const auto& [code, k] : table)
        if (k == key)
            return code;
    // No table holds the code 0, so 0 can mean "not found", and callers can test the result as a
    // condition.
    return 0;
}

// The reverse of CodeOf. Where a code has two keys the first one wins, so vk::Enter gives
// Key_Return and not Key_Enter. ShiftedKeys is not searched in this direction: a shortcut is built
// from the unshifted key plus the Shift modifier, so Shift + vk::Quote uses Key_Apostrophe.
int KeyOf(KeyTable table, int code)
{
    for (const auto& [c, k] : table)
        if (c == code)
            return k;
    // No Qt key has the value 0, so a miss cannot be taken for a key.
    return 0;
}

// Gives the virtual-key code for a key as Qt reports it, or 0 when there is none. The same
// physical key can arrive as different Qt keys, so "1" and "!" both lead to '1'. Whether Shift was
// held is not part of the result; ShortcutOfKey adds that from the modifiers.
int VirtualKeyOf(int key, bool keypad)
{
    // Qt uses the same key values for the keypad and the main keys, so the keypad has to be tried
    // first: Key_Minus is 109 with the keypad flag and vk::Minus without it. A keypad key that
    // matches neither test goes on to the general ones. That is how the keypad's Enter reaches
    // vk::Enter, and how its Home key, with Num Lock off, reaches vk::Home.
    if (keypad) {
        // Keypad 1 becomes 96 + 1 = 97, which differs from '1', so it does not match the shortcut
        // of OnionSkinLevel11.
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return 96 + (key - Qt::Key_0);
        if (const int code = CodeOf(KeypadOperators, key))
            return code;
    }
    // For these keys Qt's values, the virtual-key codes and the ASCII codes of the upper-case
    // characters are the same: Key_A and 'A' are both 65. That is why the menu table can write
    // such keys as character literals, and why no key table is needed for them.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return key;
    // Both numberings run from F1 to F24 without a gap, so the distance from F1 carries over:
    // Key_F5 lies 4 past Key_F1 and becomes vk::F1 + 4.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return vk::F1 + (key - Qt::Key_F1);
    if (const int code = CodeOf(NamedKeys, key))
        return code;
    // Characters typed with Shift are tried last, and the 0 from this search is the answer for a
    // key that no table knows. EVFGainControl1 depends on this step: its shortcut is Shift +
    // vk::Quote, and on a US keyboard Qt reports that press as Key_QuoteDbl.
    return CodeOf(ShiftedKeys, key);
}

}  // namespace

// Finds a row by its exact name, upper and lower case included, by scanning the table from the
// top. An unknown name gives nullopt, and so does an empty one, since no row has an empty name. If
// two rows shared a name, only the first could be found.
std::optional<MenuId> FindMenuId(std::string_view name)
{
    // The id is made from the row's own name and not from the caller's text, so it does not depend
    // on a string that may be gone after the call.
    for (const MenuEntry& entry : Entries)
        if (name == entry.name)
            return MenuId(entry.name);
    return std::nullopt;
}

// Does the same search for a name held as a QString. The names in the table use only ASCII
// letters, digits and the underscore, so converting to Latin-1 keeps them intact. A new row's name
// has to stay within these characters for this overload to find it.
std::optional<MenuId> FindMenuId(const QString& name)
{
    // The converted bytes are a temporary that lives until the end of this statement, which covers
    // the whole search. Passing a string_view selects the other overload, so this function does
    // not call itself.
    return FindMenuId(std::string_view(name.toLatin1().constData()));
}

// Needs no search, because the caller already has the row. It builds the id from the row's name
// just as FindMenuId does, so walking the table and looking up a name lead to ids made from the
// same text.
MenuId IdOf(const MenuEntry& entry)
{
    return MenuId(entry.name);
}

// Splits a shortcut from the table into key and modifiers and builds the Qt form. Shift + Ctrl +
// 'Z' gives Key_Z with the Shift and Control modifiers. The result is an empty sequence for 0, the
// value of rows without a shortcut, and for a key code that no branch below knows, such as 108.
QKeySequence ShortcutKeySequence(int code)
{
    // The key takes the low byte and each modifier is a bit outside it, which is why the table can
    // add them: Ctrl + 'Z' is the same as Ctrl | 'Z'. Adding one modifier twice in a row of the
    // table would carry into another bit and change the shortcut.
    const int virtualKey = code & 0xFF;
    Qt::KeyboardModifiers modifiers;
    if (code & Shift)
        modifiers |= Qt::ShiftModifier;
    if (code & Ctrl)
        modifiers |= Qt::ControlModifier;
    if (code & Alt)
        modifiers |= Qt::AltModifier;

    int key = 0;
    // The tests from here on cover separate codes, so their order does not affect the result.
    // Character literals in the table must be upper-case letters or digits to land here: a
    // lower-case 'p' is 112, which is the virtual-key code of F1.
    if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9')) {
        key = virtualKey;
    } else if (virtualKey >= vk::F1 && virtualKey <= vk::F1 + 23) {
        // Undoes the function-key step of VirtualKeyOf: vk::F1 + 11 gives Key_F12.
        key = Qt::Key_F1 + (virtualKey - vk::F1);
    } else if (virtualKey >= 96 && virtualKey <= 105) {
        // Code 103 gives Key_0 + 7, which is Key_7.
        key = Qt::Key_0 + (virtualKey - 96);
        // Qt has one Key_7 for both places on the keyboard, so without this flag a keypad shortcut
        // would turn into one on the plain digit.
        modifiers |= Qt::KeypadModifier;
    } else if ((key = KeyOf(KeypadOperators, virtualKey))) {
        // The condition above stores the key it finds, so only the flag is left to set. Code 107
        // gives Key_Plus, and the flag tells it from the plus sign of the main keys. On a miss the
        // condition leaves 0 in key, and the next branch sets it again.
        modifiers |= Qt::KeypadModifier;
    } else {
        key = KeyOf(NamedKeys, virtualKey);
    }
    // The key is still 0 when no branch knew the code. Without this check, a value that holds only
    // modifier bits would become a sequence with modifiers and no real key.
    if (key == 0)
        return {};
    return QKeySequence(QKeyCombination(modifiers, Qt::Key(key)));
}

// Turns a key press as Qt reports it into the form the table uses, so that the two can be compared
// as plain ints. Key_Backtab with Shift gives Shift | vk::Tab, the shortcut of ToggleVF1. The
// result 0 means that the press has no such form. Rows without a shortcut hold 0 too, so a caller
// has to rule out 0 before comparing, or the press would match those rows.
int ShortcutOfKey(int qtKey, Qt::KeyboardModifiers modifiers)
{
    // The table's form has no bit for Meta. Ignoring the modifier would turn Meta+C into a plain
    // 'C', the shortcut of ChromaKey1, so such a press gives no shortcut at all.
    if (modifiers & Qt::MetaModifier)
        return 0;
    // The keypad flag only helps to choose the code and gets no bit of its own in the result,
    // because a code such as 97 for keypad 1 already tells the two places apart.
    const int virtualKey = VirtualKeyOf(qtKey, modifiers & Qt::KeypadModifier);
    // A modifier key pressed alone is in no table and stops here. Going on would return its
    // modifier bit by itself, a value other than 0 that names no key.
    if (virtualKey == 0)
        return 0;
    int code = virtualKey;
    // Shift comes from the modifiers and is not worked out from the character. Shift+1 on a US
    // keyboard arrives as Key_Exclam with the Shift flag: the key gives '1', this adds the bit,
    // and the result equals Shift + '1' as the table would write it.
    if (modifiers & Qt::ShiftModifier)
        code |= Shift;
    if (modifiers & Qt::ControlModifier)
        code |= Ctrl;
    if (modifiers & Qt::AltModifier)
        code |= Alt;
    // Other Qt modifiers, such as the group switch, leave the code unchanged, so a press that
    // carries one still matches the same shortcut.
    return code;
}

}  // namespace mainmenu
