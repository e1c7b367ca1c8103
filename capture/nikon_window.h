#pragma once

#include <QDialog>

// The Nikon connection: never shown; finds the camera and keeps its setting lists.
class Tf_nikon : public QDialog {
    Q_OBJECT
public:
    explicit Tf_nikon(QWidget* parent = nullptr);
};
