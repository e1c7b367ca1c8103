/*
 * Keeps the live source's values in one record and tells observers about writes through a few
 * grouped signals. Most setters hand StoreAndTell their field and the signal of its group, so a
 * receiver reads the getters to learn which value moved. Pause and Resume keep no state and only
 * emit. Reset swaps the record silently, and a program state reset triggers it.
 */
#include "model/live.h"

#include "model/program_state.h"
#include "model/tell_change.h"

namespace model {

void Live::Pause()
{
    Q_EMIT pauseRequested();
}

void Live::Resume()
{
    Q_EMIT resumeRequested();
}

// Every picture counts as new: comparing two pictures would cost a frame's time.
void Live::SetImage1(QImage picture)
{
    v_.Image1 = std::move(picture);
    Q_EMIT pictureChanged();
}

void Live::SetSourceDeviceState(int i, quint8 state)
{
    // The index is not checked here: callers keep i within 0..3.
    StoreAndTell(*this, v_.SourceDeviceState[size_t(i)], state, &Live::deviceStatesChanged);
}

void Live::SetSourceDeviceStates(quint8 state)
{
    std::array<quint8, 4> all;
    all.fill(state);
    StoreAndTell(*this, v_.SourceDeviceState, all, &Live::deviceStatesChanged);
}

void Live::SetDslrSource(bool on) { StoreAndTell(*this, v_.DslrSource, on, &Live::sourceChanged); }
void Live::SetLiveSourceOn(bool on) { StoreAndTell(*this, v_.LiveSourceOn, on, &Live::sourceChanged); }
void Live::SetLiveSourceOnSaved(bool on) { StoreAndTell(*this, v_.LiveSourceOnSaved, on, &Live::sourceChanged); }
void Live::SetLiveStreamRunning(bool running)
{
    StoreAndTell(*this, v_.LiveStreamRunning, running, &Live::runningChanged);
}

void Live::SetEVFLiveActive(bool active) { StoreAndTell(*this, v_.EVFLiveActive, active, &Live::runningChanged); }
void Live::SetCaptureDeviceTimedOut(bool timedOut)
{
    StoreAndTell(*this, v_.CaptureDeviceTimedOut, timedOut, &Live::watchdogChanged);
}

void Live::SetVideoFrameCount(qint32 count) { StoreAndTell(*this, v_.VideoFrameCount, count, &Live::watchdogChanged); }

void Live::Reset()
{
    // This also drops the picture and sets CaptureDeviceTimedOut back to true, its initial value.
    v_ = Values{};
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
