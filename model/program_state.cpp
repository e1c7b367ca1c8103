#include "model/program_state.h"

#include <vector>

namespace {

// Every variable with its initial value: resetting the program is assigning a fresh one.
struct ProgramState {
    bool LongOperationRunning = false;
    bool MenuCommandLock = false;
    qint32 CaptureFps = 0;
    quint8 FpsBase = 24;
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
qint32& CaptureFps = state.CaptureFps;
quint8& FpsBase = state.FpsBase;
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
