#include "tests/support/program_fixture.h"

#include "core/dialog_responder.h"
#include "core/program_state.h"
#include "core/startup.h"
#include "core/startup_rules.h"

namespace testkit {

void ProgramFixture::SetUp()
{
    myDialogs::Responder().SetAnswer(startup::ResolutionWarningText, myDialogs::mbOK);
}

void ProgramFixture::TearDown()
{
    startup::SetFailStep(std::nullopt);
    startup::DestroyWindows();
    ResetProgramState();
}

void ProgramFixture::StartProgram()
{
    startup::CreateProgramWindows();
}

}  // namespace testkit
