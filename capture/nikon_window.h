#pragma once

#include <QDialog>

class QTimer;

// The Nikon connection: never shown; finds the camera and keeps its setting lists.
class Tf_nikon : public QDialog {
    Q_OBJECT
public:
    explicit Tf_nikon(QWidget* parent = nullptr);

    void LiveViewOn();
    void LiveViewOff();
    // On: the last entry of the zoom list; off: entry 0.
    void SetLiveViewZoom(bool On);
    // The AF frame at (X, Y) of the live picture.
    void SetAFFrame(int X, int Y);

    QTimer* t_getlv;  // 100 ms: one live-view frame
};
