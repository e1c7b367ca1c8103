#pragma once

#include <QDialog>

// The new sequence dialog: name, first frame, file format and folder of a new sequence.
class Tf_Sequence : public QDialog {
    Q_OBJECT
public:
    explicit Tf_Sequence(QWidget* parent = nullptr);
};
