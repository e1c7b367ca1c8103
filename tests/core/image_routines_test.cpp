/*
 * Checks pixel routines for blending, copying, keying, anaglyphs, turning and filling against slow
 * per-pixel references or against QImage's own operations. Sizes, offsets and colours are chosen
 * to hit row padding, the seams between working chunks, clipping at the edges and the rounding of
 * integer division. The routines return false for pictures they refuse, and tests of such calls
 * also check that the destination stays as it was. SafeColorWarningMode is a global that changes
 * what CopyFromCaptureDIB paints, so tests set it through ScopedWarningMode and the others rely on
 * it being 0.
 */
#include "core/image_routines.h"

#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

namespace {

constexpr QImage::Format kBgr24 = QImage::Format_BGR888;
constexpr QImage::Format kRgb32 = QImage::Format_RGB32;

// The destructor also runs when an ASSERT leaves the test early, so no later test sees the mode.
// It sets 0 and not the earlier value, so two of these must not be nested: the end of the inner
// one would switch off the outer one.
struct ScopedWarningMode {
    explicit ScopedWarningMode(quint8 mode) { SafeColorWarningMode = mode; }
    ~ScopedWarningMode() { SafeColorWarningMode = 0; }
};

QImage Filled(int w, int h, QRgb color, QImage::Format format)
{
    QImage image(w, h, format);
    // fromRgba keeps the alpha, which the ARGB32 tests need as a known fourth byte. The QColor
    // constructor that takes a QRgb would ignore it.
    image.fill(QColor::fromRgba(color));
    return image;
}

// Raw byte b of pixel (x, y), channel order as stored (blue, green, red[, fourth]).
uint8_t Byte(const QImage& image, int x, int y, int b)
{
    // depth() / 8 is the step between pixels: 3 bytes in BGR888, 4 in the 32-bit formats and 1 in
    // the 8-bit ones.
    return image.constScanLine(y)[x * (image.depth() / 8) + b];
}

void SetByte(QImage& image, int x, int y, int b, uint8_t value)
{
    image.scanLine(y)[x * (image.depth() / 8) + b] = value;
}

// The blends as the rules state them, with the opacity table built literally.
enum class Mode { Normal, Overlay, Lighten, Darken, SoftLight, Additive, Subtractive };

// Normal starts from b and moves towards a; the other modes start from a and move towards the
// mixed value m. That is why opacity 0 returns B for Normal and A for the rest.
int ReferenceBlend(Mode mode, int a, int b, int opacity)
{
    const int alpha = opacity & 0xFF;
    // The table rounds down for negative differences too. With alpha 255 a difference of 255 gives
    // 254, because 65025 / 256 is just above 254, but -255 gives -255. Plain integer division
    // would cut towards zero and yield -254.
    auto table = [alpha](int d) { return int(std::floor(alpha * d / 256.0)); };
    int m = 0;
    switch (mode) {
    case Mode::Normal:
        return b + table(a - b);
    case Mode::Lighten:
        m = std::max(a, b);
        break;
    case Mode::Darken:
        m = std::min(a, b);
        break;
    case Mode::Overlay:
        // The branch depends on a, so swapping the sources changes the result. Shifting by 7
        // doubles the product relative to a shift by 8, and the limit of 128 keeps both halves
        // within a byte: 127 x 255 shifted by 7 is 253.
        m = a < 128 ? (a * b) >> 7 : 255 - (((255 - a) * (255 - b)) >> 7);
        break;
    case Mode::SoftLight: {
        const int p = (a * b) >> 8;
        const int s = 255 - (((255 - a) * (255 - b)) >> 8);
        // Mixes the multiplied value p and the screened value s, weighted by a. For a = b = 255, p
        // is 254 and s is 255, and the weighted difference 255 >> 8 is 0, so m is 254 and white
        // does not stay fully white.
        m = p + (((s - p) * a) >> 8);
        break;
    }
    case Mode::Additive:
        m = std::min(a + b, 255);
        break;
    case Mode::Subtractive:
        // The sum is reduced by 256 and not 255, so 200 and 100 give 44, and two full channels
        // give 255.
        m = std::max(a + b - 256, 0);
        break;
    }
    return a + table(m - a);
}

using BlendFunction = bool (*)(QImage&, const QImage&, const QImage&, int);

struct NamedBlend {
    const char* name;
    Mode mode;
    BlendFunction blend;
};

const NamedBlend kBlends[] = {
    {"Normal", Mode::Normal, BlendNormal},          {"Overlay", Mode::Overlay, BlendOverlay},
    {"Lighten", Mode::Lighten, BlendLighten},       {"Darken", Mode::Darken, BlendDarken},
    {"SoftLight", Mode::SoftLight, BlendSoftLight}, {"Additive", Mode::Additive, BlendAdditive},
    {"Subtractive", Mode::Subtractive, BlendSubtractive},
};

// Pictures holding every pair (a, b) of channel values: 256 x 86 pixels of three channels cover all 65536 pairs.
void AllPairs(QImage::Format format, QImage& a, QImage& b)
{
    a = QImage(256, 86, format);
    b = QImage(256, 86, format);
    // SetByte writes three channels, so in the 32-bit format the fourth bytes would stay undefined
    // without this fill.
    a.fill(0);
    b.fill(0);
    for (int y = 0; y < 86; ++y)
        for (int x = 0; x < 256; ++x)
            for (int c = 0; c < 3; ++c) {
                // a takes the column x and b takes y * 3 + c. The 86 rows give 258 values for b,
                // so 256 and 257 wrap to 0 and 1 and merely repeat pairs already covered.
                const int pair = (y * 3 + c) * 256 + x;
                SetByte(a, x, y, c, uint8_t(pair & 0xFF));
                SetByte(b, x, y, c, uint8_t((pair >> 8) & 0xFF));
            }
}

TEST(Blends, EveryPairOfValuesFollowsTheOpacityTable)
{
    for (QImage::Format format : {kBgr24, kRgb32}) {
        QImage a, b;
        AllPairs(format, a, b);
        for (const NamedBlend& blend : kBlends) {
            // Opacity counts by its low byte: 256 must act like 0 and 511 like 255.
            for (int opacity : {0, 1, 77, 127, 128, 200, 255, 256, 511}) {
                QImage destination = Filled(a.width(), a.height(), 0xFF000000u, format);
                ASSERT_TRUE(blend.blend(destination, a, b, opacity));
                int wrong = 0;
                // A broken blend could fail for thousands of pairs. After five reports the loops
                // stop at the end of the current pixel and the next opacity is tried.
                for (int y = 0; y < a.height() && wrong < 5; ++y)
                    for (int x = 0; x < a.width() && wrong < 5; ++x)
                        for (int c = 0; c < 3; ++c) {
                            const int va = Byte(a, x, y, c), vb = Byte(b, x, y, c);
                            const int expected = ReferenceBlend(blend.mode, va, vb, opacity);
                            if (Byte(destination, x, y, c) != expected) {
                                ADD_FAILURE() << blend.name << " opacity " << opacity << " a " << va << " b " << vb
                                              << ": " << int(Byte(destination, x, y, c)) << " != " << expected;
                                ++wrong;
                            }
                        }
            }
        }
    }
}

TEST(Blends, KnownValues)
{
    struct Case {
        BlendFunction blend;
        int a, b, opacity, expected;
    };
    // Rising and falling blends differ at opacity 255. Lighten from 40 to 200 adds the floor of
    // 159.375 and stops at 199, while Darken from 200 to 40 adds the floor of -159.375, which is
    // -160, and reaches 40 exactly.
    const Case cases[] = {
        {BlendNormal, 255, 0, 255, 254},  // never quite reaches A
        {BlendNormal, 255, 0, 128, 127},
        {BlendNormal, 0, 255, 255, 0},    // the table rounds towards minus infinity
        {BlendNormal, 200, 40, 0, 40},    // opacity 0: B
        {BlendNormal, 200, 40, 256, 40},  // only the low byte counts
        {BlendLighten, 40, 200, 0, 40},   // opacity 0: A
        {BlendLighten, 40, 200, 255, 199},
        {BlendDarken, 200, 40, 255, 40},
        {BlendOverlay, 100, 200, 255, 155},  // m = (100 x 200) shr 7 = 156
        {BlendOverlay, 200, 100, 255, 189},  // m = 255 - ((55 x 155) shr 7) = 189
        {BlendSoftLight, 255, 255, 255, 254},
        {BlendAdditive, 200, 100, 255, 254},
        {BlendSubtractive, 200, 100, 255, 44},
        {BlendSubtractive, 100, 100, 255, 0},
    };
    for (QImage::Format format : {kBgr24, kRgb32})
        for (const Case& c : cases) {
            const QImage a = Filled(3, 2, qRgb(c.a, c.a, c.a), format);
            const QImage b = Filled(3, 2, qRgb(c.b, c.b, c.b), format);
            QImage destination = Filled(3, 2, 0, format);
            ASSERT_TRUE(c.blend(destination, a, b, c.opacity));
            EXPECT_EQ(destination, Filled(3, 2, qRgb(c.expected, c.expected, c.expected), format))
                << c.a << " " << c.b << " " << c.opacity << ": " << int(Byte(destination, 2, 1, 0));
        }
}

TEST(Blends, DestinationMayBeEitherSource)
{
    const QImage a = testkit::PatternImage(5, 3, kBgr24);
    // Mirroring both ways makes B differ from A. With equal sources a mix-up of the two could go
    // unnoticed.
    const QImage bPattern = testkit::PatternImage(5, 3, kBgr24).mirrored(true, true);
    for (const NamedBlend& blend : kBlends) {
        QImage separate(5, 3, kBgr24);
        ASSERT_TRUE(blend.blend(separate, a, bPattern, 150));
        QImage b = bPattern.copy();
        // The destination is also B here, then A below. A routine that stored a result before
        // reading both sources at that place would blend a value already blended and differ from
        // the separate picture.
        ASSERT_TRUE(blend.blend(b, a, b, 150)) << blend.name;
        EXPECT_EQ(b, separate) << blend.name;
        QImage a2 = a.copy();
        ASSERT_TRUE(blend.blend(a2, a2, bPattern, 150)) << blend.name;
        EXPECT_EQ(a2, separate) << blend.name;
    }
}

// Rows wider than the blends' working chunks, in every arrangement of a destination that is one of its
// sources: the same colour bytes as into a picture of its own, and the destination's fourth bytes kept.
TEST(Blends, WideRowsBlendInPlaceAsIntoAPictureOfTheirOwn)
{
    auto noisy = [](QImage::Format format, quint32 seed) {
        QImage image(1500, 3, format);
        for (int y = 0; y < image.height(); ++y) {
            uchar* row = image.scanLine(y);
            for (qsizetype i = 0; i < image.bytesPerLine(); ++i) {
                // A linear generator started from a seed gives the same noise in each run. The
                // high byte is used because the low bits of such a generator repeat after short
                // periods.
                seed = seed * 1664525u + 1013904223u;
                row[i] = uchar(seed >> 24);
            }
        }
        return image;
    };
    enum class Into { A, B, Both };
    for (QImage::Format format : {kBgr24, kRgb32})
        for (const NamedBlend& blend : kBlends)
            for (Into into : {Into::A, Into::B, Into::Both}) {
                // For Into::Both the destination stands for both sources, so b has to equal a for
                // the separate result to be comparable. The copy() below gives the destination its
                // own memory.
                const QImage a = noisy(format, 1), b = into == Into::Both ? a : noisy(format, 2);
                QImage separate = noisy(format, 3);
                ASSERT_TRUE(blend.blend(separate, a, b, 201));
                QImage destination = (into == Into::B ? b : a).copy();
                const QImage before = destination.copy();
                const bool ok = into == Into::A    ? blend.blend(destination, destination, b, 201)
                                : into == Into::B  ? blend.blend(destination, a, destination, 201)
                                                   : blend.blend(destination, destination, destination, 201);
                ASSERT_TRUE(ok) << blend.name;
                int wrong = 0;
                for (int y = 0; y < a.height(); ++y)
                    for (int x = 0; x < a.width(); ++x) {
                        for (int c = 0; c < 3; ++c)
                            wrong += Byte(destination, x, y, c) != Byte(separate, x, y, c);
                        // The fourth byte is compared with the destination's earlier state. The
                        // separate picture was filled with other noise and keeps its own fourth
                        // bytes, so it cannot serve here.
                        if (format == kRgb32)
                            wrong += Byte(destination, x, y, 3) != Byte(before, x, y, 3);
                    }
                EXPECT_EQ(wrong, 0) << blend.name << " format " << format << " into " << int(into);
            }
}

TEST(Blends, EightBitPicturesBlendTheIndexByte)
{
    QImage a(3, 2, QImage::Format_Indexed8), b(3, 2, QImage::Format_Indexed8);
    // A colour table of 256 entries makes the indexes up to 255 valid. The colours in it play no
    // part, because the blend works on the stored index and the check reads pixelIndex.
    a.setColorCount(256);
    b.setColorCount(256);
    a.fill(255);
    b.fill(0);
    QImage destination(3, 2, QImage::Format_Indexed8);
    destination.setColorCount(256);
    ASSERT_TRUE(BlendNormal(destination, a, b, 255));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(destination.pixelIndex(x, y), 254);
}

TEST(Blends, FourthByteOfTheDestinationStays)
{
    // The alphas 10, 20 and 77 all differ, so a fourth byte taken from a source or blended from
    // both would show up.
    QImage a = Filled(3, 1, qRgba(255, 255, 255, 10), QImage::Format_ARGB32);
    QImage b = Filled(3, 1, qRgba(0, 0, 0, 20), QImage::Format_ARGB32);
    QImage destination = Filled(3, 1, qRgba(1, 2, 3, 77), QImage::Format_ARGB32);
    ASSERT_TRUE(BlendNormal(destination, a, b, 255));
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(Byte(destination, x, 0, 3), 77);
        EXPECT_EQ(Byte(destination, x, 0, 0), 254);
    }
    ASSERT_TRUE(BlendSoftLight(b, a, b, 255));  // into B: B's own fourth byte stays
    EXPECT_EQ(Byte(b, 0, 0, 3), 20);
}

TEST(Blends, OtherDepthsAndMismatchedPicturesAreLeftAlone)
{
    const QImage a16 = testkit::PatternImage(4, 2, QImage::Format_RGB16);
    QImage d16 = a16.copy();
    const QImage before16 = d16.copy();
    EXPECT_FALSE(BlendNormal(d16, a16, a16.mirrored(true, false), 128));
    EXPECT_EQ(d16, before16);

    const QImage a = testkit::PatternImage(4, 2, kBgr24);
    QImage destination = Filled(4, 2, qRgb(9, 9, 9), kBgr24);
    const QImage before = destination.copy();
    EXPECT_FALSE(BlendNormal(destination, a, testkit::PatternImage(4, 3, kBgr24), 128));  // B too tall
    EXPECT_FALSE(BlendNormal(destination, a, testkit::PatternImage(4, 2, kRgb32), 128));  // B of another depth
    QImage small = Filled(3, 2, qRgb(9, 9, 9), kBgr24);
    EXPECT_FALSE(BlendLighten(small, a, a, 128));
    QImage null;
    EXPECT_FALSE(BlendDarken(null, a, a, 128));
    // Covers the refused calls with B too tall and with B of another depth. The size and depth
    // checks have to run before the first byte is written.
    EXPECT_EQ(destination, before);
}

// Capture copies ------------------------------------------------------------------------------------------

enum class Turn { None, Mirror, Flip, Rotate180 };

// The copy pixel by pixel: source (sourceX + k, sourceY + i) to its turned place in the destination, where
// both lie inside their pictures.
QImage ReferenceCopy(QImage destination, const QImage& source, Turn turn, int destinationColumn, int rows,
                     int columns, int sourceY, int sourceX, int destinationRow)
{
    // The destination came in by value, so setPixel detaches it and the caller's picture stays as
    // it was. With negative rows or columns the loops do not run at all and the picture is
    // returned unchanged.
    for (int i = 0; i < rows; ++i)
        for (int k = 0; k < columns; ++k) {
            const bool mirror = turn == Turn::Mirror || turn == Turn::Rotate180;
            const bool flip = turn == Turn::Flip || turn == Turn::Rotate180;
            // The turn applies to the whole requested block and the clipping comes afterwards.
            // With destination column 2 and 4 columns, source step 0 lands in column 5 whether or
            // not the block reaches over an edge.
            const int dx = destinationColumn + (mirror ? columns - 1 - k : k);
            const int dy = destinationRow + (flip ? rows - 1 - i : i);
            const int sx = sourceX + k, sy = sourceY + i;
            if (source.valid(sx, sy) && destination.valid(dx, dy))
                destination.setPixel(dx, dy, source.pixel(sx, sy) | 0xFF000000u);
        }
    return destination;
}

using CaptureCopy = bool (*)(QImage&, const QImage&, int, int, int, int, int, int);

TEST(CaptureCopies, BlocksLandTurnedAndClipped)
{
    struct Variant {
        CaptureCopy copy;
        Turn turn;
    };
    const Variant variants[] = {{CopyFromCaptureDIB, Turn::None},
                                {CopyFromCaptureDIBMirrored, Turn::Mirror},
                                {CopyFromCaptureDIBFlipped, Turn::Flip},
                                {CopyFromCaptureDIBRotated180, Turn::Rotate180}};
    struct Geometry {
        int destinationColumn, rows, columns, sourceY, sourceX, destinationRow;
    };
    const Geometry geometries[] = {
        {0, 5, 7, 0, 0, 0},     // the whole picture
        {2, 3, 4, 1, 2, 1},     // an inner block, moved
        {-2, 4, 5, 0, 0, -1},   // reaching out over the destination's top-left
        {4, 4, 5, 2, 3, 3},     // reaching out of both pictures at the bottom-right
        {0, 1, 1, 4, 6, 0},     // one pixel
        {1, 0, 3, 0, 0, 0},     // no rows
        {1, 2, -3, 0, 0, 0},    // negative columns
        {9, 2, 2, 0, 0, 0},     // entirely outside
    };
    for (QImage::Format sourceFormat : {kBgr24, kRgb32})
        for (QImage::Format destinationFormat : {kBgr24, kRgb32})
            for (const Variant& v : variants)
                for (const Geometry& g : geometries) {
                    const QImage source = testkit::PatternImage(7, 5, sourceFormat);
                    // The destination is 6 wide and the source 7, so even the whole-picture
                    // geometry clips. Unturned, source column 6 falls off; mirrored, source column
                    // 0 would land in column 6 and falls off instead.
                    QImage destination = Filled(6, 5, qRgb(1, 2, 3), destinationFormat);
                    const QImage expected =
                        ReferenceCopy(destination, source, v.turn, g.destinationColumn, g.rows, g.columns,
                                      g.sourceY, g.sourceX, g.destinationRow);
                    // Empty blocks and blocks entirely outside return true and change nothing.
                    // False is kept for pictures that the copy cannot handle.
                    ASSERT_TRUE(v.copy(destination, source, g.destinationColumn, g.rows, g.columns, g.sourceY,
                                       g.sourceX, g.destinationRow));
                    EXPECT_EQ(destination, expected)
                        << int(v.turn) << " block " << g.destinationColumn << "," << g.rows << "," << g.columns
                        << "," << g.sourceY << "," << g.sourceX << "," << g.destinationRow << " formats "
                        << sourceFormat << "->" << destinationFormat;
                }
}

TEST(CaptureCopies, WideMirroredRowsKeepEveryPixel)
{
    // Wide enough for the chunked paths, odd so that no width lines up with them.
    const QImage source = testkit::PatternImage(1537, 2, kBgr24);
    QImage destination(1537, 2, kBgr24);
    ASSERT_TRUE(CopyFromCaptureDIBMirrored(destination, source, 0, 2, 1537, 0, 0, 0));
    EXPECT_EQ(destination, source.mirrored(true, false));
    // The mirrored result is still in the destination, but a full-size copy overwrites each of its
    // pixels, so no refill is needed between the two calls.
    ASSERT_TRUE(CopyFromCaptureDIBRotated180(destination, source, 0, 2, 1537, 0, 0, 0));
    EXPECT_EQ(destination, source.mirrored(true, true));
}

TEST(CaptureCopies, CopyToCaptureDIBIsTheReverseCopy)
{
    const QImage picture = testkit::PatternImage(6, 4, kBgr24);
    for (QImage::Format captureFormat : {kBgr24, kRgb32}) {
        QImage capture = Filled(5, 5, qRgb(7, 7, 7), captureFormat);
        QImage expected = capture.copy();
        // picture column 1, rows 2, columns 3, capture y 3, capture x 4, picture row 2
        for (int i = 0; i < 2; ++i)
            for (int k = 0; k < 3; ++k)
                if (expected.valid(4 + k, 3 + i))
                    expected.setPixel(4 + k, 3 + i, picture.pixel(1 + k, 2 + i));
        // The second picture is the one written. From x 4 in a capture five pixels wide, just the
        // first of the three columns fits, while rows 3 and 4 both do.
        ASSERT_TRUE(CopyToCaptureDIB(picture, capture, 1, 2, 3, 3, 4, 2));
        EXPECT_EQ(capture, expected);
    }
}

TEST(CaptureCopies, ExposureWarningPaintsOnlyThePlainCopy)
{
    struct Case {
        quint8 mode;
        QRgb in;
        QRgb out;
    };
    const QRgb blue = qRgb(50, 50, 250), red = qRgb(250, 50, 50);
    // Both limits are tested from each side. Mode 1 weighs the channels by 299, 587 and 114 and
    // marks levels below 16 and above 235; mode 2 takes the plain average and marks levels below 5
    // and above 252. The division cuts before the comparison, so an average of 14 / 3 counts as 4.
    const Case cases[] = {
        {0, qRgb(0, 0, 0), qRgb(0, 0, 0)},
        {0, qRgb(255, 255, 255), qRgb(255, 255, 255)},
        {1, qRgb(15, 15, 15), blue},
        {1, qRgb(16, 16, 16), qRgb(16, 16, 16)},
        {1, qRgb(235, 235, 235), qRgb(235, 235, 235)},
        {1, qRgb(236, 236, 236), red},
        {1, qRgb(53, 0, 0), blue},               // 15847 div 1000 = 15
        {1, qRgb(54, 0, 0), qRgb(54, 0, 0)},     // 16146 div 1000 = 16
        {1, qRgb(255, 255, 89), red},            // 236076 div 1000 = 236
        {1, qRgb(255, 255, 88), qRgb(255, 255, 88)},  // 235962 div 1000 = 235
        {1, qRgb(4, 4, 4), blue},
        {2, qRgb(4, 4, 4), blue},
        {2, qRgb(5, 5, 5), qRgb(5, 5, 5)},
        {2, qRgb(0, 0, 14), blue},               // 14 div 3 = 4
        {2, qRgb(0, 0, 15), qRgb(0, 0, 15)},
        {2, qRgb(252, 252, 252), qRgb(252, 252, 252)},
        {2, qRgb(253, 253, 253), red},
        {2, qRgb(255, 255, 249), red},           // 759 div 3 = 253
        {2, qRgb(255, 255, 248), qRgb(255, 255, 248)},
        {2, qRgb(15, 15, 15), qRgb(15, 15, 15)},  // broadcast limits do not apply
        {3, qRgb(0, 0, 0), qRgb(0, 0, 0)},        // no such mode: off
    };
    for (QImage::Format format : {kBgr24, kRgb32})
        for (const Case& c : cases) {
            ScopedWarningMode mode(c.mode);
            // Three pixels, the middle one tested, so that odd widths and neighbours are covered.
            QImage source = Filled(3, 1, qRgb(128, 128, 128), format);
            source.setPixel(1, 0, c.in);
            QImage destination = Filled(3, 1, 0, kBgr24);
            ASSERT_TRUE(CopyFromCaptureDIB(destination, source, 0, 1, 3, 0, 0, 0));
            EXPECT_EQ(destination.pixel(1, 0), c.out) << int(c.mode) << " " << std::hex << c.in;
            // The grey of 128 lies between the limits in both modes, so a neighbour that changes
            // colour would mean that the paint spread beyond its pixel.
            EXPECT_EQ(destination.pixel(0, 0), qRgb(128, 128, 128));
            QImage mirrored = Filled(3, 1, 0, kBgr24);
            ASSERT_TRUE(CopyFromCaptureDIBMirrored(mirrored, source, 0, 1, 3, 0, 0, 0));
            // In a row of three the middle pixel mirrors onto itself. It must keep its colour,
            // since the mirrored copy ignores the warning mode.
            EXPECT_EQ(mirrored.pixel(1, 0), c.in | 0xFF000000u);
        }
}

// Whole rows of every colour level: each pixel of a wide picture (several 16-pixel runs and a rest) as the
// limits state it, at every offset of a run.
TEST(CaptureCopies, ExposureWarningOfWideRowsMatchesItsRule)
{
    const QRgb blue = qRgb(50, 50, 250), red = qRgb(250, 50, 50);
    // The width of 117 pixels is seven runs of 16 and a rest of five.
    const int width = 16 * 7 + 5, height = 40;
    QImage source(width, height, kBgr24);
    quint32 seed = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            // Near the limits more often than uniform noise would be.
            const int v = int(seed >> 24), spread = int((seed >> 8) & 0x1F);
            // Half of the base values fall in 0 to 23 and half in 232 to 255, which brackets the
            // limits of both modes. Three pixels in four are then built around the base; the
            // others take unrelated channel values.
            const int base = (seed & 1) ? v % 24 : 232 + v % 24;
            // qRgb keeps eight bits of each channel, so 256 would turn into 0. The min and max
            // hold the shifted channels within 0 to 255.
            source.setPixel(x, y, (seed >> 16) & 3 ? qRgb(std::min(base + spread % 7, 255), base,
                                                         std::max(base - spread % 5, 0))
                                                   : qRgb(v, int(seed >> 10) & 0xFF, spread * 8));
        }
    for (int mode : {1, 2}) {
        const ScopedWarningMode warning{quint8(mode)};
        QImage destination = Filled(width, height, 0, kBgr24);
        ASSERT_TRUE(CopyFromCaptureDIB(destination, source, 0, height, width, 0, 0, 0));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const QRgb in = source.pixel(x, y);
                const int r = qRed(in), g = qGreen(in), b = qBlue(in);
                const int level = mode == 1 ? (299 * r + 587 * g + 114 * b) / 1000 : (r + g + b) / 3;
                const bool under = mode == 1 ? level < 16 : level < 5, over = mode == 1 ? level > 235 : level > 252;
                const QRgb expected = under ? blue : over ? red : in;
                // ASSERT_EQ stops at the first wrong pixel and names its place, instead of listing
                // thousands. The warning mode is still reset on the way out.
                ASSERT_EQ(destination.pixel(x, y), expected) << mode << " at " << x << "," << y << " of " << std::hex << in;
            }
    }
}

// Blocks of every width around the 16- and 32-pixel runs, at odd offsets in both pictures and between every
// pair of formats, each pixel a colour at or beside a limit; the pixels around the block stay.
TEST(CaptureCopies, ExposureWarningAtOddWidthsAndOffsets)
{
    const QRgb edges[] = {
        qRgb(53, 0, 0),       qRgb(54, 0, 0),       qRgb(255, 255, 89),  qRgb(255, 255, 88), qRgb(15, 15, 15),
        qRgb(16, 16, 16),     qRgb(235, 235, 235),  qRgb(236, 236, 236), qRgb(4, 4, 4),      qRgb(5, 5, 5),
        qRgb(0, 0, 14),       qRgb(0, 0, 15),       qRgb(252, 252, 252), qRgb(253, 253, 253), qRgb(255, 255, 249),
        qRgb(255, 255, 248),  qRgb(128, 128, 128),
    };
    constexpr int kEdges = int(std::size(edges));
    const QRgb blue = qRgb(50, 50, 250), red = qRgb(250, 50, 50), around = qRgb(1, 2, 3);
    const auto expected = [&](int mode, QRgb in) {
        const int r = qRed(in), g = qGreen(in), b = qBlue(in);
        const int level = mode == 1 ? (299 * r + 587 * g + 114 * b) / 1000 : (r + g + b) / 3;
        const bool under = mode == 1 ? level < 16 : level < 5, over = mode == 1 ? level > 235 : level > 252;
        return under ? blue : over ? red : qRgb(r, g, b);
    };
    const std::pair<QImage::Format, QImage::Format> formats[] = {{kBgr24, kBgr24}, {kBgr24, kRgb32}, {kRgb32, kBgr24}};
    for (int mode : {1, 2})
        for (const auto& [from, into] : formats)
            for (int width : {1, 2, 5, 15, 16, 17, 31, 32, 33, 47, 48, 49, 63, 64, 65, 97, 191})
                for (int offset : {0, 1, 2}) {
                    const ScopedWarningMode warning{quint8(mode)};
                    // The extra column on the right means that the block ends before the row does.
                    // A copy that read one pixel too far would fetch a real colour and show it as
                    // a wrong pixel.
                    QImage source(width + offset + 1, 2, from);
                    for (int y = 0; y < 2; ++y)
                        for (int x = 0; x < source.width(); ++x)
                            source.setPixel(x, y, edges[(7 * x + 3 * y + width) % kEdges]);
                    // The block starts in column 1 and the destination is three pixels wider, so
                    // one column on the left and two on the right must keep the surrounding
                    // colour.
                    QImage destination = Filled(width + 3, 2, around, into);
                    ASSERT_TRUE(CopyFromCaptureDIB(destination, source, 1, 2, width, 0, offset, 0));
                    for (int y = 0; y < 2; ++y)
                        for (int x = 0; x < destination.width(); ++x) {
                            const bool inside = x >= 1 && x <= width;
                            const QRgb want = inside ? expected(mode, source.pixel(x - 1 + offset, y)) : around;
                            ASSERT_EQ(destination.pixel(x, y), want) << "mode " << mode << " width " << width << " offset "
                                                                     << offset << " at " << x << "," << y;
                        }
                }
}

TEST(CaptureCopies, FourthByteOfA32BitDestinationStays)
{
    const QImage source = testkit::PatternImage(3, 2, kBgr24);
    QImage destination = Filled(3, 2, qRgba(0, 0, 0, 40), QImage::Format_ARGB32);
    ASSERT_TRUE(CopyFromCaptureDIBFlipped(destination, source, 0, 2, 3, 0, 0, 0));
    // The second copy replaces the flipped colours completely, so the colour check below expects
    // the mirrored source alone, while the fourth byte of 40 has to survive both copies.
    ASSERT_TRUE(CopyFromCaptureDIBMirrored(destination, source, 0, 2, 3, 0, 0, 0));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(Byte(destination, x, y, 3), 40);
            EXPECT_EQ(destination.pixel(x, y) & 0xFFFFFF, source.pixel(2 - x, y) & 0xFFFFFF);
        }
}

TEST(CaptureCopies, PicturesOfOtherFormatsAreRefused)
{
    const QImage gray = Filled(3, 2, qRgb(5, 5, 5), QImage::Format_Grayscale8);
    QImage destination = Filled(3, 2, qRgb(1, 1, 1), kBgr24);
    const QImage before = destination.copy();
    EXPECT_FALSE(CopyFromCaptureDIB(destination, gray, 0, 2, 3, 0, 0, 0));
    // A null source is refused, unlike an empty block, which succeeds without doing anything.
    EXPECT_FALSE(CopyFromCaptureDIBRotated180(destination, QImage(), 0, 2, 3, 0, 0, 0));
    QImage gray2 = gray.copy();
    // Here the grey picture is the one to be written, so the format check must cover the
    // destination as well as the source.
    EXPECT_FALSE(CopyToCaptureDIB(destination, gray2, 0, 2, 3, 0, 0, 0));
    EXPECT_EQ(destination, before);
    EXPECT_EQ(gray2, gray);
}

TEST(CaptureCopies, ACopyOntoItselfReadsThePictureAsItWas)
{
    QImage picture = testkit::PatternImage(5, 3, kBgr24);
    const QImage before = picture.copy();
    ASSERT_TRUE(CopyFromCaptureDIBMirrored(picture, picture, 0, 3, 5, 0, 0, 0));
    EXPECT_EQ(picture, before.mirrored(true, false));
    picture = before.copy();
    // Source and destination overlap by one column. Copying from left to right without a buffer
    // would carry column 0 across the whole row.
    ASSERT_TRUE(CopyFromCaptureDIB(picture, picture, 1, 3, 4, 0, 0, 0));  // shifted right by one
    EXPECT_EQ(picture, ReferenceCopy(before, before, Turn::None, 1, 3, 4, 0, 0, 0));
}

TEST(CaptureCopies, AllocateNothingIntoAPicturedDestination)
{
    const QImage source = testkit::PatternImage(8, 4, kBgr24);
    QImage destination(8, 4, kBgr24);
    // constBits() does not detach, so an unchanged address at the end means that the four calls
    // wrote into the memory already there. A new allocation for each live frame would show up
    // here.
    const uchar* bits = destination.constBits();
    ASSERT_TRUE(CopyFromCaptureDIB(destination, source, 0, 4, 8, 0, 0, 0));
    ASSERT_TRUE(CopyFromCaptureDIBRotated180(destination, source, 0, 4, 8, 0, 0, 0));
    ASSERT_TRUE(BlendNormal(destination, source, destination, 100));
    ASSERT_TRUE(ChromaKey(source, destination, source, false, 10, 0x808080, 4, 8, 0, 0, 0, 0));
    EXPECT_EQ(destination.constBits(), bits);
}

// Chroma key ----------------------------------------------------------------------------------------------

TEST(ChromaKey, KeysWithinTheToleranceBoundsIncluded)
{
    struct Case {
        int tolerance;
        QRgb live;
        bool keyed;
    };
    // The key is packed with red in the high byte and blue in the low one, the opposite of the
    // byte order in the BGR pictures. Swapped channels would fail the first case.
    const quint32 key = 100 * 65536 + 150 * 256 + 200;  // red 100, green 150, blue 200
    // Bounds beyond a byte must not wrap. Tolerance 60 around blue 200 reaches 260 and still
    // accepts 255, and tolerance 200 around red 100 starts at -100 and accepts 0. A tolerance of
    // -1 matches nothing, not even the key itself.
    const Case cases[] = {
        {0, qRgb(100, 150, 200), true},  {0, qRgb(101, 150, 200), false}, {0, qRgb(100, 149, 200), false},
        {0, qRgb(100, 150, 201), false}, {5, qRgb(95, 155, 205), true},    {5, qRgb(105, 145, 195), true},
        {5, qRgb(94, 150, 200), false},  {5, qRgb(100, 156, 200), false},  {5, qRgb(100, 150, 194), false},
        {60, qRgb(40, 210, 255), true},  {200, qRgb(0, 255, 0), true},     {-1, qRgb(100, 150, 200), false},
    };
    for (QImage::Format liveFormat : {kBgr24, kRgb32})
        for (QImage::Format format : {kBgr24, kRgb32})
            for (bool black : {false, true})
                for (const Case& c : cases) {
                    QImage live = Filled(3, 1, qRgb(1, 2, 3), liveFormat);
                    live.setPixel(1, 0, c.live);
                    const QImage background = Filled(3, 1, qRgb(9, 8, 7), format);
                    QImage destination = Filled(3, 1, qRgb(50, 50, 50), format);
                    ASSERT_TRUE(ChromaKey(background, destination, live, black, c.tolerance, key, 1, 3, 0, 0, 0, 0));
                    const QRgb keyedAs = black ? qRgb(0, 0, 0) : qRgb(9, 8, 7);
                    EXPECT_EQ(destination.pixel(1, 0), c.keyed ? keyedAs : c.live)
                        << c.tolerance << " " << std::hex << c.live << " black " << black;
                    // The neighbours (1, 2, 3) lie within the widest tolerance only.
                    EXPECT_EQ(destination.pixel(0, 0), c.tolerance == 200 ? keyedAs : qRgb(1, 2, 3));
                }
}

TEST(ChromaKey, BlockPlacementAndBackgroundPosition)
{
    // Live 4 x 3, block of 2 rows x 3 columns from live (1, 1) to destination (2, 0); background pattern.
    QImage live = Filled(4, 3, qRgb(0, 255, 0), kBgr24);
    live.setPixel(2, 1, qRgb(200, 10, 10));
    const QImage background = testkit::PatternImage(5, 3, kBgr24);
    QImage destination = Filled(5, 3, qRgb(77, 77, 77), kBgr24);
    ASSERT_TRUE(ChromaKey(background, destination, live, false, 0, 0x00FF00, 2, 3, 1, 1, 0, 2));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            QRgb expected = qRgb(77, 77, 77);  // outside the block
            if (y < 2 && x >= 2) {
                const QRgb l = live.pixel(x - 2 + 1, y + 1);
                // A keyed pixel takes the background at the destination's position, not at the
                // live one. Destination (4, 1) reads live (3, 2) and, when that is keyed,
                // background (4, 1).
                expected = l == qRgb(0, 255, 0) ? background.pixel(x, y) : l;
            }
            EXPECT_EQ(destination.pixel(x, y), expected) << x << "," << y;
        }
    EXPECT_EQ(destination.pixel(3, 0), qRgb(200, 10, 10));  // live (2, 1)
}

TEST(ChromaKey, BackgroundMayBeTheDestination)
{
    const QImage live = testkit::PatternImage(1100, 2, kBgr24);  // more than one staging chunk
    // The key is the colour of a live pixel, so at least that pixel is keyed. The mask removes the
    // alpha that pixel() adds.
    const quint32 key = live.pixel(3, 0) & 0xFFFFFF;
    const QImage start = testkit::PatternImage(1100, 2, kBgr24).mirrored(true, false);
    QImage separate = start.copy();
    ASSERT_TRUE(ChromaKey(start, separate, live, false, 40, key, 2, 1100, 0, 0, 0, 0));
    QImage same = start.copy();
    // With one picture in both roles, keyed pixels must simply keep what they hold and the others
    // take the live colour.
    ASSERT_TRUE(ChromaKey(same, same, live, false, 40, key, 2, 1100, 0, 0, 0, 0));
    EXPECT_EQ(same, separate);
    EXPECT_NE(same, live);  // some pixels were keyed
}

TEST(ChromaKey, BackgroundOfAnotherSizeIsRefusedUnlessBlack)
{
    const QImage live = testkit::PatternImage(3, 2, kBgr24);
    QImage destination = Filled(3, 2, qRgb(5, 5, 5), kBgr24);
    const QImage before = destination.copy();
    EXPECT_FALSE(ChromaKey(Filled(2, 2, 0, kBgr24), destination, live, false, 255, 0, 2, 3, 0, 0, 0, 0));
    EXPECT_FALSE(ChromaKey(Filled(3, 2, 0, kRgb32), destination, live, false, 255, 0, 2, 3, 0, 0, 0, 0));
    EXPECT_EQ(destination, before);
    // With black output the background is not needed, so even a null picture is accepted.
    // Tolerance 255 around key 0 covers each possible colour, which turns the whole block black.
    EXPECT_TRUE(ChromaKey(QImage(), destination, live, true, 255, 0, 2, 3, 0, 0, 0, 0));
    EXPECT_EQ(destination, Filled(3, 2, qRgb(0, 0, 0), kBgr24));
}

// Anaglyph ------------------------------------------------------------------------------------------------

int Luma(QRgb c) { return (299 * qRed(c) + 587 * qGreen(c) + 114 * qBlue(c)) / 1000; }

QRgb ReferenceAnaglyph(int option, QRgb c1, QRgb c2)
{
    switch (option) {
    case 0:
        return qRgb(Luma(c1), 0, Luma(c2));
    case 1:
        return qRgb(Luma(c1), Luma(c2), Luma(c2));
    case 2:
        return qRgb(qRed(c1), qGreen(c2), qBlue(c2));
    case 3:
        return qRgb(Luma(c1), qGreen(c2), qBlue(c2));
    // Option 4 and unknown values share this branch, as the tested option 9 shows. In each option
    // red comes from the first picture, while green and blue, where present, come from the second.
    default:
        return qRgb((7 * qGreen(c1) + 3 * qBlue(c1)) / 10, qGreen(c2), qBlue(c2));
    }
}

TEST(Anaglyph, OptionsAndShiftedSamplingWithEdges)
{
    const QImage first = testkit::PatternImage(7, 2, kBgr24);
    const QImage second = testkit::PatternImage(7, 2, kBgr24).mirrored(true, true);
    for (QImage::Format format : {kBgr24, kRgb32})
        for (int option : {0, 1, 2, 3, 4, 9})
            for (int shift : {0, 1, 3, -2, 7, 50, -50}) {
                QImage destination = Filled(7, 2, 0, format);
                ASSERT_TRUE(ComposeAnaglyph(destination, first.convertToFormat(format),
                                            second.convertToFormat(format), option, shift));
                for (int y = 0; y < 2; ++y)
                    for (int x = 0; x < 7; ++x) {
                        // The pictures are sampled in opposite directions and the edge column
                        // repeats beyond the border. At x 1 with shift 3 the first reads column 0
                        // instead of -2 and the second reads column 4. With shift 50 the first
                        // gives column 0 throughout and the second column 6.
                        const QRgb c1 = first.pixel(std::clamp(x - shift, 0, 6), y);
                        const QRgb c2 = second.pixel(std::clamp(x + shift, 0, 6), y);
                        EXPECT_EQ(destination.pixel(x, y), ReferenceAnaglyph(option, c1, c2))
                            << "option " << option << " shift " << shift << " at " << x << "," << y;
                    }
            }
}

TEST(Anaglyph, GreyKeepsItsValueAndTruncates)
{
    // 0.299 x 100 + 0.587 x 100 + 0.114 x 100 is exactly 100; 0.7 x 9 + 0.3 x 8 = 8.7 cuts to 8.
    QImage destination = Filled(1, 1, 0, kBgr24);
    // The weights are summed as integers: 299, 587 and 114 times 100 make 100000, and dividing by
    // 1000 gives exactly 100. A floating-point sum may end just below 100 and be cut to 99.
    ASSERT_TRUE(ComposeAnaglyph(destination, Filled(1, 1, qRgb(100, 100, 100), kBgr24),
                                Filled(1, 1, qRgb(255, 255, 255), kBgr24), 1, 0));
    EXPECT_EQ(destination.pixel(0, 0), qRgb(100, 255, 255));
    ASSERT_TRUE(ComposeAnaglyph(destination, Filled(1, 1, qRgb(0, 9, 8), kBgr24),
                                Filled(1, 1, qRgb(0, 1, 2), kBgr24), 4, 0));
    EXPECT_EQ(destination.pixel(0, 0), qRgb(8, 1, 2));
}

TEST(Anaglyph, PicturesOfDifferentSizesAreRefused)
{
    QImage destination = Filled(3, 1, qRgb(5, 5, 5), kBgr24);
    EXPECT_FALSE(ComposeAnaglyph(destination, Filled(3, 1, 0, kBgr24), Filled(2, 1, 0, kBgr24), 0, 0));
    EXPECT_EQ(destination, Filled(3, 1, qRgb(5, 5, 5), kBgr24));
}

// Mirror and rotation -------------------------------------------------------------------------------------

TEST(Geometry, FlipHorizontalMirrorsEveryDepth)
{
    for (QImage::Format format :
         {QImage::Format_Grayscale8, QImage::Format_RGB16, kBgr24, kRgb32, QImage::Format_ARGB32})
        for (int width : {1, 2, 5, 8, 1025, 2048, 2050}) {
            QImage picture = testkit::PatternImage(width, 3, format);
            // The flip works in place, so the expected picture has to be made first.
            const QImage expected = picture.mirrored(true, false);
            ASSERT_TRUE(FlipHorizontal(picture));
            EXPECT_EQ(picture, expected) << format << " width " << width;
        }
    QImage mono(8, 2, QImage::Format_Mono);
    // A mono picture packs eight pixels into a byte, so its pixels cannot be swapped as whole
    // bytes, and the call returns false.
    EXPECT_FALSE(FlipHorizontal(mono));
}

TEST(Geometry, FlipHorizontalKeepsTheMiddleColumnOfAnOddWidth)
{
    QImage picture = testkit::PatternImage(3, 2, kBgr24);
    const QImage before = picture.copy();
    ASSERT_TRUE(FlipHorizontal(picture));
    for (int y = 0; y < 2; ++y) {
        EXPECT_EQ(picture.pixel(1, y), before.pixel(1, y));
        EXPECT_EQ(picture.pixel(0, y), before.pixel(2, y));
    }
}

TEST(Geometry, Rotate90TurnsClockwise)
{
    QImage twoByOne(2, 1, kBgr24);
    twoByOne.setPixel(0, 0, qRgb(10, 20, 30));  // L
    twoByOne.setPixel(1, 0, qRgb(40, 50, 60));  // R
    // Starts as a null picture, so the call has to create it with the turned size and the source's
    // format.
    QImage turned;
    ASSERT_TRUE(Rotate90(twoByOne, turned));
    ASSERT_EQ(turned.size(), QSize(1, 2));
    EXPECT_EQ(turned.format(), kBgr24);
    EXPECT_EQ(turned.pixel(0, 0), qRgb(10, 20, 30));
    EXPECT_EQ(turned.pixel(0, 1), qRgb(40, 50, 60));

    for (QImage::Format format : {QImage::Format_Grayscale8, QImage::Format_RGB16, kBgr24, kRgb32})
        for (QSize size : {QSize(1, 1), QSize(3, 2), QSize(70, 131)}) {
            const QImage source = testkit::PatternImage(size.width(), size.height(), format);
            QImage destination;
            ASSERT_TRUE(Rotate90(source, destination));
            ASSERT_EQ(destination.size(), size.transposed());
            ASSERT_EQ(destination.format(), format);
            // Destination column c and row r come from source column r and row height - 1 - c. For
            // a 3 x 2 picture the top-left pixel is thus the former bottom-left one, (0, 1).
            for (int r = 0; r < destination.height(); ++r)
                for (int c = 0; c < destination.width(); ++c)
                    ASSERT_EQ(destination.pixel(c, r), source.pixel(r, source.height() - 1 - c))
                        << format << " " << size.width() << "x" << size.height() << " at row " << r << " col " << c;
        }
}

TEST(Geometry, Rotate90TwiceTurnsByHalfAndReusesTheDestination)
{
    QImage picture = testkit::PatternImage(5, 3, kBgr24);
    const QImage expected = picture.mirrored(true, true);
    // The work picture already has the turned size and format, so both turns must write into
    // existing memory. The two address checks at the end would notice a new allocation in either
    // picture.
    QImage work = Filled(3, 5, 0, kBgr24);  // already turned size
    const uchar* workBits = work.constBits();
    const uchar* pictureBits = picture.constBits();
    ASSERT_TRUE(Rotate90(picture, work));
    ASSERT_TRUE(Rotate90(work, picture));
    EXPECT_EQ(picture, expected);
    EXPECT_EQ(work.constBits(), workBits);
    EXPECT_EQ(picture.constBits(), pictureBits);
}

TEST(Geometry, Rotate90CopiesThePaletteAndMayTurnInPlace)
{
    QImage indexed(3, 2, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(1, 0, 0), qRgb(0, 2, 0), qRgb(0, 0, 3), qRgb(4, 4, 4)});
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            indexed.setPixel(x, y, uint(y * 3 + x) % 4);
    QImage turned;
    ASSERT_TRUE(Rotate90(indexed, turned));
    EXPECT_EQ(turned.colorTable(), indexed.colorTable());
    // The source rows hold the indexes 0 1 2 and 3 0 1, so the turned rows hold 3 0, then 0 1,
    // then 1 2. The checks read index 3 at the top left and index 2 at the bottom right.
    EXPECT_EQ(turned.pixelIndex(0, 0), indexed.pixelIndex(0, 1));
    EXPECT_EQ(turned.pixelIndex(1, 2), indexed.pixelIndex(2, 0));

    QImage self = testkit::PatternImage(4, 3, kBgr24);
    const QImage before = self.copy();
    // The size changes from 4 x 3 to 3 x 4 while the same picture is still being read, so the call
    // needs the old pixels until the turn is complete.
    ASSERT_TRUE(Rotate90(self, self));
    QImage expected;
    ASSERT_TRUE(Rotate90(before, expected));
    EXPECT_EQ(self, expected);
    // A null source must not clear the destination, which still holds the earlier result.
    EXPECT_FALSE(Rotate90(QImage(), self));
    EXPECT_EQ(self, expected);
}

// Paste, fill and the 32-bit bitmaps ----------------------------------------------------------------------

TEST(Paste, CopiesTheWholeSourceClippedToTheDestination)
{
    const QImage source = testkit::PatternImage(3, 2, kBgr24);
    for (QImage::Format format : {kBgr24, kRgb32})
        for (QPoint at : {QPoint(0, 0), QPoint(2, 1), QPoint(-1, -1), QPoint(4, 3), QPoint(9, 9)}) {
            QImage destination = Filled(5, 4, qRgb(3, 3, 3), format);
            QImage expected = destination.copy();
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 3; ++x)
                    if (expected.valid(at.x() + x, at.y() + y))
                        expected.setPixel(at.x() + x, at.y() + y, source.pixel(x, y));
            // The column comes before the row. At (-1, -1) just the source pixels (1, 1) and (2,
            // 1) land inside, at (0, 0) and (1, 0). At (9, 9) nothing does, and the call still
            // returns true.
            ASSERT_TRUE(PasteDIB(destination, source, at.x(), at.y()));
            EXPECT_EQ(destination, expected) << at.x() << "," << at.y();
        }
}

TEST(Fill, SetsEveryPixelFromThePackedColour)
{
    for (QImage::Format format : {kBgr24, QImage::Format_ARGB32}) {
        QImage picture = Filled(3, 2, qRgba(0, 0, 0, 99), format);
        ASSERT_TRUE(FillDIB24(picture, 0x123456));  // red 0x12, green 0x34, blue 0x56
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) {
                // Blue is stored first, so the low byte of the packed colour goes to byte 0 and
                // the high byte to byte 2. The fourth byte is not part of the fill.
                EXPECT_EQ(Byte(picture, x, y, 0), 0x56);
                EXPECT_EQ(Byte(picture, x, y, 1), 0x34);
                EXPECT_EQ(Byte(picture, x, y, 2), 0x12);
                if (format != kBgr24) {
                    EXPECT_EQ(Byte(picture, x, y, 3), 99);
                }
            }
    }
    QImage gray(2, 2, QImage::Format_Grayscale8);
    EXPECT_FALSE(FillDIB24(gray, 0));
}

TEST(Bitmap32, CopiesBothWaysAtOneSize)
{
    QImage bitmap = Filled(3, 2, qRgba(10, 20, 30, 40), QImage::Format_ARGB32);
    // The alpha of 0 checks that colours are copied as stored. Blending or premultiplying would
    // turn this pixel black.
    bitmap.setPixel(2, 1, qRgba(200, 100, 50, 0));
    for (QImage::Format format : {kBgr24, kRgb32}) {
        QImage dib = Filled(3, 2, 0, format);
        ASSERT_TRUE(CopyBitmap32ToDIB(dib, bitmap));
        EXPECT_EQ(dib.pixel(0, 0), qRgb(10, 20, 30));
        EXPECT_EQ(dib.pixel(2, 1), qRgb(200, 100, 50));

        // Starts fully transparent, so the 255 found below must have been written by the copy.
        // This differs from the capture copies, which leave the fourth byte of their destination
        // alone.
        QImage back = Filled(3, 2, qRgba(0, 0, 0, 0), QImage::Format_ARGB32);
        ASSERT_TRUE(CopyDIBToBitmap32(dib, back));
        EXPECT_EQ(back.pixel(0, 0), qRgba(10, 20, 30, 255));
        EXPECT_EQ(back.pixel(2, 1), qRgba(200, 100, 50, 255));
    }
    QImage smaller = Filled(2, 2, 0, kBgr24);
    const QImage before = smaller.copy();
    // These copies do not clip: two pictures of different sizes are refused in both directions,
    // and neither destination changes.
    EXPECT_FALSE(CopyBitmap32ToDIB(smaller, bitmap));
    EXPECT_EQ(smaller, before);
    QImage bitmapCopy = bitmap.copy();
    EXPECT_FALSE(CopyDIBToBitmap32(smaller, bitmapCopy));
    EXPECT_EQ(bitmapCopy, bitmap);
    QImage notBitmap = Filled(3, 2, 0, kBgr24);
    // The sizes match here, so the refusal comes from the 24-bit destination.
    EXPECT_FALSE(CopyDIBToBitmap32(Filled(3, 2, 0, kBgr24), notBitmap));
}

}  // namespace
