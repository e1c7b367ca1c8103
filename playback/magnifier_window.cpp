#include "playback/magnifier_window.h"

Tf_zoom::Tf_zoom(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName("f_zoom");
    setWindowTitle("Zoom");
    setAttribute(Qt::WA_QuitOnClose, false);
    setMinimumSize(251, 150);
}

void Tf_zoom::FormResize() {}
