/*
 * Checks the main menu on two levels: first the static table of entries and the mapping between
 * keys and shortcut codes, then a real TForm1 whose items are built from that table. The table is
 * rendered as text and compared with a golden file, and the built items are then compared with the
 * table entry by entry. Tests on the form replace handlers with click counters and reach items by
 * position, key event, Qt shortcut event or open popup, expecting the same rules on each path.
 * They share the program's global session state, which the fixture resets around each test.
 */
#include "app/main_window.h"
#include "core/main_menu_ids.h"
#include "core/my_dialogs.h"
#include "model/program_state.h"
#include "model/session.h"
#include "project/web_addresses.h"
#include "tests/support/fixtures.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>
#include <map>

using namespace mainmenu;

namespace {

// A shortcut code written as the menu's tables write key combinations.
QString KeyText(int code)
{
    // Keys other than letters, digits and F1 to F12 need a spelled name. A code that is not listed
    // prints as "?" with the whole number, so it stands out in the tree instead of leaving an
    // empty key.
    static const std::map<int, QString> names = {
        {8, "BkSp"}, {9, "Tab"},    {13, "Enter"}, {32, "Space"}, {35, "End"}, {36, "Home"}, {37, "Left"},
        {38, "Up"},  {39, "Right"}, {40, "Down"},  {45, "Ins"},   {46, "Del"}, {186, ";"},   {187, "="},
        {189, "-"},  {192, "`"},    {220, "\\"},   {221, "]"},    {222, "'"},
    };
    QString text;
    // The modifier flags lie above the low byte, and the order of these three tests fixes the
    // printed order. For example 16474 is 16384 + 90 and prints "Ctrl+Z", while 8414 is 8192 + 222
    // and prints "Shift+'".
    if (code & Shift)
        text += "Shift+";
    if (code & Ctrl)
        text += "Ctrl+";
    if (code & Alt)
        text += "Alt+";
    const int key = code & 0xFF;
    // Letter and digit codes equal their characters, so the low byte can be printed as it is.
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
        return text + QChar(key);
    if (key >= vk::F1 && key <= vk::F12)
        return text + "F" + QString::number(key - vk::F1 + 1);
    const auto it = names.find(key);
    return text + (it != names.end() ? it->second : "?" + QString::number(code));
}

// Prints a flag only where an entry departs from the plain state, so a changed flag alters exactly
// one line of the tree. The wording and order of the tokens must agree with the golden file; a
// change here means that file has to change too.
QString EntryLine(const MenuEntry& e, int index)
{
    QStringList tokens{QString("[%1]").arg(index), e.name};
    tokens << (e.isSeparator() ? QString("separator") : QString("\"%1\"").arg(e.caption));
    if (e.shortcut)
        tokens << "key=" + KeyText(e.shortcut);
    if (!e.visible())
        tokens << "hidden";
    if (!e.enabled())
        tokens << "disabled";
    if (e.checked())
        tokens << "checked";
    if (e.radioGroup >= 0)
        tokens << QString("radio %1").arg(e.radioGroup);
    if (e.handler)
        tokens << QString("-> ") + e.handler;
    return QString(2 * e.depth, ' ') + tokens.join(' ');
}

// The table as an indented tree, one entry per line, positions counted per menu.
QStringList MenuTree()
{
    QStringList lines;
    // One running position per depth, with room for depths 0 to 2. An entry resets the counters of
    // the deeper levels to -1, so the next child starts at 0: the depths 0, 1, 1, 2, 0 are
    // numbered 0, 0, 1, 0, 1.
    int index[3] = {-1, -1, -1};
    for (const MenuEntry& e : MainMenuEntries()) {
        ++index[e.depth];
        for (int d = e.depth + 1; d < 3; ++d)
            index[d] = -1;
        lines << EntryLine(e, index[e.depth]);
    }
    return lines;
}

// Returns a pointer into the table, or null when no entry has the name. The pointer is good only
// as long as MainMenuEntries() refers to a lasting table and not to a temporary copy.
const MenuEntry* Find(const char* name)
{
    for (const MenuEntry& e : MainMenuEntries())
        if (QString(e.name) == name)
            return &e;
    return nullptr;
}

}  // namespace

TEST(MainMenuTable, MatchesTheGoldenTree)
{
    // Skipping empty parts keeps the newline at the end of the file from counting as one more
    // entry.
    const QStringList golden =
        QString::fromUtf8(testkit::ReadFile(ZOETRIX_TESTS_DIR "/core/main_menu_golden.txt")).split('\n', Qt::SkipEmptyParts);
    const QStringList tree = MenuTree();
    // Stops at the first difference, because after one inserted or missing entry the following
    // lines would differ as well. The loop covers only the common length; the size check after it
    // catches a tree that matches so far but is longer or shorter.
    for (qsizetype i = 0; i < std::min(golden.size(), tree.size()); ++i)
        ASSERT_EQ(tree[i].toStdString(), golden[i].toStdString()) << "line " << i + 1;
    EXPECT_EQ(tree.size(), golden.size());
}

TEST(MainMenuTable, CountsAndPositions)
{
    // Top menus in bar order. The counts cover the entries directly below each menu, hidden ones
    // and separators included, because positions used from outside count those too.
    const struct {
        const char* name;
        int items;
    } menus[] = {
        {"File1", 8},     {"Edit1", 9},   {"Edit2", 43},  {"View1", 59},   {"Project1", 23},
        {"Sequences1", 50}, {"Backgrounds1", 1}, {"Rotoscope1", 6}, {"Markers1", 20}, {"Tools1", 3},
        {"Window1", 33},  {"Help1", 5},   {"CustomCommands1", 25}, {"RSSpecialReceive1", 3},
    };
    std::vector<std::vector<const MenuEntry*>> items;
    QSet<QString> names;
    for (const MenuEntry& e : MainMenuEntries()) {
        EXPECT_FALSE(names.contains(e.name)) << e.name << " twice";
        names.insert(e.name);
        if (e.depth == 0) {
            // Must come before the next line, which reads menus at this index: a fifteenth
            // top-level entry ends the test here instead of reading past the array.
            ASSERT_LT(items.size(), std::size(menus));
            EXPECT_STREQ(e.name, menus[items.size()].name);
            items.emplace_back();
        } else if (e.depth == 1) {
            // Relies on a top-level entry having come first. Entries at depth 2 are left out, so a
            // submenu's contents do not shift the positions checked below.
            items.back().push_back(&e);
        }
    }
    ASSERT_EQ(items.size(), 14u);
    for (std::size_t m = 0; m < items.size(); ++m)
        EXPECT_EQ(int(items[m].size()), menus[m].items) << menus[m].name;

    // The remote's examples: Play at 5/20, the hidden picture Undo at 1/0.
    EXPECT_STREQ(items[5][20]->name, "Play1");
    EXPECT_STREQ(items[1][0]->name, "Undo1");
    EXPECT_STREQ(items[0][0]->name, "OpennewProject1");
    EXPECT_STREQ(items[0][5]->name, "Recent1");
    EXPECT_STREQ(items[10][0]->name, "Workspace1");

    EXPECT_EQ(Find("Undo1")->shortcut, 16474);            // Ctrl+Z
    EXPECT_EQ(Find("EVFGainControl1")->shortcut, 8414);   // Shift+'
    // The sum of Ctrl (16384), Alt (32768) and the space key (32), 49184 in all.
    EXPECT_EQ(Find("PlayPingPong2")->shortcut, 16384 + 32768 + 32);
}

// The menu items other windows read as settings start checked exactly as listed; radio groups start
// on their "Off" items.
TEST(MainMenuTable, CheckedAtStart)
{
    // Compared as whole sets, so an item that is checked without being listed fails just like a
    // listed one that is not checked.
    const QSet<QString> checks = {"ShowMarkers1", "CameraMix1",      "SafeArea1",     "ForceFolderExport1",
                                  "EVFZoomFrame1", "ShowAudioscopeHint1", "CameraPreview1", "ShowHistory1",
                                  "ShowDraw1",    "MixWindowPanels1", "Project2",      "Info1"};
    const QSet<QString> radios = {"off3", "Off1", "Off2"};
    QSet<QString> checkedChecks, checkedRadios;
    for (const MenuEntry& e : MainMenuEntries())
        if (e.checked())
            (e.radioGroup >= 0 ? checkedRadios : checkedChecks).insert(e.name);
    EXPECT_EQ(checkedChecks, checks);
    EXPECT_EQ(checkedRadios, radios);
    // The set comparison already proves that these are unchecked. This loop makes sure they still
    // exist, since a renamed entry would otherwise pass for the wrong reason.
    for (const char* unchecked : {"FlipHorizontal1", "Rotate1801", "ShowGrid1", "SplitView1", "AuxMonitor1",
                                  "RAMPlaybackonAuxialryMonitor1", "ForceFolderPlayback1", "AutoHalfmix1",
                                  "BoldMarkers1", "ShowLipsyncInfo1", "Useexternalwindowonly1", "useRotoFrame",
                                  "N169Mode1", "Lock1"})
        EXPECT_NE(Find(unchecked), nullptr) << unchecked;
}

// The ids code names commands by are those of the table's entries, and a name finds only its own entry.
TEST(MainMenuTable, EveryIdNamesItsEntry)
{
    // Counts entries by name. Looking up a name that is missing yields 0 and a duplicate yields 2,
    // so the comparison with 1 below catches both.
    std::map<std::string, int> entries;
    for (const MenuEntry& e : MainMenuEntries())
        ++entries[e.name];
    for (const MenuId id : id::All) {
        EXPECT_EQ(entries[id.name()], 1) << id.name();
        // An assertion rather than an expectation, because the next line dereferences the
        // optional.
        ASSERT_TRUE(FindMenuId(id.name())) << id.name();
        EXPECT_EQ(*FindMenuId(id.name()), id) << id.name();
    }
    // The opposite direction: an entry must lead to an id that carries the entry's own name.
    for (const MenuEntry& e : MainMenuEntries())
        EXPECT_STREQ(IdOf(e).name(), e.name);

    struct Case {
        const char* name;
        bool found;
    };
    // Lookup is exact: no case folding, no trimming and no prefix match. "ResetCaptureDevice1" is
    // the beginning of a real name and still must not be found.
    const Case cases[] = {
        {"SplitView1", true},  {"ResetCaptureDevice1Manual", true}, {"ResetCaptureDevice1", false},
        {"splitview1", false}, {"SplitView1 ", false},              {"", false},
    };
    for (const Case& c : cases) {
        // Both overloads run through the same cases, so the text type a caller happens to hold
        // cannot change the answer.
        EXPECT_EQ(FindMenuId(std::string_view(c.name)).has_value(), c.found) << c.name;
        EXPECT_EQ(FindMenuId(QString::fromLatin1(c.name)).has_value(), c.found) << c.name;
    }
    EXPECT_EQ(id::ResetCaptureDevice1Manual, *FindMenuId("ResetCaptureDevice1Manual"));
    EXPECT_FALSE(id::SplitView1 == id::RefreshVideoSplit1);
}

TEST(Shortcuts, KeysGiveTheirCodes)
{
    // With Shift held, Qt may report the character typed instead of the key, such as Key_Exclam
    // for Shift+1 or Key_Backtab for Shift+Tab, and the code must lead back to the base key. The
    // keypad's Enter shares the code of Return, but its 5 has a code of its own. Bare modifiers,
    // Meta combinations and unknown keys give 0, the value that also marks an entry without a
    // shortcut.
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        int code;
    } cases[] = {
        {Qt::Key_Z, Qt::ControlModifier, 16474},
        {Qt::Key_QuoteDbl, Qt::ShiftModifier, 8414},  // Shift+' as it arrives
        {Qt::Key_Backtab, Qt::ShiftModifier, Shift + vk::Tab},
        {Qt::Key_Return, Qt::NoModifier, vk::Enter},
        {Qt::Key_Enter, Qt::KeypadModifier | Qt::ControlModifier, Ctrl + vk::Enter},
        {Qt::Key_5, Qt::KeypadModifier, 101},  // "Num 5"
        {Qt::Key_Exclam, Qt::ShiftModifier, Shift + '1'},
        {Qt::Key_9, Qt::ShiftModifier | Qt::ControlModifier, Shift + Ctrl + '9'},
        {Qt::Key_Space, Qt::ControlModifier | Qt::AltModifier, Ctrl + Alt + vk::Space},
        {Qt::Key_Backspace, Qt::ControlModifier, Ctrl + vk::Back},
        {Qt::Key_F12, Qt::NoModifier, vk::F12},
        {Qt::Key_QuoteLeft, Qt::ControlModifier, Ctrl + vk::Backquote},
        {Qt::Key_Shift, Qt::ShiftModifier, 0},
        {Qt::Key_Control, Qt::ControlModifier, 0},
        {Qt::Key_A, Qt::MetaModifier, 0},
        {Qt::Key_unknown, Qt::NoModifier, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShortcutOfKey(c.key, c.modifiers), c.code) << std::hex << c.key;
}

TEST(Shortcuts, EveryShortcutOfTheMenuShowsAndReadsBack)
{
    for (const MenuEntry& e : MainMenuEntries()) {
        if (!e.shortcut)
            continue;
        // Round trip from the code to Qt's sequence and back. A code that Qt could not express, or
        // that shares a sequence with another code, would come back changed.
        const QKeySequence sequence = ShortcutKeySequence(e.shortcut);
        ASSERT_EQ(sequence.count(), 1) << e.name;
        const QKeyCombination combination = sequence[0];
        EXPECT_EQ(ShortcutOfKey(combination.key(), combination.keyboardModifiers()), e.shortcut) << e.name;
    }
    EXPECT_TRUE(ShortcutKeySequence(0).isEmpty());
    // Ties the conversion to a known Qt sequence; the round trip alone would also pass if both
    // directions were wrong in matching ways.
    EXPECT_EQ(ShortcutKeySequence(Ctrl + 'Z'), QKeySequence(Qt::CTRL | Qt::Key_Z));
}

// Fixture around a real main window. GoogleTest constructs the members before SetUp() and destroys
// them after TearDown(), so the state is reset while the window already exists, and again before
// it goes away.
class MainMenu : public ::testing::Test {
protected:
    void SetUp() override { ResetProgramState(); }
    void TearDown() override { ResetProgramState(); }

    // Counts the clicks of the named items.
    std::map<QString, int> clicks;
    // Installs a handler that adds one to the item's counter. An unknown name makes value() throw,
    // while a refused handler fails the assertion, which leaves only this helper and not the
    // calling test. A name that was not counted simply reads as 0.
    void Count(const QString& name)
    {
        ASSERT_TRUE(form.SetMenuHandler(mainmenu::FindMenuId(name).value(), [this, name] { ++clicks[name]; })) << name.toStdString();
    }
    // Delivers the key to the form synchronously, so the window needs neither to be shown nor to
    // have the focus, and the counters can be read right after the call.
    void PressKey(int key, Qt::KeyboardModifiers modifiers)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(&form, &press);
    }

    // Declared after clicks so that it is destroyed first: the handlers it holds write into that
    // map through the captured fixture pointer.
    TForm1 form;
};

TEST_F(MainMenu, BuiltItemsFollowTheTable)
{
    ASSERT_EQ(form.TopMenuCount(), 14);
    EXPECT_EQ(form.MainMenu1->actions().size(), 14);
    EXPECT_FALSE(form.MainMenu1->isNativeMenuBar());

    int index[3] = {-1, -1, -1};
    // The latest item at depths 0 and 1. Two slots are enough because entries at depth 2 have no
    // children. The table lists a parent before its children, so the slot is filled by the time a
    // child needs it.
    TMenuItem* parents[2] = {};
    for (const MenuEntry& e : MainMenuEntries()) {
        ++index[e.depth];
        for (int d = e.depth + 1; d < 3; ++d)
            index[d] = -1;
        // The position in the table has to lead to the same item through the form's own accessors;
        // the third level has no accessor and is reached through its parent's list.
        TMenuItem* item = e.depth == 0   ? form.TopMenu(index[0])
                          : e.depth == 1 ? form.MenuItemAt(index[0], index[1])
                                         : parents[1]->items().at(index[2]);
        ASSERT_NE(item, nullptr) << e.name;
        if (e.depth < 2)
            parents[e.depth] = item;
        EXPECT_EQ(item->objectName(), e.name);
        EXPECT_EQ(form.MenuItem(IdOf(e)), item);
        EXPECT_EQ(form.findChild<QAction*>(e.name), item) << e.name;
        EXPECT_EQ(item->isSeparator(), e.isSeparator()) << e.name;
        if (!e.isSeparator() && QString(e.name) != "www")  // the site address is a setting
            EXPECT_EQ(item->text(), e.caption) << e.name;
        EXPECT_EQ(item->isVisible(), e.visible()) << e.name;
        EXPECT_EQ(item->isEnabled(), e.enabled()) << e.name;
        EXPECT_EQ(item->isChecked(), e.checked()) << e.name;
        EXPECT_FALSE(item->isCheckable()) << e.name;  // a click must not flip it
        EXPECT_EQ(item->shortcutCode(), e.shortcut) << e.name;
        EXPECT_EQ(item->shortcut(), ShortcutKeySequence(e.shortcut)) << e.name;
        if (e.depth > 0)
            EXPECT_EQ(item->parentItem(), parents[e.depth - 1]) << e.name;
    }
    // A hidden menu keeps its place in the bar.
    EXPECT_EQ(form.MainMenu1->actions().at(1), form.MenuItem(mainmenu::id::Edit1));
    EXPECT_FALSE(form.MainMenu1->actions().at(1)->isVisible());
    EXPECT_FALSE(FindMenuId("NoSuchItem"));
    EXPECT_EQ(form.MenuItem(mainmenu::id::www)->text(), web_addresses::DefaultWebSite);
}

TEST_F(MainMenu, ExecMenuCountsHiddenItemsAndSeparators)
{
    for (const char* name : {"Play1", "Undo1", "OpennewProject1", "Undo2", "MoCoMalfunction1"})
        Count(name);
    // The result tells only whether the position exists, not whether something ran. {0, 8} is one
    // past the eight items of the first menu and {14, 0} one past the fourteen menus; such
    // positions, like negative ones, have to be refused without touching the lists.
    const struct {
        int top, item;
        bool found;
    } cases[] = {
        {5, 20, true},  // Play
        {1, 0, true},   // the hidden menu's picture Undo
        {0, 0, true},   {0, 1, true},  // a separator: found, nothing runs
        {2, 0, true},   // Undo of the X-Sequencer, disabled: nothing runs
        {13, 2, true},  // an item without a handler
        {0, 8, false},  {14, 0, false}, {-1, 0, false}, {0, -1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(form.execMenu(c.top, c.item), c.found) << c.top << "/" << c.item;
    EXPECT_EQ(clicks["Play1"], 1);
    EXPECT_EQ(clicks["Undo1"], 1);
    EXPECT_EQ(clicks["OpennewProject1"], 1);
    EXPECT_EQ(clicks["Undo2"], 0);

    // The same position runs once the item is enabled, which shows that the count of 0 came from
    // the disabled state and not from a handler that was never attached.
    form.MenuItem(mainmenu::id::Undo2)->setEnabled(true);
    form.execMenu(2, 0);
    EXPECT_EQ(clicks["Undo2"], 1);
}

TEST_F(MainMenu, ChecksFlipOnlyThroughTheHandler)
{
    // The handler is the only place that flips the mark. Each route must run it exactly once: a
    // second run, or an automatic toggle on top of it, would cancel the change and fail the
    // checks.
    TMenuItem* grid = form.MenuItem(mainmenu::id::ShowGrid1);
    form.SetMenuHandler(mainmenu::id::ShowGrid1, [grid] { grid->setChecked(!grid->isChecked()); });
    form.execMenu(8, 15);
    EXPECT_TRUE(grid->isChecked());
    grid->trigger();  // the way an open menu clicks it
    EXPECT_FALSE(grid->isChecked());

    TMenuItem* safeArea = form.MenuItem(mainmenu::id::SafeArea1);  // no handler yet
    safeArea->trigger();
    form.execMenu(3, 36);
    EXPECT_TRUE(safeArea->isChecked());
}

TEST_F(MainMenu, RadioItemsExcludeEachOtherInTheirSubmenuOnly)
{
    // Group numbers repeat between submenus, so exclusion has to go by parent and number together.
    // Going by number alone would also clear Off1 here.
    form.MenuItem(mainmenu::id::StillCameras1)->setChecked(true);
    EXPECT_FALSE(form.MenuItem(mainmenu::id::off3)->isChecked());
    EXPECT_FALSE(form.MenuItem(mainmenu::id::Broadcast1)->isChecked());
    EXPECT_TRUE(form.MenuItem(mainmenu::id::Off1)->isChecked());  // group 0 of another submenu
    EXPECT_TRUE(form.MenuItem(mainmenu::id::Off2)->isChecked());

    form.MenuItem(mainmenu::id::N169Mode1)->setChecked(true);
    EXPECT_FALSE(form.MenuItem(mainmenu::id::Off1)->isChecked());
    EXPECT_TRUE(form.MenuItem(mainmenu::id::Off2)->isChecked());

    // The second mark has to clear the first, while the choice made earlier with N169Mode1 stays.
    form.MenuItem(mainmenu::id::GrabberMode1)->setChecked(true);
    form.MenuItem(mainmenu::id::RotoscopeMode1)->setChecked(true);
    EXPECT_FALSE(form.MenuItem(mainmenu::id::GrabberMode1)->isChecked());
    EXPECT_TRUE(form.MenuItem(mainmenu::id::N169Mode1)->isChecked());
}

TEST_F(MainMenu, KeysReachTheFirstEnabledItemHiddenOnesIncluded)
{
    for (const char* name : {"Undo1", "Undo2", "OnionSkinLevel11", "EVFGainControl1", "Copy1", "Copy2", "Play2"})
        Count(name);
    PressKey(Qt::Key_Z, Qt::ControlModifier);         // Undo1 comes first, in the hidden menu
    PressKey(Qt::Key_1, Qt::NoModifier);              // a hidden item
    PressKey(Qt::Key_QuoteDbl, Qt::ShiftModifier);    // Shift+'
    PressKey(Qt::Key_L, Qt::AltModifier);
    EXPECT_EQ(clicks["Undo1"], 1);
    EXPECT_EQ(clicks["Undo2"], 0);
    EXPECT_EQ(clicks["OnionSkinLevel11"], 1);
    EXPECT_EQ(clicks["EVFGainControl1"], 1);
    EXPECT_EQ(clicks["Play2"], 1);

    // With both items disabled the first Ctrl+C reaches nobody. The second one passes over Copy1
    // and lands on Copy2, which is why its count is 1 and not 2.
    form.MenuItem(mainmenu::id::Copy1)->setEnabled(false);  // Copy2 starts disabled
    PressKey(Qt::Key_C, Qt::ControlModifier);
    form.MenuItem(mainmenu::id::Copy2)->setEnabled(true);
    PressKey(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clicks["Copy1"], 0);
    EXPECT_EQ(clicks["Copy2"], 1);

    // While detached, shortcuts are dropped both as key events and in a direct RunShortcut() call,
    // so Undo1 keeps the single click from the start of the test.
    model::session().SetShortcutsDetached(true);
    PressKey(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(form.RunShortcut(Ctrl + 'Z'));
    EXPECT_EQ(clicks["Undo1"], 1);

    // Attached again first; otherwise the false below could come from the detached state instead
    // of from the unused combination.
    model::session().SetShortcutsDetached(false);
    EXPECT_FALSE(form.RunShortcut(Ctrl + Alt + 'Q'));  // nobody's key
}

TEST_F(MainMenu, QtShortcutEventsGoThroughTheSameRule)
{
    Count("Undo1");
    Count("Undo2");
    // Reverses the starting state, so that the first item in table order is the one that must be
    // passed over.
    form.MenuItem(mainmenu::id::Undo1)->setEnabled(false);
    form.MenuItem(mainmenu::id::Undo2)->setEnabled(true);
    QShortcutEvent event(QKeySequence(Qt::CTRL | Qt::Key_Z), 0);
    // The event goes to Undo1's own action, yet Undo2 must get the click: an item that receives a
    // Qt shortcut looks the combination up again instead of simply running itself.
    QApplication::sendEvent(form.MenuItem(mainmenu::id::Undo1), &event);
    EXPECT_EQ(clicks["Undo1"], 0);
    EXPECT_EQ(clicks["Undo2"], 1);
}

TEST_F(MainMenu, AnOpenMenuTakesItsAcceleratorBeforeALetterShortcut)
{
    // "E&xit" in the open File menu, while X alone is the shortcut of an item of another menu.
    Count("xit1");
    Count("EVFZoomToggle1");
    form.show();
    QMenu* file = form.TopMenu(0)->menu();
    ASSERT_NE(file, nullptr);
    // popup() returns at once, unlike exec(), so the test can go on to press a key in the open
    // menu.
    file->popup(form.mapToGlobal(QPoint(0, 0)));
    // The two minutes are only an upper limit; the wait ends as soon as the popup is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(file, 120000));
    QTest::keyClick(file, Qt::Key_X);
    EXPECT_EQ(clicks["xit1"], 1);
    EXPECT_EQ(clicks["EVFZoomToggle1"], 0);
    // Choosing an item by its accelerator also closes the popup, as a mouse click would.
    EXPECT_FALSE(file->isVisible());
}

TEST_F(MainMenu, OpeningAMenuRunsItsHandler)
{
    Count("File1");
    Count("SafeColorWarning1");
    // Emitting the signal by hand runs the handler without opening a popup. A top menu and a
    // submenu are both tried, since each has a QMenu of its own.
    Q_EMIT form.TopMenu(0)->menu()->aboutToShow();
    Q_EMIT form.MenuItem(mainmenu::id::SafeColorWarning1)->menu()->aboutToShow();
    EXPECT_EQ(clicks["File1"], 1);
    EXPECT_EQ(clicks["SafeColorWarning1"], 1);
}

TEST_F(MainMenu, CheckMarksAreDrawn)
{
    QMenu* view = form.TopMenu(3)->menu();
    // Settles the size before the first picture, so that the pictures differ only in what is
    // drawn.
    view->adjustSize();
    const QImage checked = view->grab().toImage();
    form.MenuItem(mainmenu::id::SafeArea1)->setChecked(false);
    const QImage unchecked = view->grab().toImage();
    ASSERT_FALSE(checked.isNull());
    EXPECT_NE(checked, unchecked);
    // Putting the mark back must restore the first picture exactly, which rules out that the
    // difference came from something else, such as a first-time layout.
    form.MenuItem(mainmenu::id::SafeArea1)->setChecked(true);
    EXPECT_EQ(view->grab().toImage(), checked);
}

TEST_F(MainMenu, ExitClosesTheWindow)
{
    form.show();
    ASSERT_TRUE(form.isVisible());
    // Registered before the exit item runs, so that the question is answered without anybody at
    // the screen. The true returned by execMenu() only confirms that the position exists; the
    // visibility check proves that the window closed.
    myDialogs::Responder().SetAnswer("Leave the application?", myDialogs::mbYes);
    EXPECT_TRUE(form.execMenu(0, 7));
    EXPECT_FALSE(form.isVisible());
}

namespace {

TMenuItem* RuntimeItem(TForm1& form, const QString& caption)
{
    // Static, so it outlives the items made from it and it does not matter whether an item keeps a
    // reference to its entry. The empty name and the missing handler leave the caption as the only
    // thing that tells these items apart.
    static const MenuEntry entry{2, "", "", 0, 0, -1, nullptr};
    auto* item = new TMenuItem(entry, &form);
    item->setText(caption);
    return item;
}

// Reads the item's own list of children, while ShownCaptions() reads the actions of the popup. The
// tests compare both with one expected list, so the two cannot drift apart unnoticed.
QStringList Captions(const TMenuItem* menu)
{
    QStringList captions;
    for (const TMenuItem* item : menu->items())
        captions << (item->isSeparator() ? "-" : item->text());
    return captions;
}

QStringList ShownCaptions(const TMenuItem* menu)
{
    QStringList captions;
    for (const QAction* action : menu->menu()->actions())
        captions << (action->isSeparator() ? "-" : action->text());
    return captions;
}

}  // namespace

// Saved workspaces enter the Workspace submenu at position 2, newest first; the submenu's popup follows.
TEST_F(MainMenu, ItemsAreInsertedAtAPositionOfTheSubmenu)
{
    TMenuItem* workspace = form.MenuItem(mainmenu::id::Workspace1);
    // The submenu starts as Notebook, Lipsync, Basic, separator, Save As, Delete. Clay goes in at
    // 2, before Basic; Lights also goes in at 2 and pushes Clay to 3. A position past the end, 99,
    // appends, and a negative one puts the item in front.
    TMenuItem* clay = RuntimeItem(form, "Clay");
    workspace->insertItem(2, clay);
    workspace->insertItem(2, RuntimeItem(form, "Lights"));
    workspace->insertItem(99, RuntimeItem(form, "Last"));
    workspace->insertItem(-1, RuntimeItem(form, "First"));
    const QStringList expected = {"First", "&Notebook", "Lipsync", "Lights", "Clay", "Basic", "-", "&Save As",
                                  "&Delete", "Last"};
    EXPECT_EQ(Captions(workspace), expected);
    EXPECT_EQ(ShownCaptions(workspace), expected);
    EXPECT_EQ(clay->parentItem(), workspace);

    Count("Notebook1");
    // First has moved Notebook from 0 to 1; its handler belongs to the item and not to the
    // position.
    workspace->items()[1]->click();
    EXPECT_EQ(clicks["Notebook1"], 1);
}

TEST_F(MainMenu, RemovedItemsLeaveTheSubmenuAndAreDeleted)
{
    TMenuItem* workspace = form.MenuItem(mainmenu::id::Workspace1);
    TMenuItem* clay = RuntimeItem(form, "Clay");
    TMenuItem* lights = RuntimeItem(form, "Lights");
    workspace->insertItem(2, clay);
    workspace->insertItem(2, lights);
    // Becomes null when the item is destroyed, so the deletion can be observed without touching
    // freed memory.
    QPointer<TMenuItem> watched = clay;

    // An item that removes itself from its own click, as a deleted workspace's item may.
    clay->onClick = [workspace, clay] { workspace->removeItem(clay); };
    // The item is removed while its own handler is still running, so it must leave the lists at
    // once but be destroyed only later.
    clay->click();
    workspace->removeItem(clay);                     // no longer a child: nothing happens
    workspace->removeItem(form.MenuItem(mainmenu::id::Basic1));  // an item of the table
    const QStringList expected = {"&Notebook", "Lipsync", "Lights", "-", "&Save As", "&Delete"};
    EXPECT_EQ(Captions(workspace), expected);
    EXPECT_EQ(ShownCaptions(workspace), expected);
    // An item of the table that was removed is no longer found by its id, even though the deferred
    // deletion has not been processed yet.
    EXPECT_EQ(form.MenuItem(mainmenu::id::Basic1), nullptr);
    // Deferred deletions wait for an event loop, and none is running here, so they are delivered
    // by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
}

// A removed item with a shortcut is no longer reached by its keys.
TEST_F(MainMenu, RemovedItemsLoseTheirShortcuts)
{
    Count("Undo2");
    form.MenuItem(mainmenu::id::Undo2)->setEnabled(true);
    TMenuItem* edit = form.MenuItem(mainmenu::id::Edit1);
    edit->removeItem(form.MenuItem(mainmenu::id::Undo1));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The entry after the removed one has moved up to position 0.
    EXPECT_EQ(form.MenuItemAt(1, 0)->objectName(), "N1");
    // Undo1 came first for Ctrl+Z until now. A leftover reference to it would swallow the key or
    // point at a destroyed item; instead the search has to reach Undo2.
    EXPECT_TRUE(form.RunShortcut(Ctrl + 'Z'));
    EXPECT_EQ(clicks["Undo2"], 1);
}
