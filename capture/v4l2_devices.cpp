/*
 * Offers V4L2 capture nodes as a kind of live source. List tags each node with the "video4linux2"
 * format, Opens recognises that tag, and Open passes the same format and the node's path to the
 * FFmpeg stream.
 */
#include "capture/ffmpeg_stream.h"
#include "platform/v4l2.h"

namespace capture {

namespace {

class V4l2Devices final : public SourceKind {
public:
    std::vector<videodevices::Device> List() const override
    {
        std::vector<videodevices::Device> devices;
        for (const v4l2::Node& node : v4l2::CaptureNodes())
            devices.push_back({node.card, "video4linux2", node.path});
        return devices;
    }
    bool Opens(const videodevices::Device& device) const override { return device.format == "video4linux2"; }
    std::unique_ptr<LiveSource> Open(const videodevices::Device& device, const OpenRequest& request,
                                     QString& error) const override
    {
        return OpenFfmpegStream(device.format, device.address, request, false, error);
    }
};

}  // namespace

const SourceKind& V4l2DeviceKind()
{
    // Built on the first call and kept until the program ends, so the reference stays valid for
    // callers.
    static const V4l2Devices kind;
    return kind;
}

}  // namespace capture
