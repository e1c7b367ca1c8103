/*
 * Sets up a fixed-size, stay-on-top window that does not keep the application running by itself.
 */
#include "core/grabber_info_window.h"

Tf_info::Tf_info(QWidget* parent) : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName("f_info");
    setWindowTitle("Grabber Info");
    setAttribute(Qt::WA_QuitOnClose, false);
    setFixedSize(270, 135);
}
