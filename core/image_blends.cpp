// Onion-skin blends and the anaglyph.
#include "core/image_routines.h"

#include "core/image_rows.h"

namespace {

using image_rows::ColorBytes;

enum class Mode { Normal, Overlay, Lighten, Darken, SoftLight, Additive, Subtractive };

// The mixed value m of two channel values; every intermediate fits 16 bits.
template <Mode M>
ZOETRIX_PIXEL_INLINE uint16_t Mixed(uint16_t a, uint16_t b)
{
    if constexpr (M == Mode::Lighten) {
        return std::max(a, b);
    } else if constexpr (M == Mode::Darken) {
        return std::min(a, b);
    } else if constexpr (M == Mode::Overlay) {
        const uint16_t low = uint16_t(a * b) >> 7;
        const uint16_t high = uint16_t(255 - (uint16_t((255 - a) * (255 - b)) >> 7));
        return a < 128 ? low : high;
    } else if constexpr (M == Mode::SoftLight) {
        // s >= p + 1 for all inputs, so (s - p) x a never goes negative.
        const uint16_t p = uint16_t(a * b) >> 8;
        const uint16_t s = uint16_t(255 - (uint16_t((255 - a) * (255 - b)) >> 8));
        return uint16_t(p + (uint16_t((s - p) * a) >> 8));
    } else if constexpr (M == Mode::Additive) {
        return std::min<uint16_t>(a + b, 255);
    } else {
        return uint16_t(std::max(a + b, 256) - 256);
    }
}

// With the opacity table T[d] = floor(alpha x d / 256): base + T[x - base] equals
// (alpha x x + (256 - alpha) x base) >> 8 exactly, and that sum stays below 65536.
template <Mode M>
ZOETRIX_PIXEL_INLINE uint8_t Blended(uint16_t a, uint16_t b, uint16_t alpha)
{
    const uint16_t x = M == Mode::Normal ? a : Mixed<M>(a, b);
    const uint16_t base = M == Mode::Normal ? b : a;
    return uint8_t(uint16_t(alpha * x + uint16_t(256 - alpha) * base) >> 8);
}

// out must not overlap a or b; a and b may be one picture.
template <Mode M>
ZOETRIX_PIXEL_INLINE void BlendSpan(uint8_t* __restrict out, const uint8_t* a, const uint8_t* b, qsizetype n,
                                    uint16_t alpha)
{
    for (qsizetype i = 0; i < n; ++i)
        out[i] = Blended<M>(a[i], b[i], alpha);
}

// 0xFF on the fourth byte of each 32-bit pixel of a chunk.
constexpr qsizetype kChunk = 4096;  // a multiple of 4 keeps the fourth bytes in place
struct FourthBytes {
    uint8_t mask[kChunk];
};
constexpr FourthBytes MakeFourthBytes()
{
    FourthBytes m{};
    for (qsizetype i = 3; i < kChunk; i += 4)
        m.mask[i] = 0xFF;
    return m;
}
alignas(64) constexpr FourthBytes kFourth = MakeFourthBytes();

// As BlendSpan for 32-bit pixels, leaving out's fourth bytes; out must not overlap a or b.
template <Mode M>
ZOETRIX_PIXEL_INLINE void BlendSpanKeep4th(uint8_t* __restrict out, const uint8_t* a, const uint8_t* b,
                                           qsizetype n, uint16_t alpha)
{
    for (qsizetype at = 0; at < n; at += kChunk) {
        const qsizetype m = std::min(kChunk, n - at);
        uint8_t* o = out + at;
        for (qsizetype i = 0; i < m; ++i) {
            const uint8_t keep = kFourth.mask[i];
            o[i] = uint8_t((keep & o[i]) | (~keep & Blended<M>(a[at + i], b[at + i], alpha)));
        }
    }
}

// As BlendSpanKeep4th (Keep4th) or BlendSpan where out is also source a (OutIsA) or b, and other the other
// source, apart from out. Each byte is read before it is written in the same step, so no buffer is needed.
template <Mode M, bool Keep4th, bool OutIsA>
ZOETRIX_PIXEL_INLINE void BlendSpanInPlace(uint8_t* __restrict out, const uint8_t* __restrict other, qsizetype n,
                                           uint16_t alpha)
{
    for (qsizetype at = 0; at < n; at += kChunk) {
        const qsizetype m = std::min(kChunk, n - at);
        uint8_t* o = out + at;
        const uint8_t* s = other + at;
        for (qsizetype i = 0; i < m; ++i) {
            const uint8_t mine = o[i];
            const uint8_t blended = OutIsA ? Blended<M>(mine, s[i], alpha) : Blended<M>(s[i], mine, alpha);
            o[i] = Keep4th ? uint8_t((kFourth.mask[i] & mine) | (~kFourth.mask[i] & blended)) : blended;
        }
    }
}

template <Mode M, bool Keep4th>
ZOETRIX_PIXEL_INLINE void BlendRow(uint8_t* out, const uint8_t* a, const uint8_t* b, qsizetype n, uint16_t alpha)
{
    if (out != a && out != b) {
        if constexpr (Keep4th)
            BlendSpanKeep4th<M>(out, a, b, n, alpha);
        else
            BlendSpan<M>(out, a, b, n, alpha);
    } else if (a != b) {
        if (out == a)
            BlendSpanInPlace<M, Keep4th, true>(out, b, n, alpha);
        else
            BlendSpanInPlace<M, Keep4th, false>(out, a, n, alpha);
    } else {
        // All three one picture: through a small buffer chunk by chunk, a 32-bit row then keeping its
        // fourth bytes by a word merge.
        alignas(64) uint8_t staged[kChunk];
        for (qsizetype at = 0; at < n; at += kChunk) {
            const qsizetype m = std::min(kChunk, n - at);
            BlendSpan<M>(staged, a + at, b + at, m, alpha);
            if constexpr (Keep4th)
                image_rows::Keep4thMerge(out + at, staged, m / 4);
            else
                std::memcpy(out + at, staged, size_t(m));
        }
    }
}

template <Mode M>
ZOETRIX_PIXEL_INLINE void BlendPicture(QImage& destination, const QImage& a, const QImage& b, uint16_t alpha)
{
    const bool keep4th = destination.depth() == 32;
    const qsizetype rowBytes = qsizetype(destination.width()) * (destination.depth() / 8);
    uint8_t* dRow = destination.bits();
    const uint8_t* aRow = a.constBits();
    const uint8_t* bRow = b.constBits();
    const qsizetype dStride = destination.bytesPerLine(), aStride = a.bytesPerLine(), bStride = b.bytesPerLine();
    for (int y = 0; y < destination.height(); ++y, dRow += dStride, aRow += aStride, bRow += bStride) {
        if (keep4th)
            BlendRow<M, true>(dRow, aRow, bRow, rowBytes, alpha);
        else
            BlendRow<M, false>(dRow, aRow, bRow, rowBytes, alpha);
    }
}

ZOETRIX_PIXEL_CLONES
void BlendRows(Mode mode, QImage& destination, const QImage& a, const QImage& b, uint16_t alpha)
{
    switch (mode) {
    case Mode::Normal:
        return BlendPicture<Mode::Normal>(destination, a, b, alpha);
    case Mode::Overlay:
        return BlendPicture<Mode::Overlay>(destination, a, b, alpha);
    case Mode::Lighten:
        return BlendPicture<Mode::Lighten>(destination, a, b, alpha);
    case Mode::Darken:
        return BlendPicture<Mode::Darken>(destination, a, b, alpha);
    case Mode::SoftLight:
        return BlendPicture<Mode::SoftLight>(destination, a, b, alpha);
    case Mode::Additive:
        return BlendPicture<Mode::Additive>(destination, a, b, alpha);
    case Mode::Subtractive:
        return BlendPicture<Mode::Subtractive>(destination, a, b, alpha);
    }
}

bool Blend(Mode mode, QImage& destination, const QImage& a, const QImage& b, int opacity)
{
    const int depth = destination.depth();
    if (depth != 8 && depth != 24 && depth != 32)
        return false;
    if (a.size() != destination.size() || b.size() != destination.size() || a.depth() != depth ||
        b.depth() != depth)
        return false;
    // bits() first: a destination sharing pixels with a or b implicitly gets its own copy here.
    destination.bits();
    BlendRows(mode, destination, a, b, uint16_t(opacity & 0xFF));
    return true;
}

// Anaglyph ------------------------------------------------------------------------------------------------

// 0.299 R + 0.587 G + 0.114 B (and below 0.7 G + 0.3 B) cut towards zero, in exact integers: floating point
// would land just below the whole number on exact values such as grey.
// (299 R + 587 G + 114 B) div 1000 as (that sum div 4) div 250, every step within 16 bits.
ZOETRIX_PIXEL_INLINE uint16_t Luma(image_rows::Bgr c)
{
    const uint16_t r = c.r, g = c.g, b = c.b;
    const uint16_t quarter = uint16_t(uint16_t(74 * r + 146 * g + 28 * b) + (uint16_t(3 * r + 3 * g + 2 * b) >> 2));
    return quarter / 250;
}

// One run of n destination pixels; each sampler either walks (Walk) or stays on one edge pixel.
template <int Bytes, int Option, bool Walk1, bool Walk2>
ZOETRIX_PIXEL_INLINE void AnaglyphRun(uint8_t* __restrict d, const uint8_t* p1, const uint8_t* p2, int n)
{
    for (int x = 0; x < n; ++x) {
        const image_rows::Bgr c1 = image_rows::LoadBgr<Bytes>(p1, Walk1 ? x : 0);
        const image_rows::Bgr c2 = image_rows::LoadBgr<Bytes>(p2, Walk2 ? x : 0);
        uint16_t red, green, blue;
        if constexpr (Option == 0) {
            red = Luma(c1), green = 0, blue = Luma(c2);
        } else if constexpr (Option == 1) {
            red = Luma(c1), green = blue = Luma(c2);
        } else if constexpr (Option == 2) {
            red = c1.r, green = c2.g, blue = c2.b;
        } else if constexpr (Option == 3) {
            red = Luma(c1), green = c2.g, blue = c2.b;
        } else {
            red = uint16_t(7 * c1.g + 3 * c1.b) / 10, green = c2.g, blue = c2.b;
        }
        image_rows::StoreBgr<Bytes>(d, x, {uint8_t(blue), uint8_t(green), uint8_t(red)});
    }
}

template <int Bytes, int Option>
ZOETRIX_PIXEL_INLINE void AnaglyphRun(bool walk1, bool walk2, uint8_t* d, const uint8_t* p1, const uint8_t* p2, int n)
{
    if (walk1 && walk2)
        AnaglyphRun<Bytes, Option, true, true>(d, p1, p2, n);
    else if (walk1)
        AnaglyphRun<Bytes, Option, true, false>(d, p1, p2, n);
    else if (walk2)
        AnaglyphRun<Bytes, Option, false, true>(d, p1, p2, n);
    else
        AnaglyphRun<Bytes, Option, false, false>(d, p1, p2, n);
}

template <int Bytes, int Option>
ZOETRIX_PIXEL_INLINE void AnaglyphPicture(QImage& destination, const QImage& first, const QImage& second, int shift)
{
    const int w = destination.width();
    // Column x samples first at clamp(x - shift) and second at clamp(x + shift); the row splits where either
    // sampler starts or stops walking.
    const qint64 s = std::clamp<qint64>(shift, -qint64(w), qint64(w));
    qint64 cuts[6] = {0, s, w + s, -s, w - s, w};
    for (qint64& c : cuts)
        c = std::clamp<qint64>(c, 0, w);
    std::sort(std::begin(cuts), std::end(cuts));
    for (int y = 0; y < destination.height(); ++y) {
        uint8_t* d = destination.scanLine(y);
        const uint8_t* r1 = first.constScanLine(y);
        const uint8_t* r2 = second.constScanLine(y);
        for (int k = 0; k + 1 < 6; ++k) {
            const int x0 = int(cuts[k]), n = int(cuts[k + 1] - cuts[k]);
            if (n <= 0)
                continue;
            const qint64 c1 = x0 - s, c2 = x0 + s;  // sampled columns at x0
            const bool walk1 = c1 >= 0 && c1 < w, walk2 = c2 >= 0 && c2 < w;
            const uint8_t* p1 = r1 + std::clamp<qint64>(c1, 0, w - 1) * Bytes;
            const uint8_t* p2 = r2 + std::clamp<qint64>(c2, 0, w - 1) * Bytes;
            AnaglyphRun<Bytes, Option>(walk1, walk2, d + qsizetype(x0) * Bytes, p1, p2, n);
        }
    }
}

template <int Bytes>
ZOETRIX_PIXEL_INLINE void AnaglyphPicture(int option, QImage& destination, const QImage& first, const QImage& second,
                                          int shift)
{
    switch (option) {
    case 0:
        return AnaglyphPicture<Bytes, 0>(destination, first, second, shift);
    case 1:
        return AnaglyphPicture<Bytes, 1>(destination, first, second, shift);
    case 2:
        return AnaglyphPicture<Bytes, 2>(destination, first, second, shift);
    case 3:
        return AnaglyphPicture<Bytes, 3>(destination, first, second, shift);
    default:
        return AnaglyphPicture<Bytes, 4>(destination, first, second, shift);
    }
}

ZOETRIX_PIXEL_CLONES
void AnaglyphRows(int bytes, int option, QImage& destination, const QImage& first, const QImage& second, int shift)
{
    if (bytes == 3)
        AnaglyphPicture<3>(option, destination, first, second, shift);
    else
        AnaglyphPicture<4>(option, destination, first, second, shift);
}

}  // namespace

bool BlendNormal(QImage& destination, const QImage& a, const QImage& b, int opacity)
{
    return Blend(Mode::Normal, destination, a, b, opacity);
}

bool BlendOverlay(QImage& destination, const QImage& a, const QImage& b, int opacity)
{
    return Blend(Mode::Overlay, destination, a, b, opacity);
}

bool BlendLighten(QImage& destination, const QImage& a, const QImage& b, int opacity)
{
    return Blend(Mode::Lighten, destination, a, b, opacity);
}

bool BlendDarken(QImage& destination, const QImage& a, const QImage& b, int opacity)
{
    return Blend(Mode::Darken, destination, a, b, opacity);
}

bool BlendSoftLight(QImage& destination, const QImage& a, const QImage& b, int opacity)
{
    return Blend(Mode::SoftLight, destination, a, b, opacity);
}

bool BlendAdditive(QImage& destination, const QImage& a, const QImage& b, int opacity)
{
    return Blend(Mode::Additive, destination, a, b, opacity);
}

bool BlendSubtractive(QImage& destination, const QImage& a, const QImage& b, int opacity)
{
    return Blend(Mode::Subtractive, destination, a, b, opacity);
}

bool ComposeAnaglyph(QImage& destination, const QImage& first, const QImage& second, int option, int shift)
{
    const int bytes = ColorBytes(destination);
    if (bytes == 0 || ColorBytes(first) != bytes || ColorBytes(second) != bytes ||
        first.size() != destination.size() || second.size() != destination.size())
        return false;
    destination.bits();
    const QImage one = image_rows::SeparateSource(first, destination);
    const QImage two = image_rows::SeparateSource(second, destination);
    AnaglyphRows(bytes, option, destination, one, two, shift);
    return true;
}
