#include "capture/nikon_window.h"

Tf_nikon::Tf_nikon(QWidget* parent) : QDialog(parent, Qt::Dialog)
{
    setObjectName("f_nikon");
    setAttribute(Qt::WA_QuitOnClose, false);
}
