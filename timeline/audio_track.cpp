/*
 * Reads the layout of a WAV file and does the arithmetic between bytes, sample frames, picture
 * frames and pixels. ReadWavInfo fills a WavInfo, and the later functions work from that record
 * and their arguments alone, with no state kept between calls. Seeking, counting and drawing share
 * SamplesPerFrame, a whole number of samples, so a frame's byte position and the frame read back
 * from it agree. The view functions add a horizontal scale in samples per pixel and an offset in
 * frames.
 */
#include "timeline/audio_track.h"

#include "core/numbers.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace audiotrack {

namespace {

// Built byte by byte, so it works at odd addresses and on either byte order; unsigned char keeps
// bytes from 0x80 up from being sign-extended.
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
    // The RIFF size leaves out its own 8-byte header. Bytes of the file after riffEnd are allowed
    // and not looked at.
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
            // Capped before the conversion, as a rate above the int range would otherwise turn
            // negative.
            info.samplesPerSecond = int(std::min<quint32>(U32(f + 4), 0x7FFFFFFF));
            info.blockAlign = U16(f + 12);
            info.bitsPerSample = U16(f + 14);
            // The 40 bytes are 16 of basic format, 2 for the extension's size and 22 of extension;
            // the size is at offset 16 and the sub-format at 24.
            if (info.formatTag == 0xFFFE) {
                // Extensible: the sub-format's first two bytes are the format tag.
                if (length < 40 || U16(f + 16) < 22)
                    return WavError::BadFormat;
                info.formatTag = U16(f + 24);
            }
            if (info.formatTag != 1)
                return WavError::NotPcm;
            const int bits = info.bitsPerSample;
            // Stereo 16-bit must have a block align of 4. Passing this test also means blockAlign
            // is not zero, which the division for dataBytes relies on.
            if (info.channels < 1 || info.samplesPerSecond < 1 || (bits != 8 && bits != 16 && bits != 24 && bits != 32) ||
                info.blockAlign != info.channels * bits / 8)
                return WavError::BadFormat;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat)
                return WavError::NoFormat;
            info.dataOffset = body;
            // An incomplete last sample frame is dropped: 1003 bytes with a block align of 4 count
            // as 1000.
            info.dataBytes = length / info.blockAlign * info.blockAlign;
            // The caller's record is written on success only; after an error it still holds what
            // it held before.
            out = info;
            return WavError::None;
        }
        // Chunks start on even offsets, so a body of 5 bytes is followed by one pad byte that its
        // length does not count.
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
    // Written as a negation so that NaN is caught too.
    if (!(rate > 0))
        return 1;
    return std::clamp(std::round(rate * 100.0) / 100.0, 1.0, 60.0);
}

qint64 SamplesPerFrame(const WavInfo& info, double rate)
{
    // 44100 Hz gives 1764 samples at 25 fps and 1471 at 29.97, where the fraction is dropped. The
    // minimum of 1 keeps callers from dividing by zero.
    return std::max<qint64>(1, Trunc(info.samplesPerSecond / HeldRate(rate)));
}

qint64 FrameCount(const WavInfo& info, double rate)
{
    if (info.blockAlign < 1)
        return 0;
    // One second at 44100 Hz and 25 fps gives 25 + 1 = 26 frames; the extra one takes in a partial
    // last frame.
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
    // The upper bound is the end of the data itself, so a position just past the last sample is a
    // valid result.
    const qint64 p = std::clamp<qint64>(positionBytes, 0, info.dataBytes);
    return p / info.blockAlign * info.blockAlign;
}

Clip FrameClip(double rate, int syncOffset, qint64 n)
{
    const double frameMs = 1000.0 / HeldRate(rate);
    Clip clip;
    // With offset 10 at 25 fps, frame 3 starts at (10 + 3 - 1) * 40 = 480 ms.
    clip.startMs = std::max<qint64>(0, Trunc((double(syncOffset) + double(n) - 1) * frameMs));
    clip.lengthMs = Trunc(frameMs);
    return clip;
}

}  // namespace audiotrack

namespace audiotrack {

double MarkRate(double rate)
{
    const double held = HeldRate(rate);
    // Comparing doubles for equality works here because HeldRate has rounded the rate to two
    // decimals.
    if (held == 12.5)
        return 25;
    if (held == 29.97)
        return 30;
    if (held == 59.94)
        return 60;
    return held;
}

ViewGeometry Geometry(const WavInfo& info, double rate, int width, int height, double zoom, qint64 frameCount)
{
    ViewGeometry g;
    g.m1 = height / 12;
    g.m2 = height / 10;
    g.m3 = height / 24;
    const double z = zoom == 0 ? 1 : zoom;
    const int bytesPerSample = info.bitsPerSample / 8;
    // At zoom 1 the whole track spans the width: 1000000 sample frames over 500 pixels are 2000
    // per pixel, and 500 per pixel at zoom 4.
    if (info.channels > 0 && bytesPerSample > 0 && width > 0)
        g.samplesPerPixel =
            std::max<qint64>(1, Trunc(double(info.dataBytes) / (double(info.channels) * bytesPerSample * width) / z));
    g.pixelsPerFrame = double(SamplesPerFrame(info, rate)) / double(g.samplesPerPixel);
    const qint64 whole = Trunc(g.pixelsPerFrame);
    // With less than one pixel per frame the division is impossible, and the whole track counts as
    // in view.
    g.framesInView = whole >= 1 ? std::min<qint64>(width / whole, frameCount) : frameCount;
    return g;
}

int SampleValue(const WavInfo& info, const char* sample)
{
    const int bytes = info.bitsPerSample / 8;
    // WAV samples are little-endian, so the last byte is the most significant one.
    const auto top = static_cast<unsigned char>(sample[bytes - 1]);
    if (bytes == 1)
        return top;
    return static_cast<signed char>(top) + 128;
}

QVector<Span> TraceColumns(const WavInfo& info, const QByteArray& data, qint64 firstFrame, qint64 samplesPerPixel,
                           int width, int channel)
{
    QVector<Span> columns(std::max(0, width));
    const int bytes = info.bitsPerSample / 8;
    if (info.blockAlign < 1 || bytes < 1 || channel < 0 || channel >= info.channels)
        return columns;
    const qint64 frames = std::min<qint64>(data.size(), info.dataBytes) / info.blockAlign;
    // Moved to the channel's first sample; steps of blockAlign from here stay on that channel.
    const char* base = data.constData() + qint64(channel) * bytes;
    qint64 frame = std::max<qint64>(0, firstFrame);
    for (Span& span : columns) {
        const qint64 end = frame + samplesPerPixel;
        // Starts inverted so that the first value read sets both ends.
        int lo = 255, hi = 0;
        bool any = false;
        for (qint64 f = frame; f < std::min(end, frames); ++f) {
            const int v = SampleValue(info, base + f * info.blockAlign);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            any = true;
        }
        if (end > frames) {  // silence past the data
            lo = std::min(lo, 128);
            hi = std::max(hi, 128);
            any = true;
        }
        // With samplesPerPixel of 0 or less no sample is visited, and the column keeps its
        // default, silence.
        if (any)
            span = {lo, hi};
        frame = end;
    }
    return columns;
}

int TraceY(int value, double zoomY, int height)
{
    // Larger values lie higher: at zoom 1 and height 200, 255 gives 0, 128 gives 98 and 0 gives
    // 198. Zoom stretches about the middle, so results can fall outside the bitmap. The integer
    // halving puts neighbouring values on the same y.
    return int(Trunc(zoomY * height * double((255 - value) / 2) / 128.0) + height / 2 - Trunc(zoomY * height / 2));
}

QVector<BeatMark> BeatMarks(int samplesPerSecond, double bpm, qint64 samplesPerPixel, double viewOffset,
                            double pixelsPerFrame, int width, int beatsPerBar)
{
    QVector<BeatMark> marks;
    // 44100 Hz at 120 bpm and 100 samples per pixel gives 220.5 pixels per beat.
    const double b = double(samplesPerSecond) * 60.0 / (bpm > 0 ? bpm : 1) / double(std::max<qint64>(1, samplesPerPixel));
    if (!(b > 1))
        return marks;
    const qint64 o = Trunc(viewOffset * pixelsPerFrame);
    const qint64 beat = Trunc(b);
    // Beats that lie wholly left of the view still count towards the bar. With o 500 and b 220.5,
    // first is 2 and the shift is 60: j 0 falls at -60 and is skipped, j 1 is drawn at 160 as beat
    // 3, and j 2 at 381 is beat 4, a bar start in 4/4.
    const qint64 first = o / beat;
    for (qint64 j = 0; j <= width / beat + beat; ++j) {
        const qint64 x = Trunc(double(j) * b - double(o % beat));
        if (x < 0 || x > width)
            continue;
        marks.append({int(x), (first + j) % std::max(1, beatsPerBar) == 0});
    }
    return marks;
}

int CursorX(const WavInfo& info, qint64 positionBytes, qint64 samplesPerPixel, double viewOffset,
            double pixelsPerFrame, int width)
{
    if (info.blockAlign < 1)
        return 0;
    // The sample is turned into a pixel of the whole track first, and then the pixels scrolled off
    // to the left are taken away.
    const double c = double(Trunc(double(positionBytes / info.blockAlign) / double(std::max<qint64>(1, samplesPerPixel)))) -
                     viewOffset * pixelsPerFrame;
    return int(std::clamp<qint64>(Trunc(c), 0, width));
}

qint64 PressPosition(const WavInfo& info, double rate, double viewOffset, int x, qint64 samplesPerPixel)
{
    const qint64 first = FramePosition(info, rate, Trunc(viewOffset));
    return SampleAligned(info, first + qint64(std::max(0, x)) * info.blockAlign * samplesPerPixel);
}

qint64 OverviewPosition(const WavInfo& info, int x, int width)
{
    if (width < 1)
        return 0;
    // Half way across a strip over 1000000 bytes is step 5000 of 10000, which is byte 500000.
    const qint64 steps = info.dataBytes / 100;
    return SampleAligned(info, Trunc(double(std::clamp(x, 0, width)) / width * double(steps)) * 100);
}

qint64 FollowOffset(qint64 currentFrame, qint64 framesInView, qint64 frameCount)
{
    const qint64 top = std::max<qint64>(0, frameCount - framesInView);
    // With 40 of 1000 frames in view, frame 100 gives offset 80, frame 10 gives 0 and frame 995
    // gives 960.
    return std::clamp<qint64>(currentFrame - framesInView / 2, 0, top);
}

qint64 ScrubLimit(qint64 frameCount, int syncOffset)
{
    // 1000 frames with offset -10 allow scrubbing up to 1011; with a positive offset the limit is
    // 1001.
    return frameCount + (syncOffset < 0 ? qint64(std::abs(syncOffset)) + 1 : 1);
}

qint64 ScrubAudioFrame(qint64 scrub, int syncOffset)
{
    // Scrub frame 5 with offset 10 is audio frame 14.
    return std::max<qint64>(0, scrub - 1 + syncOffset);
}

bool SelectionPlayDone(qint64 currentFrame, qint64 rangeLast)
{
    return currentFrame > rangeLast;
}

double SelectionZoom(qint64 frameCount, qint64 rangeFirst, qint64 rangeLast)
{
    // Both ends of the range are included and one frame is spare: frames 10 to 28 of 1000 give
    // 1000 / 20 = 50.
    return double(frameCount) / double(std::max<qint64>(1, rangeLast - rangeFirst + 2));
}

}  // namespace audiotrack

namespace audiotrack {

int PlayableAlign(const WavInfo& info)
{
    return info.channels * (info.bitsPerSample == 24 ? 4 : info.bitsPerSample / 8);
}

QByteArray PlayableSamples(const WavInfo& info, const QByteArray& data)
{
    const QByteArray samples = data.left(info.dataBytes);
    if (info.bitsPerSample != 24)
        return samples;
    const qint64 count = samples.size() / 3;
    QByteArray out(count * 4, '\0');
    const char* in = samples.constData();
    char* o = out.data();
    // The lowest output byte stays 0, so the sample is scaled by 256 and its sign lands in the top
    // byte: 56 34 12 becomes 00 56 34 12.
    for (qint64 i = 0; i < count; ++i, in += 3, o += 4) {
        o[1] = in[0];
        o[2] = in[1];
        o[3] = in[2];
    }
    return out;
}

}  // namespace audiotrack
