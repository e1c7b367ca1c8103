#include "model/audio.h"
#include "project/marker_editor.h"
#include "project/mix_view.h"
#include "project/remote_camera.h"
#include "project/sequencer.h"
#include "project/sound_track.h"

#include "app/forms.h"
#include "capture/cam_remote_window.h"
#include "model/display.h"
#include "model/program_state.h"
#include "playback/mix_window.h"
#include "playback/ram_player.h"
#include "playback/rotoscope_window.h"
#include "timeline/audio_track_window.h"
#include "timeline/lipsync_window.h"
#include "timeline/marker_properties_window.h"
#include "timeline/markers.h"
#include "timeline/xseq_window.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

namespace {

class XseqWindowSequencer final : public project::Sequencer {
public:
    void SetRootFolder(const QString& folder) override { ForwardTo(f_xseq, &Tf_xseq::SetRootFolder, folder); }
    QString VariantFolderId() const override { return f_xseq ? f_xseq->VariantFolderId() : QString(); }
    void OpenXSequence() override { ForwardTo(f_xseq, &Tf_xseq::OpenXSequence); }
};

class AudioWindowSoundTrack final : public project::SoundTrack {
public:
    void Close() override { ForwardTo(f_audioscope, &Tf_audioscope::FileCloseClick); }
    void LoadSequenceSync() override { ForwardTo(f_audioscope, &Tf_audioscope::LoadSequenceSync); }
    void ShowSheetAtOffset() override
    {
        if (f_xsheet && f_audioscope && f_xsheet->RowCount() > 0)
            f_xsheet->ShowFrame(qint64(f_audioscope->re_off->value()) + model::audio().AudioSyncOffset());
    }
    void FillSheet() override
    {
        if (f_xsheet && f_xsheet->RowCount() > 0)
            f_xsheet->FillRows(f_xsheet->RowCount() - 1);
    }
};

class MixWindowView final : public project::MixView {
public:
    bool Present() const override { return f_windowMIX; }
    void StopPlaying() override
    {
        if (f_windowMIX && f_windowMIX->RAM)
            f_windowMIX->RAM->Stop();
    }
    void ReleaseCachedFrames() override
    {
        if (f_windowMIX && f_windowMIX->RAM && f_windowMIX->RAM->CachedCount > 0)
            f_windowMIX->RAM->Clear();
    }
    void EnableOnion(bool on) override
    {
        if (f_windowMIX)
            f_windowMIX->p_onion->setEnabled(on);
    }
    void EnablePlaying(bool on) override
    {
        if (f_windowMIX)
            f_windowMIX->sl_play->setEnabled(on);
    }
    void EnableMixing() override
    {
        if (f_windowMIX)
            f_windowMIX->tb->setEnabled(true);
    }
    void EnableDifferenceAndOnion() override
    {
        if (!f_windowMIX)
            return;
        f_windowMIX->cb_difference->setEnabled(true);
        for (QAbstractButton* button : f_windowMIX->rg_onion->buttons())
            button->setEnabled(true);
    }
    void RewindPlaying() override
    {
        if (f_windowMIX)
            f_windowMIX->sl_play->setValue(0);
    }
    void SetMix(int value) override
    {
        if (!f_windowMIX)
            return;
        f_windowMIX->tb->setValue(value);
        f_windowMIX->se->setValue(value);
    }
    void ShowFrame(int current, int count) override
    {
        ForwardTo(f_windowMIX, &Tf_windowMIX::UpdateFrameDisplay, current, count);
    }
    void ShowCaption() override { ForwardTo(f_windowMIX, &Tf_windowMIX::UpdateCaption); }
    void ShowToggleButtons() override { ForwardTo(f_windowMIX, &Tf_windowMIX::UpdateToggleButtons); }
    void SelectSource(bool live) override
    {
        if (f_windowMIX)
            (live ? f_windowMIX->b_live : f_windowMIX->b_folder)->click();
    }
    void SelectLiveSource() override { ForwardTo(f_windowMIX, &Tf_windowMIX::SelectLiveSource); }
    void RestartAutoGrab() override
    {
        if (f_windowMIX && f_windowMIX->b_autograb->isEnabled())
            f_windowMIX->b_autograb->click();
    }
    void ShowBackground(const QString& name) override
    {
        if (!f_windowMIX)
            return;
        f_windowMIX->UpdateFrameDisplay(0, 0);
        f_windowMIX->p_onion->setEnabled(false);
        f_windowMIX->lsb_ol1->setChecked(true);
        f_windowMIX->SetOnionIndex(0);
        f_windowMIX->setWindowTitle("Mix window - " + name + " (Background)");
        EnableDifferenceAndOnion();
        f_windowMIX->tb->setEnabled(true);
        if (f_windowMIX->se->value() == 255)
            f_windowMIX->se->setValue(254);
        if (f_windowMIX->cb_ahm->isChecked())
            f_windowMIX->se->setValue(f_windowMIX->cb_difference->isChecked() ? 128 : model::display().MixValue());
    }
    void DrawMarkers(const Tmarkers& markers) override
    {
        if (!f_windowMIX)
            return;
        markers.DrawAll(f_windowMIX->fi_show);
        f_windowMIX->update();
    }
    void ClearRotoscope() override { ForwardTo(f_rotoWindow, &Tf_rotoWindow::ClearReference); }
    int OnionIndex() const override { return f_windowMIX ? f_windowMIX->OnionIndex() : -1; }
    void Relayout() override { ForwardTo(f_windowMIX, &Tf_windowMIX::FormResize); }
    void Repaint() override
    {
        if (f_windowMIX)
            f_windowMIX->update();
    }
};

class PrefsWindowMarkerEditor final : public project::MarkerEditor {
public:
    std::optional<TMarker> Edit(const TMarker& marker) override
    {
        if (!f_MarkerPrefs)
            return std::nullopt;
        f_MarkerPrefs->MarkerPrefsGridMode = false;
        f_MarkerPrefs->EditedMarker = marker;
        f_MarkerPrefs->exec();
        return f_MarkerPrefs->EditedMarker;
    }
};

class RemoteWindowCamera final : public project::RemoteCamera {
public:
    void EndMultiExposure() override
    {
        if (f_camRemote)
            f_camRemote->EndMultiExposure(false);
    }
    void Close() override
    {
        if (f_camRemote && f_camRemote->isVisible())
            f_camRemote->close();
    }
};

}  // namespace

project::Sequencer& project::sequencer()
{
    static XseqWindowSequencer served;
    return served;
}

project::SoundTrack& project::soundTrack()
{
    static AudioWindowSoundTrack served;
    return served;
}

project::MixView& project::mixView()
{
    static MixWindowView served;
    return served;
}

project::MarkerEditor& project::markerEditor()
{
    static PrefsWindowMarkerEditor served;
    return served;
}

project::RemoteCamera& project::remoteCamera()
{
    static RemoteWindowCamera served;
    return served;
}
