#include "capture/evf_gain_window.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QSlider>

Tf_evfgain::Tf_evfgain(QWidget* parent) : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint)
{
    setObjectName("f_evfgain");
    setWindowTitle("Zoetrix EVF Gain Control");
    setAttribute(Qt::WA_QuitOnClose, false);

    auto slider = [this](const char* name, int minimum, int maximum, int value) {
        auto* s = new QSlider(Qt::Horizontal, this);
        s->setObjectName(name);
        s->setRange(minimum, maximum);
        s->setValue(value);
        return s;
    };
    auto check = [this](const char* name, const char* caption, const char* hint) {
        auto* box = new QCheckBox(caption, this);
        box->setObjectName(name);
        box->setToolTip(hint);
        return box;
    };
    cb_gain = check("cb_gain", "EVF Gain", "");
    rs_br = slider("rs_br", -250, 250, 0);
    rs_cn = slider("rs_cn", -250, 250, 0);
    rs_st = slider("rs_st", -255, 255, 255);
    rs_r = slider("rs_r", 1, 455, 100);
    rs_g = slider("rs_g", 1, 455, 100);
    rs_b = slider("rs_b", 1, 455, 100);
    cb_3dAna = check("cb_3dAna", "3D Anaglyph",
                     "3D Anaglyph preview toggle.\r\n3D RAM Playback for Folder source only.");
    rs_anaConv = slider("rs_anaConv", -32, 32, 0);
    cb_swapLR = check("cb_swapLR", "Swap L / R", "Swap Left / Right eye");

    auto* form = new QFormLayout(this);
    form->addRow(cb_gain);
    form->addRow("Brightness:", rs_br);
    form->addRow("Contrast:", rs_cn);
    form->addRow("Saturation:", rs_st);
    form->addRow("R Gamma:", rs_r);
    form->addRow("G Gamma:", rs_g);
    form->addRow("B Gamma:", rs_b);
    form->addRow(cb_3dAna);
    form->addRow("Convergence:", rs_anaConv);
    form->addRow(cb_swapLR);
}

void Tf_evfgain::cb_AnaglOpChange() {}
