#include "model/program_state.h"

#include <vector>

namespace {

// Every variable with its initial value: resetting the program is assigning a fresh one.
struct ProgramState {
    bool LongOperationRunning = false;
    bool MenuCommandLock = false;
    qint32 CaptureFps = 0;
    quint8 FpsBase = 24;
};

ProgramState state;

}  // namespace

bool& LongOperationRunning = state.LongOperationRunning;
bool& MenuCommandLock = state.MenuCommandLock;
qint32& CaptureFps = state.CaptureFps;
quint8& FpsBase = state.FpsBase;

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
    state = ProgramState{};
    for (void (*reset)() : PartResets())
        reset();
}
