#include "playback/rotoscope_window.h"

Tf_rotoWindow::Tf_rotoWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName("f_rotoWindow");
    setWindowTitle("Rotoscope");
    setAttribute(Qt::WA_QuitOnClose, false);
}
