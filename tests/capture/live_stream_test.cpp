#include "capture/live_source.h"

#include <QDeadlineTimer>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

namespace {

using videodevices::Device;

// Waits for a condition set by the stream's thread, up to a generous deadline.
template <typename F>
bool WaitFor(F done, int ms = 20000)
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
    QDeadlineTimer deadline(2000);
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
