/*
 * Drives the program's remote control by serial texts from the far end of a pseudo-terminal pair,
 * and checks the shortcut and port settings that are edited in the same window. A wire test fills
 * the command lists, puts texts into table rows with SetRs, and then calls ConnectRig, which opens
 * both ends and starts the poll. Bytes from Send are cut into pieces in serialPieces, a t_serial
 * tick takes them and runs the menu item whose row holds that text, and an answer comes back
 * through peer into Received. The waits run the event loop, without which the timer would not
 * tick. Tests that need no wire leave ConnectRig out and work on the windows and the table
 * directly.
 */
#include "app/forms.h"
#include "app/grabber_info_window.h"
#include "app/main_window.h"
#include "core/list_view.h"
#include "core/my_dialogs.h"
#include "model/busy.h"
#include "model/open_project.h"
#include "model/program_state.h"
#include "model/startup.h"
#include "platform/delay.h"
#include "platform/serial_port.h"
#include "platform/tone_output.h"
#include "project/command_table.h"
#include "project/persistence_window.h"
#include "project/settings_window.h"
#include "tests/support/fakes.h"
#include "tests/support/fixtures.h"
#include "tests/support/open_project.h"
#include "tests/support/test_env.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using command_table::Row;

namespace {

constexpr int kWaitMs = 120000;  // a hung run's limit: every wait ends as soon as its state holds

// The settings window, the persistence window, the Grabber Info window and the main window, with the
// program on one end of a socat pseudo-terminal pair and the test on the other.
class SerialRemote : public testing::Test {
protected:
    // The windows are members and so already built when this runs; what remains is to point the
    // program's globals at them before they are wired together. The old state is reset first, so
    // that the project opened next is not wiped again.
    void SetUp() override
    {
        ResetProgramState();
        testkit::OpenProject();
        model::busy().SetGrabberReady(true);
        Form1 = &form;
        f_properties = &settings;
        settings.PublishOptions();
        f_io = &io;
        f_info = &info;
        WireWindows();
        // Its ticks would otherwise run inside the event loops the tests wait in.
        info.t_info->stop();
        myDialogs::Responder().Clear();
        // A box no test prepared an answer for counts as a failure and is cancelled, so an
        // unplanned question cannot hang the run.
        myDialogs::Responder().SetUnexpected(myDialogs::DialogResponder::Unexpected::FailWithCancel);
    }

    // The poll stops before its port closes, and both ports close before socat ends. The globals
    // are cleared here because the windows they point to are destroyed right after this returns.
    void TearDown() override
    {
        settings.t_serial->stop();
        settings.ZTXSerialPort1->close();
        peer.close();
        // A test without ConnectRig has no process to end. Waiting for the exit matters because a
        // QProcess destroyed while still running kills its process and prints a warning.
        if (socat.state() != QProcess::NotRunning) {
            socat.terminate();
            socat.waitForFinished(kWaitMs);
        }
        myDialogs::Responder().Clear();
        Form1 = nullptr;
        f_properties = nullptr;
        f_io = nullptr;
        f_info = nullptr;
        ResetProgramState();
    }

    // Starts the pair and opens the program's end A and the test's end B.
    void ConnectRig()
    {
        // socat makes these two links itself; the temporary folder belongs to one test, so the
        // short names cannot meet those of another run.
        const QString a = dir.filePath("A");
        const QString b = dir.filePath("B");
        // Raw mode without echo keeps the bytes as they are: a cooked terminal would send input
        // back to its writer and could translate the line ends the tests compare.
        socat.start("socat", {"pty,raw,echo=0,link=" + a, "pty,raw,echo=0,link=" + b});
        ASSERT_TRUE(socat.waitForStarted(kWaitMs));
        // A started process has not yet made its links, so opening the ports right away could fail
        // on a missing path.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(a) && QFileInfo::exists(b); }, kWaitMs));
        peer.setPortName(b);
        ASSERT_TRUE(peer.open(QIODevice::ReadWrite)) << peer.errorString().toStdString();
        io.SerialSettings.Port = a;
        settings.cb_RS->setChecked(true);
        ASSERT_TRUE(settings.OpenRemotePort(io.SerialSettings)) << settings.ZTXSerialPort1->errorString().toStdString();
        // The poll stops itself when it finds the port closed, so it is started only after the
        // open has succeeded.
        settings.t_serial->start();
    }

    void Send(const QByteArray& bytes)
    {
        peer.write(bytes);
        peer.flush();
    }

    // Waits until the program cut what was sent into a piece and its poll took it.
    void WaitUntilTaken()
    {
        // Two waits are needed: right after Send nothing has arrived yet, so a lone check for an
        // empty queue would pass before the bytes were even read.
        ASSERT_TRUE(QTest::qWaitFor([&] { return settings.serialPieces->hasPiece(); }, kWaitMs));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !settings.serialPieces->hasPiece(); }, kWaitMs));
    }

    // Bytes the rig received until `until` arrived, or all after the wait ran out.
    QByteArray Received(const QByteArray& until)
    {
        // The outcome of the wait is not checked here: after a timeout the caller gets whatever
        // did arrive, and its comparison shows the difference. Bytes that came along with the
        // wanted ones are returned too, so an extra answer fails the comparison.
        QTest::qWaitFor(
            [&] {
                received += peer.readAll();
                return received.contains(until);
            },
            kWaitMs);
        // Emptying the buffer makes the next call wait for new bytes; otherwise a second identical
        // answer would be satisfied by the first.
        return std::exchange(received, {});
    }

    // Compares the whole caption, including its three leading spaces. Captions can repeat, as "
    // Undo" does, so a search can go on behind an earlier hit by passing that row plus one. Gives
    // -1 when no row matches.
    int RowOf(const QString& caption, int from = 0) const
    {
        for (int row = from; row < int(io.lv_hotkeys.size()); ++row)
            if (io.lv_hotkeys[row].caption == caption)
                return row;
        return -1;
    }

    // Writes straight into the table and so bypasses the settings window, which would ask about
    // texts already in use. An empty text leaves that direction without a command.
    void SetRs(const QString& caption, const QString& in, const QString& out, int from = 0)
    {
        const int row = RowOf(caption, from);
        ASSERT_GE(row, 0) << caption.toStdString();
        io.lv_hotkeys[row].subItems[command_table::RsIn] = in;
        io.lv_hotkeys[row].subItems[command_table::RsOut] = out;
    }

    // Members are destroyed in reverse order: the windows go first, then the wire, then the guard
    // that installs the fake, and the fake itself last, so it outlives whatever might still call
    // it.
    testkit::FakeTones tones;
    platform::ScopedFake<platform::ToneOutput> toneGuard{tones};
    QTemporaryDir dir;
    QProcess socat;
    QSerialPort peer;
    QByteArray received;
    TForm1 form;
    Tf_io io;
    Tf_properties settings;
    Tf_info info;
};

}  // namespace

// No menu handler is replaced here, so the answer is sent by the program's own Switch1 item.
TEST_F(SerialRemote, AnIncomingTextRunsItsCommandWhoseAnswerGoesBackOnTheWire)
{
    settings.FillShortcutLists(0);
    SetRs("   Switch1", "S1?", "S1!");
    ConnectRig();

    Send("S1?\r\n");
    EXPECT_EQ(Received("S1!\r\n"), QByteArray("S1!\r\n"));
    // The second round shows that the first left nothing behind, such as a held lock or a stopped
    // poll, that would block the next command.
    Send("S1?\r\n");
    EXPECT_EQ(Received("S1!\r\n"), QByteArray("S1!\r\n")) << "a second text gets a second answer";
    EXPECT_FALSE(model::busy().MenuCommandLock());
}

TEST_F(SerialRemote, VariantsRunNothingAndNeitherGarbageNorAHugePieceStallsThePoll)
{
    settings.FillShortcutLists(0);
    SetRs("   Switch1", "S1?", "S1!");
    int runs = 0;
    // SendSerialCommand takes the caption without its leading spaces and sends that row's out text
    // followed by \r\n, here "S1!\r\n".
    form.SetMenuHandler(mainmenu::id::Switch1toggle, [&] {
        ++runs;
        form.SendSerialCommand("Switch1");
    });
    ConnectRig();

    // A text has to match exactly: another case or a doubled line end is a different text, and an
    // empty line is none. The last two variants have no line end at all, yet they are still cut
    // into pieces and taken. The explicit length 3 keeps the zero byte in the array, where a plain
    // string would end at it.
    for (const QByteArray& variant : {QByteArray("s1?\r\n"), QByteArray("S1?\r\n\r\n"), QByteArray("\r\n"),
                                      QByteArray(5000, 'x'), QByteArray("\xff\xfe\0", 3)}) {
        Send(variant);
        WaitUntilTaken();
    }
    EXPECT_EQ(runs, 0);
    // The 5000 bytes gave two pieces, which a tick each takes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !settings.serialPieces->hasPiece(); }, kWaitMs));
    // The two end characters in swapped order also end a text, so this one runs, and it proves the
    // poll survived the variants above.
    Send("S1?\n\r");
    EXPECT_EQ(Received("S1!\r\n"), QByteArray("S1!\r\n"));
    EXPECT_EQ(runs, 1);
}

// Commands sent close together are each run, and noise ahead of a command neither delays it by a tick per
// piece nor grows without bound: the oldest is dropped, and the log says so once.
TEST_F(SerialRemote, CommandsSentTogetherAllRunAndNoiseAheadIsCappedAndReportedOnce)
{
    // The log is written to logfile.txt in the program folder, so that folder has to be one this
    // test can read back.
    model::startup().SetProgramFolder(testkit::TestFolder());
    settings.FillShortcutLists(0);
    SetRs("   Switch1", "S1?", "S1!");
    int runs = 0;
    form.SetMenuHandler(mainmenu::id::Switch1toggle, [&] { ++runs; });
    ConnectRig();

    // Both texts go out in one write; a cutter that joined them, or a poll that dropped the
    // second, would leave the count below 2.
    Send("S1?\r\nS1?\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return runs == 2; }, kWaitMs)) << runs;

    // The poll waits meanwhile, so everything queues up.
    settings.t_serial->stop();
    const QString logFile = model::startup().ProgramFolder() + "logfile.txt";
    // The noise is 1,048,576 bytes and the command comes behind it. Since the oldest bytes are
    // dropped first, the command at the end has to survive.
    Send(QByteArray(1024 * 1024, 'x') + "\r\nS1?\r\n");
    // With the poll stopped, the log line can only come from the receiving side, which shows that
    // the limit holds without a tick. The longer wait allows for the amount of data.
    ASSERT_TRUE(QTest::qWaitFor([&] { return testkit::ReadFile(logFile).contains("Serial remote:"); }, 4 * kWaitMs));
    settings.t_serial->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return runs == 3; }, kWaitMs)) << "the command after the noise ran";
    // The command came after the noise, so once it has run, all of the noise is in and the count
    // is final.
    EXPECT_EQ(QString::fromUtf8(testkit::ReadFile(logFile)).count("Serial remote:"), 1);
}

TEST_F(SerialRemote, AnXSequencerRowRunsTheXSequencerItemNotThePictureItemOfTheSameCaption)
{
    settings.FillShortcutLists(0);
    const int pictureUndo = RowOf("   Undo");
    // The first "   Undo" belongs to the picture menu, so searching from the row behind it finds
    // the XSequencer's.
    SetRs("   Undo", "XU", "", pictureUndo + 1);
    SetRs("   Undo", "PU", "", 0);
    QStringList runs;
    form.SetMenuHandler(mainmenu::id::Undo1, [&] { runs << "picture"; });
    form.SetMenuHandler(mainmenu::id::Undo2, [&] { runs << "xseq"; });
    // Enabled by hand so that the item's own state cannot keep the command from running.
    form.MenuItem(mainmenu::id::Undo2)->setEnabled(true);
    ConnectRig();

    // The later of the two rows goes first: a lookup by caption alone would stop at the earlier
    // row and record "picture". Waiting for one run before sending the next text keeps the order
    // certain.
    Send("XU\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !runs.isEmpty(); }, kWaitMs));
    Send("PU\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return runs.size() == 2; }, kWaitMs));
    EXPECT_EQ(runs, (QStringList{"xseq", "picture"}));
}

TEST_F(SerialRemote, ACommandThePollStartedNeitherRestartsNorReentersIt)
{
    settings.FillShortcutLists(0);
    SetRs("   Switch1", "S1?", "S1!");
    // Starts as true so that the check below also fails if the handler does not run at all.
    bool pollRanDuringTheCommand = true;
    form.SetMenuHandler(mainmenu::id::Switch1toggle, [&] {
        form.SendSerialCommand("Switch1");
        // The timer has to be off while its own tick runs a command, or a command that waits in an
        // event loop could be entered again by the next tick.
        pollRanDuringTheCommand = settings.t_serial->isActive();
    });
    ConnectRig();

    Send("S1?\r\n");
    EXPECT_EQ(Received("S1!\r\n"), QByteArray("S1!\r\n"));
    EXPECT_FALSE(pollRanDuringTheCommand);
    EXPECT_TRUE(settings.t_serial->isActive()) << "the tick resumes the poll when it ends";
}

// The poll can tick inside a wait of a running step: the texts it finds there wait, in order, and run
// once the step is done.
TEST_F(SerialRemote, TextsArrivingInsideAWaitRunInOrderOnceItEnds)
{
    settings.FillShortcutLists(0);
    SetRs("   Switch1", "S1?", "S1!");
    SetRs("   Switch2", "S2?", "S2!");
    QStringList runs;
    form.SetMenuHandler(mainmenu::id::Switch1toggle, [&] { runs << "S1"; });
    form.SetMenuHandler(mainmenu::id::Switch2toggle, [&] { runs << "S2"; });
    ConnectRig();
    settings.t_serial->stop();  // the ticks below are the ones that find the texts
    // S2 goes first so that the order of arrival can be told apart from the order of the switches.
    Send("S2?\r\nS1?\r\n");
    // Pieces are cut as bytes arrive, even with the poll stopped, so both the stop above and this
    // wait are needed to have texts ready before the first tick.
    ASSERT_TRUE(QTest::qWaitFor([&] { return settings.serialPieces->hasPiece(); }, kWaitMs));
    settings.t_serial->start();
    // The hook is called from inside the wait below and calls the tick directly, so the test does
    // not depend on the timer happening to fire there.
    platform::SetWaitHook([&] {
        for (int tick = 0; tick < 3; ++tick)
            settings.t_serialTimer();
    });
    platform::ProcessPendingEvents();
    // The hook has to go at once, or it would also run in the waits that follow, where the texts
    // are meant to start.
    platform::SetWaitHook({});
    EXPECT_TRUE(runs.isEmpty()) << "nothing starts inside the wait";
    EXPECT_TRUE(settings.serialPieces->hasPiece()) << "the texts are kept";
    // A tick that puts its texts off must not keep the lock, or they could not run later either.
    EXPECT_FALSE(model::busy().MenuCommandLock());

    EXPECT_TRUE(QTest::qWaitFor([&] { return runs.size() == 2; }, kWaitMs)) << "they run once the wait is over";
    EXPECT_EQ(runs, (QStringList{"S2", "S1"}));
    // Three more intervals give a text that was kept by mistake the time to run again.
    QTest::qWait(settings.t_serial->interval() * 3);
    EXPECT_EQ(runs.size(), 2) << "each once";
}

TEST_F(SerialRemote, WithThePortClosedThePollStopsAndSendingSendsNothing)
{
    settings.FillShortcutLists(0);
    // The row has only an out text: the program reports an event of its own and no incoming text
    // starts it. Sending once with the port open shows that the silence later comes from the
    // closing.
    SetRs("   Grab Finished", "", "DONE");
    ConnectRig();
    form.GrabFinished1Click();
    EXPECT_EQ(Received("DONE\r\n"), QByteArray("DONE\r\n"));

    // Only the port is closed and the timer is left running, so the stop has to come from a tick
    // that notices it.
    settings.ZTXSerialPort1->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !settings.t_serial->isActive(); }, kWaitMs));
    form.GrabFinished1Click();
    // Sending on a closed port must neither start the poll again nor put up an error box.
    EXPECT_FALSE(settings.t_serial->isActive());
    EXPECT_TRUE(myDialogs::Responder().AskedBoxes().isEmpty());
}

TEST_F(SerialRemote, MocoReadyFromTheRigPressesOkOfTheOpenBox)
{
    settings.FillShortcutLists(0);
    SetRs("   Moco Ready", "READY", "");
    ConnectRig();
    form.MoCoReady1Click();  // no box open: nothing

    // This box has to be really shown and waited in, because the press is to come from the wire
    // and not from a prepared answer.
    myDialogs::Responder().SetUnexpected(myDialogs::DialogResponder::Unexpected::Show);
    bool timedOut = false;
    // The dialog call below blocks, so the text is sent from a timer that fires inside the box's
    // own event loop.
    QTimer::singleShot(0, [&] { Send("READY\r\n"); });
    // If the text does not press OK, closing the box here lets the call return and the test fail,
    // where it would otherwise block for good.
    QTimer::singleShot(kWaitMs, [&] {
        if (model::startup().MessageForm()) {
            timedOut = true;
            model::startup().MessageForm()->close();
        }
    });
    // The poll takes the text while the box waits for it.
    const int result = myDialogs::MessageDlgWithForm("Waiting for the rig", myDialogs::mtInformation,
                                                     myDialogs::mbOKOnly, model::PublishMessageForm, 0);
    EXPECT_FALSE(timedOut);
    EXPECT_EQ(result, myDialogs::mrOk);
    // The published pointer is cleared with the box, so a later Moco Ready finds nothing to press.
    EXPECT_EQ(model::startup().MessageForm(), nullptr);
}

// The argument of FillShortcutLists is a mode that decides which shortcuts the menu items carry:
// mode 1 gives About its key, 2 takes the keys of About and Undo off, and 3 gives both back.
TEST_F(SerialRemote, ShortcutsReachTheMenuByModeAndEveryKeypadDigitSurvivesReattaching)
{
    settings.FillShortcutLists(0);
    const int about = RowOf("   About");
    ASSERT_GE(about, 0);
    io.lv_hotkeys[about].subItems[command_table::ShortcutText] = "Num 7";
    // This is the mark the settings window itself leaves on a row it has changed.
    io.lv_hotkeys[about].subItems[command_table::Mark] = "C";
    // Runs after the row was edited, so that the groups are built from the new values.
    settings.SplitShortcutGroups();

    settings.FillShortcutLists(1);
    EXPECT_EQ(form.MenuItem(mainmenu::id::About1)->shortcutCode(), 103);
    settings.FillShortcutLists(2);
    EXPECT_EQ(form.MenuItem(mainmenu::id::About1)->shortcutCode(), 0);
    EXPECT_EQ(form.MenuItem(mainmenu::id::Undo1)->shortcutCode(), 0);
    // Mode 5 is not checked by itself; it lies between 2 and 3 so that the keys have to come back
    // after more than one change.
    settings.FillShortcutLists(5);
    settings.FillShortcutLists(3);
    EXPECT_EQ(form.MenuItem(mainmenu::id::About1)->shortcutCode(), 103);
    EXPECT_EQ(form.MenuItem(mainmenu::id::Undo1)->shortcutCode(), mainmenu::Ctrl + 'Z');
}

TEST_F(SerialRemote, SettingAUsedShortcutAsksAndYesMovesIt)
{
    settings.FillShortcutLists(0);
    const int about = RowOf("   About");
    const int newRow = RowOf("   Undo");
    ASSERT_GE(about, 0);
    settings.lv_hotkeys->selectRow(about);
    settings.SelectKey(mainmenu::Ctrl + 'Z');
    EXPECT_EQ(settings.l_change->text(), "Ctrl+Z");

    // The question shows the captions with one leading space, while the table holds three. The
    // answer is found by the text of the box, so the wording has to match.
    myDialogs::Responder().SetAnswer("Do you want to set for \" About\" shortcut used by \" Undo\" ?", myDialogs::mbNo);
    settings.b_setHotClick();
    EXPECT_EQ(io.lv_hotkeys[about].subItems[command_table::ShortcutText], "");
    EXPECT_EQ(io.lv_hotkeys[newRow].subItems[command_table::ShortcutText], "Ctrl+Z");

    // The key is still selected after the No, so the same click asks again.
    myDialogs::Responder().SetAnswer("Do you want to set for \" About\" shortcut used by \" Undo\" ?", myDialogs::mbYes);
    settings.b_setHotClick();
    EXPECT_EQ(io.lv_hotkeys[about].subItems[command_table::ShortcutText], "Ctrl+Z");
    EXPECT_EQ(io.lv_hotkeys[about].subItems[command_table::Mark], "C");
    EXPECT_EQ(io.lv_hotkeys[newRow].subItems[command_table::ShortcutText], "");
    // The row that lost its shortcut is marked as well, since it changed just as much as the one
    // that gained it.
    EXPECT_EQ(io.lv_hotkeys[newRow].subItems[command_table::Mark], "C");
}

TEST_F(SerialRemote, RsTextsWithTheFileSeparatorsAreRefusedAndTheLockIsReleased)
{
    settings.FillShortcutLists(0);
    const int about = RowOf("   About");
    settings.lv_hotkeys->selectRow(about);
    settings.e_RSIn->setText("A|B");
    // The start of the message is enough to match the box.
    myDialogs::Responder().SetAnswer("The characters", myDialogs::mbOK);
    settings.b_setNoteClick();
    EXPECT_EQ(io.lv_hotkeys[about].subItems[command_table::RsIn], "");
    // The lock is checked after each of the three ways out: a refused text, a stored one and a
    // missing function. Leaving it held would block later commands.
    EXPECT_FALSE(model::busy().MenuCommandLock());

    settings.e_RSIn->setText("AB");
    settings.e_RSOut->setText("OUT");
    settings.b_setNoteClick();
    EXPECT_EQ(io.lv_hotkeys[about].subItems[command_table::RsIn], "AB");
    EXPECT_EQ(io.lv_hotkeys[about].subItems[command_table::RsOut], "OUT");
    EXPECT_FALSE(model::busy().MenuCommandLock());

    settings.lv_hotkeys->selectRow(0);  // a header row
    myDialogs::Responder().SetAnswer("No function selected.", myDialogs::mbOK);
    settings.b_setNoteClick();
    EXPECT_FALSE(model::busy().MenuCommandLock());
    EXPECT_EQ(myDialogs::Responder().AskedBoxes().last().text, "No function selected.");
}

TEST_F(SerialRemote, ThePanelKeepsTheUsersPortAndRefusesDataBitsThePortCannotDo)
{
    io.SerialSettings.BaudRate = 115200;
    // This port is not among the listed ones; the panel has to show it all the same, or applying
    // the settings would replace the user's choice.
    settings.ShowSerialSettings("/dev/serial/by-id/not-listed");
    EXPECT_EQ(settings.CBPort->currentText(), "/dev/serial/by-id/not-listed");
    EXPECT_EQ(settings.CBBaud->currentText(), "115200");
    EXPECT_FALSE(settings.cb_RS->isChecked());

    settings.CBData->setCurrentText("4 Bit");
    myDialogs::Responder().SetAnswer("The serial port cannot use 4 data bits.", myDialogs::mbOK);
    // A refusal happens before anything is stored, so the old 8 stays.
    EXPECT_FALSE(settings.ApplySerialSettings());
    EXPECT_EQ(io.SerialSettings.DataBits, 8);

    settings.CBData->setCurrentText("7 Bit");
    EXPECT_TRUE(settings.ApplySerialSettings());
    EXPECT_EQ(io.SerialSettings.DataBits, 7);
    EXPECT_EQ(io.SerialSettings.Port, "/dev/serial/by-id/not-listed");
}

TEST_F(SerialRemote, SettingUsedRsTextsAsksForEachAndANoChangesNothing)
{
    settings.FillShortcutLists(0);
    SetRs("   Switch1", "S1?", "S1!");
    const int switch1 = RowOf("   Switch1");
    const int switch2 = RowOf("   Switch2");
    settings.lv_hotkeys->selectRow(switch2);
    settings.e_RSIn->setText("S1?");
    settings.e_RSOut->setText("S1!");
    const QString inQuestion = "Do you want to set for \" Switch2\" RS Command In used by \" Switch1\" ?";
    const QString outQuestion = "Do you want to set for \" Switch2\" RS Command Out used by \" Switch1\" ?";

    // The two texts are asked about separately, but both answers are needed before anything is
    // written: Yes to the first and No to the second leave both rows as they were.
    myDialogs::Responder().SetAnswer(inQuestion, myDialogs::mbYes);
    myDialogs::Responder().SetAnswer(outQuestion, myDialogs::mbNo);
    settings.b_setNoteClick();
    EXPECT_EQ(io.lv_hotkeys[switch1].subItems[command_table::RsIn], "S1?");
    EXPECT_EQ(io.lv_hotkeys[switch1].subItems[command_table::Mark], "");
    EXPECT_EQ(io.lv_hotkeys[switch2].subItems[command_table::RsIn], "");

    // Only this answer changes; the Yes to the first question still holds from above.
    myDialogs::Responder().SetAnswer(outQuestion, myDialogs::mbYes);
    settings.b_setNoteClick();
    EXPECT_EQ(io.lv_hotkeys[switch1].subItems[command_table::RsIn], "");
    EXPECT_EQ(io.lv_hotkeys[switch1].subItems[command_table::RsOut], "");
    EXPECT_EQ(io.lv_hotkeys[switch1].subItems[command_table::Mark], "C");
    EXPECT_EQ(io.lv_hotkeys[switch2].subItems[command_table::RsIn], "S1?");
    EXPECT_EQ(io.lv_hotkeys[switch2].subItems[command_table::RsOut], "S1!");

    // By now Switch2 itself holds both texts, and a row's own texts do not count as used by
    // another.
    const int asked = int(myDialogs::Responder().AskedBoxes().size());
    settings.b_setNoteClick();
    EXPECT_EQ(myDialogs::Responder().AskedBoxes().size(), asked) << "the row's own texts again ask nothing";
    EXPECT_FALSE(model::busy().MenuCommandLock());
}
