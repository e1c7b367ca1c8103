#pragma once

#include <QWidget>

class QTimer;

// The capture-source window: the live video devices and the current still source. A caption bar of
// its own replaces the window's title bar.
class Tf_camera : public QWidget {
    Q_OBJECT
public:
    explicit Tf_camera(QWidget* parent = nullptr);

    QTimer* t_tc;  // the DV timecode and transport poll, 40 ms, off at start

    // Stops the live video graph and releases the device.
    void StopVideoGraph();
    // Opens the chosen video device (or the live-view pseudo device) and sizes the pictures.
    void OpenCaptureDevice();
    // Sets the picture format for the source text (device name, "TWAIN - " + name or a folder).
    void SetFrameFormat(const QString& source);
    // Fetches a preview picture from the TWAIN source and measures it.
    void GetTwainPreview();
};
