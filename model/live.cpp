#include "model/live.h"

#include "model/program_state.h"

namespace model {

void Live::Pause()
{
    Q_EMIT pauseRequested();
}

void Live::Resume()
{
    Q_EMIT resumeRequested();
}

void Live::Reset()
{
    static_cast<LiveState&>(*this) = LiveState{};
}

namespace {
Live TheLive;
// A reset of the program state resets the live source's state with it.
const bool ResetRegistered = (OnResetProgramState([] { TheLive.Reset(); }), true);
}  // namespace

Live& live()
{
    return TheLive;
}

}  // namespace model

// The program's names for the live source's state. Bound at compile time, so the program state may be
// reset during start-up in whatever order the files initialise.
constinit std::array<quint8, 4>& SourceDeviceState = model::TheLive.SourceDeviceState;
constinit bool& DslrSource = model::TheLive.DslrSource;
constinit bool& LiveSourceOn = model::TheLive.LiveSourceOn;
constinit bool& LiveSourceOnSaved = model::TheLive.LiveSourceOnSaved;
constinit bool& LiveStreamRunning = model::TheLive.LiveStreamRunning;
constinit bool& EVFLiveActive = model::TheLive.EVFLiveActive;
constinit bool& CaptureDeviceTimedOut = model::TheLive.CaptureDeviceTimedOut;
constinit qint32& VideoFrameCount = model::TheLive.VideoFrameCount;
