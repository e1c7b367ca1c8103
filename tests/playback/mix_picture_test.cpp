/*
 * Checks the picture mixing pixel by pixel: guide lines, grids, mask bars and texts, then onion
 * layers, then the composing of a live and a stored side. Small helpers build 24-bit pictures and
 * read or write a pixel as 0xRRGGBB. Expected pictures come from plain loops or from the
 * lower-level blend routines and are compared with what the drawing and composing calls leave
 * behind. The render tests share a rig of small pictures. SafeColorWarningMode is global state, so
 * a test that sets it has to put it back to 0 before the next one runs.
 */
#include "playback/mix_picture.h"

#include "core/image_routines.h"

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <array>
#include <vector>

// Under AddressSanitizer every allocation can be watched through its hooks.
#if defined(__SANITIZE_ADDRESS__)
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                                          void (*free_hook)(const volatile void*));
// Compiles the allocation test near the end of the render tests. The hook installer belongs to the
// sanitizer's runtime, so a build without it would have nothing to link against.
#define ZOETRIX_COUNT_ALLOCATIONS 1
#endif

using namespace mixpicture;

namespace {

// Three bytes a pixel with blue first. The byte offsets in At and Set rest on this layout.
constexpr QImage::Format kBgr = QImage::Format_BGR888;

// A new QImage has uninitialised pixels, so the fill is needed before a test may rely on 0 as the
// ground.
QImage Black(int w, int h)
{
    QImage image(w, h, kBgr);
    image.fill(Qt::black);
    return image;
}

// Takes the channels in the order red, green, blue; QColor and fill put them into the byte order
// of the format. Solid(w, h, 200, 100, 50) reads back through At as 0xC86432.
QImage Solid(int w, int h, int r, int g, int b)
{
    QImage image(w, h, kBgr);
    image.fill(QColor(r, g, b));
    return image;
}

// Packs the bytes blue, green, red into 0xRRGGBB: the bytes 3, 101, 200 give 0xC86503. There is no
// range check, so x and y must lie inside the picture.
quint32 At(const QImage& image, int x, int y)
{
    const uchar* p = image.constScanLine(y) + x * 3;
    return quint32(p[2]) << 16 | quint32(p[1]) << 8 | p[0];
}

// The counterpart of At. The casts keep the low 24 bits, and scanLine detaches a shared picture
// first, so a QImage that shared these pixels keeps its old ones.
void Set(QImage& image, int x, int y, quint32 color)
{
    uchar* p = image.scanLine(y) + x * 3;
    p[0] = uchar(color);
    p[1] = uchar(color >> 8);
    p[2] = uchar(color >> 16);
}

// Inclusive runs, written independently of the drawing helpers.
void Row(QImage& image, int y, int x1, int x2, quint32 c)
{
    // With x1 greater than x2 nothing is drawn.
    for (int x = x1; x <= x2; ++x)
        Set(image, x, y, c);
}
// Both y1 and y2 are drawn, whereas VLine leaves out its y2: a VLine from 1 to 4 equals a Column
// from 1 to 3.
void Column(QImage& image, int x, int y1, int y2, quint32 c)
{
    for (int y = y1; y <= y2; ++y)
        Set(image, x, y, c);
}

// The first pixel where two pictures differ, for a readable failure.
::testing::AssertionResult SamePixels(const QImage& actual, const QImage& expected)
{
    // Must come first, because the loops below read the expected picture at the coordinates of the
    // actual one.
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << "sizes differ";
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            if (At(actual, x, y) != At(expected, x, y))
                return ::testing::AssertionFailure() << "first difference at (" << x << ", " << y << "): "
                                                     << std::hex << At(actual, x, y) << " instead of "
                                                     << At(expected, x, y);
    return ::testing::AssertionSuccess();
}

// 720 x 576 without mask: action safe (36, 28) .. (685, 549), title safe (72, 56) .. (649, 521), both with
// their last row and column left out; ticks 54 and 42 pixels long; the cross 20 pixels each way.
QImage ExpectedSafeArea720(quint32 c, int o)
{
    // The offset o moves all lines by the same amount right and down. The tests pass 0 for the
    // coloured lines and -1 for the contour, one pixel up and left.
    QImage e = Black(720, 576);
    // The inset is a twentieth of each side, rounded down: 720 / 20 = 36 and 576 / 20 = 28. The
    // far lines lie at 720 - 36 = 684 and 576 - 28 = 548.
    Row(e, 28 + o, 36 + o, 684 + o, c);
    Row(e, 548 + o, 36 + o, 684 + o, c);
    Column(e, 36 + o, 28 + o, 548 + o, c);
    Column(e, 684 + o, 28 + o, 548 + o, c);
    Row(e, 56 + o, 72 + o, 648 + o, c);
    Row(e, 520 + o, 72 + o, 648 + o, c);
    Column(e, 72 + o, 56 + o, 520 + o, c);
    Column(e, 648 + o, 56 + o, 520 + o, c);
    // Twenty pixels around the centre (360, 288) with the far end left out: 360 - 10 = 350 up to
    // 360 + 9 = 369, and 278 up to 297 downwards.
    Row(e, 288 + o, 350 + o, 369 + o, c);
    Column(e, 360 + o, 278 + o, 297 + o, c);
    // Each tick starts on the outer frame, and that pixel counts towards its length: 28 + 42 - 1 =
    // 69 here, and 548 - 42 + 1 = 507 for the bottom one.
    Column(e, 360 + o, 28 + o, 69 + o, c);    // top tick, 42 long
    Row(e, 288 + o, 36 + o, 89 + o, c);       // left tick, 54 long
    Column(e, 360 + o, 507 + o, 548 + o, c);  // bottom tick, drawn upwards
    Row(e, 288 + o, 631 + o, 684 + o, c);     // right tick, drawn leftwards
    return e;
}

// The ten values are compared as one vector, so a failure prints all of them side by side.
TEST(MixPictureSafeArea, GeometryOf720x576WithoutMask)
{
    const SafeArea s = SafeAreaOf(720, 576, {});
    EXPECT_EQ((std::vector<int>{s.x1, s.y1, s.x2, s.y2, s.tx, s.ty, s.cx, s.cy, s.lx, s.ly}),
              (std::vector<int>{36, 28, 684, 548, 72, 56, 36, 28, 54, 42}));
}

// A mask moves the frame to its bars plus a margin in the direction of the bars, while the inset
// across them depends on the kind of mask.
TEST(MixPictureSafeArea, GeometryWithMaskBars)
{
    // Bars of 60 rows and a margin of 10 put the frame at 60 + 10 = 70 and 576 - 70 = 506. The
    // horizontal values 36 and 684 stay as they are without a mask.
    Mask horizontal{true, 60, 0, 0, 10};
    SafeArea h = SafeAreaOf(720, 576, horizontal);
    EXPECT_EQ((std::vector<int>{h.x1, h.y1, h.x2, h.y2, h.tx, h.ty, h.cx, h.cy, h.lx, h.ly}),
              (std::vector<int>{36, 70, 684, 506, 72, 80, 36, 70, 54, 15}));
    // A second value of -1 selects vertical bars. Here 90 + 7 = 97 and 720 - 97 = 623, while the
    // rows run from 5 to 576 - 5 = 571.
    Mask vertical{true, -1, 90, 7, 5};
    SafeArea v = SafeAreaOf(720, 576, vertical);
    EXPECT_EQ((std::vector<int>{v.x1, v.y1, v.x2, v.y2, v.tx, v.ty, v.cx, v.cy, v.lx, v.ly}),
              (std::vector<int>{97, 5, 623, 571, 104, 33, 97, 5, 10, 42}));
}

TEST(MixPictureSafeArea, DrawsEveryLineAtItsPixels)
{
    // On a black ground a stray pixel fails the comparison just as a missing one does.
    QImage picture = Black(720, 576);
    DrawSafeArea(picture, {true, true, true, true, false, kSilver}, {});
    EXPECT_TRUE(SamePixels(picture, ExpectedSafeArea720(kSilver, 0)));
}

TEST(MixPictureSafeArea, ContourPassIsBlackUnderColouredLinesOneUpLeft)
{
    // White, so that the black contour can be seen; on a black ground it would vanish.
    QImage picture = Solid(720, 576, 255, 255, 255);
    DrawSafeArea(picture, {true, true, true, true, true, kOlive}, {});
    // The contour pass first, the coloured pass over it.
    QImage expected = Solid(720, 576, 255, 255, 255);
    // ExpectedSafeArea720 draws on black, where black lines could not be told from the ground. The
    // contour is therefore drawn in a marker one above kBlack, which the loop below turns into
    // real black.
    QImage contour = ExpectedSafeArea720(kBlack + 1, -1);
    QImage lines = ExpectedSafeArea720(kOlive, 0);
    for (int y = 0; y < 576; ++y)
        for (int x = 0; x < 720; ++x) {
            if (At(contour, x, y) == kBlack + 1)
                Set(expected, x, y, kBlack);
            if (At(lines, x, y) == kOlive)
                Set(expected, x, y, kOlive);
        }
    EXPECT_TRUE(SamePixels(picture, expected));
}

// Both flags count together: the first alone gives olive, the second alone silver, and the two
// together dark red.
TEST(MixPictureSafeArea, ColourFollowsLastFrameAndLiveSource)
{
    EXPECT_EQ(SafeAreaColor(false, true), kSilver);
    EXPECT_EQ(SafeAreaColor(true, false), kOlive);
    EXPECT_EQ(SafeAreaColor(true, true), kDarkRed);
}

TEST(MixPictureGrid, Step36On720GivesTwentyColumnsAndNoneAt720)
{
    QImage picture = Black(721, 100);
    // The row step of 1000 exceeds the height of 100, so the one horizontal line is at y = 0 and
    // row 50 meets nothing but the columns.
    DrawGrid(picture, {true, 36, 1000, kSilver, false});
    std::vector<int> columns;
    for (int x = 0; x < 721; ++x)
        if (At(picture, x, 50) == kSilver)
            columns.push_back(x);
    ASSERT_EQ(columns.size(), 21u);  // 0 .. 720 in a 721-wide picture
    // Column 720 now lies just outside the picture, so the last of the twenty lines is at 19 * 36
    // = 684.
    QImage exact = Black(720, 100);
    DrawGrid(exact, {true, 36, 1000, kSilver, false});
    int count = 0;
    for (int x = 0; x < 720; ++x)
        count += At(exact, x, 50) == kSilver;
    EXPECT_EQ(count, 20);
    EXPECT_EQ(At(exact, 684, 50), kSilver);
    EXPECT_EQ(At(exact, 683, 50), 0u);
    // The row at y = 0 runs the full width.
    for (int x = 0; x < 720; ++x)
        ASSERT_EQ(At(exact, x, 0), kSilver) << x;
}

// Row 10 lies clear of the horizontal lines at 0 and 20 and of their bold neighbours. The line at
// x = 0 loses its left neighbour to the picture's edge, so 0 and 1 remain of it, while the line at
// 20 covers 19 to 21.
TEST(MixPictureGrid, BoldLinesTakeOnePixelEachSide)
{
    QImage picture = Black(40, 40);
    DrawGrid(picture, {true, 20, 20, 0x00FF00, true});
    for (int x : {0, 1, 19, 20, 21})
        EXPECT_EQ(At(picture, x, 10), 0x00FF00u) << x;
    for (int x : {2, 18, 22})
        EXPECT_EQ(At(picture, x, 10), 0u) << x;
}

TEST(MixPictureGrid, StepsBelowTheSmallestAreClamped)
{
    EXPECT_EQ(ClampGridStep(0), kMinGridStep);
    EXPECT_EQ(ClampGridStep(-5), kMinGridStep);
    EXPECT_EQ(ClampGridStep(36), 36);
    QImage picture = Black(8, 8);
    DrawGrid(picture, {true, 0, -3, kSilver, false});  // returns instead of looping for ever
    // These two pixels fit a smallest step of 2 and no other: column 2 is drawn, while column 1
    // and row 1 stay black. A new kMinGridStep needs new coordinates here.
    EXPECT_EQ(At(picture, 2, 1), kSilver);
    EXPECT_EQ(At(picture, 1, 1), 0u);
}

TEST(MixPictureDarken, MultipliesEachChannelAndClips)
{
    QImage picture = Solid(10, 10, 200, 101, 3);
    // The block covers columns 8 to 12 and rows -2 to 1, of which columns 8 and 9 and rows 0 and 1
    // are inside. The last argument is the percentage that is kept, rounded down: 200 gives 60,
    // 101 gives 30 and 3 gives 0.
    DarkenRect(picture, 8, -2, 5, 4, 30);
    EXPECT_EQ(At(picture, 8, 0), quint32(60 << 16 | 30 << 8 | 0));
    EXPECT_EQ(At(picture, 9, 1), quint32(60 << 16 | 30 << 8 | 0));
    EXPECT_EQ(At(picture, 7, 0), quint32(200 << 16 | 101 << 8 | 3));
    EXPECT_EQ(At(picture, 8, 2), quint32(200 << 16 | 101 << 8 | 3));
    QImage bright = Solid(2, 2, 200, 10, 0);
    DarkenRect(bright, 0, 0, 2, 2, 256 + 150);  // the low byte, 150 per cent, kept at 255
    // 200 * 150 / 100 = 300 stops at 255 instead of wrapping to 44, and 10 becomes 15.
    EXPECT_EQ(At(bright, 0, 0), quint32(255 << 16 | 15 << 8));
}

// Code that walked these pixels in steps of three bytes, or scaled all four, would change the 77.
// The block covers x = 1 to 4 in row 0, and the test looks at both ends, the pixels just outside
// them and the row below.
TEST(MixPictureDarken, ThirtyTwoBitPixelsKeepTheirFourthByte)
{
    QImage picture(6, 2, QImage::Format_ARGB32);
    picture.fill(qRgba(200, 101, 3, 77));
    DarkenRect(picture, 1, 0, 4, 1, 30);
    EXPECT_EQ(picture.pixel(1, 0), qRgba(60, 30, 0, 77));
    EXPECT_EQ(picture.pixel(4, 0), qRgba(60, 30, 0, 77));
    EXPECT_EQ(picture.pixel(0, 0), qRgba(200, 101, 3, 77));
    EXPECT_EQ(picture.pixel(5, 0), qRgba(200, 101, 3, 77));
    EXPECT_EQ(picture.pixel(2, 1), qRgba(200, 101, 3, 77));
}

TEST(MixPictureLines, AVerticalLineLeavesOutItsEndInEitherDirectionAndClips)
{
    struct Case {
        int x, y1, y2;
        std::vector<int> rows;  // the rows of column x that are drawn
    };
    const Case cases[] = {
        {2, 1, 4, {1, 2, 3}},   // down: y2 left out
        {2, 4, 1, {2, 3, 4}},   // up: y2 left out
        {2, -3, 2, {0, 1}},     // clipped at the top
        {2, 9, 3, {4, 5}},      // clipped at the bottom
        {6, 0, 5, {}},          // outside the picture
        {2, 3, 3, {}},
    };
    for (const Case& c : cases) {
        QImage picture = Black(6, 6);
        VLine(picture, c.x, c.y1, c.y2, 0x00FF00);
        // Collected from the top down, so the expected rows are in rising order also for a line
        // that is drawn upwards.
        std::vector<int> rows;
        // The whole picture is scanned. A pixel off column x is recorded as -100 - x, a value that
        // no case lists, so a stray pixel fails the comparison.
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x)
                if (At(picture, x, y) != 0)
                    rows.push_back(x == c.x ? y : -100 - x);
        EXPECT_EQ(rows, c.rows) << c.x << " " << c.y1 << " " << c.y2;
    }
}

// DarkenMask takes the percentage removed, unlike DarkenRect, which takes the one kept: 70 leaves
// 30 per cent, so 100 becomes 30, or 0x1E. Bars of 3 rows cover 0 to 2 and 17 to 19 of 20; bars of
// 4 columns cover 0 to 3 and 16 to 19.
TEST(MixPictureDarken, MaskBarsFollowTheirKind)
{
    QImage h = Solid(20, 20, 100, 100, 100);
    DarkenMask(h, {true, 3, 0, 0, 0}, 70);
    EXPECT_EQ(At(h, 5, 2), 0x1E1E1Eu);
    EXPECT_EQ(At(h, 5, 3), 0x646464u);
    EXPECT_EQ(At(h, 5, 17), 0x1E1E1Eu);
    EXPECT_EQ(At(h, 5, 16), 0x646464u);
    QImage v = Solid(20, 20, 100, 100, 100);
    DarkenMask(v, {true, -1, 4, 0, 0}, 70);
    EXPECT_EQ(At(v, 3, 10), 0x1E1E1Eu);
    EXPECT_EQ(At(v, 4, 10), 0x646464u);
    EXPECT_EQ(At(v, 16, 10), 0x1E1E1Eu);
}

// The walk goes backwards from just before the given index, and -1 stands for the end of the list.
// Index 3 sees only the three equal names and gives one layer although five are asked for; index 0
// has nothing before it and gives an empty list.
TEST(MixPictureOnion, HeldFramesCountOnce)
{
    const QStringList files{"a", "a", "a", "b", "c"};
    EXPECT_EQ(OnionLayers(files, 5, 3), (QStringList{"c", "b", "a"}));
    EXPECT_EQ(OnionLayers(files, -1, 2), (QStringList{"c", "b"}));
    EXPECT_EQ(OnionLayers(files, 3, 5), (QStringList{"a"}));
    EXPECT_EQ(OnionLayers(files, 0, 3), QStringList{});
    EXPECT_EQ(OnionLayers({"a", "b", "a"}, 3, 3), (QStringList{"a", "b", "a"}));  // only neighbours merge
}

TEST(MixPictureOnion, EachModeIsItsBlendRoutineAtTheScaledOpacity)
{
    using Blend = bool (*)(QImage&, const QImage&, const QImage&, int);
    // The position in this table is the numeric value of the BlendMode, because the loop casts its
    // counter. A changed order of the enum has to be followed here.
    const Blend routines[] = {BlendNormal,    BlendLighten,  BlendDarken,     BlendOverlay,
                              BlendSoftLight, BlendAdditive, BlendSubtractive};
    for (int mode = 0; mode < 7; ++mode) {
        QImage shot = Solid(4, 2, 30, 140, 220);
        const QImage layer = Solid(4, 2, 200, 90, 60);
        QImage expected = shot.copy();
        // BlendLayer takes a percentage and the routines take 0 to 255: 50 * 255 / 100 gives 127
        // after rounding down. A different rounding in BlendLayer could fail this test.
        ASSERT_TRUE(routines[mode](expected, layer, expected, 50 * 255 / 100));
        ASSERT_TRUE(BlendLayer(shot, layer, BlendMode(mode), 50));
        EXPECT_TRUE(SamePixels(shot, expected)) << mode;
    }
}

TEST(MixPictureOnion, LayerOverlaysDrawTheWideSafeFrame)
{
    QImage layer = Black(200, 100);
    // The inset is again a twentieth: 200 / 20 = 10 and 100 / 20 = 5. The far edges 190 and 95 are
    // left out, so the right line covers columns 188 and 189 and the bottom one rows 93 and 94.
    DrawLayerOverlays(layer, {{}, true, {}, 70, {}, {}});
    // (10, 5) .. (190, 95) with a pen of width 2: each side one pixel before its line and on it.
    for (int x : {9, 10, 100, 188, 189})
        EXPECT_EQ(At(layer, x, 4), kSilver) << x;
    EXPECT_EQ(At(layer, 100, 5), kSilver);
    // Black on both sides of rows 4 and 5 shows that the line is two pixels thick and no more.
    EXPECT_EQ(At(layer, 100, 6), 0u);
    EXPECT_EQ(At(layer, 100, 3), 0u);
    EXPECT_EQ(At(layer, 188, 50), kSilver);
    EXPECT_EQ(At(layer, 190, 50), 0u);
    EXPECT_EQ(At(layer, 100, 94), kSilver);
    EXPECT_EQ(At(layer, 100, 93), kSilver);
    EXPECT_EQ(At(layer, 100, 95), 0u);
}

// Pseudo-random bytes, the same for the same seed.
QImage Noisy(int w, int h, QImage::Format format, quint32 seed)
{
    QImage image(w, h, format);
    for (int y = 0; y < h; ++y) {
        uchar* row = image.scanLine(y);
        // Runs over bytesPerLine, not the width, so the padding at the end of a row and the fourth
        // byte of 32-bit pixels are filled too.
        for (qsizetype i = 0; i < image.bytesPerLine(); ++i) {
            // Unsigned arithmetic wraps by definition, which makes the sequence repeatable. The
            // top byte is taken because the low bits of such a generator repeat after few steps.
            seed = seed * 1664525u + 1013904223u;
            row[i] = uchar(seed >> 24);
        }
    }
    return image;
}

// The onion picture made the plain way: each layer stretched into work over what the layer before left,
// its overlays drawn, copied into temp, then copied or blended into shot.
void PlainOnion(const std::vector<OnionLayer>& layers, const LayerOverlays& overlays, BlendMode mode, int opacity,
                QImage& work, QImage& temp, QImage& shot)
{
    for (size_t i = 0; i < layers.size(); ++i) {
        // Without the clear, a layer smaller than the picture is surrounded by whatever the layer
        // before it left in work.
        if (layers[i].clear)
            work.fill(0);
        // A failing ASSERT returns from this helper alone, not from the test that called it, and
        // it compiles only in functions that return void.
        ASSERT_TRUE(StretchInto(work, *layers[i].picture, layers[i].target));
        DrawLayerOverlays(work, overlays);
        temp = work.copy();
        // The first layer replaces shot, so its earlier contents do not matter and the opacity
        // takes effect from the second layer on.
        if (i == 0)
            shot = work.copy();
        else
            ASSERT_TRUE(BlendLayer(shot, temp, mode, opacity));
    }
}

TEST(MixPictureOnion, TheComposedPicturesAreThoseOfTheLayersOneAfterTheOther)
{
    // 400 x 700 pictures are composed in several bands of rows.
    constexpr int w = 400, h = 700;
    // The inner block leaves a margin on all four sides where older pixels remain. The other one
    // runs from -20 to 419 and from -10 to 719, past each edge, so it has to be clipped while it
    // is stretched.
    const QRect all(0, 0, w, h), inner(30, 50, 300, 500), beyond(-20, -10, w + 40, h + 30);
    // The first set has horizontal bars and a bold grid, the second vertical bars and a thin one,
    // so both kinds of mask go through the composing in bands.
    LayerOverlays full{{true, 36, 40, kSilver, true}, true, {true, 60, 0, 0, 20}, 70};
    LayerOverlays side{{true, 50, 50, 0x00FF00, false}, true, {true, -1, 40, 0, 0}, 30};
    LayerOverlays text = full;
    text.lipsyncInfo = LipsyncInfo("12 / 48 A", w, h, false);
    text.audioscopeHint = AudioscopeHint({"ah"}, 0, w, h, false);
    struct Case {
        const char* name;
        std::vector<std::pair<QRect, bool>> layers;  // target, clear
        LayerOverlays overlays;
        BlendMode mode;
        QImage::Format format;
    };
    // The cases vary what a band depends on: the number of layers, blocks that let older work
    // pixels show, clears between layers, overlays with and without text, and a 32-bit target.
    const Case cases[] = {
        {"one layer", {{all, false}}, full, BlendMode::Normal, kBgr},
        {"two layers", {{all, false}, {all, false}}, full, BlendMode::Lighten, kBgr},
        {"five layers", {{all, false}, {all, false}, {all, false}, {all, false}, {all, false}}, full,
         BlendMode::Normal, kBgr},
        {"five layers, 32-bit", {{all, false}, {all, false}, {all, false}, {all, false}, {all, false}}, side,
         BlendMode::Overlay, QImage::Format_RGB32},
        {"a smaller layer over what the one before left", {{all, false}, {inner, false}, {all, false}}, full,
         BlendMode::Darken, kBgr},
        {"a smaller first layer over the work picture", {{inner, false}, {all, false}, {inner, false}}, side,
         BlendMode::SoftLight, kBgr},
        {"cleared and stretched layers", {{inner, true}, {beyond, false}, {inner, true}, {all, false}}, full,
         BlendMode::Additive, kBgr},
        {"with text", {{all, false}, {all, false}, {all, false}}, text, BlendMode::Subtractive, kBgr},
    };
    for (const Case& c : cases) {
        // Filled completely before the next loop takes addresses of its elements, since a later
        // push_back could move them and leave the layers with dangling pointers.
        std::vector<QImage> pictures;
        for (size_t i = 0; i < c.layers.size(); ++i)
            // Stretched layers come in at another size; one comes as 24 bits into 32 or the other way.
            pictures.push_back(Noisy(c.layers[i].first == all ? w : 123, c.layers[i].first == all ? h : 321,
                                     i == 1 ? (c.format == kBgr ? QImage::Format_RGB32 : kBgr) : c.format,
                                     quint32(10 + i)));
        std::vector<OnionLayer> layers;
        for (size_t i = 0; i < c.layers.size(); ++i)
            layers.push_back({&pictures[i], c.layers[i].first, c.layers[i].second});
        // Different noise in each output keeps pixels that were left unwritten from matching by
        // chance.
        QImage work = Noisy(w, h, c.format, 1), temp = Noisy(w, h, c.format, 2), shot = Noisy(w, h, c.format, 3);
        // The plain way must start from the same contents, because a first layer smaller than the
        // picture lets the old work picture show through.
        QImage plainWork = work.copy(), plainTemp = temp.copy(), plainShot = shot.copy();
        PlainOnion(layers, c.overlays, c.mode, 60, plainWork, plainTemp, plainShot);
        ASSERT_TRUE(ComposeOnion(layers.data(), int(layers.size()), c.overlays, c.mode, 60, work, temp, shot))
            << c.name;
        EXPECT_TRUE(SamePixels(shot, plainShot)) << c.name;
        // The work picture matters after the call too: the next composition may begin with a layer
        // that does not cover it.
        EXPECT_TRUE(SamePixels(work, plainWork)) << c.name;
        EXPECT_TRUE(SamePixels(temp, plainTemp)) << c.name;
    }
}

TEST(MixPictureOnion, OverlaysDrawnRowsByRowsAreThoseOfTheWholePicture)
{
    constexpr int w = 300, h = 200;
    LayerOverlays overlays{{true, 36, 36, kSilver, true}, true, {true, 25, 0, 0, 10}, 70};
    overlays.lipsyncInfo = LipsyncInfo("7 / 20 E", w, h, true);
    overlays.audioscopeHint = AudioscopeHint({"oo"}, 0, w, h, false);
    LayerOverlays sides{{true, 20, 30, 0x0000FF, false}, true, {true, -1, 30, 5, 8}, 40};
    for (const LayerOverlays& o : {overlays, sides}) {
        QImage whole = Noisy(w, h, kBgr, 5);
        QImage banded = whole.copy();
        DrawLayerOverlays(whole, o);
        // Seven rows do not divide 200, so the last band has 4 rows. The narrow bands also cut
        // through bars, bold lines and text, where a wrong offset would show.
        for (int first = 0; first < h; first += 7) {
            const int rows = std::min(7, h - first);
            // Wraps the rows of the banded picture without copying them, so it needs that
            // picture's own bytesPerLine, and what is drawn into the band lands in the banded
            // picture.
            QImage band(banded.bits() + first * banded.bytesPerLine(), w, rows, banded.bytesPerLine(), kBgr);
            // The first row and the full height are passed along, because line and text positions
            // depend on the whole picture and not on the 7 rows at hand.
            DrawLayerOverlays(band, o, first, h);
        }
        EXPECT_TRUE(SamePixels(banded, whole));
    }
}

TEST(MixPictureOnion, DifferenceIsGreyInverted)
{
    QImage shot = Solid(3, 1, 255, 255, 255);
    Set(shot, 1, 0, 0x000000);
    Set(shot, 2, 0, 0xFF0000);
    GreyInverted(shot);
    // White has to reach exactly 0, so the grey value may not lose a step to rounding before it is
    // inverted.
    EXPECT_EQ(At(shot, 0, 0), 0u);
    EXPECT_EQ(At(shot, 1, 0), 0xFFFFFFu);
    // Red is weighted by 77 / 256: 255 * 77 >> 8 = 76, and inverted that is 179 in all three
    // channels.
    const quint32 g = 255 - ((255 * 77) >> 8);
    EXPECT_EQ(At(shot, 2, 0), g << 16 | g << 8 | g);
}

TEST(MixPictureOnion, SizeWarningKinds)
{
    SizeCheck c{{720, 576}, {640, 480}, {720, 576}, {720, 576}, false, true, 720, 4000};
    EXPECT_EQ(SizeWarning(c), "Different Capture and Sequence picture size!  (cap: 720x576, seq: 640x480)");
    c.sequence = {1920, 1080};
    EXPECT_EQ(SizeWarning(c), "Different Capture and Sequence picture size!  (cap: 720x576, seq: 1920x1080)");
    SizeCheck same{{720, 576}, {720, 576}, {720, 576}, {720, 576}, false, true, 720, 4000};
    EXPECT_EQ(SizeWarning(same), "");
    c.folderSource = true;  // a folder source shown live
    EXPECT_EQ(SizeWarning(c), "");
    // Put back, so that the empty text below comes from the width limit alone.
    c.folderSource = false;
    c.widthLimit = 720;  // at the width limit
    EXPECT_EQ(SizeWarning(c), "");
}

// Each tile is half the picture in both directions. Two tiles are centred vertically, (576 - 288)
// / 2 = 144, and the third of three is centred in the lower half, (720 - 360) / 2 = 180.
TEST(MixPictureSplit, TilesOfTwoThreeAndFourSources)
{
    EXPECT_EQ(SplitTile(720, 576, 2, 1), QRect(360, 144, 360, 288));
    EXPECT_EQ(SplitTile(720, 576, 3, 2), QRect(180, 288, 360, 288));
    EXPECT_EQ(SplitTile(720, 576, 3, 1), QRect(360, 0, 360, 288));
    EXPECT_EQ(SplitTile(720, 576, 4, 3), QRect(360, 288, 360, 288));
    EXPECT_EQ(SplitTile(1920, 1080, 2, 0), QRect(0, 270, 960, 540));
}

TEST(MixPictureStretch, CopiesOrStretchesIntoTheBlock)
{
    QImage source = Black(2, 2);
    Set(source, 0, 0, 0x102030);
    Set(source, 1, 1, 0x405060);
    QImage target = Solid(6, 4, 1, 1, 1);
    // Each source pixel becomes a block of 2 x 2 with its exact value, not a smoothed one. Source
    // (0, 0) fills columns 1 and 2 of rows 0 and 1, source (1, 1) columns 3 and 4 of rows 2 and 3;
    // columns 0 and 5 keep the old colour.
    ASSERT_TRUE(StretchInto(target, source, QRect(1, 0, 4, 4)));
    EXPECT_EQ(At(target, 0, 0), 0x010101u);
    EXPECT_EQ(At(target, 1, 1), 0x102030u);
    EXPECT_EQ(At(target, 2, 1), 0x102030u);
    EXPECT_EQ(At(target, 3, 2), 0x405060u);
    EXPECT_EQ(At(target, 4, 3), 0x405060u);
    EXPECT_EQ(At(target, 5, 3), 0x010101u);
    // Half of what is left over on each side: (720 - 400) / 2 = 160 and (576 - 300) / 2 = 138.
    EXPECT_EQ(CenteredRect(720, 576, 400, 300), QRect(160, 138, 400, 300));
}

// A picture that shares rows padded past its width (as the capture hands them over) is detached on writing
// into a copy with rows of the plain length: the pixels land in the copy, and nothing is written past it.
TEST(MixPictureStretch, WritingIntoAPictureSharingPaddedRowsUsesTheRowsOfItsCopy)
{
    // Ten pixels take 30 bytes, padded to 32 in a QImage's own rows. With the shared length of 64,
    // row 2 would start at byte 128 of a copy that holds 3 * 32 = 96 bytes.
    constexpr int w = 10, h = 3, paddedStride = 64;
    std::vector<uchar> padded(size_t(paddedStride) * h, 0);
    // The QImage uses the vector's memory and does not own it, so the vector has to outlive each
    // picture that shares it.
    const QImage shared(padded.data(), w, h, paddedStride, kBgr);
    std::vector<uchar> sourceRows(size_t(paddedStride) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            std::copy_n(std::array<uchar, 3>{7, 8, 9}.data(), 3, &sourceRows[size_t(y) * paddedStride + x * 3]);
    const QImage source(sourceRows.data(), w, h, paddedStride, kBgr);
    for (bool lines : {false, true}) {
        SCOPED_TRACE(lines ? "lines" : "block copy");
        QImage target = shared;
        if (lines) {
            VLine(target, 2, 0, h, 0x112233);
            // The last row is the one to look at, since a wrong row length carries a write
            // furthest from its place there.
            EXPECT_EQ(At(target, 2, h - 1), 0x112233u);
        } else {
            ASSERT_TRUE(StretchInto(target, source, target.rect()));
            EXPECT_EQ(At(target, w - 1, h - 1), 0x090807u);
        }
        // Shows that the write detached the picture, so the rows checked above are those of the
        // copy.
        EXPECT_NE(target.constBits(), padded.data());
    }
    EXPECT_EQ(padded, std::vector<uchar>(size_t(paddedStride) * h, 0));
}

// The render over a small picture set.
struct RenderRig {
    // The two sides have colours that are easy to tell apart: 0xC86432 in the source and 0x0000FA
    // in the stored shot. The render tests recognise by them which side a pixel came from.
    QImage source = Solid(32, 16, 200, 100, 50);
    QImage board = Black(32, 16);
    QImage buffer = Black(32, 16);
    QImage live = Black(32, 16);
    QImage shot = Solid(32, 16, 0, 0, 250);
    QImage show = Black(32, 16);
    QImage work = Black(32, 16);
    // Hands out pointers to the rig's own members, so the rig must still exist while the result is
    // in use.
    RenderPictures pictures() { return {&source, &board, &buffer, &live, &shot, &show}; }
};

TEST(MixPictureRender, MixValueChoosesTheSides)
{
    RenderRig rig;
    RenderValues v;
    v.mix = 0;
    ASSERT_TRUE(ComposeLiveAndMix(v, rig.pictures()));
    QImage expected = rig.show.copy();
    // The expected picture is blended from the live side that the render has just made, so this
    // checks the mixing step alone. A mix of 0 shows the stored shot.
    ASSERT_TRUE(BlendNormal(expected, rig.live, rig.shot, 0));
    EXPECT_TRUE(SamePixels(rig.show, expected));
    EXPECT_EQ(At(rig.show, 5, 5), 0x0000FAu);
    v.mix = 128;
    ASSERT_TRUE(ComposeLiveAndMix(v, rig.pictures()));
    ASSERT_TRUE(BlendNormal(expected, rig.live, rig.shot, 128));
    EXPECT_TRUE(SamePixels(rig.show, expected));
    EXPECT_TRUE(SamePixels(rig.live, rig.source));
}

// Sets the exposure warning for one test and turns it off again.
struct WarningMode {
    explicit WarningMode(quint8 mode) { SafeColorWarningMode = mode; }
    // Runs also when a failing ASSERT leaves the test early, so the mode cannot reach the next
    // test. It sets 0 and not the earlier value, so an inner guard would turn off an outer one.
    ~WarningMode() { SafeColorWarningMode = 0; }
};

TEST(MixPictureRender, TheExposureWarningPaintsTheLiveSideAndLeavesTheSourceAlone)
{
    constexpr quint32 kUnder = 0x3232FA, kOver = 0xFA3232;
    const struct {
        quint8 mode;
        quint32 pixel, shown;
    } cases[] = {
        {0, 0xFFFFFF, 0xFFFFFF}, {0, 0x000000, 0x000000},
        {1, 0xFFFFFF, kOver},    {1, 0x000000, kUnder},   {1, 0xECECEC, kOver}, {1, 0xEBEBEB, 0xEBEBEB},
        {1, 0x0F0F0F, kUnder},   {1, 0x101010, 0x101010}, {1, 0xC86432, 0xC86432},
        {2, 0xFDFDFD, kOver},    {2, 0xFCFCFC, 0xFCFCFC}, {2, 0x040404, kUnder}, {2, 0x050505, 0x050505},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << int(c.mode) << std::hex << " pixel " << c.pixel);
        const WarningMode mode(c.mode);
        RenderRig rig;
        Set(rig.source, 7, 5, c.pixel);
        const QImage source = rig.source.copy();
        RenderValues v;
        ASSERT_TRUE(ComposeLiveAndMix(v, rig.pictures()));
        EXPECT_EQ(At(rig.live, 7, 5), c.shown);
        EXPECT_EQ(At(rig.live, 8, 5), 0xC86432u);  // inside the limits of every mode
        EXPECT_TRUE(SamePixels(rig.source, source));
        // The mix of live only shows the warning colours too (the opacity table leaves a step of 1).
        const quint32 shown = At(rig.show, 7, 5);
        // Compared channel by channel, because a difference of one step in red would be 65536 in
        // the packed value.
        for (int shift : {0, 8, 16})
            EXPECT_LE(std::abs(int(shown >> shift & 0xFF) - int(c.shown >> shift & 0xFF)), 1);
    }
}

TEST(MixPictureRender, TheKeyerTakesThePlaceOfTheWarning)
{
    const WarningMode mode(1);
    RenderRig rig;
    // In mode 1 a white pixel would come out as 0xFA3232 if the keyer were off.
    Set(rig.source, 3, 3, 0xFFFFFF);
    RenderValues v;
    v.keyer = true;
    v.keyGreen = 250;
    ASSERT_TRUE(ComposeLiveAndMix(v, rig.pictures()));
    EXPECT_EQ(At(rig.live, 3, 3), 0xFFFFFFu);
}

TEST(MixPictureRender, KeyerPutsTheStoredSideWhereTheKeyColourIs)
{
    RenderRig rig;
    Set(rig.source, 3, 3, 0x00FF00);
    RenderValues v;
    v.keyer = true;
    v.keyGreen = 250;
    // The pixel's green of 255 is 5 away from the key's 250, so it falls inside the tolerance of
    // 10. Its neighbour keeps the source colour.
    v.keyTolerance = 10;
    ASSERT_TRUE(ComposeLiveAndMix(v, rig.pictures()));
    EXPECT_EQ(At(rig.live, 3, 3), 0x0000FAu);
    EXPECT_EQ(At(rig.live, 4, 3), 0xC86432u);
    // The switches add up over the three calls: the keyer and keyBlack are still on when the
    // difference key is set, which is what shows its precedence.
    v.keyBlack = true;
    ASSERT_TRUE(ComposeLiveAndMix(v, rig.pictures()));
    EXPECT_EQ(At(rig.live, 3, 3), 0u);
    v.differenceKey = true;  // the difference key wins over the keyer
    ASSERT_TRUE(ComposeLiveAndMix(v, rig.pictures()));
    EXPECT_EQ(At(rig.live, 3, 3), 0x00FF00u);
}

TEST(MixPictureRender, DrawBoardIsOredAndDifferenceTurnsGrey)
{
    RenderRig rig;
    Set(rig.board, 1, 1, 0x010203);
    RenderValues v;
    v.drawBoard = true;
    ASSERT_TRUE(ComposeLiveAndMix(v, rig.pictures()));
    // The bits are combined and not added: 50 | 3 is 51, where a sum would be 53. The black rest
    // of the board changes nothing.
    EXPECT_EQ(At(rig.live, 1, 1), quint32((200 | 1) << 16 | (100 | 2) << 8 | (50 | 3)));
    v.differenceKey = true;
    v.mix = 255;
    ASSERT_TRUE(ComposeLiveAndMix(v, rig.pictures()));
    // The two sides differ by other amounts in each channel, so three equal channels mean that the
    // grey step has run.
    const quint32 p = At(rig.show, 6, 6);
    EXPECT_EQ(p & 0xFF, (p >> 8) & 0xFF);
    EXPECT_EQ(p & 0xFF, (p >> 16) & 0xFF);
}

TEST(MixPictureRender, WrongSizesAreRefused)
{
    RenderRig rig;
    rig.shot = Black(10, 10);
    // One picture of another size makes the call return false instead of mixing the part they have
    // in common.
    EXPECT_FALSE(ComposeLiveAndMix({}, rig.pictures()));
}

TEST(MixPictureRender, RotationAndMirror)
{
    RenderRig rig;
    QImage show = Black(4, 2);
    QImage work = Black(4, 2);
    Set(show, 0, 0, 0x111111);
    RenderValues v;
    v.rotate180 = true;
    ASSERT_TRUE(Orient(v, show, work));
    EXPECT_EQ(At(show, 3, 1), 0x111111u);
    // The mark is now at (3, 1), and the mirror starts from there, so it ends at (0, 1) and not at
    // (3, 0).
    v.rotate180 = false;
    v.flipHorizontal = true;
    ASSERT_TRUE(Orient(v, show, work));
    EXPECT_EQ(At(show, 0, 1), 0x111111u);
}

// The gains are percentages by channel: 200 doubles the red 100 and 50 halves the green, while
// blue keeps its default. Effects left at their defaults must change nothing.
TEST(MixPictureRender, EffectsGainAndSaturation)
{
    QImage picture = Solid(1, 1, 100, 100, 100);
    Effects e;
    e.gain = true;
    e.gainRed = 200;
    e.gainGreen = 50;
    ApplyEffects(picture, e);
    EXPECT_EQ(At(picture, 0, 0), quint32(200 << 16 | 50 << 8 | 100));
    Effects unchanged;
    QImage same = Solid(1, 1, 10, 20, 30);
    ApplyEffects(same, unchanged);
    EXPECT_EQ(At(same, 0, 0), 0x0A141Eu);
}

#if defined(ZOETRIX_COUNT_ALLOCATIONS)
// The hooks run on whichever thread allocates. Being thread-local, the counter needs no lock and
// sees the test's own thread, not allocations made by others.
thread_local int allocations = 0;
thread_local bool counting = false;
// Called from inside the allocator, so it must not allocate anything itself or it would call
// itself again.
extern "C" void OnMalloc(const volatile void*, size_t)
{
    if (counting)
        ++allocations;
}
// The installer takes a pair of hooks; releases are not counted.
extern "C" void OnFree(const volatile void*) {}

TEST(MixPictureRender, AllocatesNothingPerFrame)
{
    RenderRig rig;
    RenderValues v;
    v.mix = 128;
    v.grid.shown = true;
    v.safe.shown = true;
    v.mask = {true, 2, 0, 0, 1};
    v.keyer = true;
    v.effects.gain = true;
    v.effects.saturation = 100;
    v.rotate180 = true;
    v.flipHorizontal = true;
    v.drawBoard = true;
    // One uncounted round first, so that whatever is set up once and then kept does not count as a
    // cost per frame.
    ASSERT_TRUE(ComposeLiveAndMix(v, rig.pictures()));
    ASSERT_TRUE(Orient(v, rig.show, rig.work));
    // Nothing here removes the hooks again, so they stay in place for the tests that follow. The
    // counting flag is what limits them to this section.
    __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
    counting = true;
    for (int frame = 0; frame < 3; ++frame) {
        ASSERT_TRUE(ComposeLiveAndMix(v, rig.pictures()));
        ASSERT_TRUE(Orient(v, rig.show, rig.work));
    }
    // The copy that paints the exposure warning allocates nothing either.
    v.keyer = false;
    SafeColorWarningMode = 1;
    ASSERT_TRUE(ComposeLiveAndMix(v, rig.pictures()));
    ASSERT_TRUE(ComposeLiveAndMix(v, rig.pictures()));
    SafeColorWarningMode = 0;
    // Turned off before the comparison, so that what the test library allocates for it is not
    // counted.
    counting = false;
    EXPECT_EQ(allocations, 0);
}
#endif

}  // namespace

// --- Texts and the EVF zoom frame

namespace {

// The smallest rectangle holding every pixel that differs from ground.
QRect Ink(const QImage& picture, quint32 ground)
{
    // Starts as a null rectangle, which a union ignores, so a picture without any differing pixel
    // gives an empty result. The bottom and right of a QRect are inclusive.
    QRect ink;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (At(picture, x, y) != ground)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

}  // namespace

TEST(MixPictureText, DofNoteIsSilverCentredOn720AtRow460)
{
    QImage picture = Black(720, 576);
    DrawText(picture, DofNote());
    const QRect ink = Ink(picture, 0);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.top(), 460);
    EXPECT_LT(ink.bottom(), 460 + PointsToPixels(10) + 6);
    // The leading and trailing blanks are part of the width, so the ink is centred on 360.
    EXPECT_NEAR(ink.left() + ink.right(), 720, 4);
    // Pixels at the edges of the letters may be blended with the black ground, so the test asks
    // for the brightest one. For greys the packed values sort by brightness.
    quint32 brightest = 0;
    for (int y = ink.top(); y <= ink.bottom(); ++y)
        for (int x = ink.left(); x <= ink.right(); ++x)
            brightest = std::max(brightest, At(picture, x, y));
    EXPECT_EQ(brightest, kSilver);
}

TEST(MixPictureText, LipsyncLineHasABlackGroundCentredLowInThePicture)
{
    struct Case {
        bool pastTheEnd;
        bool reddish;
    };
    for (const Case& c : {Case{false, false}, Case{true, true}}) {
        QImage picture = Solid(720, 576, 255, 255, 255);
        DrawText(picture, LipsyncInfo("AI", 720, 576, c.pastTheEnd));
        const QRect ground = Ink(picture, 0xFFFFFF);
        ASSERT_FALSE(ground.isEmpty());
        // The division comes first and rounds down: 576 / 20 = 28, times 18 gives 504, whereas 576
        // * 18 / 20 would be 518.
        EXPECT_EQ(ground.top(), 576 / 20 * 18);
        EXPECT_NEAR(ground.left() + ground.right(), 720, 2);
        EXPECT_EQ(At(picture, ground.left(), ground.top()), 0u);
        bool red = false;
        for (int y = ground.top(); y <= ground.bottom(); ++y)
            for (int x = ground.left(); x <= ground.right(); ++x) {
                const quint32 p = At(picture, x, y);
                // Counts as red when the red channel exceeds green by more than 64, which greys
                // from blending silver, black and white do not reach.
                red |= (p >> 16) > ((p >> 8) & 0xFF) + 64;
            }
        EXPECT_EQ(red, c.reddish);
    }
}

// An empty text must leave out its black ground as well, not just the letters.
TEST(MixPictureText, HiddenOrEmptyTextsDrawNothing)
{
    QImage picture = Black(64, 48);
    TextOverlay hidden = DofNote();
    hidden.shown = false;
    DrawText(picture, hidden);
    DrawText(picture, LipsyncInfo("", 64, 48, false));
    EXPECT_TRUE(Ink(picture, 0).isEmpty());
}

TEST(MixPictureText, RenderWritesTheLipsyncLineOnTheLiveSide)
{
    QImage source = Solid(720, 576, 255, 255, 255), board = Black(720, 576), buffer = Black(720, 576);
    QImage live = Black(720, 576), shot = Black(720, 576), show = Black(720, 576);
    RenderValues v;
    v.lipsyncInfo = LipsyncInfo("AI", 720, 576, false);
    ASSERT_TRUE(ComposeLiveAndMix(v, {&source, &board, &buffer, &live, &shot, &show}));
    // On a white source the first differing row is the top of the line's black ground, 576 / 20 *
    // 18 = 504.
    EXPECT_EQ(Ink(live, 0xFFFFFF).top(), 504);
}

TEST(MixPictureText, OnionLayersCarryTheAudioNoteAndTheLipsyncLine)
{
    const QImage frame = Solid(720, 576, 255, 255, 255);
    const OnionLayer layers[] = {{&frame, QRect(0, 0, 720, 576), false}};
    QImage work = Black(720, 576), temp = Black(720, 576), shot = Black(720, 576);
    LayerOverlays overlays;
    overlays.audioscopeHint = AudioscopeHint({"ah"}, 0, 720, 576, false);
    overlays.lipsyncInfo = LipsyncInfo("AI", 720, 576, false);
    // With a single layer shot is a plain copy, so the opacity of 50 does not dim the white ground
    // that Ink compares against.
    ASSERT_TRUE(ComposeOnion(layers, 1, overlays, BlendMode::Normal, 50, work, temp, shot));
    const QRect note = Ink(shot.copy(0, 0, 720, 288), 0xFFFFFF);
    EXPECT_EQ(note.topLeft(), QPoint(39, 31)) << "the note's black ground";
    // Each half is searched on its own so that one rectangle does not span both texts. Adding 288
    // turns the row in the lower half back into one of the whole picture.
    EXPECT_EQ(Ink(shot.copy(0, 288, 720, 288), 0xFFFFFF).top() + 288, 504) << "the lip-sync line";
}

TEST(MixPictureZoom, FrameFollowsTheCameraKind)
{
    struct Case {
        int kind;
        ZoomRect zoom;
        QSize coordinates;
        bool zoomView;
        QRect frame;
    };
    // Kind 1 scales a position from camera coordinates: 3000 * 720 / 6000 = 360 and 2000 * 576 /
    // 4000 = 288, with a frame of a fifth of the picture, 144 x 115. A coordinate width of 0 gives
    // no frame, and neither does an open zoom view. Kind 2 takes two corners in picture pixels, so
    // 100 to 300 is 200 wide.
    const Case cases[] = {
        {1, {3000, 2000, 0, 0}, {6000, 4000}, false, QRect(360, 288, 144, 115)},
        {1, {3000, 2000, 0, 0}, {0, 4000}, false, QRect()},
        {1, {3000, 2000, 0, 0}, {6000, 4000}, true, QRect()},
        {2, {100, 50, 300, 200}, {}, false, QRect(100, 50, 200, 150)},
        {0, {100, 50, 300, 200}, {}, false, QRect()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EvfZoomFrame(c.kind, c.zoom, c.coordinates, 720, 576, c.zoomView), c.frame) << c.kind;
}
