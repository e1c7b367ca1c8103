// The main window's menu commands: opening the menus, attaching and detaching their shortcuts, the edit
// modes, the items that forward to other windows, Help, the title and the program log.
#include "app/main_window.h"

#include "app/forms.h"
#include "core/cues.h"
#include "core/main_menu_rules.h"
#include "core/program_log.h"
#include "core/program_state.h"
#include "core/splash_window.h"
#include "platform/program_folder.h"
#include "platform/shell.h"
#include "playback/big_timecode_window.h"
#include "playback/mix_window.h"
#include "playback/transport_panel_window.h"
#include "project/persistence_window.h"
#include "project/program_settings.h"
#include "project/settings_window.h"
#include "project/web_addresses.h"
#include "timeline/audio_track_window.h"
#include "timeline/xseq_window.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <QMetaObject>
#include <QSysInfo>
#include <algorithm>

namespace {

bool SettingsWindowShown()
{
    return f_properties && f_properties->isVisible();
}

void Invoke(QObject* window, const char* command)
{
    if (window)
        QMetaObject::invokeMethod(window, command, Qt::DirectConnection);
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
    PlaybackRunning = false;
    if (ShortcutsDetached)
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

void TForm1::Help1Click()
{
    MenuOpened();
    QCoreApplication::processEvents();
}

void TForm1::Edit2Click()
{
    if (f_xseq)
        f_xseq->UpdateMenusAndInfo();
}

// --- Shortcuts

void TForm1::ApplyMenuShortcuts()
{
    if (Closing || LongOperationRunning || !ProjectOpen)
        return;
    ShortcutsDetached = false;
    if (SettingsWindowShown())
        return;
    if (f_io && !f_io->lv_hotkeys.empty()) {
        if (f_properties) {
            f_properties->FillShortcutLists(5);
            f_properties->FillShortcutLists(3);
        }
    } else {
        // Without a command table the menu's own shortcuts stand for it.
        for (TMenuItem* item : itemsInOrder_)
            item->setShortcutCode(item->tableShortcutCode());
    }
    // Both edit menus use the same keys; only the shown one keeps them.
    if (TMenuItem* unused = MenuItem(XSequencerEditMode ? mainmenu::id::Edit1 : mainmenu::id::Edit2))
        for (TMenuItem* item : unused->items())
            item->setShortcutCode(0);
}

void TForm1::DetachMenuShortcuts()
{
    if (Closing || LongOperationRunning || ShortcutsDetached)
        return;
    ShortcutsDetached = true;
    if (f_properties && !SettingsWindowShown())
        f_properties->FillShortcutLists(2);
}

// --- Edit modes

void TForm1::SetEditMode(bool xsequencer)
{
    MenuItem(mainmenu::id::Edit2)->setVisible(xsequencer);
    MenuItem(mainmenu::id::Edit1)->setVisible(!xsequencer);
    XSequencerEditMode = xsequencer;
    ApplyMenuShortcuts();
    if (f_xseq)
        f_xseq->UpdateMenusAndInfo();
}

void TForm1::SwitchtoXSequencerEditModeClick() { SetEditMode(true); }
void TForm1::SwitchtoXPictureEditModeClick() { SetEditMode(false); }

// --- Items that forward to another window

void TForm1::ConnectForwardedCommands()
{
    using mainmenu::Forward;
    for (const mainmenu::ForwardedCommand& command : mainmenu::ForwardedCommands()) {
        TMenuItem* item = MenuItem(command.item);
        if (!item)
            continue;
        item->onClick = [this, &command] {
            switch (command.kind) {
            case Forward::XSequencer:
                Invoke(f_xseq, command.target);
                break;
            case Forward::Mix:
                Invoke(f_windowMIX, command.target);
                break;
            case Forward::MixStep:
                // The audio-track window uses these keys itself.
                if (!(f_audioscope && f_audioscope->isActiveWindow()))
                    Invoke(f_windowMIX, command.target);
                break;
            case Forward::MixPlay:
            case Forward::MixPlaySelected:
                if (f_windowMIX) {
                    f_windowMIX->EndXseqPlayback();
                    if (command.kind == Forward::MixPlaySelected)
                        f_windowMIX->BeginXseqPlayback();
                    Invoke(f_windowMIX, command.target);
                }
                break;
            case Forward::SkipHeld:
                SkipXFrames = true;
                if (TMenuItem* step = MenuItem(*command.step); step && step->onClick)
                    step->onClick();
                break;
            }
        };
    }
}

void TForm1::ConnectAlternates()
{
    for (TMenuItem* item : itemsInOrder_) {
        const QString base = mainmenu::AlternateBase(item->text());
        if (base.isEmpty())
            continue;
        const auto original = std::find_if(itemsInOrder_.begin(), itemsInOrder_.end(), [&](TMenuItem* other) {
            return other != item && !other->isSeparator() && mainmenu::StripAccelerators(other->text()) == base;
        });
        if (original == itemsInOrder_.end())
            continue;
        // Looked up at each click, so the alternate follows whatever the original runs.
        item->onClick = [target = *original] {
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
    if (!item || !window)
        return;
    item->setChecked(!item->isChecked());
    if (item->isChecked()) {
        window->show();
        window->raise();
    } else if (closeByHiding) {
        window->hide();
    } else {
        window->close();
    }
}

}  // namespace

void TForm1::bigTCDispClick() { ToggleWindow(MenuItem(mainmenu::id::bigTCDisp), f_bigTC, false); }
void TForm1::SimplePanel1Click() { ToggleWindow(MenuItem(mainmenu::id::SimplePanel1), f_simplePanel, true); }

// --- Help

void TForm1::PraxinorHelp1Click()
{
    platform::Shell::current().openFile(platform::ResourceFile(ProgramFolder, "Zoetrix_manual.pdf"));
}

void TForm1::wwwClick()
{
    if (const TMenuItem* www = MenuItem(mainmenu::id::www))
        platform::Shell::current().openUrl(mainmenu::StripAccelerators(www->text()));
}

void TForm1::Checkforupdates1Click()
{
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
    f_splash->l_info->clear();
    f_splash->exec();
}

// --- Title and log

void TForm1::UpdateTitle()
{
    setWindowTitle(mainmenu::TitleText(ProjectName, CurrentUser));
}

void TForm1::WriteLog(const QString& Text)
{
    // The log reports nothing; a log that cannot be written is left as it is.
    program_log::Append(ProgramFolder + "logfile.txt", Text, QDateTime::currentDateTime(), QLocale::system());
}
