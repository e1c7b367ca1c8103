/*
 * Covers the remote switch box from the port up to the command it triggers. A status byte is
 * compared with the values in SwitchValues, which come from defaults or Remote.ini; DecideStatus
 * turns a changed byte into a cue, test labels or a command index, and ActionForCommand turns that
 * index and the program's state into a target and button. Apart from the port and ini file tests,
 * these are table checks on plain values. The program-wide switch values are shared state, so the
 * test that sets them also puts them back.
 */
#include "core/lpt_remote.h"
#include "platform/switch_box.h"
#include "tests/support/fixtures.h"
#include "tests/support/test_env.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace lpt_remote;

namespace {

// Returns void because ASSERT_TRUE needs it. A failure leaves this helper but not the calling
// test. The file is closed on return, so the text can be read back at once.
void WriteText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

QByteArray ReadText(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads the same as an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

namespace lpt_remote {
// GoogleTest finds this through the namespace of Action, so it has to stand in lpt_remote and not
// in the unnamed namespace.
void PrintTo(const Action& a, std::ostream* os)
{
    *os << "{target " << int(a.target) << ", button " << a.button << "}";
}
}  // namespace lpt_remote

TEST(PpdevSwitchBox, APortThatCannotBeClaimedReadsNothingAndIsTriedAgain)
{
    // Two ways to fail: a path that does not exist, and a file that opens but is no parallel port.
    // The second read on the same object shows that a failed try leaves it usable.
    const QString plainFile = testkit::TestFolder() + "parport";
    WriteText(plainFile, "not a port");
    for (const QString& device : {testkit::TestFolder() + "missing", plainFile}) {
        const auto box = platform::MakePpdevSwitchBox(device);
        EXPECT_FALSE(box->readStatus().has_value()) << device.toStdString();
        EXPECT_FALSE(box->readStatus().has_value()) << device.toStdString();
    }
}

TEST(SwitchStatus, EachSwitchClearsOneOfBitsThreeToSix)
{
    // All seven low bits set is 127. Switch n clears bit n + 2: switch 1 takes away 8 and leaves
    // 119, switch 4 takes away 64 and leaves 63.
    EXPECT_EQ(AllSwitchesUp, 127);
    const int expected[] = {119, 111, 95, 63};
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(SwitchDownStatus(n), expected[n - 1]) << n;
    const SwitchValues defaults;
    EXPECT_EQ(defaults.down, (std::array<qint32, 4>{119, 111, 95, 63}));
    EXPECT_EQ(defaults.none, 127);
}

TEST(RemoteIni, MissingFileKeysOrNumbersGiveTheDefaults)
{
    const QString path = testkit::TestFolder() + "Remote.ini";
    EXPECT_EQ(ReadRemoteIni(path), SwitchValues());

    // Section and key names match in any case and blanks around a number are dropped, so sw1 gives
    // 100 and SW4 gives 7. SW2 is no number and keeps 111; SW3 stands in another section and keeps
    // 95.
    WriteText(path, "[rcHardware]\r\nsw1=100\r\nSW2=abc\r\nSW4= 7 \r\nSWN=120\r\n[OTHER]\r\nSW3=1\r\n");
    const SwitchValues values = ReadRemoteIni(path);
    EXPECT_EQ(values.down, (std::array<qint32, 4>{100, 111, 95, 7}));
    EXPECT_EQ(values.none, 120);
}

// Each value is a status byte the box gives: a number it cannot give, or one a 32-bit cut would make
// into one, keeps the default.
TEST(RemoteIni, NumbersNoStatusByteCanBeKeepTheDefaults)
{
    const QString path = testkit::TestFolder() + "Remote.ini";
    // 4294967306 is 2^32 + 10, which a cut to 32 bits would turn into a believable 10. The values
    // 0 and 255 are the ends of the range and are taken.
    WriteText(path, "[RCHARDWARE]\r\nSW1=4294967306\r\nSW2=-1\r\nSW3=256\r\nSW4=0\r\nSWN=255\r\n");
    const SwitchValues values = ReadRemoteIni(path);
    EXPECT_EQ(values.down, (std::array<qint32, 4>{119, 111, 95, 0}));
    EXPECT_EQ(values.none, 255);
}

TEST(RemoteIni, WritingKeepsTheRestOfTheFileAndReadsBack)
{
    const QString path = testkit::TestFolder() + "Remote.ini";
    WriteText(path, "; box wiring\r\n[RCHARDWARE]\r\nSW1=1\r\nNOTE=keep\r\n");
    SwitchValues values;
    values.down = {10, 20, 30, 40};
    values.none = 50;
    // SW1 is changed where it stands, the keys not there yet are added at the end of the section,
    // and the comment line and NOTE stay as they were.
    ASSERT_TRUE(WriteRemoteIni(path, values).ok);
    EXPECT_EQ(ReadText(path), "; box wiring\r\n[RCHARDWARE]\r\nSW1=10\r\nNOTE=keep\r\nSW2=20\r\nSW3=30\r\nSW4=40\r\n"
                              "SWN=50\r\n");
    EXPECT_EQ(ReadRemoteIni(path), values);

    const QString fresh = testkit::TestFolder() + "new/Remote.ini";
    ASSERT_FALSE(WriteRemoteIni(fresh, values).ok) << "no folder to write into";
}

TEST(RemoteIni, ProgramWideValuesFollowTheSetter)
{
    SwitchValues values;
    values.down = {1, 2, 3, 4};
    values.none = 5;
    // These values are shared by the whole process, so they are saved here and restored at the
    // end. The checks between are EXPECTs, which do not leave the test, so the restore is reached
    // even when one fails.
    const SwitchValues before = CurrentSwitchValues();
    SetCurrentSwitchValues(values);
    EXPECT_EQ(RemoteSwitch1, 1);
    EXPECT_EQ(RemoteSwitch4, 4);
    EXPECT_EQ(RemoteSwitchNone, 5);
    EXPECT_EQ(CurrentSwitchValues(), values);
    SetCurrentSwitchValues(before);
}

TEST(RemoteCue, SoundAtRemoteGivesTheWaveUnlessALapseRunsSilentlyAndTheBeepNeedsBoth)
{
    struct Case {
        bool remote, pc, lapseShown, soundAtLapse;
        Cue expected;
    };
    // In the expected cue the beep comes first and the wave second. The beep needs remote and pc.
    // The wave needs remote, and while a lapse is shown also soundAtLapse.
    const Case cases[] = {
        {false, false, false, false, {false, false}},
        {true, false, false, false, {false, true}},
        {true, false, true, false, {false, false}},
        {true, false, true, true, {false, true}},
        {false, true, false, false, {false, false}},
        {true, true, false, false, {true, true}},
        {true, true, true, false, {true, false}},  // the beep is not silenced by the lapse
    };
    for (const Case& c : cases)
        EXPECT_EQ(RemoteCue({c.remote, c.pc, c.lapseShown, c.soundAtLapse}), c.expected)
            << c.remote << c.pc << c.lapseShown << c.soundAtLapse;
}

TEST(DecideStatus, DecodesTheByteIntoTestLabelsOrTheCommandOfItsSwitch)
{
    const SwitchValues defaults;
    // The command index chosen for each switch, with -1 for no choice.
    const std::array<int, 4> lists{5, 7, -1, 18};
    const CueSettings sound{true, true, false, false};
    const Cue both{true, true};
    struct Case {
        quint8 status, last;
        bool testMode;
        StatusStep expected;
    };
    // The expected fields are changed, allUp, cue, down and command. Going from 111 straight to 63
    // runs switch 4's command, so the switches need not all be up in between. Two switches at once
    // give 119 & 111 = 103, which equals none of the four values, so neither a label nor a command
    // results.
    const Case cases[] = {
        // the same byte as last time: nothing, whatever it is
        {119, 119, false, {}},
        {127, 127, false, {}},
        // all up
        {127, 119, false, {true, true, {}, {}, -1}},
        {127, 119, true, {true, true, {}, {}, -1}},
        // one switch down runs its list's command
        {119, 127, false, {true, false, both, {}, 5}},
        {111, 127, false, {true, false, both, {}, 7}},
        {95, 127, false, {true, false, both, {}, -1}},  // switch 3's list has no choice
        {63, 111, false, {true, false, both, {}, 18}},
        // test mode: labels, never a command
        {111, 127, true, {true, false, both, {false, true, false, false}, -1}},
        // two switches at once match no value: only the cue
        {119 & 111, 127, false, {true, false, both, {}, -1}},
        {119 & 111, 127, true, {true, false, both, {}, -1}},
    };
    for (const Case& c : cases) {
        const StatusStep step = DecideStatus(c.status, c.last, defaults, lists, c.testMode, sound);
        SCOPED_TRACE(testing::Message() << int(c.status) << " after " << int(c.last) << " test " << c.testMode);
        EXPECT_EQ(step.changed, c.expected.changed);
        EXPECT_EQ(step.allUp, c.expected.allUp);
        EXPECT_EQ(step.cue, c.expected.cue);
        EXPECT_EQ(step.down, c.expected.down);
        EXPECT_EQ(step.command, c.expected.command);
    }
}

TEST(DecideStatus, ValuesComeFromTheFileAndTheLastMatchingSwitchWins)
{
    SwitchValues values;
    // Switches 1 and 3 share the value 200. A normal run takes the command of the later one,
    // lists[2] = 3, while test mode marks both.
    values.down = {200, 10, 200, 11};
    values.none = 0;
    const std::array<int, 4> lists{1, 2, 3, 4};
    const CueSettings quiet;

    const StatusStep run = DecideStatus(200, 0, values, lists, false, quiet);
    EXPECT_EQ(run.command, 3);
    EXPECT_EQ(run.cue, Cue());
    const StatusStep test = DecideStatus(200, 0, values, lists, true, quiet);
    EXPECT_EQ(test.down, (std::array<bool, 4>{true, false, true, false}));
    // Here none is 0, so the byte 0 means all up and the default 127 has no meaning.
    EXPECT_TRUE(DecideStatus(0, 200, values, lists, false, quiet).allUp);
    EXPECT_FALSE(DecideStatus(127, 200, values, lists, false, quiet).allUp) << "127 is no switch here";
}

TEST(RemoteCommands, NineteenNamesInListOrder)
{
    const QStringList& names = CommandNames();
    // Stops the test on a wrong size, because the lines below read entries by index.
    ASSERT_EQ(names.size(), CommandCount);
    EXPECT_EQ(names.front(), "Grab Frame");
    EXPECT_EQ(names[5], "Toggle Onion Skin (1, 2, 3, 4, 5, Custom)");
    EXPECT_EQ(names[13], "Toggle Source (V1, V2, V3, V4, F1, F2, F3, F4)");
    EXPECT_EQ(names.back(), "Toggle EVF On/Off");
}

TEST(RemoteCommands, EachIndexLandsOnItsHandler)
{
    CommandState s;
    // Two entries of the table depend on the state: frame 5 makes command 3 go to the first frame,
    // and mode 0 makes command 4 choose RotoscopeMode.
    s.currentFrame = 5;
    s.appMode = 0;
    // The position in this table is the command index. If CommandCount grows without a new entry
    // here, the language fills the rest with Target's zero value.
    const Target expected[CommandCount] = {
        Target::GrabFrame,     Target::DifferenceKey, Target::ToggleStoredLive, Target::FirstFrame,
        Target::RotoscopeMode, Target::OnionButton,   Target::PreviousFrame,    Target::NextFrame,
        Target::RamPlayer,     Target::PlayLoop,      Target::Play,             Target::PlayReverse,
        Target::PlayPingPong,  Target::SourceButton,  Target::HoldButton,       Target::AddXFrame,
        Target::RemoveXFrame,  Target::DscPreview,    Target::EvfToggle,
    };
    for (int i = 0; i < CommandCount; ++i)
        EXPECT_EQ(ActionForCommand(i, s).target, expected[i]) << i;
    // 19 is the first index past the end. An index outside the list gives a default Action rather
    // than the nearest command.
    for (int outside : {-1, 19, 100})
        EXPECT_EQ(ActionForCommand(outside, s), Action()) << outside;
}

TEST(RemoteCommands, TogglesDependOnTheState)
{
    CommandState s;
    // Any frame tested past 1 jumps to the first; on frame 1, or on 0, the command goes to the
    // last.
    s.currentFrame = 2;
    EXPECT_EQ(ActionForCommand(3, s).target, Target::FirstFrame);
    s.currentFrame = 1;
    EXPECT_EQ(ActionForCommand(3, s).target, Target::LastFrame);
    s.currentFrame = 0;
    EXPECT_EQ(ActionForCommand(3, s).target, Target::LastFrame);

    for (quint8 mode : {1, 2, 5, 6})
        EXPECT_EQ(ActionForCommand(4, {.appMode = mode}).target, Target::GrabberMode) << int(mode);
    EXPECT_EQ(ActionForCommand(4, {.appMode = 0}).target, Target::RotoscopeMode);
}

TEST(RemoteCommands, OnionAndHoldCycleThroughTheirSixButtons)
{
    // onion: index 0..5 (levels 1..5, Custom) presses the next button, 1..6
    const int onionNext[] = {2, 3, 4, 5, 6, 1};
    // Onion buttons count from 1 while the index counts from 0. Index 4, level 5, presses button
    // 6, and index 5, Custom, wraps to button 1.
    for (int index = 0; index < 6; ++index)
        EXPECT_EQ(ActionForCommand(5, {.onionIndex = index}), (Action{Target::OnionButton, onionNext[index]}))
            << index;

    // hold: 1..5 are buttons 0..4, larger holds the custom button 5
    struct Case {
        qint32 hold;
        int next;
    };
    // Hold buttons count from 0, so 4 frames is button 3 and the next is 4. A hold of 5 moves on
    // to the custom button 5, anything larger is already there and wraps to 0, and 0 counts as 1.
    const Case holds[] = {{1, 1}, {2, 2}, {4, 4}, {5, 5}, {6, 0}, {10, 0}, {99, 0}, {0, 1}};
    for (const Case& c : holds)
        EXPECT_EQ(ActionForCommand(14, {.holdFrames = c.hold}), (Action{Target::HoldButton, c.next})) << c.hold;
}

TEST(RemoteCommands, SourceCyclesThroughTheVideoThenTheFolderStreamsInUse)
{
    struct Case {
        bool live;
        qint32 video, videos, folder, folders;
        int next;  // 0..3 V1..V4, 4..7 F1..F4
    };
    // Within a kind the next stream follows; after its last one the other kind starts at its first
    // stream, whatever stream was current there. With V2 of 2 live and F3 current, the result is
    // 4, F1, and not F3.
    const Case cases[] = {
        {true, 0, 2, 0, 3, 1},   // V1 -> V2
        {true, 1, 2, 2, 3, 4},   // V2, the last video stream -> F1
        {false, 0, 2, 0, 3, 5},  // F1 -> F2
        {false, 0, 2, 2, 3, 0},  // F3, the last folder stream -> V1
        {true, 3, 4, 3, 4, 4},   // V4 -> F1
        {false, 3, 4, 3, 4, 0},  // F4 -> V1
        {true, 0, 1, 0, 1, 4},   // one of each: V1 <-> F1
        {false, 0, 1, 0, 1, 0},
        {true, 0, 0, 0, 0, 4},   // counts not set yet count as one, no division by zero
        {true, 3, 2, 0, 1, 4},   // a stream beyond the count is the last one
    };
    for (const Case& c : cases) {
        const CommandState s{.liveSourceOn = c.live,
                             .currentVideoStream = c.video,
                             .videoStreamCount = c.videos,
                             .currentFolderStream = c.folder,
                             .folderStreamCount = c.folders};
        EXPECT_EQ(ActionForCommand(13, s), (Action{Target::SourceButton, c.next}))
            << c.live << " V" << c.video << "/" << c.videos << " F" << c.folder << "/" << c.folders;
    }
}
