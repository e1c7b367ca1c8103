// Frame edits seen from outside: in the built program under a private X server, three frames grabbed
// from a test device, the last frame taken off the timeline and brought back by its undo, and a picture
// put on the X clipboard by another program pasted as a new frame, every command sent as the remote
// sends it.
#include "core/image_file_io.h"
#include "core/text_file.h"
#include "tests/support/fixtures.h"
#include "tests/support/program_run.h"
#include "tests/support/test_env.h"
#include "tests/support/xvfb.h"

#include <QDeadlineTimer>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace {

std::string S(const QString& text) { return text.toStdString(); }

TEST(FrameEditsProgram, DeleteLastFrameIsUndoneAndAClipboardPictureIsAppended)
{
    const QString chooser = "^Welcome to Zoetrix!$", main = "^Zoetrix - Walk";
    testkit::Xvfb x;
    ASSERT_TRUE(x.running());
    qputenv("ZOETRIX_VIDEO_DEVICES", "Test Card=testsrc2=size=64x48:rate=25");
    QProcessEnvironment env = x.environment();
    testkit::AnswerBoxes(env, "Leave the application? => Yes\nPlease wait for grabbing finish. => OK\n"
                              "Cannot paste. Wrong clipboard format. => OK\n");
    {
        QProcess program;
        testkit::StartProgram(program, env);
        testkit::CreateProjectThroughTheChooser(x, program, chooser, "Walk");
        testkit::ExitThroughTheMenu(x, program, main);
    }
    if (HasFatalFailure())
        return;
    const QString projectFolder = QDir::homePath() + "/ZTXProjects/Walk/";
    ASSERT_TRUE(testkit::SetProjectKeys(projectFolder + "Walk.kvo", {{"source", "v"},
                                                                     {"sourcemode", "1"},
                                                                     {"refdevs_cnt", "1"},
                                                                     {"refdev0", "Test Card"}}));
    QProcess program;
    testkit::StartProgram(program, env);
    testkit::OpenLastProject(x, program, chooser, main);
    testkit::NewSequenceThroughTheMenu(x, program);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(S(testkit::RemoteMenu("GrabFrame1")), "DONE");

    QDirIterator found(projectFolder, {"*_history.xsq"}, QDir::Files, QDirIterator::Subdirectories);
    ASSERT_TRUE(found.hasNext()) << "no history list";
    const QFileInfo historyList(found.next());
    const QString xsq = historyList.path() + "/" + historyList.fileName().chopped(int(QString("_history.xsq").size())) + ".xsq";
    const auto rows = [&] { return text_file::Read(xsq).lines; };
    // The frame files the rows name (a row's selection may differ after an undo).
    const auto files = [](const QStringList& lines) {
        QStringList names;
        for (const QString& line : lines)
            names << line.section(',', 3, 3);
        return names;
    };
    const QStringList grabbed = rows();
    ASSERT_EQ(grabbed.size(), 3) << S(grabbed.join(" / "));
    const QString third = grabbed[2].section(',', 3, 3);
    QDirIterator frame(projectFolder, {third}, QDir::Files, QDirIterator::Subdirectories);
    ASSERT_TRUE(frame.hasNext());
    const QString framesFolder = QFileInfo(frame.next()).path() + "/";

    ASSERT_EQ(S(testkit::RemoteMenu("DeleteLastFrame1")), "DONE");
    EXPECT_EQ(rows(), grabbed.mid(0, 2));
    EXPECT_TRUE(QFileInfo::exists(framesFolder + third)) << "the frame file stays";
    ASSERT_EQ(S(testkit::RemoteMenu("Undo2")), "DONE");
    EXPECT_EQ(files(rows()), files(grabbed)) << S(rows().join(" / "));

    // Another program owns the clipboard with a picture of the capture size.
    QImage red(64, 48, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString png = testkit::TestFolder() + "red.png";
    ASSERT_TRUE(red.save(png));
    int exitCode = -1;
    x.run("xclip", {"-selection", "clipboard", "-t", "image/png", "-i", png}, &exitCode);
    ASSERT_EQ(exitCode, 0);
    // xclip's parent exits before its child owns the selection: paste once the picture is offered.
    QDeadlineTimer offered(120000);
    while (!x.run("xclip", {"-selection", "clipboard", "-t", "TARGETS", "-o"}).contains("image/png") &&
           !offered.hasExpired())
        QThread::msleep(50);
    ASSERT_EQ(S(testkit::RemoteMenu("Pasteinsert1")), "DONE");
    const QStringList pasted = rows();
    ASSERT_EQ(pasted.size(), 4) << S(pasted.join(" / "));
    EXPECT_EQ(files(pasted.mid(0, 3)), files(grabbed));
    QImage stored;
    ASSERT_TRUE(ImageFileIO::LoadImageFile(stored, framesFolder + pasted[3].section(',', 3, 3)).ok());
    ASSERT_EQ(stored.size(), QSize(64, 48));
    const QRgb middle = stored.pixel(32, 24);
    EXPECT_GT(qRed(middle), 200);
    EXPECT_LT(qGreen(middle), 60);
    testkit::ExitThroughTheMenu(x, program, main);
}

}  // namespace
