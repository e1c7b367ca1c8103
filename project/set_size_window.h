#pragma once

#include <QDialog>

// The set-size dialog: an image width and height in a chosen aspect ratio.
class Tf_foldSet : public QDialog {
    Q_OBJECT
public:
    explicit Tf_foldSet(QWidget* parent = nullptr);
};
