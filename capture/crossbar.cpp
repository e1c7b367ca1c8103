/*
 * Finds, when constructed, the complete ways from a physical video connector through chained
 * crossbars to the capture input, and switches one of them on request. The walk starts at the
 * capture device and goes upstream depth first; each finished path is stored reversed, connector
 * end first. The index that the getters and SetInputIndex take is the position of a route in that
 * walk, so it depends on the pin order of the crossbars.
 */
#include "capture/crossbar.h"

namespace crossbar {

namespace {

constexpr qint32 FirstAudioType = 4096;

}  // namespace

TCrossbar::TCrossbar(std::optional<Upstream> start)
{
    if (start && start->crossbar) {
        std::vector<TCrRouting> path;
        BuildRoutingList(*start, 0, path);
    }
}

// path holds the steps from the capture device up to the crossbar being looked at. Each step is
// pushed before going further upstream and popped afterwards, so the next input of the same
// crossbar starts from the same prefix.
void TCrossbar::BuildRoutingList(const Upstream& at, qint32 Depth, std::vector<TCrRouting>& path)
{
    CrossbarFilter& filter = *at.crossbar;
    if (at.output < 0 || at.output >= filter.OutputCount())
        return;
    const CrossbarFilter::Pin output = filter.Output(at.output);
    for (qint32 i = 0; i < filter.InputCount(); ++i) {
        const CrossbarFilter::Pin input = filter.Input(i);
        // Types from 4096 up are audio pins. They start no route of their own; audio follows as
        // the companion of a video pin.
        if (input.physicalType >= FirstAudioType || !filter.CanRoute(at.output, i))
            continue;
        path.push_back({i, at.output, input.related, output.related, at.crossbar, input.physicalType,
                        output.physicalType, Depth});
        // An input with nothing connected upstream is a connector, so the path is complete here.
        // Steps collected as device side, then connector side are stored as connector side, then
        // device side, which is why GetInputType reads front().
        if (const auto upstream = filter.UpstreamOf(i); upstream && upstream->crossbar)
            BuildRoutingList(*upstream, Depth + 1, path);
        else
            Routes_.emplace_back(path.rbegin(), path.rend());
        path.pop_back();
    }
}

qint32 TCrossbar::GetInputCount(qint32& Count) const
{
    Count = qint32(Routes_.size());
    return S_OK;
}

qint32 TCrossbar::GetInputType(qint32 Index, qint32& PhysicalType) const
{
    if (Index < 0 || Index >= qint32(Routes_.size()))
        return E_FAIL;
    PhysicalType = Routes_[size_t(Index)].front().InputPhysicalType;
    return S_OK;
}

qint32 TCrossbar::GetInputName(qint32 Index, QString& Name) const
{
    qint32 type = 0;
    if (GetInputType(Index, type) != S_OK)
        return E_FAIL;
    StringFromPinType(Name, type);
    return S_OK;
}

qint32 TCrossbar::SetInputIndex(qint32 Index)
{
    if (Index < 0 || Index >= qint32(Routes_.size()))
        return E_FAIL;
    qint32 result = S_OK;
    for (TCrRouting& step : Routes_[size_t(Index)]) {
        result = step.Crossbar->Route(step.VideoOutputIndex, step.VideoInputIndex);
        // Audio is switched only after the video step succeeded and only if both pins have a
        // companion.
        if (result == S_OK && step.AudioOutputIndex != -1 && step.AudioInputIndex != -1)
            result = step.Crossbar->Route(step.AudioOutputIndex, step.AudioInputIndex);
    }
    CurrentInput = Index;
    return result;
}

bool TCrossbar::StringFromPinType(QString& Name, qint32 PhysicalType)
{
    static const char* const video[] = {"Tuner",  "Composite", "S-Video", "RGB",     "YRYBY",
                                        "SerialDigital", "ParallelDigital", "SCSI", "AUX", "1394",
                                        "USB",    "Decoder",   "Encoder", "Scart"};
    static const char* const audio[] = {"Audio Tuner",  "Audio Line",        "Audio Mic",  "Audio AESDigital",
                                        "Audio SPDIFDigital", "Audio SCSI", "Audio AUX",  "Audio 1394",
                                        "Audio USB",    "Audio Decoder"};
    // Video types count from 1 and audio types from 4096: 3 gives video[2], "S-Video", and 4098
    // gives audio[2], "Audio Mic".
    if (PhysicalType >= 1 && PhysicalType <= 14)
        Name = video[PhysicalType - 1];
    else if (PhysicalType >= FirstAudioType && PhysicalType <= FirstAudioType + 9)
        Name = audio[PhysicalType - FirstAudioType];
    else
        Name = "Unknown";
    return true;
}

}  // namespace crossbar
