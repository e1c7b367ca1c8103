/*
 * Checks a progress bar widget through its getters and by rendering it into an image that is read
 * back pixel by pixel. ParentIn supplies a parent with a known window colour, which the bar takes
 * over as its own, and Render paints the bar without a window on screen. Where a parent is used it
 * is declared before the bar, so the bar is destroyed first and the parent does not delete an
 * object on the stack.
 */
#include "core/flat_progress_bar.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <vector>

namespace {

QWidget* ParentIn(const QColor& color)
{
    auto* parent = new QWidget;
    QPalette pal = parent->palette();
    pal.setColor(QPalette::Window, color);
    parent->setPalette(pal);
    return parent;
}

QImage Render(TFlatProgressBar& bar)
{
    QImage image(bar.size(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels. This fill gives unpainted ones a fixed colour that is
    // neither the black, the white nor the red the tests look for.
    image.fill(QColor(1, 2, 3));
    bar.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

}  // namespace

TEST(FlatProgressBar, StartsWithTheDocumentedValues)
{
    std::unique_ptr<QWidget> parent(ParentIn(QColor(10, 20, 30)));
    TFlatProgressBar bar(parent.get());
    EXPECT_EQ(bar.Min(), 0);
    EXPECT_EQ(bar.Max(), 100);
    EXPECT_EQ(bar.Position(), 0);
    EXPECT_EQ(bar.Step(), 10);
    EXPECT_EQ(bar.Orientation(), pbHorizontal);
    EXPECT_FALSE(bar.Smooth());
    EXPECT_EQ(bar.ColorElement(), QColor(51, 102, 153));
    EXPECT_EQ(bar.ColorBorder(), QColor(160, 150, 131));
    EXPECT_FALSE(bar.UseAdvColors());
    EXPECT_EQ(bar.AdvColorBorder(), 50);
    EXPECT_EQ(bar.Color(), QColor(10, 20, 30));
    EXPECT_EQ(bar.size(), QSize(147, 16));
    EXPECT_FALSE(bar.OnProgress);
}

TEST(FlatProgressBar, PositionChangeStoresThenReportsOncePerNewValue)
{
    TFlatProgressBar bar;
    std::vector<std::pair<int, int>> reports;  // reported value, stored value at that moment
    bar.OnProgress = [&](int p) { reports.push_back({p, bar.Position()}); };
    for (int p : {5, 5, 7, 7, 7, 0, -3})
        bar.SetPosition(p);
    // Seven calls give four reports, because the repeated 5 and 7s are dropped. The last value,
    // -3, lies below the minimum of 0 and is still stored and reported unclamped.
    EXPECT_EQ(reports, (std::vector<std::pair<int, int>>{{5, 5}, {7, 7}, {0, 0}, {-3, -3}}));

    TFlatProgressBar silent;  // no handler assigned
    silent.SetPosition(42);
    EXPECT_EQ(silent.Position(), 42);
}

TEST(FlatProgressBar, PaintsTheGeometryPixelExact)
{
    TFlatProgressBar bar;
    bar.SetSmooth(true);
    bar.SetColor(Qt::white);
    bar.SetColorElement(Qt::black);
    bar.SetColorBorder(Qt::red);
    bar.SetPosition(100);
    // The default size of 147 x 16 applies here. At the maximum the bar fills columns 2 to 144,
    // which is 143 pixels; half of that cuts to 71, so at position 50 column 72 is the last black
    // one.
    const QImage full = Render(bar);
    EXPECT_EQ(full.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(full.pixelColor(146, 15), QColor(Qt::red));
    EXPECT_EQ(full.pixelColor(2, 2), QColor(Qt::black));
    EXPECT_EQ(full.pixelColor(144, 13), QColor(Qt::black));  // last filled pixel, two before the edge
    EXPECT_NE(full.pixelColor(145, 13), QColor(Qt::black));
    EXPECT_NE(full.pixelColor(144, 14), QColor(Qt::black));

    bar.SetPosition(50);
    const QImage half = Render(bar);
    EXPECT_EQ(half.pixelColor(72, 8), QColor(Qt::black));
    EXPECT_EQ(half.pixelColor(73, 8), QColor(Qt::white));
    EXPECT_EQ(half.pixelColor(144, 8), QColor(Qt::white));
}

TEST(FlatProgressBar, MaxZeroIsOneAfterPainting)
{
    TFlatProgressBar bar;
    bar.SetMax(0);
    // Max() is read after a paint, so nothing is pinned down about its value between SetMax(0) and
    // the first painting.
    Render(bar);
    EXPECT_EQ(bar.Max(), 1);
}

TEST(FlatProgressBar, AdvancedColorsFollowTheParent)
{
    const QColor grey(128, 128, 128);
    std::unique_ptr<QWidget> parent(ParentIn(grey));
    TFlatProgressBar bar(parent.get());
    bar.SetColor(Qt::white);

    bar.SetAdvColorBorder(20);  // not derived while advanced colours are off
    EXPECT_EQ(bar.ColorBorder(), QColor(160, 150, 131));

    bar.SetUseAdvColors(true);
    EXPECT_EQ(bar.Color(), grey);
    EXPECT_EQ(bar.ColorBorder(), DerivedBorderColor(grey, 20));

    bar.SetAdvColorBorder(55);
    EXPECT_EQ(bar.ColorBorder(), DerivedBorderColor(grey, 55));

    const QColor green(0, 160, 0);
    QPalette pal = parent->palette();
    pal.setColor(QPalette::Window, green);
    // No method of the bar is called after this. The green has to arrive through Qt passing the
    // parent's palette change on, and the border is derived again with the last strength, 55.
    parent->setPalette(pal);
    EXPECT_EQ(bar.Color(), green);
    EXPECT_EQ(bar.ColorBorder(), DerivedBorderColor(green, 55));
}
