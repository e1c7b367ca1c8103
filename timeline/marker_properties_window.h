#pragma once

#include <QDialog>

// The marker dialog: name, size, colour and position of a marker.
class Tf_MarkerPrefs : public QDialog {
    Q_OBJECT
public:
    explicit Tf_MarkerPrefs(QWidget* parent = nullptr);
};
