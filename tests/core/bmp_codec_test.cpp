/*
 * Checks EncodeBmp and DecodeBmp from three sides: files the encoder wrote, files other programs
 * wrote, and bytes built or altered by hand. The encoder's output is read back and also handed to
 * Pillow, so an error shared by encoder and decoder cannot cancel itself out. Headers are patched
 * at fixed byte offsets through PutLe16 and PutLe32, which gives run-length streams, top-down rows
 * and damaged input. Comparisons that need Pillow or ImageMagick are skipped where these are not
 * installed.
 */
#include "core/bmp_codec.h"
#include "tests/core/picture_tools.h"

#include <gtest/gtest.h>

using namespace imagecodec;
using picturetools::MaxDifference;

namespace {

// EXPECT is used here because gtest's ASSERT macros need a function returning void; after a failed
// encode the test goes on with whatever data holds.
QByteArray Encode(const QImage& image)
{
    QByteArray data;
    EXPECT_TRUE(EncodeBmp(image, data).ok());
    return data;
}

QImage Decode(const QByteArray& data)
{
    QImage out;
    const Result result = DecodeBmp(data, out);
    EXPECT_TRUE(result.ok()) << result.error.toStdString();
    return out;
}

// A 4-bit RLE file of 6 x 3 pixels: palette 0 black, 1 red, 2 green, 3 blue. Bottom row first.
QByteArray Rle4File()
{
    // The length 22 is given because the literal holds zero bytes, at which a plain C string would
    // end. In the bottom row the first run fills x 0 to 3, the delta moves from 4 to 5 and the
    // single 3 lands at x 5, so x 4 is never written.
    const QByteArray pixels("\x04\x12"          // bottom row: 1 2 1 2
                            "\x00\x02\x01\x00"  // delta: one to the right (pixel 4 stays 0)
                            "\x01\x30"          // 3
                            "\x00\x00"          // end of line
                            "\x00\x03\x31\x20"  // absolute: 3 1 2 (padded to a word)
                            "\x03\x11"          // 1 1 1
                            "\x00\x00"
                            "\x06\x22"          // top row: six times 2
                            "\x00\x01",         // end of bitmap
                            22);
    QByteArray file(54 + 16, '\0');
    auto* p = reinterpret_cast<uchar*>(file.data());
    p[0] = 'B';
    p[1] = 'M';
    // Pixel data start at byte 70: 54 bytes of headers plus four palette entries of 4 bytes.
    PutLe32(p + 10, 54 + 16);
    PutLe32(p + 14, 40);
    PutLe32(p + 18, 6);
    // A positive height means the rows are stored bottom up.
    PutLe32(p + 22, 3);
    PutLe16(p + 26, 1);
    PutLe16(p + 28, 4);
    PutLe32(p + 30, 2);  // RLE4
    PutLe32(p + 46, 4);  // four colours
    // Entries are stored blue, green, red, unused, so 0, 0, 255, 0 is red.
    const uchar palette[16] = {0, 0, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0};
    std::memcpy(p + 54, palette, 16);
    return file + pixels;
}

}  // namespace

TEST(BmpCodec, OwnFilesRoundTripWithRowPaddingAndIndependentReadersAgree)
{
    const QImage source = testkit::PatternImage(7, 5);
    const QByteArray file = Encode(source);
    EXPECT_EQ(file.size(), 54 + 24 * 5);  // 21 bytes a row padded to 24
    EXPECT_EQ(uchar(file[28]), 24);
    EXPECT_EQ(MaxDifference(Decode(file), source), 0);

    // The checks above need no outside tool and have already run; GTEST_SKIP leaves the test here,
    // so only the Pillow comparison is lost.
    if (!picturetools::HavePillow())
        GTEST_SKIP() << "Pillow is not installed";
    const QString path = testkit::TestFolder() + "ours.bmp";
    testkit::WriteFile(path, file);
    QString mode;
    EXPECT_EQ(MaxDifference(picturetools::PillowRead(path, &mode), source), 0);
    EXPECT_EQ(mode, "RGB");
}

TEST(BmpCodec, ReadsEveryDepthAndHeaderOfIndependentWriters)
{
    if (!picturetools::HavePillow() || !picturetools::HaveConvert())
        GTEST_SKIP() << "Pillow or ImageMagick is not installed";
    const QImage source = picturetools::BlockImage(33, 17, 3);
    const QString folder = testkit::TestFolder();
    struct Case {
        QString name;
        QStringList magick;  // empty: written by Pillow in mode pillowMode
        QString pillowMode;
        bool exact;  // the file holds the source's own colours
        int tolerance = 0;  // readers widen channels of fewer than 8 bits a little differently
    };
    const Case cases[] = {
        {"rgb24.bmp", {}, "RGB", true},
        {"palette8.bmp", {}, "P", false},
        {"grey8.bmp", {}, "L", false},
        {"mono1.bmp", {}, "1", false},
        {"magick24.bmp", {"BMP3:"}, "", true},
        {"magick4.bmp", {"-colors", "16", "BMP3:"}, "", false},
        {"magick_rle8.bmp", {"-colors", "200", "-compress", "RLE", "BMP3:"}, "", false},
        {"magick1.bmp", {"-colors", "2", "BMP3:"}, "", false},
        {"core24.bmp", {"BMP2:"}, "", true},
        {"core4.bmp", {"-colors", "16", "BMP2:"}, "", false},
        {"fields565.bmp", {"-define", "bmp:subtype=RGB565", "BMP:"}, "", false, 1},
        {"fields555.bmp", {"-define", "bmp:subtype=RGB555", "BMP:"}, "", false, 1},
        {"alpha32.bmp", {"-alpha", "set", "BMP:"}, "", true},
    };
    for (const Case& c : cases) {
        const QString path = folder + c.name;
        bool written = false;
        if (c.magick.isEmpty()) {
            written = picturetools::PillowWrite(source, path, c.pillowMode);
        } else {
            QStringList options = c.magick;
            // The last entry is the format prefix joined to the output path; what remains are
            // options that go between the input and the output.
            const QString prefix = options.takeLast();
            written = picturetools::Run(picturetools::kConvert,
                                        QStringList{picturetools::WritePpm(source)} + options + QStringList{prefix + path});
        }
        ASSERT_TRUE(written) << c.name.toStdString();
        const QImage ours = Decode(testkit::ReadFile(path));
        // Compared with Pillow's reading because the source no longer applies once a writer has
        // reduced the colours. A 5-bit 3, for example, widens to 24 by repeating its bits but to
        // 25 by rounding 3 * 255 / 31, hence the tolerance of 1 for the packed formats.
        EXPECT_LE(MaxDifference(ours, picturetools::PillowRead(path)), c.tolerance) << c.name.toStdString();
        if (c.exact) {
            EXPECT_EQ(MaxDifference(ours, source), 0) << c.name.toStdString();
        }
    }
}

TEST(BmpCodec, Rle4WithDeltaAbsoluteRunsAndEndMarkers)
{
    const QImage picture = Decode(Rle4File());
    ASSERT_EQ(picture.size(), QSize(6, 3));
    const QRgb k = qRgb(0, 0, 0), r = qRgb(255, 0, 0), g = qRgb(0, 255, 0), b = qRgb(0, 0, 255);
    // Rows are listed from the top, as QImage counts them, so the first row of the stream is the
    // last one here, with the skipped pixel as k at x 4.
    const QRgb expected[3][6] = {{g, g, g, g, g, g}, {b, r, g, r, r, r}, {r, g, r, g, k, b}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(picture.pixel(x, y), expected[y][x]) << x << "," << y;
}

TEST(BmpCodec, TopDownFilesAndOddHeaderFieldsLoadLikeWellFormedOnes)
{
    const QImage source = testkit::PatternImage(5, 4);
    const QByteArray plain = Encode(source);

    QByteArray odd = plain;
    odd[2] = char(0x37);  // file size
    odd[34] = char(0x77);  // image size
    odd[38] = char(0x01);  // resolutions
    odd[42] = char(0x99);
    EXPECT_EQ(MaxDifference(Decode(odd), source), 0);

    QByteArray topDown = plain.left(54);
    PutLe32(reinterpret_cast<uchar*>(topDown.data()) + 22, quint32(-4));
    // A row is 5 * 3 = 15 bytes padded to 16. The encoded file starts with the bottom row, so
    // copying row 3 first puts the top row first, as the negative height announces.
    for (int row = 3; row >= 0; --row)
        topDown += plain.mid(54 + 16 * row, 16);
    EXPECT_EQ(MaxDifference(Decode(topDown), source), 0);
}

TEST(BmpCodec, DamagedFilesAreRefusedAndLeaveTheTarget)
{
    // Eight pixels fill 24 bytes with no padding, so dropping the last byte of this file cuts into
    // a pixel and not into filler.
    const QByteArray plain = Encode(testkit::PatternImage(8, 8));
    const QByteArray rle = Rle4File();
    QByteArray hugeHeader = plain;
    // Offset 14 holds the length of the info header, 18 the width and 30 the compression; each
    // copy changes just one of them. A width of 1000000 would need 24 million pixel bytes where
    // the file has 192.
    PutLe32(reinterpret_cast<uchar*>(hugeHeader.data()) + 14, 0x7FFFFFFF);
    QByteArray absurdSize = plain;
    PutLe32(reinterpret_cast<uchar*>(absurdSize.data()) + 18, 1000000);
    QByteArray jpegInside = plain;
    PutLe32(reinterpret_cast<uchar*>(jpegInside.data()) + 30, 4);
    const QByteArray cases[] = {
        {},
        "BM",
        "PK not a bitmap at all, not at all",
        plain.left(plain.size() - 1),  // one pixel byte short
        plain.left(40),
        rle.left(rle.size() - 2),  // no end of bitmap
        hugeHeader,
        absurdSize,
        jpegInside,
    };
    const QImage previous = testkit::SolidImage(2, 2, Qt::green);
    for (const QByteArray& data : cases) {
        QImage target = previous;
        const Result result = DecodeBmp(data, target);
        EXPECT_FALSE(result.ok()) << data.size();
        EXPECT_FALSE(result.error.isEmpty());
        // QImage shares its data, so target starts with the cache key of previous; an equal key
        // afterwards shows that it was neither replaced nor written to.
        EXPECT_EQ(target.cacheKey(), previous.cacheKey());
    }
}
