/*
 * Checks PNG encoding and decoding against each other and against Pillow, ImageMagick and Qt's
 * writer, so that a mistake made alike in both directions still shows. Pictures pass through two
 * helpers that report a failed call as a test failure, and are then compared by channel, where a
 * difference of 0 means pixel exact. Damaged input goes to the decoder directly, because there a
 * failure is the expected result.
 */
#include "core/png_codec.h"
#include "tests/core/picture_tools.h"

#include <gtest/gtest.h>

using namespace imagecodec;
using picturetools::MaxDifference;

namespace {

QByteArray Encode(const QImage& image) { return picturetools::Encoded<EncodePng>(image); }
QImage Decode(const QByteArray& data) { return picturetools::Decoded<DecodePng>(data); }

}  // namespace

TEST(PngCodec, OwnFilesRoundTripAndIndependentReadersAgree)
{
    const QImage source = testkit::PatternImage(7, 5);
    const QByteArray file = Encode(source);
    // Offset 25 follows the 8-byte signature, the chunk length and type (4 + 4), width and height
    // (4 + 4) and the bit depth (1).
    EXPECT_EQ(uchar(file[25]), 2);  // colour type: RGB
    EXPECT_EQ(MaxDifference(Decode(file), source), 0);
    EXPECT_EQ(MaxDifference(Decode(Encode(source.convertToFormat(QImage::Format_RGB32))), source), 0);

    if (!picturetools::HavePillow())
        GTEST_SKIP() << "Pillow is not installed";
    const QString path = testkit::TestFolder() + "ours.png";
    testkit::WriteFile(path, file);
    QString mode;
    EXPECT_EQ(MaxDifference(picturetools::PillowRead(path, &mode), source), 0);
    EXPECT_EQ(mode, "RGB");
}

// Noise defeats every prediction of the row filter; odd widths pad the rows of the source; a one-pixel
// picture has no neighbour to predict from.
TEST(PngCodec, WrittenFilesReadBackPixelExactFromEveryPictureFormat)
{
    const QImage::Format formats[] = {QImage::Format_RGB32,  QImage::Format_ARGB32,    QImage::Format_BGR888,
                                      QImage::Format_RGB888, QImage::Format_Grayscale8, QImage::Format_RGB16};
    const QSize sizes[] = {{1, 1}, {3, 2}, {37, 23}, {640, 3}};
    quint32 seed = 12345;
    for (const QSize size : sizes) {
        QImage noise(size, QImage::Format_RGB32);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                // The unsigned arithmetic wraps at 32 bits, and the fixed seed gives the same
                // pixels on each run. The upper 24 bits become the colour, as the low bits of such
                // a generator repeat after short periods.
                seed = seed * 1664525u + 1013904223u;
                noise.setPixel(x, y, 0xFF000000u | (seed >> 8));
            }
        for (const QImage::Format format : formats) {
            // This conversion can lose colour, as with RGB16 and Grayscale8, so the decoded file
            // is held against the converted picture and not against noise.
            const QImage source = noise.convertToFormat(format);
            const QByteArray file = Encode(source);
            EXPECT_EQ(MaxDifference(Decode(file), source), 0) << size.width() << "x" << size.height() << " format "
                                                              << int(format);
        }
    }
}

TEST(PngCodec, ReadsFilesOfIndependentWriters)
{
    if (!picturetools::HavePillow() || !picturetools::HaveConvert())
        GTEST_SKIP() << "Pillow or ImageMagick is not installed";
    const QImage source = picturetools::BlockImage(35, 19, 3);
    const QString folder = testkit::TestFolder();
    struct Case {
        QString name;
        QString pillowMode;  // empty: ImageMagick with the options
        QStringList magick;
        // Set where the written file keeps the source colours. Palette, grey and mono files lose
        // some on writing, so they are only required to read as Pillow reads them.
        bool exact;
    };
    const Case cases[] = {
        {"rgb.png", "RGB", {}, true},
        {"rgba.png", "RGBA", {}, true},
        {"palette.png", "P", {}, false},
        {"grey.png", "L", {}, false},
        {"grey_alpha.png", "LA", {}, false},
        {"mono.png", "1", {}, false},
        {"deep.png", "", {"-depth", "16"}, true},
        {"interlaced.png", "", {"-interlace", "PNG"}, true},
        {"magick_palette.png", "", {"-colors", "16", "PNG8:"}, false},
    };
    for (const Case& c : cases) {
        const QString path = folder + c.name;
        bool written = false;
        if (!c.pillowMode.isEmpty()) {
            written = picturetools::PillowWrite(source, path, c.pillowMode);
        } else {
            QStringList options = c.magick;
            // A last option ending in a colon is a format prefix, which ImageMagick expects joined
            // to the output name: PNG8: and the path form one argument. takeLast removes it from
            // the options, so it is not passed a second time.
            const QString prefix = options.value(options.size() - 1).endsWith(':') ? options.takeLast() : QString();
            written = picturetools::Run(picturetools::kConvert,
                                        QStringList{picturetools::WritePpm(source)} + options + QStringList{prefix + path});
        }
        ASSERT_TRUE(written) << c.name.toStdString();
        const QImage ours = Decode(testkit::ReadFile(path));
        EXPECT_EQ(MaxDifference(ours, picturetools::PillowRead(path)), 0) << c.name.toStdString();
        if (c.exact) {
            EXPECT_EQ(MaxDifference(ours, source), 0) << c.name.toStdString();
        }
    }
}

TEST(PngCodec, AlphaIsDroppedAndTheColoursKept)
{
    // ARGB32 is not premultiplied, so even the pixel with alpha 0 keeps its colour: 90, 90, 250
    // must come back as 0xFF5A5AFA. Blending with a background would change it.
    QImage source(4, 1, QImage::Format_ARGB32);
    const QRgb pixels[4] = {qRgba(200, 100, 50, 255), qRgba(200, 100, 50, 128), qRgba(10, 220, 30, 1),
                            qRgba(90, 90, 250, 0)};
    for (int x = 0; x < 4; ++x)
        source.setPixel(x, 0, pixels[x]);
    // Written through Qt's own writer so the file really carries the alpha channel.
    const QString path = testkit::TestFolder() + "alpha.png";
    testkit::WritePicture(path, source);
    const QImage decoded = Decode(testkit::ReadFile(path));
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(decoded.pixel(x, 0), pixels[x] | 0xFF000000) << x;
}

TEST(PngCodec, DamagedFilesAreRefusedAndLeaveTheTarget)
{
    const QByteArray file = Encode(testkit::PatternImage(16, 16));
    QByteArray badCrc = file;
    const qsizetype idat = file.indexOf("IDAT");
    // idat points at the chunk type, so the data starts at idat + 4 and this alters its seventh
    // byte, while the stored checksum stays as it was.
    badCrc[idat + 10] = char(badCrc[idat + 10] ^ 0x55);
    const QByteArray cases[] = {{}, "GIF89a", file.left(8), file.left(file.size() / 2), badCrc};
    const QImage previous = testkit::SolidImage(2, 2, Qt::green);
    for (const QByteArray& data : cases) {
        QImage target = previous;
        const Result result = DecodePng(data, target);
        EXPECT_FALSE(result.ok()) << data.size();
        EXPECT_FALSE(result.error.isEmpty());
        // An equal cacheKey means target still shares the pixels of previous; assigning a new
        // picture or writing into it would have changed the key.
        EXPECT_EQ(target.cacheKey(), previous.cacheKey());
    }
}
