/*
 * Checks how capture devices are listed, chosen and described, and how the current picture source
 * is worked out. A device choice goes by the wanted name or, without one, by the device open
 * before or a DV name. Stored formats pass through the encoding of the capture-device file before
 * they are judged, and the source test changes one Inputs step by step, so each expectation builds
 * on the settings above it.
 */
#include "capture/current_source.h"
#include "capture/video_devices.h"

#include <gtest/gtest.h>

namespace {

using videodevices::Device;

TEST(TestDevices, EntriesAreNameAndGraphSeparatedBySemicolons)
{
    // Only the first = splits name from graph, since graphs hold more of them. The blank before
    // Other is dropped, and so are the entries lacking a name, a = or a graph.
    const auto devices = videodevices::ParseTestDevices(
        "Test Card=testsrc2=size=720x576:rate=25; Other=smptebars=size=1280x720:rate=30;=nameless;bare;Empty=");
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0], (Device{"Test Card", "lavfi", "testsrc2=size=720x576:rate=25"}));
    EXPECT_EQ(devices[1], (Device{"Other", "lavfi", "smptebars=size=1280x720:rate=30"}));
}

TEST(DeviceList, RepeatedNamesGetTheirIndexAndTheLiveViewComesLast)
{
    const std::vector<Device> devices{{"Cam", "", ""}, {"Cam", "", ""}, {"Other", "", ""}, {"Cam", "", ""}};
    // The number is the position in the list, not a count of repeats: the third Cam stands at 3
    // and becomes Cam3.
    EXPECT_EQ(videodevices::ListedNames(devices), (QStringList{"Cam", "Cam1", "Other", "Cam3", "EVF Live View"}));
    EXPECT_EQ(videodevices::ListedNames({}), QStringList{"EVF Live View"});
}

TEST(DeviceChoice, ByNameByPreviousOrTheLastDvDevice)
{
    const QStringList listed{"Cam", "Cam1", "MiniDV", "Dv Box", "EVF Live View"};
    const struct {
        QString wanted;
        qint32 previous;
        qint32 device;
        // 2 for a wanted name that is listed, 3 for one that is missing, empty when no name was
        // wanted.
        std::optional<quint8> state;
    } cases[] = {
        {"Cam1", -1, 1, 2},          // the second of two same-named devices, chosen by its text
        {"Gone", 3, 0, 3},           // a remembered device that is missing: device 0
        {"", 1, 1, std::nullopt},    // the device open before keeps its index
        {"", -1, 3, std::nullopt},   // the last "dv" device
    };
    for (const auto& c : cases) {
        const auto choice = videodevices::ChooseDevice(listed, c.wanted, c.previous);
        EXPECT_EQ(choice.device, c.device) << c.wanted.toStdString();
        EXPECT_EQ(choice.state, c.state) << c.wanted.toStdString();
    }
    // No previous device and no DV name leave device 0.
    EXPECT_EQ(videodevices::ChooseDevice({"Cam", "EVF Live View"}, "", -1).device, 0);
}

TEST(FrameFormat, RateFollowsTheHeightTheWidthAndTheProjectRate)
{
    const struct {
        qint32 width, height, projectFps;
        quint8 fps;
    } cases[] = {
        {720, 576, 0, 25}, {720, 288, 0, 25}, {720, 480, 0, 30}, {640, 480, 0, 24}, {1920, 1080, 0, 24},
        {720, 576, 12, 12}, {0, 0, 0, 25},
    };
    for (const auto& c : cases) {
        // The source rate of 24.6 is cut to 24, not rounded, and counts only when neither the
        // project rate nor the picture size decides. At 480 lines the width matters: 720 gives 30,
        // 640 gives 24.
        const auto format = videodevices::FrameFormatFor(c.width, c.height, 24.6, c.projectFps);
        EXPECT_EQ(format.fpsBase, c.fps) << c.width << "x" << c.height;
    }
    // A zero height alone discards the width as well. 405 is 720 * 9 / 16 and 540 is 720 * 3 / 4.
    const auto none = videodevices::FrameFormatFor(1920, 0, 24, 0);
    EXPECT_EQ(none.width, 720);
    EXPECT_EQ(none.height, 576);
    EXPECT_EQ(none.height16x9, 405);
    EXPECT_EQ(none.height4x3, 540);
}

TEST(StoredFormat, CaptureFileKeepsTheV4l2FormatInItsMediaType)
{
    side_files::CaptureDeviceFile file;
    const videodevices::StoredFormat yuyv{0x56595559, 1280, 720};
    videodevices::PutFormat(file, yuyv);
    const auto decoded = side_files::DecodeCaptureDevice(side_files::EncodeCaptureDevice(file),
                                                         side_files::CapturePart::Format);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(videodevices::FormatOf(*decoded), yuyv);

    side_files::CaptureDeviceFile foreign;  // zero media type: not ours
    EXPECT_FALSE(videodevices::FormatOf(foreign));
}

// A capture-device file that lies about its size is no stored format: opening the device with it would ask
// for giant frames.
TEST(StoredFormat, ASizeNoPictureCanHaveIsNoStoredFormat)
{
    // Both the sides and the area are limited: 70000x10 has few pixels but too long a side,
    // 40000x40000 has sides below the accepted 65535 but 1.6 billion pixels. The file still
    // decodes; FormatOf is what turns the size down.
    const struct {
        qint32 width, height;
        bool stored;
    } cases[] = {
        {1920, 1080, true},       {65535, 4096, true},        {2147483647, 2147483647, false},
        {70000, 10, false},       {40000, 40000, false},      {-1280, 720, false},
        {1280, 0, false},
    };
    for (const auto& c : cases) {
        side_files::CaptureDeviceFile file;
        videodevices::PutFormat(file, {0x56595559, c.width, c.height});
        const auto decoded = side_files::DecodeCaptureDevice(side_files::EncodeCaptureDevice(file),
                                                             side_files::CapturePart::Format);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(videodevices::FormatOf(*decoded).has_value(), c.stored) << c.width << "x" << c.height;
    }
}

TEST(CurrentSource, EachSourceKindNamesItsSizeFolderAndTag)
{
    using currentsource::Kind;
    currentsource::Inputs in;
    in.captureWidth = 720;
    in.captureHeight = 576;
    // Streams count from 0 and tags from 1, so stream 1 is V2 with folder v2/.
    in.videoStream = 1;
    in.folderStream = 2;
    in.twainWidth = 100;
    in.twainHeight = 50;
    // Four widths, then four heights: folder stream 2 finds 3000 at 2 and 2000 at 2 + 4.
    in.folderStreamSizes = {0, 0, 3000, 0, 0, 0, 2000, 0};
    in.previewWidths = {0, 0, 900, 0};
    in.previewHeights = {0, 0, 600, 0};
    in.videoStreamWidths = {0, 640, 0, 0};
    in.videoStreamHeights = {0, 480, 0, 0};
    in.videoFolders = {"v1/", "v2/", "v3/", "v4/"};
    in.stillFolders = {"s1/", "s2/", "s3/", "s4/"};
    in.sequenceExt = ".png";

    auto seq = currentsource::Of(in);
    EXPECT_EQ(std::tuple(seq.Width, seq.Height, seq.Folder, seq.Ext, seq.Tag), std::tuple(720, 576, QString("v2/"), QString(".png"), QString("V2")));
    in.kind = Kind::Twain;
    seq = currentsource::Of(in);
    EXPECT_EQ(std::tuple(seq.Width, seq.Height, seq.Folder, seq.Tag), std::tuple(100, 50, QString("s1/"), QString("TW")));
    in.kind = Kind::Folder;
    seq = currentsource::Of(in);
    EXPECT_EQ(std::tuple(seq.Width, seq.Height, seq.Folder, seq.Tag), std::tuple(900, 600, QString("s3/"), QString("F3")));
    in.useFolderSize = true;
    seq = currentsource::Of(in);
    EXPECT_EQ(std::tuple(seq.Width, seq.Height), std::tuple(3000, 2000));
    // The live reference outranks the Folder kind still set here: size, folder and tag come from
    // video stream 1, and the extension is .jpg in place of the .png of sequenceExt.
    in.liveReference = true;
    in.liveSourceOn = true;
    seq = currentsource::Of(in);
    EXPECT_EQ(std::tuple(seq.Width, seq.Height, seq.Folder, seq.Ext, seq.Tag), std::tuple(640, 480, QString("v2/"), QString(".jpg"), QString("V2")));
}

TEST(CurrentSource, AFolderWithoutPictureShowsTheGreyPlaceholder)
{
    const QImage picture = currentsource::NoImagePicture("/nonexistent/noimage.jpg", QSize(200, 100));
    ASSERT_EQ(picture.size(), QSize(200, 100));
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(153, 153, 153));
}

}  // namespace

TEST(DvResolution, EachChoiceScalesTheDecodedPictureDown)
{
    // Choices outside 0 to 3 fall back to 0.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {-1, 0}, {4, 0}};
    for (const auto& [choice, lowres] : cases)
        EXPECT_EQ(videodevices::DvLowres(choice), lowres) << choice;
}
