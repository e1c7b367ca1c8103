/*
 * Turns the 768 x 512 base picture of an image pack into BGR pixels. The decoder checks signature
 * and length first, converts the luma and chroma rows through tables built on the first call that
 * gets that far, then turns the result upright if the pack asks for it. The output picture is
 * assigned only on success, so a failure leaves the caller's image as it was.
 */
#include "core/photocd_codec.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace imagecodec {
namespace {

constexpr int kWidth = 768, kHeight = 512;
constexpr qint64 kBaseOffset = 96 * 2048;
// One luma byte per pixel plus a quarter each of Cb and Cr: 768 * 512 * 3 / 2 = 589824 bytes.
constexpr qint64 kBaseBytes = qint64(kWidth) * kHeight * 3 / 2;
constexpr int kOrientation = 0x0E02;

// Photo YCC to RGB, in 16.16 fixed point: luma scaled by 1.3584, chroma centred on 156 and 137.
struct YccTables {
    std::array<int, 256> luma, redFromCr, greenFromCb, greenFromCr, blueFromCb;
    YccTables()
    {
        auto fixed = [](double v) { return int(std::lround(v * 65536.0)); };
        for (int i = 0; i < 256; ++i) {
            luma[i] = fixed(1.3584 * i);
            redFromCr[i] = fixed(1.8215 * (i - 137));
            greenFromCb[i] = fixed(-0.194 * 2.2179 * (i - 156));
            greenFromCr[i] = fixed(-0.509 * 1.8215 * (i - 137));
            blueFromCb[i] = fixed(2.2179 * (i - 156));
        }
    }
};

uchar Clamp(int fixed)
{
    // Adding half of 65536 rounds to nearest. The clamp is needed because bright luma overshoots:
    // 255 * 1.3584 is about 346 and becomes 255.
    return uchar(std::clamp((fixed + 32768) >> 16, 0, 255));
}

}  // namespace

Result DecodePhotoCd(const QByteArray& data, QImage& out)
{
    // On data shorter than this offset mid() returns an empty array, so the comparison fails
    // without reading past the end.
    if (data.mid(0x800, 7) != "PCD_IPI")
        return Result::Failure("This is not a Photo CD image file.");
    // This also covers the later read of the orientation byte, which lies before the base picture.
    if (data.size() < kBaseOffset + kBaseBytes)
        return Result::Failure(DamagedText("Photo CD"));
    static const YccTables t;
    const auto* p = reinterpret_cast<const uchar*>(data.constData());

    QImage base(kWidth, kHeight, QImage::Format_BGR888);
    if (base.isNull())
        return Result::Failure(DamagedText("Photo CD"));
    // Each pair of rows is stored as two luma rows, then one row each of half-width Cb and Cr.
    const uchar* pair = p + kBaseOffset;
    // A pair takes 2 * 768 + 384 + 384 = 2304 bytes, and 256 pairs use up kBaseBytes exactly.
    for (int y = 0; y < kHeight; y += 2, pair += kWidth * 3) {
        const uchar* cb = pair + 2 * kWidth;
        const uchar* cr = cb + kWidth / 2;
        for (int row = 0; row < 2; ++row) {
            const uchar* luma = pair + row * kWidth;
            uchar* target = base.scanLine(y + row);
            for (int x = 0; x < kWidth; ++x) {
                // Each chroma sample serves a 2 x 2 block: columns 0 and 1 of both rows read cb[0]
                // and cr[0].
                const int l = t.luma[luma[x]], b = cb[x / 2], r = cr[x / 2];
                target[3 * x] = Clamp(l + t.blueFromCb[b]);
                target[3 * x + 1] = Clamp(l + t.greenFromCb[b] + t.greenFromCr[r]);
                target[3 * x + 2] = Clamp(l + t.redFromCr[r]);
            }
        }
    }

    const int orientation = p[kOrientation] & 0x03;
    if (orientation != 1 && orientation != 3) {
        out = std::move(base);
        return Result::Success();
    }
    // 1: the picture stands when turned a quarter counter-clockwise; 3: clockwise.
    QImage upright(kHeight, kWidth, QImage::Format_BGR888);
    if (upright.isNull())
        return Result::Failure(DamagedText("Photo CD"));
    for (int r = 0; r < kWidth; ++r) {
        uchar* target = upright.scanLine(r);
        // For orientation 1 output row 0 is source column 767, read from the top down; for 3 it is
        // column 0, read from the bottom up.
        const int sourceX = orientation == 1 ? kWidth - 1 - r : r;
        for (int c = 0; c < kHeight; ++c) {
            const int sourceY = orientation == 1 ? c : kHeight - 1 - c;
            const uchar* source = base.constScanLine(sourceY) + 3 * sourceX;
            target[3 * c] = source[0];
            target[3 * c + 1] = source[1];
            target[3 * c + 2] = source[2];
        }
    }
    out = std::move(upright);
    return Result::Success();
}

}  // namespace imagecodec
