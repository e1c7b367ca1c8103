/*
 * Runs grabs from start to finish, from a live test device, a watched folder or a simulated still
 * camera, and checks the stored files, the frame list, the timeline and the state left for the
 * next grab. The fixtures build on one project with an armed sequence and add the picture source.
 * Clock, free disk space, averaging frames and sound output are replaced through hooks, so those
 * tests do not depend on the machine. Pictures from a folder or camera arrive through events, so
 * such tests wait with Until before they look. The sequence has to be armed and the source set up
 * before the first grab.
 */
#include "app/forms.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "capture/cam_remote_window.h"
#include "capture/simulated_camera.h"
#include "core/jpeg_codec.h"
#include "capture/capture_window.h"
#include "capture/frame_average_window.h"
#include "capture/grab_plan.h"
#include "capture/multiple_frames_window.h"
#include "capture/time_lapse_window.h"
#include "capture/watch_folder.h"
#include "core/cue_sounds.h"
#include "core/dialog_responder.h"
#include "core/image_file_io.h"
#include "core/list_view.h"
#include "core/text_file.h"
#include "model/busy.h"
#include "model/capture_setup.h"
#include "model/display.h"
#include "model/folders.h"
#include "model/frame_list.h"
#include "model/holds.h"
#include "model/live.h"
#include "model/open_project.h"
#include "model/program_state.h"
#include "model/session.h"
#include "model/time_lapse.h"
#include "platform/delay.h"
#include "platform/single_instance.h"
#include "playback/mix_window.h"
#include "project/persistence_window.h"
#include "project/project_file.h"
#include "project/project_window.h"
#include "project/settings_window.h"
#include "tests/support/fakes.h"
#include "tests/support/fixtures.h"
#include "tests/support/open_project.h"
#include "tests/support/program_fixture.h"
#include "tests/support/walk_fixture.h"
#include "tests/support/test_env.h"
#include "timeline/xseq_list.h"
#include "timeline/xseq_window.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QLocalSocket>
#include <QListWidget>
#include <QMap>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QSlider>
#include <gtest/gtest.h>

namespace {

using myDialogs::Responder;
using testkit::AskedTexts;

std::string S(const QString& text) { return text.toStdString(); }

// The program with an open project and an armed sequence "walk" of four-digit JPEG frames.
using GrabBase = testkit::WalkFixture;

TEST_F(GrabBase, TheSequenceMultiExposureFileHoldsTheSettingsPageWithoutTheProjectLines)
{
    StartWalk();
    f_properties->cb_UseMulti->setChecked(true);
    ASSERT_TRUE(f_io->SaveSequenceExposures());
    const QString text = QString::fromUtf8(testkit::ReadFile(model::folders().CurrentSequenceFolder() + "walk.mex"));
    // The whole file is compared, so a project line that found its way in would fail the test.
    EXPECT_EQ(S(text), "[SEQUENCE]\r\n1\r\n \r\n");
}

// A test device as the live source.
class Grab : public GrabBase {
protected:
    void SetUp() override
    {
        GrabBase::SetUp();
        StartWalkWithDevice("Card=testsrc2=size=320x240:rate=25");
    }
};

TEST_F(Grab, ThreeGrabsStoreFramesOneToThreeOfTheLiveSource)
{
    for (int i = 0; i < 3; ++i) {
        // The menu command, or Enter typed in the main monitor.
        if (i == 1)
            QTest::keyClick(f_windowMIX->fi_showView, Qt::Key_Return);
        else
            Form1->MenuItem(mainmenu::id::GrabFrame1)->click();
        if (i == 0) {
            // The count of 1 is checked here and again after the third grab: later grabs must not
            // add a second line for the same sequence.
            ASSERT_EQ(f_io->m_sequences.size(), 1) << "the sequence line is written at the first grab";
            EXPECT_TRUE(f_io->m_sequences[0].contains("walk0001.jpg")) << S(f_io->m_sequences[0]);
            EXPECT_TRUE(testkit::ReadFile(model::project().ProjectFile()).contains("walk0001.jpg"));
        }
    }
    EXPECT_TRUE(AskedTexts().isEmpty()) << S(AskedTexts().join(" / "));
    EXPECT_EQ(f_io->m_sequences.size(), 1) << "and only then";
    EXPECT_EQ(testkit::FilesIn(model::folders().VideoFolders()[0]), (QStringList{"walk0001.jpg", "walk0002.jpg", "walk0003.jpg"}));
    for (const QString& file : testkit::FilesIn(model::folders().VideoFolders()[0])) {
        QImage picture;
        ASSERT_TRUE(ImageFileIO::LoadImageFile(picture, model::folders().VideoFolders()[0] + file).ok()) << S(file);
        EXPECT_EQ(picture.size(), QSize(320, 240));
        // The test card's picture is colourful, never a black frame.
        EXPECT_NE(picture.pixel(160, 60), picture.pixel(0, 0));
    }
    EXPECT_EQ(model::frames().lb_files(), (QStringList{"walk0001.jpg", "walk0002.jpg", "walk0003.jpg"}));
    EXPECT_EQ(model::frames().SequenceFrameCount(), 3);
    EXPECT_EQ(model::frames().LastFrameNumber(), 3);
    // The current frame counts from 1 and follows the newest grab, so it is 3; the play slider
    // counts from 0, and its maximum below is 2.
    EXPECT_EQ(model::frames().CurrentFrame(), 3);
    EXPECT_EQ(f_xseq->kvo_xseq->rowCount(), 3);
    EXPECT_EQ(S(f_project->lv_sequences->subItem(0, 0)), "3");
    EXPECT_EQ(f_windowMIX->sl_play->maximum(), 2);
    // The next grab depends on this flag being set again, so a grab must give it back when it
    // ends.
    EXPECT_TRUE(model::busy().GrabberReady());
    EXPECT_TRUE(model::session().LastGrabDeletable());
}

// Live pictures keep coming while a grab averages and stores: each frame the device delivers, and each
// chance the program gives them (a pump of events), brings a red one. The stored frame is still the
// average of the frames taken.
TEST_F(Grab, AnAveragedFrameIsStoredEvenWhileLivePicturesKeepComing)
{
    // The four greys have the levels 40, 80, 120 and 160, far enough apart for a missing or
    // repeated frame to shift the average visibly.
    const auto grey = [](int k) {
        QImage image(320, 240, QImage::Format_BGR888);
        image.fill(QColor(40 * k, 40 * k, 40 * k));
        return image;
    };
    // The expected colour comes from the same Averager fed with the same frames, so its rounding
    // plays no part. A plain mean would be (40 + 80 + 120 + 160) / 4 = 100.
    grabplan::Averager average(4);
    for (int k = 1; k <= 4; ++k)
        average.Add(grey(k));
    const QColor expected = average.Result().pixelColor(160, 120);
    int frames = 0, taken = 0;
    QImage red(320, 240, QImage::Format_BGR888);
    red.fill(Qt::red);
    f_averager->TakeFrame = [&red] { Form1->grabberBuffer(red); };
    // Each look reports a higher count, so the averaging finds a new frame whenever it asks.
    f_averager->FrameCount = [&frames] { return ++frames; };
    // The remainder is taken before the 1 is added, so the calls yield grey 1, 2, 3, 4 and then 1
    // again; taken also counts how many frames were read.
    f_averager->CurrentFrame = [&] { return grey(1 + taken++ % 4); };
    f_averager->cb_averager->setChecked(true);
    f_averager->rse_averLevel->setValue(4);
    // Any wait inside the grab now delivers another red picture, the worst moment for a live
    // picture to replace the averaged one.
    platform::SetWaitHook([&red] { Form1->grabberBuffer(red); });
    Form1->GrabFrame1Click();
    // The hook refers to the local picture, so it is removed before the first ASSERT, which could
    // leave the function early.
    platform::SetWaitHook({});
    ASSERT_EQ(model::frames().SequenceFrameCount(), 1) << S(AskedTexts().join(" / "));
    EXPECT_EQ(taken, 4);
    QImage stored;
    ASSERT_TRUE(ImageFileIO::LoadImageFile(stored, model::folders().VideoFolders()[0] + "walk0001.jpg").ok());
    // Two corners and the middle are compared, with 4 levels of room for JPEG loss. One red frame
    // in place of grey 160 would give, as a plain mean, about 124 red against 60 green.
    for (const QPoint at : {QPoint(0, 0), QPoint(160, 120), QPoint(319, 239)}) {
        const QColor colour = stored.pixelColor(at);
        EXPECT_NEAR(colour.red(), expected.red(), 4) << at.x() << "," << at.y();
        EXPECT_NEAR(colour.green(), expected.green(), 4) << at.x() << "," << at.y();
        EXPECT_NEAR(colour.blue(), expected.blue(), 4) << at.x() << "," << at.y();
    }
}

// A card black on its left half and white on its right.
class GrabOfBlackAndWhite : public GrabBase {
protected:
    void SetUp() override
    {
        GrabBase::SetUp();
        // The source is white and a filled box covers columns 0 to 159 with black. Both extremes
        // of exposure thus stand in one picture, with the edge at x = 160.
        StartWalkWithDevice("Card=color=c=white:size=320x240:rate=25,format=bgr24,"
                            "drawbox=x=0:y=0:w=160:h=240:color=black:t=fill,format=bgr24");
        Form1->CreateBitmaps();  // at the card's size, as selecting the live source makes them
        // The sequence line starts without a picture size; it is given the card's size so that the
        // grabs match it.
        testkit::EditCurrentSequence([](TSequence& s) {
            s.file.Width = 320;
            s.file.Height = 240;
        });
    }
    static void Click(mainmenu::MenuId item) { Form1->MenuItem(item)->click(); }
    // JPEG may pull white slightly down, so values above 240 in all three channels count as white.
    static bool White(QRgb c) { return qRed(c) > 240 && qGreen(c) > 240 && qBlue(c) > 240; }
    // The pixels of row y from x1 up to x2 that are not white.
    static int NotWhite(const QImage& picture, int y, int x1, int x2)
    {
        int count = 0;
        // Column x2 itself is left out, so a range from 164 to 300 looks at 136 pixels.
        for (int x = x1; x < x2; ++x)
            count += !White(picture.pixel(x, y));
        return count;
    }
};

TEST_F(GrabOfBlackAndWhite, TheShotPictureCarriesTheExposureWarningAndTheLipsyncLineTheFrameFileNeither)
{
    Click(mainmenu::id::Broadcast1);
    Form1->GrabFrame1Click();
    ASSERT_EQ(model::frames().SequenceFrameCount(), 1);
    ASSERT_EQ(Form1->fi_shot.size(), QSize(320, 240));
    // The mask drops the alpha byte and leaves red, green and blue: 0x3232FA is 50, 50, 250, and
    // 0xFA3232 below is 250, 50, 50.
    EXPECT_EQ(Form1->fi_shot.pixel(80, 100) & 0xFFFFFF, 0x3232FAu) << "black shown blue";
    EXPECT_EQ(Form1->fi_shot.pixel(240, 100) & 0xFFFFFF, 0xFA3232u) << "white shown red";
    QImage stored;
    ASSERT_TRUE(ImageFileIO::LoadImageFile(stored, model::folders().VideoFolders()[0] + "walk0001.jpg").ok());
    // The markings belong to the shown picture alone; in the stored frame the same two points must
    // still be black and white.
    EXPECT_LT(qGray(stored.pixel(80, 100)), 16);
    EXPECT_TRUE(White(stored.pixel(240, 100))) << "the stored frame stays white";

    // Without the warning, with the lip-sync line: the line's black ground and silver text low on the white.
    Click(mainmenu::id::off3);
    model::display().SetLipsyncInfoText("mouth A");
    Click(mainmenu::id::ShowLipsyncInfo1);
    ASSERT_TRUE(Form1->MenuItem(mainmenu::id::ShowLipsyncInfo1)->isChecked());
    Form1->GrabFrame1Click();
    ASSERT_EQ(model::frames().SequenceFrameCount(), 2);
    EXPECT_TRUE(White(Form1->fi_shot.pixel(240, 100)));
    EXPECT_LT(qGray(Form1->fi_shot.pixel(80, 100)), 16);
    // The row lies in the text line near the bottom: 240 / 20 is 12, times 18 is 216, plus 3 is
    // 219.
    const int lineRow = 240 / 20 * 18 + 3;
    // The search starts 4 pixels right of the black half, so the non-white pixels it finds come
    // from the text line and not from the edge. Row 100 is the counter-check without text.
    EXPECT_GT(NotWhite(Form1->fi_shot, lineRow, 164, 300), 0) << "the lip-sync line";
    EXPECT_EQ(NotWhite(Form1->fi_shot, 100, 164, 300), 0);
}

TEST_F(Grab, TheTimelineOnDiskNamesTheFrameBeforeTheSlowerStepsOfTheGrabRun)
{
    // Read when the frame enters the frame list, the first step after the frame files: a stop from there
    // on (undo copies, thumbnails, the project save, the cache) must find the frame in the .xsq.
    QStringList seen;
    const QMetaObject::Connection watch = QObject::connect(&model::frames(), &model::FrameList::listChanged, [&] {
        // Keeps one reading per grab, taken at the first signal. While the count is still 0 and
        // seen is empty, 0 < 1 lets the file be read; a second signal before the count rises finds
        // 1 < 1 and adds nothing.
        if (seen.size() < model::frames().SequenceFrameCount() + 1)
            seen << QString::fromUtf8(testkit::ReadFile(f_xseq->XSequenceFile()));
    });
    for (int i = 0; i < 3; ++i) {
        Form1->GrabFrame1Click();
        ASSERT_EQ(model::frames().SequenceFrameCount(), i + 1);
        ASSERT_EQ(seen.size(), i + 1);
        const QString name = QString("walk%1.jpg").arg(i + 1, 4, 10, QChar('0'));
        EXPECT_TRUE(seen[i].contains(name)) << S(seen[i]);
        // What was written early is the timeline the grab ends with.
        EXPECT_EQ(S(seen[i]), S(QString::fromUtf8(testkit::ReadFile(f_xseq->XSequenceFile()))));
    }
    // The connected lambda refers to locals of this test, which are gone before the fixture is
    // torn down, so the connection must not outlive the body.
    QObject::disconnect(watch);
    EXPECT_EQ(f_xseq->kvo_xseq->rowCount(), 3);
}

// A grab changes the frame list once, when its exposure row enters the timeline; the play slider follows it
// to the new frame.
TEST_F(Grab, EachGrabChangesTheFrameListOnce)
{
    int changes = 0;
    const QMetaObject::Connection watch =
        QObject::connect(&model::frames(), &model::FrameList::listChanged, [&] { ++changes; });
    for (int i = 1; i <= 3; ++i) {
        // Counting starts afresh for each grab, so two changes in one grab cannot be hidden by
        // none in another.
        changes = 0;
        Form1->GrabFrame1Click();
        ASSERT_EQ(model::frames().SequenceFrameCount(), i);
        EXPECT_EQ(changes, 1) << i;
        // The slider counts from 0, so after grab i it stands at i - 1.
        EXPECT_EQ(f_windowMIX->sl_play->value(), i - 1) << i;
    }
    QObject::disconnect(watch);
}

TEST_F(Grab, AGrabStartsTheShotSoundAndTheFrameGrabbedSoundWithPlayWave)
{
    testkit::FakeWaves waves;
    // Declared after waves, so it is destroyed first and the fake output is no longer in use when
    // waves goes away.
    platform::ScopedFake<platform::WaveOutput> guard(waves);
    ASSERT_TRUE(f_properties->cb_file->isChecked());
    Form1->GrabFrame1Click();
    ASSERT_EQ(model::frames().SequenceFrameCount(), 1);
    // One grab starts two sounds in this order: slot 0 for the shot and slot 3 once the frame is
    // grabbed.
    ASSERT_EQ(waves.played.size(), 2);
    EXPECT_EQ(waves.played[0].slot, 0);
    EXPECT_EQ(waves.played[0].bytes, Form1->DXWaveList[0].samples.size());
    EXPECT_EQ(waves.played[1].slot, 3);
    EXPECT_FALSE(waves.played[1].loop);

    f_properties->cb_file->setChecked(false);
    Form1->GrabFrame1Click();
    ASSERT_EQ(model::frames().SequenceFrameCount(), 2);
    // The total must stay at the 2 sounds of the first grab, since the second frame is stored
    // silently.
    EXPECT_EQ(waves.played.size(), 2) << "no sound without Play Wave";
}

// The grab goes on after its shot cue; a request on the socket that arrives meanwhile runs once the frame
// is stored, never in the middle of the grab.
TEST_F(Grab, ARemoteRequestArrivingDuringTheGrabRunsAfterIt)
{
    platform::SingleInstance server("Zoetrix", testkit::TestFolder());
    startup::ServeRemote(server);
    QList<int> storedWhenRun;
    // The first menu item gets a handler that notes how many frames are stored when it runs. The
    // remote request below names the same item by its position, 0 0.
    ASSERT_TRUE(Form1->SetMenuHandler(mainmenu::FindMenuId(Form1->MenuItemAt(0, 0)->objectName()).value(),
                                      [&storedWhenRun] { storedWhenRun << model::frames().SequenceFrameCount(); }));
    ASSERT_TRUE(f_properties->cb_file->isChecked());
    // With real delays the click returns while the grab still waits for its sound cue; that opens
    // the gap in which the request has to arrive.
    platform::SetDelayScale(1);
    Form1->GrabFrame1Click();
    EXPECT_TRUE(model::busy().StepRunning()) << "the grab waits for its cue";
    EXPECT_EQ(model::frames().SequenceFrameCount(), 0);

    QLocalSocket client;
    client.connectToServer(server.serverPath());
    ASSERT_TRUE(client.waitForConnected(120000));
    client.write("EXECMENU 0 0\n");
    client.flush();
    // Client and server live in this one thread. The client waits just a millisecond at a time, so
    // that the server and the waiting grab also get their turn.
    const bool answered = Until([&] {
        client.waitForReadyRead(1);
        return client.canReadLine();
    });
    // Put back before the ASSERT, so that a missing answer does not leave real delays on for what
    // follows.
    platform::SetDelayScale(0);
    ASSERT_TRUE(answered);
    EXPECT_EQ(client.readLine(), "DONE\n");
    // A single entry of 1 proves both points: the handler ran once, and the frame was already
    // counted. Running in the middle of the grab would have noted 0.
    EXPECT_EQ(storedWhenRun, QList<int>{1});
    EXPECT_EQ(model::frames().SequenceFrameCount(), 1);
    EXPECT_FALSE(model::busy().StepRunning());
}

TEST_F(Grab, AFailedSaveIsReportedAndCountsNothing)
{
    // A file where the frame folder should be: the folder cannot be made.
    testkit::WriteFile(model::folders().CurrentSequenceFolder() + "blocked", "x");
    model::folders().SetVideoFolder(0, model::folders().CurrentSequenceFolder() + "blocked/");
    Responder().SetAnswer("The frame could not be stored.", myDialogs::mbOK);
    Form1->GrabFrame1Click();
    ASSERT_EQ(AskedTexts().size(), 1);
    // The message has to name the path, so that the user can see which folder could not be
    // written.
    EXPECT_TRUE(AskedTexts()[0].contains("blocked")) << S(AskedTexts()[0]);
    // A failed grab must leave count, list, timeline and the undo flag as before, and still set
    // the grabber free, or the next attempt would be blocked.
    EXPECT_EQ(model::frames().SequenceFrameCount(), 0);
    EXPECT_TRUE(model::frames().lb_files().isEmpty());
    EXPECT_EQ(f_xseq->kvo_xseq->rowCount(), 0);
    EXPECT_FALSE(model::session().LastGrabDeletable());
    EXPECT_TRUE(model::busy().GrabberReady()) << "the next grab may run";
}

TEST_F(Grab, ARefusedCheckAsksOnceAndCreatesNoSequence)
{
    // Image 1 disarms the sequence, so the grab finds none to store into and offers to create one.
    f_project->lv_sequences->setImageIndex(0, 1);
    Responder().SetAnswer("No active sequence.", myDialogs::mbNo);
    Form1->GrabFrame1Click();
    EXPECT_EQ(AskedTexts(), QStringList{"No active sequence.  Create new?"});
    EXPECT_TRUE(f_io->m_sequences.isEmpty());
    // The refusal comes before the frame folder is made, so answering No leaves nothing behind on
    // disk.
    EXPECT_FALSE(QDir(model::folders().VideoFolders()[0]).exists());
}

TEST_F(Grab, AHoldOfThreeStoresOneFileAndTwoHoldRows)
{
    model::holds().SetHoldFrames(3);
    Form1->GrabFrame1Click();
    EXPECT_EQ(testkit::FilesIn(model::folders().VideoFolders()[0]), QStringList{"walk0001.jpg"});
    // A hold of 3 shows the picture for three exposures: one row for the stored file and two
    // starred rows that refer to it.
    ASSERT_EQ(f_xseq->kvo_xseq->rowCount(), 3);
    EXPECT_EQ(S(model::frames().Rows()[1].file), "walk0001.jpg*");
    EXPECT_EQ(S(model::frames().Rows()[2].file), "walk0001.jpg*");
    EXPECT_EQ(model::frames().FrameListCount(), 3);
    EXPECT_EQ(model::frames().CurrentFrame(), 3);

    // A failing grab adds no holds.
    testkit::WriteFile(model::folders().CurrentSequenceFolder() + "blocked", "x");
    model::folders().SetVideoFolder(0, model::folders().CurrentSequenceFolder() + "blocked/");
    Responder().SetAnswer("The frame could not be stored.", myDialogs::mbOK);
    Form1->GrabFrame1Click();
    EXPECT_EQ(f_xseq->kvo_xseq->rowCount(), 3);
}

TEST_F(Grab, TimeLapseShootsAtOnceCountsItsCapacityAndStopsAtItsLimit)
{
    // Starts at 10 GiB; the hook reads the variable by reference, so the test can use up disk
    // space between shots.
    qint64 free = 10ll << 30;
    f_timeLapse->FreeBytes = [&free](const QString&) { return free; };
    f_timeLapse->show();
    EXPECT_EQ(S(f_timeLapse->l_tlDiskCapacity->text()), "Known after first grab");
    EXPECT_EQ(model::timeLapse().TimeLapseState(), 1);
    const QDateTime now = QDateTime::currentDateTime();
    // The clock stands still until the test moves it, so whether a shot is due does not depend on
    // how long the test runs.
    f_timeLapse->Now = [now] { return now; };
    f_timeLapse->b_tlStartClick();
    EXPECT_TRUE(f_camera->cb_lapse->isChecked());
    EXPECT_EQ(model::timeLapse().TimeLapseState(), 2);
    // Starting sets the next time 3 seconds ahead, yet the first timer tick below shoots without
    // waiting for it.
    EXPECT_EQ(grabplan::FromDays(model::timeLapse().TimeLapseNextTime()), now.addSecs(3));
    model::timeLapse().SetTimeLapseFrameLimit(2);

    // The first shot appears to cost 2 MiB. That leaves 10240 - 2 = 10238 MiB, and 10238 / 2 gives
    // the capacity of 5119 frames expected below.
    free -= 2 << 20;
    Form1->Timer1Timer();  // the first shot is taken at once
    EXPECT_EQ(model::frames().SequenceFrameCount(), 1);
    EXPECT_EQ(model::timeLapse().TimeLapseGrabCount(), 1);
    EXPECT_EQ(model::timeLapse().TimeLapseState(), 3);
    EXPECT_EQ(Form1->TimeLapseDiskCapacity, 5119);

    Form1->Timer1Timer();
    EXPECT_EQ(model::frames().SequenceFrameCount(), 1) << "not due yet";

    // Moves the clock well past the time of the second shot, which is also the last one under the
    // limit of 2.
    f_timeLapse->Now = [now] { return now.addSecs(20); };
    Form1->Timer1Timer();
    EXPECT_EQ(model::frames().SequenceFrameCount(), 2);
    EXPECT_FALSE(f_camera->cb_lapse->isChecked()) << "the limit stops the lapse";
    // Stopping clears the grab count and sets the state back to 1, so that a new lapse starts from
    // the beginning.
    EXPECT_EQ(model::timeLapse().TimeLapseGrabCount(), 0);
    EXPECT_EQ(model::timeLapse().TimeLapseState(), 1) << "not left Working, which would lock the menus";
    EXPECT_EQ(testkit::FilesIn(model::folders().VideoFolders()[0]), (QStringList{"walk0001.jpg", "walk0002.jpg"}));
}

TEST_F(GrabBase, TimeLapseScheduleShownByTheStatusTick)
{
    StartWalk();
    model::live().SetLiveStreamRunning(true);
    // A fixed morning time leaves room for a start and a stop later on the same day, whatever the
    // real clock says.
    const QDateTime now(QDate(2026, 3, 1), QTime(9, 0, 0));
    f_timeLapse->Now = [now] { return now; };
    f_timeLapse->t_tlTimer();
    EXPECT_EQ(S(f_timeLapse->l_tlStart->text()), "Instantly.");
    EXPECT_EQ(S(f_timeLapse->l_tlStop->text()), "Constantly.");
    EXPECT_EQ(S(f_timeLapse->l_tlFramesToGrab->text()), "-");
    EXPECT_EQ(model::timeLapse().TimeLapseFrameLimit(), 0);
    EXPECT_TRUE(f_timeLapse->b_tlStart->isEnabled());

    const auto set = [](QDateEdit* date, QSpinBox* h, QSpinBox* m, QSpinBox* s, const QDateTime& time) {
        date->setDate(time.date());
        h->setValue(time.time().hour());
        m->setValue(time.time().minute());
        s->setValue(time.time().second());
    };
    f_timeLapse->cb_tlSetStart->setChecked(true);
    f_timeLapse->cb_tlSetStop->setChecked(true);
    set(f_timeLapse->de_tlStart, f_timeLapse->rse_startH, f_timeLapse->rse_startM, f_timeLapse->rse_startS,
        QDateTime(now.date(), QTime(10, 0, 0)));
    set(f_timeLapse->de_tlStop, f_timeLapse->rse_stopH, f_timeLapse->rse_stopM, f_timeLapse->rse_stopS,
        QDateTime(now.date(), QTime(11, 0, 0)));
    f_timeLapse->t_tlTimer();
    // From 10:00 to 11:00 are 3600 seconds; 240 frames in that time means one every 15 seconds.
    // The label and the limit must show the same number.
    EXPECT_EQ(S(f_timeLapse->l_tlFramesToGrab->text()), "240");
    EXPECT_EQ(model::timeLapse().TimeLapseFrameLimit(), 240);
    EXPECT_TRUE(f_timeLapse->b_tlStart->isEnabled());

    // A start in the past keeps Start off, whatever the stop says.
    f_timeLapse->Now = [now] { return now.addSecs(3601 + 60); };
    set(f_timeLapse->de_tlStop, f_timeLapse->rse_stopH, f_timeLapse->rse_stopM, f_timeLapse->rse_stopS,
        QDateTime(now.date(), QTime(12, 0, 0)));
    // The clock is now 10:01:01, past the start at 10:00:00 but before the stop at 12:00:00, so
    // the start alone can be the reason for the disabled button.
    f_timeLapse->t_tlTimer();
    EXPECT_FALSE(f_timeLapse->b_tlStart->isEnabled());

    // Seconds may not fall below 1 while the other interval fields are 0.
    f_timeLapse->rse_intS->setValue(0);
    EXPECT_EQ(f_timeLapse->rse_intS->value(), 1);
    // With a minute in the interval 0 seconds is a valid entry; before, it would have meant an
    // interval of nothing and was raised to 1.
    f_timeLapse->rse_intM->setValue(1);
    f_timeLapse->rse_intS->setValue(0);
    EXPECT_EQ(f_timeLapse->rse_intS->value(), 0);
}

TEST_F(GrabBase, MultipleFramesLimitsADeleteToTheFramesLeft)
{
    StartWalk();
    model::session().SetMultiFrameOperation(2);
    // Just the numbers are set, without frames behind them. From frame 8 of 10 to the end there
    // are 10 - 8 + 1 = 3 frames, which is the largest count a delete may take.
    model::frames().SetSequenceFrameCount(10);
    model::frames().SetCurrentFrame(8);
    f_MultiGrab->p();
    EXPECT_EQ(f_MultiGrab->rse_count->maximum(), 3);
    f_MultiGrab->b_alltoendClick();
    EXPECT_EQ(f_MultiGrab->rse_count->value(), 3);
    EXPECT_TRUE(model::session().MultiGrabOpen());
    f_MultiGrab->b_cancelClick();
    EXPECT_FALSE(model::session().MultiGrabOpen());

    // Operation 0 is not bound to the frames left: with the same 10 frames and frame 8 current,
    // the maximum is now 30.
    model::session().SetMultiFrameOperation(0);
    f_MultiGrab->p();
    f_MultiGrab->rb_mg[2]->click();
    EXPECT_EQ(f_MultiGrab->rse_count->value(), 4) << "preset 3 counts 4";
    EXPECT_EQ(f_MultiGrab->rse_count->maximum(), 30);
    // 40 is above the limit, so the preset is held at 30. The count follows because this preset is
    // the one selected.
    f_MultiGrab->rse_counts[2]->setValue(40);
    EXPECT_EQ(f_MultiGrab->rse_counts[2]->value(), 30);
    EXPECT_EQ(f_MultiGrab->rse_count->value(), 30) << "the count follows its preset";
    f_MultiGrab->b_cancelClick();
}

// The averaging waits for each new frame without the event loop: an event posted before it (a click, a
// timer, a live picture's hand-over) runs only after it.
TEST_F(GrabBase, AveragingRunsNothingElseWhileItWaitsForFrames)
{
    StartWalk();
    int looks = 0;
    f_averager->TakeFrame = [] {};
    // Integer division gives 0, 0, 1, 1, 1, 2 and so on, so the averaging repeatedly finds no new
    // frame and has to wait, which is the situation under test.
    f_averager->FrameCount = [&looks] { return ++looks / 3; };  // a new frame every third look
    f_averager->CurrentFrame = [] {
        QImage image(8, 6, QImage::Format_BGR888);
        image.fill(Qt::green);
        return image;
    };
    bool ran = false;
    // A timer of 0 fires as soon as the event loop gets a turn, so it would reveal even a single
    // pass inside the averaging.
    QTimer::singleShot(0, [&ran] { ran = true; });
    QImage picture;
    f_averager->AverageFrames(picture, true);
    EXPECT_FALSE(ran) << "nothing ran inside the averaging";
    EXPECT_FALSE(f_averager->AverageStopped);
    ASSERT_EQ(picture.size(), QSize(8, 6));
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(Qt::green));
    // The counter-check: the timer was pending all along and runs at the first chance, so the
    // false above was not for lack of an event.
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran);
}

TEST_F(GrabBase, ManualAveragingAsksPerFrameAndCancelKeepsWhatWasTaken)
{
    StartWalk();
    int frames = 0;
    f_averager->FrameCount = [&frames] { return ++frames; };
    f_averager->CurrentFrame = [&frames] {
        QImage image(8, 6, QImage::Format_BGR888);
        // The picture turns from red to blue as the count rises, so a later frame mixed into the
        // average would show in the colour.
        image.fill(frames < 3 ? Qt::red : Qt::blue);
        return image;
    };
    f_averager->cb_manualAverage->setChecked(true);
    f_averager->rse_averLevel->setValue(3);
    Responder().SetAnswer("Manual average cycle (1 of 3)", myDialogs::mbOK);
    // Cancel at the second question ends the cycle, so no third question comes although the level
    // is 3.
    Responder().SetAnswer("Manual average cycle (2 of 3)", myDialogs::mbCancel);
    QImage picture;
    f_averager->AverageFrames(picture, false);
    EXPECT_EQ(AskedTexts(), (QStringList{"Manual average cycle (1 of 3).\rClick OK if you're ready.",
                                         "Manual average cycle (2 of 3).\rClick OK if you're ready."}));
    // The caller can tell a cancelled cycle from a complete one by this flag, though a picture is
    // returned either way.
    EXPECT_TRUE(f_averager->AverageStopped);
    EXPECT_FALSE(f_averager->Averaging);
    ASSERT_EQ(picture.size(), QSize(8, 6));
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(Qt::red)) << "the first frame only";

    // Forced: three frames, no question, Average restored.
    Responder().Clear();
    // Forced averaging passes over the manual mode still checked above; it asks nothing and leaves
    // the Average box unchecked, as it found it.
    f_averager->AverageFrames(picture, true);
    EXPECT_TRUE(AskedTexts().isEmpty());
    EXPECT_FALSE(f_averager->cb_averager->isChecked());
}

TEST_F(GrabBase, AveragingLoopsItsSoundUntilItEndsAndAForcedAveragingIsSilent)
{
    StartWalk();
    testkit::FakeWaves waves;
    platform::ScopedFake<platform::WaveOutput> guard(waves);
    int frames = 0;
    f_averager->FrameCount = [&frames] { return ++frames; };
    f_averager->CurrentFrame = [] {
        QImage image(8, 6, QImage::Format_BGR888);
        image.fill(Qt::green);
        return image;
    };
    f_averager->rse_averLevel->setValue(3);
    QImage picture;
    f_averager->AverageFrames(picture, false);
    ASSERT_EQ(waves.played.size(), 1);
    EXPECT_EQ(waves.played[0].slot, 2);
    EXPECT_TRUE(waves.played[0].loop);
    // The sound is looped, so it would go on without end unless the averaging stopped the same
    // slot when it finished.
    EXPECT_EQ(waves.stopped, QList<int>{2});

    f_averager->AverageFrames(picture, true);
    // The count stays at 1 for two different reasons: first because the averaging is forced, then
    // because its sound is switched off.
    EXPECT_EQ(waves.played.size(), 1);
    f_properties->cb_aver->setChecked(false);
    f_averager->AverageFrames(picture, false);
    EXPECT_EQ(waves.played.size(), 1) << "Sound at Averaging off";
}

// A sound slot takes the user's WAV file, plays it from its button, and falls back to its built-in sound.
TEST_F(GrabBase, ASoundSlotPlaysTheAssignedFileAndFallsBackToItsOwnSound)
{
    StartWalk();
    testkit::FakeWaves waves;
    platform::ScopedFake<platform::WaveOutput> guard(waves);
    // DXWaveList holds the built-in sounds and DXWaveLists the ones in use; before anything is
    // assigned they are the same in all four slots.
    for (int slot = 0; slot < 4; ++slot) {
        ASSERT_FALSE(Form1->DXWaveList[size_t(slot)].isNull()) << slot;
        EXPECT_EQ(Form1->DXWaveLists[size_t(slot)].samples, Form1->DXWaveList[size_t(slot)].samples) << slot;
    }
    const QString file = testkit::TestFolder() + "bell.wav";
    // 1000 samples of 16 bits make 2000 bytes, the size expected both in the slot and at the
    // output.
    testkit::WriteFile(file, cue_sounds::WaveFile(QList<qint16>(1000, 1200), 8000));
    f_properties->AssignSound(1, file);
    EXPECT_EQ(S(f_properties->soundLabel[1]->text()), "bell.wav");
    EXPECT_EQ(Form1->DXWaveLists[1].format.sampleRate(), 8000);
    EXPECT_EQ(Form1->DXWaveLists[1].samples.size(), 2000);
    f_properties->soundPlay[1]->click();
    ASSERT_EQ(waves.played.size(), 1);
    EXPECT_EQ(waves.played[0].slot, 1);
    EXPECT_EQ(waves.played[0].bytes, 2000);

    const QString broken = testkit::TestFolder() + "broken.wav";
    testkit::WriteFile(broken, QByteArray("RIFF\x04\x00\x00\x00WAVE"));
    for (const QString& name : {broken, QString()}) {
        // The good file is assigned again before each bad name; otherwise the slot might already
        // hold its default and the fallback would prove nothing.
        f_properties->AssignSound(1, file);
        f_properties->AssignSound(1, name);
        EXPECT_EQ(S(f_properties->soundLabel[1]->text()), "Default") << S(name);
        EXPECT_EQ(Form1->DXWaveLists[1].samples, Form1->DXWaveList[1].samples) << S(name);
    }
}

// A monitored folder with auto-grab and the camera's original files kept.
class FolderGrab : public GrabBase {
protected:
    void SetUp() override
    {
        GrabBase::SetUp();
        StartWalk();
        // Mode 5 takes pictures from a monitored folder, and this fixture keeps the arriving file
        // itself as well as a preview of it.
        model::captureSetup().SetSetupMode(5);
        f_properties->rb_folder->setChecked(true);
        f_properties->cb_justfile->setChecked(true);
        f_camera->cb_autoPGrab->setChecked(true);
        model::folders().SetPreviewFolder(0, model::folders().CurrentSequenceFolder() + "X-Files/prev_01/");
        model::folders().SetStillFolder(0, model::folders().CurrentSequenceFolder() + "@Still_01/");
        // Originals and previews go to separate folders: the capture folder receives the camera's
        // files, while the frame folder holds the previews.
        model::folders().SetCaptureFolder(model::folders().StillFolders()[0]);
        model::folders().SetFrameFolder(model::folders().PreviewFolders()[0]);
        model::display().SetPreviewSize(0, 400, 300);
        // The reference size matches the 400 x 300 pictures that Arrive makes, so they pass the
        // size check.
        f_io->Settings.FolderRefWidth[0] = 400;
        f_io->Settings.FolderRefHeight[0] = 300;
        watched = testkit::MakeFolder(testkit::TestFolder() + "camera");
        model::captureSetup().WatchFolders(0)->SetAutoGrabPreview(true);
        model::captureSetup().WatchFolders(0)->SetFindPath(watched);
    }
    // A JPEG written beside the folder and moved in whole, as a camera program would.
    QByteArray Arrive(const QString& name)
    {
        const QString outside = testkit::TestFolder() + name;
        testkit::WritePicture(outside, testkit::PatternImage(400, 300));
        // Read before the move, so that the caller can still compare the bytes when the program
        // has taken the file out of the watched folder.
        const QByteArray bytes = testkit::ReadFile(outside);
        EXPECT_TRUE(QFile::rename(outside, watched + name));
        return bytes;
    }
    QString watched;
};

TEST_F(FolderGrab, AnArrivedPictureIsStoredByteForByteWithItsPreviewAndCopyKeepsIt)
{
    const QByteArray bytes = Arrive("IMG_0001.jpg");
    // The watcher reports through events, so the test waits for the count instead of looking at
    // once.
    ASSERT_TRUE(Until([] { return model::frames().SequenceFrameCount() == 1; })) << S(AskedTexts().join(" / "));
    // Equal bytes show that the camera's file was copied as it is; decoding and saving it again
    // would change a JPEG.
    EXPECT_EQ(testkit::ReadFile(model::folders().StillFolders()[0] + "walk0001.jpg"), bytes);
    QImage preview;
    ASSERT_TRUE(ImageFileIO::LoadImageFile(preview, model::folders().PreviewFolders()[0] + "walk0001.jpg").ok());
    EXPECT_EQ(preview.size(), QSize(400, 300));
    EXPECT_TRUE(QFile::exists(watched + "IMG_0001.jpg")) << "Copy keeps the original";
    EXPECT_EQ(model::frames().lb_files(), QStringList{"walk0001.jpg"});
    EXPECT_EQ(model::captureSetup().WatchFolders(0)->pbsStatus(), pbsGrabbed);
    EXPECT_TRUE(AskedTexts().isEmpty()) << S(AskedTexts().join(" / "));
}

TEST_F(FolderGrab, MoveTakesTheStoredOriginalAway)
{
    f_properties->rb_folderMove->setChecked(true);
    Arrive("IMG_0002.jpg");
    ASSERT_TRUE(Until([] { return model::frames().SequenceFrameCount() == 1; })) << S(AskedTexts().join(" / "));
    EXPECT_TRUE(QFile::exists(model::folders().StillFolders()[0] + "walk0001.jpg"));
    // Waited for separately, because the original may go after the frame has been counted.
    EXPECT_TRUE(Until([this] { return !QFile::exists(watched + "IMG_0002.jpg"); }));
}

TEST_F(FolderGrab, ThumbnailsAndPicturesOfAnotherSizeAreRefused)
{
    // FileArrived straight, no file: an accepted size goes on to the extension check, which refuses.
    f_io->Settings.FolderRefWidth[0] = 321;
    f_io->Settings.FolderRefHeight[0] = 240;
    // 321 x 240 fits the reference and is stopped by the extension check. 321 x 241 gets as far,
    // because the size check is loose while cb_justfile is on; 320 x 240 is already turned away by
    // its size.
    const struct {
        int width, height;
        TPrevBufferStatus status;
    } cases[] = {{320, 240, pbsDiffSize}, {321, 240, pbsDiffFormat}, {321, 241, pbsDiffFormat}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        // Starts from the empty status, so a result left by the case before cannot pass for this
        // one.
        model::captureSetup().WatchFolders(0)->setPbsStatus(pbsEmpty);
        Form1->FileArrived(0, c.width, c.height);
        EXPECT_EQ(model::captureSetup().WatchFolders(0)->pbsStatus(), c.status);
    }
    f_properties->cb_justfile->setChecked(false);
    // With cb_justfile off the size must fit exactly: the same 321 x 241 that reached the
    // extension check is now refused for one row.
    Form1->FileArrived(0, 321, 241);
    EXPECT_EQ(model::captureSetup().WatchFolders(0)->pbsStatus(), pbsDiffSize);
    EXPECT_EQ(model::frames().SequenceFrameCount(), 0);

    // Measuring the first picture after a setup: a width of 0 divides nothing.
    f_properties->cb_ignorethb->setChecked(false);
    model::captureSetup().WatchFolders(0)->FLTestMode = true;
    Form1->FileArrived(0, 0, 0);
    EXPECT_EQ(model::display().PreviewHeights(0), 0);
    EXPECT_EQ(model::captureSetup().WatchFolders(0)->pbsStatus(), pbsAcquired);
    EXPECT_EQ(model::frames().SequenceFrameCount(), 0) << "a measurement is never grabbed";
}

TEST_F(FolderGrab, AnOriginalOfAnotherExtensionIsNotGrabbed)
{
    // The sequence expects .tif while a .jpg arrives, so the size fits and just the extension is
    // wrong.
    testkit::EditCurrentSequence([](TSequence& s) { s.file.Extension = ".tif"; });
    f_properties->rb_folderMove->setChecked(true);
    Arrive("IMG_0003.jpg");
    ASSERT_TRUE(Until([] { return model::captureSetup().WatchFolders(0)->pbsStatus() == pbsDiffFormat; }));
    // Lets the events still waiting run, so that a wrong grab or a wrong delete would have
    // happened before the checks below.
    platform::ProcessPendingEvents();
    EXPECT_EQ(model::frames().SequenceFrameCount(), 0);
    EXPECT_FALSE(QDir(model::folders().StillFolders()[0]).exists());
    EXPECT_TRUE(QFile::exists(watched + "IMG_0003.jpg")) << "Move never deletes what was not stored";
}

TEST_F(FolderGrab, APreviewShotIsKeptAsATestShotNotAFrame)
{
    // In this mode an arriving picture is kept as a test shot, so the frame count at the end must
    // still be 0.
    model::captureSetup().SetDscPreviewGrab(true);
    f_camera->cb_autoPGrab->setChecked(false);
    f_io->Settings.FolderStreamSizes[0] = {400, 300};
    const QByteArray bytes = Arrive("IMG_0009.jpg");
    ASSERT_TRUE(Until([] { return f_camRemote->kvo_ts->rowCount() == 1; })) << S(AskedTexts().join(" / "));
    const QString shots = model::project().ProjectFolder() + "@TestShots/";
    EXPECT_EQ(testkit::ReadFile(shots + "IMG_0009.jpg"), bytes);
    EXPECT_FALSE(QFile::exists(watched + "IMG_0009.jpg")) << "moved out of the watched folder";
    QImage thumbnail;
    ASSERT_TRUE(ImageFileIO::LoadImageFile(thumbnail, shots + "T_IMG_0009.bmp").ok());
    // The thumbnail has a fixed 3:2 shape, although the shot itself is 4:3.
    EXPECT_EQ(thumbnail.size(), QSize(180, 120));
    // The caption comes first and the sub-items follow, so value(n) is sub-item n - 1; value(11)
    // is the sub-item 10 read again after reloading.
    const QStringList row = QStringList{f_camRemote->kvo_ts->caption(0)} + f_camRemote->kvo_ts->subItems(0);
    const int active = f_project->ActiveSequenceIndex();
    EXPECT_EQ(S(row.value(1)), active >= 0 ? "walk" : "-");
    EXPECT_EQ(S(row.value(3)), S(QString::number(active)));
    EXPECT_EQ(S(row.value(4)), S(shots + "IMG_0009.jpg"));
    EXPECT_EQ(S(row.value(11)), "400 x 300");
    EXPECT_EQ(S(row.value(12)), "0");
    const QStringList list = QString::fromUtf8(testkit::ReadFile(shots + "testshots.inf")).split("\r\n");
    EXPECT_EQ(S(list.value(0)), "15,1");
    EXPECT_EQ(model::frames().SequenceFrameCount(), 0);

    // The list comes back with the project.
    f_camRemote->kvo_ts->clearRows();
    // The rows were cleared first, so what is found afterwards can come from the saved list alone.
    f_camRemote->LoadTestShots();
    ASSERT_EQ(f_camRemote->kvo_ts->rowCount(), 1);
    EXPECT_EQ(S(f_camRemote->kvo_ts->subItem(0, 10)), "400 x 300");
}

// The project file's keys for a folder monitor of 640 x 480 pictures watching this folder.
QStringList FolderProjectLines(const QString& watched)
{
    const QMap<QString, QString> keys = {{"source", "f"},         {"sourcemode", "5"},      {"folder_cnt", "1"},
                                         {"folder_path0", watched + "|"}, {"gflwidth0", "640"}, {"gflheight0", "480"}};
    QStringList lines = project_file::NewProjectFile(f_io->Settings, "Walk");
    // Replaces the value of a key the new project file already has and keeps the order of the
    // lines. A key missing there would not be added.
    for (QString& line : lines)
        if (keys.contains(line.section('=', 0, 0)))
            line = line.section('=', 0, 0) + "=" + keys[line.section('=', 0, 0)];
    return lines;
}

TEST_F(FolderGrab, AProjectReadFromItsFileChecksArrivalsAgainstItsFolderSize)
{
    ASSERT_TRUE(text_file::Save(model::project().ProjectFile(), FolderProjectLines(watched)));
    // Reading has to set the source, the watched path without its closing bar, and the reference
    // size of 640 x 480 that the cases below rely on.
    ASSERT_TRUE(f_io->ReadProjectSettings(model::project().ProjectFile(), false));
    ASSERT_TRUE(f_properties->rb_folder->isChecked());
    ASSERT_EQ(S(model::captureSetup().WatchFolders(0)->FindPath()), S(watched));
    f_properties->cb_justfile->setChecked(false);
    // Without auto-grab a fitting picture stays at pbsAcquired, so the result of the check itself
    // can be seen.
    f_camera->cb_autoPGrab->setChecked(false);
    const struct {
        int width, height;
        TPrevBufferStatus status;
    } cases[] = {{640, 480, pbsAcquired}, {800, 600, pbsDiffSize}, {640, 481, pbsDiffSize}};
    for (const auto& c : cases) {
        // Puts both sides in one number, such as 640480 and 640481, since two cases share the same
        // width.
        SCOPED_TRACE(c.width * 1000 + c.height);
        model::captureSetup().WatchFolders(0)->setPbsStatus(pbsEmpty);
        Form1->FileArrived(0, c.width, c.height);
        EXPECT_EQ(model::captureSetup().WatchFolders(0)->pbsStatus(), c.status);
    }
}

TEST_F(FolderGrab, GrabFrameResetsTheMonitorAndThePictureArrivingNextIsGrabbed)
{
    Arrive("IMG_0004.jpg");
    ASSERT_TRUE(Until([] { return model::frames().SequenceFrameCount() == 1; }));
    f_camera->cb_autoPGrab->setChecked(false);
    Responder().SetAnswer("You are in 'Other still camera' mode", myDialogs::mbOK);
    // This answer is ready for a question that must not come: the check for one asked text below
    // would fail if it did.
    Responder().SetAnswer("Image from monitored folder already grabbed.", myDialogs::mbNo);
    Form1->MenuItem(mainmenu::id::GrabFrame1)->click();
    // The picture shown last is already stored, so the command starts the monitor afresh and turns
    // auto-grab on in both windows instead of storing it twice.
    EXPECT_EQ(model::captureSetup().WatchFolders(0)->pbsStatus(), pbsReset) << S(AskedTexts().join(" / "));
    EXPECT_TRUE(f_camera->cb_autoPGrab->isChecked());
    EXPECT_TRUE(f_windowMIX->b_autograb->isChecked());
    EXPECT_EQ(AskedTexts().size(), 1) << S(AskedTexts().join(" / "));
    EXPECT_EQ(model::frames().SequenceFrameCount(), 1);

    // Copied in at once, before or after the watcher records what the folder holds: taken either way.
    const QByteArray bytes = Arrive("IMG_0005.jpg");
    ASSERT_TRUE(Until([] { return model::frames().SequenceFrameCount() == 2; })) << S(AskedTexts().join(" / "));
    EXPECT_EQ(testkit::ReadFile(model::folders().StillFolders()[0] + "walk0002.jpg"), bytes);
}

// Pictures copied in with auto-grab off are shown one after the other; the first Grab Frame stores each of
// them, in the order they came, and the capture window shows that auto-grab is now on.
TEST_F(FolderGrab, PicturesShownBeforeTheFirstGrabAreAllStoredInTheOrderTheyCame)
{
    // The fixture had switched auto-grab on; the click turns it off the way a user would, and the
    // mix window's button must follow.
    f_camera->cb_autoPGrab->click();
    EXPECT_FALSE(f_windowMIX->b_autograb->isChecked()) << "the check is the mix window's button";
    std::vector<QByteArray> pictures;
    for (int i = 1; i <= 4; ++i) {
        const QString name = QStringLiteral("IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
        QImage picture(400, 300, QImage::Format_RGB32);
        // The hues 70, 140, 210 and 280 make four clearly different pictures, so a mixed-up order
        // shows in the bytes.
        picture.fill(QColor::fromHsv(i * 70, 255, 255));
        testkit::WritePicture(testkit::TestFolder() + name, picture);
        pictures.push_back(testkit::ReadFile(testkit::TestFolder() + name));
        ASSERT_TRUE(QFile::rename(testkit::TestFolder() + name, watched + name));
    }
    // Waits until the last picture is the one shown. By then the three before it have been passed
    // by, and the grab has to remember them.
    ASSERT_TRUE(Until([] {
        const TWatchFolder* folder = model::captureSetup().WatchFolders(0);
        return folder->FileName() == "IMG_0004.jpg" && folder->pbsStatus() == pbsAcquired;
    }));
    EXPECT_EQ(model::frames().SequenceFrameCount(), 0);

    Form1->MenuItem(mainmenu::id::GrabFrame1)->click();
    ASSERT_TRUE(Until([] { return model::frames().SequenceFrameCount() == 4; })) << S(AskedTexts().join(" / "));
    // The picture that came as IMG_0001.jpg must be walk0001.jpg, and so on to the fourth.
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(testkit::ReadFile(model::folders().StillFolders()[0] + QStringLiteral("walk%1.jpg").arg(i, 4, 10, QLatin1Char('0'))),
                  pictures[size_t(i - 1)])
            << i;
    EXPECT_TRUE(AskedTexts().isEmpty()) << S(AskedTexts().join(" / "));
    EXPECT_TRUE(f_camera->cb_autoPGrab->isChecked());
    EXPECT_TRUE(f_windowMIX->b_autograb->isChecked());

    // All stored: the next Grab Frame asks for a new picture.
    Responder().SetAnswer("You are in 'Other still camera' mode", myDialogs::mbOK);
    Form1->MenuItem(mainmenu::id::GrabFrame1)->click();
    EXPECT_EQ(AskedTexts().size(), 1) << S(AskedTexts().join(" / "));
    // Gives a picture that was wrongly kept waiting the chance to be stored a second time before
    // the count is checked.
    platform::Delay(1500);
    EXPECT_EQ(model::frames().SequenceFrameCount(), 4);
}

}  // namespace

namespace {

// Devices of odd, tiny and large picture sizes (one wider than the previews and the main monitor): the
// live picture has the device's size and every grab stores a frame of it.
TEST_F(GrabBase, DevicesOfAnySizeGiveLivePicturesAndStoredGrabs)
{
    struct Case {
        const char* device;
        QSize size;
    };
    // Odd widths try out row padding: 161 pixels of 3 bytes make 483 bytes, while a QImage row is
    // padded to 484. The sizes of 1 x 1 and 3 x 2 leave almost nothing for scaling to work with.
    const Case cases[] = {
        {"Odd=testsrc2=size=160x120:rate=25,scale=161:121,format=bgr24", {161, 121}},
        {"Dot=testsrc2=size=160x120:rate=25,scale=1:1,format=bgr24", {1, 1}},
        {"Sliver=testsrc2=size=160x120:rate=25,scale=3:2,format=yuv444p", {3, 2}},
        {"Webcam=testsrc2=size=424x240:rate=25", {424, 240}},
        {"Wide=testsrc2=size=1000x666:rate=25", {1000, 666}},
        {"Large=testsrc2=size=4104x2162:rate=5,scale=4105:2161,format=rgb24", {4105, 2161}},
    };
    bool started = false;
    int stored = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        if (!started) {
            StartWalkWithDevice(c.device);
            started = true;
        } else {
            // The device list is set before the reopening so that the next card is found. The
            // running graph is stopped first, and the sequence stays armed throughout.
            qputenv("ZOETRIX_VIDEO_DEVICES", c.device);
            f_camera->StopVideoGraph();
            f_camera->OpenCaptureDevice();
        }
        EXPECT_EQ(QSize(model::display().CaptureWidth(), model::display().CaptureHeight()), c.size);
        const int seen = model::live().VideoFrameCount();
        // Three further frames have to come in, so the live picture checked next is from this
        // device and not the last one of the device before.
        ASSERT_TRUE(Until([seen] { return model::live().VideoFrameCount() >= seen + 3; }));
        EXPECT_EQ(model::live().Image1().size(), c.size);
        for (int grab = 0; grab < 3; ++grab)
            Form1->GrabFrame1Click();
        // Numbering goes on across devices: the second one stores walk0004.jpg to walk0006.jpg,
        // and six devices end at 18 frames.
        ASSERT_EQ(model::frames().SequenceFrameCount(), stored + 3) << S(AskedTexts().join(" / "));
        for (int frame = stored + 1; frame <= stored + 3; ++frame) {
            QImage picture;
            const QString file = model::folders().VideoFolders()[0] + QString("walk%1.jpg").arg(frame, 4, 10, QChar('0'));
            ASSERT_TRUE(ImageFileIO::LoadImageFile(picture, file).ok()) << S(file);
            EXPECT_EQ(picture.size(), c.size) << S(file);
        }
        stored += 3;
    }
    EXPECT_TRUE(AskedTexts().isEmpty()) << S(AskedTexts().join(" / "));
}

// Simulated still cameras of odd, tiny and large picture sizes: each grab stores the camera's picture;
// live-view frames with a coordinate size of 0, negative or far larger than the picture, and zoom frames
// beyond it, are shown with the zoom frame on and a click that places the AF frame, without harm.
TEST_F(GrabBase, StillCamerasOfAnySizeAreGrabbedAndTheirLiveViewShown)
{
    struct Case {
        const char* graph;
        QSize size;
        bool liveShown;  // a frame one pixel wide holds no row of the 3:2 crop: black
    };
    const Case cases[] = {
        {"color=gray:size=160x120:rate=5,scale=161:121", {161, 121}, true},
        {"color=gray:size=160x120:rate=5,scale=1:1", {1, 1}, false},
        {"testsrc2=size=4104x2162:rate=5,scale=4105:2161", {4105, 2161}, true},
    };
    StartWalk();
    // Pictures this small would otherwise be taken for a camera's thumbnails and passed over.
    f_properties->cb_ignorethb->setChecked(false);
    Form1->SetIgnoreThumbnails(false);
    model::captureSetup().SetSetupMode(2);
    f_properties->rb_folder->setChecked(true);
    f_properties->cb_justfile->setChecked(true);
    model::folders().SetStillFolder(0, model::folders().CurrentSequenceFolder() + "@Still_01/");
    model::folders().SetPreviewFolder(0, model::folders().CurrentSequenceFolder() + "X-Files/prev_01/");
    model::folders().SetCaptureFolder(model::folders().StillFolders()[0]);
    model::folders().SetFrameFolder(model::folders().PreviewFolders()[0]);
    model::captureSetup().WatchFolders(0)->SetAutoGrabPreview(true);
    model::captureSetup().WatchFolders(0)->SetFindPath(testkit::MakeFolder(testkit::TestFolder() + "Camera Folder"));
    Form1->MenuItem(mainmenu::id::EVFZoomFrame1)->setChecked(true);
    Responder().SetAnswer("Set camera mode ring to manual", myDialogs::mbOK);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.graph);
        // Clears the simulated cameras before the variable names the next one, so that the list
        // holds exactly one body after the reset button.
        simcam::Reset();
        qputenv("ZOETRIX_STILL_CAMERAS", QByteArray("Body=canon:") + c.graph);
        model::captureSetup().SetMappedCameraCount(255);
        const int previewWidth = std::min(720, c.size.width());
        // The preview is at most 720 wide and keeps the proportions. Multiplying before dividing
        // saves the fraction: 2161 * 720 / 4105 gives 379, and a picture 161 wide keeps its own
        // size.
        model::display().SetPreviewSize(0, previewWidth, c.size.height() * previewWidth / c.size.width());
        f_io->Settings.FolderRefWidth[0] = c.size.width();
        f_io->Settings.FolderRefHeight[0] = c.size.height();
        // Live view is off while the still is taken and is turned on further down for the second
        // half of the case.
        model::live().SetDslrSource(false);
        model::live().SetLiveSourceOn(false);
        f_camRemote->b_resetClick();
        ASSERT_EQ(f_camRemote->lb_canons->count(), 1);
        const int before = model::frames().SequenceFrameCount();
        Form1->GrabFrame1Click();
        // The camera's picture comes in through the watched folder, so the frame is counted some
        // time after the click.
        ASSERT_TRUE(Until([before] { return model::frames().SequenceFrameCount() == before + 1; }))
            << S(AskedTexts().join(" / "));
        QImage stored;
        const QString file = model::folders().StillFolders()[0] + QString("walk%1.jpg").arg(before + 1, 4, 10, QChar('0'));
        ASSERT_TRUE(ImageFileIO::LoadImageFile(stored, file).ok()) << S(file);
        EXPECT_EQ(stored.size(), c.size);

        model::live().SetDslrSource(true);
        model::live().SetLiveSourceOn(true);
        f_windowMIX->cb_live->setChecked(true);
        QImage frame(c.size, QImage::Format_RGB32);
        frame.fill(Qt::green);
        QByteArray jpeg;
        ASSERT_TRUE(imagecodec::EncodeJpeg(frame, 90, jpeg).ok());
        // The zoom frame's position is worked out against this size, so 0 and negative values
        // would upset a division, and 100000 puts it far outside the picture. Both SDK settings go
        // through the same sizes.
        for (const QSize coordinates : {QSize(0, 0), QSize(-5, -5), QSize(1, 1), QSize(100000, 100000)})
            for (const int sdk : {1, 2}) {
                model::captureSetup().SetCameraSDK(sdk);
                f_camRemote->RenderEVFFrame(jpeg, {-100000, -100000, 100000, 100000}, coordinates, 255);
                Form1->t_Grabber2Timer();
                // The corners are now swapped, so the zoom frame has a negative width and height,
                // and it must still be drawn without harm.
                f_camRemote->RenderEVFFrame(jpeg, {100000, 100000, -100000, -100000}, coordinates, 1);
                Form1->t_Grabber2Timer();
                QTest::mouseClick(f_windowMIX->fi_showView, Qt::LeftButton, {}, QPoint(5, 5));
                // The live view is brought to 720 x 480 whatever the camera's picture size is.
                EXPECT_EQ(f_camera->EVFBitmap.size(), QSize(720, 480));
                EXPECT_EQ(model::live().Image1().size(), QSize(720, 480));
                const QColor shown = model::live().Image1().pixelColor(360, 240);
                // Green in the middle means the picture was shown. For the 1 x 1 camera the 3:2
                // crop has 1 * 2 / 3 = 0 rows, so its view stays black and the comparison expects
                // false.
                EXPECT_EQ(shown.green() > 200, c.liveShown) << coordinates.width() << " " << sdk;
                EXPECT_LT(shown.red(), 60) << coordinates.width() << " " << sdk;
            }
        // The inner loop ends with SDK 2; the next camera's grab starts from 1 again.
        model::captureSetup().SetCameraSDK(1);
    }
    model::live().SetDslrSource(false);
    model::live().SetLiveSourceOn(false);
    // The variable belongs to the whole process, so it is removed for the tests that run later,
    // and the simulated cameras are cleared with it.
    qunsetenv("ZOETRIX_STILL_CAMERAS");
    simcam::Reset();
}

}  // namespace
