#pragma once

#include <QDialog>

// The multiple-frames dialog: grabs, inserts, deletes or duplicates a number of frames.
class Tf_MultiGrab : public QDialog {
    Q_OBJECT
public:
    explicit Tf_MultiGrab(QWidget* parent = nullptr);
};
