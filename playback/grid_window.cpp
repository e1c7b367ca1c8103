#include "playback/grid_window.h"

Tf_grid::Tf_grid(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName("f_grid");
    setWindowTitle("Grid Properties");
    setAttribute(Qt::WA_QuitOnClose, false);
}
