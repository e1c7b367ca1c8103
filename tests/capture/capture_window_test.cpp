/*
 * Runs the whole program with generated video devices, a folder source and a simulated tape, and
 * checks how the capture window and the shared model follow them. Devices are named in an
 * environment variable before the program starts; opening one starts a graph whose frames raise a
 * count in the live model, and most tests wait on that count or on state flags. Timer handlers are
 * often called directly, which keeps the steps in a known order. The tape tests build on the same
 * fixture and advance the transport one tick at a time.
 */
#include "model/options.h"
#include "app/forms.h"
#include "app/main_window.h"
#include "capture/capture_window.h"
#include "capture/device_settings_window.h"
#include "capture/watch_folder.h"
#include "model/busy.h"
#include "model/capture_setup.h"
#include "model/capture_streams.h"
#include "model/display.h"
#include "model/live.h"
#include "model/open_project.h"
#include "model/program_state.h"
#include "platform/delay.h"
#include "playback/magnifier_window.h"
#include "playback/mix_window.h"
#include "project/settings_window.h"
#include "tests/support/open_project.h"
#include "tests/support/program_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class CaptureWindow : public testkit::ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        // Delays are multiplied by this factor, so zero removes them; only the test of the waiting
        // reset turns them on again.
        platform::SetDelayScale(0);
    }
    // The device list must be in the environment before StartProgram, and the live box is ticked
    // before the device is opened.
    void Open(const QByteArray& devices)
    {
        qputenv("ZOETRIX_VIDEO_DEVICES", devices);
        StartProgram();
        f_windowMIX->cb_live->setChecked(true);
        f_camera->OpenCaptureDevice();
    }
    // A project whose source is the first folder stream, previewed at 320 x 240.
    void OpenWithFolderSource()
    {
        StartProgram();
        testkit::OpenProject();
        f_properties->rb_folder->setChecked(true);
        model::streams().SetCurrentFolderStream(0);
        model::display().SetPreviewSize(0, 320, 240);
    }
};

TEST_F(CaptureWindow, TestDevicesAreListedAndTheChosenOnesPicturesReachTheMainWindow)
{
    Open("Test Card=testsrc2=size=720x480:rate=25;Test Card=smptebars=size=640x360:rate=25");
    // Two devices with the same name stay distinguishable because the second gets a number, "Test
    // Card1". The live view of the still camera is listed last and is included in the count of
    // three.
    EXPECT_EQ(Form1->m_captureDevs, (QStringList{"Test Card", "Test Card1", "EVF Live View"}));
    EXPECT_EQ(f_camera->VideoDeviceCount, 3);
    EXPECT_EQ(model::captureSetup().CaptureDevice(), 0);
    EXPECT_TRUE(model::live().LiveStreamRunning());
    EXPECT_EQ(model::display().CaptureWidth(), 720);
    EXPECT_EQ(model::display().CaptureHeight(), 480);
    // The frame base is 30 although the device delivers 25 frames a second, so the two must not be
    // taken for the same number.
    EXPECT_EQ(model::options().FpsBase(), 30);
    // The margin is a twentieth of the picture width: 720 / 20 = 36.
    EXPECT_EQ(model::display().SafeMarginX(), 36);
    ASSERT_TRUE(Until([] { return model::live().VideoFrameCount() >= 3; }));
    EXPECT_EQ(model::live().Image1().size(), QSize(720, 480));
    EXPECT_FALSE(model::live().CaptureDeviceTimedOut());

    // Chosen by its listed text.
    model::captureSetup().SetCurrentDeviceName("Test Card1");
    // The requested name is looked up when a device is opened, so the running graph is stopped and
    // the device opened anew. The request is used up by that and is empty afterwards.
    f_camera->StopVideoGraph();
    f_camera->OpenCaptureDevice();
    EXPECT_EQ(model::captureSetup().CaptureDevice(), 1);
    // State 2 means that the device asked for by name was found.
    EXPECT_EQ(model::live().SourceDeviceState(0), 2);
    EXPECT_EQ(model::streams().VideoDeviceNames(0), "Test Card1");
    EXPECT_EQ(model::display().CaptureWidth(), 640);
    EXPECT_TRUE(model::captureSetup().CurrentDeviceName().isEmpty());
}

TEST_F(CaptureWindow, AMissingRequestedDeviceGivesStateThreeAndDeviceZero)
{
    Open("Only=testsrc2=size=320x240:rate=25");
    model::captureSetup().SetCurrentDeviceName("Gone");
    f_camera->StopVideoGraph();
    f_camera->OpenCaptureDevice();
    // State 3 reports that the name was not found; capture still runs, on the first device in its
    // place.
    EXPECT_EQ(model::live().SourceDeviceState(0), 3);
    EXPECT_EQ(model::captureSetup().CaptureDevice(), 0);
    EXPECT_TRUE(model::live().LiveStreamRunning());
}

TEST_F(CaptureWindow, PauseDropsFramesTheWatchdogFiresAndResumeRunsAgain)
{
    Open("Card=testsrc2=size=320x240:rate=25");
    ASSERT_TRUE(Until([] { return model::live().VideoFrameCount() > 0; }));
    Form1->PauseLiveSource();
    EXPECT_FALSE(f_camera->GraphRunning());
    // Frames already queued when the graph stopped are handled here, before the count is set to
    // zero, or they would raise it again and hide the timeout.
    QCoreApplication::processEvents();
    model::live().SetVideoFrameCount(0);
    f_camera->DevCapTimeOutTimerTimer();  // the count seen: 0
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // The watchdog compares the frame count with the one it saw last. Both calls see 0, so no
    // picture has arrived between them and the device counts as timed out.
    f_camera->DevCapTimeOutTimerTimer();
    EXPECT_TRUE(model::live().CaptureDeviceTimedOut());

    Form1->ResumeLiveSource();
    EXPECT_TRUE(f_camera->GraphRunning());
    EXPECT_TRUE(Form1->Timer1->isActive());
    ASSERT_TRUE(Until([] { return model::live().VideoFrameCount() > 0; }));
    // The first new frame withdraws the timeout; no separate reset is needed.
    EXPECT_FALSE(model::live().CaptureDeviceTimedOut());
}

TEST_F(CaptureWindow, PauseAndResumeAskedOfTheModelSwitchTheGraphEachTime)
{
    Open("Card=testsrc2=size=320x240:rate=25");
    ASSERT_TRUE(model::live().LiveStreamRunning());
    // Pausing is a switch and not a counter. Were the calls counted, the single resume below would
    // leave the graph stopped.
    model::live().Pause();
    model::live().Pause();
    EXPECT_FALSE(f_camera->GraphRunning());
    model::live().Resume();
    EXPECT_TRUE(f_camera->GraphRunning()) << "one resume after two pauses runs the graph";
    model::live().Resume();
    model::live().Pause();
    EXPECT_FALSE(f_camera->GraphRunning()) << "one pause after two resumes stops it";
    model::live().Resume();
    EXPECT_TRUE(f_camera->GraphRunning());
}

TEST_F(CaptureWindow, ARightClickOnTheMixLiveButtonRestartsAShownLivePicture)
{
    Open("Card=testsrc2=size=320x240:rate=25");
    ASSERT_TRUE(model::live().LiveStreamRunning());
    f_properties->rb_video->setChecked(true);
    struct Case {
        bool liveShown;
        bool runsAfter;
    };
    // Only a live picture that is being shown is started again; with the live source off, the same
    // click must leave both the graph and the timer at rest.
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        model::live().SetLiveSourceOn(c.liveShown);
        Form1->PauseLiveSource();
        Form1->Timer1->stop();
        ASSERT_FALSE(f_camera->GraphRunning());
        // The button also switches the live mix, so its state is remembered to show that the right
        // button does not change it.
        const bool liveMix = f_windowMIX->cb_live->isChecked();
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::RightButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(f_windowMIX->b_st_live, &release);
        EXPECT_EQ(f_camera->GraphRunning(), c.runsAfter) << "live shown " << c.liveShown;
        EXPECT_EQ(Form1->Timer1->isActive(), c.runsAfter) << "live shown " << c.liveShown;
        EXPECT_EQ(f_windowMIX->cb_live->isChecked(), liveMix) << "the right button does not toggle the mix";
    }
}

TEST_F(CaptureWindow, ResetRunsOnceWhileRequested)
{
    Open("Card=testsrc2=size=320x240:rate=25");
    testkit::OpenProject();
    // The no-frames watchdog would find a starved test (a loaded machine) timed out again.
    f_camera->DevCapTimeOutTimer->stop();
    model::streams().SetVideoStreamCount(1);
    // The timeout flag doubles as the request for a reset: the reset clears it, and a call that
    // finds it down returns without doing anything.
    model::live().SetCaptureDeviceTimedOut(true);
    Form1->ResetCaptureDevice1Click();
    EXPECT_FALSE(model::live().CaptureDeviceTimedOut());
    EXPECT_TRUE(model::live().LiveStreamRunning());
    EXPECT_TRUE(model::busy().GrabberReady());
    // There is no device 5 here. A reset that ran again would overwrite the number, so finding it
    // unchanged shows that nothing was done.
    model::captureSetup().SetCaptureDevice(5);  // a second call finds no request and changes nothing
    Form1->ResetCaptureDevice1Click();
    EXPECT_EQ(model::captureSetup().CaptureDevice(), 5);
}

TEST_F(CaptureWindow, TheResetWaitsForEachDeviceOnATimerAndRunsAgainWhenAskedMeanwhile)
{
    Open("Card=testsrc2=size=320x240:rate=25");
    testkit::OpenProject();
    f_camera->DevCapTimeOutTimer->stop();
    model::streams().SetVideoStreamCount(1);
    // The device's wait is 500 ms, scaled to 10 ms; nothing may run inside the reset's step.
    platform::SetDelayScale(0.02);
    int pumps = 0;
    // The hook counts blocking waits. It has to stay at zero, since a wait of that kind could let
    // other events run in the middle of the reset.
    platform::SetWaitHook([&] { ++pumps; });
    model::busy().SetGrabberReady(false);
    model::live().SetCaptureDeviceTimedOut(true);
    Form1->ResetCaptureDevice1Click();
    EXPECT_EQ(pumps, 0);
    EXPECT_FALSE(model::busy().GrabberReady()) << "the reset's last steps follow the device's wait";
    EXPECT_TRUE(model::live().LiveStreamRunning());
    // Asked again while it waits: it runs once more after its end.
    model::live().SetCaptureDeviceTimedOut(true);
    Form1->ResetCaptureDevice1Click();
    // The flag is still up, so the second request was neither carried out inside the first nor
    // lost; it is taken when the first has ended.
    EXPECT_TRUE(model::live().CaptureDeviceTimedOut());
    const bool ready = Until([] { return model::busy().GrabberReady() && !model::live().CaptureDeviceTimedOut(); });
    // The second run shows the wait cursor until its own wait is over.
    const bool settled = Until([] { return !QApplication::overrideCursor(); });
    // The hook refers to a local variable, so it is removed before the function can return, and
    // ahead of the checks.
    platform::SetWaitHook({});
    platform::SetDelayScale(0);
    EXPECT_TRUE(ready);
    EXPECT_TRUE(settled);
    EXPECT_EQ(pumps, 0);
    EXPECT_TRUE(model::live().LiveStreamRunning());
}

TEST_F(CaptureWindow, AnEndedGraphShowsTheLostDeviceState)
{
    // The generated video ends by itself after 0.3 seconds, which stands for a device unplugged
    // while running.
    Open("Short=testsrc2=size=320x240:rate=25:duration=0.3");
    ASSERT_TRUE(model::live().LiveStreamRunning());
    ASSERT_TRUE(Until([] { return !model::live().LiveStreamRunning(); }));
    // State 1 means that there is no device, here because the running one went away.
    EXPECT_EQ(model::live().SourceDeviceState(0), 1);
    EXPECT_EQ(f_camera->VideoDeviceCount, 1);
    EXPECT_FALSE(f_camera->p_noCamcorder->isHidden());
}

TEST_F(CaptureWindow, NoDeviceListsOnlyTheLiveView)
{
    Open("");
    // With an empty setting a real device on the machine may be listed, and the expectations below
    // would not hold there.
    if (Form1->m_captureDevs.size() > 1)
        GTEST_SKIP() << "this machine has a video device";
    EXPECT_EQ(Form1->m_captureDevs, QStringList{"EVF Live View"});
    // -1 stands for no device chosen, and all four source slots report state 1 to match.
    EXPECT_EQ(model::captureSetup().CaptureDevice(), -1);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(model::live().SourceDeviceState(i), 1);
    EXPECT_FALSE(model::live().LiveStreamRunning());
}

TEST_F(CaptureWindow, AFolderSourceWithoutPictureShowsThePlaceholder)
{
    OpenWithFolderSource();
    f_camera->ShowStillSource();
    EXPECT_EQ(f_camera->i_stillPrev->Picture.size(), QSize(320, 240));
    // Without a picture the source is a plain grey of the preview size. The model's live image
    // gets the same size, so the mix has something to draw.
    EXPECT_EQ(f_camera->i_stillPrev->Picture.pixelColor(1, 1), QColor(153, 153, 153));
    EXPECT_EQ(model::live().Image1().size(), QSize(320, 240));
}

TEST_F(CaptureWindow, ANewStillIsMagnifiedOnlyWhileTheMixShowsTheSourceAlone)
{
    OpenWithFolderSource();
    f_zoom->show();
    struct Case {
        bool sourceAlone;
        bool magnified;
    };
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        // At its maximum the slider shows the source alone; at its minimum it does not, and the
        // magnifier must then leave its settings untouched.
        f_windowMIX->tb->setValue(c.sourceAlone ? f_windowMIX->tb->maximum() : f_windowMIX->tb->minimum());
        model::display().SetZoomUsesStillPicture(false);
        // 7 is an arbitrary mark. It survives when nothing is magnified, while a new still sets
        // the number to -1.
        model::display().SetZoomLastFrame(7);
        f_camera->ShowStillSource();
        EXPECT_EQ(model::display().ZoomUsesStillPicture(), c.magnified) << c.sourceAlone;
        EXPECT_EQ(model::display().ZoomLastFrame(), c.magnified ? -1 : 7) << c.sourceAlone;
    }
}

TEST_F(CaptureWindow, TheCloseBoxHidesTheWindowThroughTheMenuCommand)
{
    StartProgram();
    f_camera->show();
    // The window was shown directly and not by its menu item, so the tick is set by hand to give
    // closing something to remove.
    Form1->MenuItem(mainmenu::id::CameraPreview1)->setChecked(true);
    f_camera->close();
    EXPECT_FALSE(f_camera->isVisible());
    EXPECT_FALSE(Form1->MenuItem(mainmenu::id::CameraPreview1)->isChecked());
}

// The settings window's three device buttons each open the chosen device's own settings at their page, and
// the device is applied again once that window is closed.
TEST_F(CaptureWindow, TheSettingsWindowsDeviceButtonsOpenTheDevicesPages)
{
    Open("Test Card=testsrc2=size=320x240:rate=25");
    ASSERT_TRUE(model::live().LiveStreamRunning());
    f_properties->FillDeviceList();
    ASSERT_GT(f_properties->cb_capDevices->count(), 0);
    f_properties->cb_capDevices->setCurrentIndex(0);
    f_properties->show();
    const struct {
        QPushButton* button;
        DeviceSettingsPage page;
    } cases[] = {{f_properties->b_devSettings, DeviceSettingsPage::Controls},
                 {f_properties->b_capturepin, DeviceSettingsPage::Formats},
                 {f_properties->b_vInput, DeviceSettingsPage::Inputs}};
    for (const auto& c : cases) {
        // Each apply re-reads the inputs, which a test device has none of; the check stands for a device with some.
        model::captureSetup().SetVideoInputPagesAvailable(true);
        f_properties->cb_capDevicesChange();
        ASSERT_TRUE(c.button->isEnabled()) << c.button->objectName().toStdString();
        // Stays at -1 if no settings window was found, so a button that opens nothing fails the
        // page check.
        int shownPage = -1;
        bool modal = false;
        // The click below blocks until the settings window closes, so this is queued first and
        // runs inside that window's own event loop. It notes the page and closes the window;
        // otherwise the test would hang.
        QTimer::singleShot(0, [&] {
            if (auto* window = qobject_cast<TDeviceSettings*>(QApplication::activeModalWidget())) {
                shownPage = window->pages->currentIndex();
                modal = window->isModal();
                window->reject();
            }
        });
        // The chosen device is wiped so that finding 0 afterwards proves the device was applied
        // again and not merely left alone.
        model::captureSetup().SetCaptureDevice(-1);
        QTest::mouseClick(c.button, Qt::LeftButton);
        EXPECT_EQ(shownPage, int(c.page)) << c.button->objectName().toStdString();
        EXPECT_TRUE(modal) << c.button->objectName().toStdString();
        EXPECT_EQ(model::captureSetup().CaptureDevice(), 0) << c.button->objectName().toStdString();
    }
    f_properties->hide();
}

// --- DV tape transport

class TapeTransport : public CaptureWindow {
protected:
    void SetUp() override
    {
        CaptureWindow::SetUp();
        StartProgram();
        auto made = std::make_unique<dvtransport::SimulatedTape>(20000, 25);
        tape = made.get();
        // The window takes ownership of the tape here. The pointer kept by the fixture only
        // observes it and is valid as long as the window holds that transport.
        f_camera->StartTransport(std::move(made));
    }
    // Calls the timecode timer's handler directly, so the tape moves by a known number of steps
    // and not by elapsed time.
    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            f_camera->t_tcTimer();
    }
    dvtransport::SimulatedTape* tape = nullptr;
};

TEST_F(TapeTransport, ThePanelShowsTheTapesTimecodeAndItsMode)
{
    EXPECT_TRUE(model::captureSetup().DvVcrMode());
    EXPECT_TRUE(f_camera->p_transport->isVisibleTo(f_camera));
    EXPECT_TRUE(f_camera->t_tc->isActive());
    // At 25 frames a second one frame lasts 1000 / 25 = 40 ms.
    EXPECT_EQ(f_camera->DvFrameTime, 40);
    f_camera->b_VCR_playClick(f_camera->b_vcr_Play);
    Ticks(60);
    // One tick moves the tape by one frame: 60 ticks are two seconds of 25 frames and 10 frames
    // more.
    EXPECT_EQ(f_camera->Label1->text().toStdString(), "00:00:02:10");
    EXPECT_TRUE(f_camera->b_vcr_Play->isChecked());
    tape->SetMode(dvtransport::Rewind);  // the camcorder's own button
    Ticks(1);
    EXPECT_TRUE(f_camera->b_VCR_rew->isChecked()) << "the pressed button mirrors the device";

    tape->blank = true;
    Ticks(1);
    EXPECT_FALSE(f_camera->TapePresent) << "a word that is no timecode";
    tape->blank = false;
    tape->present = false;
    Ticks(1);
    EXPECT_EQ(f_camera->Label1->text().toStdString(), "No tape.");
    // A seek without a tape ends at once, but the device is still polled, so a tape put in later
    // can be noticed.
    const int reads = tape->reads;
    f_camera->b_seekClick();
    Ticks(1);
    EXPECT_FALSE(f_camera->Seeking) << "no seek without a tape";
    EXPECT_GT(tape->reads, reads);
}

TEST_F(TapeTransport, ASeekStopsOnItsTargetAndAClickEndsIt)
{
    f_camera->e_seekTC->setText("0:2:0:0");
    // Short entries are padded to two digits in each field before they are shown.
    EXPECT_EQ(f_camera->l_seekTC->text().toStdString(), "00:02:00:00");
    Ticks(1);
    f_camera->b_seekClick();
    EXPECT_TRUE(f_camera->SeekRequested);
    // The limit turns a seek that never reaches its target into a failure instead of an endless
    // loop.
    for (int i = 0; i < 20000 && f_camera->Seeking; ++i)
        Ticks(1);
    EXPECT_FALSE(f_camera->Seeking);
    // Two minutes at 25 frames a second are 2 * 60 * 25 = 3000 frames. The tape may come to rest
    // up to 31 frames away, a little over a second.
    EXPECT_LE(std::abs(tape->position - 3000), 31) << tape->position;
    EXPECT_TRUE(f_camera->b_vcr_pause->isChecked());
    EXPECT_EQ(tape->CurrentMode(), dvtransport::Freeze);

    f_camera->e_seekTC->setText("0:0:10:0");
    f_camera->b_seekClick();
    Ticks(3);
    f_camera->b_VCR_StopClick(f_camera->b_VCR_stop);
    EXPECT_FALSE(f_camera->SeekRequested) << "the user's click ends the seek";
    // Noted right after the stop: the position must not change over 20 more ticks, or the ended
    // seek would still be driving the tape.
    const qint64 at = tape->position;
    Ticks(20);
    EXPECT_EQ(tape->CurrentMode(), dvtransport::Stop);
    EXPECT_EQ(tape->position, at);
}

TEST_F(TapeTransport, TheShuttleRunsTheSpeedsAndRestsOnPause)
{
    struct Case {
        int position;
        qint32 mode;
    };
    // Positions 1 to 3 run backwards and 5 to 7 forwards, with the slowest speeds next to the
    // middle. Position 4 is missing because it is the resting place, to which the slider returns
    // when the mouse is let go, freezing the picture.
    for (const Case c : {Case{1, dvtransport::PlayFastestReverse}, Case{2, dvtransport::ReversePlay},
                         Case{3, dvtransport::PlaySlowestReverse}, Case{5, dvtransport::PlaySlowestForward},
                         Case{6, dvtransport::Play}, Case{7, dvtransport::PlayFastestForward}}) {
        f_camera->rs_VCR_ctrl->setValue(c.position);
        EXPECT_EQ(tape->CurrentMode(), c.mode) << c.position;
        f_camera->rs_VCR_ctrlMouseUp();
        EXPECT_EQ(f_camera->rs_VCR_ctrl->value(), 4);
        EXPECT_EQ(tape->CurrentMode(), dvtransport::Freeze);
    }
}

}  // namespace
