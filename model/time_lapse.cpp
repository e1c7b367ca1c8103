#include "model/time_lapse.h"

#include "model/program_state.h"

namespace model {

template <class T>
void TimeLapse::Set(T& member, T value, void (TimeLapse::*changed)())
{
    if (member == value)
        return;
    member = value;
    Q_EMIT(this->*changed)();
}

void TimeLapse::SetTimeLapseState(quint8 state) { Set(v_.TimeLapseState, state, &TimeLapse::stateChanged); }
void TimeLapse::SetTimeLapseGrabCount(qint32 count) { Set(v_.TimeLapseGrabCount, count, &TimeLapse::countsChanged); }
void TimeLapse::SetTimeLapseOnTimeCount(qint32 count) { Set(v_.TimeLapseOnTimeCount, count, &TimeLapse::countsChanged); }
void TimeLapse::SetTimeLapseFrameLimit(qint32 limit) { Set(v_.TimeLapseFrameLimit, limit, &TimeLapse::scheduleChanged); }
void TimeLapse::SetTimeLapseInterval(double interval) { Set(v_.TimeLapseInterval, interval, &TimeLapse::scheduleChanged); }
void TimeLapse::SetTimeLapseNextTime(double time) { Set(v_.TimeLapseNextTime, time, &TimeLapse::scheduleChanged); }
void TimeLapse::SetLastLiveFrameTime(double time) { Set(v_.LastLiveFrameTime, time, &TimeLapse::activityChanged); }
void TimeLapse::SetEvfIdleTicks(qint32 ticks) { Set(v_.EvfIdleTicks, ticks, &TimeLapse::activityChanged); }

void TimeLapse::Reset()
{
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
