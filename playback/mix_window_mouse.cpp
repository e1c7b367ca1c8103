// The mouse on the main monitor: markers, the draw board, the colour picker, background moves, the
// camera's AF frame and the magnifier.
#include "model/sequences.h"
#include "playback/mix_window.h"

#include "core/main_menu_ids.h"
#include "core/main_menu_state.h"
#include "core/my_dialogs.h"
#include "model/capture_setup.h"
#include "model/display.h"
#include "model/live.h"
#include "model/open_project.h"
#include "model/program_state.h"
#include "model/session.h"
#include "playback/chroma_key_window.h"
#include "playback/magnifier_window.h"
#include "playback/playback_host.h"
#include "timeline/markers.h"
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <utility>

namespace {

// Turns the mouse on the main monitor into new and moved markers, strokes on the draw board,
// colour picks, background moves and magnifier moves. PictureMouseEvent sorts the events, and the
// press and move handlers send the widget position through MapPoint to get a display point and a
// picture point. A press sets the shared drag state, moves act on it, and the release stores the
// result and clears the drag flags. Renders asked for on the way are merged by RequestMouseRender
// into one deferred RunMouseRender. The marker and picker panels take the place of p_mixerC and
// share one remembered window size.
bool MenuChecked(mainmenu::MenuId name)
{
    return mainmenu::menu().Checked(name);
}

// The cursor shape doubles as the tool state: the handlers take a cross over the picture to mean
// that a marker or picker tool is active, and leaving either tool puts the arrow back.
bool CrossHair(const QWidget* view) { return view->cursor().shape() == Qt::CrossCursor; }

bool ZoomShown(const Tf_zoom* zoom) { return zoom && zoom->isVisible(); }

QLabel* Label(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

QToolButton* Tool(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setCheckable(true);
    // Auto-exclusive buttons with the same parent release each other, so checking one marker tool
    // unchecks the other two without a button group.
    button->setAutoExclusive(true);
    return button;
}

}  // namespace

// Fills the existing p_markers and returns that same widget. Start values are set before the
// signals are connected, so building the panel runs none of the handlers.
QWidget* Tf_windowMIX::CreateMarkerPanel()
{
    lsb_cross = Tool(p_markers, "lsb_cross", "+");
    lsb_cross->setToolTip("Place Markers");
    lsb_cross->setChecked(true);
    lsb_line = Tool(p_markers, "lsb_line", "/");
    lsb_line->setToolTip("Draw Line");
    lsb_brush = Tool(p_markers, "lsb_brush", "~");
    lsb_brush->setToolTip("Brush");
    rsb_brushSize = new TSpinButton("Brush Size", p_markers);
    rsb_brushSize->setObjectName("rsb_brushSize");
    pi_brushSize = Label(p_markers, "pi_brushSize", {});
    rse_size = new QSpinBox(p_markers);
    rse_size->setObjectName("rse_size");
    rse_size->setRange(1, 4000);
    rse_size->setValue(10);
    b_CLR = Button(p_markers, "b_CLR", "CLR");
    l_mx = Label(p_markers, "l_mx", "0");
    l_my = Label(p_markers, "l_my", "0");
    b_markerEnd = Button(p_markers, "b_markerEnd", "&Exit Markers");
    // Stays out of the row below, but shares b_markerEndClick with b_markerEnd, so a click on
    // either leaves the marker mode the same way.
    b_cancSyncEnd = Button(p_markers, "b_cancSyncEnd", {});
    b_cancSyncEnd->hide();
    auto* row = new QHBoxLayout(p_markers);
    row->setContentsMargins(2, 2, 2, 2);
    for (QWidget* w : std::initializer_list<QWidget*>{lsb_cross, lsb_line, lsb_brush, rsb_brushSize, pi_brushSize,
                                                      rse_size, b_CLR, l_mx, l_my})
        row->addWidget(w);
    row->addStretch();
    row->addWidget(b_markerEnd);

    connect(lsb_cross, &QToolButton::clicked, this, &Tf_windowMIX::lsb_crossClick);
    connect(lsb_line, &QToolButton::clicked, this, &Tf_windowMIX::lsb_lineClick);
    connect(lsb_brush, &QToolButton::clicked, this, &Tf_windowMIX::lsb_brushClick);
    connect(rsb_brushSize, &TSpinButton::UpClick, this, &Tf_windowMIX::rsb_brushSizeUpClick);
    connect(rsb_brushSize, &TSpinButton::DownClick, this, &Tf_windowMIX::rsb_brushSizeDownClick);
    connect(rse_size, &QSpinBox::valueChanged, this, &Tf_windowMIX::rse_sizeChange);
    connect(b_CLR, &QPushButton::clicked, this, &Tf_windowMIX::b_CLRClick);
    connect(b_markerEnd, &QPushButton::clicked, this, &Tf_windowMIX::b_markerEndClick);
    connect(b_cancSyncEnd, &QPushButton::clicked, this, &Tf_windowMIX::b_markerEndClick);
    return p_markers;
}

// Fills the existing p_picker, and also sets up popMarker, the menu that fi_showMouseDown opens
// over a marker. Both objects must exist before this runs.
QWidget* Tf_windowMIX::CreatePickerPanel()
{
    l_r = Label(p_picker, "l_r", "R: 0");
    l_g = Label(p_picker, "l_g", "G: 0");
    l_b = Label(p_picker, "l_b", "B: 0");
    p_color = Label(p_picker, "p_color", {});
    p_color->setFixedSize(24, 24);
    // ShowPickedColour puts the colour into the palette's Window role, which a plain label paints
    // only with this switched on.
    p_color->setAutoFillBackground(true);
    l_xcp = Label(p_picker, "l_xcp", "0");
    l_ycp = Label(p_picker, "l_ycp", "0");
    b_cancelPicker = Button(p_picker, "b_cancelPicker", "&Exit Picker");
    auto* row = new QHBoxLayout(p_picker);
    row->setContentsMargins(2, 2, 2, 2);
    for (QWidget* w : std::initializer_list<QWidget*>{l_r, l_g, l_b, p_color, l_xcp, l_ycp})
        row->addWidget(w);
    row->addStretch();
    row->addWidget(b_cancelPicker);
    connect(b_cancelPicker, &QPushButton::clicked, this, &Tf_windowMIX::b_cancelPickerClick);
    // Cleared first, so that a second call does not list the action twice.
    popMarker->clear();
    popMarker->addAction("Set Marker &Properties", this, &Tf_windowMIX::MarkerProperties1Click);
    return p_picker;
}

// Converts a widget position into a display point and a picture point from the view size, the
// capture size and the two orientation settings of the menu. An empty result means the position
// has no picture point; the press and move handlers then stop.
std::optional<mousetools::MappedPoint> Tf_windowMIX::MapPoint(QPoint at) const
{
    return mousetools::MapDisplayPoint(at, fi_showView->size(), QSize(model::display().CaptureWidth(), model::display().CaptureHeight()),
                                       MenuChecked(mainmenu::id::FlipHorizontal1),
                                       MenuChecked(mainmenu::id::Rotate1801));
}

// Returns true for an event it has used up. Double clicks and the wheel count on both the view and
// p_show, while press, move and release count on the view alone.
bool Tf_windowMIX::PictureMouseEvent(QObject* watched, QEvent* event)
{
    if (watched != fi_showView && watched != p_show)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        fi_showDblClick();
        return true;
    case QEvent::Wheel:
        // A purely horizontal scroll has a vertical delta of 0: it is used up without touching the
        // zoom.
        if (const int dy = static_cast<QWheelEvent*>(event)->angleDelta().y(); dy != 0)
            fi_showMouseWheel(dy > 0);
        return true;
    default: break;
    }
    const QEvent::Type type = event->type();
    if (watched != fi_showView ||
        (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease))
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (type == QEvent::MouseButtonPress)
        fi_showMouseDown(mouse->button(), mouse->modifiers(), mouse->position().toPoint());
    else if (type == QEvent::MouseMove)
        fi_showMouseMove(mouse->modifiers(), mouse->position().toPoint());
    else
        fi_showMouseUp();
    return true;
}

// Works in stages: the magnifier lock, the drag flags, the AF frame, then either the crosshair
// tools or a hit test on the markers. The crosshair branch returns on its own, so one press cannot
// both place a marker and grab one.
void Tf_windowMIX::fi_showMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint at)
{
    BringToolWindowsToFront();
    const bool markers = model::project().AppMode() == 5;
    // Outside mode 5 the right button toggles the magnifier's lock and keeps this position, which
    // fi_showMouseMove goes on using while the lock holds. It stands before the mapping, so it
    // also works where the press has no picture point.
    if (Button == Qt::RightButton && !markers && windows_.zoom) {
        windows_.zoom->ZoomLocked = !windows_.zoom->ZoomLocked;
        model::display().SetZoomPoint(at.x(), at.y());
    }
    const auto mapped = MapPoint(at);
    if (!mapped)
        return;
    const QPoint x = mapped->display;
    const QPoint p = mapped->picture;

    // Forget the last drag first: fi_showMouseUp stores the markers only if an index is set and
    // MarkerDragged is true.
    DraggedMarker.Index = -1;
    MarkerDragged = false;
    if (Button == Qt::LeftButton) {
        MouseIsDown = true;
        DragStart = x;
        DrawWithPen = true;
    } else if (Button == Qt::RightButton && markers) {
        // In mode 5 the right button draws too: DrawWithPen false makes fi_showMouseMove use black
        // and a wider stroke as an eraser.
        MouseIsDown = true;
        DrawWithPen = false;
    }
    // A negative x means there is no earlier picture point to measure a group move from.
    LastPicturePoint = QPoint(-1, -1);

    if (Button == Qt::LeftButton && !markers && MenuChecked(mainmenu::id::EVFZoomFrame1)) {
        // AFFramePoint is kept in any case, but the host gets a position only if it reports a
        // coordinate size and AFFramePosition finds a place for the point. Moves during the drag
        // renew AFFramePoint alone.
        AFFrameDrag = true;
        AFFramePoint = p;
        if (const auto coords = playbackHost().EVFCoordSize())
            if (const auto af =
                    mousetools::AFFramePosition(model::captureSetup().CameraSDK(), p, fi_show.size(), *coords))
                playbackHost().SetAFFrame(af->x(), af->y());
    }

    if (CrossHair(fi_showView)) {
        if (markers && MarkerTool == 0 && Button == Qt::LeftButton) {
            NewMarker = TMarker();
            NewMarker.Name = mousetools::MarkerName(model::sequences().MarkerCount());
            NewMarker.X = p.x();
            NewMarker.Y = p.y();
            // The stored size is one less than the one in the spin edit: the preset 10 is stored
            // as 9, the lowest value 1 as 0.
            NewMarker.Size = rse_size->value() - 1;
            // Red goes into the low byte and blue into the third, the reverse of Qt's own order.
            // Red 255, green 128, blue 0 gives 0x0080FF.
            NewMarker.Color = quint32(qRed(col_marker.rgb())) | quint32(qGreen(col_marker.rgb())) << 8 |
                              quint32(qBlue(col_marker.rgb())) << 16;
            NewMarker.Visible = true;
            // The count rises only when the host took the marker, so a refused one changes neither
            // the count nor the stored markers. The next marker's name is made from this count.
            if (playbackHost().AddMarker(NewMarker)) {
                model::sequences().SetMarkerCount(model::sequences().MarkerCount() + 1);
                playbackHost().StoreMarkers();
            }
            // Drawn straight into the shown picture, so the new marker appears with the update
            // below instead of waiting for a render.
            if (model::sequences().Markers() && MenuChecked(mainmenu::id::ShowMarkers1))
                model::sequences().Markers()->DrawAll(fi_show);
            fi_showView->update();
            if (ZoomShown(windows_.zoom))
                windows_.zoom->ZoomAt(at.x(), at.y());
        }
        // Both drawing tools start here: fi_showMouseUp draws the line from DrawLineStart, and
        // fi_showMouseMove draws each brush segment from PenPosition.
        if (markers) {
            model::display().SetDrawLineStart(p);
            PenPosition = p;
        }
        // One pick ends the picker, with or without a keyer window. The keyer's three values are
        // read back from the swatch that ShowPickedColour has just filled, so that call has to
        // come first.
        if (model::project().AppMode() == 7 && Button == Qt::LeftButton) {
            ShowPickedColour(p);
            if (windows_.keyer) {
                const QColor picked = p_color->palette().color(QPalette::Window);
                windows_.keyer->rs_r->setValue(picked.red());
                windows_.keyer->rs_g->setValue(picked.green());
                windows_.keyer->rs_b->setValue(picked.blue());
                windows_.keyer->cb_invert->setChecked(false);
            }
            b_cancelPickerClick();
        }
        return;
    }

    if (!model::sequences().Markers())
        return;
    // HitTest reports through DraggedMarker, and an index still below 0 means that no marker lies
    // under the pointer.
    model::sequences().Markers()->HitTest(p.x(), p.y(), DraggedMarker);
    if (DraggedMarker.Index < 0)
        return;
    // A group move is measured from the marker itself, not from the pointer. Pressed at 103 on a
    // marker at 100 and moved to 105, the first step is 5, which brings the grabbed marker under
    // the pointer.
    LastPicturePoint = QPoint(DraggedMarker.X, DraggedMarker.Y);
    const bool extend = Shift & (Qt::ShiftModifier | Qt::ControlModifier);
    const int selected = playbackHost().SelectMarkerRow(DraggedMarker.Index, extend);
    // The menu opens only for a plain right click for which SelectMarkerRow returns 1, so not for
    // an extended selection.
    if (Button == Qt::RightButton && !extend && selected == 1)
        popMarker->popup(QCursor::pos());
    // The right button selects but does not drag, so the index is dropped before a move can use
    // it.
    if (Button == Qt::RightButton)
        DraggedMarker.Index = -1;
}

// The cross cursor decides the main branch: with it a move renews the readouts and draws, without
// it the move drags the marker grabbed in fi_showMouseDown. The background move and the magnifier
// stand apart from that choice.
void Tf_windowMIX::fi_showMouseMove(Qt::KeyboardModifiers Shift, QPoint at)
{
    const auto mapped = MapPoint(at);
    if (!mapped)
        return;
    const QPoint x = mapped->display;
    const QPoint p = mapped->picture;
    if (AFFrameDrag)
        AFFramePoint = p;

    // In mode 1 with Ctrl held, the step since the last move is added to the background's offset.
    // DragStart follows the pointer, so each step counts once: going from 10 to 14 to 15 adds 4
    // and then 1.
    if (model::project().AppMode() == 1 && MouseIsDown && (Shift & Qt::ControlModifier)) {
        const QPoint by = x - DragStart;
        if (!by.isNull()) {
            TBackground background = model::sequences().CurrentBackground();
            background.x += by.x();
            background.y += by.y();
            model::sequences().SetCurrentBackground(background);
            playbackHost().ShowBackgroundPosition(model::sequences().CurrentBackground());
            playbackHost().UpdateBackgroundLine(model::sequences().CurrentBackground());
            RequestMouseRender(true);
        }
        DragStart = x;
    }

    if (CrossHair(fi_showView)) {
        // The coordinates of both tool panels are renewed, whichever of the two is shown.
        l_mx->setText(QString::number(p.x()));
        l_my->setText(QString::number(p.y()));
        l_xcp->setText(QString::number(p.x()));
        l_ycp->setText(QString::number(p.y()));
        ShowPickedColour(p);
        // The brush draws while the pointer moves, and the right button erases whichever tool is
        // chosen. Each segment starts where the last one ended, so a fast move leaves no gaps.
        if (model::project().AppMode() == 5 && model::live().LiveSourceOn() && MouseIsDown && (MarkerTool == 2 || !DrawWithPen)) {
            if (DrawWithPen)
                DrawOnBoard(PenPosition, p, col_marker, model::display().BrushSize());
            else
                DrawOnBoard(PenPosition, p, Qt::black, model::display().BrushSize() + mousetools::kEraserWiden);
            PenPosition = p;
            RequestMouseRender(false);
        }
        if (model::project().AppMode() == 5 && MarkerTool == 1 && MouseIsDown && DrawWithPen && model::live().LiveSourceOn()) {
            // The line tool only notes its end here. The board itself is painted in
            // fi_showMouseUp, so a line that follows the pointer leaves no earlier positions on
            // the board.
            LineEndPending = true;
            model::display().SetDrawLinePending(true);
            model::display().SetDrawLineEnd(p);
            RequestMouseRender(false);
        }
    } else if (DraggedMarker.Index >= 0 && model::sequences().Markers() && MouseIsDown) {
        const auto selected = playbackHost().SelectedMarkerIndexes();
        // With Shift or Ctrl the whole selection moves by the step since the last move and keeps
        // its layout. Otherwise the grabbed marker goes to the pointer's position.
        if ((Shift & (Qt::ShiftModifier | Qt::ControlModifier)) && selected && LastPicturePoint.x() >= 0) {
            const QPoint by = p - LastPicturePoint;
            for (const int index : *selected) {
                TMarker marker;
                marker.Index = -1;
                model::sequences().Markers()->Get(index, marker);
                marker.X += by.x();
                marker.Y += by.y();
                marker.Visible = true;
                model::sequences().Markers()->Put(index, marker);
                playbackHost().ShowMarkerPosition(index, marker.X, marker.Y);
            }
        } else {
            DraggedMarker.X = p.x();
            DraggedMarker.Y = p.y();
            model::sequences().Markers()->Put(DraggedMarker.Index, DraggedMarker);
            model::sequences().Markers()->DrawAll(fi_show);
            playbackHost().ShowMarkerPosition(DraggedMarker.Index, DraggedMarker.X, DraggedMarker.Y);
        }
        // Tells fi_showMouseUp that something moved; a mere click on a marker stores nothing.
        MarkerDragged = true;
        // While the live stream runs on the live source, its next frame composes the picture, so
        // no render is asked for.
        if (!(model::live().LiveStreamRunning() && model::live().LiveSourceOn()))
            RequestMouseRender(false);
    }
    LastPicturePoint = p;

    if (windows_.zoom) {
        // A locked magnifier is shown at the stored point again on each move. An unlocked one
        // follows the pointer, and repeated events at the same spot are skipped.
        if (windows_.zoom->ZoomLocked)
            windows_.zoom->ZoomAt(model::display().ZoomPointX(), model::display().ZoomPointY());
        else if (at != ZoomLastMouse && ZoomShown(windows_.zoom))
            windows_.zoom->ZoomAt(at.x(), at.y());
    }
    ZoomLastMouse = at;
}

// Ends every kind of drag. It needs no position, since the last move has already kept whatever is
// used here.
void Tf_windowMIX::fi_showMouseUp()
{
    MouseIsDown = false;
    AFFrameDrag = false;
    // The pending line must reach the board before SaveDrawBoard below, or the saved board would
    // lack it.
    if (LineEndPending) {
        DrawOnBoard(model::display().DrawLineStart(), model::display().DrawLineEnd(), col_marker, model::display().BrushSize());
        LineEndPending = false;
        model::display().SetDrawLinePending(false);
        RequestMouseRender(false);
    }
    if (DraggedMarker.Index >= 0 && MarkerDragged)
        playbackHost().StoreMarkers();
    if (model::project().AppMode() == 5 && (MarkerTool == 1 || MarkerTool == 2))
        playbackHost().SaveDrawBoard();
    DraggedMarker.Index = -1;
    MarkerDragged = false;
}

// Paints in picture coordinates and does nothing without a host or a board. Round caps and joins
// let the brush's separate segments run into one stroke, and the width is at least 1 because Qt
// treats a width of 0 as a special cosmetic pen.
void Tf_windowMIX::DrawOnBoard(QPoint from, QPoint to, const QColor& colour, int width)
{
    if (!playbackHost().Present() || playbackHost().i_drawBoard().isNull())
        return;
    QPainter painter(&playbackHost().i_drawBoard());
    painter.setPen(QPen(colour, std::max(width, 1), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(from, to);
}

// Points outside the picture leave the swatch and the readouts as they are. A null picture has an
// empty rectangle, so no pixel is read from it either.
void Tf_windowMIX::ShowPickedColour(QPoint picture)
{
    if (!fi_show.rect().contains(picture))
        return;
    const QColor colour = fi_show.pixelColor(picture);
    QPalette palette = p_color->palette();
    palette.setColor(QPalette::Window, colour);
    p_color->setPalette(palette);
    l_r->setText("R: " + QString::number(colour.red()));
    l_g->setText("G: " + QString::number(colour.green()));
    l_b->setText("B: " + QString::number(colour.blue()));
}

// Merges the requests of many mouse moves: the first one queues a zero timer, and those that come
// before it fires add only their onion wish. Requests with false, true and false give one render
// with onion true.
void Tf_windowMIX::RequestMouseRender(bool onion)
{
    mouseRenderOnion_ = mouseRenderOnion_ || onion;
    if (mouseRenderPending_)
        return;
    mouseRenderPending_ = true;
    QTimer::singleShot(0, this, &Tf_windowMIX::RunMouseRender);
}

void Tf_windowMIX::RunMouseRender()
{
    // The flags are copied and cleared before the render, so a request made while it runs queues a
    // new one instead of getting lost.
    const bool onion = mouseRenderOnion_;
    mouseRenderPending_ = false;
    mouseRenderOnion_ = false;
    if (!playbackHost().Present())
        return;
    ++MouseRenders;
    if (onion)
        playbackHost().rg_onionClick();
    else
        playbackHost().t_Grabber2Timer();
}

void Tf_windowMIX::fi_showDblClick()
{
    playbackHost().SetMixWindowZoom(1);
}

// Only the wheel's direction is passed on, not the size of the step.
void Tf_windowMIX::fi_showMouseWheel(bool up)
{
    playbackHost().SetShowZoomChecked(up);
}

void Tf_windowMIX::lsb_crossClick()
{
    // MarkerTool is 0 for placing markers, 1 for the line and 2 for the brush; the press, move and
    // release handlers compare with these numbers.
    MarkerTool = 0;
    lsb_cross->setChecked(true);
}

void Tf_windowMIX::lsb_lineClick()
{
    MarkerTool = 1;
    lsb_line->setChecked(true);
}

void Tf_windowMIX::lsb_brushClick()
{
    MarkerTool = 2;
    lsb_brush->setChecked(true);
}

// This is the stroke width of the draw board. The size in rse_size is separate and goes into new
// markers.
void Tf_windowMIX::rsb_brushSizeUpClick()
{
    model::display().SetBrushSize(mousetools::StepBrushSize(model::display().BrushSize(), +1));
}

void Tf_windowMIX::rsb_brushSizeDownClick()
{
    model::display().SetBrushSize(mousetools::StepBrushSize(model::display().BrushSize(), -1));
}

void Tf_windowMIX::rse_sizeChange()
{
    // The spin edit's own range keeps the size within 1..4000.
    rse_size->setValue(std::clamp(rse_size->value(), 1, 4000));
}

// The host is checked after the question is answered, right before the board is cleared. The
// cleared board needs a render of its own only while no live frames compose the picture.
void Tf_windowMIX::b_CLRClick()
{
    if (myDialogs::MessageDlg("Are you sure to clear drawing?", myDialogs::mtWarning, myDialogs::mbYesNo, 0) ==
            myDialogs::mrYes &&
        playbackHost().Present()) {
        playbackHost().ClearDrawBoard();
        if (!(model::live().LiveStreamRunning() && model::live().LiveSourceOn()))
            RequestMouseRender(false);
    }
}

// Returns to the mode held in ModeBeforeMarkers. The icons are set from AppMode, so the mode has
// to be put back before them.
void Tf_windowMIX::b_markerEndClick()
{
    fi_showView->setCursor(Qt::ArrowCursor);
    model::project().SetMode(model::session().ModeBeforeMarkers());
    SetModeIcons(model::project().AppMode());
    HideToolPanel(p_markers);
    playbackHost().SaveDrawBoard();
    playbackHost().UpdatePopupMenus();
}

// The picker shares ModeBeforeMarkers with the markers. Called by the button and, after a
// successful pick, by fi_showMouseDown.
void Tf_windowMIX::b_cancelPickerClick()
{
    fi_showView->setCursor(Qt::ArrowCursor);
    model::project().SetMode(model::session().ModeBeforeMarkers());
    SetModeIcons(model::project().AppMode());
    HideToolPanel(p_picker);
}

void Tf_windowMIX::ShowToolPanel(QWidget* panel)
{
    // The size is kept only if none is held yet, so opening a second panel over the first does not
    // replace the size from before both.
    if (!sizeBeforeToolPanel_.isValid())
        sizeBeforeToolPanel_ = size();
    p_mixerC->hide();
    panel->show();
}

void Tf_windowMIX::HideToolPanel(QWidget* panel)
{
    panel->hide();
    p_mixerC->show();
    // Taking the size also empties it, so the next ShowToolPanel records a new one even if the
    // window is maximized and no resize follows here.
    const QSize before = std::exchange(sizeBeforeToolPanel_, QSize());
    if (!before.isValid() || isMaximized() || isFullScreen())
        return;
    // The panel's width is given up first, or the layout would keep the window as wide.
    if (layout())
        layout()->activate();
    // The old size is raised to the minimum in each direction: 600 by 500 with a minimum of 726 by
    // 400 gives 726 by 500.
    resize(before.expandedTo(minimumSizeHint()).expandedTo(minimumSize()));
}

void Tf_windowMIX::MarkerProperties1Click()
{
    playbackHost().SetMarkerProperties1Click();
}
