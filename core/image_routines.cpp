// Block copies between composed pictures and capture buffers, the exposure warning, the chroma key,
// pasting, filling and the 32-bit bitmap conversions.
#include "core/image_routines.h"

#include "core/image_rows.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

quint8 SafeColorWarningMode = 0;

namespace {

using image_rows::Bgr;
using image_rows::ClipSpan;
using image_rows::ColorBytes;
using image_rows::LoadBgr;
using image_rows::LoadWord;
using image_rows::Span;
using image_rows::StoreBgr;
using image_rows::StoreWord;

// n pixels from s (S bytes each) to d (D bytes each); a 4-byte destination keeps its fourth bytes.
template <int S, int D>
ZOETRIX_PIXEL_INLINE void CopyPixels(uint8_t* __restrict d, const uint8_t* __restrict s, int n)
{
    if constexpr (S == 3 && D == 3) {
        std::memcpy(d, s, size_t(n) * 3);
    } else if constexpr (S == 4 && D == 4) {
        for (int p = 0; p < n; ++p)
            StoreWord(d, p, LoadWord(s, p));
    } else {
        for (int p = 0; p < n; ++p)
            StoreBgr<D>(d, p, LoadBgr<S>(s, p));
    }
}

// As CopyPixels with the pixel order reversed: source pixel p lands on destination pixel n - 1 - p.
template <int S, int D>
ZOETRIX_PIXEL_INLINE void CopyPixelsReversed(uint8_t* __restrict d, const uint8_t* __restrict s, int n)
{
    if constexpr (S == 3 && D == 3) {
        image_rows::ReverseBgr(d, s, n);
    } else if constexpr (S == 4 && D == 4) {
        for (int p = 0; p < n; ++p)
            StoreWord(d, p, LoadWord(s, n - 1 - p));
    } else {
        for (int p = 0; p < n; ++p)
            StoreBgr<D>(d, p, LoadBgr<S>(s, n - 1 - p));
    }
}

// Exposure warning: the pixel is under (shown blue: red 50, green 50, blue 250) or over (shown red: 250, 50,
// 50) the limits of the mode, tested without the division: broadcast L := (299 R + 587 G + 114 B) div 1000
// is below 16 or above 235 exactly when the sum is below 16000 or at least 236000; still cameras
// L := (R + G + B) div 3 is below 5 or above 252 exactly when the sum is below 15 or at least 759.
template <int Mode>
ZOETRIX_PIXEL_INLINE void Exposure(uint32_t r, uint32_t g, uint32_t b, bool& under, bool& over)
{
    if constexpr (Mode == 1) {
        const uint32_t sum = r * 299 + g * 587 + b * 114;
        under = sum < 16000;
        over = sum >= 236000;
    } else {
        const uint32_t sum = r + g + b;
        under = sum < 15;
        over = sum >= 759;
    }
}

// The broadcast test in 16-bit lanes for 3-byte pixels: sum div 4 (exact, below 65536) against 4000 and 59000.
ZOETRIX_PIXEL_INLINE void Broadcast16(uint16_t r, uint16_t g, uint16_t b, bool& under, bool& over)
{
    const uint16_t quarter = uint16_t(uint16_t(74 * r + 146 * g + 28 * b) + (uint16_t(3 * r + 3 * g + 2 * b) >> 2));
    under = quarter < 4000;
    over = quarter >= 59000;
}

#if defined(__x86_64__) && defined(__GNUC__)
#define ZOETRIX_WARN_VECTORS 1
// The warning of 3-byte pixels, 16 at a time (one 48-byte group per 128-bit lane; the AVX2 form takes two
// groups a vector). Each pixel's bytes are shuffled into two 16-bit lanes, (blue, green) and (red, 0), whose
// multiply-adds give the broadcast sum div 8 exactly: sum = 8 (37 R + 73 G + 14 B) + (3 R + 3 G + 2 B), so
// it is below 16000 or at least 236000 exactly when sum div 8 is below 2000 or at least 29500 (and still
// cameras add the three bytes). A group with no pixel outside the limits is stored as it came. Returns the
// pixels done.
namespace warn3 {

struct Tables {
    // pairs[h][y][k]: for the pixels 8 h .. 8 h + 7, the bytes of the group's 16-byte part k that go into
    // the lanes (blue, green) (y = 0) or (red, 0) (y = 1); 0x80 leaves a zero.
    alignas(16) uint8_t pairs[2][2][3][16];
    alignas(16) uint8_t spread[3][16];  // the pixel of each byte of part k
    alignas(16) uint8_t under[3][16];   // the colours painted, byte by byte of each part
    alignas(16) uint8_t over[3][16];
};
constexpr Tables MakeTables()
{
    Tables t{};
    constexpr uint8_t kUnder[3] = {250, 50, 50}, kOver[3] = {50, 50, 250};  // blue, green, red
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < 16; ++i) {
            for (int h = 0; h < 2; ++h) {
                const int pixel = 8 * h + i / 2;
                const int byteOf[2] = {3 * pixel + (i & 1), i & 1 ? -1 : 3 * pixel + 2};
                for (int y = 0; y < 2; ++y) {
                    const int at = byteOf[y] - 16 * k;
                    t.pairs[h][y][k][i] = byteOf[y] >= 0 && at >= 0 && at < 16 ? uint8_t(at) : 0x80;
                }
            }
            t.spread[k][i] = uint8_t((16 * k + i) / 3);
            t.under[k][i] = kUnder[(16 * k + i) % 3];
            t.over[k][i] = kOver[(16 * k + i) % 3];
        }
    return t;
}
alignas(64) inline constexpr Tables kTables = MakeTables();

#define ZOETRIX_SSSE3 __attribute__((target("ssse3")))
#define ZOETRIX_AVX2 __attribute__((target("avx2")))

// The SSSE3 and AVX2 forms share one body over these few operations.
struct V128 {
    using T = __m128i;
    static constexpr int kGroups = 1;
    ZOETRIX_SSSE3 static T Table(const uint8_t* t) { return _mm_load_si128(reinterpret_cast<const T*>(t)); }
    ZOETRIX_SSSE3 static T Load(const uint8_t* s, int k) { return _mm_loadu_si128(reinterpret_cast<const T*>(s + 16 * k)); }
    ZOETRIX_SSSE3 static void Store(uint8_t* d, int k, T v) { _mm_storeu_si128(reinterpret_cast<T*>(d + 16 * k), v); }
    ZOETRIX_SSSE3 static T Shuffle(T v, T m) { return _mm_shuffle_epi8(v, m); }
    ZOETRIX_SSSE3 static T Or(T a, T b) { return _mm_or_si128(a, b); }
    ZOETRIX_SSSE3 static T And(T a, T b) { return _mm_and_si128(a, b); }
    ZOETRIX_SSSE3 static T AndNot(T a, T b) { return _mm_andnot_si128(a, b); }
    ZOETRIX_SSSE3 static T Words(int v) { return _mm_set1_epi16(short(v)); }
    ZOETRIX_SSSE3 static T MulAdd(T bytes, T weights) { return _mm_maddubs_epi16(bytes, weights); }
    ZOETRIX_SSSE3 static T Add(T a, T b) { return _mm_add_epi16(a, b); }
    ZOETRIX_SSSE3 static T Shift3(T a) { return _mm_srli_epi16(a, 3); }
    ZOETRIX_SSSE3 static T Greater(T a, T b) { return _mm_cmpgt_epi16(a, b); }
    ZOETRIX_SSSE3 static T Pack(T low, T high) { return _mm_packs_epi16(low, high); }
    ZOETRIX_SSSE3 static bool None(T v) { return _mm_movemask_epi8(v) == 0; }
};

struct V256 {
    using T = __m256i;
    static constexpr int kGroups = 2;
    ZOETRIX_AVX2 static T Table(const uint8_t* t)
    {
        return _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(t)));
    }
    // Part k of the first group in the low lane, of the second (48 bytes on) in the high lane.
    ZOETRIX_AVX2 static T Load(const uint8_t* s, int k)
    {
        return _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(s + 48 + 16 * k),
                                   reinterpret_cast<const __m128i*>(s + 16 * k));
    }
    ZOETRIX_AVX2 static void Store(uint8_t* d, int k, T v)
    {
        _mm256_storeu2_m128i(reinterpret_cast<__m128i*>(d + 48 + 16 * k), reinterpret_cast<__m128i*>(d + 16 * k), v);
    }
    ZOETRIX_AVX2 static T Shuffle(T v, T m) { return _mm256_shuffle_epi8(v, m); }
    ZOETRIX_AVX2 static T Or(T a, T b) { return _mm256_or_si256(a, b); }
    ZOETRIX_AVX2 static T And(T a, T b) { return _mm256_and_si256(a, b); }
    ZOETRIX_AVX2 static T AndNot(T a, T b) { return _mm256_andnot_si256(a, b); }
    ZOETRIX_AVX2 static T Words(int v) { return _mm256_set1_epi16(short(v)); }
    ZOETRIX_AVX2 static T MulAdd(T bytes, T weights) { return _mm256_maddubs_epi16(bytes, weights); }
    ZOETRIX_AVX2 static T Add(T a, T b) { return _mm256_add_epi16(a, b); }
    ZOETRIX_AVX2 static T Shift3(T a) { return _mm256_srli_epi16(a, 3); }
    ZOETRIX_AVX2 static T Greater(T a, T b) { return _mm256_cmpgt_epi16(a, b); }
    // Lane by lane, as the groups lie, so each lane's pixels stay in order.
    ZOETRIX_AVX2 static T Pack(T low, T high) { return _mm256_packs_epi16(low, high); }
    ZOETRIX_AVX2 static bool None(T v) { return _mm256_movemask_epi8(v) == 0; }
};

// Built only inlined into the functions of V's instructions below, so no vector crosses a call.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
template <class V, int Mode>
[[gnu::always_inline]] inline int Pixels(uint8_t* __restrict d, const uint8_t* __restrict s, int n)
{
    using T = typename V::T;
    constexpr int kStep = 16 * V::kGroups;
    const Tables& t = kTables;
    // Per lane pair: (blue, green) and (red, 0) weights of the level, and of the broadcast rest 3 R + 3 G + 2 B.
    const T levelBg = V::Words(Mode == 1 ? 73 << 8 | 14 : 1 << 8 | 1), levelR = V::Words(Mode == 1 ? 37 : 1);
    const T restBg = V::Words(3 << 8 | 2), restR = V::Words(3);
    // Signed compares: every level is below 32768. Most groups are decided by the broadcast level without its
    // rest (3 R + 3 G + 2 B) div 8, which adds 0 to 255: no pixel of the group is under when none is below
    // 2000 without it, nor over when none is above 29499 - 255.
    const T underLimit = V::Words(Mode == 1 ? 2000 : 15), overLimit = V::Words(Mode == 1 ? 29499 : 758);
    const T nearOverLimit = V::Words(Mode == 1 ? 29499 - 255 : 758);
    int p = 0;
    for (; n - p >= kStep; p += kStep) {
        const uint8_t* from = s + qsizetype(p) * 3;
        uint8_t* to = d + qsizetype(p) * 3;
        const T part[3] = {V::Load(from, 0), V::Load(from, 1), V::Load(from, 2)};
        T bg[2], r[2], level[2];
        for (int h = 0; h < 2; ++h) {
            // Pixels 0-7 lie in parts 0 and 1, pixels 8-15 in parts 1 and 2.
            bg[h] = V::Or(V::Shuffle(part[h], V::Table(t.pairs[h][0][h])),
                          V::Shuffle(part[h + 1], V::Table(t.pairs[h][0][h + 1])));
            r[h] = V::Or(V::Shuffle(part[h], V::Table(t.pairs[h][1][h])),
                         V::Shuffle(part[h + 1], V::Table(t.pairs[h][1][h + 1])));
            level[h] = V::Add(V::MulAdd(bg[h], levelBg), V::MulAdd(r[h], levelR));
        }
        T u = V::Pack(V::Greater(underLimit, level[0]), V::Greater(underLimit, level[1]));
        T o = V::Pack(V::Greater(level[0], nearOverLimit), V::Greater(level[1], nearOverLimit));
        if (V::None(V::Or(u, o))) {
            for (int k = 0; k < 3; ++k)
                V::Store(to, k, part[k]);
            continue;
        }
        if constexpr (Mode == 1) {
            for (int h = 0; h < 2; ++h)
                level[h] = V::Add(level[h], V::Shift3(V::Add(V::MulAdd(bg[h], restBg), V::MulAdd(r[h], restR))));
            u = V::Pack(V::Greater(underLimit, level[0]), V::Greater(underLimit, level[1]));
            o = V::Pack(V::Greater(level[0], overLimit), V::Greater(level[1], overLimit));
        }
        for (int k = 0; k < 3; ++k) {
            const T spread = V::Table(t.spread[k]);
            const T uk = V::Shuffle(u, spread), ok = V::Shuffle(o, spread);
            const T kept = V::AndNot(V::Or(uk, ok), part[k]);
            V::Store(to, k, V::Or(kept, V::Or(V::And(uk, V::Table(t.under[k])), V::And(ok, V::Table(t.over[k])))));
        }
    }
    return p;
}
#pragma GCC diagnostic pop

template <int Mode>
ZOETRIX_SSSE3 __attribute__((noinline)) int PixelsSsse3(uint8_t* __restrict d, const uint8_t* __restrict s, int n)
{
    return Pixels<V128, Mode>(d, s, n);
}

template <int Mode>
ZOETRIX_AVX2 __attribute__((noinline)) int PixelsAvx2(uint8_t* __restrict d, const uint8_t* __restrict s, int n)
{
    return Pixels<V256, Mode>(d, s, n);
}

template <int Mode>
inline int Vectors(uint8_t* __restrict d, const uint8_t* __restrict s, int n)
{
    static const int level = __builtin_cpu_supports("avx2") ? 2 : __builtin_cpu_supports("ssse3") ? 1 : 0;
    if (level == 2)
        return PixelsAvx2<Mode>(d, s, n);
    if (level == 1)
        return PixelsSsse3<Mode>(d, s, n);
    return 0;
}

}  // namespace warn3
#endif

template <int S, int D, int Mode>
ZOETRIX_PIXEL_INLINE void WarnPixels(uint8_t* __restrict d, const uint8_t* __restrict s, int n)
{
    if constexpr (S == 4 && D == 4) {
        constexpr uint32_t kBlue = 50u << 16 | 50u << 8 | 250u;
        constexpr uint32_t kRed = 250u << 16 | 50u << 8 | 50u;
        for (int p = 0; p < n; ++p) {
            const uint32_t color = LoadWord(s, p);
            bool under, over;
            Exposure<Mode>(color >> 16, (color >> 8) & 0xFF, color & 0xFF, under, over);
            StoreWord(d, p, under ? kBlue : over ? kRed : color);
        }
    } else {
        int p = 0;
#ifdef ZOETRIX_WARN_VECTORS
        if constexpr (S == 3 && D == 3)
            p = warn3::Vectors<Mode>(d, s, n);
#endif
        for (; p < n; ++p) {
            const Bgr c = LoadBgr<S>(s, p);
            bool under, over;
            if constexpr (Mode == 1)
                Broadcast16(c.r, c.g, c.b, under, over);
            else
                Exposure<Mode>(c.r, c.g, c.b, under, over);
            StoreBgr<D>(d, p,
                        {uint8_t(under ? 250 : over ? 50 : c.b), uint8_t(under || over ? 50 : c.g),
                         uint8_t(under ? 50 : over ? 250 : c.r)});
        }
    }
}

enum class Turn { None, Mirror, Flip, Rotate180 };

struct Block {
    int rows, columns;
    int sourceX, sourceY;            // top-left of the block in the source
    int destinationX, destinationY;  // top-left of its rectangle in the destination
};

template <int S, int D, Turn T, int Warn>
ZOETRIX_PIXEL_INLINE void CopyBlock(QImage& destination, const QImage& source, const Block& b)
{
    constexpr bool mirror = T == Turn::Mirror || T == Turn::Rotate180;
    constexpr bool flip = T == Turn::Flip || T == Turn::Rotate180;
    const Span rows = ClipSpan(b.rows, b.sourceY, source.height(), b.destinationY, destination.height(), flip);
    const Span cols = ClipSpan(b.columns, b.sourceX, source.width(), b.destinationX, destination.width(), mirror);
    if (rows.empty() || cols.empty())
        return;
    const int n = cols.last - cols.first;
    // Leftmost destination column written: that of block column first, or (mirrored) of block column last - 1.
    const int dx = mirror ? b.destinationX + b.columns - cols.last : b.destinationX + cols.first;
    for (int i = rows.first; i < rows.last; ++i) {
        const uint8_t* s = source.constScanLine(b.sourceY + i) + qsizetype(b.sourceX + cols.first) * S;
        const int dy = flip ? b.destinationY + b.rows - 1 - i : b.destinationY + i;
        uint8_t* d = destination.scanLine(dy) + qsizetype(dx) * D;
        if constexpr (mirror)
            CopyPixelsReversed<S, D>(d, s, n);
        else if constexpr (Warn == 0)
            CopyPixels<S, D>(d, s, n);
        else
            WarnPixels<S, D, Warn>(d, s, n);
    }
}

template <int S, int D>
ZOETRIX_PIXEL_INLINE void CopyBlock(Turn turn, int warn, QImage& destination, const QImage& source,
                                    const Block& b)
{
    switch (turn) {
    case Turn::None:
        if (warn == 1)
            return CopyBlock<S, D, Turn::None, 1>(destination, source, b);
        if (warn == 2)
            return CopyBlock<S, D, Turn::None, 2>(destination, source, b);
        return CopyBlock<S, D, Turn::None, 0>(destination, source, b);
    case Turn::Mirror:
        return CopyBlock<S, D, Turn::Mirror, 0>(destination, source, b);
    case Turn::Flip:
        return CopyBlock<S, D, Turn::Flip, 0>(destination, source, b);
    case Turn::Rotate180:
        return CopyBlock<S, D, Turn::Rotate180, 0>(destination, source, b);
    }
}

ZOETRIX_PIXEL_CLONES
void CopyBlockRows(int s, int d, Turn turn, int warn, QImage& destination, const QImage& source, const Block& b)
{
    if (s == 3 && d == 3)
        CopyBlock<3, 3>(turn, warn, destination, source, b);
    else if (s == 3)
        CopyBlock<3, 4>(turn, warn, destination, source, b);
    else if (d == 3)
        CopyBlock<4, 3>(turn, warn, destination, source, b);
    else
        CopyBlock<4, 4>(turn, warn, destination, source, b);
}

bool Copy(Turn turn, int warn, QImage& destination, const QImage& source, const Block& block)
{
    const int s = ColorBytes(source), d = ColorBytes(destination);
    if (s == 0 || d == 0)
        return false;
    destination.bits();
    const QImage separate = image_rows::SeparateSource(source, destination);
    CopyBlockRows(s, d, turn, warn, destination, separate, block);
    return true;
}

bool CopyFromCapture(Turn turn, int warn, QImage& destination, const QImage& source, int destinationColumn,
                     int rows, int columns, int sourceY, int sourceX, int destinationRow)
{
    return Copy(turn, warn, destination, source, {rows, columns, sourceX, sourceY, destinationColumn, destinationRow});
}

// Chroma key ----------------------------------------------------------------------------------------------

// Per channel (blue, green, red) the keyed values are low .. low + span; a value v lies there exactly when
// uint8(v - low) <= span.
struct KeyRange {
    uint8_t low[3];
    uint8_t span[3];
};

ZOETRIX_PIXEL_INLINE bool Keyed(const KeyRange& k, uint8_t b, uint8_t g, uint8_t r)
{
    return (uint8_t(b - k.low[0]) <= k.span[0]) & (uint8_t(g - k.low[1]) <= k.span[1]) &
           (uint8_t(r - k.low[2]) <= k.span[2]);
}

// d must not overlap background (nullptr when Black).
template <int L, int D, bool Black>
ZOETRIX_PIXEL_INLINE void KeyPixels(uint8_t* __restrict d, const uint8_t* __restrict live,
                                    const uint8_t* __restrict background, int n, const KeyRange& k)
{
    if constexpr (L == 4 && D == 4) {
        for (int p = 0; p < n; ++p) {
            const uint32_t color = LoadWord(live, p);
            const bool keyed = Keyed(k, uint8_t(color), uint8_t(color >> 8), uint8_t(color >> 16));
            const uint32_t fill = Black ? 0u : LoadWord(background, p);
            StoreWord(d, p, keyed ? fill : color);
        }
    } else {
        for (int p = 0; p < n; ++p) {
            const Bgr c = LoadBgr<L>(live, p);
            const uint8_t mask = uint8_t(-int(Keyed(k, c.b, c.g, c.r)));
            const Bgr fill = Black ? Bgr{0, 0, 0} : LoadBgr<D>(background, p);
            StoreBgr<D>(d, p,
                        {uint8_t((mask & fill.b) | (~mask & c.b)), uint8_t((mask & fill.g) | (~mask & c.g)),
                         uint8_t((mask & fill.r) | (~mask & c.r))});
        }
    }
}

// The key range repeated byte by byte along a stream of 3-byte pixels.
struct KeyStream {
    alignas(64) uint8_t low[image_rows::kPhaseBytes];
    alignas(64) uint8_t span[image_rows::kPhaseBytes];
};

ZOETRIX_PIXEL_INLINE void FillKeyStream(KeyStream& s, const KeyRange& k)
{
    for (int j = 0; j < image_rows::kPhaseBytes; ++j) {
        s.low[j] = k.low[j % 3];
        s.span[j] = k.span[j % 3];
    }
}

// 3-byte pixels keyed on the byte stream, chunk by chunk: each byte is tested against its channel's range,
// then every byte ANDs the three tests of its pixel (picked by the phase masks) and takes the fill or the
// live byte. d must not overlap background.
template <bool Black>
ZOETRIX_PIXEL_INLINE void KeyBytes3(uint8_t* __restrict d, const uint8_t* __restrict live,
                                    const uint8_t* __restrict background, int n, const KeyStream& k)
{
    constexpr qsizetype kChunk = image_rows::kPhaseBytes;
    // hit[j + 2] is byte j's test; the pads are read only under a zero phase mask.
    alignas(64) uint8_t hit[kChunk + 4];
    const auto& phase = image_rows::kPhase.mask;
    const qsizetype total = qsizetype(n) * 3;
    for (qsizetype at = 0; at < total; at += kChunk) {
        const qsizetype m = std::min(kChunk, total - at);
        const uint8_t* l = live + at;
        hit[0] = hit[1] = hit[m + 2] = hit[m + 3] = 0;
        for (qsizetype j = 0; j < m; ++j)
            hit[j + 2] = uint8_t(-int(uint8_t(l[j] - k.low[j]) <= k.span[j]));
        uint8_t* o = d + at;
        for (qsizetype j = 0; j < m; ++j) {
            const uint8_t* h = hit + j;  // h[2] is byte j's own test
            const uint8_t keyed = uint8_t((phase[0][j] & h[2] & h[3] & h[4]) | (phase[1][j] & h[1] & h[2] & h[3]) |
                                          (phase[2][j] & h[0] & h[1] & h[2]));
            const uint8_t fill = Black ? 0 : background[at + j];
            o[j] = uint8_t((keyed & fill) | (~keyed & l[j]));
        }
    }
}

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define ZOETRIX_KEY_AVX512 1
// KeyBytes3 with AVX-512: the per-byte tests of 21 pixels become one bit mask, and a pixel's three bits are
// ANDed and spread back over its bytes with shifts in a general register, so no test passes through memory
// (the staged tests of KeyBytes3 are read back across the stores still in flight, which stalls).
#define ZOETRIX_AVX512 __attribute__((target("avx512f,avx512bw")))
constexpr uint64_t kFirstBytes = 0x1249249249249249ull;  // bits 0, 3, ..., 60: each pixel's blue byte

// The bytes of v's first 21 pixels whose three channels all lie in range.
ZOETRIX_AVX512 inline __mmask64 KeyedBytes(__m512i v, __m512i low, __m512i span)
{
    const uint64_t hit = _mm512_cmple_epu8_mask(_mm512_sub_epi8(v, low), span);
    const uint64_t pixel = hit & (hit >> 1) & (hit >> 2) & kFirstBytes;
    return __mmask64(pixel | (pixel << 1) | (pixel << 2));
}

template <bool Black>
ZOETRIX_AVX512 __attribute__((noinline)) void KeyBytes3Avx512(uint8_t* __restrict d, const uint8_t* __restrict live,
                                                              const uint8_t* __restrict background, int n,
                                                              const KeyStream& k)
{
    constexpr qsizetype kStep = 63;  // 21 whole pixels of a 64-byte vector
    const __m512i low = _mm512_load_si512(k.low);
    const __m512i span = _mm512_load_si512(k.span);
    const qsizetype total = qsizetype(n) * 3;
    qsizetype at = 0;
    // Whole vectors while a full one fits; the 64th byte written is written again by the next step.
    for (; total - at >= 64; at += kStep) {
        const __m512i v = _mm512_loadu_si512(live + at);
        const __mmask64 keyed = KeyedBytes(v, low, span);
        const __m512i out = Black ? _mm512_maskz_mov_epi8(~keyed, v)
                                  : _mm512_mask_blend_epi8(keyed, v, _mm512_loadu_si512(background + at));
        _mm512_storeu_si512(d + at, out);
    }
    if (at < total) {
        const __mmask64 rest = (1ull << (total - at)) - 1;  // fewer than 64 bytes are left
        const __m512i v = _mm512_maskz_loadu_epi8(rest, live + at);
        const __mmask64 keyed = KeyedBytes(v, low, span);
        const __m512i out = Black ? _mm512_maskz_mov_epi8(~keyed, v)
                                  : _mm512_mask_blend_epi8(keyed, v, _mm512_maskz_loadu_epi8(rest, background + at));
        _mm512_mask_storeu_epi8(d + at, rest, out);
    }
}
#endif

template <int L, int D, bool Black>
ZOETRIX_PIXEL_INLINE void KeyBlock(const QImage& background, QImage& destination, const QImage& live,
                                   const KeyRange& key, const Block& b)
{
    const Span rows = ClipSpan(b.rows, b.sourceY, live.height(), b.destinationY, destination.height(), false);
    const Span cols = ClipSpan(b.columns, b.sourceX, live.width(), b.destinationX, destination.width(), false);
    if (rows.empty() || cols.empty())
        return;
    const int n = cols.last - cols.first;
    const qsizetype dOffset = qsizetype(b.destinationX + cols.first) * D;
    // A background that is the destination itself is keyed through a small buffer, chunk by chunk.
    const bool inPlace = !Black && background.constBits() == destination.constBits();
    KeyStream stream;
    if constexpr (L == 3 && D == 3)
        FillKeyStream(stream, key);
#ifdef ZOETRIX_KEY_AVX512
    static const bool wide = __builtin_cpu_supports("avx512bw");
#endif
    for (int i = rows.first; i < rows.last; ++i) {
        const uint8_t* l = live.constScanLine(b.sourceY + i) + qsizetype(b.sourceX + cols.first) * L;
        uint8_t* d = destination.scanLine(b.destinationY + i) + dOffset;
        const uint8_t* bg = Black ? nullptr : background.constScanLine(b.destinationY + i) + dOffset;
        if (!inPlace) {
            if constexpr (L == 3 && D == 3) {
#ifdef ZOETRIX_KEY_AVX512
                if (wide) {
                    KeyBytes3Avx512<Black>(d, l, bg, n, stream);
                    continue;
                }
#endif
                KeyBytes3<Black>(d, l, bg, n, stream);
            } else {
                KeyPixels<L, D, Black>(d, l, bg, n, key);
            }
            continue;
        }
        constexpr int kChunk = 1024;
        alignas(64) uint8_t staged[kChunk * D];
        for (int at = 0; at < n; at += kChunk) {
            const int m = std::min(kChunk, n - at);
            uint8_t* chunk = d + qsizetype(at) * D;
            std::memcpy(staged, chunk, size_t(m) * D);
            KeyPixels<L, D, Black>(chunk, l + qsizetype(at) * L, staged, m, key);
        }
    }
}

template <int L, int D>
ZOETRIX_PIXEL_INLINE void KeyBlock(bool black, const QImage& background, QImage& destination, const QImage& live,
                                   const KeyRange& key, const Block& b)
{
    if (black)
        KeyBlock<L, D, true>(background, destination, live, key, b);
    else
        KeyBlock<L, D, false>(background, destination, live, key, b);
}

ZOETRIX_PIXEL_CLONES
void KeyBlockRows(int l, int d, bool black, const QImage& background, QImage& destination, const QImage& live,
                  const KeyRange& key, const Block& b)
{
    if (l == 3 && d == 3)
        KeyBlock<3, 3>(black, background, destination, live, key, b);
    else if (l == 3)
        KeyBlock<3, 4>(black, background, destination, live, key, b);
    else if (d == 3)
        KeyBlock<4, 3>(black, background, destination, live, key, b);
    else
        KeyBlock<4, 4>(black, background, destination, live, key, b);
}

// The 32-bit bitmaps ----------------------------------------------------------------------------------

template <int S>
ZOETRIX_PIXEL_INLINE void OpaquePixels(uint8_t* __restrict d, const uint8_t* __restrict s, int n)
{
    for (int p = 0; p < n; ++p) {
        if constexpr (S == 4) {
            image_rows::Store32(d + 4 * p, 0xFF000000u | LoadWord(s, p));
        } else {
            const Bgr c = LoadBgr<3>(s, p);
            d[4 * p] = c.b;
            d[4 * p + 1] = c.g;
            d[4 * p + 2] = c.r;
            d[4 * p + 3] = 0xFF;
        }
    }
}

ZOETRIX_PIXEL_CLONES
void OpaqueRows(int s, QImage& bitmap32, const QImage& dib)
{
    for (int y = 0; y < dib.height(); ++y) {
        if (s == 3)
            OpaquePixels<3>(bitmap32.scanLine(y), dib.constScanLine(y), dib.width());
        else
            OpaquePixels<4>(bitmap32.scanLine(y), dib.constScanLine(y), dib.width());
    }
}

}  // namespace

bool CopyFromCaptureDIB(QImage& destination, const QImage& source, int destinationColumn, int rows, int columns,
                        int sourceY, int sourceX, int destinationRow)
{
    return CopyFromCapture(Turn::None, SafeColorWarningMode, destination, source, destinationColumn, rows, columns,
                           sourceY, sourceX, destinationRow);
}

bool CopyFromCaptureDIBMirrored(QImage& destination, const QImage& source, int destinationColumn, int rows,
                                int columns, int sourceY, int sourceX, int destinationRow)
{
    return CopyFromCapture(Turn::Mirror, 0, destination, source, destinationColumn, rows, columns, sourceY, sourceX,
                           destinationRow);
}

bool CopyFromCaptureDIBFlipped(QImage& destination, const QImage& source, int destinationColumn, int rows,
                               int columns, int sourceY, int sourceX, int destinationRow)
{
    return CopyFromCapture(Turn::Flip, 0, destination, source, destinationColumn, rows, columns, sourceY, sourceX,
                           destinationRow);
}

bool CopyFromCaptureDIBRotated180(QImage& destination, const QImage& source, int destinationColumn, int rows,
                                  int columns, int sourceY, int sourceX, int destinationRow)
{
    return CopyFromCapture(Turn::Rotate180, 0, destination, source, destinationColumn, rows, columns, sourceY,
                           sourceX, destinationRow);
}

bool CopyToCaptureDIB(const QImage& source, QImage& destination, int sourceColumn, int rows, int columns,
                      int destinationY, int destinationX, int sourceRow)
{
    return Copy(Turn::None, 0, destination, source,
                {rows, columns, sourceColumn, sourceRow, destinationX, destinationY});
}

bool ChromaKey(const QImage& background, QImage& destination, const QImage& live, bool black, int tolerance,
               quint32 keyColor, int rows, int columns, int sourceY, int sourceX, int destinationRow,
               int destinationColumn)
{
    const int l = ColorBytes(live), d = ColorBytes(destination);
    if (l == 0 || d == 0)
        return false;
    if (!black && (background.format() != destination.format() || background.size() != destination.size()))
        return false;
    const Block block{rows, columns, sourceX, sourceY, destinationColumn, destinationRow};
    destination.bits();
    const QImage separateLive = image_rows::SeparateSource(live, destination);
    if (tolerance < 0) {
        // Every range is empty: each pixel is the live pixel.
        CopyBlockRows(l, d, Turn::None, 0, destination, separateLive, block);
        return true;
    }
    const int channels[3] = {int(keyColor & 0xFF), int((keyColor >> 8) & 0xFF), int((keyColor >> 16) & 0xFF)};
    KeyRange key;
    for (int c = 0; c < 3; ++c) {
        const qint64 low = std::max<qint64>(0, qint64(channels[c]) - tolerance);
        const qint64 high = std::min<qint64>(255, qint64(channels[c]) + tolerance);
        key.low[c] = uint8_t(low);
        key.span[c] = uint8_t(high - low);
    }
    KeyBlockRows(l, d, black, background, destination, separateLive, key, block);
    return true;
}

bool PasteDIB(QImage& destination, const QImage& source, int column, int row)
{
    return Copy(Turn::None, 0, destination, source, {source.height(), source.width(), 0, 0, column, row});
}

bool FillDIB24(QImage& picture, quint32 color)
{
    const int bytes = ColorBytes(picture);
    if (bytes == 0)
        return false;
    const Bgr c{uint8_t(color), uint8_t(color >> 8), uint8_t(color >> 16)};
    const int w = picture.width();
    for (int y = 0; y < picture.height(); ++y) {
        uint8_t* d = picture.scanLine(y);
        if (y > 0) {
            // Every row as the first (a 32-bit row keeping its own fourth bytes).
            if (bytes == 3)
                std::memcpy(d, picture.constScanLine(0), size_t(w) * 3);
            else
                image_rows::Keep4thMerge(d, picture.constScanLine(0), w);
            continue;
        }
        for (int x = 0; x < w; ++x) {
            if (bytes == 3)
                StoreBgr<3>(d, x, c);
            else
                StoreBgr<4>(d, x, c);
        }
    }
    return true;
}

bool CopyBitmap32ToDIB(QImage& dib, const QImage& bitmap32)
{
    if (ColorBytes(dib) == 0 || ColorBytes(bitmap32) != 4 || dib.size() != bitmap32.size())
        return false;
    return Copy(Turn::None, 0, dib, bitmap32, {dib.height(), dib.width(), 0, 0, 0, 0});
}

bool CopyDIBToBitmap32(const QImage& dib, QImage& bitmap32)
{
    const int s = ColorBytes(dib);
    if (s == 0 || ColorBytes(bitmap32) != 4 || dib.size() != bitmap32.size())
        return false;
    bitmap32.bits();
    OpaqueRows(s, bitmap32, image_rows::SeparateSource(dib, bitmap32));
    return true;
}
