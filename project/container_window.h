#pragma once

#include <QDialog>

// The container window: earlier versions of the project file, previewed and reopened.
class Tf_container : public QDialog {
    Q_OBJECT
public:
    explicit Tf_container(QWidget* parent = nullptr);
};
