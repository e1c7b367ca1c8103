/*
 * Finds the JPEG preview inside a camera RAW file and decodes it. LoadRawPreview picks a locator
 * by extension, reads the range it returns and hands the bytes to the JPEG decoder. The .nef
 * locator walks linked TIFF directories, while the other two read fixed positions. Offsets and
 * lengths come from the file itself, so a range is checked against the file size before it is
 * returned.
 */
#include "core/raw_preview.h"

#include "core/jpeg_codec.h"

#include <QList>
#include <QSet>

namespace imagecodec {
namespace {

QByteArray ReadAt(QIODevice& file, qint64 offset, qint64 length)
{
    // A read that runs past the end is cut short, not refused, so callers compare the size they
    // got with the size they need. A negative offset gives an empty result.
    if (offset < 0 || length <= 0 || offset > file.size() || !file.seek(offset))
        return {};
    return file.read(qMin(length, file.size() - offset));
}

std::optional<ByteRange> Checked(QIODevice& file, qint64 offset, qint64 length)
{
    // Comparing the length with what remains after the offset avoids adding two numbers taken from
    // the file.
    if (offset < 0 || length <= 0 || offset > file.size() || length > file.size() - offset)
        return std::nullopt;
    return ByteRange{offset, length};
}

// A TIFF directory walk with the file's byte order.
class TiffWalk {
public:
    explicit TiffWalk(QIODevice& file) : file_(file) {}

    std::optional<ByteRange> LargestPreview()
    {
        const QByteArray header = ReadAt(file_, 0, 8);
        if (header.size() < 8)
            return std::nullopt;
        if (header.startsWith("II"))
            little_ = true;
        else if (header.startsWith("MM"))
            little_ = false;
        else
            return std::nullopt;
        const auto* h = reinterpret_cast<const uchar*>(header.constData());
        if (U16(h + 2) != 42)
            return std::nullopt;

        // Candidates are compared by their declared length alone; only the winner is checked
        // against the file. Checking each one earlier would let a smaller preview win when the
        // largest is cut off.
        std::optional<ByteRange> best;
        QList<quint32> pending{U32(h + 4)};
        QSet<quint32> seen;
        // A loop or a maze of directories in a damaged file ends here.
        while (!pending.isEmpty() && seen.size() < kMaxDirectories) {
            // Offset 0 marks the end of a chain. Directories that share or repeat a link are read
            // once, and only those read count towards the limit.
            const quint32 at = pending.takeFirst();
            if (at == 0 || seen.contains(at))
                continue;
            // A directory past the end: the file is cut, and what it held may be the real preview.
            if (at >= file_.size())
                return std::nullopt;
            seen.insert(at);
            const auto found = Directory(at, pending);
            if (found && (!best || found->length > best->length))
                best = found;
        }
        // The largest preview the file declares, or nothing when that one is not there whole: a file cut
        // short must not show its thumbnail in place of the frame.
        return best ? Checked(file_, best->offset, best->length) : std::nullopt;
    }

private:
    static constexpr int kMaxDirectories = 64;
    static constexpr int kMaxEntries = 4096;
    static constexpr quint32 kSubIfdsLimit = 16;

    quint16 U16(const uchar* p) const { return little_ ? Le16(p) : quint16((p[0] << 8) | p[1]); }
    quint32 U32(const uchar* p) const
    {
        return little_ ? Le32(p) : (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3];
    }
    // The first value of an entry: SHORT values sit in the first two bytes, LONG and IFD in four.
    quint32 Value(const uchar* entry) const { return U16(entry + 2) == 3 ? U16(entry + 8) : U32(entry + 8); }

    std::optional<ByteRange> Directory(quint32 at, QList<quint32>& pending)
    {
        const QByteArray countBytes = ReadAt(file_, at, 2);
        if (countBytes.size() < 2)
            return std::nullopt;
        const int count = qMin<int>(U16(reinterpret_cast<const uchar*>(countBytes.constData())), kMaxEntries);
        // After the 2-byte count come 12 bytes per entry and a 4-byte link to the next directory.
        // With 3 entries that is 40 bytes, the link at byte 36 of the body. A body cut short still
        // yields its whole entries.
        const QByteArray body = ReadAt(file_, qint64(at) + 2, qint64(count) * 12 + 4);
        const auto* p = reinterpret_cast<const uchar*>(body.constData());
        const int entries = qMin<int>(count, int(body.size() / 12));
        std::optional<qint64> start, length;
        for (int i = 0; i < entries; ++i) {
            const uchar* entry = p + 12 * i;
            const quint16 tag = U16(entry);
            const quint32 values = U32(entry + 4);
            if (tag == 0x0201)
                start = Value(entry);
            else if (tag == 0x0202)
                length = Value(entry);
            else if (tag == 0x8769)
                pending.append(U32(entry + 8));
            else if (tag == 0x014A && values == 1)
                pending.append(U32(entry + 8));
            else if (tag == 0x014A && values > 1) {
                // A single sub-directory offset fits in the entry itself, as in the branch above;
                // with more, the entry holds the position of a list of offsets.
                const quint32 n = qMin(values, kSubIfdsLimit);
                const QByteArray list = ReadAt(file_, U32(entry + 8), qint64(n) * 4);
                for (qsizetype k = 0; k + 4 <= list.size(); k += 4)
                    pending.append(U32(reinterpret_cast<const uchar*>(list.constData()) + k));
            }
        }
        if (body.size() >= qint64(count) * 12 + 4)
            pending.append(U32(p + 12 * count));
        // Both tags must come from the same directory. One without them still counts, because the
        // directories it links to are already queued.
        if (!start || !length)
            return std::nullopt;
        return ByteRange{*start, *length};
    }

    QIODevice& file_;
    bool little_ = true;
};

}  // namespace

std::optional<ByteRange> LocateNefPreview(QIODevice& file)
{
    return TiffWalk(file).LargestPreview();
}

std::optional<ByteRange> LocateCrwPreview(QIODevice& file)
{
    const qint64 size = file.size();
    // A file under 22 bytes makes the offset negative, which ReadAt answers with nothing. With A =
    // 500 and B = 400 the preview starts at 426 and is 474 bytes long; an A of 26 or less leaves
    // no length and is refused by Checked.
    const QByteArray tail = ReadAt(file, size - 22, 8);
    if (size < 22 || tail.size() < 8)
        return std::nullopt;
    const auto* p = reinterpret_cast<const uchar*>(tail.constData());
    const qint64 a = Le32(p), b = Le32(p + 4);
    return Checked(file, b + 26, a - 26);
}

std::optional<ByteRange> LocateCr2Preview(QIODevice& file)
{
    // 126 bytes reach just past the 4-byte length at 122. No signature is tested here, so a wrong
    // file shows up only as a bad range or a failed decode.
    const QByteArray header = ReadAt(file, 0, 126);
    if (header.size() < 126)
        return std::nullopt;
    const auto* p = reinterpret_cast<const uchar*>(header.constData());
    return Checked(file, Le32(p + 98), Le32(p + 122));
}

Result LoadRawPreview(QIODevice& file, const QString& extension, QImage& out, QSize atLeast)
{
    // The comparison is case-sensitive and includes the dot: ".NEF" matches no branch, leaves the
    // range empty and fails.
    std::optional<ByteRange> range;
    if (extension == ".nef")
        range = LocateNefPreview(file);
    else if (extension == ".crw")
        range = LocateCrwPreview(file);
    else if (extension == ".cr2")
        range = LocateCr2Preview(file);
    if (!range)
        return Result::Failure(kRawPreviewError);
    const QByteArray jpeg = ReadAt(file, range->offset, range->length);
    if (jpeg.size() != range->length || !DecodeJpeg(jpeg, out, JpegMode::Tolerant, atLeast).ok())
        return Result::Failure(kRawPreviewError);
    return Result::Success();
}

}  // namespace imagecodec
