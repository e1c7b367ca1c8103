#pragma once

#include <QWidget>

// The time-lapse window: schedules automatic grabs and shows the state of a running lapse.
class Tf_timeLapse : public QWidget {
    Q_OBJECT
public:
    explicit Tf_timeLapse(QWidget* parent = nullptr);

    // Stops a running time lapse.
    void b_tlStopClick();
    // The status lamp: 1 "Ready" and the other states of TimeLapseState.
    void SetStatusLamp(int State);
};
