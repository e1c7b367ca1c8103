#include "playback/transport_panel_window.h"

Tf_simplePanel::Tf_simplePanel(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName("f_simplePanel");
    setWindowTitle("Zoetrix Transport Panel");
    setAttribute(Qt::WA_QuitOnClose, false);
}
