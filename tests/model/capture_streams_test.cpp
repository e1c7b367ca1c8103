/*
 * Checks two things about the program's shared capture streams: which signal a setter sends, and
 * which values a reset restores. The first test runs a table of setters, each called twice with
 * the same value, and expects one signal from the group. The second moves the values away from
 * their start, resets the part alone and reads them back, so a new member needs a row in the table
 * and a line in both halves of the reset test.
 */
#include "model/capture_streams.h"
#include "model/program_state.h"

#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>

namespace {

using model::CaptureStreams;

class CaptureStreamsTest : public ::testing::Test {
protected:
    // The streams belong to the whole program, so a value left over from another test could make a
    // set look like no change and its signal would be missing.
    void SetUp() override { ResetProgramState(); }
    void TearDown() override { ResetProgramState(); }
    CaptureStreams& streams = model::streams();
};

// Each value tells its group once when it changes and not when it is set to what it holds.
TEST_F(CaptureStreamsTest, EachSetterTellsItsGroupOnlyOfARealChange)
{
    // The value in a row must differ from the first one. The last connected stream can be set to 0
    // because it starts at -1, while the current, chosen and cached streams start at 0 and need
    // another number.
    const struct {
        const char* name;
        void (CaptureStreams::*signal)();
        std::function<void(CaptureStreams&)> set;
        std::function<bool(const CaptureStreams&)> changed;
    } cases[] = {
        {"video streams", &CaptureStreams::countsChanged, [](CaptureStreams& s) { s.SetVideoStreamCount(4); },
         [](const CaptureStreams& s) { return s.VideoStreamCount() == 4; }},
        {"folder streams", &CaptureStreams::countsChanged, [](CaptureStreams& s) { s.SetFolderStreamCount(2); },
         [](const CaptureStreams& s) { return s.FolderStreamCount() == 2; }},
        {"current video", &CaptureStreams::shownChanged, [](CaptureStreams& s) { s.SetCurrentVideoStream(3); },
         [](const CaptureStreams& s) { return s.CurrentVideoStream() == 3; }},
        {"current folder", &CaptureStreams::shownChanged, [](CaptureStreams& s) { s.SetCurrentFolderStream(1); },
         [](const CaptureStreams& s) { return s.CurrentFolderStream() == 1; }},
        {"chosen video", &CaptureStreams::shownChanged, [](CaptureStreams& s) { s.SetChosenVideoStream(2); },
         [](const CaptureStreams& s) { return s.ChosenVideoStream() == 2; }},
        {"chosen folder", &CaptureStreams::shownChanged, [](CaptureStreams& s) { s.SetChosenFolderStream(3); },
         [](const CaptureStreams& s) { return s.ChosenFolderStream() == 3; }},
        {"cached video", &CaptureStreams::cachedChanged, [](CaptureStreams& s) { s.SetCachedVideoStream(1); },
         [](const CaptureStreams& s) { return s.CachedVideoStream() == 1; }},
        {"cached folder", &CaptureStreams::cachedChanged, [](CaptureStreams& s) { s.SetCachedFolderStream(2); },
         [](const CaptureStreams& s) { return s.CachedFolderStream() == 2; }},
        {"last connected", &CaptureStreams::devicesChanged, [](CaptureStreams& s) { s.SetLastVideoStream(0); },
         [](const CaptureStreams& s) { return s.LastVideoStream() == 0; }},
        {"device", &CaptureStreams::devicesChanged, [](CaptureStreams& s) { s.SetVideoStreamDevice(3, 2); },
         [](const CaptureStreams& s) { return s.VideoStreamDevices(3) == 2 && s.VideoStreamDevices(2) == 0; }},
        {"device name", &CaptureStreams::devicesChanged,
         [](CaptureStreams& s) { s.SetVideoDeviceName(1, "EVF Live View"); },
         [](const CaptureStreams& s) {
             // The name is read by index and through the whole array, since both ways have to show
             // the same stored value.
             return s.VideoDeviceNames(1) == "EVF Live View" && s.VideoDeviceNames()[1] == "EVF Live View";
         }},
        {"capture size", &CaptureStreams::devicesChanged,
         [](CaptureStreams& s) { s.SetVideoStreamSize(0, 1920, 1080); },
         [](const CaptureStreams& s) {
             // One call sets both sides and sends one signal for the pair; a signal for each side
             // would fail the count in the loop.
             return s.VideoStreamWidths(0) == 1920 && s.VideoStreamHeights(0) == 1080 &&
                    s.VideoStreamWidths()[0] == 1920 && s.VideoStreamHeights()[0] == 1080;
         }},
    };
    for (const auto& c : cases) {
        QSignalSpy spy(&streams, c.signal);
        c.set(streams);
        EXPECT_TRUE(c.changed(streams)) << c.name;
        c.set(streams);
        EXPECT_EQ(spy.count(), 1) << c.name;
        // Only the silence of the reset is checked here, its values in the next test. It also
        // prepares the next row: the device row sets stream 3 and expects stream 2 still at 0.
        streams.Reset();
        EXPECT_EQ(spy.count(), 1) << c.name << ": the reset told";
    }
}

// A reset of the part alone, as the program state's reset makes it, gives every member its first value.
TEST_F(CaptureStreamsTest, AResetRestoresOneStreamOfEachKindShownAndNoDeviceRemembered)
{
    // The counts and positions are moved off their first values, or the checks after the reset
    // would pass even if it did nothing.
    streams.SetVideoStreamCount(4);
    streams.SetFolderStreamCount(4);
    streams.SetCurrentVideoStream(3);
    streams.SetChosenVideoStream(3);
    streams.SetCachedVideoStream(3);
    streams.SetCurrentFolderStream(2);
    streams.SetChosenFolderStream(2);
    streams.SetCachedFolderStream(2);
    streams.SetLastVideoStream(1);
    // Stream 1 gets device 0, which is also the first value; devices 2, 1 and 3 on the other
    // streams are the ones that show the reset at work.
    const std::array<qint32, 4> devices = {2, 0, 1, 3};
    for (int i = 0; i < 4; ++i)
        streams.SetVideoStreamDevice(i, devices[size_t(i)]);
    streams.SetVideoDeviceName(1, "EVF Live View");
    streams.SetVideoStreamSize(0, 1920, 1080);
    streams.Reset();
    EXPECT_EQ(streams.VideoStreamCount(), 1);
    EXPECT_EQ(streams.FolderStreamCount(), 1);
    EXPECT_EQ(streams.CurrentVideoStream() + streams.ChosenVideoStream() + streams.CachedVideoStream(), 0);
    EXPECT_EQ(streams.CurrentFolderStream() + streams.ChosenFolderStream() + streams.CachedFolderStream(), 0);
    // No stream is -1 here, because 0 is the index of the first stream.
    EXPECT_EQ(streams.LastVideoStream(), -1);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(streams.VideoStreamDevices(i), 0) << i;
    // A value-initialised array holds four empty names, and in the two lines below four zeros.
    EXPECT_EQ(streams.VideoDeviceNames(), (std::array<QString, 4>{}));
    EXPECT_EQ(streams.VideoStreamWidths(), (std::array<qint32, 4>{}));
    EXPECT_EQ(streams.VideoStreamHeights(), (std::array<qint32, 4>{}));
}

}  // namespace
