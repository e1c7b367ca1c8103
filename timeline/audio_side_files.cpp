/*
 * Converts the data kept beside a sound track between its stored form and the values the program
 * uses: hint lines, the sync offset, the window settings and the offsets per sequence. It builds
 * paths, line lists and ini entries, while loading and saving them is left to the caller. Numbers
 * read from an ini file go through the two Bounded functions, so an out-of-range entry gives the
 * fallback instead of reaching a control.
 */
#include "timeline/audio_side_files.h"

#include "core/path_codec.h"
#include "core/talmo_str.h"

#include <QFileInfo>

#include <cmath>
#include <cstdlib>

namespace audiotrack {

namespace {
const QString kAudio = QStringLiteral("Audio");
const QString kSequences = QStringLiteral("Sequences");
const QString kNoHint = QStringLiteral(" ");

// The number, or the fallback when it is missing or outside low .. high.
int BoundedInteger(const ini_file::IniFile& ini, const QString& section, const QString& key, int fallback, qint64 low,
                   qint64 high)
{
    // Compared as 64 bits before narrowing, so a huge entry cannot wrap into a valid int.
    const qint64 v = ini.readInteger(section, key, fallback);
    return v < low || v > high ? fallback : int(v);
}

double BoundedFloat(const ini_file::IniFile& ini, const QString& key, double fallback, double low, double high)
{
    const double v = ini.readFloat(kAudio, key, fallback);
    // An out-of-range value is replaced, not clamped: a stored zoomx of 2000 reads as the default
    // 1, not as 1000.
    return std::isfinite(v) && v >= low && v <= high ? v : fallback;
}
}  // namespace

QString SideFile(const QString& projectFolder, const QString& audioFile, const QString& ext)
{
    return path_codec::WithSlash(projectFolder) + talmo_str::ChangeExt(audioFile, ext);
}

void PadHints(QStringList& hints, qint64 frameCount)
{
    // For 10 frames, 3 lines grow to 12, while a list of 10 or 11 lines is left as it is.
    if (hints.size() >= frameCount)
        return;
    while (hints.size() < frameCount + 2)
        hints << kNoHint;
}

QString HintAt(const QStringList& hints, qint64 frame)
{
    if (frame < 0 || frame >= hints.size())
        return {};
    const QString& hint = hints.at(frame);
    return hint == kNoHint ? QString() : hint;
}

void SetHint(QStringList& hints, qint64 frame, const QString& text)
{
    if (frame >= 0 && frame < hints.size())
        hints[frame] = text.isEmpty() ? kNoHint : text;
}

std::optional<int> OffsetFromLines(const QStringList& lines)
{
    if (lines.isEmpty())
        return std::nullopt;
    bool ok = false;
    const int offset = lines.first().trimmed().toInt(&ok);
    // Widened before abs because the lowest int has no positive counterpart. Text too large for an
    // int already fails in toInt.
    return ok && std::abs(qint64(offset)) <= kMaxSyncOffset ? std::optional<int>(offset) : std::nullopt;
}

QStringList OffsetLines(int offset)
{
    return {QString::number(offset)};
}

AudioSettings ReadAudioSettings(const ini_file::IniFile& ini, int async)
{
    // Starts from the struct's defaults, and each read passes the field's own default as its
    // fallback.
    AudioSettings s;
    s.async = BoundedInteger(ini, kAudio, "Async", async, -kMaxSyncOffset, kMaxSyncOffset);
    s.zoomx = BoundedFloat(ini, "zoomx", s.zoomx, 0.5, 1000);
    s.zoomy = BoundedFloat(ini, "zoomy", s.zoomy, 0.5, 100);
    s.grab = BoundedFloat(ini, "grab", s.grab, -kMaxSyncOffset, kMaxSyncOffset);
    s.govp = BoundedInteger(ini, kAudio, "GOVP", s.govp, 0, 1 << 20);
    s.cbScrub = ini.readBool(kAudio, "cbScrub", s.cbScrub);
    s.cbLoop = ini.readBool(kAudio, "cbLoop", s.cbLoop);
    s.cbFollow = ini.readBool(kAudio, "cbFollow", s.cbFollow);
    s.cbStops = ini.readBool(kAudio, "cbStops", s.cbStops);
    s.cbbmp34 = ini.readBool(kAudio, "cbbmp34", s.cbbmp34);
    s.cbbmp44 = ini.readBool(kAudio, "cbbmp44", s.cbbmp44);
    s.bmp = BoundedFloat(ini, "bmp", s.bmp, -1000, 1000);
    return s;
}

void WriteAudioSettings(ini_file::IniFile& ini, const AudioSettings& s)
{
    ini.writeInteger(kAudio, "Async", s.async);
    ini.writeFloat(kAudio, "zoomx", s.zoomx);
    ini.writeFloat(kAudio, "zoomy", s.zoomy);
    ini.writeFloat(kAudio, "grab", s.grab);
    ini.writeInteger(kAudio, "GOVP", s.govp);
    ini.writeBool(kAudio, "cbScrub", s.cbScrub);
    ini.writeBool(kAudio, "cbLoop", s.cbLoop);
    ini.writeBool(kAudio, "cbFollow", s.cbFollow);
    ini.writeBool(kAudio, "cbStops", s.cbStops);
    ini.writeBool(kAudio, "cbbmp34", s.cbbmp34);
    ini.writeBool(kAudio, "cbbmp44", s.cbbmp44);
    ini.writeFloat(kAudio, "bmp", s.bmp);
}

QString SequenceKey(const QString& frameFolder, const QString& prefix, const QString& bin, const QString& variant)
{
    QString key = frameFolder + prefix + bin + "_" + variant;
    // An ini line splits key from value at "=", so a key holding one could not be read back.
    // Folder "a=b/", prefix "s", bin "x" and variant "1" give "a/b/sx_1".
    key.replace('=', '/');
    return key;
}

int ReadSequenceOffset(const ini_file::IniFile& ini, const QString& key, int fallback)
{
    return BoundedInteger(ini, kSequences, key, fallback, -kMaxSyncOffset, kMaxSyncOffset);
}

void WriteSequenceOffset(ini_file::IniFile& ini, const QString& key, int offset)
{
    ini.writeInteger(kSequences, key, offset);
}

}  // namespace audiotrack

namespace audiotrack {

QString ImportTarget(const QString& projectFolder, const QString& source)
{
    return path_codec::WithSlash(projectFolder) + "Audio/" + QFileInfo(source).fileName();
}

bool IsSameFile(const QString& source, const QString& target)
{
    const QString a = QFileInfo(source).canonicalFilePath();
    // canonicalFilePath resolves links and dots, and is empty for a file that does not exist;
    // without the first test two missing files would count as the same one.
    return !a.isEmpty() && a == QFileInfo(target).canonicalFilePath();
}

}  // namespace audiotrack
