#include "project/project_window.h"

Tf_project::Tf_project(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName("f_project");
    setAttribute(Qt::WA_QuitOnClose, false);
    setMinimumSize(280, 150);
}

void Tf_project::UpdatePopupMenus() {}
