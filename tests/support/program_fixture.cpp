/*
 * Runs the program's windows inside the test process and takes them down after each test. The base
 * fixture registers a dialog answer in SetUp and leaves StartProgram to the test; the two-drive
 * fixture calls it itself, once its drives are in place.
 */
#include "tests/support/program_fixture.h"

#include "app/startup.h"
#include "core/dialog_responder.h"
#include "core/startup_rules.h"
#include "model/program_state.h"
#include "tests/support/test_env.h"

namespace testkit {

void ProgramFixture::SetUp()
{
    myDialogs::Responder().SetAnswer(startup::ResolutionWarningText, myDialogs::mbOK);
}

void ProgramFixture::TearDown()
{
    // Cleared so that a fail step set by one test does not carry over into the next.
    startup::SetFailStep(std::nullopt);
    startup::DestroyWindows();
    ResetProgramState();
    // Test devices a test named for its program.
    qunsetenv("ZOETRIX_VIDEO_DEVICES");
}

void ProgramFixture::StartProgram()
{
    startup::CreateProgramWindows();
}

void TwoDriveProgramFixture::SetUp()
{
    ProgramFixture::SetUp();
    volA = VolumeAt(TestFolder() + "volA");
    volB = VolumeAt(TestFolder() + "volB");
    drives.drives = {volA, volB};
    guard_ = std::make_unique<platform::ScopedFake<platform::Drives>>(drives);
    StartProgram();
    myDialogs::Responder().Clear();
}

void TwoDriveProgramFixture::TearDown()
{
    // Released here instead of in the destructor, so the guard is gone before the base class
    // destroys the windows.
    guard_.reset();
    ProgramFixture::TearDown();
}

QStringList AskedTexts()
{
    QStringList texts;
    for (const auto& box : myDialogs::Responder().AskedBoxes())
        texts.append(box.text);
    return texts;
}

}  // namespace testkit
