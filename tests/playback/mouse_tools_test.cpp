/*
 * Checks the mouse tools of the mix window at two levels. The first tests call the functions of
 * mousetools with plain numbers and small pictures. The later ones run on MouseToolsWindow, where
 * a 40 x 30 picture is shown at 80 x 60, so a display point is halved to get its picture pixel.
 * They send Qt mouse events or call the fi_show handlers directly, in the order down, move, up,
 * and then read the models, the windows and the drawing board. Dialog answers have to be set
 * before the action that asks, and the modal grid window is driven by a timer queued before it
 * opens.
 */
#include "model/folders.h"
#include "model/sequences.h"
#include "playback/mouse_tools.h"

#include "app/forms.h"
#include "app/main_window.h"
#include "capture/cam_remote_window.h"
#include "core/dialog_responder.h"
#include "core/list_view.h"
#include "model/capture_setup.h"
#include "model/display.h"
#include "model/live.h"
#include "model/open_project.h"
#include "model/program_state.h"
#include "model/session.h"
#include "model/startup.h"
#include "playback/chroma_key_window.h"
#include "playback/grid_window.h"
#include "playback/magnifier_window.h"
#include "playback/mix_controls.h"
#include "playback/mix_window.h"
#include "playback/onion_settings_window.h"
#include "project/settings_window.h"
#include "project/persistence_window.h"
#include "project/project_window.h"
#include "tests/playback/mix_window_fixture.h"
#include "tests/support/test_env.h"
#include "timeline/markers.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QWheelEvent>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace mousetools;

// Both results are mirrored, each within its own size. With flip, (10, 5) on a 20 x 15 display
// becomes display column 19 - 10 = 9, and for the 40 x 30 picture column 20 first and then 39 - 20
// = 19. Rotate mirrors both axes, so flip and rotate together cancel out horizontally and only the
// rows stay mirrored.
TEST(MouseTools, DisplayPointsMapToPicturePixelsScaledThenMirroredAndClamped)
{
    struct Case {
        QPoint at;
        QSize display, picture;
        bool flip, rotate;
        QPoint displayPoint, picturePoint;
    };
    // Clamping happens on the display, before scaling. Row 900 of a 15-row display becomes 14 and
    // then picture row 28, not the last row 29. In the same way column 500 becomes 19, scales to
    // 38 and mirrors to 1.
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
    // A display or a picture with an empty side has no mapping, and the result holds no value.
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
    // For SDK 1 the result is the top-left corner of the frame. A fifth of 720 is 144 and half of
    // that 72, so a point at x = 360 gives (360 - 72) * 1024 / 720 = 409 in whole numbers. For SDK
    // 2 the point itself is scaled from 720 x 480 whatever size is shown, and it is limited to the
    // last pixel, 639 by 423. SDK 0 and empty sizes give no position.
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
    // The number is padded to three digits but never cut, so 1000 simply makes the name longer.
    EXPECT_EQ(MarkerName(0), "Marker000");
    EXPECT_EQ(MarkerName(7), "Marker007");
    EXPECT_EQ(MarkerName(123), "Marker123");
    EXPECT_EQ(MarkerName(1000), "Marker1000");
    // Each row is size, step and result. Sizes stay within 0 and 15, and a step beyond either end
    // leaves the size there.
    const int brush[][3] = {{2, 1, 3}, {0, -1, 0}, {15, 1, 15}, {14, 1, 15}, {1, -1, 0}};
    for (const auto& b : brush)
        EXPECT_EQ(StepBrushSize(b[0], b[1]), b[2]) << b[0] << " " << b[1];
    // Each row is the factor given and the factor expected, from 1 to 30 with fractions cut off.
    // 1e12 does not fit an int, so the limit has to be applied before the conversion.
    const double factors[][2] = {{2, 2}, {0, 1}, {-5, 1}, {31, 30}, {1e12, 30}, {7.9, 7}};
    for (const auto& f : factors)
        EXPECT_EQ(ClampZoomFactor(f[0]), int(f[1])) << f[0];
    // NaN compares false with every number, so a plain pair of range checks would let it through;
    // it has to end as 1.
    EXPECT_EQ(ClampZoomFactor(std::nan("")), 1);
}

TEST(MouseTools, ZoomRegionShrinksWithTheFactor)
{
    // Factor 1 shows the zoom window's own size (1:1), factor 3 half of it (2:1).
    const auto one = PlanZoom(100, 60, {200, 120}, {200, 120}, {250, 150}, 1);
    ASSERT_TRUE(one);
    // Half the region is the zoom size divided by factor + 1, in whole numbers: 250 / 2 = 125 and
    // 150 / 2 = 75. The corner is the source point minus these halves.
    EXPECT_EQ(one->region, QRect(100 - 125, 60 - 75, 250, 150));
    EXPECT_EQ(one->centre, QPoint(0 + 125, 0 + 75));
    const auto three = PlanZoom(100, 60, {200, 120}, {200, 120}, {252, 152}, 3);
    ASSERT_TRUE(three);
    EXPECT_EQ(three->region.size(), QSize(126, 76));
    EXPECT_EQ(three->region.topLeft(), QPoint(100 - 63, 60 - 38));
    // Each source pixel covers 252 / 126 = 2 zoom pixels, and the centre lies half a cell past the
    // middle of the window: 1 + 126 = 127 across and 1 + 76 = 77 down.
    EXPECT_EQ(three->centre, QPoint((252 / 126) / 2 + 126, (152 / 76) / 2 + 76));
    // A display half the source's size doubles the source point.
    const auto half = PlanZoom(50, 30, {100, 60}, {200, 120}, {250, 150}, 1);
    ASSERT_TRUE(half);
    EXPECT_DOUBLE_EQ(half->px, 100);
    EXPECT_DOUBLE_EQ(half->py, 60);
    // Near the left edge the region starts before the picture, rounded down so the centre keeps the
    // pixel under the point (10.5 is pixel 10, not 11).
    const auto edge = PlanZoom(21, 11, {80, 60}, {40, 30}, {300, 169}, 2);
    ASSERT_TRUE(edge);
    // The display point (21, 11) is source point (10.5, 5.5). The half sizes are 300 / 3 = 100 and
    // 169 / 3 = 56, which puts the corner at -89.5 and -50.5. Rounding towards zero would give -89
    // and -50 and move the centre by one pixel.
    EXPECT_EQ(edge->region.topLeft(), QPoint(-90, -51));
    // There is no plan for a display or a source with an empty side, nor for a window so small
    // that no source pixel fits: 2 / 31 is 0 in whole numbers.
    EXPECT_FALSE(PlanZoom(1, 1, {0, 60}, {200, 120}, {250, 150}, 2));
    EXPECT_FALSE(PlanZoom(1, 1, {100, 60}, {0, 0}, {250, 150}, 2));
    EXPECT_FALSE(PlanZoom(1, 1, {100, 60}, {200, 120}, {2, 2}, 30));
}

TEST(MouseTools, ZoomShowsTheCentrePixelBlackOutsideAndAnInvertedCross)
{
    // The same checks run for a source of four bytes a pixel and one of three with the colours
    // stored blue first, so neither layout may be assumed when reading it.
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_BGR888}) {
        QImage source(20, 10, format);
        source.fill(QColor(10, 20, 30));
        source.setPixelColor(5, 4, QColor(200, 100, 50));
        QImage zoom(40, 20, QImage::Format_RGB32);
        zoom.fill(Qt::white);
        // Factor 3: f 4, g 10, h 5: the region is 20 x 10 stretched twice onto the zoom picture.
        const auto plan = PlanZoom(5, 4, {20, 10}, {20, 10}, zoom.size(), 3);
        ASSERT_TRUE(plan);
        // The corner is (5 - 10, 4 - 5). Zoom pixel (20, 10) therefore reads source (-5 + 10, -1 +
        // 5) = (5, 4), the marked pixel, whose cell covers zoom columns 20 and 21 and rows 10 and
        // 11.
        EXPECT_EQ(plan->region, QRect(-5, -1, 20, 10));
        const QRgb centre = ZoomInto(zoom, source, *plan);
        EXPECT_EQ(plan->centre, QPoint(21, 11));
        EXPECT_EQ(centre, qRgb(200, 100, 50)) << format;
        EXPECT_EQ(zoom.pixel(20, 10) & 0xFFFFFF, qRgb(200, 100, 50) & 0xFFFFFF);
        // Left of the picture and above it: black, not the white that was there.
        EXPECT_EQ(zoom.pixel(0, 5) & 0xFFFFFF, 0u);
        EXPECT_EQ(zoom.pixel(30, 0) & 0xFFFFFF, 0u);
        // Source (10, 1), inside the picture, so the plain fill colour shows.
        EXPECT_EQ(zoom.pixel(30, 5) & 0xFFFFFF, qRgb(10, 20, 30) & 0xFFFFFF);
        // The cross: two pixels each way inverted, the centre kept.
        EXPECT_EQ(zoom.pixel(21, 11) & 0xFFFFFF, qRgb(200, 100, 50) & 0xFFFFFF);
        for (const QPoint p : {QPoint(23, 11), QPoint(19, 11), QPoint(21, 13), QPoint(21, 9)}) {
            const QRgb under = qRgb(10, 20, 30);
            // The four ends of the cross lie outside the centre cell, over the fill colour, and
            // have to show its complement (245, 235, 225).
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
    // The zoom picture has not been filled, so its contents are undefined until this call writes
    // them. The loop leaves out the pixels within two steps of the centre, where the cross inverts
    // the black.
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
    // Coordinates are cut, not rounded: 12.7 shows as 12. The frame number appears only for a
    // stored picture, and the caption ends in a space when the point is not locked.
    EXPECT_EQ(ZoomCaption(plan, ZoomSource::Video, 4, false), "Zoom at 12, 3 (video) ");
    EXPECT_EQ(ZoomCaption(plan, ZoomSource::Preview, 4, false), "Zoom at 12, 3 (preview) ");
    EXPECT_EQ(ZoomCaption(plan, ZoomSource::Stored, 4, true), "Zoom at 12, 3 (stored 4) [Locked]");
    EXPECT_EQ(ZoomColourText(qRgb(255, 0, 17)), "R: 255  G: 0  B: 17");
}

// --- The tools on the mix window

class MouseToolsWindow : public testkit::MixWindowFixture {
protected:
    void SetUp() override
    {
        MixWindowFixture::SetUp();
        // Gives the project a folder and the name p, so that saving has somewhere to go. The
        // drawing is later looked for there as p-draw.bmp.
        model::project().Commit({testkit::TestFolder(), testkit::TestFolder(), "p", testkit::TestFolder() + "p.kvo"});
        // The display shows the 40 x 30 picture twice as large.
        mix->fi_showView->resize(80, 60);
        mix->fi_show = QImage(40, 30, QImage::Format_BGR888);
        mix->fi_show.fill(Qt::black);
    }
    // Sets the check mark directly instead of triggering the item, so a test states the option it
    // wants whatever it was before.
    void Menu(mainmenu::MenuId id, bool checked) { Form1->MenuItem(id)->setChecked(checked); }
    // Enters through the menu handler and not with SetMode, so that the panels and the remembered
    // mode change as they do for a user.
    void EnterMarkers()
    {
        Form1->NewMarker1Click();
        ASSERT_EQ(model::project().AppMode(), 5);
    }
    // Here button is the one that caused the event, while buttons is the set still held
    // afterwards, so a release passes an empty set. sendEvent delivers before it returns and does
    // not take ownership, which is why the event can live on the stack.
    void Send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers modifiers = {})
    {
        QMouseEvent event(type, QPointF(at), mix->fi_showView->mapToGlobal(QPointF(at)), button, buttons, modifiers);
        QApplication::sendEvent(mix->fi_showView, &event);
    }
    void Click(QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        Send(QEvent::MouseButtonPress, at, button, button);
        Send(QEvent::MouseButtonRelease, at, button, {});
    }
};

TEST_F(MouseToolsWindow, ClicksInMarkersModePlaceNumberedMarkersAtThePicturePointMirroredWithFlip)
{
    EnterMarkers();
    // The box is set to 12, yet the marker below is expected with size 11.
    mix->rse_size->setValue(12);
    Click({21, 11});  // picture (10, 5)
    Menu(mainmenu::id::FlipHorizontal1, true);
    Click({21, 11});  // mirrored: picture (29, 5)
    // Display (21, 11) is halved to picture (10, 5). The flipped view turns column 10 into 39 - 10
    // = 29, so the same place on the screen gives two different markers.
    ASSERT_EQ(model::sequences().Markers()->Count, 2);
    const TMarker& first = model::sequences().Markers()->Items[0];
    const TMarker& second = model::sequences().Markers()->Items[1];
    EXPECT_EQ(first.Name, "Marker000");
    EXPECT_EQ(QPoint(first.X, first.Y), QPoint(10, 5));
    EXPECT_EQ(first.Size, 11);
    EXPECT_TRUE(first.Visible);
    EXPECT_EQ(second.Name, "Marker001");
    EXPECT_EQ(QPoint(second.X, second.Y), QPoint(29, 5));
    EXPECT_EQ(model::sequences().MarkerCount(), 2);
    EXPECT_EQ(f_project->lv_markers->rowCount(), 2);
    // Stored in the project file.
    EXPECT_EQ(f_io->m_markers.size(), 2);
    EXPECT_TRUE(f_io->m_markers.join("\n").contains("Marker001"));
}

TEST_F(MouseToolsWindow, AMarkerWithinThreePixelsIsDraggedAndStoredAFartherClickStartsNoDrag)
{
    TMarker m;
    m.Name = "Marker000";
    m.X = 10;
    m.Y = 10;
    m.Visible = true;
    // The marker is put in directly at (10, 10), so the drag can be tested apart from placing one.
    f_io->AddMarker(m);
    // Four picture pixels away: no drag.
    mix->fi_showMouseDown(Qt::LeftButton, {}, {28, 20});
    // An index of -1 means that no marker is being dragged.
    EXPECT_EQ(mix->DraggedMarker.Index, -1);
    mix->fi_showMouseUp();
    // Three away: picked and dragged, even past the display's edge.
    mix->fi_showMouseDown(Qt::LeftButton, {}, {26, 26});
    // Display (26, 26) is picture (13, 13), three away on each axis. The straight distance is
    // about 4.2, so the limit of three holds for each axis by itself.
    EXPECT_EQ(mix->DraggedMarker.Index, 0);
    EXPECT_EQ(f_project->pc_project->currentIndex(), 3);
    mix->fi_showMouseMove({}, {40, 30});
    EXPECT_EQ(QPoint(model::sequences().Markers()->Items[0].X, model::sequences().Markers()->Items[0].Y), QPoint(20, 15));
    EXPECT_EQ(f_project->lv_markers->subItem(0, 0), "20");
    mix->fi_showMouseMove({}, {500, -40});
    // The point is clamped to the last column and the first row, so a marker cannot be dragged out
    // of the picture.
    EXPECT_EQ(QPoint(model::sequences().Markers()->Items[0].X, model::sequences().Markers()->Items[0].Y), QPoint(39, 0));
    mix->fi_showMouseUp();
    EXPECT_EQ(mix->DraggedMarker.Index, -1);
    // The release stores the dragged position, and the end of the drag also brings the index back
    // to -1.
    EXPECT_TRUE(f_io->m_markers.join("\n").contains("39"));
    // Moves after the release drag nothing.
    mix->fi_showMouseMove({}, {2, 2});
    EXPECT_EQ(model::sequences().Markers()->Items[0].X, 39);
}

TEST_F(MouseToolsWindow, BrushDrawsInTheMarkerColourAndTheRightButtonErasesFiveWider)
{
    EnterMarkers();
    model::live().SetLiveSourceOn(true);
    // A white board lets both strokes show: blue for the left button and black for the eraser.
    Form1->i_drawBoard.fill(Qt::white);
    model::display().SetBrushSize(2);
    mix->col_marker = Qt::blue;
    mix->lsb_brushClick();
    EXPECT_EQ(mix->MarkerTool, 2);
    mix->fi_showMouseDown(Qt::LeftButton, {}, {4, 10});    // picture (2, 5)
    mix->fi_showMouseMove({}, {30, 10});                   // to (15, 5)
    mix->fi_showMouseUp();
    const QImage& board = Form1->i_drawBoard;
    EXPECT_EQ(board.pixelColor(8, 5), QColor(Qt::blue));
    EXPECT_EQ(board.pixelColor(8, 8), QColor(Qt::white));  // a 2-pixel pen
    mix->fi_showMouseDown(Qt::RightButton, {}, {4, 40});   // (2, 20)
    mix->fi_showMouseMove({}, {30, 40});
    mix->fi_showMouseUp();
    EXPECT_EQ(board.pixelColor(8, 20), QColor(Qt::black));
    // The eraser is 2 + 5 = 7 pixels wide. Around row 20 that reaches three rows each way, so row
    // 23 is the last one erased and row 26 stays white.
    EXPECT_EQ(board.pixelColor(8, 23), QColor(Qt::black));  // 7 pixels wide
    EXPECT_EQ(board.pixelColor(8, 26), QColor(Qt::white));
}

TEST_F(MouseToolsWindow, AStrokeWhoseDrawingCannotBeSavedSaysSoAndKeepsTheStroke)
{
    EnterMarkers();
    model::live().SetLiveSourceOn(true);
    // The folder does not exist, so writing the drawing has to fail. It is set after EnterMarkers,
    // just before the stroke whose save is tested.
    model::project().Commit({testkit::TestFolder() + "missing/", testkit::TestFolder() + "missing/folder/", "p",
                             testkit::TestFolder() + "missing/folder/p.kvo"});
    // The answer has to be ready before the release that brings up the message.
    myDialogs::Responder().SetAnswer("The drawing could not be saved", myDialogs::mbOK);
    Form1->i_drawBoard.fill(Qt::black);
    mix->lsb_brushClick();
    mix->fi_showMouseDown(Qt::LeftButton, {}, {4, 10});
    mix->fi_showMouseMove({}, {30, 10});
    mix->fi_showMouseUp();
    const QStringList asked = testkit::AskedTexts();
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_TRUE(asked.last().startsWith("The drawing could not be saved")) << asked.last().toStdString();
    // The stroke stays on the board although it could not be written, and the button state is
    // cleared, so a failed save does not leave a drag going.
    EXPECT_NE(Form1->i_drawBoard.pixelColor(8, 5), QColor(Qt::black));
    EXPECT_FALSE(mix->MouseIsDown);
}

TEST_F(MouseToolsWindow, TheLineToolShowsARubberLineAndDrawsItOnRelease)
{
    EnterMarkers();
    model::live().SetLiveSourceOn(true);
    Form1->i_drawBoard.fill(Qt::black);
    mix->col_marker = Qt::green;
    mix->lsb_lineClick();
    mix->fi_showMouseDown(Qt::LeftButton, {}, {0, 20});
    mix->fi_showMouseMove({}, {60, 20});
    // While the button is down only the line's end moves along. The board is still black at (15,
    // 10), the middle of the line from (0, 10) to (30, 10), until the release draws it.
    EXPECT_TRUE(mix->LineEndPending);
    EXPECT_EQ(model::display().DrawLineEnd(), QPoint(30, 10));
    EXPECT_EQ(Form1->i_drawBoard.pixelColor(15, 10), QColor(Qt::black));
    mix->fi_showMouseUp();
    EXPECT_FALSE(mix->LineEndPending);
    EXPECT_EQ(Form1->i_drawBoard.pixelColor(15, 10), QColor(Qt::green));
}

TEST_F(MouseToolsWindow, BrushArrowsStopAtTheirLimits)
{
    // Three clicks up from 14 and twenty down from 15 both go past the limits, so the size has to
    // stop at 15 and at 0.
    model::display().SetBrushSize(14);
    for (int i = 0; i < 3; ++i)
        mix->rsb_brushSize->up->click();
    EXPECT_EQ(model::display().BrushSize(), 15);
    for (int i = 0; i < 20; ++i)
        mix->rsb_brushSize->down->click();
    EXPECT_EQ(model::display().BrushSize(), 0);
}

TEST_F(MouseToolsWindow, ACtrlDragOfTheBackgroundRendersOncePerShownFrame)
{
    model::project().SetMode(1);
    TBackground background = model::sequences().CurrentBackground();
    background.x = 5;
    background.y = 0;
    model::sequences().SetCurrentBackground(background);
    mix->fi_showMouseDown(Qt::LeftButton, {}, {10, 10});
    for (int i = 1; i <= 10; ++i)
        mix->fi_showMouseMove(Qt::ControlModifier, {10 + i, 10});
    // The background moves by display pixels, not by halved picture pixels: the mouse goes from 10
    // to 20 and x from 5 to 15.
    EXPECT_EQ(model::sequences().CurrentBackground().x, 15);
    // The moves only change the model. Rendering waits for the event loop, where the ten moves end
    // in a single render, so a fast drag does not queue one for each mouse event.
    EXPECT_EQ(mix->MouseRenders, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(mix->MouseRenders, 1);
    mix->fi_showMouseMove(Qt::ControlModifier, {30, 12});
    QCoreApplication::processEvents();
    EXPECT_EQ(mix->MouseRenders, 2);
    // The offset is counted from the last mouse position: 20 to 30 across and 10 to 12 down add 10
    // and 2.
    EXPECT_EQ(QPoint(model::sequences().CurrentBackground().x, model::sequences().CurrentBackground().y), QPoint(25, 2));
    // Without Ctrl the background stays.
    mix->fi_showMouseMove({}, {60, 30});
    EXPECT_EQ(model::sequences().CurrentBackground().x, 25);
}

TEST_F(MouseToolsWindow, ThePickerSetsTheKeyColourAndEndsRefusedInMarkersAndPlayerModes)
{
    // The picker is refused in modes 5 and 6: the mode stays as it is and the panel does not
    // appear.
    for (const int refused : {5, 6}) {
        model::project().SetMode(quint8(refused));
        f_keyer->b_picker->click();
        EXPECT_EQ(model::project().AppMode(), refused);
        // isVisibleTo asks whether the panel would show if the mix window were shown, so the check
        // does not need the window on the screen.
        EXPECT_FALSE(mix->p_picker->isVisibleTo(mix));
    }
    model::project().SetMode(0);
    // Checked beforehand, because picking a colour is expected to clear it.
    f_keyer->cb_invert->setChecked(true);
    f_keyer->b_picker->click();
    EXPECT_EQ(model::project().AppMode(), 7);
    // The mode before the picker is kept here, and the click that ends the picker returns to it.
    EXPECT_EQ(model::session().ModeBeforeMarkers(), 0);
    EXPECT_TRUE(mix->p_picker->isVisibleTo(mix));
    EXPECT_FALSE(mix->p_mixerC->isVisibleTo(mix));
    // Display (41, 21) is picture (20, 10). Three different channel values would reveal channels
    // that were swapped on the way.
    mix->fi_show.setPixelColor(20, 10, QColor(12, 200, 99));
    Send(QEvent::MouseMove, {41, 21}, Qt::NoButton, {});
    // Moving only shows the colour under the mouse. The keyer's sliders take it with the click,
    // which also leaves the picker.
    EXPECT_EQ(mix->l_g->text(), "G: 200");
    EXPECT_EQ(mix->l_xcp->text(), "20");
    Click({41, 21});
    EXPECT_EQ(f_keyer->rs_r->value(), 12);
    EXPECT_EQ(f_keyer->rs_g->value(), 200);
    EXPECT_EQ(f_keyer->rs_b->value(), 99);
    EXPECT_FALSE(f_keyer->cb_invert->isChecked());
    EXPECT_EQ(f_keyer->l_g->text(), "200");
    EXPECT_EQ(model::project().AppMode(), 0);
    EXPECT_FALSE(mix->p_picker->isVisibleTo(mix));
    EXPECT_TRUE(mix->p_mixerC->isVisibleTo(mix));
    EXPECT_EQ(mix->fi_showView->cursor().shape(), Qt::ArrowCursor);
}

// Markers and the picker take the mixer controls' place: the shown window grows no wider than the panel
// needs and, the mode left, has the size it had before, at any size it had.
TEST_F(MouseToolsWindow, LeavingMarkersOrThePickerGivesTheMixWindowBackItsSize)
{
    // Each entry pairs the way into a mode with its own way out, so both modes go through the same
    // steps at both window sizes.
    const struct {
        const char* what;
        std::function<void()> enter, leave;
    } modes[] = {
        {"markers", [this] { EnterMarkers(); }, [this] { mix->b_markerEnd->click(); }},
        {"picker", [] { f_keyer->b_picker->click(); }, [this] { mix->b_cancelPicker->click(); }},
    };
    mix->show();
    for (const QSize before : {QSize(768, 721), QSize(1100, 700)}) {
        for (const auto& mode : modes) {
            SCOPED_TRACE(std::string(mode.what) + " at " + std::to_string(before.width()));
            mix->resize(before);
            // Resizes and layout changes may take effect only in the event loop, so it runs before
            // each size is read.
            QApplication::processEvents();
            ASSERT_EQ(mix->size(), before);
            model::project().SetMode(0);
            mode.enter();
            QApplication::processEvents();
            ASSERT_NE(model::project().AppMode(), 0);
            // The panel may need more room than the window had. The larger of the old width and
            // the layout's minimum is therefore the limit, not the old width alone.
            EXPECT_LE(mix->width(), std::max(before.width(), mix->minimumSizeHint().width()))
                << "wider than the panel needs";
            mix->resize(mix->width() + 40, mix->height() + 30);  // the window may change meanwhile
            QApplication::processEvents();
            mode.leave();
            QApplication::processEvents();
            EXPECT_EQ(model::project().AppMode(), 0);
            // The size expected is the one from before the mode was entered, not the one changed
            // by 40 and 30 while it was active.
            EXPECT_EQ(mix->size(), before);
        }
    }
}

TEST_F(MouseToolsWindow, ExitMarkersRestoresTheModeAndSavesTheDrawing)
{
    model::project().SetMode(0);
    EnterMarkers();
    // Ending the mode does three things: it returns to the mode from before, puts the mixer
    // controls back in place of the marker panel, and writes the board under the project's name.
    mix->b_markerEnd->click();
    EXPECT_EQ(model::project().AppMode(), 0);
    EXPECT_FALSE(mix->p_markers->isVisibleTo(mix));
    EXPECT_TRUE(mix->p_mixerC->isVisibleTo(mix));
    EXPECT_EQ(mix->fi_showView->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(QFileInfo::exists(testkit::TestFolder() + "p-draw.bmp"));
}

TEST_F(MouseToolsWindow, ClearAsksAndClearsOnlyOnYes)
{
    Form1->i_drawBoard.fill(Qt::white);
    // No is tried first, on a white board, so that a clear without consent would show.
    myDialogs::Responder().SetAnswer("Are you sure to clear drawing?", myDialogs::mbNo);
    mix->b_CLR->click();
    EXPECT_EQ(Form1->i_drawBoard.pixelColor(3, 3), QColor(Qt::white));
    myDialogs::Responder().SetAnswer("Are you sure to clear drawing?", myDialogs::mbYes);
    mix->b_CLR->click();
    EXPECT_EQ(Form1->i_drawBoard.pixelColor(3, 3), QColor(Qt::black));
    // A cleared board is black and has the 40 x 30 size of the picture.
    EXPECT_EQ(Form1->i_drawBoard.size(), QSize(40, 30));
}

TEST_F(MouseToolsWindow, TheAFFrameGoesToTheCameraOnlyWithTheZoomFrameOption)
{
    model::captureSetup().SetCameraSDK(2);
    f_camRemote->EVFCoordSize = QSize(720, 480);
    Menu(mainmenu::id::EVFZoomFrame1, true);
    mix->fi_showMouseDown(Qt::LeftButton, {}, {40, 30});
    EXPECT_TRUE(mix->AFFrameDrag);
    // The point is kept in picture pixels, (40, 30) halved to (20, 15), and follows the mouse
    // until the release ends the drag.
    EXPECT_EQ(mix->AFFramePoint, QPoint(20, 15));
    mix->fi_showMouseMove({}, {60, 40});
    EXPECT_EQ(mix->AFFramePoint, QPoint(30, 20));
    mix->fi_showMouseUp();
    EXPECT_FALSE(mix->AFFrameDrag);
    // With the option off, the same press at the same place starts no drag.
    Menu(mainmenu::id::EVFZoomFrame1, false);
    mix->fi_showMouseDown(Qt::LeftButton, {}, {40, 30});
    EXPECT_FALSE(mix->AFFrameDrag);
}

TEST_F(MouseToolsWindow, DoubleClickSizesTheMixWindowAndTheWheelSwitchesTheLiveViewZoom)
{
    mix->show();
    mix->resize(300, 200);
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(mix->fi_showView, &twice);
    EXPECT_GT(mix->width(), 300);
    for (const bool up : {true, false, true}) {
        // An angle delta of 120 is one notch of a common wheel. Its sign picks the state: up
        // checks the box and down unchecks it.
        QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), {}, QPoint(0, up ? 120 : -120), Qt::NoButton, {},
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(mix->fi_showView, &wheel);
        EXPECT_EQ(f_camRemote->cb_showzoom->isChecked(), up);
    }
}

// --- The magnifier

TEST_F(MouseToolsWindow, TheMagnifierShowsThePixelUnderTheMouseAndHoldsALockedPoint)
{
    model::live().SetLiveSourceOn(true);
    f_zoom->resize(300, 200);
    f_zoom->show();
    // The zoom picture gets its size only once the shown window has been laid out, and before that
    // there is nothing to draw into.
    ASSERT_TRUE(Until([] { return f_zoom->fi_zoom.width() > 1; }));
    mix->fi_show.setPixelColor(10, 5, QColor(250, 40, 7));
    Send(QEvent::MouseMove, {21, 11}, Qt::NoButton, {});
    EXPECT_EQ(f_zoom->l_zRGB->text(), "R: 250  G: 40  B: 7") << f_zoom->windowTitle().toStdString();
    EXPECT_TRUE(f_zoom->windowTitle().startsWith("Zoom at 10, 5 ")) << f_zoom->windowTitle().toStdString();
    // The right button locks at this point; moving elsewhere keeps it.
    Send(QEvent::MouseButtonPress, {21, 11}, Qt::RightButton, Qt::RightButton);
    Send(QEvent::MouseButtonRelease, {21, 11}, Qt::RightButton, {});
    EXPECT_TRUE(f_zoom->ZoomLocked);
    // Picture (35, 25) is black, so an unchanged text shows that the lock holds its own point and
    // ignores the mouse.
    Send(QEvent::MouseMove, {70, 50}, Qt::NoButton, {});
    EXPECT_EQ(f_zoom->l_zRGB->text(), "R: 250  G: 40  B: 7");
    EXPECT_TRUE(f_zoom->windowTitle().endsWith("[Locked]"));
    // A new factor redraws while locked and has to do so around the locked point.
    f_zoom->rse_zoomf->setValue(5);
    EXPECT_EQ(f_zoom->l_zRGB->text(), "R: 250  G: 40  B: 7");
    // Unlocked again, the pixel under the mouse shows.
    Send(QEvent::MouseButtonPress, {70, 50}, Qt::RightButton, Qt::RightButton);
    EXPECT_FALSE(f_zoom->ZoomLocked);
    Send(QEvent::MouseMove, {71, 51}, Qt::NoButton, {});
    EXPECT_EQ(f_zoom->l_zRGB->text(), "R: 0  G: 0  B: 0");
}

TEST_F(MouseToolsWindow, TheMagnifierKeepsItsPictureWithoutASourceOrADisplay)
{
    f_zoom->show();
    // Red marks an untouched picture. The zoom is then asked for with a display of no width and
    // with a capture size of no width, and both have to return without drawing.
    f_zoom->fi_zoom.fill(Qt::red);
    mix->fi_showView->resize(0, 60);
    f_zoom->ZoomAt(10, 10);
    EXPECT_EQ(f_zoom->fi_zoom.pixelColor(3, 3), QColor(Qt::red));
    mix->fi_showView->resize(80, 60);
    model::display().SetCaptureSize(0, model::display().CaptureHeight());
    f_zoom->ZoomAt(10, 10);
    EXPECT_EQ(f_zoom->fi_zoom.pixelColor(3, 3), QColor(Qt::red));
    for (const double factor : {0.0, -3.0, 1e9})
        f_zoom->SetFactor(factor);
    // The last factor set was 1e9, so the box stands at the upper limit of 30.
    EXPECT_EQ(f_zoom->rse_zoomf->value(), 30);
}

TEST_F(MouseToolsWindow, TheMagnifierFetchesTheStoredFrameOfAFolderSource)
{
    WriteFrame("a.bmp", QColor(1, 2, 3));
    WriteFrame("b.bmp", QColor(90, 80, 70));
    model::folders().SetStillFolder(0, folder);
    Frames({"a.bmp", "b.bmp"});
    f_properties->rb_folder->setChecked(true);
    model::live().SetLiveSourceOn(false);
    mix->tb->setValue(0);
    f_zoom->show();
    model::display().SetZoomUsesStillPicture(true);
    // Starts at a number that belongs to no frame, so the 2 read below shows that the fetch
    // recorded the frame it took.
    model::display().SetZoomLastFrame(-1);
    // Frames count from 1, so 2 is the second file, b.bmp.
    model::frames().SetCurrentFrame(2);
    f_zoom->b_getprevClick();
    EXPECT_EQ(model::display().ZoomLastFrame(), 2);
    EXPECT_EQ(f_zoom->LastStillFile, folder + "b.bmp");
    f_zoom->ZoomAt(40, 30);
    EXPECT_EQ(f_zoom->l_zRGB->text(), "R: 90  G: 80  B: 70");
    EXPECT_TRUE(f_zoom->windowTitle().contains("(stored 2)"));
}

TEST_F(MouseToolsWindow, TheLiveSourcesRefetchIsLoggedOnce)
{
    f_properties->rb_video->setChecked(true);
    f_zoom->show();
    // Three fetches in a row may leave only one line in the log, so that repeated calls do not
    // fill it.
    for (int i = 0; i < 3; ++i)
        f_zoom->b_getprevClick();
    QFile log(model::startup().ProgramFolder() + "logfile.txt");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(log.readAll()).count("zoom: get twain"), 1);
}

// --- Onion, grid and keyer windows

TEST_F(MouseToolsWindow, TheOnionLevelTakesSixAndAboveAndTheOpacityReachesTheMixWindow)
{
    model::display().SetOnionCustomLevel(10);
    f_onionSets->show();
    // Typed as a person types: 5 is no level yet, 12 is one.
    QLineEdit* edit = f_onionSets->rse_onionCL->findChild<QLineEdit*>();
    edit->setText("5");
    EXPECT_EQ(model::display().OnionCustomLevel(), 10);
    edit->setText("12");
    EXPECT_EQ(model::display().OnionCustomLevel(), 12);
    EXPECT_EQ(mix->lsb_olC->text(), "12");
    f_onionSets->rx_osOpacity->setValue(70);
    EXPECT_EQ(f_onionSets->l_opacity->text(), "70 %");
    EXPECT_EQ(mix->l_opacity->text(), "70 %");
    EXPECT_EQ(mix->rs_onionOpacity->value(), 70);
    // The item is checked first, so that closing the window has a check mark to remove.
    Form1->MenuItem(mainmenu::id::OnionSkinSettings1)->setChecked(true);
    f_onionSets->close();
    EXPECT_FALSE(Form1->MenuItem(mainmenu::id::OnionSkinSettings1)->isChecked());
}

TEST_F(MouseToolsWindow, EqualGridStepsMoveTogetherAndOKRedrawsAShownGrid)
{
    model::display().SetGrid(36, 20, 0x123456);
    Menu(mainmenu::id::ShowGrid1, true);
    // GridSettings1Click does not return until the window closes. The timer is queued before it
    // and fires in the window's own event loop, where the click on OK ends it.
    QTimer::singleShot(0, [] {
        EXPECT_EQ(f_grid->rse_sx->value(), 36);
        EXPECT_EQ(f_grid->rse_sy->value(), 20);
        EXPECT_EQ(f_grid->ChosenColour(), 0x123456u);
        f_grid->cb_lock->setChecked(true);
        f_grid->rse_sx->setValue(50);
        // With the lock on, each step follows the other in both directions.
        EXPECT_EQ(f_grid->rse_sy->value(), 50);
        f_grid->rse_sy->setValue(8);
        EXPECT_EQ(f_grid->rse_sx->value(), 8);
        f_grid->col_grid->setCurrentIndex(f_grid->col_grid->findText("Red"));
        f_grid->b_ok->click();
    });
    Form1->GridSettings1Click();
    EXPECT_EQ(model::display().GridStepX(), 8);
    EXPECT_EQ(model::display().GridStepY(), 8);
    // The colour is stored with red in the lowest byte, so red is 0x0000FF here.
    EXPECT_EQ(model::display().GridColor(), 0x0000FFu);
    EXPECT_TRUE(Form1->MenuItem(mainmenu::id::ShowGrid1)->isChecked());
    // Each row is the step asked for and the step used. 0 and 1 are replaced by 36, and from 2 on
    // the step is taken as it is.
    const int steps[][2] = {{0, 36}, {1, 36}, {2, 2}, {100, 100}};
    for (const auto& s : steps)
        EXPECT_EQ(mixcontrols::GridStep(s[0]), s[1]);
}

TEST_F(MouseToolsWindow, CancelLeavesTheGridAsItWas)
{
    model::display().SetGrid(36, 36, model::display().GridColor());
    QTimer::singleShot(0, [] {
        f_grid->rse_sx->setValue(70);
        // Cancel has to drop the 70 entered in the window, and it also ends the modal loop,
        // without which the call below would not return.
        f_grid->b_cancel->click();
    });
    Form1->GridSettings1Click();
    EXPECT_EQ(model::display().GridStepX(), 36);
}

TEST_F(MouseToolsWindow, TheKeyerShowsItsValuesAndTheMixKeyButtonFollowsTheCheck)
{
    f_keyer->rs_t->setValue(120);
    f_keyer->rs_b->setValue(33);
    EXPECT_EQ(f_keyer->l_t->text(), "120");
    EXPECT_EQ(f_keyer->l_b->text(), "33");
    // The swatch mixes the three sliders. Only blue has been set, so the colour is (0, 0, 33).
    EXPECT_EQ(f_keyer->p_picker->palette().color(QPalette::Window), QColor(0, 0, 33));
    f_keyer->cb_keyer->click();
    EXPECT_TRUE(mix->b_st_chr->isChecked());
    Form1->MenuItem(mainmenu::id::ChromaKey1)->setChecked(true);
    f_keyer->show();
    f_keyer->close();
    EXPECT_FALSE(Form1->MenuItem(mainmenu::id::ChromaKey1)->isChecked());
}

}  // namespace
