#pragma once

#include "core/evf_preset.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;

// The live-view gain window: brightness, contrast, saturation, gammas and the anaglyph preview. A
// caption bar of its own replaces the window's title bar.
class Tf_evfgain : public QWidget {
    Q_OBJECT
public:
    explicit Tf_evfgain(QWidget* parent = nullptr);
    // The anaglyph mode list changed: the mode takes effect.
    void cb_AnaglOpChange();
    // The value labels; the mix picture again unless a live picture streams.
    void UpdateLabels();
    // "EVF Gain" or "3D Anaglyph" clicked: the menu items follow, the RAM cache is emptied.
    void cb_gainClick();
    void rs_anaConvChange();
    void cb_swapLRClick();
    // A slider released: the RAM cache is emptied and the stored frame shown again.
    void rs_stChanged();
    // A double-click puts the slider back to its rest value.
    void ResetSlider(QSlider* slider);
    // Load / Save: a preset file through the open / save dialog.
    void b_LoadEVFGainClick();
    void b_saveEVFGainClick();
    // The controls as a preset and back (each control's own change handling runs).
    evfpreset::Preset Preset() const;
    void SetPreset(const evfpreset::Preset& preset);
    // Reads a preset file into the controls; false, with the controls unchanged, when it is none.
    bool LoadPreset(const QString& path);
    // Writes the controls into a preset file, keeping its other sections; false when it cannot be written.
    bool SavePreset(const QString& path, QString* error = nullptr);

    QCheckBox* cb_gain;    // "EVF Gain": the corrections on
    QSlider* rs_br;        // brightness -250..250
    QSlider* rs_cn;        // contrast -250..250
    QSlider* rs_st;        // saturation -255..255
    QSlider* rs_r;         // per-channel gain in per cent, 1..455
    QSlider* rs_g;
    QSlider* rs_b;
    QCheckBox* cb_lock;    // the three gammas move together
    QCheckBox* cb_3dAna;   // "3D Anaglyph"
    QComboBox* cb_AnaglOp; // "True", "Gray", "Color", "Half Color", "Optimized"
    QSlider* rs_anaConv;   // convergence -32..32
    QCheckBox* cb_swapLR;  // "Swap L / R"
    QLabel *l_br, *l_cn, *l_st, *l_r, *l_g, *l_b, *l_anaConv;
    QPushButton* b_LoadEVFGain;
    QPushButton* b_saveEVFGain;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ShowStoredAgain();
    void GammaMoved(QSlider* moved, int value);
    bool dragging_ = false;
};

namespace kvo_evf_gain {
// A gamma slider's value as its label shows it: "1.0" at 100.
QString GammaText(int value);
}  // namespace kvo_evf_gain
