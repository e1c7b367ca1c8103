#pragma once

#include "core/lpt_remote.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

// What the capture side and the main window ask the program's settings window to show or do, never its
// controls; the values it holds are read from model::options(). There is none until the program's
// settings window publishes its options, and none once it is gone.
class SettingsView {
public:
    virtual ~SettingsView() = default;

    virtual bool Showing() const = 0;
    // The open device's inputs, `current` selected when there are any, and whether they can be set.
    virtual void ListVideoInputs(const QStringList& names, int current) = 0;
    virtual void EnableVideoInput(bool enabled) = 0;
    virtual void ShowCurrentCamera(const QString& name) = 0;
    // The four camera lists hold the listed cameras, list n preselecting camera n; list n > 0 stays empty
    // unless more than n cameras are listed.
    virtual void ListCameras(const QStringList& names) = 0;
    // The first folder stream takes the first listed camera, when there is one.
    virtual void SelectFirstCamera() = 0;
    virtual void SyncCameraControls() = 0;
    // While the shot count is its first entry, the exposure table is made anew from the given Tv, when
    // the Tv list holds it (matched without case).
    virtual void TakeExposuresFromTv(const QString& tv) = 0;
    virtual void ApplyCaptureSource() = 0;
    virtual void PurgeRemotePort() = 0;
    // The LPT page's test labels for a status byte read.
    virtual void ShowSwitchTest(quint8 status, const lpt_remote::StatusStep& step) = 0;
};

SettingsView* settingsView();
void SetSettingsView(SettingsView* view);
