#include "project/set_size_window.h"

Tf_foldSet::Tf_foldSet(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName("f_foldSet");
    setWindowTitle("Set Size Manually");
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(418, 213);
}
