/*
 * Checks how user names map to folders below the settings folder, and how users are listed,
 * offered for choice and added. Each name is made into one folder component first, so it cannot
 * lead out of the settings folder. Adding a user creates the folder and then updates the caller's
 * list, which stays untouched when the folder cannot be made.
 */
#include "project/users.h"

#include "tests/support/fixtures.h"
#include "tests/support/test_env.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

TEST(Users, NamesAreMadeSafeBeforeTheyNameFolders)
{
    // Names that are empty or only spaces fall back to "Default". In "Ela:Łukasz" the colon and
    // the Ł each become an underscore, giving "Ela__ukasz".
    const struct {
        QString name, safe;
    } cases[] = {
        {"Anna", "Anna"},       {"a/b", "a_b"},       {"..\\..\\etc", ".._.._etc"}, {"..", "__"},
        {".", "_"},             {"  Bob", "Bob"},     {"", "Default"},              {"   ", "Default"},
        {"Ela:Łukasz", "Ela__ukasz"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(users::SafeUserName(c.name), c.safe) << c.name.toStdString();

    const QString settings = "/z/settings/";
    EXPECT_EQ(users::ShortcutsFileOf(settings, "Anna"), "/z/settings/Anna/Shortcuts.ini");
    EXPECT_EQ(users::WorkspaceFileOf(settings, "../../home/x"), "/z/settings/.._.._home_x/Workspace.aws");
    // The settings path has no closing slash here, and the result still has one between the
    // folders.
    EXPECT_EQ(users::UserFolder("/z/settings", ".."), "/z/settings/__/");
}

TEST(Users, ListsUserFoldersWithoutDefault)
{
    const QString settings = testkit::ProgramHome() + "settings/";
    for (const char* user : {"Default", "carl", "Anna", "bob"})
        QDir().mkpath(settings + user);
    testkit::WriteFile(settings + "notes.txt", "not a user");
    EXPECT_EQ(users::ListUsers(settings), (QStringList{"Anna", "bob", "carl"}));

    // Default is left out whatever its letter case. Removing the old folder first makes the
    // lower-case name appear on disk even where the file system ignores case.
    QDir(settings + "Default").removeRecursively();
    QDir().mkpath(settings + "default");
    EXPECT_EQ(users::ListUsers(settings), (QStringList{"Anna", "bob", "carl"}));
    // A settings folder that does not exist gives an empty list.
    EXPECT_TRUE(users::ListUsers(settings + "missing/").isEmpty());
}

TEST(Users, ChooserListBeginsWithDefaultAndSelectsTheCurrentUser)
{
    const QStringList listed = {"Anna", "bob"};
    // Default is put in front of the listed users, so each index moves up by one: bob is 1 in the
    // input and 2 in the choice. A current user who is not listed selects Default.
    const struct {
        QString current;
        int selected;
    } cases[] = {{"bob", 2}, {"Anna", 1}, {"Default", 0}, {"Nobody", 0}};
    for (const auto& c : cases) {
        const users::UserChoice choice = users::FillUserLists(listed, c.current);
        EXPECT_EQ(choice.items, (QStringList{"Default", "Anna", "bob"}));
        EXPECT_EQ(choice.selected, c.selected) << c.current.toStdString();
    }
}

TEST(Users, AddingCreatesTheFolderOnceAndStaysInsideTheSettingsFolder)
{
    const QString home = testkit::ProgramHome();
    const QString settings = home + "settings/";
    QDir().mkpath(settings + "Anna");
    QStringList list = users::ListUsers(settings);

    // The result tells whether the folder is usable, and the added flag whether the user is new.
    // For the existing Anna below the first is true and the second false.
    auto added = users::AddUser(settings, "Carl", list);
    EXPECT_TRUE(added.result.ok);
    EXPECT_TRUE(added.added);
    EXPECT_TRUE(QFileInfo(settings + "Carl").isDir());
    // Bob is added after Carl, so plain appending would leave the wrong order.
    added = users::AddUser(settings, "Bob", list);
    EXPECT_EQ(list, (QStringList{"Anna", "Bob", "Carl"}));  // kept sorted

    added = users::AddUser(settings, "Anna", list);
    EXPECT_TRUE(added.result.ok);
    EXPECT_FALSE(added.added);
    EXPECT_EQ(list.count("Anna"), 1);

    // Taken literally, this name would create a folder beside settings. The list receives the
    // cleaned name, matching the folder on disk.
    added = users::AddUser(settings, "../escaped", list);
    EXPECT_TRUE(added.added);
    EXPECT_FALSE(QFileInfo::exists(home + "escaped"));
    EXPECT_TRUE(QFileInfo(settings + ".._escaped").isDir());
    EXPECT_TRUE(list.contains(".._escaped"));

    ASSERT_TRUE(users::EnsureUserFolder(settings, "Dora").ok);
    EXPECT_TRUE(QFileInfo(settings + "Dora").isDir());
    // Ensuring a folder that already exists succeeds, so it can be called repeatedly.
    EXPECT_TRUE(users::EnsureUserFolder(settings, "Dora").ok);
}

TEST(Users, FolderThatCannotBeMadeIsReportedAndNotListed)
{
    const QString settings = testkit::ProgramHome() + "settings/";
    QDir().mkpath(settings);
    // A file of the same name blocks the folder. The error has to name the user, and the list has
    // to stay empty.
    testkit::WriteFile(settings + "Eve", "a file where the folder would go");
    QStringList list;
    const auto added = users::AddUser(settings, "Eve", list);
    EXPECT_FALSE(added.result.ok);
    EXPECT_TRUE(added.result.error.contains("Eve"));
    EXPECT_FALSE(added.added);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_FALSE(users::EnsureUserFolder(settings, "Eve").ok);
}
