/*
 * Checks the Photo CD decoder on image packs laid out by hand and on files written by ImageMagick.
 * Pack fills the base picture with one colour and can mark the stored top-left corner, so a single
 * pixel proves the colour conversion or the turn. Decode reports a failed read and returns the
 * picture for the tests to measure. The refusal test calls the decoder directly, because there a
 * failure is the expected result.
 */
#include "core/photocd_codec.h"
#include "tests/core/picture_tools.h"

#include <gtest/gtest.h>

using namespace imagecodec;

namespace {

constexpr int kWidth = 768, kHeight = 512;
constexpr qsizetype kBase = 96 * 2048;

// An image pack whose base picture is one YCC value everywhere, with an optional bright top-left block.
QByteArray Pack(uchar y, uchar cb, uchar cr, int orientation = 0, bool marker = false)
{
    // The base picture holds 768 * 512 luma bytes plus two chroma planes of a quarter of that
    // each, which makes 589824 bytes from kBase on.
    QByteArray file(kBase + kWidth * kHeight * 3 / 2, '\0');
    file.replace(0x800, 7, "PCD_IPI");
    file[0x0E02] = char(orientation);
    for (int row = 0; row < kHeight; row += 2) {
        // Rows are stored in pairs: two luma rows of 768, then 384 bytes of Cb and 384 of Cr. That
        // is 2304 bytes, or three widths, per pair.
        char* pair = file.data() + kBase + qsizetype(row / 2) * kWidth * 3;
        std::memset(pair, y, 2 * kWidth);
        std::memset(pair + 2 * kWidth, cb, kWidth / 2);
        std::memset(pair + 2 * kWidth + kWidth / 2, cr, kWidth / 2);
        // Four row pairs with eight bytes set in both luma rows give a block of 8 by 8 pixels.
        if (marker && row < 8) {
            std::memset(pair, 255, 8);
            std::memset(pair + kWidth, 255, 8);
        }
    }
    return file;
}

QImage Decode(const QByteArray& data)
{
    QImage out;
    const Result result = DecodePhotoCd(data, out);
    // ASSERT_TRUE cannot be used in a function that returns a value, so after a failed read the
    // caller still gets an image and has to check its size.
    EXPECT_TRUE(result.ok()) << result.error.toStdString();
    return out;
}

}  // namespace

TEST(PhotoCdCodec, BaseColoursFollowThePhotoYccConversion)
{
    struct Case {
        uchar y, cb, cr;
        QRgb expected;
    };
    // Cb 156 and Cr 137 stand for no colour. Raising Cb by 50 at luma 100 leaves red at 136, lifts
    // blue to 247 and lowers green to 114. In the last row both chromas are so low that red and
    // blue clip at 0.
    const Case cases[] = {
        {0, 156, 137, qRgb(0, 0, 0)},
        {188, 156, 137, qRgb(255, 255, 255)},  // reference white
        {255, 156, 137, qRgb(255, 255, 255)},  // highlights clip
        {100, 206, 137, qRgb(136, 114, 247)},  // blue chroma
        {100, 156, 187, qRgb(227, 89, 136)},   // red chroma
        {20, 0, 0, qRgb(0, 221, 0)},
    };
    for (const Case& c : cases) {
        const QImage picture = Decode(Pack(c.y, c.cb, c.cr));
        ASSERT_EQ(picture.size(), QSize(kWidth, kHeight));
        EXPECT_EQ(picture.format(), QImage::Format_BGR888);
        EXPECT_EQ(picture.pixel(300, 200), c.expected) << int(c.y) << " " << int(c.cb) << " " << int(c.cr);
    }
}

TEST(PhotoCdCodec, TurnedPicturesStandUpright)
{
    struct Case {
        int orientation;
        QSize size;
        QPoint marker;  // where the stored top-left corner lands
    };
    // Orientations 0 and 2 both keep the stored position; 1 and 3 also swap width and height.
    const Case cases[] = {
        {0, {768, 512}, {0, 0}},
        {2, {768, 512}, {0, 0}},
        {1, {512, 768}, {0, 767}},  // a quarter turn counter-clockwise
        {3, {512, 768}, {511, 0}},  // a quarter turn clockwise
    };
    for (const Case& c : cases) {
        const QImage picture = Decode(Pack(20, 156, 137, c.orientation, true));
        ASSERT_EQ(picture.size(), c.size) << c.orientation;
        EXPECT_EQ(picture.pixel(c.marker), qRgb(255, 255, 255)) << c.orientation;
        // The centre lies far outside the marker, so it shows the plain luma 20, which converts to
        // 27.
        EXPECT_EQ(picture.pixel(c.size.width() / 2, c.size.height() / 2), qRgb(27, 27, 27)) << c.orientation;
    }
}

TEST(PhotoCdCodec, AgreesWithAnIndependentReaderOnAnIndependentWritersFile)
{
    if (!picturetools::HavePillow() || !picturetools::HaveConvert())
        GTEST_SKIP() << "Pillow or ImageMagick is not installed";
    const QString path = testkit::TestFolder() + "magick.pcd";
    ASSERT_TRUE(picturetools::ConvertWrite(picturetools::BlockImage(768, 512, 32), path));
    const QImage ours = Decode(testkit::ReadFile(path));
    // The other reader rounds the conversion constants a little differently.
    EXPECT_LE(picturetools::MaxDifference(ours, picturetools::PillowRead(path)), 3);

    // Written upright: the writer stores it turned and marks it so.
    const QString tall = testkit::TestFolder() + "tall.pcd";
    QImage upright = testkit::SolidImage(512, 768, Qt::black);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            upright.setPixel(x, y, qRgb(255, 255, 255));
    ASSERT_TRUE(picturetools::ConvertWrite(upright, tall));
    const QImage stood = Decode(testkit::ReadFile(tall));
    ASSERT_EQ(stood.size(), QSize(512, 768));
    // The corners are tested against loose bounds because the colours have gone through YCC and
    // back. A wrong turn would move the white block away from (8, 8).
    EXPECT_GT(qRed(stood.pixel(8, 8)), 200);
    EXPECT_LT(qRed(stood.pixel(500, 760)), 20);
}

TEST(PhotoCdCodec, ShortOrForeignFilesAreRefused)
{
    const QByteArray pack = Pack(100, 156, 137);
    QByteArray foreign = pack;
    foreign.replace(0x800, 7, "NOT_PCD");
    // The cut at 0x900 keeps the signature but ends before the orientation byte at 0x0E02; the
    // next case lacks just the last chroma byte.
    const QByteArray cases[] = {{}, pack.left(0x900), pack.left(pack.size() - 1), foreign};
    const QImage previous = testkit::SolidImage(2, 2, Qt::green);
    for (const QByteArray& data : cases) {
        QImage target = previous;
        const Result result = DecodePhotoCd(data, target);
        EXPECT_FALSE(result.ok()) << data.size();
        EXPECT_FALSE(result.error.isEmpty());
        EXPECT_EQ(target.cacheKey(), previous.cacheKey());
    }
}
