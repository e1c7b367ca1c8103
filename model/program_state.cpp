#include "model/program_state.h"

#include <vector>

namespace {

// Every variable with its initial value: resetting the program is assigning a fresh one.
struct ProgramState {
    bool LongOperationRunning = false;
    bool MenuCommandLock = false;
    qint32 CaptureWidth = 0;  // 720 x 576 after the main window's creation
    qint32 CaptureHeight = 0;
    qint32 Height16x9 = 0;
    qint32 Height4x3 = 0;
    qint32 SafeMarginX = 0;
    qint32 SafeMarginY = 0;
    qint32 MaskChoice = 0;
    double MaskAspect = 1.0;
    qint32 MaskWidth = 0;
    qint32 MaskHeight = 0;
    qint32 MaskLeft = 0;
    qint32 MaskTop = 0;
    qint32 SqueezeMode = 0;
    bool SqueezeMode169 = false;
    bool SqueezeMode43 = false;
    bool SqueezeModeAnamorphic = false;
    qint32 ProxyWidth = 1280;
    qint32 ProxyHeight = 853;
    std::array<qint32, 4> PreviewWidths{};
    std::array<qint32, 4> PreviewHeights{};
    qint32 WidthLimit = 1920;
    qint32 CaptureFps = 0;
    quint8 FpsBase = 24;
    qint32 FirstFrameNumber = 1;
    qint32 OnionLevel = 1;
    qint32 OnionCustomLevel = 10;
    quint8 SavedOnionMode = 0;
    qint32 MixValue = 127;
    qint32 GridStepX = 36;
    qint32 GridStepY = 36;
    quint32 GridColor = 0xC0C0C0;  // silver
    quint8 AnaglyphOption = 4;
    qint32 BrushSize = 2;
    QPoint DrawLineStart = QPoint();
    QPoint DrawLineEnd = QPoint();
    bool DrawLinePending = false;
    QString LipsyncInfoText;
    bool SplitViewComposing = false;
    bool SizeCheckDone = false;
    bool ZoomUsesStillPicture = false;
    qint32 ZoomLastFrame = 0;
    qint32 ZoomPointX = 0;
    qint32 ZoomPointY = 0;
    qint32 BigTCVisOption = 0;
    TRAMPlayer* ActiveRamPlayer = nullptr;
    bool InstantPlaybackAfterGrab = true;
    bool InstantPlaybackLoop = true;
    bool InstantPlaybackAddLive = false;
    qint32 InstantPlaybackFps = 25;
    qint32 InstantPlaybackLiveTicks = 25;
    qint32 InstantPlaybackLastFrames = 200;
    qint32 InstantPlaybackFrom = 0;
    qint32 InstantPlaybackTo = 0;
    TSequence SelectedSequence = TSequence();
    TBackground CurrentBackground;
    TBackground SelectedBackground;
    TRotoscope CurrentRotoscope;
    TRotoscope SelectedRotoscope;
    bool ResizerAccepted = false;
    bool ResizeFromMenu = false;
    qint32 LastSequenceNumber = 0;
    qint32 LastBackgroundNumber = 0;
    qint32 LastRotoscopeNumber = 0;
    qint32 SequencesCreated = 0;
    qint32 SequenceCount = 0;
    qint32 BackgroundCount = 0;
    qint32 RotoscopeCount = 0;
    qint32 MarkerCount = 0;
    Tmarkers* Markers = nullptr;
    qint32 HoldFrames = 1;
    qint32 HoldCustomFrames = 10;
    QString OriginalExtension;
    QString CaptureFolder;
    QString CurrentSequenceFolder;
    QString FrameFolder;
    std::array<QString, 4> VideoFolders{};
    std::array<QString, 4> PreviewFolders{};
    std::array<QString, 4> StillFolders{};
    std::array<QString, 4> VideoThumbFolders{};
    std::array<QString, 4> StillThumbFolders{};
    QString VideoSplitViewFolder;
    QString FolderSplitViewFolder;
    QString XSeqSubFolder = "X-Files/X-Seq/";
    QString AudioFile;
    QString AudioFolder;
    qint64 AudioFrameCount = 0;
    qint64 CurrentAudioFrame = 0;
    qint32 AudioSyncOffset = 0;
    bool AudioOpened = false;
};

ProgramState state;

}  // namespace

bool& LongOperationRunning = state.LongOperationRunning;
bool& MenuCommandLock = state.MenuCommandLock;
qint32& CaptureWidth = state.CaptureWidth;
qint32& CaptureHeight = state.CaptureHeight;
qint32& Height16x9 = state.Height16x9;
qint32& Height4x3 = state.Height4x3;
qint32& SafeMarginX = state.SafeMarginX;
qint32& SafeMarginY = state.SafeMarginY;
qint32& MaskChoice = state.MaskChoice;
double& MaskAspect = state.MaskAspect;
qint32& MaskWidth = state.MaskWidth;
qint32& MaskHeight = state.MaskHeight;
qint32& MaskLeft = state.MaskLeft;
qint32& MaskTop = state.MaskTop;
qint32& SqueezeMode = state.SqueezeMode;
bool& SqueezeMode169 = state.SqueezeMode169;
bool& SqueezeMode43 = state.SqueezeMode43;
bool& SqueezeModeAnamorphic = state.SqueezeModeAnamorphic;
qint32& ProxyWidth = state.ProxyWidth;
qint32& ProxyHeight = state.ProxyHeight;
std::array<qint32, 4>& PreviewWidths = state.PreviewWidths;
std::array<qint32, 4>& PreviewHeights = state.PreviewHeights;
qint32& WidthLimit = state.WidthLimit;
qint32& CaptureFps = state.CaptureFps;
quint8& FpsBase = state.FpsBase;
qint32& FirstFrameNumber = state.FirstFrameNumber;
qint32& OnionLevel = state.OnionLevel;
qint32& OnionCustomLevel = state.OnionCustomLevel;
quint8& SavedOnionMode = state.SavedOnionMode;
qint32& MixValue = state.MixValue;
qint32& GridStepX = state.GridStepX;
qint32& GridStepY = state.GridStepY;
quint32& GridColor = state.GridColor;
quint8& AnaglyphOption = state.AnaglyphOption;
qint32& BrushSize = state.BrushSize;
QPoint& DrawLineStart = state.DrawLineStart;
QPoint& DrawLineEnd = state.DrawLineEnd;
bool& DrawLinePending = state.DrawLinePending;
QString& LipsyncInfoText = state.LipsyncInfoText;
bool& SplitViewComposing = state.SplitViewComposing;
bool& SizeCheckDone = state.SizeCheckDone;
bool& ZoomUsesStillPicture = state.ZoomUsesStillPicture;
qint32& ZoomLastFrame = state.ZoomLastFrame;
qint32& ZoomPointX = state.ZoomPointX;
qint32& ZoomPointY = state.ZoomPointY;
qint32& BigTCVisOption = state.BigTCVisOption;
TRAMPlayer*& ActiveRamPlayer = state.ActiveRamPlayer;
bool& InstantPlaybackAfterGrab = state.InstantPlaybackAfterGrab;
bool& InstantPlaybackLoop = state.InstantPlaybackLoop;
bool& InstantPlaybackAddLive = state.InstantPlaybackAddLive;
qint32& InstantPlaybackFps = state.InstantPlaybackFps;
qint32& InstantPlaybackLiveTicks = state.InstantPlaybackLiveTicks;
qint32& InstantPlaybackLastFrames = state.InstantPlaybackLastFrames;
qint32& InstantPlaybackFrom = state.InstantPlaybackFrom;
qint32& InstantPlaybackTo = state.InstantPlaybackTo;
TSequence& SelectedSequence = state.SelectedSequence;
TBackground& CurrentBackground = state.CurrentBackground;
TBackground& SelectedBackground = state.SelectedBackground;
TRotoscope& CurrentRotoscope = state.CurrentRotoscope;
TRotoscope& SelectedRotoscope = state.SelectedRotoscope;
bool& ResizerAccepted = state.ResizerAccepted;
bool& ResizeFromMenu = state.ResizeFromMenu;
qint32& LastSequenceNumber = state.LastSequenceNumber;
qint32& LastBackgroundNumber = state.LastBackgroundNumber;
qint32& LastRotoscopeNumber = state.LastRotoscopeNumber;
qint32& SequencesCreated = state.SequencesCreated;
qint32& SequenceCount = state.SequenceCount;
qint32& BackgroundCount = state.BackgroundCount;
qint32& RotoscopeCount = state.RotoscopeCount;
qint32& MarkerCount = state.MarkerCount;
Tmarkers*& Markers = state.Markers;
qint32& HoldFrames = state.HoldFrames;
qint32& HoldCustomFrames = state.HoldCustomFrames;
QString& OriginalExtension = state.OriginalExtension;
QString& CaptureFolder = state.CaptureFolder;
QString& CurrentSequenceFolder = state.CurrentSequenceFolder;
QString& FrameFolder = state.FrameFolder;
std::array<QString, 4>& VideoFolders = state.VideoFolders;
std::array<QString, 4>& PreviewFolders = state.PreviewFolders;
std::array<QString, 4>& StillFolders = state.StillFolders;
std::array<QString, 4>& VideoThumbFolders = state.VideoThumbFolders;
std::array<QString, 4>& StillThumbFolders = state.StillThumbFolders;
QString& VideoSplitViewFolder = state.VideoSplitViewFolder;
QString& FolderSplitViewFolder = state.FolderSplitViewFolder;
QString& XSeqSubFolder = state.XSeqSubFolder;
QString& AudioFile = state.AudioFile;
QString& AudioFolder = state.AudioFolder;
qint64& AudioFrameCount = state.AudioFrameCount;
qint64& CurrentAudioFrame = state.CurrentAudioFrame;
qint32& AudioSyncOffset = state.AudioSyncOffset;
bool& AudioOpened = state.AudioOpened;

namespace {

// The resets of the parts kept above core. Made on first use, since the parts register while the
// program's files initialise.
std::vector<void (*)()>& PartResets()
{
    static std::vector<void (*)()> resets;
    return resets;
}

}  // namespace

void OnResetProgramState(void (*reset)())
{
    PartResets().push_back(reset);
}

void ResetProgramState()
{
    state = ProgramState{};
    for (void (*reset)() : PartResets())
        reset();
}
