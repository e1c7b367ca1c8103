#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The program's four built-in cue sounds, made by code: 0 "shot" (a shutter's two clicks), 1 "remoteClick"
// (one short click), 2 "averaging" (a soft pulsing tone that loops without a seam), 3 "shotready" (a rising
// two-note chime). Each is a complete WAV file, 16-bit mono PCM at CueSampleRate.
namespace cue_sounds {

inline constexpr int CueSampleRate = 22050;

const QStringList& Names();
// The WAV file of sound index 0..3; empty for any other index. The same bytes every call.
QByteArray BuiltInWave(int index);
// A WAV file of 16-bit mono samples at the rate.
QByteArray WaveFile(const QList<qint16>& samples, int rate);

// When the sounds play. The frame-grabbed sound: with "Play Wave", unless the time-lapse window is shown and
// "Sound at Time Lapse" is off.
bool FrameGrabbedSound(bool playWave, bool timeLapseShown, bool soundAtTimeLapse);
// The averaging sound: "Sound at Averaging" and "Play Wave" on, an averaging the user asked for (not
// forced), and with the time-lapse window shown "Sound at Time Lapse" on too.
bool AveragingSound(bool soundAtAveraging, bool playWave, bool forced, bool timeLapseShown, bool soundAtTimeLapse);

}  // namespace cue_sounds
