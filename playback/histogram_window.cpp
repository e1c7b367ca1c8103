#include "playback/histogram_window.h"

#include <QCheckBox>
#include <QHBoxLayout>

Tf_histogram::Tf_histogram(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName("f_histogram");
    setWindowTitle("Zoetrix - Histogram");
    setAttribute(Qt::WA_QuitOnClose, false);

    auto check = [this](const char* name, const char* caption) {
        auto* box = new QCheckBox(caption, this);
        box->setObjectName(name);
        box->setChecked(true);
        return box;
    };
    cb_r = check("cb_r", "R");
    cb_g = check("cb_g", "G");
    cb_b = check("cb_b", "B");
    auto* row = new QHBoxLayout(this);
    row->addWidget(cb_r);
    row->addWidget(cb_g);
    row->addWidget(cb_b);
}
