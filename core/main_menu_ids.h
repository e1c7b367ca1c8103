#pragma once

// Written by scripts/menu_ids.py from the menu table; do not edit by hand.

#include "core/main_menu_table.h"

namespace mainmenu {

// One id per entry of the menu table, named as the entry's component.
struct id {
    static constexpr MenuId File1{"File1"};
    static constexpr MenuId OpennewProject1{"OpennewProject1"};
    static constexpr MenuId N4{"N4"};
    static constexpr MenuId OpenContainer1{"OpenContainer1"};
    static constexpr MenuId SaveProject1{"SaveProject1"};
    static constexpr MenuId rec_line{"rec_line"};
    static constexpr MenuId Recent1{"Recent1"};
    static constexpr MenuId N46{"N46"};
    static constexpr MenuId N26{"N26"};
    static constexpr MenuId xit1{"xit1"};
    static constexpr MenuId Edit1{"Edit1"};
    static constexpr MenuId Undo1{"Undo1"};
    static constexpr MenuId N1{"N1"};
    static constexpr MenuId Copy1{"Copy1"};
    static constexpr MenuId CopyDownmix1{"CopyDownmix1"};
    static constexpr MenuId Pasteinsert1{"Pasteinsert1"};
    static constexpr MenuId Paste1{"Paste1"};
    static constexpr MenuId Pastereplace1{"Pastereplace1"};
    static constexpr MenuId N38{"N38"};
    static constexpr MenuId SwitchtoXSequencerEditMode{"SwitchtoXSequencerEditMode"};
    static constexpr MenuId Edit2{"Edit2"};
    static constexpr MenuId Undo2{"Undo2"};
    static constexpr MenuId Redo1{"Redo1"};
    static constexpr MenuId N13{"N13"};
    static constexpr MenuId SelectAll1{"SelectAll1"};
    static constexpr MenuId SelectNone1{"SelectNone1"};
    static constexpr MenuId SelectFrameXframes1{"SelectFrameXframes1"};
    static constexpr MenuId N27{"N27"};
    static constexpr MenuId Cut1{"Cut1"};
    static constexpr MenuId Copy2{"Copy2"};
    static constexpr MenuId PasteAppend1{"PasteAppend1"};
    static constexpr MenuId PasteInsert2{"PasteInsert2"};
    static constexpr MenuId PasteReplace2{"PasteReplace2"};
    static constexpr MenuId ReversedPasteAppend1{"ReversedPasteAppend1"};
    static constexpr MenuId ReversedPasteInsert1{"ReversedPasteInsert1"};
    static constexpr MenuId ReversedPasteReplace1{"ReversedPasteReplace1"};
    static constexpr MenuId Delete2{"Delete2"};
    static constexpr MenuId N15{"N15"};
    static constexpr MenuId Split1{"Split1"};
    static constexpr MenuId QuickDuplicate1{"QuickDuplicate1"};
    static constexpr MenuId N33{"N33"};
    static constexpr MenuId AddXFrames1{"AddXFrames1"};
    static constexpr MenuId RemoveXFrames1{"RemoveXFrames1"};
    static constexpr MenuId N35{"N35"};
    static constexpr MenuId AddOneXFrametoAll1{"AddOneXFrametoAll1"};
    static constexpr MenuId RemoveOneXFramefromAll1{"RemoveOneXFramefromAll1"};
    static constexpr MenuId XFrameEdit11{"XFrameEdit11"};
    static constexpr MenuId XFrameEdit21{"XFrameEdit21"};
    static constexpr MenuId XFrameEdit31{"XFrameEdit31"};
    static constexpr MenuId XFrameEdit41{"XFrameEdit41"};
    static constexpr MenuId XFrameEdit51{"XFrameEdit51"};
    static constexpr MenuId XFrameEditCustom1{"XFrameEditCustom1"};
    static constexpr MenuId N36{"N36"};
    static constexpr MenuId UpdateThumbnails1{"UpdateThumbnails1"};
    static constexpr MenuId UpdateThumbnailsforUnusedFiles1{"UpdateThumbnailsforUnusedFiles1"};
    static constexpr MenuId N37{"N37"};
    static constexpr MenuId MarkCurrentStateinHstory1{"MarkCurrentStateinHstory1"};
    static constexpr MenuId ToggleBookmark1{"ToggleBookmark1"};
    static constexpr MenuId ShowFilmstrip1{"ShowFilmstrip1"};
    static constexpr MenuId ShowHistory1{"ShowHistory1"};
    static constexpr MenuId FindBookmarkUp1{"FindBookmarkUp1"};
    static constexpr MenuId FindBookmarkDown1{"FindBookmarkDown1"};
    static constexpr MenuId N39{"N39"};
    static constexpr MenuId SwitchtoXPictureEditMode{"SwitchtoXPictureEditMode"};
    static constexpr MenuId View1{"View1"};
    static constexpr MenuId StoredOnly1{"StoredOnly1"};
    static constexpr MenuId MoreStored1{"MoreStored1"};
    static constexpr MenuId Halfmix1{"Halfmix1"};
    static constexpr MenuId MoreCamera1{"MoreCamera1"};
    static constexpr MenuId CameraOnly1{"CameraOnly1"};
    static constexpr MenuId ToggleDiskLive1{"ToggleDiskLive1"};
    static constexpr MenuId ToggleVF1{"ToggleVF1"};
    static constexpr MenuId StoredOnly2{"StoredOnly2"};
    static constexpr MenuId MoreStored2{"MoreStored2"};
    static constexpr MenuId Halfmix2{"Halfmix2"};
    static constexpr MenuId MoreLive1{"MoreLive1"};
    static constexpr MenuId LiveOnly1{"LiveOnly1"};
    static constexpr MenuId ToggleStoredLive1{"ToggleStoredLive1"};
    static constexpr MenuId ToggleVF2{"ToggleVF2"};
    static constexpr MenuId CaptureDeviceSettings1{"CaptureDeviceSettings1"};
    static constexpr MenuId N30{"N30"};
    static constexpr MenuId AutoHalfmix1{"AutoHalfmix1"};
    static constexpr MenuId OnionSkinLevel11{"OnionSkinLevel11"};
    static constexpr MenuId OnionSkinLevel21{"OnionSkinLevel21"};
    static constexpr MenuId OnionSkinLevel31{"OnionSkinLevel31"};
    static constexpr MenuId OnionSkinLevel41{"OnionSkinLevel41"};
    static constexpr MenuId OnionSkinLevel51{"OnionSkinLevel51"};
    static constexpr MenuId OnionSkinLevelCustom1{"OnionSkinLevelCustom1"};
    static constexpr MenuId LiveMix1{"LiveMix1"};
    static constexpr MenuId ShowV1Source1{"ShowV1Source1"};
    static constexpr MenuId ShowV2Source1{"ShowV2Source1"};
    static constexpr MenuId ShowV3Source1{"ShowV3Source1"};
    static constexpr MenuId ShowV4Source1{"ShowV4Source1"};
    static constexpr MenuId ShowF1Source1{"ShowF1Source1"};
    static constexpr MenuId ShowF2Source1{"ShowF2Source1"};
    static constexpr MenuId ShowF3Source1{"ShowF3Source1"};
    static constexpr MenuId ShowF4Source1{"ShowF4Source1"};
    static constexpr MenuId N10{"N10"};
    static constexpr MenuId SplitView1{"SplitView1"};
    static constexpr MenuId RefreshVideoSplit1{"RefreshVideoSplit1"};
    static constexpr MenuId N14{"N14"};
    static constexpr MenuId SafeArea1{"SafeArea1"};
    static constexpr MenuId SafeColorWarning1{"SafeColorWarning1"};
    static constexpr MenuId off3{"off3"};
    static constexpr MenuId StillCameras1{"StillCameras1"};
    static constexpr MenuId Broadcast1{"Broadcast1"};
    static constexpr MenuId DifferenceKey1{"DifferenceKey1"};
    static constexpr MenuId ToggleChromaKey1{"ToggleChromaKey1"};
    static constexpr MenuId ToggleAverage1{"ToggleAverage1"};
    static constexpr MenuId BlackWhitePreview1{"BlackWhitePreview1"};
    static constexpr MenuId N29{"N29"};
    static constexpr MenuId SqueezePreviewMode1{"SqueezePreviewMode1"};
    static constexpr MenuId Off1{"Off1"};
    static constexpr MenuId Anamorphic211{"Anamorphic211"};
    static constexpr MenuId N43Mode1{"N43Mode1"};
    static constexpr MenuId N169Mode1{"N169Mode1"};
    static constexpr MenuId MaskPreviewMode1{"MaskPreviewMode1"};
    static constexpr MenuId Off2{"Off2"};
    static constexpr MenuId N431{"N431"};
    static constexpr MenuId N1691{"N1691"};
    static constexpr MenuId N35mm13161FullAperturecine1{"N35mm13161FullAperturecine1"};
    static constexpr MenuId N35mm1371Academycine1{"N35mm1371Academycine1"};
    static constexpr MenuId N35mm1661cine1{"N35mm1661cine1"};
    static constexpr MenuId N35mm1751cine1{"N35mm1751cine1"};
    static constexpr MenuId N35mm1851cine1{"N35mm1851cine1"};
    static constexpr MenuId N35mm2351Anamorphic1{"N35mm2351Anamorphic1"};
    static constexpr MenuId CineonHalfFull1{"CineonHalfFull1"};
    static constexpr MenuId film2k4k{"film2k4k"};
    static constexpr MenuId N49{"N49"};
    static constexpr MenuId Rotate1801{"Rotate1801"};
    static constexpr MenuId FlipHorizontal1{"FlipHorizontal1"};
    static constexpr MenuId N5{"N5"};
    static constexpr MenuId ShowAudioscopeHint1{"ShowAudioscopeHint1"};
    static constexpr MenuId ShowLipsyncInfo1{"ShowLipsyncInfo1"};
    static constexpr MenuId N45{"N45"};
    static constexpr MenuId N3DAnaglyphPreviewToggle1{"N3DAnaglyphPreviewToggle1"};
    static constexpr MenuId N50{"N50"};
    static constexpr MenuId EVFStartStopToggle1{"EVFStartStopToggle1"};
    static constexpr MenuId EVFGainToggle1{"EVFGainToggle1"};
    static constexpr MenuId EVFDOFToggle1{"EVFDOFToggle1"};
    static constexpr MenuId EVFZoomToggle1{"EVFZoomToggle1"};
    static constexpr MenuId EVFZoomFrame1{"EVFZoomFrame1"};
    static constexpr MenuId Project1{"Project1"};
    static constexpr MenuId GrabberMode1{"GrabberMode1"};
    static constexpr MenuId BackgroundsMode1{"BackgroundsMode1"};
    static constexpr MenuId RotoscopeMode1{"RotoscopeMode1"};
    static constexpr MenuId N9{"N9"};
    static constexpr MenuId GrabFrame1{"GrabFrame1"};
    static constexpr MenuId GrabDSCPreview1{"GrabDSCPreview1"};
    static constexpr MenuId PowerShotRelease1{"PowerShotRelease1"};
    static constexpr MenuId DeleteLastGrab1{"DeleteLastGrab1"};
    static constexpr MenuId DeleteLastFrame1{"DeleteLastFrame1"};
    static constexpr MenuId GrabFrameAlternate1{"GrabFrameAlternate1"};
    static constexpr MenuId DeleteLastGrab2{"DeleteLastGrab2"};
    static constexpr MenuId Hold1{"Hold1"};
    static constexpr MenuId Hold2{"Hold2"};
    static constexpr MenuId Hold3{"Hold3"};
    static constexpr MenuId Hold4{"Hold4"};
    static constexpr MenuId Hold5{"Hold5"};
    static constexpr MenuId HoldC{"HoldC"};
    static constexpr MenuId ToggleAutoGrab1{"ToggleAutoGrab1"};
    static constexpr MenuId N8{"N8"};
    static constexpr MenuId Settings1{"Settings1"};
    static constexpr MenuId N28{"N28"};
    static constexpr MenuId ResetFolderMonitors1{"ResetFolderMonitors1"};
    static constexpr MenuId ResetCaptureDevice1Manual{"ResetCaptureDevice1Manual"};
    static constexpr MenuId Sequences1{"Sequences1"};
    static constexpr MenuId New1{"New1"};
    static constexpr MenuId N21{"N21"};
    static constexpr MenuId OpenSequence1{"OpenSequence1"};
    static constexpr MenuId N41{"N41"};
    static constexpr MenuId ForceFolderPlayback1{"ForceFolderPlayback1"};
    static constexpr MenuId ForceFolderExport1{"ForceFolderExport1"};
    static constexpr MenuId RAMPlaybackonAuxialryMonitor1{"RAMPlaybackonAuxialryMonitor1"};
    static constexpr MenuId N11{"N11"};
    static constexpr MenuId ExportXSequenceasFramesSequence1{"ExportXSequenceasFramesSequence1"};
    static constexpr MenuId ExportAsPremiereProject1{"ExportAsPremiereProject1"};
    static constexpr MenuId N6{"N6"};
    static constexpr MenuId Arm1{"Arm1"};
    static constexpr MenuId Lock1{"Lock1"};
    static constexpr MenuId LockAll1{"LockAll1"};
    static constexpr MenuId UnlockAll1{"UnlockAll1"};
    static constexpr MenuId N3{"N3"};
    static constexpr MenuId NextFrame1{"NextFrame1"};
    static constexpr MenuId PreviousFrame1{"PreviousFrame1"};
    static constexpr MenuId NextFframeskipxframes1{"NextFframeskipxframes1"};
    static constexpr MenuId PreviousFframeskipxframes1{"PreviousFframeskipxframes1"};
    static constexpr MenuId Play1{"Play1"};
    static constexpr MenuId PausePlay1{"PausePlay1"};
    static constexpr MenuId PlayReverse1{"PlayReverse1"};
    static constexpr MenuId PlayLoop1{"PlayLoop1"};
    static constexpr MenuId PlayPingPong1{"PlayPingPong1"};
    static constexpr MenuId Play2{"Play2"};
    static constexpr MenuId PlayReverse2{"PlayReverse2"};
    static constexpr MenuId PlayLoop2{"PlayLoop2"};
    static constexpr MenuId PlayPingPong2{"PlayPingPong2"};
    static constexpr MenuId FirstFrame1{"FirstFrame1"};
    static constexpr MenuId LastFrame1{"LastFrame1"};
    static constexpr MenuId N47{"N47"};
    static constexpr MenuId NextFrame2{"NextFrame2"};
    static constexpr MenuId PreviousFrame2{"PreviousFrame2"};
    static constexpr MenuId NextFrameskipxframes1{"NextFrameskipxframes1"};
    static constexpr MenuId PreviousFrameskipxframesAlternate1{"PreviousFrameskipxframesAlternate1"};
    static constexpr MenuId PlayAlternate1{"PlayAlternate1"};
    static constexpr MenuId PausePlayAlternate1{"PausePlayAlternate1"};
    static constexpr MenuId PlayreverseAlternate1{"PlayreverseAlternate1"};
    static constexpr MenuId PlayLoopAlternate1{"PlayLoopAlternate1"};
    static constexpr MenuId PlayPingPongAlternate1{"PlayPingPongAlternate1"};
    static constexpr MenuId PlaySelectedAlternate1{"PlaySelectedAlternate1"};
    static constexpr MenuId PlayReverseSelected1{"PlayReverseSelected1"};
    static constexpr MenuId PlayLoopSelected1{"PlayLoopSelected1"};
    static constexpr MenuId PlayPingPongSelected1{"PlayPingPongSelected1"};
    static constexpr MenuId FirstFrame2{"FirstFrame2"};
    static constexpr MenuId LastFrame2{"LastFrame2"};
    static constexpr MenuId N12{"N12"};
    static constexpr MenuId DiskPlaybackSettings1{"DiskPlaybackSettings1"};
    static constexpr MenuId RAMPlayer1{"RAMPlayer1"};
    static constexpr MenuId Backgrounds1{"Backgrounds1"};
    static constexpr MenuId Importbackground1{"Importbackground1"};
    static constexpr MenuId Rotoscope1{"Rotoscope1"};
    static constexpr MenuId ImportRotoscope1{"ImportRotoscope1"};
    static constexpr MenuId N44{"N44"};
    static constexpr MenuId Useexternalwindowonly1{"Useexternalwindowonly1"};
    static constexpr MenuId useRotoFrame{"useRotoFrame"};
    static constexpr MenuId N22{"N22"};
    static constexpr MenuId SetSyncPoint1{"SetSyncPoint1"};
    static constexpr MenuId Markers1{"Markers1"};
    static constexpr MenuId NewMarker1{"NewMarker1"};
    static constexpr MenuId N18{"N18"};
    static constexpr MenuId LoadMarkers1{"LoadMarkers1"};
    static constexpr MenuId AppendMarkers1{"AppendMarkers1"};
    static constexpr MenuId N23{"N23"};
    static constexpr MenuId SaveMarkersAs1{"SaveMarkersAs1"};
    static constexpr MenuId SaveSelectedMarkersAs1{"SaveSelectedMarkersAs1"};
    static constexpr MenuId N19{"N19"};
    static constexpr MenuId Generate43SafeMarkers1{"Generate43SafeMarkers1"};
    static constexpr MenuId GenerateTitleSafeMarkers1{"GenerateTitleSafeMarkers1"};
    static constexpr MenuId GenrateGridMarkers1{"GenrateGridMarkers1"};
    static constexpr MenuId N24{"N24"};
    static constexpr MenuId ShowMarkers1{"ShowMarkers1"};
    static constexpr MenuId ShowDraw1{"ShowDraw1"};
    static constexpr MenuId N20{"N20"};
    static constexpr MenuId ShowGrid1{"ShowGrid1"};
    static constexpr MenuId GridSettings1{"GridSettings1"};
    static constexpr MenuId SetMarkerPro1{"SetMarkerPro1"};
    static constexpr MenuId N34{"N34"};
    static constexpr MenuId BoldMarkers1{"BoldMarkers1"};
    static constexpr MenuId Tools1{"Tools1"};
    static constexpr MenuId TimeLapse1{"TimeLapse1"};
    static constexpr MenuId N42{"N42"};
    static constexpr MenuId DigitalCameraRemote1{"DigitalCameraRemote1"};
    static constexpr MenuId Window1{"Window1"};
    static constexpr MenuId Workspace1{"Workspace1"};
    static constexpr MenuId Notebook1{"Notebook1"};
    static constexpr MenuId Lipsync1{"Lipsync1"};
    static constexpr MenuId Basic1{"Basic1"};
    static constexpr MenuId N17{"N17"};
    static constexpr MenuId SaveAs1{"SaveAs1"};
    static constexpr MenuId Delete1{"Delete1"};
    static constexpr MenuId Minimize1{"Minimize1"};
    static constexpr MenuId N16{"N16"};
    static constexpr MenuId Project2{"Project2"};
    static constexpr MenuId CameraMix1{"CameraMix1"};
    static constexpr MenuId CameraPreview1{"CameraPreview1"};
    static constexpr MenuId Info1{"Info1"};
    static constexpr MenuId N40{"N40"};
    static constexpr MenuId AuxMonitor1{"AuxMonitor1"};
    static constexpr MenuId bigTCDisp{"bigTCDisp"};
    static constexpr MenuId N43{"N43"};
    static constexpr MenuId Histogram1{"Histogram1"};
    static constexpr MenuId WaveForm1{"WaveForm1"};
    static constexpr MenuId EVFGainControl1{"EVFGainControl1"};
    static constexpr MenuId N32{"N32"};
    static constexpr MenuId AudioScope1{"AudioScope1"};
    static constexpr MenuId Rotoscope2{"Rotoscope2"};
    static constexpr MenuId XSheet1{"XSheet1"};
    static constexpr MenuId SequencerXSheet1{"SequencerXSheet1"};
    static constexpr MenuId N31{"N31"};
    static constexpr MenuId OnionSkinSettings1{"OnionSkinSettings1"};
    static constexpr MenuId ChromaKey1{"ChromaKey1"};
    static constexpr MenuId Zoom1{"Zoom1"};
    static constexpr MenuId zoom3{"zoom3"};
    static constexpr MenuId zoom2{"zoom2"};
    static constexpr MenuId FrameAverage1{"FrameAverage1"};
    static constexpr MenuId N7{"N7"};
    static constexpr MenuId MixWindowPanels1{"MixWindowPanels1"};
    static constexpr MenuId SimplePanel1{"SimplePanel1"};
    static constexpr MenuId N48{"N48"};
    static constexpr MenuId SetMixDefaultSize1{"SetMixDefaultSize1"};
    static constexpr MenuId SetMixWindowtoHalfSize1{"SetMixWindowtoHalfSize1"};
    static constexpr MenuId SetMixWindowtoDoubleSize1{"SetMixWindowtoDoubleSize1"};
    static constexpr MenuId Help1{"Help1"};
    static constexpr MenuId PraxinorHelp1{"PraxinorHelp1"};
    static constexpr MenuId N2{"N2"};
    static constexpr MenuId www{"www"};
    static constexpr MenuId Checkforupdates1{"Checkforupdates1"};
    static constexpr MenuId About1{"About1"};
    static constexpr MenuId CustomCommands1{"CustomCommands1"};
    static constexpr MenuId GrabFinished1{"GrabFinished1"};
    static constexpr MenuId Exposure1{"Exposure1"};
    static constexpr MenuId BreakExposures1{"BreakExposures1"};
    static constexpr MenuId N52{"N52"};
    static constexpr MenuId SetLeftPosition1{"SetLeftPosition1"};
    static constexpr MenuId SetLeftPosition2{"SetLeftPosition2"};
    static constexpr MenuId MoCoGoLeft1{"MoCoGoLeft1"};
    static constexpr MenuId Moco1{"Moco1"};
    static constexpr MenuId Moco2{"Moco2"};
    static constexpr MenuId MocoStepLeftMedium1{"MocoStepLeftMedium1"};
    static constexpr MenuId MocoStepLeftFast1{"MocoStepLeftFast1"};
    static constexpr MenuId MocoStepLeftSlow1{"MocoStepLeftSlow1"};
    static constexpr MenuId MocoStepLeftMedium2{"MocoStepLeftMedium2"};
    static constexpr MenuId MocoStepLeftFast2{"MocoStepLeftFast2"};
    static constexpr MenuId N51{"N51"};
    static constexpr MenuId Switch1toggle{"Switch1toggle"};
    static constexpr MenuId Switch2toggle{"Switch2toggle"};
    static constexpr MenuId Switch3toggle{"Switch3toggle"};
    static constexpr MenuId Switch4toggle{"Switch4toggle"};
    static constexpr MenuId Switch5toggle{"Switch5toggle"};
    static constexpr MenuId Switch6toggle{"Switch6toggle"};
    static constexpr MenuId Switch7toggle{"Switch7toggle"};
    static constexpr MenuId Switch8toggle{"Switch8toggle"};
    static constexpr MenuId Switch91{"Switch91"};
    static constexpr MenuId Switch101{"Switch101"};
    static constexpr MenuId RSSpecialReceive1{"RSSpecialReceive1"};
    static constexpr MenuId MoCoReady1{"MoCoReady1"};
    static constexpr MenuId MocoReadyAlternate1{"MocoReadyAlternate1"};
    static constexpr MenuId MoCoMalfunction1{"MoCoMalfunction1"};

    static constexpr MenuId All[] = {
        File1,
        OpennewProject1,
        N4,
        OpenContainer1,
        SaveProject1,
        rec_line,
        Recent1,
        N46,
        N26,
        xit1,
        Edit1,
        Undo1,
        N1,
        Copy1,
        CopyDownmix1,
        Pasteinsert1,
        Paste1,
        Pastereplace1,
        N38,
        SwitchtoXSequencerEditMode,
        Edit2,
        Undo2,
        Redo1,
        N13,
        SelectAll1,
        SelectNone1,
        SelectFrameXframes1,
        N27,
        Cut1,
        Copy2,
        PasteAppend1,
        PasteInsert2,
        PasteReplace2,
        ReversedPasteAppend1,
        ReversedPasteInsert1,
        ReversedPasteReplace1,
        Delete2,
        N15,
        Split1,
        QuickDuplicate1,
        N33,
        AddXFrames1,
        RemoveXFrames1,
        N35,
        AddOneXFrametoAll1,
        RemoveOneXFramefromAll1,
        XFrameEdit11,
        XFrameEdit21,
        XFrameEdit31,
        XFrameEdit41,
        XFrameEdit51,
        XFrameEditCustom1,
        N36,
        UpdateThumbnails1,
        UpdateThumbnailsforUnusedFiles1,
        N37,
        MarkCurrentStateinHstory1,
        ToggleBookmark1,
        ShowFilmstrip1,
        ShowHistory1,
        FindBookmarkUp1,
        FindBookmarkDown1,
        N39,
        SwitchtoXPictureEditMode,
        View1,
        StoredOnly1,
        MoreStored1,
        Halfmix1,
        MoreCamera1,
        CameraOnly1,
        ToggleDiskLive1,
        ToggleVF1,
        StoredOnly2,
        MoreStored2,
        Halfmix2,
        MoreLive1,
        LiveOnly1,
        ToggleStoredLive1,
        ToggleVF2,
        CaptureDeviceSettings1,
        N30,
        AutoHalfmix1,
        OnionSkinLevel11,
        OnionSkinLevel21,
        OnionSkinLevel31,
        OnionSkinLevel41,
        OnionSkinLevel51,
        OnionSkinLevelCustom1,
        LiveMix1,
        ShowV1Source1,
        ShowV2Source1,
        ShowV3Source1,
        ShowV4Source1,
        ShowF1Source1,
        ShowF2Source1,
        ShowF3Source1,
        ShowF4Source1,
        N10,
        SplitView1,
        RefreshVideoSplit1,
        N14,
        SafeArea1,
        SafeColorWarning1,
        off3,
        StillCameras1,
        Broadcast1,
        DifferenceKey1,
        ToggleChromaKey1,
        ToggleAverage1,
        BlackWhitePreview1,
        N29,
        SqueezePreviewMode1,
        Off1,
        Anamorphic211,
        N43Mode1,
        N169Mode1,
        MaskPreviewMode1,
        Off2,
        N431,
        N1691,
        N35mm13161FullAperturecine1,
        N35mm1371Academycine1,
        N35mm1661cine1,
        N35mm1751cine1,
        N35mm1851cine1,
        N35mm2351Anamorphic1,
        CineonHalfFull1,
        film2k4k,
        N49,
        Rotate1801,
        FlipHorizontal1,
        N5,
        ShowAudioscopeHint1,
        ShowLipsyncInfo1,
        N45,
        N3DAnaglyphPreviewToggle1,
        N50,
        EVFStartStopToggle1,
        EVFGainToggle1,
        EVFDOFToggle1,
        EVFZoomToggle1,
        EVFZoomFrame1,
        Project1,
        GrabberMode1,
        BackgroundsMode1,
        RotoscopeMode1,
        N9,
        GrabFrame1,
        GrabDSCPreview1,
        PowerShotRelease1,
        DeleteLastGrab1,
        DeleteLastFrame1,
        GrabFrameAlternate1,
        DeleteLastGrab2,
        Hold1,
        Hold2,
        Hold3,
        Hold4,
        Hold5,
        HoldC,
        ToggleAutoGrab1,
        N8,
        Settings1,
        N28,
        ResetFolderMonitors1,
        ResetCaptureDevice1Manual,
        Sequences1,
        New1,
        N21,
        OpenSequence1,
        N41,
        ForceFolderPlayback1,
        ForceFolderExport1,
        RAMPlaybackonAuxialryMonitor1,
        N11,
        ExportXSequenceasFramesSequence1,
        ExportAsPremiereProject1,
        N6,
        Arm1,
        Lock1,
        LockAll1,
        UnlockAll1,
        N3,
        NextFrame1,
        PreviousFrame1,
        NextFframeskipxframes1,
        PreviousFframeskipxframes1,
        Play1,
        PausePlay1,
        PlayReverse1,
        PlayLoop1,
        PlayPingPong1,
        Play2,
        PlayReverse2,
        PlayLoop2,
        PlayPingPong2,
        FirstFrame1,
        LastFrame1,
        N47,
        NextFrame2,
        PreviousFrame2,
        NextFrameskipxframes1,
        PreviousFrameskipxframesAlternate1,
        PlayAlternate1,
        PausePlayAlternate1,
        PlayreverseAlternate1,
        PlayLoopAlternate1,
        PlayPingPongAlternate1,
        PlaySelectedAlternate1,
        PlayReverseSelected1,
        PlayLoopSelected1,
        PlayPingPongSelected1,
        FirstFrame2,
        LastFrame2,
        N12,
        DiskPlaybackSettings1,
        RAMPlayer1,
        Backgrounds1,
        Importbackground1,
        Rotoscope1,
        ImportRotoscope1,
        N44,
        Useexternalwindowonly1,
        useRotoFrame,
        N22,
        SetSyncPoint1,
        Markers1,
        NewMarker1,
        N18,
        LoadMarkers1,
        AppendMarkers1,
        N23,
        SaveMarkersAs1,
        SaveSelectedMarkersAs1,
        N19,
        Generate43SafeMarkers1,
        GenerateTitleSafeMarkers1,
        GenrateGridMarkers1,
        N24,
        ShowMarkers1,
        ShowDraw1,
        N20,
        ShowGrid1,
        GridSettings1,
        SetMarkerPro1,
        N34,
        BoldMarkers1,
        Tools1,
        TimeLapse1,
        N42,
        DigitalCameraRemote1,
        Window1,
        Workspace1,
        Notebook1,
        Lipsync1,
        Basic1,
        N17,
        SaveAs1,
        Delete1,
        Minimize1,
        N16,
        Project2,
        CameraMix1,
        CameraPreview1,
        Info1,
        N40,
        AuxMonitor1,
        bigTCDisp,
        N43,
        Histogram1,
        WaveForm1,
        EVFGainControl1,
        N32,
        AudioScope1,
        Rotoscope2,
        XSheet1,
        SequencerXSheet1,
        N31,
        OnionSkinSettings1,
        ChromaKey1,
        Zoom1,
        zoom3,
        zoom2,
        FrameAverage1,
        N7,
        MixWindowPanels1,
        SimplePanel1,
        N48,
        SetMixDefaultSize1,
        SetMixWindowtoHalfSize1,
        SetMixWindowtoDoubleSize1,
        Help1,
        PraxinorHelp1,
        N2,
        www,
        Checkforupdates1,
        About1,
        CustomCommands1,
        GrabFinished1,
        Exposure1,
        BreakExposures1,
        N52,
        SetLeftPosition1,
        SetLeftPosition2,
        MoCoGoLeft1,
        Moco1,
        Moco2,
        MocoStepLeftMedium1,
        MocoStepLeftFast1,
        MocoStepLeftSlow1,
        MocoStepLeftMedium2,
        MocoStepLeftFast2,
        N51,
        Switch1toggle,
        Switch2toggle,
        Switch3toggle,
        Switch4toggle,
        Switch5toggle,
        Switch6toggle,
        Switch7toggle,
        Switch8toggle,
        Switch91,
        Switch101,
        RSSpecialReceive1,
        MoCoReady1,
        MocoReadyAlternate1,
        MoCoMalfunction1,
    };
};

}  // namespace mainmenu
