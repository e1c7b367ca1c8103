#include "capture/ffmpeg_stream.h"

#include <QProcessEnvironment>

namespace capture {

namespace {

// The devices of ZOETRIX_VIDEO_DEVICES: lavfi graphs opened through the same path as a camera.
class TestDevices final : public SourceKind {
public:
    std::vector<videodevices::Device> List() const override
    {
        return videodevices::ParseTestDevices(QProcessEnvironment::systemEnvironment().value("ZOETRIX_VIDEO_DEVICES"));
    }
    bool Opens(const videodevices::Device& device) const override { return device.format == "lavfi"; }
    std::unique_ptr<LiveSource> Open(const videodevices::Device& device, const OpenRequest& request,
                                     QString& error) const override
    {
        return OpenFfmpegStream(device.format, device.address, request, true, error);
    }
};

}  // namespace

const SourceKind& TestDeviceKind()
{
    static const TestDevices kind;
    return kind;
}

}  // namespace capture
