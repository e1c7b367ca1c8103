/*
 * Gives the export code what it needs from the capture and timeline windows: the current source,
 * sheet names, sound track, live view gain and exposure folder. Queries fall back to a default
 * when their window is missing, and releasing the RAM player is passed on to the capture monitor.
 */
#include "export/export_host.h"

#include "app/forms.h"
#include "capture/capture_window.h"
#include "capture/evf_gain_window.h"
#include "capture/monitor.h"
#include "core/list_view.h"
#include "model/options.h"
#include "timeline/audio_track_window.h"
#include "timeline/xseq_window.h"

#include <QCheckBox>

namespace {

class MainWindowExportHost final : public ExportHost {
public:
    TCurrSeq CurrentSource() const override
    {
        TCurrSeq current;
        if (f_camera)
            f_camera->GetCurrentSource(false, current);
        return current;
    }

    QString CurrentBinName() const override { return f_xseq ? f_xseq->CurrentBinName : QString("Initial"); }
    QString CurrentVariantName() const override
    {
        return f_xseq ? f_xseq->CurrentVariantName : QString("Initial");
    }

    bool SoundTrackOpen() const override { return f_audioscope && f_audioscope->AudioStream; }

    std::optional<LiveViewGain> LiveViewCorrection() const override
    {
        // An empty optional means there is no gain window, which differs from a window whose gain
        // box is unchecked.
        if (!f_evfgain)
            return std::nullopt;
        return LiveViewGain{f_evfgain->cb_gain->isChecked(), f_evfgain->Preset()};
    }

    QString FirstExposureFolder() const override
    {
        const QList<side_files::ExposureRow> exposures = model::options().capture().lv_exposures;
        // The empty test must come first, since exposures[0] needs at least one row.
        return exposures.isEmpty() ? QString() : exposures[0].exposure;
    }

    void ReleaseRamPlayer() override
    {
        capture::monitor().ReleaseRamPlayer();
    }
};

}  // namespace

ExportHost& exportHost()
{
    static MainWindowExportHost host;
    return host;
}
