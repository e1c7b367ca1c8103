/*
 * Sets up an otherwise empty main window: its object name, title, dark grey background and
 * starting size.
 */
#include "core/main_window.h"

#include <QPalette>

TForm1::TForm1(QWidget* parent) : QMainWindow(parent)
{
    setObjectName("Form1");
    setWindowTitle("Zoetrix");
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(102, 102, 102));
    setPalette(pal);
    setAutoFillBackground(true);
    resize(790, 514);
}
