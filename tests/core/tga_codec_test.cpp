#include "core/tga_codec.h"
#include "tests/core/picture_tools.h"

#include <gtest/gtest.h>

using namespace imagecodec;
using picturetools::MaxDifference;

namespace {

QByteArray Encode(const QImage& image) { return picturetools::Encoded<EncodeTga>(image); }
QImage Decode(const QByteArray& data) { return picturetools::Decoded<DecodeTga>(data); }

QByteArray Header(int type, int width, int height, int depth, int descriptor)
{
    QByteArray h(18, '\0');
    auto* p = reinterpret_cast<uchar*>(h.data());
    p[2] = uchar(type);
    PutLe16(p + 12, quint32(width));
    PutLe16(p + 14, quint32(height));
    p[16] = uchar(depth);
    p[17] = uchar(descriptor);
    return h;
}

}  // namespace

TEST(TgaCodec, WritesOpaque32BitFilesThatRoundTrip)
{
    // A picture whose fourth bytes are all zero, as pixels composed without alpha are.
    QImage source = testkit::PatternImage(7, 5);
    for (int y = 0; y < source.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(source.scanLine(y));
        for (int x = 0; x < source.width(); ++x)
            line[x] &= 0x00FFFFFF;
    }
    const QByteArray file = Encode(source);
    EXPECT_EQ(file.size(), 18 + 7 * 5 * 4);
    EXPECT_EQ(uchar(file[16]), 32);
    for (qsizetype i = 18 + 3; i < file.size(); i += 4)
        ASSERT_EQ(uchar(file[i]), 255) << i;
    EXPECT_EQ(MaxDifference(Decode(file), source), 0);

    if (!picturetools::HavePillow())
        GTEST_SKIP() << "Pillow is not installed";
    const QString path = testkit::TestFolder() + "ours.tga";
    testkit::WriteFile(path, file);
    EXPECT_EQ(picturetools::PillowAlphaRange(path), "RGBA 255 255");
    EXPECT_EQ(MaxDifference(picturetools::PillowRead(path), source), 0);
}

TEST(TgaCodec, ReadsFilesOfIndependentWriters)
{
    if (!picturetools::HavePillow() || !picturetools::HaveConvert())
        GTEST_SKIP() << "Pillow or ImageMagick is not installed";
    const QImage source = picturetools::BlockImage(35, 19, 3);
    picturetools::ExpectReadLikePillow(source, {
        {"rgb.tga", "RGB", "", {}, true},
        {"rgba.tga", "RGBA", "", {}, true},
        {"rle.tga", "RGB", "compression='tga_rle'", {}, true},
        {"top.tga", "RGB", "orientation=1", {}, true},
        {"grey.tga", "L", "", {}, false},
        {"palette.tga", "P", "", {}, false},
        {"palette_rle.tga", "P", "compression='tga_rle'", {}, false},
        // This writer stores the top row first yet marks the file bottom-up; the readers follow the mark.
        {"magick.tga", "", "", {}, false},
        {"magick_rle.tga", "", "", {"-compress", "RLE"}, false},
        {"magick_palette.tga", "", "", {"-colors", "16", "-type", "Palette"}, false},
    }, Decode);
}

TEST(TgaCodec, SixteenBitPixelsAndTheFourOrigins)
{
    // Two pixels of 5-5-5 colour: pure red and mid blue; then the same 2 x 2 picture in each origin.
    const QByteArray sixteen = Header(2, 2, 1, 16, 0) + QByteArray("\x00\x7C\x10\x00", 4);
    const QImage two = Decode(sixteen);
    EXPECT_EQ(two.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(two.pixel(1, 0), qRgb(0, 0, 132));

    // Stored order of the pixels is A B C D; where A lands tells the origin.
    const QByteArray stored("\x01\x01\x01" "\x02\x02\x02" "\x03\x03\x03" "\x04\x04\x04", 12);
    struct Case {
        int descriptor;
        int topLeft, topRight, bottomLeft, bottomRight;
    };
    const Case cases[] = {{0x00, 3, 4, 1, 2}, {0x20, 1, 2, 3, 4}, {0x10, 4, 3, 2, 1}, {0x30, 2, 1, 4, 3}};
    for (const Case& c : cases) {
        const QImage p = Decode(Header(2, 2, 2, 24, c.descriptor) + stored);
        EXPECT_EQ(qRed(p.pixel(0, 0)), c.topLeft) << c.descriptor;
        EXPECT_EQ(qRed(p.pixel(1, 0)), c.topRight) << c.descriptor;
        EXPECT_EQ(qRed(p.pixel(0, 1)), c.bottomLeft) << c.descriptor;
        EXPECT_EQ(qRed(p.pixel(1, 1)), c.bottomRight) << c.descriptor;
    }
}

TEST(TgaCodec, DamagedFilesAreRefusedAndLeaveTheTarget)
{
    const QByteArray plain = Encode(testkit::PatternImage(8, 8));
    // A run-length file whose last packet is cut: one raw packet of 64 pixels, then too few bytes.
    const QByteArray rle = Header(10, 8, 8, 24, 0) + QByteArray(1, char(0x3F)) + QByteArray(100, 'x');
    const QByteArray cases[] = {
        {},
        plain.left(17),
        plain.left(plain.size() - 1),
        rle,
        Header(2, 8, 8, 12, 0) + QByteArray(400, 'x'),  // no such depth
        Header(1, 8, 8, 8, 0) + QByteArray(64, 'x'),     // colour-mapped without a map
        Header(7, 8, 8, 24, 0) + QByteArray(400, 'x'),   // no such type
        Header(2, 60000, 60000, 24, 0) + QByteArray(400, 'x'),
    };
    const QImage previous = testkit::SolidImage(2, 2, Qt::green);
    for (const QByteArray& data : cases) {
        QImage target = previous;
        const Result result = DecodeTga(data, target);
        EXPECT_FALSE(result.ok()) << data.size();
        EXPECT_FALSE(result.error.isEmpty());
        EXPECT_EQ(target.cacheKey(), previous.cacheKey());
    }
}
