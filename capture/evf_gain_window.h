#pragma once

#include <QWidget>

class QCheckBox;
class QSlider;

// The live-view gain window: brightness, contrast, saturation, gammas and the anaglyph preview. A
// caption bar of its own replaces the window's title bar.
class Tf_evfgain : public QWidget {
    Q_OBJECT
public:
    explicit Tf_evfgain(QWidget* parent = nullptr);
    // The anaglyph mode list changed: the mode takes effect.
    void cb_AnaglOpChange();

    QCheckBox* cb_gain;    // "EVF Gain": the corrections on
    QSlider* rs_br;        // brightness -250..250
    QSlider* rs_cn;        // contrast -250..250
    QSlider* rs_st;        // saturation -255..255
    QSlider* rs_r;         // per-channel gain in per cent, 1..455
    QSlider* rs_g;
    QSlider* rs_b;
    QCheckBox* cb_3dAna;   // "3D Anaglyph"
    QSlider* rs_anaConv;   // convergence -32..32
    QCheckBox* cb_swapLR;  // "Swap L / R"
};
