#pragma once


#include "capture/capture_windows.h"
#include <QImage>
#include <QWidget>
#include <functional>

class QCheckBox;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTimer;

// The frame averager: combines successive video frames of a grab into one picture, with its options and
// progress.
class Tf_averager : public QWidget {
    Q_OBJECT
public:
    explicit Tf_averager(QWidget* parent = nullptr);
    // The capture windows made so far, given by app/.
    void SetWindows(const CaptureWindows& windows) { windows_ = windows; }

    QCheckBox* cb_averager;       // "Average"
    QCheckBox* cb_manualAverage;  // "Manual"
    QSpinBox* rse_averLevel;      // "Average Level:" 2..99
    QProgressBar* pb_aver;
    QPushButton* b_averCancel;
    QPushButton* FlatButton1;
    QTimer* t_averTime;  // the stall watchdog, 1000 ms

    bool Averaging = false;
    bool AverageStopped = false;
    int StallTicks = 0;

    // Averages successive video frames into image: rse_averLevel of them, or 3 when forced (then with
    // "Average" checked for the call and no question).
    void AverageFrames(QImage& image, bool forced);
    // True when it reset the capture device.
    bool t_averTimeTimer();
    // out := the 50 % blend of a and b (b stretched to a's size).
    void BlendImages(const QImage& a, const QImage& b, QImage& out);

    // The newest video frame and the count of frames received; TakeFrame takes in a frame that waits, if
    // any, without the event loop. Tests put their own source here.
    std::function<QImage()> CurrentFrame;
    std::function<qint32()> FrameCount;
    std::function<void()> TakeFrame;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool Ask(int number, int total);
    bool asking_ = false;
    CaptureWindows windows_;
};
