#include "project/name_window.h"

Tf_New::Tf_New(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName("f_New");
    setAttribute(Qt::WA_QuitOnClose, false);
}
