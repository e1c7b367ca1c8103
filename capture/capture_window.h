#pragma once

#include <QWidget>

// The capture-source window: the live video devices and the current still source. A caption bar of
// its own replaces the window's title bar.
class Tf_camera : public QWidget {
    Q_OBJECT
public:
    explicit Tf_camera(QWidget* parent = nullptr);

    // Stops the live video graph and releases the device.
    void StopVideoGraph();
};
