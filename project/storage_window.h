#pragma once

#include <QWidget>

// The data storage form: never shown; the usable drives with their space and the projects root.
class Tf_Storage : public QWidget {
    Q_OBJECT
public:
    explicit Tf_Storage(QWidget* parent = nullptr);
};
