#include "timeline/lipsync_window.h"

Tf_xsheet::Tf_xsheet(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName("f_xsheet");
    setWindowTitle("Zoetrix Lipsync Module");
    setAttribute(Qt::WA_QuitOnClose, false);
}
