/*
 * Checks how the picture codecs behave on files that are cut short, declare false sizes or sit at
 * a size limit. The tests make a file with an encoder, a library or by hand, often patch or cut
 * its bytes, and decode the result. Several decode the intact file first, so that a later refusal
 * can only come from the damage. Refusals are read from the Result and from the target image,
 * which stays null or keeps its old content, while AllocationWatch bounds the memory a decode may
 * ask for.
 */
#include "core/bmp_codec.h"
#include "core/jpeg_codec.h"
#include "core/pcx_codec.h"
#include "core/png_codec.h"
#include "core/tga_codec.h"
#include "core/tiff_codec.h"
#include "core/wmf_codec.h"
#include "tests/core/file_builders.h"
#include "tests/core/picture_tools.h"
#include "tests/support/allocation_watch.h"

#include <tiffio.h>
#include <zlib.h>

#include <functional>
#include <gtest/gtest.h>

using namespace imagecodec;

namespace {

// data() detaches a shared array first, so patches through this pointer don't reach other copies.
// The pointer is good only until the array changes size.
uchar* Bytes(QByteArray& data) { return reinterpret_cast<uchar*>(data.data()); }

// Sets a size entry (256 width, 257 height) of the first directory of a little-endian TIFF.
void SetTiffSize(QByteArray& file, quint32 width, quint32 height)
{
    // Byte 4 holds the offset of the first directory: a 16-bit entry count, then 12 bytes an
    // entry, with the tag at 0, the type at 2 and the value at 8.
    const quint32 ifd = Le32(Bytes(file) + 4);
    for (int i = 0; i < Le16(Bytes(file) + ifd); ++i) {
        uchar* entry = Bytes(file) + ifd + 2 + 12 * i;
        const quint16 tag = Le16(entry);
        if (tag != 256 && tag != 257)
            continue;
        const quint32 value = tag == 256 ? width : height;
        // Type 3 is SHORT, whose value fills only the first two of the four bytes; the other
        // branch takes the entry as a 32-bit LONG.
        if (Le16(entry + 2) == 3)
            PutLe16(entry + 8, value);
        else
            PutLe32(entry + 8, value);
    }
}

// Sets the size in a PNG's header and mends the header's CRC, so that only the size lies.
void SetPngSize(QByteArray& file, quint32 width, quint32 height)
{
    auto putBe32 = [&](int at, quint32 v) {
        for (int k = 0; k < 4; ++k)
            file[at + k] = char(v >> (24 - 8 * k));
    };
    putBe32(16, width);
    putBe32(20, height);
    // The CRC at 29 covers 17 bytes from 12 on: the four of the chunk type and the 13 of the
    // header's data. Leaving it stale could have the file refused for its checksum instead of its
    // size.
    putBe32(29, quint32(crc32(0, reinterpret_cast<const Bytef*>(file.constData()) + 12, 17)));
}

}  // namespace

TEST(DamagedPictures, AGoodJpegLoadsAfterADamagedOneOnTheSameThread)
{
    QByteArray good;
    ASSERT_TRUE(EncodeJpeg(picturetools::BlockImage(32, 32), 90, good).ok());
    // Cut inside the first Huffman table.
    const qsizetype dht = good.indexOf("\xFF\xC4");
    ASSERT_GT(dht, 0);
    // Ten bytes are the marker, the length, the table's class and number, and five of its 16 code
    // counts.
    const QByteArray cutInTables = good.left(dht + 10);
    // The rounds repeat so that a good decode is also followed by damaged ones; decoder state left
    // over from a failure could show in the next good one.
    for (int round = 0; round < 3; ++round) {
        QImage out;
        EXPECT_FALSE(DecodeJpeg(cutInTables, out, JpegMode::Strict).ok());
        EXPECT_FALSE(DecodeJpeg(good.left(good.size() / 2), out, JpegMode::Strict).ok());
        const Result after = DecodeJpeg(good, out, JpegMode::Strict);
        ASSERT_TRUE(after.ok()) << round << " " << after.error.toStdString();
        EXPECT_EQ(out.size(), QSize(32, 32));
    }
}

TEST(DamagedPictures, PcxWithoutPlanesIsDamaged)
{
    QByteArray file(128, '\0');
    file[0] = 0x0A;
    file[1] = 5;
    file[2] = 1;
    file[3] = 1;
    // 16383 is the last column and row, counted from 0, so the picture claims 16384 pixels each
    // way and 2048 bytes a line at one bit a pixel. The plane count at byte 65 stays 0.
    PutLe16(Bytes(file) + 8, 16383);
    PutLe16(Bytes(file) + 10, 16383);
    PutLe16(Bytes(file) + 66, 2048);
    QImage out;
    const Result result = DecodePcx(file, out);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.error, DamagedText("PCX"));
    EXPECT_TRUE(out.isNull());
}

TEST(DamagedPictures, SmallFilesDeclaringGiantSizesAreRefusedBeforeAllocating)
{
    // Each file is a small valid one with its size fields set to 16384 x 16384 (the second metafile: with its
    // largest record set to 384 MB).
    const QImage source = picturetools::BlockImage(16, 16);
    struct Case {
        const char* name;
        std::function<bool(const QByteArray&, QImage&)> decode;
        QByteArray file;
    };
    QByteArray bmp, pcx, tga, jpeg, png, tiff;
    ASSERT_TRUE(EncodeBmp(source, bmp).ok());
    PutLe32(Bytes(bmp) + 18, 16384);
    PutLe32(Bytes(bmp) + 22, 16384);
    ASSERT_TRUE(EncodePcx(source, pcx).ok());
    // PCX stores the last column and row, hence 16383 for 16384 pixels; the line length at 66
    // agrees with 8 bits a pixel.
    PutLe16(Bytes(pcx) + 8, 16383);
    PutLe16(Bytes(pcx) + 10, 16383);
    PutLe16(Bytes(pcx) + 66, 16384);
    ASSERT_TRUE(EncodeTga(source, tga).ok());
    PutLe16(Bytes(tga) + 12, 16384);
    PutLe16(Bytes(tga) + 14, 16384);
    ASSERT_TRUE(EncodeJpeg(source, 90, jpeg).ok());
    const qsizetype sof = jpeg.indexOf("\xFF\xC0");
    ASSERT_GT(sof, 0);
    // After the marker come two bytes of length and one of precision, then height and width, high
    // byte first: 0x40 0x00 is 16384.
    jpeg[sof + 5] = char(0x40), jpeg[sof + 6] = 0, jpeg[sof + 7] = char(0x40), jpeg[sof + 8] = 0;
    ASSERT_TRUE(EncodePng(source, png).ok());
    SetPngSize(png, 16384, 16384);
    ASSERT_TRUE(EncodeTiff(source, tiff).ok());
    SetTiffSize(tiff, 16384, 16384);
    filebuilders::Metafile drawing;  // a placeable frame of 16384 units of 1/96 inch each way
    drawing.Record(0x041B, {100, 100, 0, 0});
    drawing.Record(0x0000, {});
    const QByteArray wmf = drawing.Bytes(16384, 16384, 96, 0);
    QByteArray wmfRecord = drawing.Bytes(96, 96, 96, 0);
    QImage small;
    ASSERT_TRUE(DecodeWmf(wmfRecord, small).ok());
    // 22 bytes of placeable header precede the metafile header, whose largest record size is at 12
    // and counts 16-bit words: 0x0C000000 words are 384 MB.
    PutLe32(Bytes(wmfRecord) + 22 + 12, 0x0C000000);
    const Case cases[] = {
        {"bmp", [](const QByteArray& d, QImage& o) { return DecodeBmp(d, o).ok(); }, bmp},
        {"pcx", [](const QByteArray& d, QImage& o) { return DecodePcx(d, o).ok(); }, pcx},
        {"tga", [](const QByteArray& d, QImage& o) { return DecodeTga(d, o).ok(); }, tga},
        {"jpeg", [](const QByteArray& d, QImage& o) { return DecodeJpeg(d, o, JpegMode::Tolerant).ok(); }, jpeg},
        {"png", [](const QByteArray& d, QImage& o) { return DecodePng(d, o).ok(); }, png},
        {"tiff", [](const QByteArray& d, QImage& o) { return DecodeTiff(d, o).ok(); }, tiff},
        {"wmf", [](const QByteArray& d, QImage& o) { return DecodeWmf(d, o).ok(); }, wmf},
        {"wmf record", [](const QByteArray& d, QImage& o) { return DecodeWmf(d, o).ok(); }, wmfRecord},
    };
    testkit::AllocationWatch allocations;
    for (const Case& c : cases) {
        EXPECT_FALSE(DataCanHold(16384, 16384, 8, c.file.size(), 1024)) << c.name;
        QImage out;
        // Reset right before the decode, so that the figure leaves out what building the files and
        // earlier cases allocated.
        allocations.reset();
        EXPECT_FALSE(c.decode(c.file, out)) << c.name;
        EXPECT_TRUE(out.isNull()) << c.name;
        // The smallest picture of that size, one bit a pixel, would take 32 MB.
        EXPECT_LT(allocations.largest(), std::size_t(4) << 20) << c.name;
    }
}

TEST(DamagedPictures, EveryWriterRefusesWhatItsReaderCannotRead)
{
    using Encode = std::function<Result(const QImage&, QByteArray&)>;
    using Decode = std::function<Result(const QByteArray&, QImage&)>;
    struct Case {
        const char* name;
        Encode encode;
        Decode decode;
        int maxWidth, maxHeight;
    };
    // Each pair of limits is the largest side that must still survive a round trip; one more must
    // be refused. 65535 is the top of TGA's 16-bit size fields, and 65500 is libjpeg's own limit.
    const Case cases[] = {
        {"bmp", EncodeBmp, DecodeBmp, kMaxSide, kMaxSide},
        {"pcx", EncodePcx, DecodePcx, 65534, 65535},
        {"png", EncodePng, DecodePng, kMaxSide, kMaxSide},
        {"tiff", EncodeTiff, DecodeTiff, kMaxSide, kMaxSide},
        {"tga", EncodeTga, DecodeTga, 65535, 65535},
        {"jpeg", [](const QImage& i, QByteArray& o) { return EncodeJpeg(i, 90, o); },
         [](const QByteArray& d, QImage& o) { return DecodeJpeg(d, o, JpegMode::Strict); }, 65500, 65500},
    };
    for (const Case& c : cases) {
        // The other side is 1 pixel, which reaches each limit with little memory.
        for (const QSize size : {QSize(c.maxWidth, 1), QSize(1, c.maxHeight)}) {
            QByteArray file;
            const Result written = c.encode(testkit::SolidImage(size.width(), size.height(), Qt::blue), file);
            ASSERT_TRUE(written.ok()) << c.name << " " << size.width() << "x" << size.height();
            QImage back;
            const Result read = c.decode(file, back);
            EXPECT_TRUE(read.ok()) << c.name << " " << read.error.toStdString();
            EXPECT_EQ(back.size(), size) << c.name;
        }
        for (const QSize size : {QSize(c.maxWidth + 1, 1), QSize(1, c.maxHeight + 1)}) {
            QByteArray file;
            EXPECT_FALSE(c.encode(testkit::SolidImage(size.width(), size.height(), Qt::blue), file).ok())
                << c.name << " " << size.width() << "x" << size.height();
            EXPECT_TRUE(file.isEmpty()) << c.name;
        }
    }
}

namespace {

// A PNG of one row of 16-bit samples, without gAMA or sRGB chunks, as common tools write them.
QByteArray Png16(int colourType, const QList<quint16>& samples, int width)
{
    // A chunk's length counts its body alone, while the CRC covers type and body.
    auto chunk = [](const char* type, const QByteArray& body) {
        QByteArray c(4, '\0');
        const quint32 n = quint32(body.size());
        c[0] = char(n >> 24), c[1] = char(n >> 16), c[2] = char(n >> 8), c[3] = char(n);
        const QByteArray typed = QByteArray(type) + body;
        const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(typed.constData()), uInt(typed.size())));
        return c + typed + QByteArray(1, char(crc >> 24)) + char(crc >> 16) + char(crc >> 8) + char(crc);
    };
    QByteArray ihdr(13, '\0');
    // Only the lowest byte of the width is set, so width must stay below 256; the height is 1 and
    // the depth 16.
    ihdr[3] = char(width), ihdr[7] = 1, ihdr[8] = 16, ihdr[9] = char(colourType);
    // A PNG row starts with a filter byte; 0 leaves the samples as they are.
    QByteArray raw(1, '\0');
    for (quint16 s : samples)
        raw += char(s >> 8), raw += char(s);
    QByteArray packed(int(compressBound(uLong(raw.size()))), '\0');
    uLongf size = uLongf(packed.size());
    compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.constData()), uLong(raw.size()));
    // compress() stores the real length in size; the spare room of compressBound has to go before
    // the chunk is made.
    packed.resize(qsizetype(size));
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", packed) + chunk("IEND", {});
}

}  // namespace

TEST(DamagedPictures, SixteenBitPngWithoutGammaKeepsItsColours)
{
    struct Case {
        const char* name;
        int colourType;
        QList<quint16> samples;
        QRgb expected;
    };
    // The samples repeat their byte, as 0x4040 = 64 * 257, so 64 is the exact 8-bit value; a gamma
    // correction on the way would change it.
    const Case cases[] = {
        {"rgb48", 2, {0x0000, 0x4040, 0x8080}, qRgb(0, 64, 128)},
        {"grey16", 0, {0x4040}, qRgb(64, 64, 64)},
        {"rgba64", 6, {0x0000, 0x4040, 0x8080, 0xFFFF}, qRgb(0, 64, 128)},
    };
    for (const Case& c : cases) {
        QImage out;
        const Result result = DecodePng(Png16(c.colourType, c.samples, 1), out);
        ASSERT_TRUE(result.ok()) << c.name << " " << result.error.toStdString();
        EXPECT_EQ(out.pixel(0, 0), c.expected | 0xFF000000) << c.name;
    }
}

TEST(DamagedPictures, JpegTiffWithItsStripPastTheEndIsRefused)
{
    const QString path = testkit::TestFolder() + "jpeg.tif";
    {
        TIFF* t = TIFFOpen(path.toLocal8Bit().constData(), "w");
        ASSERT_NE(t, nullptr);
        TIFFSetField(t, TIFFTAG_IMAGEWIDTH, 16);
        TIFFSetField(t, TIFFTAG_IMAGELENGTH, 16);
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_JPEG);
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 16);
        QByteArray row(48, char(100));
        for (int y = 0; y < 16; ++y)
            TIFFWriteScanline(t, row.data(), y, 0);
        TIFFClose(t);
    }
    QByteArray file = testkit::ReadFile(path);
    QImage out;
    ASSERT_TRUE(DecodeTiff(file, out).ok());
    // The first directory's StripOffsets entry (tag 273) pointed far past the end.
    const uchar* p = reinterpret_cast<const uchar*>(file.constData());
    // Le32 and Le16 take the file as little-endian, the order libtiff writes by default on a
    // little-endian machine.
    const quint32 ifd = Le32(p + 4);
    for (int i = 0; i < Le16(p + ifd); ++i) {
        const quint32 entry = ifd + 2 + 12 * i;
        if (Le16(p + entry) == 273)
            PutLe32(Bytes(file) + entry + 8, quint32(file.size()) + 5000);
    }
    QImage target;
    EXPECT_FALSE(DecodeTiff(file, target).ok());
    EXPECT_TRUE(target.isNull());
}

TEST(DamagedPictures, PaletteTiffCutInsideItsColourMapIsDamaged)
{
    // 4 x 2 pixels of indices 0-3; the colour map follows the directory at the end of the file.
    using filebuilders::Tiff;
    Tiff tiff(true);
    const quint32 strip = tiff.Append(QByteArray("\x00\x01\x02\x03\x03\x02\x01\x00", 8));
    const QList<Tiff::Entry> entries = {
        {256, Tiff::kShort, 1, 4}, {257, Tiff::kShort, 1, 2}, {258, Tiff::kShort, 1, 8},
        {259, Tiff::kShort, 1, 1}, {262, Tiff::kShort, 1, 3}, {273, Tiff::kLong, 1, strip},
        {277, Tiff::kShort, 1, 1}, {278, Tiff::kShort, 1, 2}, {279, Tiff::kLong, 1, 8},
    };
    // The directory names the map's offset, so it has to be worked out before either is written:
    // 16 bytes so far, 2 for the count, 12 * 10 for the entries and 4 for the next offset give
    // 142.
    const quint32 mapAt = quint32(tiff.bytes.size()) + 2 + 12 * (entries.size() + 1) + 4;
    QList<Tiff::Entry> withMap = entries;
    withMap.append({320, Tiff::kShort, 3 * 256, mapAt});
    tiff.SetFirst(tiff.Directory(withMap));
    QByteArray map(3 * 256 * 2, '\0');
    const QRgb colours[4] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 0)};
    for (int k = 0; k < 4; ++k) {
        // All reds come first, then all greens, then all blues; 257 stretches 8 bits to 16, as 255
        // * 257 = 65535.
        PutLe16(Bytes(map) + 2 * k, qRed(colours[k]) * 257);
        PutLe16(Bytes(map) + 2 * (256 + k), qGreen(colours[k]) * 257);
        PutLe16(Bytes(map) + 2 * (512 + k), qBlue(colours[k]) * 257);
    }
    // This append also puts the map into the file; the check ties the computed offset to the real
    // one.
    ASSERT_EQ(tiff.Append(map), mapAt);

    QImage whole;
    const Result read = DecodeTiff(tiff.bytes, whole);
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    ASSERT_EQ(whole.size(), QSize(4, 2));
    EXPECT_EQ(whole.pixel(1, 0), colours[1] | 0xFF000000);
    EXPECT_EQ(whole.pixel(0, 1), colours[3] | 0xFF000000);
    // The cuts leave none of the 1536 map bytes, one, 700 (inside the greens) and all but the
    // last.
    for (const qsizetype cut : {qsizetype(mapAt), qsizetype(mapAt) + 1, qsizetype(mapAt) + 700, tiff.bytes.size() - 1}) {
        QImage target = whole;
        const Result result = DecodeTiff(tiff.bytes.left(cut), target);
        EXPECT_FALSE(result.ok()) << cut;
        // Equal cache keys mean that target still shares its pixels with whole: a failed decode
        // must not touch the caller's image.
        EXPECT_EQ(target.cacheKey(), whole.cacheKey()) << cut;
    }
}

TEST(DamagedPictures, PcxCutInsideItsPaletteIsDamagedNotGrey)
{
    // 4 x 2 pixels of 256 colours, plain bytes, the palette after its 0x0C marker.
    QByteArray file(128, '\0');
    file[0] = 0x0A, file[1] = 5, file[2] = 1, file[3] = 8, file[65] = 1;
    PutLe16(Bytes(file) + 8, 3);
    PutLe16(Bytes(file) + 10, 1);
    PutLe16(Bytes(file) + 66, 4);
    file += QByteArray("\x00\x01\x02\x03\x03\x02\x01\x00", 8);
    const qsizetype pictureEnd = file.size();
    QByteArray palette(769, '\0');
    palette[0] = 0x0C;
    const QRgb colours[4] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 0)};
    for (int k = 0; k < 4; ++k)
        palette[1 + 3 * k] = char(qRed(colours[k])), palette[2 + 3 * k] = char(qGreen(colours[k])),
                      palette[3 + 3 * k] = char(qBlue(colours[k]));
    file += palette;

    QImage whole;
    ASSERT_TRUE(DecodePcx(file, whole).ok());
    EXPECT_EQ(whole.pixel(1, 0), colours[1] | 0xFF000000);
    EXPECT_EQ(whole.pixel(0, 1), colours[3] | 0xFF000000);
    QImage grey;  // a file that ends with its picture has no palette: grey levels
    ASSERT_TRUE(DecodePcx(file.left(pictureEnd), grey).ok());
    EXPECT_EQ(grey.pixel(3, 0), qRgb(3, 3, 3));
    // Bytes after the picture that don't make a full palette count as damage: the marker alone,
    // 400 of the 769 bytes, or all but one.
    for (const qsizetype cut : {pictureEnd + 1, pictureEnd + 400, file.size() - 1}) {
        QImage target = whole;
        const Result result = DecodePcx(file.left(cut), target);
        EXPECT_FALSE(result.ok()) << cut;
        EXPECT_EQ(result.error, DamagedText("PCX")) << cut;
        EXPECT_EQ(target.cacheKey(), whole.cacheKey()) << cut;
    }
}

TEST(DamagedPictures, AMetafilePenWiderThanItsPictureDrawsWithoutAGiantAllocation)
{
    // The player paints a wide pen through a square picture of its width: 30000 units once asked 3.6 GB.
    const auto drawing = [](quint16 penWidth) {
        filebuilders::Metafile m;
        m.Record(0x020B, {0, 0});
        m.Record(0x020C, {96, 96});
        // The pen is style, width in x and y, then the colour's low and high words: 0 and 0x00FF
        // give blue. Record 0x012D selects it as object 0 before the line from 10,10 to 80,80 is
        // drawn.
        m.Record(0x02FA, {0, penWidth, 0, 0x0000, 0x00FF});
        m.Record(0x012D, {0});
        m.Record(0x0214, {10, 10});
        m.Record(0x0213, {80, 80});
        m.Record(0x0000, {});
        return m.Bytes(96, 96, 96, 1);
    };
    QImage widestKept;
    // 192 is twice the window's 96 units; its picture is the model for the wider pens.
    ASSERT_TRUE(DecodeWmf(drawing(192), widestKept).ok());
    testkit::AllocationWatch allocations;
    for (const quint16 width : {quint16(2000), quint16(30000), quint16(32767)}) {
        allocations.reset();
        QImage out;
        ASSERT_TRUE(DecodeWmf(drawing(width), out).ok()) << width;
        EXPECT_LT(allocations.largest(), std::size_t(1) << 20) << width;
        // Twice the picture's extent already covers it: wider draws the same.
        EXPECT_EQ(out, widestKept) << width;
    }
}
