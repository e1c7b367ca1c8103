/*
 * Checks the rules of the settings window as plain functions: sizes, limits, setup modes, device
 * and camera lists, exposure rows and message texts. The functions get all they need as arguments,
 * so no window is opened; the folder check even receives its test for existence as a function.
 * Small files and folders in the test folder serve the folder and wave file cases.
 */
#include "project/settings_plan.h"

#include "tests/support/fixtures.h"
#include "tests/support/test_env.h"

#include <QFileInfo>
#include <QSet>
#include <gtest/gtest.h>

namespace {

using namespace settings_plan;
using project_file::SourceKind;

std::string S(const QString& text) { return text.toStdString(); }

TEST(SettingsPlan, PagesInTheirOrder)
{
    // The captions are compared exactly, including the space after "Program".
    EXPECT_EQ(PageCaptions(), (QStringList{"Capture Settings", "Multi-Exposure", "Program ", "Sound", "Users",
                                           "Shortcuts", "LPT Remote"}));
}

TEST(SettingsPlan, EveryOptionHasOneNameAndItsPage)
{
    // The set catches a name used twice, which would leave two options sharing one name.
    QSet<QString> names;
    for (const CheckOption& option : CheckOptions()) {
        EXPECT_FALSE(names.contains(option.name)) << option.name;
        names.insert(option.name);
        EXPECT_TRUE(option.page == ProgramPage || option.page == SoundPage) << option.name;
    }
    EXPECT_EQ(names.size(), 19);
}

TEST(SettingsPlan, ProxyPresetsAndTypedWidths)
{
    EXPECT_EQ(ProxyPresets(), (QStringList{"720x480", "1200x800", "1280x853", "1575x1050", "1620x1080"}));
    EXPECT_EQ(SplitPreset("1575x1050"), (QPair<QString, QString>{"1575", "1050"}));
    EXPECT_EQ(SplitPreset(""), (QPair<QString, QString>{"720", "480"})) << "an empty choice is the first preset";
    // Everything but digits is dropped, wherever it stands in the text.
    EXPECT_EQ(S(DigitsOf("1a2 8-0")), "1280");
    const struct {
        const char* width;
        // The height is two thirds of the width, cut to a whole number: 1280 gives 853.3 and so
        // 853, and 1 gives 0. An empty width leaves the height empty instead of 0.
        const char* height;
    } heights[] = {{"720", "480"}, {"1280", "853"}, {"1", "0"}, {"", ""}};
    for (const auto& c : heights)
        EXPECT_EQ(S(ProxyHeightFor(c.width)), c.height) << c.width;
    // Both ends of the range 720 to 1920 are accepted.
    for (const char* ok : {"720", "1920", "1000"})
        EXPECT_TRUE(ProxyWidthAccepted(ok)) << ok;
    for (const char* refused : {"719", "1921", "", "12x"})
        EXPECT_FALSE(ProxyWidthAccepted(refused)) << refused;
}

TEST(SettingsPlan, PreviewSizesKeepEachStreamsRatio)
{
    // Each stream is brought to the proxy's width and keeps its own ratio: 3000 x 2000 becomes
    // 1200 x 800, and 720 x 576 is enlarged to 1200 x 960. The last stream has no size and takes
    // the default, not the proxy's 1200 x 800.
    const PreviewSizes sizes = PreviewSizesOnOk("1200", "800", {1200, 3000, 720, 0}, {800, 2000, 576, 0});
    EXPECT_EQ(sizes.proxyWidth, 1200);
    EXPECT_EQ(sizes.proxyHeight, 800);
    EXPECT_EQ(sizes.widths, (std::array<qint32, 4>{1200, 1200, 1200, 720}));
    EXPECT_EQ(sizes.heights, (std::array<qint32, 4>{800, 800, 960, 480})) << "a stream of no size takes 720 x 480";
}

TEST(SettingsPlan, PreviewSizesOfTextsThatAreNoNumbersOrZero)
{
    // One bad text is enough: with "720" and an empty height all four streams still fall back to
    // 720 x 480, although each has a size of its own.
    for (const auto& [w, h] : {std::pair{"abc", "480"}, std::pair{"720", ""}, std::pair{"0", "0"}}) {
        const PreviewSizes sizes = PreviewSizesOnOk(w, h, {1200, 1200, 1200, 1200}, {800, 800, 800, 800});
        EXPECT_EQ(sizes.widths, (std::array<qint32, 4>{720, 720, 720, 720})) << w << "x" << h;
        EXPECT_EQ(sizes.heights, (std::array<qint32, 4>{480, 480, 480, 480})) << w << "x" << h;
    }
}

TEST(SettingsPlan, WarningStepsStopAtTheirLimits)
{
    EXPECT_EQ(StepWarning(40, true), 45);
    EXPECT_EQ(StepWarning(40, false), 35);
    // Steps are 5 wide and are clipped at the ends: 12 would go to 7 and stops at 10, and 510
    // would go to 515 and stops at 512.
    EXPECT_EQ(StepWarning(12, false), 10);
    EXPECT_EQ(StepWarning(10, false), 10);
    EXPECT_EQ(StepWarning(510, true), 512);
    EXPECT_EQ(StepWarning(512, true), 512);
}

TEST(SettingsPlan, FpsBaseRange)
{
    EXPECT_EQ(FpsBaseOf(0), 24);
    // Anything below 1 gives the default of 24, not the lower limit. Fractions are cut, and values
    // above 60 become 60.
    EXPECT_EQ(FpsBaseOf(0.5), 24);
    EXPECT_EQ(FpsBaseOf(1), 1);
    EXPECT_EQ(FpsBaseOf(25.9), 25);
    EXPECT_EQ(FpsBaseOf(60), 60);
    EXPECT_EQ(FpsBaseOf(61), 60);
}

TEST(SettingsPlan, EvfAutoOffFiresAtOrPastTheLimit)
{
    // A tick stands for ten seconds, so 5 minutes are due at 30 ticks. The comparison must be "at
    // least", because lowering the minutes can put the count past the limit without ever meeting
    // it.
    EXPECT_FALSE(EvfAutoOffDue(5, 1));
    EXPECT_TRUE(EvfAutoOffDue(6, 1)) << "six ticks are one minute";
    EXPECT_TRUE(EvfAutoOffDue(20, 1)) << "the minutes were lowered past the count";
    EXPECT_FALSE(EvfAutoOffDue(29, 5));
    EXPECT_TRUE(EvfAutoOffDue(30, 5));
}

TEST(SettingsPlan, SetupModes)
{
    // The flags after the source are the panels to show and the controls to highlight. In modes 3
    // and 4 the source is a folder but the video panel is shown, with the reference flag set.
    // Modes 0 and 9 lie outside 1 to 7 and get the plan of mode 1.
    struct Case {
        int mode;
        SourceKind source;
        bool reference, video, folder, dslr, twain, capDev, folderMon;
    };
    const Case cases[] = {
        {1, SourceKind::Video, false, true, false, false, false, false, false},
        {2, SourceKind::Folder, false, false, true, true, false, false, false},
        {3, SourceKind::Folder, true, true, false, true, false, false, false},
        {4, SourceKind::Folder, true, true, false, true, false, true, true},
        {5, SourceKind::Folder, false, false, true, false, false, false, true},
        {6, SourceKind::Folder, true, false, true, false, false, true, true},
        {7, SourceKind::Twain, false, false, false, false, true, false, false},
        {0, SourceKind::Video, false, true, false, false, false, false, false},
        {9, SourceKind::Video, false, true, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        const SetupModePlan p = PlanOfSetupMode(c.mode);
        EXPECT_EQ(p.source, c.source) << c.mode;
        EXPECT_EQ(p.reference, c.reference) << c.mode;
        EXPECT_EQ(p.videoPanel, c.video) << c.mode;
        EXPECT_EQ(p.folderPanel, c.folder) << c.mode;
        EXPECT_EQ(p.dslrPanel, c.dslr) << c.mode;
        EXPECT_EQ(p.twainPanel, c.twain) << c.mode;
        EXPECT_EQ(p.highlightCaptureDevice, c.capDev) << c.mode;
        EXPECT_EQ(p.highlightFolderMonitor, c.folderMon) << c.mode;
    }
    // Captions count from 0 and modes from 1, so this is the caption of mode 5.
    EXPECT_EQ(S(SetupModeCaptions()[4]), "Other still camera (Folder Monitor) ");
}

TEST(SettingsPlan, LiveViewDeviceIsKnownByItsRealName)
{
    // The whole name is compared without regard to case; a similar name such as "EOS Live" does
    // not count.
    EXPECT_TRUE(IsLiveViewDevice("EVF Live View"));
    EXPECT_TRUE(IsLiveViewDevice("evf live view"));
    EXPECT_FALSE(IsLiveViewDevice("EOS Live"));
    EXPECT_FALSE(IsLiveViewDevice("USB Camera"));
    // The live-view entry is added at the end unless it is already listed, so the list is not
    // empty even without a device.
    EXPECT_EQ(DeviceList({}), QStringList{"EVF Live View"});
    EXPECT_EQ(DeviceList({"Cam", "EVF Live View"}), (QStringList{"Cam", "EVF Live View"})) << "listed once";
    EXPECT_EQ(DeviceList({"Cam"}), (QStringList{"Cam", "EVF Live View"}));
    EXPECT_EQ(S(DeviceCaption("")), "No Device");
    EXPECT_EQ(S(DeviceCaption("0")), "No Device");
    EXPECT_EQ(S(DeviceCaption("Cam")), "Cam");
}

TEST(SettingsPlan, VideoStreamCountDropsStreamsWithoutDevice)
{
    EXPECT_EQ(TrimmedVideoStreamCount(4, {"A", "B", "C", "D"}), 4);
    EXPECT_EQ(TrimmedVideoStreamCount(4, {"A", "B", "C", "No Device"}), 3);
    // Counting stops at the first gap: D has a device but stands behind the empty third stream, so
    // two streams remain.
    EXPECT_EQ(TrimmedVideoStreamCount(4, {"A", "B", "No Device", "D"}), 2);
    EXPECT_EQ(TrimmedVideoStreamCount(4, {"A", "No Device", "C", "D"}), 1);
}

TEST(SettingsPlan, MissingFolderStreamsAndTheirQuestion)
{
    const QString there = testkit::MakeFolder(testkit::TestFolder() + "there");
    const auto exists = [](const QString& path) { return QFileInfo(path).isDir(); };
    // The second and fourth streams have no path and the third names a folder that does not exist;
    // both count as missing.
    const std::array<QString, 4> paths{there, "", testkit::TestFolder() + "gone/", ""};
    // Streams beyond the count are not looked at, and the numbers returned start at 1.
    EXPECT_EQ(MissingFolderStreams(paths, 1, exists), QList<int>{});
    EXPECT_EQ(MissingFolderStreams(paths, 3, exists), (QList<int>{2, 3}));
    EXPECT_EQ(MissingFolderStreams(paths, 4, exists), (QList<int>{2, 3, 4}));
    // Carriage returns are the line breaks of this message.
    EXPECT_EQ(S(MissingFoldersQuestion({2, 3})),
              "Not specified Folder Monitor(s): #2 #3 \rCreate the folder automatically?\r\rYes - creates folder, No "
              "- you must browse the folder manually");
    // The slash between project folder and monitor folder is added when the path lacks it.
    EXPECT_EQ(S(MonitorFolder("/p/Film/", 2)), "/p/Film/FolderMonitor2/");
    EXPECT_EQ(S(MonitorFolder("/p/Film", 1)), "/p/Film/FolderMonitor1/");
    // An empty path is reported first, whatever the existence flag says.
    EXPECT_EQ(S(FolderWarning("", false)), "NO FOLDER SET");
    EXPECT_EQ(S(FolderWarning("/x/", true)), "WAITING FOR A FILE");
    EXPECT_EQ(S(FolderWarning("/x/", false)), "FOLDER DOES NOT EXISTS");
}

TEST(SettingsPlan, CameraBindingsStayAPermutation)
{
    // The second argument holds what the lists show and the third how many streams are in use. A
    // stream that picks a new camera swaps with its holder: in the second case F1 leaves 0 for 3,
    // and F4, which had 3, receives 0. So no camera feeds two streams, and none is lost.
    const std::array<qint32, 4> kept{0, 1, 2, 3};
    EXPECT_EQ(RebindCameras(kept, {0, 0, 2, 3}, 2), (std::array<qint32, 4>{1, 0, 2, 3})) << "F2 takes F1's camera";
    EXPECT_EQ(RebindCameras(kept, {3, 1, 2, 3}, 2), (std::array<qint32, 4>{3, 1, 2, 0}));
    EXPECT_EQ(RebindCameras(kept, {0, 0, 2, 3}, 1), kept) << "one stream: nothing changes";
    EXPECT_EQ(RebindCameras(kept, {0, 1, 2, 2}, 3), kept) << "only streams in use are read";
    EXPECT_EQ(RebindCameras(kept, {0, -1, -1, -1}, 2), kept) << "an empty list chooses nothing";
    EXPECT_EQ(RebindCameras({1, 0, 2, 3}, {1, -1, -1, -1}, 4), (std::array<qint32, 4>{1, 0, 2, 3}));
}

TEST(SettingsPlan, TheBindingOfTheStoredListItemsIsAPermutation)
{
    // Items below the listed count are kept the first time they appear; the other streams then
    // take the cameras left over, lowest first. {-1, 3, -1, -1} of 4 keeps 3 for F2 and deals 0, 1
    // and 2 to F1, F3 and F4.
    struct Case {
        std::array<qint32, 4> items;
        int listed;
        std::array<qint32, 4> binding;
    };
    const Case cases[] = {
        {{0, -1, -1, -1}, 1, {0, 1, 2, 3}},
        {{-1, -1, -1, -1}, 4, {0, 1, 2, 3}},
        {{1, 0, -1, -1}, 2, {1, 0, 2, 3}},
        {{2, -1, 0, 1}, 4, {2, 3, 0, 1}},  // the stream without a camera takes the one left
        {{3, 2, 1, 0}, 4, {3, 2, 1, 0}},
        {{-1, 3, -1, -1}, 4, {0, 3, 1, 2}},
        {{7, 1, -9, 1}, 4, {0, 1, 2, 3}},  // out of range and repeated items name no camera
        // Cameras that are gone name none: the listed ones feed the first streams.
        {{3, -1, -1, -1}, 1, {0, 1, 2, 3}},
        {{1, 3, -1, -1}, 2, {1, 0, 2, 3}},
        {{1, 0, -1, -1}, 0, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BindingOf(c.items, c.listed), c.binding) << c.items[0] << "," << c.items[1] << "," << c.items[2]
                                                           << "," << c.items[3] << " of " << c.listed;
    }
}

QStringList TvNames(const QList<ExposureRow>& rows, bool captions)
{
    QStringList list;
    for (const ExposureRow& row : rows)
        list << (captions ? row.exposure : row.tv);
    return list;
}

TEST(SettingsPlan, ExposureRowsOfAStereoPairAndOfASeries)
{
    const QStringList& tv = DefaultTvList();
    const int second = int(tv.indexOf("1\""));
    // A missing entry would give -1 as the index and make the rows below meaningless.
    ASSERT_GE(second, 0);
    EXPECT_EQ(ExposureRows(2, tv, second),
              (QList<ExposureRow>{{"Exposure (Right)", "1\""}, {"Correct (Left)", "1\""}}));
    // With more than two rows the names are numbered, and the last row is the correct exposure.
    EXPECT_EQ(TvNames(ExposureRows(3, tv, second), true), (QStringList{"Exposure 1", "Exposure 2", "Correct"}));
    EXPECT_EQ(TvNames(ExposureRows(2, tv, int(tv.size())), false), (QStringList{"1/4000", "1/4000"}))
        << "the index past the end takes the last entry";
}

TEST(SettingsPlan, BracketingAroundTheSelectedTv)
{
    const QStringList& tv = DefaultTvList();
    // The list moves in thirds of a stop, so a step of 3 entries is one stop. Plus rows go to
    // longer times, towards the front of the list, and the selected time comes last.
    const QList<ExposureRow> rows = BracketRows(5, tv, int(tv.indexOf("1/60")), 3);
    EXPECT_EQ(rows, (QList<ExposureRow>{{"Bracket +1", "1/30"},
                                        {"Bracket +2", "1/15"},
                                        {"Bracket -1", "1/125"},
                                        {"Bracket -2", "1/250"},
                                        {"Correct", "1/60"}}));
    // From index 0 the plus row would be at -6 and is held at 0, 30 seconds; the minus row is at
    // 6, which is 8 seconds.
    const QList<ExposureRow> clamped = BracketRows(3, tv, 0, 6);
    EXPECT_EQ(TvNames(clamped, false), (QStringList{"30\"", "8\"", "30\""})) << "indexes stay in the list";
}

TEST(SettingsPlan, BracketStepsFollowTheCamerasList)
{
    EXPECT_EQ(BracketSteps(DefaultTvList()).size(), 6);
    EXPECT_EQ(S(BracketSteps(DefaultTvList()).first()), "+/-    1/3 stop");
    // Either spelling of one and a half seconds marks a list in half stops, which offers four
    // steps instead of six.
    for (const char* halfStop : {"1.5", "1\"5"})
        EXPECT_EQ(BracketSteps({"2\"", halfStop, "1\""}),
                  (QStringList{"+/-    1/2 stop", "+/- 1 stop", "+/- 1 1/2 stop", "+/- 2 stop"}))
            << halfStop;
}

TEST(SettingsPlan, FolderNotReadyMessages)
{
    EXPECT_EQ(S(FolderNotReadyMessage(2, true)), "Please 'Test Release' a camera picture first.");
    EXPECT_EQ(S(FolderNotReadyMessage(3, false)),
              "No supported DSLR Camera connected. Please connect and click 'Test Release'.");
    // For the folder monitor modes 5 and 6 the text is the same with either value of the flag.
    EXPECT_EQ(FolderNotReadyMessage(5, false), RetryFolderMessage);
    EXPECT_EQ(FolderNotReadyMessage(6, true), RetryFolderMessage);
}

TEST(SettingsPlan, HistoryTexts)
{
    // The heading counts the sources in use, while all four are listed below it.
    EXPECT_EQ(S(VideoSourceHistory(1, {"Cam", "No Device", "No Device", "No Device"})),
              "Set Video Source. 1 source(s):\r\n\r\n   V1: Cam\r\n   V2: No Device\r\n   V3: No Device\r\n   V4: No "
              "Device\r\n");
    EXPECT_EQ(S(FolderSourceHistory(2, {"/a/", "/b/", "", ""}, {{{720, 480}, {1200, 800}, {}, {}}})),
              "Set Folder Source. 2 source(s):\r\n\r\n   F1: /a/ (720x480)\r\n   F2: /b/ (1200x800)\r\n   F3:  "
              "(0x0)\r\n   F4:  (0x0)\r\n");
    EXPECT_TRUE(ReferenceHistory(1, {"Cam", "", "", ""}).startsWith("\r\nReference: 1 source(s):\r\n\r\n   Ref. V1: Cam"));
}

TEST(SettingsPlan, RenamingAUserRefusesNamesThatCannotBeAFolderOfTheirOwn)
{
    const QStringList users{"anna", "Bob"};
    // Case is ignored, and "default" is refused without being in the list. "." and ".." would name
    // an existing folder instead of a new one.
    for (const char* refused : {"", ".", "..", "default", "DEFAULT", "bob", "anna"})
        EXPECT_TRUE(RenameUserRefusal(refused, users).has_value()) << refused;
    EXPECT_FALSE(RenameUserRefusal("carla", users).has_value());
}

TEST(SettingsPlan, WaveFilesAreKnownByTheirHeader)
{
    const QString wave = testkit::TestFolder() + "a.wav";
    // The length is given because the header contains zero bytes; without it the array would end
    // at the first one.
    testkit::WriteFile(wave, QByteArray("RIFF\x24\x00\x00\x00WAVEfmt ", 16));
    const QString text = testkit::TestFolder() + "b.wav";
    testkit::WriteFile(text, "not a sound at all");
    EXPECT_TRUE(IsWaveFile(wave));
    // The extension is not enough, the header has to match.
    EXPECT_FALSE(IsWaveFile(text));
    EXPECT_FALSE(IsWaveFile(testkit::TestFolder() + "missing.wav"));
    EXPECT_FALSE(IsWaveFile(""));
}

}  // namespace
