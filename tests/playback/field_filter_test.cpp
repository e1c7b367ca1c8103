#include "playback/field_filter.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace fieldfilter;

namespace {

// Rows of one grey each, given top to bottom.
QImage Rows(std::initializer_list<int> greys, int width = 6)
{
    QImage picture(width, int(greys.size()), QImage::Format_RGB32);
    int y = 0;
    for (int g : greys) {
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb(g, g, g));
        ++y;
    }
    return picture;
}

int Grey(const QImage& picture, int y) { return qRed(picture.pixel(2, y)); }

QImage Filtered(QImage picture, QImage upper = {}, QImage lower = {})
{
    SplitFields(picture, upper, lower);
    MergeFields(picture, upper, lower);
    return picture;
}

}  // namespace

TEST(FieldFilter, AlternatingRowsBecomeAnEvenGrey)
{
    const QImage out = Filtered(Rows({255, 0, 255, 0, 255, 0, 255, 0}));
    EXPECT_EQ(Grey(out, 0), 255);  // row 0 keeps its source row
    for (int y = 1; y < out.height(); ++y)
        EXPECT_EQ(Grey(out, y), 128) << y;
}

TEST(FieldFilter, EachRowMixesItsSourceRowAndTheOneAbove)
{
    // Odd and even heights: the last row of each is filtered like the others.
    const QImage even = Filtered(Rows({0, 100, 200, 50}));
    const QImage odd = Filtered(Rows({0, 100, 200, 50, 250}));
    // Row y: 127/255 of the lower field's row (source y on odd rows, y - 1 on even ones), the rest upper.
    auto mix = [](int lower, int upper) { return (lower * 127 + upper * 128 + 127) / 255; };
    const int expected[] = {0, mix(100, 0), mix(100, 200), mix(50, 200), mix(50, 250)};
    for (int y = 0; y < 4; ++y)
        EXPECT_EQ(Grey(even, y), expected[y]) << y;
    for (int y = 0; y < 5; ++y)
        EXPECT_EQ(Grey(odd, y), expected[y]) << y;
}

TEST(FieldFilter, StaleAndMisfittedFieldPicturesDoNotLeakIn)
{
    // Field pictures left over from other use: the wrong size, opaque white in row 0.
    QImage upper(40, 40, QImage::Format_ARGB32), lower(3, 2, QImage::Format_ARGB32);
    upper.fill(Qt::white);
    lower.fill(Qt::white);
    const QImage out = Filtered(Rows({0, 0, 0, 0}), upper, lower);
    for (int y = 0; y < 4; ++y)
        EXPECT_EQ(Grey(out, y), 0) << y;
    EXPECT_EQ(out.size(), QSize(6, 4));
}

TEST(FieldFilter, APictureOfOneRowStaysAsItIs)
{
    const QImage one = Rows({77});
    QImage upper(6, 1, QImage::Format_ARGB32), lower(6, 1, QImage::Format_ARGB32);
    upper.fill(Qt::white);
    lower.fill(Qt::white);
    EXPECT_EQ(Filtered(one, upper, lower), one);
}
