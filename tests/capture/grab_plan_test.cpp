/*
 * Checks the rules around a grab: file names, the plan of files to write, refusals, the time-lapse
 * clock, disk capacity, and the filtering and averaging of frames. Rules with many cases are rows
 * of a table run through one function, so a new case is a new row. The split filters are checked
 * against numbers worked by hand and against LiteralFilter, which does the same arithmetic pixel
 * by pixel. No state passes between tests: a setup comes fresh from Folders, or is copied from a
 * base before it is changed.
 */
#include "capture/grab_plan.h"

#include "core/image_routines.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

using namespace grabplan;

std::string S(const QString& text) { return text.toStdString(); }

// shot := b over shot at 127/255, as the averager and BlendImages blend.
void BlendNormalForTest(QImage& shot, const QImage& b)
{
    // The output is also the first input, so BlendNormal must read a pixel before it overwrites
    // it. At 127 of 255, white over black gives 127.
    BlendNormal(shot, b, shot, 127);
}

TEST(GrabPlan, FrameNamesCountOnAndKeepTheDigits)
{
    // The number passed in is one below the number in the name: 9 with four digits becomes 0010.
    // The digit count pads but does not cut.
    EXPECT_EQ(S(FrameName("walk", 9, 4, ".jpg")), "walk0010.jpg");
    EXPECT_EQ(S(FrameName("walk", 0, 5, ".bmp")), "walk00001.bmp");
    EXPECT_EQ(S(FrameName("w", 99999, 5, ".tif")), "w100000.tif") << "more digits than the count";
    EXPECT_EQ(S(WithExtension("a.b/walk0001.bmp", ".jpg")), "a.b/walk0001.jpg");
    // The dot in the folder's name is no extension. Cutting at the last dot of the whole path
    // would give "a.jpg" and lose the file name.
    EXPECT_EQ(S(WithExtension("a.b/walk", ".jpg")), "a.b/walk.jpg");
    EXPECT_EQ(S(ExtensionOf("/cam/IMG_0001.CR2")), ".cr2") << "the arrived file decides the copy's extension";
    EXPECT_EQ(S(ExtensionOf("/cam.d/IMG_0001")), "");
}

// A grey picture from rows of values, top row first.
QImage Grey(const std::vector<std::vector<int>>& rows, QImage::Format format = QImage::Format_BGR888)
{
    // The width is taken from the first row, so there must be at least one row and none shorter
    // than the first.
    QImage image(int(rows[0].size()), int(rows.size()), format);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int v = rows[size_t(y)][size_t(x)];
            image.setPixel(x, y, qRgb(v, v, v));
        }
    return image;
}

// Reads back red only, which stands for all three channels in a picture made by Grey. A mix-up of
// channels would not show here; the tests with coloured pixels are there for that.
std::vector<std::vector<int>> Values(const QImage& image)
{
    std::vector<std::vector<int>> rows(size_t(image.height()));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            rows[size_t(y)].push_back(qRed(image.pixel(x, y)));
    return rows;
}

// The visiting order is part of what the filters promise. In the column 0, 0, 100 the bottom pixel
// averages 100, 100, 0, 0 to 50; the middle one already reads that 50 and gets 25; the top one
// gets (25 + 25 + 0 + 0) / 4 = 12.
TEST(GrabPlan, SplitFiltersWorkInPlaceFromTheBottomRowUp)
{
    using Rows = std::vector<std::vector<int>>;
    struct Case {
        const char* what;
        void (*filter)(QImage&, int);
        Rows in, out;
    };
    // Sharpening weighs the centre by -10 and divides by -6. The bottom pixel of 0, 0, 100 gives
    // (-1000 + 200) / -6 = 133, and the one above it 266 / -6 = -44, clamped to 0. With 255 below
    // 0 the result is (-2550 + 510) / -6 = 340, clamped to 255. Flat pictures keep their value
    // because -10 + 4 is -6 again.
    const Case cases[] = {
        // A copy-based blur would give 0, 50, 50; a top-first pass 0, 50, 75.
        {"blur, a column", SplitBlur, {{0}, {0}, {100}}, {{12}, {25}, {50}}},
        // A copy-based blur would give 50, 50, 0.
        {"blur, a row", SplitBlur, {{100, 0, 0}}, {{50, 25, 12}}},
        {"blur, flat", SplitBlur, {{77, 77}, {77, 77}}, {{77, 77}, {77, 77}}},
        {"blur, a point", SplitBlur, {{0, 0, 0}, {0, 200, 0}, {0, 0, 0}},
         {{10, 10, 12}, {15, 25, 16}, {50, 12, 53}}},
        {"sharpen, a column", SplitSharpen, {{0}, {0}, {100}}, {{0}, {0}, {133}}},
        {"sharpen clamps", SplitSharpen, {{0}, {255}}, {{0}, {255}}},
        {"sharpen, flat", SplitSharpen, {{90, 90}, {90, 90}}, {{90, 90}, {90, 90}}},
    };
    for (const Case& c : cases) {
        QImage image = Grey(c.in);
        c.filter(image, 1);
        EXPECT_EQ(Values(image), c.out) << c.what;
    }
}

// The filters pixel by pixel, in their order, as the plain statement of what the fast rows must equal.
void LiteralFilter(QImage& picture, int split, int centreWeight)
{
    const int w = picture.width(), h = picture.height();
    // The picture is read and written at once: rows below and pixels to the left are already
    // filtered when a pixel reads them, rows above and pixels to the right are not.
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x) {
            // The four diagonal neighbours, clamped to the picture. A corner therefore counts
            // itself among its four, and a picture of one pixel counts itself four times.
            const int ys[2] = {qMin(y + split, h - 1), qMax(y - split, 0)};
            const int xs[2] = {qMax(x - split, 0), qMin(x + split, w - 1)};
            const QRgb centre = picture.pixel(x, y);
            int value[3];
            for (int c = 0; c < 3; ++c) {
                // Shifts of 16, 8 and 0 pick red, green and blue out of a QRgb.
                const int shift = 16 - 8 * c;
                int sum = 0;
                for (int yy : ys)
                    for (int xx : xs)
                        sum += int(picture.pixel(xx, yy) >> shift) & 0xFF;
                // The division drops the fraction toward zero before the clamp. A weight of 0
                // makes this the plain mean of the neighbours; a weight of -4 must not be passed,
                // as it would divide by 0.
                value[c] = qBound(0, ((int(centre >> shift) & 0xFF) * centreWeight + sum) / (4 + centreWeight), 255);
            }
            // Written only when all three channels are known, because a pixel at the border can be
            // its own neighbour. Alpha passes through unfiltered.
            picture.setPixel(x, y, qRgba(value[0], value[1], value[2], qAlpha(centre)));
        }
}

TEST(GrabPlan, SplitFiltersMatchThePixelByPixelStatementAtEverySize)
{
    // In widths 1 and 2 the larger splits clamp on both sides at once, while width 40 has a long
    // middle stretch without clamping. The fast rows must agree with the plain statement in both.
    for (int split : {1, 2, 3})
        for (int w : {1, 2, 5, 9, 40})
            for (int h : {1, 3, 8}) {
                QImage source(w, h, QImage::Format_ARGB32);
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        // The product wraps in 32 unsigned bits and scatters the values, yet gives
                        // the same picture in each run, so a failure can be repeated. Alpha
                        // changes with the column, which shows a filter that loses or moves it.
                        const quint32 v = quint32(x * 7919 + y * 104729) * 2654435761u;
                        source.setPixel(x, y, qRgba(v >> 24, (v >> 16) & 0xFF, (v >> 8) & 0xFF, 100 + (x % 50)));
                    }
                // The number beside each filter is the centre weight that makes LiteralFilter
                // compute the same thing; the two have to be changed together.
                for (const auto& [filter, centre] : {std::pair{&SplitBlur, 0}, std::pair{&SplitSharpen, -10}}) {
                    QImage fast = source, literal = source;
                    filter(fast, split);
                    LiteralFilter(literal, split, centre);
                    ASSERT_EQ(fast, literal) << "split " << split << ", " << w << " x " << h << ", centre " << centre;
                }
            }
}

TEST(GrabPlan, SplitFiltersTakeEachChannelAndBothDepthsAlike)
{
    QImage rgb(5, 4, QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            rgb.setPixel(x, y, qRgb(x * 50, y * 60, (x * y * 37) % 256));
    // In 24 bits a row of 5 pixels takes 15 bytes and is padded to 16, so a filter that took the
    // rows to be adjacent would drift here.
    QImage bgr = rgb.convertToFormat(QImage::Format_BGR888);
    for (auto filter : {SplitBlur, SplitSharpen}) {
        QImage a = rgb, b = bgr;
        filter(a, 2);
        filter(b, 2);
        EXPECT_EQ(a, b.convertToFormat(QImage::Format_RGB32));
        // Without this, filters that did nothing would pass the comparison above.
        EXPECT_NE(a, rgb);
    }
    // Only the blue of pixel (1, 1)'s neighbours is set: red and green stay 0.
    QImage one(3, 3, QImage::Format_RGB32);
    one.fill(qRgb(0, 0, 0));
    one.setPixel(0, 0, qRgb(0, 0, 200));
    SplitBlur(one, 1);
    // Pixel (0, 0) lies in the top row, which is filtered last, so its original 200 is still there
    // to be read: 200 / 4 = 50.
    EXPECT_EQ(one.pixel(1, 1), qRgb(0, 0, 50));
}

TEST(GrabPlan, BlendImagesStretchesTheSecondAndDrawsAtTheTopLeft)
{
    QImage a(4, 2, QImage::Format_BGR888);
    a.fill(Qt::black);
    QImage b = Grey({{255, 0}});
    QImage out(6, 3, QImage::Format_BGR888);
    out.fill(QColor(10, 10, 10));
    BlendImages(a, b, out);

    QImage stretched = Grey({{255, 255, 0, 0}, {255, 255, 0, 0}}, QImage::Format_RGB32);
    QImage expected = a.convertToFormat(QImage::Format_RGB32);
    BlendNormalForTest(expected, stretched);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x) {
            // Outside the 4 x 2 of the first picture, out must keep the 10 it was filled with;
            // BlendImages does not clear the rest.
            const QRgb want = x < 4 && y < 2 ? expected.pixel(x, y) : qRgb(10, 10, 10);
            EXPECT_EQ(out.pixel(x, y), want) << x << "," << y;
        }
    EXPECT_GT(qRed(out.pixel(0, 0)), 120);
    EXPECT_LT(qRed(out.pixel(0, 0)), 130) << "about half of 255";

    QImage small(2, 1, QImage::Format_RGB32);
    small.fill(Qt::white);
    BlendImages(a, b, small);
    // This also shows that b is stretched to the size of a and not of out: fitted to 2 x 1 its
    // second pixel would be black, not white.
    EXPECT_EQ(small.pixel(1, 0), expected.pixel(1, 0)) << "clipped to the smaller out";
}

GrabSetup Folders()
{
    // Folder names and the two qualities all differ, so a file sent to the wrong stream or with
    // the wrong quality shows in the comparison. No source is switched on here; each case does
    // that itself.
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
    // The kind is printed as its number, so the expected strings depend on the values of the
    // enumerators.
    for (const PlannedFile& f : plan)
        out << QString("%1 %2 %3").arg(int(f.kind)).arg(f.path).arg(f.quality);
    return out;
}

// Previews and split views are JPEG at 60 whatever the sequence's format. Stills keep the .tif of
// the name at 80, but live reference turns it into .jpg, and a kept original takes the arrived
// extension with -1 for the quality. The order counts too: a stream's files stand together and the
// split view comes last.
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
    // Preview and still now share a folder: two planned files, one folder.
    s.stillFolders[0] = "P1/";
    EXPECT_EQ(PlannedFolders(PlanGrab(s)), (QStringList{"P1/"}));
}

TEST(GrabPlan, SplitViewTiles)
{
    // A tile is half the width, 720 / 2 = 360. Two tiles are centred in height at (576 - 288) / 2
    // = 144; the third of three is centred in width at (720 - 360) / 2 = 180.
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
    // The centring still applies, so the top lies above the picture: (0 - 360) / 2 = -180.
    EXPECT_EQ(TileRect(2, 1, 720, 0), QRect(360, -180, 360, 360)) << "no height: square tiles, no division by 0";
}

TEST(GrabPlan, ChecksBeforeAGrabStopAtTheFirstRefusal)
{
    // This base passes the checks, and each case changes a copy of it. A device count of 1 means
    // that only the live-view entry is there.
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
             // Both the device and the sequence are missing here; the result shows that the device
             // is checked first.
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
             // Starting from a new input drops the base's video fields, which would ask for a
             // sequence by themselves. From this case to the next only autoGrab differs.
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
    // A status of 0 stops the grab even in a folder that is not the current one, as in {1, 0}. A
    // status of 2 counts in the current folder only: {1, 2} is refused at index 1, {2, 1} is not.
    // A status of 6 matters only with justFile set.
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
    // Only whole intervals count: 3599 / 15 is 239.9 and gives 239. A stop at or before the start,
    // or an interval of 0, gives 0 frames.
    EXPECT_EQ(FrameLimit(start, start.addSecs(3600), IntervalSeconds(0, 0, 0, 15)), 240);
    EXPECT_EQ(FrameLimit(start, start.addSecs(3599), 15), 239);
    EXPECT_EQ(FrameLimit(start, start, 15), 0);
    EXPECT_EQ(FrameLimit(start, start.addSecs(-5), 15), 0);
    EXPECT_EQ(FrameLimit(start, start.addSecs(100), 0), 0);
    EXPECT_EQ(IntervalSeconds(1, 2, 3, 4), 93784);

    // Without the flag the first shot falls three seconds after the last argument; with it,
    // exactly at the given start.
    EXPECT_EQ(FirstShot(false, start, start.addSecs(100)), start.addSecs(103));
    EXPECT_EQ(FirstShot(true, start, start.addSecs(100)), start);

    EXPECT_EQ(StartState(start, start.addSecs(-1)), SideState::Fine);
    EXPECT_EQ(StartState(start, start.addSecs(1)), SideState::Red) << "a start in the past";
    EXPECT_EQ(StopState(start, start.addSecs(10), start), SideState::Fine);
    // The stop still lies ahead of the current time here, so it is refused for its order alone.
    EXPECT_EQ(StopState(start, start.addSecs(-10), start.addSecs(-20)), SideState::Red) << "stop before start";
    EXPECT_EQ(StopState(start, start.addSecs(10), start.addSecs(11)), SideState::Red) << "stop in the past";

    // While the larger units are all 0 the seconds may not go below 1, which keeps the interval
    // from becoming 0.
    EXPECT_EQ(SecondsMinimum(0, 0, 0), 1);
    EXPECT_EQ(SecondsMinimum(0, 0, 1), 0);
    EXPECT_EQ(SecondsMinimum(1, 0, 0), 0);

    const QDateTime due = start.addSecs(60);
    // A shot is on time from the due second to two seconds after it; one second early is already
    // outside.
    EXPECT_TRUE(OnTime(due, due));
    EXPECT_TRUE(OnTime(due.addSecs(2), due));
    EXPECT_FALSE(OnTime(due.addSecs(3), due));
    EXPECT_FALSE(OnTime(due.addSecs(-1), due));

    EXPECT_EQ(FromDays(ToDays(due)), due);
}

TEST(GrabPlan, DiskCapacityFromWhatTheLastGrabUsed)
{
    // The arguments are the free space before and after a grab. With 2 MB used and 10 GB left,
    // 10240 / 2 = 5120 more grabs fit. The result is -1 where no use can be measured, which also
    // avoids dividing by 0.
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
    // Flat frames come through blur and sharpening unchanged, so these results show the blend
    // weights alone.
    Averager two(2);
    two.Add(solid(0));
    EXPECT_FALSE(two.Done());
    two.Add(solid(255));
    EXPECT_TRUE(two.Done());
    const int second = qRed(two.Result().pixel(0, 0));
    EXPECT_NEAR(second, 127, 1) << "the second frame at 127/255";
    two.Add(solid(0));
    EXPECT_EQ(two.Taken(), 2) << "nothing beyond the level";

    // The second black frame leaves the result at 0, so the 63 comes from the third frame's weight
    // only: 255 * 63 / 255.
    Averager three(3);
    three.Add(solid(0));
    three.Add(solid(0));
    three.Add(solid(255));
    EXPECT_NEAR(qRed(three.Result().pixel(3, 1)), 63, 1) << "later frames at 63/255";

    // One frame comes back blurred, then sharpened.
    QImage frame = Grey({{0, 0, 0}, {0, 240, 0}, {30, 0, 90}}, QImage::Format_RGB32);
    // The result can be asked for before the level is reached: here one frame of two has been
    // taken.
    Averager one(2);
    one.Add(frame);
    QImage filtered = frame;
    SplitBlur(filtered, 1);
    SplitSharpen(filtered, 1);
    EXPECT_EQ(one.Result(), filtered);
    EXPECT_TRUE(Averager(3).Result().isNull()) << "nothing taken";

    // StallReset keeps its count in the caller's variable. Eighteen ticks cover three rounds and
    // show that the counting goes on after a reset.
    int ticks = 0;
    std::vector<int> resets;
    for (int t = 1; t <= 18; ++t)
        if (StallReset(ticks))
            resets.push_back(t);
    EXPECT_EQ(resets, (std::vector<int>{6, 12, 18}));
}

}  // namespace
