#include "platform/memory_info.h"

#include <QFile>
#include <QList>

#include <malloc.h>

namespace platform {

void KeepPictureMemory()
{
    // Up to a 4K picture in 32 bits comes from the heap; freed memory at its top is kept up to twice that.
    constexpr int largest = 32 * 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, largest);
    mallopt(M_TRIM_THRESHOLD, 2 * largest);
}

MemoryStatus ParseMeminfo(const QByteArray& text)
{
    MemoryStatus status;
    bool haveAvail = false;
    bool haveTotal = false;
    for (const QByteArray& line : text.split('\n')) {
        const int colon = line.indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray key = line.left(colon).trimmed();
        if (key != "MemAvailable" && key != "MemTotal")
            continue;
        QByteArray value = line.mid(colon + 1).trimmed();
        qint64 factor = 1;
        if (value.endsWith("kB")) {
            value.chop(2);
            factor = 1024;
        }
        bool ok = false;
        const qint64 n = value.trimmed().toLongLong(&ok);
        if (!ok || n < 0)
            continue;
        if (key == "MemAvailable") {
            status.availableBytes = n * factor;
            haveAvail = true;
        } else {
            status.totalBytes = n * factor;
            haveTotal = true;
        }
    }
    status.ok = haveAvail && haveTotal;
    if (!status.ok)
        status.availableBytes = status.totalBytes = 0;
    return status;
}

namespace {
class RealMemoryInfo final : public MemoryInfo {
public:
    MemoryStatus query() override
    {
        QFile file("/proc/meminfo");
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // /proc files report size 0, so read until the end instead of by size.
        return ParseMeminfo(file.readAll());
    }
};
}  // namespace

MemoryInfo& MemoryInfo::real()
{
    static RealMemoryInfo service;
    return service;
}

}  // namespace platform
