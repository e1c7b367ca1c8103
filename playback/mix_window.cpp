#include "playback/mix_window.h"

Tf_windowMIX::Tf_windowMIX(QWidget* parent) : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint)
{
    setObjectName("f_windowMIX");
    setWindowTitle("Mix window");
    setAttribute(Qt::WA_QuitOnClose, false);
}
