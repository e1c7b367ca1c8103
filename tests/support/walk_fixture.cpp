/*
 * Puts the started program into the state of an open project by setting the model and the windows
 * directly. StartWalk starts the program, opens a folder and makes one sequence current.
 * StartWalkWithDevice runs it first, then switches to video capture and points the capture and
 * frame folders below that sequence's folder.
 */
#include "tests/support/walk_fixture.h"

#include "app/forms.h"
#include "capture/capture_window.h"
#include "core/dialog_responder.h"
#include "core/list_view.h"
#include "model/busy.h"
#include "model/capture_setup.h"
#include "model/folders.h"
#include "model/live.h"
#include "model/open_project.h"
#include "model/program_state.h"
#include "platform/delay.h"
#include "playback/mix_window.h"
#include "project/project_window.h"
#include "project/settings_window.h"
#include "tests/support/open_project.h"
#include "tests/support/test_env.h"

#include <QCheckBox>
#include <QRadioButton>

namespace testkit {

void WalkFixture::SetUp()
{
    ProgramFixture::SetUp();
    platform::SetDelayScale(0);
}

void WalkFixture::StartWalk()
{
    StartProgram();
    myDialogs::Responder().Clear();
    OpenProject(MakeFolder(TestFolder() + "ZTXProjects/Walk"));
    model::busy().SetGrabberReady(true);
    f_project->lv_sequences->addRow("walk", 0, QStringList(14, QString()));
    EditCurrentSequence([](TSequence& s) {
        s.name = "walk";
        s.row = 0;
        s.file.Prefix = "walk";
        s.file.DigitCount = 4;
        s.file.Extension = ".jpg";
        s.file.Quality = 95;
        s.file.StartFrame = 1;
    });
    model::folders().SetCurrentSequenceFolder(model::project().ProjectFolder() + "walk_seq/");
}

void WalkFixture::StartWalkWithDevice(const char* devices)
{
    // Set before the program starts, so that the device list is in place whenever it is read.
    qputenv("ZOETRIX_VIDEO_DEVICES", devices);
    StartWalk();
    model::captureSetup().SetSetupMode(1);
    f_properties->rb_video->setChecked(true);
    f_windowMIX->cb_live->setChecked(true);
    f_camera->OpenCaptureDevice();
    // A failed ASSERT leaves only this method: the folders below stay unset and the calling test
    // runs on.
    ASSERT_TRUE(Until([] { return model::live().VideoFrameCount() >= 3; }));
    model::live().SetLiveSourceOn(true);
    // Comes first, as the next two calls read the folder back from VideoFolders()[0].
    model::folders().SetVideoFolder(0, model::folders().CurrentSequenceFolder() + "@Video_01/");
    model::folders().SetCaptureFolder(model::folders().VideoFolders()[0]);
    model::folders().SetFrameFolder(model::folders().VideoFolders()[0]);
}

}  // namespace testkit
