#include "model/capture_streams.h"

#include "model/program_state.h"

namespace model {

template <class T>
void CaptureStreams::Set(T& member, const T& value, void (CaptureStreams::*changed)())
{
    if (member == value)
        return;
    member = value;
    Q_EMIT(this->*changed)();
}

void CaptureStreams::SetVideoStreamCount(qint32 count)
{
    Set(v_.VideoStreamCount, count, &CaptureStreams::countsChanged);
}

void CaptureStreams::SetFolderStreamCount(qint32 count)
{
    Set(v_.FolderStreamCount, count, &CaptureStreams::countsChanged);
}

void CaptureStreams::SetCurrentVideoStream(qint32 stream)
{
    Set(v_.CurrentVideoStream, stream, &CaptureStreams::shownChanged);
}

void CaptureStreams::SetCurrentFolderStream(qint32 stream)
{
    Set(v_.CurrentFolderStream, stream, &CaptureStreams::shownChanged);
}

void CaptureStreams::SetChosenVideoStream(qint32 stream)
{
    Set(v_.ChosenVideoStream, stream, &CaptureStreams::shownChanged);
}

void CaptureStreams::SetChosenFolderStream(qint32 stream)
{
    Set(v_.ChosenFolderStream, stream, &CaptureStreams::shownChanged);
}

void CaptureStreams::SetCachedVideoStream(qint32 stream)
{
    Set(v_.CachedVideoStream, stream, &CaptureStreams::cachedChanged);
}

void CaptureStreams::SetCachedFolderStream(qint32 stream)
{
    Set(v_.CachedFolderStream, stream, &CaptureStreams::cachedChanged);
}

void CaptureStreams::SetLastVideoStream(qint32 stream)
{
    Set(v_.LastVideoStream, stream, &CaptureStreams::devicesChanged);
}

void CaptureStreams::SetVideoStreamDevice(int i, qint32 device)
{
    Set(v_.VideoStreamDevices[size_t(i)], device, &CaptureStreams::devicesChanged);
}

void CaptureStreams::SetVideoDeviceName(int i, const QString& name)
{
    Set(v_.VideoDeviceNames[size_t(i)], name, &CaptureStreams::devicesChanged);
}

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
