#include "model/session.h"

#include "model/program_state.h"

namespace model {

namespace {
Session TheSession;
// A reset of the program state resets the session with it.
const bool ResetRegistered = (OnResetProgramState([] { TheSession.Reset(); }), true);
}  // namespace

Session& session()
{
    return TheSession;
}

}  // namespace model
