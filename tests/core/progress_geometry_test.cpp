/*
 * Checks the rectangles computed for a flat progress bar and the border colour derived from a
 * control colour. Look describes a bar, the painter returns a list of coloured rectangles, and the
 * order of that list matters because later rectangles cover earlier ones. Right and bottom edges
 * are exclusive, so a rectangle from 2 to 73 is 71 pixels wide. Three distinct colours let the
 * tests tell frame, filled part and background apart.
 */
#include "core/progress_geometry.h"

#include <gtest/gtest.h>

namespace {

const QColor Back(255, 255, 255);
const QColor Fill(0, 0, 255);
const QColor Frame(255, 0, 0);

FlatBarLook Look(int w, int h, int position, int max, bool smooth,
                 TProgressBarOrientation orientation = pbHorizontal)
{
    return {w, h, position, max, smooth, orientation, Back, Fill, Frame};
}

std::vector<FlatBarRect> Colored(const FlatBarPaint& paint, const QColor& color)
{
    std::vector<FlatBarRect> out;
    for (const FlatBarRect& r : paint.rects)
        if (r.color == color)
            out.push_back(r);
    return out;
}

// The top and bottom edges span the full width and the sides run only from 1 to h - 1, so no
// corner is covered twice. The order top, bottom, left, right must match the painter's, since
// whole vectors are compared.
std::vector<FlatBarRect> FrameOf(int w, int h)
{
    return {{0, 0, w, 1, Frame}, {0, h - 1, w, h, Frame}, {0, 1, 1, h - 1, Frame}, {w - 1, 1, w, h - 1, Frame}};
}

}  // namespace

TEST(FlatBarPaint, SmoothHorizontalPaintsFrameFilledPartAndRestInOrder)
{
    const FlatBarPaint paint = PaintFlatBar(Look(147, 16, 50, 100, true));
    std::vector<FlatBarRect> expected = FrameOf(147, 16);
    expected.push_back({2, 2, 73, 14, Fill});   // 2 + 143 * 50 div 100
    expected.push_back({73, 2, 145, 14, Back});
    EXPECT_EQ(paint.rects, expected);
    EXPECT_EQ(paint.width, 147);
    EXPECT_EQ(paint.height, 16);
}

TEST(FlatBarPaint, SmoothFilledEdgeStaysInsideTheFrame)
{
    struct Case {
        int position, max, fillRight;  // fillRight 2: nothing filled
    };
    // The inside runs from 2 to 145, which is 143 pixels. 99 of 100 gives 143 * 99 / 100 = 141
    // after cutting the fraction, so the edge is 143; 150 of 100 would give 214 and stops at the
    // inside's end. With both values negative the quotient is positive again, so -150 of -100
    // fills the bar too.
    const Case cases[] = {
        {0, 100, 2},       {100, 100, 145},  {1, 100, 3},   {99, 100, 143}, {1, 0, 145},
        {-5, 100, 2},      {5, -10, 2},      {150, 100, 145}, {-150, -100, 145},
        {2000000000, 2000000000, 145},  // the product needs more than 32 bits
    };
    for (const Case& c : cases) {
        const FlatBarPaint paint = PaintFlatBar(Look(147, 16, c.position, c.max, true));
        const auto filled = Colored(paint, Fill);
        const auto rest = Colored(paint, Back);
        SCOPED_TRACE(testing::Message() << c.position << "/" << c.max);
        if (c.fillRight == 2) {
            EXPECT_TRUE(filled.empty());
        } else {
            ASSERT_EQ(filled.size(), 1u);
            EXPECT_EQ(filled[0], (FlatBarRect{2, 2, c.fillRight, 14, Fill}));
        }
        if (c.fillRight == 145) {
            EXPECT_TRUE(rest.empty());
        } else {
            ASSERT_EQ(rest.size(), 1u);
            EXPECT_EQ(rest[0], (FlatBarRect{c.fillRight, 2, 145, 14, Back}));
        }
        EXPECT_EQ(std::vector<FlatBarRect>(paint.rects.begin(), paint.rects.begin() + 4), FrameOf(147, 16));
    }
}

// Zero is replaced by 1, so dividing by the maximum stays defined; the other values tried, a
// negative one included, come back unchanged.
TEST(FlatBarPaint, MaxZeroPaintsAsOne)
{
    EXPECT_EQ(PaintFlatBar(Look(147, 16, 0, 0, true)).max, 1);
    EXPECT_EQ(PaintFlatBar(Look(147, 16, 0, 0, false)).max, 1);
    EXPECT_EQ(PaintFlatBar(Look(147, 16, 0, 7, true)).max, 7);
    EXPECT_EQ(PaintFlatBar(Look(147, 16, 0, -3, true)).max, -3);
}

TEST(FlatBarPaint, BlockFormSnapsToWholeBlocksAndFillsTheClientFirst)
{
    struct Case {
        int width, snapped;
    };
    // A width that fits n blocks exactly is 9 * n + 3: eight pixels for each block, one between
    // neighbours and two at either end. So 155 drops to 147 (n = 16), 156 holds 17 blocks, and a
    // bar too narrow for one block is raised to 12.
    const Case cases[] = {{147, 147}, {150, 147}, {155, 147}, {156, 156}, {21, 21}, {20, 12}, {12, 12}, {11, 12}, {3, 12}};
    for (const Case& c : cases) {
        const FlatBarPaint paint = PaintFlatBar(Look(c.width, 16, 0, 100, false));
        EXPECT_EQ(paint.width, c.snapped) << c.width;
        EXPECT_EQ(paint.height, 16);
        ASSERT_GE(paint.rects.size(), 5u);
        EXPECT_EQ(paint.rects[0], (FlatBarRect{0, 0, c.snapped, 16, Back})) << c.width;
        EXPECT_EQ(std::vector<FlatBarRect>(paint.rects.begin() + 1, paint.rects.begin() + 5), FrameOf(c.snapped, 16));
    }
    const FlatBarPaint vertical = PaintFlatBar(Look(16, 40, 0, 100, false, pbVertical));
    EXPECT_EQ(vertical.width, 16);
    EXPECT_EQ(vertical.height, 39);
}

TEST(FlatBarPaint, BlockCountRoundsHalfToEvenAndStopsAtTheLastBlock)
{
    // 147 pixels hold 16 blocks; a maximum of 100 gives 6 per block.
    struct Case {
        int position, max, count;
    };
    // The position is divided by the 6 per block: 3 / 6 = 0.5 rounds to the even 0, 9 / 6 = 1.5
    // rounds to 2, and 100 / 6 would round to 17 but is held at 16. For a small maximum the count
    // is 16 * position / max, so 1 of 3 gives 5.33, hence 5.
    const Case cases[] = {
        {0, 100, 0},  {3, 100, 0},  {9, 100, 2},   {50, 100, 8},  {95, 100, 16}, {100, 100, 16},
        {-40, 100, 0}, {40, -100, 0},
        // a maximum below the block count: counted against the maximum itself
        {5, 10, 8},   {10, 10, 16}, {1, 3, 5},     {3, 3, 16},    {5, -10, 0},   {1, 0, 16},
    };
    for (const Case& c : cases) {
        const FlatBarPaint paint = PaintFlatBar(Look(147, 16, c.position, c.max, false));
        const auto blocks = Colored(paint, Fill);
        ASSERT_EQ(int(blocks.size()), c.count) << c.position << "/" << c.max;
        // Blocks start every nine pixels and are eight wide; the sixteenth starts at 2 + 9 * 15 =
        // 137 and ends at 145.
        for (int i = 0; i < c.count; ++i)
            EXPECT_EQ(blocks[i], (FlatBarRect{2 + 9 * i, 2, 10 + 9 * i, 14, Fill}));
        if (c.count == 16) {
            EXPECT_EQ(blocks.back().right, 147 - 2);
        }
    }
}

TEST(FlatBarPaint, VerticalFillsFromTheBottomAgainstMax)
{
    const FlatBarPaint smooth = PaintFlatBar(Look(16, 104, 25, 50, true, pbVertical));
    std::vector<FlatBarRect> expected = FrameOf(16, 104);
    expected.push_back({2, 52, 14, 102, Fill});  // half of the 100-pixel inside
    expected.push_back({2, 2, 14, 52, Back});
    EXPECT_EQ(smooth.rects, expected);

    // Blocks are listed from the bottom up: the first ends at 39 - 2 = 37, the next one nine
    // pixels higher at 28.
    const FlatBarPaint blocks = PaintFlatBar(Look(16, 39, 2, 4, false, pbVertical));  // 4 blocks, 2 filled
    const auto filled = Colored(blocks, Fill);
    EXPECT_EQ(filled, (std::vector<FlatBarRect>{{2, 29, 14, 37, Fill}, {2, 20, 14, 28, Fill}}));
}

// A part with no room must be left out, not returned with zero or negative extent; an empty list
// passes as well.
TEST(FlatBarPaint, TinySizesGiveNoEmptyOrInvertedRectangles)
{
    for (int w : {0, 1, 2, 3, 4, 5})
        for (int h : {0, 1, 2, 3, 4})
            for (bool smooth : {true, false})
                for (auto orientation : {pbHorizontal, pbVertical})
                    for (const FlatBarRect& r : PaintFlatBar(Look(w, h, 50, 100, smooth, orientation)).rects) {
                        EXPECT_LT(r.left, r.right) << w << "x" << h;
                        EXPECT_LT(r.top, r.bottom) << w << "x" << h;
                    }
}

TEST(DerivedBorderColor, ReplacesLightnessKeepingHueAndSaturation)
{
    struct Case {
        QColor control;
        int adv;
        QColor expected;
    };
    // The new lightness is the old one + 10 - adv, held within 0 to 100. Red at 50 with adv 35
    // gives 25, which puts the red channel at 127.5; the checks below allow a difference of 1 for
    // such rounding.
    const Case cases[] = {
        {QColor(255, 255, 255), 10, QColor(255, 255, 255)},  // 100 + 10 - 10
        {QColor(255, 255, 255), 0, QColor(255, 255, 255)},   // above 100 stays white
        {QColor(255, 0, 0), 10, QColor(255, 0, 0)},          // lightness 50 kept
        {QColor(255, 0, 0), 35, QColor(128, 0, 0)},          // 25
        {QColor(255, 0, 0), 60, QColor(0, 0, 0)},            // 0
        {QColor(255, 0, 0), 100, QColor(0, 0, 0)},           // below 0 stays black
        {QColor(0, 0, 255), 0, QColor(51, 51, 255)},         // 60
    };
    for (const Case& c : cases) {
        const QColor got = DerivedBorderColor(c.control, c.adv);
        EXPECT_NEAR(got.red(), c.expected.red(), 1) << c.control.name().toStdString() << " " << c.adv;
        EXPECT_NEAR(got.green(), c.expected.green(), 1) << c.control.name().toStdString() << " " << c.adv;
        EXPECT_NEAR(got.blue(), c.expected.blue(), 1) << c.control.name().toStdString() << " " << c.adv;
    }
}
