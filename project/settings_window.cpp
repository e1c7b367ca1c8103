#include "project/settings_window.h"

Tf_properties::Tf_properties(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName("f_properties");
    setWindowTitle("Settings");
    setAttribute(Qt::WA_QuitOnClose, false);
}
