#pragma once


#include "playback/playback_windows.h"
#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;
class TCaptionBar;

// The chroma keyer: key colour, tolerance and key options of the render.
class Tf_keyer : public QWidget {
    Q_OBJECT
public:
    explicit Tf_keyer(QWidget* parent = nullptr);
    // The playback windows made so far, given by app/.
    void SetWindows(const PlaybackWindows& windows) { windows_ = windows; }

    TCaptionBar* p_caption;  // moves and closes the window, which has no title bar of its own
    QCheckBox* cb_keyer;   // "Chroma Key"
    QCheckBox* cb_invert;  // key colour and tolerance complemented
    QCheckBox* cb_black;   // keyed pixels black instead of the stored frame
    QSlider* rs_t;         // tolerance 0..250
    QSlider* rs_r;         // key colour 0..255 each
    QSlider* rs_g;
    QSlider* rs_b;
    QLabel* l_t;
    QLabel* l_r;
    QLabel* l_g;
    QLabel* l_b;
    QLabel* p_picker;      // the key colour's swatch
    QPushButton* b_picker;  // "Pick": the next click on the main monitor picks the key colour

    // Labels and swatch follow the sliders; the picture is rendered again.
    void UpdateKeyer();
    void cb_keyerClick();
    void b_pickerClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
private:
    PlaybackWindows windows_;
};
