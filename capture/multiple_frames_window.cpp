#include "capture/multiple_frames_window.h"

Tf_MultiGrab::Tf_MultiGrab(QWidget* parent) : QDialog(parent, Qt::Dialog)
{
    setObjectName("f_MultiGrab");
    setWindowTitle("Multiple Frames");
    setAttribute(Qt::WA_QuitOnClose, false);
}
