#pragma once

#include <QWidget>

// The persistence window: never shown; its lists hold the open project file and the program settings
// in memory, and it reads and writes the program's files.
class Tf_io : public QWidget {
    Q_OBJECT
public:
    explicit Tf_io(QWidget* parent = nullptr);
};
