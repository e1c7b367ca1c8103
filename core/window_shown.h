#pragma once

#include <QApplication>
#include <QWidget>

// A window that exists and is visible; windows that are not created yet count as hidden.
inline bool Shown(const QWidget* window) { return window && window->isVisible(); }

// A dropped menu stays above every window of the program: windows raised or shown while it is open go
// under it again. Nothing when no menu is open.
inline void KeepOpenMenuOnTop()
{
    if (QWidget* menu = QApplication::activePopupWidget())
        menu->raise();
}

// Brings a shown window to the front, with the stay-on-top style when asked, but not over an open menu.
// Setting the style again on a shown window would hide it, so it is set only where missing.
inline void BringToFront(QWidget* window, bool onTop)
{
    if (!Shown(window))
        return;
    if (onTop && !(window->windowFlags() & Qt::WindowStaysOnTopHint)) {
        window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        window->show();
    }
    window->raise();
    KeepOpenMenuOnTop();
}
