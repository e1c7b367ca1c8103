#pragma once

#include <QDialog>

// The RAM Player dialog: loads a frame range into memory and plays it in a loop.
class Tf_ramPlayer : public QDialog {
    Q_OBJECT
public:
    explicit Tf_ramPlayer(QWidget* parent = nullptr);

    // Stop/Exit: ends the playback and leaves the dialog.
    void b_cancelClick();
};
