#include "capture/watch_folder.h"
#include "tests/support/fixtures.h"
#include "tests/support/test_env.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <gtest/gtest.h>
#include <functional>
#include <map>

namespace {

using watchfolder::Services;

// A folder in memory on a virtual clock: waits advance the clock, GUI work runs at once.
struct FakeFolder final : Services {
    struct File {
        qint64 date = 0;
        qint64 writtenUntil = 0;  // the writer holds the file until then
        QSize size{640, 480};
        bool decodes = true;
    };
    std::map<QString, File> files;  // by name, in listing order
    bool exists = true;
    qint64 now = 1'000'000;

    std::optional<std::vector<Entry>> List(const QString&) override
    {
        if (!exists)
            return std::nullopt;
        std::vector<Entry> entries;
        for (const auto& [name, file] : files)
            entries.push_back({name, file.date, false});
        return entries;
    }
    File* Find(const QString& path)
    {
        const auto at = files.find(path.mid(path.lastIndexOf('/') + 1));
        return at == files.end() ? nullptr : &at->second;
    }
    bool Exists(const QString& path) override { return Find(path) != nullptr; }
    qint64 Date(const QString& path) override { return Find(path) ? Find(path)->date : 0; }
    bool WriterDone(const QString& path) override { return Find(path) && now >= Find(path)->writtenUntil; }
    bool Load(const QString& path, QImage& picture) override
    {
        const File* file = Find(path);
        if (!file || !file->decodes)
            return false;
        picture = QImage(file->size, QImage::Format_BGR888);
        return true;
    }
    qint64 Now() override { return now; }
    qint64 EarliestFileDate() override { return now - fileClockLag; }
    qint64 fileClockLag = 0;  // how far behind the clock the dates of files written now may be
    bool Wait(int ms, const std::atomic<bool>& stop) override
    {
        now += ms;
        return !stop;
    }
    bool OnGui(const std::function<void()>& work, const std::atomic<bool>& stop) override
    {
        if (stop)
            return false;
        work();
        return true;
    }
    void Write(const QString& name, qint64 writeMs = 0, QSize size = {640, 480})
    {
        files[name] = {now + writeMs, now + writeMs, size, true};
    }
};

class WatchFolder : public testing::Test {
protected:
    void SetUp() override
    {
        auto owned = std::make_unique<FakeFolder>();
        fake = owned.get();
        watcher = std::make_unique<TWatchFolder>(std::move(owned));
        watcher->SetFindPath("/watched/");
        watcher->OnAcquired = [this](qint32 w, qint32 h, const QString& name) { delivered.push_back({name, QSize(w, h)}); };
        watcher->OnStatus = [this](qint32 step) { steps.push_back(step); };
        watcher->PauseLive = [this] { ++pauses; };
        watcher->ResumeLive = [this] { ++resumes; };
        watcher->OnUnreadable = [this](const QString& name) { unreadable << name; };
    }
    // A pass, then the grab takes the picture (the state leaves pbsAcquired).
    void PassAndTake()
    {
        watcher->Pass();
        if (watcher->pbsStatus() == pbsAcquired)
            watcher->setPbsStatus(pbsGrabbed);
    }
    QStringList Names() const
    {
        QStringList names;
        for (const auto& [name, size] : delivered)
            names << name;
        return names;
    }

    FakeFolder* fake = nullptr;
    std::unique_ptr<TWatchFolder> watcher;
    std::vector<std::pair<QString, QSize>> delivered;
    std::vector<qint32> steps;
    QStringList unreadable;
    int pauses = 0, resumes = 0;
};

TEST(WatchFolderRules, ExtensionsAndTheTwentyFiveSecondRule)
{
    for (const char* name : {"a.jpg", "B.JPEG", "c.Nef", "d.crw", "e.CR2", "f.bmp", "g.tga"})
        EXPECT_TRUE(watchfolder::Watched(name)) << name;
    for (const char* name : {"a.png", "b.tif", "jpg", "c.jpg.txt"})
        EXPECT_FALSE(watchfolder::Watched(name)) << name;
    watchfolder::SeenDates seen;
    watchfolder::RecordSeen(seen, "Shot.JPG", 100'000);
    watchfolder::RecordSeen(seen, "shot.jpg", 40'000);  // an older record of the same name does not count
    EXPECT_FALSE(watchfolder::IsNew(seen, "shot.jpg", 110'000));
    EXPECT_FALSE(watchfolder::IsNew(seen, "SHOT.jpg", 125'000));
    EXPECT_TRUE(watchfolder::IsNew(seen, "shot.jpg", 125'001));
    EXPECT_TRUE(watchfolder::IsNew(seen, "other.jpg", 100'000));
}

TEST(WatchFolderRules, WhenAQueuedFileMayBeTaken)
{
    EXPECT_TRUE(watchfolder::MayTake(pbsReset, true));
    EXPECT_TRUE(watchfolder::MayTake(pbsAcquired, false));
    EXPECT_FALSE(watchfolder::MayTake(pbsAcquired, true));
    EXPECT_FALSE(watchfolder::MayTake(pbsTransferring, false));
    EXPECT_FALSE(watchfolder::MayTake(pbsGrabbing, false));
    EXPECT_TRUE(watchfolder::StopsTaking(pbsExit));
    EXPECT_FALSE(watchfolder::StopsTaking(pbsEmpty));
}

TEST_F(WatchFolder, ASlowWriterIsAwaitedThenDeliveredOnce)
{
    fake->Write("shot.jpg", 3000, {1200, 800});
    watcher->Pass();
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0], (std::pair<QString, QSize>{"/watched/shot.jpg", {1200, 800}}));
    EXPECT_EQ(watcher->pbsStatus(), pbsAcquired);
    EXPECT_EQ(watcher->Image32.size(), QSize(1200, 800));
    EXPECT_EQ(watcher->FileName(), "shot.jpg");
    EXPECT_GE(steps.size(), 10u);  // one status step every 200 ms while the writer holds the file
    for (size_t i = 0; i < steps.size(); ++i)
        EXPECT_EQ(steps[i], i % 2 == 0 ? 1 : 2);
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(resumes, 0);  // the grab resumes after a delivery

    PassAndTake();
    EXPECT_EQ(delivered.size(), 1u);
}

TEST_F(WatchFolder, ARewriteCountsAfterTwentyFiveSecondsFromWhatWasDelivered)
{
    fake->Write("shot.jpg");
    PassAndTake();
    fake->now += 10'000;
    fake->Write("shot.jpg");
    PassAndTake();
    EXPECT_EQ(delivered.size(), 1u);
    fake->now += 20'000;
    fake->Write("shot.jpg");
    PassAndTake();
    EXPECT_EQ(delivered.size(), 2u);

    // A writer busy for 40 s: the delivered file's date is recorded, so it is not delivered twice.
    fake->now += 30'000;
    fake->Write("slow.jpg", 40'000);
    PassAndTake();
    PassAndTake();
    EXPECT_EQ(Names().count("/watched/slow.jpg"), 1);
}

TEST_F(WatchFolder, EnterRecordsWhatIsThereAndFilesAreTakenOnePerPassInListingOrder)
{
    fake->Write("old.jpg");
    watcher->SetEnter(true);
    PassAndTake();
    EXPECT_TRUE(delivered.empty());
    EXPECT_FALSE(watcher->Enter());

    fake->Write("a.jpg");
    fake->Write("b.nef");
    fake->Write("c.png");
    PassAndTake();
    EXPECT_EQ(Names(), QStringList{"/watched/a.jpg"});
    PassAndTake();
    EXPECT_EQ(Names(), (QStringList{"/watched/a.jpg", "/watched/b.nef"}));
    PassAndTake();
    EXPECT_EQ(delivered.size(), 2u);
}

// A snapshot records what the folder held when it was asked for; a file written between the request and
// the pass is new, while one dated ahead of the clock (a camera's own clock) still counts as held.
TEST_F(WatchFolder, AFileWrittenAfterTheSnapshotWasAskedForIsStillTaken)
{
    fake->Write("before.jpg");
    fake->Write("ahead.jpg", 3'600'000);
    fake->now += 1000;
    watcher->SetEnter(true);
    fake->now += 300;
    fake->Write("after.jpg");
    PassAndTake();
    EXPECT_EQ(Names(), QStringList{"/watched/after.jpg"});
    PassAndTake();
    EXPECT_EQ(delivered.size(), 1u);
}

// The file system dates new files by a clock a few milliseconds behind: a file written right after the
// request, dated before it by that clock, is still new.
TEST_F(WatchFolder, AFileDatedByTheFileSystemsLaggingClockAfterTheRequestIsTaken)
{
    fake->Write("before.jpg", -5);
    fake->fileClockLag = 4;
    watcher->SetEnter(true);
    fake->Write("right_after.jpg", -3);
    PassAndTake();
    EXPECT_EQ(Names(), QStringList{"/watched/right_after.jpg"});
    PassAndTake();
    EXPECT_EQ(delivered.size(), 1u);
}

TEST_F(WatchFolder, ThumbnailIsSkippedAndTheFullPictureStillArrives)
{
    watcher->SetIgnoreThumbnails(true);
    fake->Write("1_thumb.jpg", 0, {160, 120});
    fake->Write("2_full.jpg", 0, {3000, 2000});
    PassAndTake();
    EXPECT_TRUE(delivered.empty());
    EXPECT_EQ(watcher->pbsStatus(), pbsEmpty);
    EXPECT_EQ(resumes, 1);
    PassAndTake();
    EXPECT_EQ(Names(), QStringList{"/watched/2_full.jpg"});
}

TEST_F(WatchFolder, AnUndecodableFileIsReportedOnceAndNoStalePictureIsDelivered)
{
    fake->Write("good.jpg");
    PassAndTake();
    fake->Write("broken.jpg");
    fake->files["broken.jpg"].decodes = false;
    PassAndTake();
    PassAndTake();
    EXPECT_EQ(unreadable, QStringList{"/watched/broken.jpg"});
    EXPECT_EQ(delivered.size(), 1u);
    EXPECT_NE(watcher->pbsStatus(), pbsTransferring);  // the next files can come
    EXPECT_EQ(resumes, 1);
}

TEST_F(WatchFolder, AMissingFolderIsSkippedSilently)
{
    fake->exists = false;
    fake->Write("later.jpg");
    watcher->Pass();
    EXPECT_TRUE(delivered.empty());
    EXPECT_EQ(watcher->pbsStatus(), pbsEmpty);
    fake->exists = true;
    watcher->Pass();
    EXPECT_EQ(delivered.size(), 1u);
}

TEST_F(WatchFolder, ExitStopsTakingAndAfterTheGrabTheFileIsTaken)
{
    watcher->SetAutoGrabPreview(true);
    fake->Write("a.jpg");
    watcher->setPbsStatus(pbsExit);
    watcher->Pass();
    EXPECT_TRUE(delivered.empty());
    watcher->setPbsStatus(pbsGrabbed);
    watcher->Pass();
    EXPECT_EQ(delivered.size(), 1u);
}

// Pictures shown one after another with auto-grab off, then the Grab Frame command: it resets the monitors,
// turns auto-grab on and keeps the arrivals, which come again in order before anything newer, whether or
// not the reset's snapshot pass ran first; once grabbed they are not kept again.
TEST_F(WatchFolder, ArrivalsShownBeforeAutoGrabComeAgainInOrderAfterTheGrabsReset)
{
    for (const bool snapshotFirst : {false, true}) {
        SCOPED_TRACE(snapshotFirst ? "snapshot before" : "no snapshot");
        SetUp();
        delivered.clear();
        const QStringList four{"IMG_1.jpg", "IMG_2.jpg", "IMG_3.jpg", "IMG_4.jpg"};
        for (const QString& name : four)
            fake->Write(name);
        for (int i = 0; i < 4; ++i)
            watcher->Pass();
        ASSERT_EQ(delivered.size(), 4u);
        EXPECT_EQ(watcher->pbsStatus(), pbsAcquired);

        watcher->setPbsStatus(pbsReset);
        watcher->SetEnter(true);
        watcher->SetAutoGrabPreview(true);
        if (snapshotFirst) {
            watcher->Pass();
            EXPECT_EQ(delivered.size(), 4u);
        }
        EXPECT_TRUE(watcher->HasArrivals());
        ASSERT_TRUE(watcher->KeepArrivals());
        EXPECT_FALSE(watcher->Enter());
        fake->now += 1000;
        fake->Write("IMG_5.jpg");
        delivered.clear();
        for (int i = 0; i < 7; ++i)
            PassAndTake();
        QStringList expected;
        for (const QString& name : four + QStringList{"IMG_5.jpg"})
            expected << "/watched/" + name;
        EXPECT_EQ(Names(), expected);
        EXPECT_FALSE(watcher->HasArrivals());
        EXPECT_FALSE(watcher->KeepArrivals());
    }
}

// Which arrivals a keep brings back: a.jpg and b.jpg were delivered with auto-grab off, then something
// happened to them.
TEST_F(WatchFolder, ArrivalsKeepOnlyPicturesThatCanStillBeStored)
{
    struct Case {
        const char* what;
        std::function<void()> happen;
        QStringList kept;
    };
    const auto deliverBoth = [this] {
        fake->Write("a.jpg");
        fake->Write("b.jpg");
        watcher->Pass();
        watcher->Pass();
    };
    const std::vector<Case> cases{
        {"both shown", deliverBoth, {"a.jpg", "b.jpg"}},
        {"the first grabbed",
         [this] {
             fake->Write("a.jpg");
             PassAndTake();
             fake->Write("b.jpg");
             watcher->Pass();
         },
         {"b.jpg"}},
        {"the one on show of another size",
         [&] {
             deliverBoth();
             watcher->setPbsStatus(pbsDiffSize);
         },
         {"a.jpg"}},
        {"the first written again after them",
         [&] {
             deliverBoth();
             fake->now += 30'000;
             fake->Write("a.jpg");
             watcher->Pass();
         },
         {"b.jpg", "a.jpg"}},
        {"the second a thumbnail",
         [this] {
             watcher->SetIgnoreThumbnails(true);
             fake->Write("a.jpg");
             fake->Write("b.jpg", 0, {160, 120});
             watcher->Pass();
             watcher->Pass();
         },
         {"a.jpg"}},
        {"the second undecodable",
         [this] {
             fake->Write("a.jpg");
             fake->Write("b.jpg");
             fake->files["b.jpg"].decodes = false;
             watcher->Pass();
             watcher->Pass();
         },
         {"a.jpg"}},
        {"the first measured the folder's pictures",
         [this] {
             watcher->FLTestMode = true;
             fake->Write("a.jpg");
             watcher->Pass();
             watcher->FLTestMode = false;
             fake->Write("b.jpg");
             watcher->Pass();
         },
         {"b.jpg"}},
        {"the second gone from the folder",
         [&] {
             deliverBoth();
             fake->files.erase("b.jpg");
         },
         {"a.jpg"}},
        {"the lists cleared for a project read",
         [&] {
             deliverBoth();
             watcher->ClearLists();
         },
         {}},
        {"another folder entered",
         [&] {
             deliverBoth();
             watcher->EnterFindPath("/watched/");
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        c.happen();
        watcher->SetAutoGrabPreview(true);
        EXPECT_EQ(watcher->KeepArrivals(), !c.kept.isEmpty());
        EXPECT_EQ(watcher->HasArrivals(), !c.kept.isEmpty());
        if (c.kept.isEmpty())
            continue;
        delivered.clear();
        for (int i = 0; i < 3; ++i)
            PassAndTake();
        QStringList expected;
        for (const QString& name : c.kept)
            expected << "/watched/" + name;
        EXPECT_EQ(Names(), expected);
    }
}

// The real thread on a real folder: a picture copied in arrives once, and the thread ends at once.
TEST(WatchFolderThread, APictureCopiedIntoTheFolderArrivesAndTheThreadJoins)
{
    const QString folder = testkit::TestFolder() + "watched/";
    QDir().mkpath(folder);
    TWatchFolder watcher;
    watcher.SetFindPath(folder);
    QStringList arrived;
    watcher.OnAcquired = [&arrived](qint32 w, qint32 h, const QString& name) { arrived << name; };
    watcher.Start();
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(folder + "drop.tmp", "JPG"));
    ASSERT_TRUE(QFile::rename(folder + "drop.tmp", folder + "drop.jpg"));
    QDeadlineTimer deadline(120000);
    while (arrived.isEmpty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(arrived, QStringList{folder + "drop.jpg"});
    EXPECT_EQ(watcher.Image32.size(), QSize(400, 300));
    // At once, not after a poll interval (the limit only catches a hang).
    QDeadlineTimer stop(30000);
    watcher.Terminate();
    EXPECT_FALSE(stop.hasExpired());
}

// The program may be told to end while it handles a delivered picture (an exit taken during the grab's
// waits): stopping the watcher from inside its own hand-over must not wait for that hand-over.
TEST(WatchFolderThread, StoppedFromWithinItsDeliveryTheWatcherStillEnds)
{
    const QString folder = testkit::TestFolder() + "watched/";
    QDir().mkpath(folder);
    auto watcher = std::make_unique<TWatchFolder>();
    watcher->SetFindPath(folder);
    bool stopped = false;
    watcher->OnAcquired = [&](qint32, qint32, const QString&) {
        watcher->Terminate();
        stopped = true;
    };
    watcher->Start();
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(folder + "drop.tmp", "JPG"));
    ASSERT_TRUE(QFile::rename(folder + "drop.tmp", folder + "drop.jpg"));
    QDeadlineTimer deadline(120000);
    while (!stopped && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_TRUE(stopped);
    EXPECT_TRUE(watcher->Terminated());
    watcher.reset();  // joins the thread that has left its hand-over
}

}  // namespace
