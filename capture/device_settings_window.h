#pragma once

#include "capture/video_devices.h"

#include <QDialog>

class QTabWidget;

// The capture device's own settings: its controls (brightness, contrast ...), the picture formats it
// offers and its video inputs, each on a page; a page the device has nothing for says so.
enum class DeviceSettingsPage { Controls, Formats, Inputs };

class TDeviceSettings : public QDialog {
    Q_OBJECT
public:
    TDeviceSettings(const videodevices::Device& device, QWidget* parent = nullptr);

    QTabWidget* pages;
    // The V4L2 node the window sets; empty for a source that is no such device.
    QString NodePath() const { return path_; }

private:
    QWidget* ControlsPage();
    QWidget* FormatsPage();
    QWidget* InputsPage();

    QString path_;
};

// Shows the device's settings at the page and returns when the window is closed. Run by the settings
// window's "Device Settings", "Video Format" and "Video Input" and by the main menu's
// "Capture Device Settings".
void ShowCaptureDeviceSettings(const videodevices::Device& device, DeviceSettingsPage page, QWidget* owner);

// The text of a page the source has nothing for.
inline const QString NoDeviceSettingsText = QStringLiteral("The source has none.");
