/*
 * Covers the screen area with a black, frameless, always-on-top window and hides the mouse pointer
 * through an application-wide override cursor. Releasing Escape closes it and gives the pointer
 * back, but a running remote multi-exposure series has to agree to end first.
 */
#include "app/blank_window.h"
#include "app/forms.h"

#include "capture/cam_remote_window.h"
#include "model/capture_setup.h"
#include "model/program_state.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QShowEvent>

namespace {

constexpr int EscapeKey = 27;

}  // namespace

Tf_blank::Tf_blank(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      ConfirmEndMultiExposure([] { return !f_camRemote || f_camRemote->EndMultiExposure(true); })
{
    setObjectName("f_blank");
    setWindowTitle("Blank");
    setAttribute(Qt::WA_QuitOnClose, false);
    setFocusPolicy(Qt::StrongFocus);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
}

void Tf_blank::FormShow()
{
    QGuiApplication::setOverrideCursor(Qt::BlankCursor);
    setCursor(Qt::BlankCursor);
}

void Tf_blank::FormKeyUp(int Key)
{
    if (Key != EscapeKey)
        return;
    // A false answer leaves the window open and the pointer hidden, so Escape can be tried again.
    if (model::captureSetup().RemoteShootState() == 1 && !ConfirmEndMultiExposure())
        return;
    close();
    // Override cursors form a stack; one left on it would keep the pointer hidden in the whole
    // application.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

void Tf_blank::showEvent(QShowEvent* event)
{
    if (!event->spontaneous())
        FormShow();
    QWidget::showEvent(event);
}

void Tf_blank::keyReleaseEvent(QKeyEvent* event)
{
    // A held key repeats its release; the key is let go once.
    if (event->isAutoRepeat())
        return;
    FormKeyUp(event->key() == Qt::Key_Escape ? EscapeKey : event->key());
}
