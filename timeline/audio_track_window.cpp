#include "timeline/audio_track_window.h"

#include <QDoubleSpinBox>
#include <QSpinBox>

#include <climits>

bool AudioOpened = false;

Tf_audioscope::Tf_audioscope(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName("f_audioscope");
    setWindowTitle("Audioscope");
    setAttribute(Qt::WA_QuitOnClose, false);
    rse_async = new QSpinBox(this);
    rse_async->setObjectName("rse_async");
    rse_async->setRange(INT_MIN, INT_MAX);
    rse_scrub = new QSpinBox(this);
    rse_scrub->setObjectName("rse_scrub");
    rse_scrub->setRange(INT_MIN, INT_MAX);
    rse_grab = new QDoubleSpinBox(this);
    rse_grab->setObjectName("rse_grab");
    rse_grab->setRange(-1e9, 1e9);
}

void Tf_audioscope::SeekToFrame(int) {}

void Tf_audioscope::PlayFrame(int) {}

void Tf_audioscope::PauseButtonClick() {}

void Tf_audioscope::FormResize() {}

void Tf_audioscope::FileCloseClick() {}
