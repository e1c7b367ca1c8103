#include "core/pcx_codec.h"

#include <QList>

namespace imagecodec {
namespace {

Result Damaged()
{
    return Result::Failure(DamagedText("PCX"));
}

// The classic 16-colour palette, for files of version 3 that carry none.
constexpr uchar kEgaPalette[48] = {0,   0,   0,   0,   0,   170, 0,   170, 0,   0,   170, 170, 170, 0,   0,   170,
                                   0,   170, 170, 85,  0,   170, 170, 170, 85,  85,  85,  85,  85,  255, 85,  255,
                                   85,  85,  255, 255, 255, 85,  85,  255, 85,  255, 255, 255, 85,  255, 255, 255};

}  // namespace

Result DecodePcx(const QByteArray& data, QImage& out)
{
    const auto* p = reinterpret_cast<const uchar*>(data.constData());
    const qint64 n = data.size();
    if (n < 1 || p[0] != 0x0A)
        return Result::Failure("This is not a PCX file.");
    if (n < 128)
        return Damaged();
    const int version = p[1], encoding = p[2], bits = p[3];
    const qint64 width = qint64(Le16(p + 8)) - Le16(p + 4) + 1;
    const qint64 height = qint64(Le16(p + 10)) - Le16(p + 6) + 1;
    const int planes = p[65];
    const qint64 bytesPerLine = Le16(p + 66);
    // No plane means no picture data: no writer makes such a file.
    if (planes == 0)
        return Damaged();
    const bool indexed = planes == 1 || (bits == 1 && planes <= 4);
    if (!((planes == 1 && (bits == 1 || bits == 2 || bits == 4 || bits == 8)) || (bits == 1 && planes <= 4) ||
          (bits == 8 && (planes == 3 || planes == 4))))
        return Result::Failure("This kind of PCX file is not supported.");
    if (bytesPerLine * 8 < width * bits)
        return Damaged();

    // A run of two bytes yields at most 63, so a file far too small for its size is refused early.
    const qint64 lineBytes = bytesPerLine * planes;
    if (!DataCanHold(width, height, bits * planes, n - 128, encoding == 1 ? 32 : 1))
        return Damaged();
    QImage picture = NewPicture(width, height);
    if (picture.isNull())
        return Damaged();

    // Palette: 256 colours after a 0x0C marker at the end, else the header's 16 colours.
    QList<QRgb> palette;
    const bool trailingPalette = n >= 128 + 769 && p[n - 769] == 0x0C;
    if (indexed && bits == 8) {
        if (trailingPalette) {
            for (int k = 0; k < 256; ++k)
                palette.append(qRgb(p[n - 768 + 3 * k], p[n - 767 + 3 * k], p[n - 766 + 3 * k]));
        } else {
            for (int k = 0; k < 256; ++k)
                palette.append(qRgb(k, k, k));
        }
    } else if (indexed && bits == 1 && planes == 1) {
        palette = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
    } else if (indexed) {
        const uchar* colours = version == 3 ? kEgaPalette : p + 16;
        for (int k = 0; k < 16; ++k)
            palette.append(qRgb(colours[3 * k], colours[3 * k + 1], colours[3 * k + 2]));
    }

    QByteArray line(qsizetype(lineBytes), '\0');
    auto* buffer = reinterpret_cast<uchar*>(line.data());
    qint64 i = 128;
    const int w = picture.width();
    for (int y = 0; y < picture.height(); ++y) {
        // Runs may cross line ends in files of careless writers, so the stream is read as one.
        for (qint64 k = 0; k < lineBytes;) {
            if (i >= n)
                return Damaged();
            uchar b = p[i++];
            int count = 1;
            if (encoding == 1 && (b & 0xC0) == 0xC0) {
                count = b & 0x3F;
                if (i >= n)
                    return Damaged();
                b = p[i++];
            }
            for (; count > 0 && k < lineBytes; --count)
                buffer[k++] = b;
        }
        uchar* target = picture.scanLine(y);
        if (!indexed) {
            for (int x = 0; x < w; ++x) {
                target[3 * x] = buffer[2 * bytesPerLine + x];
                target[3 * x + 1] = buffer[bytesPerLine + x];
                target[3 * x + 2] = buffer[x];
            }
            continue;
        }
        for (int x = 0; x < w; ++x) {
            int index = 0;
            if (planes == 1) {
                const int perByte = 8 / bits;
                const int shift = (perByte - 1 - x % perByte) * bits;
                index = (buffer[x / perByte] >> shift) & ((1 << bits) - 1);
            } else {
                for (int plane = 0; plane < planes; ++plane)
                    index |= ((buffer[plane * bytesPerLine + x / 8] >> (7 - x % 8)) & 1) << plane;
            }
            const QRgb c = index < palette.size() ? palette[index] : qRgb(0, 0, 0);
            target[3 * x] = uchar(qBlue(c));
            target[3 * x + 1] = uchar(qGreen(c));
            target[3 * x + 2] = uchar(qRed(c));
        }
    }
    // The palette's marker right after the picture without a whole palette behind it: the file was cut.
    if (indexed && bits == 8 && !trailingPalette && i < n && p[i] == 0x0C)
        return Damaged();
    out = std::move(picture);
    return Result::Success();
}

Result EncodePcx(const QImage& image, QByteArray& out)
{
    // The bytes of a plane's line are even and fit 16 bits: 65534 pixels at most.
    if (Result writable = Writable(image, 65534, 65535, "PCX"); !writable.ok())
        return writable;
    const QImage source = AsBgr888(image);
    const int w = source.width(), h = source.height();
    const int bytesPerLine = (w + 1) & ~1;

    QByteArray file(128, '\0');
    auto* header = reinterpret_cast<uchar*>(file.data());
    header[0] = 0x0A;
    header[1] = 5;
    header[2] = 1;
    header[3] = 8;
    PutLe16(header + 8, quint32(w - 1));
    PutLe16(header + 10, quint32(h - 1));
    PutLe16(header + 12, 72);
    PutLe16(header + 14, 72);
    header[65] = 3;
    PutLe16(header + 66, quint32(bytesPerLine));
    PutLe16(header + 68, 1);
    file.reserve(128 + qsizetype(bytesPerLine) * 3 * h * 2 / 3);

    QByteArray plane(bytesPerLine, '\0');
    for (int y = 0; y < h; ++y) {
        const uchar* line = source.constScanLine(y);
        for (int channel = 2; channel >= 0; --channel) {  // red, green, blue planes
            for (int x = 0; x < w; ++x)
                plane[x] = char(line[3 * x + channel]);
            // Each plane's line is packed on its own: runs never cross a plane or a line.
            for (int x = 0; x < bytesPerLine;) {
                const char b = plane[x];
                int run = 1;
                while (x + run < bytesPerLine && run < 63 && plane[x + run] == b)
                    ++run;
                if (run > 1 || (uchar(b) & 0xC0) == 0xC0)
                    file.append(char(0xC0 | run));
                file.append(b);
                x += run;
            }
        }
    }
    out = std::move(file);
    return Result::Success();
}

}  // namespace imagecodec
