#include "project/storage_window.h"

Tf_Storage::Tf_Storage(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName("f_Storage");
    setAttribute(Qt::WA_QuitOnClose, false);
}
