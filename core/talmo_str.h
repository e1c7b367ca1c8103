#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <stdexcept>

// Plain routines for text, numbers, timecode, file names, disk space, Caps Lock and short waits.
// Character positions are 1-based. Paths use "/" and "\" alike as separators (a colon is an ordinary
// character of a file name).
namespace talmo_str {

// A text that should hold a whole number does not. Raised by ParseTimecode, TimecodeToFrames and
// NormalizeTimecode; callers decide what a bad number means to them.
class ConvertError : public std::runtime_error {
public:
    explicit ConvertError(const QString& text);
};

// The parsed form of one frame file name.
struct TSeqFile {
    qint32 FrameNumber = 0;  // the trailing number of the name, -1 when there is none
    qint32 DigitCount = 0;   // digits of that number in the name, 0 when there is none
    qint32 FileNumber = 0;   // the same number again
    qint32 Width = 0;
    qint32 Height = 0;
    QString Folder;      // with its trailing separator
    QString FolderName;  // LastFolderName of the path
    QString Prefix;      // the name without extension and without the frame number
    QString Extension;   // lower case, with its dot
    qint32 Quality = 0;
    qint32 StartFrame = 0;
    qint32 ListState = 0;
    bool operator==(const TSeqFile&) const = default;
};

// The space of the volume that holds a path.
struct TStorage {
    QString TotalText;
    QString FreeText;
    qint64 TotalBytes = 0;
    qint64 FreeBytes = 0;  // available to this user
};

// The four numbers of a timecode. A negative timecode ("-00:00:01:05") gives every field negated, so
// that the frame formula gives the negative count.
struct TimecodeFields {
    qint32 Hours = 0;
    qint32 Minutes = 0;
    qint32 Seconds = 0;
    qint32 Frames = 0;
};

// Text
QString StrToHex(const QString& text);  // the UTF-8 bytes as upper-case hex pairs
QString MonthShortName(int month);      // "Jan" .. "Dec" for 1 .. 12, else empty
QString MemoText(const QStringList& lines);
QString FlatMemoText(const QStringList& lines);  // each line followed by "|"
QString Quoted(const QString& text);              // the text between double quotes
void SplitText(QChar delimiter, const QString& text, QStringList& list);
QString CopyRange(const QString& text, int first, int last);
QString MidStr(const QString& text, int start, int count);
QString LeftStr(const QString& text, int n);
QString RightStr(const QString& text, int n);
int PosFrom(const QString& text, const QString& sub, int start);
int LastPos(const QString& text, const QString& sub);
QString ReplaceAll(const QString& text, const QString& oldText, const QString& newText);
QString ChangeExt(const QString& fileName, const QString& newExt);
QString DigitsAnd(const QString& text, const QString& oneChar);
bool HasDigit(const QString& text);
QString SafeFileName(const QString& text, const QString& replacement);
QString LastFolderName(const QString& path);
// Names whose trailing digits do not fit 32 bits keep all but the last 9 of them in the prefix
// (IMG_20250706123456.jpg: prefix IMG_20250, frame 706123456, 9 digits).
void ParseSeqFileName(const QString& path, TSeqFile& seqFile);
// The parts of ParseSeqFileName one at a time, for lists of many files. The extension as it stands in the
// name (empty when none); the frame number (-1 when none) of the name cut by the size its extension has
// once lower-cased, as ParseSeqFileName cuts it.
QStringView SeqFileExtension(QStringView path);
qint32 SeqFrameNumber(QStringView path, qsizetype extensionSize);
QString NewGuidText();

// Numbers and sizes
QString ZeroPad(qint64 value, qint64 digits);
QString TwoDigits(qint64 value);
QString SizeToText(qint64 bytes);
// path: any path on the volume (it need not exist yet).
void GetDiskSpace(const QString& path, TStorage& storage);

// Timecode "HH:MM:SS:FF"
QString FramesToTimecode(qint64 frames, qint64 fps);
QString FramesToTimecodeF(qint64 frames, double fps);
// FramesToTimecodeF written to out, which holds TimecodeCapacity characters; returns its length.
constexpr int TimecodeCapacity = 96;
int FramesToTimecodeFChars(char16_t* out, qint64 frames, double fps);
QString NormalizeTimecode(const QString& typed);
TimecodeFields ParseTimecode(const QString& timecode);
qint64 TimecodeToFrames(const QString& timecode, int fps);

// Keyboard and timing
bool IsCapsLockOn();
void SetCapsLock(bool on);
void PumpDelay(int count);  // count times a 10 ms wait that processes pending events

}  // namespace talmo_str
