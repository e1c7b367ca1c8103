#include "playback/field_filter_window.h"

Tf_filter::Tf_filter(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName("f_filter");
    setWindowTitle("Filter");
    setAttribute(Qt::WA_QuitOnClose, false);
}
