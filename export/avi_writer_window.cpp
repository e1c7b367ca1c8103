#include "export/avi_writer_window.h"

Tf_AVIWrite::Tf_AVIWrite(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName("f_AVIWrite");
    setWindowTitle("Save sequence as AVI");
    setAttribute(Qt::WA_QuitOnClose, false);
}
