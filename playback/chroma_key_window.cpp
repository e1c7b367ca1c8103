#include "playback/chroma_key_window.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QSlider>

Tf_keyer::Tf_keyer(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName("f_keyer");
    setWindowTitle("Zoetrix Chroma Key");
    setAttribute(Qt::WA_QuitOnClose, false);

    auto check = [this](const char* name, const char* caption, const char* hint) {
        auto* box = new QCheckBox(caption, this);
        box->setObjectName(name);
        box->setToolTip(hint);
        return box;
    };
    cb_keyer = check("cb_keyer", "Chroma Key", "");
    cb_invert = check("cb_invert", "Invert RGB", "Invert RGB Values");
    cb_black = check("cb_black", "Black Back", "Black Backround instead sequence image");
    auto slider = [this](const char* name, int maximum, int value) {
        auto* s = new QSlider(Qt::Horizontal, this);
        s->setObjectName(name);
        s->setRange(0, maximum);
        s->setValue(value);
        return s;
    };
    rs_t = slider("rs_t", 250, 50);
    rs_r = slider("rs_r", 255, 0);
    rs_g = slider("rs_g", 255, 0);
    rs_b = slider("rs_b", 255, 0);

    auto* form = new QFormLayout(this);
    form->addRow(cb_keyer);
    form->addRow(cb_invert);
    form->addRow(cb_black);
    form->addRow("Tolerance:", rs_t);
    form->addRow("R:", rs_r);
    form->addRow("G:", rs_g);
    form->addRow("B:", rs_b);
}
