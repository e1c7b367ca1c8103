/*
 * Tests the name dialog and the storage window against two fake drives and real folders under the
 * test folder. Mode 0 asks for a new project, 1 for a new folder, 3 for a copy into the container
 * and 4 for a workspace. A typical test sets the location, prepares the dialog in a mode, enters a
 * name and presses OK through the handlers, then compares the model, the disk and the questions
 * that were asked. The fixture keeps the global window pointers valid for the length of a test,
 * and questions are answered by replies registered beforehand.
 */
#include "project/name_window.h"

#include "app/forms.h"
#include "app/main_window.h"
#include "core/my_dialogs.h"
#include "core/project_place.h"
#include "core/talmo_str.h"
#include "core/text_file.h"
#include "model/open_project.h"
#include "model/program_state.h"
#include "model/session.h"
#include "model/startup.h"
#include "platform/drives.h"
#include "project/history_window.h"
#include "project/persistence_window.h"
#include "project/progress_window.h"
#include "project/storage_window.h"
#include "tests/support/fixtures.h"
#include "tests/support/open_project.h"
#include "tests/support/program_fixture.h"
#include "tests/support/test_env.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QFontMetrics>
#include <gtest/gtest.h>

#include <memory>

namespace {

using myDialogs::Responder;

using testkit::FakeDrives;
using testkit::VolumeAt;

QStringList Entries(const QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// The windows the dialog works with, as the program creates them.
class NameDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetProgramState();
        model::startup().SetProgramFolder(testkit::ProgramHome());
        model::startup().SetSettingsFolder(model::startup().ProgramFolder() + "settings/");
        model::startup().SetWorkspacesFolder(testkit::MakeFolder(model::startup().ProgramFolder() + "workspaces"));
        model::session().SetProjectsRoot("ZTXProjects/");
        model::startup().SetCurrentUser("Anna");
        volA = VolumeAt(testkit::TestFolder() + "volA", "small", 1000);
        volB = VolumeAt(testkit::TestFolder() + "volB", "big", 9000);
        drives.drives = {volA, volB};
        // The fake drives have to be in place before the storage window is built, because that
        // window already lists the drives and their free space when it is created.
        guard = std::make_unique<platform::ScopedFake<platform::Drives>>(drives);

        form = std::make_unique<TForm1>();
        Form1 = form.get();
        io = std::make_unique<Tf_io>();
        f_io = io.get();
        history = std::make_unique<Tf_prjHistory>();
        f_prjHistory = history.get();
        progress = std::make_unique<Tf_openPrj>();
        f_openPrj = progress.get();
        storage = std::make_unique<Tf_Storage>();
        f_Storage = storage.get();
        model::project().SetLocation(QString());
        // With this flag off the dialog works in the one folder that the location names; tests
        // that need the drive list to choose switch it on.
        AllDrivesListed = false;
    }
    // The globals are cleared while the windows still exist, since the members are destroyed only
    // after TearDown; no global is left pointing at a destroyed window.
    void TearDown() override
    {
        f_Storage = nullptr;
        f_openPrj = nullptr;
        f_prjHistory = nullptr;
        f_io = nullptr;
        Form1 = nullptr;
        ResetProgramState();
        model::project().SetLocation(QString());
        AllDrivesListed = false;
    }

    // Calls the show handler directly instead of opening the dialog. The mode has to be set first,
    // because the handler picks the texts and the drive from it.
    void Show(int mode)
    {
        dialog.Mode = mode;
        dialog.FormShow();
    }
    // Replaces the suggested name and runs the OK handler, which checks the name and does the work
    // of the current mode in the same call, so results can be compared at once.
    void Ok(const QString& typed)
    {
        dialog.e_project->setText(typed);
        dialog.Button1Click();
    }
    static QStringList AskedTexts() { return testkit::AskedTexts(); }

    // The order of the members matters: they are destroyed from the bottom up, so the dialog goes
    // first, then the windows, then the guard, and the fake drives it was given go last.
    FakeDrives drives;
    platform::Drive volA, volB;
    std::unique_ptr<platform::ScopedFake<platform::Drives>> guard;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<Tf_io> io;
    std::unique_ptr<Tf_prjHistory> history;
    std::unique_ptr<Tf_openPrj> progress;
    std::unique_ptr<Tf_Storage> storage;
    // Being a member, the dialog is built before SetUp runs, so it exists before the global
    // windows do; its drive list is filled when it is shown.
    Tf_New dialog;
};

}  // namespace

TEST_F(NameDialog, ShowSetsTheModeTextsAndPreselectsTheDriveWithMostSpace)
{
    AllDrivesListed = true;
    Show(0);
    EXPECT_EQ(dialog.windowTitle(), "New project name");
    EXPECT_EQ(dialog.l_title->text(), "Please enter name for new project.");
    EXPECT_EQ(dialog.l_label->text(), "Project name:");
    EXPECT_EQ(dialog.e_project->text(), "Untitled_Project");
    EXPECT_EQ(dialog.e_project->selectedText(), "Untitled_Project");
    // The label is shown in upper case, and the expected free space comes from the storage plan's
    // own row function, so the test does not depend on how sizes are formatted.
    EXPECT_EQ(Entries(dialog.cb_storage),
              (QStringList{volA.base + " [SMALL] (free:" + storage_plan::DriveRows({volA})[0].freeSpace + ")",
                           volB.base + " [BIG] (free:" + storage_plan::DriveRows({volB})[0].freeSpace + ")"}));
    EXPECT_TRUE(dialog.cb_storage->isEnabled());
    // The drive with 9000 free wins over the one with 1000, so row 1 is selected.
    EXPECT_EQ(dialog.cb_storage->currentIndex(), 1);
    EXPECT_EQ(dialog.BestDrive, 1);

    // Listing one folder: the list shows the drive that holds it and cannot be changed.
    AllDrivesListed = false;
    // This location lies on the smaller drive, so row 0 proves that the location and not the free
    // space decides here.
    model::project().SetLocation(volA.base + "ZTXProjects/sub/");
    Show(1);
    EXPECT_EQ(dialog.windowTitle(), "New folder name");
    EXPECT_EQ(dialog.e_project->text(), "New Folder");
    EXPECT_FALSE(dialog.cb_storage->isEnabled());
    EXPECT_EQ(dialog.cb_storage->currentIndex(), 0);

    struct Case {
        int mode;
        QString caption, driveText;
    };
    for (const Case& c : {Case{3, "Save a Copy to Container", "Current project drive"},
                          Case{4, "Save Workspace", "Application"}}) {
        AllDrivesListed = true;
        Show(c.mode);
        EXPECT_EQ(dialog.windowTitle(), c.caption);
        EXPECT_FALSE(dialog.cb_storage->isEnabled());
        // No row is selected in these modes; the text is only the placeholder, which is why the
        // current text is empty.
        EXPECT_EQ(dialog.cb_storage->currentText(), "");
        EXPECT_EQ(dialog.cb_storage->placeholderText(), c.driveText);
    }
}

TEST_F(NameDialog, TheDriveEntriesAreShownWhole)
{
    AllDrivesListed = true;
    dialog.Mode = 0;
    // The dialog is really shown here, because the widths are only final after layout.
    dialog.show();
    const QFontMetrics metrics(dialog.cb_storage->font());
    for (int row = 0; row < dialog.cb_storage->count(); ++row)
        EXPECT_GT(dialog.cb_storage->width(), metrics.horizontalAdvance(dialog.cb_storage->itemText(row)))
            << dialog.cb_storage->itemText(row).toStdString();
    dialog.Button2Click();
}

TEST_F(NameDialog, NewProjectGoesIntoTheProjectsRootOfTheChosenDrive)
{
    AllDrivesListed = true;
    // This value names no folder on either drive; with the drive list in charge it must leave no
    // trace in the new paths.
    model::project().SetLocation("-");
    Show(0);
    Ok("Clay/Walk");

    EXPECT_TRUE(AskedTexts().isEmpty()) << AskedTexts().join('|').toStdString();
    // The slash would split the name into two folders, so it becomes an underscore before the
    // paths are built.
    EXPECT_EQ(dialog.e_project->text(), "Clay_Walk");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const QString folder = volB.base + "ZTXProjects/Clay_Walk/";
    EXPECT_EQ(model::project().ProjectsLocation(), folder);
    EXPECT_EQ(model::project().ProjectFolder(), folder);
    EXPECT_EQ(model::project().ProjectName(), "Clay_Walk");
    EXPECT_EQ(model::project().ProjectFile(), folder + "Clay_Walk.kvo");
    EXPECT_TRUE(QFileInfo(model::project().ProjectFile()).isFile());
    EXPECT_EQ(f_openPrj->windowTitle(), "Creating project: Clay_Walk");
    EXPECT_EQ(f_openPrj->l_barinfo->text(), "Creating project: Clay_Walk");
    EXPECT_EQ(f_openPrj->l_info->text(), "Creating new project ...");

    // The accept routine ran between the two folders: [LAST] names the location of the drive.
    const QStringList ini = text_file::Read(model::startup().ProgramFolder() + "Zoetrix.ini").lines;
    const qsizetype last = ini.indexOf("[LAST]");
    ASSERT_GE(last, 0);
    // The entry joins location, project name and ending. No project has a name yet at this point,
    // so only ".kvo" follows the folder; once Film is committed, the storage test gets "Film.kvo"
    // there.
    EXPECT_EQ(ini.value(last + 1), volB.base + "ZTXProjects/.kvo");
    // The timer runs from the moment the window is built; a stopped timer shows that the accept
    // routine could write the settings.
    EXPECT_FALSE(f_Storage->t_storage->isActive());
}

TEST_F(NameDialog, NewFolderOnAnotherDriveCreatesOnlyTheFolder)
{
    AllDrivesListed = true;
    Show(1);
    dialog.cb_storage->setCurrentIndex(0);
    Ok("Shots");
    EXPECT_EQ(model::project().ProjectsLocation(), volA.base + "ZTXProjects/Shots/");
    EXPECT_TRUE(QFileInfo(model::project().ProjectsLocation()).isDir());
    EXPECT_TRUE(testkit::FilesIn(model::project().ProjectsLocation()).isEmpty());
    EXPECT_TRUE(model::project().ProjectFile().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(model::startup().ProgramFolder() + "Zoetrix.ini"))
        << "only a new project writes the settings";
}

TEST_F(NameDialog, ClashesAndEmptyNamesKeepTheDialogOpen)
{
    testkit::MakeFolder(volA.base + "ZTXProjects/Taken");
    model::project().SetLocation(volA.base + "ZTXProjects/");
    struct Case {
        int mode;
        QString typed, message;
    };
    // A name of blanks counts as empty, and the folder mode reports a clash in the same words as
    // the project mode.
    const Case cases[] = {
        {0, "Taken", "Project Taken already exists. Please enter other name."},
        {1, "Taken", "Project Taken already exists. Please enter other name."},
        {0, "   ", "No new name entered."},
        {4, "", "No new name entered."},
    };
    for (const Case& c : cases) {
        // Old questions and replies are dropped each round, so the list below holds just the one
        // message of this case.
        Responder().Clear();
        Responder().SetAnswer(c.message, myDialogs::mbOK);
        Show(c.mode);
        // The dialog keeps the result of an earlier run, so it is set to 0 first. 0 also means
        // rejected, which is why CloseAllowed is checked as well.
        dialog.setResult(0);
        Ok(c.typed);
        EXPECT_EQ(AskedTexts(), QStringList{c.message}) << c.mode << c.typed.toStdString();
        EXPECT_EQ(dialog.result(), 0) << "still open";
        EXPECT_FALSE(dialog.CloseAllowed);
        EXPECT_EQ(model::project().ProjectsLocation(), volA.base + "ZTXProjects/");
    }
}

TEST_F(NameDialog, AFailedCreationShowsItsErrorAndLeavesEverythingAsItWas)
{
    model::project().Commit({"/", "/old/", "Old", "/old/Old.kvo"});
    struct Case {
        QString location;
        QString message;
    };
    testkit::WriteFile(volA.base + "file", "a file where a folder would go");
    testkit::WriteFile(volA.base + "ZTXProjects/Film", "a file where the project folder would go");
    // In the first case a file stands in the path of the location itself, so that folder cannot be
    // made; in the second only the project folder Film is blocked. The two numbers in the messages
    // tell these steps apart.
    const Case cases[] = {
        {volA.base + "file/ZTXProjects/", "Error creating directory. (01)"},
        {volA.base + "ZTXProjects/", "Error creating directory. (02)"},
    };
    for (const Case& c : cases) {
        Responder().Clear();
        Responder().SetAnswer(c.message, myDialogs::mbOK);
        // Changes the location only; folder, name and file of the old project stay and must
        // survive the failure.
        model::project().SetLocation(c.location);
        Show(0);
        dialog.setResult(0);
        Ok("Film");
        EXPECT_EQ(AskedTexts(), QStringList{c.message});
        EXPECT_EQ(dialog.result(), 0);
        EXPECT_EQ(model::project().ProjectsLocation(), c.location);
        EXPECT_EQ(model::project().ProjectFile(), "/old/Old.kvo");
        EXPECT_FALSE(f_openPrj->isVisible());
    }
}

TEST_F(NameDialog, AProjectThatCannotBeCreatedIsUndone)
{
    model::project().Commit({"/", "/old/", "Old", "/old/Old.kvo"});
    model::project().SetLocation(testkit::MakeFolder(volA.base + "ZTXProjects"));
    Responder().SetAnswer("Error creating new project.", myDialogs::mbOK);
    Show(0);
    dialog.setResult(0);
    // Only the global is cleared; io still owns the window and frees it later. The folder Film is
    // made before the file fails, so there is already something to undo.
    f_io = nullptr;  // nothing can write the project file
    Ok("Film");
    EXPECT_EQ(AskedTexts(), QStringList{"Error creating new project."});
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_EQ(model::project().ProjectsLocation(), volA.base + "ZTXProjects/");
    EXPECT_FALSE(QFileInfo::exists(model::project().ProjectsLocation() + "Film")) << "the empty folder goes again";
    EXPECT_EQ(model::project().ProjectName(), "Old");
    EXPECT_EQ(model::project().ProjectFolder(), "/old/");
    EXPECT_EQ(model::project().ProjectFile(), "/old/Old.kvo");
    EXPECT_FALSE(f_openPrj->isVisible());
}

TEST_F(NameDialog, CancelPutsTheLocationBackAndLeavesNoName)
{
    AllDrivesListed = true;
    model::project().SetLocation(volA.base + "ZTXProjects/");
    Show(0);
    // The dialog remembers the location when it is shown, and cancel must bring back that one,
    // whatever has been set meanwhile.
    model::project().SetLocation("changed");
    dialog.Button2Click();
    EXPECT_EQ(model::project().ProjectsLocation(), volA.base + "ZTXProjects/");
    EXPECT_TRUE(dialog.e_project->text().isEmpty());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);

    dialog.Mode = 1;
    dialog.show();
    dialog.close();
    EXPECT_TRUE(dialog.isVisible()) << "closing is refused unless OK or Cancel allowed it";
    dialog.Button2Click();
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(NameDialog, WorkspaceNameAsksBeforeOverwriting)
{
    testkit::WriteFile(model::startup().WorkspacesFolder() + "Mine.aws", "[MAIN]\r\n");
    Responder().SetAnswer("Workspace already exists.  Overwrite?", myDialogs::mbNo);
    Show(4);
    dialog.setResult(0);
    Ok("Mine");
    // No keeps the dialog open with nothing added, so the name can be confirmed again below
    // without another Show.
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_TRUE(f_io->m_workspace.isEmpty());

    Responder().SetAnswer("Workspace already exists.  Overwrite?", myDialogs::mbYes);
    Ok("Mine");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The list started empty although the file was on disk, so the overwritten workspace is added
    // here; the next one goes behind it.
    EXPECT_EQ(f_io->m_workspace, QStringList{model::startup().WorkspacesFolder() + "Mine.aws"});
    EXPECT_TRUE(QFileInfo::exists(model::startup().ProgramFolder() + "Zoetrix.ini"));

    Show(4);
    Ok("New/One");
    EXPECT_EQ(f_io->m_workspace,
              (QStringList{model::startup().WorkspacesFolder() + "Mine.aws",
                           model::startup().WorkspacesFolder() + "New_One.aws"}));
    EXPECT_TRUE(Form1->MenuItem(mainmenu::id::Delete1)->isEnabled());
}

TEST_F(NameDialog, ContainerCopySavesTheProjectOnceUnderTheNewName)
{
    testkit::CommitProject(testkit::MakeFolder(testkit::TestFolder() + "Film"));
    ASSERT_TRUE(f_io->NewProject(project_place::OfFolder(model::project().ProjectFolder())));
    const QByteArray own = testkit::ReadFile(model::project().ProjectFile());

    Show(3);
    EXPECT_TRUE(dialog.e_project->text().endsWith("_Film"));
    // The typed ending is replaced, so "take one.txt" is stored as "take one.kvo". The open
    // project keeps its own file; only the copy has the new name.
    Ok("take one.txt");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(model::project().ProjectFile(), model::project().ProjectFolder() + "Film.kvo");
    EXPECT_EQ(testkit::FilesIn(model::project().ProjectFolder() + "container/user/"), QStringList{"take one.kvo"});
    EXPECT_EQ(testkit::ReadFile(model::project().ProjectFolder() + "container/user/take one.kvo"), own);

    // A reply needs only part of the message: this text also answers the longer question compared
    // below.
    Responder().SetAnswer("File take one already exists.", myDialogs::mbOK);
    Show(3);
    dialog.setResult(0);
    Ok("take one");
    EXPECT_EQ(AskedTexts(), QStringList{"File take one already exists. Please enter other name."});
    EXPECT_EQ(dialog.result(), 0);
}

TEST_F(NameDialog, FocusInTheNameDetachesTheMenuShortcuts)
{
    dialog.show();
    dialog.activateWindow();
    dialog.e_project->setFocus();
    QCoreApplication::processEvents();
    if (!dialog.e_project->hasFocus())
        GTEST_SKIP() << "no focus on this platform";
    EXPECT_TRUE(model::session().ShortcutsDetached());
    dialog.Button1->setFocus();
    QCoreApplication::processEvents();
    EXPECT_FALSE(model::session().ShortcutsDetached());
    dialog.Button2Click();
}

TEST_F(NameDialog, StorageAcceptWritesTheRootAndTheLastProject)
{
    model::project().SetLocation(volA.base + "ZTXProjects/");
    testkit::CommitProject(volA.base + "ZTXProjects/Film/");
    model::startup().SetCurrentUser("Bert");
    f_io->m_lastTen = {"/x/y.kvo"};
    ASSERT_TRUE(f_Storage->t_storage->isActive());
    f_Storage->Button1Click();
    EXPECT_FALSE(f_Storage->t_storage->isActive());
    EXPECT_TRUE(f_Storage->CloseAllowed);
    EXPECT_EQ(model::startup().CurrentUser(), "Default") << "first run";
    EXPECT_TRUE(f_io->m_lastTen.isEmpty());
    const QStringList ini = text_file::Read(model::startup().ProgramFolder() + "Zoetrix.ini").lines;
    EXPECT_EQ(ini.value(ini.indexOf("[PROJECTS]") + 1), "ZTXProjects/");
    EXPECT_EQ(ini.value(ini.indexOf("[LAST]") + 1), volA.base + "ZTXProjects/Film.kvo");

    // With a settings file it is read first; the user it names stays.
    testkit::CommitProject(volA.base + "ZTXProjects/Other/");
    f_Storage->Button1Click();
    // The line number of [LAST] in the first file is used again for the second one, so both must
    // have the same number of lines above it.
    EXPECT_EQ(text_file::Read(model::startup().ProgramFolder() + "Zoetrix.ini").lines.value(ini.indexOf("[LAST]") + 1),
              volA.base + "ZTXProjects/Other.kvo");
}

TEST_F(NameDialog, StorageAcceptThatCannotWriteLeavesTheTimerOn)
{
    // The folder does not exist, so the settings file cannot be written; the window must then stay
    // unaccepted, with its timer on and closing not allowed.
    model::startup().SetProgramFolder(testkit::TestFolder() + "no/such/folder/");
    auto fresh = std::make_unique<Tf_Storage>();
    fresh->Button1Click();
    EXPECT_TRUE(fresh->t_storage->isActive());
    EXPECT_FALSE(fresh->CloseAllowed);
}

TEST_F(NameDialog, StorageListsTheDrivesWithTheirFreeSpace)
{
    EXPECT_EQ(f_Storage->lv_drives.size(), 2);
    EXPECT_EQ(f_Storage->lv_drives[1].caption, volB.base + " [BIG]");
    EXPECT_EQ(f_Storage->l_prjFree->text(), talmo_str::SizeToText(10000));
    EXPECT_TRUE(model::project().ProjectsLocation().isEmpty());
}
