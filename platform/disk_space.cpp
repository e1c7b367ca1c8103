/*
 * Measures the volume behind a path through QStorageInfo, also for paths that have yet to be
 * created.
 */
#include "platform/disk_space.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace platform {

namespace {
class RealDiskSpace final : public DiskSpace {
public:
    DiskSpaceInfo query(const QString& path) override
    {
        // A path that does not exist yet is measured at its nearest existing parent.
        QString probe = QDir::cleanPath(path);
        // For "/data/new/clip" with only "/data" present, the probe goes to "/data/new" and then
        // "/data". A root is its own parent, which ends the loop.
        while (!probe.isEmpty() && !QFileInfo::exists(probe)) {
            const QString parent = QFileInfo(probe).path();
            if (parent == probe)
                break;
            probe = parent;
        }
        DiskSpaceInfo info;
        if (probe.isEmpty() || !QFileInfo::exists(probe))
            return info;
        QStorageInfo storage(probe);
        if (!storage.isValid() || !storage.isReady())
            return info;
        // Set only once the volume has answered; on the earlier returns ok stays false and the
        // sizes stay 0.
        info.ok = true;
        info.totalBytes = storage.bytesTotal();
        info.freeBytes = storage.bytesAvailable();
        info.mountPoint = storage.rootPath();
        info.label = storage.name().isEmpty() ? storage.rootPath() : storage.name();
        return info;
    }
};
}  // namespace

DiskSpace& DiskSpace::real()
{
    static RealDiskSpace service;
    return service;
}

}  // namespace platform
