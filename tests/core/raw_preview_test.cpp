/*
 * Checks how the embedded JPEG preview of a camera raw file is located and decoded, using whole
 * files built in memory. Small builders write offset and length fields into zero-filled arrays or
 * lay out TIFF directories, and LocateIn runs one locator over the result and returns the byte
 * range it reports, or nothing. The last test goes on through LoadRawPreview to the decoded
 * picture and to what a failure leaves behind.
 */
#include "core/jpeg_codec.h"
#include "core/raw_preview.h"
#include "tests/core/file_builders.h"
#include "tests/core/picture_tools.h"

#include <QBuffer>
#include <gtest/gtest.h>

using namespace imagecodec;
using filebuilders::Tiff;

namespace {

using Locate = std::optional<ByteRange> (*)(QIODevice&);

// Takes the bytes by value because QBuffer works on a pointer to a non-const array, which has to
// outlive the buffer.
std::optional<ByteRange> LocateIn(Locate locate, QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return locate(buffer);
}

Result LoadFrom(QByteArray bytes, const QString& extension, QImage& out)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return LoadRawPreview(buffer, extension, out);
}

// Writes in place without a bounds check, so callers make sure that at + 4 does not pass the end.
void Put32(QByteArray& bytes, qsizetype at, quint32 value)
{
    PutLe32(reinterpret_cast<uchar*>(bytes.data()) + at, value);
}

// The second field ends at 122 + 4 = 126, so a shorter file gets no fields and stays all zeros;
// that is how the too-short case is made.
QByteArray Cr2(qsizetype size, quint32 offset, quint32 length)
{
    QByteArray file(size, '\0');
    if (size >= 126) {
        Put32(file, 98, offset);
        Put32(file, 122, length);
    }
    return file;
}

// Both fields are placed from the end, with 14 zero bytes after them. Below 22 bytes there is no
// room and the file stays all zeros.
QByteArray Crw(qsizetype size, quint32 a, quint32 b)
{
    QByteArray file(size, '\0');
    if (size >= 22) {
        Put32(file, size - 22, a);
        Put32(file, size - 18, b);
    }
    return file;
}

QByteArray Jpeg(int width, int height)
{
    QByteArray data;
    EXPECT_TRUE(EncodeJpeg(picturetools::BlockImage(width, height), 90, data).ok());
    return data;
}

}  // namespace

TEST(RawPreview, Cr2RangeComesFromOffsets98And122AndMustLieInTheFile)
{
    struct Case {
        qsizetype size;
        quint32 offset, length;
        std::optional<ByteRange> expected;
    };
    // 200 + 800 = 1000 ends exactly at the file end, and 801 goes one byte over. In 32 bits
    // 0xFFFFFFF0 + 0x20 would come out as 0x10 and look valid, so the check must not rest on such
    // a sum.
    const Case cases[] = {
        {1000, 200, 300, ByteRange{200, 300}},
        {1000, 200, 800, ByteRange{200, 800}},  // up to the last byte
        {1000, 200, 801, std::nullopt},
        {1000, 1000, 1, std::nullopt},
        {1000, 0xFFFFFFF0u, 0x20, std::nullopt},  // would wrap in 32 bits
        {1000, 200, 0xFFFFFFFFu, std::nullopt},   // never a 4 GiB read
        {1000, 200, 0, std::nullopt},
        {100, 0, 0, std::nullopt},  // too short for the header
    };
    for (const Case& c : cases)
        EXPECT_EQ(LocateIn(LocateCr2Preview, Cr2(c.size, c.offset, c.length)), c.expected)
            << c.size << " " << c.offset << " " << c.length;
}

TEST(RawPreview, CrwRangeComesFromTheFileEnd)
{
    struct Case {
        qsizetype size;
        quint32 a, b;
        std::optional<ByteRange> expected;
    };
    // In the first row the start is 174 + 26 = 200 and the length 326 - 26 = 300. An A of 26
    // leaves a length of 0, and 20 gives -6, which unsigned arithmetic would turn into a huge
    // number.
    const Case cases[] = {
        {1000, 326, 174, ByteRange{200, 300}},  // B + 26, A - 26 bytes
        {1000, 26 + 800, 174, ByteRange{200, 800}},
        {1000, 26 + 801, 174, std::nullopt},
        {1000, 26, 174, std::nullopt},  // nothing left
        {1000, 20, 174, std::nullopt},  // a negative length
        {1000, 0xFFFFFFFFu, 0xFFFFFFFFu, std::nullopt},
        {21, 0, 0, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LocateIn(LocateCrwPreview, Crw(c.size, c.a, c.b)), c.expected) << c.size << " " << c.a << " " << c.b;
}

TEST(RawPreview, NefPreviewIsTheLargestOneOfTheTiffDirectories)
{
    for (bool little : {true, false}) {
        // Directory 0 holds a thumbnail; sub-directories hold the big preview and the raw data.
        Tiff tiff(little);
        tiff.Append(QByteArray(100, 'x'));
        const quint32 raw = tiff.Directory({{0x0100, Tiff::kLong, 1, 6000}});
        const quint32 preview = tiff.Directory(Tiff::Preview(8, 90));
        // Two LONGs do not fit into the four value bytes of an entry, so the entry below stores
        // the offset of this list instead of the values.
        const quint32 list = tiff.Longs({preview, raw});
        QList<Tiff::Entry> first = Tiff::Preview(8, 20);
        first.append({0x014A, Tiff::kLong, 2, list});
        tiff.SetFirst(tiff.Directory(first));
        EXPECT_EQ(LocateIn(LocateNefPreview, tiff.bytes), (ByteRange{8, 90})) << little;
    }
}

TEST(RawPreview, NefPreviewIsFoundAlongTheChainTheExifDirectoryAndShortValues)
{
    // 0: in the next directory of the chain; 1: in the EXIF directory; 2: as SHORT values.
    for (int layout = 0; layout < 3; ++layout) {
        Tiff tiff(true);
        tiff.Append(QByteArray(100, 'x'));
        QList<Tiff::Entry> previewEntries = Tiff::Preview(8, 50);
        if (layout == 2)
            previewEntries = {{0x0201, Tiff::kShort, 1, 8}, {0x0202, Tiff::kShort, 1, 50}};
        const quint32 holder = tiff.Directory(previewEntries);
        if (layout == 0)
            tiff.SetFirst(tiff.Directory({{0x0100, Tiff::kLong, 1, 10}}, holder));  // next directory in the chain
        else
            tiff.SetFirst(tiff.Directory({{0x8769, Tiff::kLong, 1, holder}}));  // EXIF directory
        EXPECT_EQ(LocateIn(LocateNefPreview, tiff.bytes), (ByteRange{8, 50})) << layout;
    }
}

TEST(RawPreview, NefWithoutAUsablePreviewGivesNothingAndEndsOnLoops)
{
    {
        Tiff onlyStart(true);
        onlyStart.SetFirst(onlyStart.Directory({{0x0201, Tiff::kLong, 1, 8}}));
        EXPECT_EQ(LocateIn(LocateNefPreview, onlyStart.bytes), std::nullopt);
    }
    {
        Tiff lying(false);
        lying.SetFirst(lying.Directory(Tiff::Preview(8, 0x7FFFFFFF)));
        EXPECT_EQ(LocateIn(LocateNefPreview, lying.bytes), std::nullopt);
    }
    {
        // The bigger preview lies past the end: the file is cut, and its thumbnail is no frame.
        Tiff mixed(true);
        mixed.Append(QByteArray(100, 'x'));
        const quint32 big = mixed.Directory(Tiff::Preview(8, 1 << 30));
        QList<Tiff::Entry> first = Tiff::Preview(8, 40);
        first.append({0x014A, Tiff::kLong, 1, big});
        mixed.SetFirst(mixed.Directory(first));
        EXPECT_EQ(LocateIn(LocateNefPreview, mixed.bytes), std::nullopt);
    }
    {
        Tiff loop(true);
        const quint32 first = loop.Directory({{0x0100, Tiff::kLong, 1, 1}});
        // Leads back to the first directory both as sub-directory and as next one. SetNext then
        // closes the ring, so a search that did not bound its visits would never end.
        const quint32 second = loop.Directory({{0x014A, Tiff::kLong, 1, first}}, first);
        loop.SetNext(first, second);
        loop.SetFirst(first);
        EXPECT_EQ(LocateIn(LocateNefPreview, loop.bytes), std::nullopt);
    }
    EXPECT_EQ(LocateIn(LocateNefPreview, QByteArray("not a tiff file at all")), std::nullopt);
    // The length is given because the literal holds a zero byte. The header is well formed, but
    // its little-endian directory offset, 0xFFFFFFF0, lies far past these 8 bytes.
    EXPECT_EQ(LocateIn(LocateNefPreview, QByteArray("II*\0\xF0\xFF\xFF\xFF", 8)), std::nullopt);
}

TEST(RawPreview, PreviewIsDecodedTolerantlyAndEveryFailureReadsTheSame)
{
    const QByteArray jpeg = Jpeg(160, 96);
    const QByteArray good = Cr2(200, 200, quint32(jpeg.size())) + jpeg;
    QByteArray noisy;  // big enough that half of it reaches into the picture data
    ASSERT_TRUE(EncodeJpeg(testkit::PatternImage(160, 96), 90, noisy).ok());
    // The header states the halved length, so the range lies within the file and it is the decoder
    // that meets the cut.
    const QByteArray cut = Cr2(200, 200, quint32(noisy.size() / 2)) + noisy.left(noisy.size() / 2);
    const QByteArray garbage = Cr2(200, 200, 100) + QByteArray(100, 'g');
    const QByteArray lying = Cr2(200, 200, 1u << 31) + jpeg;
    // The JPEG starts after 30 bytes, so b is 30 - 26 = 4, and a is the JPEG size plus 26.
    const QByteArray crw = QByteArray(30, '\0') + jpeg + Crw(40, quint32(jpeg.size()) + 26, 4);

    QImage out;
    ASSERT_TRUE(LoadFrom(good, ".cr2", out).ok());
    EXPECT_EQ(out.size(), QSize(160, 96));
    EXPECT_LE(picturetools::MeanDifference(out, picturetools::BlockImage(160, 96)), 5.0);
    QImage fromCrw;
    ASSERT_TRUE(LoadFrom(crw, ".crw", fromCrw).ok());
    EXPECT_EQ(fromCrw.size(), QSize(160, 96));
    QImage partial;
    EXPECT_TRUE(LoadFrom(cut, ".cr2", partial).ok());  // a camera preview cut short still shows
    EXPECT_EQ(partial.size(), QSize(160, 96));

    for (const QByteArray& bad : {garbage, lying}) {
        // The copy shares its pixels and its cacheKey with out. The key would change if the loader
        // assigned or modified the target, so an equal key shows that a failed load left it alone.
        QImage target = out;
        const Result result = LoadFrom(bad, ".cr2", target);
        EXPECT_EQ(result.status, Result::Status::Failed);
        EXPECT_EQ(result.error, kRawPreviewError);
        EXPECT_EQ(target.cacheKey(), out.cacheKey());
    }
}
