#include "model/holds.h"

#include "model/program_state.h"
#include "model/tell_change.h"

namespace model {

void Holds::SetHoldFrames(qint32 frames) { StoreAndTell(*this, v_.HoldFrames, frames, &Holds::changed); }

void Holds::SetHoldCustomFrames(qint32 frames)
{
    StoreAndTell(*this, v_.HoldCustomFrames, frames, &Holds::changed);
}

void Holds::Reset()
{
    v_ = Values{};
}

namespace {
Holds TheHolds;
// A reset of the program state resets the holds with it.
const bool ResetRegistered = (OnResetProgramState([] { TheHolds.Reset(); }), true);
}  // namespace

Holds& holds()
{
    return TheHolds;
}

}  // namespace model
