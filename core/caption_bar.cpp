/*
 * Draws a replacement title bar and helps dialogs set it up. The bar acts on the top-level window
 * it sits in: it paints that window's title, closes it from the button and starts its move on a
 * left press. PutCaptionBarAbove stacks the bar over a body layout, while MakeHeaderLabel places a
 * strip by fixed coordinates.
 */
#include "core/caption_bar.h"

#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

TCaptionBar::TCaptionBar(QWidget* window, const QColor& textColor, int height)
    : QWidget(window), textColor_(textColor), closeButton_(new QToolButton(this))
{
    setFixedHeight(height);
    QFont font("Arial");
    font.setPixelSize(11);
    font.setBold(true);
    setFont(font);
    closeButton_->setObjectName("closeButton");
    closeButton_->setText(QStringLiteral("x"));
    closeButton_->setAutoRaise(true);
    closeButton_->setFocusPolicy(Qt::NoFocus);
    // Here this->window() is the widget's method; the constructor parameter of the same name hides
    // it.
    connect(closeButton_, &QToolButton::clicked, this, [this] { this->window()->close(); });
    setGeometry(0, 0, window->width(), height);
}

void TCaptionBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QLinearGradient gradient(0, 0, width(), 0);
    gradient.setColorAt(0, QColor(128, 128, 128));
    gradient.setColorAt(1, QColor(192, 192, 192));
    painter.fillRect(rect(), gradient);
    painter.setPen(textColor_);
    // The right edge is held back by the bar's height, so the title does not run under the close
    // button.
    painter.drawText(rect().adjusted(4, 0, -height(), 0), Qt::AlignVCenter | Qt::AlignLeft, window()->windowTitle());
}

void TCaptionBar::mousePressEvent(QMouseEvent* event)
{
    // The native handle is null until the window has been created. The window system carries out
    // the move itself, so no mouse-move handling is needed.
    if (event->button() == Qt::LeftButton && window()->windowHandle())
        window()->windowHandle()->startSystemMove();
}

void TCaptionBar::resizeEvent(QResizeEvent*)
{
    closeButton_->setGeometry(width() - height(), 1, height() - 2, height() - 2);
}

TCaptionBar* PutCaptionBarAbove(QWidget* window, QLayout* body)
{
    auto* bar = new TCaptionBar(window, Qt::white);
    // This installs the layout on the window, which must not have one yet.
    auto* column = new QVBoxLayout(window);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(bar);
    body->setContentsMargins(8, 8, 8, 8);
    column->addLayout(body, 1);
    return bar;
}

QLabel* MakeHeaderLabel(QWidget* window, const QString& text, int width, int top, int height)
{
    auto* label = new QLabel(text, window);
    label->setObjectName("l_header");
    label->setGeometry(0, top, width, height);
    label->setIndent(8);
    label->setAutoFillBackground(true);
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(pal);
    return label;
}
