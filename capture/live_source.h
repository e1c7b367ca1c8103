#pragma once

#include "capture/video_devices.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

// The capture sources behind one small interface. A kind lists its devices and opens them; it is
// registered once in SourceKinds(), so a new kind touches only its own files and that list.
namespace capture {

// One open live stream. Pictures arrive on the stream's own thread; the newest one waits in a slot for
// the GUI thread. While the GUI thread still handles one, what arrives is dropped, or at most the newest
// is kept to be handed over at FrameDone.
class LiveSource {
public:
    using Notify = std::function<void()>;  // called on the stream's thread
    virtual ~LiveSource() = default;

    // Starts the stream's thread. frameReady: a picture waits in the slot; lost: the stream ended.
    virtual void Start(Notify frameReady, Notify lost) = 0;
    // A paused stream drops what arrives.
    virtual void Pause(bool paused) = 0;
    virtual bool Paused() const = 0;
    // Ends and joins the thread; nothing is notified after it returns.
    virtual void Stop() = 0;
    // GUI thread: the picture in the slot (24-bit); null when none waits or while paused, and then no
    // FrameDone is due. A copy of it may be kept after FrameDone: the stream never writes a picture again
    // while someone else holds it.
    virtual const QImage* NewestFrame() = 0;
    virtual double NewestFrameTime() const = 0;  // seconds since the stream began
    virtual void FrameDone() = 0;
    virtual bool Lost() const = 0;
    virtual QSize FrameSize() const = 0;
};

// What the opener asks of the device; zero values leave the device's own choice.
struct OpenRequest {
    QSize size;
    quint32 fourcc = 0;
    int lowres = 0;  // a DV picture decoded at 1/2^lowres of its size
};

class SourceKind {
public:
    virtual ~SourceKind() = default;
    virtual std::vector<videodevices::Device> List() const = 0;
    virtual bool Opens(const videodevices::Device& device) const = 0;
    // Nothing when the device cannot be opened; error then says why.
    virtual std::unique_ptr<LiveSource> Open(const videodevices::Device& device, const OpenRequest& request,
                                             QString& error) const = 0;
};

// The registered kinds, in listing order.
const std::vector<const SourceKind*>& SourceKinds();
// Every kind's devices, in that order.
std::vector<videodevices::Device> ListDevices();
std::unique_ptr<LiveSource> OpenDevice(const videodevices::Device& device, const OpenRequest& request,
                                       QString& error);

}  // namespace capture
