/*
 * Reads and writes TIFF pictures with libtiff, which sees a QByteArray through the Memory
 * callbacks. Decoding checks the signature, opens the array, tests kind and size before
 * allocating, lets libtiff expand the picture to RGBA and copies that into a blue-green-red
 * QImage. Encoding goes the other way, one row at a time. Messages collects what libtiff reports
 * during a call, and both directions consult it besides the return codes. Memory and Messages have
 * to outlive the TIFF handle, which keeps pointers to them.
 */
#include "core/tiff_codec.h"

#include <tiffio.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>

namespace imagecodec {
namespace {

// libtiff reads and writes through these callbacks on a byte array, so a load reads the file once and a
// save can be committed atomically by the caller.
struct Memory {
    // One of the two pointers is set: input for a load, output for a save.
    const QByteArray* input = nullptr;
    QByteArray* output = nullptr;
    qint64 position = 0;

    qint64 size() const { return input ? input->size() : output->size(); }
};

tsize_t ReadProc(thandle_t handle, tdata_t buffer, tsize_t size)
{
    auto* m = static_cast<Memory*>(handle);
    // A seek may go past the end; a read there finds nothing.
    const qint64 available = qMax(qint64(0), m->size() - m->position);
    const qint64 count = qMin(qMax(qint64(0), qint64(size)), available);
    const char* bytes = m->input ? m->input->constData() : m->output->constData();
    if (count > 0)
        std::memcpy(buffer, bytes + m->position, size_t(count));
    m->position += count;
    return tsize_t(count);
}

tsize_t WriteProc(thandle_t handle, tdata_t buffer, tsize_t size)
{
    auto* m = static_cast<Memory*>(handle);
    if (!m->output || size < 0)
        return -1;
    // After a seek past the end the gap is filled with zeros: 8 bytes, position 12 and 4 new bytes
    // give 16 bytes, of which 8 to 11 are zero.
    if (m->position + size > m->output->size())
        m->output->resize(qsizetype(m->position + size), '\0');
    std::memcpy(m->output->data() + m->position, buffer, size_t(size));
    m->position += size;
    return size;
}

toff_t SeekProc(thandle_t handle, toff_t offset, int whence)
{
    auto* m = static_cast<Memory*>(handle);
    qint64 base = whence == SEEK_CUR ? m->position : whence == SEEK_END ? m->size() : 0;
    // toff_t is unsigned, so a step backwards arrives as a huge number; the cast to qint64 gives
    // it its sign back. A target before the start is refused and the position kept.
    const qint64 target = base + qint64(offset);
    if (target < 0)
        return toff_t(-1);
    m->position = target;
    return toff_t(target);
}

// Nothing to release: the byte array belongs to the caller.
int CloseProc(thandle_t) { return 0; }
toff_t SizeProc(thandle_t handle) { return toff_t(static_cast<Memory*>(handle)->size()); }

int MapProc(thandle_t handle, tdata_t* base, toff_t* size)
{
    auto* m = static_cast<Memory*>(handle);
    // The output array may move in memory when it grows, so it is not mapped; libtiff then goes
    // through the read and seek callbacks.
    if (!m->input)
        return 0;
    *base = const_cast<char*>(m->input->constData());
    *size = toff_t(m->input->size());
    return 1;
}

void UnmapProc(thandle_t, tdata_t, toff_t) {}

// What libtiff said: its first error, and whether a warning told of data it could not read (a tag whose
// values lie past the end of a file cut short is dropped with a warning only, a colour map among them).
struct Messages {
    QString error;
    bool unreadData = false;
};

int KeepError(TIFF*, void* userData, const char*, const char* format, va_list args)
{
    auto* messages = static_cast<Messages*>(userData);
    // The first error is kept, cut at 511 bytes. Returning 1 tells libtiff that the message is
    // handled, so it does not go on to the library's global handler.
    if (messages->error.isEmpty()) {
        char buffer[512];
        std::vsnprintf(buffer, sizeof buffer, format, args);
        messages->error = QString::fromLocal8Bit(buffer);
    }
    return 1;
}

int KeepWarning(TIFF*, void* userData, const char*, const char* format, va_list)
{
    // The test is on the format string, before its arguments are put in.
    if (std::strncmp(format, "IO error", 8) == 0)
        static_cast<Messages*>(userData)->unreadData = true;
    return 1;
}

struct OptionsDeleter {
    void operator()(TIFFOpenOptions* o) const { TIFFOpenOptionsFree(o); }
};
struct TiffDeleter {
    void operator()(TIFF* t) const { TIFFClose(t); }
};

// Opens a TIFF on memory; libtiff's messages go to messages.
std::unique_ptr<TIFF, TiffDeleter> Open(Memory& memory, const char* mode, Messages& messages)
{
    // The options are freed on return; the opened handle has its own copy of the handler settings.
    std::unique_ptr<TIFFOpenOptions, OptionsDeleter> options(TIFFOpenOptionsAlloc());
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), KeepError, &messages);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), KeepWarning, &messages);
    return std::unique_ptr<TIFF, TiffDeleter>(TIFFClientOpenExt("picture", mode, &memory, ReadProc, WriteProc,
                                                                SeekProc, CloseProc, SizeProc, MapProc, UnmapProc,
                                                                options.get()));
}

}  // namespace

Result DecodeTiff(const QByteArray& data, QImage& out)
{
    // The lengths are given because the signatures hold a zero byte, at which a plain C string
    // would end. The first pair is classic TIFF, the second BigTIFF.
    const QByteArray head = data.left(4);
    const bool signature = head == QByteArray("II*\0", 4) || head == QByteArray("MM\0*", 4) ||
                           head == QByteArray("II+\0", 4) || head == QByteArray("MM\0+", 4);
    if (!signature)
        return Result::Failure("This is not a TIFF file.");
    // Both are declared before tif and so destroyed after it: TIFFClose may still call back into
    // them.
    Messages messages;
    Memory memory;
    memory.input = &data;
    auto tif = Open(memory, "r", messages);
    auto damaged = [&] { return Result::Failure(messages.error.isEmpty() ? DamagedText("TIFF") : messages.error); };
    if (!tif || messages.unreadData)
        return damaged();
    // Width and height stay 0 when their tags are missing; the defaulted reads fall back to the
    // values the TIFF standard sets.
    uint32_t width = 0, height = 0;
    uint16_t bits = 1, samples = 1, compression = COMPRESSION_NONE;
    TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_COMPRESSION, &compression);
    char why[1024] = {};
    if (!TIFFRGBAImageOK(tif.get(), why))
        return Result::Failure("This kind of TIFF file is not supported.");
    // Stored bytes unpack to one byte, at most 64 in a PackBits run, and no practical picture to more than
    // 4096 in the other schemes.
    const qint64 packing = compression == COMPRESSION_NONE ? 1 : compression == COMPRESSION_PACKBITS ? 64 : 4096;
    if (!DataCanHold(width, height, bits * samples, data.size(), packing))
        return damaged();
    QImage picture = NewPicture(width, height);
    if (picture.isNull())
        return damaged();
    // One packed 32-bit value per pixel: 640 x 480 takes 1,228,800 bytes.
    PooledBuffer buffer(size_t(width) * height * sizeof(uint32_t));
    auto* raster = reinterpret_cast<uint32_t*>(buffer.data());
    if (!raster)
        return damaged();
    // The last argument makes libtiff stop at the first error. The messages are checked as well,
    // because data it could not read may show up as a warning alone.
    if (!TIFFReadRGBAImageOriented(tif.get(), width, height, raster, ORIENTATION_TOPLEFT, 1) || messages.unreadData ||
        !messages.error.isEmpty())
        return damaged();
    for (uint32_t y = 0; y < height; ++y) {
        const uint32_t* source = raster + size_t(y) * width;
        uchar* target = picture.scanLine(int(y));
        for (uint32_t x = 0; x < width; ++x) {
            target[3 * x] = uchar(TIFFGetB(source[x]));
            target[3 * x + 1] = uchar(TIFFGetG(source[x]));
            target[3 * x + 2] = uchar(TIFFGetR(source[x]));
        }
    }
    out = std::move(picture);
    return Result::Success();
}

Result EncodeTiff(const QImage& image, QByteArray& out)
{
    if (Result writable = Writable(image, kMaxSide, kMaxSide, "TIFF"); !writable.ok())
        return writable;
    const QImage source = AsBgr888(image);
    QByteArray bytes;
    Messages messages;
    const QString& error = messages.error;
    Memory memory;
    memory.output = &bytes;
    {
        // The "l" in the mode fixes little-endian order whatever the machine.
        auto tif = Open(memory, "wl", messages);
        if (!tif)
            return Result::Failure(error.isEmpty() ? "Cannot write the TIFF file." : error);
        TIFF* t = tif.get();
        const uint32_t w = uint32_t(source.width()), h = uint32_t(source.height());
        TIFFSetField(t, TIFFTAG_IMAGEWIDTH, w);
        TIFFSetField(t, TIFFTAG_IMAGELENGTH, h);
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
        TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(t, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
        // The default strip height is worked out from the size of a row, so width, bits, samples
        // and plane layout must be set before this.
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(t, 0));
        TIFFSetField(t, TIFFTAG_XRESOLUTION, 72.0);
        TIFFSetField(t, TIFFTAG_YRESOLUTION, 72.0);
        TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
        QByteArray row(qsizetype(w) * 3, '\0');
        auto* rgb = reinterpret_cast<uchar*>(row.data());
        for (uint32_t y = 0; y < h; ++y) {
            const uchar* line = source.constScanLine(int(y));
            for (uint32_t x = 0; x < w; ++x) {
                // The picture holds blue first, while TIFF's RGB wants red first.
                rgb[3 * x] = line[3 * x + 2];
                rgb[3 * x + 1] = line[3 * x + 1];
                rgb[3 * x + 2] = line[3 * x];
            }
            if (TIFFWriteScanline(t, rgb, y, 0) < 0)
                return Result::Failure(error.isEmpty() ? "Cannot write the TIFF file." : error);
        }
        if (!TIFFWriteDirectory(t))
            return Result::Failure(error.isEmpty() ? "Cannot write the TIFF file." : error);
    }
    // Leaving the block closed the handle, which can still write; errors of that last step are
    // seen here, and bytes is complete from here on.
    if (!error.isEmpty())
        return Result::Failure(error);
    out = std::move(bytes);
    return Result::Success();
}

}  // namespace imagecodec
