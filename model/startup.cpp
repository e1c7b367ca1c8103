#include "model/startup.h"

#include "model/program_state.h"

namespace model {

void Startup::SetCurrentUser(const QString& user)
{
    if (s_.CurrentUser == user)
        return;
    s_.CurrentUser = user;
    Q_EMIT userChanged();
}

namespace {
Startup TheStartup;
// A reset of the program state resets the start-up values with it.
const bool ResetRegistered = (OnResetProgramState([] { TheStartup.Reset(); }), true);
}  // namespace

Startup& startup()
{
    return TheStartup;
}

void PublishMessageForm(TMessageForm* form)
{
    TheStartup.SetMessageForm(form);
}

}  // namespace model
