#pragma once

#include "project/side_files.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>
#include <vector>

// The video devices the capture window lists and opens, and the rules that turn what the devices
// report into the program's device list, choice and frame format.
namespace videodevices {

inline const QString EvfLiveView = QStringLiteral("EVF Live View");

// A device that can be opened: a V4L2 node ("video4linux2", "/dev/video0") or a test device
// ("lavfi", the filter graph).
struct Device {
    QString name;     // as the device reports it
    QString format;   // the FFmpeg input
    QString address;  // what that input opens
    bool operator==(const Device&) const = default;
};

// The test devices of ZOETRIX_VIDEO_DEVICES: "Name=<lavfi graph>" entries separated by ";". Entries
// without a name or a graph are left out; the graph may hold "=" itself.
std::vector<Device> ParseTestDevices(const QString& text);

// The lines of the device list: a name already listed gets its index appended; "EVF Live View" last.
QStringList ListedNames(const std::vector<Device>& devices);

// The device the open takes, and the stream's device state it leaves.
struct Choice {
    qint32 device = 0;
    std::optional<quint8> state;  // 2 found by name, 3 the remembered one is missing; none: unchanged
};
// wanted: the name the caller asks for (empty: none); previous: the device open before (-1 none).
Choice ChooseDevice(const QStringList& listed, const QString& wanted, qint32 previous);

// The frame format that a frame height gives.
struct FrameFormat {
    qint32 width = 720;
    qint32 height = 576;
    qint32 height16x9 = 405;
    qint32 height4x3 = 540;
    quint8 fpsBase = 25;
};
// fpsSetting: the settings window's FPS base; projectFps: the project's stored rate (0 or less: none).
FrameFormat FrameFormatFor(qint32 width, qint32 height, double fpsSetting, qint32 projectFps);

// The decoder's scale-down of a DV picture for the "DV Resolution" choice (0 Full, 1 Half, 2 Quarter, 3 DC):
// a picture of 1/2^n the size; other choices decode at full size.
int DvLowres(int dvResolution);

// The stored format of capdev<n>.inf in V4L2 terms: the video major type, a FOURCC subtype and a
// bitmap header with the picture size and the pixel format's FOURCC as its compression.
struct StoredFormat {
    quint32 fourcc = 0;
    qint32 width = 0;
    qint32 height = 0;
    bool operator==(const StoredFormat&) const = default;
};
void PutFormat(side_files::CaptureDeviceFile& file, const StoredFormat& format);
// Nothing when the file's media type is not a video format of this kind or its size is not positive.
std::optional<StoredFormat> FormatOf(const side_files::CaptureDeviceFile& file);

}  // namespace videodevices
