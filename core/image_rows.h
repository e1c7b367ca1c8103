#pragma once

// Shared helpers of the pixel routines (image_routines.cpp, image_blends.cpp, image_geometry.cpp).

#include <QImage>
#include <QtGlobal>

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "32-bit pictures are read as blue, green, red, fourth byte");

// The hot loops are plain integer loops; on x86-64 they are also built for SSSE3, AVX2 and AVX-512 (picked at
// load time), because the baseline SSE2 cannot vectorise loops over 3-byte pixels.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define ZOETRIX_PIXEL_CLONES __attribute__((target_clones("arch=x86-64-v4", "avx2", "ssse3", "default")))
#else
#define ZOETRIX_PIXEL_CLONES
#endif
// Everything a cloned function calls is inlined into it, so that it is built for the clone's instructions.
#if defined(__GNUC__)
#define ZOETRIX_PIXEL_INLINE [[gnu::always_inline]] inline
#else
#define ZOETRIX_PIXEL_INLINE inline
#endif

namespace image_rows {

// Bytes of a colour pixel: 3 for Format_BGR888 (blue, green, red), 4 for the 32-bit formats (blue, green,
// red, a fourth byte that the routines leave as it is); 0 for any other format.
inline int ColorBytes(const QImage& image)
{
    switch (image.format()) {
    case QImage::Format_BGR888:
        return 3;
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return 4;
    default:
        return 0;
    }
}

// Half-open range [first, last) of block indices j whose source position source + j lies in [0, sourceSize)
// and whose destination position (target + j, or target + count - 1 - j when reversed) lies in [0, targetSize).
struct Span {
    int first = 0;
    int last = 0;
    bool empty() const { return last <= first; }
};

inline Span ClipSpan(int count, int source, int sourceSize, int target, int targetSize, bool reversed)
{
    qint64 first = std::max<qint64>({0, -qint64(source)});
    qint64 last = std::min<qint64>(count, qint64(sourceSize) - source);
    if (reversed) {
        first = std::max<qint64>(first, qint64(target) + count - targetSize);
        last = std::min<qint64>(last, qint64(target) + count);
    } else {
        first = std::max<qint64>(first, -qint64(target));
        last = std::min<qint64>(last, qint64(targetSize) - target);
    }
    if (last <= first)
        return {};
    return {int(first), int(last)};
}

// The source itself, or a deep copy when it shares its pixels with the destination about to be written
// (a routine then reads the picture as it was before the call). The destination must be detached first.
inline QImage SeparateSource(const QImage& source, const QImage& destination)
{
    if (!source.isNull() && source.constBits() == destination.constBits())
        return source.copy();
    return source;
}

// 32-bit pixels move as whole words 0x00RRGGBB, the fourth byte kept by a mask; 3-byte pixels move channel by
// channel. Either form is what the vectoriser handles well for its pixel size.
ZOETRIX_PIXEL_INLINE uint32_t Load32(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

ZOETRIX_PIXEL_INLINE void Store32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

ZOETRIX_PIXEL_INLINE uint32_t LoadWord(const uint8_t* row, qsizetype x) { return Load32(row + 4 * x) & 0xFFFFFFu; }

ZOETRIX_PIXEL_INLINE void StoreWord(uint8_t* row, qsizetype x, uint32_t color)
{
    Store32(row + 4 * x, (Load32(row + 4 * x) & 0xFF000000u) | color);
}

struct Bgr {
    uint8_t b, g, r;
};

template <int Bytes>
ZOETRIX_PIXEL_INLINE Bgr LoadBgr(const uint8_t* row, qsizetype x)
{
    return {row[Bytes * x], row[Bytes * x + 1], row[Bytes * x + 2]};
}

template <int Bytes>
ZOETRIX_PIXEL_INLINE void StoreBgr(uint8_t* row, qsizetype x, Bgr c)
{
    row[Bytes * x] = c.b;
    row[Bytes * x + 1] = c.g;
    row[Bytes * x + 2] = c.r;
    if constexpr (Bytes == 4)
        row[Bytes * x + 3] = row[Bytes * x + 3];
}

// Masks of the channel bytes of 3-byte pixels: kPhase.mask[c][k] is 0xFF where k % 3 == c.
constexpr int kPhaseBytes = 3 * 512;
struct PhaseMasks {
    uint8_t mask[3][kPhaseBytes];
};
constexpr PhaseMasks MakePhaseMasks()
{
    PhaseMasks m{};
    for (int k = 0; k < kPhaseBytes; ++k)
        m.mask[k % 3][k] = 0xFF;
    return m;
}
alignas(64) inline constexpr PhaseMasks kPhase = MakePhaseMasks();

// d := the n 3-byte pixels of s in reverse order (d and s apart). Read backwards, the bytes of s come in
// reverse pixel order with red first; byte k of d is the reversed stream's byte k - 2, k or k + 2 by its
// channel. The first and last pixel go alone, so that no read leaves s.
ZOETRIX_PIXEL_INLINE void ReverseBgr(uint8_t* __restrict d, const uint8_t* __restrict s, int n)
{
    if (n <= 0)
        return;
    if (n <= 2) {
        const Bgr first = LoadBgr<3>(s, 0), last = LoadBgr<3>(s, n - 1);
        StoreBgr<3>(d, 0, last);
        StoreBgr<3>(d, n - 1, first);
        return;
    }
    StoreBgr<3>(d, 0, LoadBgr<3>(s, n - 1));
    StoreBgr<3>(d, n - 1, LoadBgr<3>(s, 0));
    const uint8_t* e = s + qsizetype(n) * 3 - 1;
    const qsizetype end = qsizetype(n) * 3 - 3;
    for (qsizetype k0 = 3; k0 < end; k0 += kPhaseBytes) {
        const qsizetype m = std::min<qsizetype>(kPhaseBytes, end - k0);
        const uint8_t* r = e - k0;  // r[-j] is the reversed stream's byte k0 + j
        uint8_t* o = d + k0;
        for (qsizetype j = 0; j < m; ++j)
            o[j] = uint8_t((kPhase.mask[0][j] & r[-j - 2]) | (kPhase.mask[1][j] & r[-j]) |
                           (kPhase.mask[2][j] & r[-j + 2]));
    }
}

// n 32-bit pixels from staged into out, leaving out's fourth bytes as they are.
ZOETRIX_PIXEL_INLINE void Keep4thMerge(uint8_t* __restrict out, const uint8_t* __restrict staged, qsizetype n)
{
    for (qsizetype p = 0; p < n; ++p)
        StoreWord(out, p, LoadWord(staged, p));
}

// n bytes from s to d for a destination not read again soon: the stores go past the caches, so the
// destination's lines are neither read in first nor push out what the caller still works on.
inline void StreamCopy(uint8_t* __restrict d, const uint8_t* __restrict s, qsizetype n)
{
#if defined(__SSE2__)
    const qsizetype head = std::min<qsizetype>(n, qsizetype(-reinterpret_cast<uintptr_t>(d) & 15));
    std::memcpy(d, s, size_t(head));
    qsizetype i = head;
    for (; i + 64 <= n; i += 64) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 16));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 32));
        const __m128i e = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 48));
        _mm_stream_si128(reinterpret_cast<__m128i*>(d + i), a);
        _mm_stream_si128(reinterpret_cast<__m128i*>(d + i + 16), b);
        _mm_stream_si128(reinterpret_cast<__m128i*>(d + i + 32), c);
        _mm_stream_si128(reinterpret_cast<__m128i*>(d + i + 48), e);
    }
    std::memcpy(d + i, s + i, size_t(n - i));
    _mm_sfence();
#else
    std::memcpy(d, s, size_t(n));
#endif
}

}  // namespace image_rows
