#include "project/project_chooser_window.h"

Tf_gate::Tf_gate(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName("f_gate");
    setWindowTitle("Welcome to Zoetrix!");
    setAttribute(Qt::WA_QuitOnClose, false);
}
