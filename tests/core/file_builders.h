/*
 * Builds TIFF files and placeable Windows metafiles byte by byte in memory. A Tiff grows by
 * appending: data, arrays and directories each return the offset at which they landed, and the
 * caller passes these on to entries, SetFirst and SetNext, which patch the links afterwards. A
 * Metafile collects records, and Bytes puts the two headers in front once the sizes are known.
 */
#pragma once

// Writers of the file structures that picture fixtures are made of, where no codec of ours writes them.

#include "core/image_codec.h"

#include <QByteArray>
#include <QList>

namespace filebuilders {

using imagecodec::Le16;

// Writes TIFF directories in either byte order, the way camera files lay them out.
class Tiff {
public:
    struct Entry {
        quint16 tag, type;
        quint32 count, value;
    };
    static constexpr quint16 kShort = 3, kLong = 4;

    // The 0 holds the place of the first directory's offset at byte 4 until SetFirst fills it.
    explicit Tiff(bool little) : little_(little)
    {
        bytes = little ? QByteArray("II", 2) : QByteArray("MM", 2);
        Append16(42);
        Append32(0);
    }
    quint32 Append(const QByteArray& data)
    {
        const quint32 at = quint32(bytes.size());
        bytes += data;
        return at;
    }
    // Entries are written in the order given, and TIFF wants them by ascending tag.
    quint32 Directory(const QList<Entry>& entries, quint32 next = 0)
    {
        const quint32 at = quint32(bytes.size());
        Append16(quint16(entries.size()));
        for (const Entry& e : entries) {
            Append16(e.tag);
            Append16(e.type);
            Append32(e.count);
            // A SHORT sits in the first two of the four value bytes in either byte order, so it
            // can't go out as one 32-bit number: 8 in big-endian is 00 08 00 00.
            if (e.type == kShort) {
                Append16(quint16(e.value));
                Append16(0);
            } else {
                Append32(e.value);
            }
        }
        Append32(next);
        return at;
    }
    quint32 Longs(const QList<quint32>& values)
    {
        const quint32 at = quint32(bytes.size());
        for (quint32 v : values)
            Append32(v);
        return at;
    }
    void SetFirst(quint32 offset) { Patch32(4, offset); }
    void SetNext(quint32 directory, quint32 next)
    {
        // The entry count has to be read in the file's own order, since the next offset lies
        // behind 2 + 12 * count bytes.
        const quint16 count = little_ ? Le16(Data() + directory) : quint16((Data()[directory] << 8) | Data()[directory + 1]);
        Patch32(directory + 2 + 12 * count, next);
    }
    static QList<Entry> Preview(quint32 offset, quint32 length)
    {
        return {{0x0201, kLong, 1, offset}, {0x0202, kLong, 1, length}};
    }

    QByteArray bytes;

private:
    const uchar* Data() const { return reinterpret_cast<const uchar*>(bytes.constData()); }
    void Append16(quint16 v)
    {
        bytes.append(char(little_ ? v : v >> 8));
        bytes.append(char(little_ ? v >> 8 : v));
    }
    void Append32(quint32 v)
    {
        bytes += QByteArray(4, '\0');
        Patch32(quint32(bytes.size() - 4), v);
    }
    void Patch32(quint32 at, quint32 v)
    {
        for (int k = 0; k < 4; ++k)
            bytes[at + k] = char(little_ ? v >> (8 * k) : v >> (8 * (3 - k)));
    }
    bool little_;
};

// A Windows metafile, placeable, from its records.
class Metafile {
public:
    void Record(quint16 function, const QList<quint16>& words)
    {
        // Sizes count 16-bit words, with 3 for the size and function themselves: two parameters
        // make 5.
        const quint32 size = 3 + quint32(words.size());
        records_ += Le32Bytes(size);
        records_ += Word(function);
        for (quint16 w : words)
            records_ += Word(w);
        maxRecord_ = qMax(maxRecord_, size);
    }
    // A placeable metafile: its frame in units of `inch` per inch.
    QByteArray Bytes(qint16 right, qint16 bottom, quint16 inch, quint16 objects) const
    {
        QByteArray placeable = Le32Bytes(0x9AC6CDD7) + Word(0) + Word(0) + Word(0) + Word(quint16(right)) +
                               Word(quint16(bottom)) + Word(inch) + Le32Bytes(0);
        quint16 checksum = 0;
        // The checksum is the XOR of the ten words before it.
        for (int i = 0; i < 20; i += 2)
            checksum ^= quint16(uchar(placeable[i]) | (uchar(placeable[i + 1]) << 8));
        placeable += Word(checksum);
        // 9 words of header plus the records; the 22 placeable bytes don't count.
        const quint32 words = 9 + quint32(records_.size() / 2);
        const QByteArray header = Word(1) + Word(9) + Word(0x0300) + Le32Bytes(words) + Word(objects) +
                                  Le32Bytes(maxRecord_) + Word(0);
        return placeable + header + records_;
    }

private:
    static QByteArray Word(quint16 v) { return QByteArray(1, char(v)) + QByteArray(1, char(v >> 8)); }
    static QByteArray Le32Bytes(quint32 v) { return Word(quint16(v)) + Word(quint16(v >> 16)); }
    QByteArray records_;
    quint32 maxRecord_ = 3;
};

}  // namespace filebuilders
