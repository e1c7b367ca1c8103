/*
 * Shows the reachable cameras in a drop-down list and keeps the device record of the one picked.
 * The constructor builds the widgets and fills the list at once; OK then copies the record whose
 * position equals the selected line, so the list and DeviceRecords must be filled in the same
 * order.
 */
#include "capture/camera_select_window.h"

#include "capture/camera_session.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TForm_CamSelect::TForm_CamSelect(QWidget* parent) : QDialog(parent, Qt::Dialog)
{
    setObjectName("Form_CamSelect");
    setWindowTitle("Communication Settings");
    // Closing this dialog does not count as closing the application's last window.
    setAttribute(Qt::WA_QuitOnClose, false);
    ComboBox_CamList = new QComboBox(this);
    ComboBox_CamList->setObjectName("ComboBox_CamList");
    Button_OK = new QPushButton("OK", this);
    Button_OK->setObjectName("Button_OK");
    Button_Cancel = new QPushButton("Cancel", this);
    Button_Cancel->setObjectName("Button_Cancel");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button_OK);
    buttons->addWidget(Button_Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ComboBox_CamList);
    layout->addLayout(buttons);
    connect(Button_OK, &QPushButton::clicked, this, &TForm_CamSelect::Button_OKClick);
    connect(Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    EnumerateDevices();
}

void TForm_CamSelect::EnumerateDevices()
{
    appmaster::RegisterBackends();
    const stillcam::CameraList cameras = stillcam::ListCameras();
    if (cameras.empty()) {
        ComboBox_CamList->clear();
        // Qt shows edit text only in an editable box, so this comes before the text is set.
        ComboBox_CamList->setEditable(true);
        ComboBox_CamList->setEditText("(None)");
        setResult(QDialog::Rejected);
        return;
    }
    ComboBox_CamList->setEditable(false);
    DeviceRecords.clear();
    ComboBox_CamList->clear();
    for (const auto& camera : cameras) {
        const stillcam::DeviceInfo info = camera->Info();
        DeviceRecords.push_back(info);
        const QString name = info.description.left(64);
        ComboBox_CamList->addItem(name);
        DeviceNames << name;
    }
    ComboBox_CamList->setCurrentIndex(0);
    // The first camera is preselected, so SelectedSource is filled even before OK is pressed.
    SelectedSource = DeviceRecords.front();
}

void TForm_CamSelect::Button_OKClick()
{
    const int line = ComboBox_CamList->currentIndex();
    // An empty list has index -1; SelectedSource then stays as it was.
    if (line >= 0 && size_t(line) < DeviceRecords.size())
        SelectedSource = DeviceRecords[size_t(line)];
    accept();
}
