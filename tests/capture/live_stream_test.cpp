#include "capture/dv_devices.h"
#include "capture/ffmpeg_stream.h"
#include "capture/live_source.h"
#include "tests/support/test_env.h"

#include <QDir>
#include <QFile>

#include <QDeadlineTimer>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace {

using videodevices::Device;

// Waits for a condition set by the stream's thread, up to a generous deadline.
template <typename F>
bool WaitFor(F done, int ms = 120000)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QThread::msleep(5);
    return done();
}

TEST(LiveStream, ATestDeviceDeliversPicturesAndEndsLikeAnUnpluggedDevice)
{
    QString error;
    auto stream = capture::OpenDevice({"Card", "lavfi", "testsrc2=size=320x240:rate=50:duration=0.4"}, {}, error);
    ASSERT_TRUE(stream) << error.toStdString();
    EXPECT_EQ(stream->FrameSize(), QSize(320, 240));
    std::atomic<int> ready = 0;
    std::atomic<bool> lost = false;
    stream->Start([&ready] { ++ready; }, [&lost] { lost = true; });
    ASSERT_TRUE(WaitFor([&] { return ready > 0; }));
    // While the slot is held, what arrives is dropped: one notice per hand-over.
    const QImage* frame = stream->NewestFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->size(), QSize(320, 240));
    EXPECT_EQ(frame->format(), QImage::Format_BGR888);
    QThread::msleep(100);
    EXPECT_EQ(ready, 1);
    stream->FrameDone();
    ASSERT_TRUE(WaitFor([&] { return bool(lost); }));
    EXPECT_TRUE(stream->Lost());
    stream->Stop();
}

TEST(LiveStream, PausedStreamDropsAndStopJoinsAtOnce)
{
    QString error;
    auto stream = capture::OpenDevice({"Card", "lavfi", "smptebars=size=160x120:rate=25"}, {}, error);
    ASSERT_TRUE(stream) << error.toStdString();
    std::atomic<int> ready = 0;
    stream->Pause(true);
    stream->Start([&ready] { ++ready; }, [] {});
    QThread::msleep(200);
    EXPECT_EQ(ready, 0);
    stream->Pause(false);
    ASSERT_TRUE(WaitFor([&] { return ready > 0; }));
    // Handed over before a pause, taken after it: dropped, and after the resume pictures come again.
    stream->Pause(true);
    EXPECT_FALSE(stream->NewestFrame());
    const int before = ready;
    stream->Pause(false);
    ASSERT_TRUE(WaitFor([&] { return ready > before && stream->NewestFrame(); }));
    stream->FrameDone();
    // At once: no frame interval or device timeout is waited out (the limit only catches a hang).
    QDeadlineTimer deadline(30000);
    stream->Stop();
    EXPECT_FALSE(deadline.hasExpired());
    EXPECT_FALSE(stream->Lost());
}

TEST(LiveStream, ABadGraphOrMissingDeviceDoesNotOpen)
{
    QString error;
    EXPECT_FALSE(capture::OpenDevice({"Bad", "lavfi", "nosuchfilter=x"}, {}, error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(capture::OpenDevice({"Gone", "video4linux2", "/dev/video99"}, {}, error));
}

TEST(LiveStream, TestDevicesAreListedFirst)
{
    qputenv("ZOETRIX_VIDEO_DEVICES", "A=testsrc2;B=smptebars");
    const auto devices = capture::ListDevices();
    ASSERT_GE(devices.size(), 2u);
    EXPECT_EQ(devices[0].name, "A");
    EXPECT_EQ(devices[1].name, "B");
    qunsetenv("ZOETRIX_VIDEO_DEVICES");
}

// The GUI thread keeps the pictures it shows without copying them: later frames never write into one.
TEST(LiveStream, APictureKeptAfterItsHandOverIsNotOverwritten)
{
    QString error;
    auto stream = capture::OpenDevice({"Card", "lavfi", "testsrc2=size=320x240:rate=200"}, {}, error);
    ASSERT_TRUE(stream) << error.toStdString();
    std::atomic<int> ready = 0;
    stream->Start([&ready] { ++ready; }, [] {});
    ASSERT_TRUE(WaitFor([&] { return ready > 0; }));
    const QImage kept = *stream->NewestFrame();
    const QImage snapshot = kept.copy();
    stream->FrameDone();
    QImage last = kept;
    for (int n = 0; n < 20; ++n) {
        ASSERT_TRUE(WaitFor([&] { return stream->NewestFrame() != nullptr; }));
        last = *stream->NewestFrame();  // held until the next one, as a shown picture is
        stream->FrameDone();
    }
    EXPECT_NE(last, snapshot) << "the test card moves";
    EXPECT_EQ(kept, snapshot);
    stream->Stop();
}

}  // namespace

namespace {

// A PAL DV file of grey frames: raw DV frames one after another, as a camcorder sends them.
bool WriteDvFile(const QString& path, int frames)
{
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_DVVIDEO);
    AVCodecContext* encoder = codec ? avcodec_alloc_context3(codec) : nullptr;
    if (!encoder)
        return false;
    encoder->width = 720;
    encoder->height = 576;
    encoder->pix_fmt = AV_PIX_FMT_YUV420P;
    encoder->time_base = {1, 25};
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    QFile file(path);
    bool ok = avcodec_open2(encoder, codec, nullptr) >= 0 && frame && packet && file.open(QIODevice::WriteOnly);
    if (ok) {
        frame->width = 720;
        frame->height = 576;
        frame->format = AV_PIX_FMT_YUV420P;
        ok = av_frame_get_buffer(frame, 0) >= 0;
    }
    for (int n = 0; ok && n < frames; ++n) {
        for (int plane = 0; plane < 3; ++plane)
            memset(frame->data[plane], 128, size_t(frame->linesize[plane]) * (plane ? 288 : 576));
        frame->pts = n;
        ok = avcodec_send_frame(encoder, frame) >= 0;
        while (ok && avcodec_receive_packet(encoder, packet) == 0) {
            ok = file.write(reinterpret_cast<const char*>(packet->data), packet->size) == packet->size;
            av_packet_unref(packet);
        }
    }
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&encoder);
    return ok;
}

}  // namespace

TEST(LiveStream, ADvPictureIsDecodedAtTheChosenResolution)
{
    const QString path = QDir(testkit::TestFolder()).filePath("tape.dv");
    ASSERT_TRUE(WriteDvFile(path, 5));
    for (int choice = 0; choice <= 3; ++choice) {
        QString error;
        capture::OpenRequest request;
        request.lowres = choice;
        auto stream = capture::OpenFfmpegStream("dv", path, request, true, error);
        ASSERT_TRUE(stream) << error.toStdString();
        const QSize expected(720 >> choice, 576 >> choice);
        EXPECT_EQ(stream->FrameSize(), expected) << "choice " << choice;
        std::atomic<int> ready = 0;
        stream->Start([&ready] { ++ready; }, [] {});
        ASSERT_TRUE(WaitFor([&] { return ready > 0; }));
        const QImage* frame = stream->NewestFrame();
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->size(), expected) << "choice " << choice;
        stream->FrameDone();
        stream->Stop();
    }
}

TEST(LiveStream, AMachineWithoutAFireWireBusHasNoDvDevice)
{
    if (!QDir("/dev").entryList({"fw*"}, QDir::System).isEmpty())
        GTEST_SKIP() << "this machine has an IEEE 1394 bus";
    QString why;
    EXPECT_FALSE(capture::FindDvDevice(why));
    EXPECT_EQ(why.toStdString(), "no device");
    for (const auto& device : capture::ListDevices())
        EXPECT_NE(device.format.toStdString(), "iec61883");
}
