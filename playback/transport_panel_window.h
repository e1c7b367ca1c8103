#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QSlider;
class QToolButton;

// The transport panel: a small copy of the mix window's transport, hold and grab controls. It holds no
// state: every control forwards to the mix window's handler of the same role.
class Tf_simplePanel : public QWidget {
    Q_OBJECT
public:
    explicit Tf_simplePanel(QWidget* parent = nullptr);

    QPushButton* lsb_VFToggle;  // the view-finder toggle, down while the live source is off
    QLabel* l_currSeqFrame;
    QLabel* l_currSeqTC;
    QSlider* sl_play;
    QSlider* tb;
    QToolButton* mi_first;
    QToolButton* mi_prev;
    QToolButton* mi_next;
    QToolButton* mi_last;
    QToolButton* mi_pause;
    QToolButton* mi_play;
    QToolButton* mi_playLoop;
    QToolButton* mi_playPP;
    QToolButton* mi_playRev;

    // The panel slider's range becomes the mix window's play slider's.
    void SetSliderRange();
    // The mix window's slider moved: the panel's follows without acting.
    void FollowSlider(int value);
    void ShowLabels(const QString& frame, const QString& timecode, bool lowDisk);
    void sl_playChange();

protected:
    void closeEvent(QCloseEvent* event) override;
};
