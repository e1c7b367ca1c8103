#pragma once

#include "platform/replaceable.h"

#include <QString>
#include <QtGlobal>
#include <memory>
#include <optional>

namespace platform {

struct CapsLockState {
    bool on = false;    // the toggle
    bool down = false;  // the key is held
};

// What a character needs on the current keyboard layout.
struct KeyForChar {
    quint8 virtualKey = 0;  // 0 when the key has no virtual-key code
    bool needsShift = false;
    quint32 keyCode = 0;    // the layout's own code of the key (X11: its keycode), for sendKeyCode
};

// The keyboard of the desktop session: X11 (XKB, XTest) when the program runs on X11, nothing elsewhere.
// Keys are named by the program's virtual-key codes (13 Enter, 16 Shift, 17 Ctrl, 18 Alt, 20 Caps Lock,
// "0".."9" and "A".."Z" as their characters, 96..105 keypad digits, 112..123 F1..F12, ...).
class Keyboard : public Replaceable<Keyboard> {
public:
    // nullopt when the session's keyboard cannot be read.
    virtual std::optional<CapsLockState> capsLock() = 0;
    // Sends one key event to the window that has the keyboard focus.
    virtual void sendKey(quint8 virtualKey, bool down) = 0;
    // Sends one event of a key named by its layout code (KeyForChar::keyCode). Keyboards without
    // layout codes send nothing.
    virtual void sendKeyCode(quint32 keyCode, bool down) {}
    // Looks a character up in the current keyboard layout; nullopt when no key types it.
    virtual std::optional<KeyForChar> keyForChar(QChar c) = 0;
    // Brings the top-level window with exactly this title to the front (restoring it when minimised).
    // False when no such window exists.
    virtual bool raiseWindow(const QString& title) = 0;

    static Keyboard& real();
    // The keyboard of a named X display (such as ":5"), whatever the program's own platform is;
    // it reads and sends nothing when the display cannot be opened.
    static std::unique_ptr<Keyboard> forX11Display(const QString& display);
};

}  // namespace platform
