/*
 * Reads and writes the small files kept beside a project: markers, exposure settings, camera
 * assignments and capture-device state. Each of these has functions that turn a structure into
 * lines or bytes and back, and others that carry the result to or from disk through text_file.
 * Failures come back in the returned value as a flag, a message or an empty optional.
 * Capture-device files are binary and can exist in both the program and the project folder, so
 * their save, load and delete steps handle the two together. The remaining functions derive paths,
 * list layer folders and open audio through caller-supplied hooks.
 */
#include "project/side_files.h"

#include "core/colorref.h"
#include "core/path_codec.h"
#include "core/talmo_str.h"
#include "core/text_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <cstring>
#include <algorithm>
#include <limits>

namespace side_files {

namespace {

// Empty text and values beyond 32 bits clear the ok flag just as letters do, so callers see one
// nullopt for each of these cases.
std::optional<qint32> WholeNumber(const QString& text)
{
    bool ok = false;
    const qint32 v = text.toInt(&ok, 10);
    return ok ? std::optional<qint32>(v) : std::nullopt;
}

// A colour number as written: decimal, signed or not (a stored negative system colour keeps its bits).
std::optional<quint32> ColorNumber(const QString& text)
{
    bool ok = false;
    // Parsing in 64 bits lets one range test admit both spellings of a colour: "-2147483633" and
    // "2147483663" end up as the same 32 bits after the cast.
    const qint64 v = text.toLongLong(&ok, 10);
    if (!ok || v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<quint32>::max())
        return std::nullopt;
    return quint32(v);
}

// A line of a file that may not be text, as a message can show it: short, control characters as "?".
QString Shown(const QString& line)
{
    constexpr qsizetype kShown = 20;
    QString shown = line.left(kShown);
    for (QChar& c : shown)
        if (!c.isPrint())
            c = u'?';
    // The dots depend on the original length: a line of 20 characters is shown whole, one of 21
    // becomes its first 20 plus three dots.
    return line.size() > kShown ? shown + "..." : shown;
}

}  // namespace

// --- Markers

bool ParseMarkerLine(const QString& line, TMarker& marker)
{
    // The search stops at the fifth bar, so further bars stay inside the last part and are not
    // treated as separators. Fewer than five means the line is no marker.
    QList<qsizetype> bars;
    for (qsizetype at = line.indexOf(u'|'); at >= 0 && bars.size() < 5; at = line.indexOf(u'|', at + 1))
        bars.append(at);
    if (bars.size() < 5)
        return false;
    // Field k lies between bar k-1 and bar k. In "Cam|10|-5|3|255|1" the bars are at 3, 6, 9, 11
    // and 15, so field(2) takes 2 characters from position 7, which is "-5".
    auto field = [&](int k) { return line.mid(bars[k - 1] + 1, bars[k] - bars[k - 1] - 1); };
    const auto x = WholeNumber(field(1));
    const auto y = WholeNumber(field(2));
    const auto size = WholeNumber(field(3));
    const auto color = ColorNumber(field(4));
    // All four numbers are tested before the first assignment, so a rejected line leaves the
    // caller's marker unchanged.
    if (!x || !y || !size || !color)
        return false;
    marker.Name = line.left(bars[0]);
    // Numbers that parse but lie out of range are pulled to the nearest limit, not rejected; a
    // size of -3 becomes 0.
    marker.X = std::clamp(*x, -kMarkerReach, kMarkerReach);
    marker.Y = std::clamp(*y, -kMarkerReach, kMarkerReach);
    marker.Size = std::clamp(*size, 0, kMarkerReach);
    marker.Color = *color;
    // Everything after the fifth bar must be exactly "1"; a trailing space or another bar makes
    // the marker invisible without failing the line.
    marker.Visible = line.mid(bars[4] + 1) == u"1";
    return true;
}

QString FormatMarkerLine(const TMarker& marker)
{
    QString name = marker.Name;
    // ParseMarkerLine finds fields by counting bars from the left, so a bar inside the name would
    // shift every number. "a|b" is stored as "a_b" and does not get its bar back on reading.
    name.replace(u'|', u'_');
    return QStringList{name, QString::number(marker.X), QString::number(marker.Y), QString::number(marker.Size),
                       QString::number(marker.Color), marker.Visible ? QStringLiteral("1") : QStringLiteral("0")}
        .join(u'|');
}

QStringList MarkerLines(std::span<const TMarker> markers)
{
    QStringList lines;
    for (const TMarker& m : markers)
        if (!m.Deleted)
            lines.append(FormatMarkerLine(m));
    return lines;
}

// Stops at the first line that is not a marker, with ok still unset but the markers before it kept
// in the result, which is how MarkerImportReport can tell how many came in. Blank lines are
// skipped yet still counted, so the reported number matches the line in the file.
MarkerFileRead ReadMarkerFile(const QString& path)
{
    MarkerFileRead result;
    const text_file::ReadResult read = text_file::Read(path);
    if (!read.ok) {
        result.error = read.error;
        return result;
    }
    for (int i = 0; i < read.lines.size(); ++i) {
        const QString& line = read.lines.at(i);
        if (line.trimmed().isEmpty())
            continue;
        TMarker m;
        if (!ParseMarkerLine(line, m)) {
            result.error = QStringLiteral("\"%1\", line %2 is not a marker: %3").arg(path).arg(i + 1).arg(line);
            return result;
        }
        result.markers.append(m);
    }
    result.ok = true;
    return result;
}

QString NotAMarkerFileText(const QString& path, const QString& error)
{
    QString text = "\"" + path + "\" is not a marker file; no marker was imported.";
    if (!error.isEmpty())
        text += "\r" + error;
    return text;
}

// The two notes are independent: a file can both stop early and exceed the capacity, and then they
// are joined by a carriage return. With a complete read and nothing left out the text is empty.
QString MarkerImportReport(const MarkerFileRead& read, int leftOut, int capacity)
{
    QStringList parts;
    if (!read.ok)
        parts << QStringLiteral("The import stopped after %1 marker(s): %2").arg(read.markers.size()).arg(read.error);
    if (leftOut > 0)
        parts << QStringLiteral("A project holds at most %1 markers: %2 marker(s) of the file were left out.")
                     .arg(capacity)
                     .arg(leftOut);
    return parts.join(u'\r');
}

platform::FileResult SaveMarkerFile(const QString& path, std::span<const TMarker> markers, bool all)
{
    QStringList lines;
    // Deleted markers are dropped even when all is set; that flag only decides whether invisible
    // ones are written too.
    for (const TMarker& m : markers)
        if (!m.Deleted && (all || m.Visible))
            lines.append(FormatMarkerLine(m));
    return text_file::Save(path, lines);
}

MarkerRow MarkerTableRow(const TMarker& marker, int listIndex)
{
    // The table shows the size one higher than it is stored, so a stored 0 appears as 1. Code that
    // takes an edited size back from the table has to subtract that 1 again.
    return {marker.Name, marker.Visible,
            {QString::number(marker.X), QString::number(marker.Y), QString::number(marker.Size + 1),
             QString::number(listIndex)}};
}

QImage MarkerSwatch(quint32 color)
{
    QImage swatch(16, 16, QImage::Format_RGB32);
    swatch.fill(ColorFromColorRef(color));
    const QRgb black = qRgb(0, 0, 0);
    // One pass draws all four edges of the 16 by 16 image, each corner being set twice, and leaves
    // a 14 by 14 area in the marker's colour.
    for (int i = 0; i < 16; ++i) {
        swatch.setPixel(i, 0, black);
        swatch.setPixel(i, 15, black);
        swatch.setPixel(0, i, black);
        swatch.setPixel(15, i, black);
    }
    return swatch;
}

// --- Multi-exposure files

QString ProjectExposurePath(const QString& projectFile) { return talmo_str::ChangeExt(projectFile, ".mex"); }

QString SequenceExposurePath(const QString& sequenceFolder, const QString& sequenceName)
{
    return path_codec::WithSlash(sequenceFolder) + talmo_str::SafeFileName(sequenceName, "_") + ".mex";
}

// The line order is the format, as nothing but the first line is labelled: kind, multi flag, then
// for a project the auto flag and delay, then one "exposure,tv" line per row. ParseExposureLines
// must consume them in the same order.
QStringList FormatExposureFile(const ExposureSettings& settings)
{
    QStringList lines;
    lines.append(settings.isProject ? QStringLiteral("[PROJECT]") : QStringLiteral("[SEQUENCE]"));
    lines.append(settings.useMulti ? QStringLiteral("1") : QStringLiteral("0"));
    if (settings.isProject) {
        lines.append(settings.exposureAuto ? QStringLiteral("1") : QStringLiteral("0"));
        lines.append(QString::number(settings.delay));
    }
    for (const ExposureRow& row : settings.rows)
        lines.append(row.exposure + u',' + row.tv);
    // The single space stands for an empty row list; ParseExposureLines ends its row loop on
    // exactly that text.
    if (settings.rows.isEmpty())
        lines.append(QStringLiteral(" "));
    return lines;
}

platform::FileResult WriteExposureFile(const QString& path, const ExposureSettings& settings)
{
    // The folder is created first, missing parents included, because the sequence folder may not
    // exist yet when its settings are saved. A path without a folder part skips this step.
    const QString folder = path_codec::FolderOf(path);
    if (!folder.isEmpty() && !QDir().mkpath(folder))
        return platform::FileResult::failure(QStringLiteral("Cannot create the folder \"%1\"").arg(folder));
    return text_file::Save(path, FormatExposureFile(settings));
}

ExposureRead ParseExposureLines(const QStringList& lines)
{
    ExposureRead result;
    result.exists = true;
    ExposureSettings& s = result.settings;
    int i = 0;
    // Past the last line this yields an empty string, so a file cut short needs no separate
    // checks: its missing flags take the value given for unrecognised text.
    auto next = [&]() { return i < lines.size() ? lines.at(i++) : QString(); };
    s.isProject = next() == u"[PROJECT]";
    if (s.isProject) {
        s.exposureAuto = true;
        s.delay = 0;
    }
    s.useMulti = next() == u"1";
    if (s.isProject) {
        // Only an exact "0" turns the automatic exposure off; a missing or odd line leaves it on.
        if (next() == u"0")
            s.exposureAuto = false;
        const QString delay = next();
        // A bad delay records an error but does not stop the parse: the delay stays 0 and the rows
        // below are still read.
        if (const auto d = WholeNumber(delay))
            s.delay = *d;
        else
            result.error = QStringLiteral("The exposure delay \"%1\" is not a whole number").arg(delay);
    }
    while (i < lines.size() && lines.at(i) != u" ") {
        QStringList f;
        talmo_str::SplitText(u',', lines.at(i++), f);
        // A row without a comma gets "-" as its second value, while "4," keeps whatever the split
        // returns for the part after the comma.
        s.rows.append({f.value(0), f.size() > 1 ? f.at(1) : QStringLiteral("-")});
    }
    return result;
}

ExposureRead ReadExposureFile(const QString& path)
{
    // A missing file returns a default result without an error; a file that is there but cannot be
    // read returns exists together with the message.
    if (!QFileInfo(path).isFile())
        return {};
    const text_file::ReadResult read = text_file::Read(path);
    if (!read.ok) {
        ExposureRead result;
        result.exists = true;
        result.error = read.error;
        return result;
    }
    return ParseExposureLines(read.lines);
}

// --- Camera functions

QString CameraFunctionsPath(const QString& projectFile) { return talmo_str::ChangeExt(projectFile, ".cam"); }

QStringList FormatCameraFunctions(const std::array<qint32, 4>& items)
{
    QStringList lines;
    for (const qint32 item : items)
        lines.append(QString::number(item));
    return lines;
}

// Starts from the current assignments and overwrites them line by line, so when a line fails, that
// function and the later ones keep their current camera. Fewer than four lines fail too, since a
// missing line reads as empty text.
CameraFunctionsRead ParseCameraFunctions(const QStringList& lines, const std::array<qint32, 4>& current)
{
    CameraFunctionsRead result;
    result.exists = true;
    result.items = current;
    result.mappedCount = 0;
    for (int i = 0; i < 4; ++i) {
        const QString line = lines.value(i);
        if (line != u"-1")
            ++result.mappedCount;
        const auto item = WholeNumber(line);
        if (!item) {
            result.error = QStringLiteral("Camera function %1 \"%2\" is not a whole number").arg(i + 1).arg(Shown(line));
            break;
        }
        result.items[i] = *item;
    }
    // One camera serves one function: a list that repeats an earlier list's choice loses it.
    auto& it = result.items;
    // Each entry is compared with those before it, so the first holder wins: {2, 0, 2, 1} becomes
    // {2, 0, -1, 1}. Repeated -1 entries simply stay -1.
    for (int i = 1; i < 4; ++i)
        for (int j = 0; j < i; ++j)
            if (it[i] == it[j])
                it[i] = -1;
    return result;
}

CameraFunctionsRead ReadCameraFunctions(const QString& path, const std::array<qint32, 4>& current)
{
    if (!QFileInfo(path).isFile()) {
        CameraFunctionsRead result;
        result.items = current;
        return result;
    }
    const text_file::ReadResult read = text_file::Read(path);
    if (!read.ok) {
        // Parsing an empty list fails at the first function, which gives a result that exists and
        // holds the current assignments; the read error then replaces the parser's message.
        CameraFunctionsRead result = ParseCameraFunctions({}, current);
        result.error = read.error;
        return result;
    }
    return ParseCameraFunctions(read.lines, current);
}

// Acts only on an error-free file whose four entries are 0 to 3 in some order; other assignments
// pass through. With two cameras listed, {2, 0, 3, 1} becomes {-1, 0, -1, 1} and mappedCount is 2.
CameraFunctionsRead KeepListedCameras(CameraFunctionsRead read, int listedCameras)
{
    if (read.exists && !read.error.isEmpty()) {
        read.mappedCount = 255;
        return read;
    }
    std::array<qint32, 4> sorted = read.items;
    // Sorting a copy tests for the full set regardless of order while read.items keeps its
    // function order.
    std::sort(sorted.begin(), sorted.end());
    if (!read.exists || sorted != std::array<qint32, 4>{0, 1, 2, 3})
        return read;
    read.mappedCount = 0;
    for (qint32& item : read.items) {
        if (item >= listedCameras)
            item = -1;
        else
            ++read.mappedCount;
    }
    return read;
}

QString CameraFunctionsMessage(const QString& path, const QString& error)
{
    return "The camera bindings in " + path + " could not be read whole (" + error +
           "). Check them in the settings window and confirm with OK.";
}

platform::FileResult WriteCameraFunctions(const QString& path, const std::array<qint32, 4>& items)
{
    return text_file::Save(path, FormatCameraFunctions(items));
}

// --- Capture-device files

namespace {

// The byte order is fixed as little-endian, matching Reader::int32, so the file does not depend on
// the host processor.
void AppendInt(QByteArray& bytes, qint32 value)
{
    char le[4];
    qToLittleEndian(value, le);
    bytes.append(le, 4);
}

template <size_t N>
void AppendBlock(QByteArray& bytes, const std::array<quint8, N>& block)
{
    bytes.append(reinterpret_cast<const char*>(block.data()), qsizetype(N));
}

// Reads forward through the file image; every read is checked against the bytes there are.
class Reader {
public:
    // Only a reference is kept, so the byte array must outlive the reader.
    explicit Reader(const QByteArray& bytes) : bytes_(bytes) {}
    // The sole bounds test: the reading methods advance without checking, so has() must first
    // cover the whole group about to be read. Subtracting the position, not adding n to it, keeps
    // a large n from overflowing.
    bool has(qsizetype n) const { return n >= 0 && bytes_.size() - pos_ >= n; }
    qint32 int32()
    {
        const qint32 v = qFromLittleEndian<qint32>(bytes_.constData() + pos_);
        pos_ += 4;
        return v;
    }
    quint8 byte() { return quint8(bytes_.at(pos_++)); }
    QByteArray take(qsizetype n)
    {
        const QByteArray part = bytes_.mid(pos_, n);
        pos_ += n;
        return part;
    }
    template <size_t N>
    void block(std::array<quint8, N>& out)
    {
        std::memcpy(out.data(), bytes_.constData() + pos_, N);
        pos_ += qsizetype(N);
    }

private:
    const QByteArray& bytes_;
    qsizetype pos_ = 0;
};

// At most 255 bytes, cut at a character boundary.
QByteArray DeviceNameBytes(const QString& name)
{
    QByteArray bytes = name.toUtf8();
    if (bytes.size() <= 255)
        return bytes;
    // The loop looks at the first byte to be cut off and steps back while it is a UTF-8
    // continuation byte. With 254 ASCII letters and then a two-byte character, byte 255 is a
    // continuation, so n drops to 254 and the whole character goes.
    qsizetype n = 255;
    while (n > 0 && (quint8(bytes.at(n)) & 0xC0) == 0x80)
        --n;
    return bytes.left(n);
}

// Our writer gives exactly 89 bytes plus the name; a file longer than that was written by someone else.
bool WrittenByUs(const QByteArray& bytes)
{
    if (bytes.size() < 5)
        return true;
    // The 89 bytes are 4 for the device, 1 for the name length, 8 for the crossbars, 16 + 16 + 40
    // for the format blocks and 4 for tvFormat. Shorter files pass as well, so a truncated one can
    // be deleted.
    return bytes.size() <= 89 + qsizetype(quint8(bytes.at(4)));
}

// Both copies go, except one that another program wrote: that is not ours to delete.
void DeleteBoth(int stream, const QString& programFolder, const QString& projectFolder)
{
    const QString name = CaptureDeviceFileName(stream);
    for (const QString& folder : {projectFolder, programFolder}) {
        if (folder.isEmpty())
            continue;
        const QString path = path_codec::Join(folder, name);
        const text_file::BytesResult raw = text_file::ReadBytes(path);
        if (raw.ok && WrittenByUs(raw.bytes))
            QFile::remove(path);
    }
}

CaptureDeviceRead ReadCaptureFile(const QString& path, CapturePart part, int stream, const QString& programFolder,
                                  const QString& projectFolder)
{
    CaptureDeviceRead result;
    result.found = true;
    const text_file::BytesResult raw = text_file::ReadBytes(path);
    const auto decoded = raw.ok ? DecodeCaptureDevice(raw.bytes, part) : std::nullopt;
    // An unreadable file and one that fails to decode are handled alike: found stays true, ok
    // stays unset, and the copies are removed through DeleteBoth.
    if (!decoded) {
        // Next time the device opens with its defaults.
        DeleteBoth(stream, programFolder, projectFolder);
        return result;
    }
    result.ok = true;
    result.file = *decoded;
    return result;
}

}  // namespace

QString CaptureDeviceFileName(int stream) { return QStringLiteral("capdev%1.inf").arg(stream); }

// The field order and widths must stay in step with DecodeCaptureDevice and with the 89 in
// WrittenByUs.
QByteArray EncodeCaptureDevice(const CaptureDeviceFile& file)
{
    QByteArray bytes;
    AppendInt(bytes, file.captureDevice);
    const QByteArray name = DeviceNameBytes(file.deviceName);
    // The length has a single byte, which is enough because DeviceNameBytes caps the name at 255.
    bytes.append(char(quint8(name.size())));
    bytes.append(name);
    AppendInt(bytes, file.crossbar1);
    AppendInt(bytes, file.crossbar2);
    AppendBlock(bytes, file.majorType);
    AppendBlock(bytes, file.subtype);
    AppendBlock(bytes, file.bitmapInfoHeader);
    AppendInt(bytes, file.tvFormat);
    return bytes;
}

std::optional<CaptureDeviceFile> DecodeCaptureDevice(const QByteArray& bytes, CapturePart upTo)
{
    Reader r(bytes);
    CaptureDeviceFile file;
    if (!r.has(5))
        return std::nullopt;
    file.captureDevice = r.int32();
    const quint8 length = r.byte();
    // The 8 covers the two crossbar numbers after the name, so one test serves all three reads.
    if (!r.has(length + 8))
        return std::nullopt;
    file.deviceName = text_file::Decode(r.take(length));
    file.crossbar1 = r.int32();
    file.crossbar2 = r.int32();
    // Returning before the format check lets a file that ends after the crossbars still supply its
    // device.
    if (upTo == CapturePart::Device)
        return file;
    if (!r.has(16 + 16 + 40 + 4))
        return std::nullopt;
    r.block(file.majorType);
    r.block(file.subtype);
    r.block(file.bitmapInfoHeader);
    file.tvFormat = r.int32();
    return file;
}

platform::FileResult SaveCaptureDevice(const CaptureDeviceFile& file, int stream, const QString& programFolder,
                                       const QString& projectFolder)
{
    const QByteArray bytes = EncodeCaptureDevice(file);
    const QString name = CaptureDeviceFileName(stream);
    platform::FileResult result = platform::FileResult::success();
    for (const QString& folder : {programFolder, projectFolder}) {
        if (folder.isEmpty())
            continue;  // no folder is not the working folder
        const platform::FileResult saved = text_file::SaveBytes(path_codec::Join(folder, name), bytes);
        // Only the first failure is kept, and the loop goes on so that a problem in the program
        // folder does not prevent the project copy.
        if (!saved && result)
            result = saved;
    }
    return result;
}

CaptureDeviceRead LoadCaptureDevice(int stream, const QString& programFolder, const QString& projectFolder)
{
    // The project copy takes precedence. The first file found decides the outcome: if it cannot be
    // decoded, the program copy is not tried in its place.
    for (const QString& folder : {projectFolder, programFolder}) {
        const QString path = path_codec::Join(folder, CaptureDeviceFileName(stream));
        if (!folder.isEmpty() && QFileInfo(path).isFile())
            return ReadCaptureFile(path, CapturePart::Device, stream, programFolder, projectFolder);
    }
    return {};
}

CaptureDeviceRead LoadCaptureFormat(int stream, const QString& programFolder, const QString& projectFolder)
{
    // The format is looked up in the project folder alone, with no fallback to the program folder.
    const QString path = path_codec::Join(projectFolder, CaptureDeviceFileName(stream));
    if (projectFolder.isEmpty() || !QFileInfo(path).isFile())
        return {};
    return ReadCaptureFile(path, CapturePart::Format, stream, programFolder, projectFolder);
}

// --- Draw board, layers, audio

QString DrawBoardFile(const QString& projectFile, const QString& activeSequenceName)
{
    const QString suffix = activeSequenceName.isEmpty()
                               ? QStringLiteral("-draw.bmp")
                               : talmo_str::SafeFileName(activeSequenceName, "_") + "-draw.bmp";
    return talmo_str::ChangeExt(projectFile, suffix);
}

QString DrawBoardToLoad(const QString& projectFile, bool sequenceActive, const QString& sequenceName)
{
    // With a sequence active only its own board qualifies. Otherwise the project board comes first
    // and the named sequence's board serves as fallback; an empty result means neither exists.
    QStringList candidates;
    if (!sequenceActive)
        candidates.append(DrawBoardFile(projectFile, QString()));
    if (!sequenceName.isEmpty())
        candidates.append(DrawBoardFile(projectFile, sequenceName));
    for (const QString& c : candidates)
        if (QFileInfo(c).isFile())
            return c;
    return QString();
}

QStringList ListHdriLayers(const QString& sequenceFolder)
{
    QStringList layers;
    if (!sequenceFolder.isEmpty()) {
        const QStringList folders =
            QDir(sequenceFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
        for (const QString& name : folders)
            if (!name.startsWith(u'@') && name.compare(u"X-Files", Qt::CaseInsensitive) != 0)
                layers.append(name);
    }
    if (layers.isEmpty())
        return {QStringLiteral("No HDRI layers")};
    // The second prepend lands in front of the first, so the list starts with "all layers", then
    // "Correct (Left)", and real folders begin at index 2.
    layers.prepend(QStringLiteral("Correct (Left)"));
    layers.prepend(QStringLiteral("all layers"));
    return layers;
}

bool OpenAudioscope(const QString& path, const QString& location, QStringList& audioscopes,
                    const AudioscopeHooks& hooks)
{
    QString file = path;
    // The path is rebased on location only if it does not exist as given. If that fails too, the
    // function returns before touching audioscopes, so the previous entry survives.
    if (!QFileInfo(file).isFile())
        file = path_codec::RebaseOnLocation(file, location);
    if (!QFileInfo(file).isFile())
        return false;
    const bool opened = hooks.openTrack && hooks.openTrack(file);
    // The entry stays registered even when the track could not read the file this time.
    audioscopes = QStringList{file};
    // The sheet opens only after the track did, and an unset openTrack counts as not opened.
    if (opened && hooks.openSheet)
        hooks.openSheet();
    return opened;
}

QString LipsyncSheetPath(const QString& projectFolder, const QString& audioFile)
{
    return path_codec::WithSlash(projectFolder) + talmo_str::ChangeExt(audioFile, ".xsh");
}

}  // namespace side_files
