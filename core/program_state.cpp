/*
 * Keeps the program's shared state as plain global variables, grouped into startup, project,
 * capture sources, picture settings and sequences. ResetProgramState gives them their starting
 * values, and the constant at the end of the file calls it during static initialisation, so main
 * already finds them set. Nothing here locks or announces a change. A new variable needs both a
 * definition and a line in the reset, and its definition must stand above that constant.
 */
#include "core/program_state.h"

#include "core/project_place.h"

// The variables are defined here without initialisers: ResetProgramState holds the one list of initial
// values, and runs once before main (below).

QString ProgramFolder, WorkspacesFolder, SettingsFolder, EvfGainFolder, ShortcutsFile, CurrentUser;
// Numbers, flags and pointers without an initialiser are zeroed before any code runs, so a
// variable left out of the reset would start at zero and keep its old value on a later reset.
bool ShowTitleBar, StartupInProgress;
qint32 StartupStep, MaximizeMainOnOpen;
bool WorkspaceListLoaded;
TMessageForm* MessageForm;

bool ProjectOpen, GateActive;
QString ProjectsLocation, ProjectName, ProjectFolder, ProjectFile, ProjectsRoot;
bool OpenedFromContainer, XSheetRetimePending, ApplyingProjectSettings, LongOperationRunning, Closing,
    GrabberReady;
quint8 AppMode;
bool PlaybackRunning;
quint8 ModeBeforeMarkers;
bool XSequencerEditMode, ShortcutsDetached, MenuCommandLock, MultiGrabOpen;
bool SkipXFrames;
quint8 MultiFrameOperation;
bool ClipboardGrab;
quint8 PasteMode;
bool LastGrabDeletable, PlayFromXseq;
qint32 EvfIdleTicks;
quint8 TimeLapseState;
qint32 TimeLapseGrabCount, TimeLapseOnTimeCount, TimeLapseFrameLimit;
double TimeLapseInterval, TimeLapseNextTime, LastLiveFrameTime;
qint32 LowRamWarning, LowDiskWarning;
bool LowMemory, LowDiskSpace;

quint8 SetupMode, CameraSDK, MappedCameraCount;
bool DSLRShotPending;
quint8 RemoteShootState;
bool DscPreviewGrab;
qint32 DscPreviewAv, DscPreviewTv;
qint32 VideoStreamCount, FolderStreamCount, CurrentVideoStream, CurrentFolderStream, ChosenVideoStream,
    ChosenFolderStream;
std::array<TWatchFolder*, 4> WatchFolders;
// Recursive, so a thread that already holds it may lock it again. The reset leaves it alone, as a
// mutex has no starting value to restore.
QRecursiveMutex WatchFolderLock;
qint32 LastVideoStream, CachedVideoStream, CachedFolderStream;
std::array<qint32, 4> VideoStreamDevices;
std::array<QString, 4> VideoDeviceNames;
std::array<quint8, 4> SourceDeviceState;
qint32 CaptureDevice;
QString CurrentDeviceName;
std::array<qint32, 11> CrossbarSelection, CrossbarSelection2;
bool DslrSource, LiveSourceOn, LiveSourceOnSaved, LiveStreamRunning, EVFLiveActive, LiveMixOn, DvVcrMode,
    VideoInputPagesAvailable, CaptureDeviceTimedOut;
qint32 VideoFrameCount;
std::array<qint32, 4> VideoStreamWidths, VideoStreamHeights;

qint32 CaptureWidth, CaptureHeight, Height16x9, Height4x3, SafeMarginX, SafeMarginY, MaskChoice;
double MaskAspect;
qint32 MaskWidth, MaskHeight, MaskLeft, MaskTop, SqueezeMode;
bool SqueezeMode169, SqueezeMode43, SqueezeModeAnamorphic;
qint32 ProxyWidth, ProxyHeight;
std::array<qint32, 4> PreviewWidths, PreviewHeights;
qint32 WidthLimit, CaptureFps;
quint8 FpsBase;
qint32 FirstFrameNumber, OnionLevel, OnionCustomLevel;
quint8 SavedOnionMode;
qint32 MixValue, GridStepX, GridStepY;
quint32 GridColor;
quint8 AnaglyphOption;
qint32 BrushSize;
QPoint DrawLineStart, DrawLineEnd;
bool DrawLinePending;
QString LipsyncInfoText;
bool SplitViewComposing, SizeCheckDone, ZoomUsesStillPicture;
qint32 ZoomLastFrame, ZoomPointX, ZoomPointY, BigTCVisOption;
TRAMPlayer* ActiveRamPlayer;
bool InstantPlaybackAfterGrab, InstantPlaybackLoop, InstantPlaybackAddLive;
qint32 InstantPlaybackFps, InstantPlaybackLiveTicks, InstantPlaybackLastFrames, InstantPlaybackFrom,
    InstantPlaybackTo;

TSequence CurrentSequence, SelectedSequence;
TBackground CurrentBackground, SelectedBackground;
TRotoscope CurrentRotoscope, SelectedRotoscope;
// These two are false from the start even without the reset, which sets the same value again.
bool ResizerAccepted = false;
bool ResizeFromMenu = false;
qint32 LastSequenceNumber,
    LastBackgroundNumber, LastRotoscopeNumber, SequencesCreated, SequenceCount, BackgroundCount, RotoscopeCount,
    MarkerCount;
Tmarkers* Markers;
qint32 HoldFrames, HoldCustomFrames;
QString OriginalExtension, CaptureFolder, CurrentSequenceFolder, FrameFolder;
std::array<QString, 4> VideoFolders, PreviewFolders, StillFolders, VideoThumbFolders, StillThumbFolders;
QString VideoSplitViewFolder, FolderSplitViewFolder, XSeqSubFolder;
QString AudioFile, AudioFolder;
qint64 AudioFrameCount, CurrentAudioFrame;
qint32 AudioSyncOffset;
bool AudioOpened;

// Plain assignments, so calling it again discards the current values. It closes no files or
// devices and frees no object behind the pointers it clears.
void ResetProgramState()
{
    // A cleared QString is null as well as empty, the same state that filling the arrays with
    // QString() gives below.
    ProgramFolder.clear();
    WorkspacesFolder.clear();
    SettingsFolder.clear();
    EvfGainFolder.clear();
    ShortcutsFile.clear();
    CurrentUser.clear();
    ShowTitleBar = false;
    StartupInProgress = false;
    StartupStep = 0;
    MaximizeMainOnOpen = 0;
    WorkspaceListLoaded = false;
    MessageForm = nullptr;

    ProjectOpen = false;
    // Among the flags that start true; zeroed memory alone would give the wrong start for these.
    GateActive = true;
    // The project's name, folder, file and location have no assignment of their own in this
    // function; these two calls stand in their place. They also run before main, so they must not
    // depend on a global of another source file that needs a constructor, since the order between
    // files is not fixed.
    project_place::Commit({});
    project_place::SetLocation({});
    ProjectsRoot.clear();
    OpenedFromContainer = false;
    XSheetRetimePending = true;
    ApplyingProjectSettings = false;
    LongOperationRunning = false;
    Closing = false;
    GrabberReady = true;
    AppMode = 0;
    PlaybackRunning = false;
    ModeBeforeMarkers = 0;
    XSequencerEditMode = true;
    ShortcutsDetached = false;
    SkipXFrames = false;
    MenuCommandLock = false;
    MultiGrabOpen = false;
    MultiFrameOperation = 0;
    ClipboardGrab = false;
    PasteMode = 0;
    LastGrabDeletable = false;
    PlayFromXseq = false;
    EvfIdleTicks = 0;
    TimeLapseState = 0;
    TimeLapseGrabCount = 0;
    TimeLapseOnTimeCount = 0;
    TimeLapseFrameLimit = 0;
    TimeLapseInterval = 0;
    TimeLapseNextTime = 0;
    LastLiveFrameTime = 0;
    LowRamWarning = 40;
    LowDiskWarning = 40;
    LowMemory = false;
    LowDiskSpace = false;

    SetupMode = 1;
    CameraSDK = 0;
    // The largest value a quint8 holds: adding one and storing it back would wrap to 0.
    MappedCameraCount = 255;
    DSLRShotPending = false;
    RemoteShootState = 0;
    DscPreviewGrab = false;
    DscPreviewAv = 0;
    DscPreviewTv = 0;
    // One stream of each kind is counted from the start, with the current and chosen numbers at 0,
    // while arrays such as VideoStreamDevices have room for four.
    VideoStreamCount = 1;
    FolderStreamCount = 1;
    CurrentVideoStream = 0;
    CurrentFolderStream = 0;
    ChosenVideoStream = 0;
    ChosenFolderStream = 0;
    // Only the pointers are cleared; a watch folder object they still point to stays alive.
    WatchFolders.fill(nullptr);
    // -1 matches no index of the four-entry arrays, so it differs from CurrentVideoStream at the
    // start. CachedVideoStream, in contrast, starts equal to it.
    LastVideoStream = -1;
    CachedVideoStream = 0;
    CachedFolderStream = 0;
    VideoStreamDevices.fill(0);
    VideoDeviceNames.fill(QString());
    SourceDeviceState.fill(0);
    CaptureDevice = 0;  // the main window's creation sets -1
    CurrentDeviceName.clear();
    CrossbarSelection.fill(0);  // the capture window's creation sets -1
    CrossbarSelection2.fill(0);
    DslrSource = false;
    LiveSourceOn = false;
    LiveSourceOnSaved = false;
    LiveStreamRunning = false;
    EVFLiveActive = false;
    LiveMixOn = true;
    DvVcrMode = false;
    VideoInputPagesAvailable = false;
    // Starts true, before any device has been opened, so a reader must not take it as proof that a
    // device was tried.
    CaptureDeviceTimedOut = true;
    VideoFrameCount = 0;
    VideoStreamWidths.fill(0);
    VideoStreamHeights.fill(0);

    CaptureWidth = 0;  // 720 x 576 after the main window's creation
    CaptureHeight = 0;
    Height16x9 = 0;
    Height4x3 = 0;
    SafeMarginX = 0;
    SafeMarginY = 0;
    MaskChoice = 0;
    // A ratio of 1 rather than 0, so that dividing by it gives a finite result even while the
    // mask's width and height are still 0.
    MaskAspect = 1.0;
    MaskWidth = 0;
    MaskHeight = 0;
    MaskLeft = 0;
    MaskTop = 0;
    SqueezeMode = 0;
    SqueezeMode169 = false;
    SqueezeMode43 = false;
    SqueezeModeAnamorphic = false;
    // A 3:2 picture: 1280 * 2 / 3 is 853.3, cut to 853.
    ProxyWidth = 1280;
    ProxyHeight = 853;
    PreviewWidths.fill(0);
    PreviewHeights.fill(0);
    WidthLimit = 1920;
    // Zero until a rate is set, so code that divides by it must check first; FpsBase and
    // InstantPlaybackFps are separate values and do start with usable rates.
    CaptureFps = 0;
    FpsBase = 24;
    // Numbering starts at 1, so the 0 given to CurrentFrame and LastFrameNumber below lies before
    // the first frame.
    FirstFrameNumber = 1;
    OnionLevel = 1;
    OnionCustomLevel = 10;
    SavedOnionMode = 0;
    MixValue = 127;
    GridStepX = 36;
    GridStepY = 36;
    // All three channels are equal, so the colour is the same whether it is read as RGB or BGR.
    GridColor = 0xC0C0C0;  // silver
    AnaglyphOption = 4;
    BrushSize = 2;
    // QPoint() is (0, 0), which is also a real position, so the points alone cannot show whether a
    // line was begun; the flag after them is a separate value.
    DrawLineStart = QPoint();
    DrawLineEnd = QPoint();
    DrawLinePending = false;
    LipsyncInfoText.clear();
    SplitViewComposing = false;
    SizeCheckDone = false;
    ZoomUsesStillPicture = false;
    ZoomLastFrame = 0;
    ZoomPointX = 0;
    ZoomPointY = 0;
    BigTCVisOption = 0;
    ActiveRamPlayer = nullptr;
    InstantPlaybackAfterGrab = true;
    InstantPlaybackLoop = true;
    InstantPlaybackAddLive = false;
    InstantPlaybackFps = 25;
    InstantPlaybackLiveTicks = 25;
    // At the 25 frames per second set above, 200 frames last 8 seconds.
    InstantPlaybackLastFrames = 200;
    InstantPlaybackFrom = 0;
    InstantPlaybackTo = 0;

    CurrentSequence = TSequence();
    SelectedSequence = TSequence();
    // The fresh value goes to the selected object first and from there to the current one; they
    // remain two separate variables.
    CurrentBackground = SelectedBackground = TBackground();
    CurrentRotoscope = SelectedRotoscope = TRotoscope();
    ResizerAccepted = false;
    ResizeFromMenu = false;
    SequenceFrameCount = 0;
    FrameListCount = 0;
    CurrentFrame = 0;
    LastFrameNumber = 0;
    LastSequenceNumber = 0;
    LastBackgroundNumber = 0;
    LastRotoscopeNumber = 0;
    SequencesCreated = 0;
    SequenceCount = 0;
    BackgroundCount = 0;
    RotoscopeCount = 0;
    MarkerCount = 0;
    // Cleared together with MarkerCount, so a count of 0 and a null pointer agree. The object it
    // pointed to is not deleted here.
    Markers = nullptr;
    HoldFrames = 1;
    HoldCustomFrames = 10;
    OriginalExtension.clear();
    CaptureFolder.clear();
    CurrentSequenceFolder.clear();
    FrameFolder.clear();
    VideoFolders.fill(QString());
    PreviewFolders.fill(QString());
    StillFolders.fill(QString());
    VideoThumbFolders.fill(QString());
    StillThumbFolders.fill(QString());
    VideoSplitViewFolder.clear();
    FolderSplitViewFolder.clear();
    // The one string this function itself gives a text. It is relative and ends in a slash, so a
    // file name can be appended directly.
    XSeqSubFolder = "X-Files/X-Seq/";
    AudioFile.clear();
    AudioFolder.clear();
    AudioFrameCount = 0;
    AudioSyncOffset = 0;
    AudioOpened = false;
    CurrentAudioFrame = 0;
}

namespace {
// After every definition above, so the strings and arrays are constructed first.
[[maybe_unused]] const bool InitialStateSet = (ResetProgramState(), true);
}  // namespace
