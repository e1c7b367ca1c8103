#pragma once

#include <QDialog>

// The export module: turns the frame list into numbered image files or AVI files.
class Tf_expFrames : public QDialog {
    Q_OBJECT
public:
    explicit Tf_expFrames(QWidget* parent = nullptr);
};
