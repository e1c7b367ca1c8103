#pragma once

#include <QDialog>

class QCheckBox;

// The grid dialog: step and colour of the grid drawn over the picture.
class Tf_grid : public QDialog {
    Q_OBJECT
public:
    explicit Tf_grid(QWidget* parent = nullptr);

    QCheckBox* cb_lock;  // "Equal": both steps move together
};
