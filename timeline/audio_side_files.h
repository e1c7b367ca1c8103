#pragma once

#include "core/ini_file.h"

#include <QString>
#include <QStringList>
#include <optional>

// The files kept beside the project's sound track: per-frame hints (.kvs), the sync offset (.kvi) and the
// window's settings with the offsets per sequence (.kvt).
namespace audiotrack {

// <projectFolder> + the audio file's name with its extension changed to ext.
QString SideFile(const QString& projectFolder, const QString& audioFile, const QString& ext);

// --- Hints: line i is the hint of audio frame i; a line holding one blank is no hint.
// Fewer lines than frameCount are padded with blank lines to frameCount + 2.
void PadHints(QStringList& hints, qint64 frameCount);
// The hint of frame (empty for no hint or no such line).
QString HintAt(const QStringList& hints, qint64 frame);
// Sets the hint of frame; an empty text is stored as one blank. Frames past the list are ignored.
void SetHint(QStringList& hints, qint64 frame, const QString& text);

// --- Sync offset: line 1 is the offset as a decimal integer; nullopt when it is empty, not a number, or
// farther than kMaxSyncOffset frames either way.
inline constexpr int kMaxSyncOffset = 1000000000;
std::optional<int> OffsetFromLines(const QStringList& lines);
QStringList OffsetLines(int offset);

// --- Window settings, section [Audio].
struct AudioSettings {
    int async = 0;
    double zoomx = 1.0;
    double zoomy = 1.0;
    double grab = 0;
    int govp = 0;
    bool cbScrub = false;
    bool cbLoop = false;
    bool cbFollow = false;
    bool cbStops = false;
    bool cbbmp34 = false;
    bool cbbmp44 = true;
    double bmp = 120;
};
// A missing Async key keeps async, the offset the .kvi file gave. A value outside what its control holds
// (an offset past kMaxSyncOffset, a zoom outside 0.5 .. 1000 or 0.5 .. 100, a grab frame past
// kMaxSyncOffset, a negative or huge cursor, a BPM outside -1000 .. 1000, no finite number) reads as
// its default.
AudioSettings ReadAudioSettings(const ini_file::IniFile& ini, int async);
void WriteAudioSettings(ini_file::IniFile& ini, const AudioSettings& settings);

// --- Offsets per sequence, bin and variant, section [Sequences].
// frameFolder + prefix + bin + "_" + variant, with every "=" replaced by "/".
QString SequenceKey(const QString& frameFolder, const QString& prefix, const QString& bin, const QString& variant);
// The fallback for a missing key and for an offset past kMaxSyncOffset.
int ReadSequenceOffset(const ini_file::IniFile& ini, const QString& key, int fallback);
void WriteSequenceOffset(ini_file::IniFile& ini, const QString& key, int offset);

}  // namespace audiotrack

namespace audiotrack {
// Where a WAV picked for the project goes: <projectFolder>Audio/<its name>.
QString ImportTarget(const QString& projectFolder, const QString& source);
// The picked file is already that target (the same file, by whatever path): nothing is to be copied.
bool IsSameFile(const QString& source, const QString& target);
}  // namespace audiotrack
