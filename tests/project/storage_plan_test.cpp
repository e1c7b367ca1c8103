/*
 * Checks the planning behind storage choices: drive rows and their captions, the texts of the name
 * dialog, paths built from typed names, the folder of a new project, and the removal of saved
 * workspaces. The drive, dialog and path tests compare returned values only, while the folder and
 * workspace tests work on real files below the test folder. Typed text is reduced to one path
 * component before it is joined to a folder. Creating a project folder goes in fixed steps,
 * location first, then a callback, then the folder itself, and the reported step tells how far it
 * came.
 */
#include "core/talmo_str.h"
#include "project/storage_plan.h"
#include "tests/support/fixtures.h"
#include "tests/support/test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// The root and base paths are set to the same value, and every drive gets the same total size, so
// rows differ only in what a test passes in.
platform::Drive MakeDrive(const QString& base, const QString& label, qint64 freeBytes, bool removable = false,
                          bool network = false)
{
    platform::Drive d;
    d.rootPath = d.base = base;
    d.label = label;
    // The LL on the first factor makes the whole product 64-bit. The result is 4,398,046,511,104,
    // which would overflow in plain int arithmetic.
    d.totalBytes = 4LL * 1024 * 1024 * 1024 * 1024;
    d.freeBytes = freeBytes;
    d.removable = removable;
    d.network = network;
    return d;
}

}  // namespace

TEST(StorageDrives, RowsCaptionTheBaseLabelAndKindWithTheirSpace)
{
    const QList<storage_plan::DriveRow> rows = storage_plan::DriveRows({
        MakeDrive("/home/u/", "", 5'000'000'000LL),
        MakeDrive("/media/u/STICK/", "Stick", 7'000'000'000LL, true),
        MakeDrive("/mnt/nas/", "share", 7'000'000'000LL, false, true),
    });
    // Stops the test when a row is missing, because the lines below index up to rows[2].
    ASSERT_EQ(rows.size(), 3);
    // An empty label still leaves its brackets, and a drive that is neither removable nor on a
    // network gets no kind word.
    EXPECT_EQ(rows[0].caption, "/home/u/ []");
    // The label is upper-cased, "Stick" to "STICK", and the two spaces on each side of the kind
    // word belong to the caption.
    EXPECT_EQ(rows[1].caption, "/media/u/STICK/ [STICK]  REMOVABLE  ");
    EXPECT_EQ(rows[2].caption, "/mnt/nas/ [SHARE]  NETWORK  ");
    EXPECT_EQ(rows[1].capacity, talmo_str::SizeToText(rows[1].drive.totalBytes));
    EXPECT_EQ(rows[1].freeSpace, talmo_str::SizeToText(7'000'000'000LL));
    EXPECT_EQ(storage_plan::StorageEntry(rows[1]), rows[1].caption + " (free:" + rows[1].freeSpace + ")");
    EXPECT_EQ(storage_plan::TotalFree(rows), 19'000'000'000LL) << "beyond 32 bits";
    // Rows 1 and 2 both have 7,000,000,000 bytes free, so a search that moved on to an equal value
    // would answer 2.
    EXPECT_EQ(storage_plan::MostFreeRow(rows), 1) << "the first of the equal ones";
    // With no rows there is no valid index, so a caller has to check for -1 before indexing.
    EXPECT_EQ(storage_plan::MostFreeRow({}), -1);
}

TEST(StorageNameDialog, EachModeHasItsTexts)
{
    // A fixed time keeps the expected names constant. It appears only in the default name of mode
    // 3.
    const QDateTime now(QDate(2025, 7, 6), QTime(9, 30, 15));
    struct Case {
        int mode;
        storage_plan::NameDialogLook look;
    };
    // Mode 3 builds its default name from the time and the film name: 09:30:15 and "My/Film?"
    // become "2025-07-06 09_30_15_My_Film_", with the slash and the question mark each turned into
    // an underscore. Modes 3 and 4 disable the drive choice and show a fixed text in its place.
    const Case cases[] = {
        {0, {"New project name", "Please enter name for new project.", "Project name:", "Untitled_Project", true, ""}},
        {1, {"New folder name", "Please enter name for new folder.", "Folder name:", "New Folder", true, ""}},
        {3, {"Save a Copy to Container", "Please enter name for new file.", "File name:",
             "2025-07-06 09_30_15_My_Film_", false, "Current project drive"}},
        {4, {"Save Workspace", "Please enter name for new workspace.", "Workspace name:", "Workspace", false,
             "Application"}},
    };
    for (const Case& c : cases) {
        const storage_plan::NameDialogLook look = storage_plan::LookOf(c.mode, now, "My/Film?");
        EXPECT_EQ(look.caption, c.look.caption) << c.mode;
        EXPECT_EQ(look.prompt, c.look.prompt) << c.mode;
        EXPECT_EQ(look.label, c.look.label) << c.mode;
        EXPECT_EQ(look.defaultName, c.look.defaultName) << c.mode;
        EXPECT_EQ(look.drivesEnabled, c.look.drivesEnabled) << c.mode;
        EXPECT_EQ(look.driveText, c.look.driveText) << c.mode;
    }
}

TEST(StorageNameDialog, NamesAreMadeSafeSoPathsStayInTheirFolder)
{
    struct Case {
        QString typed, safe;
    };
    // Each refused character becomes one underscore, so "łódź" keeps only its d and gives "__d_".
    // Names made of nothing but dots lose them, yet "../up" keeps its dots, since without the
    // slash they no longer climb. Leading spaces are dropped, while a trailing carriage return is
    // replaced and not trimmed.
    const Case cases[] = {
        {"Film/One", "Film_One"}, {"..", "__"},         {"../up", ".._up"}, {"a\\b:c", "a_b_c"},
        {"  lead", "lead"},       {"łódź", "__d_"},     {"", ""},          {".", "_"},
        {"Walk\nTwo", "Walk_Two"}, {"a\tb\r", "a_b_"},
    };
    for (const Case& c : cases) {
        const QString safe = storage_plan::SafeName(c.typed);
        EXPECT_EQ(safe, c.safe) << c.typed.toStdString();
        // An empty name stays empty, and "/loc/" alone would clean to "/loc" with the parent "/",
        // so the folder check applies only to names with text.
        if (!safe.isEmpty()) {
            // cleanPath resolves dot components, so a ".." that slipped through would turn
            // "/loc/.." into "/" and fail the parent check.
            const QString path = QDir::cleanPath("/loc/" + safe);
            EXPECT_EQ(QFileInfo(path).path(), "/loc") << c.typed.toStdString();
        }
    }
}

TEST(StorageNameDialog, FilesAndLocationsOfANewName)
{
    EXPECT_EQ(storage_plan::WorkspaceFile("/prog/workspaces/", "Mine"), "/prog/workspaces/Mine.aws");
    // Typed names stay inside the folder.
    for (const auto& [typed, file] : std::initializer_list<std::pair<const char*, const char*>>{
             {"../../etc/x", "/prog/workspaces/.._.._etc_x.aws"},
             {"..", "/prog/workspaces/__.aws"},
             {"a\\b", "/prog/workspaces/a_b.aws"},
             {"Wide 2", "/prog/workspaces/Wide 2.aws"}})
        EXPECT_EQ(storage_plan::WorkspaceFile("/prog/workspaces/", typed), file) << typed;
    EXPECT_EQ(storage_plan::UserContainerFolder("/p/Demo/"), "/p/Demo/container/user/");
    EXPECT_EQ(storage_plan::ContainerCopyFile("/p/Demo/", "take"), "/p/Demo/container/user/take.kvo");
    // The typed extension is replaced, not extended: "take.txt" gives take.kvo and not
    // take.txt.kvo.
    EXPECT_EQ(storage_plan::ContainerCopyFile("/p/Demo/", "take.txt"), "/p/Demo/container/user/take.kvo");
    // The first argument chooses the source: true joins the drive's base with the projects folder,
    // false returns the last argument as it stands, subfolder included.
    EXPECT_EQ(storage_plan::NewItemLocation(true, "/media/u/STICK/", "ZTXProjects/", "/home/u/ZTXProjects/"),
              "/media/u/STICK/ZTXProjects/");
    EXPECT_EQ(storage_plan::NewItemLocation(false, "/media/u/STICK/", "ZTXProjects/", "/home/u/ZTXProjects/sub/"),
              "/home/u/ZTXProjects/sub/");
    EXPECT_EQ(storage_plan::ContainerFileExistsMessage("take"), "File take already exists. Please enter other name.");
    EXPECT_EQ(storage_plan::NewProjectHistory("Film", "/l/Film/Film.kvo", "Anna"),
              "Creating new project - \"Film\" (/l/Film/Film.kvo, user:Anna)");
    EXPECT_EQ(storage_plan::ContainerCopyHistory("/p/c/user/t.kvo"),
              "Create user container project file - \"/p/c/user/t.kvo\"");
    // The projects list holds the folder as it was passed, while the last-used list holds the full
    // project file path, placed directly in the location.
    const auto lists = storage_plan::AcceptedLists("ZTXProjects/", "/home/u/ZTXProjects/", "Film");
    EXPECT_EQ(lists.projects, QStringList{"ZTXProjects/"});
    EXPECT_EQ(lists.last, QStringList{"/home/u/ZTXProjects/Film.kvo"});
}

TEST(StorageNewFolder, CreatesLocationThenFolderAndStopsAtTheFirstFailure)
{
    using storage_plan::FolderStep;
    const QString root = testkit::TestFolder();
    // A plain file standing where a folder is needed makes creation fail at a chosen step, without
    // relying on access rights.
    testkit::MakeFolder(root + "have/ZTXProjects/Taken");
    testkit::WriteFile(root + "blocked", "a file where the location would go");
    testkit::WriteFile(root + "filed/ZTXProjects/Film", "a file where the folder would go");
    struct Case {
        QString location, name;
        FolderStep step;
        bool locationReady;  // the step between the two folders ran
        QString message;
    };
    // A file at "blocked" stops the first step, so the callback never runs and the message ends in
    // (01). Below "filed" the location is fine, the callback runs, and only the last step fails
    // with (02). Empty and relative locations are refused as location failures.
    const Case cases[] = {
        {root + "new/ZTXProjects/", "Film", FolderStep::Created, true, ""},
        {root + "have/ZTXProjects/", "Film", FolderStep::Created, true, ""},
        {root + "have/ZTXProjects/", "Taken", FolderStep::Exists, false,
         "Project Taken already exists. Please enter other name."},
        {root + "blocked/ZTXProjects/", "Film", FolderStep::LocationFailed, false, "Error creating directory. (01)"},
        {root + "filed/ZTXProjects/", "Film", FolderStep::FolderFailed, true, "Error creating directory. (02)"},
        {"", "Film", FolderStep::LocationFailed, false, "Error creating directory. (01)"},
        {"rel/", "Film", FolderStep::LocationFailed, false, "Error creating directory. (01)"},
    };
    for (const Case& c : cases) {
        bool ready = false;
        // The callback records that it ran and looks at the disk at that moment: the location must
        // exist already and the item's folder must not. For a name already taken it must not run
        // at all.
        const auto plan = storage_plan::CreateNewItemFolder(c.location, c.name, [&] {
            ready = true;
            EXPECT_TRUE(QFileInfo(c.location).isDir());
            EXPECT_FALSE(QFileInfo(c.location + c.name).isDir()) << "the folder comes after this step";
        });
        EXPECT_EQ(plan.step, c.step) << c.location.toStdString() << c.name.toStdString();
        EXPECT_EQ(ready, c.locationReady) << c.location.toStdString();
        // The folder path is filled in even when creation failed, so the step has to be checked
        // before the path is used.
        EXPECT_EQ(plan.folder, c.location + c.name + "/");
        EXPECT_EQ(storage_plan::FolderStepMessage(plan.step, c.name), c.message);
        EXPECT_EQ(QFileInfo(plan.folder).isDir(), c.step == FolderStep::Created || c.step == FolderStep::Exists);
    }
}

TEST(StorageWorkspaces, DeletingRemovesTheNamedFileAndItsEntriesIgnoringCase)
{
    // The folder is joined straight to file names below, so the returned path has to end with a
    // slash.
    const QString folder = testkit::MakeFolder(testkit::TestFolder() + "workspaces", {"Mine.aws", "Other.aws"});
    // Mine.aws is listed twice on purpose: one delete has to remove both entries.
    QStringList list = {folder + "Mine.aws", folder + "Other.aws", folder + "Mine.aws"};

    EXPECT_TRUE(storage_plan::DeleteWorkspace(list, "mine").ok);
    EXPECT_EQ(list, QStringList{folder + "Other.aws"});
    EXPECT_EQ(testkit::FilesIn(folder), QStringList{"Other.aws"});

    // A name that matches nothing counts as success and leaves the list as it was.
    EXPECT_TRUE(storage_plan::DeleteWorkspace(list, "Nothing").ok);
    EXPECT_EQ(list, QStringList{folder + "Other.aws"});

    QFile::remove(folder + "Other.aws");  // gone already: the entry still goes
    EXPECT_TRUE(storage_plan::DeleteWorkspace(list, "OTHER").ok);
    EXPECT_TRUE(list.isEmpty());

    // The ampersand that marks a menu shortcut is ignored in the comparison, but the whole name
    // has to match, so "Mine 2" is not "Mine".
    EXPECT_TRUE(storage_plan::CaptionNamesWorkspace("&Mine", "mINE"));
    EXPECT_FALSE(storage_plan::CaptionNamesWorkspace("Mine 2", "Mine"));
}
