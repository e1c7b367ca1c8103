/*
 * Joins the kinds of capture device into one: listing runs their lists together in the order of
 * SourceKinds, and opening hands a device to the first kind that accepts it.
 */
#include "capture/live_source.h"

namespace capture {

const SourceKind& TestDeviceKind();
const SourceKind& V4l2DeviceKind();
const SourceKind& DvDeviceKind();

const std::vector<const SourceKind*>& SourceKinds()
{
    // Test devices come before the real ones.
    static const std::vector<const SourceKind*> kinds{&TestDeviceKind(), &V4l2DeviceKind(), &DvDeviceKind()};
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
    // The first kind that accepts the device decides alone: if its Open fails, no later kind is
    // tried.
    for (const SourceKind* kind : SourceKinds())
        if (kind->Opens(device))
            return kind->Open(device, request, error);
    error = "no source kind opens " + device.format;
    return nullptr;
}

}  // namespace capture
