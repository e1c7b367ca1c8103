#include "platform/file_ops.h"
#include "tests/support/fixtures.h"
#include "tests/support/test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using platform::FileOps;
namespace detail = platform::file_ops_detail;

namespace {

QByteArray Pattern(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 251) & 0xFF);
    return bytes;
}

}  // namespace

TEST(FileOps, MoveNeverReplacesAnExistingTarget)
{
    const QString dir = testkit::TestFolder();
    testkit::WriteFile(dir + "a.jpg", "new");
    testkit::WriteFile(dir + "b.jpg", "old");
    const auto result = FileOps::current().moveNoReplace(dir + "a.jpg", dir + "b.jpg");
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.contains("b.jpg")) << result.error.toStdString();
    EXPECT_EQ(testkit::ReadFile(dir + "a.jpg"), "new");
    EXPECT_EQ(testkit::ReadFile(dir + "b.jpg"), "old");
}

TEST(FileOps, MovesFilesAndFolders)
{
    const QString dir = testkit::TestFolder();
    testkit::WriteFile(dir + "a.jpg", "frame");
    EXPECT_FALSE(FileOps::current().moveNoReplace(dir + "a.jpg", dir + "delete/a.jpg").ok);  // no folder yet
    QDir().mkpath(dir + "delete");
    ASSERT_TRUE(FileOps::current().moveNoReplace(dir + "a.jpg", dir + "delete/a.jpg").ok);
    EXPECT_FALSE(QFile::exists(dir + "a.jpg"));
    EXPECT_EQ(testkit::ReadFile(dir + "delete/a.jpg"), "frame");

    testkit::MakeFolder(dir + "walk_seq", {"w0001.jpg"});
    ASSERT_TRUE(FileOps::current().moveNoReplace(dir + "walk_seq", dir + "run_seq").ok);
    EXPECT_TRUE(QFile::exists(dir + "run_seq/w0001.jpg"));
    testkit::MakeFolder(dir + "walk_seq");
    EXPECT_FALSE(FileOps::current().moveNoReplace(dir + "walk_seq", dir + "run_seq").ok);  // folder exists
    EXPECT_FALSE(FileOps::current().moveNoReplace(dir + "missing", dir + "x").ok);
}

// The fallbacks on their own, as a file system without renameat2 or across file systems would use them.
TEST(FileOps, LinkAndCopyFallbacksAlsoRefuseAnExistingTarget)
{
    const QString dir = testkit::TestFolder();
    testkit::WriteFile(dir + "a", "A");
    testkit::WriteFile(dir + "b", "B");
    const auto linked = detail::LinkThenUnlink(dir + "a", dir + "b");
    EXPECT_EQ(linked.step, detail::MoveStep::Failed);
    EXPECT_FALSE(linked.error.isEmpty());
    EXPECT_FALSE(detail::CopyThenDelete(dir + "a", dir + "b").ok);
    EXPECT_EQ(testkit::ReadFile(dir + "a"), "A");
    EXPECT_EQ(testkit::ReadFile(dir + "b"), "B");

    EXPECT_EQ(detail::LinkThenUnlink(dir + "a", dir + "c").step, detail::MoveStep::Done);
    EXPECT_EQ(testkit::ReadFile(dir + "c"), "A");
    EXPECT_FALSE(QFile::exists(dir + "a"));

    ASSERT_TRUE(detail::CopyThenDelete(dir + "c", dir + "d").ok);
    EXPECT_EQ(testkit::ReadFile(dir + "d"), "A");
    EXPECT_FALSE(QFile::exists(dir + "c"));

    EXPECT_EQ(detail::RenameNoReplace(dir + "d", dir + "b").step, detail::MoveStep::Failed);
    EXPECT_EQ(detail::RenameNoReplace(dir + "d", dir + "e").step, detail::MoveStep::Done);
}

TEST(FileOps, CopyKeepsBytesModeAndTimeAndRefusesAnExistingTarget)
{
    const QString dir = testkit::TestFolder();
    const QByteArray bytes = Pattern(3 * 1024 * 1024 + 17);  // more than one copy buffer
    testkit::WriteFile(dir + "src.tif", bytes);
    ASSERT_EQ(::chmod(QFile::encodeName(dir + "src.tif").constData(), 0640), 0);
    const QDateTime stamp(QDate(2020, 2, 29), QTime(12, 0, 0));
    {
        QFile f(dir + "src.tif");
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(stamp, QFileDevice::FileModificationTime));
    }

    ASSERT_TRUE(FileOps::current().copyNoReplace(dir + "src.tif", dir + "dst.tif").ok);
    EXPECT_EQ(testkit::ReadFile(dir + "dst.tif"), bytes);
    EXPECT_EQ(QFileInfo(dir + "dst.tif").lastModified(), stamp);
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(dir + "dst.tif").constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_TRUE(QFile::exists(dir + "src.tif"));

    testkit::WriteFile(dir + "other.tif", "keep");
    EXPECT_FALSE(FileOps::current().copyNoReplace(dir + "src.tif", dir + "other.tif").ok);
    EXPECT_EQ(testkit::ReadFile(dir + "other.tif"), "keep");

    EXPECT_FALSE(FileOps::current().copyNoReplace(dir + "missing", dir + "x").ok);
    EXPECT_FALSE(QFile::exists(dir + "x"));
    EXPECT_FALSE(FileOps::current().copyNoReplace(dir, dir + "folder-copy").ok);  // folders are not copied
    EXPECT_FALSE(QFile::exists(dir + "folder-copy"));
}

TEST(FileOps, MovesAFileAcrossFileSystems)
{
    // Memory-backed /dev/shm is another file system than the test folder on most machines.
    QTemporaryDir other(QStringLiteral("/dev/shm/zoetrix-fileops-XXXXXX"));
    if (!other.isValid())
        GTEST_SKIP() << "no /dev/shm";
    struct stat a, b;
    ASSERT_EQ(::stat(QFile::encodeName(testkit::TestFolder()).constData(), &a), 0);
    ASSERT_EQ(::stat(QFile::encodeName(other.path()).constData(), &b), 0);
    if (a.st_dev == b.st_dev)
        GTEST_SKIP() << "/dev/shm is on the same file system";

    const QString src = testkit::TestFolder() + "shot.jpg";
    const QString dst = other.path() + "/shot.jpg";
    testkit::WriteFile(src, Pattern(5000));
    EXPECT_EQ(detail::RenameNoReplace(src, dst).step, detail::MoveStep::CrossDevice);
    ASSERT_TRUE(FileOps::current().moveNoReplace(src, dst).ok);
    EXPECT_FALSE(QFile::exists(src));
    EXPECT_EQ(testkit::ReadFile(dst), Pattern(5000));

    testkit::WriteFile(src, "again");
    EXPECT_FALSE(FileOps::current().moveNoReplace(src, dst).ok);
    EXPECT_EQ(testkit::ReadFile(src), "again");
    EXPECT_EQ(testkit::ReadFile(dst), Pattern(5000));

    testkit::MakeFolder(testkit::TestFolder() + "seq", {"a.jpg"});
    EXPECT_FALSE(FileOps::current().moveNoReplace(testkit::TestFolder() + "seq", other.path() + "/seq").ok);
    EXPECT_TRUE(QFile::exists(testkit::TestFolder() + "seq/a.jpg"));
}
