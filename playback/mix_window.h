#pragma once

#include <QWidget>

// The mix window: the main monitor with the mix, onion, source and transport controls. A caption
// bar of its own replaces the window's title bar.
class Tf_windowMIX : public QWidget {
    Q_OBJECT
public:
    explicit Tf_windowMIX(QWidget* parent = nullptr);

public Q_SLOTS:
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
