#pragma once


#include "playback/playback_windows.h"
#include <QImage>
#include <QString>
#include <QWidget>

class QCheckBox;
class QLabel;
class QSpinBox;

// The magnifier: an enlarged part of the picture around the point under the mouse.
class Tf_zoom : public QWidget {
    Q_OBJECT
public:
    explicit Tf_zoom(QWidget* parent = nullptr);
    // The playback windows made so far, given by app/.
    void SetWindows(const PlaybackWindows& windows) { windows_ = windows; }

    QImage fi_zoom;        // the enlarged picture, the size of its view
    QWidget* fi_zoomView;  // paints fi_zoom
    QImage i_stemp;        // the still picture as loaded
    QImage fi_still;       // the still with the main window's Rotate and Flip
    QSpinBox* rse_zoomf;   // "Zoom X:" 1..30
    QLabel* l_zRGB;
    QLabel* p_zRGB;
    QCheckBox* cb_EVF100;
    bool ZoomLocked = false;
    QString LastStillFile;  // the still file last loaded

    // Zooms at (x, y) in mix-display pixels.
    void ZoomAt(int x, int y);
    // Fetches the still picture of the current frame or source.
    void b_getprevClick();
    void PrepareStill();
    // The zoom picture follows its view's size.
    void FormResize();
    // The picture is zoomed again at the factor.
    void rse_zoomfChange();
    // Zooms again at the locked point, else at the mouse's last place over the mix display.
    void ZoomAgain();
    // The magnifier follows what the mix display now shows: the live picture, or the still it fetches.
    void FollowShownFrame();
    // A factor from a file or a command, within 1..30.
    void SetFactor(double factor);
    void cb_EVF100Click();
    // A full-resolution frame of the camera's live view: the still while "EVF 100% " shows it at full live.
    void TakeEvfFrame(const QImage& frame);
    // A new still of the source: fetched and zoomed again while the mix shows the source alone.
    void TakeNewStill();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // "Zoom..." here and on the frame labels while the still is fetched.
    void ShowFetching();
    bool twainLogged_ = false;
    PlaybackWindows windows_;
};
