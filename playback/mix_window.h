#pragma once

#include <QImage>
#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QSlider;
class QSpinBox;

// The mix window: the main monitor with the mix, onion, source and transport controls. A caption
// bar of its own replaces the window's title bar.
class Tf_windowMIX : public QWidget {
    Q_OBJECT
public:
    explicit Tf_windowMIX(QWidget* parent = nullptr);

    QImage fi_show;             // the shown picture
    QCheckBox* cb_live;         // the live source is on
    QCheckBox* cb_difference;   // difference view
    QButtonGroup* rg_onion;     // onion mode; its first button is item 0
    QWidget* p_onion;           // the onion panel
    // The onion-level buttons 1 to 5 and the custom level.
    QAbstractButton* lsb_ol1;
    QAbstractButton* lsb_ol2;
    QAbstractButton* lsb_ol3;
    QAbstractButton* lsb_ol4;
    QAbstractButton* lsb_ol5;
    QAbstractButton* lsb_olC;
    QWidget* p_show;            // the picture panel
    QSlider* sl_play;           // the play slider over the frame list
    QSlider* tb;                // the mix slider

    // Lays the window out for its size.
    void FormResize();
    // Shows the frame's position in the frame list; picture is the frame shown, none when null.
    void UpdateFrameDisplay(const QImage* picture, int frame);
    // Makes the live source's picture the shown one.
    void mi_liveClick();
    void SelectLiveSource();
    void SelectFolderSource();
    // Source buttons: enabled again after the settings window, and their faces for the streams' states.
    void ResetSourceButtons();
    void UpdateSourceButtons();
    void SetModeIcons(int mode);
    // The source buttons show each stream's device state.
    // The panel over the picture that says the video device is lost.
    void ShowDeviceLost(bool Visible);
    // The toggle buttons follow the checks they stand for.
    void UpdateToggleButtons();
    void ShowStoredFrame();
    // The custom onion button shows the two pictures of the given numbers.
    void SetButtonFaces(int up, int down);
    void EndXseqPlayback();
    // The play list becomes the X-Sequencer's selected rows.
    void BeginXseqPlayback();

public Q_SLOTS:
    // The mix presets: stored only, more stored, half, more live, live only.
    void b_0Click();
    void b_25Click();
    void b_50Click();
    void b_75Click();
    void b_100Click();
    void ToggleStoredLive();
    void rg_onionClick();
    void b_firstClick();
    void b_prevClick();
    void b_nextClick();
    void b_lastClick();
    void mi_playLoopClick();
    void mi_playEndClick();
    void mi_playRevClick();
    void mi_playPPClick();
    void mi_pauseClick();
    void b_liveClick();
    void b_live2Click();
    void b_live3Click();
    void b_live4Click();
    void b_folderClick();
    void b_folder2Click();
    void b_folder3Click();
    void b_folder4Click();
    void lsb_Hold1Click();
    void lsb_Hold2Click();
    void lsb_Hold3Click();
    void lsb_Hold4Click();
    void lsb_Hold5Click();
    void lsb_HoldCClick();
};
