#include "playback/magnifier_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

Tf_zoom::Tf_zoom(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName("f_zoom");
    setWindowTitle("Zoom");
    setAttribute(Qt::WA_QuitOnClose, false);
    setMinimumSize(251, 150);

    rse_zoomf = new QSpinBox(this);
    rse_zoomf->setObjectName("rse_zoomf");
    rse_zoomf->setRange(1, 30);
    rse_zoomf->setValue(2);
    rse_zoomf->setToolTip("Zoom Factor");
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("Zoom X:", this));
    row->addWidget(rse_zoomf);
    row->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addLayout(row);
    connect(rse_zoomf, &QSpinBox::valueChanged, this, &Tf_zoom::rse_zoomfChange);
}

void Tf_zoom::FormResize() {}

// The enlarged picture comes with the magnifier itself.
void Tf_zoom::rse_zoomfChange() {}
