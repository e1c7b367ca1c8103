/*
 * Asks the X server, over Qt's own connection, about window stacking, ownership and the presence
 * of a window manager. Each public function first gets the display from QtDisplay and falls back
 * to a neutral answer when there is none. Requests that name windows run under an X11ErrorTrap,
 * because another client can destroy a window at any moment and Xlib's default error handler ends
 * the program.
 */
#include "platform/desktop_windows.h"

#include <QGuiApplication>
#include <QHash>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "platform/x11_error_trap.h"

#include <algorithm>

namespace platform {

namespace {

Display* QtDisplay()
{
    if (!qGuiApp)
        return nullptr;
    // The native interface is null when Qt runs on another platform, such as Wayland.
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

// The window whose parent is the root: the window itself, or the frame a window manager put around it.
Window TopAncestor(Display* display, Window window, Window root)
{
    // Climbs one parent per round trip. The limit of 32 bounds the walk should the tree change
    // meanwhile; 0 means that no top ancestor was found.
    for (int depth = 0; depth < 32 && window != 0; ++depth) {
        Window rootOut = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, window, &rootOut, &parent, &children, &count))
            return 0;
        if (children)
            XFree(children);
        if (parent == root || parent == 0)
            return window;
        window = parent;
    }
    return 0;
}

}  // namespace

bool WindowManagerRunning()
{
    Display* display = QtDisplay();
    if (!display)
        return true;
    // A running manager names its check window on the root, and the check window names itself.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    // The atom was looked up without creating it, so None means that no client has ever used the
    // name on this server.
    if (check == None)
        return false;
    X11ErrorTrap trap(display);
    const auto checkWindowOf = [display, check](Window window) -> Window {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        Window found = 0;
        // Xlib returns format 32 data as an array of unsigned long, even where a long has 64 bits,
        // hence the cast. A missing property or one of another type leaves found at 0.
        if (XGetWindowProperty(display, window, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                               &data) == Success &&
            data && type == XA_WINDOW && format == 32 && count == 1)
            found = Window(*reinterpret_cast<unsigned long*>(data));
        if (data)
            XFree(data);
        return found;
    };
    const Window child = checkWindowOf(DefaultRootWindow(display));
    // A manager that ended leaves its property behind on the root, pointing at a window that is gone.
    return child != 0 && checkWindowOf(child) == child;
}

void SetOwner(quintptr window, quintptr owner)
{
    Display* display = QtDisplay();
    if (!display || window == 0 || owner == 0 || window == owner)
        return;
    X11ErrorTrap trap(display);
    XSetTransientForHint(display, Window(window), Window(owner));
}

QList<quintptr> StackedBottomToTop(const QList<quintptr>& windows)
{
    Display* display = QtDisplay();
    if (!display || windows.size() < 2)
        return windows;
    X11ErrorTrap trap(display);
    const Window root = DefaultRootWindow(display);
    Window rootOut = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, root, &rootOut, &parent, &children, &count))
        return windows;
    // XQueryTree lists the root's children from bottom to top, so the index serves as the stacking
    // level.
    QHash<Window, int> level;
    for (unsigned i = 0; i < count; ++i)
        level.insert(children[i], int(i));
    if (children)
        XFree(children);
    QList<std::pair<int, quintptr>> ranked;
    // The root's children may be frames, so each window is ranked by its top ancestor. One that is
    // not found gets -1 and sorts to the bottom; the stable sort keeps such windows in the given
    // order. With levels 2, -1 and 0, windows C, X, A come out as X, A, C.
    for (const quintptr window : windows)
        ranked.append({level.value(TopAncestor(display, Window(window), root), -1), window});
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<quintptr> ordered;
    for (const auto& entry : ranked)
        ordered.append(entry.second);
    return ordered;
}

}  // namespace platform
