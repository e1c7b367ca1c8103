/*
 * Turns a string of one-byte codes into key press and release events. The byte's range picks the
 * treatment, tested from the highest range down, and only character codes go through the layout
 * lookup. A modifier flag carries over from byte to byte, so the order of the codes matters.
 */
#include "core/key_bytes.h"

namespace {

constexpr quint8 kShift = 16;
constexpr quint8 kCtrl = 17;
constexpr quint8 kAlt = 18;
constexpr quint8 kNavigationKeys[] = {36, 35, 38, 40, 37, 39, 33, 34, 45, 46};

}  // namespace

QList<KeyEvent> KeyEventsForBytes(const QByteArray& keys, const CharKeyLookup& lookup)
{
    QList<KeyEvent> events;
    bool modifierHeld = false;
    const auto press = [&events](quint8 virtualKey, quint32 keyCode) {
        events.append({virtualKey, keyCode, true});
        events.append({virtualKey, keyCode, false});
    };
    for (const char ch : keys) {
        const quint8 byte = static_cast<quint8>(ch);
        if (byte >= 250) {
            // The pairs share an index: 250 and 251 both give 0 (Shift), 254 and 255 give 2 (Alt);
            // the even byte presses, the odd one releases.
            static constexpr quint8 modifiers[] = {kShift, kCtrl, kAlt};
            const bool down = byte % 2 == 0;
            events.append({modifiers[(byte - 250) / 2], 0, down});
            // One flag for all three modifiers: any release clears it.
            modifierHeld = down;
        } else if (byte >= 240) {
            press(kNavigationKeys[byte - 240], 0);
        } else if (byte >= 228) {
            // 228 - 116 = 112, the virtual-key code of F1; 239 gives 123, F12.
            press(static_cast<quint8>(byte - 116), 0);
        } else if (byte >= 110) {
            // The byte is the character of that code point.
            const std::optional<platform::KeyForChar> key = lookup ? lookup(QChar(byte)) : std::nullopt;
            if (!key || (key->virtualKey == 0 && key->keyCode == 0))
                continue;
            const bool shiftHere = key->needsShift && !modifierHeld;
            if (shiftHere)
                events.append({kShift, 0, true});
            press(key->virtualKey, key->keyCode);
            if (shiftHere)
                events.append({kShift, 0, false});
        } else {
            press(byte, 0);
        }
    }
    return events;
}
