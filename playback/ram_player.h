#pragma once

#include <QWidget>

// The RAM player control: plays the frames of its memory cache on a timer.
class TRAMPlayer : public QWidget {
public:
    using QWidget::QWidget;

    bool Playing = false;  // the play timer runs
};
