#include "capture/camera_select_window.h"

TForm_CamSelect::TForm_CamSelect(QWidget* parent) : QDialog(parent, Qt::Dialog)
{
    setObjectName("Form_CamSelect");
    setWindowTitle("Communication Settings");
    setAttribute(Qt::WA_QuitOnClose, false);
}
