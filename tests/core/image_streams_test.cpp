// The vectorised byte-stream paths of the blends and the chroma key against plain per-pixel references, on
// random pictures of odd widths and odd row strides, written apart from and into their sources.
#include "core/image_routines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace {

// Runs the blend routines and the chroma key on pseudo-random pictures and compares the pixels
// with expectations worked out one pixel at a time by simple scalar code. Pictures are drawn from
// a seeded generator over buffers held here, so stride and padding are under the tests' control.
// Expected results start from a deep copy of the destination or from its original pixels, so bytes
// a routine must leave alone are checked along with those it writes. The inputs have to stay
// unmodified until the expectation is computed, which is why routines write into copies.
constexpr QImage::Format kBgr24 = QImage::Format_BGR888;
constexpr QImage::Format kRgb32 = QImage::Format_RGB32;

// A picture over its own buffer whose rows lie pad bytes apart beyond their pixels, filled from values.
struct Picture {
    // QImage does not own a buffer passed to its constructor, so this pointer must live as long as
    // the image. Copying a Picture shares the buffer; CopyOf gives independent pixels.
    std::shared_ptr<std::vector<uchar>> bytes;
    QImage image;
};

Picture RandomPicture(int width, int height, QImage::Format format, int pad, const std::vector<uint8_t>& values,
                      std::mt19937& random)
{
    const int stride = width * (format == kBgr24 ? 3 : 4) + pad;
    auto bytes = std::make_shared<std::vector<uchar>>(size_t(stride) * size_t(height));
    // The bounds are inclusive, hence the minus one; values must not be empty or the subtraction
    // would wrap.
    std::uniform_int_distribution<size_t> pick(0, values.size() - 1);
    // The padding is filled too, so the gaps between rows hold arbitrary data rather than zeros.
    for (uchar& b : *bytes)
        b = values[pick(random)];
    return {bytes, QImage(bytes->data(), width, height, stride, format)};
}

Picture CopyOf(const Picture& p)
{
    // The vector itself is duplicated, and the stride is kept below, so a routine writing into the
    // copy meets the same row layout without touching the original.
    auto bytes = std::make_shared<std::vector<uchar>>(*p.bytes);
    return {bytes, QImage(bytes->data(), p.image.width(), p.image.height(), p.image.bytesPerLine(), p.image.format())};
}

std::vector<uint8_t> AllValues()
{
    std::vector<uint8_t> v(256);
    // The counter is an int because a uint8_t would wrap to 0 after 255 and the loop would never
    // end.
    for (int i = 0; i < 256; ++i)
        v[size_t(i)] = uint8_t(i);
    return v;
}

// Per channel as the rules state them, with the opacity table T[d] = floor(alpha x d / 256).
enum class Mode { Normal, Overlay, Lighten, Darken, SoftLight, Additive, Subtractive };

// Integer division truncates towards zero, so negative differences are negated and rounded up to
// get a floor. With alpha 128, d = 1 gives 0 but d = -1 gives -(383 / 256) = -1. At alpha 255, d =
// 255 gives 254 while d = -255 gives the full -255.
int Table(int alpha, int d) { return d >= 0 ? alpha * d / 256 : -((alpha * -d + 255) / 256); }

int ReferenceBlend(Mode mode, int a, int b, int alpha)
{
    int m = 0;
    switch (mode) {
    case Mode::Normal:
        // Normal starts from b and moves towards a, whereas the other modes start from a and move
        // towards their mixed value m, so it returns early.
        return b + Table(alpha, a - b);
    case Mode::Overlay:
        // The formula switches at a = 128: with b = 255, a = 127 gives 32385 >> 7 = 253, and a =
        // 128 gives 255.
        m = a < 128 ? (a * b) >> 7 : 255 - (((255 - a) * (255 - b)) >> 7);
        break;
    case Mode::Lighten:
        m = std::max(a, b);
        break;
    case Mode::Darken:
        m = std::min(a, b);
        break;
    case Mode::SoftLight: {
        // Multiply and screen results, then mixed in proportion to a. For a = 100 and b = 200, p =
        // 78 and s = 222, so m = 78 + (14400 >> 8) = 134.
        const int p = (a * b) >> 8, s = 255 - (((255 - a) * (255 - b)) >> 8);
        m = p + (((s - p) * a) >> 8);
        break;
    }
    case Mode::Additive:
        m = std::min(a + b, 255);
        break;
    case Mode::Subtractive:
        // The offset is 256, not 255, so two full channels give 254.
        m = std::max(a + b - 256, 0);
        break;
    }
    return a + Table(alpha, m - a);
}

using BlendFunction = bool (*)(QImage&, const QImage&, const QImage&, int);
struct NamedBlend {
    const char* name;
    Mode mode;
    BlendFunction blend;
};
// Both tests of a row depend on mode and function matching; a new mode also needs its case in
// ReferenceBlend, since m would otherwise stay 0.
const NamedBlend kBlends[] = {
    {"Normal", Mode::Normal, BlendNormal},          {"Overlay", Mode::Overlay, BlendOverlay},
    {"Lighten", Mode::Lighten, BlendLighten},       {"Darken", Mode::Darken, BlendDarken},
    {"SoftLight", Mode::SoftLight, BlendSoftLight}, {"Additive", Mode::Additive, BlendAdditive},
    {"Subtractive", Mode::Subtractive, BlendSubtractive},
};

// The pad is in bytes, not pixels, so an odd one puts successive 32-bit rows off a four-byte
// boundary.
struct Shape {
    int width, height, pad;
};
// Odd widths around the vector lengths and the 4 KB chunks, odd and even paddings of the rows.
const Shape kShapes[] = {{1, 3, 1},  {3, 2, 3},  {5, 3, 0},    {17, 4, 5},
                          {21, 2, 4}, {22, 2, 0}, {33, 2, 1}, {1367, 2, 3}, {2049, 2, 2}};

// The expected destination: d's bytes with every channel byte of each pixel blended from a and b.
Picture ExpectedBlend(Mode mode, const Picture& d, const Picture& a, const Picture& b, int alpha)
{
    // Starting from d keeps the fourth byte of 32-bit pixels, which the channel loop below never
    // reaches.
    Picture out = CopyOf(d);
    const int bytes = d.image.depth() / 8;
    for (int y = 0; y < d.image.height(); ++y) {
        const uchar* ra = a.image.constScanLine(y);
        const uchar* rb = b.image.constScanLine(y);
        uchar* ro = out.image.scanLine(y);
        for (int x = 0; x < d.image.width(); ++x)
            for (int c = 0; c < 3; ++c) {
                const int i = x * bytes + c;
                ro[i] = uchar(ReferenceBlend(mode, ra[i], rb[i], alpha));
            }
    }
    return out;
}

bool SameBytes(const QImage& x, const QImage& y)
{
    // Compares pixel bytes without the row padding, so the images may have different strides, but
    // y must be at least as large as x. The fourth byte of 32-bit pixels is included.
    const int rowBytes = x.width() * (x.depth() / 8);
    for (int r = 0; r < x.height(); ++r)
        if (!std::equal(x.constScanLine(r), x.constScanLine(r) + rowBytes, y.constScanLine(r)))
            return false;
    return true;
}

TEST(ImageStreams, BlendsMatchThePerChannelRulesIntoEveryTarget)
{
    std::mt19937 random(7);
    const std::vector<uint8_t> values = AllValues();
    for (const NamedBlend& blend : kBlends)
        for (QImage::Format format : {kBgr24, kRgb32})
            for (const Shape& s : kShapes)
                for (int alpha : {0, 1, 128, 255}) {
                    const Picture a = RandomPicture(s.width, s.height, format, s.pad, values, random);
                    // The three pictures get different paddings, so a routine that applied one
                    // picture's stride to another would read or write the wrong rows.
                    const Picture b = RandomPicture(s.width, s.height, format, s.pad + 2, values, random);
                    const Picture d = RandomPicture(s.width, s.height, format, s.pad + 1, values, random);
                    SCOPED_TRACE(testing::Message() << blend.name << " depth " << a.image.depth() << " width "
                                                    << s.width << " alpha " << alpha);
                    // Apart from both sources: the fourth bytes of a 32-bit destination stay its own.
                    Picture apart = CopyOf(d);
                    ASSERT_TRUE(blend.blend(apart.image, a.image, b.image, alpha));
                    EXPECT_TRUE(SameBytes(apart.image, ExpectedBlend(blend.mode, d, a, b, alpha).image));
                    Picture intoA = CopyOf(a);
                    // The same image is both target and source, so a source byte overwritten
                    // before it is read would show up. The expectation reads the untouched a.
                    ASSERT_TRUE(blend.blend(intoA.image, intoA.image, b.image, alpha));
                    EXPECT_TRUE(SameBytes(intoA.image, ExpectedBlend(blend.mode, a, a, b, alpha).image));
                    Picture intoB = CopyOf(b);
                    ASSERT_TRUE(blend.blend(intoB.image, a.image, intoB.image, alpha));
                    EXPECT_TRUE(SameBytes(intoB.image, ExpectedBlend(blend.mode, b, a, b, alpha).image));
                }
}

// The key per pixel: all three channels within tolerance of the key colour (bounds inclusive).
QRgb ExpectedKeyed(QRgb live, QRgb background, bool black, int tolerance, QRgb key)
{
    const bool keyed = std::abs(qRed(live) - qRed(key)) <= tolerance &&
                       std::abs(qGreen(live) - qGreen(key)) <= tolerance &&
                       std::abs(qBlue(live) - qBlue(key)) <= tolerance;
    // Alpha plays no part in the decision; a live pixel with even one channel out of range is
    // kept.
    if (!keyed)
        return live;
    return black ? qRgb(0, 0, 0) : background;
}

TEST(ImageStreams, ChromaKeyMatchesThePerPixelRuleOnBlocksAndOffsets)
{
    std::mt19937 random(11);
    // Few values, so that about one pixel in eight has all three channels in range.
    const std::vector<uint8_t> values = {90, 105, 120, 135};
    // With tolerance 12, red accepts 88 to 112 (90 and 105), green 103 to 127 (105 and 120) and
    // blue 98 to 122 (105 and 120). Two of four values per channel give 1/2 x 1/2 x 1/2 = 1/8.
    const QRgb key = qRgb(100, 115, 110);
    const int tolerance = 12;
    // A shift of one pixel moves the start by three or four bytes, in the live picture or in the
    // destination, so the two no longer line up.
    struct Place {
        int sourceX, destinationColumn;
    };
    for (QImage::Format liveFormat : {kBgr24, kRgb32})
        for (QImage::Format format : {kBgr24, kRgb32})
            for (const Shape& s : kShapes)
                for (const Place place : {Place{0, 0}, Place{1, 0}, Place{0, 1}})
                    for (bool black : {false, true}) {
                        // One column wider than the keyed area, so a shift of one still fits and a
                        // destination column is left over that must not change.
                        const Picture live = RandomPicture(s.width + 1, s.height, liveFormat, s.pad, values, random);
                        const Picture background =
                            RandomPicture(s.width + 1, s.height, format, s.pad + 1, AllValues(), random);
                        const Picture start =
                            RandomPicture(s.width + 1, s.height, format, s.pad + 2, AllValues(), random);
                        SCOPED_TRACE(testing::Message() << "live depth " << live.image.depth() << " depth "
                                                        << start.image.depth() << " width " << s.width << " at "
                                                        << place.sourceX << "," << place.destinationColumn
                                                        << " black " << black);
                        Picture destination = CopyOf(start);
                        // qRgb sets the top byte to 255, and the mask strips it so that the key is
                        // passed as bare colour. Height comes before width in this call.
                        ASSERT_TRUE(ChromaKey(background.image, destination.image, live.image, black, tolerance,
                                              key & 0xFFFFFF, s.height, s.width, 0, place.sourceX, 0,
                                              place.destinationColumn));
                        for (int y = 0; y < s.height; ++y)
                            for (int x = 0; x < s.width + 1; ++x) {
                                // Column within the keyed area; it is negative to the left of it,
                                // where the starting pixel is expected to survive.
                                const int j = x - place.destinationColumn;
                                const int sx = place.sourceX + j;
                                QRgb expected = start.image.pixel(x, y);
                                // The live pixel is taken at the shifted column sx, but the
                                // background at the destination's own column x.
                                if (j >= 0 && j < s.width && sx < s.width + 1)
                                    expected = ExpectedKeyed(live.image.pixel(sx, y), background.image.pixel(x, y),
                                                             black, tolerance, key);
                                // pixel() returns the same colour layout for both formats, so
                                // 24-bit and 32-bit pictures compare directly; the mask drops
                                // alpha, and the raw fourth bytes are checked separately below.
                                ASSERT_EQ(destination.image.pixel(x, y) & 0xFFFFFF, expected & 0xFFFFFF)
                                    << x << "," << y;
                            }
                        // A 32-bit destination keeps its own fourth bytes.
                        if (format == kRgb32)
                            for (int y = 0; y < s.height; ++y)
                                for (int x = 0; x < s.width + 1; ++x)
                                    ASSERT_EQ(destination.image.constScanLine(y)[4 * x + 3],
                                              start.image.constScanLine(y)[4 * x + 3]);
                    }
}

}  // namespace
