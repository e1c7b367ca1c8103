/*
 * Keeps the one TimeLapse object, whose setters store a value and send their group's signal only
 * when it differs from the held one. The limit, the interval and the next shot's time share
 * scheduleChanged, so moving on to the next shot sends it too.
 */
#include "model/time_lapse.h"

#include "model/program_state.h"
#include "model/tell_change.h"

namespace model {

void TimeLapse::SetTimeLapseState(quint8 state)
{
    StoreAndTell(*this, v_.TimeLapseState, state, &TimeLapse::stateChanged);
}

void TimeLapse::SetTimeLapseGrabCount(qint32 count)
{
    StoreAndTell(*this, v_.TimeLapseGrabCount, count, &TimeLapse::countsChanged);
}

void TimeLapse::SetTimeLapseOnTimeCount(qint32 count)
{
    StoreAndTell(*this, v_.TimeLapseOnTimeCount, count, &TimeLapse::countsChanged);
}

void TimeLapse::SetTimeLapseFrameLimit(qint32 limit)
{
    StoreAndTell(*this, v_.TimeLapseFrameLimit, limit, &TimeLapse::scheduleChanged);
}

void TimeLapse::SetTimeLapseInterval(double interval)
{
    // Doubles are compared exactly, so a rounding difference counts as a change; 30 seconds is 30
    // / 86400, about 0.000347 days.
    StoreAndTell(*this, v_.TimeLapseInterval, interval, &TimeLapse::scheduleChanged);
}

void TimeLapse::SetTimeLapseNextTime(double time)
{
    StoreAndTell(*this, v_.TimeLapseNextTime, time, &TimeLapse::scheduleChanged);
}

void TimeLapse::SetLastLiveFrameTime(double time)
{
    StoreAndTell(*this, v_.LastLiveFrameTime, time, &TimeLapse::activityChanged);
}

void TimeLapse::SetEvfIdleTicks(qint32 ticks)
{
    StoreAndTell(*this, v_.EvfIdleTicks, ticks, &TimeLapse::activityChanged);
}

void TimeLapse::Reset()
{
    // The state is 0 from here on, so a SetTimeLapseState(0) that follows sends no stateChanged.
    v_ = Values{};
}

namespace {
TimeLapse TheTimeLapse;
// A reset of the program state resets the time lapse with it.
const bool ResetRegistered = (OnResetProgramState([] { TheTimeLapse.Reset(); }), true);
}  // namespace

TimeLapse& timeLapse()
{
    return TheTimeLapse;
}

}  // namespace model
