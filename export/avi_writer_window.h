#pragma once

#include <QWidget>

// The direct AVI writer: never shown by a command; owns the AVI session and lends its work pictures.
class Tf_AVIWrite : public QWidget {
    Q_OBJECT
public:
    explicit Tf_AVIWrite(QWidget* parent = nullptr);
};
