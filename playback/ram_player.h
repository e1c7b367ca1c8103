#pragma once

#include <QWidget>

// The RAM player control: plays the frames of its memory cache on a timer.
class TRAMPlayer : public QWidget {
public:
    using QWidget::QWidget;

    bool Playing = false;  // the play timer runs

    // Stopping the playback and clearing the frame cache come with the player's timer and cache.
    void Stop() {}
    void Clear() {}
};
