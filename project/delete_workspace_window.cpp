#include "project/delete_workspace_window.h"

Tf_delWS::Tf_delWS(QWidget* parent) : QDialog(parent, Qt::Dialog)
{
    setObjectName("f_delWS");
    setWindowTitle("Delete Workspace");
    setAttribute(Qt::WA_QuitOnClose, false);
}
