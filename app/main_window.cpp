/*
 * Builds the main window's menu from the menu table and routes picks, keys and positional commands
 * to one handler per item; it also owns the shared frame pictures. Mouse picks arrive through
 * TMenuItem::pick, key presses through the application event filter and RunShortcut, and positions
 * through execMenu; all three end in TMenuItem::click. The form keeps items both in menu order,
 * for shortcut search, and by name, for lookup, so a removed item must leave both before it is
 * deleted. The picture buffers are made in a fixed sequence in which the first failure stops the
 * rest.
 */
#include "app/main_window.h"

#include "app/blank_window.h"
#include "app/forms.h"
#include "capture/watch_folder.h"
#include "core/frame_buffers.h"
#include "core/main_menu_rules.h"
#include "core/list_view.h"
#include "core/my_dialogs.h"
#include "model/busy.h"
#include "model/capture_streams.h"
#include "model/display.h"
#include "model/frame_list.h"
#include "model/live.h"
#include "model/open_project.h"
#include "model/playback.h"
#include "model/program_state.h"
#include "model/progress.h"
#include "model/session.h"
#include "model/startup.h"
#include "model/time_lapse.h"
#include "playback/aux_monitor_window.h"
#include "playback/mix_window.h"
#include "playback/ram_player.h"
#include "playback/ram_player_window.h"
#include "project/persistence_window.h"
#include "project/program_settings.h"
#include "project/progress_window.h"
#include "project/project_window.h"
#include "project/settings_steps.h"
#include "project/web_addresses.h"
#include "project/widget_dialogs.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMetaMethod>
#include <QPalette>
#include <QStyleOptionMenuItem>
#include <QTimer>
#include <algorithm>

namespace {

// Draws the check marks of the items' own checked states.
class MenuPopup : public QMenu {
public:
    using QMenu::QMenu;

protected:
    // While a menu is open the keys are its own (its accelerator letters, arrows, Escape): no menu shortcut
    // fires, as a letter shortcut would otherwise win over the open menu's accelerator.
    bool event(QEvent* event) override
    {
        // Accepting the override tells Qt that the popup wants this key itself, so it comes back
        // as an ordinary key press instead of being matched against shortcuts.
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        return QMenu::event(event);
    }

    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override
    {
        QMenu::initStyleOption(option, action);
        // The items are not checkable in QAction's sense, so the base option knows nothing of
        // their checks. This flag makes the style reserve the check column for all rows, which
        // keeps the captions aligned.
        option->menuHasCheckableItems = true;
        const auto* item = qobject_cast<const TMenuItem*>(action);
        if (item && item->isChecked()) {
            option->checkType = item->radioGroup() >= 0 ? QStyleOptionMenuItem::Exclusive
                                                        : QStyleOptionMenuItem::NonExclusive;
            option->checked = true;
        }
    }
};

}  // namespace

TMenuItem::TMenuItem(const mainmenu::MenuEntry& entry, TForm1* form)
    : QAction(form),
      form_(form),
      checked_(entry.checked()),
      enabled_(entry.enabled()),
      radioGroup_(entry.radioGroup),
      tableShortcutCode_(entry.shortcut)
{
    setObjectName(entry.name);
    // A separator's caption "-" stays out of its text, which styles would draw as a section title.
    if (entry.isSeparator())
        setSeparator(true);
    else
        setText(entry.caption);
    // Qt's own shortcut matching stays out of the way: keys reach the items through TForm1::RunShortcut,
    // hidden items included. The key sequence is set for the menu to show it.
    setShortcutContext(Qt::WidgetShortcut);
    // Sets both the code that RunShortcut compares and the key sequence the menu displays; the two
    // must change together.
    setShortcutCode(entry.shortcut);
    QAction::setEnabled(enabled_);
    setVisible(entry.visible());
    // For an item with a submenu, insertItem adds a second route to pick, the submenu's
    // aboutToShow.
    connect(this, &QAction::triggered, this, &TMenuItem::pick);
}

// The sibling pass comes before the early return, so checking an item that is already checked
// still clears the others of its group. The recursive calls pass false and therefore skip the
// pass. Unchecking a radio item directly may leave its group with none checked, and a top-level
// menu has no parent and so no group.
void TMenuItem::setChecked(bool checked)
{
    if (checked && radioGroup_ >= 0 && parentItem_) {
        for (TMenuItem* sibling : parentItem_->items_)
            if (sibling != this && sibling->radioGroup_ == radioGroup_)
                sibling->setChecked(false);
    }
    if (checked_ == checked)
        return;
    checked_ = checked;
    // QAction is not told of the change and emits no signal for it, so an open popup has to be
    // repainted by hand.
    if (parentItem_ && parentItem_->submenu_)
        parentItem_->submenu_->update();
}

void TMenuItem::setEnabled(bool enabled)
{
    // The item's own flag is what click and RunShortcut test; the QAction state beneath it serves
    // the drawing and Qt's own handling.
    enabled_ = enabled;
    QAction::setEnabled(enabled);
}

void TMenuItem::setShortcutCode(int code)
{
    shortcutCode_ = code;
    setShortcut(mainmenu::ShortcutKeySequence(code));
}

void TMenuItem::addItem(TMenuItem* item)
{
    insertItem(int(items_.size()), item);
}

// The popup is created with the first child, so an item without children remains a plain command.
// Only the submenu and items_ are changed here; the form's order and name indexes are filled
// separately by BuildMainMenu.
void TMenuItem::insertItem(int index, TMenuItem* item)
{
    if (!submenu_) {
        submenu_ = new MenuPopup(form_);
        setMenu(submenu_);
        connect(submenu_, &QMenu::aboutToShow, this, &TMenuItem::pick);
    }
    // Out-of-range positions are pulled to the nearest end: with three items, -1 becomes 0 and 9
    // becomes 3, which appends.
    index = std::clamp(index, 0, int(items_.size()));
    item->parentItem_ = this;
    if (index == int(items_.size()))
        submenu_->addAction(item);
    else
        submenu_->insertAction(items_[index], item);
    // Done after the popup is updated, because insertAction needs items_[index] to be still the
    // item that will follow the new one.
    items_.insert(items_.begin() + index, item);
}

void TMenuItem::removeItem(TMenuItem* item)
{
    const auto it = std::find(items_.begin(), items_.end(), item);
    if (it == items_.end())
        return;
    items_.erase(it);
    submenu_->removeAction(item);
    item->parentItem_ = nullptr;
    // The form must drop its pointers to the item and its children before the deletion, or a later
    // shortcut search would read freed items.
    form_->ForgetMenuItem(item);
    // Later, so that an item may remove itself from its own click.
    item->deleteLater();
}

// Visibility is not tested, so hidden items run too. A running step is not tested either; pick and
// RunShortcut do that before they call this.
void TMenuItem::click()
{
    if (enabled_ && onClick)
        onClick();
}

void TMenuItem::pick()
{
    // A pick made while a step waits would run in its middle.
    if (!model::busy().StepRunning())
        click();
}

bool TMenuItem::event(QEvent* event)
{
    // If Qt's matching does deliver a shortcut here, it takes the same search as a key press, so
    // the first enabled item with the code runs, which need not be this one. The event counts as
    // handled even when nothing ran.
    if (event->type() == QEvent::Shortcut) {
        form_->RunShortcut(shortcutCode_);
        return true;
    }
    return QAction::event(event);
}

TForm1::TForm1(QWidget* parent) : QMainWindow(parent)
{
    setObjectName("Form1");
    setWindowTitle("Zoetrix");
    // A new main window starts with no frames listed and no picture.
    model::frames().SetFiles({});
    model::frames().SetFlb({});
    model::live().SetImage1(QImage());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(102, 102, 102));
    setPalette(pal);
    setAutoFillBackground(true);
    resize(790, 514);

    // The three timers are only configured here; none is started.
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(5000);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    t_Grabber2 = new QTimer(this);
    t_Grabber2->setObjectName("t_Grabber2");
    t_Grabber2->setInterval(40);
    t_Grabber = new QTimer(this);
    t_Grabber->setObjectName("t_Grabber");
    t_Grabber->setInterval(30);

    connect(&model::live(), &model::Live::pauseRequested, this, &TForm1::PauseLiveSource);
    connect(&model::live(), &model::Live::resumeRequested, this, &TForm1::ResumeLiveSource);
    FollowProgress();
    // The title names the project each opening ends with.
    connect(&model::project(), &model::OpenProject::opened, this, &TForm1::UpdateTitle);

    BuildMainMenu();
    CreateMarkers();
    // Installed on the application rather than on this window, so that keys pressed in the
    // program's other windows reach the menu as well.
    qApp->installEventFilter(this);
}

// Long operations show their progress in the progress window, except under the blank full-screen window.
void TForm1::FollowProgress()
{
    // The lambdas read f_openPrj when a signal arrives, so the window may be created after this
    // connection. Only the show request is held back under the blank window; positions, texts and
    // the hide request still go through.
    const auto& progress = model::progress();
    connect(&progress, &model::Progress::showRequested, this, [](const QString& action, const QString& info, int max) {
        if (!f_blank || !f_blank->isVisible())
            WidgetDialogs(f_openPrj).ProgressBegin(action, info, max);
    });
    connect(&progress, &model::Progress::positionRequested, this,
            [](int position) { WidgetDialogs(f_openPrj).ProgressStep(position); });
    connect(&progress, &model::Progress::infoRequested, this, [](const QString& info) {
        if (f_openPrj)
            f_openPrj->l_info->setText(info);
    });
    connect(&progress, &model::Progress::hideRequested, this, [] { WidgetDialogs(f_openPrj).ProgressEnd(); });
}

void TForm1::BuildMainMenu()
{
    MainMenu1 = menuBar();
    MainMenu1->setObjectName("MainMenu1");
    // Check marks are drawn by our own popups, which a desktop's global menu bar would not use.
    MainMenu1->setNativeMenuBar(false);

    // The last item seen at each depth. An entry goes under the latest item one level up: depths
    // 0, 1, 2, 2, 1 give a menu with two children, the first holding two of its own. The table
    // must list parents first and go no deeper than 2.
    TMenuItem* branch[3] = {};
    for (const mainmenu::MenuEntry& entry : mainmenu::MainMenuEntries()) {
        auto* item = new TMenuItem(entry, this);
        branch[entry.depth] = item;
        if (entry.depth == 0) {
            topMenus_.push_back(item);
            MainMenu1->addAction(item);
        } else {
            branch[entry.depth - 1]->addItem(item);
        }
        itemsInOrder_.push_back(item);
        // The key is a view of the table's name, not a copy, so the name must outlive the map.
        // emplace keeps the first item if a name occurs twice.
        itemsByName_.emplace(entry.name, item);

        if (entry.handler) {
            // The slot is looked up by signature, so the handler "xit1Click" is sought as
            // "xit1Click()". Without a matching slot the index is -1 and the item has no handler
            // until one is set.
            const int index = staticMetaObject.indexOfSlot(QByteArray(entry.handler) + "()");
            if (index >= 0) {
                const QMetaMethod handler = staticMetaObject.method(index);
                item->onClick = [this, handler] { handler.invoke(this); };
            }
        }
    }
    ConnectAlternates();
    // The site address is a setting; "&" in it must not become an accelerator.
    if (TMenuItem* www = MenuItem(mainmenu::id::www))
        www->setText(mainmenu::EscapeAccelerators(web_addresses::WebSite(program_settings::RegistryFile())));
}

// Children go first, since deleting an item's form entries alone would leave its submenu reachable
// by shortcut. topMenus_ is not touched.
void TForm1::ForgetMenuItem(TMenuItem* item)
{
    for (TMenuItem* child : item->items())
        ForgetMenuItem(child);
    itemsInOrder_.erase(std::remove(itemsInOrder_.begin(), itemsInOrder_.end(), item), itemsInOrder_.end());
    const QByteArray name = item->objectName().toLatin1();
    // The pointer comparison protects another item registered under the same name. The view reads
    // from the local byte array, which must stay alive during the lookup.
    if (const auto found = itemsByName_.find(std::string_view(name.constData())); found != itemsByName_.end() && found->second == item)
        itemsByName_.erase(found);
}

TMenuItem* TForm1::TopMenu(int top) const
{
    if (top < 0 || top >= TopMenuCount())
        return nullptr;
    return topMenus_[top];
}

TMenuItem* TForm1::MenuItemAt(int top, int item) const
{
    const TMenuItem* menu = TopMenu(top);
    // Only direct children of the top-level menu have a position; a nested submenu counts as the
    // one item that opens it.
    if (!menu || item < 0 || item >= int(menu->items().size()))
        return nullptr;
    return menu->items()[item];
}

TMenuItem* TForm1::MenuItem(mainmenu::MenuId id) const
{
    const auto found = itemsByName_.find(id.name());
    return found == itemsByName_.end() ? nullptr : found->second;
}

bool TForm1::execMenu(int top, int item)
{
    TMenuItem* target = MenuItemAt(top, item);
    if (!target)
        return false;
    // Clicks directly, so a running step does not stop it; a caller that must wait for steps has
    // to check first.
    target->click();
    return true;
}

bool TForm1::SetMenuHandler(mainmenu::MenuId id, std::function<void()> handler)
{
    TMenuItem* item = MenuItem(id);
    if (!item)
        return false;
    item->onClick = std::move(handler);
    return true;
}

bool TForm1::RunShortcut(int code)
{
    // Code 0 is refused because it would match the items that have no shortcut.
    if (code == 0 || model::session().ShortcutsDetached() || model::busy().StepRunning())
        return false;
    for (TMenuItem* item : itemsInOrder_) {
        // A disabled item is passed over and the search goes on, so several items may share a code
        // as long as the wanted one is enabled.
        if (item->shortcutCode() == code && item->isEnabled()) {
            item->click();
            // Leaves at once, because the handler may have removed items and so changed the list
            // being walked.
            return true;
        }
    }
    return false;
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    // Keys typed into an open menu or a modal box belong to them.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() && !QApplication::activePopupWidget() &&
        !QApplication::activeModalWidget()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // True swallows the key, so the focused widget does not see it; false lets it be typed as
        // usual.
        return RunShortcut(mainmenu::ShortcutOfKey(key->key(), key->modifiers()));
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::xit1Click()
{
    close();
}

void TForm1::Settings1Click()
{
    if (model::timeLapse().TimeLapseState() == 3)
        return;
    model::project().ClearSequenceFolder();
    // A negative row means no active sequence: the settings still open, but nothing is activated
    // afterwards.
    const int row = f_project->ActiveSequenceIndex();
    if (row >= 0)
        f_project->lv_sequences->setImageIndex(row, 1);
    ForwardTo(settingsSteps(), &SettingsSteps::ShowSettingsModal);
    if (row < 0)
        return;
    // Settings may have changed the capture target's folders: activate the sequence again.
    f_project->lv_sequencesDblClick();
    // Fetched by row only after the activation rather than held across the dialog; topLevelItem
    // gives null when the row no longer exists.
    QTreeWidgetItem* item = f_project->lv_sequences->topLevelItem(row);
    if (!item)
        return;
    f_project->lv_sequences->setCurrentItem(item);
    f_project->lv_sequences->scrollToItem(item);
}

void TForm1::RAMPlayer1Click()
{
    if (model::timeLapse().TimeLapseState() == 3)
        return;
    if (model::frames().SequenceFrameCount() == 0) {
        myDialogs::MessageDlg("No active (or empty) sequence.", myDialogs::mtInformation, myDialogs::mbOKOnly, 0);
        return;
    }
    if (TRAMPlayer* player = CurrentRamPlayer(f_windowMIX))
        player->InvalidateCache();
    f_ramPlayer->show();
    f_ramPlayer->raise();
}

void TForm1::FindRamPlayer()
{
    const TMenuItem* onAux = MenuItem(mainmenu::id::RAMPlaybackonAuxialryMonitor1);
    // A missing menu item counts as unchecked, which selects the mix window.
    QWidget* owner = onAux && onAux->isChecked() ? static_cast<QWidget*>(f_auxMonitor) : f_windowMIX;
    if (!owner)
        return;
    // Searches nested children as well. The name must match in any letter case and the object must
    // really be a TRAMPlayer; the first such child wins.
    for (QObject* child : owner->findChildren<QObject*>())
        if (child->objectName().compare("ram", Qt::CaseInsensitive) == 0)
            if (auto* player = dynamic_cast<TRAMPlayer*>(child)) {
                model::playback().SetActiveRamPlayer(player);
                return;
            }
}

void TForm1::ReportIfFailed(bool ok)
{
    if (!ok)
        myDialogs::MessageDlgWithForm(framebuffers::CreateFailedText, myDialogs::mtInformation, myDialogs::mbOKOnly,
                                      model::PublishMessageForm, 0);
}

namespace {

// Takes the new picture unless it could not be made.
bool Take(QImage& target, QImage made)
{
    // The target keeps its old picture on failure, and the false result ends the && chain of the
    // caller.
    if (made.isNull())
        return false;
    target = std::move(made);
    return true;
}

// The live source's picture takes the new one unless it could not be made.
bool TakeLive(QImage made)
{
    if (made.isNull())
        return false;
    model::live().SetImage1(std::move(made));
    return true;
}

}  // namespace

void TForm1::CreateBitmaps()
{
    using namespace framebuffers;
    const QSize size = CaptureSize(model::display().CaptureWidth(), model::display().CaptureHeight());
    // The size is written back because CaptureSize may differ from what was stored, and later
    // readers must agree with the buffers.
    model::display().SetCaptureSize(size.width(), size.height());
    const bool clear =
        ClearOnCreate(model::display().SplitViewComposing(), model::streams().VideoStreamCount(), !m_captureDevs.isEmpty(), model::live().EVFLiveActive());

    // In this order; a failure stops the rest and keeps what was made.
    // The mix window's and the auxiliary monitor's fi_show are sized after fi_temp once those windows exist.
    const bool made = Take(RenderBuffer, NewBuffer(size)) && Take(ShotBuffer, NewBuffer(size)) &&
                      Take(WorkBuffer, NewBuffer(size)) && Take(WorkDIB, Resized(WorkDIB, size, false)) &&
                      Take(fi_main, Resized(fi_main, size, clear)) && Take(fi_shot, Resized(fi_shot, size, clear)) &&
                      Take(fi_temp, Resized(fi_temp, size, clear)) && TakeLive(Resized(model::live().Image1(), size, clear)) &&
                      Take(i_drawBoard, NewBuffer(size));
    // Comes after the chain because its last step replaces i_drawBoard with a new buffer; f_io may
    // not exist yet.
    if (made && f_io)
        f_io->LoadDrawBoard();
    ReportIfFailed(made);
}

void TForm1::AllocFrameBuffers(int Width, int Height)
{
    using namespace framebuffers;
    // The size is used as given and is not written back to the display model. Image1 is emptied
    // before its new buffer is made, so a failure at that step leaves it null, whereas
    // CreateBitmaps would keep the old picture.
    const QSize size(Width, Height);
    // The mix window's fi_show is sized after WorkDIB once that window exists.
    ReportIfFailed(Take(RenderBuffer, NewBuffer(size)) && Take(ShotBuffer, NewBuffer(size)) &&
                 Take(WorkBuffer, NewBuffer(size)) && Take(fi_main, Resized(fi_main, size, false)) &&
                 Take(fi_shot, Resized(fi_shot, size, false)) && Take(fi_temp, Resized(fi_temp, size, false)) &&
                 Take(WorkDIB, Resized(WorkDIB, size, false)) && (model::live().SetImage1(QImage()), TakeLive(NewBuffer(size))) &&
                 Take(i_drawBoard, NewBuffer(size)));
}

void TForm1::FreeFrameBuffers()
{
    // Assigning a null image drops this reference; the memory goes once no other QImage shares it.
    // WorkDIB and the fi_ pictures stay allocated.
    RenderBuffer = QImage();
    ShotBuffer = QImage();
    WorkBuffer = QImage();
}
