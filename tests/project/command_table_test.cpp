/*
 * Exercises the command table functions on small hand-made data, with no window and no open port.
 * A menu becomes a table through ReadMenu and Merge, and from there rows are traced back to menu
 * items, turned into key assignments, checked for conflicts, matched with serial texts or written
 * as HTML. Rows are addressed by caption, whose leading spaces tell a header (one) from a command
 * (three), and by the columns of subItems. The tests share no state: those that change a table
 * change their own copy.
 */
#include "core/main_menu_table.h"
#include "project/command_table.h"

#include <gtest/gtest.h>

using namespace command_table;

namespace {

// File (New Ctrl+N, a separator, Recent with a submenu), the two edit menus sharing "Undo", and Help.
std::vector<MenuView> SmallMenu()
{
    // The separator and Recent, the two items with false as third field, get no row in the table,
    // so New is the only command under File. The equal "Undo" captions are deliberate: looking a
    // row up by caption alone would mix the two edit menus.
    return {
        {"&File", {{"&New", mainmenu::Ctrl + 'N'}, {"-", 0, false}, {"&Recent", 0, false}}},
        {"&Edit Picture", {{"Undo", mainmenu::Ctrl + 'Z'}, {"&Copy", mainmenu::Ctrl + 'C'}}},
        {"&Edit X-Sequencer", {{"Undo", mainmenu::Ctrl + 'Z'}}},
        {"&Help", {{"&About", 0}}},
    };
}

// Returned by value, so a test may edit its table and call this again for one with untouched
// fields, as a rebuild from the menu would give.
Table SmallTable()
{
    return Merge(ReadMenu(SmallMenu()));
}

// Finds the first row at or after from whose caption matches exactly, leading spaces included. The
// second "Undo" is reached by passing the first one's index plus 1. Callers index the table with
// the result unchecked, so a caption that is not there (-1) would read outside it.
int RowNamed(const Table& table, const QString& caption, int from = 0)
{
    for (int row = from; row < int(table.size()); ++row)
        if (table[row].caption == caption)
            return row;
    return -1;
}

}  // namespace

TEST(CommandTableKeys, TextFormsAndCodesGoBothWays)
{
    struct Case {
        int code;
        const char* text;
    };
    // Each pair is checked in both directions. Keypad digits start at code 96, so 101 is 96 + 5,
    // "Num 5", and stays distinct from the plain digit. Modifiers are added to the key code, and
    // Shift is written before Ctrl.
    const Case cases[] = {
        {mainmenu::Ctrl + 'Z', "Ctrl+Z"},
        {mainmenu::Shift + mainmenu::Ctrl + 'C', "Shift+Ctrl+C"},
        {mainmenu::Alt + mainmenu::vk::Delete, "Alt+Del"},
        {mainmenu::vk::F12, "F12"},
        {96, "Num 0"},
        {101, "Num 5"},
        {105, "Num 9"},
        {mainmenu::Ctrl + 103, "Ctrl+Num 7"},
        {mainmenu::vk::Semicolon, ";"},
        {mainmenu::vk::Enter, "Enter"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeyText(c.code), c.text) << c.code;
        EXPECT_EQ(KeyCode(c.text), c.code) << c.text;
    }
    // Reading ignores case, although writing gives one fixed spelling.
    EXPECT_EQ(KeyCode("ctrl+z"), mainmenu::Ctrl + 'Z');
    // Code 0 stands for no shortcut: an empty text, a modifier with no key after it and an unknown
    // modifier all give it, and 0 is written back as an empty text.
    EXPECT_EQ(KeyCode(""), 0);
    EXPECT_EQ(KeyCode("Ctrl+"), 0);
    EXPECT_EQ(KeyCode("Hyper+Q"), 0);
    EXPECT_EQ(KeyText(0), "");
}

TEST(CommandTableKeys, TheKeyListHoldsOnlyKeysWithATextFormInItsRanges)
{
    const QList<int> keys = ListedKeyCodes();
    EXPECT_EQ(keys.first(), 8);
    EXPECT_TRUE(keys.contains(13));
    EXPECT_TRUE(keys.contains('A'));
    EXPECT_TRUE(keys.contains(101));
    EXPECT_FALSE(keys.contains(12)) << "outside 8..9, 13, 20..145, 186..255";
    EXPECT_FALSE(keys.contains(160)) << "no text form";
    // A listed code without a text would show as a blank choice and could not be read back by
    // KeyCode.
    for (int key : keys)
        EXPECT_FALSE(KeyText(key).isEmpty()) << key;
}

TEST(CommandTableRows, TheMenuGivesHeaderCommandAndEmptyRowsOrderedByGroup)
{
    const Table table = SmallTable();
    QStringList captions;
    QStringList groups;
    for (const Row& row : table) {
        captions << row.caption;
        groups << row.subItems[Group];
    }
    // Help is the last menu but comes second here, because it shares group 0 with File; the edit
    // menus follow as groups 1 and 2. Each menu ends with an empty row that carries its menu's
    // group, and the & marks are gone from the captions.
    EXPECT_EQ(captions, (QStringList{" File", "   New", "", " Help", "   About", "", " Edit Picture", "   Undo",
                                     "   Copy", "", " Edit X-Sequencer", "   Undo", ""}));
    EXPECT_EQ(groups, (QStringList{"0", "0", "0", "0", "0", "0", "1", "1", "1", "1", "2", "2", "2"}));
    EXPECT_EQ(table[1].subItems[ShortcutText], "Ctrl+N");
    EXPECT_TRUE(IsCommandRow(table[1]));
    EXPECT_TRUE(IsHeaderRow(table[0]));
    EXPECT_FALSE(IsHeaderRow(table[2]));
    // Split and Merge must undo each other, or a table taken apart into groups and joined again
    // would lose or reorder rows.
    EXPECT_EQ(Merge(Split(table)), table);
}

TEST(CommandTableRows, TheRsNotesSurviveARebuildFromTheMenuAndTheLaterNoteWins)
{
    Table table = SmallTable();
    table[RowNamed(table, "   New")].subItems[RsIn] = "NEW";
    table[RowNamed(table, "   New")].subItems[RsOut] = "|bad";
    QStringList notes;
    // The same list is stored into twice, the second time with About filled in as well. New's note
    // must come through both calls.
    StoreNotes(table, notes);
    table[RowNamed(table, "   About")].subItems[RsIn] = "ABOUT";
    StoreNotes(table, notes);

    // The fresh table has no notes of its own, so what is found in it below can only come from
    // RestoreNotes, which matches by caption.
    Table rebuilt = SmallTable();
    RestoreNotes(rebuilt, notes);
    EXPECT_EQ(rebuilt[RowNamed(rebuilt, "   New")].subItems[RsIn], "NEW");
    EXPECT_EQ(rebuilt[RowNamed(rebuilt, "   New")].subItems[RsOut], "") << "a value starting with | is emptied";
    EXPECT_EQ(rebuilt[RowNamed(rebuilt, "   About")].subItems[RsIn], "ABOUT");

    // A note is one line of caption, RS In and RS Out joined by ~, with the caption's indent
    // removed. This line follows the one already stored for New, so reading in order must let it
    // replace "NEW".
    notes << "New~LATER~X";
    RestoreNotes(rebuilt, notes);
    EXPECT_EQ(rebuilt[RowNamed(rebuilt, "   New")].subItems[RsIn], "LATER");
}

TEST(CommandTableMenu, ARowRunsTheItemOfItsOwnMenuEvenWhenAnotherMenuSharesTheCaption)
{
    const std::vector<MenuView> menu = SmallMenu();
    const Table table = SmallTable();
    const int pictureUndo = RowNamed(table, "   Undo");
    const int xseqUndo = RowNamed(table, "   Undo", pictureUndo + 1);

    const auto picture = RowPosition(table, pictureUndo, menu);
    const auto xseq = RowPosition(table, xseqUndo, menu);
    // Both positions are dereferenced next, so the test has to stop here if either is empty.
    ASSERT_TRUE(picture && xseq);
    // Positions count from 0 over the menu as given: Edit Picture is top 1 and Edit X-Sequencer
    // top 2, and Undo is item 0 in both.
    EXPECT_EQ(std::pair(picture->top, picture->item), std::pair(1, 0));
    EXPECT_EQ(std::pair(xseq->top, xseq->item), std::pair(2, 0));

    Table renamed = table;
    renamed[RowNamed(renamed, "   About")].caption = "   About Us";
    EXPECT_FALSE(RowPosition(renamed, RowNamed(renamed, "   About Us"), menu)) << "no item has the caption";
    EXPECT_FALSE(RowPosition(table, 0, menu)) << "a header row runs nothing";
}

TEST(CommandTableMenu, ApplyingGivesEachRowsCodeToItsMenuAndKeepsEveryKeypadDigit)
{
    const std::vector<MenuView> menu = SmallMenu();
    Table table = SmallTable();
    table[RowNamed(table, "   About")].subItems[ShortcutText] = "Num 7";
    const int xseqUndo = RowNamed(table, "   Undo", RowNamed(table, "   Undo") + 1);
    table[xseqUndo].subItems[ShortcutText] = "Ctrl+Y";
    // Only this row gets the mark "C". About has a new key too but stays unmarked, which is what
    // separates the two calls of Assignments below.
    table[xseqUndo].subItems[Mark] = "C";

    const std::vector<Assignment> all = Assignments(table, menu, false);
    // Gives the code assigned to one menu position, or -1 if the list has none. With several
    // entries for a position the last one counts.
    const auto codeAt = [](const std::vector<Assignment>& list, int top, int item) {
        int code = -1;
        for (const Assignment& a : list)
            if (a.at.top == top && a.at.item == item)
                code = a.code;
        return code;
    };
    // The menu position 3, 0 is Help, About, and the code is 96 + 7 = 103. Reading "Num 7" as the
    // plain digit would give a different key.
    EXPECT_EQ(codeAt(all, 3, 0), 103) << "Num 7 is the keypad's 7";
    EXPECT_EQ(codeAt(all, 1, 0), mainmenu::Ctrl + 'Z') << "the picture Undo keeps its own key";
    EXPECT_EQ(codeAt(all, 2, 0), mainmenu::Ctrl + 'Y');

    // With true as last argument only marked rows are returned, so About's new key is absent and
    // one entry remains.
    const std::vector<Assignment> marked = Assignments(table, menu, true);
    ASSERT_EQ(marked.size(), 1u);
    EXPECT_EQ(codeAt(marked, 2, 0), mainmenu::Ctrl + 'Y');
}

TEST(CommandTableEditing, ConflictsSkipTheOtherEditMenusRowAndTheSelectedRow)
{
    Table table = SmallTable();
    const int newRow = RowNamed(table, "   New");
    const int about = RowNamed(table, "   About");
    const int pictureUndo = RowNamed(table, "   Undo");
    const int copy = RowNamed(table, "   Copy");
    const int xseqUndo = RowNamed(table, "   Undo", pictureUndo + 1);

    // Conflict returns the row that already holds the value, or -1 when there is nothing to ask.
    // The two edit menus may share a key with each other, but a row of another menu or of the same
    // edit menu may not.
    EXPECT_EQ(Conflict(table, xseqUndo, ShortcutText, "Ctrl+Z"), -1) << "picture and X-Sequencer edit pair";
    EXPECT_EQ(Conflict(table, about, ShortcutText, "Ctrl+Z"), pictureUndo);
    EXPECT_EQ(Conflict(table, copy, ShortcutText, "Ctrl+Z"), pictureUndo) << "same edit menu";
    EXPECT_EQ(Conflict(table, about, ShortcutText, "Ctrl+N"), newRow);
    EXPECT_EQ(Conflict(table, newRow, ShortcutText, "Ctrl+N"), -1) << "its own value asks nothing";
    // Many rows have no RS In, so an empty value must not count as used by another row.
    EXPECT_EQ(Conflict(table, about, RsIn, ""), -1);

    // The questions show captions with one leading space left of the three.
    EXPECT_EQ(ShortcutQuestion(table[about].caption, table[newRow].caption),
              "Do you want to set for \" About\" shortcut used by \" New\" ?");
    EXPECT_EQ(RsQuestion("   A", "   B", true), "Do you want to set for \" A\" RS Command In used by \" B\" ?");
    EXPECT_EQ(RsQuestion("   A", "   B", false), "Do you want to set for \" A\" RS Command Out used by \" B\" ?");
    EXPECT_TRUE(RsTextAllowed("S1?"));
    // Both refused characters have a meaning in stored notes: ~ separates the fields, and a value
    // starting with | is emptied on restoring.
    EXPECT_FALSE(RsTextAllowed("A|B"));
    EXPECT_FALSE(RsTextAllowed("A~B"));
}

TEST(CommandTableSerial, IncomingTextsLoseOneLineEndAndMatchExactlyTheFirstRow)
{
    struct Case {
        QByteArray piece;
        QString text;
    };
    // Just one two-character line end is removed, in either order (CR LF or LF CR). A lone LF
    // stays, and of two CR LF pairs the first one stays.
    const Case cases[] = {
        {"S1?\r\n", "S1?"},       {"S1?\n\r", "S1?"},     {"S1?", "S1?"},
        {"S1?\r\n\r\n", "S1?\r\n"}, {"S1?\n", "S1?\n"},   {"\r\n", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IncomingText(c.piece), c.text) << c.piece.toStdString();

    Table table = SmallTable();
    table[RowNamed(table, "   New")].subItems[RsIn] = "S1?";
    table[RowNamed(table, "   About")].subItems[RsIn] = "S1?";
    // Two rows hold the same text, and the upper one wins. The comparison is exact in case and
    // line end, so a received piece has to pass through IncomingText first.
    EXPECT_EQ(RowOfIncoming(table, "S1?"), RowNamed(table, "   New"));
    EXPECT_EQ(RowOfIncoming(table, "s1?"), -1);
    EXPECT_EQ(RowOfIncoming(table, "S1?\r\n"), -1);
    EXPECT_EQ(RowOfIncoming(table, ""), -1) << "rows without RS In never match";
}

TEST(CommandTableSerial, OutgoingBytesAreTheFirstNamedRowsTextArgumentAndCrLf)
{
    Table table{
        {"   Moco &Go Right", {"", "", "GR", "", "0"}},
        {"   Set Exposure", {"", "", "EXP", "", "0"}},
        {"   Set Exposure", {"", "", "SECOND", "", "0"}},
        {"   Grab Finished", {"", "", "", "", "0"}},
    };
    // The row is found without regard to case, to the & in its caption or to its indent. The bytes
    // sent are its RS Out text, then the argument, then CR LF: "EXP" and "3" give "EXP3\r\n".
    EXPECT_EQ(OutgoingBytes(table, "moco go right", {}), QByteArray("GR\r\n"));
    EXPECT_EQ(OutgoingBytes(table, "Set Exposure", "3"), QByteArray("EXP3\r\n"));
    // A known row without RS Out still sends the bare line end, whereas an unknown name gives no
    // value at all. Callers must keep these two apart.
    EXPECT_EQ(OutgoingBytes(table, "Grab Finished", {}), QByteArray("\r\n"));
    EXPECT_FALSE(OutgoingBytes(table, "Switch1", {}));
    EXPECT_FALSE(OutgoingBytes(table, " set exposure", {})) << "the name is not trimmed";
}

TEST(CommandTableHtml, RowsAreStripedUnderTheirHeadersAndTextsEscaped)
{
    Table table{
        {" File", {}},
        {"   New <b>", {"Ctrl+N", "A&B", "\"x\"", "C", "0"}},
        {"   Open", {}},
        {"", {}},
        {" Help", {}},
        {"   About", {}},
    };
    const QStringList html = ShortcutListHtml(table);
    const QString page = html.join('\n');
    EXPECT_TRUE(html.first().contains("Zoetrix Shortcuts List"));
    EXPECT_TRUE(page.contains("&nbsp;&nbsp;&nbsp;&nbsp;   New &lt;b&gt;"));
    EXPECT_TRUE(page.contains("&nbsp;A&amp;B"));
    EXPECT_TRUE(page.contains("&nbsp;&quot;x&quot;"));
    EXPECT_FALSE(page.contains("<b>"));
    EXPECT_EQ(html.last(), "</table>");
    QStringList rowClasses;
    // The opening <tr class=" is 11 characters long, so mid(11, 4) cuts out the start of the class
    // name; the two-letter tF brings its closing quote and bracket along. The tHeader line is left
    // out because it belongs to no table row.
    for (const QString& line : html)
        if (line.startsWith("<tr class=\"t") && line != "<tr class=\"tHeader\">")
            rowClasses << line.mid(11, 4);
    // Striping starts again with tshd after each header, and the empty row takes a stripe as well:
    // New is dark, Open light, the empty row dark, then Help restarts it.
    EXPECT_EQ(rowClasses, (QStringList{"tF\">", "tshd", "tshl", "tshd", "tF\">", "tshd"}));
}

TEST(CommandTablePort, PanelChoicesKeepTheUsersPortAndRefuseWhatThePortCannotDo)
{
    QStringList ports{"/dev/ttyS0", "/dev/ttyS1"};
    program_settings::SerialPortSettings s;
    s.Port = "/dev/serial/by-id/usb-rig";
    s.BaudRate = 115200;
    s.DataBits = 7;
    s.StopBits = 2;
    s.Parity = 2;
    s.FlowControl = 8196;
    // ChoicesOf extends the caller's port list: the stored port is not among the two given, so it
    // is appended and selected, and the user's setting is not lost when the device is not listed.
    const SerialChoices c = ChoicesOf(s, ports);
    EXPECT_EQ(ports.value(c.port), "/dev/serial/by-id/usb-rig");
    EXPECT_EQ(ports.size(), 3);
    EXPECT_EQ(BaudRates().value(c.baud), "115200");
    EXPECT_EQ(DataBitChoices().value(c.data), "7 Bit");
    EXPECT_EQ(c.stop, 2);
    EXPECT_EQ(c.parity, 2);
    EXPECT_EQ(FlowChoices().value(c.flow), "RTS-CTS");

    s.BaudRate = 1234;
    s.DataBits = 9;
    s.FlowControl = 7;
    // Values with no matching choice fall back to a fixed entry instead of an invalid index: baud
    // 1234 selects 9600, and the unknown flow value selects entry 0.
    const SerialChoices odd = ChoicesOf(s, ports);
    EXPECT_EQ(ports.size(), 3) << "a listed port is not added again";
    EXPECT_EQ(BaudRates().value(odd.baud), "9600");
    EXPECT_EQ(odd.data, 4);
    EXPECT_EQ(odd.flow, 0);

    // The reverse direction: unreadable baud and data bit texts become 9600 and 8, stop bits and
    // parity are taken over as given, and the flow choice is an index translated to its stored
    // value (3 to 40, 1 to 896).
    const program_settings::SerialPortSettings taken = SettingsOf("/tmp/pty", "x", "?", 1, 3, 3);
    EXPECT_EQ(taken.Port, "/tmp/pty");
    EXPECT_EQ(taken.BaudRate, 9600);
    EXPECT_EQ(taken.DataBits, 8);
    EXPECT_EQ(taken.StopBits, 1);
    EXPECT_EQ(taken.Parity, 3);
    EXPECT_EQ(taken.FlowControl, 40);
    EXPECT_EQ(SettingsOf("p", "57600", "5 Bit", 0, 0, 1).DataBits, 5);
    EXPECT_EQ(SettingsOf("p", "57600", "5 Bit", 0, 0, 1).FlowControl, 896);
    EXPECT_FALSE(DataBitsSupported(4));
    EXPECT_TRUE(DataBitsSupported(8));
}
