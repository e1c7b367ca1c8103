#include "playback/onion_settings_window.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>

Tf_onionSets::Tf_onionSets(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName("f_onionSets");
    setWindowTitle("Onion Skin Blend Settings");
    setAttribute(Qt::WA_QuitOnClose, false);

    cb_osModes = new QComboBox(this);
    cb_osModes->setObjectName("cb_osModes");
    cb_osModes->addItems({"Normal", "Lighten", "Darken", "Overlay", "Soft Light", "Additive", "Subtractive"});
    rx_osOpacity = new QSlider(Qt::Horizontal, this);
    rx_osOpacity->setObjectName("rx_osOpacity");
    rx_osOpacity->setRange(0, 100);
    rx_osOpacity->setValue(50);
    l_opacity = new QLabel("50 %", this);
    l_opacity->setObjectName("l_opacity");
    rse_onionCL = new QSpinBox(this);
    rse_onionCL->setObjectName("rse_onionCL");
    rse_onionCL->setRange(6, 99);
    rse_onionCL->setValue(10);

    auto* form = new QFormLayout(this);
    form->addRow("Mode:", cb_osModes);
    form->addRow("Opacity:", rx_osOpacity);
    form->addRow("", l_opacity);
    form->addRow("Levels:", rse_onionCL);
}
