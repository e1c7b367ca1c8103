#include "core/png_codec.h"

#include <png.h>

#include <cstdio>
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

namespace {

struct WriteState {
    QByteArray* out;
    char message[200];
};

void AppendBytes(png_structp png, png_bytep data, size_t length)
{
    static_cast<WriteState*>(png_get_io_ptr(png))->out->append(reinterpret_cast<const char*>(data), qsizetype(length));
}

void NoFlush(png_structp) {}

[[noreturn]] void WriteFailed(png_structp png, png_const_charp message)
{
    auto* state = static_cast<WriteState*>(png_get_error_ptr(png));
    std::snprintf(state->message, sizeof state->message, "%s", message);
    png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

// Plain C state only between setjmp and its longjmp. One fixed filter and zlib's fastest level: the
// adaptive filter choice and the default level cost several times as much for a few percent of size.
bool WriteRows(const QImage& source, WriteState& state)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, WriteFailed, IgnoreWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &state, AppendBytes, NoFlush);
    png_set_IHDR(png, info, png_uint_32(source.width()), png_uint_32(source.height()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    png_set_bgr(png);
    for (int y = 0; y < source.height(); ++y)
        png_write_row(png, const_cast<png_bytep>(source.constScanLine(y)));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

Result EncodePng(const QImage& image, QByteArray& out)
{
    if (Result writable = Writable(image, kMaxSide, kMaxSide, "PNG"); !writable.ok())
        return writable;
    const QImage source = AsBgr888(image);
    QByteArray bytes;
    bytes.reserve(qsizetype(source.sizeInBytes() / 2 + 1024));
    WriteState state{&bytes, "Not enough memory to write the PNG file."};
    if (!WriteRows(source, state))
        return Result::Failure(QString::fromLatin1(state.message));
    out = std::move(bytes);
    return Result::Success();
}

}  // namespace imagecodec
