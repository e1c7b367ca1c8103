#pragma once

#include <QDialog>

// The project chooser: picks, creates and opens a project at start-up and later.
class Tf_gate : public QDialog {
    Q_OBJECT
public:
    explicit Tf_gate(QWidget* parent = nullptr);
};
