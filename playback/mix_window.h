#pragma once

#include "core/records.h"
#include "playback/mouse_tools.h"
#include "playback/playback_windows.h"

#include <QColor>
#include <QImage>
#include <QToolButton>
#include <QWidget>

class QAbstractButton;
class QAction;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QSlider;
class QSpinBox;

class TRAMPlayer;
class TSliderStrips;

// Two arrows that step a value kept elsewhere.
class TSpinButton : public QWidget {
    Q_OBJECT
public:
    TSpinButton(const QString& hint, QWidget* parent);
    QToolButton* up;
    QToolButton* down;
Q_SIGNALS:
    void UpClick();
    void DownClick();
};

// The mix window: the main monitor with the mix, onion, source and transport controls. A caption
// bar of its own replaces the window's title bar. Its controls hold the state the render reads.
class Tf_windowMIX : public QWidget {
    Q_OBJECT
public:
    explicit Tf_windowMIX(QWidget* parent = nullptr);
    // The playback windows made so far, given by app/.
    void SetWindows(const PlaybackWindows& windows) { windows_ = windows; }

    QImage fi_show;  // the shown picture
    QWidget* p_show;      // the picture panel (black)
    QWidget* fi_showView;  // the control that paints fi_show
    QLabel* p_loadingRam;
    QLabel* p_EVFoff;

    // Transport strip: hold buttons, grab buttons, frame labels.
    QWidget* p_transport;
    QToolButton* lsb_Hold1;
    QToolButton* lsb_Hold2;
    QToolButton* lsb_Hold3;
    QToolButton* lsb_Hold4;
    QToolButton* lsb_Hold5;
    QToolButton* lsb_HoldC;
    TSpinButton* rsb_cHold;
    QPushButton* b_grab;
    QPushButton* b_autograb;
    QSlider* sl_play;  // the play slider over the frame list
    QWidget* p_display;  // the transport row of CreateTransport
    QWidget* p_devlost;
    QLabel* l_lostInfo;

    // Mixer strip.
    QWidget* p_mixer;
    QWidget* p_markers;
    QWidget* p_picker;
    QWidget* p_mixerC;
    QToolButton* b_st_auto;
    QToolButton* b_st_average;
    QToolButton* b_st_live;
    QToolButton* b_st_safe;
    QToolButton* b_st_diff;
    QToolButton* b_st_chr;
    QWidget* p_onion;  // the onion panel
    // The onion-level buttons 1 to 5 and the custom level.
    QToolButton* lsb_ol1;
    QToolButton* lsb_ol2;
    QToolButton* lsb_ol3;
    QToolButton* lsb_ol4;
    QToolButton* lsb_ol5;
    QToolButton* lsb_olC;
    TSpinButton* rsb_osl;
    QSlider* rs_onionOpacity;
    QLabel* l_opacity;
    QCheckBox* cb_difference;  // difference key
    QCheckBox* cb_safe;
    QCheckBox* cb_ahm;   // "Automix"
    QCheckBox* cb_live;  // the live source is mixed in
    QSpinBox* se;        // the mix value 0..255 (hidden); 255 shows the live side alone
    QPushButton* b_0;
    QPushButton* b_25;
    QPushButton* b_50;
    QPushButton* b_75;
    QPushButton* b_100;
    QSlider* tb;  // the mix slider
    QWidget* p_refSwitch;
    QToolButton* b_live;
    QToolButton* b_live2;
    QToolButton* b_live3;
    QToolButton* b_live4;
    QToolButton* b_folder;
    QToolButton* b_folder2;
    QToolButton* b_folder3;
    QToolButton* b_folder4;
    QButtonGroup* rg_onion;  // hidden: items "1".."5", "Custom"; the checked id is the item index

    QMenu* pm_modes;
    QMenu* pm_automix;
    QMenu* pm_overlay;
    QAction* TitleSafe1;
    QAction* CenterCross1;
    QAction* CenterLines1;
    QAction* BlackContour1;
    QAction* Mask1;
    QMenu* popMarker;
    QColor col_marker = Qt::red;  // the draw colour of the marker tools

    // The index of the rg_onion item checked (0 when none).
    int OnionIndex() const;
    void SetOnionIndex(int index);

    // Lays the window out for its size.
    void FormResize();
    // Where the picture sits in p_show: its display shape, fitted and centred.
    QRect PictureRect() const;
    // Button shows face picture normal, and down when pressed.
    void SetButtonFaces(QAbstractButton* Button, int Normal, int Down);

    void AutoMixValue();
    void SelectLiveSource();
    void SwitchToLiveSource();
    void SelectFolderSource();
    void SwitchToFolderSource();
    void ToggleLiveFolder();
    void RecomposeStored();
    // The rotoscope frame the stored side waited for has arrived: the stored side is built again with it,
    // also while live pictures render.
    void ShowArrivedReference();
    void UpdateToggleButtons();
    void SetModeIcons(int Mode);
    void UpdateCaption();
    void UpdateSourceButtons();
    void ResetSourceButtons();
    void ShowDeviceLost(bool Visible);
    void ShowEvfOff();
    void HideEvfOff();
    void ShowLoadingRam();
    void BringToolWindowsToFront();
    int MonitorUnderCursor() const;
    void DrawBrushSizeSample();
    QImage BrushSizeSample;

    // --- The main window's view commands (mix_window_live.cpp) ---
    // The window takes a picture panel of ClientWidth x PictureHeight, with the console below it when
    // Console; a maximised window becomes normal.
    void SetPictureSize(int ClientWidth, int PictureHeight, bool Console);
    // The transport and mixer panels.
    void ShowConsole(bool Shown);
    // Ends the markers mode and saves the drawing.
    void b_markerEndClick();
    // The markers or the picker panel in the mixer controls' place, and the controls back: the window
    // grows as far as the panel needs and, with the controls back, takes again the size it had before.
    void ShowToolPanel(QWidget* panel);
    void HideToolPanel(QWidget* panel);

public Q_SLOTS:
    // The mix presets: stored only, more stored, half, more live, live only.
    void b_0Click();
    void b_25Click();
    void b_50Click();
    void b_75Click();
    void b_100Click();
    void ToggleStoredLive();
    void rg_onionClick();
    void mi_storedClick();
    void mi_liveClick();
    void tbChange();
    void tbChanged();
    void seChange();
    void tbMouseUp();
    void SetcurrentMixvalueforAutomix1Click();
    void rsb_oslUpClick();
    void rsb_oslDownClick();
    void rs_onionOpacityChange();
    void cb_differenceClick();
    void cb_safeClick();
    void b_st_safeClick();
    void b_st_liveClick();
    void b_st_autoClick();
    void b_st_diffClick();
    void b_st_chrClick();
    void b_st_averageClick();
    void rsb_cHoldUpClick();
    void rsb_cHoldDownClick();
    void b_autograbClick();
    void b_liveClick();
    void b_live2Click();
    void b_live3Click();
    void b_live4Click();
    void b_folderClick();
    void b_folder2Click();
    void b_folder3Click();
    void b_folder4Click();
    virtual void lsb_Hold1Click();
    virtual void lsb_Hold2Click();
    virtual void lsb_Hold3Click();
    virtual void lsb_Hold4Click();
    virtual void lsb_Hold5Click();
    virtual void lsb_HoldCClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The custom onion button's faces show OnionCustomLevel.
    void ShowCustomOnionLevel();
    // The custom hold button shows HoldCustomFrames.
    void ShowCustomHold();
    void ApplyPreset(int preset);
    void LiveButton(QToolButton* button, int stream);
    void FolderButton(QToolButton* button, int stream);
    void HoldButton(QToolButton* button, int frames);
    void ShowOverlayMenu(QPoint at);
    QList<QToolButton*> LiveButtons() const;
    QList<QToolButton*> FolderButtons() const;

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
    QString LastDirectionMark;     // the direction mark shown with the last frame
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
    // Before an export: the folder source when the settings' source type is folder and the menu asks for it.
    void ForceFolderForExport();
    void EndXseqPlayback();
    // The play list becomes the X-Sequencer's selected rows.
    void BeginXseqPlayback();
    // The player over the whole picture panel.
    void ShowPlayer();
    void sl_playChange();
    void sl_playMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void sl_playMouseMove();
    // x is where the button went up, in slider pixels.
    void sl_playMouseUp(int x, Qt::KeyboardModifiers modifiers = {});
    void sl_playKeyUp();
    void sl_playDblClick();
    // The selection strip of the X-Sequencer's rows under both play sliders.
    void DrawSliderBookmarks();
    // The play slider's range follows the frame list.
    void ShowFrameListRange();
    // The frame list changed: its range and the labels follow.
    void FollowFrameList();
    // The current frame moved: the play slider and, unless they show the live picture, the labels follow.
    void FollowCurrentFrame();
    // The labels show the live picture ("L " or "AL " with a number).
    bool LiveLabelShown() const;
    TSliderStrips* sl_playStrips;
    // The play buttons' mouse-down: the right button opens the playback settings, the left ends an
    // X-Sequencer playback, or with Alt starts one and plays at once.
    void mi_playMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void mi_playLoopMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void mi_playPPMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void mi_playRevMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    // The transport's own mouse events; true when the event is used up.
    bool TransportEvent(QObject* watched, QEvent* event);
    void RAMStart();
    void RAMStop();
    void RAMStartLive();
    void RAMStopLive();
    void RAMLiveView();
    void RAMLoopEnd();
    void RAMClick();

public Q_SLOTS:
    virtual void b_firstClick();
    virtual void b_prevClick();
    virtual void b_nextClick();
    virtual void b_lastClick();
    virtual void mi_playLoopClick();
    virtual void mi_playEndClick();
    virtual void mi_playRevClick();
    virtual void mi_playPPClick();
    virtual void mi_pauseClick();

private:
    void WirePlayer(TRAMPlayer* player);
    void PlayButtonMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, void (Tf_windowMIX::*click)());
    void RangeStripsFor(int first, int last);
    // The play slider at the current frame, without running its change handler.
    void ShowSliderAtCurrentFrame();
    bool showingFrame_ = false;  // UpdateFrameDisplay moves the current frame itself
    // The thumbnail of frame (1-based) while the play slider is dragged.
    void ShowDragPreview(int frame);
    // --- end of playback and frame stepping ---

    // --- Grab buttons and checks (mix_window_grab.cpp) ---
public:
    // True when a grab may go on; the first refusal shows its box and ends the checks.
    bool CheckBeforeGrab();
    // With the folder source and auto-grab on: the folder monitors reset and auto-grab off.
    void StopFolderAutograb();
    // In a folder monitor with auto-grab on, when every folder holds pictures not yet stored: they are
    // queued again to be grabbed; false otherwise.
    bool KeepFolderArrivals();
    // The user's grab: the checks, then the grab or a camera release.
    void b_grabManualClick();
    // The grab itself.
    void b_grabClick();
    // The grab's storing part and what it restores after; playing: the RAM player was playing.
    void GrabAndRestore(TRAMPlayer* player, bool playing);
    // What the grab restores once the picture shown is back; stored: the grab stored a frame.
    void RestoreAfterGrab(TRAMPlayer* player, bool playing, bool stored);
    // Logs the grab, runs the grab routine and restarts the live source.
    void GrabAndLog();
    // The grab button: left grabs, right grabs a camera preview.
    void b_grabMouseUp(Qt::MouseButton Button);

private:
    void ConnectGrabButton();
    friend class Tf_ramPlayer;

    // --- Mouse tools on the picture (mix_window_mouse.cpp) ---
public:
    // The markers panel.
    QToolButton* lsb_cross;  // place and drag markers
    QToolButton* lsb_line;   // straight lines
    QToolButton* lsb_brush;  // brush strokes
    TSpinButton* rsb_brushSize;
    QLabel* pi_brushSize;    // shows BrushSizeSample
    QSpinBox* rse_size;      // the size of new markers, 1..4000
    QPushButton* b_CLR;
    QLabel* l_mx;
    QLabel* l_my;
    QPushButton* b_markerEnd;
    QPushButton* b_cancSyncEnd;  // hidden twin of b_markerEnd
    // The colour-picker panel.
    QLabel* l_r;
    QLabel* l_g;
    QLabel* l_b;
    QLabel* p_color;
    QLabel* l_xcp;
    QLabel* l_ycp;
    QPushButton* b_cancelPicker;

    quint8 MarkerTool = 0;  // 0 place markers, 1 line, 2 brush
    bool MouseIsDown = false;
    QPoint DragStart;       // mirrored display point of the press, then of the last background move
    bool AFFrameDrag = false;
    QPoint AFFramePoint;
    TMarker DraggedMarker;  // Index -1: none dragged
    TMarker NewMarker;
    QPoint LastPicturePoint{-1, -1};
    bool DrawWithPen = true;  // false: the right button erases
    bool LineEndPending = false;
    QPoint PenPosition;       // where the next brush stroke starts on the draw board
    QPoint ZoomLastMouse{-1, -1};
    bool MarkerDragged = false;
    int MouseRenders = 0;  // renders the mouse tools asked for and ran

    // The display point on the picture with the main menu's Flip and Rotate; empty without a picture.
    std::optional<mousetools::MappedPoint> MapPoint(QPoint at) const;
    void fi_showMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint at);
    void fi_showMouseMove(Qt::KeyboardModifiers Shift, QPoint at);
    void fi_showMouseUp();
    void fi_showDblClick();
    // Up (true) or down: the camera's live-view zoom on or off.
    void fi_showMouseWheel(bool up);
    void lsb_crossClick();
    void lsb_lineClick();
    void lsb_brushClick();
    void rsb_brushSizeUpClick();
    void rsb_brushSizeDownClick();
    void rse_sizeChange();
    void b_CLRClick();
    void b_cancelPickerClick();
    void MarkerProperties1Click();
    // A render asked for while the mouse moves runs once, when the events queued so far are handled.
    void RequestMouseRender(bool onion);

private:
    QWidget* CreateMarkerPanel();
    QWidget* CreatePickerPanel();
    bool PictureMouseEvent(QObject* watched, QEvent* event);
    void RunMouseRender();
    void DrawOnBoard(QPoint from, QPoint to, const QColor& colour, int width);
    void ShowPickedColour(QPoint picture);
    bool mouseRenderPending_ = false;
    bool mouseRenderOnion_ = false;
    PlaybackWindows windows_;
    QSize sizeBeforeToolPanel_;  // invalid while the mixer controls are shown
};
