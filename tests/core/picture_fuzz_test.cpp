/*
 * Makes one good file per format with the project's own encoders, Qt, ImageMagick, libtiff or
 * bytes laid by hand, and feeds damaged copies of it to the matching decoder. Each kCases entry
 * ties a maker to a decoder and its limits, and PictureFuzz runs once per entry. The test first
 * decodes the good file as a reference, then alternates between a damaged copy and the good file.
 * A damaged copy may still decode, so success is checked for plausibility and failure for a clean
 * refusal.
 */
#include "core/bmp_codec.h"
#include "core/jpeg_codec.h"
#include "core/pcx_codec.h"
#include "core/photocd_codec.h"
#include "core/png_codec.h"
#include "core/raw_preview.h"
#include "core/tga_codec.h"
#include "core/tiff_codec.h"
#include "core/wmf_codec.h"
#include "tests/core/file_builders.h"
#include "tests/core/picture_tools.h"
#include "tests/support/allocation_watch.h"
#include "tests/support/mutations.h"

#include <QBuffer>

#include <tiffio.h>

#include <functional>
#include <gtest/gtest.h>

using namespace imagecodec;

// Thousands of damaged copies of one small good file per decoder, the same copies on every run: none may
// crash, ask for a giant block, pass for a picture it is not, or keep the decoder from reading the good
// file right after it.
namespace {

using Decode = std::function<Result(const QByteArray&, QImage&)>;

struct PictureCase {
    const char* name;
    std::function<QByteArray()> make;  // the good file; empty when the tool that writes it is missing
    Decode decode;
    int iterations;
    bool cutIsDamage;  // every byte is needed: any file cut short must be refused
    std::int64_t pixelsPerByte = 4096;  // more pixels than this per byte of file is no picture of it
};

QImage Source() { return picturetools::BlockImage(24, 16, 4); }

// The encoder is a template argument, so Own<EncodePng> is a plain function that fits
// PictureCase::make. If encoding fails, the expectation marks the test as failed even when the
// empty result then leads to a skip.
template <auto Encode>
QByteArray Own()
{
    QByteArray data;
    EXPECT_TRUE(Encode(Source(), data).ok());
    return data;
}

// EncodeJpeg also takes a quality, so it does not fit Own.
QByteArray OwnJpeg()
{
    QByteArray data;
    EXPECT_TRUE(EncodeJpeg(Source(), 90, data).ok());
    return data;
}

QByteArray ByQt(QImage::Format format, const char* type)
{
    QImage image = Source().convertToFormat(format);
    // One pixel with alpha 128 makes sure the alpha channel holds a partly transparent value.
    if (format == QImage::Format_ARGB32)
        image.setPixel(0, 0, qRgba(10, 20, 30, 128));
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, type));
    return data;
}

// ImageMagick's file; "type:" before the name picks a sub-format.
QByteArray ByMagick(const QString& name, const QStringList& options)
{
    if (!picturetools::HaveConvert())
        return {};
    // "BMP3:rle.bmp" becomes the file rle.bmp with the prefix "BMP3:", which has to stand before
    // the whole path. A name without a colon, such as "rle.tga", is used whole and gets no prefix.
    const QString path = testkit::TestFolder() + name.section(':', -1);
    const QString type = name.contains(':') ? name.section(':', 0, 0) + ":" : QString();
    EXPECT_TRUE(picturetools::ConvertWrite(Source(), type + path, options));
    return testkit::ReadFile(path);
}

QByteArray ByLibtiff(uint16_t photometric, uint16_t compression)
{
    const QImage source = Source();
    const QString path = testkit::TestFolder() + "libtiff.tif";
    TIFF* t = TIFFOpen(path.toLocal8Bit().constData(), "w");
    EXPECT_NE(t, nullptr);
    if (!t)
        return {};
    const bool palette = photometric == PHOTOMETRIC_PALETTE;
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, source.width());
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, source.height());
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, palette ? 1 : 3);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, photometric);
    TIFFSetField(t, TIFFTAG_COMPRESSION, compression);
    // Sixteen rows at eight per strip give two strips. For JPEG compression libtiff wants strips
    // shorter than the picture to be a multiple of eight rows high.
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 8);
    std::vector<uint16_t> map(3 * 256);
    // TIFF colour maps hold 16-bit values, and multiplying by 257 stretches 0..255 to 0..65535.
    // Entry 1 gets red 257, green 254 * 257 = 65278 and blue 7 * 257 = 1799.
    for (int k = 0; k < 256; ++k)
        map[k] = uint16_t(k * 257), map[256 + k] = uint16_t((255 - k) * 257), map[512 + k] = uint16_t((k * 7 % 256) * 257);
    // BITSPERSAMPLE must be set before this, because libtiff derives from it how many entries to
    // read from each pointer: 256 for 8 bits.
    if (palette)
        TIFFSetField(t, TIFFTAG_COLORMAP, map.data(), map.data() + 256, map.data() + 512);
    for (int y = 0; y < source.height(); ++y) {
        QByteArray row;
        for (int x = 0; x < source.width(); ++x) {
            const QRgb c = source.pixel(x, y);
            // The palette index is just a mix of red and blue, so the colours differ from the
            // source. That does no harm, since the test compares the decoder with its own first
            // reading.
            if (palette)
                row += char(qRed(c) ^ qBlue(c));
            else
                row += char(qRed(c)), row += char(qGreen(c)), row += char(qBlue(c));
        }
        TIFFWriteScanline(t, row.data(), uint32_t(y), 0);
    }
    // Closing writes out the last strip and the directory, so the file can only be read back after
    // it.
    TIFFClose(t);
    return testkit::ReadFile(path);
}

// A base picture of stripes in Photo YCC, upright.
QByteArray PhotoCdPack()
{
    constexpr int width = 768, height = 512;
    constexpr qsizetype base = 96 * 2048;
    QByteArray file(base + width * height * 3 / 2, '\0');
    file.replace(0x800, 7, "PCD_IPI");
    // The values repeat every 251 bytes, which does not divide the row width of 768, so
    // neighbouring luma rows are shifted against each other.
    for (qsizetype k = base; k < file.size(); ++k)
        file[k] = char(k % 251);
    return file;
}

QByteArray Drawing()
{
    filebuilders::Metafile m;
    m.Record(0x020B, {0, 0});                        // window origin
    // Parameters are listed last first, as WMF stores them, so y comes before x: the window below
    // is 1440 wide and 720 high.
    m.Record(0x020C, {720, 1440});                   // window extent
    m.Record(0x02FC, {0, 0x00FF, 0x0000, 0});        // solid red brush
    // Objects are numbered in the order they are created, so the brush is 0 and the pen 1.
    // Creating another object before them would shift both numbers.
    m.Record(0x012D, {0});
    m.Record(0x02FA, {0, 20, 0, 0x0000, 0x00FF});    // solid blue pen, 20 wide
    m.Record(0x012D, {1});
    m.Record(0x041B, {360, 720, 0, 0});              // rectangle: bottom, right, top, left
    m.Record(0x0418, {720, 1440, 360, 720});         // ellipse
    // Unlike the other shapes, the polygon's points are stored x before y, after their count: (0,
    // 720), (700, 700) and (1400, 720).
    m.Record(0x0324, {3, 0, 720, 700, 700, 1400, 720});  // polygon of three points
    m.Record(0x0214, {100, 100});                    // move to
    m.Record(0x0213, {600, 1300});                   // line to
    m.Record(0x0000, {});
    return m.Bytes(1440, 720, 1440, 2);
}

QByteArray Preview(int width, int height)
{
    QByteArray data;
    EXPECT_TRUE(EncodeJpeg(picturetools::BlockImage(width, height, 8), 85, data).ok());
    return data;
}

QByteArray Cr2()
{
    const QByteArray jpeg = Preview(64, 48);
    // The header is 200 bytes of zeros except for the preview's position at byte 98 and its length
    // at byte 122. The position has to match the header's size, because the JPEG is appended right
    // behind it.
    QByteArray file(200, '\0');
    PutLe32(reinterpret_cast<uchar*>(file.data()) + 98, 200);
    PutLe32(reinterpret_cast<uchar*>(file.data()) + 122, quint32(jpeg.size()));
    return file + jpeg;
}

QByteArray Crw()
{
    const QByteArray jpeg = Preview(64, 48);
    QByteArray tail(40, '\0');
    // With a tail of 40 bytes these two fields lie 22 and 18 bytes before the end of the file,
    // whatever the preview's length. Changing the tail's size would move them.
    PutLe32(reinterpret_cast<uchar*>(tail.data()) + 18, quint32(jpeg.size()) + 26);
    PutLe32(reinterpret_cast<uchar*>(tail.data()) + 22, 4);
    return QByteArray(30, '\0') + jpeg + tail;
}

// A thumbnail in the first directory, the frame-sized preview in a sub-directory.
QByteArray Nef()
{
    using filebuilders::Tiff;
    Tiff tiff(true);
    const QByteArray thumb = Preview(16, 8), large = Preview(64, 48);
    // The file is built from the inside out, because each directory stores offsets of things that
    // must already be in place: first both JPEGs, then the sub-directory, then the first
    // directory, which points to it through tag 0x014A.
    const quint32 thumbAt = tiff.Append(thumb), largeAt = tiff.Append(large);
    const quint32 sub = tiff.Directory(Tiff::Preview(largeAt, quint32(large.size())));
    QList<Tiff::Entry> first = Tiff::Preview(thumbAt, quint32(thumb.size()));
    first.append({0x014A, Tiff::kLong, 1, sub});
    tiff.SetFirst(tiff.Directory(first));
    return tiff.bytes;
}

// Wraps LoadRawPreview, which reads from a device, in the signature shared by the decoders. Every
// call opens a new buffer, so reading starts at byte 0 each time. The extension is captured as a
// pointer and must outlive the function; the table passes string literals.
Decode Raw(const char* extension)
{
    return [extension](const QByteArray& data, QImage& out) {
        QBuffer file;
        file.setData(data);
        file.open(QIODevice::ReadOnly);
        return LoadRawPreview(file, extension, out);
    };
}

const Decode kStrictJpeg = [](const QByteArray& d, QImage& o) { return DecodeJpeg(d, o, JpegMode::Strict); };
// Asks for a quarter of the source's 24 by 16 pixels and for RGB32, which is why the test accepts
// a second pixel format. Tolerant mode may accept a cut file, so its entry has cutIsDamage off.
const Decode kScaledJpeg = [](const QByteArray& d, QImage& o) {
    return DecodeJpeg(d, o, JpegMode::Tolerant, QSize(6, 4), QImage::Format_RGB32);
};

// The makers are stored as functions, so no outside tool runs until its test does. Iterations drop
// where a round costs more: photocd has 786432 bytes and gets 8 rounds. A drawing's pixel count
// does not follow from its number of bytes, so wmf allows 65536 pixels per byte instead of 4096.
const PictureCase kCases[] = {
    {"jpeg", OwnJpeg, kStrictJpeg, 1000, true},
    {"jpeg_progressive", [] { return ByMagick("progressive.jpg", {"-interlace", "JPEG"}); }, kStrictJpeg, 500, true},
    {"jpeg_tolerant_scaled", OwnJpeg, kScaledJpeg, 1000, false},
    {"png", Own<EncodePng>, DecodePng, 1500, true},
    {"png_alpha", [] { return ByQt(QImage::Format_ARGB32, "PNG"); }, DecodePng, 1500, true},
    {"png_palette", [] { return ByQt(QImage::Format_Indexed8, "PNG"); }, DecodePng, 1500, true},
    {"png_16bit_interlaced", [] { return ByMagick("deep.png", {"-depth", "16", "-interlace", "PNG"}); }, DecodePng,
     1500, true},
    {"tiff", Own<EncodeTiff>, DecodeTiff, 1000, true},
    {"tiff_lzw", [] { return ByLibtiff(PHOTOMETRIC_RGB, COMPRESSION_LZW); }, DecodeTiff, 800, true},
    {"tiff_palette", [] { return ByLibtiff(PHOTOMETRIC_PALETTE, COMPRESSION_PACKBITS); }, DecodeTiff, 1500, true},
    {"tiff_jpeg", [] { return ByLibtiff(PHOTOMETRIC_RGB, COMPRESSION_JPEG); }, DecodeTiff, 1000, true},
    {"bmp", Own<EncodeBmp>, DecodeBmp, 2000, true},
    {"bmp_palette", [] { return ByQt(QImage::Format_Indexed8, "BMP"); }, DecodeBmp, 2000, true},
    {"bmp_rle8", [] { return ByMagick("BMP3:rle.bmp", {"-type", "Palette", "-compress", "RLE"}); }, DecodeBmp, 600,
     true},
    {"bmp_bitfields", [] { return ByMagick("fields.bmp", {"-define", "bmp:subtype=RGB565"}); }, DecodeBmp, 1500, true},
    {"tga", Own<EncodeTga>, DecodeTga, 2000, true},
    {"tga_rle", [] { return ByMagick("rle.tga", {"-compress", "RLE"}); }, DecodeTga, 2000, true},
    {"tga_colour_mapped", [] { return ByMagick("mapped.tga", {"-type", "Palette"}); }, DecodeTga, 500, true},
    {"pcx", Own<EncodePcx>, DecodePcx, 2000, true},
    {"pcx_palette", [] { return ByMagick("palette.pcx", {"-type", "Palette"}); }, DecodePcx, 700, false},
    {"photocd", PhotoCdPack, DecodePhotoCd, 8, true},
    {"wmf", Drawing, DecodeWmf, 100, false, 1 << 16},
    {"nef", Nef, Raw(".nef"), 1500, false},
    {"cr2", Cr2, Raw(".cr2"), 1500, false},
    {"crw", Crw, Raw(".crw"), 1500, false},
};

// The bytes of a file its picture needs: not the chunks after a PNG's image data, nor a TGA 2.0 footer.
qsizetype NeededBytes(const QByteArray& file)
{
    if (file.startsWith("\x89PNG")) {
        const auto* p = reinterpret_cast<const uchar*>(file.constData());
        qsizetype needed = file.size();
        // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte checksum, so the
        // 13-byte IHDR at 8 is followed by a chunk at 8 + 12 + 13 = 33. Later IDATs overwrite
        // needed, so the last one counts, without its checksum.
        for (qsizetype at = 8; at + 8 <= file.size();) {
            // The cast widens the top byte before the shift, which could overflow an int.
            const qsizetype length = (qsizetype(p[at]) << 24) | (p[at + 1] << 16) | (p[at + 2] << 8) | p[at + 3];
            if (file.mid(at + 4, 4) == "IDAT")
                needed = at + 8 + length;
            at += 12 + length;
        }
        return needed;
    }
    // The length 18 is given explicitly so that the closing zero byte is compared too. The whole
    // footer is 26 bytes: two 4-byte offsets and this signature.
    return file.endsWith(QByteArray("TRUEVISION-XFILE.\0", 18)) ? file.size() - 26 : file.size();
}

// Without this GoogleTest would print the parameter as raw bytes.
void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }

class PictureFuzz : public ::testing::TestWithParam<PictureCase> {};

// No small damaged file has any business asking for more than this in one block.
constexpr std::size_t kGiantBlock = 64 << 20;

TEST_P(PictureFuzz, DamagedCopiesFailCleanlyAndTheGoodFileStillReads)
{
    const PictureCase& c = GetParam();
    const QByteArray good = c.make();
    if (good.isEmpty())
        GTEST_SKIP() << "the tool that writes this file is missing";
    QImage reference;
    const Result first = c.decode(good, reference);
    ASSERT_TRUE(first.ok()) << first.error.toStdString();
    ASSERT_FALSE(reference.isNull());

    const qsizetype needed = NeededBytes(good);
    const QImage sentinel = testkit::SolidImage(3, 2, Qt::magenta);
    // Every case starts its own generator from the same seed, so copy 17 of a format is the same
    // whether that case runs alone or with the others.
    testkit::Mutator mutate(20261215);
    testkit::AllocationWatch allocations;
    for (int i = 0; i < c.iterations; ++i) {
        const QByteArray bad = mutate(good);
        QImage target = sentinel;
        // Resetting after the copy is made keeps the mutator's own blocks out of the measurement.
        allocations.reset();
        const Result result = c.decode(bad, target);
        const std::string where =
            "copy " + std::to_string(i) + " of " + std::to_string(bad.size()) + " bytes, from " + std::to_string(good.size());
        ASSERT_LE(allocations.largest(), kGiantBlock) << where;
        // A changed byte may merely alter a colour, so success is allowed, but the picture must
        // have a known format, permitted dimensions and a size its bytes can account for.
        if (result.ok()) {
            ASSERT_FALSE(target.isNull()) << where;
            ASSERT_TRUE(target.format() == QImage::Format_BGR888 || target.format() == QImage::Format_RGB32) << where;
            ASSERT_TRUE(WithinLimits(target.width(), target.height())) << where;
            // A copy of 200 bytes may give at most 200 * 4096 = 819200 pixels. The product is
            // taken in 64 bits so that large dimensions cannot overflow int.
            ASSERT_LE(std::int64_t(target.width()) * target.height(), bad.size() * c.pixelsPerByte) << where;
            // startsWith holds for a copy that was cut but not otherwise changed, including an
            // empty one. Shortened copies with altered bytes are left to the checks above.
            ASSERT_FALSE(c.cutIsDamage && bad.size() < needed && good.startsWith(bad))
                << where << ": a file cut short passed for a picture";
        } else {
            ASSERT_EQ(result.status, Result::Status::Failed) << where;
            ASSERT_FALSE(result.error.isEmpty()) << where;
            // The target shares the sentinel's cache key until something writes to it or replaces
            // it, so this also catches a half-finished picture.
            ASSERT_EQ(target.cacheKey(), sentinel.cacheKey()) << where << ": a failed decode changed the target";
        }
        // Decoding the good file after every copy exposes state that a failed decode leaves
        // behind, and names the copy that caused it.
        QImage again;
        const Result after = c.decode(good, again);
        ASSERT_TRUE(after.ok()) << where << ": the good file fails after it: " << after.error.toStdString();
        // QImage's equality compares the contents, not the cache key, so two separate decodes can
        // match.
        ASSERT_TRUE(again == reference) << where << ": the good file reads differently after it";
    }
}

// The case name becomes part of the test name, so it must be unique and consist of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Decoders, PictureFuzz, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PictureCase>& info) { return std::string(info.param.name); });

}  // namespace
