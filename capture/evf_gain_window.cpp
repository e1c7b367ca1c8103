#include "capture/evf_gain_window.h"

Tf_evfgain::Tf_evfgain(QWidget* parent) : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint)
{
    setObjectName("f_evfgain");
    setWindowTitle("Zoetrix EVF Gain Control");
    setAttribute(Qt::WA_QuitOnClose, false);
}

void Tf_evfgain::cb_AnaglOpChange() {}
