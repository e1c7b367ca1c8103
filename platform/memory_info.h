#pragma once

#include "platform/replaceable.h"

#include <QByteArray>
#include <QtGlobal>

namespace platform {

struct MemoryStatus {
    bool ok = false;
    qint64 availableBytes = 0;
    qint64 totalBytes = 0;
};

// Reads MemAvailable and MemTotal (kB) from the text of /proc/meminfo.
MemoryStatus ParseMeminfo(const QByteArray& text);

// Picture-sized blocks freed by one frame are kept for the next instead of going back to the system: each
// new mapping costs page faults on every frame of a live stream.
void KeepPictureMemory();

class MemoryInfo : public Replaceable<MemoryInfo> {
public:
    virtual MemoryStatus query() = 0;
    static MemoryInfo& real();
};

}  // namespace platform
