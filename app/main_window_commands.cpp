// The File, Project, Sequences, Rotoscopes and Workspace commands that hand their work to another window:
// containers, auto grab, forced folder sources, the script export's guards, locks and workspaces.
#include "app/forms.h"
#include "app/main_window.h"
#include "app/main_window_messages.h"

#include "core/list_view.h"
#include "core/my_dialogs.h"
#include "core/window_shown.h"
#include "capture/capture_window.h"
#include "export/script_export_window.h"
#include "model/capture_streams.h"
#include "model/live.h"
#include "model/options.h"
#include "model/playback.h"
#include "model/program_state.h"
#include "model/session.h"
#include "model/startup.h"
#include "model/time_lapse.h"
#include "playback/aux_monitor_window.h"
#include "playback/mix_window.h"
#include "playback/ram_player.h"
#include "playback/rotoscope_window.h"
#include "playback/transport_panel_window.h"
#include "project/container_window.h"
#include "project/delete_workspace_window.h"
#include "project/name_window.h"
#include "project/persistence_window.h"
#include "project/progress_window.h"
#include "project/project_window.h"
#include "project/storage_plan.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace mainwindow;

namespace {

// Handles menu commands that check whether they may run and then pass the work to another window.
// Several return at once while the time lapse state is 3 or when the window they need is null.
// Dialogs run through exec, so what follows such a call waits until the dialog closes. Toggles
// keep their state in the menu item or check box itself, and the window that depends on it is
// called after the flip.
bool TimeLapseWorking() { return model::timeLapse().TimeLapseState() == 3; }

void InvertCheck(TForm1* form, mainmenu::MenuId name)
{
    if (TMenuItem* item = form->MenuItem(name))
        item->setChecked(!item->isChecked());
}

}  // namespace

// --- File menu

void TForm1::OpenContainer1Click()
{
    // The project is saved before the container dialog opens, and the live picture is paused
    // before exec blocks. f_openPrj is closed only after the dialog returns.
    if (TimeLapseWorking())
        return;
    if (f_io)
        f_io->SaveProject();
    model::session().SetOpenedFromContainer(true);
    model::live().Pause();
    if (f_container)
        f_container->exec();
    if (f_openPrj)
        f_openPrj->close();
}

void TForm1::SaveProject1Click()
{
    if (!f_New)
        return;
    // SaveAs1Click shares this dialog with another Mode, so Mode has to be set before each exec.
    f_New->Mode = storage_plan::ContainerMode;
    f_New->exec();
}

// --- Project menu

void TForm1::ToggleAutoGrab1Click()
{
    if (!f_windowMIX || !f_windowMIX->b_autograb->isEnabled() || !f_camera)
        return;
    // The camera window's box holds the state; the mix window's button is then set from it, so the
    // two agree even if they differed before.
    f_camera->cb_autoPGrab->setChecked(!f_camera->cb_autoPGrab->isChecked());
    f_windowMIX->b_autograb->setChecked(f_camera->cb_autoPGrab->isChecked());
}

// --- Sequences menu

void TForm1::ForceFolderPlayback1Click() { InvertCheck(this, mainmenu::id::ForceFolderPlayback1); }
void TForm1::ForceFolderExport1Click() { InvertCheck(this, mainmenu::id::ForceFolderExport1); }

void TForm1::RAMPlaybackonAuxialryMonitor1Click()
{
    // The player is not switched while it plays or is still loading.
    if (model::playback().ActiveRamPlayer() && (model::playback().ActiveRamPlayer()->Playing || model::playback().ActiveRamPlayer()->Loading()))
        return;
    TMenuItem* item = MenuItem(mainmenu::id::RAMPlaybackonAuxialryMonitor1);
    if (!item)
        return;
    // Without the auxiliary monitor the player stays the mix window's.
    if (!Shown(f_auxMonitor))
        item->setChecked(true);
    // With the monitor hidden the tick was just forced on, so this flip always ends at off. With
    // it shown, on becomes off and off becomes on.
    item->setChecked(!item->isChecked());
    FindRamPlayer();
}

void TForm1::ExportAsPremiereProject1Click()
{
    if (TimeLapseWorking())
        return;
    if (!SequenceHasFrames())
        return;
    // A live folder source must first go through the mix window's folder button. With one folder
    // stream the click is made here; with two or more the user has to pick the sequence, and the
    // export stops.
    if (model::options().FolderSource() && model::live().LiveSourceOn()) {
        if (model::streams().FolderStreamCount() > 1) {
            Inform("Please select Folder Monitor sequence (F) first.");
            return;
        }
        if (f_windowMIX)
            f_windowMIX->b_folderClick();
    }
    if (f_exportFX)
        f_exportFX->exec();
}

void TForm1::SetAllLocks(int image)
{
    if (TimeLapseWorking() || !f_project || !f_io)
        return;
    TListView* rows = f_project->lv_sequences;
    bool changed = false;
    for (int row = 0; row < rows->rowCount(); ++row) {
        // The active sequence keeps its present lock image, yet its row is rescanned like the
        // others.
        if (row != f_project->ActiveSequenceIndex())
            rows->setImageIndex(row, image);
        // The |= evaluates its right side on each pass, so rows after the first change are still
        // rescanned. A short-circuiting || would skip them.
        changed |= f_io->RescanSequence(rows->subItem(row, 7), rows->imageIndex(row));
    }
    if (changed)
        f_io->SaveProject();
}

void TForm1::LockAll1Click() { SetAllLocks(3); }
void TForm1::UnlockAll1Click() { SetAllLocks(1); }

// --- Rotoscopes menu

void TForm1::Useexternalwindowonly1Click()
{
    InvertCheck(this, mainmenu::id::Useexternalwindowonly1);
    if (f_windowMIX)
        f_windowMIX->mi_pauseClick();
}

void TForm1::useRotoFrameClick()
{
    InvertCheck(this, mainmenu::id::useRotoFrame);
    if (f_windowMIX)
        f_windowMIX->mi_pauseClick();
}

void TForm1::SetSyncPoint1Click()
{
    if (TimeLapseWorking() || !f_rotoWindow)
        return;
    // Not modal, unlike the dialogs here; raise brings the window forward if it was already open
    // behind another.
    f_rotoWindow->show();
    f_rotoWindow->raise();
}

// --- Workspaces

void TForm1::SaveAs1Click()
{
    if (!f_New)
        return;
    f_New->Mode = storage_plan::WorkspaceMode;
    f_New->exec();
    const QString name = f_New->e_project->text();
    // An empty name ends the command with no workspace written.
    if (name.isEmpty() || !f_io)
        return;
    f_io->SaveWorkspace(storage_plan::WorkspaceFile(model::startup().WorkspacesFolder(), name), QString());
}

void TForm1::Delete1Click()
{
    if (f_delWS && f_delWS->cb_ws->count() > 0)
        f_delWS->exec();
}
