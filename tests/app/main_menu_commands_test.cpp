/*
 * Runs the main window's menu items by click, position, shortcut and menu interface, and checks
 * which command is reached. Items that belong to the X-Sequencer or the mix window end in spies
 * that log the slot called; for others a counter replaces the handler. Further tests cover which
 * items hold shortcut keys, as this depends on the edit mode, an open project, a shown settings
 * window and a command table. The rest check help, the web items, the splash, the title, the log
 * and the key release against fakes for shell and keyboard. The window pointers are global and
 * WireWindows connects them, so a test that changes them wires again.
 */
#include "app/forms.h"
#include "app/main_window.h"
#include "app/splash_window.h"
#include "core/main_menu_rules.h"
#include "core/main_menu_state.h"
#include "core/main_menu_table.h"
#include "core/dialog_responder.h"
#include "model/busy.h"
#include "model/program_state.h"
#include "model/session.h"
#include "model/startup.h"
#include "platform/shell.h"
#include "playback/mix_window.h"
#include "project/persistence_window.h"
#include "project/program_settings.h"
#include "project/settings_window.h"
#include "project/web_addresses.h"
#include "tests/support/fakes.h"
#include "tests/support/fixtures.h"
#include "tests/support/open_project.h"
#include "tests/support/program_fixture.h"
#include "tests/support/test_env.h"
#include "timeline/audio_track_window.h"
#include "timeline/xseq_window.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QSettings>
#include <QTimer>
#include <gtest/gtest.h>
#include <algorithm>
#include <map>
#include <memory>

using namespace mainmenu;

namespace {

// The X-Sequencer's and the mix window's commands, recorded by name in place of the windows' own.
class SpyXseq : public Tf_xseq {
    Q_OBJECT
public:
    // Slot names in the order they were called, so a test can check sequence and count as well as
    // the target.
    QStringList calls;
public Q_SLOTS:
    // These slots carry the same names as the window's own. With Q_OBJECT the spy has its own
    // meta-object, and a lookup by name searches the derived class before the base, so it ends
    // here.
    void Undo1Click() { calls << "Undo1Click"; }
    void Redo1Click() { calls << "Redo1Click"; }
    void SelectAll1Click() { calls << "SelectAll1Click"; }
    void ClearSelection1Click() { calls << "ClearSelection1Click"; }
    void SelectFrameXframes1Click() { calls << "SelectFrameXframes1Click"; }
    void Cut1Click() { calls << "Cut1Click"; }
    void Copy1Click() { calls << "Copy1Click"; }
    void Delete1Click() { calls << "Delete1Click"; }
    void PasteAppend1Click() { calls << "PasteAppend1Click"; }
    void Paste1Click() { calls << "Paste1Click"; }
    void PasteReplace1Click() { calls << "PasteReplace1Click"; }
    void ReversedPasteAppend1Click() { calls << "ReversedPasteAppend1Click"; }
    void PasteReversed1Click() { calls << "PasteReversed1Click"; }
    void ReversedPasteReplace1Click() { calls << "ReversedPasteReplace1Click"; }
    void SplitVariant() { calls << "SplitVariant"; }
    void SnapshotVariant() { calls << "SnapshotVariant"; }
    void b_addXClick() { calls << "b_addXClick"; }
    void b_remXClick() { calls << "b_remXClick"; }
    void AddVFrametoAll1Click() { calls << "AddVFrametoAll1Click"; }
    void RemoveOneVframefromAll1Click() { calls << "RemoveOneVframefromAll1Click"; }
    void lsb_Hold1Click() { calls << "lsb_Hold1Click"; }
    void lsb_Hold2Click() { calls << "lsb_Hold2Click"; }
    void lsb_Hold3Click() { calls << "lsb_Hold3Click"; }
    void lsb_Hold4Click() { calls << "lsb_Hold4Click"; }
    void lsb_Hold5Click() { calls << "lsb_Hold5Click"; }
    void lsb_HoldCClick() { calls << "lsb_HoldCClick"; }
    void UpdateThumbnails1Click() { calls << "UpdateThumbnails1Click"; }
    void UpdateThumbnailsforUnusedFiles1Click() { calls << "UpdateThumbnailsforUnusedFiles1Click"; }
    void ShowFilmstripe1Click() { calls << "ShowFilmstripe1Click"; }
    void MarkStateinHstory1Click() { calls << "MarkStateinHstory1Click"; }
    void ShowHistory1Click() { calls << "ShowHistory1Click"; }
    void ToggleBookmark1Click() { calls << "ToggleBookmark1Click"; }
    void FindBookmarkUp1Click() { calls << "FindBookmarkUp1Click"; }
    void FindBookmarkDown1Click() { calls << "FindBookmarkDown1Click"; }
};

// The four step commands go through Step, which also notes the skip flag; the others are just
// logged. As Q_OBJECT classes defined in a .cpp file, both spies need the .moc include near the
// end of the file.
class SpyMix : public Tf_windowMIX {
    Q_OBJECT
public:
    QStringList calls;
    // The skip flag as each step found it.
    std::vector<bool> skipAtStep;
public Q_SLOTS:
    void b_firstClick() { Step("b_firstClick"); }
    void b_prevClick() { Step("b_prevClick"); }
    void b_nextClick() { Step("b_nextClick"); }
    void b_lastClick() { Step("b_lastClick"); }
    void mi_playLoopClick() { calls << "mi_playLoopClick"; }
    void mi_playEndClick() { calls << "mi_playEndClick"; }
    void mi_playRevClick() { calls << "mi_playRevClick"; }
    void mi_playPPClick() { calls << "mi_playPPClick"; }
    void mi_pauseClick() { calls << "mi_pauseClick"; }
    void lsb_Hold1Click() { calls << "lsb_Hold1Click"; }
    void lsb_Hold2Click() { calls << "lsb_Hold2Click"; }
    void lsb_Hold3Click() { calls << "lsb_Hold3Click"; }
    void lsb_Hold4Click() { calls << "lsb_Hold4Click"; }
    void lsb_Hold5Click() { calls << "lsb_Hold5Click"; }
    void lsb_HoldCClick() { calls << "lsb_HoldCClick"; }

private:
    // Recording comes before clearing, so an entry holds what the menu item set for this step.
    // With the flag cleared, a value left standing cannot show up in the next entry.
    void Step(const char* name)
    {
        calls << name;
        skipAtStep.push_back(model::session().SkipXFrames());
        model::session().SetSkipXFrames(false);  // the step consumes it
    }
};

class MenuCommands : public ::testing::Test {
protected:
    // The form is built anew for each test, after the reset and with the program folder set, so
    // handlers and shortcut codes start out as the menu table gives them. WireWindows comes last,
    // when all pointers are in place.
    void SetUp() override
    {
        ResetProgramState();
        model::startup().SetProgramFolder(testkit::ProgramHome());
        form = std::make_unique<TForm1>();
        Form1 = form.get();
        f_xseq = &xseq;
        f_windowMIX = &mix;
        f_audioscope = &audioscope;
        WireWindows();
    }
    void TearDown() override
    {
        Form1 = nullptr;
        f_xseq = nullptr;
        f_windowMIX = nullptr;
        f_audioscope = nullptr;
        // SetUp does not set these three, but some tests point them at windows on their own stack,
        // which are gone by now.
        f_properties = nullptr;
        f_io = nullptr;
        f_splash = nullptr;
        // The form goes while the spies it was wired to still exist, and after Form1 was cleared,
        // so nothing can reach it through the global.
        form.reset();
        ResetProgramState();
    }

    // Replaces the item's command with a counter. A failed ASSERT leaves just this helper, not the
    // calling test, which then goes on without its counter.
    void Count(const QString& name)
    {
        ASSERT_TRUE(form->SetMenuHandler(mainmenu::FindMenuId(name).value(), [this, name] { ++clicks[name]; })) << name.toStdString();
    }
    TMenuItem* Item(const char* name) const { return form->MenuItem(mainmenu::FindMenuId(name).value()); }
    TMenuItem* Item(mainmenu::MenuId id) const { return form->MenuItem(id); }
    // Every item's shortcut code, in menu order.
    std::map<QString, int> Codes() const
    {
        std::map<QString, int> codes;
        // Walks the whole menu table, so comparing two of these maps shows a change to any item's
        // key, not just to the ones a test has in mind.
        for (const MenuEntry& e : MainMenuEntries())
            codes[e.name] = form->MenuItem(mainmenu::IdOf(e))->shortcutCode();
        return codes;
    }
    // Edit2 is the X-Sequencer's edit menu and Edit1 the picture one. One of them is visible at a
    // time, and the session's mode has to agree with it.
    void ExpectOneEditMenu(bool xsequencer)
    {
        EXPECT_EQ(model::session().XSequencerEditMode(), xsequencer);
        EXPECT_EQ(Item("Edit2")->isVisible(), xsequencer);
        EXPECT_EQ(Item("Edit1")->isVisible(), !xsequencer);
    }

    SpyXseq xseq;
    SpyMix mix;
    Tf_audioscope audioscope;
    std::unique_ptr<TForm1> form;
    std::map<QString, int> clicks;
};

TEST_F(MenuCommands, ForwardedItemsReachTheirWindowsCommands)
{
    // Both logs are compared, the empty one too, so a command that reaches the wrong window or
    // runs twice fails. Some items share a target: NextFrame1 and NextFframeskipxframes1 both give
    // b_nextClick and differ in the skip flag, which StepsSkipHeldFramesOnlyWhenAsked checks.
    const struct {
        const char* item;
        QStringList xseq, mix;
    } cases[] = {
        {"Undo2", {"Undo1Click"}, {}},
        {"Redo1", {"Redo1Click"}, {}},
        {"SelectAll1", {"SelectAll1Click"}, {}},
        {"SelectNone1", {"ClearSelection1Click"}, {}},
        {"SelectFrameXframes1", {"SelectFrameXframes1Click"}, {}},
        {"Cut1", {"Cut1Click"}, {}},
        {"Copy2", {"Copy1Click"}, {}},
        {"Delete2", {"Delete1Click"}, {}},
        {"PasteAppend1", {"PasteAppend1Click"}, {}},
        {"PasteInsert2", {"Paste1Click"}, {}},
        {"PasteReplace2", {"PasteReplace1Click"}, {}},
        {"ReversedPasteAppend1", {"ReversedPasteAppend1Click"}, {}},
        {"ReversedPasteInsert1", {"PasteReversed1Click"}, {}},
        {"ReversedPasteReplace1", {"ReversedPasteReplace1Click"}, {}},
        {"Split1", {"SplitVariant"}, {}},
        {"QuickDuplicate1", {"SnapshotVariant"}, {}},
        {"AddXFrames1", {"b_addXClick"}, {}},
        {"RemoveXFrames1", {"b_remXClick"}, {}},
        {"AddOneXFrametoAll1", {"AddVFrametoAll1Click"}, {}},
        {"RemoveOneXFramefromAll1", {"RemoveOneVframefromAll1Click"}, {}},
        {"XFrameEdit11", {"lsb_Hold1Click"}, {}},
        {"XFrameEdit31", {"lsb_Hold3Click"}, {}},
        {"XFrameEdit51", {"lsb_Hold5Click"}, {}},
        {"XFrameEditCustom1", {"lsb_HoldCClick"}, {}},
        {"UpdateThumbnails1", {"UpdateThumbnails1Click"}, {}},
        {"UpdateThumbnailsforUnusedFiles1", {"UpdateThumbnailsforUnusedFiles1Click"}, {}},
        {"MarkCurrentStateinHstory1", {"MarkStateinHstory1Click"}, {}},
        {"ToggleBookmark1", {"ToggleBookmark1Click"}, {}},
        {"ShowFilmstrip1", {"ShowFilmstripe1Click"}, {}},
        {"ShowHistory1", {"ShowHistory1Click"}, {}},
        {"FindBookmarkUp1", {"FindBookmarkUp1Click"}, {}},
        {"FindBookmarkDown1", {"FindBookmarkDown1Click"}, {}},
        {"Hold1", {}, {"lsb_Hold1Click"}},
        {"Hold2", {}, {"lsb_Hold2Click"}},
        {"Hold4", {}, {"lsb_Hold4Click"}},
        {"HoldC", {}, {"lsb_HoldCClick"}},
        {"NextFrame1", {}, {"b_nextClick"}},
        {"PreviousFrame1", {}, {"b_prevClick"}},
        {"FirstFrame1", {}, {"b_firstClick"}},
        {"LastFrame1", {}, {"b_lastClick"}},
        {"NextFframeskipxframes1", {}, {"b_nextClick"}},
        {"PreviousFframeskipxframes1", {}, {"b_prevClick"}},
        {"Play1", {}, {"mi_playEndClick"}},
        {"PausePlay1", {}, {"mi_pauseClick"}},
        {"PlayReverse1", {}, {"mi_playRevClick"}},
        {"PlayLoop1", {}, {"mi_playLoopClick"}},
        {"PlayPingPong1", {}, {"mi_playPPClick"}},
        {"Play2", {}, {"mi_playEndClick"}},
        {"PlayReverse2", {}, {"mi_playRevClick"}},
        {"PlayLoop2", {}, {"mi_playLoopClick"}},
        {"PlayPingPong2", {}, {"mi_playPPClick"}},
    };
    for (const auto& c : cases) {
        xseq.calls.clear();
        mix.calls.clear();
        TMenuItem* item = Item(c.item);
        ASSERT_NE(item, nullptr) << c.item;
        item->setEnabled(true);  // the X-Sequencer's items start disabled
        item->click();
        EXPECT_EQ(xseq.calls, c.xseq) << c.item;
        EXPECT_EQ(mix.calls, c.mix) << c.item;
    }
}

// Every item that runs another window's command has its handler on the main window, and the command it
// names is one its window has (or, for the skipping steps, the item whose step runs).
TEST_F(MenuCommands, ItemsRunningOtherWindowsNameRealHandlersAndCommands)
{
    // The window tells how to read the target: a slot of the X-Sequencer or the mix window, or,
    // for SkipHeld, the name of another menu item.
    enum Window { Xseq, Mix, SkipHeld };
    const struct {
        const char* item;
        Window window;
        const char* target;
    } commands[] = {
        {"Undo2", Xseq, "Undo1Click"},
        {"Redo1", Xseq, "Redo1Click"},
        {"SelectAll1", Xseq, "SelectAll1Click"},
        {"SelectNone1", Xseq, "ClearSelection1Click"},
        {"SelectFrameXframes1", Xseq, "SelectFrameXframes1Click"},
        {"Cut1", Xseq, "Cut1Click"},
        {"Copy2", Xseq, "Copy1Click"},
        {"PasteAppend1", Xseq, "PasteAppend1Click"},
        {"PasteInsert2", Xseq, "Paste1Click"},
        {"PasteReplace2", Xseq, "PasteReplace1Click"},
        {"ReversedPasteAppend1", Xseq, "ReversedPasteAppend1Click"},
        {"ReversedPasteInsert1", Xseq, "PasteReversed1Click"},
        {"ReversedPasteReplace1", Xseq, "ReversedPasteReplace1Click"},
        {"Delete2", Xseq, "Delete1Click"},
        {"Split1", Xseq, "SplitVariant"},
        {"QuickDuplicate1", Xseq, "SnapshotVariant"},
        {"AddXFrames1", Xseq, "b_addXClick"},
        {"RemoveXFrames1", Xseq, "b_remXClick"},
        {"AddOneXFrametoAll1", Xseq, "AddVFrametoAll1Click"},
        {"RemoveOneXFramefromAll1", Xseq, "RemoveOneVframefromAll1Click"},
        {"XFrameEdit11", Xseq, "lsb_Hold1Click"},
        {"XFrameEdit21", Xseq, "lsb_Hold2Click"},
        {"XFrameEdit31", Xseq, "lsb_Hold3Click"},
        {"XFrameEdit41", Xseq, "lsb_Hold4Click"},
        {"XFrameEdit51", Xseq, "lsb_Hold5Click"},
        {"XFrameEditCustom1", Xseq, "lsb_HoldCClick"},
        {"UpdateThumbnails1", Xseq, "UpdateThumbnails1Click"},
        {"UpdateThumbnailsforUnusedFiles1", Xseq, "UpdateThumbnailsforUnusedFiles1Click"},
        {"MarkCurrentStateinHstory1", Xseq, "MarkStateinHstory1Click"},
        {"ToggleBookmark1", Xseq, "ToggleBookmark1Click"},
        {"ShowFilmstrip1", Xseq, "ShowFilmstripe1Click"},
        {"ShowHistory1", Xseq, "ShowHistory1Click"},
        {"FindBookmarkUp1", Xseq, "FindBookmarkUp1Click"},
        {"FindBookmarkDown1", Xseq, "FindBookmarkDown1Click"},
        {"Hold1", Mix, "lsb_Hold1Click"},
        {"Hold2", Mix, "lsb_Hold2Click"},
        {"Hold3", Mix, "lsb_Hold3Click"},
        {"Hold4", Mix, "lsb_Hold4Click"},
        {"Hold5", Mix, "lsb_Hold5Click"},
        {"HoldC", Mix, "lsb_HoldCClick"},
        {"NextFrame1", Mix, "b_nextClick"},
        {"PreviousFrame1", Mix, "b_prevClick"},
        {"NextFframeskipxframes1", SkipHeld, "NextFrame1"},
        {"PreviousFframeskipxframes1", SkipHeld, "PreviousFrame1"},
        {"Play1", Mix, "mi_playEndClick"},
        {"PausePlay1", Mix, "mi_pauseClick"},
        {"PlayReverse1", Mix, "mi_playRevClick"},
        {"PlayLoop1", Mix, "mi_playLoopClick"},
        {"PlayPingPong1", Mix, "mi_playPPClick"},
        {"Play2", Mix, "mi_playEndClick"},
        {"PlayReverse2", Mix, "mi_playRevClick"},
        {"PlayLoop2", Mix, "mi_playLoopClick"},
        {"PlayPingPong2", Mix, "mi_playPPClick"},
        {"FirstFrame1", Mix, "b_firstClick"},
        {"LastFrame1", Mix, "b_lastClick"},
    };
    for (const auto& command : commands) {
        EXPECT_NE(Item(command.item), nullptr) << command.item;
        // Wrapping the name in a string_view makes this compare characters; two plain char
        // pointers would compare addresses.
        const auto entry = std::find_if(MainMenuEntries().begin(), MainMenuEntries().end(),
                                        [&](const MenuEntry& e) { return std::string_view(e.name) == command.item; });
        ASSERT_NE(entry, MainMenuEntries().end()) << command.item;
        ASSERT_NE(entry->handler, nullptr) << command.item;
        // indexOfSlot expects a full signature, hence the added "()", and gives -1 for an unknown
        // slot. A wrong handler name in the table would compile, as it is plain text.
        EXPECT_GE(TForm1::staticMetaObject.indexOfSlot(QByteArray(entry->handler) + "()"), 0) << entry->handler;
        const QByteArray slot = QByteArray(command.target) + "()";
        switch (command.window) {
        case Xseq:
            // The real window class is asked, not the spy. A spy's slot would take a call even if
            // the window had no command of that name, so the click test alone could not notice a
            // renamed slot.
            EXPECT_GE(Tf_xseq::staticMetaObject.indexOfSlot(slot), 0) << command.target;
            break;
        case SkipHeld:
            EXPECT_NE(Item(command.target), nullptr) << command.target;
            break;
        case Mix:
            EXPECT_GE(Tf_windowMIX::staticMetaObject.indexOfSlot(slot), 0) << command.target;
        }
    }
}

TEST_F(MenuCommands, RemoteIndexesRunPlayAndThePictureUndo)
{
    Count("Undo1");
    // Positions count from 0, menu first. Menu 1 is the picture Edit menu, so (1, 0) gives Undo1
    // and not the X-Sequencer's Undo2, even while that menu is the visible one.
    EXPECT_TRUE(form->execMenu(5, 20));
    EXPECT_EQ(mix.calls, QStringList{"mi_playEndClick"});
    EXPECT_TRUE(form->execMenu(1, 0));
    EXPECT_EQ(clicks["Undo1"], 1);
    EXPECT_TRUE(xseq.calls.isEmpty());
}

TEST_F(MenuCommands, StepsSkipHeldFramesOnlyWhenAsked)
{
    form->execMenu(5, 16);  // Next Frame
    form->execMenu(5, 18);  // Next Frame (skip x-frames)
    form->execMenu(5, 34);  // its alternate
    form->execMenu(5, 19);  // Previous Frame (skip x-frames)
    form->execMenu(5, 17);  // Previous Frame
    EXPECT_EQ(mix.calls, (QStringList{"b_nextClick", "b_nextClick", "b_nextClick", "b_prevClick", "b_prevClick"}));
    // The log of calls looks the same for plain and skipping steps, so the flags tell them apart:
    // items 18, 34 and 19 raise it, 16 and 17 do not. The final false shows that a skip does not
    // carry over to the plain step after it.
    EXPECT_EQ(mix.skipAtStep, (std::vector<bool>{false, true, true, true, false}));
}

TEST_F(MenuCommands, StepsLeaveTheKeysToTheActiveAudioTrackWindow)
{
    audioscope.show();
    QApplication::setActiveWindow(&audioscope);
    // If the platform did not activate the window, the steps would go through for a reason that
    // has nothing to do with the rule, so the test stops here.
    ASSERT_TRUE(audioscope.isActiveWindow());
    for (const char* step : {"NextFrame1", "PreviousFrame1", "FirstFrame1", "LastFrame1", "NextFrame2"})
        Item(step)->click();
    Item("Play1")->click();  // playing is no step
    EXPECT_EQ(mix.calls, QStringList{"mi_playEndClick"});

    // With the main window active again the same item works, so the steps were held back by the
    // active window and not switched off.
    QApplication::setActiveWindow(form.get());
    Item("LastFrame1")->click();
    EXPECT_EQ(mix.calls.last(), "b_lastClick");
}

TEST_F(MenuCommands, ForwardedItemsWithoutTheirWindowsDoNothing)
{
    f_xseq = nullptr;
    f_windowMIX = nullptr;
    // Wiring is repeated after the pointers were cleared, since SetUp had already connected both
    // spies. The spies still exist, so a call that got through would be logged.
    WireWindows();
    // A disabled item ignores a click anyway, so without this line Cut1 would prove nothing about
    // the absent window.
    Item("Cut1")->setEnabled(true);
    for (const char* name : {"Cut1", "Play2", "NextFframeskipxframes1", "Hold1", "PausePlay1"})
        Item(name)->click();
    EXPECT_TRUE(xseq.calls.isEmpty());
    EXPECT_TRUE(mix.calls.isEmpty());
}

// Other windows reach the items through the menu interface: the main window's items while Form1 names
// it, no item at all without one.
TEST_F(MenuCommands, TheMenuInterfaceReadsAndChangesTheMainWindowsItems)
{
    Menu& items = menu();
    Count("SplitView1");
    Item(id::SplitView1)->setEnabled(true);
    items.SetChecked(id::SplitView1, true);
    EXPECT_TRUE(Item(id::SplitView1)->isChecked());
    EXPECT_TRUE(items.Checked(id::SplitView1));
    items.SetEnabled(id::SplitView1, false);
    items.Click(id::SplitView1);
    EXPECT_EQ(clicks["SplitView1"], 0);  // a disabled item's command does not run
    items.SetEnabled(id::SplitView1, true);
    items.Click(id::SplitView1);
    EXPECT_EQ(clicks["SplitView1"], 1);
    items.SetText(id::SplitView1, "Split");
    EXPECT_EQ(items.Text(id::SplitView1), "Split");
    EXPECT_EQ(items.ShortcutText(id::ResetCaptureDevice1Manual), "Ctrl+D");
    EXPECT_TRUE(items.Has(id::SplitView1));

    // The form itself lives on, with just the global cleared. Item still reads it directly and can
    // show that SetChecked and Click left it untouched, while the interface answers false or an
    // empty text.
    Form1 = nullptr;
    EXPECT_FALSE(items.Has(id::SplitView1));
    EXPECT_FALSE(items.Checked(id::SplitView1));
    EXPECT_EQ(items.Text(id::SplitView1), QString());
    items.SetChecked(id::SplitView1, false);
    items.Click(id::SplitView1);
    EXPECT_TRUE(Item(id::SplitView1)->isChecked());
    EXPECT_EQ(clicks["SplitView1"], 1);
}

// The program gives an item's command through the menu as it would call the command itself: a disabled
// item's as well, the handler in the table whatever it is; nothing without a main window.
TEST_F(MenuCommands, RunGivesTheCommandWhetherTheItemIsEnabledOrNot)
{
    Menu& items = menu();
    Count("GrabFrame1");
    for (const bool enabled : {true, false}) {
        items.SetEnabled(id::GrabFrame1, enabled);
        // The second round runs the command of a disabled item; Click would have left the count at
        // 1.
        items.Run(id::GrabFrame1);
    }
    EXPECT_EQ(clicks["GrabFrame1"], 2);
    Form1 = nullptr;
    items.Run(id::GrabFrame1);
    EXPECT_EQ(clicks["GrabFrame1"], 2);
}

// Each " Alternate" item runs whatever its original runs, even a handler set after the menu was built.
TEST_F(MenuCommands, AlternatesRunTheCommandOfTheirOriginal)
{
    const std::pair<const char*, const char*> pairs[] = {
        {"GrabFrameAlternate1", "GrabFrame1"},
        {"DeleteLastGrab2", "DeleteLastGrab1"},
        {"StoredOnly2", "StoredOnly1"},
        {"MoreStored2", "MoreStored1"},
        {"Halfmix2", "Halfmix1"},
        {"MoreLive1", "MoreCamera1"},
        {"LiveOnly1", "CameraOnly1"},
        {"ToggleStoredLive1", "ToggleDiskLive1"},
        {"ToggleVF2", "ToggleVF1"},
        {"NextFrame2", "NextFrame1"},
        {"PreviousFrame2", "PreviousFrame1"},
        {"NextFrameskipxframes1", "NextFframeskipxframes1"},
        {"PreviousFrameskipxframesAlternate1", "PreviousFframeskipxframes1"},
        {"PlayAlternate1", "Play1"},
        {"PausePlayAlternate1", "PausePlay1"},
        {"PlayreverseAlternate1", "PlayReverse1"},
        {"PlayLoopAlternate1", "PlayLoop1"},
        {"PlayPingPongAlternate1", "PlayPingPong1"},
        {"PlaySelectedAlternate1", "Play2"},
        {"PlayReverseSelected1", "PlayReverse2"},
        {"PlayLoopSelected1", "PlayLoop2"},
        {"PlayPingPongSelected1", "PlayPingPong2"},
        {"FirstFrame2", "FirstFrame1"},
        {"LastFrame2", "LastFrame1"},
        {"MocoReadyAlternate1", "MoCoReady1"},
    };
    int alternates = 0;
    // Counts the captions that end in " Alternate", adding 0 or 1 for each entry. An alternate
    // added to the menu without a row above makes the totals differ.
    for (const MenuEntry& e : MainMenuEntries())
        alternates += QString(e.caption).endsWith(" Alternate");
    EXPECT_EQ(alternates, int(std::size(pairs)));

    // The handlers are replaced on the originals alone, so an alternate that had copied its
    // handler when the menu was built would miss the counter.
    for (const auto& [alternate, original] : pairs)
        Count(original);
    for (const auto& [alternate, original] : pairs) {
        const std::map<QString, int> before = clicks;
        Item(alternate)->click();
        // The whole map is compared, not one count: exactly one original may go up by one, so an
        // alternate tied to the wrong item fails even if some command ran.
        std::map<QString, int> expected = before;
        ++expected[original];
        EXPECT_EQ(clicks, expected) << alternate;
    }
    EXPECT_TRUE(mix.calls.isEmpty());
}

TEST_F(MenuCommands, PlayAlternatesReachTheMixWindow)
{
    // No handler is replaced here, so the click goes the whole way: from the alternate to its
    // original's command and on to the mix window.
    for (const char* name : {"PlayAlternate1", "PlayLoopSelected1", "PausePlayAlternate1", "FirstFrame2"})
        Item(name)->click();
    EXPECT_EQ(mix.calls, (QStringList{"mi_playEndClick", "mi_playLoopClick", "mi_pauseClick", "b_firstClick"}));
}

// --- Shortcuts and edit modes

TEST_F(MenuCommands, EditModeSwitchesMoveTheEditKeys)
{
    testkit::OpenProject();
    Count("Undo1");
    ExpectOneEditMenu(true);

    // Ctrl+Q of the picture menu's switch: the X-Sequencer's menu and keys.
    form->execMenu(1, 8);
    ExpectOneEditMenu(true);
    // Code 0 means no key. Both edit menus use Ctrl+Z and Ctrl+Q, so the hidden one has to give
    // its keys up, or one key would belong to two items.
    EXPECT_EQ(Item("Undo1")->shortcutCode(), 0);
    EXPECT_EQ(Item("SwitchtoXSequencerEditMode")->shortcutCode(), 0);
    EXPECT_EQ(Item("Undo2")->shortcutCode(), Ctrl + 'Z');
    Item("Undo2")->setEnabled(true);  // as the X-Sequencer does when it has something to undo
    EXPECT_TRUE(form->RunShortcut(Ctrl + 'Z'));
    EXPECT_EQ(xseq.calls, QStringList{"Undo1Click"});
    EXPECT_EQ(clicks["Undo1"], 0);

    // Ctrl+Q now reaches the X-Sequencer menu's switch: back to pictures.
    EXPECT_TRUE(form->RunShortcut(Ctrl + 'Q'));
    // The same key has now changed its meaning: Ctrl+Q first belonged to the switch in the picture
    // menu and now to the one in the X-Sequencer's, so pressing it again goes back and forth.
    ExpectOneEditMenu(false);
    EXPECT_EQ(Item("Undo2")->shortcutCode(), 0);
    EXPECT_EQ(Item("Copy2")->shortcutCode(), 0);
    EXPECT_EQ(Item("Undo1")->shortcutCode(), Ctrl + 'Z');
    EXPECT_EQ(Item("Copy1")->shortcutCode(), Ctrl + 'C');
    EXPECT_TRUE(form->RunShortcut(Ctrl + 'Z'));
    EXPECT_EQ(clicks["Undo1"], 1);
    // Still the one call from before, so the second Ctrl+Z went to the picture undo alone.
    EXPECT_EQ(xseq.calls.size(), 1);

    EXPECT_TRUE(form->RunShortcut(Ctrl + 'Q'));
    ExpectOneEditMenu(true);
    EXPECT_EQ(Item("Undo2")->shortcutCode(), Ctrl + 'Z');
    // The other menus keep their keys through every switch.
    EXPECT_EQ(Item("Play1")->shortcutCode(), 'L');
    EXPECT_EQ(Item("PraxinorHelp1")->shortcutCode(), vk::F1);
}

TEST_F(MenuCommands, DetachingStopsTheKeysUntilAttachedWithAProject)
{
    testkit::OpenProject();
    Count("Play1");
    form->DetachMenuShortcuts();
    EXPECT_TRUE(model::session().ShortcutsDetached());
    // RunShortcut answers whether an item took the key. While detached, 'L' finds none, and the
    // count of 1 at the end comes from the press after attaching.
    EXPECT_FALSE(form->RunShortcut('L'));
    form->ApplyMenuShortcuts();
    EXPECT_FALSE(model::session().ShortcutsDetached());
    EXPECT_TRUE(form->RunShortcut('L'));
    EXPECT_EQ(clicks["Play1"], 1);
    // Attaching gives only the shown edit menu its keys.
    EXPECT_EQ(Item("Undo1")->shortcutCode(), 0);
    EXPECT_EQ(Item("Undo2")->shortcutCode(), Ctrl + 'Z');
}

// A pick in the menu or a key that arrives while a step runs (its wait lets the event loop run) is not
// run in its middle; the command itself still reaches the item.
TEST_F(MenuCommands, PicksAndKeysWaitForTheStepUnderWay)
{
    testkit::OpenProject();
    Count("Play1");
    {
        // A step counts as under way for as long as this object lives, so the closing brace ends
        // it.
        const model::Busy::Step step;
        Item("Play1")->trigger();
        EXPECT_FALSE(form->RunShortcut('L'));
        EXPECT_EQ(clicks["Play1"], 0);
        // trigger() is the user's pick and is held back during a step, whereas click() is the
        // program giving the command and goes through.
        Item("Play1")->click();
        EXPECT_EQ(clicks["Play1"], 1);
    }
    Item("Play1")->trigger();
    EXPECT_TRUE(form->RunShortcut('L'));
    // One from click() inside the step, one from trigger() and one from the key after it. The pick
    // and the key refused during the step were dropped, not saved up, or the count would be 5.
    EXPECT_EQ(clicks["Play1"], 3);
}

TEST_F(MenuCommands, AttachAndDetachWaitForTheProgramsState)
{
    const struct {
        bool closing, longOperation, projectOpen;
        bool attaches, detaches;
    } cases[] = {
        {false, false, true, true, true},
        {false, false, false, false, true},  // attaching needs a project
        {true, false, true, false, false},
        {false, true, true, false, false},
    };
    for (const auto& c : cases) {
        model::session().SetClosing(c.closing);
        model::busy().SetLongOperationRunning(c.longOperation);
        testkit::SetProjectOpen(c.projectOpen);
        // The flag is put in the opposite state before each call, so a call that was refused
        // leaves it visibly unchanged.
        model::session().SetShortcutsDetached(true);
        form->ApplyMenuShortcuts();
        EXPECT_EQ(model::session().ShortcutsDetached(), !c.attaches) << c.closing << c.longOperation << c.projectOpen;
        model::session().SetShortcutsDetached(false);
        form->DetachMenuShortcuts();
        EXPECT_EQ(model::session().ShortcutsDetached(), c.detaches) << c.closing << c.longOperation << c.projectOpen;
    }
}

TEST_F(MenuCommands, AttachingWhileTheSettingsWindowIsShownChangesNoShortcut)
{
    Tf_properties settings;
    f_properties = &settings;
    settings.PublishOptions();
    testkit::OpenProject();
    Item("Play1")->setShortcutCode(Ctrl + Alt + 'P');
    settings.show();
    form->DetachMenuShortcuts();
    // Taken after detaching, so the comparison below shows what attaching does by itself. With the
    // settings window shown it clears the detached flag and leaves all codes alone, the changed
    // Ctrl+Alt+P included.
    const std::map<QString, int> before = Codes();
    form->ApplyMenuShortcuts();
    EXPECT_FALSE(model::session().ShortcutsDetached());
    EXPECT_EQ(Codes(), before);
    EXPECT_EQ(Item("Undo1")->shortcutCode(), Ctrl + 'Z');  // both edit menus keep theirs too

    // The same two calls with the window hidden do rewrite the codes: the hidden picture menu
    // loses Ctrl+Z, and Play1 goes from Ctrl+Alt+P back to 'L'.
    settings.hide();
    form->DetachMenuShortcuts();
    form->ApplyMenuShortcuts();
    EXPECT_EQ(Item("Undo1")->shortcutCode(), 0);
    EXPECT_EQ(Item("Play1")->shortcutCode(), 'L');  // no command table: the menu's own keys
}

TEST_F(MenuCommands, ACommandTableKeepsItsOwnShortcutsOnAttaching)
{
    Tf_io io;
    f_io = &io;
    // One row in the command table is the difference from the end of the test before: there
    // attaching put 'L' back, here Play1 keeps Ctrl+Alt+P. The hidden edit menu still loses its
    // keys.
    io.lv_hotkeys.push_back({"   Play", {"Ctrl+Alt+P", "", "", "C", "0"}});
    testkit::OpenProject();
    Item("Play1")->setShortcutCode(Ctrl + Alt + 'P');
    form->DetachMenuShortcuts();
    form->ApplyMenuShortcuts();
    EXPECT_EQ(Item("Play1")->shortcutCode(), Ctrl + Alt + 'P');
    EXPECT_EQ(Item("Undo1")->shortcutCode(), 0);
}

TEST_F(MenuCommands, OpeningAMenuStopsPlaybackAndAttachesWithAProject)
{
    const struct {
        const char* menu;
        bool handled;
    } menus[] = {
        {"File1", true},      {"Edit1", true},   {"Project1", true}, {"Sequences1", true},
        {"Backgrounds1", true}, {"Rotoscope1", true}, {"Markers1", true}, {"Tools1", true},
        {"Window1", true},    {"Help1", true},   {"View1", false},   {"Edit2", false},
    };
    for (const bool projectOpen : {true, false}) {
        for (const auto& m : menus) {
            // All three states are set anew for each menu, because a handled menu changes two of
            // them and would spoil the check of the next.
            testkit::SetProjectOpen(projectOpen);
            model::session().SetPlaybackRunning(true);
            model::session().SetShortcutsDetached(true);
            // Emitting the signal by hand runs what opening the menu would run, without a popup on
            // the screen.
            Q_EMIT Item(m.menu)->menu()->aboutToShow();
            EXPECT_EQ(model::session().PlaybackRunning(), !m.handled) << m.menu;
            // Stopping playback needs just a handled menu; attaching needs an open project as
            // well. For File1 without a project playback stops, but the shortcuts stay detached.
            EXPECT_EQ(model::session().ShortcutsDetached(), !(m.handled && projectOpen)) << m.menu << projectOpen;
        }
    }
}

// --- Help

TEST_F(MenuCommands, HelpOpensTheManualAndTheSiteThroughTheShell)
{
    // Requests to open files and addresses are recorded here, so no browser or viewer starts. The
    // shell is declared before its guard and therefore outlives it.
    testkit::FakeShell shell;
    platform::ScopedFake<platform::Shell> guard(shell);
    // No manual anywhere: the program says so and asks the desktop for nothing.
    myDialogs::Responder().SetAnswer("No manual is installed", myDialogs::mbOK);
    EXPECT_TRUE(form->RunShortcut(vk::F1));
    EXPECT_TRUE(shell.files.isEmpty());
    ASSERT_FALSE(testkit::AskedTexts().isEmpty());
    EXPECT_EQ(testkit::AskedTexts().last(), "No manual is installed: Zoetrix_manual.html is neither in the program "
                                            "folder " + testkit::ProgramHome() + " nor where the program is installed.");

    // The user's own copy in the program folder comes first; a desktop that cannot show it is named.
    testkit::WriteFile(testkit::ProgramHome() + "Zoetrix_manual.html", "<html></html>");
    // The answer has to be ready before the key is pressed, because the message comes up while
    // RunShortcut is still running. The opening words are enough to match it.
    myDialogs::Responder().SetAnswer("The manual ", myDialogs::mbOK);
    EXPECT_TRUE(form->RunShortcut(vk::F1));
    // The request is recorded although it fails, which shows that the program did try the file
    // before it put up the message.
    EXPECT_EQ(shell.files, QStringList{testkit::ProgramHome() + "Zoetrix_manual.html"});
    EXPECT_EQ(testkit::AskedTexts().last(), "The manual " + testkit::ProgramHome() +
                                                "Zoetrix_manual.html could not be shown: the desktop has no program "
                                                "to open it.");

    EXPECT_EQ(Item("www")->text(), web_addresses::DefaultWebSite);
    form->execMenu(11, 2);
    EXPECT_EQ(shell.urls, QStringList{web_addresses::DefaultWebSite});
}

TEST_F(MenuCommands, TheSiteItemShowsAndOpensTheSetAddress)
{
    {
        // The inner block matters: QSettings writes pending changes when it is destroyed, so the
        // address is in the file before the form below is built and reads it.
        QSettings store(program_settings::RegistryFile(), QSettings::IniFormat);
        store.setValue("Web/WebSite", "http://127.0.0.1/?a=1&b=2");
    }
    // A second form is needed because the fixture's own was built before the address was stored.
    TForm1 other;
    testkit::FakeShell shell;
    platform::ScopedFake<platform::Shell> guard(shell);
    // Qt takes a single "&" in a menu text as the mark of a mnemonic key, so the item holds it
    // doubled. The shell has to receive the address with the single one.
    EXPECT_EQ(other.MenuItem(mainmenu::id::www)->text(), "http://127.0.0.1/?a=1&&b=2");  // shown with its "&"
    other.execMenu(11, 2);
    EXPECT_EQ(shell.urls, QStringList{"http://127.0.0.1/?a=1&b=2"});
}

TEST_F(MenuCommands, UpdateCheckOpensThePageWithThisMachinesCodeThenMinimises)
{
    testkit::FakeShell shell;
    platform::ScopedFake<platform::Shell> guard(shell);
    form->execMenu(11, 3);
    // The second run shows that the eight-digit code stays the same from one check to the next, as
    // the two addresses are compared in full.
    form->execMenu(11, 3);
    ASSERT_EQ(shell.urls.size(), 2);
    // The page address is escaped because its dots would otherwise match any character. The
    // anchors rule out anything before or after the expected text.
    const QRegularExpression address("^" + QRegularExpression::escape(web_addresses::UpdateCheckPage(program_settings::RegistryFile())) +
                                     R"(\?ver=2025\.07&build=250706&type=[0-9A-F]{8}$)");
    EXPECT_TRUE(address.match(shell.urls[0]).hasMatch()) << shell.urls[0].toStdString();
    EXPECT_EQ(shell.urls[1], shell.urls[0]);
    EXPECT_TRUE(form->windowState() & Qt::WindowMinimized);
}

TEST_F(MenuCommands, AboutShowsTheSplashModallyWithoutItsStatus)
{
    Tf_splash splash;
    f_splash = &splash;
    bool shownModal = false;
    QString status = "unset";
    // execMenu blocks until the splash closes, so the checks are queued first and run inside the
    // dialog's own event loop. The reject() at their end lets execMenu return; without it the test
    // would hang.
    QTimer::singleShot(0, &splash, [&] {
        shownModal = splash.isVisible() && splash.isModal();
        status = splash.l_info->text();
        splash.reject();
    });
    form->execMenu(11, 4);
    EXPECT_TRUE(shownModal);
    // The variable started as "unset", so an empty text proves that the label was read, not that
    // the queued function was skipped.
    EXPECT_EQ(status, "");
    EXPECT_FALSE(splash.isVisible());
}

// --- Title and log

TEST_F(MenuCommands, TitleNamesTheProjectAndTheUser)
{
    // The project name is the last folder of the path, without its closing slash.
    testkit::CommitProject(testkit::TestFolder() + "Clay Walk/");
    model::startup().SetCurrentUser("anna");
    form->UpdateTitle();
    EXPECT_EQ(form->windowTitle(), "Zoetrix - Clay Walk     (user: anna)");
}

// Nobody renews the title after an opening: it names the project each opening ends with.
TEST_F(MenuCommands, TheTitleFollowsEachOpening)
{
    const QString before = form->windowTitle();
    // Neither the new user nor the committed folder renews the title by itself. It changes when
    // the opening ends and then takes in both.
    model::startup().SetCurrentUser("bert");
    testkit::CommitProject(testkit::TestFolder() + "Clay Walk/");
    EXPECT_EQ(form->windowTitle(), before) << "the place is committed, the opening has not ended";
    testkit::OpenProject();
    EXPECT_EQ(form->windowTitle(), "Zoetrix - Clay Walk     (user: bert)");

    testkit::CloseProject();
    testkit::OpenProject(testkit::TestFolder() + "Dog Run/");
    EXPECT_EQ(form->windowTitle(), "Zoetrix - Dog Run     (user: bert)");
}

TEST_F(MenuCommands, WriteLogStartsTheLogOnceAndAppends)
{
    const QString log = testkit::ProgramHome() + "logfile.txt";
    form->WriteLog("first");
    form->WriteLog("second");
    // A text that ends in CR LF leaves an empty piece after the last split. The heading appears
    // once, so the second call found the log already started and added to it.
    const QStringList lines = QString::fromUtf8(testkit::ReadFile(log)).split("\r\n");
    ASSERT_EQ(lines.size(), 4);  // three lines, each ended by CR LF
    EXPECT_TRUE(lines[0].startsWith("LOGFILE: "));
    EXPECT_TRUE(lines[1].endsWith("> first"));
    EXPECT_TRUE(lines[2].endsWith("> second"));
    EXPECT_EQ(lines[3], "");

    // Writing into a folder that does not exist has to pass quietly: neither the folder's log file
    // nor an error may come of it.
    model::startup().SetProgramFolder(testkit::ProgramHome() + "missing/");
    form->WriteLog("nowhere");  // reports nothing
    EXPECT_FALSE(QFileInfo::exists(model::startup().ProgramFolder() + "logfile.txt"));
}

}  // namespace

#include "main_menu_commands_test.moc"

// The hidden release item types Alt+F12 into the remote-capture window, and nothing anywhere without it.
TEST_F(MenuCommands, PowerShotReleaseSendsAltF12OnlyToTheRemoteCaptureWindow)
{
    testkit::FakeKeyboard keyboard;
    platform::ScopedFake<platform::Keyboard> guard(keyboard);
    Item("PowerShotRelease1")->click();
    // No window of that name is listed, so raising it fails and the attempt is all that is logged.
    // Keys sent anyway would land in whatever window has the focus.
    EXPECT_EQ(keyboard.log, QStringList{"raise:RemoteCaptureTask"});

    keyboard.log.clear();
    keyboard.windows << "RemoteCaptureTask";
    Item("PowerShotRelease1")->click();
    // In virtual key codes 18 is Alt and 123 is F12, with "+" for down and "-" for up. Alt goes
    // down first and comes up last, so it is held for the whole press of F12.
    EXPECT_EQ(keyboard.log, (QStringList{"raise:RemoteCaptureTask", "v18+", "v123+", "v123-", "v18-"}));
}
