/*
 * Runs model::Grab against scripted steps that write down what they are asked to do, and compares
 * that log with the expected order. The fixture prepares a sequence, its folders, one video stream
 * and live devices; a test changes a few of these, calls Grab and then looks at the log, the
 * result and the shared model, where the counts, the frame list and the playback range are kept.
 * Only a grab that ends as Stored is counted. The last test works with real files, since there
 * Grab itself copies the camera's pictures.
 */
#include "capture/grab_plan.h"
#include "model/capture_setup.h"
#include "model/capture_streams.h"
#include "model/display.h"
#include "model/folders.h"
#include "model/frame_list.h"
#include "model/grab.h"
#include "model/live.h"
#include "model/open_project.h"
#include "model/options.h"
#include "model/playback.h"
#include "model/program_state.h"
#include "model/sequences.h"
#include "model/session.h"
#include "model/time_lapse.h"
#include "tests/support/fixtures.h"
#include "tests/support/open_project.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/test_env.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Texts are compared as std::string because gtest prints those as plain text when they differ.
std::string S(const QString& text) { return text.toStdString(); }

// The steps written down as they run, paths relative to the sequence's folder; each save writes nothing
// and fails when its path holds failingPath.
class ScriptedSteps : public model::GrabSteps {
public:
    QStringList log;
    // These are the scripted answers to Grab's questions: a test sets them before the grab, and
    // the overrides below and AverageStopped only hand them back.
    bool preventBlack = false, averager = false, lapse = false, splitView = false, stopped = false;
    QString failingPath;
    // Starts as true so that false can only come from AddSequenceLine, which looks for the folder
    // at the moment it is called.
    bool sequenceFolderAtLine = true;

    bool PreventBlackFrames() override { return preventBlack; }
    bool AveragerOn() override { return averager; }
    bool TimeLapseOn() override { return lapse; }
    bool SplitView() override { return splitView; }
    // The path is given whether or not there is a file behind it: stream 0 gets
    // camera/IMG_0000.jpg in the test folder. A test decides what Grab finds by writing, moving or
    // leaving out that file.
    std::optional<QString> ArrivedFile(int stream) override
    {
        return testkit::TestFolder() + "camera/IMG_000" + QString::number(stream) + ".jpg";
    }

    void Wait(int ms) override { log << "wait " + QString::number(ms); }
    void ShowBlank() override { log << "blank"; }
    void CloseBlank() override { log << "close blank"; }
    void TakeLivePicture() override { log << "take live"; }
    void AddSequenceLine(const QString& path, const QString& name, int number, int length, int quality,
                         int start) override
    {
        sequenceFolderAtLine = QDir(model::folders().CurrentSequenceFolder()).exists();
        // The first arg call fills path and name together, then each number takes the lowest place
        // left. Sequence 3 with length 0, quality 80 and start 1 gives "line vid1/walk0001.jpg
        // walk 3 0 80 1".
        log << QStringLiteral("line %1 %2 %3 %4 %5 %6").arg(Rel(path), name).arg(number).arg(length).arg(quality).arg(start);
    }
    platform::FileResult SaveSequenceExposures() override
    {
        log << "exposures";
        return platform::FileResult::success();
    }
    // The step gets no stream number and reads it from the model, so the log also shows that Grab
    // sets the current stream before it selects the source.
    void SelectLiveSource() override { log << "select live " + QString::number(model::streams().CurrentVideoStream()); }
    void SelectFolderSource() override
    {
        log << "select folder " + QString::number(model::streams().CurrentFolderStream());
    }
    void ShowStillSource() override
    {
        log << "still source " + QString::number(model::streams().CurrentFolderStream());
    }
    void AverageFrames(bool forced) override { log << (forced ? "average forced" : "average"); }
    bool AverageStopped() override { return stopped; }
    void RenderMix() override { log << "render"; }
    bool SavePicture(const QString& path, int quality, QString& error) override
    {
        return Saved("save " + Rel(path) + " " + QString::number(quality), path, error);
    }
    bool SaveDelivered(int stream, const QString& path, int quality, QString& error) override
    {
        return Saved(QStringLiteral("delivered %1 %2 %3").arg(stream).arg(Rel(path)).arg(quality), path, error);
    }
    void StartTiles(const QSize& size) override
    {
        log << QStringLiteral("tiles %1x%2").arg(size.width()).arg(size.height());
    }
    void AddTile(const QRect& tile) override
    {
        log << QStringLiteral("tile %1,%2 %3x%4").arg(tile.x()).arg(tile.y()).arg(tile.width()).arg(tile.height());
    }
    bool SaveTiles(const QString& path, int quality, QString& error) override
    {
        return Saved("save tiles " + Rel(path) + " " + QString::number(quality), path, error);
    }
    void StoreCapturedFrame(const QString& name) override { log << "store " + name; }
    // As the X-Sequencer enters it: the row pasted in the grab's mode, the frame list built from the rows.
    void AddCapturedFrame(const QString& name) override
    {
        log << "add " + name;
        // The first row is appended whatever the session's mode, as there is no row yet to insert
        // at. Later ones follow the mode, at row 0.
        const xseq::PasteMode mode = model::frames().Rows().empty() ? xseq::PasteMode::Append : xseq::PasteMode(model::session().PasteMode());
        model::frames().SetRows(xseq::Paste(model::frames().Rows(), 0, {name}, mode, false));
        // The progress goes to a dialog of its own. With the fixture's dialogs its begin, step and
        // end would mix with the messages the tests compare.
        testkit::ScriptedDialogs progress;
        // This is where the frame list changes: SetRows only stores the rows, and ApplyRows turns
        // them into files and sends listChanged.
        model::frames().ApplyRows(progress, model::project().CurrentSequence().name);
    }
    void ShowSequencePicture() override { log << "sequence picture"; }

    // Works on a copy, because remove changes the string it is called on.
    static QString Rel(const QString& path) { return QString(path).remove(model::folders().CurrentSequenceFolder()); }

private:
    // The entry is written before the outcome is decided, so a save that fails is in the log too.
    // The error text comes back in the message to the person, after "The frame could not be
    // stored."
    bool Saved(const QString& entry, const QString& path, QString& error)
    {
        log << entry;
        if (failingPath.isEmpty() || !path.contains(failingPath))
            return true;
        error = "disk full";
        return false;
    }
};

// A sequence "walk" of four-digit JPEG frames at quality 80 (previews at 70), one live video stream of
// 320 x 240 selected at each grab, every device live.
class GrabTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetProgramState();
        model::frames().Clear();
        model::OptionValues values;
        values.source = model::Options::SourceKind::Video;
        values.rs_prevJPEGQ = 70;
        model::options().Set(values);
        // The folders end in a slash because names are added to them by plain joining: "walk/" and
        // "vid1/" make up the path of a frame.
        model::folders().SetCurrentSequenceFolder(testkit::TestFolder() + "walk/");
        // Streams count from 0 and their folders from 1, so stream 0 saves to vid1 and stream 1 to
        // vid2.
        for (int i = 0; i < 4; ++i) {
            const QString n = QString::number(i + 1);
            model::folders().SetVideoFolder(size_t(i), model::folders().CurrentSequenceFolder() + "vid" + n + "/");
            model::folders().SetPreviewFolder(size_t(i), model::folders().CurrentSequenceFolder() + "prev" + n + "/");
            model::folders().SetStillFolder(size_t(i), model::folders().CurrentSequenceFolder() + "still" + n + "/");
        }
        model::folders().SetVideoSplitViewFolder(model::folders().CurrentSequenceFolder() + "vsplit/");
        model::folders().SetFolderSplitViewFolder(model::folders().CurrentSequenceFolder() + "fsplit/");
        // Has to come after the loop, which gives the first video folder its path. The registered
        // line names this folder, so a test that grabs from monitored folders changes it to the
        // first still folder.
        model::folders().SetCaptureFolder(model::folders().VideoFolders()[0]);
        testkit::EditCurrentSequence([](TSequence& sequence) {
            sequence.name = "walk";
            sequence.file.Prefix = "walk";
            sequence.file.DigitCount = 4;
            sequence.file.Extension = ".jpg";
            sequence.file.Quality = 80;
            sequence.file.StartFrame = 1;
        });
        model::sequences().SetLastSequenceNumber(3);
        model::streams().SetVideoStreamCount(1);
        model::streams().SetFolderStreamCount(1);
        model::captureSetup().SetSetupMode(1);
        model::display().SetCaptureSize(320, 240);
        // State 2 is a live device, set for all streams at once. One case below puts stream 1 back
        // to 1, and the name Cam B, given to that stream next, then appears in the message.
        model::live().SetSourceDeviceStates(2);
        model::streams().SetVideoDeviceName(1, "Cam B");
        // Resume and pause are signals of the live view and not steps. Writing them into the same
        // log shows where they fall between the steps.
        heard[0] = QObject::connect(&model::live(), &model::Live::resumeRequested, [this] { steps.log << "resume"; });
        heard[1] = QObject::connect(&model::live(), &model::Live::pauseRequested, [this] { steps.log << "pause"; });
    }
    void TearDown() override
    {
        // The live view outlives the fixture, and the two connections hold a pointer to it. Left
        // connected, they would write into a destroyed object, and in the table test, which calls
        // SetUp again for each case, every resume would be logged once more.
        for (const QMetaObject::Connection& connection : heard)
            QObject::disconnect(connection);
        model::options().Reset();
        model::frames().Clear();
        ResetProgramState();
    }
    // The defaults suit a plain grab: no due time and no earlier originals. lastStored has one
    // path per stream, and those left out are empty.
    model::GrabResult Grab(double dueTime = 0, const std::array<QString, 4>& lastStored = {})
    {
        return model::Grab(steps, dialogs, lastStored, dueTime);
    }

    ScriptedSteps steps;
    testkit::ScriptedDialogs dialogs;
    QMetaObject::Connection heard[2];
};

TEST_F(GrabTest, EachSetupRunsItsStepsInOrderAndEndsAsItMust)
{
    using model::GrabEnd;
    const QString line = "line vid1/walk0001.jpg walk 3 0 80 1";
    // These short waits are the usual ones. With Prevent black frames the same places take longer:
    // 500 after the selection, 200 after the picture, 1000 after the resume, then 200 before the
    // render and 200 before the row is added.
    const QStringList forcedAverage = {"wait 50", "resume", "wait 50", "average forced", "wait 50", "render"};
    const QStringList stored = {"store walk0001.jpg", "sequence picture", "wait 50", "add walk0001.jpg"};
    const struct {
        const char* what;
        std::function<void(ScriptedSteps&)> setUp;
        QStringList log;
        GrabEnd end;
        QStringList said;
        QString cached;  // the video and the folder picture to cache
    } cases[] = {
        {"one video stream, the long waits of Prevent black frames",
         [](ScriptedSteps& s) { s.preventBlack = true; },
         {line, "select live 0", "wait 500", "take live", "wait 200", "resume", "wait 1000", "average forced",
          "wait 200", "render", "save vid1/walk0001.jpg 80", "store walk0001.jpg", "sequence picture", "wait 200",
          "add walk0001.jpg"},
         GrabEnd::Stored, {}, "vid1/walk0001.jpg |"},
        {"the live source shown, the blank screen on: the shown picture, no selection",
         [](ScriptedSteps&) {
             // With the live source already shown, the picture is taken before the sequence is
             // registered and there is no select step. The blank screen goes up first and gets 300
             // to appear.
             model::live().SetLiveSourceOn(true);
             model::OptionValues values = model::options().Values();
             values.cb_blank = true;
             model::options().Set(values);
         },
         QStringList{"blank", "wait 300", "take live", line} + forcedAverage + QStringList{"save vid1/walk0001.jpg 80"} +
             stored,
         GrabEnd::Stored, {}, "vid1/walk0001.jpg |"},
        {"a pasted picture: neither averaged nor rendered",
         [](ScriptedSteps&) { model::session().SetClipboardGrab(true); },
         QStringList{line, "select live 0", "wait 50", "take live", "save vid1/walk0001.jpg 80"} + stored,
         GrabEnd::Stored, {}, "vid1/walk0001.jpg |"},
        {"the averager stopped by the person",
         [](ScriptedSteps& s) { s.averager = s.stopped = true; },
         {line, "select live 0", "wait 50", "take live", "resume", "wait 50", "average"},
         GrabEnd::Abandoned, {}, " |"},
        {"two video streams, the second not live: the first one's file stays",
         [](ScriptedSteps&) {
             // The first stream is grabbed and saved before the second is found not live, so its
             // file stays and is still passed on for caching. The grab is abandoned all the same
             // and no count goes up.
             model::streams().SetVideoStreamCount(2);
             model::live().SetSourceDeviceState(1, 1);
         },
         QStringList{line, "select live 0", "wait 50", "take live"} + forcedAverage +
             QStringList{"save vid1/walk0001.jpg 80", "tiles 320x240", "tile 0,60 160x120", "select live 1",
                         "wait 50", "close blank"},
         GrabEnd::Abandoned, {"inform Not all video devices are connected (disconnected: Cam B)."},
         "vid1/walk0001.jpg |"},
        {"two video streams in the split view",
         [](ScriptedSteps& s) {
             // Two pictures share the 320 x 240 sheet side by side: each is 320 / 2 = 160 wide, at
             // 4:3 then 120 high, and starts (240 - 120) / 2 = 60 down. Stream 1 is cached, yet
             // the split view's picture is the one to cache. The sheet is saved at the preview
             // quality of 70, the frames at 80.
             model::streams().SetVideoStreamCount(2);
             model::streams().SetCachedVideoStream(1);
             s.splitView = true;
         },
         QStringList{line, "select live 0", "wait 50", "take live"} + forcedAverage +
             QStringList{"save vid1/walk0001.jpg 80", "tiles 320x240", "tile 0,60 160x120", "select live 1",
                         "wait 50", "take live"} +
             forcedAverage +
             QStringList{"save vid2/walk0001.jpg 80", "tile 160,60 160x120", "save tiles vsplit/walk0001.jpg 70"} +
             stored,
         GrabEnd::Stored, {}, "vsplit/walk0001.jpg |"},
        {"a failing save: the rest is skipped and the person told",
         [](ScriptedSteps& s) { s.failingPath = "vid1"; },
         QStringList{line, "select live 0", "wait 50", "take live"} + forcedAverage +
             QStringList{"save vid1/walk0001.jpg 80", "close blank"},
         GrabEnd::Failed, {"inform The frame could not be stored.\rdisk full"}, " |"},
        {"two monitored folders, stored in the sequence's format, in the split view",
         [](ScriptedSteps& s) {
             // Set takes a whole set of values, so the current ones are copied and one is changed;
             // a fresh set would lose the preview quality of 70. In this mode the live view is
             // paused, and each folder's picture is saved twice: as a preview at 70 and, after its
             // tile, as the frame at 80.
             model::OptionValues values = model::options().Values();
             values.source = model::Options::SourceKind::Folder;
             model::options().Set(values);
             model::streams().SetFolderStreamCount(2);
             model::folders().SetCaptureFolder(model::folders().StillFolders()[0]);
             s.splitView = true;
         },
         {"line still1/walk0001.jpg walk 3 0 80 1", "pause", "still source 0", "save prev1/walk0001.jpg 70",
          "tiles 320x240", "tile 0,60 160x120", "delivered 0 still1/walk0001.jpg 80", "still source 1",
          "save prev2/walk0001.jpg 70", "tile 160,60 160x120", "delivered 1 still2/walk0001.jpg 80",
          "save tiles fsplit/walk0001.jpg 70", "store walk0001.jpg", "sequence picture", "wait 50",
          "add walk0001.jpg"},
         GrabEnd::Stored, {}, " |fsplit/walk0001.jpg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The test framework calls SetUp and TearDown once per test, so each case does it by hand
        // to start from an empty sequence. TearDown comes first, as SetUp has already run for this
        // test. The steps and the messages are members it does not touch, and they are cleared
        // separately.
        TearDown();
        SetUp();
        steps = ScriptedSteps();
        dialogs.said.clear();
        c.setUp(steps);
        const model::GrabResult result = Grab();
        EXPECT_EQ(S(steps.log.join("\n")), S(c.log.join("\n")));
        EXPECT_EQ(result.end, c.end);
        EXPECT_EQ(dialogs.said, c.said);
        EXPECT_EQ(S(ScriptedSteps::Rel(result.videoToCache) + " |" + ScriptedSteps::Rel(result.folderToCache)),
                  S(c.cached));
        // One number serves all the counts, because a stored frame raises each of them from 0 to 1
        // and an abandoned or failed grab leaves them at 0, even when a file was already saved.
        const int counted = c.end == GrabEnd::Stored ? 1 : 0;
        EXPECT_EQ(model::frames().SequenceFrameCount(), counted);
        EXPECT_EQ(model::frames().LastFrameNumber(), counted);
        EXPECT_EQ(model::project().CurrentSequence().count, counted);
        EXPECT_EQ(model::frames().FrameListCount(), counted);
        EXPECT_EQ(model::frames().lb_files(), counted ? QStringList{"walk0001.jpg"} : QStringList{});
    }
}

// The frame list is built once per grab, from the exposure row entered; until then it is the list before
// the grab, also in the insert mode, where the new frame does not stand last.
TEST_F(GrabTest, EachGrabChangesTheFrameListOnceFromTheRowsEntry)
{
    struct Change {
        QString lastStep;
        QStringList files;
    };
    std::vector<Change> changes;
    const QMetaObject::Connection watch = QObject::connect(&model::frames(), &model::FrameList::listChanged, [&] {
        // The last log entry is read at the moment of the signal. AddCapturedFrame logs before it
        // builds the list, so a change made there finds "add" and the frame's name.
        changes.push_back({steps.log.isEmpty() ? QString() : steps.log.last(), model::frames().lb_files()});
    });
    Grab();
    Grab();
    // From here a new row goes in at row 0, so the third frame stands first: 3, 1, 2. A list that
    // simply put new names at the end would show here.
    model::session().SetPasteMode(1);
    Grab();
    // The lambda holds references to locals of this test, and TearDown clears the list, which
    // sends the signal again.
    QObject::disconnect(watch);
    ASSERT_EQ(changes.size(), 3u);
    const struct {
        const char* added;
        QStringList files;
    } expected[] = {{"walk0001.jpg", {"walk0001.jpg"}},
                    {"walk0002.jpg", {"walk0001.jpg", "walk0002.jpg"}},
                    {"walk0003.jpg", {"walk0003.jpg", "walk0001.jpg", "walk0002.jpg"}}};
    for (size_t i = 0; i < changes.size(); ++i) {
        EXPECT_EQ(S(changes[i].lastStep), std::string("add ") + expected[i].added) << i;
        EXPECT_EQ(changes[i].files, expected[i].files) << i;
    }
}

TEST_F(GrabTest, TheFrameIsNamedAfterTheLastNumberAndCountedOnceStored)
{
    // The list is empty but the last number is 9, so the name must come from 9 + 1 = 10 and not
    // from the count of frames.
    model::frames().SetLastFrameNumber(9);
    model::playback().SetInstantPlaybackLastFrames(5);
    model::GrabResult result = Grab();
    EXPECT_EQ(S(result.name), "walk0010.jpg");
    ASSERT_FALSE(steps.log.isEmpty());
    EXPECT_EQ(S(steps.log.first()), "line vid1/walk0010.jpg walk 3 0 80 1");
    EXPECT_FALSE(steps.sequenceFolderAtLine) << "the sequence is registered before anything is written";
    EXPECT_TRUE(steps.log.contains("save vid1/walk0010.jpg 80"));
    // The scripted save writes nothing, so the folder is there only because Grab makes it before
    // saving.
    EXPECT_TRUE(QDir(model::folders().VideoFolders()[0]).exists());
    EXPECT_EQ(model::frames().LastFrameNumber(), 10);
    EXPECT_EQ(model::frames().CurrentFrame(), 1);
    EXPECT_EQ(model::playback().InstantPlaybackTo(), 0) << "one frame plays nothing";

    // The second frame: no sequence line, no sequence picture; the instant playback ends at it.
    steps.log.clear();
    result = Grab();
    EXPECT_EQ(S(result.name), "walk0011.jpg");
    // The line and the sequence picture belong to a sequence's first frame. Either one in the
    // second grab's log would register the sequence again or replace its picture.
    EXPECT_FALSE(steps.log.filter(QRegularExpression("^line|^sequence picture")).size()) << S(steps.log.join(" / "));
    EXPECT_EQ(model::frames().lb_files(), (QStringList{"walk0010.jpg", "walk0011.jpg"}));
    EXPECT_EQ(model::frames().SequenceFrameCount(), 2);
    EXPECT_EQ(model::project().CurrentSequence().count, 2);
    EXPECT_EQ(model::frames().CurrentFrame(), 2);
    EXPECT_EQ(model::playback().InstantPlaybackTo(), 2);
    // Five frames are asked for but only two exist, so the range starts at frame 1 instead of
    // running below it.
    EXPECT_EQ(model::playback().InstantPlaybackFrom(), 1);

    // Inserted elsewhere: the current frame stays.
    model::session().SetPasteMode(1);
    // Moved off the last frame, so that staying at 1 can be told from following the new count of
    // 3.
    model::frames().SetCurrentFrame(1);
    Grab();
    EXPECT_EQ(model::frames().FrameListCount(), 3);
    EXPECT_EQ(model::frames().CurrentFrame(), 1);
    EXPECT_EQ(model::playback().InstantPlaybackFrom(), 1);
    EXPECT_EQ(model::playback().InstantPlaybackTo(), 3);
}

TEST_F(GrabTest, TheTimeLapseCountsItsFramesStopsAtItsLimitAndStartsWithItsFirst)
{
    // Times are counted in days, so a second is 1 / 86400 of one.
    const double second = 1.0 / 86400;
    // The live picture's time is the same for all rows; only the due time moves. One second after
    // it was due a picture counts as on time, three seconds after it does not.
    model::timeLapse().SetLastLiveFrameTime(46000);
    // A limit of 0 sets no limit, as the first row goes on after its frame. Otherwise the count
    // after the grab is what is compared: 2 + 1 reaches 3 and stops. Started is told only for a
    // first frame that does not also end the series.
    const struct {
        bool lapse, averager;
        qint32 countBefore, limit;
        double due;  // the shot's due time
        qint32 grabbed, onTime;
        bool stop, started;
    } cases[] = {
        {true, false, 0, 0, 46000 - second, 1, 1, false, true},
        {true, false, 0, 1, 46000 - second, 1, 1, true, false},  // one frame: stopped, never started
        {true, false, 2, 3, 46000 - 3 * second, 3, 0, true, false},  // the picture came too late after it was due
        {true, true, 1, 0, 46000, 2, 0, false, false},  // averaged: not counted on time
        {false, false, 0, 0, 0, 0, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        steps.lapse = c.lapse;
        steps.averager = c.averager;
        // Only the counters are set anew for a row. The sequence keeps the frames of the rows
        // before, so the time lapse's count is seen to be separate from the number of frames
        // stored.
        model::timeLapse().SetTimeLapseGrabCount(c.countBefore);
        model::timeLapse().SetTimeLapseOnTimeCount(0);
        model::timeLapse().SetTimeLapseFrameLimit(c.limit);
        const model::GrabResult result = Grab(c.due);
        ASSERT_EQ(result.end, model::GrabEnd::Stored);
        EXPECT_EQ(model::timeLapse().TimeLapseGrabCount(), c.grabbed);
        EXPECT_EQ(model::timeLapse().TimeLapseOnTimeCount(), c.onTime);
        EXPECT_EQ(result.stopTimeLapse, c.stop);
        EXPECT_EQ(result.timeLapseStarted, c.started);
    }
}

TEST_F(GrabTest, TheCamerasOwnFileIsCopiedWithItsCompanionsAndTheLastOneServesOnceItIsTakenAway)
{
    model::OptionValues values = model::options().Values();
    values.source = model::Options::SourceKind::Folder;
    values.cb_justfile = true;
    model::options().Set(values);
    const QString source = *steps.ArrivedFile(0);
    testkit::MakeFolder(testkit::TestFolder() + "camera");
    // The contents are plain text and no real picture, so they arrive unchanged only if the file
    // is copied and not read and saved again.
    testkit::WriteFile(source, "raw picture");
    testkit::WriteFile(grabplan::WithExtension(source, ".tif"), "its tif");
    model::GrabResult result = Grab();
    ASSERT_EQ(result.end, model::GrabEnd::Stored) << S(dialogs.said.join(" / "));
    // Skips the registration line at index 0. Taking over the camera's own file brings two waits,
    // 2000 and 500, before the pause; the monitored folders in the table test above start with the
    // pause.
    EXPECT_EQ(S(steps.log.mid(1, 5).join(" / ")),
              "wait 2000 / wait 500 / pause / still source 0 / save prev1/walk0001.jpg 70");
    EXPECT_EQ(testkit::ReadFile(model::folders().StillFolders()[0] + "walk0001.jpg"), "raw picture");
    EXPECT_EQ(testkit::ReadFile(model::folders().StillFolders()[0] + "walk0001.tif"), "its tif");
    // The picture comes first and its companion after it, both under their original paths, so the
    // caller knows which originals were copied.
    EXPECT_EQ(result.CopiedOriginals[0], (QStringList{source, grabplan::WithExtension(source, ".tif")}));
    EXPECT_EQ(S(result.LastStoredOriginals[0]), S(source));

    // Taken away after its grab: the original last stored elsewhere serves, and Move has nothing of it to delete.
    const QString kept = testkit::TestFolder() + "kept.jpg";
    ASSERT_TRUE(QFile::rename(source, kept));
    // The companion moves along under the new name, because it is looked for beside the picture
    // with the same base name: kept.jpg and kept.tif.
    ASSERT_TRUE(QFile::rename(grabplan::WithExtension(source, ".tif"), grabplan::WithExtension(kept, ".tif")));
    // Only the first stream has an earlier original. It is used because the arrived path no longer
    // leads to a file.
    result = Grab({}, {kept});
    ASSERT_EQ(result.end, model::GrabEnd::Stored) << S(dialogs.said.join(" / "));
    EXPECT_EQ(testkit::ReadFile(model::folders().StillFolders()[0] + "walk0002.jpg"), "raw picture");
    EXPECT_EQ(testkit::ReadFile(model::folders().StillFolders()[0] + "walk0002.tif"), "its tif");
    EXPECT_TRUE(result.CopiedOriginals[0].isEmpty());
    // The path is handed back even though nothing new arrived, so a caller that passes it on can
    // use it for the next grab as well.
    EXPECT_EQ(S(result.LastStoredOriginals[0]), S(kept));

    // Nothing left to copy: the grab fails and counts nothing.
    result = Grab({}, {});
    EXPECT_EQ(result.end, model::GrabEnd::Failed);
    EXPECT_EQ(dialogs.said.last(), "inform The frame could not be stored.\rThe picture " + source + " is gone.");
    // Still 2 from the two stored grabs; the failed one leaves the count alone.
    EXPECT_EQ(model::frames().SequenceFrameCount(), 2);
}

}  // namespace
