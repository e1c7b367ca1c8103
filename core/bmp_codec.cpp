/*
 * Reads and writes bitmap files held wholly in memory. DecodeBmp checks the headers, finds the
 * masks or the palette, then turns each file row into a blue-green-red picture row; run-length
 * data first passes through DecodeRle, which yields one palette index per pixel. EncodeBmp writes
 * a fixed 54-byte header and padded rows. Both assign their output only on success, so a failure
 * leaves the caller's value as it was.
 */
#include "core/bmp_codec.h"

#include <QList>

#include <bit>
#include <cstring>

namespace imagecodec {
namespace {

constexpr quint32 kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3;

Result Damaged()
{
    return Result::Failure(DamagedText("bitmap"));
}

// One colour channel described by a bit mask, scaled to 8 bits.
struct Channel {
    quint32 mask = 0;
    int shift = 0;
    int bits = 0;

    explicit Channel(quint32 m = 0) : mask(m)
    {
        // An empty mask must skip this: it has 32 trailing zeros, and shifting a 32-bit value by
        // 32 is undefined. For 0x7C00 the shift is 10 and bits is 5.
        if (mask) {
            shift = std::countr_zero(mask);
            bits = std::popcount(mask >> shift);
        }
    }
    uchar operator()(quint32 pixel) const
    {
        if (!bits)
            return 0;
        const quint32 v = (pixel & mask) >> shift;
        if (bits >= 8)
            return uchar(v >> (bits - 8));
        // Bit replication: 5 bits of 31 become 255, as the TGA reader does.
        quint32 wide = 0;
        // With 5 bits, v = 16 is laid down twice, giving 528 in 10 bits; the return drops the 2
        // surplus bits and yields 132.
        for (int filled = 0; filled < 8; filled += bits)
            wide = (wide << bits) | v;
        return uchar(wide >> (bits * ((8 + bits - 1) / bits) - 8));
    }
};

// Expands RLE8 or RLE4 data into one palette index per pixel; rows are stored bottom first.
bool DecodeRle(const uchar* p, qint64 n, bool four, int width, int height, QByteArray& indices)
{
    indices = QByteArray(qsizetype(width) * height, '\0');
    auto* out = reinterpret_cast<uchar*>(indices.data());
    qint64 i = 0;
    int x = 0, y = 0;
    // Pixels outside the picture are dropped but x still advances, so a run or jump that goes too
    // far cannot write past the indices.
    auto put = [&](uchar index) {
        if (x < width && y < height)
            out[qsizetype(y) * width + x] = index;
        ++x;
    };
    while (i + 2 <= n) {
        const uchar count = p[i], value = p[i + 1];
        i += 2;
        if (count > 0) {
            // In RLE4 the value byte holds two indices used in turn, high half first: count 5 with
            // value 0x12 gives 1, 2, 1, 2, 1.
            for (int k = 0; k < count; ++k)
                put(four ? ((k & 1) ? (value & 0x0F) : (value >> 4)) : value);
            continue;
        }
        if (value == 0) {  // end of line
            x = 0;
            ++y;
        } else if (value == 1) {  // end of bitmap
            return true;
        } else if (value == 2) {  // delta
            if (i + 2 > n)
                return false;
            // The jump moves right and on to later rows; the pixels it passes over keep index 0
            // from the initial fill.
            x += p[i];
            y += p[i + 1];
            i += 2;
        } else {  // absolute run, padded to a whole word
            // Values 0 to 2 are codes, so a run here has at least 3 pixels. Five RLE4 pixels take
            // 3 bytes, and the padding below moves i on by 4.
            const qint64 bytes = four ? (value + 1) / 2 : value;
            if (i + bytes > n)
                return false;
            for (int k = 0; k < value; ++k)
                put(four ? ((k & 1) ? (p[i + k / 2] & 0x0F) : (p[i + k / 2] >> 4)) : p[i + k]);
            i += bytes + (bytes & 1);
        }
    }
    // Data that runs out before the end-of-bitmap code counts as a failure, even if all the rows
    // were filled.
    return false;
}

}  // namespace

Result DecodeBmp(const QByteArray& data, QImage& out)
{
    const auto* p = reinterpret_cast<const uchar*>(data.constData());
    const qint64 n = data.size();
    if (n < 2 || p[0] != 'B' || p[1] != 'M')
        return Result::Failure("This is not a Windows bitmap file.");
    // The 14-byte file header and the smallest info header, 12 bytes, must be there before the
    // offsets 10 and 14 are read.
    if (n < 14 + 12)
        return Damaged();
    const quint32 pixelOffset = Le32(p + 10);
    const quint32 headerSize = Le32(p + 14);
    // The sum is made in 64 bits so that a huge header size cannot wrap. From here on a field may
    // be read if headerSize covers it, which is why the later fields each have their own size
    // test.
    if (headerSize < 12 || 14 + qint64(headerSize) > n)
        return Damaged();

    const uchar* h = p + 14;
    const bool core = headerSize < 16;
    qint64 width = 0, height = 0;
    int bitCount = 0;
    quint32 compression = kRgb, colorsUsed = 0;
    if (core) {
        width = Le16(h + 4);
        // The sign extension lets a short header give a negative height too, which means top-down
        // as in the longer header.
        height = qint16(Le16(h + 6));
        bitCount = Le16(h + 10);
    } else {
        width = qint32(Le32(h + 4));
        height = qint32(Le32(h + 8));
        bitCount = Le16(h + 14);
        if (headerSize >= 20)
            compression = Le32(h + 16);
        if (headerSize >= 36)
            colorsUsed = Le32(h + 32);
    }
    const bool topDown = height < 0;
    // In 64 bits even the lowest 32-bit height, -2147483648, can be negated without overflow.
    height = height < 0 ? -height : height;

    qint64 cursor = 14 + headerSize;
    Channel red, green, blue;
    if (bitCount == 16) {
        // These are the masks for files that bring none: five bits per channel here, eight per
        // channel at 32 bits. Bit fields replace them below.
        red = Channel(0x7C00), green = Channel(0x03E0), blue = Channel(0x001F);
    } else if (bitCount == 32) {
        red = Channel(0xFF0000), green = Channel(0xFF00), blue = Channel(0xFF);
    }
    if (compression == kBitFields) {
        if (bitCount != 16 && bitCount != 32)
            return Damaged();
        // A header of 52 bytes or more holds the three masks itself, at 40 to 51. A shorter one
        // has them behind it, and the cursor must then step over them to reach what follows.
        const uchar* masks = h + 40;
        if (headerSize < 52) {  // the masks follow a plain info header
            if (cursor + 12 > n)
                return Damaged();
            masks = p + cursor;
            cursor += 12;
        }
        red = Channel(Le32(masks)), green = Channel(Le32(masks + 4)), blue = Channel(Le32(masks + 8));
    } else if (compression == kRle8 ? bitCount != 8 : compression == kRle4 ? bitCount != 4 : compression != kRgb) {
        // Each run-length kind goes only with its own depth, 8 or 4 bits; any other compression
        // number ends here as well.
        return Result::Failure("This kind of bitmap file is not supported.");
    }
    if (bitCount != 1 && bitCount != 2 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 &&
        bitCount != 32)
        return Damaged();

    QList<QRgb> palette;
    if (bitCount <= 8) {
        // A count of 0, or one not below the full size, means the full palette: at 8 bits, 0 and
        // 300 both give 256 entries, while 16 gives 16.
        const int entries = colorsUsed && colorsUsed < (1u << bitCount) ? int(colorsUsed) : 1 << bitCount;
        const int entrySize = core ? 3 : 4;
        if (cursor + qint64(entries) * entrySize > n)
            return Damaged();
        for (int k = 0; k < entries; ++k, cursor += entrySize)
            palette.append(qRgb(p[cursor + 2], p[cursor + 1], p[cursor]));
    }
    // An offset of 0 leaves the cursor just behind the header, masks and palette, and the pixels
    // are read from there.
    if (pixelOffset != 0)
        cursor = pixelOffset;
    if (cursor > n)
        return Damaged();
    // Run-length data gives at most 255 pixels for two bytes (files that skip large areas with jumps are
    // refused); plain rows must all be there.
    const bool rle = compression == kRle8 || compression == kRle4;
    // Rows are padded to whole 4-byte units: 5 pixels of 24 bits are 120 bits, which gives 16
    // bytes.
    const qint64 stride = (qint64(bitCount) * width + 31) / 32 * 4;
    if (!DataCanHold(width, height, bitCount, n - cursor, rle ? 128 : 1) || (!rle && cursor + stride * height > n))
        return Damaged();

    QImage picture = NewPicture(width, height);
    if (picture.isNull())
        return Damaged();
    const int w = picture.width(), rows = picture.height();
    // File row 0 of a bottom-up picture with 10 rows goes to picture row 9.
    auto targetRow = [&](int fileRow) { return picture.scanLine(topDown ? fileRow : rows - 1 - fileRow); };
    auto paint = [&](uchar* line, int x, uchar index) {
        // A palette may be shorter than the depth allows, so an index beyond its end is painted
        // black instead of being read out of bounds.
        const QRgb c = index < palette.size() ? palette[index] : qRgb(0, 0, 0);
        line[3 * x] = uchar(qBlue(c));
        line[3 * x + 1] = uchar(qGreen(c));
        line[3 * x + 2] = uchar(qRed(c));
    };

    if (rle) {
        QByteArray indices;
        if (!DecodeRle(p + cursor, n - cursor, compression == kRle4, w, rows, indices))
            return Damaged();
        for (int r = 0; r < rows; ++r) {
            uchar* line = targetRow(r);
            const auto* source = reinterpret_cast<const uchar*>(indices.constData()) + qsizetype(r) * w;
            for (int x = 0; x < w; ++x)
                paint(line, x, source[x]);
        }
        out = std::move(picture);
        return Result::Success();
    }

    for (int r = 0; r < rows; ++r) {
        const uchar* source = p + cursor + stride * r;
        uchar* line = targetRow(r);
        switch (bitCount) {
        case 24:
            // The file's 24-bit pixels already have the picture's byte order; only the w * 3 pixel
            // bytes are copied, without the row padding.
            std::memcpy(line, source, size_t(w) * 3);
            break;
        case 16:
        case 32:
            for (int x = 0; x < w; ++x) {
                const quint32 px = bitCount == 16 ? Le16(source + 2 * x) : Le32(source + 4 * x);
                line[3 * x] = blue(px);
                line[3 * x + 1] = green(px);
                line[3 * x + 2] = red(px);
            }
            break;
        default: {
            const int perByte = 8 / bitCount;
            const int mask = (1 << bitCount) - 1;
            for (int x = 0; x < w; ++x) {
                // The leftmost pixel sits in the highest bits: at 2 bits per pixel, x = 1 is
                // shifted down by (4 - 1 - 1) * 2 = 4.
                const int shift = (perByte - 1 - x % perByte) * bitCount;
                paint(line, x, uchar((source[x / perByte] >> shift) & mask));
            }
        }
        }
    }
    out = std::move(picture);
    return Result::Success();
}

Result EncodeBmp(const QImage& image, QByteArray& out)
{
    if (Result writable = Writable(image, kMaxSide, kMaxSide, "bitmap"); !writable.ok())
        return writable;
    const QImage source = AsBgr888(image);
    const int w = source.width(), h = source.height();
    const qint64 stride = (qint64(w) * 3 + 3) / 4 * 4;
    const qint64 pixelBytes = stride * h;
    const qint64 total = 54 + pixelBytes;  // far below the 4 GiB of the size field within the limits
    // The zero fill matters: the row padding and the header fields not set below, such as the
    // compression, rely on it.
    QByteArray file(qsizetype(total), '\0');
    auto* p = reinterpret_cast<uchar*>(file.data());
    p[0] = 'B';
    p[1] = 'M';
    PutLe32(p + 2, quint32(total));
    // The pixels start after the 14-byte file header and the 40-byte info header, with no palette
    // between.
    PutLe32(p + 10, 54);
    PutLe32(p + 14, 40);
    PutLe32(p + 18, quint32(w));
    PutLe32(p + 22, quint32(h));
    PutLe16(p + 26, 1);
    PutLe16(p + 28, 24);
    PutLe32(p + 34, quint32(pixelBytes));
    PutLe32(p + 38, 2835);  // 72 dpi
    PutLe32(p + 42, 2835);
    // The positive height in the header declares bottom-up rows, so picture row 0 must land in the
    // last row of the file.
    for (int y = 0; y < h; ++y)
        std::memcpy(p + 54 + stride * (h - 1 - y), source.constScanLine(y), size_t(w) * 3);
    out = std::move(file);
    return Result::Success();
}

}  // namespace imagecodec
