#include "playback/rotoscope_window.h"

Tf_rotoWindow::Tf_rotoWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName("f_rotoWindow");
    setWindowTitle("Rotoscope");
    setAttribute(Qt::WA_QuitOnClose, false);
}

// Clips are opened once the reference window plays them.
bool Tf_rotoWindow::LoadVideo() { return false; }
void Tf_rotoWindow::ShowFrameAt(int) {}
void Tf_rotoWindow::ClearReference() {}
