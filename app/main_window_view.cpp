// The View menu's preview commands: sources, onion levels, mixes, split view, exposure warning, keyer
// and averager switches, squeeze and mask previews, orientation, overlays and the anaglyph preview.
#include "app/main_window.h"

#include "app/forms.h"
#include "capture/capture_window.h"
#include "capture/evf_gain_window.h"
#include "capture/frame_average_window.h"
#include "core/image_routines.h"
#include "core/list_view.h"
#include "model/busy.h"
#include "model/capture_setup.h"
#include "model/display.h"
#include "model/folders.h"
#include "model/frame_list.h"
#include "model/live.h"
#include "model/open_project.h"
#include "model/playback.h"
#include "model/program_state.h"
#include "model/sequences.h"
#include "platform/delay.h"
#include "playback/aux_monitor_window.h"
#include "playback/chroma_key_window.h"
#include "playback/mix_window.h"
#include "playback/ram_player.h"
#include "project/project_window.h"
#include "project/settings_steps.h"
#include "timeline/xseq_window.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAction>
#include <QCheckBox>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <array>
#include <functional>

namespace {

// The position of a row in this table is the mask choice stored in the model, and ChooseMask's
// callers pass the same positions. Inserting or moving a row would therefore change what a stored
// choice means.
struct MaskEntry {
    mainmenu::MenuId item;
    double aspect;
};
// By MaskChoice. The 16:9 and 4:3 ratios are the rounded decimals the project files were made with.
constexpr std::array<MaskEntry, 11> kMasks{{
    {mainmenu::id::Off2, 1.0},
    {mainmenu::id::N1691, 1.7777777777778},
    {mainmenu::id::N35mm13161FullAperturecine1, 1.316},
    {mainmenu::id::N35mm1371Academycine1, 1.37},
    {mainmenu::id::N35mm1661cine1, 1.66},
    {mainmenu::id::N35mm1751cine1, 1.75},
    {mainmenu::id::N35mm1851cine1, 1.85},
    {mainmenu::id::N35mm2351Anamorphic1, 2.35},
    {mainmenu::id::N431, 1.33333333333},
    {mainmenu::id::film2k4k, 2048.0 / 1556.0},
    {mainmenu::id::CineonHalfFull1, 1828.0 / 1332.0},
}};

// An item the form does not have is skipped, so callers need no test of their own.
void CheckItem(TForm1* form, mainmenu::MenuId name, bool checked = true)
{
    if (TMenuItem* item = form->MenuItem(name))
        item->setChecked(checked);
}

// The item's check flips; returns the new state.
bool FlipItem(TForm1* form, mainmenu::MenuId name)
{
    TMenuItem* item = form->MenuItem(name);
    // A missing item reads the same as one just switched off, so SplitView1Click would then take
    // its off branch.
    if (!item)
        return false;
    item->setChecked(!item->isChecked());
    return item->isChecked();
}

// Stops playing before the frames are dropped, and does nothing when no player is active.
void StopAndClearPlayer()
{
    if (model::playback().ActiveRamPlayer()) {
        model::playback().ActiveRamPlayer()->Stop();
        model::playback().ActiveRamPlayer()->Clear();
    }
}

// ApplySqueezeMode runs this twice, at once and again from a delayed call, so each window is
// tested anew each time.
void LayOutMonitors()
{
    if (f_windowMIX)
        f_windowMIX->FormResize();
    if (f_auxMonitor)
        f_auxMonitor->FormResize();
}

// The source button's handler runs only while the button can be pressed.
void PressIfEnabled(QAbstractButton* button, void (Tf_windowMIX::*handler)())
{
    if (f_windowMIX && button && button->isEnabled())
        (f_windowMIX->*handler)();
}

}  // namespace

// --- Shared routines

void TForm1::UpdateMaskGeometry()
{
    // At 1920 x 1080 with aspect 1.85, maskedHeight is 1920 / 1.85 cut to 1037 and maskedWidth is
    // 1080 * 1.85 = 1998.
    const qint32 w = model::display().CaptureWidth(), h = model::display().CaptureHeight();
    // A zero aspect (a damaged project value) would divide by zero: it counts as no mask.
    const long double aspect = model::display().MaskAspect() > 0 ? model::display().MaskAspect() : 1.0;
    const qint32 maskedHeight = qint32(w / aspect);  // Trunc
    const qint32 maskedWidth = qint32(h * aspect);
    // The offsets are half the difference on each axis, and one may be negative: the same example
    // gives (1920 - 1998) / 2 = -39 across and (1080 - 1037) / 2 = 21 down. The masked margins are
    // 1998 / 20 = 99 and 1037 / 20 = 51, while the unmasked ones are 96 and 54.
    model::display().SetMaskGeometry((w - maskedWidth) / 2, (h - maskedHeight) / 2, maskedWidth / 20, maskedHeight / 20);
    model::display().SetSafeMargins(w / 20, h / 20);
}

// The aspect must be stored before UpdateMaskGeometry reads it, and the redraw comes last so that
// it runs with the new geometry. A choice outside the table keeps the former aspect and checks no
// item, but the steps below still run.
void TForm1::SetMaskMode()
{
    if (model::display().MaskChoice() >= 0 && model::display().MaskChoice() < qint32(kMasks.size())) {
        model::display().SetMaskAspect(kMasks[size_t(model::display().MaskChoice())].aspect);
        CheckItem(this, kMasks[size_t(model::display().MaskChoice())].item);
    }
    if (f_windowMIX) {
        // Choice 0 is the table's "off" row, so the mix window's mask switch is cleared and greyed
        // there; any other choice turns it on and makes it usable.
        f_windowMIX->Mask1->setChecked(model::display().MaskChoice() != 0);
        f_windowMIX->Mask1->setEnabled(model::display().MaskChoice() != 0);
    }
    UpdateMaskGeometry();
    RedrawCurrent();
}

// Rebuilds the onion picture for the current frame and then has the grabber step run on it.
// Without an open project nothing happens.
void TForm1::RedrawCurrent()
{
    if (model::project().AppMode() != 4 && model::project().ProjectOpen()) {
        BuildOnionPicture(fi_shot, model::frames().lb_files(), model::display().OnionLevel(), model::frames().CurrentFrame());
        t_Grabber2Timer();
    }
    // This test leaves out the mode: in mode 4 no picture is rebuilt, yet the player is still
    // stopped and emptied.
    if (model::project().ProjectOpen())
        StopAndClearPlayer();
}

// Turns the stored squeeze mode into three flags, of which at most one ends up set. They are
// cleared first, so the early return leaves no squeeze in force while the mode number stays
// stored. Mode 2 without a live source, for example, checks the 16:9 item but sets no flag.
void TForm1::ApplySqueezeMode()
{
    static constexpr mainmenu::MenuId items[] = {mainmenu::id::Off1, mainmenu::id::N43Mode1, mainmenu::id::N169Mode1, mainmenu::id::Anamorphic211};
    // The bound keeps a stored number outside 0 to 3 from reading past the four items; a 7 would
    // pick the last one.
    const mainmenu::MenuId item = items[qBound(0, model::display().SqueezeMode(), 3)];
    model::display().SetSqueezeMode169(false);
    model::display().SetSqueezeMode43(false);
    model::display().SetSqueezeModeAnamorphic(false);
    if (f_auxMonitor)
        f_auxMonitor->FormResize();
    // Mode 3 goes on without a live source, while modes 0, 1 and 2 stop here.
    if (!model::live().LiveSourceOn() && model::display().SqueezeMode() != 3) {
        // The 4:3 and 16:9 squeezes wait for a live source; the radio shows the choice, not an older one.
        CheckItem(this, item);
        return;
    }
    // The live source stays paused while the flags change and the monitors are laid out. A return
    // added before Resume would leave it paused.
    model::live().Pause();
    CheckItem(this, item);
    model::display().SetSqueezeMode43(model::display().SqueezeMode() == 1);
    model::display().SetSqueezeMode169(model::display().SqueezeMode() == 2);
    model::display().SetSqueezeModeAnamorphic(model::display().SqueezeMode() == 3);
    LayOutMonitors();
    model::live().Resume();
    if (f_windowMIX)
        f_windowMIX->mi_pauseClick();
    // Once more when the live source has settled in its new shape.
    platform::After(100, this, [this, step = model::Busy::Step()] { LayOutMonitors(); });
}

// The mode is the index into these items. A mode of 3 or more checks nothing, but the redraw still
// takes place.
void TForm1::SetSafeColorWarning()
{
    static constexpr mainmenu::MenuId items[] = {mainmenu::id::off3, mainmenu::id::Broadcast1, mainmenu::id::StillCameras1};
    if (SafeColorWarningMode < 3)
        CheckItem(this, items[SafeColorWarningMode]);
    RedrawCurrent();
}

// --- Sources

void TForm1::ToggleDiskLive1Click()
{
    if (f_windowMIX)
        f_windowMIX->ToggleStoredLive();
}

// The chosen device's controls, in the window the settings window's "Device Settings" opens.
void TForm1::CaptureDeviceSettings1Click()
{
    ForwardTo(settingsSteps(), &SettingsSteps::b_devSettingsClick);
}

// The button argument is worked out before PressIfEnabled can test the mix window, so each of
// these handlers passes null itself when that window is absent.
void TForm1::ShowLiveReference1Click() { PressIfEnabled(f_windowMIX ? f_windowMIX->b_live : nullptr, &Tf_windowMIX::b_liveClick); }
void TForm1::ShowL1Source1Click() { PressIfEnabled(f_windowMIX ? f_windowMIX->b_live2 : nullptr, &Tf_windowMIX::b_live2Click); }
void TForm1::ShowL1Source2Click() { PressIfEnabled(f_windowMIX ? f_windowMIX->b_live3 : nullptr, &Tf_windowMIX::b_live3Click); }
void TForm1::ShowL1Source3Click() { PressIfEnabled(f_windowMIX ? f_windowMIX->b_live4 : nullptr, &Tf_windowMIX::b_live4Click); }
void TForm1::ShowFolderPreview1Click() { PressIfEnabled(f_windowMIX ? f_windowMIX->b_folder : nullptr, &Tf_windowMIX::b_folderClick); }
void TForm1::ShowF1Source1Click() { PressIfEnabled(f_windowMIX ? f_windowMIX->b_folder2 : nullptr, &Tf_windowMIX::b_folder2Click); }
void TForm1::ShowF1Source2Click() { PressIfEnabled(f_windowMIX ? f_windowMIX->b_folder3 : nullptr, &Tf_windowMIX::b_folder3Click); }
void TForm1::ShowF1Source3Click() { PressIfEnabled(f_windowMIX ? f_windowMIX->b_folder4 : nullptr, &Tf_windowMIX::b_folder4Click); }

// --- Onion skin and mixes

void TForm1::OnionSkinLevel(int index)
{
    // Levels can be chosen in mode 0 once the sequence has a frame, or in any mode when the
    // current rotoscope has frames. Otherwise the command leaves the buttons as they are.
    if (!f_windowMIX || !((model::frames().SequenceFrameCount() > 0 && model::project().AppMode() == 0) || model::sequences().CurrentRotoscope().frameCount > 0))
        return;
    QToolButton* const buttons[] = {f_windowMIX->lsb_ol1, f_windowMIX->lsb_ol2, f_windowMIX->lsb_ol3,
                                    f_windowMIX->lsb_ol4, f_windowMIX->lsb_ol5, f_windowMIX->lsb_olC};
    // The index is not checked here and must be 0 to 5, where 5 is lsb_olC. Setting the check from
    // code does not emit a click, so the onion handler is called by hand below, after the index is
    // stored.
    buttons[index]->setChecked(true);
    f_windowMIX->SetOnionIndex(index);
    rg_onionClick();
}

void TForm1::OnionSkinLevel11Click() { OnionSkinLevel(0); }
void TForm1::OnionSkinLevel21Click() { OnionSkinLevel(1); }
void TForm1::OnionSkinLevel31Click() { OnionSkinLevel(2); }
void TForm1::OnionSkinLevel41Click() { OnionSkinLevel(3); }
void TForm1::OnionSkinLevel51Click() { OnionSkinLevel(4); }
void TForm1::OnionSkinLevelC1Click() { OnionSkinLevel(5); }

void TForm1::AutoHalfmix1Click()
{
    if (!f_windowMIX)
        return;
    // The mix window's box holds the state; the menu item and the status button are written from
    // it so that the three agree.
    const bool on = !f_windowMIX->cb_ahm->isChecked();
    f_windowMIX->cb_ahm->setChecked(on);
    CheckItem(this, mainmenu::id::AutoHalfmix1, on);
    f_windowMIX->b_st_auto->setChecked(on);
}

void TForm1::LiveMix1Click()
{
    if (!f_windowMIX)
        return;
    // Works like the half mix toggle, but the new state also goes to the capture setup.
    const bool on = !f_windowMIX->cb_live->isChecked();
    f_windowMIX->cb_live->setChecked(on);
    f_windowMIX->b_st_live->setChecked(on);
    model::captureSetup().SetLiveMixOn(on);
}

void TForm1::ToggleChromaKey1Click()
{
    if (!f_keyer || !f_windowMIX)
        return;
    // The state lives in the keyer window's box, and the mix window's status button repeats it, so
    // both windows must exist.
    const bool on = !f_keyer->cb_keyer->isChecked();
    f_keyer->cb_keyer->setChecked(on);
    f_windowMIX->b_st_chr->setChecked(on);
}

void TForm1::ToggleAverage1Click()
{
    // A disabled status button blocks this command too, so the menu cannot switch the averager
    // when the mix window does not offer it.
    if (!f_averager || !f_windowMIX || !f_windowMIX->b_st_average->isEnabled())
        return;
    const bool on = !f_averager->cb_averager->isChecked();
    f_averager->cb_averager->setChecked(on);
    f_windowMIX->b_st_average->setChecked(on);
}

// --- Split view

void TForm1::SplitViewAutomix()
{
    // Applies only with at least one frame in the sequence and the automatic half mix on. The
    // slider then goes to 128 if the difference box is checked, or else to the stored mix value.
    if (model::frames().SequenceFrameCount() > 0 && f_windowMIX && f_windowMIX->cb_ahm->isChecked())
        f_windowMIX->se->setValue(f_windowMIX->cb_difference->isChecked() ? 128 : model::display().MixValue());
}

void TForm1::SplitView1Click()
{
    const bool on = FlipItem(this, mainmenu::id::SplitView1);
    TMenuItem* refresh = MenuItem(mainmenu::id::RefreshVideoSplit1);
    // Refresh is off from the start and comes back only when a video split view has been composed,
    // so it stays off for a folder split view and after switching off.
    if (refresh)
        refresh->setEnabled(false);
    if (model::playback().ActiveRamPlayer()) {
        model::playback().ActiveRamPlayer()->Clear();
        if (model::playback().ActiveRamPlayer()->Playing)
            model::playback().ActiveRamPlayer()->Stop();
    }
    if (on) {
        // With a live source the remaining steps wait in the callback, because the stream may be
        // marked as stopped only after the pictures have been composed. The return keeps the
        // folder steps and the final automix from running as well.
        if (model::live().LiveSourceOn()) {
            model::folders().SetFrameFolder(model::folders().VideoSplitViewFolder());
            ComposeVideoSplitView([this, refresh] {
                if (refresh)
                    refresh->setEnabled(true);
                model::live().SetLiveStreamRunning(false);
                SplitViewAutomix();
            });
            return;
        }
        // The frame folder is switched before composing, as in the live branch.
        model::folders().SetFrameFolder(model::folders().FolderSplitViewFolder());
        ComposeFolderSplitView();
        model::live().SetLiveStreamRunning(false);
    } else if (f_windowMIX) {
        // Split view only held the live pictures back; the stream kept running.
        model::live().SetLiveStreamRunning(f_camera && f_camera->LiveStreamOpen());
        if (model::live().LiveSourceOn())
            f_windowMIX->SelectLiveSource();
        else
            f_windowMIX->SelectFolderSource();
    }
    // Reached by the folder branch and when switching off; the live branch does this in its
    // callback.
    SplitViewAutomix();
}

void TForm1::RefreshVideoSplit1Click()
{
    // The stream is marked as running for as long as composing takes, and as stopped again once
    // the callback is reached.
    model::live().SetLiveStreamRunning(true);
    ComposeVideoSplitView([this] {
        model::live().SetLiveStreamRunning(false);
        SplitViewAutomix();
    });
}

// --- Exposure warning

void TForm1::off3Click()
{
    SafeColorWarningMode = 0;
    SetSafeColorWarning();
}

void TForm1::Broadcast1Click()
{
    SafeColorWarningMode = 1;
    SetSafeColorWarning();
}

void TForm1::StillCameras1Click()
{
    SafeColorWarningMode = 2;
    SetSafeColorWarning();
}

// --- Squeeze and masks

void TForm1::Off1Click()
{
    // The squeeze handlers store the mode first because ApplySqueezeMode takes no argument and
    // reads it from the model.
    model::display().SetSqueezeMode(0);
    ApplySqueezeMode();
}

void TForm1::N43Mode1Click()
{
    model::display().SetSqueezeMode(1);
    ApplySqueezeMode();
}

// The choice is a row of kMasks, from 0 for no mask to 10 for the last entry.
void TForm1::ChooseMask(int choice)
{
    model::display().SetMaskChoice(choice);
    SetMaskMode();
}

void TForm1::Off2Click() { ChooseMask(0); }
void TForm1::N1691Click() { ChooseMask(1); }
void TForm1::N35mm13161FullAperturecine1Click() { ChooseMask(2); }
void TForm1::N35mm1371Academycine1Click() { ChooseMask(3); }
void TForm1::N35mm1661cine1Click() { ChooseMask(4); }
void TForm1::N35mm1751cine1Click() { ChooseMask(5); }
void TForm1::N35mm1851cine1Click() { ChooseMask(6); }
void TForm1::N35mm2351Anamorphic1Click() { ChooseMask(7); }
void TForm1::N431Click() { ChooseMask(8); }
void TForm1::film2k4kClick() { ChooseMask(9); }
void TForm1::CineonHalfFull1Click() { ChooseMask(10); }

// --- Orientation, grey preview and overlays

void TForm1::Rotate1801Click()
{
    // The item's own check is the setting, so it flips before the grabber step runs. The player is
    // emptied in between.
    FlipItem(this, mainmenu::id::Rotate1801);
    StopAndClearPlayer();
    t_Grabber2Timer();
}

void TForm1::FlipHorizontal1Click()
{
    FlipItem(this, mainmenu::id::FlipHorizontal1);
    StopAndClearPlayer();
    t_Grabber2Timer();
}

void TForm1::BlackWhitePreview1Click()
{
    FlipItem(this, mainmenu::id::BlackWhitePreview1);
    // Without live pictures nothing else would show the change.
    t_Grabber2Timer();
}

void TForm1::ShowAudioscopeHint1Click()
{
    // The flip comes first so that the stored picture is composed again with the new check in
    // place.
    FlipItem(this, mainmenu::id::ShowAudioscopeHint1);
    if (f_windowMIX)
        f_windowMIX->RecomposeStored();
}

void TForm1::ShowLipsyncInfo1Click()
{
    FlipItem(this, mainmenu::id::ShowLipsyncInfo1);
    if (f_windowMIX)
        f_windowMIX->RecomposeStored();
}

// Call this once, after the windows have been created: a window that is still null is passed over
// for good, and a second call would connect everything again and run each update twice.
void TForm1::FollowWindowStates()
{
    // The anaglyph item shows the gain window's check however that changes (its own box, a project).
    if (f_evfgain)
        connect(f_evfgain->cb_3dAna, &QCheckBox::toggled, this,
                [this](bool on) { CheckItem(this, mainmenu::id::N3DAnaglyphPreviewToggle1, on); });
    // The X-Sequencer's commands need an armed sequence and the mix window's caption names it: both follow
    // the sequence list's states (a sequence armed as a project opens, disarmed, removed, the list emptied
    // as the project closes).
    if (f_project) {
        // The connections belong to this model object, so giving the list another model would
        // leave them behind on the old one.
        const QAbstractItemModel* sequences = f_project->lv_sequences->model();
        // Each window is the context of its own connections, so they end when it is destroyed and
        // the update cannot run on a deleted window.
        const auto follow = [sequences](QObject* window, const std::function<void()>& update) {
            connect(sequences, &QAbstractItemModel::dataChanged, window, update);
            connect(sequences, &QAbstractItemModel::rowsInserted, window, update);
            connect(sequences, &QAbstractItemModel::rowsRemoved, window, update);
            connect(sequences, &QAbstractItemModel::modelReset, window, update);
        };
        if (f_xseq)
            follow(f_xseq, [] { f_xseq->UpdateCommandStates(); });
        if (f_windowMIX)
            follow(f_windowMIX, [] { f_windowMIX->UpdateCaption(); });
    }
}

void TForm1::N3DAnaglyphPreviewToggle1Click()
{
    // The gain window's check is the state; the item shows it.
    if (!f_evfgain)
        return;
    // Setting the box already updates the item through the connection from FollowWindowStates when
    // the state changes. The direct CheckItem sets the same value and also covers the time before
    // that connection exists.
    const bool on = !f_evfgain->cb_3dAna->isChecked();
    f_evfgain->cb_3dAna->setChecked(on);
    CheckItem(this, mainmenu::id::N3DAnaglyphPreviewToggle1, on);
    t_Grabber2Timer();
}
