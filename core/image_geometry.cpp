// The left-right mirror and the 90-degree rotation, for 8-, 16-, 24- and 32-bit pictures.
#include "core/image_routines.h"

#include "core/image_rows.h"

#include <utility>

namespace {

int PixelBytes(const QImage& image)
{
    switch (image.depth()) {
    case 8:
    case 16:
    case 24:
    case 32:
        return image.depth() / 8;
    default:
        return 0;
    }
}

// d := s with its n pixels of B bytes in reverse order.
template <int B>
ZOETRIX_PIXEL_INLINE void ReverseCopy(uint8_t* __restrict d, const uint8_t* __restrict s, int n)
{
    if constexpr (B == 3) {
        image_rows::ReverseBgr(d, s, n);
    } else {
        for (int j = 0; j < n; ++j)
            std::memcpy(d + qsizetype(n - 1 - j) * B, s + qsizetype(j) * B, B);
    }
}

// Mirrors a row of w pixels in place: chunks from both ends trade places through two small buffers.
template <int B>
ZOETRIX_PIXEL_INLINE void MirrorRow(uint8_t* row, int w)
{
    constexpr int kChunk = 512;
    alignas(64) uint8_t left[kChunk * B * 2];  // also holds the middle
    alignas(64) uint8_t right[kChunk * B];
    int i = 0;
    for (; w - 2 * i >= 2 * kChunk; i += kChunk) {
        uint8_t* l = row + qsizetype(i) * B;
        uint8_t* r = row + qsizetype(w - i - kChunk) * B;
        std::memcpy(left, l, kChunk * B);
        std::memcpy(right, r, kChunk * B);
        ReverseCopy<B>(l, right, kChunk);
        ReverseCopy<B>(r, left, kChunk);
    }
    const int middle = w - 2 * i;  // fewer than 2 x kChunk
    std::memcpy(left, row + qsizetype(i) * B, size_t(middle) * B);
    ReverseCopy<B>(row + qsizetype(i) * B, left, middle);
}

ZOETRIX_PIXEL_CLONES
void MirrorRows(int bytes, QImage& picture)
{
    const int w = picture.width();
    for (int y = 0; y < picture.height(); ++y) {
        uint8_t* row = picture.scanLine(y);
        switch (bytes) {
        case 1:
            MirrorRow<1>(row, w);
            break;
        case 2:
            MirrorRow<2>(row, w);
            break;
        case 3:
            MirrorRow<3>(row, w);
            break;
        default:
            MirrorRow<4>(row, w);
            break;
        }
    }
}

// Destination row r, column c := source row H - 1 - c, column r; walked in square tiles so that both
// pictures are read and written within a few cache lines at a time.
template <int B>
ZOETRIX_PIXEL_INLINE void RotateTiles(QImage& destination, const QImage& source)
{
    const int w = source.width(), h = source.height();
    const uint8_t* sBits = source.constBits();
    const qsizetype sStride = source.bytesPerLine();
    uint8_t* dBits = destination.bits();
    const qsizetype dStride = destination.bytesPerLine();
    constexpr int kTile = 64;
    for (int r0 = 0; r0 < w; r0 += kTile) {
        const int r1 = std::min(w, r0 + kTile);
        for (int c0 = 0; c0 < h; c0 += kTile) {
            const int c1 = std::min(h, c0 + kTile);
            for (int r = r0; r < r1; ++r) {
                uint8_t* d = dBits + qsizetype(r) * dStride;
                const uint8_t* s = sBits + qsizetype(r) * B + qsizetype(h - 1) * sStride;
                int c = c0;
                if constexpr (B == 3) {
                    // A 3-byte pixel moves as a 4-byte word; the extra byte lands on the next pixel, which is
                    // written after it. The last column and the last row go byte by byte, so nothing leaves
                    // either picture.
                    if (r < w - 1) {
                        for (const int end = std::min(c1, h - 1); c < end; ++c)
                            image_rows::Store32(d + qsizetype(c) * 3, image_rows::Load32(s - qsizetype(c) * sStride));
                    }
                }
                for (; c < c1; ++c)
                    std::memcpy(d + qsizetype(c) * B, s - qsizetype(c) * sStride, B);
            }
        }
    }
}

ZOETRIX_PIXEL_CLONES
void RotateRows(int bytes, QImage& destination, const QImage& source)
{
    switch (bytes) {
    case 1:
        return RotateTiles<1>(destination, source);
    case 2:
        return RotateTiles<2>(destination, source);
    case 3:
        return RotateTiles<3>(destination, source);
    default:
        return RotateTiles<4>(destination, source);
    }
}

}  // namespace

bool FlipHorizontal(QImage& picture)
{
    const int bytes = PixelBytes(picture);
    if (bytes == 0)
        return false;
    MirrorRows(bytes, picture);
    return true;
}

bool Rotate90(const QImage& source, QImage& destination)
{
    const int bytes = PixelBytes(source);
    if (bytes == 0)
        return false;
    // Holding the source keeps its pixels readable when the destination is the source itself.
    const QImage held = source;
    const QSize turned(held.height(), held.width());
    if (destination.size() != turned || destination.format() != held.format())
        destination = QImage(turned, held.format());
    if (destination.isNull())
        return false;
    if (held.depth() <= 8)
        destination.setColorTable(held.colorTable());
    destination.bits();
    RotateRows(bytes, destination, held);
    return true;
}
