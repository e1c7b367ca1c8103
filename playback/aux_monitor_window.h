#pragma once

#include <QWidget>

class TRAMPlayer;

// The auxiliary monitor: a second picture window, typically on another screen. A caption bar of its
// own replaces the window's title bar.
class Tf_auxMonitor : public QWidget {
    Q_OBJECT
public:
    explicit Tf_auxMonitor(QWidget* parent = nullptr);

    QWidget* p_show;  // the black picture panel
    TRAMPlayer* RAM;  // plays the frame cache when RAM playback is routed here

    // Lays the window out for its size.
    void FormResize();
    // The window moves to the screen under the mouse, full width.
    void gCapMixButtons1Click();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};
