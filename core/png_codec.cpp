#include "core/png_codec.h"

#include <png.h>

#include <cstring>

namespace imagecodec {
namespace {

// png_image owns libpng's state until it is freed, on every way out.
struct PngImage {
    png_image image;
    PngImage()
    {
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
    }
    ~PngImage() { png_image_free(&image); }
    QString error() const { return QString::fromLatin1(image.message); }
};

}  // namespace

Result DecodePng(const QByteArray& data, QImage& out)
{
    PngImage png;
    if (!png_image_begin_read_from_memory(&png.image, data.constData(), size_t(data.size())))
        return Result::Failure(data.startsWith("\x89PNG") ? DamagedText("PNG") : QString("This is not a PNG file."));
    // Zlib packs at most 1032 bytes into one; the header, read by now, gives the samples' bits.
    const auto* header = reinterpret_cast<const uchar*>(data.constData());
    const int depth = header[24], colourType = header[25];
    const int channels = colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
    if (!DataCanHold(png.image.width, png.image.height, depth * channels, data.size(), 1032))
        return Result::Failure(DamagedText("PNG"));
    QImage picture = NewPicture(png.image.width, png.image.height);
    if (picture.isNull())
        return Result::Failure(DamagedText("PNG"));
    // Without a gAMA or sRGB chunk, 16-bit samples are sRGB as every common writer means them, not linear.
    png.image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;

    const bool alpha = png.image.format & PNG_FORMAT_FLAG_ALPHA;
    if (!alpha) {
        png.image.format = PNG_FORMAT_BGR;
        if (!png_image_finish_read(&png.image, nullptr, picture.bits(), png_int_32(picture.bytesPerLine()), nullptr))
            return Result::Failure(png.error());
        out = std::move(picture);
        return Result::Success();
    }
    // Reading to a format without alpha would composite; the colour values are kept as they are instead.
    QImage withAlpha = PooledPicture(picture.width(), picture.height(), QImage::Format_ARGB32);
    if (withAlpha.isNull())
        return Result::Failure(DamagedText("PNG"));
    png.image.format = PNG_FORMAT_BGRA;
    if (!png_image_finish_read(&png.image, nullptr, withAlpha.bits(), png_int_32(withAlpha.bytesPerLine()), nullptr))
        return Result::Failure(png.error());
    for (int y = 0; y < picture.height(); ++y) {
        const uchar* source = withAlpha.constScanLine(y);
        uchar* target = picture.scanLine(y);
        for (int x = 0; x < picture.width(); ++x) {
            target[3 * x] = source[4 * x];
            target[3 * x + 1] = source[4 * x + 1];
            target[3 * x + 2] = source[4 * x + 2];
        }
    }
    out = std::move(picture);
    return Result::Success();
}

Result EncodePng(const QImage& image, QByteArray& out)
{
    if (Result writable = Writable(image, kMaxSide, kMaxSide, "PNG"); !writable.ok())
        return writable;
    const QImage source = AsBgr888(image);
    PngImage png;
    png.image.width = png_uint_32(source.width());
    png.image.height = png_uint_32(source.height());
    png.image.format = PNG_FORMAT_BGR;
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(png.image);
    PooledBuffer buffer(size);
    if (!buffer.data())
        return Result::Failure("Not enough memory to write the PNG file.");
    if (!png_image_write_to_memory(&png.image, buffer.data(), &size, 0, source.constBits(),
                                   png_int_32(source.bytesPerLine()), nullptr))
        return Result::Failure(png.error());
    out = QByteArray(reinterpret_cast<const char*>(buffer.data()), qsizetype(size));
    return Result::Success();
}

}  // namespace imagecodec
