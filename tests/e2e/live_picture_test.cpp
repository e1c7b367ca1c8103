// A test device, chosen as a person chooses it, feeds the main monitor; the mix window's Live button
// switches it out and in again.
#include "app/forms.h"
#include "app/main_window.h"
#include "capture/capture_window.h"
#include "model/capture_setup.h"
#include "model/display.h"
#include "model/live.h"
#include "model/program_state.h"
#include "platform/delay.h"
#include "playback/mix_window.h"
#include "project/settings_window.h"
#include "tests/support/open_project.h"
#include "tests/support/program_fixture.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Pixels of the shown mix picture that are not black.
int LitPixels(const QImage& picture)
{
    int lit = 0;
    for (int y = 0; y < picture.height(); y += 4)
        for (int x = 0; x < picture.width(); x += 4)
            lit += (picture.pixel(x, y) & 0xFFFFFF) != 0;
    return lit;
}

using LivePicture = testkit::ProgramFixture;

TEST_F(LivePicture, AChosenTestDeviceReachesTheMixPictureAndTheLiveButtonSwitchesIt)
{
    qputenv("ZOETRIX_VIDEO_DEVICES", "Black=color=black:size=160x120:rate=25;Bars=smptebars=size=320x240:rate=25");
    platform::SetDelayScale(0);
    StartProgram();
    testkit::OpenProject();
    f_properties->rb_video->setChecked(true);
    model::captureSetup().SetCurrentDeviceName("Bars");
    f_camera->OpenCaptureDevice();
    ASSERT_EQ(model::captureSetup().CaptureDevice(), 1);
    ASSERT_TRUE(model::live().LiveStreamRunning());
    ASSERT_EQ(QSize(model::display().CaptureWidth(), model::display().CaptureHeight()), QSize(320, 240));
    Form1->CreateBitmaps();
    f_windowMIX->b_st_live->setChecked(false);
    f_windowMIX->b_st_live->click();
    ASSERT_TRUE(f_windowMIX->cb_live->isChecked());
    f_windowMIX->se->setValue(255);  // the live side alone

    ASSERT_TRUE(Until([] { return LitPixels(f_windowMIX->fi_show) > 0; }));
    EXPECT_EQ(f_windowMIX->fi_show.size(), QSize(320, 240));

    // Live off: frames go on arriving and are dropped before the picture.
    f_windowMIX->b_st_live->click();
    ASSERT_FALSE(f_windowMIX->cb_live->isChecked());
    f_windowMIX->fi_show.fill(Qt::black);
    const qint32 seen = model::live().VideoFrameCount();
    ASSERT_TRUE(Until([seen] { return model::live().VideoFrameCount() >= seen + 3; }));
    EXPECT_EQ(LitPixels(f_windowMIX->fi_show), 0);

    // Live on again.
    f_windowMIX->b_st_live->click();
    ASSERT_TRUE(f_windowMIX->cb_live->isChecked());
    EXPECT_TRUE(Until([] { return LitPixels(f_windowMIX->fi_show) > 0; }));
}

}  // namespace
