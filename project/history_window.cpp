/*
 * Builds a plain window with a title strip, a header bar and a read-only text area, and places it
 * when the program shows it. The constructor makes the widgets as children of the window, so Qt
 * deletes them with it. showEvent works out the position from the project host's frame, or from
 * the primary screen when no host is present.
 */
#include "project/history_window.h"

#include "core/colorref.h"
#include "project/project_host.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QShowEvent>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Changes one colour role on a copy of the widget's palette and sets it back, so the other roles
// keep their colours. A Window colour on a label or frame is painted only with autoFillBackground
// on, which is why gsCap and Panel1 switch it on first.
void Fill(QWidget* widget, QPalette::ColorRole role, const QColor& color)
{
    QPalette pal = widget->palette();
    pal.setColor(role, color);
    widget->setPalette(pal);
}

}  // namespace

Tf_prjHistory::Tf_prjHistory(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName("f_prjHistory");
    setWindowTitle("Zoetrix Project History Window");
    // Closing this window does not count towards Qt's quit when the last window closes.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(646, 470);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The strip copies the window title, so the title has to be set before this line; a later
    // title change does not reach it.
    gsCap = new QLabel(windowTitle(), this);
    gsCap->setObjectName("gsCap");
    gsCap->setAutoFillBackground(true);
    Fill(gsCap, QPalette::Window, QColor(128, 128, 128));
    Fill(gsCap, QPalette::WindowText, Qt::white);
    gsCap->setContentsMargins(4, 2, 4, 2);
    QFont capFont = gsCap->font();
    capFont.setBold(true);
    gsCap->setFont(capFont);
    layout->addWidget(gsCap);

    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setAutoFillBackground(true);
    Fill(Panel1, QPalette::Window, Qt::black);
    Panel1->setFixedHeight(32);
    auto* header = new QHBoxLayout(Panel1);
    header->setContentsMargins(8, 0, 8, 0);
    Label1 = new QLabel("Project history", Panel1);
    Label1->setObjectName("Label1");
    Fill(Label1, QPalette::WindowText, Qt::white);
    QFont headerFont("Arial");
    headerFont.setPixelSize(13);
    headerFont.setBold(true);
    Label1->setFont(headerFont);
    header->addWidget(Label1);
    layout->addWidget(Panel1);

    re_history = new QTextEdit(this);
    re_history->setObjectName("re_history");
    re_history->setReadOnly(true);
    re_history->setLineWrapMode(QTextEdit::NoWrap);
    Fill(re_history, QPalette::Base, ColorFromColorRef(13421772));
    layout->addWidget(re_history, 1);
}

// Logging is off: nothing is added, loaded or saved.
void Tf_prjHistory::AddEntry(const QString& line)
{
}

void Tf_prjHistory::LoadHistory()
{
}

void Tf_prjHistory::SaveHistory()
{
}

void Tf_prjHistory::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window; they leave the window where the user put it.
    if (!event->spontaneous()) {
        QRect around;
        if (projectHost().Present())
            around = projectHost().frameGeometry();
        else if (const QScreen* screen = QGuiApplication::primaryScreen())
            around = screen->availableGeometry();
        // With neither a host nor a screen the rectangle stays invalid and the window is not
        // moved. At 646 x 470 rect().center() is (322, 234), so a centre of (960, 540) puts the
        // corner at (638, 306).
        if (around.isValid())
            move(around.center() - rect().center());
    }
    QWidget::showEvent(event);
}
