#pragma once

#include <QDialog>

// The import size dialog: how a picture of another size than the capture frame is sized.
class Tf_resizer : public QDialog {
    Q_OBJECT
public:
    explicit Tf_resizer(QWidget* parent = nullptr);
};
