#include "playback/chroma_key_window.h"

Tf_keyer::Tf_keyer(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName("f_keyer");
    setWindowTitle("Zoetrix Chroma Key");
    setAttribute(Qt::WA_QuitOnClose, false);
}
