#include "capture/nikon_window.h"

#include <QTimer>

Tf_nikon::Tf_nikon(QWidget* parent) : QDialog(parent, Qt::Dialog)
{
    setObjectName("f_nikon");
    setAttribute(Qt::WA_QuitOnClose, false);
    t_getlv = new QTimer(this);
    t_getlv->setObjectName("t_getlv");
    t_getlv->setInterval(100);
}

void Tf_nikon::LiveViewOn() {}
void Tf_nikon::LiveViewOff() {}
void Tf_nikon::SetLiveViewZoom(bool) {}
void Tf_nikon::SetAFFrame(int, int) {}
