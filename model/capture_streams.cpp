#include "model/capture_streams.h"

#include "model/program_state.h"

namespace model {

void CaptureStreams::Reset()
{
    *this = CaptureStreams{};
}

namespace {
CaptureStreams TheCaptureStreams;
// A reset of the program state resets the capture streams with it.
const bool ResetRegistered = (OnResetProgramState([] { TheCaptureStreams.Reset(); }), true);
}  // namespace

CaptureStreams& streams()
{
    return TheCaptureStreams;
}

}  // namespace model

// The program's names for the capture streams. Bound at compile time, so the program state may be reset
// during start-up in whatever order the files initialise.
constinit qint32& VideoStreamCount = model::TheCaptureStreams.VideoStreamCount;
constinit qint32& FolderStreamCount = model::TheCaptureStreams.FolderStreamCount;
constinit qint32& CurrentVideoStream = model::TheCaptureStreams.CurrentVideoStream;
constinit qint32& CurrentFolderStream = model::TheCaptureStreams.CurrentFolderStream;
constinit qint32& ChosenVideoStream = model::TheCaptureStreams.ChosenVideoStream;
constinit qint32& ChosenFolderStream = model::TheCaptureStreams.ChosenFolderStream;
constinit qint32& LastVideoStream = model::TheCaptureStreams.LastVideoStream;
constinit qint32& CachedVideoStream = model::TheCaptureStreams.CachedVideoStream;
constinit qint32& CachedFolderStream = model::TheCaptureStreams.CachedFolderStream;
constinit std::array<qint32, 4>& VideoStreamDevices = model::TheCaptureStreams.VideoStreamDevices;
constinit std::array<QString, 4>& VideoDeviceNames = model::TheCaptureStreams.VideoDeviceNames;
constinit std::array<qint32, 4>& VideoStreamWidths = model::TheCaptureStreams.VideoStreamWidths;
constinit std::array<qint32, 4>& VideoStreamHeights = model::TheCaptureStreams.VideoStreamHeights;
