#pragma once

#include <QMainWindow>

// The main window: the program's command hub.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
};
