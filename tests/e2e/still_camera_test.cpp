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
#include <chrono>
#include <future>
#include <gtest/gtest.h>

namespace {

std::string S(const QString& text) { return text.toStdString(); }

const QString ChooserTitle = "^Welcome to Zoetrix!$";
const QByteArray Answers = "Leave the application? => Yes\n"
                           "Set camera mode ring to manual => OK\n"
                           "No camera connected. => OK\n"
                           "You are in 'Folder Monitor' mode. => OK\n"
                           "Different Capture and Sequence picture size! => OK\n"
                           "Not all cameras connected => OK\n";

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

// The project Demo in a run of its own: the DSLR setup with one folder stream watching `watched`, whose
// picture size is known.
void MakeCameraProject(const testkit::Xvfb& x, const QString& watched)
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

void StartAndOpen(const testkit::Xvfb& x, QProcess& program)
{
    QProcessEnvironment env = x.environment();
    testkit::AnswerBoxes(env, Answers);
    testkit::StartProgram(program, env);
    testkit::OpenLastProject(x, program, ChooserTitle, "^Zoetrix - Demo");
}

// Grab Frame three times, each stored before the next.
void GrabThree(const testkit::Xvfb& x, QProcess& program)
{
    for (int grab = 1; grab <= 3; ++grab) {
        EXPECT_EQ(S(testkit::RemoteMenu("GrabFrame1")), "DONE");
        ASSERT_FALSE(x.waitForWindow(QString("^Mix window - .* \\(Grabbed frames: %1\\b").arg(grab), 120000).isEmpty())
            << "grab " << grab << "\n" << S(QString::fromUtf8(program.readAllStandardError()));
    }
}

// The sequence holds three camera pictures, the first of them its first frame.
void ExpectThreeStoredFrames()
{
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
}

// The simulated body "Studio" and the project made for it under a private X server.
class StillCamera : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("ZOETRIX_STILL_CAMERAS", "Studio=canon:testsrc2=size=640x480:rate=5");
        ASSERT_TRUE(x.running());
        MakeCameraProject(x, watched);
    }
    void TearDown() override
    {
        qunsetenv("ZOETRIX_STILL_CAMERAS");
        qunsetenv("ZOETRIX_STILL_CAMERA_CONTROL");
    }
    const QString watched = testkit::MakeFolder(testkit::TestFolder() + "Camera Drop");
    testkit::Xvfb x;
};

TEST_F(StillCamera, ThreeGrabsStoreThreeCameraPicturesAndAVanishedCameraIsReported)
{
    const QString control = testkit::MakeFolder(testkit::TestFolder() + "control");
    qputenv("ZOETRIX_STILL_CAMERA_CONTROL", control.toUtf8());
    QProcess program;
    StartAndOpen(x, program);
    testkit::NewSequenceThroughTheMenu(x, program);
    GrabThree(x, program);
    if (HasFatalFailure())
        return;

    // The body is gone: the grab says so and stores nothing.
    testkit::WriteFile(control + "Studio.ctl", "vanish\n");
    EXPECT_EQ(S(testkit::RemoteMenu("GrabFrame1")), "DONE");
    const QString errors = testkit::ExitThroughTheSocket(program);
    EXPECT_TRUE(errors.contains("auto-answer: No camera connected.")) << S(errors);

    ExpectThreeStoredFrames();
    EXPECT_TRUE(QDir(watched).entryList({".zoetrix-*"}, QDir::Files | QDir::Hidden).isEmpty());
}

// Settings OK stores the camera's binding; after File > Exit and a re-open the grabs still find it.
TEST_F(StillCamera, AfterSettingsOkAndAReopenTheCameraStillGrabs)
{
    {
        QProcess program;
        StartAndOpen(x, program);
        auto closed = std::async(std::launch::async, [] { return testkit::RemoteMenu("Settings1"); });
        const QString settings = x.waitForWindow("^Settings$");
        ASSERT_FALSE(settings.isEmpty()) << S(QString::fromUtf8(program.readAllStandardError()));
        testkit::WaitForStillLook(x, settings);
        testkit::Keys(x, settings, {"alt+o"});
        ASSERT_EQ(closed.wait_for(std::chrono::seconds(120)), std::future_status::ready) << "OK refused";
        EXPECT_EQ(S(closed.get()), "DONE");
        testkit::ExitThroughTheMenu(x, program, "^Zoetrix - Demo");
    }
    if (HasFatalFailure())
        return;
    EXPECT_EQ(text_file::Read(QDir::homePath() + "/ZTXProjects/Demo/Demo.cam").lines,
              (QStringList{"0", "-1", "-1", "-1"}));

    QProcess program;
    StartAndOpen(x, program);
    testkit::NewSequenceThroughTheMenu(x, program);
    GrabThree(x, program);
    const QString errors = testkit::ExitThroughTheSocket(program);
    EXPECT_FALSE(errors.contains("Not all cameras connected")) << S(errors);
    ExpectThreeStoredFrames();
}

}  // namespace
