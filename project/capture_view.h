#pragma once

#include "capture/video_devices.h"

#include <QString>
#include <optional>

namespace project {

// What the settings window's source choices ask of the capture window: its live stream stopped or opened
// again, the controls of the source, its caption and frame format. app/ serves it; without the capture
// window a routine does nothing and no device is listed.
class CaptureView {
public:
    virtual ~CaptureView() = default;

    // The live stream stops and the device list is emptied; or the devices are listed again and the
    // current stream's device opened.
    virtual void StopLive() = 0;
    virtual void OpenDevice() = 0;
    // The device behind this item of the device list.
    virtual std::optional<videodevices::Device> Device(int index) const = 0;
    // The controls at the bottom: none, the scanner's or the folder source's.
    enum class SourceControls { None, Scanner, Folder };
    virtual void ShowSourceControls(SourceControls controls) = 0;
    // The caption names the source.
    virtual void NameSource(const QString& source) = 0;
    virtual void SetFrameFormat(int height) = 0;
    // A preview picture is fetched from the scanner and measured.
    virtual void PreviewScanner() = 0;
};

// The program's capture window.
CaptureView& captureView();

}  // namespace project
