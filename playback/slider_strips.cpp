/*
 * Paints one-pixel-high coloured segments over a slider from a child widget that covers it. The
 * setters replace a list and request a repaint, while an event filter on the slider keeps the
 * overlay at its size.
 */
#include "playback/slider_strips.h"

#include <QEvent>
#include <QPainter>
#include <QSlider>

TSliderStrips::TSliderStrips(QSlider* slider) : QWidget(slider)
{
    setObjectName("strips");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(slider->rect());
    slider->installEventFilter(this);
}

void TSliderStrips::SetRange(std::vector<mixcontrols::Segment> range)
{
    range_ = std::move(range);
    update();
}

void TSliderStrips::SetBookmarks(std::vector<mixcontrols::Segment> bookmarks)
{
    bookmarks_ = std::move(bookmarks);
    update();
}

bool TSliderStrips::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && event->type() == QEvent::Resize) {
        setGeometry(static_cast<QWidget*>(watched)->rect());
        raise();
    }
    // Returning false lets the slider still handle its own events.
    return false;
}

void TSliderStrips::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Bookmarks are painted second, so they cover the range on a shared row; x2 is exclusive.
    for (const auto* strip : {&range_, &bookmarks_})
        for (const mixcontrols::Segment& s : *strip)
            if (s.x2 > s.x1)
                painter.fillRect(QRect(s.x1, s.y, s.x2 - s.x1, 1), QColor::fromRgb(QRgb(s.color)));
}
