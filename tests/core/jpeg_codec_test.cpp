/*
 * Checks the JPEG encoder and decoder against each other and, where Pillow or ImageMagick is
 * installed, against independent programs. Pictures are encoded to bytes in memory, then decoded
 * whole, scaled down or as 4:2:0 planes, and compared by mean difference because JPEG loses
 * detail. Strict and Tolerant modes are told apart with files cut in half. Failures have to leave
 * the caller's output untouched, which several tests verify along with the error.
 */
#include "core/jpeg_codec.h"
#include "tests/core/picture_tools.h"

#include <gtest/gtest.h>

using namespace imagecodec;
using picturetools::BlockImage;
using picturetools::MeanDifference;

namespace {

// EXPECT is used because ASSERT returns without a value and does not compile in a function that
// returns one. The default quality of 95 keeps coding losses small enough for the tolerances used
// below.
QByteArray Encode(const QImage& image, int quality = 95)
{
    QByteArray data;
    EXPECT_TRUE(EncodeJpeg(image, quality, data).ok());
    return data;
}

// The byte after the marker's segment length, or -1: frame headers tell baseline from progressive.
int FrameMarker(const QByteArray& jpeg)
{
    // Starts after the two-byte start marker and returns the marker's own second byte: 0xC0 for
    // baseline, 0xC2 for progressive. 0xC4 lies in the same range but introduces Huffman tables,
    // so it is skipped.
    for (qsizetype i = 2; i + 1 < jpeg.size(); ++i)
        if (uchar(jpeg[i]) == 0xFF && (uchar(jpeg[i + 1]) & 0xF0) == 0xC0 && uchar(jpeg[i + 1]) != 0xC4)
            return uchar(jpeg[i + 1]);
    return -1;
}

// Grey by the weights a greyscale JPEG writer uses (0.299, 0.587, 0.114).
QImage Luma(const QImage& source)
{
    QImage grey = source.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x) {
            const QRgb c = grey.pixel(x, y);
            // The weights add up to 1000 and the 500 rounds to nearest: pure red gives (76245 +
            // 500) / 1000 = 76, and white stays 255.
            const int l = (qRed(c) * 299 + qGreen(c) * 587 + qBlue(c) * 114 + 500) / 1000;
            grey.setPixel(x, y, qRgb(l, l, l));
        }
    return grey;
}

}  // namespace

TEST(JpegCodec, ScaledSizeIsTheSmallestScaleThatStillCoversTheTarget)
{
    struct Case {
        QSize full, atLeast, expected;
    };
    // Scales are steps of one eighth, and both sides must reach the target. 1/8 is the smallest:
    // 750x500 is returned although 160x120 would need far less. An invalid target and a zero one
    // both mean full size.
    const Case cases[] = {
        {{6000, 4000}, {160, 120}, {750, 500}},    // 1/8
        {{1920, 1080}, {720, 576}, {1200, 675}},   // 5/8: 1/2 would give 540 rows
        {{720, 576}, {720, 576}, {720, 576}},      // no smaller scale covers it
        {{720, 576}, {1000, 1000}, {720, 576}},    // never enlarged
        {{100, 100}, {13, 13}, {13, 13}},          // 1/8 rounds up
        {{1920, 1080}, {}, {1920, 1080}},          // no target
        {{1920, 1080}, {0, 0}, {1920, 1080}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JpegScaledSize(c.full, c.atLeast), c.expected) << c.full.width() << "x" << c.full.height();
}

TEST(JpegCodec, RoundTripKeepsThePictureFrom24And32BitSources)
{
    const QImage source = BlockImage(64, 48);
    const QByteArray from32 = Encode(source.convertToFormat(QImage::Format_RGB32));
    const QByteArray from24 = Encode(source.convertToFormat(QImage::Format_BGR888));
    const QByteArray fromOther = Encode(source.convertToFormat(QImage::Format_RGB888));
    // The same pixels in three memory layouts must give identical bytes, so a mixed-up channel
    // order or row stride in one input path shows here.
    EXPECT_EQ(from32, from24);
    EXPECT_EQ(fromOther, from24);

    QImage decoded;
    ASSERT_TRUE(DecodeJpeg(from24, decoded, JpegMode::Strict).ok());
    EXPECT_EQ(decoded.format(), QImage::Format_BGR888);
    EXPECT_LE(MeanDifference(decoded, source), 3.0);
}

TEST(JpegCodec, WritesBaselineColourWithChromaHalvedBothWays)
{
    const QByteArray jpeg = Encode(BlockImage(32, 32));
    EXPECT_EQ(FrameMarker(jpeg), 0xC0);
    // From the marker on, the frame header holds marker (2 bytes), length (2), precision (1),
    // height (2) and width (2), which puts the component count at 9. The first component follows
    // with its id at 10 and its sampling factors at 11, four bits each, so 0x22 is 2 by 2.
    const qsizetype sof = jpeg.indexOf("\xFF\xC0");
    ASSERT_GT(sof, 0);
    EXPECT_EQ(uchar(jpeg[sof + 9]), 3);       // components
    EXPECT_EQ(uchar(jpeg[sof + 11]), 0x22);   // luma sampled 2x2 against chroma
}

TEST(JpegCodec, QualityChangesTheFileAndIsClampedTo100)
{
    const QImage source = testkit::PatternImage(64, 64);
    EXPECT_LT(Encode(source, 20).size(), Encode(source, 90).size());
    EXPECT_EQ(Encode(source, 250), Encode(source, 100));
    // Quality 0 must still produce a file.
    EXPECT_FALSE(Encode(source, 0).isEmpty());
}

TEST(JpegCodec, StrictRefusesACutFileThatTolerantDecodes)
{
    const QByteArray whole = Encode(testkit::PatternImage(64, 64));
    // The headers survive the cut and the picture data ends early, which a decoder can report as a
    // warning and still fill the remaining rows.
    const QByteArray cut = whole.left(whole.size() / 2);
    const QImage before = testkit::SolidImage(3, 3, Qt::red);
    QImage target = before;

    const Result strict = DecodeJpeg(cut, target, JpegMode::Strict);
    EXPECT_FALSE(strict.ok());
    EXPECT_EQ(strict.error, kJpegWarningsText);
    // target shares its data with before, so an equal cache key proves that the image was not
    // written to at all, which a comparison of pixels could not show.
    EXPECT_EQ(target.cacheKey(), before.cacheKey());

    ASSERT_TRUE(DecodeJpeg(cut, target, JpegMode::Tolerant).ok());
    EXPECT_EQ(target.size(), QSize(64, 64));
}

TEST(JpegCodec, GarbageIsAnErrorInBothModes)
{
    // Empty data, plain text, and a real JPEG cut so early that no picture data is left for
    // Tolerant to work with.
    const QByteArray cases[] = {QByteArray(), QByteArray("not a picture at all"), Encode(BlockImage(16, 16)).left(20)};
    for (const QByteArray& data : cases)
        for (JpegMode mode : {JpegMode::Strict, JpegMode::Tolerant}) {
            // A fresh image for each round, so that isNull really reports on this call.
            QImage target;
            const Result result = DecodeJpeg(data, target, mode);
            EXPECT_FALSE(result.ok()) << data.size();
            EXPECT_FALSE(result.error.isEmpty());
            EXPECT_TRUE(target.isNull());
        }
}

TEST(JpegCodec, ScaledDecodeGivesTheScaledSizeAndTheSameColours)
{
    const QImage source = BlockImage(256, 128, 64);
    const QByteArray jpeg = Encode(source);
    QImage small;
    // 2/8 gives 64x32, the smallest step that covers 60x30, as 1/8 would give only 32x16. At that
    // scale the 64-pixel blocks become 16 pixels wide, with centres at 8, 24, 40 and 56.
    ASSERT_TRUE(DecodeJpeg(jpeg, small, JpegMode::Strict, {60, 30}).ok());
    EXPECT_EQ(small.size(), QSize(64, 32));
    const QImage expected = source.scaled(64, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Block centres, away from the smoothed edges.
    for (QPoint p : {QPoint(8, 8), QPoint(24, 8), QPoint(40, 24), QPoint(56, 24)}) {
        const QRgb a = small.pixel(p), b = expected.pixel(p);
        EXPECT_NEAR(qRed(a), qRed(b), 12);
        EXPECT_NEAR(qGreen(a), qGreen(b), 12);
        EXPECT_NEAR(qBlue(a), qBlue(b), 12);
    }
}

TEST(JpegCodec, ReadsFilesOfIndependentWriters)
{
    if (!picturetools::HavePillow() || !picturetools::HaveConvert())
        GTEST_SKIP() << "Pillow or ImageMagick is not installed";
    const QImage source = BlockImage(48, 32);
    const QString folder = testkit::TestFolder();
    struct Case {
        QString name;
        bool pillow;
        QString mode;
        QStringList options;
    };
    // Greyscale, progressive and unsubsampled files are kinds that the encoder tested here does
    // not write, so they need an outside source.
    const Case cases[] = {
        {"pillow.jpg", true, "RGB", {}},
        {"pillow_grey.jpg", true, "L", {}},
        {"magick_progressive.jpg", false, "", {"-quality", "95", "-interlace", "Plane"}},
        {"magick_444.jpg", false, "", {"-quality", "95", "-sampling-factor", "1x1"}},
    };
    for (const Case& c : cases) {
        const QString path = folder + c.name;
        ASSERT_TRUE(c.pillow ? picturetools::PillowWrite(source, path, c.mode, "quality=95")
                             : picturetools::ConvertWrite(source, path, c.options))
            << c.name.toStdString();
        QImage decoded;
        ASSERT_TRUE(DecodeJpeg(testkit::ReadFile(path), decoded, JpegMode::Strict).ok()) << c.name.toStdString();
        // A greyscale file has lost its colours, so it is compared with the grey version of the
        // source.
        const QImage expected = c.mode == "L" ? Luma(source) : source;
        EXPECT_LE(MeanDifference(decoded, expected), 3.0) << c.name.toStdString();
    }
}

TEST(JpegCodec, IndependentReaderReadsOurFiles)
{
    if (!picturetools::HavePillow())
        GTEST_SKIP() << "Pillow is not installed";
    const QImage source = BlockImage(40, 24);
    const QString path = testkit::TestFolder() + "ours.jpg";
    testkit::WriteFile(path, Encode(source));
    QString mode;
    const QImage read = picturetools::PillowRead(path, &mode);
    // The mode confirms that Pillow sees a three-component colour file, which the mean difference
    // alone would not state clearly.
    EXPECT_EQ(mode, "RGB");
    EXPECT_LE(MeanDifference(read, source), 3.0);
}

// 4:2:0 planes straight from a JPEG and back into one, at sizes whose rows and columns end inside a block.
TEST(JpegCodec, PlanesRoundTripAtSizesOffTheBlockGrid)
{
    std::array<quint16, 64> fine;
    // A quantisation table of ones divides by nothing, so the second encoding loses little more
    // than rounding.
    fine.fill(1);
    // With chroma halved both ways the coding unit is 16x16 pixels. 33x17 runs one column and one
    // row past a unit's edge, and 1x1 is almost entirely padding.
    for (QSize size : {QSize(64, 48), QSize(33, 17), QSize(1, 1)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        const QImage source = BlockImage(size.width(), size.height(), 8);
        const QByteArray first = Encode(source);
        QImage firstDecoded;
        ASSERT_TRUE(DecodeJpeg(first, firstDecoded, JpegMode::Strict, {}, QImage::Format_RGB32).ok());
        Yuv420 planes;
        ASSERT_TRUE(DecodeJpegYuv420(first, planes, JpegMode::Strict).ok());
        EXPECT_EQ(planes.width, size.width());
        EXPECT_EQ(planes.height, size.height());
        Yuv420 converted;
        ASSERT_TRUE(ToYuv420(source, converted).ok());
        // Planes made from pixels and planes read from a file must have the same buffer size,
        // including the rounded-up chroma sides of odd sizes such as 33x17.
        ASSERT_EQ(converted.planes.size(), planes.planes.size());
        QByteArray again;
        ASSERT_TRUE(EncodeJpegYuv420(planes, fine, again).ok());
        EXPECT_EQ(FrameMarker(again), 0xC0);
        QImage decoded;
        ASSERT_TRUE(DecodeJpeg(again, decoded, JpegMode::Strict, {}, QImage::Format_RGB32).ok());
        // The planes are the file's own samples: coding them again finely changes next to nothing.
        EXPECT_LE(MeanDifference(decoded, firstDecoded), 1.5);
    }
}

TEST(JpegCodec, PlanesAreRefusedForOtherSamplingsAndDamagedFiles)
{
    Yuv420 planes;
    // Only this part needs ImageMagick, so it is guarded by itself and the checks below run
    // without it.
    if (picturetools::HaveConvert()) {
        const QString path = testkit::TestFolder() + "full.jpg";
        ASSERT_TRUE(picturetools::ConvertWrite(BlockImage(32, 32), path, {"-quality", "95", "-sampling-factor", "1x1"}));
        // An intact file with other sampling reports NoCodec, while damaged data reports Failed,
        // so the two cases can be told apart.
        EXPECT_EQ(DecodeJpegYuv420(testkit::ReadFile(path), planes, JpegMode::Strict).status, Result::Status::NoCodec);
    }
    const QByteArray whole = Encode(testkit::PatternImage(64, 64));
    const Result cut = DecodeJpegYuv420(whole.left(whole.size() / 2), planes, JpegMode::Strict);
    EXPECT_EQ(cut.status, Result::Status::Failed);
    EXPECT_EQ(DecodeJpegYuv420("not a picture", planes, JpegMode::Strict).status, Result::Status::Failed);
    // None of the refused calls above may leave partial planes behind.
    EXPECT_TRUE(planes.isNull());
    QByteArray out;
    // The planes are still null here, so there is nothing to encode and the call must report an
    // error.
    EXPECT_FALSE(EncodeJpegYuv420(planes, {}, out).ok());
}
