#pragma once

#include <QDialog>

class QLineEdit;

// The new sequence dialog: name, first frame, file format and folder of a new sequence.
class Tf_Sequence : public QDialog {
    Q_OBJECT
public:
    explicit Tf_Sequence(QWidget* parent = nullptr);

    QLineEdit* e_sequencename;  // "Sequence name:"
};
