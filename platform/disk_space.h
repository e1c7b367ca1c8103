#pragma once

#include "platform/replaceable.h"

#include <QString>
#include <QtGlobal>

namespace platform {

struct DiskSpaceInfo {
    bool ok = false;
    qint64 totalBytes = 0;
    qint64 freeBytes = 0;  // available to this user
    QString label;         // the volume's label, or its mount point when it has none
    QString mountPoint;
};

// Space of the mounted volume that holds a path.
class DiskSpace : public Replaceable<DiskSpace> {
public:
    virtual DiskSpaceInfo query(const QString& path) = 0;
    static DiskSpace& real();
};

}  // namespace platform
