#pragma once

#include "core/records.h"
#include "core/user_dialogs.h"

#include <QString>
#include <memory>

// What the timeline windows ask of the main window and of the windows above them. app/ serves it; without
// the window asked the routines do nothing, Present() and BlankShown() are false.
class TimelineHost {
public:
    virtual ~TimelineHost() = default;
    virtual bool Present() const = 0;  // the main window exists
    // The main menu's keys off while a text field takes typed letters, and on again.
    virtual void DetachMenuShortcuts() = 0;
    virtual void ApplyMenuShortcuts() = 0;
    virtual void t_Grabber2Timer() = 0;  // draws the main picture again
    virtual void RefreshFrameList(bool setCurrent) = 0;
    virtual void ShowLastFrameOrBlank() = 0;
    virtual void SwitchtoXSequencerEditModeClick() = 0;
    virtual bool BlankShown() const = 0;  // the blank window covers the screen

    // The mix window; false without it.
    virtual bool MixPresent() const = 0;
    virtual bool MixRamPlaying() const = 0;  // the mix window's own RAM player plays
    virtual bool TimelineChanged() const = 0;  // the frame list changed since the last playback
    virtual void SetTimelineChanged(bool changed) = 0;
    virtual void ShowStoredFrame() = 0;
    virtual void mi_liveClick() = 0;
    virtual void mi_pauseClick() = 0;
    virtual void mi_playLoopClick() = 0;
    virtual void rg_onionClick() = 0;
    virtual void DrawMarkersOnMix() = 0;  // the markers drawn on the mix picture, shown
    virtual void RepaintMix() = 0;

    // The RAM player in use (the mix window's unless another is active); false without one.
    virtual bool RamPlaying() const = 0;
    virtual bool RamLoop() const = 0;
    virtual void StopRamPlayer() = 0;
    virtual void InvalidateRamCache() = 0;

    // The instant playback settings
    virtual void b_freeRamClick() = 0;

    // The project window; -1 without it.
    virtual int ActiveSequenceIndex() const = 0;

    // The persistence window; AddMarker is false without it.
    virtual void OpenAudioscope(const QString& path) = 0;
    virtual void UpdateSequenceLine(const TSequence& sequence, const QString& firstFileName) = 0;
    virtual bool AddMarker(const TMarker& marker) = 0;
    virtual void StoreMarkers() = 0;

    // The progress window: the program's boxes with its progress, and its line under the bar.
    virtual std::unique_ptr<userio::UserDialogs> ProgramDialogs() = 0;
    virtual void SetProgressInfo(const QString& text) = 0;
};

TimelineHost& timelineHost();
