#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QSlider;
class QToolButton;
class TSliderStrips;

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
    TSliderStrips* sl_playStrips;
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
    QToolButton* lsb_Hold1;
    QToolButton* lsb_Hold2;
    QToolButton* lsb_Hold3;
    QToolButton* lsb_Hold4;
    QToolButton* lsb_Hold5;
    QToolButton* lsb_HoldC;  // pressed by the mix window; no handler of its own
    QPushButton* b_autograb;
    QPushButton* b_grab;

    // The play slider's range follows the frame list, its position the current frame.
    void SetSliderRange();
    // The mix window's slider moved: the panel's follows without acting.
    void FollowSlider(int value);
    void ShowLabels(const QString& frame, const QString& timecode, bool lowDisk);
    void sl_playChange();
    void sl_playMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void sl_playMouseMove();
    void sl_playMouseUp(int x, Qt::KeyboardModifiers modifiers);
    void sl_playKeyUp();
    void b_autograbClick();
    void lsb_VFToggleClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

extern Tf_simplePanel* f_simplePanel;  // the program's one Tf_simplePanel, made by app/
