#pragma once

#include <QImage>
#include <QPainter>
#include <QWidget>

// Paints its owner's picture over its whole area, black while there is none.
class TPictureView : public QWidget {
public:
    TPictureView(const QImage& picture, QWidget* parent) : QWidget(parent), picture_(picture)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        if (picture_.isNull())
            painter.fillRect(rect(), Qt::black);
        else
            painter.drawImage(rect(), picture_);
    }

private:
    const QImage& picture_;
};
