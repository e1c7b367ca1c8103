#include "capture/grab_plan.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

using namespace grabplan;

std::string S(const QString& text) { return text.toStdString(); }

TEST(GrabPlan, FrameNamesCountOnAndKeepTheDigits)
{
    EXPECT_EQ(S(FrameName("walk", 9, 4, ".jpg")), "walk0010.jpg");
    EXPECT_EQ(S(FrameName("walk", 0, 5, ".bmp")), "walk00001.bmp");
    EXPECT_EQ(S(FrameName("w", 99999, 5, ".tif")), "w100000.tif") << "more digits than the count";
    EXPECT_EQ(S(WithExtension("a.b/walk0001.bmp", ".jpg")), "a.b/walk0001.jpg");
    EXPECT_EQ(S(WithExtension("a.b/walk", ".jpg")), "a.b/walk.jpg");
}

GrabSetup Folders()
{
    GrabSetup s;
    s.name = "walk0003.tif";
    s.sequenceQuality = 80;
    s.previewQuality = 60;
    for (int i = 0; i < 4; ++i) {
        s.videoFolders[size_t(i)] = QString("V%1/").arg(i + 1);
        s.previewFolders[size_t(i)] = QString("P%1/").arg(i + 1);
        s.stillFolders[size_t(i)] = QString("S%1/").arg(i + 1);
        s.arrivedExtensions[size_t(i)] = ".cr2";
    }
    s.videoSplitFolder = "SV/";
    s.folderSplitFolder = "SF/";
    return s;
}

QStringList Describe(const std::vector<PlannedFile>& plan)
{
    QStringList out;
    for (const PlannedFile& f : plan)
        out << QString("%1 %2 %3").arg(int(f.kind)).arg(f.path).arg(f.quality);
    return out;
}

TEST(GrabPlan, EverySourceSetupWritesItsFilesAtTheirQualities)
{
    const auto video = [] {
        GrabSetup s = Folders();
        s.video = true;
        return s;
    };
    const struct {
        const char* label;
        GrabSetup setup;
        QStringList files;
    } cases[] = {
        {"one video stream", video(), {"0 V1/walk0003.tif 80"}},
        {"two video streams and their split view",
         [&] {
             GrabSetup s = video();
             s.videoStreams = 2;
             return s;
         }(),
         {"0 V1/walk0003.tif 80", "0 V2/walk0003.tif 80", "1 SV/walk0003.jpg 60"}},
        {"live reference stores JPEG",
         [&] {
             GrabSetup s = Folders();
             s.liveRef = true;
             return s;
         }(),
         {"0 V1/walk0003.jpg 80"}},
        {"folder, pictures in the sequence's format",
         [&] {
             GrabSetup s = Folders();
             s.folder = true;
             return s;
         }(),
         {"2 P1/walk0003.jpg 60", "3 S1/walk0003.tif 80"}},
        {"folder, originals kept, two streams",
         [&] {
             GrabSetup s = Folders();
             s.folder = true;
             s.justFile = true;
             s.folderStreams = 2;
             return s;
         }(),
         {"2 P1/walk0003.jpg 60", "4 S1/walk0003.cr2 -1", "2 P2/walk0003.jpg 60", "4 S2/walk0003.cr2 -1",
          "5 SF/walk0003.jpg 60"}},
        {"scanner",
         [&] {
             GrabSetup s = Folders();
             s.twain = true;
             return s;
         }(),
         {"6 P1/walk0003.jpg 60", "7 S1/walk0003.tif 80"}},
        {"folder wins over scanner",
         [&] {
             GrabSetup s = Folders();
             s.twain = true;
             s.folder = true;
             return s;
         }(),
         {"2 P1/walk0003.jpg 60", "3 S1/walk0003.tif 80"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Describe(PlanGrab(c.setup)), c.files);
    }
}

TEST(GrabPlan, FoldersOfThePlanAreListedOnce)
{
    GrabSetup s = Folders();
    s.folder = true;
    s.stillFolders[0] = "P1/";
    EXPECT_EQ(PlannedFolders(PlanGrab(s)), (QStringList{"P1/"}));
}

TEST(GrabPlan, SplitViewTiles)
{
    const struct {
        int n, i;
        QRect rect;
    } cases[] = {
        {2, 0, QRect(0, 144, 360, 288)},   {2, 1, QRect(360, 144, 360, 288)}, {3, 0, QRect(0, 0, 360, 288)},
        {3, 1, QRect(360, 0, 360, 288)},   {3, 2, QRect(180, 288, 360, 288)}, {4, 0, QRect(0, 0, 360, 288)},
        {4, 1, QRect(360, 0, 360, 288)},   {4, 2, QRect(0, 288, 360, 288)},   {4, 3, QRect(360, 288, 360, 288)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << "/" << c.i);
        EXPECT_EQ(TileRect(c.n, c.i, 720, 576), c.rect);
    }
    EXPECT_EQ(TileRect(2, 1, 720, 0), QRect(360, -180, 360, 360)) << "no height: square tiles, no division by 0";
}

TEST(GrabPlan, ChecksBeforeAGrabStopAtTheFirstRefusal)
{
    GrabCheckInput live;
    live.videoOrLiveRef = true;
    live.videoDeviceCount = 2;
    live.currentDeviceLive = true;
    live.activeSequence = true;
    live.videoSourceType = true;
    const struct {
        const char* label;
        std::function<void(GrabCheckInput&)> change;
        GrabCheck result;
    } cases[] = {
        {"all well", [](GrabCheckInput&) {}, GrabCheck::Pass},
        {"only the live-view entry, device not live",
         [](GrabCheckInput& in) {
             in.videoDeviceCount = 1;
             in.currentDeviceLive = false;
         },
         GrabCheck::NoCaptureDevice},
        {"only the live-view entry but the device is live", [](GrabCheckInput& in) { in.videoDeviceCount = 1; },
         GrabCheck::Pass},
        {"live view without frames", [](GrabCheckInput& in) { in.dslrLiveView = true; }, GrabCheck::NoLiveView},
        {"no device and no sequence: one refusal only",
         [](GrabCheckInput& in) {
             in.videoDeviceCount = 1;
             in.currentDeviceLive = false;
             in.activeSequence = false;
         },
         GrabCheck::NoCaptureDevice},
        {"empty monitored folder",
         [](GrabCheckInput& in) {
             in.setupMode = 6;
             in.currentFolderEmpty = true;
         },
         GrabCheck::FolderEmpty},
        {"empty folder outside the folder modes", [](GrabCheckInput& in) { in.currentFolderEmpty = true; },
         GrabCheck::Pass},
        {"video without a sequence", [](GrabCheckInput& in) { in.activeSequence = false; },
         GrabCheck::AskNewSequence},
        {"folder without auto-grab and without a sequence",
         [](GrabCheckInput& in) {
             in = GrabCheckInput();
             in.setupMode = 5;
         },
         GrabCheck::Pass},
        {"folder with auto-grab and without a sequence",
         [](GrabCheckInput& in) {
             in = GrabCheckInput();
             in.setupMode = 5;
             in.autoGrab = true;
         },
         GrabCheck::AskNewSequence},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        GrabCheckInput in = live;
        c.change(in);
        EXPECT_EQ(CheckBeforeGrab(in), c.result);
    }
}

TEST(GrabPlan, FolderStatesThatStopAGrab)
{
    const struct {
        std::vector<quint8> statuses;
        int current;
        bool justFile;
        FolderRefusal result;
    } cases[] = {
        {{1}, 0, true, FolderRefusal::None},
        {{1, 0}, 0, true, FolderRefusal::EmptyOrReset},
        {{9}, 0, true, FolderRefusal::EmptyOrReset},
        {{1, 2}, 1, true, FolderRefusal::AlreadyGrabbed},
        {{2, 1}, 1, true, FolderRefusal::None},
        {{3}, 0, true, FolderRefusal::DiffSize},
        {{6}, 0, true, FolderRefusal::DiffFormat},
        {{6}, 0, false, FolderRefusal::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.statuses.size() << " " << c.current);
        EXPECT_EQ(CheckFolders(c.statuses, c.current, c.justFile), c.result);
    }
}

TEST(GrabPlan, TimeLapseScheduleInWholeSeconds)
{
    const QDateTime start(QDate(2026, 3, 1), QTime(10, 0, 0));
    EXPECT_EQ(FrameLimit(start, start.addSecs(3600), IntervalSeconds(0, 0, 0, 15)), 240);
    EXPECT_EQ(FrameLimit(start, start.addSecs(3599), 15), 239);
    EXPECT_EQ(FrameLimit(start, start, 15), 0);
    EXPECT_EQ(FrameLimit(start, start.addSecs(-5), 15), 0);
    EXPECT_EQ(FrameLimit(start, start.addSecs(100), 0), 0);
    EXPECT_EQ(IntervalSeconds(1, 2, 3, 4), 93784);

    EXPECT_EQ(FirstShot(false, start, start.addSecs(100)), start.addSecs(103));
    EXPECT_EQ(FirstShot(true, start, start.addSecs(100)), start);

    EXPECT_EQ(StartState(start, start.addSecs(-1)), SideState::Fine);
    EXPECT_EQ(StartState(start, start.addSecs(1)), SideState::Red) << "a start in the past";
    EXPECT_EQ(StopState(start, start.addSecs(10), start), SideState::Fine);
    EXPECT_EQ(StopState(start, start.addSecs(-10), start.addSecs(-20)), SideState::Red) << "stop before start";
    EXPECT_EQ(StopState(start, start.addSecs(10), start.addSecs(11)), SideState::Red) << "stop in the past";

    EXPECT_EQ(SecondsMinimum(0, 0, 0), 1);
    EXPECT_EQ(SecondsMinimum(0, 0, 1), 0);
    EXPECT_EQ(SecondsMinimum(1, 0, 0), 0);

    const QDateTime due = start.addSecs(60);
    EXPECT_TRUE(OnTime(due, due));
    EXPECT_TRUE(OnTime(due.addSecs(2), due));
    EXPECT_FALSE(OnTime(due.addSecs(3), due));
    EXPECT_FALSE(OnTime(due.addSecs(-1), due));

    EXPECT_EQ(FromDays(ToDays(due)), due);
}

TEST(GrabPlan, DiskCapacityFromWhatTheLastGrabUsed)
{
    const qint64 gb = 1024ll * 1024 * 1024, mb = 1024ll * 1024;
    EXPECT_EQ(DiskCapacity(0, 10 * gb), -1) << "before the first measurement";
    EXPECT_EQ(DiskCapacity(10 * gb + 2 * mb, 10 * gb), 5120);
    EXPECT_EQ(DiskCapacity(10 * gb, 10 * gb), -1) << "nothing used";
    EXPECT_EQ(DiskCapacity(10 * gb, 11 * gb), -1) << "space freed";
}

TEST(GrabPlan, AveragerRunsABlendAndTheWatchdogResetsEverySixthTick)
{
    const auto solid = [](int grey) {
        QImage image(4, 2, QImage::Format_BGR888);
        image.fill(QColor(grey, grey, grey));
        return image;
    };
    Averager two(2);
    two.Add(solid(0));
    EXPECT_FALSE(two.Done());
    two.Add(solid(255));
    EXPECT_TRUE(two.Done());
    const int second = qRed(two.Result().pixel(0, 0));
    EXPECT_NEAR(second, 127, 1) << "the second frame at 127/255";
    two.Add(solid(0));
    EXPECT_EQ(two.Taken(), 2) << "nothing beyond the level";

    Averager three(3);
    three.Add(solid(0));
    three.Add(solid(0));
    three.Add(solid(255));
    EXPECT_NEAR(qRed(three.Result().pixel(3, 1)), 63, 1) << "later frames at 63/255";

    int ticks = 0;
    std::vector<int> resets;
    for (int t = 1; t <= 18; ++t)
        if (StallReset(ticks))
            resets.push_back(t);
    EXPECT_EQ(resets, (std::vector<int>{6, 12, 18}));
}

}  // namespace
