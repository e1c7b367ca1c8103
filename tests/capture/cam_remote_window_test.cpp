/*
 * Connects the camera remote window and the Nikon window to simulated bodies, or to a small body
 * written here, and checks both what the windows show and what the body holds. A test names its
 * bodies in an environment variable, calls Connect, acts through the windows, and reads the body
 * back past them with BodyValue or RawValue. Faults are written to a control file that belongs to
 * one body. Pictures and live-view frames arrive by posted messages and timers, so tests wait with
 * Until where a result comes later. The derived fixtures add exposure series, live view, a Nikon
 * body and test shots to the same base.
 */
#include "app/forms.h"
#include "app/main_window.h"
#include "capture/cam_remote_window.h"
#include "capture/camera_select_window.h"
#include "capture/capture_window.h"
#include "capture/nikon_window.h"
#include "capture/simulated_camera.h"
#include "capture/watch_folder.h"
#include "core/dialog_responder.h"
#include "core/image_file_io.h"
#include "core/jpeg_codec.h"
#include "core/list_view.h"
#include "model/busy.h"
#include "model/capture_setup.h"
#include "model/capture_streams.h"
#include "model/display.h"
#include "model/folders.h"
#include "model/frame_list.h"
#include "model/live.h"
#include "model/open_project.h"
#include "model/program_state.h"
#include "playback/magnifier_window.h"
#include "playback/mix_window.h"
#include "core/text_file.h"
#include "capture/test_shots.h"
#include "project/persistence_window.h"
#include "project/progress_window.h"
#include "platform/delay.h"
#include "project/settings_window.h"
#include "tests/support/fixtures.h"
#include "tests/support/test_env.h"
#include "tests/support/walk_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QRect>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>

namespace {

using myDialogs::Responder;
using testkit::AskedTexts;

// Converts for the comparisons, so that GoogleTest prints a failing text as text.
std::string S(const QString& text) { return text.toStdString(); }

// These texts serve both to register an answer and to search the record, so they have to follow
// the wording of the dialogs.
constexpr const char* kNoCamera = "No camera connected.";
constexpr const char* kManualMode = "Set camera mode ring to manual (M).";

// The program with the sequence "walk" armed in the DSLR setup, a simulated Canon body named "Body"
// feeding folder source 1 and its folder watched with auto-grab.
class CameraRemote : public testkit::WalkFixture {
protected:
    // Order matters here: the variables are set before the program starts, and the capture and
    // frame folders are read from the still and preview folders set just before them. Connecting
    // is left to the tests, so that they can change the bodies or the source first.
    void SetUp() override
    {
        WalkFixture::SetUp();
        // A simulated body keeps its values beyond a single session, which BodyValue relies on, so
        // it is reset both before and after a test.
        simcam::Reset();
        control = testkit::MakeFolder(testkit::TestFolder() + "control");
        qputenv("ZOETRIX_STILL_CAMERA_CONTROL", control.toUtf8());
        // Name, maker and picture source of one body. A list of several is separated by
        // semicolons.
        qputenv("ZOETRIX_STILL_CAMERAS", "Body=canon:testsrc2=size=400x300:rate=25");
        StartWalk();
        model::captureSetup().SetSetupMode(2);
        model::captureSetup().SetMappedCameraCount(255);
        f_properties->rb_folder->setChecked(true);
        f_properties->cb_justfile->setChecked(true);
        model::folders().SetPreviewFolder(0, model::folders().CurrentSequenceFolder() + "X-Files/prev_01/");
        model::folders().SetStillFolder(0, model::folders().CurrentSequenceFolder() + "@Still_01/");
        model::folders().SetCaptureFolder(model::folders().StillFolders()[0]);
        model::folders().SetFrameFolder(model::folders().PreviewFolders()[0]);
        // The preview size and the reference size below are both 400 x 300, the size of the
        // simulated picture.
        model::display().SetPreviewSize(0, 400, 300);
        f_io->Settings.FolderRefWidth[0] = 400;
        f_io->Settings.FolderRefHeight[0] = 300;
        watched = testkit::MakeFolder(testkit::TestFolder() + "Camera Folder");
        model::captureSetup().WatchFolders(0)->SetAutoGrabPreview(true);
        // The folder that pictures are downloaded into and grabbed from; with an empty path here a
        // download is refused, as a test below shows.
        model::captureSetup().WatchFolders(0)->SetFindPath(watched);
    }
    void TearDown() override
    {
        // The program goes down first, while the variables still stand; after that nothing of them
        // may reach the next test.
        WalkFixture::TearDown();
        qunsetenv("ZOETRIX_STILL_CAMERAS");
        qunsetenv("ZOETRIX_STILL_CAMERA_CONTROL");
        simcam::Reset();
    }
    // Truncates the file, so each call replaces the rules of the one before: Tell("") takes them
    // all back, and rules that must hold together go into one text.
    void Tell(const QString& text)
    {
        QFile file(control + simcam::ControlFileName("Body"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
    }
    // Also serves as reconnect, since b_resetClick drops the session in use. The mode-ring answer
    // is registered beforehand because the question comes from inside the click.
    void Connect()
    {
        Responder().SetAnswer(kManualMode, myDialogs::mbOK);
        f_camRemote->b_resetClick();
    }
    // What the body itself holds now, read through a session of its own.
    qint64 BodyValue(quint32 id)
    {
        TAppMaster probe(nullptr, 0);
        // Read first: GetPropertyValue hands out what the session has read, and this session is
        // new. The answer is -1 when there is no camera.
        probe.ReadProperty(id);
        return probe.GetCamera() ? probe.GetCamera()->GetPropertyValue(id) : -1;
    }
    QString control, watched;
};

TEST_F(CameraRemote, AConnectedBodyIsListedWithItsValuesInBothWindows)
{
    Connect();
    ASSERT_EQ(f_camRemote->lb_canons->count(), 1);
    EXPECT_EQ(S(f_camRemote->lb_canons->item(0)->text()), "Body #1");
    EXPECT_EQ(f_camRemote->CurrentCamera, 0);
    // 1 for the Canon body here; the Nikon tests expect 2.
    EXPECT_EQ(model::captureSetup().CameraSDK(), 1);
    EXPECT_EQ(S(f_camRemote->AvComboBox->currentText()), "5.6");
    EXPECT_EQ(S(f_camRemote->TvComboBox->currentText()), "1/30");
    EXPECT_EQ(S(f_camRemote->ISOComboBox->currentText()), "100");
    EXPECT_EQ(S(f_camRemote->l_AEMode->text()), "M");
    EXPECT_EQ(S(f_camRemote->lb_wb->text()), "Auto");
    EXPECT_EQ(S(f_camRemote->l_focusMode->text()), "Auto (One-shot)");
    EXPECT_EQ(f_camRemote->li_imgQMain->property("icon").toInt(), 1);
    EXPECT_FALSE(f_camRemote->ISOComboBox->findText("-") >= 0) << "ISO rows reading \"-\" are left out";
    EXPECT_EQ(f_camRemote->AvComboBox->count(), 19) << "the body's allowed values replace the table";
    // The number after the name is the place in the list counted from 1. The camera selection
    // window further down shows the name without it.
    EXPECT_EQ(S(f_properties->cb_camF1->itemText(0)), "Body #1");
    EXPECT_EQ(S(f_properties->AvComboBox->currentText()), "5.6") << "the settings window copies the lists";
    EXPECT_EQ(S(f_properties->lb_wb->text()), "Auto");
    EXPECT_EQ(S(f_properties->l_propCurrCam->text()), "Body #1");
    EXPECT_FALSE(AskedTexts().join("|").contains(kManualMode)) << "the body is in M";
    EXPECT_EQ(S(f_camRemote->CameraText()), "WB: Auto, AV: 5.6, TV: 1/30, ISO: 100");
    ASSERT_NE(Form_CamSelect, nullptr);
    EXPECT_EQ(S(Form_CamSelect->ComboBox_CamList->itemText(0)), "Body");
}

// Sets the mode on the body before connecting and expects the warning for each code here but 3,
// the one shown as "M".
TEST_F(CameraRemote, TheManualModeWarningGoesByTheModeCode)
{
    struct Case {
        quint32 mode;
        bool warned;
    };
    for (const Case c : {Case{3, false}, Case{0x14, true}, Case{0, true}}) {
        // The record grows from case to case, so without this a warning from an earlier mode would
        // count for the next one.
        Responder().Clear();
        {
            // The block ends this session before Connect opens the window's own.
            TAppMaster setter(nullptr, 0);
            ASSERT_EQ(setter.SetProperty(stillcam::kAEModeSelect, c.mode), stillcam::Ok);
        }
        Connect();
        EXPECT_EQ(AskedTexts().join("|").contains(kManualMode), c.warned) << "mode " << c.mode;
    }
}

TEST_F(CameraRemote, AChosenValueReachesTheBodyAndARefusedOneShowsTheBodysValue)
{
    Connect();
    const int eight = f_camRemote->AvComboBox->findText("8");
    ASSERT_GE(eight, 0);
    f_camRemote->AvComboBox->setCurrentIndex(eight);
    // QComboBox sends activated only for a choice by the user, not for setCurrentIndex, so the
    // handler is called by hand.
    f_camRemote->AvComboBoxChange();
    // Av codes in these tests: 0x30 is 5.6, 0x38 is 8 and 0x40 is 11.
    EXPECT_EQ(BodyValue(stillcam::kAv), 0x38);
    ASSERT_TRUE(Until([] { return f_properties->AvComboBox->currentText() == "8"; }))
        << "the body's change comes back as a message and reaches the settings window";

    // The rule names a property and the value to refuse, here Av and the code of 11. The body then
    // keeps 0x38, and the list has to fall back from 11 to 8.
    Tell("refuse 0x405 0x40\n");
    f_camRemote->AvComboBox->setCurrentIndex(f_camRemote->AvComboBox->findText("11"));
    f_camRemote->AvComboBoxChange();
    EXPECT_EQ(BodyValue(stillcam::kAv), 0x38);
    EXPECT_EQ(S(f_camRemote->AvComboBox->currentText()), "8");

    // The settings window's list drives the remote's.
    f_properties->TvComboBox->setCurrentIndex(f_properties->TvComboBox->findText("1/60"));
    // Emitted by hand for the same reason: the settings window listens for a choice, which setting
    // the index does not report.
    Q_EMIT f_properties->TvComboBox->activated(f_properties->TvComboBox->currentIndex());
    EXPECT_EQ(BodyValue(stillcam::kTv), 0x68);
}

// The index is a global of the remote window, so the test can place it at the upper end directly
// instead of clicking its way there.
TEST_F(CameraRemote, WhiteBalanceStepsStopAtTheTableEnds)
{
    Connect();
    f_camRemote->sb_wbBottomClick();
    EXPECT_EQ(kvo_remote::WhiteBalanceIndex, 0) << "not below the first row";
    EXPECT_EQ(BodyValue(stillcam::kWhiteBalance), 0);
    f_camRemote->sb_wbTopClick();
    EXPECT_EQ(BodyValue(stillcam::kWhiteBalance), 1);
    EXPECT_EQ(S(f_camRemote->lb_wb->text()), "Daylight");
    kvo_remote::WhiteBalanceIndex = 19;
    Tell("refuse 0x106 0\n");  // nothing may be written now
    f_camRemote->sb_wbTopClick();
    // The body still holds the 1 of the first step up, although the index was moved to 19 behind
    // its back.
    EXPECT_EQ(BodyValue(stillcam::kWhiteBalance), 1) << "row 19 stays and writes nothing";
}

TEST_F(CameraRemote, GrabFrameReleasesDownloadsAndStoresTheNextFrame)
{
    Connect();
    Form1->GrabFrame1Click();
    // Release, download and storing follow one another through messages, so the frame count is
    // waited for. The long text prints how far the chain got when it does not end.
    ASSERT_TRUE(Until([] { return model::frames().SequenceFrameCount() == 1; }))
        << S(AskedTexts().join(" / ")) << " files: " << S(QDir(watched).entryList(QDir::Files | QDir::Hidden).join(","))
        << " download: " << S(f_camRemote->LastDownload) << " pending " << model::captureSetup().DSLRShotPending()
        << " listed " << f_camRemote->lb_canons->count() << " edit " << S(f_camRemote->Edit1->text());
    QImage stored;
    ASSERT_TRUE(ImageFileIO::LoadImageFile(stored, model::folders().StillFolders()[0] + "walk0001.jpg").ok());
    EXPECT_EQ(stored.size(), QSize(400, 300));
    // Names beginning with a dot are left out by entryList unless QDir::Hidden is given, and a
    // leftover partial file would have such a name.
    EXPECT_TRUE(QDir(watched).entryList({".zoetrix-*"}, QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(QDir(testkit::ProgramHome()).entryList({"release*"}, QDir::Files).isEmpty())
        << "nothing piles up in the program folder";
    EXPECT_FALSE(model::captureSetup().DSLRShotPending());
}

TEST_F(CameraRemote, AVanishedBodySaysSoAndNothingIsStored)
{
    Connect();
    // Told after connecting, so the loss is met by the release and not while the bodies are
    // listed.
    Tell("vanish\n");
    Responder().SetAnswer(kNoCamera, myDialogs::mbOK);
    Form1->GrabFrame1Click();
    EXPECT_TRUE(AskedTexts().join("|").contains(kNoCamera)) << S(AskedTexts().join(" / "));
    EXPECT_EQ(model::frames().SequenceFrameCount(), 0);
    EXPECT_FALSE(model::captureSetup().DSLRShotPending());
    EXPECT_EQ(f_camRemote->lb_canons->count(), 0) << "the disconnected handling empties the list";
    EXPECT_TRUE(QDir(watched).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // The next grab is refused before any release.
    Responder().Clear();
    Responder().SetAnswer(kNoCamera, myDialogs::mbOK);
    Form1->GrabFrame1Click();
    // A single text means the refusal came at once: no second message from a release that was
    // tried and failed.
    EXPECT_EQ(AskedTexts().size(), 1);
}

// Each case connects to a body without faults and only then gives it one, so the message must come
// from the release or the download.
TEST_F(CameraRemote, BusyBodiesAndCutDownloadsAreReportedAndStoreNothing)
{
    struct Case {
        const char* control;
        const char* text;
    };
    const Case cases[] = {{"busy", "The camera is busy."},
                          {"cardfull", "The camera cannot store the picture"},
                          {"stall", "The camera picture was not downloaded completely"}};
    for (const Case& c : cases) {
        // Takes back the previous case's fault; otherwise this Connect would meet a body that is
        // still busy or full.
        Tell("");
        Connect();
        Tell(c.control);
        Responder().Clear();
        Responder().SetAnswer(c.text, myDialogs::mbOK);
        Form1->GrabFrame1Click();
        // The texts are matched as parts, because a dialog may go on after them.
        ASSERT_TRUE(Until([&] { return AskedTexts().join("|").contains(c.text); })) << S(AskedTexts().join(" / "));
        // Lets messages still in the queue run, so that a frame stored too late would be seen by
        // the checks below.
        QCoreApplication::processEvents();
        EXPECT_EQ(model::frames().SequenceFrameCount(), 0) << c.control;
        EXPECT_TRUE(QDir(watched).entryList(QDir::Files | QDir::Hidden).isEmpty()) << c.control;
        EXPECT_FALSE(model::captureSetup().DSLRShotPending());
    }
}

TEST_F(CameraRemote, AnEmptyDestinationIsRefused)
{
    Connect();
    // Emptied after connecting and before the release, so the missing folder is found when the
    // picture is to be fetched.
    model::captureSetup().WatchFolders(0)->SetFindPath(QString());
    Responder().SetAnswer("The camera picture was not downloaded: no folder", myDialogs::mbOK);
    f_camRemote->cb_all->setChecked(false);
    f_camRemote->SpeedButton2Click();
    ASSERT_TRUE(Until([] { return AskedTexts().join("|").contains("no folder is set"); }));
    EXPECT_TRUE(f_camRemote->LastDownload.isEmpty());
}

// TakePicture posts its message to the session that made it. The second Connect replaces that
// session before the event loop runs, and the message must then do nothing, neither download nor
// touch the new session.
TEST_F(CameraRemote, AReconnectDropsTheOldSessionsQueuedPicture)
{
    Connect();
    f_camRemote->Edit1->setText(watched);
    ASSERT_EQ(f_camRemote->Master->TakePicture(), stillcam::Ok);  // its message is queued
    Connect();
    QCoreApplication::processEvents();
    // A second round, for messages that were posted while the first was running.
    QCoreApplication::processEvents();
    EXPECT_TRUE(QDir(watched).entryList(QDir::Files | QDir::Hidden).isEmpty()) << "the old session's picture is dropped";
    EXPECT_EQ(f_camRemote->lb_canons->count(), 1) << "and the new session is unharmed";
}

// --- multi-exposure series

// Two exposure rows armed for a release of the one body: Exp1 at 1/30, Exp2 at 1/60.
class MultiExposure : public CameraRemote {
protected:
    // Builds on a connected body, so unlike CameraRemote this fixture connects by itself and its
    // tests must not expect an empty list.
    void SetUp() override
    {
        CameraRemote::SetUp();
        Connect();
        f_camRemote->cb_all->setChecked(false);
        f_camera->cb_autoPGrab->setChecked(true);
        f_properties->cb_UseMulti->setChecked(true);
        f_properties->lv_exposures->addRow("Exp1", 0, {"1/30"});
        f_properties->lv_exposures->addRow("Exp2", 0, {"1/60"});
    }
    void TearDown() override
    {
        // Put back before the base tears down, because a test that turned on real waiting may have
        // ended early.
        platform::SetDelayScale(0);
        CameraRemote::TearDown();
    }
    // The shoot state is 1 while a series runs, 0 after a complete one and 2 after a break. The
    // pending shot and the running step are asked too, since the last picture may still be on its
    // way. Static, so that lambdas without a capture can call it.
    static bool SeriesDone()
    {
        return model::captureSetup().RemoteShootState() != 1 && !model::captureSetup().DSLRShotPending() &&
               !model::busy().StepRunning();
    }
};

TEST_F(MultiExposure, EachRowIsShotAtItsTvIntoItsFolderAndTheLastIntoTheCamerasFolder)
{
    f_camRemote->SpeedButton2Click();
    // Two rows are shot but one frame is counted: the first picture goes to the sub-folder Exp1
    // and just the last one lands in the folder the sequence takes its frames from.
    ASSERT_TRUE(Until([] { return SeriesDone() && model::frames().SequenceFrameCount() == 1; }))
        << S(AskedTexts().join(" / ")) << " download: " << S(f_camRemote->LastDownload);
    EXPECT_EQ(QDir(model::folders().StillFolders()[0] + "Exp1").entryList(QDir::Files).size(), 1)
        << "the first row's picture in its sub-folder";
    // Stands behind the last row: 2 after two rows, and 1 in the broken series of the next test.
    EXPECT_EQ(f_camRemote->Master->ExposureIndex, 2);
    EXPECT_EQ(model::captureSetup().RemoteShootState(), 0);
    EXPECT_EQ(BodyValue(stillcam::kTv), 0x68) << "the series ends at the last row's Tv";
}

TEST_F(MultiExposure, APrerollCountsWhileTheProgramIsBusyAndABreakInItStillTakesTheShot)
{
    // Real seconds: the count is watched between them.
    f_properties->se_exposureDelay->setValue(3);
    // With scale 1 the waits take their real time, which keeps the count on screen long enough to
    // be seen.
    platform::SetDelayScale(1);
    // The break question comes from EndMultiExposure below, so its answer has to be ready first.
    Responder().SetAnswer("Do you want break current multi-exposure cycle?", myDialogs::mbYes);
    f_camRemote->SpeedButton2Click();
    ASSERT_TRUE(Until([] { return f_openPrj->l_time->text().startsWith("Preroll: "); })) << S(AskedTexts().join(" / "));
    EXPECT_TRUE(model::busy().StepRunning()) << "what arrives now waits for the count";
    EXPECT_FALSE(model::captureSetup().DSLRShotPending()) << "nothing is shot before the count ends";
    // Breaks while row 1 is still being counted down. That row is shot all the same, the second is
    // not, so the index ends at 1.
    ASSERT_TRUE(f_camRemote->EndMultiExposure(true));
    ASSERT_TRUE(Until([] { return SeriesDone(); })) << S(AskedTexts().join(" / "));
    EXPECT_EQ(S(f_openPrj->l_time->text()), "");
    EXPECT_EQ(f_camRemote->Master->ExposureIndex, 1) << "the shot of the row counted down was taken";
    EXPECT_EQ(model::captureSetup().RemoteShootState(), 2);
    // The frame would have come from the last row's picture, which was not taken.
    EXPECT_EQ(model::frames().SequenceFrameCount(), 0);
}

// --- live view

// The body's own value of a property, read past the program's session.
qint64 RawValue(quint32 id)
{
    // Asks the listed body directly, without the TAppMaster session that BodyValue opens. -1
    // stands both for no body and for a failed read, so a check against a real value fails in
    // either case.
    const stillcam::CameraList bodies = stillcam::ListCameras();
    qint64 value = -1;
    if (bodies.empty() || bodies[0]->GetProperty(id, value) != stillcam::Ok)
        return -1;
    return value;
}

// The menu item is the program's visible sign of live view and is checked apart from the model's
// EVFLiveActive, which waits for a first frame.
bool EvfChecked() { return Form1->MenuItem(mainmenu::id::EVFStartStopToggle1)->isChecked(); }

class CameraLiveView : public CameraRemote {
protected:
    void SetUp() override
    {
        CameraRemote::SetUp();
        // The body's live view as the video source.
        f_properties->rb_video->setChecked(true);
        // Set before any Connect, because live view starts on connecting only when the camera is
        // already the source.
        model::live().SetDslrSource(true);
        model::live().SetLiveSourceOn(true);
        // Frames are dropped while this box is off, so without it the tests would wait for a
        // picture that does not come.
        f_windowMIX->cb_live->setChecked(true);
    }
    // Runs the live-view ticks until n more frames were rendered.
    bool Frames(int n)
    {
        // Counts changes of the rendered picture, not fetches, so two equal frames in a row count
        // once. It therefore needs a body whose picture moves.
        int rendered = 0;
        QImage last = f_camera->EVFBitmap.copy();
        return Until([&] {
            if (f_camera->EVFBitmap != last) {
                ++rendered;
                // A deep copy, so that later drawing into the bitmap cannot change the picture it
                // is compared with.
                last = f_camera->EVFBitmap.copy();
            }
            return rendered >= n;
        });
    }
};

TEST_F(CameraLiveView, TheBodysMovingPictureIsTheLivePictureUntilLiveViewStops)
{
    Connect();  // live view starts with the connection of a camera live-view source
    EXPECT_TRUE(EvfChecked());
    EXPECT_EQ(RawValue(stillcam::kEvfOutputDevice), stillcam::kEvfOutputComputer);
    EXPECT_TRUE(f_camRemote->EVFTimer->isActive());
    // Connecting only starts the timer; live view counts as active once a first frame has been
    // rendered.
    ASSERT_TRUE(Until([] { return model::live().EVFLiveActive(); }));
    EXPECT_TRUE(model::live().LiveStreamRunning());
    EXPECT_EQ(model::live().SourceDeviceState(std::clamp(model::streams().CurrentVideoStream(), 0, 3)), 2);
    EXPECT_EQ(f_camRemote->EVFImageSize, QSize(400, 300));
    EXPECT_EQ(f_camRemote->EVFCoordSize, QSize(400, 300));
    // The camera's frame is 400 x 300, yet it is drawn into a bitmap of 720 x 480; the frame's own
    // size is kept apart in EVFImageSize.
    EXPECT_EQ(f_camera->EVFBitmap.size(), QSize(720, 480));
    const QImage first = f_camera->EVFBitmap.copy();
    ASSERT_TRUE(Frames(2));
    EXPECT_NE(f_camera->EVFBitmap, first) << "the picture moves";
    EXPECT_EQ(model::live().Image1().size(), QSize(720, 480));
    // Images of different formats do not compare equal in Qt, so both are brought to RGB32.
    EXPECT_EQ(model::live().Image1().convertToFormat(QImage::Format_RGB32), f_camera->EVFBitmap) << "the main picture shows it";

    f_camRemote->StopEVF();
    EXPECT_FALSE(EvfChecked());
    EXPECT_FALSE(model::live().EVFLiveActive());
    EXPECT_FALSE(f_camRemote->EVFTimer->isActive());
    EXPECT_EQ(RawValue(stillcam::kEvfOutputDevice), stillcam::kEvfOutputOff);
    // The ticks below are run by hand although the timer is stopped, to show that the stop holds
    // even for a tick that comes late.
    const QImage stopped = f_camera->EVFBitmap.copy();
    for (int i = 0; i < 5; ++i)
        f_camRemote->EVFTimerTimer();
    QCoreApplication::processEvents();
    EXPECT_EQ(f_camera->EVFBitmap, stopped) << "no frame after the stop";
}

// Zoom and depth of field are told apart by how they come back: the zoom shown is taken from the
// frames and needs waiting, while the preview is a property that can be read from the body at
// once.
TEST_F(CameraLiveView, ZoomAndDepthOfFieldReachTheBodyAndZoomChangesTheShownArea)
{
    Connect();
    ASSERT_TRUE(Until([] { return model::live().EVFLiveActive(); }));
    EXPECT_EQ(f_camRemote->EVFZoom, 1);
    // Chosen before zooming in; the zoomed area then has to start at this point.
    f_camRemote->SetAFFrame(100, 60);
    Form1->EVFZoomToggle1Click();
    EXPECT_TRUE(f_camRemote->cb_showzoom->isChecked());
    ASSERT_TRUE(Until([] { return f_camRemote->EVFZoom == 10; }));
    // The position goes with the next fetch; the frame already on its way still has the old one.
    ASSERT_TRUE(Until([] { return f_camRemote->EVFZoomRect.Left == 100 && f_camRemote->EVFZoomRect.Top == 60; }));
    // A Canon frame brings just the corner of the zoomed area, so right stays 0. Nikon frames,
    // tested further down, fill all four edges.
    EXPECT_EQ(f_camRemote->EVFZoomRect.Right, 0);
    EXPECT_EQ(f_camRemote->EVFImageSize, QSize(400, 300)) << "the zoomed view keeps the frame size";
    Form1->EVFZoomToggle1Click();
    EXPECT_FALSE(f_camRemote->cb_showzoom->isChecked());
    ASSERT_TRUE(Until([] { return f_camRemote->EVFZoom == 1; }));

    Form1->EVFDOFToggle1Click();
    EXPECT_TRUE(f_camRemote->cb_showDOF->isChecked());
    EXPECT_EQ(RawValue(stillcam::kEvfDepthOfFieldPreview), 1);
    Form1->EVFDOFToggle1Click();
    EXPECT_EQ(RawValue(stillcam::kEvfDepthOfFieldPreview), 0);
    model::live().SetDslrSource(false);
    Form1->EVFDOFToggle1Click();
    EXPECT_FALSE(f_camRemote->cb_showDOF->isChecked()) << "only with camera live view as the source";
}

// Both aids are on when the shutter is released. Depth of field is checked on the body straight
// away, and the zoom by waiting for a frame that carries 1 again.
TEST_F(CameraLiveView, AReleaseSwitchesZoomAndDepthOfFieldOffOnTheBody)
{
    Connect();
    ASSERT_TRUE(Until([] { return model::live().EVFLiveActive(); }));
    Form1->EVFDOFToggle1Click();
    f_camRemote->ToggleEVFZoom();
    ASSERT_EQ(RawValue(stillcam::kEvfDepthOfFieldPreview), 1);
    ASSERT_TRUE(Until([] { return f_camRemote->EVFZoom == 10; }));

    f_camRemote->cb_all->setChecked(false);
    f_camRemote->SpeedButton2Click();
    EXPECT_FALSE(f_camRemote->cb_showDOF->isChecked());
    EXPECT_FALSE(f_camRemote->cb_showzoom->isChecked());
    EXPECT_EQ(RawValue(stillcam::kEvfDepthOfFieldPreview), 0) << "the body is told, not only the box";
    EXPECT_TRUE(Until([] { return f_camRemote->EVFZoom == 1; })) << "the zoom goes with the next frame";
}

// A body with live view but without zoom, zoom position or depth-of-field preview, in manual mode. While
// held is set another program holds it: it does not open, and nothing reaches it before it has.
class PlainLiveViewBody final : public stillcam::Camera {
public:
    // The flag is shared with the test, which can let go of the body later. Without a flag the
    // body is never held.
    explicit PlainLiveViewBody(QString name, std::shared_ptr<std::atomic<bool>> held = nullptr)
        : name_(std::move(name)), held_(std::move(held))
    {
        QImage picture(96, 64, QImage::Format_RGB32);
        picture.fill(qRgb(20, 160, 40));
        // Encoded once and handed out for each frame, so this body's live view never changes its
        // picture.
        EXPECT_TRUE(imagecodec::EncodeJpeg(picture, 90, jpeg_).ok());
    }
    stillcam::DeviceInfo Info() const override { return {"plain", name_, 1}; }
    // The flag is read only here. A body refused once stays shut after the flag is cleared, until
    // somebody opens it again, which is why the test has to reconnect.
    stillcam::Error OpenSession() override
    {
        open_ = !(held_ && *held_);
        return Gate();
    }
    stillcam::Error CloseSession() override { return stillcam::Ok; }
    void SetEventSink(stillcam::EventSink) override {}
    stillcam::Error GetProperty(quint32 id, qint64& value) override
    {
        // 3 is manual mode and keeps the mode-ring warning away; other properties read 0. The
        // value is written even when Gate refuses, so callers have to look at the error.
        value = id == stillcam::kAEModeSelect ? 3 : 0;
        return Gate();
    }
    stillcam::Error GetStringProperty(quint32, QString&) override { return stillcam::ErrUnsupported; }
    stillcam::Error SetProperty(quint32 id, quint32) override
    {
        // Asked first, so that a held body answers "in use" and not "unsupported". The short form
        // of the test works because Ok converts to false.
        if (const stillcam::Error error = Gate())
            return error;
        // Zoom and depth of field are refused; other settings are accepted and forgotten, so
        // reading them back still gives 0.
        return id == stillcam::kEvfZoom || id == stillcam::kEvfDepthOfFieldPreview ? stillcam::ErrUnsupported
                                                                                    : stillcam::Ok;
    }
    stillcam::Error SetStringProperty(quint32, const QString&) override { return stillcam::ErrUnsupported; }
    // The zoom area and the AF frame are moved by a point property, so this refusal is what the
    // two "cannot move" messages rest on.
    stillcam::Error SetPointProperty(quint32, qint32, qint32) override { return stillcam::ErrUnsupported; }
    stillcam::Error GetPropertyDesc(quint32, stillcam::PropertyDesc&) override { return stillcam::ErrUnsupported; }
    stillcam::Error SendStatusCommand(quint32) override { return Gate(); }
    stillcam::Error SendCommand(quint32, quint32) override { return Gate(); }
    stillcam::Error SetCapacity(qint64, qint32, bool) override { return Gate(); }
    stillcam::Error GetDirectoryItemInfo(const stillcam::DirectoryItem&, stillcam::DirectoryItemInfo&) override
    {
        // This body never takes a picture, so there is no item to describe or to download.
        return stillcam::ErrInternal;
    }
    stillcam::Error Download(const stillcam::DirectoryItem&, const QString&, const stillcam::Progress&) override
    {
        return stillcam::ErrInternal;
    }
    stillcam::Error DownloadComplete(const stillcam::DirectoryItem&) override { return stillcam::Ok; }
    stillcam::Error DownloadEvfImage(stillcam::EvfFrame& frame) override
    {
        if (const stillcam::Error error = Gate())
            return error;
        frame.jpeg = jpeg_;
        // The same 96 x 64 as the picture, so positions need no scaling between frame and
        // coordinates.
        frame.coordWidth = 96;
        frame.coordHeight = 64;
        return stillcam::Ok;
    }

private:
    // Without a flag it lets everything through, even before OpenSession; with one, the result of
    // the last OpenSession decides.
    stillcam::Error Gate() const { return held_ && !open_ ? stillcam::ErrInUse : stillcam::Ok; }

    QString name_;
    QByteArray jpeg_;
    std::shared_ptr<std::atomic<bool>> held_;
    bool open_ = false;
};

// Lists one plain body of that name for as long as it lives.
class PlainBodyListed {
public:
    // Must be made before Connect and live until the test ends, since the body is found only while
    // its backend is registered.
    explicit PlainBodyListed(const QString& name, std::shared_ptr<std::atomic<bool>> held = nullptr)
    {
        struct PlainBackend final : stillcam::Backend {
            QString name;
            std::shared_ptr<std::atomic<bool>> held;
            // Makes a new, unopened body at each listing. Only the shared flag carries over from
            // one listing to the next.
            stillcam::CameraList List() override { return {std::make_shared<PlainLiveViewBody>(name, held)}; }
        };
        auto backend = std::make_shared<PlainBackend>();
        backend->name = name;
        backend->held = std::move(held);
        // Other backends go and the variable is unset, so that this body is the single one listed
        // and gets number 1.
        stillcam::ClearBackends();
        stillcam::RegisterBackend(backend);
        qunsetenv("ZOETRIX_STILL_CAMERAS");
    }
    // Takes the backend away again. The variable is not restored here; the fixture's SetUp sets it
    // anew for the next test.
    ~PlainBodyListed() { stillcam::ClearBackends(); }
};

// Tries zoom, zoom area and depth of field in turn. Each must give its own message and leave its
// box showing what the body does, so three texts in all are expected.
TEST_F(CameraLiveView, ABodyWithoutZoomOrDepthOfFieldSaysSo)
{
    const PlainBodyListed listed("Plain");
    Connect();
    ASSERT_EQ(S(f_camRemote->lb_canons->item(0)->text()), "Plain #1");
    ASSERT_TRUE(Until([] { return model::live().EVFLiveActive(); }));

    const char* noZoom = "The camera has no live-view zoom.";
    Responder().SetAnswer(noZoom, myDialogs::mbOK);
    Form1->EVFZoomToggle1Click();
    ASSERT_TRUE(Until([&] { return AskedTexts().join("|").contains(noZoom); }));
    EXPECT_FALSE(f_camRemote->cb_showzoom->isChecked()) << "the box shows what the body does";
    EXPECT_EQ(f_camRemote->Master->Zoom, 1);
    // Frames go on arriving while the refusal is reported, and none of them may bring the message
    // up again.
    EXPECT_EQ(AskedTexts().count(noZoom), 1) << "said once";

    const char* noArea = "The camera cannot move its live-view zoom area.";
    Responder().SetAnswer(noArea, myDialogs::mbOK);
    f_camRemote->SetAFFrame(40, 30);
    ASSERT_TRUE(Until([&] { return AskedTexts().join("|").contains(noArea); }));

    const char* noDof = "The camera has no depth-of-field preview.";
    Responder().SetAnswer(noDof, myDialogs::mbOK);
    Form1->EVFDOFToggle1Click();
    EXPECT_TRUE(AskedTexts().join("|").contains(noDof));
    EXPECT_FALSE(f_camRemote->cb_showDOF->isChecked());
    // The count also proves that no mode-ring warning came on connecting.
    EXPECT_EQ(AskedTexts().size(), 3) << S(AskedTexts().join(" / "));
}

// The name beginning with "Nikon" is what sends this body down the Nikon path; otherwise it is the
// same plain body as before. A refused AF frame must not be taken for a lost camera.
TEST_F(CameraLiveView, ANikonBodyWithoutAnAFFrameSaysSo)
{
    const PlainBodyListed listed("Nikon Plain");
    Connect();
    ASSERT_EQ(model::captureSetup().CameraSDK(), 2);
    ASSERT_TRUE(f_nikon->Body);
    const char* noFrame = "The camera cannot move its AF frame.";
    Responder().SetAnswer(noFrame, myDialogs::mbOK);
    f_camRemote->SetAFFrame(40, 30);
    EXPECT_TRUE(AskedTexts().join("|").contains(noFrame)) << S(AskedTexts().join(" / "));
    EXPECT_TRUE(f_nikon->Body) << "a missing setting is no lost body";
}

TEST_F(CameraRemote, ABodyAnotherProgramHoldsIsReportedInUseInPlainWords)
{
    const char* inUse = "The camera is in use by another program.";
    // One body for the remote window's own path and one for the path through the Nikon window;
    // both have to say the same.
    for (const char* name : {"Plain", "Nikon Plain"}) {
        SCOPED_TRACE(name);
        const auto held = std::make_shared<std::atomic<bool>>(true);
        const PlainBodyListed listed(name, held);
        Responder().Clear();
        Responder().SetAnswer(inUse, myDialogs::mbOK);
        // Clicked directly instead of through Connect, which would register an answer for the very
        // advice that must not appear here.
        f_camRemote->b_resetClick();
        // Said once at connecting, instead of the mode-ring advice.
        ASSERT_EQ(AskedTexts().size(), 1) << S(AskedTexts().join(" / "));
        EXPECT_TRUE(AskedTexts()[0].startsWith(inUse)) << S(AskedTexts()[0]);
        EXPECT_TRUE(AskedTexts()[0].contains("and reconnect (")) << "with the reconnect key";
        // Live view asks without a word, and a grab says the same and stores nothing.
        f_camRemote->StartEVF();
        // Five fetches against a shut body: each is refused and none may add a text to the record.
        for (int i = 0; i < 5; ++i)
            f_camRemote->EVFTimerTimer();
        EXPECT_EQ(AskedTexts().size(), 1) << S(AskedTexts().join(" / "));
        Form1->GrabFrame1Click();
        // The second text comes from the grab, and it has to be the "in use" message again and not
        // some failure of the release.
        ASSERT_TRUE(Until([&] { return AskedTexts().size() == 2; }));
        EXPECT_TRUE(AskedTexts()[1].startsWith(inUse)) << S(AskedTexts()[1]);
        EXPECT_EQ(model::frames().SequenceFrameCount(), 0);
        EXPECT_FALSE(model::captureSetup().DSLRShotPending());

        // Once the other program lets go a reconnect opens the body.
        *held = false;
        Responder().Clear();
        f_camRemote->b_resetClick();
        // An empty record shows that neither the "in use" message nor the mode-ring advice came
        // this time.
        EXPECT_TRUE(AskedTexts().isEmpty()) << S(AskedTexts().join(" / "));
        ASSERT_TRUE(f_camRemote->Master);
        EXPECT_TRUE(f_camRemote->Master->SessionOpen);
    }
}

TEST_F(CameraLiveView, DroppedAndDamagedFramesChangeNothing)
{
    // Switched off before connecting, so that not even the first frame finds somebody to look at
    // it.
    f_windowMIX->cb_live->setChecked(false);
    Connect();
    for (int i = 0; i < 10; ++i) {
        f_camRemote->EVFTimerTimer();
        QCoreApplication::processEvents();
    }
    EXPECT_FALSE(model::live().EVFLiveActive()) << "frames nobody sees are dropped";
    f_windowMIX->cb_live->setChecked(true);
    // Stops the body's own frames, so that the pictures handed over below are the ones that count.
    f_camRemote->PauseEVF();

    QImage good(300, 200, QImage::Format_RGB32);
    good.fill(Qt::white);
    QByteArray jpeg;
    ASSERT_TRUE(imagecodec::EncodeJpeg(good, 90, jpeg).ok());
    const QImage before = f_camera->EVFBitmap.copy();
    // Nothing at all, bytes that are no JPEG, and a JPEG cut off after its first two bytes.
    for (const QByteArray& damaged : {QByteArray(), QByteArray("not a picture"), jpeg.left(2)}) {
        f_camRemote->RenderEVFFrame(damaged, {}, {300, 200}, 1);
        EXPECT_FALSE(model::live().EVFLiveActive());
        EXPECT_EQ(f_camera->EVFBitmap, before);
    }
    f_camRemote->RenderEVFFrame(jpeg, {}, {300, 200}, 1);
    EXPECT_TRUE(model::live().EVFLiveActive()) << "the next whole frame is shown";
    // The middle of the 720 x 480 bitmap, which the white 300 x 200 frame has to cover.
    EXPECT_EQ(f_camera->EVFBitmap.pixel(360, 240), qRgb(255, 255, 255));
}

// Holds the moment between fetching a frame and showing it: the timer is stopped, ticks are run by
// hand until PendingFrame is filled, and the pause comes before its message does.
TEST_F(CameraLiveView, AFrameOnItsWayAtAPauseIsNotShownAndThePauseHolds)
{
    Connect();
    ASSERT_TRUE(Until([] { return model::live().EVFLiveActive(); }));
    TAppMaster& master = *f_camRemote->Master;
    f_camRemote->EVFTimer->stop();
    // Fetch until a frame waits in its posted message, without letting the message run.
    ASSERT_TRUE(Until([&] {
        f_camRemote->EVFTimerTimer();
        return !master.PendingFrame.isEmpty();
    }));
    const QImage before = f_camera->EVFBitmap.copy();
    f_camRemote->PauseEVF();
    QCoreApplication::processEvents();
    EXPECT_EQ(f_camera->EVFBitmap, before) << "no frame after the pause";
    // The paused state: busy stays set so that no fetch begins, and the watchdog stands at -1,
    // where it does not count.
    EXPECT_TRUE(master.EvfBusy);
    EXPECT_EQ(master.EvfWatchdog, -1);
}

TEST_F(CameraLiveView, PauseStopsFetchingAndTheWatchdogRestartsASilentLiveView)
{
    Connect();
    ASSERT_TRUE(Until([] { return model::live().EVFLiveActive(); }));
    Form1->PauseLiveSource();
    EXPECT_FALSE(f_camRemote->EVFTimer->isActive());
    EXPECT_EQ(f_camRemote->Master->EvfWatchdog, -1);
    Form1->ResumeLiveSource();
    EXPECT_TRUE(f_camRemote->EVFTimer->isActive());
    // Resuming puts the watchdog from -1 back to 0, so it starts counting afresh and does not see
    // the pause as silence.
    EXPECT_EQ(f_camRemote->Master->EvfWatchdog, 0);

    f_camRemote->PauseEVF();
    // A pause leaves the session busy. Clearing that and raising the watchdog to 4000 gives a live
    // view that has been silent for long, and the next tick has to restart it.
    f_camRemote->Master->EvfBusy = false;
    f_camRemote->Master->EvfWatchdog = 4000;
    f_camRemote->EVFTimerTimer();
    EXPECT_FALSE(model::live().EVFLiveActive()) << "the restart waits for a new first frame";
    EXPECT_TRUE(EvfChecked());
    EXPECT_TRUE(f_camRemote->EVFTimer->isActive());
    ASSERT_TRUE(Until([] { return model::live().EVFLiveActive(); }));
}

// The command stops a running live view, but used again it does not start one: it merely takes the
// "off" panel away. StartEVF is what brings the picture back.
TEST_F(CameraLiveView, TheStartStopCommandActsOnlyOnAnActiveLiveView)
{
    Connect();
    ASSERT_TRUE(Until([] { return model::live().EVFLiveActive(); }));
    Form1->EVFStartStopToggle1Click();
    EXPECT_FALSE(EvfChecked());
    // isVisibleTo asks whether the panel would show if the mix window did, so the check does not
    // depend on that window being open.
    EXPECT_TRUE(f_windowMIX->p_EVFoff->isVisibleTo(f_windowMIX)) << "the mix window says live view is off";
    EXPECT_EQ(RawValue(stillcam::kEvfOutputDevice), stillcam::kEvfOutputOff);
    EXPECT_FALSE(model::live().EVFLiveActive());
    Form1->EVFStartStopToggle1Click();
    EXPECT_FALSE(EvfChecked()) << "not active: the item stays unchecked";
    EXPECT_FALSE(f_windowMIX->p_EVFoff->isVisibleTo(f_windowMIX));
    f_camRemote->StartEVF();
    ASSERT_TRUE(Until([] { return model::live().EVFLiveActive(); }));
    EXPECT_TRUE(EvfChecked());
}

TEST_F(CameraLiveView, ANikonBodysFramesCarryItsAFFrameAndItsPollKeepsAPause)
{
    // Replaces the Canon body of the fixture; it takes effect because the bodies are listed only
    // at Connect.
    qputenv("ZOETRIX_STILL_CAMERAS", "Nikon D90=nikon:testsrc2=size=300x200:rate=25");
    Connect();
    ASSERT_EQ(model::captureSetup().CameraSDK(), 2);
    ASSERT_TRUE(f_nikon->Body);
    EXPECT_EQ(S(f_nikon->GetCameraName()), "Nikon Nikon D90");
    EXPECT_TRUE(f_nikon->t_getlv->isActive());
    // The middle of the 300 x 200 picture. Scaled by 2.4 to 720 x 480 it becomes (360, 240), and
    // the expected edges 324 to 396 and 216 to 264 lie evenly around that point.
    f_camRemote->SetAFFrame(150, 100);
    ASSERT_TRUE(Until([] { return model::live().EVFLiveActive() && f_camRemote->EVFZoomRect.Left == 324; }));
    EXPECT_EQ(f_camRemote->EVFZoom, 0);
    EXPECT_EQ(f_camRemote->EVFZoomRect.Top, 216);
    EXPECT_EQ(f_camRemote->EVFZoomRect.Right, 396);
    EXPECT_EQ(f_camRemote->EVFZoomRect.Bottom, 264);
    EXPECT_EQ(f_camRemote->EVFCoordSize, QSize(300, 200));

    f_camRemote->PauseEVF();
    EXPECT_FALSE(f_nikon->t_getlv->isActive());
    // Runs the event poll by hand during the pause, as its timer would, to see that it does not
    // start the live-view timer again.
    f_nikon->t_srcEventTimer();
    EXPECT_FALSE(f_nikon->t_getlv->isActive()) << "the poll leaves a paused live view paused";
    f_camRemote->ResumeEVF();
    EXPECT_TRUE(f_nikon->t_getlv->isActive());
    f_camRemote->StopEVF();
    EXPECT_FALSE(f_nikon->t_getlv->isActive());
    EXPECT_EQ(RawValue(stillcam::kEvfOutputDevice), stillcam::kEvfOutputOff);
}

// A 1056 x 704 live-view JPEG: black with a green stripe 16 pixels wide from column 520.
QByteArray StripedFrame()
{
    // The stripe covers columns 520 to 535, so column 528, the middle of the picture, lies inside
    // it.
    QImage picture(1056, 704, QImage::Format_RGB32);
    picture.fill(Qt::black);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 520; x < 536; ++x)
            picture.setPixel(x, y, qRgb(0, 255, 0));
    QByteArray jpeg;
    EXPECT_TRUE(imagecodec::EncodeJpeg(picture, 95, jpeg).ok());
    return jpeg;
}

// How many pixels of a row a quarter down a picture are green (the middle row holds the magnifier's cross).
int GreenRun(const QImage& picture)
{
    // JPEG blurs the stripe's edges, hence limits instead of pure green: green above 128 and red
    // below 100.
    int run = 0;
    for (int x = 0; x < picture.width(); ++x) {
        const QColor c = picture.pixelColor(x, picture.height() / 4);
        run += c.green() > 128 && c.red() < 100 ? 1 : 0;
    }
    return run;
}

TEST_F(CameraLiveView, TheMagnifiersEVF100ShowsTheCamerasOwnPixels)
{
    // The frames are handed to the render here, as the session would.
    f_zoom->resize(300, 200);
    f_zoom->show();
    // The magnifier's picture gets its size by layout after showing, so the test waits for a
    // usable width.
    ASSERT_TRUE(Until([] { return f_zoom->fi_zoom.width() > 40; }));
    f_zoom->rse_zoomf->setValue(1);
    QSlider* mix = f_windowMIX->tb;
    // Starts at the lowest mix, so that the box itself has to move the slider to full live.
    mix->setValue(mix->minimum());
    f_zoom->cb_EVF100->click();
    EXPECT_EQ(mix->value(), mix->maximum()) << "EVF 100% goes to full live";

    const QByteArray jpeg = StripedFrame();
    // Without any one of the box, the shown magnifier and full live, the still stays as it was.
    struct Case {
        const char* without;
        std::function<void()> undo, redo;
    };
    const Case cases[] = {
        {"the box", [] { f_zoom->cb_EVF100->setChecked(false); }, [] { f_zoom->cb_EVF100->setChecked(true); }},
        {"the magnifier", [] { f_zoom->hide(); }, [] { f_zoom->show(); }},
        {"full live", [mix] { mix->setValue(mix->maximum() - 1); }, [mix] { mix->setValue(mix->maximum()); }}};
    for (const Case& c : cases) {
        c.undo();
        // A tiny picture as a marker: if the render skips the magnifier it keeps its 2 x 2 size,
        // and otherwise it is replaced by the 1056 x 704 frame.
        f_zoom->i_stemp = QImage(2, 2, QImage::Format_RGB32);
        f_camRemote->RenderEVFFrame(jpeg, {}, {1056, 704}, 1);
        EXPECT_EQ(f_zoom->i_stemp.size(), QSize(2, 2)) << "without " << c.without;
        // Restored after each case, so that the next one lacks just its own condition and the
        // final render finds all three met.
        c.redo();
    }

    f_camRemote->RenderEVFFrame(jpeg, {}, {1056, 704}, 1);
    ASSERT_EQ(f_zoom->i_stemp.size(), QSize(1056, 704)) << "the frame as the camera sent it";
    const QSize display = f_windowMIX->fi_showView->size();
    ASSERT_GT(display.width(), 0);
    f_zoom->ZoomAt(display.width() / 2, display.height() / 2);
    // Half of 1056 is 528, so the position is counted in the camera's pixels and not in those of
    // the display.
    EXPECT_TRUE(f_zoom->windowTitle().startsWith("Zoom at 52")) << S(f_zoom->windowTitle());
    // 16 columns at factor 1; a detour over the 720-wide bitmap would have shrunk the stripe to
    // about 11. One column either way is left for JPEG's soft edges.
    EXPECT_NEAR(GreenRun(f_zoom->fi_zoom), 16, 1) << "factor 1: the camera's pixels one to one";
    EXPECT_EQ(f_zoom->l_zRGB->text().left(8), "R: 0  G:") << S(f_zoom->l_zRGB->text());
}

TEST(NikonAFFrame, ScalesTo720x480AndRefusesAZeroSize)
{
    stillcam::EvfFrame frame;
    frame.coordWidth = 640;
    frame.coordHeight = 424;
    frame.afWidth = 64;
    frame.afHeight = 42;
    frame.afCenterX = 320;
    frame.afCenterY = 212;
    // The centre (320, 212) becomes (360, 240). The width 64 becomes 72, so 36 to each side; the
    // height 42 becomes 47.5 and 23 whole pixels go to each side, which gives 217 and 263.
    EXPECT_EQ(kvo_nikon::AfFrame(frame), QRect(QPoint(324, 217), QPoint(396, 263)));
    // The coordinate size is what the scaling divides by, so zero and negative sizes have to give
    // no frame at all.
    for (const QSize size : {QSize(0, 424), QSize(640, 0), QSize(-1, 5)}) {
        frame.coordWidth = size.width();
        frame.coordHeight = size.height();
        EXPECT_FALSE(kvo_nikon::AfFrame(frame)) << size.width() << "x" << size.height();
    }
    EXPECT_FALSE(kvo_nikon::UsableJpeg(QByteArray()));
    EXPECT_TRUE(kvo_nikon::UsableJpeg(QByteArray("\xFF\xD8", 2)));
}

// A simulated Nikon body in the folder setup, connected through the remote window and the Nikon window.
class NikonRemote : public CameraRemote {
protected:
    // The variable is changed after the base fixture has set its Canon body and before Connect
    // lists anything. Tests of this fixture therefore begin with the Nikon body connected.
    void SetUp() override
    {
        CameraRemote::SetUp();
        qputenv("ZOETRIX_STILL_CAMERAS", "Nikon D90=nikon:testsrc2=size=300x200:rate=25");
        Connect();
        f_nikon->Button1Click();
    }
    // Each body reads the control file of its own name, so Tell, which writes for "Body", would
    // not reach this one.
    void TellNikon(const QString& text)
    {
        QFile file(control + simcam::ControlFileName("Nikon D90"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
    }
    // Chooses text in list as a person would.
    static void Choose(QComboBox* list, const QString& text)
    {
        const int at = list->findText(text);
        ASSERT_GE(at, 0) << S(text);
        list->setCurrentIndex(at);
        // setCurrentIndex alone does not send activated, so the signal is emitted by hand and the
        // window reacts as it would to a click.
        Q_EMIT list->activated(at);
    }
};

// Each row gives a list, the text it starts with, a choice and the code the body must hold after
// it. For the aperture "5.6" is shown, "8" is chosen and 0x38 is read back.
TEST_F(NikonRemote, TheListsHoldTheBodysValuesAndAChoiceReachesTheBody)
{
    ASSERT_EQ(model::captureSetup().CameraSDK(), 2);
    ASSERT_TRUE(f_nikon->Body);
    EXPECT_EQ(S(f_nikon->l_nkcam->text()), "Nikon Nikon D90");
    struct Case {
        QComboBox* list;
        quint32 id;
        const char* shown;
        const char* chosen;
        qint64 code;
    };
    const Case cases[] = {{f_nikon->cb_av, stillcam::kAv, "5.6", "8", 0x38},
                          {f_nikon->cb_tv, stillcam::kTv, "1/30", "1/60", 0x68},
                          {f_nikon->cb_iso, stillcam::kIsoSpeed, "100", "200", 0x50},
                          {f_nikon->cb_wb, stillcam::kWhiteBalance, "Auto", "Daylight", 1},
                          {f_nikon->cb_mode, stillcam::kAEModeSelect, "M", "Av", 2},
                          {f_nikon->cb_AF, stillcam::kAFMode, "Auto (One-shot)", "Manual", 3},
                          {f_nikon->cb_imq, stillcam::kImageQuality, "Large Fine", "Small Fine", 0x213FF0F}};
    for (const Case& c : cases) {
        EXPECT_TRUE(c.list->isEnabled()) << c.shown;
        EXPECT_EQ(S(c.list->currentText()), c.shown);
        Choose(c.list, c.chosen);
        EXPECT_EQ(RawValue(c.id), c.code) << c.chosen;
        EXPECT_EQ(S(c.list->currentText()), c.chosen) << "the list reads the body again";
    }
    EXPECT_EQ(f_nikon->cb_av->count(), 19) << "the body's allowed apertures";
    EXPECT_EQ(f_nikon->cb_wb->count(), camcodes::WhiteBalances().size()) << "a body listing none: the whole table";
    // The body offers a combined quality, but the list leaves it out, and five entries remain.
    EXPECT_EQ(S(f_nikon->cb_imq->findText("RAW + Large Fine") < 0 ? "dropped" : "kept"), "dropped");
    EXPECT_EQ(f_nikon->cb_imq->count(), 5);
    EXPECT_FALSE(f_nikon->cb_ims->isEnabled()) << "no image size setting on this body";
    ASSERT_TRUE(Until([] { return f_camRemote->AvComboBox->currentText() == "8"; }))
        << "the remote window follows the body's change";
}

TEST_F(NikonRemote, ARefusedValueIsReportedAndTheListShowsTheBodysValue)
{
    // Both refusals go into one text because a second call would replace the first: Av 11 and a
    // live-view zoom of 10.
    TellNikon("refuse 0x405 0x40\nrefuse 0x507 10\n");
    Responder().SetAnswer("The camera did not take 11.", myDialogs::mbOK);
    Responder().SetAnswer("The camera did not take 10x.", myDialogs::mbOK);
    Choose(f_nikon->cb_av, "11");
    EXPECT_TRUE(AskedTexts().join("|").contains("The camera did not take 11.")) << S(AskedTexts().join("|"));
    // 0x30 is the 5.6 from before, so neither the body nor the list has moved.
    EXPECT_EQ(RawValue(stillcam::kAv), 0x30);
    EXPECT_EQ(S(f_nikon->cb_av->currentText()), "5.6");

    f_nikon->SetLiveViewZoom(true);
    EXPECT_TRUE(AskedTexts().join("|").contains("The camera did not take 10x."));
    EXPECT_EQ(S(f_nikon->cb_zoom->currentText()), "1x") << "the zoom list keeps the body's step";
}

TEST_F(NikonRemote, TheZoomListFollowsTheLiveViewZoomAndReachesTheBody)
{
    // The zoom is read from a live-view frame of the body, past the Nikon window; -1 means no body
    // or no frame.
    const auto bodyZoom = [] {
        stillcam::EvfFrame frame;
        const stillcam::CameraList bodies = stillcam::ListCameras();
        return !bodies.empty() && bodies[0]->DownloadEvfImage(frame) == stillcam::Ok ? frame.zoom : -1;
    };
    EXPECT_EQ(S(f_nikon->cb_zoom->currentText()), "1x");
    f_nikon->SetLiveViewZoom(true);
    EXPECT_EQ(S(f_nikon->cb_zoom->currentText()), "10x");
    EXPECT_EQ(bodyZoom(), 10);
    f_nikon->ReadSettings();
    EXPECT_EQ(S(f_nikon->cb_zoom->currentText()), "10x") << "a new reading keeps the step taken";
    f_nikon->SetLiveViewZoom(false);
    EXPECT_EQ(bodyZoom(), 1);
}

// The remote window's release has to undo the zoom through the Nikon window, so the remote's box,
// the body and the Nikon list are all checked afterwards.
TEST_F(NikonRemote, AReleaseSwitchesTheZoomOffThroughTheNikonWindow)
{
    const auto bodyZoom = [] {
        stillcam::EvfFrame frame;
        const stillcam::CameraList bodies = stillcam::ListCameras();
        return !bodies.empty() && bodies[0]->DownloadEvfImage(frame) == stillcam::Ok ? frame.zoom : -1;
    };
    model::live().SetDslrSource(true);
    f_camRemote->ToggleEVFZoom();
    ASSERT_EQ(bodyZoom(), 10);
    f_camRemote->cb_all->setChecked(false);
    f_camRemote->SpeedButton2Click();
    EXPECT_FALSE(f_camRemote->cb_showzoom->isChecked());
    EXPECT_EQ(bodyZoom(), 1);
    EXPECT_EQ(S(f_nikon->cb_zoom->currentText()), "1x");
    model::live().SetDslrSource(false);
}

// Four ways by which the Nikon window can notice that the body is gone: a change, the poll, a
// focus move and a new reading. Each must clean up in the same way, so each case connects again
// first.
TEST_F(NikonRemote, ABodyThatVanishesEmptiesTheListsAndIsReportedLost)
{
    struct Case {
        const char* trigger;
        std::function<void()> act;
    };
    const Case cases[] = {{"a change", [] { Choose(f_nikon->cb_tv, "1/60"); }},
                          {"the poll", [] { f_nikon->t_srcEventTimer(); }},
                          {"a focus move", [] { f_nikon->Button3->click(); }},
                          {"a new reading", [] { f_nikon->ReadSettings(); }}};
    for (const Case& c : cases) {
        TellNikon("");
        // An index beyond the end of the list, so CurrentCamera points at no listed body when the
        // reconnect begins.
        f_camRemote->CurrentCamera = 100;
        Connect();
        f_nikon->Button1Click();
        ASSERT_TRUE(f_nikon->Body) << c.trigger;
        ASSERT_GT(f_nikon->cb_av->count(), 0);
        // Told only after the window holds the body and has filled its lists; otherwise the checks
        // below would pass without any cleaning up.
        TellNikon("vanish\n");
        c.act();
        EXPECT_FALSE(f_nikon->Body) << c.trigger;
        EXPECT_EQ(S(f_nikon->GetCameraName()), "") << c.trigger;
        EXPECT_EQ(f_nikon->cb_av->count(), 0) << c.trigger;
        EXPECT_FALSE(f_nikon->cb_av->isEnabled()) << c.trigger;
        // The poll must stop as well, or it would go on asking a body that is no longer there.
        EXPECT_FALSE(f_nikon->t_srcEvent->isActive()) << c.trigger;
        EXPECT_EQ(S(f_properties->l_propCurrCam->text()), "-") << c.trigger << ": the remote window is told";
    }
}

TEST_F(NikonRemote, ATransferredPictureIsNamedAndTheListsReadAgain)
{
    // Emptied by hand, so that "5.6" can come back only by reading the body again after the
    // transfer.
    f_nikon->cb_av->clear();
    Form1->GrabFrame1Click();
    ASSERT_TRUE(Until([] { return !f_nikon->TransferredName.isEmpty(); })) << S(AskedTexts().join(" / "));
    EXPECT_TRUE(f_nikon->TransferredName.endsWith("DSC_0001.JPG", Qt::CaseInsensitive)) << S(f_nikon->TransferredName);
    EXPECT_EQ(S(f_nikon->cb_av->currentText()), "5.6");
    EXPECT_FALSE(model::captureSetup().DSLRShotPending());
}

TEST_F(NikonRemote, ImageSizeAndLiveViewAFListTheBodysValuesAndSendAChoice)
{
    // Makes the body offer image size and live-view AF, which it lacks by default. The other tests
    // see these two lists disabled or empty.
    TellNikon("offer 0x110\noffer 0x50E\n");
    f_nikon->ReadSettings();
    ASSERT_TRUE(f_nikon->Body);
    EXPECT_TRUE(f_nikon->cb_ims->isEnabled());
    EXPECT_EQ(f_nikon->cb_ims->count(), 3);
    EXPECT_EQ(S(f_nikon->cb_ims->currentText()), "4288x2848");
    EXPECT_TRUE(f_nikon->cb_lvaf->isEnabled());
    EXPECT_EQ(f_nikon->cb_lvaf->count(), 3) << "the body's own modes, not the whole table";
    EXPECT_EQ(S(f_nikon->cb_lvaf->currentText()), "Normal-area AF") << "the last mode is shown";
    // The list shows its last entry while the body stays at 1. That is display alone, so no code
    // may be sent for it.
    EXPECT_EQ(RawValue(stillcam::kEvfAFMode), 1) << "showing the last mode sends nothing";

    Choose(f_nikon->cb_ims, "2144x1424");
    // The size code holds the width in the upper and the height in the lower 16 bits: 2144 x 1424
    // is 0x08600590.
    EXPECT_EQ(RawValue(stillcam::kImageSize), (2144 << 16) | 1424);
    EXPECT_EQ(S(f_nikon->cb_ims->currentText()), "2144x1424") << "the list reads the body again";
    Choose(f_nikon->cb_lvaf, "Face-priority AF");
    EXPECT_EQ(RawValue(stillcam::kEvfAFMode), 0);

    struct Refusal {
        const char* rule;
        QComboBox* list;
        const char* chosen;
        quint32 id;
        qint64 kept;
        const char* shown;  // after the refusal: the body's value, or the last mode for the live-view AF
    };
    // After a refusal the two lists behave differently. Image size goes back to the 2144x1424 the
    // body kept, while live-view AF shows its last mode again although the body holds 0. The
    // refused size 0x0C900858 is 3216 (0xC90) by 2136 (0x858).
    const Refusal refusals[] = {
        {"refuse 0x110 0x0C900858", f_nikon->cb_ims, "3216x2136", stillcam::kImageSize, (2144 << 16) | 1424,
         "2144x1424"},
        {"refuse 0x50E 1", f_nikon->cb_lvaf, "Wide-area AF", stillcam::kEvfAFMode, 0, "Normal-area AF"}};
    for (const Refusal& r : refusals) {
        // The offers are repeated because the file is written anew; with the refusal alone the
        // body would no longer have these settings.
        TellNikon(QString("offer 0x110\noffer 0x50E\n") + r.rule + "\n");
        const QString asked = QString("The camera did not take ") + r.chosen + ".";
        Responder().SetAnswer(asked, myDialogs::mbOK);
        Choose(r.list, r.chosen);
        EXPECT_TRUE(AskedTexts().join("|").contains(asked)) << r.rule;
        EXPECT_EQ(RawValue(r.id), r.kept) << r.rule;
        EXPECT_EQ(S(r.list->currentText()), r.shown) << r.rule;
    }

    // Takes the offers back. The next reading has to empty and disable both lists and yet keep the
    // body.
    TellNikon("");
    f_nikon->ReadSettings();
    for (QComboBox* list : {f_nikon->cb_ims, f_nikon->cb_lvaf}) {
        EXPECT_EQ(list->count(), 0) << S(list->objectName()) << ": a body without the setting";
        EXPECT_FALSE(list->isEnabled()) << S(list->objectName());
    }
    EXPECT_TRUE(f_nikon->Body) << "a missing setting is no lost body";
}

// Follows the flag NikonAcquired: a transferred picture sets it and the poll takes it. Only when a
// release is waiting and the flag is not set does the poll count in the caption, which then reads
// "200".
TEST_F(NikonRemote, AnAnnouncedPictureCountsInTheCaptionAndAWaitingReleaseCountsNoItem)
{
    f_nikon->t_srcEvent->stop();  // the test runs each poll itself
    Form1->GrabFrame1Click();
    ASSERT_TRUE(Until([] { return !f_nikon->TransferredName.isEmpty(); })) << S(AskedTexts().join(" / "));
    EXPECT_EQ(S(f_nikon->windowTitle()), "20") << "the picture was announced";
    EXPECT_TRUE(kvo_nikon::NikonAcquired);
    f_nikon->t_srcEventTimer();
    EXPECT_FALSE(kvo_nikon::NikonAcquired) << "the poll takes it";
    EXPECT_EQ(S(f_nikon->windowTitle()), "20") << "nothing waited for: no count";

    // A release still waiting for its picture: the poll finds none and counts.
    model::captureSetup().SetDSLRShotPending(true);
    f_nikon->t_srcEventTimer();
    EXPECT_EQ(S(f_nikon->windowTitle()), "200");
    EXPECT_TRUE(f_nikon->Body) << "the body still answers";

    // A picture announced during the count is the one the poll then takes.
    kvo_nikon::NikonAcquired = true;
    f_nikon->setWindowTitle("x");
    // With 0 the count runs even though the flag is already set, and its end clears the flag. With
    // 1, below, nothing is counted and the caption "x" stays.
    f_nikon->NoItem(0);
    EXPECT_FALSE(kvo_nikon::NikonAcquired);
    EXPECT_EQ(S(f_nikon->windowTitle()), "200");
    f_nikon->setWindowTitle("x");
    f_nikon->NoItem(1);
    EXPECT_EQ(S(f_nikon->windowTitle()), "x") << "a set flag: nothing to count";
    // Put back so that teardown does not find a release that still waits for its picture.
    model::captureSetup().SetDSLRShotPending(false);
}

TEST_F(NikonRemote, ThePollWaitsForTheCaptionCountAndAPictureAnnouncedDuringItIsTakenAtItsEnd)
{
    f_nikon->t_srcEvent->stop();  // the test runs each poll itself
    // In real time the count is still running when NoItem returns, which is the only moment when a
    // poll can fall into it.
    platform::SetDelayScale(1);
    bool counted = false;
    f_nikon->NoItem(0, [&counted] { counted = true; });
    EXPECT_FALSE(counted) << "the count goes on from the event loop";
    EXPECT_TRUE(model::busy().StepRunning()) << "what arrives meanwhile waits for the count";
    kvo_nikon::NikonAcquired = true;  // announced while counting
    // The poll comes while the count's step is running. It has to leave the flag alone, or the
    // picture would be taken twice, by the poll and by the end of the count.
    f_nikon->t_srcEventTimer();
    EXPECT_TRUE(kvo_nikon::NikonAcquired) << "the poll leaves the picture to the count";
    ASSERT_TRUE(Until([&counted] { return counted; }));
    // Back to no waiting once the count has ended; until then the real time is needed.
    platform::SetDelayScale(0);
    EXPECT_FALSE(kvo_nikon::NikonAcquired) << "the count's end takes it";
    EXPECT_EQ(S(f_nikon->windowTitle()), "200");
}

// The remote window's items of a list, for comparing with the Nikon window's.
QStringList Items(const QComboBox* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    return items;
}

// For a Nikon body the remote's Av, Tv and ISO lists copy the Nikon window's, and a choice in them
// is passed to that window. Quality and mode have lists of their own only on the Canon path.
TEST_F(NikonRemote, TheRemoteListsMirrorTheNikonWindowAndAChoiceGoesThroughIt)
{
    ASSERT_EQ(model::captureSetup().CameraSDK(), 2);
    for (const auto& [remote, nikon] : {std::pair{f_camRemote->AvComboBox, f_nikon->cb_av},
                                        std::pair{f_camRemote->TvComboBox, f_nikon->cb_tv},
                                        std::pair{f_camRemote->ISOComboBox, f_nikon->cb_iso}}) {
        EXPECT_EQ(Items(remote), Items(nikon)) << S(remote->objectName());
        EXPECT_EQ(remote->currentIndex(), nikon->currentIndex()) << S(remote->objectName());
    }
    EXPECT_EQ(f_camRemote->IQComboBox->count(), 0) << "a Nikon body's quality is not a list here";
    EXPECT_EQ(S(f_camRemote->l_AEMode->text()), "M");
    EXPECT_TRUE(f_camRemote->Label8->styleSheet().contains("#404040;")) << "manual: not highlighted";
    EXPECT_EQ(S(f_camRemote->lb_wb->text()), "Auto");
    EXPECT_EQ(kvo_remote::WhiteBalanceIndex, 0);
    EXPECT_TRUE(f_camRemote->Label6->styleSheet().contains("#ffff00"));
    EXPECT_EQ(S(f_camRemote->l_focusMode->text()), "Auto (One-shot)");
    EXPECT_EQ(kvo_remote::ImageQualityIndex, 0) << "Large Fine, no size list";
    EXPECT_EQ(f_camRemote->li_imgQMain->property("icon").toInt(), 10) << "the Nikon icons start at 10";
    EXPECT_EQ(S(f_properties->AvComboBox->currentText()), "5.6") << "the settings window copies the lists";

    // A choice in the remote window is the Nikon window's choice.
    f_camRemote->AvComboBox->setCurrentIndex(f_camRemote->AvComboBox->findText("8"));
    // The Nikon list is checked after the body, as it proves the choice went through the Nikon
    // window and not around it.
    f_camRemote->AvComboBoxChange();
    EXPECT_EQ(RawValue(stillcam::kAv), 0x38);
    EXPECT_EQ(S(f_nikon->cb_av->currentText()), "8");
    f_camRemote->TvComboBox->setCurrentIndex(f_camRemote->TvComboBox->findText("1/60"));
    f_camRemote->TvComboBoxChange();
    EXPECT_EQ(RawValue(stillcam::kTv), 0x68);
    f_camRemote->ISOComboBox->setCurrentIndex(f_camRemote->ISOComboBox->findText("200"));
    f_camRemote->ISOComboBoxChange();
    EXPECT_EQ(RawValue(stillcam::kIsoSpeed), 0x50);
    // The quality and mode lists are the Canon path's: nothing reaches a Nikon body through them.
    f_camRemote->AeModeComboBox->setCurrentIndex(f_camRemote->AeModeComboBox->findText("Av"));
    f_camRemote->AeModeComboBoxChange();
    // Still 3, manual: the remote's mode list said "Av", but that must not reach a Nikon body.
    EXPECT_EQ(RawValue(stillcam::kAEModeSelect), 3);

    // A list the body cannot change is disabled here too, and a Canon body's lists are enabled again.
    f_nikon->cb_iso->setEnabled(false);
    f_camRemote->RefreshCameraProperties();
    // Asked relative to the panel, so that a disabled parent further up cannot pass for the list's
    // own state.
    EXPECT_FALSE(f_camRemote->ISOComboBox->isEnabledTo(f_camRemote->Panel1));
    qputenv("ZOETRIX_STILL_CAMERAS", "Body=canon:testsrc2=size=400x300:rate=25");
    f_camRemote->CurrentCamera = 100;
    Connect();
    ASSERT_EQ(model::captureSetup().CameraSDK(), 1);
    // The ISO list was disabled for the Nikon body, so the change of maker has to enable it again.
    EXPECT_TRUE(f_camRemote->ISOComboBox->isEnabledTo(f_camRemote->Panel1));
    EXPECT_EQ(f_camRemote->AvComboBox->count(), 19);
}

TEST_F(NikonRemote, AMakersModeOtherThanManualAsksForTheModeRing)
{
    for (const auto& [mode, warned] : {std::pair{0u, true}, std::pair{3u, false}}) {
        Responder().Clear();
        {
            // A session of its own, closed at the end of the block, changes the mode behind the
            // Nikon window's back.
            TAppMaster setter(nullptr, 0);
            ASSERT_EQ(setter.SetProperty(stillcam::kAEModeSelect, mode), stillcam::Ok);
        }
        // The warning goes by the mode the Nikon window has read, so it reads the body again
        // before the reconnect.
        f_nikon->ReadSettings();
        Connect();
        ASSERT_EQ(model::captureSetup().CameraSDK(), 2);
        EXPECT_EQ(AskedTexts().join("|").contains(kManualMode), warned) << "mode " << mode;
        EXPECT_EQ(f_camRemote->Label8->styleSheet().contains("#ffff00"), warned) << "mode " << mode;
    }
}

// Walks up two entries, down two and once more against the lower end: 1, 2, 1, 0, 0. The Nikon
// list, the body and the remote's label and index have to agree after each step.
TEST_F(NikonRemote, WhiteBalanceStepsWalkTheNikonList)
{
    struct Step {
        void (Tf_camRemote::*step)();
        int index;
        const char* shown;
    };
    const Step steps[] = {{&Tf_camRemote::sb_wbTopClick, 1, "Daylight"},
                          {&Tf_camRemote::sb_wbTopClick, 2, "Cloudy"},
                          {&Tf_camRemote::sb_wbBottomClick, 1, "Daylight"},
                          {&Tf_camRemote::sb_wbBottomClick, 0, "Auto"},
                          {&Tf_camRemote::sb_wbBottomClick, 0, "Auto"}};
    for (const Step& step : steps) {
        (f_camRemote->*step.step)();
        EXPECT_EQ(f_nikon->cb_wb->currentIndex(), step.index) << step.shown;
        EXPECT_EQ(RawValue(stillcam::kWhiteBalance), camcodes::WhiteBalances()[step.index].code) << step.shown;
        EXPECT_EQ(S(f_camRemote->lb_wb->text()), step.shown);
        EXPECT_EQ(kvo_remote::WhiteBalanceIndex, step.index);
        // The highlight belongs to Auto, entry 0, and has to go and come back with it.
        EXPECT_EQ(f_camRemote->Label6->styleSheet().contains("#ffff00"), step.index == 0) << step.shown;
    }
    // The list's last entry is its end; a disabled list does not move.
    const int last = f_nikon->cb_wb->count() - 1;
    // One entry before the end, then two steps up: the first reaches the last entry and the second
    // must stay there.
    f_nikon->cb_wb->setCurrentIndex(last - 1);
    f_nikon->cb_wbChange();
    f_camRemote->sb_wbTopClick();
    f_camRemote->sb_wbTopClick();
    EXPECT_EQ(f_nikon->cb_wb->currentIndex(), last);
    // Sent while the list is still enabled, so that the body holds 0 when the step on the disabled
    // list is tried.
    f_nikon->cb_wb->setCurrentIndex(0);
    f_nikon->cb_wbChange();
    f_nikon->cb_wb->setEnabled(false);
    f_camRemote->sb_wbTopClick();
    EXPECT_EQ(RawValue(stillcam::kWhiteBalance), 0) << "a disabled list sends nothing";
}

TEST_F(NikonRemote, ImageQualityWalksQualityAndSizeAsOneIndex)
{
    TellNikon("offer 0x110\n");
    f_nikon->ReadSettings();
    ASSERT_EQ(f_nikon->cb_ims->count(), 3);
    ASSERT_EQ(Items(f_nikon->cb_imq),
              QStringList({"Large Fine", "Large Normal", "Middle Fine", "Small Fine", "RAW"}));
    EXPECT_EQ(kvo_remote::ImageQualityIndex, 0);
    const quint32 large = (4288u << 16) | 2848, middle = (3216u << 16) | 2136, small = (2144u << 16) | 1424;
    // One index stands for both lists: size times 3 plus quality, using the first three qualities.
    // Index 4 is size 1 and quality 1, so the middle size with Large Normal, 0x12FF0F. Index -1 is
    // the fourth quality, 0x213FF0F, and leaves the size alone.
    struct Step {
        bool up;
        int index;
        quint32 quality, size;
    };
    // Up is one index on (the next quality, then the next size); below 0 the fourth quality, the size kept.
    const Step steps[] = {{true, 1, 0x12FF0F, large},    {true, 2, 0x113FF0F, large}, {true, 3, 0x13FF0F, middle},
                          {true, 4, 0x12FF0F, middle},   {false, 3, 0x13FF0F, middle}, {false, 2, 0x113FF0F, large},
                          {false, 1, 0x12FF0F, large},   {false, 0, 0x13FF0F, large},  {false, -1, 0x213FF0F, large},
                          {false, -1, 0x213FF0F, large}, {true, 0, 0x13FF0F, large}};
    for (const Step& step : steps) {
        if (step.up)
            f_camRemote->sb_imageTopClick();
        else
            f_camRemote->sb_imageBottomClick();
        EXPECT_EQ(kvo_remote::ImageQualityIndex, step.index);
        EXPECT_EQ(RawValue(stillcam::kImageQuality), step.quality) << "to " << step.index;
        EXPECT_EQ(RawValue(stillcam::kImageSize), step.size) << "to " << step.index;
        // Nikon icons are shifted by 10, so the index -1 shows icon 9.
        EXPECT_EQ(f_camRemote->li_imgQMain->property("icon").toInt(), step.index + 10);
    }
    // The walk ends at the smallest size's third quality.
    for (int i = 0; i < 10; ++i)
        f_camRemote->sb_imageTopClick();
    // Three sizes of three qualities end at index 8, which is 2 * 3 + 2: the small size with the
    // third quality.
    EXPECT_EQ(kvo_remote::ImageQualityIndex, 8);
    EXPECT_EQ(RawValue(stillcam::kImageQuality), 0x113FF0F);
    EXPECT_EQ(RawValue(stillcam::kImageSize), small);
}

TEST_F(NikonRemote, FocusStepsMoveTheNikonFocusRing)
{
    f_camRemote->cb_lock->setChecked(false);
    // A focus move without live view may bring up this text, so an answer is kept ready for it.
    Responder().SetAnswer("No Live View enabled", myDialogs::mbOK);
    f_camRemote->b_fFar2->click();
    EXPECT_TRUE(f_nikon->Body) << "the body takes the move";
    // A body gone since: the Nikon window finds out through the move and says the camera is lost.
    TellNikon("vanish\n");
    // The first move succeeded, so here it is the failed move itself that tells the Nikon window
    // its body has gone.
    f_camRemote->b_fNear1->click();
    EXPECT_FALSE(f_nikon->Body);
    EXPECT_EQ(S(f_properties->l_propCurrCam->text()), "-");
}

TEST_F(NikonRemote, ATestShotsWhiteBalanceIsChosenInTheNikonList)
{
    const QString shots = testkit::MakeFolder(model::project().ProjectFolder() + "@TestShots");
    testshots::Table table;
    table.captions = testshots::Captions();
    table.widths = testshots::Widths();
    // The saved balance is written in small letters while the Nikon list has "Cloudy", so a
    // comparison by case would miss it. The cells after it are Av, Tv and ISO.
    table.rows << QStringList{"Nikon D90 #1", "walk", "2026-01-01 10:00:00", "0", shots + "DSC_0001.JPG", "10", "0",
                              "cloudy", "8", "1/60", "200", "300 x 200", "0", "0"};
    // Runs parallel to the rows, one image entry for each.
    table.images << -1;
    text_file::Save(shots + "testshots.inf", testshots::Write(table));
    f_camRemote->LoadTestShots();
    // The settings to apply come from the selected row, so the row is selected first; without a
    // selection the command only asks for one.
    f_camRemote->kvo_ts->selectRow(0);
    Responder().SetAnswer("Are you sure to apply camera settings?", myDialogs::mbYes);
    f_camRemote->b_applySetsClick();
    EXPECT_EQ(RawValue(stillcam::kWhiteBalance), 2) << "the Nikon list's entry of that name, in any case";
    EXPECT_EQ(S(f_camRemote->lb_wb->text()), "Cloudy");
    EXPECT_EQ(RawValue(stillcam::kAv), 0x38);
    EXPECT_EQ(RawValue(stillcam::kTv), 0x68);
    EXPECT_EQ(RawValue(stillcam::kIsoSpeed), 0x50);
}

TEST_F(CameraRemote, ASimulatedNikonBodyIsListedAsANikonWhateverItsName)
{
    // The maker is set apart from the name: "Studio" says nothing of a Nikon, and the list has to
    // put the maker in front. The second body shows that the numbers follow the place in the list
    // and that a Canon name stays as it is.
    qputenv("ZOETRIX_STILL_CAMERAS", "Studio=nikon:testsrc2=size=300x200:rate=25;Other=canon:testsrc2=size=64x48");
    Connect();
    ASSERT_EQ(f_camRemote->lb_canons->count(), 2);
    EXPECT_EQ(S(f_camRemote->lb_canons->item(0)->text()), "Nikon Studio #1");
    EXPECT_EQ(S(f_camRemote->lb_canons->item(1)->text()), "Other #2");
    EXPECT_EQ(model::captureSetup().CameraSDK(), 2);
    ASSERT_TRUE(f_nikon->Body) << "the enumeration connects the Nikon window";
    EXPECT_EQ(S(f_nikon->GetCameraName()), "Nikon Nikon Studio");
    EXPECT_EQ(S(f_camRemote->AvComboBox->currentText()), "5.6");
}

TEST(NikonSettings, FocusMovesAndOfferedQualitiesMapAsTheWindowNeeds)
{
    struct Move {
        int direction, steps;
        quint32 code;
    };
    // The code is the number of steps, held between 1 and 3, with 0x8000 added for direction 1. So
    // 9 steps become 3, and 0 steps in direction 1 become 0x8001.
    for (const Move m : {Move{0, 1, 1}, Move{0, 3, 3}, Move{1, 1, 0x8001}, Move{1, 2, 0x8002}, Move{1, 3, 0x8003},
                         Move{0, 9, 3}, Move{1, 0, 0x8001}})
        EXPECT_EQ(kvo_nikon::FocusDrive(m.direction, m.steps), m.code) << m.direction << "/" << m.steps;

    kvo_nikon::Setting quality;
    // Of these five, "Large Fine" and "Small" remain, with their codes 2 and 4. Texts and codes
    // have to be dropped together, or a choice would send another entry's code.
    quality.items = {"RAW + Large", "Large Fine", "TIFF (RGB)", "Small", "rgb raw"};
    quality.codes = {1, 2, 3, 4, 5};
    quality.enabled = true;
    // The selected index moves with its entry: 3, "Small", becomes 1. An index whose entry was
    // dropped becomes -1, so nothing is shown as selected.
    for (const auto& [index, kept] : std::vector<std::pair<int, int>>{{1, 0}, {3, 1}, {0, -1}, {2, -1}}) {
        quality.index = index;
        const kvo_nikon::Setting offered = kvo_nikon::WithoutCombinedQualities(quality);
        EXPECT_EQ(offered.items, QStringList({"Large Fine", "Small"}));
        EXPECT_EQ(offered.codes, QVector<quint32>({2, 4}));
        EXPECT_EQ(offered.index, kept) << "from " << index;
        EXPECT_TRUE(offered.enabled);
    }
    quality.items = {"RAW + Large"};
    quality.codes = {1};
    EXPECT_FALSE(kvo_nikon::WithoutCombinedQualities(quality).enabled) << "nothing left to choose";
}

// --- test shots

class TestShots : public CameraRemote {
protected:
    // One folder inside the project, where test shots belong, and one beside it, to show what must
    // not be touched. Connecting is again left to the tests that need a body.
    void SetUp() override
    {
        CameraRemote::SetUp();
        shots = testkit::MakeFolder(model::project().ProjectFolder() + "@TestShots");
        outside = testkit::MakeFolder(testkit::TestFolder() + "elsewhere");
    }
    // The list file with one row per picture name, its path column as given.
    void WriteList(const QList<std::pair<QString, QString>>& rows)  // path column, white balance
    {
        testshots::Table table;
        table.captions = testshots::Captions();
        table.widths = testshots::Widths();
        for (const auto& [path, wb] : rows) {
            // The Tv "1/9999" is one that the body's list does not have. The test that applies a
            // shot relies on this.
            table.rows << QStringList{"Body #1", "walk", "2026-01-01 10:00:00", "0", path, "1", "0", wb, "8",
                                      "1/9999", "100", "400 x 300", "0", "0"};
            table.images << -1;
        }
        text_file::Save(shots + "testshots.inf", testshots::Write(table));
    }
    // One plain colour, so that a single pixel is enough to tell which picture is shown.
    void Picture(const QString& path, QColor colour)
    {
        QImage picture(180, 120, QImage::Format_RGB32);
        picture.fill(colour);
        testkit::WritePicture(path, picture);
    }
    QString shots, outside;
};

// The same two files lie inside and outside the project, and the list names the outside one.
// Deleting has to go by file name within the project's folder, so the inner pair goes and the
// outer pair stays.
TEST_F(TestShots, DeleteRemovesOnlyTheShotsOwnFilesInsideTheProject)
{
    Picture(shots + "IMG_0001.jpg", Qt::white);
    Picture(shots + "T_IMG_0001.bmp", Qt::white);
    Picture(outside + "IMG_0001.jpg", Qt::white);
    Picture(outside + "T_IMG_0001.bmp", Qt::white);
    WriteList({{outside + "IMG_0001.jpg", "Daylight"}});
    f_camRemote->LoadTestShots();
    ASSERT_EQ(f_camRemote->kvo_ts->rowCount(), 1);

    Responder().SetAnswer("Select preview image first.", myDialogs::mbOK);
    // No row is selected yet, so this click may do no more than ask for one.
    f_camRemote->Deleteselected1Click();
    EXPECT_TRUE(AskedTexts().join("|").contains("Select preview image first."));
    EXPECT_TRUE(QFile::exists(shots + "IMG_0001.jpg"));

    f_camRemote->kvo_ts->selectRow(0);
    Responder().SetAnswer("Are you sure you want delete seleted item?", myDialogs::mbNo);
    f_camRemote->Deleteselected1Click();
    EXPECT_EQ(f_camRemote->kvo_ts->rowCount(), 1) << "No keeps the shot";
    // Replaces the No from before, so the same question now lets the deletion through.
    Responder().SetAnswer("Are you sure you want delete seleted item?", myDialogs::mbYes);
    f_camRemote->Deleteselected1Click();
    EXPECT_EQ(f_camRemote->kvo_ts->rowCount(), 0);
    EXPECT_FALSE(QFile::exists(shots + "IMG_0001.jpg"));
    EXPECT_FALSE(QFile::exists(shots + "T_IMG_0001.bmp"));
    EXPECT_TRUE(QFile::exists(outside + "IMG_0001.jpg")) << "a path in the list never reaches outside the project";
    EXPECT_TRUE(QFile::exists(outside + "T_IMG_0001.bmp"));
    // The first line of the list file; the number after the comma is the count of rows, now 0.
    EXPECT_EQ(S(QString::fromUtf8(testkit::ReadFile(shots + "testshots.inf")).split("\r\n").value(0)), "15,0");
    EXPECT_EQ(f_camRemote->TestShotStrip.pixel(0, 0), qRgb(0, 0, 0)) << "no rows: a black strip";

    Responder().SetAnswer("No preview images.", myDialogs::mbOK);
    f_camRemote->Deleteselected1Click();
    EXPECT_TRUE(AskedTexts().join("|").contains("No preview images."));
}

// A list that does not read is not dropped without a word, nor written over by the next save: it is kept
// aside, and the user is told where.
TEST_F(TestShots, ADamagedListIsKeptAsideAndSaid)
{
    // The head promises 99999999 rows and one follows, so the list cannot be read as it says.
    const QByteArray damaged = "15,99999999\r\n0,1,0,Body\r\n";
    testkit::WriteFile(shots + "testshots.inf", damaged);
    // Built by the same function as the dialog's text, so that the answer fits the message word
    // for word.
    const QString told = testshots::UnreadText(shots + "testshots.inf", true);
    Responder().SetAnswer(told, myDialogs::mbOK);
    f_camRemote->LoadTestShots();
    EXPECT_EQ(AskedTexts(), QStringList{told});
    EXPECT_EQ(f_camRemote->kvo_ts->rowCount(), 0);
    EXPECT_EQ(testkit::ReadFile(shots + "testshots.inf.bad"), damaged);
    f_camRemote->SaveTestShots();
    EXPECT_EQ(testkit::ReadFile(shots + "testshots.inf.bad"), damaged) << "the next save writes a list of its own";
    EXPECT_TRUE(QFile::exists(shots + "testshots.inf"));
}

TEST_F(TestShots, ARowIsFoundByItsNameAndShowsItsValuesAndHistogram)
{
    Picture(shots + "T_IMG_0002.bmp", Qt::white);
    // A path from another place: only its file name is used, and the picture is looked for in this
    // project's folder.
    WriteList({{"C:\\Old Project\\@TestShots\\IMG_0002.jpg", "Daylight"}});
    f_camRemote->LoadTestShots();
    ASSERT_EQ(f_camRemote->kvo_ts->rowCount(), 1);
    EXPECT_EQ(S(f_camRemote->TestShotPath(0)), S(shots + "IMG_0002.jpg"));
    f_camRemote->kvo_ts->selectRow(0);
    EXPECT_EQ(S(f_camRemote->l_wb->text()), "Daylight");
    EXPECT_EQ(S(f_camRemote->l_av->text()), "8");
    EXPECT_EQ(S(f_camRemote->l_tv->text()), "1/9999");
    EXPECT_EQ(S(f_camRemote->l_size->text()), "400 x 300");
    EXPECT_EQ(f_camRemote->li_testQmain->property("icon").toInt(), 1);
    // The middle of the 180 x 120 thumbnail.
    EXPECT_EQ(f_camRemote->i32_thumb.pixel(90, 60), qRgb(255, 255, 255)) << "its own thumbnail";
    const QImage& h = f_camRemote->Histogram;
    ASSERT_EQ(h.size(), QSize(256, 200));
    // The histogram has one column for each level, 0 to 255. A white picture fills column 255 to
    // near the top, drawn in 192 grey, and leaves column 128 at the background's 47.
    EXPECT_EQ(h.pixel(255, 5), qRgb(192, 192, 192)) << "every pixel is white: level 255 is full";
    EXPECT_EQ(h.pixel(128, 100), qRgb(47, 47, 47)) << "nothing at mid grey";
}

// The shot has Av 8, which the body offers, a balance outside the first twelve and a Tv missing
// from the list. Only what the body can take may be sent, and the rest must leave its settings as
// they were.
TEST_F(TestShots, ApplyCopiesTheMatchingSettingsAndSkipsWhatTheCameraLacks)
{
    Connect();
    Responder().SetAnswer("No preview images.", myDialogs::mbOK);
    f_camRemote->b_applySetsClick();
    EXPECT_TRUE(AskedTexts().join("|").contains("No preview images."));

    WriteList({{shots + "IMG_0003.jpg", "Flash"}});
    f_camRemote->LoadTestShots();
    f_camRemote->l_wb->setText("-");
    Responder().SetAnswer("Select preview image first.", myDialogs::mbOK);
    f_camRemote->b_applySetsClick();
    EXPECT_TRUE(AskedTexts().join("|").contains("Select preview image first."));

    f_camRemote->kvo_ts->selectRow(0);
    // Kept from before the click, since "unchanged" is what has to be shown for these two.
    const qint64 wb = RawValue(stillcam::kWhiteBalance), tv = RawValue(stillcam::kTv);
    int tvChanges = 0;
    // Counts moves of the list, so that a change which was undone again would also be noticed.
    QObject::connect(f_camRemote->TvComboBox, &QComboBox::currentIndexChanged, [&tvChanges] { ++tvChanges; });
    Responder().SetAnswer("Are you sure to apply camera settings?", myDialogs::mbYes);
    f_camRemote->b_applySetsClick();
    EXPECT_EQ(RawValue(stillcam::kAv), 0x38) << "Av 8 reaches the body";
    EXPECT_EQ(RawValue(stillcam::kWhiteBalance), wb) << "Flash is not among the first twelve balances";
    EXPECT_EQ(RawValue(stillcam::kTv), tv) << "a Tv the body's list lacks changes nothing";
    EXPECT_EQ(tvChanges, 0);
}

// The strip's row r, as the window now lays it out: its middle.
int StripRowMiddle(int r)
{
    // Measured from the first row, so the list must hold at least one. With rows 20 high and a
    // header of 24, row 2 has its middle at 24 + 7 + 40 + 10 = 81.
    const int rowHeight = f_camRemote->kvo_ts->visualItemRect(f_camRemote->kvo_ts->topLevelItem(0)).height();
    return f_camRemote->kvo_ts->header()->height() + 7 + r * rowHeight + rowHeight / 2;
}

void OnStrip(QEvent::Type type, int y)
{
    const QPointF at(20, y);
    // Sent straight to the strip's widget, so the handler has run by the time sendEvent returns.
    QMouseEvent event(type, at, f_camRemote->i32_ts->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f_camRemote->i32_ts, &event);
}

// Goes through the strip's two states. Normally a press selects the row under it; after a double
// click the next press also shows the picture, and then the strip is back to selecting.
TEST_F(TestShots, APressOnTheStripSelectsTheRowDrawnThereAndAfterADoubleClickShowsIt)
{
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
    const QStringList balances = {"Daylight", "Cloudy", "Shade"};
    QList<std::pair<QString, QString>> rows;
    for (int r = 0; r < 3; ++r) {
        const QString name = QString("IMG_000%1.jpg").arg(r + 1);
        Picture(shots + name, colours[r]);
        Picture(shots + testshots::ThumbnailName(name), colours[r]);
        rows << std::pair{shots + name, balances[r]};
    }
    WriteList(rows);
    f_camRemote->SmallWindow = false;  // the large window, with the list
    f_camRemote->SetWindowHeight();
    f_camRemote->show();
    QCoreApplication::processEvents();
    f_camRemote->LoadTestShots();
    ASSERT_EQ(f_camRemote->kvo_ts->rowCount(), 3);
    TWatchFolder* folder = model::captureSetup().WatchFolders(model::streams().CurrentFolderStream());
    // Emptied as a marker: while it stays null, no test shot has been shown.
    folder->Image32 = QImage();

    // In an order that changes the row with each press. It ends on row 1, which the press below
    // the last row then has to leave selected.
    for (const int r : {2, 0, 1}) {
        const int y = StripRowMiddle(r);
        // Checks the drawn strip before pressing, so that a wrong height in StripRowMiddle is not
        // taken for a fault in the selection.
        ASSERT_EQ(f_camRemote->TestShotStrip.pixel(30, y), colours[r].rgb()) << "row " << r << " is drawn at " << y;
        OnStrip(QEvent::MouseButtonPress, y);
        OnStrip(QEvent::MouseButtonRelease, y);
        EXPECT_EQ(f_camRemote->kvo_ts->selectedIndex(), r);
        EXPECT_EQ(S(f_camRemote->l_wb->text()), S(balances[r])) << "the row is shown beside the list";
    }
    OnStrip(QEvent::MouseButtonPress, StripRowMiddle(3));
    EXPECT_EQ(f_camRemote->kvo_ts->selectedIndex(), 1) << "below the last row nothing changes";
    EXPECT_TRUE(folder->Image32.isNull()) << "a press only selects";

    // A double click arms the strip: the next press shows its row's picture, once.
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                    QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease})
        OnStrip(type, StripRowMiddle(0));
    // The double click itself shows nothing yet; it just arms the strip.
    EXPECT_TRUE(folder->Image32.isNull());
    OnStrip(QEvent::MouseButtonPress, StripRowMiddle(2));
    // The pictures are JPEG: blue within a few levels.
    const auto blue = [folder] {
        const QRgb shown = folder->Image32.pixel(90, 60);
        return qBlue(shown) > 240 && qRed(shown) < 16 && qGreen(shown) < 16;
    };
    ASSERT_FALSE(folder->Image32.isNull());
    EXPECT_TRUE(blue());
    // Pressed on row 1, whose picture is green: the selection follows, while the shown picture
    // stays the blue one of row 2.
    OnStrip(QEvent::MouseButtonPress, StripRowMiddle(1));
    EXPECT_EQ(f_camRemote->kvo_ts->selectedIndex(), 1);
    EXPECT_TRUE(blue()) << "the next press only selects again";
    f_camRemote->hide();
}

TEST_F(TestShots, ClosingTheWindowSavesTheList)
{
    WriteList({{shots + "IMG_0001.jpg", "Shade"}, {shots + "IMG_0002.jpg", "Cloudy"}});
    f_camRemote->LoadTestShots();
    f_camRemote->show();
    // Column 7 is the white balance, so "Cloudy" moves ahead of "Shade", the reverse of the order
    // in the file.
    f_camRemote->SortTestShots(7);
    f_camRemote->kvo_ts->setColumnWidth(1, 77);
    f_camRemote->close();
    // Read back from the disk, since the question is what closing wrote and not what the window
    // still holds.
    const auto file = text_file::Read(shots + "testshots.inf");
    ASSERT_TRUE(file.ok);
    const std::optional<testshots::Table> saved = testshots::Read(file.lines);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->widths.value(1), 77);
    ASSERT_EQ(saved->rows.size(), 2);
    EXPECT_EQ(S(saved->rows[0].value(7)), "Cloudy") << "in the order the list shows";
    EXPECT_EQ(S(saved->rows[1].value(7)), "Shade");
}

// The row has to keep the Av at the moment of the shot, while the label beside the list shows the
// Av as it stands after the shot's wait. For the two to differ, the list is moved in between.
TEST_F(TestShots, ATestShotListsItsSettingsAndShowsTheAvListAsItStandsAfterTheWait)
{
    Connect();
    const QString shotAv = f_camRemote->AvComboBox->currentText();
    // Some other entry than the one selected now: the second if the first is selected, else the
    // first.
    const int later = f_camRemote->AvComboBox->currentIndex() == 0 ? 1 : 0;
    const QString laterAv = f_camRemote->AvComboBox->itemText(later);
    ASSERT_NE(S(shotAv), S(laterAv));
    // The list moves while the shot is stored, as a message from the camera would move it.
    QObject::connect(f_camRemote->kvo_ts, &QTreeWidget::itemSelectionChanged, f_camRemote, [later] {
        // Queued, so the list moves once the event loop runs and not in the middle of the
        // selection. The connection fires a single time, so later selections do not move it again.
        QMetaObject::invokeMethod(f_camRemote->AvComboBox, [later] { f_camRemote->AvComboBox->setCurrentIndex(later); },
                                  Qt::QueuedConnection);
    }, Qt::SingleShotConnection);
    Form1->GrabDSCPreview1Click();
    // The shot's step ends after its wait.
    ASSERT_TRUE(Until([] { return f_camRemote->kvo_ts->rowCount() == 1 && !model::busy().StepRunning(); }))
        << S(AskedTexts().join(" / "));
    // Cell 8 is the row's Av column.
    EXPECT_EQ(S(f_camRemote->TestShotCell(0, 8)), S(shotAv)) << "the row keeps the Av it was shot with";
    EXPECT_EQ(S(f_camRemote->l_av->text()), S(laterAv));
    EXPECT_EQ(model::frames().SequenceFrameCount(), 0) << "a test shot is no frame";
}

}  // namespace
