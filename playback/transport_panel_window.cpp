#include "playback/transport_panel_window.h"

#include <QPushButton>

Tf_simplePanel::Tf_simplePanel(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName("f_simplePanel");
    setWindowTitle("Zoetrix Transport Panel");
    setAttribute(Qt::WA_QuitOnClose, false);
    lsb_VFToggle = new QPushButton(this);
    lsb_VFToggle->setObjectName("lsb_VFToggle");
    lsb_VFToggle->setCheckable(true);
}

void Tf_simplePanel::SetSliderRange() {}
