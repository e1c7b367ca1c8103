#pragma once

#include "project/program_settings.h"
#include "project/shortcut_file.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

// The command table of the Shortcuts page: built from the main menu, applied to it, and the texts the
// serial remote sends and receives.
namespace command_table {

using Row = shortcut_file::ShortcutRow;
using Table = std::vector<Row>;
using Groups = std::array<Table, 3>;  // 0 ordinary menus, 1 picture edit, 2 X-Sequencer edit

enum SubItem { ShortcutText = 0, RsIn = 1, RsOut = 2, Mark = 3, Group = 4 };

// --- Keys: the text form of a shortcut code (modifier bits of mainmenu), e.g. "Ctrl+Shift+Z", "Num 5".
QString KeyText(int code);
// The code of a text form; 0 for an empty or unknown text. Every "Num 0".."Num 9" is a keypad digit.
int KeyCode(const QString& text);
// The key codes the key list offers: 8..9, 13, 20..145 and 186..255 that have a text form.
QList<int> ListedKeyCodes();

// --- The menu as the table sees it
struct MenuItemView {
    QString caption;
    int shortcut = 0;
    bool command = true;  // no submenu and no separator
};
struct MenuView {
    QString caption;
    std::vector<MenuItemView> items;
};

// The caption without any "&".
QString PlainCaption(const QString& caption);
// 1 for a menu whose caption contains "edit p", 2 for "edit x", else 0.
int GroupOfMenu(const QString& caption);
bool IsCommandRow(const Row& row);
bool IsHeaderRow(const Row& row);

// Header, command and empty rows of every top-level menu, each in its group's list.
Groups ReadMenu(const std::vector<MenuView>& menu);
// The table: group 0's rows, then group 1's, then group 2's, each row's group sub-item set to its list.
Table Merge(const Groups& groups);
// Every row to the list its group sub-item names (rows of an unknown group go to group 0).
Groups Split(const Table& table);

// The RS notes: one line per row, Function trimmed + "~" + RS In + "~" + RS Out.
void StoreNotes(const Table& table, QStringList& notes);
// Every row whose trimmed Function a note names gets its texts; a later note of a name wins.
void RestoreNotes(Table& table, const QStringList& notes);

// Where a command row's item is: the row belongs to the menu of the nearest header row above it, and is
// the item of that menu with its caption. Two menus sharing captions ("Undo") never mix.
struct MenuPosition {
    int top = -1;
    int item = -1;
};
std::optional<MenuPosition> RowPosition(const Table& table, int row, const std::vector<MenuView>& menu);

// The shortcuts to set: markedOnly takes rows marked "C" and their first item; otherwise every row gives
// its code to every item of its menu with its caption.
struct Assignment {
    MenuPosition at;
    int code = 0;
};
std::vector<Assignment> Assignments(const Table& table, const std::vector<MenuView>& menu, bool markedOnly);

// --- Editing
// Another row using the value in the column, skipping the other edit group's row of a picture-edit /
// X-Sequencer-edit pair; -1 for none or an empty value.
int Conflict(const Table& table, int selected, int column, const QString& value);
QString ShortcutQuestion(const QString& selected, const QString& other);
QString RsQuestion(const QString& selected, const QString& other, bool in);
// "|" and "~" would break the shortcut file and the notes.
bool RsTextAllowed(const QString& text);

// --- Serial texts
// An incoming piece as a command text: one trailing CR LF or LF CR removed.
QString IncomingText(const QByteArray& piece);
// The first row whose RS In is exactly the text; -1 for none or an empty text.
int RowOfIncoming(const Table& table, const QString& text);
// RS Out + argument + CR LF of the first row whose Function, without "&", lower-cased and trimmed, is
// the name in lower case; nothing when no row is.
std::optional<QByteArray> OutgoingBytes(const Table& table, const QString& name, const QString& argument);

// --- The printed list: the lines of Zoetrix_shortcuts.htm, texts escaped.
QStringList ShortcutListHtml(const Table& table);

// --- Serial port settings as the RS Settings panel shows them
QStringList BaudRates();
QStringList DataBitChoices();
QStringList StopBitChoices();
QStringList ParityChoices();
QStringList FlowChoices();
qint32 FlowValue(int index);
int FlowIndex(qint32 value);
struct SerialChoices {
    int port = 0, baud = 0, data = 0, stop = 0, parity = 0, flow = 0;
};
// The items to select for the settings; a port that is not listed is appended to the ports.
SerialChoices ChoicesOf(const program_settings::SerialPortSettings& settings, QStringList& ports);
// The settings the panel's texts and indexes give (rate 9600 and 8 data bits when not numbers).
program_settings::SerialPortSettings SettingsOf(const QString& port, const QString& baud, const QString& data,
                                                int stop, int parity, int flow);
// Data-bit counts a port can do.
bool DataBitsSupported(qint32 bits);

}  // namespace command_table
