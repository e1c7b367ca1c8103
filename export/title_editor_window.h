#pragma once

#include <QDialog>

// The title editor: composes the slate picture put in front of an export.
class Tf_titler : public QDialog {
    Q_OBJECT
public:
    explicit Tf_titler(QWidget* parent = nullptr);
};
