#include "core/wmf_codec.h"
#include "tests/core/picture_tools.h"

#include <gtest/gtest.h>

using namespace imagecodec;

namespace {

class Metafile {
public:
    void Record(quint16 function, const QList<quint16>& words)
    {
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
        for (int i = 0; i < 20; i += 2)
            checksum ^= quint16(uchar(placeable[i]) | (uchar(placeable[i + 1]) << 8));
        placeable += Word(checksum);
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

// One inch by half an inch; the left half filled red without an outline.
QByteArray HalfRed()
{
    Metafile m;
    m.Record(0x020B, {0, 0});        // window origin
    m.Record(0x020C, {720, 1440});   // window extent
    m.Record(0x02FC, {0, 0x00FF, 0x0000, 0});  // solid red brush
    m.Record(0x012D, {0});
    m.Record(0x02FA, {5, 0, 0, 0, 0});  // null pen
    m.Record(0x012D, {1});
    m.Record(0x041B, {720, 720, 0, 0});  // rectangle: bottom, right, top, left
    m.Record(0x0000, {});
    return m.Bytes(1440, 720, 1440, 2);
}

}  // namespace

TEST(WmfCodec, DrawsAtItsNaturalSizeOnWhite)
{
    QImage picture;
    const Result result = DecodeWmf(HalfRed(), picture);
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    EXPECT_EQ(picture.size(), QSize(96, 48));
    EXPECT_EQ(picture.format(), QImage::Format_BGR888);
    EXPECT_EQ(picture.pixel(20, 24), qRgb(255, 0, 0));
    EXPECT_EQ(picture.pixel(76, 24), qRgb(255, 255, 255));
}

TEST(WmfCodec, DamagedFilesAreRefusedAndLeaveTheTarget)
{
    const QByteArray good = HalfRed();
    QByteArray wrongKey = good;
    wrongKey[0] = 'X';
    const QByteArray cases[] = {{}, good.left(10), QByteArray(200, 'z'), wrongKey.left(30)};
    const QImage previous = testkit::SolidImage(2, 2, Qt::green);
    for (const QByteArray& data : cases) {
        QImage target = previous;
        const Result result = DecodeWmf(data, target);
        EXPECT_FALSE(result.ok()) << data.size();
        EXPECT_FALSE(result.error.isEmpty());
        EXPECT_EQ(target.cacheKey(), previous.cacheKey());
    }
}
