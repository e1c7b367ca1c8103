/*
 * Runs the frame edits of Tf_SeqEdit on a real folder of three red pictures and compares the
 * returned payload, the frame list, the files on disk and the texts of the progress window. The
 * fixture builds the pictures, the list and the naming data so that they agree, and hands the same
 * progress window to the editor and to the global pointer. Payload and list are passed in and
 * changed by the calls, so a test can chain edits, each one starting from the list the last one
 * left.
 */
#include "project/frame_files_window.h"

#include "app/forms.h"
#include "core/flat_progress_bar.h"
#include "core/image_file_io.h"
#include "model/open_project.h"
#include "model/program_state.h"
#include "project/progress_window.h"
#include "tests/support/fixtures.h"
#include "tests/support/test_env.h"

#include <QLabel>
#include <gtest/gtest.h>
#include <memory>

namespace {

class SeqEditWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        progress = std::make_unique<Tf_openPrj>();
        // The global is a plain pointer to a window the fixture owns, so it is valid only until
        // the fixture is destroyed.
        f_openPrj = progress.get();
        window.SetWindows({.openPrj = progress.get()});
        model::project().SetSequenceName("Walk");
        folder = testkit::MakeFolder(testkit::TestFolder() + "Walk/");
        for (int i = 1; i <= 3; ++i) {
            // Gives w001.png to w003.png; prefix, three digits and extension must match the values
            // put into sequence below, or the inserts would look for other names.
            const QString name = QString("w%1.png").arg(i, 3, 10, QChar('0'));
            testkit::WritePicture(folder + name, testkit::SolidImage(8, 6, Qt::red));
            list << name;
        }
        sequence.name = "Walk";
        sequence.file.Prefix = "w";
        sequence.file.DigitCount = 3;
        sequence.file.Extension = ".png";
        sequence.file.Folder = folder;
    }
    void TearDown() override
    {
        // Cleared before the members are destroyed, which happens after TearDown; otherwise the
        // global would point to a deleted window.
        f_openPrj = nullptr;
        ResetProgramState();
    }

    QImage Loaded(const QString& name)
    {
        QImage image;
        EXPECT_TRUE(ImageFileIO::LoadImageFile(image, folder + name).ok()) << name.toStdString();
        return image;
    }

    std::unique_ptr<Tf_openPrj> progress;
    // Declared after progress, so it is destroyed first and does not outlive the window it was
    // given.
    Tf_SeqEdit window;
    QString folder;
    QStringList list;
    TSequence sequence;
    // Starts non-empty so that a refused edit has to clear it; an untouched payload would fail the
    // isEmpty checks.
    QString payload = "stale";
};

}  // namespace

TEST_F(SeqEditWindow, DeleteReportsThroughTheProgressWindowAndClosesIt)
{
    window.DeleteFrames(1, folder, payload, 2, list);
    // The stamp between the two checked ends comes from the clock, so only the start and the names
    // are compared. Position 1 with two frames means w003.png, then w002.png.
    EXPECT_TRUE(payload.startsWith("2|" + folder + "delete/|")) << payload.toStdString();
    EXPECT_TRUE(payload.endsWith("|w003.png|w002.png|"));
    EXPECT_EQ(list, QStringList{"w001.png"});
    EXPECT_EQ(progress->l_barinfo->text(), "Deleting frame.");
    EXPECT_EQ(progress->l_info->text(), "Deleting ...");
    EXPECT_FALSE(progress->isVisible());

    // Nothing at that position: empty payload, and the window closed all the same.
    window.DeleteFrames(5, folder, payload, 1, list);
    EXPECT_TRUE(payload.isEmpty());
    EXPECT_FALSE(progress->isVisible());
}

TEST_F(SeqEditWindow, ReplaceWritesThePictureByTheFrameExtension)
{
    window.ReplaceFrame(testkit::SolidImage(8, 6, Qt::blue), 0, payload, list, folder);
    ASSERT_FALSE(payload.isEmpty());
    EXPECT_TRUE(payload.endsWith("|" + folder + "w001.png"));
    EXPECT_EQ(Loaded("w001.png").pixelColor(3, 3), QColor(Qt::blue));
    // The payload holds the kept copy's path, then the written path; the part before the first bar
    // leads to the old red picture.
    const QString kept = payload.section('|', 0, 0);
    QImage old;
    ASSERT_TRUE(ImageFileIO::LoadImageFile(old, kept).ok());
    EXPECT_EQ(old.pixelColor(3, 3), QColor(Qt::red));
}

TEST_F(SeqEditWindow, InsertAndDuplicateLeaveTheProgressWindowToTheCaller)
{
    window.InsertFrames(testkit::SolidImage(8, 6, Qt::green), 1, payload, 1, list, sequence);
    EXPECT_EQ(payload, "1|1|");
    EXPECT_EQ(list, (QStringList{"w001.png", "w002.png", "w003.png", "w004.png"}));
    EXPECT_EQ(Loaded("w002.png").pixelColor(3, 3), QColor(Qt::green));
    EXPECT_EQ(Loaded("w003.png").pixelColor(3, 3), QColor(Qt::red));
    EXPECT_EQ(progress->l_barinfo->text(), "Inserting frame.");
    EXPECT_EQ(progress->l_info->text(), "Inserting ...");
    EXPECT_TRUE(progress->isVisible());
    // The insert leaves the window open for its caller, so the test closes it before the next
    // edit.
    progress->close();

    window.DuplicateFrames(1, sequence, payload, 2, list);
    EXPECT_EQ(payload, "2|1|");
    EXPECT_EQ(list.size(), 6);
    // The green picture stood at position 1. Its two copies and the original, pushed up to
    // w004.png, make three green files.
    for (int i = 2; i <= 4; ++i)
        EXPECT_EQ(Loaded(QString("w%1.png").arg(i, 3, 10, QChar('0'))).pixelColor(3, 3), QColor(Qt::green)) << i;
    EXPECT_EQ(progress->l_barinfo->text(), "Dublicating frame.");
    EXPECT_EQ(progress->l_info->text(), "Duplicating ...");
    EXPECT_EQ(progress->pb_open->Max(), 1);
}

TEST_F(SeqEditWindow, InsertInTheWayOfAnUnlistedFileDoesNothing)
{
    // Inserting two frames at position 0 would move w003.png to w005.png, a name this unlisted
    // file already holds.
    testkit::WritePicture(folder + "w005.png", testkit::SolidImage(8, 6, Qt::black));
    const QStringList before = list;
    window.InsertFrames(testkit::SolidImage(8, 6, Qt::green), 0, payload, 2, list, sequence);
    EXPECT_TRUE(payload.isEmpty());
    EXPECT_EQ(list, before);
    EXPECT_EQ(testkit::FilesIn(folder), (QStringList{"w001.png", "w002.png", "w003.png", "w005.png"}));
}
