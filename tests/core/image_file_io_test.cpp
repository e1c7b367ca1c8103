/*
 * Saves and loads picture files in a test folder and checks the returned status, the error text
 * and the pixels. Two rules run through the tests: a failed load leaves the target image as it
 * was, seen by its cacheKey, and a failed save leaves the previous file as it was, seen by its
 * bytes. The helpers build JPEG data and wrap it in minimal camera files, so that damaged variants
 * can be made by cutting bytes or changing a length. JpegQuality is shared by the whole process
 * and is put back to 90 by the test that changes it.
 */
#include "core/image_file_io.h"
#include "core/jpeg_codec.h"
#include "core/raw_preview.h"
#include "tests/core/file_builders.h"
#include "tests/core/picture_tools.h"

#include <QFileInfo>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>

using ImageFileIO::LoadImageFile;
using ImageFileIO::Result;
using ImageFileIO::SaveImageFile;
using picturetools::MaxDifference;
using Status = Result::Status;

namespace {

// Builds a .cr2-like file: the JPEG at its offset, the offset at 98 and the length at 122.
QByteArray Cr2With(const QByteArray& jpeg)
{
    QByteArray file(256, '\0');
    file.replace(0, 4, QByteArray("II*\0", 4));
    // The size is still 256 at this point, and that is where the JPEG begins once it is appended
    // in the return statement.
    imagecodec::PutLe32(reinterpret_cast<uchar*>(file.data()) + 98, quint32(file.size()));
    imagecodec::PutLe32(reinterpret_cast<uchar*>(file.data()) + 122, quint32(jpeg.size()));
    return file + jpeg;
}

QByteArray Jpeg(const QImage& image)
{
    QByteArray data;
    // EXPECT_TRUE is used because the ASSERT macros return without a value and do not compile in a
    // function that returns one. The fixed quality of 95 keeps the helper independent of the
    // global JpegQuality.
    EXPECT_TRUE(imagecodec::EncodeJpeg(image, 95, data).ok());
    return data;
}

// The CRC-32 bit by bit, as a reference the table-driven one must match.
quint32 BitwiseCrc(const QByteArray& data)
{
    quint32 crc = 0xFFFFFFFF;
    for (char c : data) {
        crc ^= uchar(c);
        // 0u - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial
        // is applied without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320 & (0u - (crc & 1)));
    }
    return ~crc;
}

}  // namespace

TEST(ImageFileIO, EveryWriterRoundTripsInAnyCaseOfTheExtension)
{
    // The odd width matters: 37 pixels of three bytes are 111 bytes, so rows padded to four bytes
    // carry one extra byte that a writer or reader must skip.
    const QImage source = picturetools::BlockImage(37, 21, 4);
    const QString folder = testkit::TestFolder();
    struct Case {
        QString name;
        bool lossy;
    };
    const Case cases[] = {{"a.bmp", false}, {"b.BMP", false}, {"c.png", false},  {"d.Png", false},
                          {"e.tif", false}, {"f.TIFF", false}, {"g.tga", false}, {"h.TGA", false},
                          {"i.pcx", false}, {"j.PCX", false}, {"k.jpg", true},   {"l.JPEG", true}};
    for (const Case& c : cases) {
        ASSERT_TRUE(SaveImageFile(source, folder + c.name).ok()) << c.name.toStdString();
        QImage loaded;
        const Result result = LoadImageFile(loaded, folder + c.name);
        ASSERT_TRUE(result.ok()) << c.name.toStdString() << ": " << result.error.toStdString();
        EXPECT_EQ(loaded.format(), QImage::Format_BGR888) << c.name.toStdString();
        // Four-pixel blocks of clashing colours are hard on JPEG; a swapped channel or a flip lands far above.
        if (c.lossy) {
            EXPECT_LE(picturetools::MeanDifference(loaded, source), 16.0) << c.name.toStdString();
        } else {
            EXPECT_EQ(MaxDifference(loaded, source), 0) << c.name.toStdString();
        }
    }
}

TEST(ImageFileIO, SavingWithoutAWriterIsReportedAndWritesNothing)
{
    const QString folder = testkit::TestFolder();
    // The last extension decides, so "g.jpg.bak" has no writer although it contains ".jpg". The
    // refusal must come before a file is created, as the last check in the loop shows.
    for (const QString name : {"a.gif", "b.GIF", "c.nef", "d.cr2", "e.wmf", "f.pcd", "noextension", "g.jpg.bak"}) {
        const Result result = SaveImageFile(picturetools::BlockImage(8, 8), folder + name);
        EXPECT_EQ(result.status, Status::NoCodec) << name.toStdString();
        EXPECT_FALSE(result.error.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(folder + name)) << name.toStdString();
    }
}

TEST(ImageFileIO, TiffWithFourLettersIsWrittenAsTiff)
{
    const QString path = testkit::TestFolder() + "frame_0001.tiff";
    ASSERT_TRUE(SaveImageFile(picturetools::BlockImage(8, 8), path).ok());
    // The length of 4 is given explicitly because the signature ends in a zero byte, which a plain
    // string conversion would drop.
    EXPECT_EQ(testkit::ReadFile(path).left(4), QByteArray("II*\0", 4));
}

TEST(ImageFileIO, FailedSaveIsReportedAndKeepsThePreviousFile)
{
    const QString folder = testkit::TestFolder();
    const Result noFolder = SaveImageFile(picturetools::BlockImage(8, 8), folder + "missing/frame.jpg");
    EXPECT_EQ(noFolder.status, Status::Failed);
    EXPECT_FALSE(noFolder.error.isEmpty());

    const QString path = folder + "frame.png";
    ASSERT_TRUE(SaveImageFile(picturetools::BlockImage(8, 8), path).ok());
    const QByteArray before = testkit::ReadFile(path);
    // The path already holds a good picture. A save that opened the target before finding out that
    // the image is null would have emptied it.
    EXPECT_EQ(SaveImageFile(QImage(), path).status, Status::Failed);
    EXPECT_EQ(testkit::ReadFile(path), before);
}

// A frame write cut short by the system says why (here the file size limit standing in for a full disk),
// as the text saves do, and leaves the previous frame.
TEST(ImageFileIO, AWriteCutShortSaysWhatFailed)
{
    const QString path = testkit::TestFolder() + "frame.bmp";
    ASSERT_TRUE(SaveImageFile(picturetools::BlockImage(8, 8), path).ok());
    const QByteArray before = testkit::ReadFile(path);

    // The default action of SIGXFSZ ends the process. With the signal ignored, a write beyond the
    // limit fails with EFBIG and the error can be reported.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // The soft limit alone is lowered, so the process may raise it again without privileges. The
    // 64 x 64 picture has 12288 bytes of pixels, far more than 64.
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const Result r = SaveImageFile(picturetools::BlockImage(64, 64), path);
    // The limit holds for each file the process writes, so it is lifted before the checks below
    // can produce output.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(r.status, Status::Failed);
    EXPECT_EQ(r.error.toStdString(), ("Cannot write the file " + path + ": " + std::strerror(EFBIG)).toStdString());
    EXPECT_EQ(testkit::ReadFile(path), before);
}

TEST(ImageFileIO, FailedLoadLeavesTheTargetUntouchedAndSaysWhy)
{
    const QString folder = testkit::TestFolder();
    const QByteArray jpeg = Jpeg(testkit::PatternImage(32, 32));
    testkit::WriteFile(folder + "cut.jpeg", jpeg.left(jpeg.size() / 2));
    testkit::WriteFile(folder + "picture.gif", "GIF89a");
    testkit::WriteFile(folder + "broken.png", "\x89PNG\r\n\x1a\n and nothing after");
    testkit::WriteFile(folder + "broken.tga", QByteArray(10, '\0'));
    testkit::WriteFile(folder + "empty.bmp", {});
    QByteArray lying = Cr2With(jpeg);
    // The offset is 256, so offset plus length is exactly 2 to the power of 32. In 32-bit
    // arithmetic the sum would wrap to 0 and look as if it lay inside the file.
    imagecodec::PutLe32(reinterpret_cast<uchar*>(lying.data()) + 122, 0xFFFFFF00u);
    testkit::WriteFile(folder + "lying.cr2", lying);
    struct Case {
        QString name;
        Status status;
        QString error;  // empty: any text
    };
    // A missing file is reported as NotFound and an extension without a reader as NoCodec; damaged
    // contents give Failed. The TGA file has 10 bytes, fewer than the 18 of a TGA header, and the
    // half JPEG would still decode to a partly grey picture if warnings were ignored.
    const Case cases[] = {
        {"absent.jpg", Status::NotFound, ""},
        {"absent.png", Status::NotFound, ""},
        {"picture.gif", Status::NoCodec, ""},
        {"cut.jpeg", Status::Failed, imagecodec::kJpegWarningsText},
        {"broken.png", Status::Failed, ""},
        {"broken.tga", Status::Failed, ""},
        {"empty.bmp", Status::Failed, ""},
        {"lying.cr2", Status::Failed, imagecodec::kRawPreviewError},
    };
    const QImage previous = testkit::PatternImage(5, 4);
    for (const Case& c : cases) {
        QImage target = previous;
        const Result result = LoadImageFile(target, folder + c.name);
        EXPECT_EQ(result.status, c.status) << c.name.toStdString();
        EXPECT_FALSE(result.error.isEmpty()) << c.name.toStdString();
        if (!c.error.isEmpty()) {
            EXPECT_EQ(result.error, c.error) << c.name.toStdString();
        }
        // An equal cacheKey means that the target still shares the pixels of previous. It would
        // differ even if the loader had written back identical pixels.
        EXPECT_EQ(target.cacheKey(), previous.cacheKey()) << c.name.toStdString();
    }
}

TEST(ImageFileIO, JpegQualityStartsAt90AndGovernsEverySave)
{
    // Reads the starting value before changing it, which works because each other test leaves the
    // quality alone.
    EXPECT_EQ(ImageFileIO::JpegQuality.load(), 90);
    const QString folder = testkit::TestFolder();
    const QImage source = testkit::PatternImage(64, 64);
    ImageFileIO::JpegQuality = 20;
    ASSERT_TRUE(SaveImageFile(source, folder + "low.jpg").ok());
    ImageFileIO::JpegQuality = 95;
    ASSERT_TRUE(SaveImageFile(source, folder + "high.jpg").ok());
    ImageFileIO::JpegQuality = 90;
    EXPECT_LT(QFileInfo(folder + "low.jpg").size(), QFileInfo(folder + "high.jpg").size());

    QByteArray expected;
    ASSERT_TRUE(imagecodec::EncodeJpeg(source, 95, expected).ok());
    // Identical bytes show that the global value reaches the encoder unchanged.
    EXPECT_EQ(testkit::ReadFile(folder + "high.jpg"), expected);
}

TEST(ImageFileIO, StrictJpegLoaderRefusesWarningsAndLeavesTheBitmap)
{
    const QString path = testkit::TestFolder() + "cut.jpg";
    const QByteArray jpeg = Jpeg(testkit::PatternImage(32, 32));
    // Without its last 40 bytes the file has no end marker, which the decoder treats as a warning
    // and not as an error. The strict loader must refuse it all the same.
    testkit::WriteFile(path, jpeg.left(jpeg.size() - 40));
    QImage target = testkit::SolidImage(2, 2, Qt::blue);
    const qint64 key = target.cacheKey();
    const Result result = jpgLoader::LoadJPEGToBitmap(target, path);
    EXPECT_EQ(result.error, "There are warnings");
    EXPECT_EQ(target.cacheKey(), key);

    testkit::WriteFile(path, jpeg);
    ASSERT_TRUE(jpgLoader::LoadJPEGToBitmap(target, path).ok());
    EXPECT_EQ(target.size(), QSize(32, 32));
}

TEST(ImageFileIO, AtLeastScalesJpegAndCameraPreviewsOnly)
{
    const QString folder = testkit::TestFolder();
    const QImage source = picturetools::BlockImage(640, 480);
    testkit::WriteFile(folder + "frame.jpg", Jpeg(source));
    testkit::WriteFile(folder + "shot.CR2", Cr2With(Jpeg(source)));
    ASSERT_TRUE(SaveImageFile(source, folder + "frame.png").ok());
    struct Case {
        QString name;
        QSize expected;
    };
    // The wanted minimum is exactly a quarter of 640 x 480 in both directions. A PNG ignores it
    // and comes back at full size.
    const Case cases[] = {{"frame.jpg", {160, 120}}, {"shot.CR2", {160, 120}}, {"frame.png", {640, 480}}};
    for (const Case& c : cases) {
        QImage loaded;
        ASSERT_TRUE(LoadImageFile(loaded, folder + c.name, {160, 120}).ok()) << c.name.toStdString();
        EXPECT_EQ(loaded.size(), c.expected) << c.name.toStdString();
    }
    QImage full;
    ASSERT_TRUE(LoadImageFile(full, folder + "shot.CR2").ok());
    EXPECT_LE(picturetools::MeanDifference(full, source), 5.0);
}

TEST(ImageFileIO, FileCrc32IsTheZlibCrcOfTheWholeFile)
{
    const QString folder = testkit::TestFolder();
    QByteArray big;
    // The i / 251 term shifts the pattern slowly, so the data does not simply repeat every 256
    // bytes.
    for (int i = 0; i < 200000; ++i)
        big.append(char(i * 7 + i / 251));
    struct Case {
        QString name;
        QByteArray bytes;
        quint32 expected;
    };
    // 0xCBF43926 is the customary check value of this CRC for the digits 1 to 9. An empty file
    // gives 0, the same as a file that cannot be read, so a result of 0 does not tell the two
    // apart.
    const Case cases[] = {
        {"check.txt", "123456789", 0xCBF43926u},
        {"empty.bin", "", 0u},
        {"big.bin", big, BitwiseCrc(big)},
    };
    for (const Case& c : cases) {
        testkit::WriteFile(folder + c.name, c.bytes);
        EXPECT_EQ(ImageFileIO::FileCrc32(folder + c.name), c.expected) << c.name.toStdString();
    }
    EXPECT_EQ(ImageFileIO::FileCrc32(folder + "absent.bin"), 0u);
}

TEST(ImageFileIO, CameraFileCutInsideItsLargestPreviewIsRefusedNotShownAsItsThumbnail)
{
    using filebuilders::Tiff;
    const QByteArray thumb = Jpeg(picturetools::BlockImage(16, 8)), large = Jpeg(picturetools::BlockImage(64, 48));
    Tiff tiff(true);
    const quint32 thumbAt = tiff.Append(thumb);
    // The first directory has to point forward to data not yet written, so the position is
    // computed. A directory takes 2 bytes, 12 per entry and 4 more: 30 for two entries and 42 for
    // three. The assertion after the last Append confirms the sum.
    const quint32 largeAt = quint32(tiff.bytes.size()) + 30 + 42;  // after the two directories below
    const quint32 sub = tiff.Directory(Tiff::Preview(largeAt, quint32(large.size())));
    QList<Tiff::Entry> first = Tiff::Preview(thumbAt, quint32(thumb.size()));
    first.append({0x014A, Tiff::kLong, 1, sub});
    tiff.SetFirst(tiff.Directory(first));
    ASSERT_EQ(tiff.Append(large), largeAt);

    const QString folder = testkit::TestFolder();
    testkit::WriteFile(folder + "whole.NEF", tiff.bytes);
    // The cut keeps half of the large preview, while both directories and the thumbnail remain
    // whole. A loader that fell back to the thumbnail would therefore succeed and hide the damage.
    testkit::WriteFile(folder + "cut.nef", tiff.bytes.left(largeAt + large.size() / 2));
    QImage whole, scaled;
    ASSERT_TRUE(LoadImageFile(whole, folder + "whole.NEF").ok());
    EXPECT_EQ(whole.size(), QSize(64, 48));
    ASSERT_TRUE(LoadImageFile(scaled, folder + "whole.NEF", {16, 8}).ok());
    // The thumbnail of 16 x 8 would meet the requested minimum by itself. The expected 16 x 12 is
    // a quarter of 64 x 48, which proves which picture was used; an eighth would be 8 x 6 and too
    // small.
    EXPECT_EQ(scaled.size(), QSize(16, 12));  // scaled from the preview, not the thumbnail

    QImage target = whole;
    const Result cut = LoadImageFile(target, folder + "cut.nef");
    EXPECT_EQ(cut.status, Status::Failed);
    EXPECT_EQ(cut.error, imagecodec::kRawPreviewError);
    EXPECT_EQ(target.cacheKey(), whole.cacheKey());
}
