/*
 * Checks the PCX encoder and decoder against each other, against Pillow and ImageMagick, and
 * against damaged input. Pictures are encoded in memory, a few header bytes and the packed size
 * are checked, and the decoded pixels are compared with the source. The comparisons with other
 * programs are skipped when those are not installed.
 */
#include "core/pcx_codec.h"
#include "tests/core/picture_tools.h"

#include <gtest/gtest.h>

using namespace imagecodec;
using picturetools::MaxDifference;

namespace {

QByteArray Encode(const QImage& image) { return picturetools::Encoded<EncodePcx>(image); }
QImage Decode(const QByteArray& data) { return picturetools::Decoded<DecodePcx>(data); }

}  // namespace

TEST(PcxCodec, OwnFilesRoundTripAndIndependentReadersAgree)
{
    // An odd width pads every plane line; the pattern holds bytes of 0xC0 and more, which need escaping.
    const QImage source = testkit::PatternImage(7, 5);
    const QByteArray file = Encode(source);
    EXPECT_EQ(uchar(file[1]), 5);
    EXPECT_EQ(uchar(file[65]), 3);
    // Seven pixels need seven bytes per plane line, and the line is rounded up to an even eight.
    EXPECT_EQ(imagecodec::Le16(reinterpret_cast<const uchar*>(file.constData()) + 66), 8);
    EXPECT_EQ(MaxDifference(Decode(file), source), 0);

    const QImage flat = testkit::SolidImage(200, 10, QColor(250, 10, 200));
    const QByteArray packed = Encode(flat);
    // A run takes two bytes and covers at most 63 pixels, so 200 = 63 + 63 + 63 + 11 takes 8
    // bytes; 10 rows of 3 planes behind the 128-byte header make 368.
    EXPECT_EQ(packed.size(), 128 + 10 * 3 * 8);  // each plane line: runs of 63, 63, 63 and 11
    EXPECT_EQ(MaxDifference(Decode(packed), flat), 0);

    if (!picturetools::HavePillow())
        GTEST_SKIP() << "Pillow is not installed";
    const QString path = testkit::TestFolder() + "ours.pcx";
    testkit::WriteFile(path, file);
    EXPECT_EQ(MaxDifference(picturetools::PillowRead(path), source), 0);
}

TEST(PcxCodec, ReadsFilesOfIndependentWriters)
{
    if (!picturetools::HavePillow() || !picturetools::HaveConvert())
        GTEST_SKIP() << "Pillow or ImageMagick is not installed";
    const QImage source = picturetools::BlockImage(35, 19, 3);
    picturetools::ExpectReadLikePillow(source, {
        {"rgb.pcx", "RGB", "", {}, true},
        {"palette.pcx", "P", "", {}, false},
        {"grey.pcx", "L", "", {}, false},
        {"mono.pcx", "1", "", {}, false},
        {"magick.pcx", "", "", {}, true},
        {"magick16.pcx", "", "", {"-colors", "16"}, false},
        {"magick2.pcx", "", "", {"-colors", "2"}, false},
    }, Decode);
}

TEST(PcxCodec, DamagedFilesAreRefusedAndLeaveTheTarget)
{
    const QByteArray file = Encode(testkit::PatternImage(16, 16));
    QByteArray planes = file;
    planes[65] = 7;
    QByteArray huge = file;
    // These words hold the last column and row, so a small file now claims about 65000 pixels each
    // way.
    PutLe16(reinterpret_cast<uchar*>(huge.data()) + 8, 65000);
    PutLe16(reinterpret_cast<uchar*>(huge.data()) + 10, 65000);
    const QByteArray cases[] = {{}, file.left(100), file.left(file.size() - 1), "P6 no pcx", planes, huge};
    const QImage previous = testkit::SolidImage(2, 2, Qt::green);
    for (const QByteArray& data : cases) {
        QImage target = previous;
        const Result result = DecodePcx(data, target);
        EXPECT_FALSE(result.ok()) << data.size();
        EXPECT_FALSE(result.error.isEmpty());
        // Copies of a QImage share one cache key until one is written to, so equal keys mean the
        // decoder left the target alone.
        EXPECT_EQ(target.cacheKey(), previous.cacheKey());
    }
}
