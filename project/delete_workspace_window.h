#pragma once

#include <QDialog>

// The workspace deletion dialog: deletes one saved window layout.
class Tf_delWS : public QDialog {
    Q_OBJECT
public:
    explicit Tf_delWS(QWidget* parent = nullptr);
};
