#pragma once

#include <QWidget>

// The auxiliary monitor: a second picture window, typically on another screen. A caption bar of its
// own replaces the window's title bar.
class Tf_auxMonitor : public QWidget {
    Q_OBJECT
public:
    explicit Tf_auxMonitor(QWidget* parent = nullptr);

    // Lays the window out for its size.
    void FormResize();
};
