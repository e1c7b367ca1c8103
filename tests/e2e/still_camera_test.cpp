// A simulated still camera driven as a person drives one: Grab Frame releases it, its pictures become the
// next frames, and a camera that is gone is reported.
#include "core/image_file_io.h"
#include "core/text_file.h"
#include "tests/support/fixtures.h"
#include "tests/support/program_run.h"
#include "tests/support/test_env.h"
#include "tests/support/xvfb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

std::string S(const QString& text) { return text.toStdString(); }

const QString ChooserTitle = "^Welcome to Zoetrix!$";
const QByteArray Answers = "Leave the application? => Yes\n"
                           "Set camera mode ring to manual => OK\n"
                           "No camera connected. => OK\n"
                           "You are in 'Folder Monitor' mode. => OK\n"
                           "Different Capture and Sequence picture size! => OK\n";

QString DemoFile() { return QDir::homePath() + "/ZTXProjects/Demo/Demo.kvo"; }

// The first frame's path of the project's only sequence line.
QString FirstFrame()
{
    bool in = false;
    for (const QString& line : text_file::Read(DemoFile()).lines) {
        if (line.startsWith('['))
            in = line == "[SEQUENCES]";
        else if (in && line.contains('|'))
            return line.section('|', 0, 0);
    }
    return QString();
}

TEST(StillCamera, ThreeGrabsStoreThreeCameraPicturesAndAVanishedCameraIsReported)
{
    const QString watched = testkit::MakeFolder(testkit::TestFolder() + "Camera Drop");
    const QString control = testkit::MakeFolder(testkit::TestFolder() + "control");
    qputenv("ZOETRIX_STILL_CAMERAS", "Studio=canon:testsrc2=size=640x480:rate=5");
    qputenv("ZOETRIX_STILL_CAMERA_CONTROL", control.toUtf8());
    testkit::Xvfb x;
    ASSERT_TRUE(x.running());
    {
        QProcess maker;
        QProcessEnvironment env = x.environment();
        testkit::AnswerBoxes(env, Answers);
        testkit::StartProgram(maker, env);
        testkit::MakeProjectWithKeys(x, maker, ChooserTitle, "Demo",
                                     {{"source", "f"},
                                      {"sourcemode", "2"},
                                      {"folder_cnt", "1"},
                                      {"folder_path0", watched + "|"},
                                      {"folder_mode", "c"},
                                      {"folder_original", "1"},
                                      {"origext", ".jpg"},
                                      {"folder_ignthb", "0"},
                                      {"gflwidth0", "640"},
                                      {"gflheight0", "480"}});
    }
    if (HasFatalFailure())
        return;
    QProcess program;
    QProcessEnvironment env = x.environment();
    testkit::AnswerBoxes(env, Answers);
    testkit::StartProgram(program, env);
    testkit::OpenLastProject(x, program, ChooserTitle, "^Zoetrix - Demo");
    testkit::NewSequenceThroughTheMenu(x, program);

    for (int grab = 1; grab <= 3; ++grab) {
        EXPECT_EQ(S(testkit::RemoteMenu("GrabFrame1")), "DONE");
        ASSERT_FALSE(x.waitForWindow(QString("^Mix window - .* \\(Grabbed frames: %1\\b").arg(grab), 120000).isEmpty())
            << "grab " << grab << "\n" << S(QString::fromUtf8(program.readAllStandardError()));
    }

    // The body is gone: the grab says so and stores nothing.
    testkit::WriteFile(control + "Studio.ctl", "vanish\n");
    EXPECT_EQ(S(testkit::RemoteMenu("GrabFrame1")), "DONE");
    const QString errors = testkit::ExitThroughTheSocket(program);
    qunsetenv("ZOETRIX_STILL_CAMERAS");
    qunsetenv("ZOETRIX_STILL_CAMERA_CONTROL");
    EXPECT_TRUE(errors.contains("auto-answer: No camera connected.")) << S(errors);

    const QString first = FirstFrame();
    ASSERT_FALSE(first.isEmpty());
    const QString folder = QFileInfo(first).absolutePath() + "/";
    const QStringList frames = QDir(folder).entryList({"*.jpg"}, QDir::Files, QDir::Name);
    ASSERT_EQ(frames.size(), 3) << S(frames.join(","));
    EXPECT_EQ(S(frames.first()), S(QFileInfo(first).fileName())) << "the first grab is the sequence's first frame";
    for (const QString& name : frames) {
        QImage picture;
        ASSERT_TRUE(ImageFileIO::LoadImageFile(picture, folder + name).ok()) << S(name);
        EXPECT_EQ(picture.size(), QSize(640, 480));
    }
    EXPECT_TRUE(QDir(watched).entryList({".zoetrix-*"}, QDir::Files | QDir::Hidden).isEmpty());
}

}  // namespace
