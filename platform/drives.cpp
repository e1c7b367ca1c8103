/*
 * Turns the system's mounted volumes into the list of drives that can hold projects, and maps
 * paths onto those drives. RealDrives copies each QStorageInfo into a MountedVolume and leaves the
 * choice to SelectDrives, which works on plain data and so can be run without real mounts.
 * DriveIndexOfPath and OnDriveOf then work on such a list alone. Folders are compared as string
 * prefixes, which relies on their ending in "/".
 */
#include "platform/drives.h"

#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>

#include <algorithm>

namespace platform {

namespace {

bool IsPseudoFileSystem(const QString& type)
{
    static const QSet<QString> pseudo = {
        "proc",     "sysfs",     "tmpfs",     "devtmpfs", "devpts",      "ramfs",      "cgroup",
        "cgroup2",  "securityfs", "debugfs",  "tracefs",  "pstore",      "bpf",        "mqueue",
        "hugetlbfs", "configfs", "fusectl",   "efivarfs", "autofs",      "binfmt_misc", "nsfs",
        "rpc_pipefs", "selinuxfs", "squashfs", "overlay", "fuse.gvfsd-fuse", "fuse.portal",
    };
    return pseudo.contains(type);
}

bool IsNetworkFileSystem(const QString& type)
{
    static const QSet<QString> network = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "fuse.sshfs", "ceph",
                                          "glusterfs", "afs", "9p"};
    return network.contains(type);
}

// Desktop mounts of plugged-in media.
bool IsRemovableMount(const QString& root)
{
    return root.startsWith(u"/media/") || root.startsWith(u"/run/media/");
}

// folder must end in "/": then "/data/" does not hold "/database/x". The slash added to path lets
// a folder hold itself, with or without its own trailing slash.
bool Holds(const QString& folder, const QString& path)
{
    return WithSlash(path).startsWith(folder);
}

Drive DriveOf(const MountedVolume& v, const QString& base)
{
    Drive d;
    d.rootPath = WithSlash(v.rootPath);
    d.base = base;
    d.label = v.label;
    d.totalBytes = v.totalBytes;
    d.freeBytes = v.freeBytes;
    d.removable = IsRemovableMount(d.rootPath);
    d.network = IsNetworkFileSystem(v.fileSystemType);
    return d;
}

MountedVolume VolumeOf(const QStorageInfo& s)
{
    MountedVolume v;
    v.rootPath = s.rootPath();
    v.device = QString::fromLocal8Bit(s.device());
    v.fileSystemType = QString::fromLocal8Bit(s.fileSystemType());
    v.label = s.name();
    v.valid = s.isValid();
    v.ready = s.isReady();
    v.readOnly = s.isReadOnly();
    // Sizes are asked only of a volume that is valid and ready; otherwise they stay 0.
    if (v.valid && v.ready) {
        v.totalBytes = s.bytesTotal();
        v.freeBytes = s.bytesAvailable();
    }
    const QFileInfo root(v.rootPath);
    v.rootIsWritableFolder = root.isDir() && root.isWritable();
    return v;
}

class RealDrives final : public Drives {
public:
    QList<Drive> list() override
    {
        // Read on each call, so a change of the variable takes effect at the next listing.
        if (qEnvironmentVariableIsSet("ZOETRIX_TEST_VOLUMES"))
            return TestVolumeDrives(qEnvironmentVariable("ZOETRIX_TEST_VOLUMES"));
        QList<MountedVolume> volumes;
        for (const QStorageInfo& s : QStorageInfo::mountedVolumes())
            volumes.append(VolumeOf(s));
        return SelectDrives(volumes, QDir::homePath());
    }
};

}  // namespace

QList<Drive> SelectDrives(const QList<MountedVolume>& volumes, const QString& homeFolder)
{
    const QString home = WithSlash(homeFolder);
    auto usable = [](const MountedVolume& v) { return v.valid && v.ready && !v.readOnly; };

    QList<Drive> drives;
    QSet<QString> devices;
    QString homeRoot;
    const MountedVolume* homeVolume = nullptr;
    for (const MountedVolume& v : volumes) {
        const QString root = WithSlash(v.rootPath);
        // The longest mount point wins, as mounts nest: for "/home/ann/" both "/" and "/home/"
        // match, and "/home/" is taken. homeVolume points into volumes, which must not change
        // while it is in use.
        if (usable(v) && Holds(root, home) && root.size() > homeRoot.size()) {
            homeRoot = root;
            homeVolume = &v;
        }
    }
    // The home volume skips the tests for pseudo file systems and a writable mount point, since
    // projects go into the home folder and not into the root of the volume. Its device is noted so
    // that a second mount of it is dropped below.
    if (homeVolume) {
        drives.append(DriveOf(*homeVolume, home));
        if (!homeVolume->device.isEmpty())
            devices.insert(homeVolume->device);
    }

    QList<const MountedVolume*> others;
    for (const MountedVolume& v : volumes)
        if (&v != homeVolume && usable(v) && v.rootIsWritableFolder && !IsPseudoFileSystem(v.fileSystemType))
            others.append(&v);
    // Sorted before duplicates are dropped, so of several mounts of one device the first by path
    // is kept.
    std::stable_sort(others.begin(), others.end(), [](const MountedVolume* a, const MountedVolume* b) {
        return WithSlash(a->rootPath) < WithSlash(b->rootPath);
    });
    for (const MountedVolume* v : others) {
        // Volumes that report no device cannot be compared, so they are never treated as
        // duplicates.
        if (!v->device.isEmpty() && devices.contains(v->device))
            continue;
        if (!v->device.isEmpty())
            devices.insert(v->device);
        drives.append(DriveOf(*v, WithSlash(v->rootPath)));
    }
    return drives;
}

QList<Drive> TestVolumeDrives(const QString& folders)
{
    QList<Drive> drives;
    for (const QString& folder : folders.split(u':', Qt::SkipEmptyParts)) {
        const QFileInfo info(QDir::cleanPath(folder));
        if (!info.isDir())
            continue;
        const QStorageInfo s(info.absoluteFilePath());
        Drive d;
        d.rootPath = d.base = WithSlash(info.absoluteFilePath());
        d.label = info.fileName();
        if (s.isValid() && s.isReady()) {
            d.totalBytes = s.bytesTotal();
            d.freeBytes = s.bytesAvailable();
        }
        drives.append(d);
    }
    return drives;
}

int DriveIndexOfPath(const QList<Drive>& drives, const QString& path)
{
    // Takes a pointer to member so that the same search serves both base and rootPath. At equal
    // length the earlier drive stays.
    auto longest = [&](QString Drive::*folder) {
        int best = -1;
        for (int i = 0; i < drives.size(); ++i) {
            const QString& f = drives[i].*folder;
            if (!f.isEmpty() && Holds(f, path) && (best < 0 || f.size() > (drives[best].*folder).size()))
                best = i;
        }
        return best;
    };
    // A path in the home folder matches that drive's base. One elsewhere on the same volume, such
    // as "/home/bob/x" beside the base "/home/ann/", is found only through a mount point, unless
    // another drive's base holds it.
    const int byBase = longest(&Drive::base);
    return byBase >= 0 ? byBase : longest(&Drive::rootPath);
}

QString OnDriveOf(const QList<Drive>& drives, const QString& path, const QString& location)
{
    const int from = DriveIndexOfPath(drives, path);
    const int to = DriveIndexOfPath(drives, location);
    if (from < 0 || to < 0 || from == to)
        return path;
    const Drive& source = drives[from];
    // Base maps to base and mount point to mount point. With bases "/home/ann/" and
    // "/media/disk/", "/home/ann/P/a" becomes "/media/disk/P/a". The source folder's size includes
    // its "/", and the target brings its own, so the join needs none.
    const bool byBase = !source.base.isEmpty() && Holds(source.base, path);
    const QString& sourceFolder = byBase ? source.base : source.rootPath;
    const QString& targetFolder = byBase ? drives[to].base : drives[to].rootPath;
    return targetFolder + path.mid(sourceFolder.size());
}

QString DefaultProjectsLocation(const QString& projectsRoot)
{
    return WithSlash(QDir::homePath()) + projectsRoot;
}

Drives& Drives::real()
{
    static RealDrives service;
    return service;
}

}  // namespace platform
