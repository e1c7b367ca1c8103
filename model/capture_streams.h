#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>
#include <array>

namespace model {

// The capture streams: the video streams V1-V4 and the folder streams F1-F4 in use, the one shown and
// what each video stream is connected to. Stream indexes are 0..3.
class CaptureStreams : public QObject {
    Q_OBJECT
public:
    qint32 VideoStreamCount() const { return v_.VideoStreamCount; }    // video streams in use (1..4)
    qint32 FolderStreamCount() const { return v_.FolderStreamCount; }  // folder streams in use (1..4)
    void SetVideoStreamCount(qint32 count);
    void SetFolderStreamCount(qint32 count);

    qint32 CurrentVideoStream() const { return v_.CurrentVideoStream; }  // the stream shown
    qint32 CurrentFolderStream() const { return v_.CurrentFolderStream; }
    qint32 ChosenVideoStream() const { return v_.ChosenVideoStream; }  // stream the monitor last switched to
    qint32 ChosenFolderStream() const { return v_.ChosenFolderStream; }
    void SetCurrentVideoStream(qint32 stream);
    void SetCurrentFolderStream(qint32 stream);
    void SetChosenVideoStream(qint32 stream);
    void SetChosenFolderStream(qint32 stream);

    qint32 CachedVideoStream() const { return v_.CachedVideoStream; }  // stream the frame cache was loaded from
    qint32 CachedFolderStream() const { return v_.CachedFolderStream; }
    void SetCachedVideoStream(qint32 stream);
    void SetCachedFolderStream(qint32 stream);

    // Stream whose device was last connected, -1 after a reset.
    qint32 LastVideoStream() const { return v_.LastVideoStream; }
    // Per video stream: the device's list index, its name ("EVF Live View" for camera live view) and the
    // capture size.
    qint32 VideoStreamDevices(int i) const { return v_.VideoStreamDevices[size_t(i)]; }
    const QString& VideoDeviceNames(int i) const { return v_.VideoDeviceNames[size_t(i)]; }
    const std::array<QString, 4>& VideoDeviceNames() const { return v_.VideoDeviceNames; }
    qint32 VideoStreamWidths(int i) const { return v_.VideoStreamWidths[size_t(i)]; }
    qint32 VideoStreamHeights(int i) const { return v_.VideoStreamHeights[size_t(i)]; }
    const std::array<qint32, 4>& VideoStreamWidths() const { return v_.VideoStreamWidths; }
    const std::array<qint32, 4>& VideoStreamHeights() const { return v_.VideoStreamHeights; }
    void SetLastVideoStream(qint32 stream);
    void SetVideoStreamDevice(int i, qint32 device);
    void SetVideoDeviceName(int i, const QString& name);
    void SetVideoStreamSize(int i, qint32 width, qint32 height);

    // Every value its initial one, without signals.
    void Reset();

Q_SIGNALS:
    // VideoStreamCount or FolderStreamCount.
    void countsChanged();
    // A current or a chosen stream.
    void shownChanged();
    // A stream the frame cache was loaded from.
    void cachedChanged();
    // LastVideoStream, or a video stream's device, name or size.
    void devicesChanged();

private:
    struct Values {
        qint32 VideoStreamCount = 1;
        qint32 FolderStreamCount = 1;
        qint32 CurrentVideoStream = 0;
        qint32 CurrentFolderStream = 0;
        qint32 ChosenVideoStream = 0;
        qint32 ChosenFolderStream = 0;
        qint32 LastVideoStream = -1;
        qint32 CachedVideoStream = 0;
        qint32 CachedFolderStream = 0;
        std::array<qint32, 4> VideoStreamDevices{};
        std::array<QString, 4> VideoDeviceNames{};
        std::array<qint32, 4> VideoStreamWidths{};
        std::array<qint32, 4> VideoStreamHeights{};
    };
    Values v_;
};

// The program's capture streams.
CaptureStreams& streams();

}  // namespace model
