/*
 * Paints and runs the frameless splash window. The constructor lays a drawn picture over the whole
 * window and puts three text labels on top; ShowStatus changes one of them during start-up, and
 * showing the window fills in the other two. Mouse releases on the picture come through an event
 * filter, which closes the window once a project is open.
 */
#include "app/splash_window.h"

#include "model/open_project.h"
#include "model/program_state.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QShowEvent>

namespace {

constexpr int SplashWidth = 720;
constexpr int SplashHeight = 407;

// Callers pass only the horizontal alignment, as vertical centring is added here. The parent owns
// the label.
QLabel* Label(QWidget* parent, const char* name, const QString& text, int pixelSize, Qt::Alignment align,
              const QRect& bounds)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    QFont font("Arial");
    font.setPixelSize(pixelSize);
    label->setFont(font);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(pal);
    label->setAlignment(align | Qt::AlignVCenter);
    label->setGeometry(bounds);
    return label;
}

// The splash picture: the program's name over a dark gradient and a strip of film frames.
QPixmap SplashPicture()
{
    // A new pixmap has undefined content; the gradient fill below covers all of it.
    QPixmap picture(SplashWidth, SplashHeight);
    QPainter painter(&picture);
    QLinearGradient shade(0, 0, 0, SplashHeight);
    shade.setColorAt(0, QColor(96, 96, 96));
    shade.setColorAt(1, QColor(32, 32, 32));
    painter.fillRect(picture.rect(), shade);

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(20, 20, 20));
    painter.drawRect(0, 250, SplashWidth, 64);
    painter.setBrush(QColor(150, 150, 150));
    // Holes are 12 wide every 24 pixels, from x = 8 to x = 704, where the last ends at 716. Both
    // rows sit 4 pixels inside the strip, which spans y = 250 to 314.
    for (int x = 8; x < SplashWidth; x += 24) {
        painter.drawRect(x, 254, 12, 8);
        painter.drawRect(x, 302, 12, 8);
    }
    painter.setBrush(QColor(70, 70, 70));
    // Eight frames with 12-pixel gaps; the last starts at 684 and is cut off by the picture's
    // right edge at 720.
    for (int x = 12; x < SplashWidth; x += 96)
        painter.drawRect(x, 266, 84, 32);

    QFont font("Arial");
    font.setPixelSize(96);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 60, SplashWidth, 150), Qt::AlignCenter, "Zoetrix");
    return picture;
}

}  // namespace

Tf_splash::Tf_splash(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName("f_splash");
    setWindowTitle("Zoetrix");
    // Closing the splash must not count as closing the last window, which would end the message
    // loop.
    setAttribute(Qt::WA_QuitOnClose, false);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(128, 128, 128));
    setPalette(pal);
    setAutoFillBackground(true);
    resize(SplashWidth, SplashHeight);

    // Made before the text labels, because later siblings stack above earlier ones and the picture
    // would otherwise hide them.
    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setGeometry(rect());
    Image1->setPixmap(SplashPicture());
    // QLabel has no click signal for a picture, so its mouse events are watched instead.
    Image1->installEventFilter(this);

    l_info = Label(this, "l_info", "Program starting ...", 12, Qt::AlignLeft, QRect(16, 370, 480, 20));
    l_ver = Label(this, "l_ver", "", 16, Qt::AlignRight, QRect(544, 340, 160, 22));
    l_build = Label(this, "l_build", "", 12, Qt::AlignRight, QRect(544, 370, 160, 20));
}

void Tf_splash::ShowStatus(const QString& Text)
{
    l_info->setText(Text);
    repaint();
}

// The stay-on-top style is a creation flag here; setting it again on a shown window would hide it.
void Tf_splash::FormShow()
{
    l_ver->setText("2025.07");
    l_build->setText("Build: 250706");
}

void Tf_splash::Image1Click()
{
    if (model::project().ProjectOpen())
        close();
}

void Tf_splash::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, such as after a restore, and must not
    // move the window back to the centre.
    if (!event->spontaneous()) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame = frameGeometry();
            // On an available area of 1920 by 1040 at the origin, the 720 by 407 window lands at
            // (600, 316).
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
        FormShow();
    }
    QDialog::showEvent(event);
}

bool Tf_splash::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Image1 && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The release goes to the label that took the press, even outside its bounds, so dragging
        // off the picture before letting go cancels the click.
        if (mouse->button() == Qt::LeftButton && Image1->rect().contains(mouse->position().toPoint()))
            Image1Click();
    }
    return QDialog::eventFilter(watched, event);
}
