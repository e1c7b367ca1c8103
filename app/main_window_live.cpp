// The main window's switches of the live source, its device reset and the windows it shows.
#include "app/forms.h"
#include "app/grabber_info_window.h"
#include "app/main_window.h"
#include "capture/cam_remote_window.h"
#include "capture/capture_window.h"
#include "capture/live_source.h"
#include "capture/live_view.h"
#include "capture/time_lapse_window.h"
#include "capture/watch_folder.h"
#include "core/list_view.h"
#include "core/my_dialogs.h"
#include "core/program_log.h"
#include "model/busy.h"
#include "model/capture_setup.h"
#include "model/capture_streams.h"
#include "model/display.h"
#include "model/frame_list.h"
#include "model/live.h"
#include "model/open_project.h"
#include "model/options.h"
#include "model/playback.h"
#include "model/program_state.h"
#include "model/sequences.h"
#include "model/session.h"
#include "model/time_lapse.h"
#include "platform/delay.h"
#include "playback/mix_window.h"
#include "playback/ram_player.h"
#include "playback/rotoscope_window.h"
#include "project/progress_window.h"
#include "project/project_window.h"
#include "project/settings_view.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QButtonGroup>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <QTimer>

namespace {

// Shows or hides a window and checks its menu item to match.
void ToggleWindow(TForm1* form, mainmenu::MenuId item, QWidget* window)
{
    // The menu's check mark holds the state and the window follows it. If either the item or the
    // window is missing, nothing changes, which keeps the two from drifting apart.
    TMenuItem* menu = form->MenuItem(item);
    if (!menu || !window)
        return;
    menu->setChecked(!menu->isChecked());
    window->setVisible(menu->isChecked());
}

}  // namespace

// The two sources are handled apart: a DSLR pauses through the remote window and needs an open
// project that is not closing, while other streams pause the capture graph. While the multi-grab
// window is open, neither is paused.
void TForm1::PauseLiveSource()
{
    if (!model::options().VideoInUse() || model::session().MultiGrabOpen())
        return;
    if (model::live().DslrSource() && model::project().ProjectOpen() && !model::session().Closing() && f_camRemote)
        f_camRemote->PauseEVF();
    if (model::live().LiveStreamRunning() && !model::live().DslrSource() && f_camera)
        f_camera->PauseGraph();
}

void TForm1::ResumeLiveSource()
{
    if (!model::options().VideoInUse())
        return;
    if (model::live().DslrSource() && model::project().ProjectOpen() && !model::session().Closing() && f_camRemote)
        f_camRemote->ResumeEVF();
    if (!model::live().LiveStreamRunning())
        return;
    // The graph is started only if it is not running yet, so a resume without a matching pause
    // does no harm.
    if (!model::live().DslrSource() && f_camera && !f_camera->GraphRunning())
        f_camera->RunGraph();
    // Reached for a DSLR stream as well. start() on a running QTimer restarts its interval and
    // does not add a second timer.
    Timer1->start();
}

void TForm1::ResetCaptureDevice1Click()
{
    // False selects the timed variant, which returns after the first device and lets the event
    // loop run between devices.
    ResetCaptureDevices(false);
}

// CaptureDeviceTimedOut serves as the request and captureResetRunning_ as the lock. A request made
// during a reset stays set, and FinishCaptureDeviceReset finds it and starts over. With sleeping
// set, the call blocks until the streams have been reopened.
void TForm1::ResetCaptureDevices(bool sleeping)
{
    // A reset still waiting for a device runs again at its end when one is asked for meanwhile.
    if (!model::live().CaptureDeviceTimedOut() || captureResetRunning_)
        return;
    // Override cursors stack, so this one needs its matching restoreOverrideCursor(), which
    // FinishCaptureDeviceReset makes at the end of the reset.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Cleared before the work starts, so that a flag found set at the end can only stem from a new
    // request.
    model::live().SetCaptureDeviceTimedOut(false);
    if (model::project().ProjectOpen()) {
        captureResetRunning_ = true;
        model::streams().SetLastVideoStream(model::streams().CurrentVideoStream());
        try {
            ReopenVideoStreams(0, model::live().LiveSourceOn(), model::streams().CurrentVideoStream(), sleeping);
        } catch (...) {
            // With the lock left set, each later reset would return at the first test of this
            // method.
            captureResetRunning_ = false;
            throw;
        }
        // In the timed variant the reset is still under way at this point, so the finishing steps
        // must not run here; the last call of ReopenVideoStreams makes them.
        return;
    }
    ForwardTo(settingsView(), &SettingsView::ApplyCaptureSource);
    FinishCaptureDeviceReset();
}

// Handles stream i and then calls itself for i + 1, directly or by timer. The first call past the
// last stream restores the saved state and finishes the reset.
void TForm1::ReopenVideoStreams(qint32 i, bool liveSourceOn, qint32 stream, bool sleeping)
{
    // At most four streams are reopened: a count of 6 is cut to 4 and a negative one becomes 0.
    // With a count of 2, calls 0 and 1 open devices and call 2 goes on to the restoring part.
    if (i < qBound(0, model::streams().VideoStreamCount(), 4)) {
        model::streams().SetCurrentVideoStream(i);
        model::captureSetup().SetCaptureDevice(model::streams().VideoStreamDevices(i));
        const QString& name = model::streams().VideoDeviceNames(i);
        // The names "0" and "No Device" both stand for an empty slot and become an empty device
        // name.
        model::captureSetup().SetCurrentDeviceName(name == "0" || name == "No Device" ? QString() : name);
        if (f_camera) {
            // The old graph is stopped before the device of this stream is opened. The capture
            // device and its name are set above, ahead of both calls.
            f_camera->StopVideoGraph();
            f_camera->OpenCaptureDevice();
        }
        // The device is given its time to start; the next one follows after it.
        const auto next = [this, i, liveSourceOn, stream, sleeping] {
            // The live switch and the stream travel along as arguments, because each step
            // overwrites the current stream and the values from before the reset would otherwise
            // be lost.
            ReopenVideoStreams(i + 1, liveSourceOn, stream, sleeping);
        };
        if (sleeping) {
            // This variant blocks the thread, and the next streams are opened inside this same
            // call, so an exception from any of them reaches the catch in ResetCaptureDevices.
            platform::Sleep(500);
            next();
            return;
        }
        platform::After(500, this, [this, next] {
            // A timer callback has no caller from this class, so an exception is caught here. The
            // lock and the cursor are released, otherwise no further reset could start and the
            // wait cursor would stay.
            try {
                next();
            } catch (...) {
                // Nobody is left to take it: the devices come back at the next reset.
                program_log::LogCaught("Resetting the capture devices");
                captureResetRunning_ = false;
                QApplication::restoreOverrideCursor();
            }
        });
        return;
    }
    model::live().SetLiveSourceOn(liveSourceOn);
    // Puts back the stream that was current before the loop; the mix window is then set to the
    // source that matches the restored live switch.
    model::streams().SetCurrentVideoStream(stream);
    if (f_windowMIX) {
        if (model::live().LiveSourceOn())
            f_windowMIX->SelectLiveSource();
        else
            f_windowMIX->SelectFolderSource();
    }
    FinishCaptureDeviceReset();
}

// Common end of both ways through ResetCaptureDevices, with or without a project. It must run once
// for each wait cursor that was set.
void TForm1::FinishCaptureDeviceReset()
{
    if (model::options().VideoInUse() && f_windowMIX)
        f_windowMIX->cb_live->setChecked(true);
    if (f_windowMIX)
        f_windowMIX->UpdateToggleButtons();
    if (model::live().LiveStreamRunning()) {
        if (model::timeLapse().TimeLapseState() != 0)
            Timer1->start();
        if (f_timeLapse)
            f_timeLapse->SetStatusLamp(1);
    }
    QApplication::restoreOverrideCursor();
    if (f_timeLapse)
        f_timeLapse->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // FormCloseQuery refuses to close the window while this is false, so a finished reset also
    // makes closing possible again.
    model::busy().SetGrabberReady(true);
    // The lock is released before the request is tested, since the nested reset would otherwise
    // return at once and the request would stay unanswered.
    captureResetRunning_ = false;
    if (model::live().CaptureDeviceTimedOut())
        ResetCaptureDevice1Click();
}

// Does nothing without a project or while a DSLR shot is pending, since a reset would interrupt
// that shot.
void TForm1::ResetCaptureDevice1ManualClick()
{
    if (!model::project().ProjectOpen() || model::captureSetup().DSLRShotPending())
        return;
    if (f_openPrj)
        f_openPrj->hide();
    // Raises the request that ResetCaptureDevices tests; without it the call below would return at
    // once. If a reset is already running, the flag makes it run again at its end.
    model::live().SetCaptureDeviceTimedOut(true);
    model::live().SetVideoFrameCount(0);
    if (model::live().DslrSource() || model::options().FolderSource()) {
        if (f_camRemote)
            f_camRemote->b_resetClick();
        ResetFolderMonitors1Click();
    }
    ResetCaptureDevice1Click();
    if (f_windowMIX)
        f_windowMIX->ShowDeviceLost(false);
}

void TForm1::CameraRefresh1Click()
{
    Button3Click();
}

void TForm1::CameraPreview1Click()
{
    ToggleWindow(this, mainmenu::id::CameraPreview1, f_camera);
    // The preview is laid out only after it has been shown.
    if (f_camera && f_camera->isVisible())
        f_camera->FormResize();
}

void TForm1::CameraMix1Click()
{
    ToggleWindow(this, mainmenu::id::CameraMix1, f_windowMIX);
    // The grab button is enabled here in mode 0 only; in the other modes it keeps its state.
    if (f_windowMIX && f_windowMIX->isVisible() && model::project().AppMode() == 0)
        f_windowMIX->b_grab->setEnabled(true);
}

void TForm1::Project2Click()
{
    ToggleWindow(this, mainmenu::id::Project2, f_project);
}

void TForm1::Info1Click()
{
    ToggleWindow(this, mainmenu::id::Info1, f_info);
}

// This command and the four after it call the mix window's own button handlers, b_0Click to
// b_100Click, so menu and buttons take the same path. Without a mix window they do nothing.
void TForm1::StoredOnly1Click()
{
    if (f_windowMIX)
        f_windowMIX->b_0Click();
}

void TForm1::MoreStored1Click()
{
    if (f_windowMIX)
        f_windowMIX->b_25Click();
}

void TForm1::Halfmix1Click()
{
    if (f_windowMIX)
        f_windowMIX->b_50Click();
}

void TForm1::MoreCamera1Click()
{
    if (f_windowMIX)
        f_windowMIX->b_75Click();
}

void TForm1::CameraOnly1Click()
{
    if (f_windowMIX)
        f_windowMIX->b_100Click();
}

// --- Mix window size and console

void TForm1::SetMixWindowZoom(double Factor)
{
    if (!f_windowMIX)
        return;
    liveview::ZoomInputs in;
    // The factor works as a divisor: the callers below pass 2 for half size and 0.5 for double
    // size.
    in.factor = Factor;
    in.captureWidth = model::display().CaptureWidth();
    in.captureHeight = model::display().CaptureHeight();
    in.liveSourceOn = model::live().LiveSourceOn();
    in.squeeze169 = model::display().SqueezeMode169();
    in.squeeze43 = model::display().SqueezeMode43();
    in.squeezeAnamorphic = model::display().SqueezeModeAnamorphic();
    in.height16x9 = model::display().Height16x9();
    in.height4x3 = model::display().Height4x3();
    // An empty bitmap list counts as not playing, which makes the call to first() below valid.
    in.playing = model::playback().ActiveRamPlayer() && model::playback().ActiveRamPlayer()->Playing && !model::playback().ActiveRamPlayer()->Bitmaps.isEmpty();
    if (in.playing)
        in.firstCached = model::playback().ActiveRamPlayer()->Bitmaps.first().size();
    const liveview::Zoom zoom = liveview::MixWindowZoom(in);
    // Applied after the inputs were collected, so the present zoom is computed with the old
    // squeeze flags. The anamorphic flag is not touched.
    if (zoom.clearSqueeze)
    {
        model::display().SetSqueezeMode169(false);
        model::display().SetSqueezeMode43(false);
    }
    const TMenuItem* console = MenuItem(mainmenu::id::MixWindowPanels1);
    f_windowMIX->SetPictureSize(zoom.clientWidth, zoom.pictureHeight, console && console->isChecked());
}

void TForm1::SetMixDefaultSize1Click() { SetMixWindowZoom(1); }
void TForm1::SetMixWindowtoHalfSize1Click() { SetMixWindowZoom(2); }
void TForm1::SetMixWindowtoDoubleSize1Click() { SetMixWindowZoom(0.5); }

void TForm1::MixWindowPanels1Click()
{
    TMenuItem* item = MenuItem(mainmenu::id::MixWindowPanels1);
    if (!item)
        return;
    // The item is toggled even when there is no mix window; SetMixWindowZoom reads this check mark
    // when it next sets the picture size.
    item->setChecked(!item->isChecked());
    if (f_windowMIX)
        f_windowMIX->ShowConsole(item->isChecked());
}

// --- Working modes

namespace {

// Re-attaches a detached menu, as opening the Sequences menu does.
void AttachShortcuts(TForm1* form)
{
    if (model::session().ShortcutsDetached())
        form->Sequences1Click();
}

void CheckItem(TForm1* form, mainmenu::MenuId name)
{
    if (TMenuItem* item = form->MenuItem(name))
        item->setChecked(true);
}

// Reads a table row by column position, so the order must match the one in which the table is
// filled. Text that is not a number becomes 0. Column 10, the folder, is also the one
// RotoscopeMode1Click searches.
TRotoscope RotoscopeOfRow(const TListView& table, int row)
{
    TRotoscope roto;
    roto.name = table.caption(row);
    roto.sequenceName = table.subItem(row, 0);
    roto.path = table.subItem(row, 1);
    roto.number = table.subItem(row, 2).toInt();
    roto.sequenceNumber = table.subItem(row, 3).toInt();
    roto.previewIndex = table.subItem(row, 4).toInt();
    roto.width = table.subItem(row, 5).toInt();
    roto.height = table.subItem(row, 6).toInt();
    roto.sync = table.subItem(row, 7).toInt();
    roto.frameCount = table.subItem(row, 8).toInt();
    roto.step = table.subItem(row, 9).toInt();
    roto.sequenceFolder = table.subItem(row, 10);
    roto.row = row;
    return roto;
}

}  // namespace

// Returns to mode 0. ModeCommand decides from the present mode, the project and the time-lapse
// state; its answer to clear the RAM player is carried out even when the switch itself is refused.
void TForm1::GrabberMode1Click()
{
    const liveview::ModeStep step = liveview::ModeCommand(liveview::Mode::Grabber, model::project().AppMode(),
                                                          model::project().ProjectOpen(), model::timeLapse().TimeLapseState());
    if (step.clearRam && model::playback().ActiveRamPlayer() && model::playback().ActiveRamPlayer()->CachedCount > 0) {
        model::playback().ActiveRamPlayer()->Clear();
        model::playback().ActiveRamPlayer()->hide();
    }
    if (!step.run || !f_windowMIX)
        return;
    model::session().SetPlaybackRunning(false);
    // Mode 5 has to be ended through the marker handler while it is still the current mode, so
    // this comes before SetMode. The other two mode commands keep the same order.
    if (model::project().AppMode() == 5)
        f_windowMIX->b_markerEndClick();
    model::project().SetMode(0);
    if (f_rotoWindow)
        f_rotoWindow->ClearReference();
    CheckItem(this, mainmenu::id::GrabberMode1);
    AttachShortcuts(this);
    if (f_project) {
        f_project->DeactivateAllBackgrounds();
        f_project->DeactivateAllRotoscopes();
    }
    f_windowMIX->ShowStoredFrame();
    // With stored frames the mix starts at half; without any there is nothing to blend, and the
    // slider goes to 255.
    if (model::frames().SequenceFrameCount() > 0)
        f_windowMIX->b_50Click();
    else
        f_windowMIX->se->setValue(255);
}

void TForm1::BackgroundsMode1Click()
{
    if (!liveview::ModeCommand(liveview::Mode::Backgrounds, model::project().AppMode(), model::project().ProjectOpen(),
                               model::timeLapse().TimeLapseState())
             .run ||
        !f_windowMIX)
        return;
    if (model::project().AppMode() == 5)
        f_windowMIX->b_markerEndClick();
    // The rotoscope reference is dropped only when coming from mode 2, the one RotoscopeMode1Click
    // sets.
    if (model::project().AppMode() == 2 && f_rotoWindow)
        f_rotoWindow->ClearReference();
    model::project().SetMode(1);
    CheckItem(this, mainmenu::id::BackgroundsMode1);
    AttachShortcuts(this);
    if (f_project)
        f_project->DeactivateAllSequences();
    model::project().ClearSequenceFolder();
}

void TForm1::RotoscopeMode1Click()
{
    if (!f_project || !f_windowMIX)
        return;
    TListView& table = *f_project->lv_rotoscope;
    // An empty table is reported before the mode is checked, so the user gets this message even
    // when the switch would be refused.
    if (table.rowCount() == 0) {
        myDialogs::MessageDlg("Please load the Rotoscope file first.", myDialogs::mtInformation, myDialogs::mbOKOnly, 0);
        return;
    }
    if (!liveview::ModeCommand(liveview::Mode::Rotoscope, model::project().AppMode(), model::project().ProjectOpen(),
                               model::timeLapse().TimeLapseState())
             .run)
        return;
    model::session().SetPlaybackRunning(false);
    if (model::project().AppMode() == 5)
        f_windowMIX->b_markerEndClick();
    // A rotoscope belongs to a sequence through its folder. If no row carries the current
    // sequence's folder, the mode stays as it was and just the stored frame is shown again.
    if (const int row = table.findBySubItem(10, model::project().CurrentSequence().file.Folder); row >= 0) {
        model::project().SetMode(2);
        CheckItem(this, mainmenu::id::RotoscopeMode1);
        AttachShortcuts(this);
        // Everything is deactivated first, so the row marked with image 2 below ends up as the
        // only active one.
        f_project->DeactivateAllBackgrounds();
        f_project->DeactivateAllRotoscopes();
        table.setImageIndex(row, 2);
        table.selectRow(row);
        f_project->lv_rotoscopeClick();
        // Filled before the rotoscope window is used, because its VideoFile is taken from this
        // record.
        model::sequences().SetCurrentRotoscope(RotoscopeOfRow(table, row));
        if (f_rotoWindow) {
            f_rotoWindow->VideoFile = model::sequences().CurrentRotoscope().path;
            f_rotoWindow->LoadVideo();
        }
        f_windowMIX->tb->setEnabled(true);
        f_windowMIX->b_50Click();
        if (f_rotoWindow)
            f_rotoWindow->InitPlayerControls();
    }
    f_windowMIX->ShowStoredFrame();
}

// --- Difference key, safe area, squeeze

void TForm1::DifferenceKey1Click()
{
    TMenuItem* item = MenuItem(mainmenu::id::DifferenceKey1);
    if (model::project().AppMode() == 6 || !item || !f_windowMIX)
        return;
    // The check mark still shows the old state here. Switching off restores the onion mode that
    // was saved when the key was switched on.
    if (item->isChecked())
        f_windowMIX->SetOnionIndex(model::display().SavedOnionMode());
    else
        model::display().SetSavedOnionMode(quint8(f_windowMIX->OnionIndex()));
    item->setChecked(!item->isChecked());
    f_windowMIX->cb_difference->setChecked(item->isChecked());
    f_windowMIX->cb_differenceClick();
    // The key may have refused to come on; the button shows what holds.
    f_windowMIX->b_st_diff->setChecked(item->isChecked());
    // Tested on the item again, so a key that was refused does not switch the automatic mode on.
    if (item->isChecked() && !f_windowMIX->cb_ahm->isChecked()) {
        f_windowMIX->b_st_auto->setChecked(true);
        f_windowMIX->cb_ahm->setChecked(true);
    }
}

void TForm1::SafeArea1Click()
{
    TMenuItem* item = MenuItem(mainmenu::id::SafeArea1);
    if (!item)
        return;
    item->setChecked(!item->isChecked());
    ShowSafeArea();
}

// Carries the menu's state over to the mix window without toggling it, so it can be called again
// whenever the two must agree. Both controls are set before the click handler runs.
void TForm1::ShowSafeArea()
{
    const TMenuItem* item = MenuItem(mainmenu::id::SafeArea1);
    if (!item || !f_windowMIX)
        return;
    f_windowMIX->cb_safe->setChecked(item->isChecked());
    f_windowMIX->b_st_safe->setChecked(item->isChecked());
    f_windowMIX->b_st_safeClick();
}

void TForm1::N169Mode1Click()
{
    model::display().SetSqueezeMode(2);
    CheckItem(this, mainmenu::id::N169Mode1);
    ApplySqueezeMode();
}

void TForm1::Anamorphic211Click()
{
    model::display().SetSqueezeMode(3);
    CheckItem(this, mainmenu::id::Anamorphic211);
    ApplySqueezeMode();
}


// Builds the watch folders and starts them in a second loop, so that all of them are connected and
// registered before the first one runs.
void TForm1::CreateWatchFolders()
{
    for (size_t n = 0; n < watchFolders_.size(); ++n) {
        auto folder = std::make_unique<TWatchFolder>();
        folder->setPbsStatus(pbsEmpty);
        // Copied for the lambdas, so each folder reports under its own number and not under the
        // loop's last value.
        const qint32 index = qint32(n);
        folder->OnAcquired = [this, index](qint32 Width, qint32 Height, const QString&) {
            FileArrived(index, Width, Height);
        };
        folder->OnStatus = [this, index](qint32 Step) { FolderStatusChanged(index, Step); };
        folder->PauseLive = [] { model::live().Pause(); };
        folder->ResumeLive = [] { model::live().Resume(); };
        folder->OnUnreadable = [this](const QString& file) { WriteLog("Picture file cannot be read: " + file); };
        // The capture setup gets a plain pointer while watchFolders_ owns the object. The
        // destructor therefore has to clear these pointers.
        model::captureSetup().SetWatchFolder(n, folder.get());
        watchFolders_[n] = std::move(folder);
    }
    for (auto& folder : watchFolders_)
        folder->Start();
}

void TForm1::FolderStatusChanged(qint32 Index, qint32 Step)
{
    const TWatchFolder* folder = model::captureSetup().WatchFolders(Index);
    if (!folder || folder->pbsStatus() == pbsAcquired || !f_windowMIX)
        return;
    // Faces by step, so that the folder's button blinks while a file is awaited.
    const qint32 up = 6 + 7 * Index + (Step == 1 ? 0 : 1);
    QAbstractButton* const buttons[] = {f_windowMIX->b_folder, f_windowMIX->b_folder2, f_windowMIX->b_folder3,
                                        f_windowMIX->b_folder4};
    // The index is clamped to 0 to 3, so it cannot reach outside the array of four buttons.
    f_windowMIX->SetButtonFaces(buttons[qBound(0, Index, 3)], up, up + 28);
}

void TForm1::SetIgnoreThumbnails(bool Value)
{
    for (TWatchFolder* folder : model::captureSetup().WatchFolders())
        if (folder)
            folder->SetIgnoreThumbnails(Value);
}

void TForm1::StopWatchFolders()
{
    bool any = false;
    for (TWatchFolder* folder : model::captureSetup().WatchFolders())
        if (folder) {
            // All folders are told to leave before the wait begins, so they share one waiting time
            // instead of each adding its own.
            folder->setPbsStatus(pbsExit);
            folder->SetEnter(true);
            any = true;
        }
    // With no folder registered there is no thread to wait for, and the exit is not delayed.
    if (!any)
        return;
    // Shutdown: the threads see their exit in this time; one still handing a picture over gives up at
    // its end.
    platform::Sleep(1000);
    for (auto& folder : watchFolders_)
        if (folder)
            folder->Terminate();
}

// Terminate may run here a second time, after StopWatchFolders has already called it during the
// close, so it has to stand being repeated.
TForm1::~TForm1()
{
    // Every thread ends before the lock and the pictures they share go.
    for (auto& folder : watchFolders_)
        if (folder)
            folder->Terminate();
    // The folders themselves are destroyed with the members after this body, so the capture
    // setup's pointers are cleared while they are still valid.
    for (int n = 0; n < 4; ++n)
        model::captureSetup().SetWatchFolder(n, nullptr);
}
