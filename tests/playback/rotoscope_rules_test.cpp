#include "playback/rotoscope_rules.h"

#include <gtest/gtest.h>

using namespace rotoscope;

TEST(RotoscopeRules, SyncOffsetLinesTheShownClipFrameUpWithTheCurrentFrame)
{
    struct Case {
        qint32 position, current, count, offset;
    };
    const Case cases[] = {
        {5, 3, 10, 3},    // clip frame 5 at animation frame 3
        {5, 10, 10, -5},  // at the last frame of the list one less
        {0, 0, 0, 0},     // an empty list at clip frame 0
        {4, 0, 0, 4},
        {0, 4, 10, -3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SyncOffset(c.position, c.current, c.count), c.offset) << c.position << " " << c.current;
}

TEST(RotoscopeRules, GoSyncStaysInsideTheClipAndTheList)
{
    struct Case {
        qint32 offset, clipFrames, listFrames;
        SyncTarget expected;
    };
    const Case cases[] = {
        {-3, 50, 10, {0, 4}},    // the animation frame that lines up with clip frame 0
        {-500, 50, 10, {0, 10}}, // held at the end of the list
        {7, 50, 10, {7, 1}},
        {70, 50, 10, {49, 1}},   // held at the clip's last frame
        {0, 0, 0, {0, 1}},
    };
    for (const Case& c : cases) {
        const SyncTarget t = GoToSyncTarget(c.offset, c.clipFrames, c.listFrames);
        EXPECT_EQ(t.referencePosition, c.expected.referencePosition) << c.offset;
        EXPECT_EQ(t.currentFrame, c.expected.currentFrame) << c.offset;
    }
}

TEST(RotoscopeRules, FrameText)
{
    EXPECT_EQ(FrameText(0, 0), "0 of 0");
    EXPECT_EQ(FrameText(5, 0), "0 of 0");
    EXPECT_EQ(FrameText(0, 30), "1 of 30");
    EXPECT_EQ(FrameText(-4, 30), "1 of 30");
    EXPECT_EQ(FrameText(30, 30), "30 of 30");
}

TEST(RotoscopeRules, MarksSitWhereTheyBelong)
{
    // Negative offsets mark frame 0 as the sync frame in the window's own drawing only.
    EXPECT_TRUE(MarksFor(0, 0, -3, 30, true).sync);
    EXPECT_FALSE(MarksFor(0, 0, -3, 30, false).sync);
    EXPECT_TRUE(MarksFor(0, 0, -3, 30, true).first);
    EXPECT_FALSE(MarksFor(4, 4, 3, 30, true).sync);
    EXPECT_TRUE(MarksFor(29, 29, 3, 30, true).last);
    EXPECT_FALSE(MarksFor(28, 28, 3, 30, true).last);

    QImage frame(40, 30, QImage::Format_BGR888);
    frame.fill(QColor(0, 0, 255));
    DrawMarks(frame, {true, true, true});
    const QRgb white = qRgb(255, 255, 255), black = qRgb(0, 0, 0), red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255);
    struct Pixel {
        int x, y;
        QRgb colour;
    };
    const Pixel pixels[] = {
        {18, 2, black}, {19, 5, white}, {20, 10, white}, {21, 11, black}, {22, 5, blue}, {19, 12, blue},  // sync
        {2, 18, black}, {3, 20, white}, {5, 27, black}, {6, 20, blue},                                     // first
        {16, 15, black}, {20, 20, red}, {37, 27, black}, {38, 20, blue}, {20, 14, blue},                   // last
    };
    for (const Pixel& p : pixels)
        EXPECT_EQ(frame.pixel(p.x, p.y) & 0xffffff, p.colour & 0xffffff) << p.x << "," << p.y;
}

TEST(RotoscopeRules, ThePictureIsFittedAndCentred)
{
    struct Case {
        LayoutInput in;
        QRect picture;
    };
    const Case cases[] = {
        {{QSize(400, 300), 720, 576, 405, 540, false, false}, QRect(12, 0, 375, 300)},
        {{QSize(400, 400), 720, 576, 405, 540, false, false}, QRect(0, 40, 400, 320)},
        {{QSize(400, 400), 720, 576, 405, 540, true, false}, QRect(2, 89, 396, 222)},
        {{QSize(400, 400), 0, 0, 0, 0, false, false}, QRect(0, 0, 400, 400)},  // no capture size yet: no division by 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlacePicture(c.in, true).picture, c.picture) << c.picture.x();
    EXPECT_TRUE(PlacePicture(cases[0].in, true).black);
    EXPECT_FALSE(PlacePicture(cases[0].in, false).black);
}
