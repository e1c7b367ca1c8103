#include "timeline/audio_track_window.h"

Tf_audioscope::Tf_audioscope(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName("f_audioscope");
    setWindowTitle("Audioscope");
    setAttribute(Qt::WA_QuitOnClose, false);
}

void Tf_audioscope::FormResize() {}

void Tf_audioscope::FileCloseClick() {}
