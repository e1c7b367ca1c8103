#include "playback/onion_settings_window.h"

Tf_onionSets::Tf_onionSets(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName("f_onionSets");
    setWindowTitle("Onion Skin Blend Settings");
    setAttribute(Qt::WA_QuitOnClose, false);
}
