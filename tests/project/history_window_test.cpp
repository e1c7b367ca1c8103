/*
 * Pins down the project history window in two tests: one compares its captions, size, flags and
 * text box with fixed values, the other runs the load, add and save calls and proves that they
 * leave no trace. The second test compares the disk before and after, so its snapshots have to be
 * taken before the window is created.
 */
#include "project/history_window.h"

#include "tests/support/fixtures.h"
#include "tests/support/test_env.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTextEdit>
#include <gtest/gtest.h>

TEST(ProjectHistory, WindowLooksAsDesigned)
{
    Tf_prjHistory window;
    EXPECT_EQ(window.objectName(), "f_prjHistory");
    EXPECT_EQ(window.windowTitle(), "Zoetrix Project History Window");
    EXPECT_EQ(window.size(), QSize(646, 470));
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(window.gsCap->text(), "Zoetrix Project History Window");
    EXPECT_EQ(window.Label1->text(), "Project history");
    EXPECT_TRUE(window.re_history->isReadOnly());
    EXPECT_EQ(window.re_history->lineWrapMode(), QTextEdit::NoWrap);
    EXPECT_EQ(window.re_history->palette().color(QPalette::Base), QColor(204, 204, 204));
    EXPECT_EQ(window.findChild<QTextEdit*>("re_history"), window.re_history);
}

TEST(ProjectHistory, LoggingReadsAndWritesNothing)
{
    const QString project = testkit::MakeFolder(testkit::TestFolder() + "Film/");
    const QByteArray old = "{\\rtf1 earlier history}";
    testkit::WriteFile(project + "Film_history.rtf", old);
    // A rewrite with the very same bytes would pass the content check, so the time stamp is kept
    // as well.
    const QDateTime stamp = QFileInfo(project + "Film_history.rtf").lastModified();
    const QString empty = testkit::MakeFolder(testkit::TestFolder() + "Empty/");
    // The program folder may hold files of its own, so it is compared with this list and not with
    // an empty one.
    const QStringList homeBefore = testkit::FilesIn(testkit::ProgramHome());

    Tf_prjHistory window;
    window.show();
    window.LoadHistory();
    for (int i = 0; i < 50; ++i)
        window.AddEntry(QString("Film: grab frame - %1, hold: 1 ").arg(i));
    // An empty entry must leave the text box as empty as the fifty ordinary ones do.
    window.AddEntry("");
    window.SaveHistory();

    EXPECT_TRUE(window.re_history->toPlainText().isEmpty());
    EXPECT_TRUE(window.re_history->document()->isEmpty());
    EXPECT_EQ(testkit::FilesIn(project), QStringList{"Film_history.rtf"});
    EXPECT_EQ(testkit::ReadFile(project + "Film_history.rtf"), old);
    EXPECT_EQ(QFileInfo(project + "Film_history.rtf").lastModified(), stamp);
    EXPECT_TRUE(testkit::FilesIn(empty).isEmpty());
    EXPECT_EQ(testkit::FilesIn(testkit::ProgramHome()), homeBefore);
}
