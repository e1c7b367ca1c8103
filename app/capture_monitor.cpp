/*
 * Lets the capture code drive the mixing window, magnifier, instant playback window and exposure
 * sheet without knowing their classes. Calls are passed to the window's own routine or control,
 * and are dropped when that window does not exist. After a grab, ShowSourceAfterGrab picks the
 * picture to display and ShowGrabbedRows brings the sheet up to date; the state itself stays in
 * the windows and the model.
 */
#include "capture/monitor.h"

#include "app/forms.h"
#include "model/frame_list.h"
#include "model/live.h"
#include "model/program_state.h"
#include "playback/magnifier_window.h"
#include "playback/mix_window.h"
#include "playback/ram_player.h"
#include "playback/ram_player_window.h"
#include "timeline/xseq_list.h"
#include "timeline/xseq_window.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

namespace {

class MixWindowMonitor final : public capture::Monitor {
public:
    bool LiveTaken() const override { return f_windowMIX && f_windowMIX->cb_live->isChecked(); }
    // Not the negation of LiveTaken: without a mixing window both are false, so callers can tell
    // "left out" from "no window".
    bool LiveLeftOut() const override { return f_windowMIX && !f_windowMIX->cb_live->isChecked(); }
    void SetLiveTaken(bool on) override
    {
        if (f_windowMIX)
            f_windowMIX->cb_live->setChecked(on);
    }
    void ShowSourceStates() override { ForwardTo(f_windowMIX, &Tf_windowMIX::UpdateSourceButtons); }
    void ShowDeviceLost(bool lost) override { ForwardTo(f_windowMIX, &Tf_windowMIX::ShowDeviceLost, lost); }
    void ShowToggleButtons() override { ForwardTo(f_windowMIX, &Tf_windowMIX::UpdateToggleButtons); }
    void SwitchToFolderSource() override { ForwardTo(f_windowMIX, &Tf_windowMIX::SwitchToFolderSource); }
    void ShowSourceAlone() override { ForwardTo(f_windowMIX, &Tf_windowMIX::b_100Click); }
    void ShowStoredFrame() override { ForwardTo(f_windowMIX, &Tf_windowMIX::ShowStoredFrame); }
    void SetMixValue(int value) override
    {
        if (f_windowMIX)
            f_windowMIX->se->setValue(value);
    }
    void SetOnionIndex(int index) override { ForwardTo(f_windowMIX, &Tf_windowMIX::SetOnionIndex, index); }
    void Grab() override { ForwardTo(f_windowMIX, &Tf_windowMIX::b_grabClick); }
    void GrabAndLog() override { ForwardTo(f_windowMIX, &Tf_windowMIX::GrabAndLog); }
    void EnableGrab() override
    {
        if (f_windowMIX)
            f_windowMIX->b_grab->setEnabled(true);
    }
    void SetAutoGrab(bool on) override
    {
        if (f_windowMIX)
            f_windowMIX->b_autograb->setChecked(on);
    }
    void ClickAutoGrab(bool on) override
    {
        if (!f_windowMIX)
            return;
        // setChecked() does not emit clicked(), so the click handler is called by hand, after the
        // button has its new state. SetAutoGrab changes the button alone.
        f_windowMIX->b_autograb->setChecked(on);
        f_windowMIX->b_autograbClick();
    }
    void EnableMixSlider() override
    {
        if (f_windowMIX)
            f_windowMIX->tb->setEnabled(true);
    }
    void MagnifyNewStill() override { ForwardTo(f_zoom, &Tf_zoom::TakeNewStill); }
    void MagnifyLiveViewFrame(const QImage& frame) override { ForwardTo(f_zoom, &Tf_zoom::TakeEvfFrame, frame); }
    void ShowSourceAfterGrab() override
    {
        if (!f_windowMIX || !f_windowMIX->b_st_auto->isChecked())
            return;
        // The source is selected before the mix. With at least one frame in the list the 50 button
        // is used, with an empty list the 100 button.
        if (model::live().LiveSourceOn())
            f_windowMIX->SelectLiveSource();
        else
            f_windowMIX->SelectFolderSource();
        if (model::frames().FrameListCount() > 0)
            f_windowMIX->b_50Click();
        else
            f_windowMIX->b_100Click();
    }
    bool LiveInInstantPlayback() const override { return f_ramPlayer && f_ramPlayer->cb_live->isChecked(); }
    void ShowGrabbedRows(int base) override
    {
        if (!f_xseq)
            return;
        f_xseq->ApplyToFrameList();
        // Scrolls only when the rows do not fit. With 30 rows and 20 visible it goes to row 29,
        // the last one, as rows count from 0.
        if (f_xseq->kvo_xseq->rowCount() > f_xseq->kvo_xseq->visibleRows())
            f_xseq->kvo_xseq->scrollToRow(f_xseq->kvo_xseq->rowCount() - 1);
        f_xseq->FinalizeAction(base);
        f_xseq->SaveXSequence(true);
        f_xseq->DrawFilmstrip();
    }
    void ReleaseRamPlayer() override
    {
        // The player may be null even when the mixing window exists. It is stopped before its
        // content is cleared, so that playback does not run on emptied frames.
        if (TRAMPlayer* ram = CurrentRamPlayer(f_windowMIX)) {
            ram->Stop();
            ram->Clear();
        }
    }
};

}  // namespace

capture::Monitor& capture::monitor()
{
    static MixWindowMonitor served;
    return served;
}
