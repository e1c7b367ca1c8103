#include "project/import_size_window.h"

Tf_resizer::Tf_resizer(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName("f_resizer");
    setWindowTitle("Different image size");
    setAttribute(Qt::WA_QuitOnClose, false);
}
