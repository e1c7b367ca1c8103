#include "playback/aux_monitor_window.h"

Tf_auxMonitor::Tf_auxMonitor(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName("f_auxMonitor");
    setWindowTitle("Aux Monitor");
    setAttribute(Qt::WA_QuitOnClose, false);
}

void Tf_auxMonitor::FormResize() {}
