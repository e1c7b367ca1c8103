#include "playback/waveform_window.h"

#include <QHBoxLayout>
#include <QRadioButton>

Tf_waveForm::Tf_waveForm(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName("f_waveForm");
    setWindowTitle("Zoetrix - WaveForm Monitor");
    setAttribute(Qt::WA_QuitOnClose, false);

    auto radio = [this](const char* name, const char* caption) {
        auto* button = new QRadioButton(caption, this);
        button->setObjectName(name);
        return button;
    };
    rb_yw = radio("rb_yw", "Y Waveform");
    rb_rgb = radio("rb_rgb", "RGB Parade");
    rb_vs = radio("rb_vs", "Vectorscope");
    rb_yw->setChecked(true);
    auto* row = new QHBoxLayout(this);
    row->addWidget(rb_yw);
    row->addWidget(rb_rgb);
    row->addWidget(rb_vs);
}
