/*
 * Handles the live-view commands and keeps the menu checks in step with the camera, mix and gain
 * windows. The start/stop command reaches the camera only while live view is active; otherwise it
 * just clears its check. Windows and menu items are tested for null before use, so a command whose
 * window is absent skips that part.
 */
#include "app/main_window.h"
#include "app/forms.h"
#include "capture/cam_remote_window.h"
#include "capture/evf_gain_window.h"
#include "model/live.h"
#include "model/program_state.h"
#include "model/time_lapse.h"
#include "playback/mix_window.h"

#include <QCheckBox>

// The camera live-view commands of the preview menu.

void TForm1::EVFStartStopToggle1Click()
{
    model::timeLapse().SetEvfIdleTicks(0);
    TMenuItem* item = MenuItem(mainmenu::id::EVFStartStopToggle1);
    if (!item)
        return;
    // The check is flipped first and its new value picks the branch. Switching off returns early,
    // so the HideEvfOff below does not undo ShowEvfOff.
    if (model::live().EVFLiveActive()) {
        item->setChecked(!item->isChecked());
        if (!item->isChecked()) {
            if (f_windowMIX)
                f_windowMIX->ShowEvfOff();
            if (f_camRemote)
                f_camRemote->StopEVF();
            return;
        }
        if (f_camRemote)
            f_camRemote->StartEVF();
    } else {
        item->setChecked(false);
    }
    if (f_windowMIX)
        f_windowMIX->HideEvfOff();
}

void TForm1::EVFGainToggle1Click()
{
    TMenuItem* item = MenuItem(mainmenu::id::EVFGainToggle1);
    if (!item)
        return;
    item->setChecked(!item->isChecked());
    if (f_evfgain)
        f_evfgain->cb_gain->setChecked(item->isChecked());
}

void TForm1::EVFDOFToggle1Click()
{
    if (!model::live().DslrSource() || !f_camRemote)
        return;
    f_camRemote->cb_showDOF->setChecked(!f_camRemote->cb_showDOF->isChecked());
    f_camRemote->ApplyDOFPreview();
}

void TForm1::EVFZoomToggle1Click()
{
    if (f_camRemote)
        f_camRemote->ToggleEVFZoom();
}

void TForm1::EVFZoomFrame1Click()
{
    if (TMenuItem* item = MenuItem(mainmenu::id::EVFZoomFrame1))
        item->setChecked(!item->isChecked());
}
