/*
 * Passes the timeline's requests to the program's windows through the TimelineHost interface. The
 * windows are reached through global pointers such as Form1, f_windowMIX and f_io, which are read
 * afresh on each call, so the host keeps no state of its own. Queries that test a pointer here
 * answer false, or -1 for the sequence index, while the window is absent. timelineHost() gives
 * callers the one shared host.
 */
#include "model/sequences.h"
#include "timeline/timeline_host.h"

#include "app/blank_window.h"
#include "app/forms.h"
#include "app/main_window.h"
#include "model/program_state.h"
#include "playback/instant_playback_window.h"
#include "playback/mix_window.h"
#include "playback/ram_player.h"
#include "playback/ram_player_window.h"
#include "project/persistence_window.h"
#include "project/progress_window.h"
#include "project/project_window.h"
#include "project/widget_dialogs.h"
#include "timeline/markers.h"

#include <QLabel>

namespace {

class MainWindowTimelineHost final : public TimelineHost {
public:
    bool Present() const override { return Form1 != nullptr; }
    void DetachMenuShortcuts() override { ForwardToForm1(&TForm1::DetachMenuShortcuts); }
    void ApplyMenuShortcuts() override { ForwardToForm1(&TForm1::ApplyMenuShortcuts); }
    void t_Grabber2Timer() override { ForwardToForm1(&TForm1::t_Grabber2Timer); }
    void RefreshFrameList(bool setCurrent) override { ForwardToForm1(&TForm1::RefreshFrameList, setCurrent); }
    void ShowLastFrameOrBlank() override { ForwardToForm1(&TForm1::ShowLastFrameOrBlank); }
    // A blank window that exists but is hidden counts as not shown.
    bool BlankShown() const override { return f_blank && f_blank->isVisible(); }

    // The mix window
    bool MixPresent() const override { return f_windowMIX != nullptr; }
    // Asks the mix window's own player, whereas RamPlaying() asks the one CurrentRamPlayer picks,
    // so the two answers can differ.
    bool MixRamPlaying() const override { return f_windowMIX && f_windowMIX->RAM && f_windowMIX->RAM->Playing; }
    bool TimelineChanged() const override { return f_windowMIX && f_windowMIX->TimelineChanged; }
    void SetTimelineChanged(bool changed) override
    {
        // The flag lives in the mix window. Without that window the change is dropped, and
        // TimelineChanged() goes on answering false even after a call with true.
        if (f_windowMIX)
            f_windowMIX->TimelineChanged = changed;
    }
    void ShowStoredFrame() override { ForwardTo(f_windowMIX, &Tf_windowMIX::ShowStoredFrame); }
    void mi_liveClick() override { ForwardTo(f_windowMIX, &Tf_windowMIX::mi_liveClick); }
    void mi_pauseClick() override { ForwardTo(f_windowMIX, &Tf_windowMIX::mi_pauseClick); }
    void mi_playLoopClick() override { ForwardTo(f_windowMIX, &Tf_windowMIX::mi_playLoopClick); }
    void rg_onionClick() override { ForwardTo(f_windowMIX, &Tf_windowMIX::rg_onionClick); }
    void DrawMarkersOnMix() override
    {
        // Markers() may be null as well as the window; either way there is nothing to draw.
        if (!f_windowMIX || !model::sequences().Markers())
            return;
        // The markers go onto fi_show first, because update() only queues a repaint, which then
        // finds them drawn.
        model::sequences().Markers()->DrawAll(f_windowMIX->fi_show);
        f_windowMIX->update();
    }
    void RepaintMix() override
    {
        if (f_windowMIX)
            f_windowMIX->update();
    }

    // The RAM player in use
    bool RamPlaying() const override
    {
        // CurrentRamPlayer can return null, which reads as not playing here and as not looping in
        // RamLoop().
        const TRAMPlayer* player = CurrentRamPlayer(f_windowMIX);
        return player && player->Playing;
    }
    bool RamLoop() const override
    {
        const TRAMPlayer* player = CurrentRamPlayer(f_windowMIX);
        return player && player->Loop;
    }
    void StopRamPlayer() override { ForwardTo(CurrentRamPlayer(f_windowMIX), &TRAMPlayer::Stop); }
    void InvalidateRamCache() override { ForwardTo(CurrentRamPlayer(f_windowMIX), &TRAMPlayer::InvalidateCache); }

    // The instant playback settings
    void b_freeRamClick() override { ForwardTo(f_dpSets, &Tf_dpSets::b_freeRamClick); }

    // The project window
    int ActiveSequenceIndex() const override { return f_project ? f_project->ActiveSequenceIndex() : -1; }

    // The persistence window
    void OpenAudioscope(const QString& path) override { ForwardTo(f_io, &Tf_io::OpenAudioscope, path); }
    void UpdateSequenceLine(const TSequence& sequence, const QString& firstFileName) override
    {
        ForwardTo(f_io, &Tf_io::UpdateSequenceLine, sequence, firstFileName);
    }
    // The result tells only whether the persistence window was there to take the marker, not what
    // it did with it.
    bool AddMarker(const TMarker& marker) override
    {
        if (!f_io)
            return false;
        f_io->AddMarker(marker);
        return true;
    }
    void StoreMarkers() override { ForwardTo(f_io, &Tf_io::StoreMarkers); }

    // The progress window
    std::unique_ptr<userio::UserDialogs> ProgramDialogs() override
    {
        // Each call makes a new object, which the caller owns.
        return std::make_unique<WidgetDialogs>(f_openPrj);
    }
    void SetProgressInfo(const QString& text) override
    {
        if (f_openPrj)
            f_openPrj->l_info->setText(text);
    }
};

}  // namespace

TimelineHost& timelineHost()
{
    // Built on the first call and kept until the program exits, so the returned reference may be
    // stored.
    static MainWindowTimelineHost host;
    return host;
}
