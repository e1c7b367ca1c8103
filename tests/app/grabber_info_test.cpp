/*
 * Drives the grabber info window with fake disk, memory, switch box, tone and wave sources, and
 * checks its labels and the program state it writes. The window's own timer is stopped, so a test
 * sets a fake's answer, calls UpdateInfo or t_infoTimer itself and reads the result at once. The
 * switch box tests turn on LastRemoteStatus, a global holding the status handled last: a tick acts
 * on a status that differs from it. The last part sends menu commands through RemoteMenuRequest
 * and execmenu, which share one lock and answer Done, Dropped or NoItem. Program state and window
 * pointers are global too, so the fixture resets them before and after a test.
 */
#include "model/options.h"
#include "app/forms.h"
#include "app/grabber_info_window.h"
#include "app/main_window.h"
#include "core/colorref.h"
#include "core/grabber_info.h"
#include "core/lpt_remote.h"
#include "core/talmo_str.h"
#include "model/busy.h"
#include "model/display.h"
#include "model/folders.h"
#include "model/frame_list.h"
#include "model/open_project.h"
#include "model/playback.h"
#include "model/program_state.h"
#include "model/session.h"
#include "platform/delay.h"
#include "platform/disk_space.h"
#include "platform/memory_info.h"
#include "platform/switch_box.h"
#include "platform/tone_output.h"
#include "playback/mix_window.h"
#include "playback/ram_player.h"
#include "playback/ram_player_window.h"
#include "project/settings_window.h"
#include "tests/support/fakes.h"
#include "tests/support/open_project.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

using grabber_info::RemoteMenuAnswer;

namespace {

// Being 64 bits wide, it keeps products such as 5000 * MB (5,242,880,000) exact, where 32 bits
// would wrap.
constexpr qint64 MB = 1048576;

// Hands out whatever status a test sets and counts the reads, so a test can show that a tick left
// the box alone and not merely that nothing came of it.
class FakeSwitchBox : public platform::SwitchBox {
public:
    // An empty value stands for a box that could not be read. The default has no switch down, so a
    // test that sets nothing sees no press.
    std::optional<quint8> status = lpt_remote::AllSwitchesUp;
    int reads = 0;
    std::optional<quint8> readStatus() override
    {
        ++reads;
        return status;
    }
};

// Reads the WindowText role of the label's palette, the colour a plain QLabel draws its text with.
QColor TextColor(const QLabel* label)
{
    return label->palette().color(QPalette::WindowText);
}

// A COLORREF keeps red in its lowest byte, so 255 is pure red. 13421772 is 0xCCCCCC, with 204 in
// all three channels.
const QColor kGrey = ColorFromColorRef(13421772);
const QColor kRed = ColorFromColorRef(255);

// The whole set of windows the Grabber Info window talks to, with the settings it reads.
class GrabberInfo : public testing::Test {
protected:
    // The members, and so the fakes and windows, already exist when this runs. The global pointers
    // are set before WireWindows is called.
    void SetUp() override
    {
        ResetProgramState();
        lpt_remote::SetCurrentSwitchValues({});
        // A status left over from an earlier test would make the same status look already handled
        // here, and its press would be ignored.
        LastRemoteStatus = lpt_remote::AllSwitchesUp;
        testkit::OpenProject();
        // Without a ready grabber, menu requests are dropped and the switch box is not read, so
        // most remote tests below would have nothing to see.
        model::busy().SetGrabberReady(true);
        Form1 = &form;
        f_properties = &settings;
        settings.PublishOptions();
        f_ramPlayer = &ramDialog;
        f_windowMIX = &mix;
        f_info = &info;
        WireWindows();
        info.t_info->stop();  // ticks come from the tests
    }

    // The globals point at members of this fixture, which are destroyed right after, so they have
    // to be cleared first.
    void TearDown() override
    {
        Form1 = nullptr;
        f_properties = nullptr;
        f_ramPlayer = nullptr;
        f_windowMIX = nullptr;
        f_info = nullptr;
        ResetProgramState();
        lpt_remote::SetCurrentSwitchValues({});
    }

    // Turns polling of the switch box on and gives each switch the command at an index of its
    // list: {5, 1, 2, 3} selects entry 5, counted from 0, for the first switch.
    void UseSwitchBox(const std::array<int, 4>& commands)
    {
        settings.cb_rc->setChecked(true);
        QComboBox* const lists[4] = {settings.cb_rc1, settings.cb_rc2, settings.cb_rc3, settings.cb_rc4};
        for (int n = 0; n < 4; ++n)
            lists[n]->setCurrentIndex(commands[n]);
    }

    // Puts a counter in the place of the item's command, so the real command does not run. The
    // lambda keeps the bare pointer, so the name has to outlive the form; string literals do.
    void CountClicks(const char* name)
    {
        form.SetMenuHandler(mainmenu::FindMenuId(name).value(), [this, name] { ++clicks[name]; });
    }

    // Members are built in this order and destroyed in reverse. Each fake therefore outlives its
    // guard, and the fakes and guards outlive the windows that use them.
    testkit::FakeDiskSpace disk;
    // The fields are success, available bytes and total bytes.
    testkit::FakeMemory memory{{true, 1000 * MB, 2000 * MB}};
    FakeSwitchBox box;
    testkit::FakeTones tones;
    testkit::FakeWaves waves;
    platform::ScopedFake<platform::DiskSpace> diskGuard{disk};
    platform::ScopedFake<platform::MemoryInfo> memoryGuard{memory};
    platform::ScopedFake<platform::SwitchBox> boxGuard{box};
    platform::ScopedFake<platform::ToneOutput> toneGuard{tones};
    platform::ScopedFake<platform::WaveOutput> waveGuard{waves};
    TForm1 form;
    Tf_properties settings;
    Tf_ramPlayer ramDialog;
    Tf_windowMIX mix;
    Tf_info info;
    // Reading a name that was not clicked inserts it with 0, so a test can compare against 0
    // without looking the name up first.
    std::map<QString, int> clicks;
};

}  // namespace

TEST(GrabberInfoLabels, LimitsAreMegabytesInSixtyFourBits)
{
    struct Case {
        qint64 bytes;
        qint32 mb;
        bool below;
    };
    // The comparison is strict: exactly 40 MB is not below 40, one byte less is, and a limit of 0
    // flags nothing. A limit of 4096 MB is 2^32 bytes and would wrap to 0 in 32 bits, failing the
    // 4095 MB row. 5000 MB cut to 32 bits would be 904 MB and wrongly count as below.
    const Case cases[] = {
        {40 * MB - 1, 40, true}, {40 * MB, 40, false}, {0, 0, false},
        {5000 * MB, 4096, false}, {4095 * MB, 4096, true},  // beyond 32 bits
    };
    for (const Case& c : cases)
        EXPECT_EQ(grabber_info::BelowMegabytes(c.bytes, c.mb), c.below) << c.bytes << " " << c.mb;
}

TEST(GrabberInfoLabels, TextsOfCountsAnswersAndFailedQueries)
{
    EXPECT_EQ(grabber_info::GrabbedText(12, 10), "12 (10)");
    EXPECT_EQ(grabber_info::DurationCaption(25), "Duration (25 fps):");
    EXPECT_EQ(grabber_info::RemoteMenuAnswerText(RemoteMenuAnswer::Done), "DONE");
    EXPECT_EQ(grabber_info::RemoteMenuAnswerText(RemoteMenuAnswer::Dropped), "DROPPED");
    EXPECT_EQ(grabber_info::RemoteMenuAnswerText(RemoteMenuAnswer::NoItem), "NOITEM");
    // An empty result has its success flag off and gives no labels at all, not labels with zeros.
    // A caller can thus tell a failed query from a full disk and keep what it shows.
    EXPECT_FALSE(grabber_info::DiskLabelsFor({}, 40).has_value());
    EXPECT_FALSE(grabber_info::MemoryLabelFor({}, 40).has_value());
}

TEST_F(GrabberInfo, UpdateInfoShowsCountsDurationsDiskAndMemory)
{
    model::frames().SetFrameListCount(30);
    model::options().SetFpsBase(25);
    model::folders().SetCurrentSequenceFolder("/projects/film/seq1/");
    // The fields are success, total, free, a name and the root. The label shows the root, and the
    // size text puts free before total.
    disk.info = {true, 500000 * MB, 100 * MB, "data", "/projects"};
    settings.cb_playbackFPS->setCurrentText("15");

    info.UpdateInfo(28);

    EXPECT_EQ(info.l_dur->text(), "Duration (25 fps):");
    EXPECT_EQ(info.l_grabbed->text(), "30 (28)");
    // The last timecode field holds the frames left over after whole seconds: 30 frames are 2 s
    // and 0 frames at 15 fps, but 2 s and 6 frames at 12 fps.
    EXPECT_EQ(info.l_duration->text(), "00:00:02:00");  // at the playback rate 15
    EXPECT_EQ(info.l_dur12->text(), "00:00:02:06");     // at the hidden spin's 12
    EXPECT_EQ(disk.queried, QStringList{"/projects/film/seq1/"});
    EXPECT_EQ(info.l_fs->text(), "Free Space [/projects]:");
    EXPECT_EQ(info.l_freeSpace->text(), "100 MB / " + talmo_str::SizeToText(500000 * MB));
    EXPECT_FALSE(model::session().LowDiskSpace());
    EXPECT_EQ(TextColor(info.l_fs), kGrey);
    EXPECT_EQ(info.l_ram->text(), "1000 MB / " + talmo_str::SizeToText(2000 * MB));

    info.rse_infoFPS->setValue(10);  // a change refreshes with the grabbed frame count
    // The 28 handed to UpdateInfo counted for that call alone. A refresh started by the spin box
    // takes the count from the model, which is now 3.
    model::frames().SetSequenceFrameCount(3);
    info.rse_infoFPS->setValue(15);
    EXPECT_EQ(info.l_dur12->text(), "00:00:02:00");
    EXPECT_EQ(info.l_grabbed->text(), "30 (3)");

    settings.cb_playbackFPS->setCurrentIndex(-1);  // no rate chosen: the FPS base
    info.UpdateInfo(0);
    // At the base of 25 fps, 30 frames are 1 s and 5 frames.
    EXPECT_EQ(info.l_duration->text(), "00:00:01:05");
}

// The counts follow every change of the frame list, without anyone asking the window.
TEST_F(GrabberInfo, TheCountsFollowTheFrameList)
{
    model::options().SetFpsBase(25);
    settings.cb_playbackFPS->setCurrentText("25");
    model::frames().SetSequenceFrameCount(2);
    model::frames().SetFiles({"a.jpg", "b.jpg", "c.jpg"});
    EXPECT_EQ(info.l_grabbed->text(), "3 (2)");
    model::frames().SetSequenceFrameCount(3);
    model::frames().SetFiles(model::frames().lb_files() + QStringList{"d.jpg"});
    EXPECT_EQ(info.l_grabbed->text(), "4 (3)");
    // The expected text comes from the shared formatter, so this checks that the window used 4
    // frames and the rate 25, not how a timecode is written.
    EXPECT_EQ(info.l_duration->text(), talmo_str::FramesToTimecodeF(4, 25));
}

// The frames grabbed are shown as they are counted, also when the list itself stays.
TEST_F(GrabberInfo, TheGrabbedCountFollowsItsCounter)
{
    model::frames().SetFiles({"a.jpg", "b.jpg"});
    // The last case goes back to 0, so a label that followed only a growing counter would fail.
    const struct {
        int grabbed;
        const char* shown;
    } cases[] = {{1, "2 (1)"}, {2, "2 (2)"}, {0, "2 (0)"}};
    for (const auto& c : cases) {
        model::frames().SetSequenceFrameCount(c.grabbed);
        EXPECT_EQ(info.l_grabbed->text(), c.shown) << c.grabbed;
    }
}

TEST_F(GrabberInfo, LowDiskSpaceTurnsTheDiskLabelsRedAndBackAndAFailedQueryLeavesAll)
{
    model::folders().SetCurrentSequenceFolder("/media/card/seq/");
    model::session().SetLowDiskWarning(40);
    // One byte under the limit of 40 MB is already low.
    disk.info = {true, 1000 * MB, 40 * MB - 1, "card", "/media/card"};
    info.UpdateInfo(0);
    EXPECT_TRUE(model::session().LowDiskSpace());
    EXPECT_EQ(info.l_fs->text(), "Free Space [/media/card]:");
    EXPECT_EQ(TextColor(info.l_fs), kRed);
    EXPECT_EQ(TextColor(info.l_freeSpace), kRed);

    disk.info = {};  // the query fails
    info.UpdateInfo(0);
    EXPECT_TRUE(model::session().LowDiskSpace());
    EXPECT_EQ(info.l_fs->text(), "Free Space [/media/card]:");
    EXPECT_EQ(TextColor(info.l_fs), kRed);

    // Exactly 40 MB is enough again, which clears the flag and turns the labels grey.
    disk.info = {true, 1000 * MB, 40 * MB, "card", "/media/card"};
    info.UpdateInfo(0);
    EXPECT_FALSE(model::session().LowDiskSpace());
    EXPECT_EQ(TextColor(info.l_freeSpace), kGrey);

    // The last good query left the flag down. Raising it by hand tells a flag that is left alone
    // from one worked out again from the old figures, which would drop here.
    model::session().SetLowDiskSpace(true);
    disk.info = {};
    info.UpdateInfo(0);
    EXPECT_TRUE(model::session().LowDiskSpace()) << "a failed query never clears it either";
}

TEST_F(GrabberInfo, WithoutASequenceFolderTheDiskIsNotAsked)
{
    // The flag starts raised so that a refresh would show: with no folder the flag and the labels'
    // first texts have to stay as they are.
    model::session().SetLowDiskSpace(true);
    info.UpdateInfo(0);
    EXPECT_TRUE(disk.queried.isEmpty());
    EXPECT_TRUE(model::session().LowDiskSpace());
    EXPECT_EQ(info.l_fs->text(), "Free Space:");
    EXPECT_EQ(info.l_freeSpace->text(), "-");
}

TEST_F(GrabberInfo, NothingIsRefreshedWhileTheRamPlayerDialogIsShown)
{
    model::folders().SetCurrentSequenceFolder("/p/");
    // The dialog is up before the count changes, so neither that change nor the direct UpdateInfo
    // call may reach the labels: "0" stays, not "9 (9)".
    ramDialog.show();
    model::frames().SetFrameListCount(9);
    info.UpdateInfo(9);
    EXPECT_EQ(info.l_grabbed->text(), "0");
    EXPECT_TRUE(disk.queried.isEmpty());
}

TEST_F(GrabberInfo, PollSetsLowMemoryByMegabytes)
{
    model::session().SetLowRamWarning(40);
    struct Case {
        qint64 available;
        bool low;
    };
    // The rows alternate between enough and too little, so from the second row on each tick has to
    // change both the flag and the colour the row before left behind.
    const Case cases[] = {
        {1000 * MB, false},
        {30 * MB, true},  // 30 MB is below 40 MB, though far above 40 KB
        {40 * MB, false},
        {40 * MB - 1, true},
    };
    for (const Case& c : cases) {
        memory.status = {true, c.available, 2000 * MB};
        info.t_infoTimer();
        EXPECT_EQ(model::session().LowMemory(), c.low) << c.available;
        EXPECT_EQ(TextColor(info.l_ram), c.low ? kRed : kGrey) << c.available;
        EXPECT_EQ(info.l_ram->text(),
                  talmo_str::SizeToText(c.available) + " / " + talmo_str::SizeToText(2000 * MB));
    }

    memory.status = {};  // a failed query changes nothing
    // The last row left the flag raised and the label red, so these checks show that the failed
    // query kept both.
    info.t_infoTimer();
    EXPECT_TRUE(model::session().LowMemory());
    EXPECT_EQ(TextColor(info.l_ram), kRed);
}

TEST_F(GrabberInfo, PollWaitsForAnOpenProjectNoShutdownAndNoPlayingRamPlayer)
{
    UseSwitchBox({0, 1, 2, 3});
    box.status = 119;
    TRAMPlayer player;
    struct Case {
        bool projectOpen, closing, playing;
    };
    // Each row has one hindrance: no project, closing, or a playing RAM player. A pressed switch
    // and just 1 MB of free memory wait to be noticed, so the untouched "-" and zero reads show
    // that the tick stopped before either.
    const Case cases[] = {{false, false, false}, {true, true, false}, {true, false, true}};
    for (const Case& c : cases) {
        testkit::SetProjectOpen(c.projectOpen);
        model::session().SetClosing(c.closing);
        player.Playing = c.playing;
        model::playback().SetActiveRamPlayer(&player);
        memory.status = {true, 1 * MB, 2000 * MB};
        info.t_infoTimer();
        EXPECT_FALSE(model::session().LowMemory());
        EXPECT_EQ(info.l_ram->text(), "-");
        EXPECT_EQ(box.reads, 0);
    }
    // The player is a local of this test, so the model must let go of it before it is destroyed.
    model::playback().SetActiveRamPlayer(nullptr);
}

TEST_F(GrabberInfo, SwitchBoxIsReadOnlyWhenInUseAndNoGrabRuns)
{
    info.t_infoTimer();
    EXPECT_EQ(box.reads, 0) << "Use LPT remote controller is off";
    UseSwitchBox({0, 1, 2, 3});
    model::busy().SetGrabberReady(false);
    info.t_infoTimer();
    EXPECT_EQ(box.reads, 0);
    model::busy().SetGrabberReady(true);
    // The read is tried and counted, but an empty answer is not taken for a status:
    // LastRemoteStatus keeps 127.
    box.status = std::nullopt;  // no port
    info.t_infoTimer();
    EXPECT_EQ(box.reads, 1);
    EXPECT_EQ(LastRemoteStatus, 127);
}

TEST_F(GrabberInfo, AHeldSwitchIsHandledOnceWithItsCue)
{
    UseSwitchBox({0, 1, 2, 3});
    settings.cb_rcSound->setChecked(true);
    settings.cb_pc->setChecked(true);
    QLabel* neutral = settings.l_neutral;

    box.status = 111;
    // The first tick finds 111 where 127 was handled last, sounds the cue and stores 111. The next
    // two find the same value and do nothing, so three ticks make one tone.
    info.t_infoTimer();
    info.t_infoTimer();
    info.t_infoTimer();
    EXPECT_EQ(LastRemoteStatus, 111);
    EXPECT_EQ(neutral->text(), "111");
    EXPECT_EQ(tones.played, (QList<QPair<int, int>>{{1047, 100}}));

    // The release has to be stored although it makes no sound: with 111 still held as the last
    // status, the second press would look like the first one still going on.
    box.status = 127;  // released: no cue
    info.t_infoTimer();
    EXPECT_EQ(neutral->text(), "127");
    EXPECT_EQ(tones.played.size(), 1);
    box.status = 111;  // pressed again
    info.t_infoTimer();
    EXPECT_EQ(tones.played.size(), 2);
}

// The remote sound plays with "Sound at RS Remote"; the beep only with "PC Speaker Beep" as well.
TEST_F(GrabberInfo, ASwitchPlaysTheRemoteSoundWhenSoundAtRemoteIsOn)
{
    UseSwitchBox({0, 1, 2, 3});
    settings.cb_pc->setChecked(false);
    settings.cb_rcSound->setChecked(false);
    box.status = 111;
    info.t_infoTimer();
    EXPECT_TRUE(waves.played.isEmpty());

    // The release between the two presses makes the second 111 a change again; without it that
    // tick would be ignored and no sound could follow.
    box.status = 127;
    info.t_infoTimer();
    settings.cb_rcSound->setChecked(true);
    box.status = 111;
    info.t_infoTimer();
    ASSERT_EQ(waves.played.size(), 1);
    EXPECT_EQ(waves.played[0].slot, 1);
    // The byte count equals the whole sample of slot 1, so the sound is handed over uncut, and it
    // plays once, not in a loop.
    EXPECT_EQ(waves.played[0].bytes, form.DXWaveLists[1].samples.size());
    EXPECT_FALSE(waves.played[0].loop);
    EXPECT_TRUE(tones.played.isEmpty());
}

TEST_F(GrabberInfo, WithTheSettingsWindowOpenSwitchesShowDownAndUp)
{
    UseSwitchBox({0, 1, 2, 3});
    settings.show();
    QLabel* const labels[4] = {settings.l_LCT1, settings.l_LCT2, settings.l_LCT3, settings.l_LCT4};
    // The marker shows which labels a tick writes: a press changes the label of its own switch,
    // while 127 writes UP to all four.
    for (QLabel* label : labels)
        label->setText("-");

    // A pressed switch clears its bit: 95 is 127 with the bit of value 32 cleared.
    box.status = 95;  // switch 3
    info.t_infoTimer();
    EXPECT_EQ(labels[2]->text(), "DOWN");
    EXPECT_EQ(labels[0]->text(), "-");
    EXPECT_EQ(labels[3]->text(), "-");

    box.status = 127;
    info.t_infoTimer();
    for (QLabel* label : labels)
        EXPECT_EQ(label->text(), "UP");
}

TEST_F(GrabberInfo, TheOnionSwitchPressesTheNextLevelButton)
{
    UseSwitchBox({5, 1, 2, 3});  // switch 1: "Toggle Onion Skin (1, 2, 3, 4, 5, Custom)"
    struct Case {
        qint32 level;
        QAbstractButton* pressed;
    };
    // The button for the following level is pressed: 1 leads to 2, 4 to 5, 5 to Custom, and 6
    // wraps round to 1.
    const Case cases[] = {{1, mix.lsb_ol2}, {4, mix.lsb_ol5}, {5, mix.lsb_olC}, {6, mix.lsb_ol1}};
    for (const Case& c : cases) {
        model::display().SetOnionLevel(c.level);
        // Setting this by hand stands in for a release tick; otherwise 119 (127 with the bit of
        // value 8 cleared) would count as held from the second case on.
        LastRemoteStatus = lpt_remote::AllSwitchesUp;
        box.status = 119;
        info.t_infoTimer();
        EXPECT_TRUE(c.pressed->isChecked()) << c.level;
    }
}

TEST_F(GrabberInfo, AShowForgetsTheLastStatus)
{
    UseSwitchBox({0, 1, 2, 3});
    QLabel* neutral = settings.l_neutral;
    box.status = 63;
    info.t_infoTimer();
    EXPECT_EQ(LastRemoteStatus, 63);

    // Showing the window sets the remembered status back to 127, although no tick has seen switch
    // 63 released.
    info.show();
    EXPECT_EQ(LastRemoteStatus, 127);
    EXPECT_EQ(info.height(), 135);
    // A tick that took 127 for a change would overwrite this marker with "127", as a real release
    // does.
    neutral->setText("x");
    box.status = 127;
    info.t_infoTimer();
    EXPECT_EQ(neutral->text(), "x") << "127 right after a show does nothing";
}

// The two arguments are positions counted from 0: the menu in the bar, then the entry in it.
// Separators take up a position, so adding or moving entries shifts what a remote position
// reaches.
TEST_F(GrabberInfo, ExecMenuClicksTheItemAtTheTwoPositions)
{
    CountClicks("OpennewProject1");
    EXPECT_EQ(info.execmenu(0, 0), RemoteMenuAnswer::Done);
    EXPECT_EQ(clicks["OpennewProject1"], 1);
    EXPECT_EQ(info.execmenu(0, 1), RemoteMenuAnswer::Done) << "a separator is an item that does nothing";
    EXPECT_EQ(info.execmenu(99, 0), RemoteMenuAnswer::NoItem);
    EXPECT_FALSE(model::busy().MenuCommandLock());

    model::busy().SetGrabberReady(false);  // a grab runs
    EXPECT_EQ(info.execmenu(0, 0), RemoteMenuAnswer::Dropped);
    EXPECT_EQ(clicks["OpennewProject1"], 1);
}

TEST_F(GrabberInfo, RemoteRequestAnswersInEachProgramState)
{
    CountClicks("OpennewProject1");
    struct Case {
        const char* state;
        bool projectOpen, closing, grabberReady, locked;
        int top, item;
        RemoteMenuAnswer answer;
    };
    // Apart from the first, each row differs from "ready" in one point, so its answer can be put
    // down to that point.
    const Case cases[] = {
        {"ready", true, false, true, false, 0, 0, RemoteMenuAnswer::Done},
        {"no project", false, false, true, false, 0, 0, RemoteMenuAnswer::Dropped},
        {"closing", true, true, true, false, 0, 0, RemoteMenuAnswer::Dropped},
        {"grab running", true, false, false, false, 0, 0, RemoteMenuAnswer::Dropped},
        {"remote command running", true, false, true, true, 0, 0, RemoteMenuAnswer::Dropped},
        {"top outside", true, false, true, false, 14, 0, RemoteMenuAnswer::NoItem},
        {"negative top", true, false, true, false, -1, 0, RemoteMenuAnswer::NoItem},
        {"item outside", true, false, true, false, 0, 8, RemoteMenuAnswer::NoItem},
        {"negative item", true, false, true, false, 0, -1, RemoteMenuAnswer::NoItem},
    };
    for (const Case& c : cases) {
        testkit::SetProjectOpen(c.projectOpen);
        model::session().SetClosing(c.closing);
        model::busy().SetGrabberReady(c.grabberReady);
        model::busy().SetMenuCommandLock(c.locked);
        clicks.clear();
        EXPECT_EQ(info.RemoteMenuRequest(c.top, c.item), c.answer) << c.state;
        EXPECT_EQ(clicks["OpennewProject1"], c.answer == RemoteMenuAnswer::Done ? 1 : 0) << c.state;
        // The lock has to be as it was found. A dropped request that released it would let another
        // command start in the middle of the one that holds it.
        EXPECT_EQ(model::busy().MenuCommandLock(), c.locked) << c.state;
    }
}

TEST_F(GrabberInfo, RemoteRequestSoundsTheCueBeforeTheCommandAndLocksWhileItRuns)
{
    settings.cb_rcSound->setChecked(true);
    settings.cb_pc->setChecked(true);
    // Both variables start with values that fail the checks, so a handler that did not run is
    // noticed. A beep count of 0 would mean that the command ran ahead of its cue.
    RemoteMenuAnswer nested = RemoteMenuAnswer::Done;
    int beepsSeen = -1;
    form.SetMenuHandler(mainmenu::id::OpennewProject1, [&] {
        beepsSeen = int(tones.played.size());
        EXPECT_TRUE(model::busy().MenuCommandLock());
        nested = info.RemoteMenuRequest(0, 0);  // arriving while this one runs
    });
    EXPECT_EQ(info.RemoteMenuRequest(0, 0), RemoteMenuAnswer::Done);
    EXPECT_EQ(beepsSeen, 1);
    EXPECT_EQ(nested, RemoteMenuAnswer::Dropped);
    EXPECT_FALSE(model::busy().MenuCommandLock());

    // Emptied so that the final check covers just the two refused requests: one without an item,
    // one without a project.
    tones.played.clear();
    EXPECT_EQ(info.RemoteMenuRequest(0, 99), RemoteMenuAnswer::NoItem);
    testkit::CloseProject();
    EXPECT_EQ(info.RemoteMenuRequest(0, 0), RemoteMenuAnswer::Dropped);
    EXPECT_TRUE(tones.played.isEmpty()) << "no cue for a request that cannot run";
}

// A step that waits still runs: what the socket, the serial port (both through execmenu) or the switch box
// brings inside the wait must not start; the same arrivals run once the step has finished.
TEST_F(GrabberInfo, NoRemoteCommandStartsInsideAWait)
{
    CountClicks("OpennewProject1");
    UseSwitchBox({0, 1, 2, 3});
    box.status = 111;  // switch 1 down: Grab Frame
    const auto arrive = [this] { return std::vector{info.RemoteMenuRequest(0, 0), info.execmenu(0, 0)}; };
    std::vector<RemoteMenuAnswer> inside;
    bool waiting = false;
    // The hook is called from within ProcessPendingEvents, which puts the three arrivals in the
    // middle of a wait. It captures locals by reference, so it is taken out again before the same
    // arrivals are repeated outside.
    platform::SetWaitHook([&] {
        waiting = model::busy().StepRunning();
        inside = arrive();
        info.t_infoTimer();
    });
    platform::ProcessPendingEvents();
    platform::SetWaitHook({});
    EXPECT_TRUE(waiting);
    EXPECT_EQ(inside, (std::vector{RemoteMenuAnswer::Dropped, RemoteMenuAnswer::Dropped}));
    EXPECT_EQ(clicks["OpennewProject1"], 0);
    EXPECT_EQ(box.reads, 0) << "the switch box is not read inside a wait";
    EXPECT_EQ(LastRemoteStatus, lpt_remote::AllSwitchesUp);
    EXPECT_FALSE(model::busy().MenuCommandLock());

    EXPECT_EQ(arrive(), (std::vector{RemoteMenuAnswer::Done, RemoteMenuAnswer::Done}));
    EXPECT_EQ(clicks["OpennewProject1"], 2);
    // The tick inside the wait left LastRemoteStatus alone, so the switch still counts as newly
    // pressed and is handled now instead of being lost.
    info.t_infoTimer();
    EXPECT_EQ(box.reads, 1);
    EXPECT_EQ(LastRemoteStatus, 111);
}

TEST_F(GrabberInfo, AFailingCommandReleasesTheLock)
{
    form.SetMenuHandler(mainmenu::id::OpennewProject1, [] { throw std::runtime_error("failed"); });
    // The exception passes through execmenu to the caller, and the lock is released on the way.
    // Were it left set, the second execmenu below would answer Dropped and the remote would stay
    // blocked.
    EXPECT_THROW(info.execmenu(0, 0), std::runtime_error);
    EXPECT_FALSE(model::busy().MenuCommandLock());
    form.SetMenuHandler(mainmenu::id::OpennewProject1, [] {});
    EXPECT_EQ(info.execmenu(0, 0), RemoteMenuAnswer::Done);
}

TEST_F(GrabberInfo, ClosingLeavesTheWindowToTheMainWindowsCommand)
{
    // The menu command hides the window and unchecks its item.
    info.show();
    info.close();
    EXPECT_FALSE(info.isVisible());
    EXPECT_FALSE(form.MenuItem(mainmenu::id::Info1)->isChecked());
    EXPECT_TRUE(info.MidiInputs.isEmpty());
}

TEST_F(GrabberInfo, SetLastGrabTimeWritesTheFixedFormats)
{
    info.SetLastGrabTime();
    // The text depends on the moment of the call, so just its shape is checked: zero-padded
    // fields, 19 characters in all.
    EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$")
                    .match(info.l_lastGrab->text())
                    .hasMatch())
        << info.l_lastGrab->text().toStdString();
}
