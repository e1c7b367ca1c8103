/*
 * Checks the start of the program in two layers. The first is a set of rules without windows,
 * tried as tables of cases: error texts, the settings file, screen sizes and window positions. The
 * second starts the whole program, which goes through WindowSteps in order and keeps the current
 * step number in model::startup, so that a failure can be named by it. SetFailStep makes a chosen
 * step throw; a test that starts the program again has to call DestroyWindows and
 * ResetProgramState in between. The last tests send menu requests to the running program and bring
 * its window back.
 */
#include "app/forms.h"
#include "app/blank_window.h"
#include "app/splash_window.h"
#include "capture/cam_remote_window.h"
#include "capture/camera_select_window.h"
#include "capture/capture_window.h"
#include "capture/evf_gain_window.h"
#include "capture/frame_average_window.h"
#include "capture/multiple_frames_window.h"
#include "capture/nikon_window.h"
#include "capture/time_lapse_window.h"
#include "core/app_error_window.h"
#include "export/avi_writer_window.h"
#include "export/export_window.h"
#include "export/script_export_window.h"
#include "export/title_editor_window.h"
#include "model/busy.h"
#include "model/open_project.h"
#include "model/program_state.h"
#include "model/startup.h"
#include "playback/aux_monitor_window.h"
#include "playback/big_timecode_window.h"
#include "playback/chroma_key_window.h"
#include "playback/field_filter_window.h"
#include "playback/grid_window.h"
#include "playback/histogram_window.h"
#include "playback/instant_playback_window.h"
#include "playback/magnifier_window.h"
#include "playback/mix_window.h"
#include "playback/onion_settings_window.h"
#include "playback/ram_player_window.h"
#include "playback/rotoscope_window.h"
#include "playback/transport_panel_window.h"
#include "playback/waveform_window.h"
#include "project/container_window.h"
#include "project/delete_workspace_window.h"
#include "project/frame_files_window.h"
#include "project/history_window.h"
#include "project/import_size_window.h"
#include "project/name_window.h"
#include "project/new_sequence_window.h"
#include "project/persistence_window.h"
#include "project/progress_window.h"
#include "project/project_chooser_window.h"
#include "project/project_window.h"
#include "project/set_size_window.h"
#include "project/settings_window.h"
#include "project/storage_window.h"
#include "tests/support/open_project.h"
#include "timeline/audio_track_window.h"
#include "timeline/lipsync_window.h"
#include "timeline/marker_properties_window.h"
#include "timeline/xseq_window.h"
#include "app/grabber_info_window.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "core/startup_rules.h"
#include "platform/single_instance.h"
#include "tests/support/fixtures.h"
#include "tests/support/program_fixture.h"
#include "tests/support/test_env.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLocalSocket>
#include <QLocale>
#include <gtest/gtest.h>

#include <string>

namespace {

// Lets a failed comparison print readable text, as a std::string does in GoogleTest.
std::string S(const QString& text) { return text.toStdString(); }

TEST(StartupTexts, BothStartingErrorsAsTheProgramShowsThem)
{
    EXPECT_EQ(S(startup::StartingErrorText1), "Zoetrix starting error (1).");
    // The step number is put behind "2." unchanged, without padding or splitting, so step 1 gives
    // 2.1 and step 201 gives 2.201.
    const std::pair<qint32, const char*> cases[] = {
        {1, "Zoetrx starting error (2.1)."},
        {25, "Zoetrx starting error (2.25)."},
        {29, "Zoetrx starting error (2.29)."},
        {201, "Zoetrx starting error (2.201)."},
    };
    for (const auto& [step, text] : cases)
        EXPECT_EQ(S(startup::StartingErrorText2(step)), text);
}

TEST(StartupSettings, TitleBarAndUserFromTheSettingsFile)
{
    struct Case {
        const char* ini;
        bool showTitleBar;
        const char* user;
    };
    // A missing key and an empty one differ: without a "current" line the user is "Default", while
    // "current=" gives an empty name. For the title bar, a number other than 1 hides it, but a
    // missing or unreadable value falls back to showing it.
    const Case cases[] = {
        {"[TITLE BAR]\r\nvisible=1\r\n[USERS]\r\ncurrent=Bob\r\n", true, "Bob"},
        {"[TITLE BAR]\r\nvisible=0\r\n", false, "Default"},
        {"[TITLE BAR]\r\nvisible=2\r\n", false, "Default"},  // only 1 shows it
        {"[TITLE BAR]\r\nvisible=yes\r\n", true, "Default"},  // not a number: the default 1
        {"[PROJECTS]\r\nroot=ZTXProjects\\\r\n", true, "Default"},
        {"[USERS]\r\ncurrent=\r\n", true, ""},
        {"", true, "Default"},
    };
    const QString path = testkit::TestFolder() + "Zoetrix.ini";
    for (const Case& c : cases) {
        // The same path is rewritten for each case, so the settings have to be read from the file
        // anew each time.
        testkit::WriteFile(path, c.ini);
        const auto read = startup::ReadStartupSettings(path);
        ASSERT_TRUE(read.has_value()) << c.ini;
        EXPECT_EQ(read->showTitleBar, c.showTitleBar) << c.ini;
        EXPECT_EQ(S(read->currentUser), c.user) << c.ini;
    }
    // A missing file gives no settings at all, unlike an empty one, which gives the defaults.
    EXPECT_FALSE(startup::ReadStartupSettings(testkit::TestFolder() + "missing.ini").has_value());
}

TEST(StartupRules, ScreenWidthDecidesWarningBorderAndMaximising)
{
    struct Case {
        int width;
        bool titleBar;
        bool warning, borderless, maximise;
    };
    // The three rules turn around 1024. The warning comes below it, so at 1023 but not at 1024.
    // The border goes at 1024 or less when no title bar is wanted. Maximising happens at exactly
    // 1024: neither 1023 nor 1025 does it.
    const Case cases[] = {
        {800, false, true, true, false},   {1000, true, true, false, false}, {1023, false, true, true, false},
        {1024, false, false, true, true},  {1024, true, false, false, true}, {1025, false, false, false, false},
        {1920, false, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(startup::ResolutionWarningNeeded(c.width), c.warning) << c.width;
        EXPECT_EQ(startup::BorderlessMainWindow(c.width, c.titleBar), c.borderless) << c.width << c.titleBar;
        EXPECT_EQ(startup::MaximiseMainOnShow(c.width), c.maximise) << c.width;
    }
}

TEST(StartupRules, FixedListsAndNames)
{
    EXPECT_EQ(startup::FrameFileExtensions(),
              (QStringList{".bmp", ".crw", ".cr2", ".nef", ".tga", ".jpg", ".jpeg", ".tif", ".tiff"}));
    // The whole line is 67 characters long: 6 of text, 60 equal signs and the closing arrow head.
    EXPECT_EQ(S(startup::ExitHistoryLine()), "Exit. " + std::string(60, '=') + ">");
    // The helpers simply append to the folder, which therefore has to end in a slash.
    EXPECT_EQ(startup::ProgramSubFolders("/p/"), (QStringList{"/p/workspaces/", "/p/settings/", "/p/EVFGain/"}));
    EXPECT_EQ(S(startup::DefaultShortcutsFile("/p/settings/")), "/p/settings/Default_Shortcuts.ini");
    EXPECT_EQ(S(startup::DefaultWorkspaceFile("/p/workspaces/")), "/p/workspaces/Default_Workspace.aws");
}

TEST(StartupRules, ToolWindowComesBackWhenHalfOfItIsOffTheScreen)
{
    // The values are the number of monitors, the left edge, and the width and height of the whole
    // desktop. The second layout has a monitor to the left of the main one, hence the negative
    // edge.
    const startup::ScreenLayout one{1, 0, 1280, 1024};
    const startup::ScreenLayout two{2, -1280, 2560, 1024};
    struct Case {
        QRect frame;
        startup::ScreenLayout screens;
        bool force;
        // No value means the window stays where it is.
        std::optional<QPoint> expected;
    };
    // Half the width or height is compared with the edge. At x 1130 the middle is 1130 + 150 =
    // 1280, just on the right edge, and the window stays; at 1131 it is 1281 and the window moves.
    // Below, 924 + 100 = 1024 stays and 925 moves. The top is stricter: a single pixel above it is
    // enough. A moved window goes to 20 right of the left edge and 80 down, so -1280 + 20 = -1260
    // in the second layout.
    const Case cases[] = {
        {{100, 100, 300, 200}, one, false, std::nullopt},
        {{100, -1, 300, 200}, one, false, QPoint(20, 80)},      // top above the screen
        {{1130, 100, 300, 200}, one, false, std::nullopt},      // exactly half beyond the right edge
        {{1131, 100, 300, 200}, one, false, QPoint(20, 80)},    // more than half
        {{-150, 100, 300, 200}, one, false, std::nullopt},      // exactly half beyond the left edge
        {{-151, 100, 300, 200}, one, false, QPoint(20, 80)},
        {{-150, 100, 301, 200}, one, false, std::nullopt},      // 301 / 2 is 150
        {{100, 924, 300, 200}, one, false, std::nullopt},       // exactly half below
        {{100, 925, 300, 200}, one, false, QPoint(20, 80)},
        {{-2000, -50, 300, 200}, two, false, std::nullopt},     // several monitors: left as it is
        {{100, 100, 300, 200}, two, true, QPoint(-1260, 80)},   // forced: from the first monitor's left
        {{100, 100, 300, 200}, one, true, QPoint(20, 80)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(startup::KeepOnScreenPosition(c.frame, c.screens, c.force), c.expected)
            << c.frame.x() << "," << c.frame.y() << " " << c.frame.width() << "x" << c.frame.height();
}

TEST(StartupRules, OnlyThisProgramIsNamed)
{
    struct Case {
        const char* name;
        const char* path;
        bool names;
    };
    // Either the bare file name or the full path counts, whatever the case. It has to be the whole
    // name: an added extension, a missing last letter or an empty text does not match.
    const Case cases[] = {
        {"zoetrix", "/opt/zt/zoetrix", true},
        {"ZOETRIX", "/opt/zt/zoetrix", true},
        {"/OPT/ZT/ZOETRIX", "/opt/zt/zoetrix", true},
        {"zoetrix.exe", "/opt/zt/zoetrix", false},
        {"zoetri", "/opt/zt/zoetrix", false},
        {"", "/opt/zt/zoetrix", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(startup::NamesProgram(c.name, c.path), c.names) << c.name;
}

TEST(StartupRules, FailStepIsANumberNotBelowZero)
{
    EXPECT_EQ(startup::FailStepFromText("29"), 29);
    // Zero is a valid number here and surrounding spaces are ignored; text that gives no step
    // results in no value, not in 0.
    EXPECT_EQ(startup::FailStepFromText(" 0 "), 0);
    EXPECT_EQ(startup::FailStepFromText(""), std::nullopt);
    EXPECT_EQ(startup::FailStepFromText("-1"), std::nullopt);
    EXPECT_EQ(startup::FailStepFromText("x"), std::nullopt);
}

TEST(StartupFormats, NumbersUseAPointWhateverTheLocale)
{
    // A locale with a decimal comma is set first, and the assert confirms that it took effect;
    // otherwise the check for a point could pass without ApplyFixedFormats doing anything.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ASSERT_EQ(QLocale().toString(1.5), "1,5");
    startup::ApplyFixedFormats();
    EXPECT_EQ(QLocale().toString(1.5), "1.5");
    EXPECT_EQ(QString::asprintf("%.1f", 2.5), "2.5");
    EXPECT_FALSE(model::project().ProjectOpen());
}

TEST(StartupFolders, ProgramFolderAndItsThreeSubFoldersAreMade)
{
    startup::SetProgramFolders();
    EXPECT_EQ(model::startup().ProgramFolder(), testkit::ProgramHome());
    EXPECT_EQ(model::startup().WorkspacesFolder(), model::startup().ProgramFolder() + "workspaces/");
    EXPECT_EQ(model::startup().SettingsFolder(), model::startup().ProgramFolder() + "settings/");
    EXPECT_EQ(model::startup().EvfGainFolder(), model::startup().ProgramFolder() + "EVFGain/");
    for (const QString& folder :
         {model::startup().WorkspacesFolder(), model::startup().SettingsFolder(), model::startup().EvfGainFolder()})
        EXPECT_TRUE(QFileInfo(folder).isDir()) << S(folder);
    startup::SetProgramFolders();  // existing folders are fine
    EXPECT_TRUE(QFileInfo(model::startup().EvfGainFolder()).isDir());
    // No fixture cleans up after this test, so the folders it set are reset here and do not reach
    // the next one.
    ResetProgramState();
}

TEST(StartupSteps, WindowsFollowTheCreationOrder)
{
    std::vector<qint32> steps;
    QStringList names;
    for (const startup::WindowStep& step : startup::WindowSteps()) {
        steps.push_back(step.step);
        names << step.name;
    }
    // The expected numbers are built in three parts: 1 to 19, then a run that begins with 201 and
    // leaves out 20 and 24, then 33 for the last seventeen windows. Together they give 48 entries,
    // the same as the list of names.
    std::vector<qint32> expected;
    for (qint32 s = 1; s <= 19; ++s)
        expected.push_back(s);
    for (qint32 s : {201, 21, 22, 23, 25, 26, 27, 28, 29, 30, 31, 32})
        expected.push_back(s);
    // A failure in any of these seventeen windows therefore reports the same number.
    expected.insert(expected.end(), 17, 33);
    EXPECT_EQ(steps, expected);
    // f_splash stands in the list twice: it is made at step 11 and shown at step 201. Comparing
    // whole lists makes an added, dropped or moved window fail here.
    EXPECT_EQ(names, (QStringList{"f_io",          "f_averager",    "f_grid",       "f_keyer",     "f_onionSets",
                                  "f_zoom",        "f_audioscope",  "f_filter",     "f_prjHistory", "f_delWS",
                                  "f_splash",      "f_openPrj",     "f_resizer",    "f_container", "f_dpSets",
                                  "f_MultiGrab",   "f_SeqEdit",     "f_ramPlayer",  "f_MarkerPrefs", "f_splash",
                                  "f_Storage",     "f_gate",        "f_New",        "f_AVIWrite",  "f_properties",
                                  "f_info",        "f_project",     "f_timeLapse",  "f_Sequence",  "f_camera",
                                  "f_xsheet",      "f_blank",       "f_xseq",       "f_exportFX",  "f_expFrames",
                                  "f_bigTC",       "f_histogram",   "f_waveForm",   "f_rotoWindow", "f_foldSet",
                                  "f_camRemote",   "Form_CamSelect", "f_windowMIX", "f_auxMonitor", "f_titler",
                                  "f_evfgain",     "f_simplePanel", "f_nikon"}));
}

using StartupRun = testkit::ProgramFixture;

TEST_F(StartupRun, EveryWindowIsMadeAndTheSplashShown)
{
    StartProgram();
    ASSERT_NE(Form1, nullptr);
    // Form1 and the error window are not among the window steps, so they are checked by
    // themselves.
    EXPECT_NE(f_appErr, nullptr);
    for (const startup::WindowStep& step : startup::WindowSteps()) {
        // This step shows the splash that an earlier one made, so there is no new window to look
        // at.
        if (step.step == startup::SplashStep)
            continue;
        // The pointer is fetched through the step when asked, so it shows the state after the
        // start, and after DestroyWindows further down it has to be null.
        QWidget* window = step.window();
        ASSERT_NE(window, nullptr) << step.name;
        // The object name has to equal the name in the step list, which ties each entry to the
        // window it stands for.
        EXPECT_EQ(S(window->objectName()), step.name);
        EXPECT_FALSE(window->isVisible() && window != f_splash && window != f_info) << step.name;
    }
    // The number of the last step stays readable after the start; whether the start is still going
    // on is told by the flag below.
    EXPECT_EQ(model::startup().StartupStep(), 33);
    EXPECT_FALSE(model::startup().StartupInProgress());
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_FALSE(f_splash->isVisible()) << "the main window's first show hides the splash";

    startup::DestroyWindows();
    EXPECT_EQ(Form1, nullptr);
    EXPECT_EQ(f_appErr, nullptr);
    for (const startup::WindowStep& step : startup::WindowSteps())
        EXPECT_EQ(step.window(), nullptr) << step.name;
}

TEST_F(StartupRun, AFailingStepStopsThereAndNamesItsNumber)
{
    // Step of the failure, the window made just before it, the window it did not make.
    struct Case {
        // The addresses of the global pointers are kept, not their values, because the pointers
        // are set only while StartProgram runs.
        qint32 step;
        QWidget** before;
        QWidget** notMade;
    };
    // The window before follows the list and not the number: step 25 comes after 23, so f_New is
    // the last one made, and 201 comes after 19, so it is f_MarkerPrefs. Step 1 has nothing before
    // it. Step 33 stops at the first of its windows, f_blank.
    const Case cases[] = {
        {1, nullptr, reinterpret_cast<QWidget**>(&f_io)},
        {11, reinterpret_cast<QWidget**>(&f_delWS), reinterpret_cast<QWidget**>(&f_splash)},
        {201, reinterpret_cast<QWidget**>(&f_MarkerPrefs), reinterpret_cast<QWidget**>(&f_Storage)},
        {25, reinterpret_cast<QWidget**>(&f_New), reinterpret_cast<QWidget**>(&f_AVIWrite)},
        {29, reinterpret_cast<QWidget**>(&f_project), reinterpret_cast<QWidget**>(&f_timeLapse)},
        {31, reinterpret_cast<QWidget**>(&f_Sequence), reinterpret_cast<QWidget**>(&f_camera)},
        {33, reinterpret_cast<QWidget**>(&f_xsheet), reinterpret_cast<QWidget**>(&f_blank)},
    };
    for (const Case& c : cases) {
        startup::SetFailStep(c.step);
        EXPECT_ANY_THROW(StartProgram()) << c.step;
        // The number is stored before the step does its work, so after the exception it names the
        // step that failed and not the last one that succeeded.
        EXPECT_EQ(model::startup().StartupStep(), c.step);
        EXPECT_EQ(S(startup::StartingErrorText2(model::startup().StartupStep())),
                  "Zoetrx starting error (2." + std::to_string(c.step) + ").");
        if (c.before) {
            EXPECT_NE(*c.before, nullptr) << c.step;
        }
        EXPECT_EQ(*c.notMade, nullptr) << c.step;
        // The window itself exists by now, since step 11 went through.
        if (c.step == startup::SplashStep) {
            EXPECT_FALSE(f_splash->isVisible()) << "failed before the splash showed";
        }
        // The windows made before the failure are still there after the exception. They have to be
        // destroyed and the state reset before the next case starts the program again.
        startup::DestroyWindows();
        EXPECT_EQ(Form1, nullptr);
        ResetProgramState();
    }
}

TEST_F(StartupRun, SplashIsShownOnTopBeforeTheStorageWindow)
{
    // Step 21 comes right after the one that shows the splash. Failing there freezes the start
    // while the splash is still up; a full start would end with it hidden by the main window.
    startup::SetFailStep(21);
    EXPECT_ANY_THROW(StartProgram());
    ASSERT_NE(f_splash, nullptr);
    EXPECT_TRUE(f_splash->isVisible());
    EXPECT_TRUE(f_splash->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(S(f_splash->l_ver->text()), "2025.07");
}

TEST_F(StartupRun, RemoteMenuRequestsAreAnsweredByTheGrabberInfoWindow)
{
    // A request can come before the windows exist, and later without a project; both are dropped
    // and the caller is told so.
    EXPECT_EQ(S(startup::AnswerExecMenu(0, 0)), "DROPPED") << "no window to take it yet";
    StartProgram();
    EXPECT_EQ(S(startup::AnswerExecMenu(0, 0)), "DROPPED") << "no project open";

    testkit::OpenProject();
    int clicks = 0;
    // The handler goes to whatever item stands first in the first menu: its object name gives the
    // menu id, so the test does not depend on which command that is.
    ASSERT_TRUE(Form1->SetMenuHandler(mainmenu::FindMenuId(Form1->MenuItemAt(0, 0)->objectName()).value(), [&clicks] { ++clicks; }));
    EXPECT_EQ(S(startup::AnswerExecMenu(0, 0)), "DONE");
    EXPECT_EQ(clicks, 1);
    // The menu is there but the position is not; the next line does the same with a negative menu
    // number. Both have to be refused before the numbers are used as an index.
    EXPECT_EQ(S(startup::AnswerExecMenu(0, 9999)), "NOITEM");
    EXPECT_EQ(S(startup::AnswerExecMenu(-1, 0)), "NOITEM");
}

// A request on the socket that arrives while a step runs (an open, a grab) is neither run nor answered in
// its middle; it runs, and is answered, once the step has ended.
TEST_F(StartupRun, ARemoteRequestArrivingInAStepIsAnsweredAfterIt)
{
    StartProgram();
    testkit::OpenProject();
    // The test makes a server of its own and lets ServeRemote attach the program's answers to it,
    // as a second process would find them.
    platform::SingleInstance server("Zoetrix", testkit::TestFolder());
    startup::ServeRemote(server);
    QList<bool> ranInStep;
    ASSERT_TRUE(Form1->SetMenuHandler(mainmenu::FindMenuId(Form1->MenuItemAt(0, 0)->objectName()).value(),
                                      [&ranInStep] { ranInStep << model::busy().StepRunning(); }));

    // The program counts as busy for as long as this object lives. Keeping it in an optional lets
    // the test end the step at a chosen moment with reset.
    auto step = std::make_optional<model::Busy::Step>();
    QLocalSocket client;
    client.connectToServer(server.serverPath());
    ASSERT_TRUE(client.waitForConnected(120000));
    client.write("EXECMENU 0 0\n");
    client.flush();
    // Waiting for the held connection proves that the request has arrived and was put aside.
    // Without it, the two checks below would pass simply because nothing had been received yet.
    ASSERT_TRUE(Until([&] { return server.heldConnections() == 1; }));
    EXPECT_TRUE(ranInStep.isEmpty()) << "nothing runs in the middle of the step";
    EXPECT_FALSE(client.canReadLine());

    step.reset();
    // Client and server share this thread, so the client waits for just a millisecond at a time
    // and leaves the rest to Until; one long wait here would keep the server from answering.
    ASSERT_TRUE(Until([&] {
        client.waitForReadyRead(1);
        return client.canReadLine();
    }));
    EXPECT_EQ(client.readLine(), "DONE\n");
    // The handler ran once and saw no step running, so the request was put off and not merely
    // answered late.
    EXPECT_EQ(ranInStep, QList<bool>{false});
    EXPECT_EQ(server.heldConnections(), 0);
}

TEST_F(StartupRun, SecondCopyBringsTheMinimisedMainWindowBack)
{
    StartProgram();
    // The window is really minimised first, and the assert makes sure of it, since otherwise there
    // would be nothing to bring back.
    Form1->showMinimized();
    ASSERT_TRUE(Form1->isMinimized());
    startup::BringMainWindowForward();
    EXPECT_FALSE(Form1->isMinimized());
    EXPECT_TRUE(Form1->isVisible());
}

}  // namespace
