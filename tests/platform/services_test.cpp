#include "platform/delay.h"
#include "platform/disk_space.h"
#include "platform/memory_info.h"
#include "platform/program_folder.h"
#include "tests/support/fixtures.h"
#include "tests/support/test_env.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QStringList>
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>

TEST(ProgramFolder, RuleTakesHomeThenXdgNeverTheExecutablesFolder)
{
    struct Case {
        QString env, xdg, expected;
    };
    const Case cases[] = {
        {"/z/home", "/xdg/data", "/z/home/"},
        {"/z/home/", "/xdg/data", "/z/home/"},
        {"", "/xdg/data", "/xdg/data/Zoetrix/"},
        {"", "/xdg/data/", "/xdg/data/Zoetrix/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::ChooseProgramFolder(c.env, c.xdg), c.expected) << c.env.toStdString();
}

// Shipped files come from the program folder when the user put a copy there, else from beside the
// executable, else from where an install puts them.
TEST(ProgramFolder, ResourcesComeFromTheProgramFolderElseBesideTheExecutable)
{
    const QString home = testkit::TestFolder() + "home/";
    const QString exe = testkit::TestFolder() + "bin";
    testkit::WriteFile(home + "own.jpg", "x");
    testkit::WriteFile(exe + "/own.jpg", "y");
    testkit::WriteFile(exe + "/shipped.jpg", "z");
    EXPECT_EQ(platform::ResourceFile(home, exe, "own.jpg"), home + "own.jpg");
    EXPECT_EQ(platform::ResourceFile(home, exe, "shipped.jpg"), exe + "/shipped.jpg");
    EXPECT_EQ(platform::ResourceFile(home, "", "shipped.jpg"), home + "shipped.jpg");
    EXPECT_EQ(platform::ResourceFile(home, exe, "missing.jpg"), home + "missing.jpg");

    // Installed: the data folder of the executable's prefix, after beside the executable.
    const QString prefix = testkit::TestFolder() + "prefix/";
    EXPECT_EQ(platform::InstalledDataFolder(prefix + "bin"), prefix + "share/zoetrix/");
    testkit::WriteFile(prefix + "share/zoetrix/manual.html", "m");
    EXPECT_EQ(platform::ResourceFile(home, prefix + "bin", "manual.html"), prefix + "share/zoetrix/manual.html");
    testkit::WriteFile(prefix + "bin/manual.html", "n");
    EXPECT_EQ(platform::ResourceFile(home, prefix + "bin", "manual.html"), prefix + "bin/manual.html");
}

TEST(ProgramFolder, FollowsZoetrixHomeOfTheTest)
{
    EXPECT_EQ(platform::ProgramFolder(), testkit::ProgramHome());
}

TEST(Meminfo, ReadsAvailableAndTotalBeyondFourGiB)
{
    const auto status = platform::ParseMeminfo("MemTotal:       24576000 kB\n"
                                               "MemFree:         1000000 kB\n"
                                               "MemAvailable:   12288000 kB\n");
    ASSERT_TRUE(status.ok);
    EXPECT_EQ(status.totalBytes, 24576000LL * 1024);
    EXPECT_EQ(status.availableBytes, 12288000LL * 1024);
}

TEST(Meminfo, MissingOrBrokenFieldsGiveNoResult)
{
    EXPECT_FALSE(platform::ParseMeminfo("").ok);
    EXPECT_FALSE(platform::ParseMeminfo("MemTotal: 100 kB\n").ok);
    EXPECT_FALSE(platform::ParseMeminfo("MemTotal: x kB\nMemAvailable: 5 kB\n").ok);
}

TEST(Meminfo, RealQueryOnThisMachine)
{
    const auto status = platform::MemoryInfo::current().query();
    ASSERT_TRUE(status.ok);
    EXPECT_GT(status.totalBytes, 0);
    EXPECT_LE(status.availableBytes, status.totalBytes);
}

TEST(DiskSpace, MeasuresTheVolumeOfAPathNotYetCreated)
{
    const auto info = platform::DiskSpace::current().query(testkit::TestFolder() + "not/yet/there");
    ASSERT_TRUE(info.ok);
    EXPECT_GT(info.totalBytes, 0);
    EXPECT_LE(info.freeBytes, info.totalBytes);
}

TEST(Delay, ScaleZeroDoesNotWait)
{
    platform::SetDelayScale(0);
    QElapsedTimer t;
    t.start();
    platform::Delay(60000);
    EXPECT_LT(t.elapsed(), 5000);
}

TEST(Delay, WaitingHoldsWhileAWaitPumpsAndTheHookRunsOncePerPump)
{
    platform::SetDelayScale(0);
    EXPECT_FALSE(platform::Waiting());
    std::optional<bool> waitingInEvent;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&] { waitingInEvent = platform::Waiting(); }, Qt::QueuedConnection);
    int hooks = 0;
    bool waitingInHook = false;
    platform::SetWaitHook([&] {
        ++hooks;
        waitingInHook = platform::Waiting();
        platform::ProcessPendingEvents();  // a pump of the hook's own
    });
    platform::Delay(0);
    platform::SetWaitHook({});
    EXPECT_EQ(hooks, 1) << "a pump the hook causes does not run it again";
    EXPECT_TRUE(waitingInHook);
    EXPECT_EQ(waitingInEvent, std::optional<bool>(true)) << "the event was delivered by the wait";
    EXPECT_FALSE(platform::Waiting());
    platform::ProcessPendingEvents();
    EXPECT_EQ(hooks, 1) << "no hook after it was removed";
}

TEST(Delay, ASleepDeliversNothingAndLastsItsScaledTime)
{
    platform::SetDelayScale(0.01);
    bool delivered = false;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { delivered = true; }, Qt::QueuedConnection);
    int hooks = 0;
    platform::SetWaitHook([&] { ++hooks; });
    QElapsedTimer t;
    t.start();
    platform::Sleep(3000);
    const qint64 slept = t.elapsed();
    platform::SetWaitHook({});
    platform::SetDelayScale(0);
    EXPECT_GE(slept, 30);
    EXPECT_FALSE(delivered) << "a queued call waits for the sleep to end";
    EXPECT_EQ(hooks, 0);
    platform::ProcessPendingEvents();
    EXPECT_TRUE(delivered);
}

TEST(Delay, AQueuedContinuationRunsAfterWhatIsQueuedWithTheWaitsScaledToZero)
{
    platform::SetDelayScale(0);
    QObject context;
    QStringList order;
    QMetaObject::invokeMethod(&context, [&] { order << "queued"; }, Qt::QueuedConnection);
    platform::AfterQueued(10, &context, [&] { order << "continued"; });
    EXPECT_TRUE(order.isEmpty()) << "nothing runs inside the call";
    const QDeadlineTimer deadline(120000);
    while (order.size() < 2 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(order, (QStringList{"queued", "continued"}));
}

// The pause inside a folder thread's hand-over: no event runs in it, and a stop ends it, whether it was
// there from the start or comes from another thread while it sleeps.
TEST(Delay, ASleepThatMayBeStoppedDeliversNothingAndEndsAtTheStop)
{
    platform::SetDelayScale(1);
    bool delivered = false;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { delivered = true; }, Qt::QueuedConnection);
    QElapsedTimer t;
    t.start();
    platform::SleepUnless(600000, [] { return true; });
    std::atomic<bool> stop{false};
    std::atomic<int> asked{0};
    std::thread stopper([&] {
        while (asked < 3)
            std::this_thread::yield();
        stop = true;
    });
    platform::SleepUnless(600000, [&] {
        ++asked;
        return stop.load();
    });
    stopper.join();
    EXPECT_LT(t.elapsed(), 600000);
    EXPECT_FALSE(delivered) << "a queued call waits for the sleep to end";

    platform::SetDelayScale(0.01);
    t.restart();
    platform::SleepUnless(3000, [] { return false; });
    EXPECT_GE(t.elapsed(), 30) << "unstopped, it lasts its scaled time";
    platform::SetDelayScale(0);
    platform::ProcessPendingEvents();
    EXPECT_TRUE(delivered);
}
