#include "playback/grid_window.h"

#include <QCheckBox>
#include <QVBoxLayout>

Tf_grid::Tf_grid(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName("f_grid");
    setWindowTitle("Grid Properties");
    setAttribute(Qt::WA_QuitOnClose, false);

    cb_lock = new QCheckBox("Equal", this);
    cb_lock->setObjectName("cb_lock");
    cb_lock->setChecked(true);
    auto* column = new QVBoxLayout(this);
    column->addWidget(cb_lock);
}
