#include "model/capture_streams.h"
#include "model/program_state.h"

#include <gtest/gtest.h>

namespace {

class CaptureStreamsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetProgramState(); }
    void TearDown() override { ResetProgramState(); }
    model::CaptureStreams& streams = model::streams();
};

TEST_F(CaptureStreamsTest, TheProgramsNamesAreTheStreamsMembers)
{
    EXPECT_EQ(&VideoStreamCount, &streams.VideoStreamCount);
    EXPECT_EQ(&FolderStreamCount, &streams.FolderStreamCount);
    EXPECT_EQ(&CurrentVideoStream, &streams.CurrentVideoStream);
    EXPECT_EQ(&CurrentFolderStream, &streams.CurrentFolderStream);
    EXPECT_EQ(&ChosenVideoStream, &streams.ChosenVideoStream);
    EXPECT_EQ(&ChosenFolderStream, &streams.ChosenFolderStream);
    EXPECT_EQ(&LastVideoStream, &streams.LastVideoStream);
    EXPECT_EQ(&CachedVideoStream, &streams.CachedVideoStream);
    EXPECT_EQ(&CachedFolderStream, &streams.CachedFolderStream);
    EXPECT_EQ(&VideoStreamDevices, &streams.VideoStreamDevices);
    EXPECT_EQ(&VideoDeviceNames, &streams.VideoDeviceNames);
    EXPECT_EQ(&VideoStreamWidths, &streams.VideoStreamWidths);
    EXPECT_EQ(&VideoStreamHeights, &streams.VideoStreamHeights);
}

// A reset of the part alone, as the program state's reset makes it, gives every member its first value.
TEST_F(CaptureStreamsTest, AResetRestoresOneStreamOfEachKindShownAndNoDeviceRemembered)
{
    VideoStreamCount = FolderStreamCount = 4;
    CurrentVideoStream = ChosenVideoStream = CachedVideoStream = 3;
    CurrentFolderStream = ChosenFolderStream = CachedFolderStream = 2;
    LastVideoStream = 1;
    VideoStreamDevices = {2, 0, 1, 3};
    VideoDeviceNames[1] = "EVF Live View";
    VideoStreamWidths[0] = 1920;
    VideoStreamHeights[0] = 1080;
    streams.Reset();
    EXPECT_EQ(VideoStreamCount, 1);
    EXPECT_EQ(FolderStreamCount, 1);
    EXPECT_EQ(CurrentVideoStream + ChosenVideoStream + CachedVideoStream, 0);
    EXPECT_EQ(CurrentFolderStream + ChosenFolderStream + CachedFolderStream, 0);
    EXPECT_EQ(LastVideoStream, -1);
    EXPECT_EQ(VideoStreamDevices, (std::array<qint32, 4>{}));
    EXPECT_EQ(VideoDeviceNames, (std::array<QString, 4>{}));
    EXPECT_EQ(VideoStreamWidths, (std::array<qint32, 4>{}));
    EXPECT_EQ(VideoStreamHeights, (std::array<qint32, 4>{}));
}

}  // namespace
