#include "playback/waveform_window.h"

Tf_waveForm::Tf_waveForm(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName("f_waveForm");
    setWindowTitle("Zoetrix - WaveForm Monitor");
    setAttribute(Qt::WA_QuitOnClose, false);
}
