/*
 * Checks the histogram, waveform and vectorscope by drawing them from made-up pictures and reading
 * single canvas pixels back. Histograms take two steps, counting into bins and then drawing those
 * counts on a 300 x 117 canvas; the waveform and vectorscope go straight from picture to a 450 x
 * 276 canvas. The expected positions follow from the fixed canvas sizes, so a change of layout has
 * to be carried into these numbers.
 */
#include "playback/scopes.h"

#include <QImage>

#include <numeric>
#include <gtest/gtest.h>

using namespace scopes;

namespace {

// Filled as RGB32 and converted afterwards, so that the same colour can be tested in different
// pixel formats.
QImage Uniform(QRgb colour, int w = 64, int h = 48, QImage::Format format = QImage::Format_BGR888)
{
    QImage picture(w, h, QImage::Format_RGB32);
    picture.fill(colour);
    return picture.convertToFormat(format);
}

// A picture whose every pixel differs, so a wrong sample position shows in the scope.
QImage Busy(int w, int h)
{
    QImage picture(w, h, QImage::Format_BGR888);
    for (int y = 0; y < h; ++y) {
        uchar* p = picture.scanLine(y);
        for (int x = 0; x < w; ++x, p += 3) {
            // The bytes are in the order blue, green, red, and the casts wrap at 256. The row
            // pointer is fetched anew for each y because QImage pads its rows.
            p[0] = uchar(x * 7 + y);
            p[1] = uchar(x * 3 + y * 5);
            p[2] = uchar(x ^ y);
        }
    }
    return picture;
}

// The alpha byte is masked off, so results compare with plain 0xRRGGBB numbers; a qRgb value needs
// the same mask.
QRgb At(const QImage& canvas, int x, int y) { return canvas.pixel(x, y) & 0xffffff; }

// Pixels of a scope canvas that hold only green, the colour of the traces.
int GreenOnly(const QImage& canvas)
{
    int n = 0;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            const QRgb p = canvas.pixel(x, y);
            n += qRed(p) == 0 && qBlue(p) == 0 && qGreen(p) > 0;
        }
    return n;
}

}  // namespace

TEST(Scopes, GreyGivesOneFullHistogramBarAt128)
{
    // Every format is read, the odd ones converted.
    for (QImage::Format format : {QImage::Format_BGR888, QImage::Format_RGB32, QImage::Format_RGB888,
                                  QImage::Format_Grayscale8, QImage::Format_RGBX8888}) {
        SCOPED_TRACE(int(format));
        Histograms h;
        ASSERT_TRUE(GetHistograms(Uniform(qRgb(128, 128, 128), 64, 48, format), h));
        EXPECT_EQ(h.luminance[128], 64 * 48);
        QImage canvas;
        DrawHistogram(canvas, h, false, false, false);
        ASSERT_EQ(canvas.size(), QSize(300, 117));
        ASSERT_EQ(canvas.format(), QImage::Format_BGR888);
        // Rows 0 and 116 belong to the frame, so the tallest bar is visible on rows 1 to 115.
        for (int y = 1; y < 116; ++y)
            ASSERT_EQ(At(canvas, 128, y), 0xffffffu) << y;
        EXPECT_EQ(At(canvas, 127, 60), 0x808080u);  // no other bar
        EXPECT_EQ(At(canvas, 129, 60), 0x808080u);
        EXPECT_EQ(At(canvas, 102, 60), 0u);  // grid line at 51 i
        EXPECT_EQ(At(canvas, 256, 60), 0u);  // frame
        EXPECT_EQ(At(canvas, 257, 60), 0x808080u);
        EXPECT_EQ(At(canvas, 128, 0), 0u);
    }
}

TEST(Scopes, HistogramBarsScaleToTheTallestBin)
{
    // Three quarters at 100, one quarter at 200: the smaller bar is a third of the height.
    QImage picture = Uniform(qRgb(100, 100, 100), 40, 40);
    for (int y = 30; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            picture.setPixel(x, y, qRgb(200, 200, 200));
    Histograms h;
    GetHistograms(picture, h);
    QImage canvas;
    DrawHistogram(canvas, h, false, false, false);
    // Round(117 * 400 / 1200) = 39 pixels from the baseline 116 up.
    EXPECT_EQ(At(canvas, 200, 115), 0xffffffu);  // the frame's bottom row is 116
    // A bar of 39 pixels that starts on row 116 ends on row 78, so 78 is the last white row and 77
    // is background again.
    EXPECT_EQ(At(canvas, 200, 116 - 38), 0xffffffu);
    EXPECT_EQ(At(canvas, 200, 116 - 39), 0x808080u);
    EXPECT_EQ(At(canvas, 100, 1), 0xffffffu);
}

TEST(Scopes, ColourCurvesStayOnTheCanvas)
{
    // Two colours of one red but different luminance: the red count is twice the tallest luminance bin.
    QImage picture = Uniform(qRgb(250, 20, 20), 30, 30);
    for (int y = 15; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            picture.setPixel(x, y, qRgb(250, 80, 80));
    Histograms h;
    GetHistograms(picture, h);
    // Both halves have red 250, which makes 900 counts, while luminance splits into two bins of
    // 450. Scaled by the luminance peak, the red curve would rise to twice the canvas height, so
    // it has to be held at the top edge.
    ASSERT_GT(h.red[250], *std::max_element(h.luminance.begin(), h.luminance.end()));
    QImage canvas;
    DrawHistogram(canvas, h, true, false, false);
    bool redAtTop = false;
    for (int x = 246; x <= 254; ++x)
        for (int y = 0; y <= 2; ++y)
            redAtTop |= At(canvas, x, y) == 0xff0000u;
    EXPECT_TRUE(redAtTop);
}

TEST(Scopes, BlackAndWhiteAreNotCountedAndAnEmptyCountDrawsNoBars)
{
    QImage picture = Uniform(qRgb(0, 0, 0), 20, 20);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            picture.setPixel(x, y, qRgb(255, 255, 255));
    Histograms h;
    ASSERT_TRUE(GetHistograms(picture, h));
    for (const Counts* c : {&h.luminance, &h.red, &h.green, &h.blue})
        for (qint32 n : *c)
            ASSERT_EQ(n, 0);
    QImage canvas, empty;
    // The tallest bin is 0 here, so scaling by it has to be avoided; the result must look like the
    // empty histogram.
    DrawHistogram(canvas, h, true, true, true);
    DrawEmptyHistogram(empty);
    EXPECT_EQ(At(canvas, 128, 50), At(empty, 128, 50));
    EXPECT_EQ(At(canvas, 128, 50), 0x808080u);
}

TEST(Scopes, GetHistogramModes)
{
    struct Case {
        int mode;
        // Traced for some modes: hue 20 x 255 / 359 is 14, saturation 150 x 255 / 200 is 191,
        // black is 255 - 200 = 55, and 116 is 350 / 3 cut to a whole number. Modes 0 and 42 give
        // the same bin as mode 11.
        int bin;
    };
    // (200, 100, 50): hue 20 degrees, saturation 150/200, CMYK 0/100/150 with black 55.
    const Case cases[] = {{1, 200}, {2, 100}, {3, 50}, {4, 20 * 255 / 359}, {5, 191}, {6, 200}, {7, 0},
                          {8, 100}, {9, 150}, {10, 55}, {11, 116}, {0, 116}, {42, 116}};
    const QImage picture = Uniform(qRgb(200, 100, 50), 5, 4);
    for (const Case& c : cases) {
        Counts counts;
        ASSERT_TRUE(GetHistogram(picture, c.mode, counts));
        // The picture has 5 x 4 = 20 pixels. Mode 7 gives the value 0, and bin 0 is not counted,
        // so there the whole histogram stays empty.
        EXPECT_EQ(counts[c.bin], c.bin == 0 ? 0 : 20) << "mode " << c.mode;
        EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), 0), c.bin == 0 ? 0 : 20) << "mode " << c.mode;
    }
    Counts counts;
    EXPECT_FALSE(GetHistogram(QImage(), 11, counts));
}

TEST(Scopes, GreyWaveformIsALineAt137AndTheVectorscopeADotAtTheCentre)
{
    const QImage grey = Uniform(qRgb(128, 128, 128), 720, 576);
    QImage canvas;
    DrawWaveform(canvas, grey, TVtype::vtLum);
    ASSERT_EQ(canvas.size(), QSize(450, 276));
    // A value v is drawn on row 265 - v, so 128 lands on 137, white on 10 and black on 265. The
    // trace covers columns 40 to 409, which are the 370 green pixels counted below.
    for (int x = 40; x < 410; ++x)
        ASSERT_EQ(At(canvas, x, 137), 0x00ff00u) << x;
    EXPECT_EQ(GreenOnly(canvas), 370);
    EXPECT_EQ(At(canvas, 35, 100), qRgb(216, 127, 12) & 0xffffff);  // frame
    EXPECT_EQ(At(canvas, 200, 30), qRgb(78, 46, 5) & 0xffffff);       // graticule

    DrawVectorscope(canvas, grey);
    EXPECT_EQ(At(canvas, 225, 138), 0x00ff00u);
    // The canvas still held the waveform, so a count of 1 also shows that the old trace is painted
    // over.
    EXPECT_EQ(GreenOnly(canvas), 1);
}

TEST(Scopes, PureRedDotAndParadeTraces)
{
    const QImage red = Uniform(qRgb(255, 0, 0), 355, 276);
    QImage canvas;
    DrawVectorscope(canvas, red);
    EXPECT_EQ(At(canvas, 184, 18), 0x00ff00u);
    EXPECT_EQ(GreenOnly(canvas), 1);

    DrawWaveform(canvas, red, TVtype::vtRGB);
    // The three traces are 119 columns wide and start 126 apart, at 40, 166 and 292. Red is 255
    // and sits at the top, row 10; green and blue are 0 and sit on row 265.
    for (int c = 0; c < 119; ++c) {
        ASSERT_EQ(qRed(canvas.pixel(40 + c, 10)), 255) << c;
        ASSERT_EQ(qGreen(canvas.pixel(166 + c, 265)), 255) << c;
        ASSERT_EQ(qBlue(canvas.pixel(292 + c, 265)), 255) << c;
    }
    EXPECT_EQ(qRed(canvas.pixel(40 + 119, 10)), qRed(qRgb(216, 127, 12)));  // the frame, no trace
    EXPECT_EQ(At(canvas, 162, 100), qRgb(216, 127, 12) & 0xffffff);        // separator
    EXPECT_EQ(At(canvas, 100, 100), 0u);
}

TEST(Scopes, SparseHitsGlowByCount)
{
    // One row of 276 is grey 128, the rest black: each column gets one hit of 34 at y 137.
    QImage picture = Uniform(qRgb(0, 0, 0), 369, 276);
    // Which row is grey does not matter, because the waveform keeps only column and value. One hit
    // adds 34, or 0x22, so eight hits are enough to reach 255.
    for (int x = 0; x < 369; ++x)
        picture.setPixel(x, 5, qRgb(128, 128, 128));
    QImage canvas;
    DrawWaveform(canvas, picture, TVtype::vtLum);
    EXPECT_EQ(At(canvas, 100, 137), 0x002200u);
    EXPECT_EQ(At(canvas, 100, 265), 0x00ff00u);  // black: 275 hits, held at 255
}

TEST(Scopes, SampledRowsDrawTheSameScopes)
{
    // The sizes cover pictures with more rows than the 276 sampled ones, with fewer, so that rows
    // must repeat, and a single pixel.
    for (const QSize size : {QSize(1920, 1080), QSize(720, 576), QSize(100, 40), QSize(1, 1)}) {
        SCOPED_TRACE(size.width());
        const QImage picture = Busy(size.width(), size.height());
        QImage rows, a, b;
        SampleScopeRows(picture, rows);
        ASSERT_EQ(rows.height(), 276);
        for (TVtype type : {TVtype::vtLum, TVtype::vtRGB}) {
            DrawWaveform(a, picture, type);
            DrawWaveform(b, rows, type);
            EXPECT_EQ(a, b);
        }
        DrawVectorscope(a, picture);
        DrawVectorscope(b, rows);
        EXPECT_EQ(a, b);
        // Two canvases without a trace would also be equal, so this makes sure that something was
        // drawn.
        EXPECT_GT(GreenOnly(a), 0);
    }
}

TEST(Scopes, NoSourceDrawsTheGraticuleOnly)
{
    QImage canvas;
    DrawWaveform(canvas, QImage(), TVtype::vtLum);
    EXPECT_EQ(GreenOnly(canvas), 0);
    DrawVectorscope(canvas, QImage(), -1);
    EXPECT_EQ(GreenOnly(canvas), 0);
    // The graticule is there without a source, so a blank canvas would not pass.
    EXPECT_EQ(At(canvas, 225, 10), qRgb(78, 46, 5) & 0xffffff);
}
