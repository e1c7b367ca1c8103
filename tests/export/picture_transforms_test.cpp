/*
 * Checks the picture steps of the export on small made-up images: cropping and scaling, colour
 * correction, anaglyph mixing, turning, the printed frame number, the black frames and scaling to
 * a width. Most expected values are exact, so they pin down where a result is truncated, rounded
 * or clamped, and a change of arithmetic order can break them. Pixels are mostly masked with
 * 0xFFFFFF, which leaves the alpha byte out of the comparison.
 */
#include "export/picture_transforms.h"

#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

using namespace exporttransforms;

namespace {

QImage Solid(int w, int h, QRgb color)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

struct FitCase {
    int ws, hs;
    double aspect;
    QRect expected;
};

TEST(ExportFit, CutsTheCentreToTheFrameAspect)
{
    // The cut side is truncated and the rest halved in whole numbers: 720 / (16/9) = 405, and (576
    // - 405) / 2 = 85. 9/5 as a double lies just above 1.8, so 720 divided by it gives 399 and not
    // 400. Aspect 0 means no cut. Aspect 1000 leaves less than one row of 5, which is raised to 1.
    const FitCase cases[] = {
        {1920, 1080, 4.0 / 3.0, QRect(240, 0, 1439, 1080)},  // 4/3 x 1080 in extended precision is 1439
        {720, 576, 16.0 / 9.0, QRect(0, 85, 720, 405)},
        {720, 480, 9.0 / 5.0, QRect(0, 40, 720, 399)},
        {1920, 1080, 16.0 / 9.0, QRect(0, 0, 1920, 1080)},
        {640, 480, 0.0, QRect(0, 0, 640, 480)},
        {5, 5, 1000.0, QRect(0, 2, 5, 1)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FitSourceRect(c.ws, c.hs, c.aspect), c.expected) << c.ws << "x" << c.hs << " " << c.aspect;
}

TEST(ExportFit, ScalesOnlyTheCroppedRectangle)
{
    // Red and blue bands outside the square centre must not reach the output.
    QImage picture = Solid(40, 10, qRgb(0, 200, 0));
    // At aspect 1 the 40 x 10 picture keeps columns 15 to 24, so a column read outside them would
    // mix red or blue into the green.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 40; ++x)
            if (x < 15 || x >= 25)
                picture.setPixel(x, y, x < 15 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    const QImage out = CropAndResize(picture, 5, 5, 1.0, Correction{});
    ASSERT_EQ(out.size(), QSize(5, 5));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            ASSERT_EQ(out.pixel(x, y) & 0xFFFFFF, 0x00C800u) << x << "," << y;
}

TEST(ExportFit, EmptyPictureGivesBlackTarget)
{
    const QImage out = CropAndResize(QImage(), 8, 6, 4.0 / 3.0, Correction{});
    EXPECT_EQ(out.size(), QSize(8, 6));
    EXPECT_EQ(out.pixel(3, 3) & 0xFFFFFF, 0u);
}

struct CorrectionCase {
    const char* name;
    Correction correction;
    QRgb in, out;
};

TEST(ExportCorrection, PixelGoldenCases)
{
    // Neutral is 0 for brightness and contrast, 255 for saturation and 100 for gamma; the cases
    // move at most one of them.
    const auto make = [](int br, int cn, int st, int gamma) {
        Correction c;
        c.on = true;
        c.brightness = br;
        c.contrast = cn;
        c.saturation = st;
        c.gammaR = c.gammaG = c.gammaB = gamma;
        return c;
    };
    // Grey is the plain average, (30 + 60 + 91) / 3 = 60. Contrast 128 adds 128 x (200 - 128) /
    // 256 = 36 to 200, and pushes 0 below zero, where it is held at 0.
    const CorrectionCase cases[] = {
        {"neutral", make(0, 0, 255, 100), qRgb(10, 128, 250), qRgb(10, 128, 250)},
        {"grey", make(0, 0, 0, 100), qRgb(30, 60, 91), qRgb(60, 60, 60)},
        // v + 128 x (255 - v) div 256
        {"lighter", make(128, 0, 255, 100), qRgb(0, 100, 255), qRgb(127, 177, 255)},
        // v - 128 x v div 256
        {"darker", make(-128, 0, 255, 100), qRgb(0, 100, 255), qRgb(0, 50, 128)},
        // below 127 away from 128 downwards, above upwards
        {"contrast", make(0, 128, 255, 100), qRgb(0, 127, 200), qRgb(0, 127, 236)},
        // Round(255 x (64/255)^(1/2)) = 128
        {"gamma 2", make(0, 0, 255, 200), qRgb(64, 0, 255), qRgb(128, 0, 255)},
        // negative saturation turns the differences around the grey
        {"inverted", make(0, 0, -255, 100), qRgb(90, 60, 30), qRgb(30, 60, 90)},
    };
    for (const auto& c : cases) {
        // The second of two pixels is read, so a correction that stops after the first fails.
        QImage picture = Solid(2, 1, c.in);
        ApplyCorrection(picture, c.correction);
        EXPECT_EQ(picture.pixel(1, 0) & 0xFFFFFF, c.out & 0xFFFFFF) << c.name;
    }
}

TEST(ExportCorrection, AppliedByTheFitOnlyWhenOn)
{
    Correction grey;
    grey.saturation = 0;
    const QImage picture = Solid(4, 4, qRgb(30, 60, 90));
    // The flag is off by default, so the saturation of 0 has no effect until it is set.
    EXPECT_EQ(CropAndResize(picture, 4, 4, 1.0, grey).pixel(0, 0) & 0xFFFFFF, 0x1E3C5Au);
    grey.on = true;
    EXPECT_EQ(CropAndResize(picture, 4, 4, 1.0, grey).pixel(0, 0) & 0xFFFFFF, 0x3C3C3Cu);
}

TEST(ExportAnaglyph, PixelModes)
{
    const QRgb f = qRgb(200, 100, 50), b = qRgb(10, 20, 30);
    // This grey is weighted by luminance and truncated: 124 for f and 18 for b.
    const int yf = int(0.299 * 200 + 0.587 * 100 + 0.114 * 50), yb = int(0.299 * 10 + 0.587 * 20 + 0.114 * 30);
    EXPECT_EQ(MixAnaglyphPixel(0, qRgb(255, 255, 255), qRgb(0, 0, 0)) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(MixAnaglyphPixel(0, f, b) & 0xFFFFFF, qRgb(yf, 0, yb) & 0xFFFFFF);
    EXPECT_EQ(MixAnaglyphPixel(1, f, b) & 0xFFFFFF, qRgb(yf, yb, yb) & 0xFFFFFF);
    EXPECT_EQ(MixAnaglyphPixel(2, f, b) & 0xFFFFFF, qRgb(200, 20, 30) & 0xFFFFFF);
    EXPECT_EQ(MixAnaglyphPixel(3, f, b) & 0xFFFFFF, qRgb(yf, 20, 30) & 0xFFFFFF);
    // 85 matches 0.7 x 100 + 0.3 x 50, the green and blue of f. The mode 9 below shows that a
    // number beyond the list acts as mode 4.
    EXPECT_EQ(MixAnaglyphPixel(4, f, b) & 0xFFFFFF, qRgb(85, 20, 30) & 0xFFFFFF);
    EXPECT_EQ(MixAnaglyphPixel(9, f, b), MixAnaglyphPixel(4, f, b));
}

TEST(ExportAnaglyph, ColorOfOnePictureIsThePicture)
{
    const QImage picture = testkit::PatternImage(7, 5);
    // Mode 2 takes red from the first picture and green and blue from the second, so the same
    // picture twice gives itself. Both sides are brought to one format, because QImage's
    // comparison fails on different formats.
    const QImage out = MakeAnaglyph(picture, picture, 2, 0);
    EXPECT_EQ(out.convertToFormat(QImage::Format_RGB32), picture.convertToFormat(QImage::Format_RGB32));
}

TEST(ExportAnaglyph, ConvergenceShiftsTheRightPicture)
{
    QImage left(4, 1, QImage::Format_RGB32), right(4, 1, QImage::Format_RGB32);
    for (int x = 0; x < 4; ++x) {
        // Left has only red and right only green and blue, each 10 x (column + 1), so an output
        // value tells its source column: 40 is column 3.
        left.setPixel(x, 0, qRgb(10 * (x + 1), 0, 0));
        right.setPixel(x, 0, qRgb(0, 10 * (x + 1), 10 * (x + 1)));
    }
    // c = 1: right becomes r0 r0 r1 r2; left columns 1..3 combine in place, column 0 stays right's.
    const QImage plus = MakeAnaglyph(left, right, 2, 1);
    EXPECT_EQ(plus.pixel(0, 0) & 0xFFFFFF, qRgb(0, 10, 10) & 0xFFFFFF);
    EXPECT_EQ(plus.pixel(1, 0) & 0xFFFFFF, qRgb(20, 10, 10) & 0xFFFFFF);
    EXPECT_EQ(plus.pixel(3, 0) & 0xFFFFFF, qRgb(40, 30, 30) & 0xFFFFFF);
    // c = -1: right becomes r1 r2 r3 r3; left column x lands on x + 1.
    const QImage minus = MakeAnaglyph(left, right, 2, -1);
    EXPECT_EQ(minus.pixel(0, 0) & 0xFFFFFF, qRgb(0, 20, 20) & 0xFFFFFF);
    EXPECT_EQ(minus.pixel(1, 0) & 0xFFFFFF, qRgb(10, 30, 30) & 0xFFFFFF);
    EXPECT_EQ(minus.pixel(3, 0) & 0xFFFFFF, qRgb(30, 40, 40) & 0xFFFFFF);
}

TEST(ExportAnaglyph, PicturesOfDifferentSizeMeetOnlyOverTheirCommonArea)
{
    const QImage big = Solid(9, 7, qRgb(255, 255, 255));
    const QImage small = Solid(3, 2, qRgb(0, 0, 0));
    const QImage a = MakeAnaglyph(big, small, 0, 2);
    // The result takes the size of the second picture, the right one, whether it is the smaller or
    // the larger.
    EXPECT_EQ(a.size(), QSize(3, 2));
    EXPECT_EQ(a.pixel(2, 1) & 0xFFFFFF, 0xFF0000u);
    const QImage b = MakeAnaglyph(small, big, 0, -2);
    EXPECT_EQ(b.size(), QSize(9, 7));
    EXPECT_EQ(b.pixel(2, 1) & 0xFFFFFF, qRgb(0, 0, 255) & 0xFFFFFF);  // left black lands at column 2
    EXPECT_EQ(b.pixel(6, 5) & 0xFFFFFF, 0xFFFFFFu);                   // outside the overlap: right as it was
}

TEST(ExportRotateFlip, TurnsThenMirrors)
{
    const QImage source = testkit::PatternImage(3, 2);
    QImage turned = source;
    RotateFlip(turned, true, false);
    // Half a turn brings (2, 1) to (0, 0) in a 3 x 2 picture; the mirror below swaps columns only
    // and keeps the rows.
    EXPECT_EQ(turned.pixel(0, 0), source.pixel(2, 1));
    QImage mirrored = source;
    RotateFlip(mirrored, false, true);
    EXPECT_EQ(mirrored.pixel(0, 1), source.pixel(2, 1));
    QImage both = source;
    RotateFlip(both, true, true);
    EXPECT_EQ(both.pixel(0, 0), source.pixel(0, 1));  // turned and mirrored back: upside down
}

TEST(ExportFrameNumber, PrintsOnBlackAtTheTopLeft)
{
    QImage picture = Solid(400, 400, qRgb(0, 0, 255));
    PrintFrameNumber(picture, 7, 4);
    // Blended glyph edges count as neither, and the limits are loose because letter shapes depend
    // on the font.
    int white = 0, black = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 70; ++x) {
            const QRgb p = picture.pixel(x, y) & 0xFFFFFF;
            white += p == 0xFFFFFF;
            black += p == 0;
        }
    EXPECT_GT(white, 20);
    EXPECT_GT(black, 200);
    EXPECT_EQ(picture.pixel(2, 5) & 0xFFFFFF, 0u) << "the leading blank is drawn on black";
    EXPECT_EQ(picture.pixel(200, 200) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(picture.pixel(5, 30) & 0xFFFFFF, 0x0000FFu) << "text is one twentieth of the height";
}

TEST(ExportBlackFrame, MarksCrossTheFrameTheirOwnWay)
{
    const QImage plain = BlackFrame(BlackMark::None);
    const QImage start = BlackFrame(BlackMark::Start);
    const QImage end = BlackFrame(BlackMark::End);
    EXPECT_EQ(plain.size(), QSize(720, 480));
    EXPECT_EQ(plain.pixel(90, 420) & 0xFFFFFF, 0u);
    // start: from the top-right to the bottom-left corner; end: top-left to bottom-right
    EXPECT_EQ(start.pixel(90, 420) & 0xFFFFFF, 0xFFFFFFu);
    // Each mark is probed on its own diagonal and on the other's: at x = 90 of 720, one eighth
    // across, the lines stand at y = 420 and y = 60 of 480.
    EXPECT_EQ(start.pixel(90, 60) & 0xFFFFFF, 0u);
    EXPECT_EQ(end.pixel(90, 60) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(end.pixel(90, 420) & 0xFFFFFF, 0u);
}

}  // namespace

namespace {

TEST(ExportFitToWidth, ScalesToTheLimitKeepingTheAspect)
{
    struct Case {
        int w, h, limit;
        QSize expected;  // invalid: no picture
    };
    // Only the width is held to the limit, so a tall picture may come out higher than it: 4000 x
    // 1920 / 3000 = 2560.
    const Case cases[] = {
        {4000, 3000, 1920, {1920, 1440}},
        {3000, 4000, 1920, {1920, 2560}},
        {800, 600, 1920, {1920, 1440}},   // smaller pictures are scaled up too
        {1000, 333, 1920, {1920, 639}},   // 1920 / (1000 / 333) = 639.36, truncated
        {4000, 0, 1920, {}},
        {0, 3000, 1920, {}},
        {100000, 1, 320, {}},             // height rounds to nothing
        {4000, 3000, 0, {}},
    };
    for (const Case& c : cases) {
        // A QImage with a zero side is null, so the cases with one side missing reach FitToWidth
        // as no picture.
        QImage source;
        if (c.w > 0 && c.h > 0)
            source = Solid(c.w, c.h, qRgb(10, 20, 30));
        else if (c.w > 0 || c.h > 0)
            source = QImage(c.w, c.h, QImage::Format_RGB32);
        const QImage fitted = FitToWidth(source, c.limit);
        if (c.expected.isValid())
            EXPECT_EQ(fitted.size(), c.expected) << c.w << "x" << c.h << " at " << c.limit;
        else
            EXPECT_TRUE(fitted.isNull()) << c.w << "x" << c.h << " at " << c.limit;
    }
}

TEST(ExportFitToWidth, StretchesThePictureOverTheWholeResult)
{
    QImage source = Solid(400, 300, qRgb(255, 0, 0));
    for (int y = 0; y < 300; ++y)
        for (int x = 200; x < 400; ++x)
            source.setPixel(x, y, qRgb(0, 0, 255));
    const QImage fitted = FitToWidth(source, 1920);
    ASSERT_EQ(fitted.size(), QSize(1920, 1440));
    // No mask is needed here, because pixel() gives full alpha for Format_RGB32, as qRgb does.
    EXPECT_EQ(fitted.pixel(5, 5), qRgb(255, 0, 0));
    EXPECT_EQ(fitted.pixel(1914, 1434), qRgb(0, 0, 255)) << "the bottom-right corner is filled, not black";
    EXPECT_EQ(fitted.format(), QImage::Format_RGB32);
}

}  // namespace
