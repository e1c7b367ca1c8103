/*
 * Drives the main window through its life: creation and first show, the close query, hiding and
 * restoring the floating windows, the project chooser's Exit, the choice of RAM player and the
 * loading of a layout. A test starts the program through the fixture, sets flags in the model or
 * files on disk, calls the form's handlers and then reads the model, the widgets and the files.
 * The windows and the model are global, so state set in one step stays in force for the next.
 * Answers to message boxes must be registered with the responder before the call that raises the
 * box.
 */
#include "app/forms.h"
#include "app/grabber_info_window.h"
#include "app/main_window.h"
#include "app/splash_window.h"
#include "app/startup.h"
#include "capture/capture_window.h"
#include "core/dialog_responder.h"
#include "core/startup_rules.h"
#include "model/busy.h"
#include "model/capture_setup.h"
#include "model/display.h"
#include "model/open_project.h"
#include "model/playback.h"
#include "model/program_state.h"
#include "model/session.h"
#include "model/startup.h"
#include "platform/keyboard.h"
#include "playback/aux_monitor_window.h"
#include "playback/magnifier_window.h"
#include "playback/mix_window.h"
#include "playback/onion_settings_window.h"
#include "playback/ram_player.h"
#include "playback/transport_panel_window.h"
#include "project/persistence_window.h"
#include "project/project_chooser_window.h"
#include "project/project_window.h"
#include "project/settings_window.h"
#include "tests/support/fakes.h"
#include "tests/support/fixtures.h"
#include "tests/support/open_project.h"
#include "tests/support/program_fixture.h"
#include "tests/support/test_env.h"
#include "timeline/audio_track_window.h"
#include "timeline/lipsync_window.h"
#include "timeline/xseq_window.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include <string>

namespace {

using myDialogs::Responder;

// Converted because gtest prints a std::string as readable text when an expectation fails.
std::string S(const QString& text) { return text.toStdString(); }

// Compares the whole text, so a box that carries more after the given words is not found. The
// tests of failed saves therefore search with startsWith.
bool Asked(const QString& text)
{
    for (const auto& box : Responder().AskedBoxes())
        if (box.text == text)
            return true;
    return false;
}

// The start-up expectations are worked out from the real screen, so they hold on a small test
// screen as well as on a large one.
int ScreenWidth() { return QGuiApplication::primaryScreen()->geometry().width(); }

using MainWindowStart = testkit::ProgramFixture;

TEST_F(MainWindowStart, CreationWithoutSettingsFileOrLayout)
{
    StartProgram();
    // The warning has to appear exactly when the screen is narrower than 1024: a width of 800
    // expects the box, 1024 expects none.
    EXPECT_EQ(Asked(startup::ResolutionWarningText), ScreenWidth() < 1024);
    EXPECT_EQ(Form1->lb_extensions, startup::FrameFileExtensions());
    EXPECT_EQ(model::project().AppMode(), 0);
    EXPECT_EQ(model::captureSetup().CaptureDevice(), -1);
    EXPECT_EQ(model::display().CaptureWidth(), 720);
    EXPECT_EQ(model::display().CaptureHeight(), 576);
    // 405 is the 16:9 height that belongs to the width of 720: 720 * 9 / 16.
    EXPECT_EQ(model::display().Height16x9(), 405);
    EXPECT_EQ(Form1->WorkDIB.size(), QSize(720, 576));
    EXPECT_EQ(model::startup().MaximizeMainOnOpen(), 1) << "no layout of the user's";
    EXPECT_FALSE(Form1->isEnabled()) << "disabled until a project opens";
    // On a small screen without the title-bar setting the main window has no border.
    const bool borderless = startup::BorderlessMainWindow(ScreenWidth(), false);
    // The cast turns the masked window flags into a plain bool, so that they can be compared with
    // the rule's result.
    EXPECT_EQ(bool(Form1->windowFlags() & Qt::FramelessWindowHint), borderless);
    EXPECT_EQ(Form1->MenuItem(mainmenu::id::Minimize1)->isVisible(), borderless);

    // First show: without Zoetrix.ini the user is Default and the shortcut file sits in the settings folder.
    EXPECT_EQ(S(model::startup().CurrentUser()), "Default");
    EXPECT_EQ(model::startup().ShortcutsFile(), model::startup().SettingsFolder() + "Default_Shortcuts.ini");
    EXPECT_FALSE(model::startup().ShowTitleBar());
    EXPECT_EQ(Form1->RenderBuffer.size(), QSize(720, 576)) << "the bitmaps are made at the first show";
    EXPECT_FALSE(f_splash->isVisible());
    EXPECT_EQ(f_info->t_info->interval(), 5000);
    EXPECT_TRUE(Form1->isMaximized()) << "no layout: the main window is maximised";
}

TEST_F(MainWindowStart, UserOfTheSettingsFilePlacesTheMainWindow)
{
    // StartProgram is not used here. Both files have to be on disk before the folders are set and
    // the start-up settings read, because those settings name the user whose workspace places the
    // window.
    testkit::WriteFile(testkit::ProgramHome() + "Zoetrix.ini", "[TITLE BAR]\r\nvisible=1\r\n[USERS]\r\ncurrent=Bob\r\n");
    testkit::WriteFile(testkit::ProgramHome() + "settings/Bob/Workspace.aws",
                       "[MAIN]\r\nLeft=40\r\nTop=30\r\nWidth=500\r\nHeight=300\r\n");
    startup::SetProgramFolders();
    startup::ReadStartupSettings();
    // A form of the test's own instead of Form1, created by hand after the settings are read and
    // destroyed at the end of the test.
    TForm1 form;
    form.FormCreate();
    EXPECT_TRUE(model::startup().ShowTitleBar());
    EXPECT_EQ(S(model::startup().CurrentUser()), "Bob");
    EXPECT_FALSE(form.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(form.MenuItem(mainmenu::id::Minimize1)->isVisible());
    // The counterpart of the first test: a layout that places the main window gives 0, no layout
    // gives 1.
    EXPECT_EQ(model::startup().MaximizeMainOnOpen(), 0);
    // In Qt pos() counts the window frame and size() leaves it out, so Left and Top place the
    // frame while Width and Height give the inner area.
    EXPECT_EQ(form.pos(), QPoint(40, 30));
    EXPECT_EQ(form.size(), QSize(500, 300));
}

TEST_F(MainWindowStart, RemoteSettingShortensTheInfoPoll)
{
    StartProgram();
    // StartProgram has already been through the first show, with an interval of 5000. The boxes
    // are ticked afterwards and FormShow is called again by hand, so that it meets the changed
    // settings.
    f_properties->cb_rc->setChecked(true);
    f_properties->cb_VCRCam->setChecked(true);
    Form1->FormShow();
    EXPECT_EQ(f_info->t_info->interval(), 150);
    EXPECT_FALSE(f_properties->cb_VCRCam->isChecked()) << "the DV transport panel starts hidden";
}

// --- Close query

class MainWindowClose : public testkit::ProgramFixture {
protected:
    void SetUp() override
    {
        // The base class and the program come first and the fake keyboard last, so whatever
        // start-up does with the keyboard is not in the log that the tests expect to be empty.
        ProgramFixture::SetUp();
        StartProgram();
        keyboard.state = platform::CapsLockState{true, false};
        guard = std::make_unique<platform::ScopedFake<platform::Keyboard>>(keyboard);
    }
    void TearDown() override
    {
        // Released before the base class takes the program down, the reverse of the order in
        // SetUp.
        guard.reset();
        ProgramFixture::TearDown();
    }
    bool Close()
    {
        // The handler is called directly, without a close event. CanClose goes in as true, so a
        // false result means that the handler itself refused.
        bool CanClose = true;
        Form1->FormCloseQuery(CanClose);
        return CanClose;
    }
    void OpenProject(const QString& file)
    {
        // The file is committed before the project is opened, so the save made while closing goes
        // to the path the test chose. The project folder is passed on as it was.
        model::project().Commit({QString(), model::project().ProjectFolder(), "Film", file});
        testkit::OpenProject();
    }
    testkit::FakeKeyboard keyboard;
    // Built on keyboard and declared after it, so C++ destroys it first, even if TearDown did not
    // get to reset it.
    std::unique_ptr<platform::ScopedFake<platform::Keyboard>> guard;
};

TEST_F(MainWindowClose, WaitsWhileAGrabRuns)
{
    // A running grab is checked before anything else: the close is refused with its own message,
    // the question about leaving is not asked and the closing flag stays off.
    model::busy().SetGrabberReady(false);
    Responder().SetAnswer("Please wait for grabbing finish.", myDialogs::mbOK);
    EXPECT_FALSE(Close());
    EXPECT_FALSE(model::session().Closing());
    EXPECT_FALSE(Asked("Leave the application?"));
    EXPECT_TRUE(keyboard.log.isEmpty());
}

TEST_F(MainWindowClose, AnyAnswerButYesKeepsTheProgram)
{
    // Set so that a side effect can be seen: the close query stops playback even when the user
    // then answers No and the program goes on.
    model::session().SetPlaybackRunning(true);
    Responder().SetAnswer("Leave the application?", myDialogs::mbNo);
    EXPECT_FALSE(Close());
    EXPECT_FALSE(model::session().Closing());
    EXPECT_FALSE(model::session().PlaybackRunning());
    EXPECT_TRUE(keyboard.log.isEmpty()) << "nothing of the shutdown ran";
}

TEST_F(MainWindowClose, YesSavesTheProjectAndSettingsAndLeavesCapsLockAlone)
{
    const QString projectFile = testkit::TestFolder() + "Film/Film.kvo";
    testkit::MakeFolder(testkit::TestFolder() + "Film");
    OpenProject(projectFile);
    Responder().SetAnswer("Leave the application?", myDialogs::mbYes);
    EXPECT_TRUE(Close());
    EXPECT_TRUE(model::session().Closing());
    EXPECT_TRUE(QFileInfo(projectFile).isFile()) << "the project is saved";
    EXPECT_TRUE(QFileInfo(model::startup().ProgramFolder() + "Zoetrix.ini").isFile())
        << "the program settings are saved";
    EXPECT_TRUE(keyboard.log.isEmpty()) << "Caps Lock, on before, is not switched";
}

// Exit answered Yes while the first project still opens, before the message loop runs: the loop that
// follows must not swallow the request and keep the program running.
TEST_F(MainWindowClose, YesBeforeTheMessageLoopRunsStillEndsTheProgram)
{
    Responder().SetAnswer("Leave the application?", myDialogs::mbYes);
    ASSERT_TRUE(Close());
    // Were the loop to run, this first event would end it with 1.
    QTimer runaway;
    runaway.setSingleShot(true);
    QObject::connect(&runaway, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    runaway.start(0);
    EXPECT_EQ(startup::RunMessageLoop(), 0);
    // A single-shot timer stays active until it fires. Still active here means that no event was
    // delivered, so RunMessageLoop returned without entering the loop. The text is what a failure
    // prints.
    EXPECT_TRUE(runaway.isActive()) << "the loop ran";
}

TEST_F(MainWindowClose, ForcedExitAsksNothingAndStopsThePolls)
{
    f_properties->cb_forceexit->setChecked(true);
    // Both timers are started by hand, so finding them inactive after the close shows that the
    // shutdown stopped them. No answer is registered, because the forced exit must not ask.
    f_properties->t_serial->start();
    f_camera->t_tc->start();
    EXPECT_TRUE(Close());
    EXPECT_FALSE(Asked("Leave the application?"));
    EXPECT_TRUE(model::session().Closing());
    EXPECT_FALSE(f_properties->t_serial->isActive());
    EXPECT_FALSE(f_camera->t_tc->isActive());
}

TEST_F(MainWindowClose, AFailedProjectSaveIsReportedAndTheOtherSavesStillRun)
{
    // The project's folder is a file: the project cannot be written.
    testkit::WriteFile(testkit::TestFolder() + "blocked", "x");
    OpenProject(testkit::TestFolder() + "blocked/Film.kvo");
    Responder().SetAnswer("Leave the application?", myDialogs::mbYes);
    Responder().SetAnswer("The project file could not be saved", myDialogs::mbOK);
    // A failed save does not hold the program back: the close is still allowed, and the settings
    // file checked at the end shows that the later save ran after the failure.
    EXPECT_TRUE(Close());
    bool reported = false;
    for (const auto& box : Responder().AskedBoxes())
        reported = reported || box.text.startsWith("The project file could not be saved");
    EXPECT_TRUE(reported);
    EXPECT_TRUE(QFileInfo(model::startup().ProgramFolder() + "Zoetrix.ini").isFile());
}

TEST_F(MainWindowClose, AFailedSettingsSaveIsReported)
{
    // Zoetrix.ini is a folder: the settings cannot be written.
    testkit::MakeFolder(model::startup().ProgramFolder() + "Zoetrix.ini");
    Responder().SetAnswer("Leave the application?", myDialogs::mbYes);
    Responder().SetAnswer("The program settings could not be saved.", myDialogs::mbOK);
    EXPECT_TRUE(Close());
    bool reported = false;
    for (const auto& box : Responder().AskedBoxes())
        reported = reported || box.text.startsWith("The program settings could not be saved.");
    EXPECT_TRUE(reported);
}

TEST_F(MainWindowClose, TheWindowsCloseBoxAsksTheSameQuestion)
{
    Responder().SetAnswer("Leave the application?", myDialogs::mbNo);
    // Goes through Qt's own close event and not through Close(), to check that the event leads to
    // the same query and that a No keeps the window open.
    Form1->close();
    EXPECT_TRUE(Asked("Leave the application?"));
    EXPECT_TRUE(Form1->isVisible());
}

TEST_F(MainWindowClose, EndsOnlyThisProgram)
{
    // Names of other programs must give false. The name that gives true is taken from the running
    // executable, so the test does not depend on what its binary is called. The call returns, so
    // it does not end the process on the spot.
    EXPECT_FALSE(Form1->KillProcessesByName("zoetrix.exe"));
    EXPECT_FALSE(Form1->KillProcessesByName("bash"));
    EXPECT_TRUE(Form1->KillProcessesByName(QFileInfo(QCoreApplication::applicationFilePath()).fileName()));
}

// --- Floating windows

using FloatingWindows = testkit::ProgramFixture;

TEST_F(FloatingWindows, KeepFormOnScreenBringsBackAWindowOffTheScreen)
{
    StartProgram();
    f_zoom->show();
    // Far to the left of the screen. The window is expected back with its frame's corner at (20,
    // 80).
    f_zoom->move(-5000, 100);
    Form1->KeepFormOnScreen(f_zoom, false);
    EXPECT_EQ(f_zoom->frameGeometry().topLeft(), QPoint(20, 80));

    f_zoom->move(50, 60);
    Form1->KeepFormOnScreen(f_zoom, false);
    EXPECT_EQ(f_zoom->frameGeometry().topLeft(), QPoint(50, 60)) << "on the screen: stays";

    // Hidden before it is moved, so that being hidden is the one reason for leaving it at -5000,
    // even though true is passed.
    f_onionSets->hide();
    f_onionSets->move(-5000, 100);
    Form1->KeepFormOnScreen(f_onionSets, true);
    EXPECT_EQ(f_onionSets->pos(), QPoint(-5000, 100)) << "a hidden window is left alone";

    const QString defaultLayout = model::startup().WorkspacesFolder() + "Default_Workspace.aws";
    testkit::WriteFile(defaultLayout, "[MAIN]\r\n");
    // With true, a visible window is moved even from a good place: f_zoom stands at (50, 60) and
    // goes to 20 right of the first screen's left edge, at height 80. The user's default layout
    // file is deleted as well.
    Form1->KeepFormOnScreen(f_zoom, true);
    EXPECT_FALSE(QFileInfo::exists(defaultLayout));
    const int firstLeft = QGuiApplication::screens().first()->geometry().left();
    EXPECT_EQ(f_zoom->frameGeometry().topLeft(), QPoint(firstLeft + 20, 80));
}

TEST_F(FloatingWindows, MinimisedProgramClosesTheSmallWindowsAndActivationBringsThemBack)
{
    StartProgram();
    testkit::OpenProject();
    f_zoom->show();
    f_onionSets->show();
    Form1->showMinimized();
    ASSERT_TRUE(Form1->isMinimized());

    Form1->ApplicationEvents1Deactivate();
    EXPECT_FALSE(f_zoom->isVisible());
    EXPECT_FALSE(f_onionSets->isVisible());
    // The Tag of 1 marks a window that was closed by the minimising, which is how activation knows
    // to show it again. Activation sets it back to 0.
    EXPECT_EQ(f_zoom->property("Tag").toInt(), 1);

    Form1->showNormal();
    Form1->ApplicationEvents1Activate();
    EXPECT_TRUE(f_zoom->isVisible());
    EXPECT_TRUE(f_onionSets->isVisible());
    EXPECT_EQ(f_zoom->property("Tag").toInt(), 0);
}

TEST_F(FloatingWindows, HandlersWaitDuringStartupLongOperationsAndClosing)
{
    StartProgram();
    testkit::OpenProject();
    f_zoom->show();
    Form1->showMinimized();
    // Three conditions under which the handlers must do nothing. The loop clears one before it
    // sets the next, so a window that stays visible is explained by a single flag.
    const std::function<void(bool)> flags[] = {
        [](bool on) { model::startup().SetStartupInProgress(on); },
        [](bool on) { model::busy().SetLongOperationRunning(on); },
        [](bool on) { model::session().SetClosing(on); },
    };
    for (const auto& flag : flags) {
        flag(true);
        Form1->ApplicationEvents1Deactivate();
        EXPECT_TRUE(f_zoom->isVisible());
        flag(false);
    }
    // With the flags off again, the missing project is the only condition left that can keep the
    // window open.
    testkit::CloseProject();
    Form1->ApplicationEvents1Deactivate();
    EXPECT_TRUE(f_zoom->isVisible()) << "without a project nothing closes";

    f_zoom->hide();
    // Set by hand to the state that a minimised program leaves behind. Without the closing flag,
    // activation would show this window again.
    f_zoom->setProperty("Tag", 1);
    model::session().SetClosing(true);
    Form1->showNormal();
    Form1->ApplicationEvents1Activate();
    EXPECT_FALSE(f_zoom->isVisible());
}

TEST_F(FloatingWindows, ActivationGivesTheMarkedWindowsTheStayOnTopStyle)
{
    StartProgram();
    QWidget* mix = f_windowMIX;
    QWidget* gate = f_gate;
    for (QWidget* window : {mix, gate}) {
        // Qt hides a window when its flags change, so the flag is cleared before show() and not
        // after it.
        window->setWindowFlag(Qt::WindowStaysOnTopHint, false);
        window->show();
    }
    QWidget* onTop = f_xsheet;
    onTop->setWindowFlag(Qt::WindowStaysOnTopHint, false);
    onTop->show();
    Form1->ApplicationEvents1Activate();
    // Giving a window the style hides it in Qt, so activation has to show it again. This would
    // fail if it only set the flag.
    EXPECT_TRUE(onTop->isVisible());
    EXPECT_TRUE(onTop->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(mix->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(gate->windowFlags() & Qt::WindowStaysOnTopHint);
}

// --- The chooser's Exit at start-up

TEST_F(MainWindowStart, ChooserExitLeavesWithTheStartupFlagOn)
{
    StartProgram();
    f_gate->t_gate->start();
    Responder().SetAnswer("Leave the application?", myDialogs::mbNo);
    // Queued before exec(), which blocks until the chooser closes. The first click is answered No
    // and leaves the chooser open. The second changes the answer to Yes and clicks again, which
    // makes the two questions counted below.
    QTimer::singleShot(0, f_gate, [] { f_gate->b_exit->click(); });
    QTimer::singleShot(0, f_gate, [] {
        Responder().SetAnswer("Leave the application?", myDialogs::mbYes);
        f_gate->b_exit->click();
    });
    f_gate->exec();
    EXPECT_TRUE(f_gate->t_gate->isActive()) << "start-up then ends the program";
    EXPECT_TRUE(model::session().Closing());
    int asked = 0;
    for (const auto& box : Responder().AskedBoxes())
        asked += box.text == "Leave the application?";
    EXPECT_EQ(asked, 2);
}

TEST_F(MainWindowStart, ChooserDoesNotCloseByEscape)
{
    StartProgram();
    QTimer::singleShot(0, f_gate, [] {
        // reject() is what QDialog calls for Escape. It is virtual, so the call through the base
        // class still reaches the chooser's own handling.
        static_cast<QDialog*>(f_gate)->reject();
        EXPECT_TRUE(f_gate->isVisible());
        // Ends the modal loop. Since reject() is refused, exec() would otherwise not return and
        // the test would hang.
        f_gate->done(0);
    });
    f_gate->exec();
}

TEST_F(MainWindowStart, RamPlayerIsTheMixWindowsOrTheAuxMonitorsByTheMenuCheck)
{
    StartProgram();
    TRAMPlayer* onMix = f_windowMIX->RAM;
    TRAMPlayer* onAux = f_auxMonitor->RAM;
    Form1->FindRamPlayer();
    EXPECT_EQ(model::playback().ActiveRamPlayer(), onMix);
    Form1->MenuItem(mainmenu::id::RAMPlaybackonAuxialryMonitor1)->setChecked(true);
    Form1->FindRamPlayer();
    EXPECT_EQ(model::playback().ActiveRamPlayer(), onAux);
    // The player is looked up by its object name. Renaming it makes the window look as if it had
    // none, while the pointer in onAux stays good for the comparisons.
    onAux->setObjectName("other");
    model::playback().SetActiveRamPlayer(onMix);
    Form1->FindRamPlayer();
    EXPECT_EQ(model::playback().ActiveRamPlayer(), onMix) << "kept when the window has none";
    onAux->setObjectName("RAM");
    Form1->FindRamPlayer();
    ASSERT_EQ(model::playback().ActiveRamPlayer(), onAux);
    // Closing the monitor sends later playback back to the mix window.
    f_auxMonitor->show();
    f_auxMonitor->close();
    EXPECT_FALSE(Form1->MenuItem(mainmenu::id::RAMPlaybackonAuxialryMonitor1)->isChecked());
    EXPECT_EQ(model::playback().ActiveRamPlayer(), onMix);
    // The model keeps a bare pointer, so it is cleared and does not go on pointing at a player of
    // this test's windows.
    model::playback().SetActiveRamPlayer(nullptr);
}

}  // namespace

// Each window of the workspaces can be as small as a 1280 x 720 screen, and a layout that places one
// wider or beyond the screen opens it inside.
TEST_F(FloatingWindows, WorkspaceWindowsFitTheScreen)
{
    StartProgram();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    for (QWidget* window : std::initializer_list<QWidget*>{f_windowMIX, f_audioscope, f_camera, f_project, f_xseq,
                                                             f_auxMonitor, f_info, f_simplePanel}) {
        EXPECT_LE(window->minimumSizeHint().width(), 1280) << window->objectName().toStdString();
        EXPECT_LE(window->minimumSizeHint().height(), 720) << window->objectName().toStdString();
    }
    // On a screen 1280 wide starting at 0, right() is 1279, so Left becomes 1179 and Width 1580:
    // too wide for the screen and reaching far past its right edge.
    const QString layout = model::startup().WorkspacesFolder() + "wide.aws";
    testkit::WriteFile(layout, QString("[MIXER]\r\nLeft=%1\r\nTop=0\r\nWidth=%2\r\nHeight=300\r\n")
                                   .arg(available.right() - 100)
                                   .arg(available.width() + 300)
                                   .toUtf8());
    f_windowMIX->show();
    ASSERT_TRUE(f_io->LoadWorkspace(layout).ok);
    // Lets pending move and resize events arrive before the frame's geometry is read.
    QCoreApplication::processEvents();
    // The test screen may be smaller than a 1280-pixel one: then the window starts at its left edge.
    EXPECT_GE(f_windowMIX->frameGeometry().left(), available.left());
    // The whole window can be expected inside only where its smallest width fits the screen. On a
    // narrower one just the left edge is checked.
    if (f_windowMIX->minimumSizeHint().width() <= available.width())
        EXPECT_TRUE(available.contains(f_windowMIX->frameGeometry()))
            << f_windowMIX->frameGeometry().width() << " in " << available.width();
}
