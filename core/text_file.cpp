/*
 * Reads text files as UTF-8 or Windows-1250, splits them into lines, searches those lines, and
 * saves them as UTF-8. Reading goes from raw bytes through one encoding decision for the whole
 * file to a list of lines; LazyLines makes the same decision but decodes lines only as they are
 * asked for. Saving writes a temporary file beside the target and renames it into place.
 * LineCursor holds a list of lines and a position, and its search methods differ in how a miss
 * moves that position.
 */
#include "core/text_file.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace text_file {

namespace {

// Windows-1250 bytes 0x80..0xFF; the five unassigned bytes map to the C1 controls of the same number.
constexpr char16_t kCp1250High[128] = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// Each byte gives exactly one character, so the text has the size of the input and decoding cannot
// fail. Byte 0xB3 looks up entry 51, U+0142.
QString decodeCp1250(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *out++ = QChar(b < 0x80 ? char16_t(b) : kCp1250High[b - 0x80]);
    }
    return text;
}

}  // namespace

QString Decode(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // One invalid sequence turns the whole file to Windows-1250, since an encoding mixed within
    // one file is not expected. A lone 0xB3 is enough, as no UTF-8 character starts with it.
    if (utf8.hasError())
        return decodeCp1250(bytes);
    // Left in, the mark would be an invisible first character and spoil comparisons with the first
    // line.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

bool IsTextCharacter(QChar c)
{
    const char16_t u = c.unicode();
    // Rejects control characters, DEL, the C1 range and the replacement character a decoder puts
    // for bad bytes. The C1 range also catches the unassigned Windows-1250 bytes, such as 0x81.
    return u >= 0x20 && !(u >= 0x7F && u <= 0x9F) && u != 0xFFFD;
}

bool IsText(const QString& text)
{
    const auto allowed = [](QChar c) {
        return IsTextCharacter(c) || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == QChar(0x1A);
    };
    // Blocks of printable ASCII and line ends, nearly all of a long file, pass without a branch per character.
    constexpr qsizetype Block = 64;
    const char16_t* p = reinterpret_cast<const char16_t*>(text.utf16());
    for (qsizetype start = 0; start < text.size(); start += Block) {
        const qsizetype end = std::min(text.size(), start + Block);
        // Integer flags, not bools joined by && and ||: the compiler turns the loop into vector code.
        unsigned other = 0;
        // The subtraction wraps in 16 bits, so one comparison covers both ends of 0x20 to 0x7E:
        // 'A' gives 0x21 and passes, a tab gives 0xFFE9 and sets the flag.
        for (qsizetype i = start; i < end; ++i)
            other |= unsigned(char16_t(p[i] - 0x20) >= 0x5F) & unsigned(p[i] != u'\n') & unsigned(p[i] != u'\r');
        // The flag only means that the block needs the exact test; a tab or an accented letter
        // sets it and is then allowed.
        if (other != 0 && !std::all_of(text.begin() + start, text.begin() + end, allowed))
            return false;
    }
    return true;
}

QStringList SplitLines(const QString& text)
{
    QStringList lines;
    ForEachLine(text, [&lines](QStringView line) {
        lines.append(line.toString());
        return true;
    });
    return lines;
}

// Accepts LF, CR and CR LF. In "ab\r\ncd" the first line ends at 2 and the next starts at 4. For a
// last line without an end, next is one past the size, so callers must compare with >=. from must
// not exceed the size.
LineEnd FindLineEnd(QByteArrayView bytes, qsizetype from)
{
    const qsizetype n = bytes.size();
    const char* data = bytes.data();
    const auto* lf = static_cast<const char*>(std::memchr(data + from, '\n', size_t(n - from)));
    const qsizetype lfAt = lf ? lf - data : n;
    // Searched only up to the LF, so a CR of a later line is not taken.
    const auto* cr = static_cast<const char*>(std::memchr(data + from, '\r', size_t(lfAt - from)));
    const qsizetype end = cr ? cr - data : lfAt;
    return {end, cr && end + 1 == lfAt ? end + 2 : end + 1};
}

QString DecodeLine(QByteArrayView line, bool utf8, bool first)
{
    if (!utf8)
        return decodeCp1250(line);
    // Only the first line can carry the file's byte-order mark, and Decode removes it. Its
    // fallback does not come into play, because the caller has found all the bytes to be valid
    // UTF-8.
    if (first)
        return Decode(line.toByteArray());
    // Stateless: a byte-order mark here is a character of the line.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(line);
}

LazyLines::LazyLines(QByteArray bytes) : bytes_(std::move(bytes)) {}

LazyLines::LazyLines(QStringList lines) : lines_(std::move(lines)) {}

// Moves one line from bytes_ to lines_ and returns false when none is left. A line end at the very
// end of the file adds no empty line after it.
bool LazyLines::splitOne()
{
    const qsizetype n = bytes_.size();
    if (next_ >= n)
        return false;
    // The whole file decides the encoding, as Decode does; checking it writes nothing.
    if (next_ == 0)
        utf8_ = bytes_.isValidUtf8();
    const LineEnd line = FindLineEnd(bytes_, next_);
    lines_.append(DecodeLine(QByteArrayView(bytes_).sliced(next_, line.end - next_), utf8_, next_ == 0));
    next_ = line.next;
    // Frees the raw bytes once all are decoded. The size is then 0, so later calls stop at the
    // first test.
    if (next_ >= n)
        bytes_.clear();
    return true;
}

// Splits just as far as line i; null means there is no such line. The pointer is into lines_, so a
// later call that splits more lines can invalidate it.
const QString* LazyLines::line(int i)
{
    if (i < 0)
        return nullptr;
    while (i >= lines_.size())
        if (!splitOne())
            return nullptr;
    return &lines_.at(i);
}

// Needs every line, so it decodes the rest of the file.
int LazyLines::count() { return int(all().size()); }

const QStringList& LazyLines::all()
{
    while (splitOne()) {
    }
    return lines_;
}

// Every line gets CR LF, the last one too, and no byte-order mark is written. A Windows-1250 file
// that is read and saved therefore becomes UTF-8.
QByteArray Encode(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += line.toUtf8();
        bytes += "\r\n";
    }
    return bytes;
}

BytesResult ReadBytes(const QString& path)
{
    // Read with the system's calls: a settings file is read in little more than the time the kernel takes.
    BytesResult result;
    const auto fail = [&](const QString& why) {
        result.error = QStringLiteral("Cannot read \"%1\": %2").arg(path, why);
        return result;
    };
    const QByteArray name = QFile::encodeName(path);
    // Not blocking: a pipe or device at the path is refused below, not waited on.
    const int fd = path.isEmpty() ? -1 : ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return fail(path.isEmpty() || errno == ENOENT || errno == ENOTDIR ? QStringLiteral("no such file")
                                                                          : QString::fromLocal8Bit(std::strerror(errno)));
    struct stat st{};
    // Opening a directory for reading can succeed, so the type is checked on the open descriptor.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(QStringLiteral("no such file"));
    }
    // One byte more than the file holds, so the read that finds its end needs no bigger buffer.
    QByteArray bytes(qsizetype(st.st_size) + 1, Qt::Uninitialized);
    qsizetype done = 0;
    for (;;) {
        // A read into a full buffer would ask for 0 bytes and return 0, which would pass for the
        // end of the file.
        if (done == bytes.size())
            bytes.resize(done + qMax<qsizetype>(4096, done / 2));  // the file grew while being read
        const ssize_t n = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // Saved first, because close may change errno.
            const int error = errno;
            ::close(fd);
            return fail(QString::fromLocal8Bit(std::strerror(error)));
        }
        if (n == 0)
            break;
        done += n;
    }
    ::close(fd);
    // Cuts off the spare bytes, which were never initialized.
    bytes.resize(done);
    result.bytes = std::move(bytes);
    result.ok = true;
    return result;
}

ReadResult Read(const QString& path)
{
    ReadResult result;
    BytesResult raw = ReadBytes(path);
    result.ok = raw.ok;
    result.error = raw.error;
    if (raw.ok)
        result.lines = SplitLines(Decode(raw.bytes));
    return result;
}

namespace {

QString SystemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

}  // namespace

QString SaveTemporaryName(const QString& path) { return path + QStringLiteral(".zsave"); }

// Returns an empty string on success, otherwise the system's reason.
QString WriteReplacing(const QString& path, const QByteArray& bytes)
{
    // Written beside the target and renamed over it: a failed or killed save leaves the previous file as it
    // was. The rename replaces a symbolic link at the target itself, so what a link points to (another
    // owner's file, a system file when run as root) is never written; nor is a link planted at the
    // temporary name followed.
    const QByteArray target = QFile::encodeName(path);
    const QByteArray temporary = QFile::encodeName(SaveTemporaryName(path));
    struct stat old{};
    // lstat looks at a link itself, so a link's or its target's mode is not carried over to the
    // new file.
    const bool replacesFile = lstat(target.constData(), &old) == 0 && S_ISREG(old.st_mode);
    const auto create = [&] { return ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666); };
    int fd = create();
    // O_NOFOLLOW reports a link at the temporary name as ELOOP. The link itself is removed and the
    // file created once more; a second failure is returned.
    if (fd < 0 && errno == ELOOP && ::unlink(temporary.constData()) == 0)
        fd = create();
    if (fd < 0)
        return SystemReason(errno);
    // The error comes in as a value, read before close and unlink can change errno.
    const auto fail = [&](int error) {
        ::close(fd);
        ::unlink(temporary.constData());
        return SystemReason(error);
    };
    // The mode given to open is reduced by the umask, so the old file's permissions are set
    // explicitly. A new file keeps what the umask leaves.
    if (replacesFile && fchmod(fd, old.st_mode & 07777) != 0)
        return fail(errno);
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        // A write that takes nothing counts as a full disk; otherwise the loop could run forever.
        if (n <= 0)
            return fail(n < 0 ? errno : ENOSPC);
        done += n;
    }
    // Some file systems report a write error only at close, so this must precede the rename. fail
    // is not used here, as it would close the descriptor twice.
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return SystemReason(error);
    }
    if (std::rename(temporary.constData(), target.constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return SystemReason(error);
    }
    return {};
}

// Must not run during a save of the same path, whose rename would then find no file. Only a
// regular file or a link is removed, so a directory of that name stays.
void RemoveStraySaves(const QString& path)
{
    const QByteArray temporary = QFile::encodeName(SaveTemporaryName(path));
    struct stat st{};
    if (lstat(temporary.constData(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)))
        ::unlink(temporary.constData());
}

platform::FileResult SaveBytes(const QString& path, const QByteArray& bytes)
{
    if (const QString why = WriteReplacing(path, bytes); !why.isEmpty())
        return platform::FileResult::failure(QStringLiteral("Cannot write \"%1\": %2").arg(path, why));
    return platform::FileResult::success();
}

platform::FileResult Save(const QString& path, const QStringList& lines) { return SaveBytes(path, Encode(lines)); }

bool IsSectionHeader(const QString& line)
{
    const QStringView t = QStringView(line).trimmed();
    return t.size() >= 2 && t.startsWith(u'[') && t.endsWith(u']');
}

// Cuts at the first equals sign, so "a=b=c" gives "b=c". Spaces are kept, and a line without the
// sign gives the same empty text as "key=".
QString ValueAfterEquals(const QString& line)
{
    const qsizetype eq = line.indexOf(u'=');
    return eq < 0 ? QString() : line.mid(eq + 1);
}

LineCursor::LineCursor(QStringList lines, Qt::CaseSensitivity cs) : lines_(std::move(lines)), cs_(cs) {}

// count() itself is allowed and stands for the place after the last line.
void LineCursor::setPosition(int index) { pos_ = qBound(0, index, count()); }

// Matches text anywhere in a line, so "Width" also finds "ImageWidth=5". end is excluded and must
// not exceed count().
int LineCursor::findBetween(const QString& text, int from, int end) const
{
    for (int i = qMax(0, from); i < end; ++i)
        if (lines_.at(i).contains(text, cs_))
            return i;
    return -1;
}

int LineCursor::find(const QString& text, int from) const { return findBetween(text, from, count()); }

int LineCursor::next(const QString& text)
{
    const int found = find(text);
    // A miss moves the position to the end, whereas skipPast leaves it where it was.
    pos_ = found < 0 ? count() : found + 1;
    return found;
}

int LineCursor::fromTop(const QString& text)
{
    rewind();
    return next(text);
}

int LineCursor::skipPast(const QString& text)
{
    const int found = find(text);
    if (found >= 0)
        pos_ = found + 1;
    return found;
}

// The index of the next header, or count() for the last section. A header of -1 gives the end of
// the lines before the first header.
int LineCursor::sectionEnd(int header) const
{
    for (int i = qMax(0, header + 1); i < count(); ++i)
        if (IsSectionHeader(lines_.at(i)))
            return i;
    return count();
}

int LineCursor::findInSection(int header, const QString& text) const
{
    if (header < 0 || header >= count())
        return -1;
    return findBetween(text, header + 1, sectionEnd(header));
}

// The whole trimmed line must equal the header, unlike find, which accepts a part of a line.
int LineCursor::findHeader(const QString& header, int from) const
{
    const QString wanted = header.trimmed();
    for (int i = qMax(0, from); i < count(); ++i)
        if (lines_.at(i).trimmed().compare(wanted, cs_) == 0)
            return i;
    return -1;
}

}  // namespace text_file
