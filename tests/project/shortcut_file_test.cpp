/*
 * Checks the text form of the shortcut table from rows to lines, from lines to rows, and both ways
 * through a file. A row is a caption with five fields; the fourth, "C", is left out of a written
 * line and put back on reading, so a full line holds five values and a closing pipe.
 */
#include "project/shortcut_file.h"

#include "tests/support/fixtures.h"
#include "tests/support/test_env.h"

#include <gtest/gtest.h>

using shortcut_file::ShortcutRow;

TEST(ShortcutFile, WritesOneLinePerRow)
{
    const std::vector<ShortcutRow> rows = {
        {" File", {}},
        {"   New Project", {"Ctrl+N", "NEW", "ok", "C", "0"}},
        {"   Grab", {"", "", "SHOOT", "C", "1"}},
        {"", {}},                           // the empty row after each menu
        {"", {"", "", "", "C", ""}},         // the command mark alone is not written
    };
    EXPECT_EQ(shortcut_file::FormatRows(rows),
              (QStringList{" File|||||", "   New Project|Ctrl+N|NEW|ok|0|", "   Grab|||SHOOT|1|", "|", "|"}));
}

// The number of pipes picks the form. Five make a full line; four with one at the end make the
// older form, whose last value goes to the fifth field. Two or six pipes fit neither, yet the line
// still yields one row, an empty one.
TEST(ShortcutFile, ReadsEveryFormOfLine)
{
    const struct {
        QString line;
        ShortcutRow row;
    } cases[] = {
        {"|", {"", {}}},
        {"   New Project|Ctrl+N|NEW|ok|0|", {"   New Project", {"Ctrl+N", "NEW", "ok", "C", "0"}}},
        {"   Open|Ctrl+O|IN|OUT|2", {"   Open", {"Ctrl+O", "IN", "OUT", "C", "2"}}},  // final "|" supplied
        {"   Old|F5|IN|1|", {"   Old", {"F5", "IN", "", "C", "1"}}},                   // older form without RS Out
        {" File|||||", {" File", {"", "", "", "C", ""}}},
        {"a|b|", {"", {}}},
        {"a|b|c|d|e|f|", {"", {}}},
        {"", {"", {}}},
    };
    for (const auto& c : cases) {
        const auto rows = shortcut_file::ParseRows({c.line});
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0], c.row) << c.line.toStdString();
    }
}

TEST(ShortcutFile, SavesAndLoadsTheTable)
{
    const QString file = testkit::ProgramHome() + "settings/Anna/Shortcuts.ini";
    testkit::MakeFolder(testkit::ProgramHome() + "settings/Anna/");
    // Captioned rows carry "C" here because loading puts it back; the comparison with the loaded
    // rows needs it.
    const std::vector<ShortcutRow> rows = {
        {" Edit Picture", {"", "", "", "C", "1"}},
        {"   Undo", {"Ctrl+Z", "U", "", "C", "1"}},
        {"", {}},
    };
    ASSERT_TRUE(shortcut_file::Save(file, rows).ok);
    EXPECT_EQ(testkit::ReadFile(file), " Edit Picture||||1|\r\n   Undo|Ctrl+Z|U||1|\r\n|\r\n");
    const auto loaded = shortcut_file::Load(file);
    ASSERT_TRUE(loaded.ok);
    EXPECT_EQ(loaded.rows, rows);

    const auto missing = shortcut_file::Load(testkit::ProgramHome() + "none.ini");
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(missing.error.isEmpty());
    // Saving does not create missing folders, hence the MakeFolder call before the first save.
    EXPECT_FALSE(shortcut_file::Save(testkit::ProgramHome() + "no/folder/Shortcuts.ini", rows).ok);
}
