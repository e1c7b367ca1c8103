#pragma once

#include <QString>
#include <QtGlobal>
#include <array>

namespace model {

// The capture streams: the video streams V1-V4 and the folder streams F1-F4 in use, the one shown and
// what each video stream is connected to. Each member has its initial value: resetting them is
// assigning a fresh record.
struct CaptureStreams {
    qint32 VideoStreamCount = 1;                 // video streams in use (1..4)
    qint32 FolderStreamCount = 1;                // folder streams in use (1..4)
    qint32 CurrentVideoStream = 0;               // active stream 0..3
    qint32 CurrentFolderStream = 0;
    qint32 ChosenVideoStream = 0;                // stream the monitor last switched to
    qint32 ChosenFolderStream = 0;
    qint32 LastVideoStream = -1;                 // stream whose device was last connected, -1 after a reset
    qint32 CachedVideoStream = 0;                // stream the frame cache was loaded from
    qint32 CachedFolderStream = 0;
    std::array<qint32, 4> VideoStreamDevices{};  // device list index per video stream
    std::array<QString, 4> VideoDeviceNames{};   // device name per video stream
    std::array<qint32, 4> VideoStreamWidths{};   // capture size per video stream
    std::array<qint32, 4> VideoStreamHeights{};

    // Every member back to its initial value.
    void Reset();
};

// The program's capture streams.
CaptureStreams& streams();

}  // namespace model
