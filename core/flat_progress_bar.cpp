/*
 * A progress bar widget whose setters store a value and ask for a redraw, while PaintFlatBar works
 * out the rectangles that paintEvent fills. The background follows the parent's palette until
 * SetColor is called, and with UseAdvColors on the border colour is derived from it, so the
 * background must be set before the border is derived.
 */
#include "core/flat_progress_bar.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

TFlatProgressBar::TFlatProgressBar(QWidget* parent) : QWidget(parent)
{
    TakeParentColor();
    resize(147, 16);
}

void TFlatProgressBar::SetMin(int value)
{
    if (value == FMin)
        return;
    FMin = value;
    repaint();
}

void TFlatProgressBar::SetMax(int value)
{
    if (value == FMax)
        return;
    FMax = value;
    repaint();
}

void TFlatProgressBar::SetPosition(int value)
{
    if (value == FPosition)
        return;
    // Stored before the callback runs, so a callback that reads Position() sees the new value; the
    // redraw comes after it.
    FPosition = value;
    if (OnProgress)
        OnProgress(value);
    repaint();
}

void TFlatProgressBar::SetStep(int value)
{
    if (value == FStep)
        return;
    FStep = value;
    repaint();
}

void TFlatProgressBar::SetOrientation(TProgressBarOrientation value)
{
    if (value == FOrientation)
        return;
    FOrientation = value;
    repaint();
}

void TFlatProgressBar::SetSmooth(bool value)
{
    if (value == FSmooth)
        return;
    FSmooth = value;
    update();
}

void TFlatProgressBar::SetColorElement(const QColor& value)
{
    FColorElement = value;
    update();
}

void TFlatProgressBar::SetColorBorder(const QColor& value)
{
    FColorBorder = value;
    update();
}

void TFlatProgressBar::SetUseAdvColors(bool value)
{
    if (value == FUseAdvColors)
        return;
    FUseAdvColors = value;
    if (value) {
        // Switching on gives up a colour set by SetColor and follows the parent again. Switching
        // off leaves the last derived border colour in place.
        FParentColor = true;
        TakeParentColor();
    }
    DeriveBorderColor();
}

void TFlatProgressBar::SetAdvColorBorder(int value)
{
    FAdvColorBorder = value;
    DeriveBorderColor();
}

void TFlatProgressBar::SetColor(const QColor& value)
{
    FParentColor = false;
    FColor = value;
    DeriveBorderColor();
    // DeriveBorderColor returns without a redraw when UseAdvColors is off, so the new background
    // needs its own.
    update();
}

void TFlatProgressBar::TakeParentColor()
{
    const QWidget* from = parentWidget();
    FColor = (from ? from->palette() : palette()).color(QPalette::Window);
}

void TFlatProgressBar::DeriveBorderColor()
{
    if (!FUseAdvColors)
        return;
    FColorBorder = DerivedBorderColor(FColor, FAdvColorBorder);
    update();
}

void TFlatProgressBar::paintEvent(QPaintEvent*)
{
    const FlatBarPaint paint = PaintFlatBar(
        {width(), height(), FPosition, FMax, FSmooth, FOrientation, FColor, FColorElement, FColorBorder});
    // Keeps the maximum PaintFlatBar settled on, so Max() reports the one the bar was drawn with.
    FMax = paint.max;
    QPainter painter(this);
    for (const FlatBarRect& r : paint.rects)
        painter.fillRect(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top), r.color);
}

void TFlatProgressBar::changeEvent(QEvent* event)
{
    // A new parent colour or new system colours: follow them while the colour is the parent's.
    if ((event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange) && FParentColor) {
        TakeParentColor();
        DeriveBorderColor();
        update();
    }
    QWidget::changeEvent(event);
}
