/*
 * Tests how picture and scratch memory is recycled, by comparing addresses: a buffer is released
 * when its last owner leaves an inner block, and a later request of fitting size must come back
 * with the same pointer. The saved pointers are only compared, not read through, once their owner
 * is gone. Order matters in these checks, since a request made while another picture still lives
 * must not receive that picture's memory.
 */
#include "core/picture_pool.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using imagecodec::PooledBuffer;
using imagecodec::PooledPicture;

TEST(PicturePool, BigPicturesReuseTheBufferOnceTheLastCopyIsGone)
{
    const uchar* first = nullptr;
    {
        QImage picture = PooledPicture(3000, 2000, QImage::Format_BGR888);
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.bytesPerLine(), 9000);
        first = picture.constBits();
    }
    QImage again = PooledPicture(3000, 2000, QImage::Format_BGR888);
    EXPECT_EQ(again.constBits(), first);

    // A copy keeps the buffer busy: the next picture gets another one, and the copy keeps its pixels.
    again.fill(Qt::red);
    // QImage shares pixels between copies, so this takes a second reference rather than new
    // memory. Clearing again on the next line leaves copy as the sole owner, and the buffer must
    // not count as free yet.
    const QImage copy = again;
    again = QImage();
    const QImage meanwhile = PooledPicture(3000, 2000, QImage::Format_BGR888);
    EXPECT_NE(meanwhile.constBits(), first);
    EXPECT_EQ(copy.pixel(2999, 1999), qRgb(255, 0, 0));
}

TEST(PicturePool, FullHdPicturesAtFullAndHalfSizeAreRecycled)
{
    struct Case {
        int width, height;
        QImage::Format format;
    };
    const Case cases[] = {
        {1920, 1080, QImage::Format_BGR888},
        {1920, 1080, QImage::Format_RGB32},
        {960, 540, QImage::Format_RGB32},
    };
    for (const Case& c : cases) {
        const uchar* first = nullptr;
        {
            QImage picture = PooledPicture(c.width, c.height, c.format);
            ASSERT_FALSE(picture.isNull());
            picture.fill(Qt::green);  // every byte is there to be written
            EXPECT_EQ(picture.pixel(c.width - 1, c.height - 1), qRgb(0, 255, 0));
            first = picture.constBits();
        }
        // The temporary picture lives until the end of the whole expression, so its address is
        // still valid while it is compared.
        EXPECT_EQ(PooledPicture(c.width, c.height, c.format).constBits(), first) << c.width;
    }
}

TEST(PicturePool, ABufferFarTooBigIsNotHandedToASmallerPicture)
{
    const uchar* big = nullptr;
    {
        const QImage picture = PooledPicture(4000, 3000, QImage::Format_BGR888);
        big = picture.constBits();
    }
    const QImage smaller = PooledPicture(2000, 3000, QImage::Format_BGR888);
    EXPECT_NE(smaller.constBits(), big);
    // Needs 3900 * 3 * 3000 = 35.1 million bytes of the 36 million in the big buffer, so that one
    // fits closely. The 2000-wide picture above needs only 18 million, half of it, and has to
    // leave it idle.
    const QImage slightly = PooledPicture(3900, 3000, QImage::Format_BGR888);
    EXPECT_EQ(slightly.constBits(), big);
}

TEST(PicturePool, SmallPicturesAndOddSizesAreOrdinaryPictures)
{
    struct Case {
        int width, height;
        QImage::Format format;
        qsizetype bytesPerLine;
    };
    // Rows are padded to a multiple of four bytes: 7 * 3 = 21 becomes 24 and 1001 * 3 = 3003
    // becomes 3004, while four-byte pixels need no padding.
    const Case cases[] = {
        {7, 5, QImage::Format_BGR888, 24},
        {1001, 3000, QImage::Format_BGR888, 3004},
        {1001, 3000, QImage::Format_RGB32, 4004},
    };
    for (const Case& c : cases) {
        QImage picture = PooledPicture(c.width, c.height, c.format);
        ASSERT_EQ(picture.size(), QSize(c.width, c.height));
        EXPECT_EQ(picture.format(), c.format);
        EXPECT_EQ(picture.bytesPerLine(), c.bytesPerLine);
        picture.fill(Qt::blue);
        EXPECT_EQ(picture.pixel(c.width - 1, c.height - 1), qRgb(0, 0, 255));
    }
    EXPECT_TRUE(PooledPicture(0, 10, QImage::Format_BGR888).isNull());
}

TEST(PicturePool, ScratchBuffersHaveTheirSizeAndAreReused)
{
    const unsigned char* first = nullptr;
    {
        PooledBuffer buffer(20u << 20);
        ASSERT_NE(buffer.data(), nullptr);
        EXPECT_EQ(buffer.size(), 20u << 20);
        buffer.data()[buffer.size() - 1] = 1;
        first = buffer.data();
    }
    // The size reported must be the 19 MiB asked for, although the memory behind it is the earlier
    // 20 MiB buffer.
    PooledBuffer again(19u << 20);
    EXPECT_EQ(again.data(), first);
    EXPECT_EQ(again.size(), 19u << 20);
}

TEST(PicturePool, AFreedFrameCacheIsReusedWholeByTheNextFill)
{
    // Twenty full-HD frames, as a RAM cache holds them, freed together and asked for again.
    constexpr int kFrames = 20;
    std::set<const uchar*> first;
    {
        std::vector<QImage> cache;
        for (int i = 0; i < kFrames; ++i) {
            cache.push_back(PooledPicture(1920, 1080, QImage::Format_RGB32));
            ASSERT_FALSE(cache.back().isNull());
            cache.back().fill(qRgb(i, 0, 0));
            first.insert(cache.back().constBits());
        }
    }
    std::vector<QImage> refill;
    // refill keeps its pictures alive, so no two of them can share an address; twenty hits among
    // the twenty old addresses therefore mean that the whole cache came back.
    for (int i = 0; i < kFrames; ++i) {
        refill.push_back(PooledPicture(1920, 1080, QImage::Format_RGB32));
        EXPECT_EQ(first.count(refill.back().constBits()), 1u) << i;
        // Memory the kernel may have taken back is usable as any new picture's.
        refill.back().fill(qRgb(0, i, 0));
        EXPECT_EQ(refill.back().pixel(1919, 1079), qRgb(0, i, 0));
    }
}
