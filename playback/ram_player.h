#pragma once

#include <QWidget>

// The RAM player control: plays the frames of its memory cache on a timer.
class TRAMPlayer : public QWidget {
public:
    using QWidget::QWidget;

    bool Playing = false;  // the play timer runs
    bool Loop = false;     // the playback starts again at its end

    // Stopping the playback and clearing the frame cache come with the player's timer and cache.
    void Stop() {}
    void Clear() {}
    // Marks the frame cache for reloading before the next playback.
    void InvalidateCache() {}
};
