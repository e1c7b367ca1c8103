#pragma once

#include "project/program_settings.h"
#include "project/side_files.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <array>

// What the project's files and the main window ask of the program's settings window: its routines and the
// pages no settings file stores, never its controls. There is none until the program's settings window
// publishes its options, and none once it is gone.
class SettingsSteps {
public:
    virtual ~SettingsSteps() = default;

    virtual void SelectSetupMode(int mode) = 0;
    virtual void rb_twainClick() = 0;
    virtual void rb_folderClick() = 0;
    // OK; also run by the project reader with ApplyingProjectSettings set.
    virtual void Button1Click() = 0;
    // The four camera-function lists: the item of each, -1 for none.
    virtual void TakeCameraFunctions(const std::array<qint32, 4>& items) = 0;
    // The multi-exposure page.
    virtual void ShowExposures(const side_files::ExposureSettings& settings) = 0;
    virtual side_files::ExposureSettings ShownExposures() const = 0;
    // The capture device chosen in the device list.
    virtual QString CaptureDeviceName() const = 0;
    virtual void AssignSound(int slot, const QString& file) = 0;
    virtual void FillShortcutLists(int mode) = 0;
    // Every capture source back to "No Device", only the first one's buttons enabled.
    virtual void ClearSourceButtons() = 0;

    // --- What the main window asks
    // Modal, until OK or Cancel.
    virtual void ShowSettingsModal() = 0;
    virtual bool CheckFolderMonitors(bool silent) = 0;
    // The chosen device's own settings ("Device Settings").
    virtual void b_devSettingsClick() = 0;
    virtual void b_oFolderClick() = 0;
    virtual void rb_WZvideoClick() = 0;
    // The TWAIN source's name as the TWAIN panel shows it.
    virtual QString TwainDeviceName() const = 0;
    // The serial remote: its port and poll are the Shortcuts page's.
    virtual bool RemotePortOpen() const = 0;
    // After a project open: the port opened with the settings unless it is open, its settings shown, and
    // the remote kept in use.
    virtual void ReconnectRemotePort(const program_settings::SerialPortSettings& settings) = 0;
    virtual void SetRemotePoll(bool running) = 0;
    // The bytes written with the poll paused, so no tick runs inside a send.
    virtual void WriteRemotePort(const QByteArray& bytes) = 0;
    // Both queues of an open port emptied.
    virtual void ClearRemotePort() = 0;
    // At exit: the poll stopped, the queues purged and the port closed.
    virtual void CloseRemotePort() = 0;
};

SettingsSteps* settingsSteps();
void SetSettingsSteps(SettingsSteps* steps);
