#include "app/program_windows.h"

#include "app/forms.h"
#include "app/main_window.h"
#include "core/window_shown.h"
#include "platform/desktop_windows.h"
#include "project/workspace_file.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QMetaObject>
#include <QWindow>

namespace {

// Windows the program places itself; menus, hints and the like are placed by the toolkit.
bool Placed(const QWidget& window)
{
    const Qt::WindowType type = window.windowType();
    return window.isWindow() && (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool);
}

// Once the toolkit has shown it: it writes the window's owner itself only for dialogs and tool windows.
void OwnedByMainWindow(QWidget& window)
{
    if (!Form1 || &window == Form1)
        return;
    QMetaObject::invokeMethod(
        &window,
        [&window] {
            if (Form1 && window.isVisible() && window.windowHandle() && Form1->windowHandle())
                platform::SetOwner(quintptr(window.winId()), quintptr(Form1->winId()));
        },
        Qt::QueuedConnection);
}

}  // namespace

void ProgramWindows::FitToScreen(QWidget& window)
{
    if (window.isFullScreen())
        return;
    if (window.isMaximized()) {
        const QScreen* screen = window.screen();
        if (screen && !platform::WindowManagerRunning() && window.geometry() != screen->availableGeometry())
            window.setGeometry(screen->availableGeometry());
        return;
    }
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens << screen->availableGeometry();
    const QRect frame = window.frameGeometry();
    const workspace_file::Placement placed{frame.x(), frame.y(), frame.width(), frame.height(), 0, {}};
    const workspace_file::Placement fitted = workspace_file::FitToScreens(placed, screens);
    if (fitted.Width != placed.Width || fitted.Height != placed.Height)
        window.resize(window.size() + QSize(fitted.Width - placed.Width, fitted.Height - placed.Height));
    if (fitted.Left != placed.Left || fitted.Top != placed.Top)
        window.move(fitted.Left, fitted.Top);
}

bool ProgramWindows::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // A window the program makes larger while shown (a wider layout, a panel that needs room) may reach past
    // the screen's edge as well.
    if ((type == QEvent::Show || type == QEvent::WindowStateChange || type == QEvent::Resize) &&
        watched->isWidgetType()) {
        auto* window = static_cast<QWidget*>(watched);
        if (Placed(*window) && window->isVisible()) {
            if (type == QEvent::Show) {
                OwnedByMainWindow(*window);
                // Mapped above everything, a window shown now would cover an open menu.
                if (QApplication::activePopupWidget())
                    QMetaObject::invokeMethod(qApp, &KeepOpenMenuOnTop, Qt::QueuedConnection);
            }
            FitToScreen(*window);
        }
    }
    return QObject::eventFilter(watched, event);
}
