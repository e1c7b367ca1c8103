#pragma once

namespace project {

// What reading a project asks of the live-view gain window: the anaglyph mode just read takes effect.
// app/ serves it; without the window it does nothing.
class LiveViewGain {
public:
    virtual ~LiveViewGain() = default;

    virtual void ApplyAnaglyphMode() = 0;
};

// The program's live-view gain window.
LiveViewGain& liveViewGain();

}  // namespace project
