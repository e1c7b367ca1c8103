#include "playback/histogram_window.h"

Tf_histogram::Tf_histogram(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName("f_histogram");
    setWindowTitle("Zoetrix - Histogram");
    setAttribute(Qt::WA_QuitOnClose, false);
}
