#include "project/container_window.h"

Tf_container::Tf_container(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName("f_container");
    setWindowTitle("Project Container");
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(678, 354);
}
