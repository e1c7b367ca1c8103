#pragma once


#include "playback/playback_windows.h"
#include <QImage>
#include <QWidget>

class QLabel;
class TRAMPlayer;

// The auxiliary monitor: a second picture window, typically on another screen. A caption bar of its
// own replaces the window's title bar.
class Tf_auxMonitor : public QWidget {
    Q_OBJECT
public:
    explicit Tf_auxMonitor(QWidget* parent = nullptr);
    // The playback windows made so far, given by app/.
    void SetWindows(const PlaybackWindows& windows) { windows_ = windows; }

    QWidget* p_show;       // the black picture panel
    QImage fi_show;        // the render's picture, copied in while the window is visible
    QWidget* fi_showView;  // paints fi_show
    TRAMPlayer* RAM;       // plays the frame cache when RAM playback is routed here
    // Notes the mix window shows and hides here as on itself.
    QLabel* p_EVFoff;
    QLabel* p_loadingRam;
    QWidget* p_devlost;
    QLabel* l_lostInfo;

    // Lays the window out for its size.
    void FormResize();
    // The window moves to the screen under the mouse, full width.
    void gCapMixButtons1Click();
    // A maximised window becomes normal with a 720 x 480 picture area.
    void fi_showDblClick();
    // Puts the notes in the middle of the picture panel.
    void CentreNotes();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
private:
    PlaybackWindows windows_;
};
