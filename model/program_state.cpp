#include "model/program_state.h"

#include <vector>

namespace {

// Every variable with its initial value: resetting the program is assigning a fresh one.
struct ProgramState {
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
