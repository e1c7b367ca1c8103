#pragma once

#include "platform/still_camera.h"

#include <QDialog>
#include <QStringList>
#include <vector>

class QComboBox;
class QPushButton;

// The Canon camera selection dialog: the reachable cameras and the chosen one's device record.
class TForm_CamSelect : public QDialog {
    Q_OBJECT
public:
    explicit TForm_CamSelect(QWidget* parent = nullptr);

    // Lists the reachable cameras again; "(None)" and Cancel when there is none.
    void EnumerateDevices();
    void Button_OKClick();

    QComboBox* ComboBox_CamList;
    QPushButton* Button_OK;
    QPushButton* Button_Cancel;
    std::vector<stillcam::DeviceInfo> DeviceRecords;
    stillcam::DeviceInfo SelectedSource;
    QStringList DeviceNames;  // appended at each enumeration
};
