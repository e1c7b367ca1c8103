#pragma once

#include <QSpinBox>

// A named spin box with its range and value, as the windows build their number fields.
inline QSpinBox* Spin(QWidget* parent, const char* name, int low, int high, int value = 0)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(name);
    spin->setRange(low, high);
    spin->setValue(value);
    return spin;
}
