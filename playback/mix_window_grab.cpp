// The mix window's grab buttons and the checks before a grab.
#include "capture/grab_plan.h"
#include "capture/watch_folder.h"
#include "core/cue_sounds.h"
#include "core/main_menu_ids.h"
#include "core/main_menu_state.h"
#include "core/my_dialogs.h"
#include "core/project_history.h"
#include "model/busy.h"
#include "model/capture_setup.h"
#include "model/capture_streams.h"
#include "model/display.h"
#include "model/frame_list.h"
#include "model/holds.h"
#include "model/live.h"
#include "model/open_project.h"
#include "model/options.h"
#include "model/playback.h"
#include "model/program_state.h"
#include "model/session.h"
#include "platform/delay.h"
#include "playback/big_timecode_window.h"
#include "playback/magnifier_window.h"
#include "playback/mix_window.h"
#include "playback/playback_host.h"
#include "playback/ram_player.h"
#include "playback/ram_player_window.h"
#include "playback/timeline_view.h"
#include "playback/transport_panel_window.h"
#include "project/history_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>

namespace {

using namespace myDialogs;

bool MenuChecked(mainmenu::MenuId name)
{
    return mainmenu::menu().Checked(name);
}

// The stream index is held within 0..3, so an unset index such as -1 reads folder 0. The result
// can be null, and the callers here test it before they read its status.
TWatchFolder* CurrentWatchFolder()
{
    return model::captureSetup().WatchFolders(qBound(0, model::streams().CurrentFolderStream(), 3));
}

const QString FolderHint = "You are in 'Other still camera' mode ('Folder Monitor'). \rPlease release picture from "
                           "an external still camera capture\rapplication or copy a new file to the monitored "
                           "folder.\rSelect 'Retry' if you want to open it.";

// The grab button's release, by mouse button.
class GrabButtonFilter : public QObject {
public:
    // Parenting the filter to the window ties its lifetime to it: Qt deletes the filter with the
    // window, so mix_ stays valid while events arrive.
    explicit GrabButtonFilter(Tf_windowMIX* mix) : QObject(mix), mix_(mix) {}

protected:
    // A plain clicked() signal comes from the left button alone, so the release is caught here to
    // serve the right button too. A release outside the button's rectangle, after dragging off it,
    // or on a disabled button is passed on and starts nothing. Returning true keeps the release
    // from the button's own handler, so no clicked() follows for the same press.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease) {
            auto* widget = static_cast<QWidget*>(watched);
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (widget->isEnabled() && widget->rect().contains(mouse->position().toPoint())) {
                mix_->b_grabMouseUp(mouse->button());
                return true;
            }
        }
        return false;
    }

private:
    Tf_windowMIX* mix_;
};

}  // namespace

void Tf_windowMIX::ConnectGrabButton()
{
    b_grab->installEventFilter(new GrabButtonFilter(this));
}

// Both buttons go through the main menu's commands instead of calling the grab methods directly,
// so the button and the menu entries share one path. Buttons other than left and right just bring
// the tool windows forward.
void Tf_windowMIX::b_grabMouseUp(Qt::MouseButton Button)
{
    BringToolWindowsToFront();
    if (Button == Qt::LeftButton)
        mainmenu::menu().Run(mainmenu::id::GrabFrame1);
    else if (Button == Qt::RightButton)
        mainmenu::menu().Run(mainmenu::id::GrabDSCPreview1);
}

void Tf_windowMIX::StopFolderAutograb()
{
    if (model::options().FolderSource() && playbackHost().AutoGrabPreview()) {
        mainmenu::menu().Run(mainmenu::id::ResetFolderMonitors1);
        // setChecked does not emit clicked(), so the click handler is called by hand to make the
        // program follow the button's new state.
        b_autograb->setChecked(false);
        b_autograbClick();
    }
}

// Two passes over the folders make this all or nothing: the first changes no folder, and the
// second runs when each one has arrivals. With two folder streams and a picture in the first
// alone, the result is false and nothing is queued. It applies in setup modes 5 and 6, and a
// folder that does not exist counts as having no arrivals.
bool Tf_windowMIX::KeepFolderArrivals()
{
    // The pictures that came before auto-grab was on are grabbed, in order, as they are shown again.
    const model::CaptureSetup& setup = model::captureSetup();
    if ((setup.SetupMode() != 5 && setup.SetupMode() != 6) || !playbackHost().AutoGrabPreview())
        return false;
    const int folders = qBound(1, model::streams().FolderStreamCount(), 4);
    for (int i = 0; i < folders; ++i)
        if (!setup.WatchFolders(i) || !setup.WatchFolders(i)->HasArrivals())
            return false;
    for (int i = 0; i < folders; ++i)
        setup.WatchFolders(i)->KeepArrivals();
    return true;
}

// The program's state is copied into a plain struct, grabplan decides from that, and this method
// carries out the boxes and commands for the verdict. A manual grab runs it twice, once in
// b_grabManualClick and again in b_grabClick, so it has to give the same answer when nothing
// changed in between.
bool Tf_windowMIX::CheckBeforeGrab()
{
    const TWatchFolder* folder = CurrentWatchFolder();
    grabplan::GrabCheckInput in;
    in.videoOrLiveRef = model::options().VideoInUse();
    in.videoDeviceCount = playbackHost().VideoDeviceCount();
    in.dslrLiveView = model::live().DslrSource();
    in.evfLiveActive = model::live().EVFLiveActive();
    // Device state 2 is the one that counts as live; the stream index is held within the four
    // devices 0..3.
    in.currentDeviceLive = model::live().SourceDeviceState(qBound(0, model::streams().CurrentVideoStream(), 3)) == 2;
    in.setupMode = model::captureSetup().SetupMode();
    // A missing folder gives false here, whereas b_grabClick counts a missing folder as pbsEmpty
    // in its own folder check.
    in.currentFolderEmpty = folder && folder->pbsStatus() == pbsEmpty;
    in.activeSequence = playbackHost().ActiveSequenceIndex() >= 0;
    in.autoGrab = playbackHost().AutoGrabPreview();
    in.videoSourceType = model::options().VideoSource();

    bool pass = true;
    switch (grabplan::CheckBeforeGrab(in)) {
    case grabplan::GrabCheck::Pass:
        break;
    case grabplan::GrabCheck::NoCaptureDevice:
        StopFolderAutograb();
        MessageDlg("No capture device detected.", mtInformation, mbOKOnly, 0);
        pass = false;
        break;
    case grabplan::GrabCheck::NoLiveView:
        StopFolderAutograb();
        MessageDlg("No Live View stream.", mtInformation, mbOKOnly, 0);
        pass = false;
        break;
    case grabplan::GrabCheck::FolderEmpty:
        if (MessageDlg("You are in 'Folder Monitor' mode. Please copy an image file to the folder.\rTurn Autograb "
                       "on, if you want to add the image automatically to an active sequence.\rSelect 'Retry' if "
                       "you want to open the monitored folder.",
                       mtInformation, mbOKRetry, 0) == mrRetry)
            playbackHost().b_oFolderClick();
        pass = false;
        break;
    case grabplan::GrabCheck::AskNewSequence:
        if (model::live().DslrSource())
            model::live().Pause();
        if (MessageDlg("No active sequence.  Create new?", mtConfirmation, mbYesNo, 0) == mrYes) {
            mainmenu::menu().Run(mainmenu::id::New1);
            // Answering Yes does not prove that a sequence was made, so the index is read again
            // after the command; if it is still negative, the grab is refused.
            pass = playbackHost().ActiveSequenceIndex() >= 0;
        } else {
            pass = false;
        }
        break;
    }
    if (!pass)
        playbackHost().CloseProgress();
    return pass;
}

// Chooses between grabbing now and releasing a camera. Without the folder source, or in setup
// modes 5 and 6, the picture is already at hand and b_grabClick runs directly. In other folder
// setups this method stores nothing itself; it triggers the release and returns.
void Tf_windowMIX::b_grabManualClick()
{
    if (!CheckBeforeGrab())
        return;
    model::live().SetLiveSourceOnSaved(model::live().LiveSourceOn());
    playbackHost().ClearSerialPort();
    const quint8 setupMode = model::captureSetup().SetupMode();
    if (!model::options().FolderSource() || setupMode == 5 || setupMode == 6) {
        b_grabClick();
        return;
    }
    // A still camera in a folder setup: the picture arrives later through the watched folder.
    if (model::captureSetup().SetupMode() == 3 && !MenuChecked(mainmenu::id::EVFStartStopToggle1)) {
        playbackHost().StartEVF();
        HideEvfOff();
    }
    // Override cursors stack, so this call needs exactly one restoreOverrideCursor. The release
    // lambda makes it, and both ways out below run that lambda once; a new early return after this
    // line would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto release = [] {
        playbackHost().SpeedButton2Click();
        QApplication::restoreOverrideCursor();
    };
    // The black window covers the desktop a moment before the release.
    if (model::options().Values().cb_blank &&
        playbackHost().ShowBlank(QApplication::primaryScreen() ? QApplication::primaryScreen()->geometry() : QRect())) {
        // The captured Busy::Step lives as long as the callback, so the step lasts over the 1000
        // ms wait and not just until this method returns. When ShowBlank returns false there is
        // nothing to wait for and the release runs at once.
        platform::After(1000, this, [release, step = model::Busy::Step()] { release(); });
        return;
    }
    release();
}

// Passes through a chain of checks that may each end the grab, then takes the grabber by clearing
// GrabberReady, stops a running player and hands over to GrabAndRestore. Checks that return early
// must stay ahead of the point where the flag is cleared, because RestoreAfterGrab is what sets it
// again.
void Tf_windowMIX::b_grabClick()
{
    TRAMPlayer* player = CurrentRamPlayer(this);
    // A running playback blocks the grab unless it is the RAM player's own, which can be stopped
    // and restarted around it. AppMode has to be 0 or 2.
    if (!model::busy().GrabberReady() || (model::project().AppMode() != 0 && model::project().AppMode() != 2) ||
        (model::session().PlaybackRunning() && !(player && player->Playing)))
        return;
    // The grab and its checks: nothing from outside runs in their middle.
    const model::Busy::Step grabbing;
    if (model::live().LiveSourceOn() && MenuChecked(mainmenu::id::SplitView1))
        mainmenu::menu().Click(mainmenu::id::SplitView1);
    if (!CheckBeforeGrab())
        return;
    model::captureSetup().SetDscPreviewGrab(false);
    if (model::streams().VideoStreamCount() >= 2 &&
        (model::captureSetup().SetupMode() == 1 || model::captureSetup().SetupMode() == 6)) {
        // The flag is down while the device resets, so a grab started from within the reset ends
        // at the first test of this method.
        model::busy().SetGrabberReady(false);
        playbackHost().ResetCaptureDevice1Click();
        model::busy().SetGrabberReady(true);
    }
    // With two video streams set up and one device found, the box reads "(1/2)" and the grab ends
    // before anything is stored.
    if (model::options().VideoInUse() && !model::live().EVFLiveActive() &&
        playbackHost().VideoDeviceCount() < model::streams().VideoStreamCount()) {
        StopFolderAutograb();
        MessageDlg("Not all video devices are connected (" + QString::number(playbackHost().VideoDeviceCount()) +
                       "/" + QString::number(model::streams().VideoStreamCount()) + ").",
                   mtInformation, mbOKOnly, 0);
        return;
    }
    if (model::options().FolderSource() || model::options().TwainSource()) {
        std::vector<quint8> statuses;
        for (int i = 0; i < qBound(1, model::streams().FolderStreamCount(), 4); ++i) {
            const TWatchFolder* folder = model::captureSetup().WatchFolders(i);
            // A folder that does not exist is entered as empty, so the list has one status for
            // each stream and its positions match the stream numbers.
            statuses.push_back(folder ? quint8(folder->pbsStatus()) : quint8(pbsEmpty));
        }
        switch (grabplan::CheckFolders(statuses, model::streams().CurrentFolderStream(),
                                       model::options().Values().cb_justfile)) {
        case grabplan::FolderRefusal::None:
            break;
        case grabplan::FolderRefusal::EmptyOrReset:
            // When the waiting pictures could be queued again, they will bring their own grabs, so
            // this one ends without the hint box.
            if (KeepFolderArrivals()) {
                playbackHost().CloseProgress();
                return;
            }
            if (MessageDlg(FolderHint, mtWarning, mbOKRetry, 0) == mrRetry)
                playbackHost().b_oFolderClick();
            playbackHost().CloseProgress();
            return;
        case grabplan::FolderRefusal::AlreadyGrabbed: {
            const bool frames = model::frames().FrameListCount() > 0;
            const int answer =
                frames ? MessageDlg("Image from monitored folder already grabbed. Grab again?\r\nYes - Grab image "
                                    "from preview, Ok - just add X-Frame(s)",
                                    mtWarning, ButtonSet({mbYes, mbNo, mbOK}), 0)
                       : MessageDlg("Image from monitored folder already grabbed. Grab again?", mtWarning, mbYesNo, 0);
            if (answer != mrNo) {
                // Yes gives operation 0, a new grab from the preview; OK gives 5, which just adds
                // X-Frames for the picture already stored. OK is offered when the list has frames,
                // so with an empty list the value is 0.
                model::session().SetMultiFrameOperation(answer == mrOk ? 5 : 0);
                playbackHost().SetMultiGrabCount(model::holds().HoldFrames());
                playbackHost().MultiGrabOkClick();
            }
            playbackHost().CloseProgress();
            // The monitors are reset whatever the answer was, No included.
            mainmenu::menu().Run(mainmenu::id::ResetFolderMonitors1);
            return;
        }
        case grabplan::FolderRefusal::DiffSize:
            StopFolderAutograb();
            if (!playbackHost().AutoGrabPreview())
                MessageDlg("Image in monitored folder has a different size.", mtWarning, mbOKOnly, 0);
            return;
        case grabplan::FolderRefusal::DiffFormat:
            StopFolderAutograb();
            MessageDlg("Image in monitored folder a different extension.", mtWarning, mbYesNo, 0);
            return;
        }
    }
    // Menu commands, message boxes and a device reset may have run since the test at the top, so
    // the flag is read again before it is taken.
    if (!model::busy().GrabberReady())
        return;

    // From here until RestoreAfterGrab the grabber is taken, also across the delayed paths. Each
    // path below must end in RestoreAfterGrab, or later grabs would be refused.
    model::busy().SetGrabberReady(false);
    // Automix without the difference key goes to 255, the live side alone, for the grab.
    // RestoreAfterGrab sets the mix value back afterwards.
    if (cb_ahm->isChecked() && !cb_difference->isChecked()) {
        se->setValue(255);
        tb->setValue(255);
    }
    bool playing = player && player->Playing;
    if (playing) {
        // An X-Sequencer playback is ended for good: its player is hidden and playing becomes
        // false.
        if (model::session().PlayFromXseq()) {
            player->Stop();
            player->hide();
            model::session().SetPlayFromXseq(false);
            playing = false;
        }
        player->Stop();
        // The callback runs 500 ms after this method has returned. Its copy of the step keeps the
        // grab's Busy::Step alive, and GrabberReady is still false, so a second click in that time
        // does nothing.
        if (model::options().VideoInUse() && model::live().LiveSourceOn()) {
            // The live picture once the player has stopped; the grab goes on from there.
            platform::After(500, this, [this, player, step = grabbing] {
                model::live().SetImage1(playbackHost().CurrentPicture().convertToFormat(QImage::Format_BGR888));
                GrabAndRestore(player, true);
            });
            return;
        }
    }
    GrabAndRestore(player, playing);
}

// Runs the grab step for one frame or for a hold, notes whether a frame was stored, builds the
// shown picture again for the current source and ends in RestoreAfterGrab.
void Tf_windowMIX::GrabAndRestore(TRAMPlayer* player, bool playing)
{
    for (QLabel* label : {l_currSeqFrame, windows_.bigTC ? windows_.bigTC->l_bFr : nullptr,
                          windows_.simplePanel ? windows_.simplePanel->l_currSeqFrame : nullptr})
        if (label) {
            label->setText("Grab ...");
            // The grab below holds up the event loop, so an ordinary update would not be painted
            // until it is over; repaint shows the text at once.
            label->repaint();
        }
    model::session().SetPasteMode(0);
    // A grab step that stores nothing (a refused hold) must not pass for the previous grab.
    playbackHost().LastGrabStored() = false;
    const TWatchFolder* folder = CurrentWatchFolder();
    // A hold of 0 or 1 is a single grab. A hold of 3 sets the multi-grab count to 3 and runs
    // operation 4 instead, except when the current folder's picture has a different size: then
    // nothing is grabbed and LastGrabStored stays false.
    if (model::holds().HoldFrames() <= 1) {
        GrabAndLog();
        if (!playing)
            playbackHost().rg_onionClick();
    } else if (!(folder && folder->pbsStatus() == pbsDiffSize)) {
        playbackHost().SetMultiGrabCount(model::holds().HoldFrames());
        model::session().SetMultiFrameOperation(4);
        playbackHost().MultiGrabOkClick();
    }
    // Read right after the grab step and passed on by value, so the composing below, which may
    // finish later, cannot change the answer.
    const bool stored = playbackHost().LastGrabStored();

    if (model::live().LiveSourceOn()) {
        if (MenuChecked(mainmenu::id::SplitView1)) {
            // The rest follows the composed split view.
            playbackHost().ComposeVideoSplitView(
                [this, player, playing, stored] { RestoreAfterGrab(player, playing, stored); });
            return;
        }
        SelectLiveSource();
    } else if (model::options().FolderSource()) {
        if (MenuChecked(mainmenu::id::SplitView1))
            playbackHost().ComposeFolderSplitView();
        else
            SelectFolderSource();
    }
    RestoreAfterGrab(player, playing, stored);
}

// Reached directly or as the continuation of the split view, and it runs for refused grabs too.
// The first part brings back the source, player, buttons and mix value; the part after the stored
// test is for a grab that added a frame.
void Tf_windowMIX::RestoreAfterGrab(TRAMPlayer* player, bool playing, bool stored)
{
    if (MenuChecked(mainmenu::id::SplitView1)) {
        model::live().SetLiveStreamRunning(false);
        playbackHost().t_Grabber2Timer();
    }
    if (!playing && model::options().VideoSource() && model::live().LiveSourceOn()) {
        cb_live->setChecked(true);
        model::live().Resume();
    }
    if (playing && model::playback().InstantPlaybackAfterGrab()) {
        if (playbackHost().TimeLapseArmed())
            model::live().Resume();
        // The cached pictures date from before the grab, so the player is stopped and its cache
        // dropped before it plays again.
        player->Stop();
        player->InvalidateCache();
        ShowPlayer();
        player->Play();
    }
    if (windows_.zoom && windows_.zoom->isVisible())
        windows_.zoom->b_getprevClick();
    if (model::options().FolderSource()) {
        const QList<QToolButton*> buttons = FolderButtons();
        for (int i = 0; i < 4; ++i) {
            const TWatchFolder* folder = model::captureSetup().WatchFolders(i);
            // Faces are spaced seven apart per folder: the third folder, i = 2, gets 19 for normal
            // and 47 for pressed. The list from FolderButtons must hold four buttons for this
            // index.
            if (folder && folder->pbsStatus() == pbsGrabbed)
                SetButtonFaces(buttons[i], 5 + 7 * i, 33 + 7 * i);
        }
    }
    if (b_st_live->isChecked() && !playing) {
        cb_live->setChecked(true);
        model::captureSetup().SetLiveMixOn(true);
    }
    playback::timelineView().ShowSelectionInfo();
    // Ends the hold that b_grabClick placed on the grabber. It stands ahead of the stored test
    // below, so a grab that stored nothing frees it as well.
    model::busy().SetGrabberReady(true);
    if (!playing)
        ShowStoredFrame();
    // Undoes the 255 set before the grab: 128, about half, with the difference key, otherwise the
    // kept mix value. Without frames, or in AppMode 4, the value is left alone.
    if (model::frames().FrameListCount() > 0 && model::project().AppMode() != 4 && cb_ahm->isChecked())
        se->setValue(cb_difference->isChecked() ? 128 : model::display().MixValue());
    // The serial message, the sound and the right to delete the last grab belong to a stored
    // frame, so a refused grab stops here.
    if (!stored)
        return;
    model::session().SetLastGrabDeletable(true);
    playbackHost().SendSerialCommand("Grab Finished");
    const model::OptionValues& options = model::options().Values();
    if (model::options().Known() &&
        cue_sounds::FrameGrabbedSound(options.cb_file, playbackHost().TimeLapseShown(), options.cb_tl))
        playbackHost().PlayWave(3);
}

// The history entry is written before the grab routine runs, which is why the frame count gets one
// added: with 24 frames in the sequence the entry says 25. The camera text is filled in for setup
// modes 2 to 4 and stays empty otherwise.
void Tf_windowMIX::GrabAndLog()
{
    if (model::options().Values().cb_showAver)
        playbackHost().ShowFrameAverager();
    QString camera;
    if (const quint8 mode = model::captureSetup().SetupMode(); mode >= 2 && mode <= 4)
        camera = playbackHost().CameraText();
    history::log().AddEntry(model::project().CurrentSequence().name + ": grab frame - " +
                            QString::number(model::frames().SequenceFrameCount() + 1) +
                            ", hold: " + QString::number(model::holds().HoldFrames()) + " " + camera);
    playbackHost().Button2Click();
    playbackHost().Button3Click();
    // Each existing folder is marked, not just the current one. RestoreAfterGrab reads this status
    // for the button faces, and the next b_grabClick hands it to the folder check, which can then
    // ask before grabbing the same picture again.
    if (model::options().FolderSource())
        for (int i = 0; i < qBound(1, model::streams().FolderStreamCount(), 4); ++i)
            if (model::captureSetup().WatchFolders(i))
                model::captureSetup().WatchFolders(i)->setPbsStatus(pbsGrabbed);
}
