/*
 * Computes the program's short cue sounds and decides when two of them play. BuiltInWave collects
 * 16-bit samples from the Click, Silence, Note and Pulse generators, which append to one list so
 * that their calls follow each other in time, and WaveFile puts a header before them. No sound is
 * played here, and the two decision functions depend only on their arguments.
 */
#include "core/cue_sounds.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace cue_sounds {

namespace {

constexpr double kPi = std::numbers::pi;

int Frames(int ms) { return CueSampleRate * ms / 1000; }

void Append(QList<qint16>& out, double value)
{
    // Clamping comes first because a value beyond 1.0 would not fit 16 bits; full level becomes
    // 32767.
    out.append(qint16(std::lround(std::clamp(value, -1.0, 1.0) * 32767.0)));
}

// A click: a burst of noise with a fast decay over a high tone; the noise is a fixed sequence.
void Click(QList<qint16>& out, int ms, double hz, double level, quint32 seed)
{
    const int n = Frames(ms);
    quint32 state = seed;
    for (int i = 0; i < n; ++i) {
        // The unsigned product wraps at 32 bits by design, so one seed always gives the same
        // noise. The next line scales the upper 24 bits to the range from -1 up to just below 1.
        state = state * 1664525u + 1013904223u;
        const double noise = double(state >> 8) / double(1u << 24) * 2.0 - 1.0;
        const double t = double(i) / CueSampleRate;
        const double decay = std::exp(-t * 90.0);
        Append(out, level * decay * (0.6 * noise + 0.4 * std::sin(2 * kPi * hz * t)));
    }
}

void Silence(QList<qint16>& out, int ms) { out.append(QList<qint16>(Frames(ms), 0)); }

// A note with short fades at both ends, so that it starts and stops without a click.
void Note(QList<qint16>& out, int ms, double hz, double level)
{
    const int n = Frames(ms);
    const int fade = Frames(5);
    for (int i = 0; i < n; ++i) {
        // The distance to the nearer end sets the fade, so the first and last samples are both 0.
        const int edge = std::min(i, n - 1 - i);
        const double envelope = edge < fade ? double(edge) / fade : 1.0;
        const double t = double(i) / CueSampleRate;
        Append(out, level * envelope * std::sin(2 * kPi * hz * t));
    }
}

// Whole periods of both the tone and its pulse, starting and ending at zero: looped, it has no seam.
void Pulse(QList<qint16>& out)
{
    // Half a second holds 330 periods of the 660 Hz tone and one of the 2 Hz pulse; changing one
    // number alone can bring back a seam.
    const int n = Frames(500);
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / CueSampleRate;
        const double pulse = 0.5 - 0.5 * std::cos(2 * kPi * 2.0 * t);
        Append(out, 0.35 * pulse * std::sin(2 * kPi * 660.0 * t));
    }
}

}  // namespace

const QStringList& Names()
{
    // The order must match the case numbers in BuiltInWave.
    static const QStringList names = {"shot", "remoteClick", "averaging", "shotready"};
    return names;
}

QByteArray BuiltInWave(int index)
{
    QList<qint16> samples;
    switch (index) {
    case 0:
        Click(samples, 40, 3000, 0.8, 7);
        Silence(samples, 60);
        Click(samples, 50, 2200, 0.7, 11);
        break;
    case 1:
        Click(samples, 30, 4000, 0.6, 3);
        break;
    case 2:
        Pulse(samples);
        break;
    case 3:
        Note(samples, 120, 880, 0.5);
        Note(samples, 180, 1320, 0.5);
        break;
    default:
        // An index without a sound gives an empty array, not a wave file without samples.
        return {};
    }
    return WaveFile(samples, CueSampleRate);
}

QByteArray WaveFile(const QList<qint16>& samples, int rate)
{
    const quint32 dataBytes = quint32(samples.size()) * 2;
    QByteArray out;
    out.reserve(44 + int(dataBytes));
    auto u32 = [&out](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    };
    auto u16 = [&out](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        out.append(b, 2);
    };
    out.append("RIFF");
    // The RIFF size leaves out its own 8 bytes, the tag and this number: 44 - 8 = 36 plus the
    // samples.
    u32(36 + dataBytes);
    out.append("WAVEfmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(quint32(rate));
    u32(quint32(rate) * 2);
    u16(2);
    u16(16);
    out.append("data");
    u32(dataBytes);
    for (qint16 s : samples)
        u16(quint16(s));
    return out;
}

bool FrameGrabbedSound(bool playWave, bool timeLapseShown, bool soundAtTimeLapse)
{
    // While the time lapse is shown, the sound needs soundAtTimeLapse as well.
    return playWave && (!timeLapseShown || soundAtTimeLapse);
}

bool AveragingSound(bool soundAtAveraging, bool playWave, bool forced, bool timeLapseShown, bool soundAtTimeLapse)
{
    return soundAtAveraging && playWave && !forced && (!timeLapseShown || soundAtTimeLapse);
}

}  // namespace cue_sounds
