#pragma once

#include <QWidget>

class QPushButton;

// The transport panel: a small copy of the mix window's transport, hold and grab controls.
class Tf_simplePanel : public QWidget {
    Q_OBJECT
public:
    explicit Tf_simplePanel(QWidget* parent = nullptr);

    QPushButton* lsb_VFToggle;  // the view-finder toggle, down while the live source is off
    // The panel slider's range becomes the mix window's play slider's.
    void SetSliderRange();
};
