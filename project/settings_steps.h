#pragma once

#include "project/side_files.h"

#include <QString>
#include <QtGlobal>
#include <array>

// What the project's files ask of the program's settings window: its routines and the pages no settings
// file stores, never its controls. There is none until the program's settings window publishes its
// options, and none once it is gone.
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
};

SettingsSteps* settingsSteps();
void SetSettingsSteps(SettingsSteps* steps);
