#include "core/jpeg_codec.h"

#include <turbojpeg.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include <jpeglib.h>

namespace imagecodec {
namespace {

struct HandleDeleter {
    void operator()(void* handle) const
    {
        if (handle)
            tjDestroy(handle);
    }
};
using Handle = std::unique_ptr<void, HandleDeleter>;

// One decompressor and one compressor per thread: decoding runs on a pool, and a handle is not free.
Handle& DecompressorHandle()
{
    thread_local Handle handle(tjInitDecompress());
    return handle;
}

// A failed decode can leave the handle's state half through the damaged file (its tables, its markers), and
// the library does not always clear it for the next file: a fresh handle takes the next picture.
void Renew()
{
    DecompressorHandle().reset(tjInitDecompress());
}

Result Refused(QString text)
{
    Renew();
    return Result::Failure(std::move(text));
}

// The most sample bytes one byte of coded data yields: a block of 64 samples takes a bit at least (Huffman
// coding; arithmetic coding could pack a flat picture tighter, no camera or program writes such frames).
constexpr std::int64_t kJpegPacking = 512;

tjhandle Compressor()
{
    thread_local Handle handle(tjInitCompress());
    return handle.get();
}

QString ErrorText(tjhandle handle)
{
    return QString::fromLatin1(tjGetErrorStr2(handle));
}

// The header of data: the failure when there is no decompressor or data is no JPEG.
std::optional<Result> ReadHeader(tjhandle tj, const QByteArray& data, int& width, int& height, int& subsampling,
                                 int& colorspace)
{
    if (!tj)
        return Refused(ErrorText(nullptr));
    if (data.isEmpty())
        return Refused(DamagedText("JPEG"));
    if (tjDecompressHeader3(tj, reinterpret_cast<const unsigned char*>(data.constData()),
                            static_cast<unsigned long>(data.size()), &width, &height, &subsampling, &colorspace) != 0)
        return Refused(ErrorText(tj));
    return std::nullopt;
}

// After a decode that did not succeed: a warning still leaves a whole picture behind, which only the strict
// mode refuses; nothing when the picture stands.
std::optional<Result> Failed(tjhandle tj, JpegMode mode)
{
    if (tjGetErrorCode(tj) != TJERR_WARNING)
        return Refused(ErrorText(tj));
    if (mode == JpegMode::Strict)
        return Refused(kJpegWarningsText);
    Renew();
    return std::nullopt;
}

tjscalingfactor ScaleFor(QSize full, QSize atLeast)
{
    tjscalingfactor best{1, 1};
    if (atLeast.isEmpty())
        return best;
    int count = 0;
    const tjscalingfactor* factors = tjGetScalingFactors(&count);
    std::int64_t bestArea = std::int64_t(full.width()) * full.height();
    for (int i = 0; i < count; ++i) {
        const tjscalingfactor f = factors[i];
        if (f.num > f.denom)
            continue;
        const int w = TJSCALED(full.width(), f);
        const int h = TJSCALED(full.height(), f);
        const std::int64_t area = std::int64_t(w) * h;
        if (w >= atLeast.width() && h >= atLeast.height() && area < bestArea) {
            best = f;
            bestArea = area;
        }
    }
    return best;
}

}  // namespace

QSize JpegScaledSize(QSize full, QSize atLeast)
{
    const tjscalingfactor f = ScaleFor(full, atLeast);
    return {TJSCALED(full.width(), f), TJSCALED(full.height(), f)};
}

QSize JpegSize(const QByteArray& data)
{
    tjhandle tj = DecompressorHandle().get();
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (!tj || data.isEmpty() ||
        tjDecompressHeader3(tj, reinterpret_cast<const unsigned char*>(data.constData()),
                            static_cast<unsigned long>(data.size()), &width, &height, &subsampling, &colorspace) != 0) {
        Renew();
        return {};
    }
    return {width, height};
}

Result DecodeJpeg(const QByteArray& data, QImage& out, JpegMode mode, QSize atLeast, QImage::Format format)
{
    tjhandle tj = DecompressorHandle().get();
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
    const auto size = static_cast<unsigned long>(data.size());
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (std::optional<Result> refused = ReadHeader(tj, data, width, height, subsampling, colorspace))
        return *refused;
    const int components = colorspace == TJCS_GRAY ? 1 : colorspace == TJCS_CMYK || colorspace == TJCS_YCCK ? 4 : 3;
    if (!DataCanHold(width, height, 8 * components, data.size(), kJpegPacking))
        return Refused(DamagedText("JPEG"));

    const QSize scaled = JpegScaledSize({width, height}, atLeast);
    const bool rgb32 = format == QImage::Format_RGB32;
    if (std::int64_t(scaled.width()) * scaled.height() > kMaxPixels)
        return Refused(DamagedText("JPEG"));
    QImage picture = rgb32 ? PooledPicture(scaled.width(), scaled.height(), QImage::Format_RGB32)
                           : NewPicture(scaled.width(), scaled.height());
    if (picture.isNull())
        return Refused(DamagedText("JPEG"));
    const int flags = mode == JpegMode::Strict ? TJFLAG_STOPONWARNING : 0;
    if (tjDecompress2(tj, bytes, size, picture.bits(), picture.width(), int(picture.bytesPerLine()), picture.height(),
                      rgb32 ? TJPF_BGRX : TJPF_BGR, flags) != 0) {
        if (std::optional<Result> refused = Failed(tj, mode))
            return *refused;
    }
    out = std::move(picture);
    return Result::Success();
}

const uchar* Yuv420::Plane(int plane) const
{
    qsizetype offset = 0;
    for (int i = 0; i < plane; ++i)
        offset += qsizetype(PlaneWidth(i)) * PlaneHeight(i);
    return reinterpret_cast<const uchar*>(planes.constData()) + offset;
}

namespace {

// Allocates out's planes for a width x height picture; false when the size is outside the limits.
bool MakePlanes(Yuv420& out, int width, int height, unsigned char* planes[3], int strides[3])
{
    if (!WithinLimits(width, height))
        return false;
    out.width = width;
    out.height = height;
    qsizetype bytes = 0;
    for (int i = 0; i < 3; ++i)
        bytes += qsizetype(out.PlaneWidth(i)) * out.PlaneHeight(i);
    out.planes = QByteArray(bytes, Qt::Uninitialized);
    if (out.planes.size() != bytes)
        return false;
    auto* at = reinterpret_cast<unsigned char*>(out.planes.data());
    for (int i = 0; i < 3; ++i) {
        planes[i] = at;
        strides[i] = out.PlaneWidth(i);
        at += qsizetype(out.PlaneWidth(i)) * out.PlaneHeight(i);
    }
    return true;
}

}  // namespace

Result DecodeJpegYuv420(const QByteArray& data, Yuv420& out, JpegMode mode)
{
    tjhandle tj = DecompressorHandle().get();
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
    const auto size = static_cast<unsigned long>(data.size());
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (std::optional<Result> refused = ReadHeader(tj, data, width, height, subsampling, colorspace))
        return *refused;
    if (subsampling != TJSAMP_420 || colorspace != TJCS_YCbCr)
        return {Result::Status::NoCodec, QString("The JPEG is not 4:2:0 colour.")};
    if (!DataCanHold(width, height, 12, data.size(), kJpegPacking))
        return Refused(DamagedText("JPEG"));
    Yuv420 picture;
    unsigned char* planes[3];
    int strides[3];
    if (!MakePlanes(picture, width, height, planes, strides))
        return Refused(DamagedText("JPEG"));
    const int flags = mode == JpegMode::Strict ? TJFLAG_STOPONWARNING : 0;
    if (tjDecompressToYUVPlanes(tj, bytes, size, planes, width, strides, height, flags) != 0) {
        if (std::optional<Result> refused = Failed(tj, mode))
            return *refused;
    }
    out = std::move(picture);
    return Result::Success();
}

Result ToYuv420(const QImage& image, Yuv420& out)
{
    if (image.isNull())
        return Result::Failure("There is no picture to convert.");
    tjhandle tj = Compressor();
    if (!tj)
        return Result::Failure(ErrorText(nullptr));
    QImage source = image;
    int pixelFormat = TJPF_BGR;
    if (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32)
        pixelFormat = TJPF_BGRX;
    else
        source = AsBgr888(image);
    Yuv420 picture;
    unsigned char* planes[3];
    int strides[3];
    if (!MakePlanes(picture, source.width(), source.height(), planes, strides))
        return Result::Failure("The picture is too large.");
    if (tjEncodeYUVPlanes(tj, source.constBits(), source.width(), int(source.bytesPerLine()), source.height(),
                          pixelFormat, planes, strides, TJSAMP_420, 0) != 0)
        return Result::Failure(ErrorText(tj));
    out = std::move(picture);
    return Result::Success();
}

namespace {

struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char text[JMSG_LENGTH_MAX];
};

// The library's own handler ends the process; here a failure returns to the caller.
[[noreturn]] void JumpOut(j_common_ptr info)
{
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    errors->manager.format_message(info, errors->text);
    std::longjmp(errors->jump, 1);
}

// Rows of one plane handed to the library: it reads whole blocks, so rows past the picture repeat its
// last one, and a row narrower than its blocks is widened into scratch with its last sample repeated.
class PlaneRows {
public:
    PlaneRows(const uchar* plane, int width, int height, int blocksWide)
        : plane_(plane), width_(width), height_(height), padded_(blocksWide * DCTSIZE)
    {
        if (padded_ > width_)
            scratch_.resize(size_t(padded_) * 2 * DCTSIZE);
    }
    JSAMPARRAY Rows(int first, int count)
    {
        rows_.resize(size_t(count));
        for (int k = 0; k < count; ++k) {
            const uchar* row = plane_ + qsizetype(std::min(first + k, height_ - 1)) * width_;
            if (scratch_.empty()) {
                rows_[size_t(k)] = const_cast<JSAMPROW>(row);
            } else {
                JSAMPROW wide = scratch_.data() + size_t(k) * size_t(padded_);
                std::copy(row, row + width_, wide);
                std::fill(wide + width_, wide + padded_, row[width_ - 1]);
                rows_[size_t(k)] = wide;
            }
        }
        return rows_.data();
    }

private:
    const uchar* plane_;
    int width_, height_, padded_;
    std::vector<JSAMPLE> scratch_;
    std::vector<JSAMPROW> rows_;
};

// Between setjmp and a jump back nothing with a destructor may be made: the rows live in the caller.
bool CompressRaw(jpeg_compress_struct& info, JpegErrors& errors, const Yuv420& picture,
                 const std::array<quint16, 64>& table, std::vector<PlaneRows>& planes, unsigned char** buffer,
                 unsigned long* size)
{
    if (setjmp(errors.jump))
        return false;
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, buffer, size);
    info.image_width = JDIMENSION(picture.width);
    info.image_height = JDIMENSION(picture.height);
    info.input_components = 3;
    info.in_color_space = JCS_YCbCr;
    jpeg_set_defaults(&info);
    info.raw_data_in = TRUE;
    info.optimize_coding = FALSE;  // the standard tables: a tenth larger files, half the time
    info.comp_info[0].h_samp_factor = info.comp_info[0].v_samp_factor = 2;
    for (int c = 1; c < 3; ++c)
        info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    unsigned int values[64];
    for (int i = 0; i < 64; ++i)
        values[i] = std::clamp<unsigned int>(table[size_t(i)], 1, 255);
    jpeg_add_quant_table(&info, 0, values, 100, TRUE);
    for (int c = 0; c < 3; ++c)
        info.comp_info[c].quant_tbl_no = 0;
    jpeg_start_compress(&info, TRUE);
    for (int c = 0; c < 3; ++c)
        planes.emplace_back(picture.Plane(c), picture.PlaneWidth(c), picture.PlaneHeight(c),
                            int(info.comp_info[c].width_in_blocks));
    for (int row = 0; row < picture.height; row += 2 * DCTSIZE) {
        JSAMPARRAY rows[3] = {planes[0].Rows(row, 2 * DCTSIZE), planes[1].Rows(row / 2, DCTSIZE),
                              planes[2].Rows(row / 2, DCTSIZE)};
        jpeg_write_raw_data(&info, rows, 2 * DCTSIZE);
    }
    jpeg_finish_compress(&info);
    return true;
}

}  // namespace

Result EncodeJpegYuv420(const Yuv420& picture, const std::array<quint16, 64>& table, QByteArray& out)
{
    if (picture.isNull() || picture.width < 1 || picture.height < 1)
        return Result::Failure("There is no picture to save.");
    if (picture.width > 65500 || picture.height > 65500)
        return Result::Failure("The picture is too large for a JPEG file.");
    jpeg_compress_struct info{};
    JpegErrors errors{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JumpOut;
    std::vector<PlaneRows> planes;
    planes.reserve(3);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const bool ok = CompressRaw(info, errors, picture, table, planes, &buffer, &size);
    jpeg_destroy_compress(&info);
    if (ok)
        out = QByteArray(reinterpret_cast<const char*>(buffer), qsizetype(size));
    std::free(buffer);
    return ok ? Result::Success() : Result::Failure(QString::fromLatin1(errors.text));
}

Result EncodeJpeg(const QImage& image, int quality, QByteArray& out)
{
    // The format's frame header holds up to 65535, the library writes up to 65500.
    if (Result writable = Writable(image, 65500, 65500, "JPEG"); !writable.ok())
        return writable;
    tjhandle tj = Compressor();
    if (!tj)
        return Result::Failure(ErrorText(nullptr));

    QImage source = image;
    int pixelFormat = TJPF_BGR;
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "32-bit pixels are read as B, G, R, X bytes");
    if (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32)
        pixelFormat = TJPF_BGRX;
    else
        source = AsBgr888(image);

    const int width = source.width(), height = source.height();
    // The worst-case buffer is several times the file; only the file's bytes are copied out of it.
    const unsigned long capacity = tjBufSize(width, height, TJSAMP_420);
    PooledBuffer buffer(capacity);
    if (!buffer.data())
        return Result::Failure("Not enough memory to write the JPEG file.");
    unsigned char* destination = buffer.data();
    unsigned long written = capacity;
    if (tjCompress2(tj, source.constBits(), width, int(source.bytesPerLine()), height, pixelFormat, &destination,
                    &written, TJSAMP_420, std::clamp(quality, 0, 100), TJFLAG_NOREALLOC) != 0)
        return Result::Failure(ErrorText(tj));
    out = QByteArray(reinterpret_cast<const char*>(destination), qsizetype(written));
    return Result::Success();
}

}  // namespace imagecodec
