#include "project/new_sequence_window.h"

#include <QLineEdit>

Tf_Sequence::Tf_Sequence(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName("f_Sequence");
    setWindowTitle("Create new sequence");
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(432, 209);
    e_sequencename = new QLineEdit(this);
    e_sequencename->setObjectName("e_sequencename");
    e_sequencename->setMaxLength(32);
}
