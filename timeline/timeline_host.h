#pragma once

// What the timeline windows ask of the main window. app/ serves it; without a main window the routines do
// nothing, Present() and BlankShown() are false.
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
};

TimelineHost& timelineHost();
