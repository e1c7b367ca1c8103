#include "project/new_sequence_window.h"

Tf_Sequence::Tf_Sequence(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName("f_Sequence");
    setWindowTitle("Create new sequence");
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(432, 209);
}
