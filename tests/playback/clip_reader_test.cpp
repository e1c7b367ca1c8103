#include "playback/clip_reader.h"

#include "tests/support/fixtures.h"
#include "tests/support/test_env.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

using namespace clip;

namespace {

QString MakeClip(const QString& name, const QString& source, const QStringList& encode)
{
    return testkit::FfmpegClip(testkit::TestFolder() + name, source, encode);
}

QString Mjpeg(int frames = 50, const QString& size = "160x120")
{
    return MakeClip("clip.avi", QString("testsrc=size=%1:rate=25:duration=%2").arg(size).arg(frames / 25.0),
                    {"-c:v", "mjpeg", "-q:v", "3", "-pix_fmt", "yuvj420p"});
}

QImage Reference(const QString& clip, int n) { return testkit::FfmpegFrame(clip, n); }

// Mean absolute difference of two pictures of one size, per byte.
double Difference(const QImage& a, const QImage& b)
{
    EXPECT_EQ(a.size(), b.size());
    if (a.size() != b.size())
        return 1e9;
    qint64 sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        const uchar* p = a.constScanLine(y);
        const uchar* q = b.constScanLine(y);
        for (int x = 0; x < a.width() * 3; ++x)
            sum += std::abs(int(p[x]) - int(q[x]));
    }
    return double(sum) / (a.width() * 3.0 * a.height());
}

}  // namespace

TEST(ClipReader, MeasuresFrameRateAndCount)
{
    struct Case {
        QString name, source;
        QStringList encode;
        double fps;
        qint32 frames;
    };
    const Case cases[] = {
        {"mjpeg.avi", "testsrc=size=160x120:rate=25:duration=2", {"-c:v", "mjpeg"}, 25.0, 50},
        // 300 frames at 30000/1001: the duration over the frame time reads 299.
        {"ntsc.mp4", "testsrc=size=160x120:rate=30000/1001", {"-frames:v", "300", "-c:v", "libx264", "-pix_fmt", "yuv420p"},
         29.97, 300},
        {"pal.dv", "testsrc=size=720x576:rate=25", {"-frames:v", "10", "-target", "pal-dv"}, 25.0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString path = MakeClip(c.name, c.source, c.encode);
        ClipReader reader;
        ASSERT_EQ(reader.Open(path), OpenError::None);
        EXPECT_EQ(FourDecimals(reader.Info().fps), c.fps);
        EXPECT_EQ(reader.Info().frameCount, c.frames);
        QImage last;
        EXPECT_TRUE(reader.ReadFrame(c.frames - 1, last));
        EXPECT_EQ(last.format(), QImage::Format_BGR888);
        EXPECT_EQ(last.size(), reader.Info().size);
    }
}

TEST(ClipReader, FramesInAnyOrderMatchWhatFfmpegDecodes)
{
    // Every frame a different brightness ramp, so a frame off by one shows.
    const QString path = MakeClip("steps.mp4", "nullsrc=size=160x120:rate=25,geq=lum=mod(N*37+X\\,256):cb=128:cr=128",
                                  {"-frames:v", "60", "-c:v", "libx264", "-g", "12", "-pix_fmt", "yuv420p"});
    ClipReader reader;
    ASSERT_EQ(reader.Open(path), OpenError::None);
    // Forward steps, a jump back to before a key frame, a jump far ahead, the last frame and beyond it.
    const int order[] = {1, 2, 3, 30, 13, 14, 50, 59, 70};
    for (int n : order) {
        SCOPED_TRACE(n);
        QImage frame;
        ASSERT_TRUE(reader.ReadFrame(n, frame));
        const int shown = std::min(n, 59);
        EXPECT_EQ(reader.Position(), shown);
        const double own = Difference(frame, Reference(path, shown));
        const double neighbour = Difference(frame, Reference(path, shown == 59 ? 58 : shown + 1));
        EXPECT_LT(own, 3.0);
        EXPECT_GT(neighbour, own + 10.0);
    }
}

// Bytes that differ by more than the colour conversions' rounding.
int BytesApart(const QImage& a, const QImage& b)
{
    EXPECT_EQ(a.size(), b.size());
    if (a.size() != b.size())
        return -1;
    int apart = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width() * 3; ++x)
            apart += std::abs(int(a.constScanLine(y)[x]) - int(b.constScanLine(y)[x])) > 6;
    return apart;
}

// The converter works in blocks of pixels on several threads at once: rows of any width come out
// whole, also at the borders between the threads' slices, and nothing is written past the picture.
TEST(ClipReader, FramesOfAnySizeAreConvertedWholeIntoThePicture)
{
    const QSize sizes[] = {{1, 1}, {3, 3}, {7, 6}, {424, 240}, {424, 241}, {854, 480}, {1000, 666}, {1366, 768}};
    for (const QSize size : sizes) {
        const std::string name = std::to_string(size.width()) + "x" + std::to_string(size.height());
        SCOPED_TRACE(name);
        // Grey noise, so a pixel of another row or one left unwritten shows.
        const QString path = MakeClip(QString::fromStdString(name) + ".mkv",
                                      QString("nullsrc=size=%1x%2:rate=25,format=yuv420p,"
                                              "geq=lum=16+random(1)*219:cb=128:cr=128")
                                          .arg(size.width())
                                          .arg(size.height()),
                                      {"-frames:v", "2", "-c:v", "ffv1"});
        ClipReader reader;
        ASSERT_EQ(reader.Open(path), OpenError::None);
        QImage own;
        ASSERT_TRUE(reader.ReadFrame(0, own));
        EXPECT_EQ(BytesApart(own, Reference(path, 0)), 0);
        // A picture of the frame's size is filled in place; past its last byte nothing may be touched.
        QImage given = testkit::PictureBeforeAGuardPage(size, QImage::Format_BGR888);
        ASSERT_TRUE(reader.ReadFrame(1, given));
        EXPECT_EQ(BytesApart(given, Reference(path, 1)), 0);
    }
}

TEST(ClipReader, BadClipsAreRefusedWithTheirReason)
{
    const QString folder = testkit::TestFolder();
    QFile text(folder + "notes.avi");
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write(QByteArray(4096, 'x'));
    text.close();
    // The first quarter of a clip: its header promises frames the file does not hold.
    const QString whole = Mjpeg(50, "320x240");
    QFile full(whole);
    ASSERT_TRUE(full.open(QIODevice::ReadOnly));
    const QByteArray bytes = full.readAll();
    QFile cut(folder + "cut.avi");
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(bytes.left(bytes.size() / 4));
    cut.close();
    QFile header(folder + "header.avi");
    ASSERT_TRUE(header.open(QIODevice::WriteOnly));
    header.write(bytes.left(200));
    header.close();
    const QString audio = MakeClip("tone.wav", "sine=duration=0.2", {});
    const QString huge = MakeClip("huge.avi", "testsrc=size=7680x4320:rate=25", {"-frames:v", "1", "-c:v", "mjpeg"});

    struct Case {
        QString path;
        OpenError error;
    };
    const Case cases[] = {
        {folder + "absent.avi", OpenError::Missing},
        {"http://127.0.0.1:9/clip.avi", OpenError::NotLocal},
        {"/dev/zero", OpenError::NotLocal},
        {folder, OpenError::NotLocal},
        {folder + "notes.avi", OpenError::Unrecognised},
        {folder + "header.avi", OpenError::Unrecognised},
        {audio, OpenError::NotVideo},
        {huge, OpenError::TooLarge},
    };
    for (const Case& c : cases) {
        ClipReader reader;
        EXPECT_EQ(reader.Open(c.path), c.error) << c.path.toStdString();
        QImage frame;
        EXPECT_FALSE(reader.ReadFrame(0, frame));
    }
    // The cut clip opens or is refused, and a frame beyond its end gives its last frame, never a hang.
    ClipReader reader;
    if (reader.Open(folder + "cut.avi") == OpenError::None) {
        QImage frame;
        EXPECT_TRUE(reader.ReadFrame(reader.Info().frameCount - 1, frame));
        EXPECT_FALSE(frame.isNull());
    }
}

TEST(ClipReader, TheDecoderHandsFramesOverFromItsWorker)
{
    const QString path = Mjpeg();
    auto reader = std::make_unique<ClipReader>();
    ASSERT_EQ(reader->Open(path), OpenError::None);
    std::mutex lock;
    std::condition_variable arrived;
    std::vector<qint32> delivered;
    const std::thread::id here = std::this_thread::get_id();
    bool elsewhere = true;
    {
        ClipDecoder decoder(std::move(reader), [&](qint32 n, const QImage& picture) {
            std::lock_guard<std::mutex> guard(lock);
            elsewhere = elsewhere && std::this_thread::get_id() != here && !picture.isNull();
            delivered.push_back(n);
            arrived.notify_all();
        });
        EXPECT_EQ(decoder.Info().frameCount, 50);
        auto wait = [&](size_t count) {
            std::unique_lock<std::mutex> guard(lock);
            return arrived.wait_for(guard, std::chrono::seconds(120), [&] { return delivered.size() >= count; });
        };
        decoder.Request(10);
        ASSERT_TRUE(wait(1));
        EXPECT_EQ(delivered.back(), 10);
        QImage frame;
        EXPECT_TRUE(decoder.Cached(10, frame));
        EXPECT_LT(Difference(frame, Reference(path, 10)), 3.0);
        decoder.Request(99);  // clamped to the last frame
        ASSERT_TRUE(wait(2));
        EXPECT_EQ(delivered.back(), 49);
    }
    EXPECT_TRUE(elsewhere);
}
