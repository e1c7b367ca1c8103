/*
 * Checks the TIFF encoder and decoder against each other, against files written by Pillow and
 * ImageMagick, and against damaged input. Pictures pass through the Encode and Decode wrappers,
 * except in the damage test, which calls DecodeTiff directly so that the Result and the target
 * picture can both be examined. The comparisons with other programs skip themselves where those
 * programs are not installed.
 */
#include "core/tiff_codec.h"
#include "tests/core/picture_tools.h"

#include <gtest/gtest.h>

using namespace imagecodec;
using picturetools::MaxDifference;

namespace {

QByteArray Encode(const QImage& image) { return picturetools::Encoded<EncodeTiff>(image); }
QImage Decode(const QByteArray& data) { return picturetools::Decoded<DecodeTiff>(data); }

}  // namespace

TEST(TiffCodec, WritesUncompressedLittleEndianRgbThatRoundTrips)
{
    const QImage source = testkit::PatternImage(7, 5);
    const QByteArray file = Encode(source);
    EXPECT_EQ(file.left(4), QByteArray("II*\0", 4));
    // Three bytes a pixel without compression are 7 * 5 * 3 = 105 bytes of picture data, so a
    // smaller file would be packed or cut off.
    EXPECT_GE(file.size(), 7 * 5 * 3);
    EXPECT_EQ(MaxDifference(Decode(file), source), 0);

    // The codec's own round trip has been checked by now, so a skip here drops only the comparison
    // with Pillow.
    if (!picturetools::HavePillow())
        GTEST_SKIP() << "Pillow is not installed";
    const QString path = testkit::TestFolder() + "ours.tif";
    testkit::WriteFile(path, file);
    QByteArray info;
    ASSERT_TRUE(picturetools::Run(picturetools::kPython,
                                  {"-c",
                                   "import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1])\n"
                                   "print(im.mode, im.info.get('compression'))",
                                   path},
                                  &info));
    EXPECT_EQ(info.trimmed(), "RGB raw");
    EXPECT_EQ(MaxDifference(picturetools::PillowRead(path), source), 0);
}

TEST(TiffCodec, ReadsFilesOfIndependentWriters)
{
    if (!picturetools::HavePillow() || !picturetools::HaveConvert())
        GTEST_SKIP() << "Pillow or ImageMagick is not installed";
    const QImage source = picturetools::BlockImage(35, 19, 3);
    picturetools::ExpectReadLikePillow(source, {
        {"rgb.tif", "RGB", "", {}, true},
        {"lzw.tif", "RGB", "compression='tiff_lzw'", {}, true},
        {"deflate.tif", "RGB", "compression='tiff_adobe_deflate'", {}, true},
        {"rgba.tif", "RGBA", "", {}, true},
        {"palette.tif", "P", "", {}, false},
        {"grey.tif", "L", "", {}, false},
        {"big_endian.tif", "", "", {"-endian", "MSB"}, true},
        {"deep.tif", "", "", {"-depth", "16"}, true},
        {"packbits.tif", "", "", {"-compress", "RLE"}, true},
        {"planar.tif", "", "", {"-interlace", "Plane"}, true},
    }, Decode);
}

TEST(TiffCodec, DamagedFilesAreRefusedAndLeaveTheTarget)
{
    const QByteArray file = Encode(testkit::PatternImage(64, 64));
    QByteArray wrongOffset = file;
    // Bytes 4 to 7 of a TIFF header give the offset of the first directory; this one points far
    // past the end of the file.
    PutLe32(reinterpret_cast<uchar*>(wrongOffset.data()) + 4, 0x7FFFFFF0);
    const QByteArray cases[] = {{}, "BM not a tiff", file.left(8), file.left(file.size() / 2), wrongOffset};
    const QImage previous = testkit::SolidImage(2, 2, Qt::green);
    for (const QByteArray& data : cases) {
        QImage target = previous;
        const Result result = DecodeTiff(data, target);
        EXPECT_FALSE(result.ok()) << data.size();
        EXPECT_FALSE(result.error.isEmpty());
        // A QImage gets a new cache key when it is replaced or changed, so equal keys show that
        // the target was not touched.
        EXPECT_EQ(target.cacheKey(), previous.cacheKey());
    }
}
