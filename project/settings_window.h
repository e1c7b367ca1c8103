#pragma once

#include <QDialog>

// The settings window: its controls are the program's options.
class Tf_properties : public QDialog {
    Q_OBJECT
public:
    explicit Tf_properties(QWidget* parent = nullptr);
};
