/*
 * Converts text, numbers, file names and timecodes with stateless functions, and asks the platform
 * layer for disk space, Caps Lock and waits. Text functions turn 1-based positions into Qt's
 * 0-based ones at their edge and answer 0 or an empty string when there is nothing to give. ToInt
 * is the strict number reader behind timecode parsing and frame numbers; it throws ConvertError,
 * while the other helpers report failure through their result. Timecodes are formatted into a
 * caller's character buffer, and the QString variants wrap that same routine. Frame file names are
 * cut in one order: last separator, extension, then trailing digits.
 */
#include "core/talmo_str.h"

#include "core/numbers.h"
#include "platform/delay.h"
#include "platform/disk_space.h"
#include "platform/keyboard.h"

#include <QUuid>
#include <limits>

namespace talmo_str {

namespace {

// ASCII digits only, unlike QChar::isDigit, which accepts digits of other scripts. ToInt subtracts
// u'0' from what passes here, so a wider test would give wrong values.
bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool IsSeparator(QChar c) { return c == u'/' || c == u'\\'; }

// 0-based index of the last path separator, -1 when there is none.
qsizetype LastSeparator(QStringView path)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i)
        if (IsSeparator(path[i]))
            return i;
    return -1;
}

// Optional sign, then decimal digits only.
qint32 ToInt(QStringView text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    // Empty text and a lone sign are errors, not zero.
    if (i == text.size())
        throw ConvertError(text.toString());
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        if (!IsDigit(text[i]))
            throw ConvertError(text.toString());
        value = value * 10 + (text[i].unicode() - u'0');
        // Checked at each digit, so a long run of digits cannot overflow the 64-bit value. One
        // above the maximum is let through because -2147483648 is valid; the check after the sign
        // is applied rejects +2147483648.
        if (value > qint64(std::numeric_limits<qint32>::max()) + 1)
            throw ConvertError(text.toString());
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<qint32>::max())
        throw ConvertError(text.toString());
    return qint32(value);
}

// TwoDigits(value) written at out; returns the characters written.
int PutTwoDigits(char16_t* out, qint64 value)
{
    char16_t digits[20];
    int n = 0;
    // Negated as unsigned, because the lowest qint64 has no positive counterpart.
    quint64 magnitude = value < 0 ? 0 - quint64(value) : quint64(value);
    do {
        digits[n++] = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    int written = 0;
    // The test is on the signed value, so -5 becomes "0-5", just as TwoDigits writes it. The two
    // must stay in step.
    if (value < 10)
        out[written++] = u'0';
    if (value < 0)
        out[written++] = u'-';
    // The digits were collected lowest first, so they are copied out backwards.
    while (n > 0)
        out[written++] = digits[--n];
    return written;
}

// Written into a buffer, so that renumbering long timelines allocates nothing per row.
int TimecodeChars(char16_t* out, qint64 frames, qint64 fps, char16_t separator)
{
    // A rate of 0 gives an empty timecode instead of a division by zero.
    if (fps == 0)
        return 0;
    // qAbs of the lowest qint64 would overflow, so that one value is shown as the highest.
    const qint64 count = frames == std::numeric_limits<qint64>::min() ? std::numeric_limits<qint64>::max()
                                                                        : qAbs(frames);
    const qint64 seconds = count / fps;
    const qint64 minutes = seconds / 60;
    int written = 0;
    if (frames < 0)
        out[written++] = u'-';
    written += PutTwoDigits(out + written, minutes / 60);
    out[written++] = separator;
    written += PutTwoDigits(out + written, minutes % 60);
    out[written++] = separator;
    written += PutTwoDigits(out + written, seconds % 60);
    out[written++] = separator;
    written += PutTwoDigits(out + written, count % fps);
    return written;
}

QString Timecode(qint64 frames, qint64 fps, QChar separator)
{
    char16_t text[TimecodeCapacity];
    return QString(reinterpret_cast<const QChar*>(text), TimecodeChars(text, frames, fps, separator.unicode()));
}

// Character positions 1-2, 4-5, 7-8 and the last two.
TimecodeFields TimecodeFieldsOf(const QString& text)
{
    // Fields are taken by position, and the characters between them are not checked. A field that
    // is missing or holds anything but a number makes ToInt throw.
    TimecodeFields fields;
    fields.Hours = ToInt(text.mid(0, 2));
    fields.Minutes = ToInt(text.mid(3, 2));
    fields.Seconds = ToInt(text.mid(6, 2));
    fields.Frames = ToInt(text.size() >= 2 ? text.right(2) : QString());
    return fields;
}

}  // namespace

ConvertError::ConvertError(const QString& text)
    : std::runtime_error(("'" + text + "' is not a valid integer value").toStdString())
{
}

// "Ab" gives "4162"; a letter outside ASCII gives one pair per UTF-8 byte, so "ł" gives "C582".
QString StrToHex(const QString& text)
{
    return QString::fromLatin1(text.toUtf8().toHex().toUpper());
}

QString MonthShortName(int month)
{
    static const char* const names[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    if (month < 1 || month > 12)
        return QString();
    return QString::fromLatin1(names[month - 1]);
}

// Nothing is put between the lines, so their boundaries are lost.
QString MemoText(const QStringList& lines) { return lines.join(QString()); }

QString FlatMemoText(const QStringList& lines)
{
    QString result;
    for (const QString& line : lines)
        result += line + u'|';
    return result;
}

QString Quoted(const QString& text) { return u'"' + text + u'"'; }

void SplitText(QChar delimiter, const QString& text, QStringList& list)
{
    // The copy is taken before the list is cleared, so text may itself be an element of list. The
    // delimiter added at the end closes the last piece: "a,b" and "a,b," both give two pieces,
    // "a,,b" keeps its empty middle one, and empty text gives one empty piece.
    QString rest = text;
    if (rest.isEmpty() || rest.back() != delimiter)
        rest += delimiter;
    list.clear();
    qsizetype from = 0;
    for (qsizetype at = rest.indexOf(delimiter); at >= 0; at = rest.indexOf(delimiter, from)) {
        list.append(rest.mid(from, at - from));
        from = at + 1;
    }
}

// Both ends are included: 2 to 4 of "abcdef" gives "bcd". A last position beyond the text is cut
// to its end.
QString CopyRange(const QString& text, int first, int last)
{
    if (first <= 0 || last <= 0 || last < first)
        return QString();
    // Widened before the subtraction and addition, so a last position at the int maximum does not
    // overflow.
    return text.mid(first - 1, qsizetype(last) - first + 1);
}

// A start below 1 counts as 1. A count of 0 means the rest of the text, so LeftStr with 0 returns
// the whole text, while RightStr with 0 returns an empty one.
QString MidStr(const QString& text, int start, int count)
{
    const qsizetype from = start < 1 ? 0 : qsizetype(start) - 1;
    if (count < 0)
        return QString();
    if (count == 0 || from + count > text.size())
        return text.mid(from);
    return text.mid(from, count);
}

QString LeftStr(const QString& text, int n) { return MidStr(text, 1, n); }

QString RightStr(const QString& text, int n)
{
    if (n <= 0)
        return QString();
    return text.right(n);
}

// Returns a 1-based position in the whole text, not relative to start; indexOf's -1 for a miss
// becomes 0 by the added 1.
int PosFrom(const QString& text, const QString& sub, int start)
{
    if (sub.isEmpty())
        return 0;
    const qsizetype from = start < 1 ? 0 : qsizetype(start) - 1;
    if (from + sub.size() > text.size())
        return 0;
    return int(text.indexOf(sub, from) + 1);
}

int LastPos(const QString& text, const QString& sub)
{
    if (sub.isEmpty() || sub.size() > text.size())
        return 0;
    return int(text.lastIndexOf(sub) + 1);
}

QString ReplaceAll(const QString& text, const QString& oldText, const QString& newText)
{
    // Qt would insert the new text around every character if the searched text were empty.
    if (oldText.isEmpty())
        return text;
    QString result = text;
    return result.replace(oldText, newText, Qt::CaseSensitive);
}

// newExt brings its own dot; an empty one removes the extension.
QString ChangeExt(const QString& fileName, const QString& newExt)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // A dot before the last separator belongs to a folder: "a.b/c" with ".txt" becomes
    // "a.b/c.txt".
    if (dot < 0 || dot < LastSeparator(fileName))
        return fileName + newExt;
    // A name that has the extension already is shared, not built again.
    if (QStringView(fileName).sliced(dot) == newExt)
        return fileName;
    return fileName.left(dot) + newExt;
}

// The extra character counts only when oneChar holds exactly one; otherwise digits alone are kept.
QString DigitsAnd(const QString& text, const QString& oneChar)
{
    QString result;
    for (QChar c : text)
        if (IsDigit(c) || (oneChar.size() == 1 && c == oneChar[0]))
            result += c;
    return result;
}

bool HasDigit(const QString& text)
{
    for (QChar c : text)
        if (IsDigit(c))
            return true;
    return false;
}

QString SafeFileName(const QString& text, const QString& replacement)
{
    // Besides the characters no file name may hold, the Polish letters with diacritics are replaced.
    static const QString unsafe = QStringLiteral(",\\/:*?\"<>|") + QString::fromUtf8("ąĄćĆęĘłŁńŃóÓśŚźŹżŻ");
    // Leading spaces are dropped, not replaced; spaces further on stay.
    qsizetype first = 0;
    while (first < text.size() && text[first] == u' ')
        ++first;
    QString result;
    for (qsizetype i = first; i < text.size(); ++i) {
        if (unsafe.contains(text[i]))
            result += replacement;
        else
            result += text[i];
    }
    // "." and ".." would name the folder itself or its parent.
    if (result == u"." || result == u"..")
        result = ReplaceAll(result, QStringLiteral("."), replacement);
    return result;
}

QString LastFolderName(const QString& path)
{
    const qsizetype last = LastSeparator(path);
    if (last < 0)
        return QString();
    // The text before the last separator ends in the folder's name, so a second search finds where
    // it starts: "/a/b/c.jpg" gives "/a/b", then "b". A file directly under the root gives an
    // empty name.
    const QString folder = path.left(last);
    return folder.mid(LastSeparator(folder) + 1);
}

namespace {

// Where the frame number of a name without its extension starts (the name's size when it ends in no digit).
qsizetype FrameDigits(QStringView name)
{
    qsizetype p = name.size();
    while (p > 0 && IsDigit(name[p - 1]))
        --p;
    // A run too long for 32 bits (a date-time camera name) numbers frames by its last 9 digits.
    if (name.size() - p > 9) {
        bool fits = false;
        const qint64 value = name.sliced(p).toLongLong(&fits);
        // Nine digits are at most 999999999, so ToInt cannot throw on the result. Ten or more stay
        // whole if their value fits, as in "0000000012".
        if (!fits || value > std::numeric_limits<qint32>::max())
            p = name.size() - 9;
    }
    return p;
}

// The name after the last separator without its last extensionSize characters.
QStringView SeqStem(QStringView path, qsizetype extensionSize)
{
    const QStringView name = path.sliced(LastSeparator(path) + 1);
    // Lower-casing can lengthen an extension, so the size passed in may exceed the name; the cut
    // then leaves nothing.
    return name.first(qMax<qsizetype>(0, name.size() - extensionSize));
}

}  // namespace

// The view points into path's characters, so it must not outlive them. Only the name is searched,
// so a dot in a folder is not taken for an extension.
QStringView SeqFileExtension(QStringView path)
{
    const QStringView name = path.sliced(LastSeparator(path) + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QStringView() : name.sliced(dot);
}

qint32 SeqFrameNumber(QStringView path, qsizetype extensionSize)
{
    const QStringView name = SeqStem(path, extensionSize);
    const qsizetype p = FrameDigits(name);
    return p == name.size() ? -1 : ToInt(name.sliced(p));
}

// "/shots/a/clip_0012.DPX" gives folder "/shots/a/", folder name "a", prefix "clip_", number 12
// with 4 digits, and ".dpx". The digit count is what lets ZeroPad(12, 4) restore "0012". Without
// digits FileNumber keeps its former value, and the size, quality, start frame and list state
// fields are not written here.
void ParseSeqFileName(const QString& path, TSeqFile& seqFile)
{
    const qsizetype separator = LastSeparator(path);
    const QString ext = SeqFileExtension(path).toString().toLower();
    const QStringView name = SeqStem(path, ext.size());
    const qsizetype p = FrameDigits(name);
    seqFile.DigitCount = qint32(name.size() - p);
    if (seqFile.DigitCount == 0) {
        seqFile.FrameNumber = -1;
    } else {
        seqFile.FrameNumber = ToInt(name.sliced(p));
        seqFile.FileNumber = seqFile.FrameNumber;
    }
    seqFile.Prefix = name.first(p).toString();
    seqFile.Extension = ext;
    seqFile.Folder = path.left(separator + 1);
    seqFile.FolderName = LastFolderName(path);
}

QString NewGuidText()
{
    const QUuid uuid = QUuid::createUuid();
    if (uuid.isNull())
        return QString();
    return uuid.toString(QUuid::WithBraces).toUpper();
}

// Pads but never cuts: 1234 with 2 digits stays "1234". A negative value gives an empty string.
QString ZeroPad(qint64 value, qint64 digits)
{
    if (value < 0)
        return QString();
    QString result = QString::number(value);
    if (digits > result.size())
        result.prepend(QString(digits - result.size(), u'0'));
    return result;
}

QString TwoDigits(qint64 value)
{
    const QString text = QString::number(value);
    return value < 10 ? u'0' + text : text;
}

QString SizeToText(qint64 bytes)
{
    struct Unit {
        int shift;
        int decimals;
        const char* name;
    };
    static const Unit units[] = {{10, 2, " KB"}, {20, 2, " MB"}, {30, 1, " GB"}, {40, 1, " TB"}};
    for (const Unit& unit : units) {
        // The first unit whose next larger one is not reached is used. Anything below 1 MB, even 0
        // or a negative number, is shown in KB; from 1024 TB on the plain byte count is returned.
        if (bytes >= qint64(1) << (unit.shift + 10))
            continue;
        // Cut with integers, so that no binary fraction rounds a digit up.
        const qint64 size = qint64(1) << unit.shift;
        const qint64 scale = unit.decimals == 2 ? 100 : 10;
        // Whole units and remainder are scaled apart, so that bytes times 100 cannot overflow.
        // 1536 gives 1 * 100 + 512 * 100 / 1024 = 150, shown as "1.5 KB".
        const qint64 scaled = (bytes / size) * scale + (bytes % size) * scale / size;
        const qint64 magnitude = qAbs(scaled);
        QString text = QString::number(magnitude / scale);
        // Padded before the trailing zeros go, so that 105 reads 1.05 and not 1.5.
        QString fraction = QString::number(magnitude % scale).rightJustified(unit.decimals, u'0');
        while (fraction.endsWith(u'0'))
            fraction.chop(1);
        if (!fraction.isEmpty())
            text += u'.' + fraction;
        if (scaled < 0)
            text.prepend(u'-');
        return text + QLatin1String(unit.name);
    }
    return QString::number(bytes) + QStringLiteral(" B");
}

void GetDiskSpace(const QString& path, TStorage& storage)
{
    const platform::DiskSpaceInfo info = platform::DiskSpace::current().query(path);
    // A failed query gives zeros, which show as "0 KB".
    storage.TotalBytes = info.ok ? info.totalBytes : 0;
    storage.FreeBytes = info.ok ? info.freeBytes : 0;
    storage.TotalText = SizeToText(storage.TotalBytes);
    storage.FreeText = SizeToText(storage.FreeBytes);
}

QString FramesToTimecode(qint64 frames, qint64 fps) { return Timecode(frames, fps, u':'); }

// The count is split at the rounded rate, and a semicolon marks a rate with a fraction. No frame
// numbers are skipped to make up for the rounding.
QString FramesToTimecodeF(qint64 frames, double fps)
{
    return Timecode(frames, Round(fps), fps != Trunc(fps) ? u';' : u':');
}

int FramesToTimecodeFChars(char16_t* out, qint64 frames, double fps)
{
    return TimecodeChars(out, frames, Round(fps), fps != Trunc(fps) ? u';' : u':');
}

// A field ends at its second character or at a separator, so "01020304" and "1:2:3:4" both give
// "01:02:03:04". Empty fields become 00: "1..5" gives "01:00:05:00". Characters after the fourth
// field are ignored, values such as 75 seconds are not carried over, and anything ToInt rejects
// throws.
QString NormalizeTimecode(const QString& typed)
{
    QString fields[4];
    int current = 0;
    bool justFilled = false;  // the current field was closed by its second character just now
    for (QChar c : typed) {
        const bool separator = c == u'.' || c == u':' || c == u';' || c == u',';
        if (separator) {
            // A separator right after a full field only confirms its end. Counting it again would
            // leave the next field of "01:02" empty.
            if (justFilled) {
                justFilled = false;
                continue;
            }
            if (current >= 3)
                break;
            ++current;
            continue;
        }
        justFilled = false;
        if (current > 3)
            continue;
        fields[current] += c;
        if (fields[current].size() == 2) {
            ++current;
            justFilled = true;
        }
    }
    QStringList parts;
    for (const QString& field : fields)
        parts.append(TwoDigits(field.isEmpty() ? 0 : ToInt(field)));
    return parts.join(u':');
}

TimecodeFields ParseTimecode(const QString& timecode)
{
    // The sign is removed first because the fields are read by fixed position.
    if (!timecode.startsWith(u'-'))
        return TimecodeFieldsOf(timecode);
    TimecodeFields fields = TimecodeFieldsOf(timecode.mid(1));
    fields.Hours = -fields.Hours;
    fields.Minutes = -fields.Minutes;
    fields.Seconds = -fields.Seconds;
    fields.Frames = -fields.Frames;
    return fields;
}

qint64 TimecodeToFrames(const QString& timecode, int fps)
{
    const TimecodeFields f = ParseTimecode(timecode);
    const qint64 rate = fps;
    // The 64-bit rate keeps the products from overflowing int. "01:00:02:11" at 25 gives 90000 +
    // 50 + 11 = 90061, the reverse of FramesToTimecode.
    return rate * f.Hours * 3600 + qint64(f.Minutes) * 60 * rate + rate * f.Seconds + f.Frames;
}

bool IsCapsLockOn()
{
    const auto state = platform::Keyboard::current().capsLock();
    // With no state to read, the answer is off.
    return state && state->on;
}

void SetCapsLock(bool on)
{
    const auto state = platform::Keyboard::current().capsLock();
    // The key toggles, so it is sent only when the state is known and differs from the wanted one;
    // otherwise it would switch the wrong way.
    if (!state || state->down || state->on == on)
        return;
    constexpr quint8 capsLockKey = 20;
    platform::Keyboard& keyboard = platform::Keyboard::current();
    keyboard.sendKey(capsLockKey, true);
    keyboard.sendKey(capsLockKey, false);
}

void PumpDelay(int count)
{
    // A count of 0 or less returns at once.
    for (int i = 0; i < count; ++i)
        platform::Delay(10);
}

}  // namespace talmo_str
