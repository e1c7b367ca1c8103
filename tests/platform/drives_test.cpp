#include "platform/drives.h"
#include "tests/support/fixtures.h"
#include "tests/support/test_env.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

using platform::Drive;
using platform::MountedVolume;

MountedVolume Volume(const QString& root, const QString& device, const QString& type, qint64 freeBytes = 100)
{
    MountedVolume v;
    v.rootPath = root;
    v.device = device;
    v.fileSystemType = type;
    v.label = "L" + device.section('/', -1);
    v.totalBytes = 1000;
    v.freeBytes = freeBytes;
    v.valid = v.ready = true;
    v.readOnly = false;
    v.rootIsWritableFolder = true;
    return v;
}

QStringList Bases(const QList<Drive>& drives)
{
    QStringList bases;
    for (const Drive& d : drives)
        bases << d.base;
    return bases;
}

}  // namespace

TEST(Drives, HomeVolumeFirstThenRealWritableVolumesByMountPoint)
{
    QList<MountedVolume> volumes = {
        Volume("/", "overlay", "overlay"),                  // the home volume, whatever its type
        Volume("/proc", "proc", "proc"),                    // pseudo
        Volume("/run/user/1000", "tmpfs", "tmpfs"),          // memory
        Volume("/srv/data", "/dev/sdb1", "ext4"),
        Volume("/media/u/STICK", "/dev/sdc1", "vfat"),
        Volume("/mnt/share", "//nas/share", "cifs"),
        Volume("/srv/data2", "/dev/sdb1", "ext4"),          // the same device again
        Volume("/boot", "/dev/sda1", "ext4"),
        Volume("/mnt/cd", "/dev/sr0", "iso9660"),
        Volume("/mnt/locked", "/dev/sdd1", "ext4"),
        Volume("/mnt/gone", "/dev/sde1", "ext4"),
    };
    volumes[7].rootIsWritableFolder = false;  // only root may write there
    volumes[8].readOnly = true;
    volumes[9].rootIsWritableFolder = false;
    volumes[10].ready = false;

    const QList<Drive> drives = platform::SelectDrives(volumes, "/home/u");
    EXPECT_EQ(Bases(drives), (QStringList{"/home/u/", "/media/u/STICK/", "/mnt/share/", "/srv/data/"}));
    ASSERT_EQ(drives.size(), 4);
    EXPECT_EQ(drives[0].rootPath, "/");
    EXPECT_EQ(drives[1].label, "Lsdc1");
    EXPECT_EQ(drives[1].freeBytes, 100);
    EXPECT_EQ(drives[1].totalBytes, 1000);
    struct Flags {
        bool removable, network;
    };
    const Flags flags[] = {{false, false}, {true, false}, {false, true}, {false, false}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(drives[i].removable, flags[i].removable) << i;
        EXPECT_EQ(drives[i].network, flags[i].network) << i;
    }
}

TEST(Drives, HomeOnItsOwnVolumeIsBasedAtTheHomeFolder)
{
    const QList<MountedVolume> volumes = {Volume("/", "/dev/sda1", "ext4"), Volume("/home", "/dev/sda2", "ext4")};
    const QList<Drive> drives = platform::SelectDrives(volumes, "/home/u/");
    EXPECT_EQ(Bases(drives), (QStringList{"/home/u/", "/"}));
    EXPECT_EQ(drives[0].rootPath, "/home/");
}

TEST(Drives, ReadOnlyHomeVolumeIsNoDrive)
{
    QList<MountedVolume> volumes = {Volume("/", "/dev/sda1", "ext4")};
    volumes[0].readOnly = true;
    EXPECT_TRUE(platform::SelectDrives(volumes, "/home/u").isEmpty());
}

TEST(Drives, PathBelongsToTheDriveWithTheLongestBaseElseMount)
{
    QList<Drive> drives(3);
    drives[0].rootPath = "/";
    drives[0].base = "/home/u/";
    drives[1].rootPath = drives[1].base = "/media/u/STICK/";
    drives[2].rootPath = drives[2].base = "/media/u/STICK/inner/";
    struct Case {
        QString path;
        int index;
    };
    const Case cases[] = {
        {"/home/u/ZTXProjects/", 0},
        {"/home/u", 0},
        {"/media/u/STICK/ZTXProjects/a/", 1},
        {"/media/u/STICK/inner/ZTXProjects/", 2},
        {"/media/u/STICKY/ZTXProjects/", 0},  // on the root volume, not on the stick
        {"/opt/ZTXProjects/", 0},
        {"/media/u/STICK/inner/../ZTXProjects/", 1},  // the path as it resolves, not as it reads
        {"/media/u//STICK/ZTXProjects/", 1},
        {"", -1},  // no path is on no drive, not on the root volume
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::DriveIndexOfPath(drives, c.path), c.index) << c.path.toStdString();
    EXPECT_EQ(platform::DriveIndexOfPath(drives.mid(1), "/opt/x/"), -1);
}

TEST(Drives, OnDriveOfMovesThePathToTheDriveOfTheLocation)
{
    QList<Drive> drives(3);
    drives[0].rootPath = "/";
    drives[0].base = "/home/u/";
    drives[1].rootPath = drives[1].base = "/media/u/E/";
    drives[2].rootPath = drives[2].base = "/media/u/D/";
    struct Case {
        QString path, location, expected;
    };
    const Case cases[] = {
        {"/media/u/E/ZTXProjects/p/s/a0001.jpg", "/media/u/D/ZTXProjects/", "/media/u/D/ZTXProjects/p/s/a0001.jpg"},
        {"/home/u/ZTXProjects/p/a.jpg", "/media/u/D/ZTXProjects/", "/media/u/D/ZTXProjects/p/a.jpg"},
        {"/media/u/D/ZTXProjects/p/a.jpg", "/home/u/ZTXProjects/", "/home/u/ZTXProjects/p/a.jpg"},
        {"/opt/p/a.jpg", "/media/u/E/", "/media/u/E/opt/p/a.jpg"},  // by mount point on both sides
        {"/media/u/E/p/a.jpg", "/media/u/E/ZTXProjects/", "/media/u/E/p/a.jpg"},  // same drive
        {"/media/u/E/p/a.jpg", "-", "/media/u/E/p/a.jpg"},  // no location
        {"/media/u/E/p/a.jpg", "", "/media/u/E/p/a.jpg"},
        {"", "/media/u/D/ZTXProjects/", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::OnDriveOf(drives, c.path, c.location), c.expected) << c.path.toStdString();
    EXPECT_EQ(platform::OnDriveOf(drives.mid(1), "/opt/p/a.jpg", "/media/u/E/"), "/opt/p/a.jpg");
}

TEST(Drives, TestVolumesNameTheDrivesInTheirOrder)
{
    const QString a = testkit::MakeFolder(testkit::TestFolder() + "volA");
    const QString b = testkit::MakeFolder(testkit::TestFolder() + "volB");
    qputenv("ZOETRIX_TEST_VOLUMES", (b + ":" + testkit::TestFolder() + "missing:" + a).toLocal8Bit());
    const QList<Drive> drives = platform::Drives::current().list();
    qunsetenv("ZOETRIX_TEST_VOLUMES");

    ASSERT_EQ(drives.size(), 2);
    EXPECT_EQ(drives[0].base, b);
    EXPECT_EQ(drives[0].rootPath, b);
    EXPECT_EQ(drives[0].label, "volB");
    EXPECT_EQ(drives[1].base, a);
    EXPECT_GT(drives[1].totalBytes, 0);
    EXPECT_LE(drives[1].freeBytes, drives[1].totalBytes);
}

TEST(Drives, RealListStartsAtTheHomeFolder)
{
    const QList<Drive> drives = platform::Drives::current().list();
    ASSERT_FALSE(drives.isEmpty());
    EXPECT_EQ(drives[0].base, QDir::homePath() + "/");
    EXPECT_EQ(platform::DefaultProjectsLocation("ZTXProjects/"), QDir::homePath() + "/ZTXProjects/");
}
