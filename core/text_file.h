#pragma once

#include "platform/file_ops.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

// The program's own text files: read whole, written whole and atomically.
namespace text_file {

// UTF-8 when the bytes are valid UTF-8 (a leading byte-order mark is dropped), else Windows-1250.
QString Decode(const QByteArray& bytes);
// A character of text: no control character and none that no decoding gives to text (what random or
// binary bytes show).
bool IsTextCharacter(QChar c);
// False when the text holds a character that is not a text character, other than tab, line ends, form feed
// and the end-of-file mark.
bool IsText(const QString& text);
// Lines of a text with any line end (CR LF, LF, CR); a final line end starts no further line.
QStringList SplitLines(const QString& text);
// The same lines handed to f(QStringView) in order, without building them; f returns false to stop.
template <typename F>
void ForEachLine(QStringView text, F&& f)
{
    // Line ends are looked for with Qt's vectorised character search, not character by character: on a
    // project file that is most of the time the reading takes besides making the lines.
    const qsizetype n = text.size();
    qsizetype lf = -1;  // the first LF at or after start (n when none), kept so that CR-only text stays linear
    for (qsizetype start = 0; start < n;) {
        if (lf < start) {
            lf = text.indexOf(u'\n', start);
            if (lf < 0)
                lf = n;
        }
        const qsizetype cr = text.sliced(start, lf - start).indexOf(u'\r');
        const qsizetype end = cr < 0 ? lf : start + cr;
        if (!f(text.sliced(start, end - start)))
            return;
        start = end + 1;
        if (cr >= 0 && start == lf)
            ++start;  // CR LF
    }
}
// UTF-8, every line followed by CR LF.
QByteArray Encode(const QStringList& lines);

// Where the line of bytes that starts at `from` ends (before its CR or LF, or at the end of the bytes) and
// where the next one starts (after its CR LF, LF or CR).
struct LineEnd {
    qsizetype end;
    qsizetype next;
};
LineEnd FindLineEnd(QByteArrayView bytes, qsizetype from);
// A line's bytes decoded as a file's lines are: UTF-8 (on the first line a byte-order mark is dropped,
// elsewhere it is a character) or, when the file is not UTF-8, Windows-1250.
QString DecodeLine(QByteArrayView line, bool utf8, bool first);

// The lines of a file's bytes, decoded one at a time as a reader asks for them, equal to
// SplitLines(Decode(bytes)): a reader that needs only the top of a long file neither decodes nor builds the
// rest of it.
class LazyLines {
public:
    explicit LazyLines(QByteArray bytes);
    // Lines split already; nothing is left to decode.
    explicit LazyLines(QStringList lines);

    // Line i, splitting as far as it; nullptr past the last line.
    const QString* line(int i);
    // Splits to the end; the number of lines.
    int count();
    // Every line, split to the end.
    const QStringList& all();
    // The file's bytes while no line is split yet, for a reader that walks them itself; else nullptr.
    const QByteArray* unsplit() const { return next_ == 0 && !bytes_.isEmpty() ? &bytes_ : nullptr; }

private:
    bool splitOne();

    QByteArray bytes_;
    qsizetype next_ = 0;  // first byte not split yet
    bool utf8_ = true;    // decided by the whole file, at the first line split
    QStringList lines_;
};

struct ReadResult {
    bool ok = false;
    QStringList lines;
    QString error;  // set when the file is missing or cannot be read
};
ReadResult Read(const QString& path);
// The bytes of a file, or the reason it cannot be read.
struct BytesResult {
    bool ok = false;
    QByteArray bytes;
    QString error;
};
BytesResult ReadBytes(const QString& path);

// Writes to a temporary file beside the target, then renames it over the target: a failed save leaves
// the previous file as it was. The folder must exist. A symbolic link at the target is replaced by the
// file; what it pointed to is never written.
platform::FileResult Save(const QString& path, const QStringList& lines);
platform::FileResult SaveBytes(const QString& path, const QByteArray& bytes);
// The same save of bytes; empty when written, else the system's reason ("No space left on device").
QString WriteReplacing(const QString& path, const QByteArray& bytes);
// The temporary file a save of `path` writes before renaming it: path + ".zsave".
QString SaveTemporaryName(const QString& path);
// Removes the temporary file a save of `path` cut short (a kill) left beside it. Called when the file is
// opened, before any save of it runs.
void RemoveStraySaves(const QString& path);

// A line of the form "[...]" (blanks around it allowed): where one section ends and the next begins.
bool IsSectionHeader(const QString& line);
// The text after the first "=" of a line, letter case kept; empty when the line has no "=".
QString ValueAfterEquals(const QString& line);

// Walks the lines of a file the way the program's readers do: by "contains" tests from a position.
class LineCursor {
public:
    explicit LineCursor(QStringList lines = {}, Qt::CaseSensitivity cs = Qt::CaseSensitive);

    const QStringList& lines() const { return lines_; }
    int count() const { return int(lines_.size()); }
    QString line(int index) const { return index >= 0 && index < count() ? lines_.at(index) : QString(); }

    // Index of the next line a forward search looks at (count() at the end).
    int position() const { return pos_; }
    void setPosition(int index);
    void rewind() { pos_ = 0; }
    bool atEnd() const { return pos_ >= count(); }

    // First line at or after `from` that contains the text; -1 when none. Moves nothing.
    int find(const QString& text, int from) const;
    int find(const QString& text) const { return find(text, pos_); }

    // Forward search from the position: a found line moves the position past it; a miss leaves the
    // position at the end, so later forward searches find nothing until a rewind.
    int next(const QString& text);
    // Rewinds, then searches forward.
    int fromTop(const QString& text);
    // Like next(), but a miss leaves the position where it was.
    int skipPast(const QString& text);

    // The section whose header line is at `header` runs to the next section header line (or the end);
    // a "[" inside a path or a value does not end it. Returns that end index.
    int sectionEnd(int header) const;
    // First line of that section (after its header) containing the text; -1 when none.
    int findInSection(int header, const QString& text) const;
    // First line at or after `from` that is exactly the header (blanks around it ignored, letter case as the
    // cursor's); -1 when none.
    int findHeader(const QString& header, int from = 0) const;

private:
    int findBetween(const QString& text, int from, int end) const;

    QStringList lines_;
    Qt::CaseSensitivity cs_;
    int pos_ = 0;
};

}  // namespace text_file
