#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace project {

// The camera remote's shooting settings as its controls show them, for the settings window to show the same.
struct RemoteCameraControls {
    struct List {
        QStringList texts;
        QVariantList data;
        int current = -1;
    };
    QVariant mainQualityIcon;  // the "icon" property of the image-quality labels
    QString mainQualityText;
    QVariant secondQualityIcon;
    List imageQuality, aperture, shutterSpeed, iso;
    QString whiteBalance;
};

// What leaving the program, stopping a long operation and the settings window's camera panel ask of the
// camera remote. app/ serves it; without its window a routine does nothing, Present() is false, no camera
// is listed and Controls() is empty.
class RemoteCamera {
public:
    virtual ~RemoteCamera() = default;

    virtual bool Present() const = 0;
    // The still cameras the remote lists.
    virtual int ListedCameras() const = 0;
    // The remote's shooting settings; a choice made elsewhere becomes the remote's, as if made in its list.
    virtual RemoteCameraControls Controls() const = 0;
    enum class Property { ImageQuality, Aperture, ShutterSpeed, Iso };
    virtual void Choose(Property property, int index) = 0;
    // The white balance goes one step up or down.
    virtual void StepWhiteBalance(bool up) = 0;
    // The camera is connected again; the listed camera with this index is connected.
    virtual void Reconnect() = 0;
    virtual void SelectCamera(int index) = 0;
    // The camera's settings are read again, an automatic white balance marked.
    virtual void RefreshProperties() = 0;
    // The camera's live view goes off or on.
    virtual void StopLiveView() = 0;
    virtual void StartLiveView() = 0;
    // The shutter is released.
    virtual void Release() = 0;

    // A multiple exposure in progress ends without asking.
    virtual void EndMultiExposure() = 0;
    // The remote's window closes if it is shown.
    virtual void Close() = 0;
};

// The program's camera remote.
RemoteCamera& remoteCamera();

}  // namespace project
