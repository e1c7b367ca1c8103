#pragma once


#include "playback/playback_windows.h"
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class TCaptionBar;

// The instant playback settings: length, rate and resolution of the mix window's playback.
class Tf_dpSets : public QDialog {
    Q_OBJECT
public:
    explicit Tf_dpSets(QWidget* parent = nullptr);
    // The playback windows made so far, given by app/.
    void SetWindows(const PlaybackWindows& windows) { windows_ = windows; }

    TCaptionBar* p_caption;  // moves and closes the window, which has no title bar of its own
    QSpinBox* rse_last;
    QSpinBox* rse_drate;
    QComboBox* cb_quality;
    QSpinBox* rse_qcus;
    QCheckBox* cb_live;
    QSpinBox* rse_livetime;
    QCheckBox* cb_contGrab;
    QCheckBox* cb_smooth;
    QCheckBox* cb_loop;  // hidden, checked
    QPushButton* b_freeRam;
    QPushButton* b_ok;
    QPushButton* b_cancel;
    QLabel* l_free;
    QLabel* l_toload;
    int ShownQualityIndex = 0;  // the resolution shown when the dialog opened

    // Loads the settings into the controls; also run without showing the dialog.
    void FormShow();
    void cb_qualityChange();
    void b_okClick();
    void b_freeRamClick();

protected:
    void showEvent(QShowEvent* event) override;
private:
    PlaybackWindows windows_;
};

// The cache divisor of a resolution choice: Full 1, Half 2, Quarter 4, Custom the custom value.
int QualityDivisor(int index, int custom);
