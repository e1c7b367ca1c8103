#pragma once

#include "platform/replaceable.h"

#include <QList>
#include <QString>
#include <QtGlobal>

namespace platform {

// A volume projects can be stored on: a mounted, ready, writable file system. The folder a drive keeps
// its projects root in is its base: the home folder on the volume that holds it, else the mount point.
struct Drive {
    QString rootPath;  // mount point, with "/"
    QString base;      // with "/"
    QString label;     // the volume's label; empty when it has none
    qint64 totalBytes = 0;
    qint64 freeBytes = 0;  // available to this user
    bool removable = false;
    bool network = false;

    bool operator==(const Drive&) const = default;
};

// One mounted volume as the system reports it.
struct MountedVolume {
    QString rootPath;
    QString device;
    QString fileSystemType;
    QString label;
    qint64 totalBytes = 0;
    qint64 freeBytes = 0;
    bool valid = false;
    bool ready = false;
    bool readOnly = true;
    bool rootIsWritableFolder = false;  // the mount point is a folder this user may write in
};

// The drives among the mounted volumes: the volume that holds the home folder first (based at the home
// folder, whatever its file system), then every other real, ready, writable volume in mount-point order.
// Pseudo and memory file systems, read-only volumes, mounts of a device already listed and mount points
// this user cannot write in are left out.
QList<Drive> SelectDrives(const QList<MountedVolume>& volumes, const QString& homeFolder);

// The drives ZOETRIX_TEST_VOLUMES names (":"-separated folders standing for volumes): each existing folder
// is a drive based and mounted at itself, labelled with its folder name, with the space of the volume that
// holds it.
QList<Drive> TestVolumeDrives(const QString& folders);

// The index of the drive that holds a path: the one with the longest base the path lies in, else the one
// with the longest mount point; -1 when none does.
int DriveIndexOfPath(const QList<Drive>& drives, const QString& path);

// The same path on the drive that holds location: the part of path after its drive's base (or mount point)
// put after the other drive's base (or mount point). A path or location on no drive stays as it is. This is
// how a file is looked for again after its disk came back under another mount.
QString OnDriveOf(const QList<Drive>& drives, const QString& path, const QString& location);

// Where projects live when no location is remembered: the home folder + the projects root.
QString DefaultProjectsLocation(const QString& projectsRoot);

class Drives : public Replaceable<Drives> {
public:
    // The drives now, or those of ZOETRIX_TEST_VOLUMES when it is set.
    virtual QList<Drive> list() = 0;
    static Drives& real();
};

}  // namespace platform
