/*
 * Opens real streams on generated test pictures and follows the hand-over of frames from the
 * stream's thread to the user. A notice says that a picture is ready, NewestFrame lends it out,
 * and until FrameDone gives the slot back newer pictures are dropped. Around this the tests check
 * pausing, stopping, loss of the device, devices that do not open, and whole conversion at awkward
 * sizes, for streams and for simulated cameras. The counters set by callbacks are atomic because
 * two threads use them.
 */
#include "capture/dv_devices.h"
#include "capture/ffmpeg_stream.h"
#include "capture/live_source.h"
#include "capture/simulated_camera.h"
#include "core/jpeg_codec.h"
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
    // The condition is asked once more at the end, so one that comes true during the last sleep
    // still counts. It is thus called at least twice and must bear repetition, as NewestFrame does
    // while the slot is held.
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QThread::msleep(5);
    return done();
}

TEST(LiveStream, ATestDeviceDeliversPicturesAndEndsLikeAnUnpluggedDevice)
{
    QString error;
    // 0.4 seconds at 50 pictures a second make 20 pictures; the end of the graph then has to be
    // reported as a lost device.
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
    // About five more pictures fall due during the 100 ms, yet none may raise a notice before
    // FrameDone.
    EXPECT_EQ(ready, 1);
    stream->FrameDone();
    ASSERT_TRUE(WaitFor([&] { return bool(lost); }));
    EXPECT_TRUE(stream->Lost());
    // Stop ends the callbacks while the counters they refer to still exist: declared after the
    // stream, those are destroyed before it.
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
    // Long enough for about five pictures at 25 a second, so a pause that did not hold would show
    // in the count.
    QThread::msleep(200);
    EXPECT_EQ(ready, 0);
    stream->Pause(false);
    ASSERT_TRUE(WaitFor([&] { return ready > 0; }));
    // Handed over before a pause, taken after it: dropped, and after the resume pictures come again.
    stream->Pause(true);
    EXPECT_FALSE(stream->NewestFrame());
    const int before = ready;
    stream->Pause(false);
    // Waiting for a higher count as well makes sure that the picture was handed over after the
    // resume and is not the one dropped above.
    ASSERT_TRUE(WaitFor([&] { return ready > before && stream->NewestFrame(); }));
    stream->FrameDone();
    // At once: no frame interval or device timeout is waited out (the limit only catches a hang).
    QDeadlineTimer deadline(30000);
    stream->Stop();
    EXPECT_FALSE(deadline.hasExpired());
    // Stopping on request must not look like losing the device.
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
    // Entries are separated by semicolons, each a name and a filter graph. Real devices may follow
    // them in the list, so the test asks for at least two.
    qputenv("ZOETRIX_VIDEO_DEVICES", "A=testsrc2;B=smptebars");
    const auto devices = capture::ListDevices();
    ASSERT_GE(devices.size(), 2u);
    EXPECT_EQ(devices[0].name, "A");
    EXPECT_EQ(devices[1].name, "B");
    // The environment belongs to the whole process; left set, it would change the device list of
    // later tests.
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
    // This copy shares its pixels with the stream's picture, while the snapshot below has its own.
    // If the stream wrote into the shared buffer again, the two would differ.
    const QImage kept = *stream->NewestFrame();
    const QImage snapshot = kept.copy();
    stream->FrameDone();
    QImage last = kept;
    for (int n = 0; n < 20; ++n) {
        ASSERT_TRUE(WaitFor([&] { return stream->NewestFrame() != nullptr; }));
        last = *stream->NewestFrame();  // held until the next one, as a shown picture is
        stream->FrameDone();
    }
    // Needed to give the next check its meaning: with a still picture, overwriting would go
    // unnoticed.
    EXPECT_NE(last, snapshot) << "the test card moves";
    EXPECT_EQ(kept, snapshot);
    stream->Stop();
}

// Sizes of pictures whose conversion to 24 bits goes through the converters' vector code, which works in
// blocks of pixels: in a row without room for them it stores past the row's end or leaves its last pixels.
const QSize kAwkwardSizes[] = {{1, 1},    {1, 2},    {2, 2},     {3, 3},    {3, 4},     {7, 3},   {7, 6},
                               {424, 240}, {424, 241}, {854, 480}, {854, 481}, {1000, 666}, {1000, 481},
                               {1366, 768}, {1366, 767}, {1920, 1080}, {1920, 1081}, {4096, 2}, {4096, 3}};

// Y 100, Cb 154, Cr 113 (red 74, green 100, blue 150) in 4:2:0 planes, the layout of most cameras and
// clips, at exactly this size.
QString ColourGraph(QSize size)
{
    // With the usual video-range formula, luma gives 1.164 * (100 - 16) = 97.8, and red is 97.8 -
    // 1.596 * 15 = 73.9, hence the 74 that AllOfTheColour looks for.
    return QString("nullsrc=size=%1x%2:rate=25,format=yuv420p,geq=lum=100:cb=154:cr=113")
        .arg(size.width())
        .arg(size.height());
}

// Every pixel of the picture near that colour.
bool AllOfTheColour(const QImage& picture)
{
    // In 32 bits a row can be read as one QRgb per pixel. The tolerance of 6 leaves room for
    // rounding and for the JPEG step of the camera test; a pixel left black misses red by 74.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            if (std::abs(qRed(row[x]) - 74) > 6 || std::abs(qGreen(row[x]) - 100) > 6 ||
                std::abs(qBlue(row[x]) - 150) > 6)
                return false;
    }
    return true;
}

TEST(LiveStream, PicturesOfAnySizeAreConvertedWhole)
{
    for (const QSize size : kAwkwardSizes) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        QString error;
        auto stream = capture::OpenDevice({"Card", "lavfi", ColourGraph(size)}, {}, error);
        ASSERT_TRUE(stream) << error.toStdString();
        EXPECT_EQ(stream->FrameSize(), size);
        std::atomic<int> ready = 0;
        stream->Start([&ready] { ++ready; }, [] {});
        for (int n = 0; n < 3; ++n) {
            ASSERT_TRUE(WaitFor([&] { return stream->NewestFrame() != nullptr; }));
            // Returns the picture the wait has just seen, since the slot stays held until
            // FrameDone.
            const QImage* frame = stream->NewestFrame();
            ASSERT_EQ(frame->size(), size);
            EXPECT_TRUE(AllOfTheColour(*frame));
            stream->FrameDone();
        }
        stream->Stop();
    }
}

TEST(LiveStream, ASimulatedCamerasPicturesOfAnySizeAreConvertedWhole)
{
    for (const QSize size : kAwkwardSizes) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        // Done before each new graph and again after the last one, so that no camera set up for
        // one size serves the next.
        simcam::Reset();
        qputenv("ZOETRIX_STILL_CAMERAS", ("Body=canon:" + ColourGraph(size)).toUtf8());
        const stillcam::CameraList bodies = simcam::Backend()->List();
        ASSERT_EQ(bodies.size(), 1u);
        for (int n = 0; n < 2; ++n) {
            stillcam::EvfFrame frame;
            ASSERT_EQ(bodies[0]->DownloadEvfImage(frame), stillcam::Ok);
            QImage picture;
            ASSERT_TRUE(imagecodec::DecodeJpeg(frame.jpeg, picture, imagecodec::JpegMode::Strict).ok());
            EXPECT_EQ(picture.size(), size);
            EXPECT_TRUE(AllOfTheColour(picture));
        }
    }
    qunsetenv("ZOETRIX_STILL_CAMERAS");
    simcam::Reset();
}

}  // namespace

namespace {

// A PAL DV file of grey frames: raw DV frames one after another, as a camcorder sends them.
bool WriteDvFile(const QString& path, int frames)
{
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_DVVIDEO);
    // Without the codec no context is allocated either, so the early return has nothing to free.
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
        // Size and format must be set before av_frame_get_buffer, which works out the planes from
        // them.
        frame->width = 720;
        frame->height = 576;
        frame->format = AV_PIX_FMT_YUV420P;
        ok = av_frame_get_buffer(frame, 0) >= 0;
    }
    for (int n = 0; ok && n < frames; ++n) {
        // The value 128 is mid grey in luma and neutral in both colour planes. In 4:2:0 the colour
        // planes have half the rows, 288 instead of 576; linesize includes any padding of a row.
        for (int plane = 0; plane < 3; ++plane)
            memset(frame->data[plane], 128, size_t(frame->linesize[plane]) * (plane ? 288 : 576));
        frame->pts = n;
        ok = avcodec_send_frame(encoder, frame) >= 0;
        // Takes packets until the encoder has none ready. Their bytes are written as they are,
        // without a container around them.
        while (ok && avcodec_receive_packet(encoder, packet) == 0) {
            ok = file.write(reinterpret_cast<const char*>(packet->data), packet->size) == packet->size;
            av_packet_unref(packet);
        }
    }
    // These calls accept null pointers, so one path cleans up after success and after a failure at
    // any step.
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
        // Each step halves both sides: 720 x 576, 360 x 288, 180 x 144 and 90 x 72. The stream
        // must report the size before it starts and deliver pictures of just that size.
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
    // Device nodes are listed only with QDir::System; without it the bus would not be seen and the
    // test would run where it cannot hold.
    if (!QDir("/dev").entryList({"fw*"}, QDir::System).isEmpty())
        GTEST_SKIP() << "this machine has an IEEE 1394 bus";
    QString why;
    EXPECT_FALSE(capture::FindDvDevice(why));
    EXPECT_EQ(why.toStdString(), "no device");
    for (const auto& device : capture::ListDevices())
        EXPECT_NE(device.format.toStdString(), "iec61883");
}
