#include "model/playback.h"

#include "model/program_state.h"

namespace model {

namespace {
Playback ThePlayback;
// A reset of the program state resets the playback values with it.
const bool ResetRegistered = (OnResetProgramState([] { ThePlayback.Reset(); }), true);
}  // namespace

Playback& playback()
{
    return ThePlayback;
}

}  // namespace model
