/*
 * Turns the main menu into an editable table of shortcuts and RS commands, and turns the edited
 * table back into menu assignments. ReadMenu makes rows in three groups, Merge joins them into one
 * table and Split parts them again; StoreNotes and RestoreNotes carry the RS texts to and from a
 * list of strings. Assignments and RowPosition find a row's menu items again by caption, so the
 * captions' leading blanks and wording link the two sides. The rest looks up serial commands,
 * writes the HTML list and maps serial port settings to list choices.
 */
#include "project/command_table.h"

#include "core/main_menu_table.h"

#include <algorithm>
#include <utility>

namespace command_table {
namespace {

// Windows virtual-key codes whose names can't be computed. KeyCode searches by name as well, so
// two entries must not share one.
constexpr std::pair<int, const char*> KeyNames[] = {
    {8, "BkSp"},      {9, "Tab"},         {12, "Clear"},      {13, "Enter"},     {19, "Pause"},
    {20, "Caps Lock"}, {27, "Esc"},       {32, "Space"},      {33, "PgUp"},      {34, "PgDn"},
    {35, "End"},      {36, "Home"},       {37, "Left"},       {38, "Up"},        {39, "Right"},
    {40, "Down"},     {44, "Print"},      {45, "Ins"},        {46, "Del"},       {93, "Menu"},
    {106, "Num *"},   {107, "Num +"},     {109, "Num -"},     {110, "Num Del"},  {111, "Num /"},
    {144, "Num Lock"}, {145, "Scroll Lock"}, {186, ";"},      {187, "="},        {188, ","},
    {189, "-"},       {190, "."},         {191, "/"},         {192, "`"},        {219, "["},
    {220, "\\"},      {221, "]"},         {222, "'"},
};

// Digits and letters are their own codes, so 65 gives "A", while 97 is a keypad key and gives "Num
// 1". F keys count from vk::F1, so F1 + 4 gives "F5". An empty result means the key has no name,
// which callers use as a test.
QString KeyName(int key)
{
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))
        return QString(QChar(key));
    if (key >= 96 && key <= 105)
        return QStringLiteral("Num %1").arg(key - 96);
    if (key >= mainmenu::vk::F1 && key < mainmenu::vk::F1 + 24)
        return QStringLiteral("F%1").arg(key - mainmenu::vk::F1 + 1);
    for (const auto& [code, name] : KeyNames)
        if (code == key)
            return QString::fromLatin1(name);
    return {};
}

// The order here is the order in which KeyText writes the prefixes.
constexpr std::pair<const char*, int> Modifiers[] = {
    {"Shift+", mainmenu::Shift}, {"Ctrl+", mainmenu::Ctrl}, {"Alt+", mainmenu::Alt}};

// Indentation tells the kinds of row apart: two or more blanks mark a command, while a header
// written by ReadMenu has one. ReadMenu writes commands with three blanks, and the matching code
// compares with the same three.
const QString kBlank2 = QStringLiteral("  ");
const QString kBlank3 = QStringLiteral("   ");

Row EmptyRow()
{
    return Row{};
}

// Rows of groups 1 and 2 may hold the same value without counting as a conflict.
bool PairedEditGroups(const QString& a, const QString& b)
{
    return (a == "1" && b == "2") || (a == "2" && b == "1");
}

// Searches upwards past commands and blank rows, and gives -1 when no header comes before the row.
int HeaderAbove(const Table& table, int row)
{
    for (int r = row - 1; r >= 0; --r)
        if (IsHeaderRow(table[r]))
            return r;
    return -1;
}

// The menus a row may address: its own when its header names one, else all of them.
std::vector<int> MenusOfRow(const Table& table, int row, const std::vector<MenuView>& menu)
{
    const int header = HeaderAbove(table, row);
    if (header >= 0) {
        // Drops the one blank that ReadMenu puts before a header's caption. If two menus share the
        // caption, the first is taken.
        const QString caption = table[header].caption.mid(1);
        for (int top = 0; top < int(menu.size()); ++top)
            if (PlainCaption(menu[top].caption) == caption)
                return {top};
    }
    std::vector<int> all(menu.size());
    for (int top = 0; top < int(menu.size()); ++top)
        all[top] = top;
    return all;
}

}  // namespace

// The low byte is the key and the bits above it are the modifiers, so Ctrl with 83 gives "Ctrl+S".
// A key without a name gives an empty text even when modifiers are set.
QString KeyText(int code)
{
    const QString name = KeyName(code & 0xFF);
    if (name.isEmpty())
        return {};
    QString text;
    for (const auto& [prefix, bit] : Modifiers)
        if (code & bit)
            text += QString::fromLatin1(prefix);
    return text + name;
}

// The reverse of KeyText, ignoring case and accepting the modifiers in any order. Both an empty
// text and one that names no key give 0.
int KeyCode(const QString& text)
{
    QString rest = text.trimmed();
    if (rest.isEmpty())
        return 0;
    int modifiers = 0;
    // Passes repeat until one finds no prefix: "Alt+Ctrl+S" loses "Alt+" in the first pass and
    // "Ctrl+" in the second.
    for (bool found = true; found;) {
        found = false;
        for (const auto& [prefix, bit] : Modifiers) {
            const QString p = QString::fromLatin1(prefix);
            // The text must be longer than the prefix, so a lone "Ctrl+" is not reduced to
            // nothing. An empty rest would match the first key without a name in the search below.
            if (rest.size() > p.size() && rest.startsWith(p, Qt::CaseInsensitive)) {
                modifiers |= bit;
                rest = rest.mid(p.size());
                found = true;
            }
        }
    }
    for (int key = 1; key <= 255; ++key)
        if (KeyName(key).compare(rest, Qt::CaseInsensitive) == 0)
            return key | modifiers;
    return 0;
}

// The ranges leave out some keys that do have names, such as 12 and 19; KeyCode still reads those
// from text. Codes without a name inside the ranges are skipped.
QList<int> ListedKeyCodes()
{
    QList<int> codes;
    const auto add = [&codes](int from, int to) {
        for (int key = from; key <= to; ++key)
            if (!KeyName(key).isEmpty())
                codes << key;
    };
    add(8, 9);
    add(13, 13);
    add(20, 145);
    add(186, 255);
    return codes;
}

// Captions are compared in this form, so moving a menu's accelerator letter does not lose its
// rows: "&Open" and "O&pen" are both "Open".
QString PlainCaption(const QString& caption)
{
    return QString(caption).remove(QLatin1Char('&'));
}

// Decides by a piece of the caption, ignoring case. Menus matching neither piece fall into group
// 0.
int GroupOfMenu(const QString& caption)
{
    const QString lower = caption.toLower();
    if (lower.contains("edit p"))
        return 1;
    if (lower.contains("edit x"))
        return 2;
    return 0;
}

bool IsCommandRow(const Row& row)
{
    return row.caption.startsWith(kBlank2);
}

// Blank rows are neither headers nor commands, so both tests are false for them.
bool IsHeaderRow(const Row& row)
{
    return !IsCommandRow(row) && !row.caption.trimmed().isEmpty();
}

// Writes a header for each top menu, then its commands, then a blank row. Menus of the same group
// follow one another in menu order.
Groups ReadMenu(const std::vector<MenuView>& menu)
{
    Groups groups;
    for (const MenuView& top : menu) {
        Table& list = groups[GroupOfMenu(PlainCaption(top.caption))];
        Row header;
        header.caption = " " + PlainCaption(top.caption);
        list.push_back(header);
        for (const MenuItemView& item : top.items) {
            // Entries that are not commands get no row, so a row's place in the table is not its
            // item index; RowPosition works that out again.
            if (!item.command)
                continue;
            Row row;
            row.caption = kBlank3 + PlainCaption(item.caption);
            row.subItems[ShortcutText] = KeyText(item.shortcut);
            list.push_back(row);
        }
        list.push_back(EmptyRow());
    }
    return groups;
}

// The group number is written into the rows, since after joining it is the only record of where
// Split should put them.
Table Merge(const Groups& groups)
{
    Table table;
    for (int g = 0; g < 3; ++g) {
        for (Row row : groups[g]) {
            row.subItems[Group] = QString::number(g);
            table.push_back(row);
        }
    }
    return table;
}

// Row order within a group is kept. A group text other than "1" or "2" goes to group 0.
Groups Split(const Table& table)
{
    Groups groups;
    for (const Row& row : table) {
        const QString& g = row.subItems[Group];
        groups[g == "1" ? 1 : g == "2" ? 2 : 0].push_back(row);
    }
    return groups;
}

// Writes a note as name~in~out, for example "Play~PL~OK". Rows are known by trimmed caption alone,
// so of two rows with the same name the later one's note remains. Notes for names not in the table
// are left untouched.
void StoreNotes(const Table& table, QStringList& notes)
{
    // A text that begins with '|' is stored as empty.
    const auto field = [](const QString& value) { return value.startsWith('|') ? QString() : value; };
    for (const Row& row : table) {
        const QString name = row.caption.trimmed();
        // Only the last note of a name counts, so an older one can go.
        const QString prefix = name + "~";
        notes.erase(std::remove_if(notes.begin(), notes.end(), [&](const QString& n) { return n.startsWith(prefix); }),
                    notes.end());
        notes << prefix + field(row.subItems[RsIn]) + "~" + field(row.subItems[RsOut]);
    }
}

// A note fills every row with its name, whatever the menu, and a later note overwrites an earlier
// one. Notes with fewer than three fields are passed over, and rows without a note keep their
// texts.
void RestoreNotes(Table& table, const QStringList& notes)
{
    for (const QString& note : notes) {
        const QStringList fields = note.split('~');
        if (fields.size() < 3)
            continue;
        for (Row& row : table) {
            if (row.caption.trimmed() == fields[0]) {
                row.subItems[RsIn] = fields[1];
                row.subItems[RsOut] = fields[2];
            }
        }
    }
}

// Gives the first item whose caption matches, searching only the header's menu when that is found.
// A header, a blank row or an index outside the table has no position.
std::optional<MenuPosition> RowPosition(const Table& table, int row, const std::vector<MenuView>& menu)
{
    if (row < 0 || row >= int(table.size()) || !IsCommandRow(table[row]))
        return std::nullopt;
    for (int top : MenusOfRow(table, row, menu)) {
        const std::vector<MenuItemView>& items = menu[top].items;
        for (int item = 0; item < int(items.size()); ++item)
            if (kBlank3 + PlainCaption(items[item].caption) == table[row].caption)
                return MenuPosition{top, item};
    }
    return std::nullopt;
}

// Pairs menu items with the key codes in their rows. A row with an empty or unreadable shortcut is
// still included, with code 0. When markedOnly is set, only rows marked "C" count.
std::vector<Assignment> Assignments(const Table& table, const std::vector<MenuView>& menu, bool markedOnly)
{
    std::vector<Assignment> result;
    for (int row = 0; row < int(table.size()); ++row) {
        const Row& r = table[row];
        if (!IsCommandRow(r) || (markedOnly && r.subItems[Mark] != "C"))
            continue;
        const int code = KeyCode(r.subItems[ShortcutText]);
        for (int top : MenusOfRow(table, row, menu)) {
            const std::vector<MenuItemView>& items = menu[top].items;
            for (int item = 0; item < int(items.size()); ++item) {
                if (kBlank3 + PlainCaption(items[item].caption) != r.caption)
                    continue;
                result.push_back({{top, item}, code});
                // For marked rows the first match in a menu is enough; otherwise every item with
                // the caption gets the code.
                if (markedOnly)
                    break;
            }
        }
    }
    return result;
}

// Gives the first other row with exactly this value in the column, or -1. A "Ctrl+C" in group 1
// doesn't clash with one in group 2, but it does with one in group 0. An empty value is no
// conflict, as many rows can be without one.
int Conflict(const Table& table, int selected, int column, const QString& value)
{
    if (value.isEmpty() || selected < 0 || selected >= int(table.size()))
        return -1;
    const QString& group = table[selected].subItems[Group];
    for (int row = 0; row < int(table.size()); ++row) {
        if (row == selected || table[row].subItems[column] != value)
            continue;
        if (PairedEditGroups(group, table[row].subItems[Group]))
            continue;
        return row;
    }
    return -1;
}

QString ShortcutQuestion(const QString& selected, const QString& other)
{
    return "Do you want to set for \"" + selected.mid(2) + "\" shortcut used by \"" + other.mid(2) + "\" ?";
}

QString RsQuestion(const QString& selected, const QString& other, bool in)
{
    return "Do you want to set for \"" + selected.mid(2) + (in ? "\" RS Command In used by \"" : "\" RS Command Out used by \"") +
           other.mid(2) + "\" ?";
}

// '~' separates the fields of a note, so inside a text it would shift them when RestoreNotes
// splits the note; '|' at the start would make StoreNotes drop the text.
bool RsTextAllowed(const QString& text)
{
    return !text.contains('|') && !text.contains('~');
}

// Removes one two-byte line end in either order, so "GO\r\n" gives "GO". A single "\n" stays, and
// the text would then match no command stored without it.
QString IncomingText(const QByteArray& piece)
{
    QByteArray text = piece;
    if (text.endsWith("\r\n") || text.endsWith("\n\r"))
        text.chop(2);
    return QString::fromUtf8(text);
}

// The match is exact, including case. Empty text is refused first because it would match the first
// row without an incoming command.
int RowOfIncoming(const Table& table, const QString& text)
{
    if (text.isEmpty())
        return -1;
    for (int row = 0; row < int(table.size()); ++row)
        if (table[row].subItems[RsIn] == text)
            return row;
    return -1;
}

// The argument follows the command with no separator: "SEEK" with "12" is sent as "SEEK12" and a
// line end. The first row of that name decides, ignoring case. A row without an outgoing command
// still gives the argument and line end; nullopt means that no row has the name.
std::optional<QByteArray> OutgoingBytes(const Table& table, const QString& name, const QString& argument)
{
    const QString wanted = name.toLower();
    for (const Row& row : table) {
        if (PlainCaption(row.caption).toLower().trimmed() != wanted)
            continue;
        return (row.subItems[RsOut] + argument).toUtf8() + "\r\n";
    }
    return std::nullopt;
}

QStringList ShortcutListHtml(const Table& table)
{
    QStringList html{
        "<title>Zoetrix Shortcuts List</title>",
        "<style>",
        "DIV.pageBreak { page-break-before: always; }",
        ".mTable { border: thin solid black; }",
        ".tHeader { color: white; font-weight: bold; background-color: black; }",
        "body, td, th { font-family: Arial, Helvetica, sans-serif; border: thin solid black; }",
        ".tF { color: white; font-weight: bold; background-color: #333333; }",
        ".tShl { color: #444444; background-color: white; }",
        ".tShd { color: black; background-color: #dddddd; }",
        "</style>",
        "<!-- <DIV class=\"pageBreak\"></DIV> -->",
        "<table width=\"100%\" cellpadding=\"0\" cellspacing=\"1\" class=\"mTable\">",
        "<tr class=\"tHeader\">",
        "<td width=\"50%\"><div align=\"center\">Menu / Function</div></td>",
        "<td width=\"14%\"><div align=\"center\">Shortcut</div></td>",
        "<td width=\"18%\"><div align=\"center\">RS in command</div></td>",
        "<td width=\"18%\"><div align=\"center\">RS out command</div></td>",
        "</tr>",
    };
    int stripe = 0;
    for (const Row& row : table) {
        // RS texts are typed freely and may contain '<' or '&', which would otherwise break the
        // page.
        const auto text = [](const QString& s) { return s.toHtmlEscaped(); };
        if (!IsCommandRow(row) && !row.caption.trimmed().isEmpty()) {
            html << "<tr class=\"tF\">" << "<td>" << "&nbsp;" + text(row.caption) << "</td>";
            // Three blank cells fill the header's row up to the table's four columns.
            for (int cell = 0; cell < 3; ++cell)
                html << "<td>" << "&nbsp;" << "</td>";
            html << "</tr>";
            stripe = 0;
            continue;
        }
        html << (stripe % 2 == 0 ? "<tr class=\"tshd\">" : "<tr class=\"tshl\">") << "<td>"
             << "&nbsp;&nbsp;&nbsp;&nbsp;" + text(row.caption) << "</td>" << "<td>"
             << "&nbsp;" + text(row.subItems[ShortcutText]) << "</td>" << "<td align=\"center\">"
             << "&nbsp;" + text(row.subItems[RsIn]) << "</td>" << "<td>" << "&nbsp;" + text(row.subItems[RsOut])
             << "</td>" << "</tr>";
        ++stripe;
    }
    html << "</table>";
    return html;
}

// ChoicesOf falls back to index 6, "9600", so a rate inserted before it means changing that number
// too.
QStringList BaudRates()
{
    return {"110",   "300",   "600",   "1200",  "2400",   "4800",   "9600",  "14400",
            "19200", "38400", "56000", "57600", "115200", "128000", "256000"};
}

// The texts are parsed as well as shown: SettingsOf reads the first character as the number, and
// ChoicesOf rebuilds the text to find the index. Index 4, "8 Bit", is the fallback.
QStringList DataBitChoices()
{
    return {"4 Bit", "5 Bit", "6 Bit", "7 Bit", "8 Bit"};
}

// The index itself is stored as StopBits, so the order must not change; the same holds for the
// parity list and Parity.
QStringList StopBitChoices()
{
    return {"1 Bit", "1,5 Bits", "2 Bits"};
}

QStringList ParityChoices()
{
    return {"None", "Odd", "Even", "Mark", "Space"};
}

QStringList FlowChoices()
{
    return {"None", "XOn-XOff", "RTS-CTS", "DSR-DTR"};
}

namespace {
// Stored values in the order of FlowChoices; the two lists must stay in step.
constexpr qint32 kFlowValues[] = {0, 896, 8196, 40};
}

qint32 FlowValue(int index)
{
    return index >= 0 && index < 4 ? kFlowValues[index] : 0;
}

// A value not in the list is shown as the first choice, "None".
int FlowIndex(qint32 value)
{
    for (int i = 0; i < 4; ++i)
        if (kFlowValues[i] == value)
            return i;
    return 0;
}

// Turns stored settings into list indexes, replacing values the lists don't offer with defaults. A
// stored port that is not among the ports is appended to the caller's list, so it stays
// selectable: with two ports listed it becomes index 2.
SerialChoices ChoicesOf(const program_settings::SerialPortSettings& settings, QStringList& ports)
{
    SerialChoices c;
    c.port = ports.indexOf(settings.Port);
    if (c.port < 0) {
        ports << settings.Port;
        c.port = int(ports.size()) - 1;
    }
    c.baud = BaudRates().indexOf(QString::number(settings.BaudRate));
    if (c.baud < 0)
        c.baud = 6;
    c.data = DataBitChoices().indexOf(QString::number(settings.DataBits) + " Bit");
    if (c.data < 0)
        c.data = 4;
    c.stop = settings.StopBits >= 0 && settings.StopBits < 3 ? settings.StopBits : 0;
    c.parity = settings.Parity >= 0 && settings.Parity < 5 ? settings.Parity : 0;
    c.flow = FlowIndex(settings.FlowControl);
    return c;
}

// The reverse of ChoicesOf, working from the shown texts. A baud text that is no number gives
// 9600, and data bits that can't be read give 8. Stop and parity are stored as passed; ChoicesOf
// checks their range when they are read back.
program_settings::SerialPortSettings SettingsOf(const QString& port, const QString& baud, const QString& data,
                                                int stop, int parity, int flow)
{
    program_settings::SerialPortSettings s;
    s.Port = port;
    bool ok = false;
    const int rate = baud.toInt(&ok);
    s.BaudRate = ok ? rate : 9600;
    const int bits = data.left(1).toInt(&ok);
    s.DataBits = ok ? bits : 8;
    s.StopBits = stop;
    s.Parity = parity;
    s.FlowControl = FlowValue(flow);
    return s;
}

// Narrower than DataBitChoices: the "4 Bit" choice can be stored, but it gives false here.
bool DataBitsSupported(qint32 bits)
{
    return bits >= 5 && bits <= 8;
}

}  // namespace command_table
