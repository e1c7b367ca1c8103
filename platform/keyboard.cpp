#include "platform/keyboard.h"

namespace platform {

namespace {
// Placeholder until the X11 keyboard lands: reads nothing, sends nothing.
class NoKeyboard final : public Keyboard {
public:
    std::optional<CapsLockState> capsLock() override { return std::nullopt; }
    void sendKey(quint8, bool) override {}
    std::optional<KeyForChar> keyForChar(QChar) override { return std::nullopt; }
    bool raiseWindow(const QString&) override { return false; }
};
}  // namespace

Keyboard& Keyboard::real()
{
    static NoKeyboard service;
    return service;
}

}  // namespace platform
