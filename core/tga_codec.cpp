/*
 * Turns TGA bytes into a blue-green-red picture and a picture into TGA bytes. Decoding checks the
 * 18-byte header, moves one running byte cursor past the id field and the colour map, then fetches
 * one stored pixel per step and places it by the origin bits. The out parameter is assigned at the
 * very end, so a failed call leaves it as it was. Encoding writes a single fixed layout.
 */
#include "core/tga_codec.h"

#include <QList>

#include <array>

namespace imagecodec {
namespace {

Result Damaged()
{
    return Result::Failure(DamagedText("TGA"));
}

// One stored colour (15, 16, 24 or 32 bits) as blue, green, red.
std::array<uchar, 3> Colour(const uchar* px, int bytes)
{
    if (bytes >= 3)
        return {px[0], px[1], px[2]};
    const quint16 v = Le16(px);
    // Repeating the top three bits at the low end spreads 0..31 over the full 0..255: 31 gives 248
    // | 7 = 255, and 16 gives 128 | 4 = 132.
    auto five = [](int c) { return uchar((c << 3) | (c >> 2)); };
    return {five(v & 0x1F), five((v >> 5) & 0x1F), five((v >> 10) & 0x1F)};
}

}  // namespace

Result DecodeTga(const QByteArray& data, QImage& out)
{
    const auto* p = reinterpret_cast<const uchar*>(data.constData());
    const qint64 n = data.size();
    if (n < 18)
        return Damaged();
    const int idLength = p[0], mapType = p[1], type = p[2];
    const int mapFirst = Le16(p + 3), mapLength = Le16(p + 5), mapDepth = p[7];
    const qint64 width = Le16(p + 12), height = Le16(p + 14);
    const int depth = p[16], descriptor = p[17];
    const int kind = type & ~8;  // 1 colour-mapped, 2 true colour, 3 grey; +8 run-length encoded
    const bool rle = type & 8;
    const bool valid = (kind == 1 && mapType == 1 && (depth == 8 || depth == 16)) ||
                       (kind == 2 && (depth == 15 || depth == 16 || depth == 24 || depth == 32)) ||
                       (kind == 3 && (depth == 8 || depth == 16));
    if (type > 11 || !valid || mapType > 1)
        return Result::Failure("This is not a TGA file or a kind that is not supported.");

    qint64 cursor = 18 + idLength;
    QList<std::array<uchar, 3>> palette;
    // A map is read even when the pixels are not indices into it, because the cursor has to move
    // past it to reach the pixel data.
    if (mapType == 1) {
        // Rounded up to whole bytes: 15 bits take 2, 24 bits take 3.
        const int entryBytes = (mapDepth + 7) / 8;
        if (entryBytes < 2 || entryBytes > 4 || cursor + qint64(mapLength) * entryBytes > n)
            return Damaged();
        for (int k = 0; k < mapLength; ++k, cursor += entryBytes)
            palette.append(Colour(p + cursor, entryBytes));
    }
    const int bytes = (depth + 7) / 8;
    // A run-length packet gives at most 128 pixels.
    if (!DataCanHold(width, height, 8 * bytes, n - cursor, rle ? 128 : 1))
        return Damaged();
    QImage picture = NewPicture(width, height);
    if (picture.isNull())
        return Damaged();

    const int w = picture.width(), h = picture.height();
    const bool topDown = descriptor & 0x20, rightToLeft = descriptor & 0x10;
    // The packet state lives outside the row loop, so a run may carry on into the next row.
    int packetLeft = 0;
    bool repeating = false;
    for (int r = 0; r < h; ++r) {
        uchar* line = picture.scanLine(topDown ? r : h - 1 - r);
        for (int c = 0; c < w; ++c) {
            const uchar* px = nullptr;
            if (rle) {
                if (packetLeft == 0) {
                    if (cursor >= n)
                        return Damaged();
                    const uchar head = p[cursor++];
                    packetLeft = (head & 0x7F) + 1;
                    repeating = head & 0x80;
                    if (cursor + bytes > n)
                        return Damaged();
                } else if (!repeating) {
                    // In a raw packet the previous pixel is stepped over here; in a repeated one
                    // the cursor stays on its single pixel until the packet is used up.
                    cursor += bytes;
                    if (cursor + bytes > n)
                        return Damaged();
                }
                px = p + cursor;
                if (--packetLeft == 0)
                    cursor += bytes;
            } else {
                // There is no bounds test per pixel here: plain data relies on the DataCanHold
                // check made before the loop.
                px = p + cursor;
                cursor += bytes;
            }
            std::array<uchar, 3> bgr;
            if (kind == 1) {
                // Indices count from the map's first entry: with mapFirst 16, a pixel of 18 takes
                // palette[2]. An index outside the map turns black.
                const int index = (bytes == 2 ? Le16(px) : px[0]) - mapFirst;
                bgr = index >= 0 && index < palette.size() ? palette[index] : std::array<uchar, 3>{0, 0, 0};
            } else if (kind == 3) {
                bgr = {px[0], px[0], px[0]};
            } else {
                bgr = Colour(px, bytes);
            }
            uchar* target = line + 3 * (rightToLeft ? w - 1 - c : c);
            target[0] = bgr[0];
            target[1] = bgr[1];
            target[2] = bgr[2];
        }
    }
    out = std::move(picture);
    return Result::Success();
}

Result EncodeTga(const QImage& image, QByteArray& out)
{
    if (Result writable = Writable(image, 65535, 65535, "TGA"); !writable.ok())
        return writable;
    const QImage source = AsBgr888(image);
    const int w = source.width(), h = source.height();
    // The first factor is widened so that the product is computed in qsizetype rather than int;
    // the zero fill leaves the unused header fields at 0.
    QByteArray file(18 + qsizetype(w) * h * 4, '\0');
    auto* p = reinterpret_cast<uchar*>(file.data());
    p[2] = 2;
    PutLe16(p + 12, quint32(w));
    PutLe16(p + 14, quint32(h));
    p[16] = 32;
    p[17] = 0x08;  // eight alpha bits, first row at the bottom
    uchar* target = p + 18;
    // Rows go out last to first, to match the bottom origin declared in the header.
    for (int y = h - 1; y >= 0; --y) {
        const uchar* line = source.constScanLine(y);
        for (int x = 0; x < w; ++x, target += 4) {
            target[0] = line[3 * x];
            target[1] = line[3 * x + 1];
            target[2] = line[3 * x + 2];
            target[3] = 0xFF;
        }
    }
    out = std::move(file);
    return Result::Success();
}

}  // namespace imagecodec
