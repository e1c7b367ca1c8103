#pragma once


#include "playback/playback_windows.h"
#include <QWidget>

class QComboBox;
class QLabel;
class QSlider;
class QSpinBox;
class TCaptionBar;

// The onion-skin settings: blend mode, opacity and custom level of the onion skin.
class Tf_onionSets : public QWidget {
    Q_OBJECT
public:
    explicit Tf_onionSets(QWidget* parent = nullptr);
    // The playback windows made so far, given by app/.
    void SetWindows(const PlaybackWindows& windows) { windows_ = windows; }

    TCaptionBar* p_caption;  // moves and closes the window, which has no title bar of its own
    QComboBox* cb_osModes;  // blend mode, in the order of mixpicture::BlendMode
    QSlider* rx_osOpacity;  // 0..100 per cent
    QLabel* l_opacity;
    QSpinBox* rse_onionCL;  // the custom level, 6..99

    // The opacity or the mode changed: labels, the mix window's slider and the stored layers follow.
    void rx_osOpacityChange();
    void rx_osOpacityMouseUp();
    void rse_onionCLChange();
    // The main menu's shortcuts are off while the level is typed.
    void rse_onionCLEnter();
    void rse_onionCLExit();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
private:
    PlaybackWindows windows_;
};
