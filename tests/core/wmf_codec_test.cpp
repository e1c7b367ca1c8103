/*
 * Draws a small metafile built record by record and checks its size, format and colours, then
 * gives the decoder broken input. HalfRed supplies the good file to both tests; the second one
 * cuts or alters it, and expects an error text and an untouched target.
 */
#include "core/wmf_codec.h"
#include "tests/core/file_builders.h"
#include "tests/core/picture_tools.h"

#include <gtest/gtest.h>

using namespace imagecodec;
using filebuilders::Metafile;

namespace {

// One inch by half an inch; the left half filled red without an outline.
QByteArray HalfRed()
{
    Metafile m;
    m.Record(0x020B, {0, 0});        // window origin
    m.Record(0x020C, {720, 1440});   // window extent
    m.Record(0x02FC, {0, 0x00FF, 0x0000, 0});  // solid red brush
    // Selects object 0, the brush. Created objects take the lowest free index, so the pen that
    // follows is object 1.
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
    // One inch by half an inch at 96 dots an inch gives 96 x 48, with the red ending at x = 48.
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
