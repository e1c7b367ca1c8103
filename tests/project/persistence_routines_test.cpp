/*
 * Exercises the ways Tf_io carries program state to and from disk: the program ini, user folders,
 * workspace layouts, shortcut tables, project record lines and the camera file beside a project. A
 * test typically sets the shared model objects, calls Tf_io, then compares the model, the lists
 * held by Tf_io and the text on disk. The fixture gives tests their folders under a test home and
 * resets the process-wide state before and after them. Message boxes are answered in advance
 * through the dialog responder, and the boxes it recorded are counted afterwards.
 */
#include "model/folders.h"
#include "project/persistence_window.h"

#include "app/forms.h"
#include "model/capture_setup.h"
#include "model/capture_streams.h"
#include "model/display.h"
#include "model/open_project.h"
#include "model/program_state.h"
#include "model/session.h"
#include "model/startup.h"
#include "playback/magnifier_window.h"
#include "app/main_window.h"
#include "core/dialog_responder.h"
#include "core/text_file.h"
#include "project/program_settings.h"
#include "project/settings_window.h"
#include "tests/support/fixtures.h"
#include "tests/support/open_project.h"
#include "tests/support/test_env.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Comparing as std::string lets a failed expectation print readable text.
std::string S(const QString& text) { return text.toStdString(); }

class PersistenceRoutines : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset comes before the setup, so that it cannot undo the folders and the user chosen
        // below.
        ResetProgramState();
        model::startup().SetProgramFolder(testkit::ProgramHome());
        // Paths are joined by plain concatenation here and in the tests, so the program folder
        // must end in a slash and these two must as well.
        model::startup().SetSettingsFolder(model::startup().ProgramFolder() + "settings/");
        model::startup().SetWorkspacesFolder(model::startup().ProgramFolder() + "workspaces/");
        QDir().mkpath(model::startup().SettingsFolder());
        QDir().mkpath(model::startup().WorkspacesFolder());
        model::startup().SetCurrentUser("Default");
        myDialogs::Responder().Clear();
    }
    void TearDown() override
    {
        // Form1 may still point at a form that was local to the test body and is destroyed by now.
        // It is cleared before the reset, also when a failed ASSERT left the test early.
        Form1 = nullptr;
        myDialogs::Responder().Clear();
        ResetProgramState();
    }
    QString iniFile() const { return model::startup().ProgramFolder() + "Zoetrix.ini"; }
};

TEST_F(PersistenceRoutines, ProgramSettingsRoundTripThroughTheProgramFolder)
{
    TForm1 form;
    // The menu's check marks are part of what is saved, and Tf_io is handed no form, so the global
    // pointer has to be set before the save.
    Form1 = &form;
    model::session().SetProjectsRoot("Films/");
    model::session().SetLowRamWarning(64);
    model::session().SetLowDiskWarning(500);
    model::startup().SetCurrentUser("Anna");
    form.MenuItem(mainmenu::id::AutoHalfmix1)->setChecked(true);
    Tf_io saved;
    saved.m_projects = {"Films/"};
    saved.m_last = {"/home/anna/Films/Walk/Walk.kvo"};
    saved.m_lastTen = {"/home/anna/Films/Run/Run.kvo", "/home/anna/Films/Walk/Walk.kvo"};
    // Filled only to show later that a read does not bring this list back.
    saved.m_workspace = {model::startup().WorkspacesFolder() + "Wide.aws"};
    ASSERT_TRUE(saved.SaveProgramIni());

    EXPECT_TRUE(QFileInfo(iniFile()).isFile());
    // After a save m_iniAll holds the very lines that went into the file.
    EXPECT_EQ(text_file::Read(iniFile()).lines, saved.m_iniAll);
    // Saving also points the shortcuts file at the current user's folder: "Anna" gives
    // settings/Anna/Shortcuts.ini.
    EXPECT_EQ(S(model::startup().ShortcutsFile()), S(model::startup().SettingsFolder() + "Anna/Shortcuts.ini"));

    // Everything changed after the save comes back from the file; the workspace list is rebuilt elsewhere.
    model::session().SetProjectsRoot(QString());
    // These values differ from the saved 64 and 500, so a read that skipped a key would leave 40
    // behind and fail.
    model::session().SetLowRamWarning(40);
    model::session().SetLowDiskWarning(40);
    model::startup().SetCurrentUser("Default");
    model::startup().SetShortcutsFile(QString());
    form.MenuItem(mainmenu::id::AutoHalfmix1)->setChecked(false);
    // A second Tf_io starts without the lists of the first, so m_last and m_lastTen can only come
    // from the file.
    Tf_io read;
    ASSERT_TRUE(read.ReadProgramIni());
    EXPECT_EQ(S(model::session().ProjectsRoot()), "Films/");
    EXPECT_EQ(model::session().LowRamWarning(), 64);
    EXPECT_EQ(model::session().LowDiskWarning(), 500);
    EXPECT_EQ(S(model::startup().CurrentUser()), "Anna");
    EXPECT_TRUE(form.MenuItem(mainmenu::id::AutoHalfmix1)->isChecked());
    EXPECT_EQ(read.m_last, saved.m_last);
    EXPECT_EQ(read.m_lastTen, saved.m_lastTen);
    EXPECT_TRUE(read.m_workspace.isEmpty());
    EXPECT_EQ(S(model::startup().ShortcutsFile()), S(model::startup().SettingsFolder() + "Anna/Shortcuts.ini"));
    EXPECT_TRUE(myDialogs::Responder().AskedBoxes().isEmpty());
}

// A port the user configured survives every save that comes before the project's own read of it
// (the chooser's user switch, the storage window), and a setting made by the user is what is written.
TEST_F(PersistenceRoutines, SavesKeepTheStoredSerialPortUntilTheUserSetsAnother)
{
    program_settings::SerialPortSettings configured;
    configured.Port = "/dev/ttyUSB0";
    configured.BaudRate = 9600;
    configured.DataBits = 7;
    configured.Parity = 2;
    ASSERT_TRUE(program_settings::SaveSerialSettings(configured).ok);

    // One way to reach a save without the user having set a port; the name labels a failure
    // through SCOPED_TRACE.
    struct Road {
        const char* name;
        std::function<void(Tf_io&)> run;
    };
    // A failed ASSERT inside these lambdas returns from the lambda only, so the loop still goes on
    // to its own checks.
    const Road roads[] = {
        {"a save before anything was read", [](Tf_io& io) { ASSERT_TRUE(io.SaveProgramIni()); }},
        {"the user switch of the chooser", [](Tf_io& io) { io.SwitchUser("Anna"); }},
        {"a read then a save", [](Tf_io& io) {
             ASSERT_TRUE(io.SaveProgramIni());
             ASSERT_TRUE(io.ReadProgramIni());
             ASSERT_TRUE(io.SaveProgramIni());
         }},
    };
    // The roads share one ini file and run in order. A road that overwrote the port would
    // therefore also spoil the ones after it, and the trace of the first failure names the
    // culprit.
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        Tf_io io;
        road.run(io);
        EXPECT_EQ(program_settings::LoadSerialSettings({}), configured);
        // The stored port is also taken into the object, although no road assigned SerialSettings.
        EXPECT_EQ(io.SerialSettings, configured);
    }

    Tf_io io;
    program_settings::SerialPortSettings chosen = configured;
    chosen.Port = "/dev/ttyACM1";
    io.SerialSettings = chosen;
    // With this flag set the save writes the object's own port. In the roads above it was not set
    // by the test, and the stored port was kept.
    io.SerialSettingsKnown = true;
    ASSERT_TRUE(io.SaveProgramIni());
    EXPECT_EQ(program_settings::LoadSerialSettings({}), chosen);
}

TEST_F(PersistenceRoutines, UpdateCheckOptionIsTheSettingsWindowsBox)
{
    Tf_properties properties;
    // The option has no other holder in this test: save and read reach the check box through this
    // global.
    f_properties = &properties;
    properties.PublishOptions();
    EXPECT_TRUE(properties.cb_checkUpdate->isChecked()) << "on by default";
    properties.cb_checkUpdate->setChecked(false);
    Tf_io io;
    ASSERT_TRUE(io.SaveProgramIni());
    // Joining with a line feed makes the check strict: check=0 must stand directly below the
    // [UPDATE] header.
    EXPECT_TRUE(io.m_iniAll.join('\n').contains("[UPDATE]\ncheck=0"));
    // Set to the opposite of the saved value, so that only the read can clear it again.
    properties.cb_checkUpdate->setChecked(true);
    ASSERT_TRUE(io.ReadProgramIni());
    EXPECT_FALSE(properties.cb_checkUpdate->isChecked());
    // The window is local to this test and TearDown itself nulls only Form1, so the pointer is
    // cleared before the window goes out of scope.
    f_properties = nullptr;
}

TEST_F(PersistenceRoutines, MissingProgramSettingsFileIsReportedAndChangesNothing)
{
    model::session().SetProjectsRoot("/media/films/");
    // The message is built from the projects root, so the root has to be set first for the
    // prepared answer to match the box.
    const QString message = program_settings::MissingFileMessage(model::session().ProjectsRoot());
    myDialogs::Responder().SetAnswer(message, myDialogs::mbOK);
    Tf_io io;
    io.m_lastTen = {"/a/a.kvo"};
    EXPECT_FALSE(io.ReadProgramIni());
    ASSERT_EQ(myDialogs::Responder().AskedBoxes().size(), 1);
    EXPECT_EQ(S(myDialogs::Responder().AskedBoxes()[0].text), S(message));
    // A failed read leaves the lists as they were, and it does not create the missing file either.
    EXPECT_EQ(io.m_lastTen, QStringList{"/a/a.kvo"});
    EXPECT_FALSE(QFileInfo::exists(iniFile()));
}

// A settings file that cannot hold the settings is never read as empty settings without a word: it is
// kept aside and the user told. A link to a real settings file is read through.
TEST_F(PersistenceRoutines, ASettingsFileThatCannotBeTheSettingsIsKeptAsideAndReported)
{
    Tf_io saved;
    saved.m_last = {"/home/anna/Films/Walk/Walk.kvo"};
    ASSERT_TRUE(saved.SaveProgramIni());
    // The valid bytes are copied to real.ini, which serves as the target of the link in the last
    // case.
    const QByteArray whole = testkit::ReadFile(iniFile());
    const QString real = model::startup().ProgramFolder() + "real.ini";
    testkit::WriteFile(real, whole);

    // Each case puts something at the ini path; the read flag says whether ReadProgramIni should
    // succeed with it.
    const struct {
        const char* what;
        std::function<void()> make;
        bool read;
    } cases[] = {
        {"one byte", [&] { testkit::WriteFile(iniFile(), "["); }, false},
        {"empty", [&] { testkit::WriteFile(iniFile(), ""); }, false},
        {"a folder", [&] { QDir().mkpath(iniFile()); }, false},
        {"a link to nothing", [&] { QFile::link(model::startup().ProgramFolder() + "gone.ini", iniFile()); }, false},
        {"a link to the settings", [&] { QFile::link(real, iniFile()); }, true},
    };
    myDialogs::Responder().SetAnswer("The program settings file", myDialogs::mbOK);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case may have left a file, a folder or a link at either path, so both kinds
        // of removal are tried on both. QFile::remove takes away a link itself and not its target.
        QDir(iniFile()).removeRecursively();
        QFile::remove(iniFile());
        QDir(program_settings::KeptBadFile(iniFile())).removeRecursively();
        QFile::remove(program_settings::KeptBadFile(iniFile()));
        c.make();
        // Clearing restarts the count of boxes for this case; the answer is then registered again.
        // Its key is only a part of the box text, which also names the kept file.
        myDialogs::Responder().Clear();
        myDialogs::Responder().SetAnswer("The program settings file", myDialogs::mbOK);
        Tf_io io;
        EXPECT_EQ(bool(io.ReadProgramIni()), c.read);
        if (c.read) {
            EXPECT_EQ(io.m_last, saved.m_last);
            EXPECT_TRUE(myDialogs::Responder().AskedBoxes().isEmpty());
        } else {
            ASSERT_EQ(myDialogs::Responder().AskedBoxes().size(), 1);
            EXPECT_TRUE(myDialogs::Responder().AskedBoxes().front().text.contains("is kept as " +
                                                                                  program_settings::KeptBadFile(iniFile())));
            // exists() follows links and is false for one that leads nowhere, so isSymLink() is
            // needed to notice such a link left in place.
            EXPECT_FALSE(QFileInfo::exists(iniFile()) || QFileInfo(iniFile()).isSymLink());
        }
    }
}

TEST_F(PersistenceRoutines, RecentProjectSavesOnlyWhenTheListChanges)
{
    Tf_io io;
    // The path is cleaned before it is stored: "/films/walk/../walk/Walk.kvo" becomes
    // "/films/walk/Walk.kvo". The project file itself need not exist.
    io.AddToLastTen("/films/walk/../walk/Walk.kvo");
    ASSERT_TRUE(QFileInfo::exists(iniFile()));
    EXPECT_EQ(io.m_lastTen, QStringList{"/films/walk/Walk.kvo"});

    // With the ini deleted, a save would show itself by creating the file again.
    QFile::remove(iniFile());
    io.AddToLastTen("/films/walk/Walk.kvo");
    EXPECT_FALSE(QFileInfo::exists(iniFile()));
    EXPECT_EQ(io.m_lastTen.size(), 1);
}

TEST_F(PersistenceRoutines, WorkspaceSaveAndLoadThroughTheUserFolder)
{
    model::startup().SetCurrentUser("Anna");
    ASSERT_TRUE(users::EnsureUserFolder(model::startup().SettingsFolder(), model::startup().CurrentUser()));
    const QString file = users::WorkspaceFileOf(model::startup().SettingsFolder(), model::startup().CurrentUser());
    EXPECT_EQ(S(file), S(model::startup().SettingsFolder() + "Anna/Workspace.aws"));

    QWidget zoom;
    // Nothing hands this widget to Tf_io; the object name is what ties it to its section in the
    // layout.
    zoom.setObjectName("f_zoom");
    zoom.setGeometry(120, 80, 300, 200);
    zoom.show();
    model::display().SetBigTCVisOption(2);
    Tf_io io;
    ASSERT_TRUE(io.SaveWorkspace(file, file));

    ini_file::IniFile ini;
    ASSERT_TRUE(ini.load(file));
    const workspace_file::WorkspaceRead written = workspace_file::ReadWorkspaceKeys(ini);
    EXPECT_TRUE(written.keys.zoomVisible);
    // No histogram window exists in this test, and a missing window is written as not visible.
    EXPECT_FALSE(written.keys.histogramVisible);
    EXPECT_EQ(written.keys.visopt, 2);
    const workspace_file::Placement placement =
        workspace_file::ReadPlacement(ini, workspace_file::Sections()[9], {});
    EXPECT_EQ(placement.Width, zoom.frameGeometry().width());

    // Visibility, size and display option are all moved away from the saved state, so each has to
    // be restored by the load.
    zoom.hide();
    zoom.resize(50, 50);
    model::display().SetBigTCVisOption(0);
    ASSERT_TRUE(io.LoadWorkspace(file));
    EXPECT_TRUE(zoom.isVisible());
    // The file holds the frame's size, yet the inner width returns to the original 300, so the
    // load has to take the window borders into account.
    EXPECT_EQ(zoom.geometry().width(), 300);
    EXPECT_EQ(zoom.frameGeometry().topLeft(), QPoint(placement.Left, placement.Top));
    EXPECT_EQ(model::display().BigTCVisOption(), 2);

    // No layout yet: the defaults; a file that cannot be read changes nothing.
    ASSERT_TRUE(io.LoadWorkspace(model::startup().SettingsFolder() + "Nobody/Workspace.aws"));
    EXPECT_FALSE(zoom.isVisible());
    EXPECT_EQ(model::display().BigTCVisOption(), 0);
    EXPECT_EQ(model::startup().MaximizeMainOnOpen(), 1);
    // Shown again first, because applying the defaults by mistake would hide it. The settings
    // folder then serves as a path that exists but cannot be read as a file.
    zoom.show();
    EXPECT_FALSE(io.LoadWorkspace(model::startup().SettingsFolder()));
    EXPECT_TRUE(zoom.isVisible());
}

TEST_F(PersistenceRoutines, SwitchedUserFolderStaysInsideTheSettingsFolder)
{
    // Slashes in a user name become underscores, so "../../outside" turns into the single folder
    // name ".._.._outside". An empty name falls back to Default.
    const struct {
        const char* name;
        const char* folder;
    } cases[] = {
        {"Anna", "Anna"},
        {"../../outside", ".._.._outside"},
        {"", "Default"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tf_io io;
        io.SwitchUser(c.name);
        const QString folder = model::startup().SettingsFolder() + c.folder;
        // canonicalPath() gives the resolved parent of the user folder, and the other side
        // resolves the settings folder itself. They are equal only when the user folder lies
        // directly inside it.
        EXPECT_EQ(S(QFileInfo(folder).canonicalPath()),
                  S(QFileInfo(model::startup().SettingsFolder() + ".").canonicalFilePath()));
        EXPECT_TRUE(QFileInfo(folder).isDir());
        EXPECT_EQ(S(model::startup().ShortcutsFile()), S(folder + "/Shortcuts.ini"));
        // Nothing else in this test writes the ini, so switching the user must save it.
        EXPECT_TRUE(QFileInfo::exists(iniFile()));
    }
    // Unchanged, the name would climb from settings/ past the program folder and end beside it;
    // the next check covers a climb of one level.
    EXPECT_FALSE(QFileInfo::exists(model::startup().ProgramFolder() + "../outside"));
    EXPECT_FALSE(QFileInfo::exists(model::startup().ProgramFolder() + "outside"));
}

TEST_F(PersistenceRoutines, UsersAreListedAddedAndChosen)
{
    Tf_io io;
    ASSERT_TRUE(io.AddUser("Zoe"));
    ASSERT_TRUE(io.AddUser("anna"));
    // Adding an existing user succeeds again, and the lists below show the name once.
    ASSERT_TRUE(io.AddUser("anna"));
    // A folder that differs from Default only in case gets no entry of its own.
    QDir().mkpath(model::startup().SettingsFolder() + "DEFAULT");
    model::startup().SetCurrentUser("Zoe");
    io.FillUserLists();
    // The order ignores case: a plain character comparison would put "Zoe" before "anna".
    EXPECT_EQ(io.lb_Users, (QStringList{"anna", "Zoe"}));
    EXPECT_EQ(io.cb_users.items, (QStringList{"Default", "anna", "Zoe"}));
    // The selection is an index into the items: Default is 0, anna 1 and the current user Zoe 2.
    EXPECT_EQ(io.cb_users.selected, 2);
}

TEST_F(PersistenceRoutines, NamedWorkspacesFillTheMenuAndLoadOnClick)
{
    TForm1 form;
    Form1 = &form;
    testkit::WriteFile(model::startup().WorkspacesFolder() + "Wide.aws",
                       "[MAIN]\r\nmaximized=0\r\n[BIGTC]\r\nvisopt=3\r\n");
    // The default layout lies in the same folder but must stay out of the list of named ones.
    testkit::WriteFile(model::startup().WorkspacesFolder() + "default_workspace.aws", "[MAIN]\r\n");
    Tf_io io;
    io.ListWorkspaces();
    EXPECT_EQ(io.m_workspace, QStringList{model::startup().WorkspacesFolder() + "Wide.aws"});
    EXPECT_TRUE(model::startup().WorkspaceListLoaded());
    EXPECT_TRUE(form.MenuItem(mainmenu::id::Delete1)->isEnabled());

    // The menu entry is looked up by the file name without its folder and extension.
    TMenuItem* item = nullptr;
    for (TMenuItem* entry : form.MenuItem(mainmenu::id::Workspace1)->items())
        if (entry->text() == "Wide")
            item = entry;
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(form.MenuItem(mainmenu::id::Workspace1)->items().at(2), item);  // after the built-in layouts
    // The click alone loads the layout: visopt=3 and maximized=0 in the file arrive in the model
    // as 3 and 0.
    item->click();
    EXPECT_EQ(model::display().BigTCVisOption(), 3);
    EXPECT_EQ(model::startup().MaximizeMainOnOpen(), 0);

    // Listed once per run; a new file joins through AddWorkspaceFile only.
    io.ListWorkspaces();
    EXPECT_EQ(io.m_workspace.size(), 1);
    // Wide.aws is already listed and is not added twice. Tall.aws is added although no such file
    // was written, which takes the count from 1 to 2.
    io.AddWorkspaceFile(model::startup().WorkspacesFolder() + "Wide.aws");
    io.AddWorkspaceFile(model::startup().WorkspacesFolder() + "Tall.aws");
    EXPECT_EQ(io.m_workspace.size(), 2);
}

TEST_F(PersistenceRoutines, ShortcutTableRoundTripKeepsEmptyRows)
{
    const QString file = model::startup().SettingsFolder() + "Shortcuts.ini";
    const std::vector<shortcut_file::ShortcutRow> rows = {
        {"Grab frame", {"Space", "G", "g", "C", "Capture"}},
        {"", {"", "", "", "", ""}},
    };
    Tf_io io;
    ASSERT_TRUE(io.SaveListView(rows, file));
    // A line holds the name and the fields, with a bar after each. The fourth field, "C", is not
    // written, yet the loaded rows must equal the originals. The empty row shrinks to one bar
    // instead of being dropped, so the rows after it would keep their places.
    EXPECT_EQ(text_file::Read(file).lines, (QStringList{"Grab frame|Space|G|g|Capture|", "|"}));
    // The stale row shows that a load replaces the table and does not append to it.
    std::vector<shortcut_file::ShortcutRow> loaded = {{"stale", {}}};
    ASSERT_TRUE(io.LoadListView(loaded, file));
    EXPECT_EQ(loaded, rows);
    // A failed load empties the table too, so a caller cannot count on its earlier rows.
    EXPECT_FALSE(io.LoadListView(loaded, model::startup().SettingsFolder() + "none.ini"));
    EXPECT_TRUE(loaded.empty());
}

TEST_F(PersistenceRoutines, RecordLinesAreWrittenToTheProjectFileAndRemovedIntoUndoLines)
{
    // Record lines go into the file of the open project, so a project has to be committed first.
    testkit::CommitProject(testkit::MakeFolder(testkit::TestFolder() + "/Walk"));
    Tf_io io;
    io.AddSequenceLine("/p/a_seq/a0001.jpg", "a", 1, 10, 90, 1, 2);
    TBackground sky;
    sky.name = "sky";
    sky.path = "/p/sky.png";
    sky.width = 640;
    sky.height = 480;
    sky.number = 4;
    io.AddBackgroundLine(sky, 4);
    // The number is written before the name, and the last argument, 2, is not copied into the
    // line, whose last field is 0.
    EXPECT_EQ(io.m_sequences, QStringList{"/p/a_seq/a0001.jpg|1|a|10|90|1|0|"});
    // The project file is read straight after the two calls: adding a line writes it without a
    // separate save.
    QStringList lines = text_file::Read(model::project().ProjectFile()).lines;
    EXPECT_TRUE(lines.contains(io.m_sequences[0]));
    EXPECT_TRUE(lines.contains(io.m_backgrounds[0]));

    // Zero means the rename succeeded. The expected line is formatted from sky after the call, so
    // the object and the file have to agree.
    EXPECT_EQ(io.RenameBackground(sky, "clouds"), 0);
    EXPECT_TRUE(
        text_file::Read(model::project().ProjectFile()).lines.contains(project_records::FormatBackgroundLine(sky, 4)));

    // The record is found by its path, and the removed line is returned behind its section tag for
    // undo. An unknown path gives an empty string, as the last check shows.
    const QString undo = io.RemoveBackground("/p/sky.png");
    EXPECT_EQ(S(undo), S("[BACKGROUND]=" + project_records::FormatBackgroundLine(sky, 4)));
    EXPECT_TRUE(io.m_backgrounds.isEmpty());
    lines = text_file::Read(model::project().ProjectFile()).lines;
    EXPECT_FALSE(lines.contains(project_records::FormatBackgroundLine(sky, 4)));
    EXPECT_TRUE(io.RemoveBackground("/p/none.png").isEmpty());
}

// With no project open the side files have no project file to stand beside: none is written, least of all
// into the folder the program runs in.
TEST_F(PersistenceRoutines, WithoutAProjectNoSideFileIsWritten)
{
    model::project().Reset();
    const QString running = testkit::MakeFolder(testkit::TestFolder() + "running");
    const QString before = QDir::currentPath();
    // A file written under a relative path would land in this empty folder, where the listing
    // below finds it.
    ASSERT_TRUE(QDir::setCurrent(running));
    Tf_io io;
    io.cb_camF = {2, -1, 0, 1};
    // Having no project is not an error: the save reports success and writes nothing.
    EXPECT_TRUE(io.SaveCameraFunctions());
    EXPECT_TRUE(io.SaveProjectExposures());
    // The working directory belongs to the whole process, so it is restored before the check.
    QDir::setCurrent(before);
    // Hidden entries are listed as well, because a name made of an empty project name and a
    // suffix, such as ".cam", would start with a dot.
    EXPECT_TRUE(QDir(running).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty())
        << QDir(running).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join(" ").toStdString();
}

TEST_F(PersistenceRoutines, CameraFunctionsBesideTheProjectFile)
{
    testkit::CommitProject(testkit::MakeFolder(testkit::TestFolder() + "/Walk"));
    model::streams().SetFolderStreamCount(3);
    Tf_io io;
    io.LoadCameraFunctions();
    // Loading without a file still sets the count, to 255.
    EXPECT_EQ(model::captureSetup().MappedCameraCount(), 255);  // no file yet

    io.cb_camF = {2, -1, 0, 1};
    ASSERT_TRUE(io.SaveCameraFunctions());
    // Saving updates the count by itself, from 255 to 3, with no load in between.
    EXPECT_EQ(model::captureSetup().MappedCameraCount(), 3);
    // The file takes the project's name and holds one value per line in array order, including -1.
    EXPECT_EQ(text_file::Read(model::project().ProjectFolder() + "Walk.cam").lines, (QStringList{"2", "-1", "0", "1"}));

    // Overwritten so that the values checked next can only come from the file.
    io.cb_camF = {-1, -1, -1, -1};
    io.LoadCameraFunctions();
    EXPECT_EQ(io.cb_camF, (std::array<qint32, 4>{2, -1, 0, 1}));
    EXPECT_EQ(model::captureSetup().MappedCameraCount(), 3);
}

TEST_F(PersistenceRoutines, LayerChoicesOfTheCurrentSequence)
{
    const QString empty = testkit::MakeFolder(testkit::TestFolder() + "/a_seq");
    const QString layered = testkit::MakeFolder(testkit::TestFolder() + "/b_seq");
    // The subfolder becomes a layer choice of its own, listed after the two fixed entries.
    QDir().mkpath(layered + "left");
    const struct {
        QString folder;
        QStringList expected;
    } cases[] = {
        {empty, {"No HDRI layers"}},
        {layered, {"all layers", "Correct (Left)", "left"}},
    };
    Tf_io io;
    for (const auto& c : cases) {
        SCOPED_TRACE(S(c.folder));
        // ListHdriLayers takes the folder from the model and not as an argument, so it has to be
        // set before the call.
        model::folders().SetCurrentSequenceFolder(c.folder);
        // The stale entry must vanish: the list is replaced, also when the folder has no layers.
        QStringList list = {"stale"};
        io.ListHdriLayers(list);
        EXPECT_EQ(list, c.expected);
    }
}

}  // namespace
