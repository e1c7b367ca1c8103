#pragma once

#include <QImage>
#include <QWidget>

class QAbstractButton;
class QLabel;
class QToolButton;
class TRAMPlayer;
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
    // Makes the live source's picture the shown one.
    void mi_liveClick();
    void SelectLiveSource();
    // The custom onion button shows the two pictures of the given numbers.
    void SetButtonFaces(int up, int down);

public Q_SLOTS:
    void ToggleStoredLive();
    void rg_onionClick();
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
    // --- Playback and frame stepping (mix_window_playback.cpp) ---
public:
    TRAMPlayer* RAM;               // plays the frame cache over the picture
    QLabel* l_currSeqFrame;        // the frame number shown, "L " + number for the live picture
    QLabel* l_currSeqTC;           // its timecode
    QToolButton* mi_first;
    QToolButton* mi_prev;
    QToolButton* mi_next;
    QToolButton* mi_last;
    QToolButton* mi_pause;
    QToolButton* mi_play;
    QToolButton* mi_playLoop;
    QToolButton* mi_playPP;
    QToolButton* mi_playRev;
    int LiveOffset = 0;            // 0 a stored frame; 1 the live picture after the last; above 1 along the audio
    int LastShownFrame = 0;
    int SelectionAnchor = 0;
    bool SliderDragging = false;
    bool SliderMoved = false;
    bool TimelineChanged = false;  // the X-Sequencer changed the frame list since the last playback

    // The transport row under the play slider, with the player over p_show; made by the constructor.
    QWidget* CreateTransport();
    // Shows a position; frame -999 is the live picture.
    void UpdateFrameDisplay(int Frame, int Count);
    void ShowStoredFrame();
    void StartInstantPlayback();
    void StartInstantPlaybackOnce();
    void ForceFolderForPlayback();
    void EndXseqPlayback();
    // The play list becomes the X-Sequencer's selected rows.
    void BeginXseqPlayback();
    // The player over the whole picture panel.
    void ShowPlayer();
    void sl_playChange();
    void sl_playMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void sl_playMouseMove();
    // x is where the button went up, in slider pixels.
    void sl_playMouseUp(int x);
    void sl_playKeyUp();
    void RAMStart();
    void RAMStop();
    void RAMStartLive();
    void RAMStopLive();
    void RAMLiveView();
    void RAMLoopEnd();
    void RAMClick();

public Q_SLOTS:
    void b_firstClick();
    void b_prevClick();
    void b_nextClick();
    void b_lastClick();
    void mi_playLoopClick();
    void mi_playEndClick();
    void mi_playRevClick();
    void mi_playPPClick();
    void mi_pauseClick();

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void WirePlayer(TRAMPlayer* player);
    friend class Tf_ramPlayer;
    // --- end of playback and frame stepping ---
};
