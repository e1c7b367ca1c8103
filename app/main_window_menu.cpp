// The main window's menu commands: opening the menus, attaching and detaching their shortcuts, the edit
// modes, the items that forward to other windows, Help, the title and the program log.
#include "app/forms.h"
#include "app/main_window.h"

#include "app/splash_window.h"
#include "core/cues.h"
#include "core/main_menu_rules.h"
#include "core/main_menu_state.h"
#include "core/my_dialogs.h"
#include "core/program_log.h"
#include "core/window_shown.h"
#include "model/busy.h"
#include "model/frame_list.h"
#include "model/open_project.h"
#include "model/program_state.h"
#include "model/session.h"
#include "model/startup.h"
#include "model/time_lapse.h"
#include "platform/delay.h"
#include "platform/program_folder.h"
#include "capture/cam_remote_window.h"
#include "capture/evf_gain_window.h"
#include "capture/frame_average_window.h"
#include "platform/shell.h"
#include "playback/aux_monitor_window.h"
#include "playback/big_timecode_window.h"
#include "playback/chroma_key_window.h"
#include "playback/histogram_window.h"
#include "playback/magnifier_window.h"
#include "playback/mix_window.h"
#include "playback/onion_settings_window.h"
#include "playback/rotoscope_window.h"
#include "playback/transport_panel_window.h"
#include "playback/waveform_window.h"
#include "project/persistence_window.h"
#include "project/program_settings.h"
#include "project/settings_steps.h"
#include "project/settings_view.h"
#include "project/web_addresses.h"
#include "timeline/audio_track_window.h"
#include "timeline/lipsync_window.h"
#include "timeline/xseq_window.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QSpinBox>
#include <QSysInfo>
#include <algorithm>

namespace {

// Turns menu clicks into commands of the other windows and keeps the menu's shortcuts and check
// marks in step with them. Opening most of the top menus clears the playback flag and puts
// detached shortcuts back, and a change of edit mode applies the shortcuts again. Small helpers
// hold the null tests for f_xseq and f_windowMIX, so a handler only names the command to run.
// Window items use one of two toggles, led either by the item's check or by the window's
// visibility. Code that should not know the form reaches the items through mainmenu::menu(), which
// looks them up in Form1 at each call.
bool SettingsWindowShown()
{
    return settingsView() && settingsView()->Showing();
}

}  // namespace

void TForm1::PowerShotRelease1Click()
{
    static const QByteArray kAltF12("\xFE\xEF\xFF", 3);
    SendKeysToWindow("RemoteCaptureTask", kAltF12);
}

// --- Opening a menu

void TForm1::MenuOpened()
{
    // The flag is cleared at every such opening, but the shortcuts are applied only if they were
    // detached, which spares the work of filling them each time.
    model::session().SetPlaybackRunning(false);
    if (model::session().ShortcutsDetached())
        ApplyMenuShortcuts();
}

void TForm1::File1Click() { MenuOpened(); }
void TForm1::Edit1Click() { MenuOpened(); }
void TForm1::Project1Click() { MenuOpened(); }
void TForm1::Sequences1Click() { MenuOpened(); }
void TForm1::Backgrounds1Click() { MenuOpened(); }
void TForm1::Rotoscope1Click() { MenuOpened(); }
void TForm1::Markers1Click() { MenuOpened(); }
void TForm1::Tools1Click() { MenuOpened(); }
void TForm1::Window1Click() { MenuOpened(); }

void TForm1::Help1Click() { MenuOpened(); }

void TForm1::Edit2Click()
{
    // This menu does not pass through MenuOpened, so opening it leaves the playback flag and the
    // shortcuts as they are and only refreshes the state of f_xseq.
    if (f_xseq)
        f_xseq->UpdateMenusAndInfo();
}

// --- Shortcuts

void TForm1::ApplyMenuShortcuts()
{
    // Returning here leaves the detached flag set, so the next menu opening tries again once the
    // long operation has ended or a project is open.
    if (model::session().Closing() || model::busy().LongOperationRunning() || !model::project().ProjectOpen())
        return;
    // The flag is cleared before the settings window is tested. While that window is shown, the
    // menu therefore counts as attached although no shortcut has been changed here.
    model::session().SetShortcutsDetached(false);
    if (SettingsWindowShown())
        return;
    // A filled command table decides the shortcuts through the settings steps. Only with an empty
    // table, or without f_io, does each item get the code from its own menu table.
    if (f_io && !f_io->lv_hotkeys.empty()) {
        ForwardTo(settingsSteps(), &SettingsSteps::FillShortcutLists, 5);
        ForwardTo(settingsSteps(), &SettingsSteps::FillShortcutLists, 3);
    } else {
        // Without a command table the menu's own shortcuts stand for it.
        for (TMenuItem* item : itemsInOrder_)
            item->setShortcutCode(item->tableShortcutCode());
    }
    // Both edit menus use the same keys; only the shown one keeps them.
    if (TMenuItem* unused = MenuItem(model::session().XSequencerEditMode() ? mainmenu::id::Edit1 : mainmenu::id::Edit2))
        for (TMenuItem* item : unused->items())
            item->setShortcutCode(0);
}

void TForm1::DetachMenuShortcuts()
{
    // The last test makes a second call harmless: shortcuts that are already detached are not
    // processed again until ApplyMenuShortcuts has cleared the flag.
    if (model::session().Closing() || model::busy().LongOperationRunning() || model::session().ShortcutsDetached())
        return;
    model::session().SetShortcutsDetached(true);
    // As in ApplyMenuShortcuts, the flag changes in either case, but the lists are left alone
    // while the settings window is shown.
    if (!SettingsWindowShown())
        ForwardTo(settingsSteps(), &SettingsSteps::FillShortcutLists, 2);
}

// --- Edit modes

void TForm1::SetEditMode(bool xsequencer)
{
    // Exactly one of the two edit menus is visible at a time. Both items must exist when this
    // runs.
    MenuItem(mainmenu::id::Edit2)->setVisible(xsequencer);
    MenuItem(mainmenu::id::Edit1)->setVisible(!xsequencer);
    // The mode must be stored before ApplyMenuShortcuts, which reads it to choose the menu that
    // loses its keys. With xsequencer true, the items of Edit1 get code 0 and those of Edit2 keep
    // theirs.
    model::session().SetXSequencerEditMode(xsequencer);
    ApplyMenuShortcuts();
    if (f_xseq)
        f_xseq->UpdateMenusAndInfo();
}

void TForm1::SwitchtoXSequencerEditModeClick() { SetEditMode(true); }
void TForm1::SwitchtoXPictureEditModeClick() { SetEditMode(false); }

// --- Items that run another window's command

namespace {

// Takes a pointer to a member function, so one null test covers every forwarded command; without
// the window the click does nothing.
void RunXseq(void (Tf_xseq::*command)())
{
    if (f_xseq)
        (f_xseq->*command)();
}

void RunMix(void (Tf_windowMIX::*command)())
{
    if (f_windowMIX)
        (f_windowMIX->*command)();
}

void StepMix(void (Tf_windowMIX::*step)())
{
    // The audio-track window uses these keys itself.
    if (!(f_audioscope && f_audioscope->isActiveWindow()))
        RunMix(step);
}

void PlayMix(void (Tf_windowMIX::*play)(), bool selectedRows)
{
    if (!f_windowMIX)
        return;
    // Row playback is ended first, whatever the caller wants, so a plain play never inherits the
    // row mode of an earlier one. It is begun again only for selectedRows, and before the play
    // command starts.
    f_windowMIX->EndXseqPlayback();
    if (selectedRows)
        f_windowMIX->BeginXseqPlayback();
    (f_windowMIX->*play)();
}

}  // namespace

// The names on the two sides do not always match, so the pairing on each line is what counts:
// PasteInsert2Click, for example, runs Paste1Click, and SelectNone1Click runs
// ClearSelection1Click.
void TForm1::Undo2Click() { RunXseq(&Tf_xseq::Undo1Click); }
void TForm1::Redo1Click() { RunXseq(&Tf_xseq::Redo1Click); }
void TForm1::SelectAll1Click() { RunXseq(&Tf_xseq::SelectAll1Click); }
void TForm1::SelectNone1Click() { RunXseq(&Tf_xseq::ClearSelection1Click); }
void TForm1::SelectFrameXframes1Click() { RunXseq(&Tf_xseq::SelectFrameXframes1Click); }
void TForm1::Cut1Click() { RunXseq(&Tf_xseq::Cut1Click); }
void TForm1::Copy2Click() { RunXseq(&Tf_xseq::Copy1Click); }
void TForm1::PasteAppend1Click() { RunXseq(&Tf_xseq::PasteAppend1Click); }
void TForm1::PasteInsert2Click() { RunXseq(&Tf_xseq::Paste1Click); }
void TForm1::PasteReplace2Click() { RunXseq(&Tf_xseq::PasteReplace1Click); }
void TForm1::ReversedPasteAppend1Click() { RunXseq(&Tf_xseq::ReversedPasteAppend1Click); }
void TForm1::ReversedPasteInsert1Click() { RunXseq(&Tf_xseq::PasteReversed1Click); }
void TForm1::ReversedPasteReplace1Click() { RunXseq(&Tf_xseq::ReversedPasteReplace1Click); }
void TForm1::Delete2Click() { RunXseq(&Tf_xseq::Delete1Click); }
void TForm1::Split1Click() { RunXseq(&Tf_xseq::SplitVariant); }
void TForm1::QuickDuplicate1Click() { RunXseq(&Tf_xseq::SnapshotVariant); }
void TForm1::AddXFrames1Click() { RunXseq(&Tf_xseq::b_addXClick); }
void TForm1::RemoveXFrames1Click() { RunXseq(&Tf_xseq::b_remXClick); }
void TForm1::AddOneXFrametoAll1Click() { RunXseq(&Tf_xseq::AddVFrametoAll1Click); }
void TForm1::RemoveOneXFramefromAll1Click() { RunXseq(&Tf_xseq::RemoveOneVframefromAll1Click); }
// The digit before the final 1 picks the hold button: XFrameEdit31Click runs lsb_Hold3Click. The
// custom item runs lsb_HoldCClick.
void TForm1::XFrameEdit11Click() { RunXseq(&Tf_xseq::lsb_Hold1Click); }
void TForm1::XFrameEdit21Click() { RunXseq(&Tf_xseq::lsb_Hold2Click); }
void TForm1::XFrameEdit31Click() { RunXseq(&Tf_xseq::lsb_Hold3Click); }
void TForm1::XFrameEdit41Click() { RunXseq(&Tf_xseq::lsb_Hold4Click); }
void TForm1::XFrameEdit51Click() { RunXseq(&Tf_xseq::lsb_Hold5Click); }
void TForm1::XFrameEditCustom1Click() { RunXseq(&Tf_xseq::lsb_HoldCClick); }
void TForm1::UpdateThumbnails1Click() { RunXseq(&Tf_xseq::UpdateThumbnails1Click); }
void TForm1::UpdateThumbnailsforUnusedFiles1Click() { RunXseq(&Tf_xseq::UpdateThumbnailsforUnusedFiles1Click); }
void TForm1::MarkCurrentStateinHstory1Click() { RunXseq(&Tf_xseq::MarkStateinHstory1Click); }
void TForm1::ToggleBookmark1Click() { RunXseq(&Tf_xseq::ToggleBookmark1Click); }
void TForm1::ShowFilmstrip1Click() { RunXseq(&Tf_xseq::ShowFilmstripe1Click); }
void TForm1::ShowHistory1Click() { RunXseq(&Tf_xseq::ShowHistory1Click); }
void TForm1::FindBookmarkUp1Click() { RunXseq(&Tf_xseq::FindBookmarkUp1Click); }
void TForm1::FindBookmarkDown1Click() { RunXseq(&Tf_xseq::FindBookmarkDown1Click); }

// These use the hold buttons of the mix window, not those of f_xseq, and the numbers are shifted
// by one: this item takes lsb_Hold1Click, Opt11 takes lsb_Hold2Click, and so on up to Opt15, which
// takes lsb_HoldCClick.
void TForm1::GrabMultipleFrames2Click() { RunMix(&Tf_windowMIX::lsb_Hold1Click); }
void TForm1::GrabMultiplewithoutDialogOpt11Click() { RunMix(&Tf_windowMIX::lsb_Hold2Click); }
void TForm1::GrabMultiplewithoutDialogOpt12Click() { RunMix(&Tf_windowMIX::lsb_Hold3Click); }
void TForm1::GrabMultiplewithoutDialogOpt13Click() { RunMix(&Tf_windowMIX::lsb_Hold4Click); }
void TForm1::GrabMultiplewithoutDialogOpt14Click() { RunMix(&Tf_windowMIX::lsb_Hold5Click); }
void TForm1::GrabMultiplewithoutDialogOpt15Click() { RunMix(&Tf_windowMIX::lsb_HoldCClick); }

// The four step commands go through StepMix, so they do nothing while the audio-track window is
// active.
void TForm1::NextFrame1Click() { StepMix(&Tf_windowMIX::b_nextClick); }
void TForm1::PrevFrame1Click() { StepMix(&Tf_windowMIX::b_prevClick); }
void TForm1::FirstFrame1Click() { StepMix(&Tf_windowMIX::b_firstClick); }
void TForm1::LastFrame1Click() { StepMix(&Tf_windowMIX::b_lastClick); }

void TForm1::NextFframeskipxframes1Click()
{
    // The flag has to be set before the step, because the step itself takes no argument that could
    // carry it.
    model::session().SetSkipXFrames(true);
    NextFrame1Click();
}

void TForm1::PreviousFframeskipxframes1Click()
{
    model::session().SetSkipXFrames(true);
    PrevFrame1Click();
}

// The items ending in 1 and 2 share the same play handlers and differ only in the last argument:
// Play1Click plays normally, Play2Click plays the selected rows.
void TForm1::Play1Click() { PlayMix(&Tf_windowMIX::mi_playEndClick, false); }
// Pause uses RunMix rather than PlayMix, so it does not end row playback on its way.
void TForm1::Pause1Click() { RunMix(&Tf_windowMIX::mi_pauseClick); }
void TForm1::PlayReverse1Click() { PlayMix(&Tf_windowMIX::mi_playRevClick, false); }
void TForm1::PlayLoop1Click() { PlayMix(&Tf_windowMIX::mi_playLoopClick, false); }
void TForm1::PlayPingPong1Click() { PlayMix(&Tf_windowMIX::mi_playPPClick, false); }
void TForm1::Play2Click() { PlayMix(&Tf_windowMIX::mi_playEndClick, true); }
void TForm1::PlayReverse2Click() { PlayMix(&Tf_windowMIX::mi_playRevClick, true); }
void TForm1::PlayLoop2Click() { PlayMix(&Tf_windowMIX::mi_playLoopClick, true); }
void TForm1::PlayPingPong2Click() { PlayMix(&Tf_windowMIX::mi_playPPClick, true); }

void TForm1::ConnectAlternates()
{
    // Items are matched by their texts, so this has to run after the menu is filled and its texts
    // are set. An item for which AlternateBase returns an empty string is an ordinary one and is
    // left alone.
    for (TMenuItem* item : itemsInOrder_) {
        const QString base = mainmenu::AlternateBase(item->text());
        if (base.isEmpty())
            continue;
        // The first match in menu order wins. The item itself is excluded so that it can never
        // call itself, and accelerator marks are stripped because they may differ between the two
        // texts.
        const auto original = std::find_if(itemsInOrder_.begin(), itemsInOrder_.end(), [&](TMenuItem* other) {
            return other != item && !other->isSeparator() && mainmenu::StripAccelerators(other->text()) == base;
        });
        // Without an original the alternate keeps the handler it already has.
        if (original == itemsInOrder_.end())
            continue;
        // Looked up at each click, so the alternate follows whatever the original runs.
        item->onClick = [target = *original] {
            // The lambda holds a plain pointer to the original, so that item must live as long as
            // the alternate can be clicked. An original without a handler makes the click do
            // nothing.
            if (target->onClick)
                target->onClick();
        };
    }
}

// --- Window toggles

namespace {

// The item's check flips; the window shows when it is now checked, else it closes (or only hides).
void ToggleWindow(TMenuItem* item, QWidget* window, bool closeByHiding)
{
    // With either one missing nothing changes, so an item cannot become checked for a window that
    // does not exist.
    if (!item || !window)
        return;
    item->setChecked(!item->isChecked());
    if (item->isChecked()) {
        window->show();
        window->raise();
    } else if (closeByHiding) {
        // hide() sends no close event, so the window's close handling does not run; close() does
        // run it.
        window->hide();
    } else {
        window->close();
    }
}

// The window decides: a shown one closes and the item is unchecked, a hidden one comes up on top, checked.
void ToggleByWindow(TMenuItem* item, QWidget* window)
{
    if (!item || !window)
        return;
    // Visibility decides, not the check. If a window was closed by its own frame while its item
    // stayed checked, the next click still opens it, where a flip of the check would have gone the
    // wrong way.
    if (window->isVisible()) {
        window->close();
        item->setChecked(false);
    } else {
        window->show();
        BringToFront(window, true);
        item->setChecked(true);
    }
}

void ShowPosition(bool always)
{
    // With always false, an empty sequence leaves the display as it is; with true, it is updated
    // even at 0 frames.
    if (f_windowMIX && (always || model::frames().SequenceFrameCount() > 0))
        f_windowMIX->UpdateFrameDisplay(model::frames().CurrentFrame(), model::frames().FrameListCount());
}

}  // namespace

void TForm1::bigTCDispClick() { ToggleWindow(MenuItem(mainmenu::id::bigTCDisp), f_bigTC, false); }
void TForm1::SimplePanel1Click() { ToggleWindow(MenuItem(mainmenu::id::SimplePanel1), f_simplePanel, true); }
void TForm1::Histogram1Click() { ToggleWindow(MenuItem(mainmenu::id::Histogram1), f_histogram, false); }
void TForm1::WaveForm1Click() { ToggleWindow(MenuItem(mainmenu::id::WaveForm1), f_waveForm, false); }
void TForm1::EVFGainControl1Click() { ToggleWindow(MenuItem(mainmenu::id::EVFGainControl1), f_evfgain, false); }

void TForm1::AuxMonitor1Click()
{
    ToggleWindow(MenuItem(mainmenu::id::AuxMonitor1), f_auxMonitor, false);
    // Tested after the toggle, so the stored picture is composed again when the monitor has just
    // opened, not when it has closed.
    if (Shown(f_auxMonitor) && f_windowMIX)
        f_windowMIX->RecomposeStored();
}

void TForm1::AudioScope1Click()
{
    TMenuItem* item = MenuItem(mainmenu::id::AudioScope1);
    // An unchecked item means that the click is about to open the window, so the position is
    // updated before it appears.
    if (item && !item->isChecked())
        ShowPosition(false);
    ToggleWindow(item, f_audioscope, false);
    BringToFront(f_audioscope, true);
}

void TForm1::XSheet1Click()
{
    TMenuItem* item = MenuItem(mainmenu::id::XSheet1);
    // Unlike the audio window, the sheet asks for the position even when the sequence is empty.
    if (item && !item->isChecked())
        ShowPosition(true);
    ToggleWindow(item, f_xsheet, false);
    BringToFront(f_xsheet, true);
}

void TForm1::Rotoscope2Click()
{
    // The time-lapse test comes before the toggle, so a refused click leaves the check and the
    // window in agreement.
    if (model::timeLapse().TimeLapseState() == 3)
        return;
    ToggleWindow(MenuItem(mainmenu::id::Rotoscope2), f_rotoWindow, false);
}

void TForm1::Zoom1Click()
{
    ToggleWindow(MenuItem(mainmenu::id::Zoom1), f_zoom, false);
    // The zoom factor is applied again on opening, through the same handler that a change in the
    // spin box would use.
    if (Shown(f_zoom))
        f_zoom->rse_zoomfChange();
    KeepFormOnScreen(f_zoom, false);
}

void TForm1::OnionSkinSettings1Click() { ToggleByWindow(MenuItem(mainmenu::id::OnionSkinSettings1), f_onionSets); }
void TForm1::ChromaKey1Click() { ToggleByWindow(MenuItem(mainmenu::id::ChromaKey1), f_keyer); }
void TForm1::FrameAverage1Click() { ToggleByWindow(MenuItem(mainmenu::id::FrameAverage1), f_averager); }

void TForm1::zoom2Click()
{
    // Stepping through the spin box keeps the zoom inside its range, and it works whether or not
    // the zoom window is visible.
    if (f_zoom)
        f_zoom->rse_zoomf->stepBy(1);
}

void TForm1::zoom3Click()
{
    if (f_zoom)
        f_zoom->rse_zoomf->stepBy(-1);
}

// Adding the flag to the current state keeps the others, so a maximized window comes back
// maximized.
void TForm1::Minimize1Click() { setWindowState(windowState() | Qt::WindowMinimized); }

void TForm1::DigitalCameraRemote1Click()
{
    if (!f_camRemote)
        return;
    // There is no menu check to maintain here; only the window's own visibility decides.
    if (f_camRemote->isVisible())
        f_camRemote->close();
    else
        f_camRemote->show();
    BringToFront(f_camRemote, true);
}

// --- Help

void TForm1::PraxinorHelp1Click()
{
    const QString manual = platform::ResourceFile(model::startup().ProgramFolder(), "Zoetrix_manual.html");
    // isFile() also turns down a folder of that name, not only a missing manual.
    if (!QFileInfo(manual).isFile()) {
        myDialogs::MessageDlg("No manual is installed: Zoetrix_manual.html is neither in the program folder " +
                                  model::startup().ProgramFolder() + " nor where the program is installed.",
                              myDialogs::mtInformation, myDialogs::mbOKOnly, 0);
        return;
    }
    if (!platform::Shell::current().openFile(manual))
        myDialogs::MessageDlg("The manual " + manual + " could not be shown: the desktop has no program to open it.",
                              myDialogs::mtError, myDialogs::mbOKOnly, 0);
}

void TForm1::wwwClick()
{
    // The item's own text is the address. Accelerator marks are stripped because they would
    // otherwise become part of it.
    if (const TMenuItem* www = MenuItem(mainmenu::id::www))
        platform::Shell::current().openUrl(mainmenu::StripAccelerators(www->text()));
}

void TForm1::Checkforupdates1Click()
{
    // Qt returns an empty id where the system offers none; the host name then takes its place, so
    // the installation code still has something to be made from.
    QByteArray machine = QSysInfo::machineUniqueId();
    if (machine.isEmpty())
        machine = QSysInfo::machineHostName().toUtf8();
    platform::Shell::current().openUrl(mainmenu::UpdateCheckAddress(
        web_addresses::UpdateCheckPage(program_settings::RegistryFile()), mainmenu::InstallationCode(machine)));
    setWindowState(windowState() | Qt::WindowMinimized);
}

void TForm1::About1Click()
{
    if (!f_splash)
        return;
    // The label is cleared before exec, since exec blocks until the window is closed.
    f_splash->l_info->clear();
    f_splash->exec();
}

// --- Title and log

void TForm1::UpdateTitle()
{
    // The title is a snapshot of the project name and the user, so this must be called again after
    // either changes.
    setWindowTitle(mainmenu::TitleText(model::project().ProjectName(), model::startup().CurrentUser()));
}

// The file name is joined directly to the program folder, which therefore has to end in a
// separator: /opt/app/ gives /opt/app/logfile.txt.
void TForm1::WriteLog(const QString& Text)
{
    // The log reports nothing; a log that cannot be written is left as it is.
    program_log::Append(model::startup().ProgramFolder() + "logfile.txt", Text, QDateTime::currentDateTime(),
                        QLocale::system());
}

namespace {

// The menu of the main window that Form1 names.
class MainWindowMenu final : public mainmenu::Menu {
public:
    // A pointer turned into a bool: true if the form exists and has an item with this id.
    bool Has(mainmenu::MenuId id) const override { return Item(id); }
    bool Checked(mainmenu::MenuId id) const override
    {
        // Queries on a missing item answer false or an empty text, and setters on one do nothing,
        // so callers may name any id without calling Has first.
        const TMenuItem* item = Item(id);
        return item && item->isChecked();
    }
    void SetChecked(mainmenu::MenuId id, bool checked) override
    {
        if (TMenuItem* item = Item(id))
            item->setChecked(checked);
    }
    bool Enabled(mainmenu::MenuId id) const override
    {
        const TMenuItem* item = Item(id);
        return item && item->isEnabled();
    }
    void SetEnabled(mainmenu::MenuId id, bool enabled) override
    {
        if (TMenuItem* item = Item(id))
            item->setEnabled(enabled);
    }
    bool Visible(mainmenu::MenuId id) const override
    {
        const TMenuItem* item = Item(id);
        return item && item->isVisible();
    }
    QString Text(mainmenu::MenuId id) const override
    {
        const TMenuItem* item = Item(id);
        return item ? item->text() : QString();
    }
    void SetText(mainmenu::MenuId id, const QString& text) override
    {
        if (TMenuItem* item = Item(id))
            item->setText(text);
    }
    QString ShortcutText(mainmenu::MenuId id) const override
    {
        const TMenuItem* item = Item(id);
        return item ? item->shortcut().toString() : QString();
    }
    void Click(mainmenu::MenuId id) override
    {
        // Goes through the item's own click(), whereas Run calls the handler directly and bypasses
        // whatever click() does besides.
        if (TMenuItem* item = Item(id))
            item->click();
    }
    void Run(mainmenu::MenuId id) override
    {
        // An item without a handler is skipped, since calling an empty std::function would throw.
        if (TMenuItem* item = Item(id); item && item->onClick)
            item->onClick();
    }

private:
    // Form1 is read at each call and nothing is cached, so the adapter can be used before the form
    // exists and follows a form that is made again.
    static TMenuItem* Item(mainmenu::MenuId id) { return Form1 ? Form1->MenuItem(id) : nullptr; }
};

}  // namespace

mainmenu::Menu& mainmenu::menu()
{
    // Built at the first call and shared by all callers. It holds no data of its own, so the
    // reference stays usable whatever happens to the form.
    static MainWindowMenu served;
    return served;
}
