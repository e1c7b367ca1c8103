// The settings window's Shortcuts page: the command table, its key and RS editors, the serial remote's
// port settings and its poll.
#include "model/playback.h"
#include "project/settings_window.h"

#include "core/main_menu_ids.h"
#include "core/main_menu_state.h"
#include "core/list_view.h"
#include "core/main_menu_table.h"
#include "core/my_dialogs.h"
#include "core/text_file.h"
#include "model/open_project.h"
#include "model/program_state.h"
#include "model/session.h"
#include "model/startup.h"
#include "platform/delay.h"
#include "platform/serial_port.h"
#include "platform/shell.h"
#include "playback/ram_player.h"
#include "project/mix_view.h"
#include "project/persistence_window.h"
#include "project/settings_host.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSerialPort>
#include <QTimer>
#include <QToolButton>

using namespace myDialogs;
using command_table::Row;

namespace {

// The parent goes last, where Qt's widget constructors take it, and it owns the new widget.
// Nothing has to delete what this returns.
template <typename T, typename... Args>
T* Make(QWidget* parent, const QString& name, Args&&... args)
{
    auto* widget = new T(std::forward<Args>(args)..., parent);
    widget->setObjectName(name);
    return widget;
}

int Box(const QString& text, TMsgDlgType kind, TMsgDlgButtons buttons = mbOKOnly)
{
    return MessageDlg(text, kind, buttons, 0);
}

// MenuCommandLock is held while the RS texts change and released on every way out.
struct MenuCommandGuard {
    // The lock is a flag and not a count. Two guards must not overlap, because the end of the
    // inner one would release the lock for the outer one too.
    MenuCommandGuard() { MenuCommandLock = true; }
    ~MenuCommandGuard() { MenuCommandLock = false; }
};

// A key typed into the table picks that key in the key list; the pointer over it gives it the focus.
class TableKeys : public QObject {
public:
    // The window is the parent, so the filter lives as long as the window whose SelectKey it
    // calls.
    explicit TableKeys(Tf_properties* window) : QObject(window), window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Enter) {
            static_cast<QWidget*>(watched)->setFocus();
        } else if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const int code = mainmenu::ShortcutOfKey(key->key(), key->modifiers());
            // A zero code is no shortcut, and the key goes on to the table. Any other key is
            // consumed, so the table does not also use it to move or search. The key only reaches
            // the editor; the selected row changes when b_setHotClick runs.
            if (code != 0) {
                window_->SelectKey(code);
                return true;
            }
        }
        return false;
    }

private:
    Tf_properties* window_;
};

// A field is quoted only when it holds a comma or a quote, and inner quotes are doubled: Cut,
// "all" becomes "Cut, ""all""".
QString CsvField(const QString& text)
{
    if (!text.contains(',') && !text.contains('"'))
        return text;
    return '"' + QString(text).replace("\"", "\"\"") + '"';
}

// The index is a position in a list, not Qt's enumeration value, so it cannot be cast: 1 means one
// and a half stop bits here, while Qt's value 1 is OneStop. Any index other than 1 or 2 gives one
// stop bit.
QSerialPort::StopBits StopBitsOf(qint32 index)
{
    return index == 1 ? QSerialPort::OneAndHalfStop : index == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop;
}

// The array's order gives the index its meaning and differs from Qt's own numbering, so entries
// must not be moved. Index 1 is odd parity, and an index outside 0 to 4 means no parity.
QSerialPort::Parity ParityOf(qint32 index)
{
    static constexpr QSerialPort::Parity parities[] = {QSerialPort::NoParity, QSerialPort::OddParity,
                                                       QSerialPort::EvenParity, QSerialPort::MarkParity,
                                                       QSerialPort::SpaceParity};
    return index >= 0 && index < 5 ? parities[index] : QSerialPort::NoParity;
}

QSerialPort::FlowControl FlowOf(qint32 value)
{
    // The port offers no DSR-DTR handshake; it runs without one.
    switch (command_table::FlowIndex(value)) {
    case 1: return QSerialPort::SoftwareControl;
    case 2: return QSerialPort::HardwareControl;
    default: return QSerialPort::NoFlowControl;
    }
}

}  // namespace

// --- Building the page

void Tf_properties::CreateShortcutsPage(QWidget* page, QFormLayout* form)
{
    lv_hotkeys = Make<TListView>(page, "lv_hotkeys", QStringList{"Function", "Shortcut", "RS In", "RS Out"});
    lv_hotkeys->setSelectionBehavior(QAbstractItemView::SelectRows);
    lv_hotkeys->setMouseTracking(true);
    lv_hotkeys->installEventFilter(new TableKeys(this));
    form->addRow(lv_hotkeys);

    ComboBox1 = Make<QComboBox>(page, "ComboBox1");
    ComboBox1->setMaxVisibleItems(12);
    for (int code : command_table::ListedKeyCodes())
        ComboBox1->addItem(command_table::KeyText(code), code);
    // UpdateKeyLabel, called at the end of this method, needs a current key; without one it would
    // open its warning while the window is being built.
    ComboBox1->setCurrentIndex(0);
    CheckBox1 = Make<QCheckBox>(page, "CheckBox1", "Ctrl");
    CheckBox1->setChecked(true);
    CheckBox2 = Make<QCheckBox>(page, "CheckBox2", "Shift");
    CheckBox3 = Make<QCheckBox>(page, "CheckBox3", "Alt");
    l_change = Make<QLabel>(page, "l_change", "-");
    b_setHot = Make<QPushButton>(page, "b_setHot", "Set Selected");
    b_blearHot = Make<QPushButton>(page, "b_blearHot", "Clear Selected");
    auto* keys = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{ComboBox1, CheckBox1, CheckBox2, CheckBox3, l_change, b_setHot,
                                                      b_blearHot})
        keys->addWidget(w);
    form->addRow("Shortcut:", keys);

    l_findMenu = Make<QLabel>(page, "l_findMenu", "Find Menu:");
    cb_menus = Make<QComboBox>(page, "cb_menus");
    cb_menus->setMaxVisibleItems(20);
    sb_print_shortuts = Make<QToolButton>(page, "sb_print_shortuts");
    sb_print_shortuts->setText("Print");
    sb_print_shortuts->setToolTip("Print shortcuts list");
    auto* find = new QHBoxLayout;
    find->addWidget(cb_menus, 1);
    find->addWidget(sb_print_shortuts);
    form->addRow(l_findMenu, find);

    e_RSIn = Make<QLineEdit>(page, "e_RSIn");
    e_RSOut = Make<QLineEdit>(page, "e_RSOut");
    b_setNote = Make<QPushButton>(page, "b_setNote", "Set Selected");
    b_clearNote = Make<QPushButton>(page, "b_clearNote", "Clear Selected");
    b_rsSettings = Make<QPushButton>(page, "b_rsSettings", "RS Settings");
    auto* rs = new QHBoxLayout;
    rs->addWidget(new QLabel("In:", page));
    rs->addWidget(e_RSIn);
    rs->addWidget(new QLabel("Out:", page));
    rs->addWidget(e_RSOut);
    for (QWidget* w : std::initializer_list<QWidget*>{b_setNote, b_clearNote, b_rsSettings})
        rs->addWidget(w);
    form->addRow("  Serial Port - RS I/O:", rs);

    p_rsSettings = Make<QWidget>(page, "p_rsSettings");
    auto* panel = new QFormLayout(p_rsSettings);
    const auto choice = [&](const QString& name, const QString& caption, const QStringList& items) {
        auto* box = Make<QComboBox>(p_rsSettings, name);
        box->addItems(items);
        panel->addRow(caption, box);
        return box;
    };
    // The ports are listed once, when the page is built. ShowSerialSettings adds a port that is
    // not among them.
    CBPort = choice("CBPort", "Port:", platform::ListSerialPorts());
    CBBaud = choice("CBBaud", "Baudrate:", command_table::BaudRates());
    CBBaud->setCurrentText("57600");
    CBData = choice("CBData", "Databits:", command_table::DataBitChoices());
    CBData->setCurrentText("8 Bit");
    CBStop = choice("CBStop", "Stop:", command_table::StopBitChoices());
    CBParity = choice("CBParity", "Parity:", command_table::ParityChoices());
    CBFlow = choice("CBFlow", "Flowcontrol:", command_table::FlowChoices());
    b_rsSetClose = Make<QPushButton>(p_rsSettings, "b_rsSetClose", "X");
    panel->addRow(b_rsSetClose);
    p_rsSettings->hide();
    form->addRow(p_rsSettings);

    // The port, t_serial and cb_RS are used from here on, so they must exist before this page is
    // created.
    serialPieces = new platform::SerialPieces(ZTXSerialPort1, this);
    connect(serialPieces, &platform::SerialPieces::dropped, this, [](qint64 bytes) {
        settingsHost().WriteLog(QStringLiteral("Serial remote: %1 bytes received without a command were dropped").arg(bytes));
    });

    connect(lv_hotkeys, &QTreeWidget::itemSelectionChanged, this, &Tf_properties::lv_hotkeysClick);
    connect(ComboBox1, &QComboBox::activated, this, &Tf_properties::UpdateKeyLabel);
    for (QCheckBox* box : {CheckBox1, CheckBox2, CheckBox3})
        connect(box, &QCheckBox::clicked, this, &Tf_properties::UpdateKeyLabel);
    connect(b_setHot, &QPushButton::clicked, this, &Tf_properties::b_setHotClick);
    connect(b_blearHot, &QPushButton::clicked, this, &Tf_properties::b_blearHotClick);
    connect(cb_menus, &QComboBox::activated, this, &Tf_properties::cb_menusChange);
    // A label has no click signal, so the window filters its events and eventFilter turns a mouse
    // release into l_findMenuClick.
    l_findMenu->installEventFilter(this);
    connect(sb_print_shortuts, &QToolButton::clicked, this, &Tf_properties::sb_print_shortutsClick);
    connect(b_setNote, &QPushButton::clicked, this, &Tf_properties::b_setNoteClick);
    connect(b_clearNote, &QPushButton::clicked, this, &Tf_properties::b_clearNoteClick);
    connect(b_rsSettings, &QPushButton::clicked, p_rsSettings, &QWidget::show);
    connect(b_rsSetClose, &QPushButton::clicked, this, &Tf_properties::b_rsSetCloseClick);
    connect(cb_RS, &QCheckBox::clicked, this, &Tf_properties::cb_RSClick);
    connect(t_serial, &QTimer::timeout, this, &Tf_properties::t_serialTimer);
    // These calls come last because they use the controls made above. Their order matters too:
    // ShowSerialSettings sets cb_RS from the state of the port, and PurgeRemotePort does nothing
    // while that box is unchecked.
    UpdateKeyLabel();
    ShowSerialSettings(ZTXSerialPort1->portName());
    PurgeRemotePort();
}

bool Tf_properties::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == l_findMenu && event->type() == QEvent::MouseButtonRelease) {
        l_findMenuClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// --- The table and the menu

void Tf_properties::MergeShortcutGroups(bool restoreNotes)
{
    if (!windows_.io)
        return;
    // Without a shortcut file the lists start as the menu is.
    if (lve[0].empty() && lve[1].empty() && lve[2].empty())
        lve = command_table::ReadMenu(settingsHost().MenuViews());
    // The whole table is replaced from lve. Anything that exists only in the table has to be saved
    // first, rows by SplitShortcutGroups and RS texts by StoreShortcutNotes.
    windows_.io->lv_hotkeys = command_table::Merge(lve);
    // Filled only when empty, so the names that mode 0 of FillShortcutLists takes from the menu
    // stay. A header caption loses its first character here, and cb_menusChange drops it in the
    // same way when it compares.
    if (cb_menus->count() == 0)
        for (const Row& row : windows_.io->lv_hotkeys)
            if (command_table::IsHeaderRow(row))
                cb_menus->addItem(row.caption.mid(1));
    if (cb_menus->count() > 0)
        cb_menus->setCurrentIndex(0);
    if (restoreNotes)
        RestoreShortcutNotes();
    ShowCommandTable();
}

void Tf_properties::FillShortcutLists(int mode)
{
    switch (mode) {
    case 0:
        // The menu names are filled in before the merge, which then finds the list non-empty and
        // leaves it. The group lists are read afresh from the menu, replacing what they held.
        cb_menus->clear();
        for (const command_table::MenuView& top : settingsHost().MenuViews())
            cb_menus->addItem(command_table::PlainCaption(top.caption));
        lve = command_table::ReadMenu(settingsHost().MenuViews());
        MergeShortcutGroups(true);
        return;
    case 1:
        MergeShortcutGroups(true);
        ApplyMenuShortcuts(1);
        return;
    case 2:
        ApplyMenuShortcuts(2);
        return;
    case 3:
        MergeShortcutGroups(true);
        ApplyMenuShortcuts(3);
        return;
    case 4:
        // The file's rows become the lists, and its RS texts the newest notes. The edit group that is
        // not shown keeps its rows: the main menu detaches that menu's keys itself.
        SplitShortcutGroups();
        // The notes must not be restored here, since lb_midi still holds the texts from before the
        // file was loaded and they would replace the new ones. They are stored only after the
        // merge, when the table is complete.
        MergeShortcutGroups(false);
        StoreShortcutNotes();
        return;
    case 5:
        MergeShortcutGroups(true);
        return;
    default:
        return;
    }
}

// Copies keys from the table to the main menu, or removes them from it. The table is not changed
// in either case, so after mode 2 has detached the keys, mode 3 can set them all again from the
// same rows. Without a settings host or the io window it does nothing.
void Tf_properties::ApplyMenuShortcuts(int mode)
{
    if (!settingsHost().Present() || !windows_.io)
        return;
    if (mode == 2) {
        // Code 0 takes the key off an item. Entries without a command are passed over.
        const std::vector<command_table::MenuView> menu = settingsHost().MenuViews();
        for (int top = 0; top < int(menu.size()); ++top)
            for (int item = 0; item < int(menu[top].items.size()); ++item)
                if (menu[top].items[item].command)
                    settingsHost().SetShortcutCodeAt(top, item, 0);
        return;
    }
    for (const command_table::Assignment& a :
         command_table::Assignments(windows_.io->lv_hotkeys, settingsHost().MenuViews(), mode == 1))
        settingsHost().SetShortcutCodeAt(a.at.top, a.at.item, a.code);
}

void Tf_properties::StoreShortcutNotes()
{
    if (windows_.io)
        command_table::StoreNotes(windows_.io->lv_hotkeys, lb_midi);
}

void Tf_properties::RestoreShortcutNotes()
{
    if (windows_.io)
        command_table::RestoreNotes(windows_.io->lv_hotkeys, lb_midi);
}

void Tf_properties::SplitShortcutGroups()
{
    if (windows_.io)
        lve = command_table::Split(windows_.io->lv_hotkeys);
}

// Shows the rows in the order of windows_.io->lv_hotkeys, so that a row number means the same in
// the view and in the table. The other methods rely on this when they use the selected index on
// the table, so call this after every change to the rows.
void Tf_properties::ShowCommandTable()
{
    // The selection is read before the rows go and set again by its number, if that row still
    // exists.
    const int selected = lv_hotkeys->selectedIndex();
    // Selecting the row again would otherwise run lv_hotkeysClick, which would overwrite what the
    // user has in the key and RS editors.
    const QSignalBlocker quiet(lv_hotkeys);
    lv_hotkeys->clearRows();
    if (!windows_.io)
        return;
    for (const Row& row : windows_.io->lv_hotkeys)
        lv_hotkeys->addRow(row.caption, -1, QStringList(row.subItems.begin(), row.subItems.end()));
    if (selected >= 0 && selected < lv_hotkeys->rowCount())
        lv_hotkeys->selectRow(selected);
}

// The selected index is checked against the table as well as for -1, and header rows are refused,
// so a result of 0 or more can be used on the table without another check.
int Tf_properties::SelectedCommandRow()
{
    const int row = lv_hotkeys->selectedIndex();
    if (!windows_.io || row < 0 || row >= int(windows_.io->lv_hotkeys.size()) || !command_table::IsCommandRow(windows_.io->lv_hotkeys[row]))
        return -1;
    return row;
}

// --- The key editor

void Tf_properties::UpdateKeyLabel()
{
    if (ComboBox1->currentIndex() < 0) {
        Box("No key selected from the list.", mtWarning);
        return;
    }
    // The key code sits in the low byte and the modifiers are added as higher bits. SelectKey
    // takes the same number apart.
    int code = ComboBox1->currentData().toInt();
    if (CheckBox1->isChecked())
        code |= mainmenu::Ctrl;
    if (CheckBox2->isChecked())
        code |= mainmenu::Shift;
    if (CheckBox3->isChecked())
        code |= mainmenu::Alt;
    // This text is more than a display: b_setHotClick stores it as the row's shortcut.
    l_change->setText(command_table::KeyText(code));
}

// Sets the editor to a combined code. The low byte is looked up in the key list, so 0x41 joined
// with Ctrl is found as 0x41 and checks the Ctrl box. A key that is not in the list leaves the
// list's choice as it was.
void Tf_properties::SelectKey(int code)
{
    const int index = ComboBox1->findData(code & 0xFF);
    if (index >= 0)
        ComboBox1->setCurrentIndex(index);
    CheckBox1->setChecked(code & mainmenu::Ctrl);
    CheckBox2->setChecked(code & mainmenu::Shift);
    CheckBox3->setChecked(code & mainmenu::Alt);
    // Changes made by code emit neither activated nor clicked, so the label has to be updated
    // here.
    UpdateKeyLabel();
}

void Tf_properties::lv_hotkeysClick()
{
    const int row = lv_hotkeys->selectedIndex();
    // Header rows are let through, unlike in the methods that edit. Every row must therefore have
    // the shortcut and both RS texts among its subItems.
    if (!windows_.io || row < 0 || row >= int(windows_.io->lv_hotkeys.size()))
        return;
    const Row& r = windows_.io->lv_hotkeys[row];
    SelectKey(command_table::KeyCode(r.subItems[command_table::ShortcutText]));
    e_RSIn->setText(r.subItems[command_table::RsIn]);
    e_RSOut->setText(r.subItems[command_table::RsOut]);
}

void Tf_properties::b_setHotClick()
{
    lv_hotkeys->setFocus();
    const int row = SelectedCommandRow();
    if (row < 0) {
        Box("No function selected.", mtInformation);
        return;
    }
    auto& table = windows_.io->lv_hotkeys;
    const QString shortcut = l_change->text();
    // A shortcut belongs to one function. Conflict gives the row that already has it, or a
    // negative number. On Yes that row loses the key, and on No the method returns before either
    // row is touched.
    const int other = command_table::Conflict(table, row, command_table::ShortcutText, shortcut);
    if (other >= 0) {
        if (Box(command_table::ShortcutQuestion(table[row].caption, table[other].caption), mtConfirmation, mbYesNo) != mrYes)
            return;
        table[other].subItems[command_table::ShortcutText].clear();
        // The row that lost its key is marked too. Mode 1 of FillShortcutLists applies only marked
        // rows, so without this the menu item would keep the key that has moved elsewhere.
        table[other].subItems[command_table::Mark] = "C";
    }
    table[row].subItems[command_table::ShortcutText] = shortcut;
    table[row].subItems[command_table::Mark] = "C";
    // Only the table has changed so far; the menu gets the keys when ApplyMenuShortcuts runs.
    ShowCommandTable();
}

void Tf_properties::b_blearHotClick()
{
    lv_hotkeys->setFocus();
    const int row = SelectedCommandRow();
    if (row < 0) {
        Box("No function selected.", mtInformation);
        return;
    }
    windows_.io->lv_hotkeys[row].subItems[command_table::ShortcutText].clear();
    // An empty shortcut is a change as well, and the mark makes mode 1 carry it to the menu.
    windows_.io->lv_hotkeys[row].subItems[command_table::Mark] = "C";
    ShowCommandTable();
}

void Tf_properties::cb_menusChange()
{
    if (!windows_.io)
        return;
    const QString chosen = cb_menus->currentText();
    for (int row = 0; row < int(windows_.io->lv_hotkeys.size()); ++row) {
        if (windows_.io->lv_hotkeys[row].caption.mid(1) != chosen)
            continue;
        // Signals are not blocked here, so a newly selected row is also loaded into the editors by
        // lv_hotkeysClick. The first matching row in table order is taken.
        lv_hotkeys->selectRow(row);
        lv_hotkeys->scrollToItem(lv_hotkeys->topLevelItem(row), QAbstractItemView::PositionAtTop);
        lv_hotkeys->setFocus();
        return;
    }
}

// Writes the table as comma-separated lines into the program folder, one per row: the caption
// first, then all subItems in their order, the mark included.
void Tf_properties::l_findMenuClick()
{
    if (!windows_.io)
        return;
    QStringList lines;
    for (const Row& row : windows_.io->lv_hotkeys) {
        QStringList fields{CsvField(row.caption)};
        for (const QString& s : row.subItems)
            fields << CsvField(s);
        lines << fields.join(',');
    }
    text_file::Save(model::startup().ProgramFolder() + "kvo_shtcuts.csv", lines);
}

void Tf_properties::sb_print_shortutsClick()
{
    if (!windows_.io)
        return;
    const QString file = model::startup().ProgramFolder() + "Zoetrix_shortcuts.htm";
    const platform::FileResult saved = text_file::Save(file, command_table::ShortcutListHtml(windows_.io->lv_hotkeys));
    // The list is opened only after it was saved, so a failed save shows its error and not a file
    // left from an earlier time.
    if (!saved.ok) {
        Box(saved.error, mtError);
        return;
    }
    platform::Shell::current().openFile(file);
}

// --- The RS texts of a row

void Tf_properties::b_setNoteClick()
{
    // The guard lives to the end of the method, so the lock is also held while the message boxes
    // below wait for an answer.
    const MenuCommandGuard lock;
    lv_hotkeys->setFocus();
    const int row = SelectedCommandRow();
    if (row < 0) {
        Box("No function selected.", mtInformation);
        return;
    }
    const QString in = e_RSIn->text();
    const QString out = e_RSOut->text();
    if (!command_table::RsTextAllowed(in) || !command_table::RsTextAllowed(out)) {
        Box("The characters \"|\" and \"~\" cannot be used in RS commands.", mtWarning);
        return;
    }
    // A No to either question leaves every row as it was.
    command_table::Table table = windows_.io->lv_hotkeys;
    // RS In is checked first, then RS Out, both on the copy. Suppose In belongs to row 5 and Out
    // to row 8. Two answers of Yes clear both there and move the copy into place. Yes and then No
    // returns before that move, so row 5 still has its In.
    const std::pair<int, bool> columns[] = {{command_table::RsIn, true}, {command_table::RsOut, false}};
    for (const auto& [column, incoming] : columns) {
        const int other = command_table::Conflict(table, row, column, incoming ? in : out);
        if (other < 0)
            continue;
        if (Box(command_table::RsQuestion(table[row].caption, table[other].caption, incoming), mtConfirmation, mbYesNo) !=
            mrYes)
            return;
        table[other].subItems[column].clear();
        table[other].subItems[command_table::Mark] = "C";
    }
    table[row].subItems[command_table::RsIn] = in;
    table[row].subItems[command_table::RsOut] = out;
    table[row].subItems[command_table::Mark] = "C";
    windows_.io->lv_hotkeys = std::move(table);
    ShowCommandTable();
}

void Tf_properties::b_clearNoteClick()
{
    const MenuCommandGuard lock;
    lv_hotkeys->setFocus();
    const int row = SelectedCommandRow();
    if (row < 0) {
        Box("No function selected.", mtInformation);
        return;
    }
    Row& r = windows_.io->lv_hotkeys[row];
    r.subItems[command_table::RsIn].clear();
    r.subItems[command_table::RsOut].clear();
    // Both texts go together, and the row is marked as changed even when they were already empty.
    r.subItems[command_table::Mark] = "C";
    ShowCommandTable();
}

// --- The port

void Tf_properties::ShowSerialSettings(const QString& port)
{
    // This is a copy, so putting the given port name into it leaves the stored settings alone.
    // Without the io window the default settings are shown.
    program_settings::SerialPortSettings settings = windows_.io ? windows_.io->SerialSettings : program_settings::SerialPortSettings{};
    settings.Port = port;
    QStringList ports;
    for (int i = 0; i < CBPort->count(); ++i)
        ports << CBPort->itemText(i);
    const command_table::SerialChoices c = command_table::ChoicesOf(settings, ports);
    // ChoicesOf can add the port's name to ports when the list lacks it. With three listed ports
    // and a fourth name added, the combo must get that item first, or index 3 would not exist in
    // it.
    if (ports.size() > CBPort->count())
        CBPort->addItem(ports.last());
    CBPort->setCurrentIndex(c.port);
    CBBaud->setCurrentIndex(c.baud);
    CBData->setCurrentIndex(c.data);
    CBStop->setCurrentIndex(c.stop);
    CBParity->setCurrentIndex(c.parity);
    CBFlow->setCurrentIndex(c.flow);
    // The box follows the port, with one exception: after an open that failed because the device
    // is absent, a checked box stays checked. Any other failure unchecks it.
    cb_RS->setChecked(ZTXSerialPort1->isOpen() || (remotePortMissing_ && cb_RS->isChecked()));
}

bool Tf_properties::OpenRemotePort(const program_settings::SerialPortSettings& settings)
{
    // The port must be closed before it can be opened under other settings. The pieces are cleared
    // so that text received earlier does not run as a command afterwards.
    ZTXSerialPort1->close();
    serialPieces->clear();
    ZTXSerialPort1->setPortName(settings.Port);
    ZTXSerialPort1->setBaudRate(settings.BaudRate);
    // Only a supported number may be cast to Qt's enumeration. With any other, the port keeps the
    // data bits it had.
    if (command_table::DataBitsSupported(settings.DataBits))
        ZTXSerialPort1->setDataBits(QSerialPort::DataBits(settings.DataBits));
    ZTXSerialPort1->setStopBits(StopBitsOf(settings.StopBits));
    ZTXSerialPort1->setParity(ParityOf(settings.Parity));
    ZTXSerialPort1->setFlowControl(FlowOf(settings.FlowControl));
    const bool opened = ZTXSerialPort1->open(QIODevice::ReadWrite);
    // Set anew at each attempt, so a successful open, or a failure of another kind, clears it.
    remotePortMissing_ = !opened && ZTXSerialPort1->error() == QSerialPort::DeviceNotFoundError;
    return opened;
}

// False means only that the data bits were refused. That check comes before the port is closed and
// the settings are stored, so a refusal changes nothing. A port that fails to open still gives
// true, and its settings are kept for the next attempt.
bool Tf_properties::ApplySerialSettings()
{
    const program_settings::SerialPortSettings settings =
        command_table::SettingsOf(CBPort->currentText(), CBBaud->currentText(), CBData->currentText(),
                                  CBStop->currentIndex(), CBParity->currentIndex(), CBFlow->currentIndex());
    if (!command_table::DataBitsSupported(settings.DataBits)) {
        Box(QStringLiteral("The serial port cannot use %1 data bits.").arg(settings.DataBits), mtWarning);
        return false;
    }
    ZTXSerialPort1->close();
    if (windows_.io) {
        windows_.io->SerialSettings = settings;
        windows_.io->SerialSettingsKnown = true;
    }
    if (cb_RS->isChecked())
        OpenRemotePort(settings);
    return true;
}

void Tf_properties::b_rsSetCloseClick()
{
    // After a refusal the panel stays open, so that the choice can be corrected.
    if (ApplySerialSettings())
        p_rsSettings->hide();
}

// Opens with the stored settings, not with what the panel shows. Choices in the panel count only
// once ApplySerialSettings has stored them.
void Tf_properties::cb_RSClick()
{
    if (!cb_RS->isChecked())
        ZTXSerialPort1->close();
    else if (windows_.io)
        OpenRemotePort(windows_.io->SerialSettings);
}

// Empties both the port's buffers and the pieces already cut from them; with either left, old
// input could still run a command. Nothing is done while the remote is not in use.
void Tf_properties::PurgeRemotePort()
{
    if (!cb_RS->isChecked())
        return;
    ZTXSerialPort1->clear(QSerialPort::Output);
    ZTXSerialPort1->clear(QSerialPort::Input);
    serialPieces->clear();
}

// --- The poll: one received text per tick runs the menu item of the first row with that RS In.

void Tf_properties::t_serialTimer()
{
    // Texts arriving while a step waits stay queued, in order, until it is done.
    if (!model::project().ProjectOpen() || model::session().Closing() || isVisible() || !t_serial->isActive() ||
        serialTickRunning_ || platform::Waiting())
        return;
    // Stopped before any command runs. WriteRemotePort restarts the timer only if it finds it
    // active, so a send from such a command leaves it stopped. When the port is closed the method
    // returns here, and the poll stays stopped until it is started again.
    t_serial->stop();
    if (!ZTXSerialPort1->isOpen())
        return;
    // The destructor ends the tick on every way out. It starts the timer again unless the program
    // is closing or a command has closed the port.
    struct Tick {
        Tf_properties* w;
        ~Tick()
        {
            w->serialTickRunning_ = false;
            if (!model::session().Closing() && w->ZTXSerialPort1->isOpen())
                w->t_serial->start();
        }
    } tick{this};
    // A command run below may start the timer itself through SetRemotePoll. The flag then turns
    // away ticks that arrive before this one is done.
    serialTickRunning_ = true;
    // Every piece that came in since the last tick is served now, so noise ahead of a command never
    // delays it by a tick per piece.
    while (windows_.io && serialPieces->hasPiece() && !model::session().Closing() && ZTXSerialPort1->isOpen())
        RunSerialPiece(serialPieces->takePiece());
}

void Tf_properties::RunSerialPiece(const QByteArray& piece)
{
    // This comes before the lookup, so a piece that matches no row pauses the playing as well.
    if (model::playback().ActiveRamPlayer() && model::playback().ActiveRamPlayer()->Playing)
        project::mixView().PausePlaying();
    const QString text = command_table::IncomingText(piece);
    const int row = command_table::RowOfIncoming(windows_.io->lv_hotkeys, text);
    if (row < 0)
        return;
    const QString name = windows_.io->lv_hotkeys[row].caption;
    const auto at = command_table::RowPosition(windows_.io->lv_hotkeys, row, settingsHost().MenuViews());
    // The row is matched against the menu as it is now. A row without a place in it runs nothing
    // and plays no cue.
    if (!at || !settingsHost().InfoPresent())
        return;
    settingsHost().PlayRemoteCue();
    const QString command = name.trimmed().toLower();
    // Compared without outer spaces or case, so " MoCo Ready" matches "moco ready". Both captions
    // run the same command by its id, while the other rows run by their position in the menu.
    if (command == "moco ready" || command == "moco ready alternate") {
        mainmenu::menu().Run(mainmenu::id::MoCoReady1);
        return;
    }
    settingsHost().execmenu(at->top, at->item);
}
