/*
 * Checks how sequences, backgrounds and rotoscopes turn into rows of text and back, and the small
 * calculations around importing pictures: preview placement, untitled names, path repair, size
 * choice and locked sides. The row tests fill a struct, convert it, and compare the column list,
 * whose order matters because the reverse functions get a bare list of strings. The calculation
 * tests are tables of inputs and results, where integer rounding is the usual point of interest.
 * No test touches the disk: path repair receives its file check as a function.
 */
#include "core/item_rows.h"

#include <QColor>
#include <QSet>
#include <gtest/gtest.h>

namespace {

using namespace item_rows;

// Converts to std::string so that a failed comparison prints readable text.
std::string S(const QString& text) { return text.toStdString(); }

TEST(ItemRows, SequenceRowAndBack)
{
    TSequence s;
    s.name = "walk";
    s.count = 12;
    s.file.Folder = "/p/walk_seq/@Still_01/";
    s.first = 1;
    s.last = 12;
    s.file.Prefix = "walk";
    s.file.Extension = ".jpg";
    s.file.DigitCount = 5;
    s.number = 7;
    s.previewIndex = 3;
    s.file.Width = 640;
    s.file.Height = 480;
    s.length = 20;
    s.file.Quality = 90;
    s.file.StartFrame = 4;
    const ItemRow row = SequenceRow(s, 3);
    EXPECT_EQ(S(row.caption), "walk");
    EXPECT_EQ(row.imageIndex, 3);
    // The columns carry no names, so a value moved here would be read into another field by
    // SequenceFromRow.
    EXPECT_EQ(row.subItems, (QStringList{"12", "/p/walk_seq/@Still_01/", "1", "12", "walk", ".jpg", "5", "7", "3",
                                         "640", "480", "20", "90", "4"}));

    // The list state 2 and the row number 5 are not among the columns, so they are passed in
    // separately.
    const TSequence back = SequenceFromRow(row.caption, 2, row.subItems, 5);
    // Turning the result into a row again compares all 14 columns at once, without an equality
    // operator on the struct.
    EXPECT_EQ(SequenceRow(back, 3).subItems, row.subItems);
    EXPECT_EQ(S(back.name), "walk");
    EXPECT_EQ(back.row, 5);
    EXPECT_EQ(back.file.ListState, 2);
    // FolderName was never set on s; it is the last part of the folder path, found despite the
    // trailing slash.
    EXPECT_EQ(S(back.file.FolderName), "@Still_01");
}

TEST(ItemRows, BackgroundAndRotoscopeRows)
{
    TBackground b;
    b.name = "sky.png";
    b.path = "/p/sky.png";
    b.number = 2;
    b.previewIndex = 1;
    b.width = 320;
    b.height = 240;
    b.x = 200;
    b.y = 168;
    const ItemRow row = BackgroundRow(b);
    EXPECT_EQ(row.imageIndex, 1);
    EXPECT_EQ(row.subItems, (QStringList{"/p/sky.png", "2", "1", "320", "240", "200", "168"}));
    const TBackground back = BackgroundFromRow(row.caption, row.subItems);
    EXPECT_EQ(BackgroundRow(back).subItems, row.subItems);
    EXPECT_EQ(S(back.name), "sky.png");

    TRotoscope r;
    r.name = "ref.avi";
    r.sequenceName = "walk";
    r.path = "/p/ref.avi";
    r.number = 4;
    r.sequenceNumber = 7;
    r.previewIndex = 2;
    r.width = 720;
    r.height = 576;
    r.sync = 0;
    r.frameCount = 250;
    r.step = 1;
    r.sequenceFolder = "/p/walk_seq/";
    const ItemRow roto = RotoscopeRow(r);
    // previewIndex is 2 here, so the expected 1 shows that the image index is not a copy of it.
    EXPECT_EQ(roto.imageIndex, 1);
    EXPECT_EQ(roto.subItems, (QStringList{"walk", "/p/ref.avi", "4", "7", "2", "720", "576", "0", "250", "1",
                                          "/p/walk_seq/"}));
}

TEST(ItemRows, PreviewRectKeepsTheWidthAndCentresTheHeight)
{
    // The width always fills the box and the height is the box width divided by the picture's
    // aspect. For 1920x1080 in 160x120 that is 90 rows, starting at (120 - 90) / 2 = 15; for
    // 480x640 in 120x90 it is 160 rows, starting at (90 - 160) / 2 = -35.
    const struct {
        int w, h, W, H;
        QRect expected;
    } cases[] = {
        {720, 576, 100, 80, {0, 0, 100, 80}},     // same aspect
        {1920, 1080, 160, 120, {0, 15, 160, 90}},  // wider: bands above and below
        {480, 640, 120, 90, {0, -35, 120, 160}},   // taller: cut at top and bottom, div toward zero
        {300, 0, 120, 90, {0, -15, 120, 120}},     // no height: aspect 1.0
        {0, 100, 120, 90, {}},                     // nothing to draw
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        EXPECT_EQ(PreviewRect(c.w, c.h, c.W, c.H), c.expected);
    }
}

TEST(ItemRows, PreviewIsBlackAroundTheStretchedPicture)
{
    // An aspect of 2 in a 20x20 box gives 10 rows starting at 5, so the picture covers rows 5 to
    // 14. The points below test both bands and the first and last picture rows.
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(QColor(255, 0, 0));
    const QImage preview = MakePreview(picture, {20, 20});
    ASSERT_EQ(preview.size(), QSize(20, 20));
    EXPECT_EQ(preview.pixel(10, 2), qRgb(0, 0, 0));
    EXPECT_EQ(preview.pixel(10, 17), qRgb(0, 0, 0));
    EXPECT_EQ(preview.pixel(10, 10), qRgb(255, 0, 0));
    EXPECT_EQ(preview.pixel(0, 5), qRgb(255, 0, 0));
    EXPECT_EQ(preview.pixel(19, 14), qRgb(255, 0, 0));
    // A null picture still yields a preview of the requested size, filled with black.
    EXPECT_EQ(MakePreview(QImage(), {8, 8}).pixel(4, 4), qRgb(0, 0, 0));
}

TEST(ItemRows, UntitledNamesWrapAfter99)
{
    // Two digits are a minimum width, not a limit, and a counter that is already past 99 also
    // returns to 0.
    const struct {
        qint32 counter;
        const char* name;
        qint32 next;
    } cases[] = {
        {0, "Untitled_00", 1},
        {7, "Untitled_07", 8},
        {98, "Untitled_98", 99},
        {99, "Untitled_99", 0},
        {100, "Untitled_100", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.counter);
        EXPECT_EQ(S(UntitledName(c.counter)), c.name);
        EXPECT_EQ(NextSequencesCreated(c.counter), c.next);
    }
}

TEST(ItemRows, RepairTriesTheLocationDriveThenTheProjectThenOtherExtensions)
{
    const auto onDrive = [](const QString& p) { return QString(p).replace("/mnt/old/", "/mnt/new/"); };
    // This matches only paths that onDrive has already changed, so the "project" case passes only
    // if resolve is given the result of onDrive and not the original path.
    const auto resolve = [](const QString& p) { return QString(p).replace("/mnt/new/Films/", "/home/u/Films2/"); };
    const QString path = "/mnt/old/Films/walk_seq/@Still_01/walk00001.jpg";
    // The "crw first" case lists .nef before .crw to show that the order of extensions comes from
    // the function and not from the files present. In the last case a .cr2 exists only under the
    // old folder, so other extensions are not looked for there, and the project path is returned
    // although nothing exists at it.
    const struct {
        const char* label;
        QStringList existing;
        const char* expected;
    } cases[] = {
        {"present", {path}, "/mnt/old/Films/walk_seq/@Still_01/walk00001.jpg"},
        {"drive", {"/mnt/new/Films/walk_seq/@Still_01/walk00001.jpg"},
         "/mnt/new/Films/walk_seq/@Still_01/walk00001.jpg"},
        {"project", {"/home/u/Films2/walk_seq/@Still_01/walk00001.jpg"},
         "/home/u/Films2/walk_seq/@Still_01/walk00001.jpg"},
        {"cr2", {"/home/u/Films2/walk_seq/@Still_01/walk00001.cr2", "/home/u/Films2/walk_seq/@Still_01/walk00001.tif"},
         "/home/u/Films2/walk_seq/@Still_01/walk00001.cr2"},
        {"crw first", {"/home/u/Films2/walk_seq/@Still_01/walk00001.nef",
                       "/home/u/Films2/walk_seq/@Still_01/walk00001.crw"},
         "/home/u/Films2/walk_seq/@Still_01/walk00001.crw"},
        {"tif", {"/home/u/Films2/walk_seq/@Still_01/walk00001.tif"}, "/home/u/Films2/walk_seq/@Still_01/walk00001.tif"},
        {"none: the re-based path", {"/mnt/old/Films/walk_seq/@Still_01/walk00001.cr2"},
         "/home/u/Films2/walk_seq/@Still_01/walk00001.jpg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QStringList asked;
        const auto exists = [&](const QString& p) {
            asked.append(p);
            return c.existing.contains(p);
        };
        EXPECT_EQ(S(RepairSequencePath(path, onDrive, resolve, exists)), c.expected);
        // A set drops duplicates, so the two sizes differ if some path was asked for twice.
        EXPECT_EQ(QSet<QString>(asked.begin(), asked.end()).size(), asked.size()) << "each candidate once";
    }
}

TEST(ItemRows, ImportSizeSourceAndCentring)
{
    const QSize capture(720, 576);
    // A picture of the capture size is taken as it is, whatever is remembered. Otherwise a
    // remembered value counts only together with the flag; -1 means there is none, while 0 is a
    // valid one.
    const struct {
        QSize picture;
        qint32 remembered;
        bool same;
        ImportSize expected;
    } cases[] = {
        {{720, 576}, -1, false, ImportSize::Own},
        {{720, 576}, 320, true, ImportSize::Own},
        {{640, 480}, -1, true, ImportSize::Ask},
        {{640, 480}, 320, false, ImportSize::Ask},
        {{640, 480}, 320, true, ImportSize::Remembered},
        {{640, 480}, 0, true, ImportSize::Remembered},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.picture.width() << " " << c.remembered << " " << c.same);
        EXPECT_EQ(ImportSizeSource(c.picture, capture, c.remembered, c.same), c.expected);
    }
    EXPECT_EQ(CentredOffset(capture, {720, 576}), QPoint(0, 0));
    EXPECT_EQ(CentredOffset(capture, {320, 240}), QPoint(200, 168));
    // (720 - 1001) / 2 is -140.5 and becomes -140, cut toward zero; rounding down would give -141.
    EXPECT_EQ(CentredOffset(capture, {1001, 600}), QPoint(-140, -12));
}

TEST(ItemRows, ImportSizeOffers)
{
    EXPECT_EQ(FittedSize({720, 576}, 1920.0 / 1080.0), QSize(720, 405));
    // At full width an aspect of 0.5 would need 1440 rows, more than 576, so the height is kept
    // and the width becomes 576 * 0.5 = 288.
    EXPECT_EQ(FittedSize({720, 576}, 1000.0 / 2000.0), QSize(288, 576));
    const QSize capture(720, 576), fitted(720, 405), picture(1920, 1080);
    EXPECT_EQ(ChosenSize(SizeOption::Stretch, capture, fitted, picture, {400, 200}), capture);
    EXPECT_EQ(ChosenSize(SizeOption::Resize, capture, fitted, picture, {400, 200}), fitted);
    EXPECT_EQ(ChosenSize(SizeOption::NoChange, capture, fitted, picture, {400, 200}), picture);
    EXPECT_EQ(ChosenSize(SizeOption::Custom, capture, fitted, picture, {400, 200}), QSize(400, 200));
    // A custom size with a zero side is not usable, so the capture size is taken instead.
    EXPECT_EQ(ChosenSize(SizeOption::Custom, capture, fitted, picture, {400, 0}), capture);
}

TEST(ItemRows, LockedSidesFollowTheAspect)
{
    // Results are cut, not rounded: 100 * 4/3 gives 133. As a double, 4.0 / 3.0 lies slightly
    // below the true value, so 1080 times it stays just under 1440 in long double and is cut to
    // 1439, where a double product would round up to 1440. A zero or negative aspect gives 0 for
    // both sides.
    const struct {
        int side;
        double aspect;
        int height;  // LockedHeight(side, aspect)
        int width;   // LockedWidth(side, aspect)
    } cases[] = {
        {400, 2.0, 200, 800},
        {300, 3.0, 100, 900},          // divided, not multiplied by a third
        {100, 4.0 / 3.0, 75, 133},
        {1080, 4.0 / 3.0, 810, 1439},  // the product in long double
        {400, 0.0, 0, 0},
        {400, -1.0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.side << " " << c.aspect);
        EXPECT_EQ(LockedHeight(c.side, c.aspect), c.height);
        EXPECT_EQ(LockedWidth(c.side, c.aspect), c.width);
    }
}

}  // namespace
