#pragma once

#include <QWidget>

// The magnifier: an enlarged part of the picture around the point under the mouse.
class Tf_zoom : public QWidget {
    Q_OBJECT
public:
    explicit Tf_zoom(QWidget* parent = nullptr);

    // Lays the window out for its size.
    void FormResize();
};
