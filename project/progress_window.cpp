/*
 * Shows a frameless window with a caption, a progress bar and a remaining-time text for a long
 * operation. The bar's callback passes a new position to the estimate, which decides whether the
 * time label changes. Escape or a click clears the shared running flag, and a request to close is
 * refused while the remote shoot state is 1.
 */
#include "project/progress_window.h"
#include "project/remote_camera.h"

#include "core/flat_progress_bar.h"
#include "model/capture_setup.h"
#include "model/program_state.h"
#include "model/progress.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>

namespace {

constexpr int EscapeKey = 27;

QFrame* Panel(QWidget* parent, const char* name, const QColor& color, const QRect& bounds)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, color);
    panel->setPalette(pal);
    // Without this a child widget does not paint its own Window colour.
    panel->setAutoFillBackground(true);
    panel->setGeometry(bounds);
    return panel;
}

QLabel* Label(QWidget* parent, const char* name, const QString& text, const QColor& color, bool bold,
              const QRect& bounds)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    QFont font("Arial");
    font.setPixelSize(11);
    font.setBold(bold);
    label->setFont(font);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(bounds);
    return label;
}

double CurrentDays()
{
    return double(QDateTime::currentMSecsSinceEpoch()) / 86400000.0;
}

}  // namespace

Tf_openPrj::Tf_openPrj(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), Now(CurrentDays)
{
    setObjectName("f_openPrj");
    setWindowTitle("Opening project:");
    setAttribute(Qt::WA_QuitOnClose, false);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(396, 143);

    // Taken after setFixedSize, so the panel covers the whole window and its event filter sees the
    // mouse.
    Panel1 = Panel(this, "Panel1", QColor(192, 192, 192), rect());
    Panel1->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    Panel1->installEventFilter(this);

    Panel3 = Panel(Panel1, "Panel3", Qt::black, QRect(2, 2, 392, 32));
    l_barinfo = Label(Panel3, "l_barinfo", "l_barinfo", Qt::white, true, Panel3->rect());

    l_info = Label(Panel1, "l_info", "Project opening ...", Qt::black, true, QRect(17, 44, 361, 16));

    pb_open = new TFlatProgressBar(Panel1);
    pb_open->setObjectName("pb_open");
    pb_open->setGeometry(17, 70, 361, 17);
    pb_open->SetColor(Qt::white);
    pb_open->SetColorElement(Qt::black);
    pb_open->SetColorBorder(Qt::black);
    pb_open->SetSmooth(true);
    pb_open->OnProgress = [this](int p) { pb_openProgress(p); };

    Panel2 = Panel(Panel1, "Panel2", Qt::black, QRect(2, 109, 392, 32));
    l_time = Label(Panel2, "l_time", "", Qt::white, false, Panel2->rect());
}

void Tf_openPrj::FormShow()
{
    l_time->clear();
    Estimate.Start(Now());
}

void Tf_openPrj::pb_openProgress(int p)
{
    // With a bar from 0 to 10 and steps of 2 seconds, positions 1, 2 and 3 give 18, 16 and 14
    // seconds; position 3 then shows their average, "00:00:16".
    const ProgressEstimate::LabelChange change = Estimate.Step(p, pb_open->Min(), pb_open->Max(), Now());
    if (change.cleared) {
        l_time->clear();
        // Painted at once, because a long operation may not return to the event loop soon.
        l_time->repaint();
    }
    if (change.shown) {
        l_time->setText(change.text);
        l_time->repaint();
    }
}

void Tf_openPrj::FormKeyDown(int Key)
{
    if (Key != EscapeKey)
        return;
    model::progress().SetActionRunning(false);
    if (model::captureSetup().RemoteShootState() == 1)
        project::remoteCamera().EndMultiExposure();
}

void Tf_openPrj::FormMouseDown()
{
    model::progress().SetActionRunning(false);
}

void Tf_openPrj::Panel1Click()
{
    model::progress().SetActionRunning(false);
    // Goes through closeEvent, which can still refuse.
    close();
}

bool Tf_openPrj::FormCloseQuery()
{
    return model::captureSetup().RemoteShootState() != 1;
}

void Tf_openPrj::FormClose()
{
    // Override cursors form a stack and one call removes one, so the loop runs until none is left,
    // whoever set them.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

void Tf_openPrj::showEvent(QShowEvent* event)
{
    // Spontaneous events come from the window system, for example on restoring the window; they
    // must not restart the estimate or move the window.
    if (!event->spontaneous()) {
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
        FormShow();
    }
    QWidget::showEvent(event);
}

void Tf_openPrj::closeEvent(QCloseEvent* event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    // Reached only once the close is granted, so a refused one leaves the cursors alone.
    FormClose();
    event->accept();
}

void Tf_openPrj::keyPressEvent(QKeyEvent* event)
{
    // Qt's code for Escape is not 27, so it is translated.
    if (event->key() == Qt::Key_Escape)
        FormKeyDown(EscapeKey);
    else
        QWidget::keyPressEvent(event);
}

void Tf_openPrj::mousePressEvent(QMouseEvent* event)
{
    // Presses on Panel1 are taken by eventFilter and do not come here.
    FormMouseDown();
    QWidget::mousePressEvent(event);
}

bool Tf_openPrj::eventFilter(QObject* watched, QEvent* event)
{
    // Presses on the panel (and on its texts) are the panel's, so that the release makes its click.
    if (watched == Panel1 && event->type() == QEvent::MouseButtonPress)
        return true;
    if (watched == Panel1 && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A release outside the panel or by another button is swallowed without a click.
        if (mouse->button() == Qt::LeftButton && Panel1->rect().contains(mouse->position().toPoint()))
            Panel1Click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
