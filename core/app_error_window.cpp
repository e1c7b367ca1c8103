/*
 * Builds the fixed-size error dialog in its constructor: a red banner, a line of advice, a text
 * box and an OK button. This code leaves the text box empty; the details go in through the public
 * m_code. Closing runs through Button1Click, and showEvent places the window on the primary
 * screen.
 */
#include "core/app_error_window.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

Tf_appErr::Tf_appErr(QWidget* parent) : QDialog(parent, Qt::Dialog)
{
    setObjectName("f_appErr");
    setWindowTitle("Application Error");
    // Closing this report does not count as closing the program's last window, so it cannot end
    // the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFixedSize(400, 290);

    Panel1 = new QLabel("Error", this);
    Panel1->setObjectName("Panel1");
    Panel1->setGeometry(0, 0, 400, 40);
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setAutoFillBackground(true);
    QPalette pal = Panel1->palette();
    pal.setColor(QPalette::Window, QColor(255, 0, 0));
    pal.setColor(QPalette::WindowText, Qt::white);
    Panel1->setPalette(pal);
    QFont font("Arial");
    font.setPixelSize(16);
    font.setBold(true);
    Panel1->setFont(font);

    Label1 = new QLabel(
        "An error occurred that the program could not handle. Please copy the text below and keep it with a "
        "note of what you were doing when it happened.",
        this);
    Label1->setObjectName("Label1");
    Label1->setGeometry(12, 48, 376, 48);
    Label1->setWordWrap(true);

    m_code = new QPlainTextEdit(this);
    m_code->setObjectName("m_code");
    m_code->setGeometry(12, 100, 376, 142);

    Button1 = new QPushButton("OK", this);
    Button1->setObjectName("Button1");
    Button1->setGeometry(312, 252, 76, 26);
    connect(Button1, &QPushButton::clicked, this, &Tf_appErr::Button1Click);
}

void Tf_appErr::Button1Click()
{
    close();
}

void Tf_appErr::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, for example on restoring a minimized
    // window; skipping them leaves the window where the user moved it.
    if (!event->spontaneous()) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    QDialog::showEvent(event);
}
