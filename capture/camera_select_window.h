#pragma once

#include <QDialog>

// The Canon camera selection dialog: the reachable cameras and the chosen one's device record.
class TForm_CamSelect : public QDialog {
    Q_OBJECT
public:
    explicit TForm_CamSelect(QWidget* parent = nullptr);
};
