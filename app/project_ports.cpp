/*
 * Connects project code to the capture, mix, sound and timeline windows by turning calls on the
 * project interfaces into work on the windows' controls and handlers. The window pointers are
 * globals looked up on each call, and where a method touches a window directly it first checks
 * that the window is there. The classes hold no data of their own; state lives in the windows and
 * the shared model. Some calls undo others, as EnablePlaying does part of ShowNoSequence, so their
 * order matters.
 */
#include "model/audio.h"
#include "project/capture_view.h"
#include "project/live_view_gain.h"
#include "project/marker_editor.h"
#include "project/mix_view.h"
#include "project/remote_camera.h"
#include "project/sequencer.h"
#include "project/sound_track.h"

#include "app/forms.h"
#include "capture/cam_remote_window.h"
#include "capture/capture_window.h"
#include "capture/evf_gain_window.h"
#include "model/display.h"
#include "model/program_state.h"
#include "playback/mix_window.h"
#include "playback/ram_player.h"
#include "playback/rotoscope_window.h"
#include "timeline/audio_track_window.h"
#include "timeline/lipsync_window.h"
#include "timeline/marker_properties_window.h"
#include "timeline/markers.h"
#include "timeline/xseq_list.h"
#include "timeline/xseq_window.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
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
    bool HasRows() const override { return f_xseq && f_xseq->kvo_xseq->rowCount() > 0; }
    bool Present() const override { return f_xseq; }
    // Leaves the filmstrip flag in the same state whatever it was before: it is cleared first, so
    // the inverting click turns it on. Without that, a call with the filmstrip already showing
    // would hide it.
    void ShowFilmstrip() override
    {
        if (!f_xseq)
            return;
        // The click handler inverts the item.
        f_xseq->FilmstripShown = false;
        f_xseq->ShowFilmstripe1Click();
    }
    bool FilmstripShown() const override { return f_xseq && f_xseq->FilmstripShown; }
};

class AudioWindowSoundTrack final : public project::SoundTrack {
public:
    void Close() override { ForwardTo(f_audioscope, &Tf_audioscope::FileCloseClick); }
    void LoadSequenceSync() override { ForwardTo(f_audioscope, &Tf_audioscope::LoadSequenceSync); }
    void ShowSheetAtOffset() override
    {
        // The row shown is the offset box plus the model's sync offset: 12 in the box and a sync
        // offset of 3 ask for 15. An empty sheet is left alone.
        if (f_xsheet && f_audioscope && f_xsheet->RowCount() > 0)
            f_xsheet->ShowFrame(qint64(f_audioscope->re_off->value()) + model::audio().AudioSyncOffset());
    }
    void FillSheet() override
    {
        // FillRows gets the index of the last row, 99 for a sheet of 100. The check keeps an empty
        // sheet from asking for row -1.
        if (SheetHasRows())
            f_xsheet->FillRows(f_xsheet->RowCount() - 1);
    }
    bool SheetHasRows() const override { return f_xsheet && f_xsheet->RowCount() > 0; }
    void ShowCaption() override { ForwardTo(f_audioscope, &Tf_audioscope::UpdateCaption); }
    bool Open(const QString& file, std::optional<double> rate) override
    {
        if (!f_audioscope)
            return false;
        // File name and rate go into the controls first because the click handler is called
        // without arguments. With no rate given, the box keeps the rate it already holds.
        f_audioscope->OpenDialog->FileName = file;
        if (rate)
            f_audioscope->rse_afps->setValue(*rate);
        f_audioscope->FileOpenClick();
        return model::audio().AudioOpened();
    }
    void ClearSheet() override { ForwardTo(f_xsheet, &Tf_xsheet::ClearRows); }
    void OpenSheet(const QString& file, qint64 frames, int fpsBase) override
    {
        if (!f_xsheet)
            return;
        f_xsheet->ClearRows();
        f_xsheet->OpenXSheet(file, frames, fpsBase);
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
        // RAM is a separate pointer that is tested on its own, as the window can exist without it.
        // Clear runs only when frames are cached.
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
        // Reverses the disabling of these controls in ShowNoSequence. The p_onion panel is not
        // touched here; EnableOnion switches that.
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
        // The onion panel is switched off and the index reset to 0. The later
        // EnableDifferenceAndOnion call frees the difference box and the onion buttons but does
        // not enable p_onion again.
        f_windowMIX->p_onion->setEnabled(false);
        f_windowMIX->lsb_ol1->setChecked(true);
        f_windowMIX->SetOnionIndex(0);
        f_windowMIX->setWindowTitle("Mix window - " + name + " (Background)");
        EnableDifferenceAndOnion();
        f_windowMIX->tb->setEnabled(true);
        // Only a value of exactly 255 is lowered, to 254; 200 stays 200. This comes before the
        // cb_ahm step, which may overwrite the value.
        if (f_windowMIX->se->value() == 255)
            f_windowMIX->se->setValue(254);
        // With cb_ahm checked, the value just kept or lowered is replaced: 128 when the difference
        // box is checked, otherwise the model's mix value. Unchecked, a start of 255 ends as 254.
        if (f_windowMIX->cb_ahm->isChecked())
            f_windowMIX->se->setValue(f_windowMIX->cb_difference->isChecked() ? 128 : model::display().MixValue());
    }
    void DrawMarkers(const Tmarkers& markers) override
    {
        if (!f_windowMIX)
            return;
        // The markers are drawn into fi_show itself, so they become part of the picture; update()
        // then queues the repaint that brings them to the screen.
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
    void AllowLiveMix(bool allowed) override
    {
        if (!f_windowMIX)
            return;
        // The box is unchecked before it is disabled, so it cannot stay checked where the user has
        // no way to clear it. Allowing it again does not restore the check; MixLive does that.
        if (!allowed)
            f_windowMIX->cb_live->setChecked(false);
        f_windowMIX->cb_live->setEnabled(allowed);
    }
    void MixLive() override
    {
        if (f_windowMIX)
            f_windowMIX->cb_live->setChecked(true);
    }
    void SwitchSource(bool live) override
    {
        ForwardTo(f_windowMIX, live ? &Tf_windowMIX::b_liveClick : &Tf_windowMIX::b_folderClick);
    }
    void SelectFolderSource() override { ForwardTo(f_windowMIX, &Tf_windowMIX::SelectFolderSource); }
    void ResetSourceButtons() override { ForwardTo(f_windowMIX, &Tf_windowMIX::ResetSourceButtons); }
    void UpdateSourceButtons() override { ForwardTo(f_windowMIX, &Tf_windowMIX::UpdateSourceButtons); }
    void ShowMode(int mode) override { ForwardTo(f_windowMIX, &Tf_windowMIX::SetModeIcons, mode); }
    void ShowFullMix() override
    {
        if (!f_windowMIX)
            return;
        f_windowMIX->cb_difference->setChecked(false);
        f_windowMIX->tb->setValue(255);
    }
    void PausePlaying() override { ForwardTo(f_windowMIX, &Tf_windowMIX::mi_pauseClick); }
    void BlankToLive() override
    {
        if (!f_windowMIX)
            return;
        // Blackens the last picture before going live, so an old frame does not stay in fi_show
        // until live pictures arrive. A null image has no pixels to fill and is skipped.
        if (!f_windowMIX->fi_show.isNull())
            f_windowMIX->fi_show.fill(Qt::black);
        f_windowMIX->update();
        f_windowMIX->mi_liveClick();
        f_windowMIX->update();
    }
    // Brings the controls to their state for an empty sequence; EnableDifferenceAndOnion,
    // EnableOnion, EnablePlaying and EnableMixing switch them on again.
    void ShowNoSequence() override
    {
        Tf_windowMIX* mix = f_windowMIX;
        if (!mix)
            return;
        mix->cb_difference->setEnabled(false);
        // The lookup is by id and gives null when the group has no button with id 0, so the
        // pointer is tested before use.
        if (QAbstractButton* first = mix->rg_onion->button(0))
            first->setChecked(true);
        for (QAbstractButton* button : mix->rg_onion->buttons())
            button->setEnabled(false);
        mix->lsb_ol1->setChecked(true);
        mix->p_onion->setEnabled(false);
        mix->ShowFrameListRange();
        mix->sl_play->setValue(0);
        mix->sl_play->setEnabled(false);
        mix->tb->setValue(mix->tb->maximum());
        mix->tb->setEnabled(false);
    }
    void ShowIdleCaption() override
    {
        if (f_windowMIX)
            f_windowMIX->setWindowTitle("Mix window");
    }
    void KeepMinimumWidth(int width) override
    {
        if (!f_windowMIX)
            return;
        f_windowMIX->setMinimumWidth(width);
        f_windowMIX->p_show->setMinimumWidth(width);
    }
};

class GainWindowLiveViewGain final : public project::LiveViewGain {
public:
    void ApplyAnaglyphMode() override { ForwardTo(f_evfgain, &Tf_evfgain::cb_AnaglOpChange); }
};

class CaptureWindowView final : public project::CaptureView {
public:
    void StopLive() override { ForwardTo(f_camera, &Tf_camera::StopVideoGraph); }
    void OpenDevice() override { ForwardTo(f_camera, &Tf_camera::OpenCaptureDevice); }
    std::optional<videodevices::Device> Device(int index) const override
    {
        // Valid indexes run from 0 to the size less one: with 2 devices, 0 and 1 give a device, -1
        // and 2 give nullopt. The size is cast to int so that both sides compare as signed.
        if (f_camera && index >= 0 && index < int(f_camera->Devices.size()))
            return f_camera->Devices[size_t(index)];
        return std::nullopt;
    }
    void ShowSourceControls(SourceControls controls) override
    {
        using Shown = Tf_camera::SourceControls;
        // The project's enum and the window's are separate types, so values are mapped by name.
        // Any value but Scanner and Folder becomes None, a newly added one included, until it gets
        // a branch here.
        const Shown shown = controls == SourceControls::Scanner  ? Shown::Scanner
                            : controls == SourceControls::Folder ? Shown::Folder
                                                                 : Shown::None;
        ForwardTo(f_camera, &Tf_camera::ShowSourceControls, shown);
    }
    void NameSource(const QString& source) override
    {
        if (f_camera)
            f_camera->setWindowTitle("Source: " + source);
    }
    void SetFrameFormat(int height) override { ForwardTo(f_camera, &Tf_camera::SetFrameFormat, height); }
    void PreviewScanner() override { ForwardTo(f_camera, &Tf_camera::GetTwainPreview); }
};

class PrefsWindowMarkerEditor final : public project::MarkerEditor {
public:
    std::optional<TMarker> Edit(const TMarker& marker) override
    {
        if (!f_MarkerPrefs)
            return std::nullopt;
        // The window keeps these fields between uses, so the mode and the marker are set anew
        // before each exec().
        f_MarkerPrefs->MarkerPrefsGridMode = false;
        f_MarkerPrefs->EditedMarker = marker;
        f_MarkerPrefs->exec();
        // Control comes back here only when the dialog is closed, and EditedMarker is then read
        // whatever exec() returned. So nullopt means that there was no window, not that the user
        // cancelled.
        return f_MarkerPrefs->EditedMarker;
    }
};

// A copy of one of the remote window's lists.
project::RemoteCameraControls::List ListOf(const QComboBox* list)
{
    // Needs a non-null list. The texts and data stay in step, so entry i of both describes the
    // same item; current is -1 when the box has nothing selected.
    project::RemoteCameraControls::List copy;
    for (int i = 0; i < list->count(); ++i) {
        copy.texts << list->itemText(i);
        copy.data << list->itemData(i);
    }
    copy.current = list->currentIndex();
    return copy;
}

class RemoteWindowCamera final : public project::RemoteCamera {
public:
    bool Present() const override { return f_camRemote; }
    int ListedCameras() const override { return f_camRemote ? f_camRemote->lb_canons->count() : 0; }
    project::RemoteCameraControls Controls() const override
    {
        project::RemoteCameraControls c;
        if (!f_camRemote)
            return c;
        c.mainQualityIcon = f_camRemote->li_imgQMain->property("icon");
        c.mainQualityText = f_camRemote->li_imgQMain->text();
        c.secondQualityIcon = f_camRemote->li_imgQSec->property("icon");
        c.imageQuality = ListOf(f_camRemote->IQComboBox);
        c.aperture = ListOf(f_camRemote->AvComboBox);
        c.shutterSpeed = ListOf(f_camRemote->TvComboBox);
        c.iso = ListOf(f_camRemote->ISOComboBox);
        c.whiteBalance = f_camRemote->lb_wb->text();
        return c;
    }
    void Choose(Property property, int index) override
    {
        if (!f_camRemote)
            return;
        using Change = void (Tf_camRemote::*)();
        // Pairs each property with its box and the handler for that box, so that the steps below
        // are written once. Iso leaves the switch and is served by the last return, which also
        // gives every path a result.
        const auto [list, change] = [property]() -> std::pair<QComboBox*, Change> {
            switch (property) {
            case Property::ImageQuality:
                return {f_camRemote->IQComboBox, &Tf_camRemote::IQComboBoxChange};
            case Property::Aperture:
                return {f_camRemote->AvComboBox, &Tf_camRemote::AvComboBoxChange};
            case Property::ShutterSpeed:
                return {f_camRemote->TvComboBox, &Tf_camRemote::TvComboBoxChange};
            case Property::Iso:
                break;
            }
            return {f_camRemote->ISOComboBox, &Tf_camRemote::ISOComboBoxChange};
        }();
        // An index past the end is dropped: with 5 entries, 5 is turned away and 4 is the last
        // accepted.
        if (index >= list->count())
            return;
        list->setCurrentIndex(index);
        (f_camRemote->*change)();
    }
    void StepWhiteBalance(bool up) override
    {
        ForwardTo(f_camRemote, up ? &Tf_camRemote::sb_wbTopClick : &Tf_camRemote::sb_wbBottomClick);
    }
    void Reconnect() override { ForwardTo(f_camRemote, &Tf_camRemote::b_resetClick); }
    void SelectCamera(int index) override { ForwardTo(f_camRemote, &Tf_camRemote::SelectCamera, index); }
    void RefreshProperties() override
    {
        if (!f_camRemote)
            return;
        // The highlight comes second so that it follows the refreshed properties.
        f_camRemote->RefreshCameraProperties();
        f_camRemote->HighlightAutoWB();
    }
    void StopLiveView() override { ForwardTo(f_camRemote, &Tf_camRemote::StopEVF); }
    void StartLiveView() override { ForwardTo(f_camRemote, &Tf_camRemote::StartEVF); }
    void Release() override { ForwardTo(f_camRemote, &Tf_camRemote::SpeedButton2Click); }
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

// The object is built on the first call and kept until the program ends, as in the accessors that
// follow, so the reference may be kept. It holds no window pointer, so windows may be created
// after it.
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

project::CaptureView& project::captureView()
{
    static CaptureWindowView served;
    return served;
}

project::LiveViewGain& project::liveViewGain()
{
    static GainWindowLiveViewGain served;
    return served;
}

project::RemoteCamera& project::remoteCamera()
{
    static RemoteWindowCamera served;
    return served;
}
