/*
 * Turns the program's settings into the lines of a sectioned text file and back, keeps the list of
 * recent projects, and stores the serial port's settings through QSettings. Writing lays the
 * sections down in a fixed order; reading walks one cursor down the same lines, moving past a
 * header before it looks for most sections' keys. The two orders have to match, because many
 * sections share the key "visible" and a search starts from the cursor's position. Work left for
 * the caller, such as windows to show and sounds to assign, is reported in the reading's outcome.
 */
#include "project/program_settings.h"

#include "core/numbers.h"
#include "core/path_codec.h"
#include "core/text_file.h"
#include "project/users.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace program_settings {

namespace {

QString Bit(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

// The reader's walk over the lines.
class Reader {
public:
    Reader(const QStringList& lines, ReadOutcome& outcome) : cursor_(lines), outcome_(outcome) {}

    text_file::LineCursor& cursor() { return cursor_; }

    void section(const QString& prefix) { cursor_.skipPast(prefix); }

    // The line of the key from the position, or -1.
    int keyLine(const QString& key) const { return cursor_.find(key + u'='); }

    // The search covers the whole line, key included, so a switch's key must not itself contain a
    // "1". A missing key leaves the target alone.
    void flag(const QString& key, bool& target) const
    {
        const int at = keyLine(key);
        if (at >= 0)
            target = cursor_.line(at).contains(u'1');
    }
    // The update check: a "0" anywhere on its line turns it off.
    void check(const QString& key, bool& target) const
    {
        const int at = keyLine(key);
        if (at >= 0)
            target = !cursor_.line(at).contains(u'0');
    }
    bool text(const QString& key, QString& target) const
    {
        const int at = keyLine(key);
        if (at < 0)
            return false;
        // The cut assumes that the key starts the line: "a_grab=x.wav" loses 6 + 1 characters and
        // leaves "x.wav". The "=" in the search keeps "a_grab" from stopping at "a_grabbed=".
        target = cursor_.line(at).mid(key.size() + 1);
        return true;
    }
    // False when the value is not a whole number: the reading ends.
    bool number(const QString& key, qint32& target)
    {
        QString value;
        // A missing key counts as success and keeps the target; a key with nothing after the "="
        // is an error, since WholeNumber refuses an empty text.
        if (!text(key, value))
            return true;
        const std::optional<qint32> parsed = WholeNumber(value);
        if (!parsed) {
            outcome_.error = u'\'' + value + QStringLiteral("' is not a valid integer value");
            return false;
        }
        target = *parsed;
        return true;
    }
    bool number(const QString& key, double& target)
    {
        qint32 value = 0;
        // Asked first because the whole-number overload also returns true for a missing key, and
        // the 0 in value would then overwrite the target.
        if (keyLine(key) < 0)
            return true;
        if (!number(key, value))
            return false;
        target = value;
        return true;
    }

private:
    text_file::LineCursor cursor_;
    ReadOutcome& outcome_;
};

QString StoredPath(const QString& line) { return path_codec::FromStored(line); }

}  // namespace

// Collects the digits in 64 bits and checks the size after each one, so a long run of digits is
// refused before the sum can overflow.
std::optional<qint32> WholeNumber(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    // Empty text, blanks alone and a lone sign end here.
    if (i == text.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return std::nullopt;
        value = value * 10 + (text[i].unicode() - u'0');
        // The bound is one above the largest positive value, because 2147483648 is still needed
        // for -2147483648. Without a minus the check after the loop refuses it.
        if (value > qint64(std::numeric_limits<qint32>::max()) + 1)
            return std::nullopt;
    }
    value = negative ? -value : value;
    if (value > std::numeric_limits<qint32>::max() || value < std::numeric_limits<qint32>::min())
        return std::nullopt;
    return qint32(value);
}

QStringList FormatProgramIni(const ProgramSettings& s)
{
    QStringList lines;
    lines << QStringLiteral("[PROJECTS]") << s.ProjectsRoot;
    lines << QStringLiteral("[LAST]") << s.m_last;
    lines << QStringLiteral("[LAST10]") << s.m_lastTen;
    // The "[W" in this header is what ends the recent list when the file is read.
    lines << QStringLiteral("[WORKSPACE]") << s.m_workspace;
    lines << QStringLiteral("[TITLE BAR]") << "visible=" + Bit(s.cb_kvoTitle);
    lines << QStringLiteral("[DIALOG]") << "visible=" + Bit(s.cb_fmanag);
    lines << QStringLiteral("[STATE]") << "visible=" + Bit(s.cb_progBut);
    lines << QStringLiteral("[VCRTRANSPORT]") << "visible=" + Bit(s.cb_VCRCam);
    lines << QStringLiteral("[SOUND]") << "pc=" + Bit(s.cb_pc) << "wave=" + Bit(s.cb_file) << "lapse=" + Bit(s.cb_tl)
          << "remote=" + Bit(s.cb_rcSound) << "a_grab=" + s.e_grab << "a_grabbed=" + s.e_grabbed
          << "a_aver=" + s.e_aver << "a_rem=" + s.e_remote;
    lines << QStringLiteral("[MIX]") << "live=" + Bit(s.cb_live) << "autohalf=" + Bit(s.cb_ahm);
    // The reader accepts whole numbers alone, so the fraction is dropped: 2.7 is stored as 2.
    lines << QStringLiteral("[ZOOM]") << "visible=" + Bit(s.Zoom1)
          << "factor=" + QString::number(Trunc(s.rse_zoomf));
    lines << QStringLiteral("[AUDIOSCOPE]") << "visible=" + Bit(s.AudioScope1);
    lines << QStringLiteral("[REMOTE]") << "01=" + QString::number(s.cb_rc1) << "02=" + QString::number(s.cb_rc2)
          << "03=" + QString::number(s.cb_rc3) << "04=" + QString::number(s.cb_rc4) << "userc=" + Bit(s.cb_rc)
          << "usemidi=" + Bit(s.cb_RS);
    lines << QStringLiteral("[BLANK]") << "visible=" + Bit(s.cb_blank);
    lines << QStringLiteral("[PLAYDIRECTION]") << "visible=" + Bit(s.cb_pDir);
    lines << QStringLiteral("[JPEGQPREV]") << "jpegq=" + QString::number(s.rs_prevJPEGQ);
    lines << QStringLiteral("[LOWWARNS]") << "lowram=" + QString::number(s.LowRamWarning)
          << "lowdisk=" + QString::number(s.LowDiskWarning);
    lines << QStringLiteral("[USERS]") << "current=" + s.CurrentUser;
    lines << QStringLiteral("[EXIT]") << "force=" + Bit(s.cb_forceexit);
    lines << QStringLiteral("[UPDATE]") << "check=" + Bit(s.cb_checkUpdate);
    return lines;
}

// Makes a single pass downwards. Values are written straight into the settings, so a return at a
// bad number leaves the later ones as the caller passed them.
ReadOutcome ParseProgramIni(const QStringList& lines, ProgramSettings& s)
{
    ReadOutcome outcome;
    Reader r(lines, outcome);
    text_file::LineCursor& c = r.cursor();
    // A switch keeps its old value when its key is missing, but these lists must not keep entries
    // from an earlier reading.
    s.m_projects.clear();
    s.m_last.clear();
    s.m_lastTen.clear();

    // The projects root: the line after the first "[PROJECTS]", else the first line.
    int root = 0;
    for (int i = 0; i < c.count(); ++i)
        if (c.line(i) == u"[PROJECTS]") {
            root = i + 1;
            break;
        }
    c.setPosition(root);
    if (root < c.count()) {
        s.ProjectsRoot = ProjectsRootOf(c.line(root));
        s.m_projects = {s.ProjectsRoot};
    }

    // The last project: the line after [LAST], unless that is already the next section (no last project).
    r.section(QStringLiteral("[LAST]"));
    // The end test comes first, as a header on the last line has no line after it. The closing
    // bracket in the prefix keeps it from matching [LAST10].
    if (!c.atEnd() && !text_file::IsSectionHeader(c.line(c.position())))
        s.m_last = {StoredPath(c.line(c.position()))};

    // Recent projects run to the "[W" line, which the position then passes. Without one they end at the next
    // section, and the position stays.
    r.section(QStringLiteral("[LAST10]"));
    for (int i = c.position(); i < c.count(); ++i) {
        const QString& line = c.line(i);
        // Tested before the general header check, which [WORKSPACE] would pass too; that check
        // ends the loop without moving the position.
        if (line.contains(QStringLiteral("[W"))) {
            c.setPosition(i + 1);
            break;
        }
        if (text_file::IsSectionHeader(line))
            break;
        if (!line.isEmpty())
            s.m_lastTen.append(StoredPath(line));
    }

    // No header is looked for here: the first "visible=" line from this position is the title
    // bar's. The search does not move the position, so the second call reads the same line.
    r.flag(QStringLiteral("visible"), s.ShowTitleBar);
    r.flag(QStringLiteral("visible"), s.cb_kvoTitle);
    r.section(QStringLiteral("[D"));
    r.flag(QStringLiteral("visible"), s.cb_fmanag);
    r.section(QStringLiteral("[ST"));
    r.flag(QStringLiteral("visible"), s.cb_progBut);
    r.section(QStringLiteral("[VCR"));
    r.flag(QStringLiteral("visible"), s.cb_VCRCam);

    r.flag(QStringLiteral("pc"), s.cb_pc);
    r.flag(QStringLiteral("wave"), s.cb_file);
    r.flag(QStringLiteral("lapse"), s.cb_tl);
    r.flag(QStringLiteral("remote"), s.cb_rcSound);
    // Pairs each key with the member that holds its file and with the cue slot reported to the
    // caller. The slot numbers do not follow the order of the keys.
    const struct {
        const char* key;
        QString ProgramSettings::*edit;
        int slot;
    } sounds[] = {{"a_grab", &ProgramSettings::e_grab, 0},
                  {"a_grabbed", &ProgramSettings::e_grabbed, 3},
                  {"a_aver", &ProgramSettings::e_aver, 2},
                  {"a_rem", &ProgramSettings::e_remote, 1}};
    for (const auto& sound : sounds) {
        QString file;
        if (!r.text(QLatin1String(sound.key), file))
            continue;
        // The member access binds before the member pointer, so this is the member of s that the
        // table row names. An empty text is still stored but reports no sound; a missing key was
        // skipped above and keeps the old file.
        s.*sound.edit = StoredPath(file);
        if (!file.isEmpty())
            outcome.sounds.append({sound.slot, s.*sound.edit});
    }

    r.section(QStringLiteral("[MIX"));
    if (r.keyLine(QStringLiteral("live")) >= 0)
        s.cb_live = true;
    r.flag(QStringLiteral("autohalf"), s.cb_ahm);
    // Copied only when the key is there. The two defaults differ, on for cb_ahm and off for
    // AutoHalfmix1, so an unconditional copy would switch AutoHalfmix1 on for a file without the
    // key.
    if (r.keyLine(QStringLiteral("autohalf")) >= 0)
        s.AutoHalfmix1 = s.cb_ahm;

    r.section(QStringLiteral("[ZOOM"));
    if (r.keyLine(QStringLiteral("visible")) >= 0) {
        r.flag(QStringLiteral("visible"), s.Zoom1);
        outcome.showZoom = s.Zoom1;
    }
    if (!r.number(QStringLiteral("factor"), s.rse_zoomf))
        return outcome;
    // The magnifier's spin edit takes 1..30; a hand-edited file may hold anything.
    s.rse_zoomf = std::isnan(s.rse_zoomf) ? 2.0 : std::clamp(s.rse_zoomf, 1.0, 30.0);

    r.section(QStringLiteral("[AUDIOSCOPE"));
    if (r.keyLine(QStringLiteral("visible")) >= 0) {
        r.flag(QStringLiteral("visible"), s.AudioScope1);
        outcome.showAudioScope = s.AudioScope1;
    }

    r.section(QStringLiteral("[REMOTE"));
    if (!r.number(QStringLiteral("01"), s.cb_rc1) || !r.number(QStringLiteral("02"), s.cb_rc2) ||
        !r.number(QStringLiteral("03"), s.cb_rc3) || !r.number(QStringLiteral("04"), s.cb_rc4))
        return outcome;
    r.flag(QStringLiteral("userc"), s.cb_rc);
    r.flag(QStringLiteral("usemidi"), s.cb_RS);

    r.section(QStringLiteral("[BLANK"));
    r.flag(QStringLiteral("visible"), s.cb_blank);
    r.section(QStringLiteral("[PLAY"));
    r.flag(QStringLiteral("visible"), s.cb_pDir);
    r.section(QStringLiteral("[JPEG"));
    if (!r.number(QStringLiteral("jpegq"), s.rs_prevJPEGQ))
        return outcome;
    r.section(QStringLiteral("[LOW"));
    if (!r.number(QStringLiteral("lowram"), s.LowRamWarning) || !r.number(QStringLiteral("lowdisk"), s.LowDiskWarning))
        return outcome;

    r.section(QStringLiteral("[USERS"));
    QString user;
    if (r.text(QStringLiteral("current"), user))
        s.CurrentUser = users::SafeUserName(user);
    outcome.usersRead = true;

    r.section(QStringLiteral("[EXIT"));
    r.flag(QStringLiteral("force"), s.cb_forceexit);
    r.section(QStringLiteral("[UPDATE"));
    r.check(QStringLiteral("check"), s.cb_checkUpdate);
    return outcome;
}

QString DefaultProjectsRoot() { return QStringLiteral("ZTXProjects/"); }

QString ProjectsRootOf(const QString& line)
{
    const QString root = path_codec::WithSlash(StoredPath(line));
    const bool plainText = std::all_of(root.begin(), root.end(), text_file::IsTextCharacter);
    const bool relative = !root.startsWith(u'/') && !(root.size() > 1 && root.at(1) == u':');
    // Whole steps are compared, so ".." between slashes is refused while a name such as "..a"
    // passes.
    const bool plain = !root.isEmpty() && plainText && relative && !root.split(u'/').contains(QStringLiteral(".."));
    return plain ? root : DefaultProjectsRoot();
}

QString KeptBadFile(const QString& settingsFile) { return settingsFile + QStringLiteral(".bad"); }

bool HoldsSettings(const QStringList& lines)
{
    return std::any_of(lines.begin(), lines.end(), [](const QString& line) { return text_file::IsSectionHeader(line); });
}

QString MissingFileMessage(const QString& projectsRoot)
{
    return QStringLiteral("Cannot read Zoetrix initialization file.\n\rProjects path: drive:\\") + projectsRoot;
}

namespace {

// The form in which two recent paths are compared: "a\b\..\c" becomes "a/c". An empty result stays
// empty and means that there is nothing to record.
QString RecentKey(const QString& path)
{
    const QString stored = path_codec::FromStored(path);
    return stored.isEmpty() ? stored : QDir::cleanPath(stored);
}

}  // namespace

bool AddToLastTen(QStringList& lastTen, const QString& file)
{
    const QString key = RecentKey(file);
    if (key.isEmpty())
        return false;
    for (const QString& entry : lastTen)
        if (RecentKey(entry) == key)
            return false;
    // Drops down to ten, then one is added: 13 entries lose 3 and end as 11, while 10 entries lose
    // none and also end as 11.
    while (lastTen.size() > 10)
        lastTen.removeFirst();
    lastTen.append(key);
    return true;
}

QString RegistryFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Zoetrix/Zoetrix.ini";
}

namespace {

const QString kSerialGroup = QStringLiteral("SerialPortRS");

}  // namespace

platform::FileResult SaveSerialSettings(const SerialPortSettings& settings, const QString& file)
{
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        return platform::FileResult::failure(QStringLiteral("Cannot create the folder of \"%1\"").arg(file));
    // The store would write where a link points; the link becomes a file first, holding the linked text
    // only when that is the user's own (never a copy of another owner's file).
    if (const QFileInfo link(file); link.isSymLink()) {
        // Read before the replacement, which ends the link. A target that cannot be read, as when
        // the link dangles, or that belongs to another user leaves an empty file.
        const text_file::BytesResult bytes = text_file::ReadBytes(file);
        const bool own = bytes.ok && link.ownerId() == uint(getuid());
        if (const platform::FileResult replaced = text_file::SaveBytes(file, own ? bytes.bytes : QByteArray()); !replaced)
            return replaced;
    }
    // Opened after the link has been replaced, since QSettings works on the file by its path. It
    // merges these keys with the other groups in the file.
    QSettings store(file, QSettings::IniFormat);
    store.beginGroup(kSerialGroup);
    store.setValue("CommPort", settings.Port);
    store.setValue("BaudRate", settings.BaudRate);
    store.setValue("DataBits", settings.DataBits);
    store.setValue("StopBits", settings.StopBits);
    store.setValue("ParityType", settings.Parity);
    store.setValue("FlowControl", settings.FlowControl);
    store.endGroup();
    // Forces the write now, so that status() can report a failure; the destructor would write
    // without telling.
    store.sync();
    if (store.status() != QSettings::NoError)
        return platform::FileResult::failure(QStringLiteral("Cannot write \"%1\"").arg(file));
    return platform::FileResult::success();
}

SerialPortSettings LoadSerialSettings(const SerialPortSettings& current, const QString& file)
{
    SerialPortSettings settings = current;
    if (!QFileInfo::exists(file))
        return settings;
    QSettings store(file, QSettings::IniFormat);
    store.beginGroup(kSerialGroup);
    const auto number = [&store](const char* key, qint32& target) {
        bool ok = false;
        // A missing key gives an invalid value, whose conversion fails, so absent and non-numeric
        // entries take the same path and leave the target.
        const int value = store.value(key).toInt(&ok);
        if (ok)
            target = value;
    };
    if (store.contains("CommPort"))
        settings.Port = store.value("CommPort").toString();
    number("BaudRate", settings.BaudRate);
    number("DataBits", settings.DataBits);
    number("StopBits", settings.StopBits);
    number("ParityType", settings.Parity);
    number("FlowControl", settings.FlowControl);
    return settings;
}

}  // namespace program_settings
