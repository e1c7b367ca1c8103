// The Markers menu: the marker mode, marker files, generated markers, the marker dialogs and the overlay
// switches of markers, drawing and grid.
#include "app/main_window.h"

#include "app/forms.h"
#include "core/frame_buffers.h"
#include "core/my_dialogs.h"
#include "model/display.h"
#include "model/frame_list.h"
#include "model/live.h"
#include "model/open_project.h"
#include "model/program_state.h"
#include "model/sequences.h"
#include "model/session.h"
#include "model/startup.h"
#include "model/time_lapse.h"
#include "playback/grid_window.h"
#include "playback/mix_window.h"
#include "project/persistence_window.h"
#include "project/project_window.h"
#include "timeline/marker_properties_window.h"
#include "timeline/markers.h"

namespace {

// Runs the commands that show, create, load and save markers, and those that switch the grid and
// drawing overlays. Most handlers first ask whether the time lapse is in state 3 and leave
// everything alone if so. The overlay switches flip their menu check before they redraw. Marker
// files and generated markers pass through f_io, while the marker count in model::sequences()
// decides whether an export has anything to write.
bool TimeLapseWorking() { return model::timeLapse().TimeLapseState() == 3; }

// A missing item counts as unchecked, so callers need no null test of their own.
bool Checked(const TForm1* form, mainmenu::MenuId name)
{
    const TMenuItem* item = form->MenuItem(name);
    return item && item->isChecked();
}

void Invert(TForm1* form, mainmenu::MenuId name)
{
    if (TMenuItem* item = form->MenuItem(name))
        item->setChecked(!item->isChecked());
}

void UpdateProjectPopups()
{
    if (f_project)
        f_project->UpdatePopupMenus();
}

}  // namespace

void TForm1::CreateMarkers()
{
    // One list for the whole run; a program made again (tests) starts from an empty one.
    static Tmarkers list;
    // Assigning a fresh value keeps the address of the static object, so a pointer handed out
    // earlier stays valid and sees the empty list.
    list = Tmarkers();
    model::sequences().SetMarkers(&list);
}

// The shot picture is rebuilt from the current frame at one level, then the mix picture renders unless
// the next live picture does it anyway.
void TForm1::RedrawOverlays(bool withRotoscope)
{
    // An empty sequence normally has no shot picture to rebuild. The exception is mode 2 with
    // withRotoscope set: there the grid and marker switches rebuild it even at 0 frames.
    if (f_windowMIX && (model::frames().SequenceFrameCount() > 0 || (withRotoscope && model::project().AppMode() == 2))) {
        // The level must be set before the picture is built. The index counts from 0, so index 0
        // gives level 1.
        model::display().SetOnionLevel(f_windowMIX->OnionIndex() + 1);
        BuildOnionPicture(fi_shot, model::frames().lb_files(), 1, model::frames().CurrentFrame());
    }
    // The timer step is skipped only when the stream runs and the live source is on; with just one
    // of the two, it has to be called here.
    if (!(model::live().LiveStreamRunning() && model::live().LiveSourceOn()))
        t_Grabber2Timer();
}

void TForm1::ShowMarkers1Click()
{
    if (TimeLapseWorking())
        return;
    Invert(this, mainmenu::id::ShowMarkers1);
    RedrawOverlays(true);
}

void TForm1::ShowGrid1Click()
{
    if (TimeLapseWorking())
        return;
    Invert(this, mainmenu::id::ShowGrid1);
    RedrawOverlays(true);
}

void TForm1::BoldMarkers1Click()
{
    if (TimeLapseWorking())
        return;
    // The count is tested before the call, so RedrawOverlays rebuilds the shot picture here
    // whatever its argument.
    Invert(this, mainmenu::id::BoldMarkers1);
    // An empty sequence is not redrawn.
    if (model::frames().SequenceFrameCount() > 0)
        RedrawOverlays(false);
}

void TForm1::ShowDraw1Click()
{
    if (TimeLapseWorking())
        return;
    Invert(this, mainmenu::id::ShowDraw1);
    // The shot picture is not rebuilt for this switch; only the mix picture is rendered again.
    if (!(model::live().LiveStreamRunning() && model::live().LiveSourceOn()))
        t_Grabber2Timer();
}

void TForm1::ClearDrawBoard()
{
    // The buffer is replaced rather than wiped, so it takes on the capture size that holds at this
    // moment.
    i_drawBoard = framebuffers::NewBuffer(QSize(model::display().CaptureWidth(), model::display().CaptureHeight()));
}

void TForm1::NewMarker1Click()
{
    // Modes 4 and 7, running playback and time-lapse state 3 all refuse the marker mode before
    // anything has been changed.
    if (TimeLapseWorking() || model::project().AppMode() == 4 || model::project().AppMode() == 7 ||
        model::session().PlaybackRunning())
        return;
    if (f_io)
        f_io->SaveDrawBoard();
    if (f_windowMIX)
        f_windowMIX->SelectLiveSource();
    // The two handlers flip their check, so they may run only while it is off; called on a checked
    // item they would hide the overlay.
    if (!Checked(this, mainmenu::id::ShowMarkers1))
        ShowMarkers1Click();
    if (!Checked(this, mainmenu::id::ShowDraw1))
        ShowDraw1Click();
    // The old mode is recorded before SetMode replaces it; in the other order the session would
    // remember 5.
    model::session().SetModeBeforeMarkers(model::project().AppMode());
    model::project().SetMode(5);
    if (f_windowMIX) {
        f_windowMIX->fi_showView->setCursor(Qt::CrossCursor);
        f_windowMIX->SetModeIcons(5);
        f_windowMIX->ShowToolPanel(f_windowMIX->p_markers);
        f_windowMIX->b_100Click();
    }
    UpdateProjectPopups();
}

void TForm1::SetMarkerPro1Click()
{
    if (!f_MarkerPrefs)
        return;
    // One dialog serves both marker properties and grid generation, so each caller sets the flag
    // before exec, which returns only after the dialog is closed.
    f_MarkerPrefs->MarkerPrefsGridMode = false;
    f_MarkerPrefs->exec();
}

void TForm1::GenrateGridMarkers1Click()
{
    if (TimeLapseWorking() || !f_MarkerPrefs)
        return;
    f_MarkerPrefs->MarkerPrefsGridMode = true;
    f_MarkerPrefs->exec();
}

void TForm1::GridSettings1Click()
{
    if (f_grid)
        f_grid->exec();
}

void TForm1::ImportMarkers(bool replace)
{
    if (TimeLapseWorking())
        return;
    if (od_Markers && f_io) {
        od_Markers->Title = replace ? "Select markers file to import" : "Select markers file to append";
        od_Markers->Filter = "Marker files (*.kvm)|*.kvm";
        if (od_Markers->Execute())
            f_io->LoadMarkers(od_Markers->FileName, replace);
    }
    // This runs after a cancelled dialog too, not only after a load.
    UpdateProjectPopups();
}

void TForm1::LoadMarkers1Click() { ImportMarkers(true); }
void TForm1::AppendMarkers1Click() { ImportMarkers(false); }

void TForm1::ExportMarkers(bool all)
{
    // The count is tested first, so the message about an empty project appears even while a time
    // lapse would refuse the export.
    if (model::sequences().MarkerCount() == 0) {
        myDialogs::MessageDlgWithForm("No markers in project.", myDialogs::mtInformation, myDialogs::mbOKOnly,
                                      model::PublishMessageForm, 0);
        return;
    }
    if (TimeLapseWorking() || !sd_markers || !f_io)
        return;
    // A project named Film is offered as Film_Markers.kvm in the project folder.
    sd_markers->FileName = model::project().ProjectName() + "_Markers.kvm";
    sd_markers->InitialDir = model::project().ProjectFolder();
    sd_markers->Filter = "Marker files (*.kvm)|*.kvm";
    sd_markers->DefaultExt = "kvm";
    if (sd_markers->Execute())
        f_io->SaveMarkers(sd_markers->FileName, all);
}

void TForm1::SaveMarkersAs1Click() { ExportMarkers(true); }
void TForm1::SaveSelectedMarkersAs1Click() { ExportMarkers(false); }

void TForm1::GenerateSafeMarkers(bool wide)
{
    if (TimeLapseWorking() || !f_io)
        return;
    // The check is set, not flipped, so markers that are already shown stay shown. No redraw
    // follows from it; the drawing is done at the end.
    if (TMenuItem* show = MenuItem(mainmenu::id::ShowMarkers1))
        show->setChecked(true);
    marker_plans::SafeAreaInput in;
    in.width = model::display().CaptureWidth();
    in.height = model::display().CaptureHeight();
    in.wide = wide;
    in.anamorphic = model::display().SqueezeModeAnamorphic();
    in.squeeze43 = model::display().SqueezeMode43();
    in.squeeze169 = model::display().SqueezeMode169();
    in.maskChoice = model::display().MaskChoice();
    in.maskAspect = model::display().MaskAspect();
    for (const TMarker& marker : marker_plans::SafeAreaMarkers(in)) {
        f_io->AddMarker(marker);
        // Counted as the mouse tool counts its markers, so that they can be exported.
        model::sequences().SetMarkerCount(model::sequences().MarkerCount() + 1);
    }
    // The markers are stored once, after the loop has added and counted the whole set.
    f_io->StoreMarkers();
    if (f_windowMIX && model::sequences().Markers()) {
        // The markers are drawn straight into the shown picture, and update() then asks the window
        // to paint it.
        model::sequences().Markers()->DrawAllBold(f_windowMIX->fi_show, Checked(this, mainmenu::id::BoldMarkers1));
        f_windowMIX->update();
    }
}

void TForm1::Generate43SafeMarkers1Click() { GenerateSafeMarkers(false); }
void TForm1::Generate169SafeMarkers1Click() { GenerateSafeMarkers(true); }
