#include "capture/time_lapse_window.h"

Tf_timeLapse::Tf_timeLapse(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName("f_timeLapse");
    setWindowTitle("Time Lapse");
    setAttribute(Qt::WA_QuitOnClose, false);
}
