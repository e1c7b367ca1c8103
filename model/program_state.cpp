#include "model/program_state.h"

#include <vector>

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
    for (void (*reset)() : PartResets())
        reset();
}
