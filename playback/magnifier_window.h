#pragma once

#include <QWidget>

class QSpinBox;

// The magnifier: an enlarged part of the picture around the point under the mouse.
class Tf_zoom : public QWidget {
    Q_OBJECT
public:
    explicit Tf_zoom(QWidget* parent = nullptr);

    // Lays the window out for its size.
    void FormResize();

    QSpinBox* rse_zoomf;  // "Zoom X:" 1..30
    // The picture is zoomed again at the factor.
    void rse_zoomfChange();
};
