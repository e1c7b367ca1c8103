#include "capture/monitor.h"

#include "app/forms.h"
#include "playback/magnifier_window.h"
#include "playback/mix_window.h"
#include "playback/ram_player.h"
#include "playback/ram_player_window.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

namespace {

class MixWindowMonitor final : public capture::Monitor {
public:
    bool LiveTaken() const override { return f_windowMIX && f_windowMIX->cb_live->isChecked(); }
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
    void ReleaseRamPlayer() override
    {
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
