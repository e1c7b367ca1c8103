#include "project/frame_files_window.h"

Tf_SeqEdit::Tf_SeqEdit(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName("f_SeqEdit");
    setAttribute(Qt::WA_QuitOnClose, false);
}
