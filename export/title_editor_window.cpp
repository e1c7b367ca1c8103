#include "export/title_editor_window.h"

Tf_titler::Tf_titler(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setObjectName("f_titler");
    setWindowTitle("Zoetrix - Leading Title Editor ");
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowState(Qt::WindowMaximized);
}

void Tf_titler::LoadLastTemplate() {}

void Tf_titler::SetMacroValues(const TTitler&) {}

void Tf_titler::ApplyAspect() {}
