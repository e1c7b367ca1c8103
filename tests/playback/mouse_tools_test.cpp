#include "playback/mouse_tools.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

using namespace mousetools;

TEST(MouseTools, DisplayPointsMapToPicturePixelsScaledThenMirroredAndClamped)
{
    struct Case {
        QPoint at;
        QSize display, picture;
        bool flip, rotate;
        QPoint displayPoint, picturePoint;
    };
    const Case cases[] = {
        // A display of the picture's size: the first column is the first pixel, or the last when mirrored.
        {{0, 0}, {40, 30}, {40, 30}, false, false, {0, 0}, {0, 0}},
        {{0, 0}, {40, 30}, {40, 30}, true, false, {39, 0}, {39, 0}},
        {{39, 29}, {40, 30}, {40, 30}, true, false, {0, 29}, {0, 29}},
        {{0, 0}, {40, 30}, {40, 30}, false, true, {39, 29}, {39, 29}},
        {{0, 0}, {40, 30}, {40, 30}, true, true, {0, 29}, {0, 29}},
        // A display half the picture's size: scaled before mirroring.
        {{10, 5}, {20, 15}, {40, 30}, false, false, {10, 5}, {20, 10}},
        {{10, 5}, {20, 15}, {40, 30}, true, false, {9, 5}, {19, 10}},
        {{10, 5}, {20, 15}, {40, 30}, false, true, {9, 9}, {19, 19}},
        // A larger display: many display pixels to one picture pixel.
        {{799, 599}, {800, 600}, {40, 30}, false, false, {799, 599}, {39, 29}},
        // Dragged outside the display: clamped to the edge pixels.
        {{-50, 900}, {20, 15}, {40, 30}, false, false, {0, 14}, {0, 28}},
        {{500, -3}, {20, 15}, {40, 30}, true, false, {0, 0}, {1, 0}},
    };
    for (const Case& c : cases) {
        const auto p = MapDisplayPoint(c.at, c.display, c.picture, c.flip, c.rotate);
        ASSERT_TRUE(p.has_value());
        EXPECT_EQ(p->display, c.displayPoint) << c.at.x() << "," << c.at.y() << " flip " << c.flip << " rot " << c.rotate;
        EXPECT_EQ(p->picture, c.picturePoint) << c.at.x() << "," << c.at.y() << " flip " << c.flip << " rot " << c.rotate;
    }
    EXPECT_FALSE(MapDisplayPoint({1, 1}, {0, 30}, {40, 30}, false, false));
    EXPECT_FALSE(MapDisplayPoint({1, 1}, {40, 30}, {40, 0}, true, false));
}

TEST(MouseTools, AFFrameFollowsTheCameraLibrarysFormula)
{
    struct Case {
        int sdk;
        QPoint picture;
        QSize shown, camera;
        std::optional<QPoint> expected;
    };
    const Case cases[] = {
        // Canon: the frame a fifth of the picture wide is centred on the point, in live-view units.
        {1, {360, 240}, {720, 480}, {1024, 680}, QPoint((360 - 72) * 1024 / 720, (240 - 48) * 680 / 480)},
        {1, {100, 50}, {640, 480}, {6000, 4000}, QPoint((100 - 64) * 6000 / 640, (50 - 48) * 4000 / 480)},
        // Near the top-left corner the frame stays inside the camera's picture.
        {1, {0, 0}, {720, 480}, {1024, 680}, QPoint(0, 0)},
        // Nikon: from the 720 x 480 live view.
        {2, {360, 240}, {1920, 1080}, {640, 424}, QPoint(320, 212)},
        {2, {719, 479}, {720, 480}, {640, 424}, QPoint(719 * 640 / 720, 479 * 424 / 480)},
        {2, {2000, 2000}, {720, 480}, {640, 424}, QPoint(639, 423)},
        {0, {10, 10}, {720, 480}, {640, 424}, std::nullopt},
        {1, {10, 10}, {0, 0}, {640, 424}, std::nullopt},
        {2, {10, 10}, {720, 480}, {0, 0}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AFFramePosition(c.sdk, c.picture, c.shown, c.camera), c.expected) << c.sdk << " " << c.picture.x();
}

TEST(MouseTools, MarkerNamesBrushAndFactorLimits)
{
    EXPECT_EQ(MarkerName(0), "Marker000");
    EXPECT_EQ(MarkerName(7), "Marker007");
    EXPECT_EQ(MarkerName(123), "Marker123");
    EXPECT_EQ(MarkerName(1000), "Marker1000");
    const int brush[][3] = {{2, 1, 3}, {0, -1, 0}, {15, 1, 15}, {14, 1, 15}, {1, -1, 0}};
    for (const auto& b : brush)
        EXPECT_EQ(StepBrushSize(b[0], b[1]), b[2]) << b[0] << " " << b[1];
    const double factors[][2] = {{2, 2}, {0, 1}, {-5, 1}, {31, 30}, {1e12, 30}, {7.9, 7}};
    for (const auto& f : factors)
        EXPECT_EQ(ClampZoomFactor(f[0]), int(f[1])) << f[0];
    EXPECT_EQ(ClampZoomFactor(std::nan("")), 1);
}

TEST(MouseTools, ZoomRegionShrinksWithTheFactor)
{
    // Factor 1 shows the zoom window's own size (1:1), factor 3 half of it (2:1).
    const auto one = PlanZoom(100, 60, {200, 120}, {200, 120}, {250, 150}, 1);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->region, QRect(100 - 125, 60 - 75, 250, 150));
    EXPECT_EQ(one->centre, QPoint(0 + 125, 0 + 75));
    const auto three = PlanZoom(100, 60, {200, 120}, {200, 120}, {252, 152}, 3);
    ASSERT_TRUE(three);
    EXPECT_EQ(three->region.size(), QSize(126, 76));
    EXPECT_EQ(three->region.topLeft(), QPoint(100 - 63, 60 - 38));
    EXPECT_EQ(three->centre, QPoint((252 / 126) / 2 + 126, (152 / 76) / 2 + 76));
    // A display half the source's size doubles the source point.
    const auto half = PlanZoom(50, 30, {100, 60}, {200, 120}, {250, 150}, 1);
    ASSERT_TRUE(half);
    EXPECT_DOUBLE_EQ(half->px, 100);
    EXPECT_DOUBLE_EQ(half->py, 60);
    EXPECT_FALSE(PlanZoom(1, 1, {0, 60}, {200, 120}, {250, 150}, 2));
    EXPECT_FALSE(PlanZoom(1, 1, {100, 60}, {0, 0}, {250, 150}, 2));
    EXPECT_FALSE(PlanZoom(1, 1, {100, 60}, {200, 120}, {2, 2}, 30));
}

TEST(MouseTools, ZoomShowsTheCentrePixelBlackOutsideAndAnInvertedCross)
{
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_BGR888}) {
        QImage source(20, 10, format);
        source.fill(QColor(10, 20, 30));
        source.setPixelColor(5, 4, QColor(200, 100, 50));
        QImage zoom(40, 20, QImage::Format_RGB32);
        zoom.fill(Qt::white);
        // Factor 3: f 4, g 10, h 5: the region is 20 x 10 stretched twice onto the zoom picture.
        const auto plan = PlanZoom(5, 4, {20, 10}, {20, 10}, zoom.size(), 3);
        ASSERT_TRUE(plan);
        EXPECT_EQ(plan->region, QRect(-5, -1, 20, 10));
        const QRgb centre = ZoomInto(zoom, source, *plan);
        EXPECT_EQ(plan->centre, QPoint(21, 11));
        EXPECT_EQ(centre, qRgb(200, 100, 50)) << format;
        EXPECT_EQ(zoom.pixel(20, 10) & 0xFFFFFF, qRgb(200, 100, 50) & 0xFFFFFF);
        // Left of the picture and above it: black, not the white that was there.
        EXPECT_EQ(zoom.pixel(0, 5) & 0xFFFFFF, 0u);
        EXPECT_EQ(zoom.pixel(30, 0) & 0xFFFFFF, 0u);
        EXPECT_EQ(zoom.pixel(30, 5) & 0xFFFFFF, qRgb(10, 20, 30) & 0xFFFFFF);
        // The cross: two pixels each way inverted, the centre kept.
        EXPECT_EQ(zoom.pixel(21, 11) & 0xFFFFFF, qRgb(200, 100, 50) & 0xFFFFFF);
        for (const QPoint p : {QPoint(23, 11), QPoint(19, 11), QPoint(21, 13), QPoint(21, 9)}) {
            const QRgb under = qRgb(10, 20, 30);
            EXPECT_EQ(zoom.pixel(p) & 0xFFFFFF, ~under & 0xFFFFFF) << p.x() << "," << p.y();
        }
        EXPECT_EQ(zoom.size(), QSize(40, 20));
    }
}

TEST(MouseTools, ZoomFarOutsideThePictureIsAllBlack)
{
    QImage source(20, 10, QImage::Format_RGB32);
    source.fill(Qt::white);
    QImage zoom(40, 20, QImage::Format_RGB32);
    const auto plan = PlanZoom(5000, -5000, {20, 10}, {20, 10}, zoom.size(), 30);
    ASSERT_FALSE(plan);  // zoom 40 wide at factor 30: no whole source pixel fits
    const auto far = PlanZoom(5000, -5000, {20, 10}, {20, 10}, zoom.size(), 1);
    ASSERT_TRUE(far);
    ZoomInto(zoom, source, *far);
    for (int y = 0; y < zoom.height(); ++y)
        for (int x = 0; x < zoom.width(); ++x)
            if (std::abs(x - far->centre.x()) + std::abs(y - far->centre.y()) > 2) {
                ASSERT_EQ(zoom.pixel(x, y) & 0xFFFFFF, 0u) << x << "," << y;
            }
}

TEST(MouseTools, ZoomCaptionsAndColourText)
{
    ZoomPlan plan;
    plan.px = 12.7;
    plan.py = 3.2;
    EXPECT_EQ(ZoomCaption(plan, ZoomSource::Video, 4, false), "Zoom at 12, 3 (video) ");
    EXPECT_EQ(ZoomCaption(plan, ZoomSource::Preview, 4, false), "Zoom at 12, 3 (preview) ");
    EXPECT_EQ(ZoomCaption(plan, ZoomSource::Stored, 4, true), "Zoom at 12, 3 (stored 4) [Locked]");
    EXPECT_EQ(ZoomColourText(qRgb(255, 0, 17)), "R: 255  G: 0  B: 17");
}

}  // namespace
