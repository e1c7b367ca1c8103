/*
 * Offers a DV camcorder as a capture source by way of FFmpeg. Listing opens the input briefly to
 * learn whether a camcorder answers and closes it again; the device it returns carries the input's
 * name and "auto", which Open later passes to the FFmpeg stream.
 */
#include "capture/dv_devices.h"
#include "platform/device_inputs.h"

#include "capture/ffmpeg_stream.h"

#include <mutex>

extern "C" {
#include <libavformat/avformat.h>
}

namespace capture {

namespace {

constexpr const char* kInput = "iec61883";

class DvDevices final : public SourceKind {
public:
    std::vector<videodevices::Device> List() const override
    {
        QString why;
        std::vector<videodevices::Device> devices;
        if (auto device = FindDvDevice(why))
            devices.push_back(std::move(*device));
        return devices;
    }
    // Devices are told apart by their format alone, so this must match the format FindDvDevice
    // puts in.
    bool Opens(const videodevices::Device& device) const override { return device.format == kInput; }
    std::unique_ptr<LiveSource> Open(const videodevices::Device& device, const OpenRequest& request,
                                     QString& error) const override
    {
        return OpenFfmpegStream(device.format, device.address, request, false, error);
    }
};

}  // namespace

std::optional<videodevices::Device> FindDvDevice(QString& why)
{
    // Registration has to come first, since av_find_input_format finds only device inputs that are
    // registered.
    if (const QString missing = platform::RegisterDeviceInputs(); !missing.isEmpty()) {
        why = missing;
        return std::nullopt;
    }
    const AVInputFormat* input = av_find_input_format(kInput);
    // When avformat_open_input fails it frees the context itself, so the failure path has nothing
    // to close.
    AVFormatContext* context = nullptr;
    // The input's "auto" takes the first camcorder it finds on any port; opening it is the only way to ask.
    if (!input || avformat_open_input(&context, "auto", input, nullptr) < 0) {
        why = "no device";
        return std::nullopt;
    }
    // Closed at once because this was only a probe; Open makes its own connection.
    avformat_close_input(&context);
    return videodevices::Device{"DV Camcorder (IEEE 1394)", kInput, "auto"};
}

const SourceKind& DvDeviceKind()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const DvDevices kind;
    return kind;
}

}  // namespace capture
