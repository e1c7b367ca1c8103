#include "platform/keyboard.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QList>
#include <QThread>

// Xlib's macros (None, Bool, Status, ...) clash with Qt's names, so it comes after every Qt header.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "platform/x11_error_trap.h"

namespace platform {

namespace {

KeySym KeysymForVirtualKey(quint8 vk)
{
    if (vk >= 'A' && vk <= 'Z')
        return XK_a + (vk - 'A');
    if (vk >= '0' && vk <= '9')
        return XK_0 + (vk - '0');
    if (vk >= 96 && vk <= 105)
        return XK_KP_0 + (vk - 96);
    if (vk >= 112 && vk <= 123)
        return XK_F1 + (vk - 112);
    switch (vk) {
    case 8: return XK_BackSpace;
    case 9: return XK_Tab;
    case 13: return XK_Return;
    case 16: return XK_Shift_L;
    case 17: return XK_Control_L;
    case 18: return XK_Alt_L;
    case 20: return XK_Caps_Lock;
    case 27: return XK_Escape;
    case 32: return XK_space;
    case 33: return XK_Prior;
    case 34: return XK_Next;
    case 35: return XK_End;
    case 36: return XK_Home;
    case 37: return XK_Left;
    case 38: return XK_Up;
    case 39: return XK_Right;
    case 40: return XK_Down;
    case 45: return XK_Insert;
    case 46: return XK_Delete;
    case 106: return XK_KP_Multiply;
    case 107: return XK_KP_Add;
    case 108: return XK_KP_Separator;
    case 109: return XK_KP_Subtract;
    case 110: return XK_KP_Decimal;
    case 111: return XK_KP_Divide;
    default: return NoSymbol;
    }
}

// The virtual-key code of a key by the symbol on its first level; 0 for keys without one.
quint8 VirtualKeyForKeysym(KeySym sym)
{
    if (sym >= XK_a && sym <= XK_z)
        return static_cast<quint8>('A' + (sym - XK_a));
    if (sym >= XK_0 && sym <= XK_9)
        return static_cast<quint8>('0' + (sym - XK_0));
    if (sym == XK_space)
        return 32;
    return 0;
}

class X11Keyboard final : public Keyboard {
public:
    // An empty name means the session's own display, used only when the program runs on X11.
    explicit X11Keyboard(QByteArray displayName, bool sessionDisplay)
        : displayName_(std::move(displayName)), sessionDisplay_(sessionDisplay)
    {
    }
    ~X11Keyboard() override
    {
        if (display_)
            XCloseDisplay(display_);
    }

    std::optional<CapsLockState> capsLock() override
    {
        Display* d = display();
        if (!d)
            return std::nullopt;
        XkbStateRec state;
        if (XkbGetState(d, XkbUseCoreKbd, &state) != Success)
            return std::nullopt;
        CapsLockState caps;
        caps.on = (state.locked_mods & LockMask) != 0;
        const KeyCode code = XKeysymToKeycode(d, XK_Caps_Lock);
        char keys[32] = {};
        XQueryKeymap(d, keys);
        caps.down = code != 0 && ((static_cast<unsigned char>(keys[code / 8]) >> (code % 8)) & 1) != 0;
        return caps;
    }

    void sendKey(quint8 virtualKey, bool down) override
    {
        Display* d = display();
        const KeySym sym = KeysymForVirtualKey(virtualKey);
        if (!d || sym == NoSymbol)
            return;
        sendKeyCode(XKeysymToKeycode(d, sym), down);
    }

    void sendKeyCode(quint32 keyCode, bool down) override
    {
        Display* d = display();
        if (!d || keyCode < 8 || keyCode > 255)
            return;
        // Asked at the first key sent: the extension's library is loaded only by a program that sends keys.
        if (!haveXTest_) {
            int event = 0, error = 0, major = 0, minor = 0;
            haveXTest_ = XTestQueryExtension(d, &event, &error, &major, &minor) == True;
        }
        if (!*haveXTest_)
            return;
        XTestFakeKeyEvent(d, keyCode, down ? True : False, CurrentTime);
        XSync(d, False);
    }

    std::optional<KeyForChar> keyForChar(QChar c) override
    {
        Display* d = display();
        const char16_t ucs = c.unicode();
        if (!d || ucs < 0x20 || (ucs >= 0x7f && ucs < 0xa0) || c.isSurrogate())
            return std::nullopt;
        // Latin-1 characters are their own keysyms; the rest have the Unicode keysyms.
        const KeySym wanted = ucs <= 0xff ? KeySym(ucs) : KeySym(0x01000000 | ucs);
        XkbDescPtr xkb = XkbGetMap(d, XkbKeyTypesMask | XkbKeySymsMask, XkbUseCoreKbd);
        if (!xkb)
            return std::nullopt;
        XkbStateRec state;
        const int group = XkbGetState(d, XkbUseCoreKbd, &state) == Success ? state.group : 0;
        std::optional<KeyForChar> found;
        // A key that types the character unshifted wins over one that needs Shift.
        for (int level = 0; level < 2 && !found; ++level) {
            for (int code = xkb->min_key_code; code <= xkb->max_key_code && !found; ++code) {
                const int groups = XkbKeyNumGroups(xkb, code);
                if (groups == 0)
                    continue;
                const int g = group < groups ? group : 0;
                if (level >= XkbKeyGroupWidth(xkb, code, g))
                    continue;
                if (XkbKeySymEntry(xkb, code, level, g) != wanted)
                    continue;
                KeyForChar key;
                key.virtualKey = VirtualKeyForKeysym(XkbKeySymEntry(xkb, code, 0, g));
                key.needsShift = level == 1;
                key.keyCode = static_cast<quint32>(code);
                found = key;
            }
        }
        XkbFreeKeyboard(xkb, 0, True);
        return found;
    }

    bool raiseWindow(const QString& title) override
    {
        Display* d = display();
        if (!d)
            return false;
        Window window = 0;
        {
            X11ErrorTrap trap(d);
            window = findWindow(d, title);
            if (!window)
                return false;
            activate(d, window);
        }
        // The window manager activates asynchronously; the keys that follow must reach the window. The
        // focus is the X server's, read on this connection: nothing of the program's needs to run meanwhile.
        QDeadlineTimer deadline(500);
        while (!deadline.hasExpired()) {
            {
                X11ErrorTrap trap(d);
                if (focusIsIn(d, window))
                    break;
            }
            QThread::msleep(5);
        }
        return true;
    }

private:
    Display* display()
    {
        if (!tried_) {
            tried_ = true;
            open();
        }
        return display_;
    }

    void open()
    {
        QByteArray name = displayName_;
        if (sessionDisplay_) {
            if (QGuiApplication::platformName() != QLatin1String("xcb"))
                return;
            name = qgetenv("DISPLAY");
        }
        if (name.isEmpty())
            return;
        int event = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion, reason = 0;
        display_ = XkbOpenDisplay(name.data(), &event, &error, &major, &minor, &reason);
    }

    static QList<Window> windowList(Display* d, Window owner, Atom property)
    {
        QList<Window> list;
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(d, owner, property, 0, 1 << 16, False, XA_WINDOW, &type, &format, &count,
                               &after, &data) == Success && data) {
            if (type == XA_WINDOW && format == 32) {
                const auto* ids = reinterpret_cast<const unsigned long*>(data);
                for (unsigned long i = 0; i < count; ++i)
                    list.append(ids[i]);
            }
            XFree(data);
        }
        return list;
    }

    static bool hasAtom(Display* d, Window owner, Atom property, Atom wanted)
    {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        bool found = false;
        if (XGetWindowProperty(d, owner, property, 0, 1 << 16, False, XA_ATOM, &type, &format, &count, &after,
                               &data) == Success && data) {
            if (type == XA_ATOM && format == 32) {
                const auto* atoms = reinterpret_cast<const unsigned long*>(data);
                for (unsigned long i = 0; i < count && !found; ++i)
                    found = atoms[i] == wanted;
            }
            XFree(data);
        }
        return found;
    }

    static std::optional<QString> titleOf(Display* d, Window w)
    {
        const Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
        const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(d, w, netName, 0, 1 << 16, False, utf8, &type, &format, &count, &after, &data)
                == Success && data) {
            std::optional<QString> title;
            if (type == utf8 && format == 8)
                title = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(count));
            XFree(data);
            if (title)
                return title;
        }
        XTextProperty text{};
        if (!XGetWMName(d, w, &text) || !text.value)
            return std::nullopt;
        std::optional<QString> title;
        if (text.encoding == XA_STRING || text.encoding == utf8) {
            const auto* bytes = reinterpret_cast<const char*>(text.value);
            const auto size = static_cast<qsizetype>(text.nitems);
            title = text.encoding == utf8 ? QString::fromUtf8(bytes, size) : QString::fromLatin1(bytes, size);
        } else {
            char** list = nullptr;
            int n = 0;
            if (Xutf8TextPropertyToTextList(d, &text, &list, &n) >= Success && list) {
                QString joined;
                for (int i = 0; i < n; ++i)
                    joined += QString::fromUtf8(list[i]);
                title = joined;
                XFreeStringList(list);
            }
        }
        XFree(text.value);
        return title;
    }

    // The managed clients first; without a window manager the top-level windows, topmost first.
    static Window findWindow(Display* d, const QString& title)
    {
        const Window root = DefaultRootWindow(d);
        QList<Window> candidates = windowList(d, root, XInternAtom(d, "_NET_CLIENT_LIST", False));
        Window rootReturn = 0, parent = 0;
        Window* children = nullptr;
        unsigned int n = 0;
        if (XQueryTree(d, root, &rootReturn, &parent, &children, &n) && children) {
            for (unsigned int i = n; i-- > 0;)
                candidates.append(children[i]);
            XFree(children);
        }
        for (const Window w : candidates) {
            if (titleOf(d, w) == title)
                return w;
        }
        return 0;
    }

    static bool minimised(Display* d, Window w)
    {
        const Atom wmState = XInternAtom(d, "WM_STATE", False);
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        bool iconic = false;
        if (XGetWindowProperty(d, w, wmState, 0, 2, False, wmState, &type, &format, &count, &after, &data)
                == Success && data) {
            iconic = format == 32 && count >= 1 && *reinterpret_cast<const unsigned long*>(data) == IconicState;
            XFree(data);
        }
        return iconic
            || hasAtom(d, w, XInternAtom(d, "_NET_WM_STATE", False), XInternAtom(d, "_NET_WM_STATE_HIDDEN", False));
    }

    static bool focusIsIn(Display* d, Window w)
    {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(d, &focus, &revert);
        const Window root = DefaultRootWindow(d);
        while (focus != 0 && focus != PointerRoot && focus != root) {
            if (focus == w)
                return true;
            Window rootReturn = 0, parent = 0;
            Window* children = nullptr;
            unsigned int n = 0;
            if (!XQueryTree(d, focus, &rootReturn, &parent, &children, &n))
                return false;
            if (children)
                XFree(children);
            focus = parent;
        }
        return false;
    }

    static void activate(Display* d, Window w)
    {
        const Window root = DefaultRootWindow(d);
        if (minimised(d, w))
            XMapRaised(d, w);  // mapping an iconic window restores it
        const Atom active = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
        if (hasAtom(d, root, XInternAtom(d, "_NET_SUPPORTED", False), active)) {
            XEvent event{};
            event.xclient.type = ClientMessage;
            event.xclient.window = w;
            event.xclient.message_type = active;
            event.xclient.format = 32;
            event.xclient.data.l[0] = 2;  // from a pager-like tool: honoured without focus-stealing checks
            event.xclient.data.l[1] = CurrentTime;
            XSendEvent(d, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
        } else {
            XRaiseWindow(d, w);
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(d, w, &attributes) && attributes.map_state == IsViewable)
                XSetInputFocus(d, w, RevertToParent, CurrentTime);
        }
    }

    QByteArray displayName_;
    bool sessionDisplay_ = false;
    bool tried_ = false;
    std::optional<bool> haveXTest_;
    Display* display_ = nullptr;
};

}  // namespace

Keyboard& Keyboard::real()
{
    // Never destroyed: closing the connection during exit could meet a server already gone.
    static X11Keyboard* service = new X11Keyboard({}, true);
    return *service;
}

std::unique_ptr<Keyboard> Keyboard::forX11Display(const QString& display)
{
    return std::make_unique<X11Keyboard>(display.toLocal8Bit(), false);
}

}  // namespace platform
