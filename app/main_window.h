#pragma once

#include "core/main_menu_table.h"
#include "platform/wave_output.h"
#include "core/main_menu_ids.h"
#include "model/frame_list.h"
#include "model/live.h"

#include <QAction>
#include <QHash>
#include <QImage>
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

class QMenu;
class QMenuBar;
class QTimer;
class TForm1;
class TWatchFolder;
class TOpenDialog;
class TSaveDialog;
struct TBackground;
struct TRotoscope;
namespace undo_records {
enum class Kind;
}

// One item of the main menu, or a top-level menu. As in the program's menus, the checked and enabled
// states are the item's own: a click never changes the check (the handler does, exactly once), and a
// hidden item stays enabled, clickable and reachable by its shortcut. Use these members rather than
// QAction's members of the same names, and click() rather than QAction::trigger().
class TMenuItem : public QAction {
    Q_OBJECT
public:
    TMenuItem(const mainmenu::MenuEntry& entry, TForm1* form);

    bool isChecked() const { return checked_; }
    // Checking a radio item unchecks the other radio items of its group in the same submenu.
    void setChecked(bool checked);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    int radioGroup() const { return radioGroup_; }
    int shortcutCode() const { return shortcutCode_; }
    void setShortcutCode(int code);
    int tableShortcutCode() const { return tableShortcutCode_; }  // the menu table's shortcut of the item

    TMenuItem* parentItem() const { return parentItem_; }
    const std::vector<TMenuItem*>& items() const { return items_; }
    void addItem(TMenuItem* item);
    // Puts an item at a position of the submenu (at the end when the position is past it).
    void insertItem(int index, TMenuItem* item);
    // Takes an item out of the submenu and deletes it; the item may be the one whose click runs.
    void removeItem(TMenuItem* item);

    // Runs the handler when the item is enabled. An item with a submenu also runs it when it opens.
    void click();
    std::function<void()> onClick;
    // The person picked the item in the menu: clicked unless a step is running.
    void pick();

protected:
    bool event(QEvent* event) override;

private:
    TForm1* form_;
    TMenuItem* parentItem_ = nullptr;
    std::vector<TMenuItem*> items_;
    QMenu* submenu_ = nullptr;
    bool checked_;
    bool enabled_;
    int radioGroup_;
    int shortcutCode_ = 0;
    int tableShortcutCode_ = 0;
};

// The main window: the program's command hub and the owner of the shared pictures and lists.
class TForm1 : public QMainWindow {
    Q_OBJECT
    friend class TMenuItem;

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // --- The main menu, built from the menu table. Positions count hidden items and separators.
    QMenuBar* MainMenu1 = nullptr;
    int TopMenuCount() const { return int(topMenus_.size()); }
    TMenuItem* TopMenu(int top) const;                // nullptr outside the menu bar
    TMenuItem* MenuItemAt(int top, int item) const;   // nullptr outside the menu
    TMenuItem* MenuItem(mainmenu::MenuId id) const;   // nullptr once the item is removed
    // Item `item` of top-level menu `top` is clicked (a disabled one does nothing); false when there is
    // no item at those positions.
    bool execMenu(int top, int item);
    // Replaces the handler of the item; false when the menu has no such item. A public slot of TForm1
    // named as the menu table's handler is connected when the menu is built.
    bool SetMenuHandler(mainmenu::MenuId id, std::function<void()> handler);
    // The first enabled item in menu order with this shortcut code is clicked; false when none is, while
    // the menu is detached (ShortcutsDetached) or while a step is running.
    bool RunShortcut(int code);

    // --- Frame buffers
    // (Re)creates the three capture bitmaps at the capture size and sizes every frame picture to it.
    void CreateBitmaps();
    // The three capture bitmaps at the given size; the frame pictures and Image1 sized to it.
    void AllocFrameBuffers(int Width, int Height);
    // Frees the three capture bitmaps.
    void FreeFrameBuffers();

    QImage RenderBuffer;  // the mix picture the render composes
    QImage ShotBuffer;    // the last grabbed picture with its hints
    QImage WorkBuffer;    // scratch picture at the capture size
    QImage WorkDIB;       // scratch bitmap of the render and the mix window

    // --- Hidden components that other windows read and write
    static inline const QString flbMask = QStringLiteral("*.bmp;*.tga;*.jpg;*.jpeg;*.tif;*.tiff;*.crw;*.cr2;*.nef");
    QStringList lb_extensions;  // the recognised frame-file extensions
    struct Listing {
        QString folder;
        QStringList extensions, files;
    };
    std::optional<Listing> justListed_;  // see KeepListing
    QStringList lb_oskin;       // frame files of the current onion-skin picture
    QStringList lb1, lb2, lb3, lb4;  // file lists of the four watch threads
    QStringList m_undo;         // the undo log, one record per line
    QStringList m_captureDevs;  // names of the capture devices found
    QImage i_import;     // split-view tiling and imports
    QImage i_clipboard;  // clipboard paste and picture loading
    QImage i_stemp;      // temporary picture
    QImage i_drawBoard;  // lines drawn with the mouse on the mix display
    QImage fi_main;      // the main work picture of the render
    QImage fi_shot;      // the last grabbed picture with its hints
    QImage fi_temp;      // temporary picture
    QTimer* Timer1 = nullptr;      // time-lapse tick, 5000 ms
    QTimer* t_Grabber2 = nullptr;  // 40 ms, never started
    QTimer* t_Grabber = nullptr;   // 30 ms, never started
    TOpenDialog* od_Markers = nullptr;  // marker files
    TSaveDialog* sd_markers = nullptr;

    // --- Start-up and shutdown
    // The window's creation: sizes, lists, the user's placement of the main window, the cue sounds.
    void FormCreate();
    // The first show: bitmaps, the default layout, the program settings and the user's shortcuts.
    void FormShow();
    // The only way out: asks, stops the sources, saves, stops the threads and ends the program.
    void FormCloseQuery(bool& CanClose);
    // Moves a visible tool window back onto the screen; Force also drops the default layout file.
    void KeepFormOnScreen(QWidget* Form, bool Force);
    // The main window comes to the front with the program's other windows still above it, in their order,
    // as windows it owns would stay; an open menu stays on top of them all.
    void BringProgramToFront();
    // Ends this process when ExeName names its executable; no other process is touched.
    bool KillProcessesByName(const QString& ExeName);
    // Slot Index (0..3) takes its built-in cue sound again; any other Index does nothing.
    void ReloadWaveList(int Index);
    // Slot Index takes the sound of a WAV file; false (the slot unchanged) when the file is no PCM WAV.
    bool LoadWaveFile(int Index, const QString& FileName);
    // Starts slot Index's sound (over and over with Loop, until StopWave).
    void PlayWave(int Index, bool Loop = false);
    void StopWave(int Index);
    // The built-in cue sounds "shot", "remoteClick", "averaging" and "shotready".
    std::array<platform::Wave, 4> DXWaveList;
    // The playable sound of each slot: grab, remote, averaging, frame grabbed (DXWaveList1..DXWaveList4).
    std::array<platform::Wave, 4> DXWaveLists;
    // The ignore-thumbnails option of all four watch folders.
    void SetIgnoreThumbnails(bool Value);
    // The mask and safe-margin geometry from the capture size and the mask aspect.
    void UpdateMaskGeometry();
    // MaskAspect, the mask radio and the mix window's Mask item follow MaskChoice; then the redraw.
    void SetMaskMode();
    // The onion picture of the current frame and the mix picture again; the RAM player emptied.
    void RedrawCurrent();
    // The exposure warning's radio follows SafeColorWarningMode; then the redraw.
    void SetSafeColorWarning();
    // Once every window exists: menu checks that mirror another window's control follow it, and the
    // X-Sequencer's commands and the mix window's caption follow the armed sequence.
    void FollowWindowStates();
    // The application was activated or restored: the floating windows come back to the front.
    void ApplicationEvents1Activate();
    // The application lost the focus while minimised: the small floating windows close until then.
    void ApplicationEvents1Deactivate();
    // The device work of model::live()'s Pause and Resume, done on its signals.
    void PauseLiveSource();
    void ResumeLiveSource();
    // The mix picture's height in the default layout: the capture height for a 720 wide capture, else 576.
    static int NotebookPictureHeight(int captureWidth, int captureHeight);
    // Sizes the mix window for the live picture divided by Factor (2 half, 0.5 double; 0 counts as 1).
    void SetMixWindowZoom(double Factor);
    // The windows follow SqueezeMode.
    void ApplySqueezeMode();
    // ActiveRamPlayer := the player named "ram" of the mix window, or of the auxiliary monitor when "RAM
    // Playback on Aux Monitor" is checked; kept when that window has none.
    void FindRamPlayer();

    // --- The live and folder pictures
    // A monitored folder delivered a picture of this size.
    void FileArrived(int Index, int Width, int Height);
    // Every active folder has delivered: the automatic grab starts; true when it started one.
    bool AllFoldersAcquired();

    // --- The grab
    // The grab routine: one new frame of the current sequence from every active source.
    void Button2Click();
    // Restarts the live source after a grab.
    void Button3Click();
    // True when the still cameras may be released; shows the progress window for the shot.
    bool ShootCameras(bool Preview);
    // The time-lapse tick of Timer1.
    void Timer1Timer();
    // The last grab stored its frame (on disk and in the frame list).
    bool LastGrabStored = false;
    // Per folder stream: the original last stored, for a grab after it was taken away.
    std::array<QString, 4> LastStoredOriginals;
    // Per folder stream: the originals the last grab copied (the file and its companions), which Move may delete.
    std::array<QStringList, 4> CopiedOriginals;
    // The due time of the time-lapse shot being taken.
    double TimeLapseDueTime = 0;
    // Frames that still fit on the drive during a time lapse; -1 unknown.
    qint64 TimeLapseDiskCapacity = -1;
    // Insert, delete or duplicate Count frames at the current one, each with its undo line.
    void InsertFrameDo(int Count);
    void DeleteFrameDo(int Count);
    void DuplicateFrameDo(int Count);
    // The clipboard's picture stored as a new frame: Mode 0 appended, 1 inserted, 2 replacing the current.
    void PasteFromClipboard(int Mode);
    // Frame edits: the new picture from the averager or the live sample into Image1; the undo item on;
    // the frame list's count, the current frame and the X-Sequencer's rows after lb_files changed; the
    // counts in the Grabber Info window, the sequence table and the mix caption; the sequence's project
    // line.
    void TakeNewPicture();
    void EnableUndo();
    void FrameFilesChanged();
    void ShowFrameCounts();
    void UpdateSequenceLine();
    void OpenGapDone(const QString& payload, undo_records::Kind kind, int Count);
    void ShowMultipleFrames(int operation);

    // --- Menu support
    // Attaches the menu again and applies the command table's shortcuts (not while closing, during a long
    // operation or without a project).
    void ApplyMenuShortcuts();
    // Detaches the menu so that typed keys reach a text field.
    void DetachMenuShortcuts();
    // Writes the RS Out text of the command table's row of that name, the argument and CR LF to the serial
    // remote's port; nothing without a table, an open port or such a row.
    void SendSerialCommand(const QString &Name, const QString &Argument = QString());
    // "Zoetrix - <project>     (user: <user>)"; renewed when a project opens and after a user switch.
    void UpdateTitle();
    // Appends a line to ProgramFolder + "logfile.txt".
    void WriteLog(const QString& Text);

    // --- The mix picture
    // The render: the live side into fi_main, mixed with the onion picture fi_shot into the mix window's
    // fi_show, with overlays and effects. Does nothing without a project or while closing.
    void t_Grabber2Timer();
    // A live sample to show: into Image1 (unless camera live view feeds it), then RefreshScopes.
    void grabberBuffer(const QImage& sample);
    // The scopes and the magnifier take the live picture, then the render runs.
    void RefreshScopes();
    // Composes the onion picture into Picture from the frames of Files up to Position (1-based, -1 all),
    // Levels deep (6 the custom level). False, the picture then partly composed, when a frame cannot be
    // loaded; callers go on with what is shown.
    bool BuildOnionPicture(QImage& Picture, const QStringList& Files, int Levels, int Position);
    void rg_onionClick();
    void cb_safeClick();
    // The audio note of the frame heard now, when Show Audioscope Hint is checked and a track is open.
    void DrawAudioscopeHint(QImage& Canvas);
    // LipsyncInfoText low in the picture, when Show Lipsync Info is checked.
    void DrawLipsyncInfo(QImage& Canvas);
    void DarkenRect(QImage& Buffer, int X, int Y, int Columns, int Rows, int Percent);
    // Tile the pictures of every video stream, or every folder stream, into Image1, then render.
    // then runs once the picture is composed, which may be after a wait in the event loop.
    void ComposeVideoSplitView(std::function<void()> then);
    void ComposeFolderSplitView();
    // Failed renders in a row; the buffers are rebuilt after a few, and the failure reported once.
    int RenderFailures = 0;

    // --- Sequences, backgrounds and rotoscopes of the project
    // Each turns an item into a row of the project window; a number below 0 is a new item. The result is
    // the last number issued of its kind, or -1 when the item is refused.
    int LoadSequence(const QString& path, const QString& name, int number, int length, int quality, int start,
                     int state);
    int LoadBackground(TBackground& background, int number);
    int LoadRotoscope(TRotoscope& rotoscope, int number);
    // Appends the sequence's line to the project file.
    void AddSequenceLine(const QString& path, const QString& name, int number, int length, int quality, int start,
                         int state);
    // The fixed series of resets and reconnections after every project opening.
    void AfterProjectOpen();
    // Its steps once the serial remote's port is open.
    void AfterSerialRemote();
    // The frame counts of the current sequence are shown again; setCurrent moves to the last frame.
    void RefreshFrameList(bool setCurrent);
    // A listing of a folder's frame files just made (ListFolderFiles with these extensions), taken by the next
    // RefreshFrameList of that folder instead of listing it again; ForgetListing drops it.
    void KeepListing(const QString& folder, const QStringList& extensions, QStringList files);
    void ForgetListing();
    // After an X-Sequencer edit: the last frame is shown, or a black picture when the list is empty.
    void ShowLastFrameOrBlank();
    TOpenDialog* od = nullptr;       // sequences
    TOpenDialog* od_back = nullptr;  // backgrounds, several at once
    TOpenDialog* od_roto = nullptr;  // rotoscope clips

public Q_SLOTS:
    // Menu handlers, connected by name.
    // Opening a menu: playback stops, a detached menu is attached again.
    void File1Click();
    void Edit1Click();
    void Project1Click();
    void Sequences1Click();
    void Backgrounds1Click();
    void Rotoscope1Click();
    void Markers1Click();
    // Replays and drops the last line of the undo log (m_undo).
    void Undo1Click();
    // The current frame, or the merged mix picture, onto the clipboard; pasting it as a new frame.
    void Copy1Click();
    void CopyDownmix1Click();
    void Pasteinsert1Click();
    void Paste1Click();
    void Pastereplace1Click();
    // The X-Sequencer takes back the last grab, or its last row.
    void DeleteLastGrab1Click();
    void DeleteLastGrab2Click();
    void DeleteLastFrame1Click();
    // Frame edits at the current frame; no menu item offers them, the multiple-frames dialog runs the *Do.
    void ReplaceFrame1Click();
    void DeleteFrame1Click();
    void InsertFrame1Click();
    void DuplicateFrame2Click();
    void InserMultipleFrames1Click();
    void DeleteMultipleFrames1Click();
    void DuplicateFrame1Click();
    void Tools1Click();
    void Window1Click();
    void Help1Click();
    // Opening "&Edit X-Sequencer": the X-Sequencer brings its items up to date.
    void Edit2Click();
    // Exactly one edit menu is shown; its keys are the attached ones.
    void SwitchtoXSequencerEditModeClick();
    void SwitchtoXPictureEditModeClick();
    // Help: the manual, the web site, the update page and the about box.
    void PraxinorHelp1Click();
    void wwwClick();
    void Checkforupdates1Click();
    void About1Click();
    void xit1Click();
    void GrabFrame1Click();
    // The grab command past its shot cue.
    void GrabFrameAfterCue();
    // The rig commands of the two hidden RS menus.
    void GrabFinished1Click();
    void Switch1toggleClick();
    void Switch2toggleClick();
    void Switch3toggleClick();
    void Switch4toggleClick();
    void Switch5toggleClick();
    void Switch6toggleClick();
    void Switch7toggleClick();
    void Switch8toggleClick();
    void Switch91Click();
    void Switch101Click();
    void Moco1Click();
    void MoCoGoLeft1Click();
    void Moco2Click();
    void MocoStepLeftMedium1Click();
    void MocoStepLeftFast1Click();
    void MocoStepLeftSlow1Click();
    void MocoStepLeftMedium2Click();
    void MocoStepLeftFast2Click();
    void SetLeftPosition1Click();
    void SetLeftPosition2Click();
    // The rig is ready: the open message box's OK is pressed.
    void MoCoReady1Click();
    void MocoReadyAlternate1Click();
    void GrabDSCPreview1Click();
    void TimeLapse1Click();
    void FrameAverage1Click();
    void DifferenceKey1Click();
    void GrabberMode1Click();
    void RotoscopeMode1Click();
    void RAMPlayer1Click();
    // The instant playback settings, modal, unless a time lapse is working.
    void DiskPlaybackSettings1Click();
    // The live / folder toggle, with the folder source and its live reference only.
    void ToggleVF1Click();
    // Camera live view on and off, while it is active.
    void EVFStartStopToggle1Click();
    // The live-view gain window's corrections on and off.
    void EVFGainToggle1Click();
    // The camera's depth-of-field preview, with camera live view as the source.
    void EVFDOFToggle1Click();
    void EVFZoomToggle1Click();
    // The zoom frame over the live picture (its check only).
    void EVFZoomFrame1Click();
    // Alt+F12 to the remote-capture program's window "RemoteCaptureTask"; nothing when it is not there.
    void PowerShotRelease1Click();
    void Info1Click();
    void OpenProject1Click();
    void Notebook1Click();
    void New1Click();
    void OpenSequence1Click();
    void Importbackground1Click();
    void ImportRotoscope1Click();
    void Arm1Click();
    void Lock1Click();
    void ExportXSequenceasFramesSequence1Click();
    void Export1Click();
    void ResetCaptureDevice1Click();
    // The reset; its waits for each device sleep when the step that asks must go on with the devices open
    // (the grab), else the rest of the reset follows each wait from the event loop.
    void ResetCaptureDevices(bool sleeping);
    void ResetFolderMonitors1Click();
    void ResetCaptureDevice1ManualClick();
    // The mix window's refresh of the live picture (a right click on its Live button).
    void CameraRefresh1Click();
    void CameraMix1Click();
    void StoredOnly1Click();
    void MoreStored1Click();
    void Halfmix1Click();
    void MoreCamera1Click();
    void CameraOnly1Click();
    void Settings1Click();
    void CameraPreview1Click();
    void Project2Click();
    void SetMixDefaultSize1Click();
    void SetMixWindowtoHalfSize1Click();
    void SetMixWindowtoDoubleSize1Click();
    // Shows or hides the mix window's transport and mixer panels.
    void MixWindowPanels1Click();
    void BackgroundsMode1Click();
    void SafeArea1Click();
    // The mix window's Safe check and button take the Safe Area item's state.
    void ShowSafeArea();
    void N169Mode1Click();
    void Anamorphic211Click();
    // The Markers menu. Each does nothing while a time lapse works, except the properties, the grid
    // settings and the exports' "No markers in project.".
    void ShowMarkers1Click();
    void ShowGrid1Click();
    void BoldMarkers1Click();
    void ShowDraw1Click();
    void NewMarker1Click();
    void SetMarkerPro1Click();
    void GenrateGridMarkers1Click();
    void GridSettings1Click();
    void LoadMarkers1Click();
    void AppendMarkers1Click();
    void SaveMarkersAs1Click();
    void SaveSelectedMarkersAs1Click();
    void Generate43SafeMarkers1Click();
    void Generate169SafeMarkers1Click();
    // The draw board black at the capture size.
    void ClearDrawBoard();
    // The program's one marker list, empty, as Markers.
    void CreateMarkers();
    // Shows or closes the X-Sequencer.
    void SequencerXSheet1Click();
    // The View menu's preview commands.
    void ToggleDiskLive1Click();
    void CaptureDeviceSettings1Click();
    void ShowLiveReference1Click();
    void ShowL1Source1Click();
    void ShowL1Source2Click();
    void ShowL1Source3Click();
    void ShowFolderPreview1Click();
    void ShowF1Source1Click();
    void ShowF1Source2Click();
    void ShowF1Source3Click();
    void OnionSkinLevel11Click();
    void OnionSkinLevel21Click();
    void OnionSkinLevel31Click();
    void OnionSkinLevel41Click();
    void OnionSkinLevel51Click();
    void OnionSkinLevelC1Click();
    void AutoHalfmix1Click();
    void LiveMix1Click();
    void ToggleChromaKey1Click();
    void ToggleAverage1Click();
    void SplitView1Click();
    void RefreshVideoSplit1Click();
    void off3Click();
    void Broadcast1Click();
    void StillCameras1Click();
    void Off1Click();
    void N43Mode1Click();
    void Off2Click();
    void N1691Click();
    void N35mm13161FullAperturecine1Click();
    void N35mm1371Academycine1Click();
    void N35mm1661cine1Click();
    void N35mm1751cine1Click();
    void N35mm1851cine1Click();
    void N35mm2351Anamorphic1Click();
    void N431Click();
    void film2k4kClick();
    void CineonHalfFull1Click();
    void Rotate1801Click();
    void FlipHorizontal1Click();
    void BlackWhitePreview1Click();
    void ShowAudioscopeHint1Click();
    void ShowLipsyncInfo1Click();
    void N3DAnaglyphPreviewToggle1Click();
    // Show or close the big timecode display and the transport panel.
    void bigTCDispClick();
    void SimplePanel1Click();
    // Window toggles: the item's check flips and the window shows or closes with it.
    void AuxMonitor1Click();
    void Histogram1Click();
    void WaveForm1Click();
    void EVFGainControl1Click();
    void AudioScope1Click();
    void XSheet1Click();
    void Rotoscope2Click();
    void Zoom1Click();
    // These follow the window: a shown one closes, a hidden one comes up on top.
    void OnionSkinSettings1Click();
    void ChromaKey1Click();
    // The magnifier's zoom factor one up or down.
    void zoom2Click();
    void zoom3Click();
    void Minimize1Click();
    void DigitalCameraRemote1Click();
    // File, Project, Sequences and Rotoscopes commands that hand over to their windows.
    void OpenContainer1Click();
    void SaveProject1Click();
    void ToggleAutoGrab1Click();
    void ForceFolderPlayback1Click();
    void ForceFolderExport1Click();
    void RAMPlaybackonAuxialryMonitor1Click();
    void ExportAsPremiereProject1Click();
    void LockAll1Click();
    void UnlockAll1Click();
    void Useexternalwindowonly1Click();
    void useRotoFrameClick();
    void SetSyncPoint1Click();
    // Workspaces: the layout under a new name, the deletion dialog, and the built-in layouts.
    void SaveAs1Click();
    void Delete1Click();
    void Lipsync1Click();
    void Basic1Click();
    // The "&Edit X-Sequencer" items run the X-Sequencer's commands.
    void Undo2Click();
    void Redo1Click();
    void SelectAll1Click();
    void SelectNone1Click();
    void SelectFrameXframes1Click();
    void Cut1Click();
    void Copy2Click();
    void PasteAppend1Click();
    void PasteInsert2Click();
    void PasteReplace2Click();
    void ReversedPasteAppend1Click();
    void ReversedPasteInsert1Click();
    void ReversedPasteReplace1Click();
    void Delete2Click();
    void Split1Click();
    void QuickDuplicate1Click();
    void AddXFrames1Click();
    void RemoveXFrames1Click();
    void AddOneXFrametoAll1Click();
    void RemoveOneXFramefromAll1Click();
    void XFrameEdit11Click();
    void XFrameEdit21Click();
    void XFrameEdit31Click();
    void XFrameEdit41Click();
    void XFrameEdit51Click();
    void XFrameEditCustom1Click();
    void UpdateThumbnails1Click();
    void UpdateThumbnailsforUnusedFiles1Click();
    void MarkCurrentStateinHstory1Click();
    void ToggleBookmark1Click();
    void ShowFilmstrip1Click();
    void ShowHistory1Click();
    void FindBookmarkUp1Click();
    void FindBookmarkDown1Click();
    // The hidden Hold items press the mix window's hold buttons.
    void GrabMultipleFrames2Click();
    void GrabMultiplewithoutDialogOpt11Click();
    void GrabMultiplewithoutDialogOpt12Click();
    void GrabMultiplewithoutDialogOpt13Click();
    void GrabMultiplewithoutDialogOpt14Click();
    void GrabMultiplewithoutDialogOpt15Click();
    // Stepping and playing the mix window; a step is left to the audio-track window when it is active,
    // a play ends an X-Sequencer playback first.
    void NextFrame1Click();
    void PrevFrame1Click();
    void NextFframeskipxframes1Click();
    void PreviousFframeskipxframes1Click();
    void FirstFrame1Click();
    void LastFrame1Click();
    void Play1Click();
    void Pause1Click();
    void PlayReverse1Click();
    void PlayLoop1Click();
    void PlayPingPong1Click();
    // The same plays over the X-Sequencer's selected rows.
    void Play2Click();
    void PlayReverse2Click();
    void PlayLoop2Click();
    void PlayPingPong2Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The four folder monitors, bound to the folder callbacks and started.
    void CreateWatchFolders();
    void FolderStatusChanged(qint32 Index, qint32 Step);
    void StopWatchFolders();  // tells the folder monitors to exit, then stops and joins their threads

    void BuildMainMenu();
    void FollowProgress();
    // View commands: an onion level's button (0..5), the automix after the split view, a mask choice.
    void OnionSkinLevel(int index);
    void SplitViewAutomix();
    void ChooseMask(int choice);
    // The " Alternate" items run their original's command.
    void ConnectAlternates();
    void MenuOpened();
    void SetEditMode(bool xsequencer);
    void ForgetMenuItem(TMenuItem* item);  // a removed item and its submenu leave the menu's indexes
    void ReportIfFailed(bool ok);  // the failure box of the frame buffers
    void RedrawOverlays(bool withRotoscope);
    void ImportMarkers(bool replace);
    void ExportMarkers(bool all);
    void GenerateSafeMarkers(bool wide);
    // Every sequence row but the armed one gets the image; every row's state goes into its line.
    void SetAllLocks(int image);
    // The default layout, then `then` after its wait; the two layouts that start from it.
    void DefaultLayout(std::function<void()> then);
    void LipsyncLayout();
    void BasicLayout();
    // The device reset's reopening of stream i and those after it, then its last steps.
    void ReopenVideoStreams(qint32 i, bool liveSourceOn, qint32 stream, bool sleeping);
    void FinishCaptureDeviceReset();

    std::vector<TMenuItem*> topMenus_;
    std::vector<TMenuItem*> itemsInOrder_;  // every item, in menu order
    std::unordered_map<std::string_view, TMenuItem*> itemsByName_;  // keyed by the table's names
    std::array<std::unique_ptr<TWatchFolder>, 4> watchFolders_;
    bool captureResetRunning_ = false;  // a device reset waits for a device
};
