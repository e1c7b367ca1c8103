/*
 * Records which video and folder streams are in use, shown, chosen and cached, and which device,
 * name and size belong to each video stream. The setters pass the value on with one of four
 * signals: counts, shown, cached or devices. Setting a current stream leaves the chosen and cached
 * ones alone, so callers must update those themselves.
 */
#include "model/capture_streams.h"

#include "model/program_state.h"
#include "model/tell_change.h"

namespace model {

void CaptureStreams::SetVideoStreamCount(qint32 count)
{
    StoreAndTell(*this, v_.VideoStreamCount, count, &CaptureStreams::countsChanged);
}

void CaptureStreams::SetFolderStreamCount(qint32 count)
{
    StoreAndTell(*this, v_.FolderStreamCount, count, &CaptureStreams::countsChanged);
}

void CaptureStreams::SetCurrentVideoStream(qint32 stream)
{
    StoreAndTell(*this, v_.CurrentVideoStream, stream, &CaptureStreams::shownChanged);
}

void CaptureStreams::SetCurrentFolderStream(qint32 stream)
{
    StoreAndTell(*this, v_.CurrentFolderStream, stream, &CaptureStreams::shownChanged);
}

void CaptureStreams::SetChosenVideoStream(qint32 stream)
{
    StoreAndTell(*this, v_.ChosenVideoStream, stream, &CaptureStreams::shownChanged);
}

void CaptureStreams::SetChosenFolderStream(qint32 stream)
{
    StoreAndTell(*this, v_.ChosenFolderStream, stream, &CaptureStreams::shownChanged);
}

void CaptureStreams::SetCachedVideoStream(qint32 stream)
{
    StoreAndTell(*this, v_.CachedVideoStream, stream, &CaptureStreams::cachedChanged);
}

void CaptureStreams::SetCachedFolderStream(qint32 stream)
{
    StoreAndTell(*this, v_.CachedFolderStream, stream, &CaptureStreams::cachedChanged);
}

void CaptureStreams::SetLastVideoStream(qint32 stream)
{
    StoreAndTell(*this, v_.LastVideoStream, stream, &CaptureStreams::devicesChanged);
}

// The index must be 0..3, since operator[] on the array does not check it; the same holds for the
// name and size setters.
void CaptureStreams::SetVideoStreamDevice(int i, qint32 device)
{
    StoreAndTell(*this, v_.VideoStreamDevices[size_t(i)], device, &CaptureStreams::devicesChanged);
}

void CaptureStreams::SetVideoDeviceName(int i, const QString& name)
{
    StoreAndTell(*this, v_.VideoDeviceNames[size_t(i)], name, &CaptureStreams::devicesChanged);
}

// Width and height change together under one signal: going from 720 x 576 to 1280 x 720, a
// listener never meets 1280 x 576. An unchanged size sends nothing.
void CaptureStreams::SetVideoStreamSize(int i, qint32 width, qint32 height)
{
    qint32& w = v_.VideoStreamWidths[size_t(i)];
    qint32& h = v_.VideoStreamHeights[size_t(i)];
    if (w == width && h == height)
        return;
    w = width;
    h = height;
    Q_EMIT devicesChanged();
}

// Leaves LastVideoStream at -1 but the other stream indexes at 0, the first stream.
void CaptureStreams::Reset()
{
    v_ = Values{};
}

namespace {
CaptureStreams TheCaptureStreams;
// A reset of the program state resets the capture streams with it.
const bool ResetRegistered = (OnResetProgramState([] { TheCaptureStreams.Reset(); }), true);
}  // namespace

CaptureStreams& streams()
{
    return TheCaptureStreams;
}

}  // namespace model
