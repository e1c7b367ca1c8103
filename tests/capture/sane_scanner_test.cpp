#include "platform/sane_scanner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sane/sane.h>

// SANE's test backend cancels its reader thread at the end of a scan; when the cancel comes before the
// thread has freed its buffer, that buffer leaks inside the backend. Not ours to fix: the backend is kept
// loaded (below) so the leak report can name it, and the test main suppresses that one leak.

namespace {

// The backends live in "sane/" beside the SANE library; one kept open with RTLD_NODELETE stays mapped
// after sane_exit unloads it.
void KeepTestBackendLoaded()
{
    // The program binds SANE on first use, so the library is found by its soname.
    void* library = dlopen(ZOETRIX_SANE_SONAME, RTLD_NOW | RTLD_NODELETE);
    Dl_info info{};
    if (!library || !dladdr(dlsym(library, "sane_init"), &info) || !info.dli_fname)
        return;
    const QString backend = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).dir().filePath("sane/libsane-test.so.1");
    dlopen(QFile::encodeName(backend).constData(), RTLD_NOW | RTLD_NODELETE);
}

using platform::sane::Channels;
using platform::sane::Frame;
using platform::sane::ToImage;

Frame Make(Channels channels, qint32 depth, qint32 pixels, qint32 bytesPerLine, QByteArray data)
{
    return Frame{channels, depth, pixels, bytesPerLine, std::move(data)};
}

QByteArray Samples16(std::initializer_list<quint16> values)
{
    QByteArray bytes;
    for (quint16 v : values)
        bytes.append(reinterpret_cast<const char*>(&v), 2);  // the machine's byte order, as SANE sends it
    return bytes;
}

TEST(SaneFrames, GrayAndLineArtKeepTheirPixelsAndSkipLinePadding)
{
    qint32 depth = 0;
    // Two lines of two pixels, each line padded to three bytes.
    const QImage gray = ToImage({Make(Channels::Gray, 8, 2, 3, QByteArray("\x10\x20\xEE\x30\x40\xEE", 6))}, depth);
    ASSERT_EQ(gray.size(), QSize(2, 2));
    EXPECT_EQ(gray.format(), QImage::Format_Grayscale8);
    EXPECT_EQ(depth, 8);
    EXPECT_EQ(gray.constScanLine(0)[1], 0x20);
    EXPECT_EQ(gray.constScanLine(1)[0], 0x30);

    // Ten pixels in two bytes; a set bit is black.
    const QImage lineArt = ToImage({Make(Channels::Gray, 1, 10, 2, QByteArray("\x80\x40", 2))}, depth);
    ASSERT_EQ(lineArt.size(), QSize(10, 1));
    EXPECT_EQ(depth, 1);
    EXPECT_EQ(lineArt.constScanLine(0)[0], 0);
    EXPECT_EQ(lineArt.constScanLine(0)[1], 255);
    EXPECT_EQ(lineArt.constScanLine(0)[9], 0);
}

TEST(SaneFrames, SixteenBitColourAndThreePassFramesMakeOneRgbPicture)
{
    qint32 depth = 0;
    const QImage deep = ToImage({Make(Channels::Rgb, 16, 1, 6, Samples16({0xFF00, 0x0100, 0x80FF}))}, depth);
    ASSERT_EQ(deep.size(), QSize(1, 1));
    EXPECT_EQ(depth, 48);
    EXPECT_EQ(deep.pixel(0, 0), qRgb(0xFF, 0x01, 0x80));

    // The colours may arrive in any order.
    const QImage passes = ToImage({Make(Channels::Blue, 8, 2, 2, QByteArray("\x03\x06", 2)),
                                   Make(Channels::Red, 8, 2, 2, QByteArray("\x01\x04", 2)),
                                   Make(Channels::Green, 8, 2, 2, QByteArray("\x02\x05", 2))},
                                  depth);
    ASSERT_EQ(passes.size(), QSize(2, 1));
    EXPECT_EQ(depth, 24);
    EXPECT_EQ(passes.pixel(0, 0), qRgb(1, 2, 3));
    EXPECT_EQ(passes.pixel(1, 0), qRgb(4, 5, 6));
}

TEST(SaneFrames, FramesThatMakeNoPictureGiveNone)
{
    const struct {
        const char* what;
        std::vector<Frame> frames;
    } cases[] = {
        {"no frame", {}},
        {"line shorter than its pixels", {Make(Channels::Rgb, 8, 4, 6, QByteArray(12, 0))}},
        {"less than one line", {Make(Channels::Gray, 8, 4, 4, QByteArray(3, 0))}},
        {"unknown depth", {Make(Channels::Gray, 4, 2, 2, QByteArray(2, 0))}},
        {"one colour alone", {Make(Channels::Red, 8, 2, 2, QByteArray(2, 0))}},
        {"a colour twice",
         {Make(Channels::Red, 8, 2, 2, QByteArray(2, 0)), Make(Channels::Red, 8, 2, 2, QByteArray(2, 0)),
          Make(Channels::Blue, 8, 2, 2, QByteArray(2, 0))}},
        {"colours of different widths",
         {Make(Channels::Red, 8, 2, 2, QByteArray(2, 0)), Make(Channels::Green, 8, 1, 2, QByteArray(2, 0)),
          Make(Channels::Blue, 8, 2, 2, QByteArray(2, 0))}},
    };
    for (const auto& c : cases) {
        qint32 depth = -1;
        EXPECT_TRUE(ToImage(c.frames, depth).isNull()) << c.what;
        EXPECT_EQ(depth, 0) << c.what;
    }
}

// SANE's own test backend stands in for a scanner.
class SaneTestBackend : public testing::Test {
protected:
    void UseBackends(const QByteArray& dllConf, const QByteArray& testConf = {})
    {
        ASSERT_TRUE(config.isValid());
        QFile dll(config.filePath("dll.conf"));
        ASSERT_TRUE(dll.open(QIODevice::WriteOnly));
        dll.write(dllConf);
        dll.close();
        if (!testConf.isEmpty()) {
            QFile test(config.filePath("test.conf"));
            ASSERT_TRUE(test.open(QIODevice::WriteOnly));
            test.write(testConf);
        }
        qputenv("SANE_CONFIG_DIR", QFile::encodeName(config.path()));
        KeepTestBackendLoaded();
    }
    void TearDown() override { qunsetenv("SANE_CONFIG_DIR"); }
    QTemporaryDir config;
};

TEST_F(SaneTestBackend, AColourScanArrivesWithItsDepthAndResolution)
{
    UseBackends("test\n", "number_of_devices 1\nmode Color\ndepth 8\nresolution 25\ntest-picture \"Color pattern\"\n");
    platform::ScannedPicture picture;
    QString error;
    ASSERT_EQ(platform::Scanner::real().Acquire(picture, error), platform::Scanner::Outcome::Acquired) << error.toStdString();
    EXPECT_FALSE(picture.image.isNull());
    EXPECT_EQ(picture.image.format(), QImage::Format_RGB888);
    EXPECT_EQ(picture.depth, 24);
    EXPECT_DOUBLE_EQ(picture.dpi, 25);
}

TEST_F(SaneTestBackend, NoBackendMeansNoScanner)
{
    UseBackends("");
    platform::ScannedPicture picture;
    QString error;
    EXPECT_EQ(platform::Scanner::real().Acquire(picture, error), platform::Scanner::Outcome::NoScanner);
    EXPECT_TRUE(picture.image.isNull());
}

}  // namespace
