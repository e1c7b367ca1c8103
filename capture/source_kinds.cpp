#include "capture/live_source.h"

#include <cstring>

namespace capture {

const SourceKind& TestDeviceKind();
const SourceKind& V4l2DeviceKind();

void CopyFrame(const QImage& picture, QImage& target)
{
    if (target.size() != picture.size() || target.format() != picture.format() || target.isNull()) {
        target = picture.copy();
        return;
    }
    const qsizetype row = qMin(picture.bytesPerLine(), target.bytesPerLine());
    for (int y = 0; y < picture.height(); ++y)
        memcpy(target.scanLine(y), picture.constScanLine(y), size_t(row));
}

const std::vector<const SourceKind*>& SourceKinds()
{
    // Test devices come before the real ones.
    static const std::vector<const SourceKind*> kinds{&TestDeviceKind(), &V4l2DeviceKind()};
    return kinds;
}

std::vector<videodevices::Device> ListDevices()
{
    std::vector<videodevices::Device> devices;
    for (const SourceKind* kind : SourceKinds())
        for (auto& device : kind->List())
            devices.push_back(std::move(device));
    return devices;
}

std::unique_ptr<LiveSource> OpenDevice(const videodevices::Device& device, const OpenRequest& request,
                                       QString& error)
{
    for (const SourceKind* kind : SourceKinds())
        if (kind->Opens(device))
            return kind->Open(device, request, error);
    error = "no source kind opens " + device.format;
    return nullptr;
}

}  // namespace capture
