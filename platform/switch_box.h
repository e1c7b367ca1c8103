#pragma once

#include "platform/replaceable.h"

#include <QString>
#include <QtGlobal>
#include <memory>
#include <optional>

namespace platform {

// The LPT switch box: four switches wired to the status lines of a parallel port.
class SwitchBox : public Replaceable<SwitchBox> {
public:
    // The port's status byte as the register holds it; nullopt when the port cannot be read.
    virtual std::optional<quint8> readStatus() = 0;
    // The first parallel port, /dev/parport0.
    static SwitchBox& real();
};

// A reader of the status register through the kernel's ppdev driver on the given device
// (/dev/parportN). The port is claimed at the first read and kept; a failed read releases it and the
// next read tries again, so a box plugged in later is found.
std::unique_ptr<SwitchBox> MakePpdevSwitchBox(const QString& device);

}  // namespace platform
