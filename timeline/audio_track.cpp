#include "timeline/audio_track.h"

#include "core/numbers.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace audiotrack {

namespace {

quint32 U32(const char* p)
{
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24;
}

quint16 U16(const char* p)
{
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return quint16(b[0] | b[1] << 8);
}

}  // namespace

WavError ReadWavInfo(const QByteArray& file, WavInfo& out)
{
    const qint64 size = file.size();
    const char* d = file.constData();
    if (size < 12 || std::memcmp(d, "RIFF", 4) != 0)
        return WavError::NotRiff;
    if (std::memcmp(d + 8, "WAVE", 4) != 0)
        return WavError::NotWave;
    // The RIFF size may not claim more than the file holds.
    const qint64 riffEnd = qint64(U32(d + 4)) + 8;
    if (riffEnd > size)
        return WavError::ChunkPastEnd;
    WavInfo info;
    bool haveFormat = false;
    qint64 pos = 12;
    while (pos + 8 <= riffEnd) {
        const char* chunk = d + pos;
        const qint64 length = U32(chunk + 4);
        const qint64 body = pos + 8;
        if (length > riffEnd - body)
            return WavError::ChunkPastEnd;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (length < 16)
                return WavError::BadFormat;
            const char* f = d + body;
            info.formatTag = U16(f);
            info.channels = U16(f + 2);
            info.samplesPerSecond = int(std::min<quint32>(U32(f + 4), 0x7FFFFFFF));
            info.blockAlign = U16(f + 12);
            info.bitsPerSample = U16(f + 14);
            if (info.formatTag == 0xFFFE) {
                // Extensible: the sub-format's first two bytes are the format tag.
                if (length < 40 || U16(f + 16) < 22)
                    return WavError::BadFormat;
                info.formatTag = U16(f + 24);
            }
            if (info.formatTag != 1)
                return WavError::NotPcm;
            const int bits = info.bitsPerSample;
            if (info.channels < 1 || info.samplesPerSecond < 1 || (bits != 8 && bits != 16 && bits != 24 && bits != 32) ||
                info.blockAlign != info.channels * bits / 8)
                return WavError::BadFormat;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat)
                return WavError::NoFormat;
            info.dataOffset = body;
            info.dataBytes = length / info.blockAlign * info.blockAlign;
            out = info;
            return WavError::None;
        }
        pos = body + length + (length & 1);
    }
    return haveFormat ? WavError::NoData : WavError::NoFormat;
}

WavError ReadWavFile(const QString& path, WavInfo& info)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return WavError::Unreadable;
    return ReadWavInfo(file.readAll(), info);
}

double HeldRate(double rate)
{
    if (!(rate > 0))
        return 1;
    return std::clamp(std::round(rate * 100.0) / 100.0, 1.0, 60.0);
}

qint64 SamplesPerFrame(const WavInfo& info, double rate)
{
    return std::max<qint64>(1, Trunc(info.samplesPerSecond / HeldRate(rate)));
}

qint64 AudioFrameCount(const WavInfo& info, double rate)
{
    if (info.blockAlign < 1)
        return 0;
    return (info.dataBytes / info.blockAlign) / SamplesPerFrame(info, rate) + 1;
}

qint64 FramePosition(const WavInfo& info, double rate, qint64 n)
{
    // One rule for seeking and for reading frame numbers back: whole frames of SamplesPerFrame samples.
    return qint64(info.blockAlign) * SamplesPerFrame(info, rate) * std::max<qint64>(0, n);
}

qint64 FrameAt(const WavInfo& info, double rate, qint64 positionBytes)
{
    if (info.blockAlign < 1)
        return 0;
    return (std::max<qint64>(0, positionBytes) / info.blockAlign) / SamplesPerFrame(info, rate);
}

qint64 SampleAligned(const WavInfo& info, qint64 positionBytes)
{
    if (info.blockAlign < 1)
        return 0;
    const qint64 p = std::clamp<qint64>(positionBytes, 0, info.dataBytes);
    return p / info.blockAlign * info.blockAlign;
}

Clip FrameClip(double rate, int syncOffset, qint64 n)
{
    const double frameMs = 1000.0 / HeldRate(rate);
    Clip clip;
    clip.startMs = std::max<qint64>(0, Trunc((double(syncOffset) + double(n) - 1) * frameMs));
    clip.lengthMs = Trunc(frameMs);
    return clip;
}

}  // namespace audiotrack
