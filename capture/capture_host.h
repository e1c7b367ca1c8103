#pragma once

#include "project/project_file.h"
#include "project/side_files.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

class QImage;
class QTimer;

// What the capture windows ask of the main window, of Grabber Info and of the project, settings, persistence
// and progress windows. app/ serves it; without a main window the routines do nothing, Present() is false
// and the members are stand-ins nobody else sees. Without one of the other windows its routines do nothing
// and answer as noted.
class CaptureHost {
public:
    virtual ~CaptureHost() = default;
    virtual bool Present() const = 0;  // the main window exists

    virtual QImage& fi_shot() = 0;
    virtual QStringList& m_captureDevs() = 0;
    virtual bool& LastGrabStored() = 0;
    virtual qint64& TimeLapseDiskCapacity() = 0;
    virtual QTimer* Timer1() = 0;     // null without a main window
    virtual QTimer* t_Grabber() = 0;  // null without a main window

    virtual void SendSerialCommand(const QString& Name, const QString& Argument = QString()) = 0;
    virtual void WriteLog(const QString& Text) = 0;
    virtual void RefreshScopes() = 0;
    virtual void t_Grabber2Timer() = 0;
    virtual void grabberBuffer(const QImage& sample) = 0;
    virtual void CreateBitmaps() = 0;
    virtual void FreeFrameBuffers() = 0;
    virtual void PlayWave(int Index, bool Loop = false) = 0;
    virtual void StopWave(int Index) = 0;
    virtual void InsertFrameDo(int Count) = 0;
    virtual void DeleteFrameDo(int Count) = 0;
    virtual void DuplicateFrameDo(int Count) = 0;
    virtual void ResetCaptureDevice1Click() = 0;

    // Grabber Info (f_info): whether it exists, its grabbed-frames text, and its duration caption set.
    virtual bool InfoPresent() const = 0;
    virtual QString InfoGrabbedText() const = 0;
    virtual void SetInfoDurationCaption(const QString& text) = 0;

    // The splash window's status line while the splash shows; nothing otherwise.
    virtual void ShowSplashStatus(const QString& text) = 0;

    // The project window (f_project): without it the indexes are -1.
    virtual int ActiveSequenceIndex() const = 0;
    virtual int ArmedSequenceIndex() const = 0;
    virtual int ReviewSequenceIndex() const = 0;
    virtual void UpdateCaption() = 0;
    virtual void ShowSequencesPage() = 0;
    virtual void EnableSequenceList() = 0;  // a time-lapse run disabled it

    // The settings window: its values as the options store holds them, its routines through its port
    // (project/settings_view.h). Without it every box reads clear, the lists empty, numbers 0, the DV
    // resolution and every camera binding -1.
    virtual bool SettingsPresent() const = 0;
    virtual bool SettingsShown() const = 0;
    virtual bool PreviewChecked() const = 0;  // cb_Preview
    virtual bool VCRCamChecked() const = 0;   // cb_VCRCam
    virtual int DvResolution() const = 0;     // rg_dvresButtons' checked id
    virtual void SetVideoInputEnabled(bool enabled) = 0;  // b_vInput
    // cb_input lists the open device's inputs, `current` selected when there are any.
    virtual void SetVideoInputs(const QStringList& names, int current) = 0;
    virtual void SetCurrentCameraName(const QString& name) = 0;  // l_propCurrCam
    // The four camera lists hold the listed cameras, list n preselecting camera n; list n > 0 stays empty
    // unless more than n cameras are listed.
    virtual void SetCameraNames(const QStringList& names) = 0;
    virtual qint32 CameraBinding(int stream) const = 0;
    virtual void SyncCameraControls() = 0;
    // The exposure list's rows as it shows them.
    virtual QList<side_files::ExposureRow> ExposureRows() const = 0;
    virtual bool ExposureManual() const = 0;   // rb_exposureManual
    virtual double ExposureDelay() const = 0;  // se_exposureDelay, seconds
    // While the shot count is its first entry, the exposure table is made anew from the given Tv, when
    // the Tv list holds it (matched without case).
    virtual void SetExposuresFromTv(const QString& tv) = 0;

    // The persistence window (f_io): without it every folder source size is 0 x 0.
    virtual std::array<project_file::ProjectSettings::Size, 4> FolderStreamSizes() const = 0;
    // The last scanned picture, as the project keeps it for the settings window and the next open: its
    // size, bits per pixel and resolution. Zeros without the window, and nothing is kept.
    struct Scan {
        qint32 width = 0, height = 0, depth = 0;
        double dpi = 0;
    };
    virtual Scan LastScan() const = 0;
    virtual void KeepLastScan(const Scan& scan) = 0;
    virtual void LoadCameraFunctions() = 0;

    // The progress window (f_openPrj): without it it is hidden and its text empty.
    virtual bool ProgressShown() const = 0;
    // The movie export window is shown: live frames are left alone meanwhile.
    virtual bool ExportShown() const = 0;
    virtual QString ProgressInfo() const = 0;  // l_info
    virtual void SetProgressInfo(const QString& text) = 0;
    virtual void SetProgressBarInfo(const QString& text) = 0;  // l_barinfo
    virtual void SetProgressTime(const QString& text) = 0;     // l_time
    virtual void SetProgressTitle(const QString& title) = 0;
    virtual void SetProgressMax(int value) = 0;  // pb_open
    virtual void SetProgressPosition(int value) = 0;
    virtual void ShowProgress() = 0;  // shown and raised
    virtual void CloseProgress() = 0;
};

CaptureHost& captureHost();
