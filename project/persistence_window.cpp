#include "project/persistence_window.h"

Tf_io::Tf_io(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName("f_io");
    setAttribute(Qt::WA_QuitOnClose, false);
}
