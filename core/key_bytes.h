#pragma once

#include "platform/keyboard.h"

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QtGlobal>
#include <functional>
#include <optional>

// One key event of a typed key string. A key is named by the layout's own code when it has one
// (a character's key), else by the program's virtual-key code.
struct KeyEvent {
    quint8 virtualKey = 0;
    quint32 keyCode = 0;
    bool down = false;
    bool operator==(const KeyEvent&) const = default;
};

// How the current keyboard layout types a character (nullopt: no key types it).
using CharKeyLookup = std::function<std::optional<platform::KeyForChar>(QChar)>;

// The key events of a key string, one byte per code: 0..109 virtual keys, 110..227 characters
// (looked up in the layout, with Shift around the key when it needs Shift and no modifier is held),
// 228..239 F1..F12, 240..249 Home, End, Up, Down, Left, Right, Page Up, Page Down, Insert, Delete,
// 250..255 Shift, Ctrl, Alt down and up. A character no key types is left out.
QList<KeyEvent> KeyEventsForBytes(const QByteArray& keys, const CharKeyLookup& lookup);
