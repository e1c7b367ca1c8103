#pragma once

#include <QList>
#include <QtGlobal>

// What the desktop knows of the program's top-level windows. On X11 the server and the window manager are
// asked; elsewhere the platform places windows itself.
namespace platform {

// Whether a window manager runs, so that it, not the program, maximises windows and keeps them stacked.
// True away from X11.
bool WindowManagerRunning();

// Makes a shown window one that owner owns (WM_TRANSIENT_FOR), so that a window manager keeps it above
// owner. Nothing away from X11.
void SetOwner(quintptr window, quintptr owner);

// The given native windows ordered bottom to top as they are stacked now; away from X11, or for windows
// the server does not know, in the order given.
QList<quintptr> StackedBottomToTop(const QList<quintptr>& windows);

}  // namespace platform
