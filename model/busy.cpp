#include "model/busy.h"

#include "model/program_state.h"
#include "model/tell_change.h"
#include "platform/delay.h"

namespace model {

void Busy::SetGrabberReady(bool ready) { StoreAndTell(*this, grabberReady_, ready, &Busy::changed); }

void Busy::SetLongOperationRunning(bool running)
{
    StoreAndTell(*this, longOperationRunning_, running, &Busy::changed);
}

void Busy::SetMenuCommandLock(bool locked) { StoreAndTell(*this, menuCommandLock_, locked, &Busy::changed); }

bool Busy::StepRunning() const { return steps_ > 0 || platform::Waiting(); }

void Busy::addSteps(int delta)
{
    const bool was = steps_ > 0;
    steps_ += delta;
    if (was != (steps_ > 0))
        Q_EMIT changed();
}

struct Busy::Step::Mark {
    Mark() { busy().addSteps(1); }
    ~Mark() { busy().addSteps(-1); }
    Mark(const Mark&) = delete;
    Mark& operator=(const Mark&) = delete;
};

Busy::Step::Step() : mark_(std::make_shared<Mark>()) {}

void Busy::Reset()
{
    grabberReady_ = true;
    longOperationRunning_ = false;
    menuCommandLock_ = false;
}

Busy& busy()
{
    // Made at its first use, so it may be used during start-up in whatever order the files initialise.
    static Busy theBusy;
    return theBusy;
}

namespace {
// A reset of the program state resets the flags; a step under way keeps its mark until it ends.
const bool ResetRegistered = (OnResetProgramState([] { busy().Reset(); }), true);
}  // namespace

}  // namespace model
