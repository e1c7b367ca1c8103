#include "project/settings_window.h"

Tf_properties::Tf_properties(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName("f_properties");
    setWindowTitle("Settings");
    setAttribute(Qt::WA_QuitOnClose, false);
}

void Tf_properties::SelectSetupMode(int) {}

void Tf_properties::rb_twainClick() {}

void Tf_properties::rb_folderClick() {}

void Tf_properties::Button1Click() {}

void Tf_properties::AssignSound(int, const QString&) {}

void Tf_properties::FillShortcutLists(int) {}
