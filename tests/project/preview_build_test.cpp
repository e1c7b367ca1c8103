/*
 * Exercises two steps of preview building on real files in a temporary folder: finding the first
 * still that lacks its preview, and running a build over a list of stills. Each build test writes
 * its stills, some of them not pictures at all, and judges the result by the returned Outcome and
 * by what is in the preview folder. The callback's return value decides whether a build goes on.
 */
#include "project/preview_build.h"

#include "core/image_file_io.h"
#include "tests/support/fixtures.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace preview_build;

// Both paths end in a slash because file names are appended to them directly. QTemporaryDir
// deletes the whole tree when the fixture is destroyed.
class PreviewBuild : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        still = dir.path() + "/@Still_01/";
        preview = dir.path() + "/X-Files/prev_01/";
        QDir().mkpath(still);
        QDir().mkpath(preview);
    }
    void Still(const QString& name, QSize size)
    {
        ASSERT_TRUE(ImageFileIO::SaveImageFile(testkit::PatternImage(size.width(), size.height()), still + name).ok());
    }

    QTemporaryDir dir;
    QString still, preview;
};

TEST_F(PreviewBuild, FindsTheFirstStillWithoutItsPreview)
{
    testkit::MakeFolder(still, {"a_00001.tif", "a_00002.tif", "a_00003.tif"});
    testkit::WriteFile(preview + "a_00001.jpg", "x");
    const QStringList listed{"a_00001.tif", "a_00002.tif", "a_00003.tif"};
    // The result is an index into the list. a_00001.tif has a_00001.jpg as its preview, so the
    // first gap is a_00002.tif at index 1; -1 means there is none.
    EXPECT_EQ(FirstMissingPreview(listed, still, preview, ".tif"), 1);
    // Listed files without a still of the sequence's extension are passed over.
    EXPECT_EQ(FirstMissingPreview(listed, still, preview, ".bmp"), -1);
    for (const char* name : {"a_00002.jpg", "a_00003.jpg"})
        testkit::WriteFile(preview + name, "x");
    EXPECT_EQ(FirstMissingPreview(listed, still, preview, ".tif"), -1);
    // An empty preview, as a build cut short leaves it, counts as missing.
    testkit::WriteFile(preview + "a_00003.jpg", "");
    EXPECT_EQ(FirstMissingPreview(listed, still, preview, ".tif"), 2);
}

TEST_F(PreviewBuild, WritesEveryPreviewAtTheProxySizeOfTheFirstPicture)
{
    QStringList files;
    for (int i = 1; i <= 6; ++i) {
        files << QString("s_%1.jpg").arg(i, 5, 10, QChar('0'));
        Still(files.last(), {300, 200});
    }
    int ticks = 0;
    // The counter is raised before the comparison, so this callback returns true at every call and
    // the build runs to its end.
    const Outcome outcome = Build(Jobs(files, still, preview), 120, 80, [&](int) { return ++ticks > 0; });
    EXPECT_FALSE(outcome.failed);
    EXPECT_FALSE(outcome.stopped);
    EXPECT_EQ(outcome.done, 6);
    // The width is brought from 300 to 120 and the height follows in proportion: 200 * 120 / 300 =
    // 80.
    EXPECT_EQ(outcome.size, QSize(120, 80));
    for (const QString& file : files) {
        QImage written;
        ASSERT_TRUE(ImageFileIO::LoadImageFile(written, preview + file).ok()) << file.toStdString();
        EXPECT_EQ(written.size(), QSize(120, 80));
    }
}

TEST_F(PreviewBuild, AnUnreadablePictureFailsAndDeletesNothing)
{
    // The first still is readable, so the build gets its preview size from it and fails only at
    // the second.
    Still("s_00001.bmp", {64, 48});
    testkit::WriteFile(still + "s_00002.jpg", "not a picture");
    const Outcome outcome =
        Build(Jobs({"s_00001.bmp", "s_00002.jpg"}, still, preview), 1280, 80, [](int) { return true; });
    EXPECT_TRUE(outcome.failed);
    EXPECT_TRUE(QFileInfo::exists(still + "s_00002.jpg"));
    EXPECT_FALSE(QFileInfo::exists(preview + "s_00002.jpg"));
}

TEST_F(PreviewBuild, AFirstPictureWithoutASizeBuildsNothing)
{
    testkit::WriteFile(still + "s_00001.jpg", "broken");
    const Outcome outcome = Build(Jobs({"s_00001.jpg"}, still, preview), 1280, 80, {});
    EXPECT_TRUE(outcome.failed);
    // Without a size from the first picture no job is run, so the preview folder stays empty.
    EXPECT_EQ(outcome.done, 0);
    EXPECT_TRUE(testkit::FilesIn(preview).isEmpty());
}

TEST_F(PreviewBuild, StoppingEndsTheBuildAfterTheStartedJobs)
{
    QStringList files;
    for (int i = 1; i <= 40; ++i) {
        files << QString("s_%1.jpg").arg(i, 5, 10, QChar('0'));
        Still(files.last(), {200, 100});
    }
    const Outcome outcome = Build(Jobs(files, still, preview), 100, 80, [](int) { return false; });
    EXPECT_TRUE(outcome.stopped);
    EXPECT_FALSE(outcome.failed);
    // Jobs already started may still finish after the stop, so the exact number is open; it must
    // match the files written and stay below the 40 requested.
    EXPECT_EQ(testkit::FilesIn(preview).size(), outcome.done);
    EXPECT_LT(outcome.done, 40);
}

}  // namespace
