#include "capture/frame_average_window.h"

Tf_averager::Tf_averager(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName("f_averager");
    setWindowTitle("Frame Average");
    setAttribute(Qt::WA_QuitOnClose, false);
}
