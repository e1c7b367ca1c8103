#include "export/export_window.h"

Tf_expFrames::Tf_expFrames(QWidget* parent) : QDialog(parent, Qt::Dialog)
{
    setObjectName("f_expFrames");
    setWindowTitle("X-Sequence Exporter");
    setAttribute(Qt::WA_QuitOnClose, false);
}
