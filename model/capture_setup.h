#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>
#include <array>

class TWatchFolder;

namespace model {

// How pictures are captured: the setup mode, the still cameras and their shots, the monitors of the
// folder streams and the open video device with its routing.
class CaptureSetup : public QObject {
    Q_OBJECT
public:
    static constexpr int CrossbarSlots = 11;  // crossbar choices kept, one per device of the list

    // 1 video, 2 DSLR, 3 DSLR + live view, 4 DSLR + video, 5 folder, 6 folder + video, 7 scanner
    quint8 SetupMode() const { return v_.SetupMode; }
    quint8 CameraSDK() const { return v_.CameraSDK; }  // 0 none, 1 Canon, 2 Nikon
    // Cameras mapped to the folder streams, 255 before they are looked up.
    quint8 MappedCameraCount() const { return v_.MappedCameraCount; }
    void SetSetupMode(quint8 mode);
    void SetCameraSDK(quint8 sdk);
    void SetMappedCameraCount(quint8 count);

    bool DSLRShotPending() const { return v_.DSLRShotPending; }  // a still shot is released and not yet handled
    // 0 idle, 1 shooting a multi-exposure series, 2 stop requested
    quint8 RemoteShootState() const { return v_.RemoteShootState; }
    bool DscPreviewGrab() const { return v_.DscPreviewGrab; }  // the next still picture is grabbed from the preview
    qint32 DscPreviewAv() const { return v_.DscPreviewAv; }    // Av and Tv list positions kept for a preview grab
    qint32 DscPreviewTv() const { return v_.DscPreviewTv; }
    void SetDSLRShotPending(bool pending);
    void SetRemoteShootState(quint8 state);
    void SetDscPreviewGrab(bool grab);
    void SetDscPreviewAv(qint32 index);
    void SetDscPreviewTv(qint32 index);

    // The monitors of the folder streams F1-F4 (index 0..3), nullptr where none runs.
    TWatchFolder* WatchFolders(int i) const { return v_.WatchFolders[size_t(i)]; }
    const std::array<TWatchFolder*, 4>& WatchFolders() const { return v_.WatchFolders; }
    void SetWatchFolder(int i, TWatchFolder* folder);

    qint32 CaptureDevice() const { return v_.CaptureDevice; }  // list index of the open device, -1 for none
    const QString& CurrentDeviceName() const { return v_.CurrentDeviceName; }
    // Crossbar input and output routed, per device (slot 0..CrossbarSlots - 1).
    qint32 CrossbarSelection(int slot) const { return v_.CrossbarSelection[size_t(slot)]; }
    qint32 CrossbarSelection2(int slot) const { return v_.CrossbarSelection2[size_t(slot)]; }
    bool DvVcrMode() const { return v_.DvVcrMode; }  // the video device is driven as a DV camcorder
    bool VideoInputPagesAvailable() const { return v_.VideoInputPagesAvailable; }  // the crossbar has pages
    void SetCaptureDevice(qint32 device);
    void SetCurrentDeviceName(const QString& name);
    void SetCrossbarSelection(int slot, qint32 input);
    void SetCrossbarSelection2(int slot, qint32 output);
    // Every device's routing forgotten: -1 in both crossbar choices.
    void ClearCrossbarSelections();
    void SetDvVcrMode(bool on);
    void SetVideoInputPagesAvailable(bool available);

    bool LiveMixOn() const { return v_.LiveMixOn; }  // mirror of the mix window's Live check
    void SetLiveMixOn(bool on);

    // Every value its initial one, without signals.
    void Reset();

Q_SIGNALS:
    // SetupMode, CameraSDK or MappedCameraCount.
    void setupChanged();
    // DSLRShotPending, RemoteShootState or the preview grab's values.
    void shotChanged();
    void watchFoldersChanged();
    // CaptureDevice, CurrentDeviceName, the crossbar choices, DvVcrMode or VideoInputPagesAvailable.
    void deviceChanged();
    void liveMixChanged();

private:
    struct Values {
        quint8 SetupMode = 1;
        quint8 CameraSDK = 0;
        quint8 MappedCameraCount = 255;
        bool DSLRShotPending = false;
        quint8 RemoteShootState = 0;
        bool DscPreviewGrab = false;
        qint32 DscPreviewAv = 0;
        qint32 DscPreviewTv = 0;
        std::array<TWatchFolder*, 4> WatchFolders{};
        qint32 CaptureDevice = 0;  // the main window's creation sets -1
        QString CurrentDeviceName;
        std::array<qint32, CrossbarSlots> CrossbarSelection{};  // the capture window's creation sets -1
        std::array<qint32, CrossbarSlots> CrossbarSelection2{};
        bool DvVcrMode = false;
        bool VideoInputPagesAvailable = false;
        bool LiveMixOn = true;
    };
    Values v_;
};

// The program's capture setup.
CaptureSetup& captureSetup();

}  // namespace model
