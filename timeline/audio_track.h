#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>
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
qint64 FrameCount(const WavInfo& info, double rate);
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

// --- Waveform view
namespace audiotrack {

// The rate used for second marks: 12.5, 29.97 and 59.94 count as 25, 30 and 60.
double MarkRate(double rate);

struct ViewGeometry {
    int m1 = 0, m2 = 0, m3 = 0;     // top margin, second-mark height, beat-mark height
    qint64 samplesPerPixel = 1;
    double pixelsPerFrame = 0;      // p
    qint64 framesInView = 0;
};
// The view of a track of frameCount frames in a bitmap of width x height at horizontal zoom zoom (0 counts
// as 1). Frame columns are whole frames of SamplesPerFrame samples, as seeks are.
ViewGeometry Geometry(const WavInfo& info, double rate, int width, int height, double zoom, qint64 frameCount);

// The waveform value of one sample: its most significant byte, 0 .. 255 with 128 for silence (8-bit samples
// are unsigned, wider ones signed).
int SampleValue(const WavInfo& info, const char* sample);
struct Span {
    int lo = 128, hi = 128;
};
// Per pixel column, the lowest and highest value of channel (0 .. channels - 1) over samplesPerPixel sample
// frames, starting at sample frame firstFrame of data; frames past the data count as silence.
QVector<Span> TraceColumns(const WavInfo& info, const QByteArray& data, qint64 firstFrame, qint64 samplesPerPixel,
                           int width, int channel);
// The y of a value in a bitmap of height at vertical zoom zoomY.
int TraceY(int value, double zoomY, int height);

struct BeatMark {
    int x = 0;
    bool barStart = false;
};
// Beat marks across width: the beat width is samples per second x 60 / bpm / samples per pixel (bpm 0 or
// less counts as 1); none when it is 1 pixel or less. viewOffset is re_off (first frame shown).
QVector<BeatMark> BeatMarks(int samplesPerSecond, double bpm, qint64 samplesPerPixel, double viewOffset,
                            double pixelsPerFrame, int width, int beatsPerBar);

// The x of the play cursor for positionBytes, kept within 0 .. width.
int CursorX(const WavInfo& info, qint64 positionBytes, qint64 samplesPerPixel, double viewOffset,
            double pixelsPerFrame, int width);
// The byte position of a press at x on the waveform, on a sample frame inside the data.
qint64 PressPosition(const WavInfo& info, double rate, double viewOffset, int x, qint64 samplesPerPixel);
// The byte position of a press at x on the overview strip of width (steps of 100 bytes, then on a sample frame).
qint64 OverviewPosition(const WavInfo& info, int x, int width);
// re_off while following: the current frame in the middle, within 0 .. frameCount - framesInView.
qint64 FollowOffset(qint64 currentFrame, qint64 framesInView, qint64 frameCount);

// The highest scrub frame: frameCount + (|offset| + 1 with a negative offset, else 1).
qint64 ScrubLimit(qint64 frameCount, int syncOffset);
// The audio frame a 1-based scrub (sequence) frame seeks to; never below 0.
qint64 ScrubAudioFrame(qint64 scrub, int syncOffset);
// A selection play has played its last frame once the position has moved past it.
bool SelectionPlayDone(qint64 currentFrame, qint64 rangeLast);
// re_zoom for "zoom to selection".
double SelectionZoom(qint64 frameCount, qint64 rangeFirst, qint64 rangeLast);

}  // namespace audiotrack

namespace audiotrack {
// The samples in a form the sound output plays: 8-bit unsigned, 16-bit and 32-bit as they are, 24-bit
// widened to 32 bits. Byte p of the result is sample frame p / PlayableAlign of the data.
QByteArray PlayableSamples(const WavInfo& info, const QByteArray& data);
int PlayableAlign(const WavInfo& info);
}  // namespace audiotrack
