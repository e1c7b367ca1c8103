#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The project's sound track: the WAV file's layout and the frame arithmetic that ties its samples to frames.
namespace audiotrack {

struct WavInfo {
    int formatTag = 0;       // 1 PCM (also from an extensible header)
    int channels = 0;
    int samplesPerSecond = 0;
    int bitsPerSample = 0;
    int blockAlign = 0;
    qint64 dataOffset = 0;   // first byte of the samples in the file
    qint64 dataBytes = 0;    // whole sample frames only
};

enum class WavError { None, Unreadable, NotRiff, NotWave, ChunkPastEnd, NoFormat, BadFormat, NotPcm, NoData };

// Reads the RIFF layout of a WAV file: every chunk must lie inside the file; 8, 16, 24 and 32-bit PCM only.
WavError ReadWavInfo(const QByteArray& file, WavInfo& info);
WavError ReadWavFile(const QString& path, WavInfo& info);

// The rate as the window's field holds it: two decimals, kept within 1 .. 60 (0 or less counts as 1).
double HeldRate(double rate);
// Samples of one frame: trunc(samples per second / rate).
qint64 SamplesPerFrame(const WavInfo& info, double rate);
// (data bytes div block align) div samples per frame + 1.
qint64 AudioFrameCount(const WavInfo& info, double rate);
// Byte position of frame n (n below 0 counts as 0); always on a sample frame, and FrameAt gives n back.
qint64 FramePosition(const WavInfo& info, double rate, qint64 n);
qint64 FrameAt(const WavInfo& info, double rate, qint64 positionBytes);
// A byte position moved down onto a sample frame, within the data.
qint64 SampleAligned(const WavInfo& info, qint64 positionBytes);

// The piece of sound PlayFrame plays for 1-based sequence frame n: start and length in ms; start never
// below 0.
struct Clip {
    qint64 startMs = 0;
    qint64 lengthMs = 0;
};
Clip FrameClip(double rate, int syncOffset, qint64 n);

}  // namespace audiotrack
