#include "capture/time_lapse_window.h"

Tf_timeLapse::Tf_timeLapse(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName("f_timeLapse");
    setWindowTitle("Time Lapse");
    setAttribute(Qt::WA_QuitOnClose, false);
}

// The schedule and its lamp come with the time lapse.
void Tf_timeLapse::b_tlStopClick() {}
void Tf_timeLapse::SetStatusLamp(int) {}
