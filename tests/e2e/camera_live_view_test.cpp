// A simulated camera's live view watched as a person watches it: the moving picture is in the mix window,
// the zoom command shows another part of it, a grab pauses it and lets it run again, and a test shot is kept
// beside the project's frames; a Nikon body does the same through its own window.
#include "capture/test_shots.h"
#include "core/image_file_io.h"
#include "core/text_file.h"
#include "tests/support/fixtures.h"
#include "tests/support/program_run.h"
#include "tests/support/test_env.h"
#include "tests/support/xvfb.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

std::string S(const QString& text) { return text.toStdString(); }

const QString ChooserTitle = "^Welcome to Zoetrix!$";
const QByteArray Answers = "Leave the application? => Yes\n"
                           "Set camera mode ring to manual => OK\n"
                           "No camera connected. => OK\n"
                           "You are in 'Folder Monitor' mode. => OK\n";

// The mean difference of two equally sized pictures over their red, green and blue, 0..255.
double Difference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull())
        return 255;
    qint64 sum = 0;
    for (int y = 0; y < a.height(); y += 2)
        for (int x = 0; x < a.width(); x += 2) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return double(sum) / (3.0 * ((a.height() + 1) / 2) * ((a.width() + 1) / 2));
}

// Pixels that are neither black nor the window's grey: the camera's colours.
int Coloured(const QImage& picture)
{
    int coloured = 0;
    for (int y = 0; y < picture.height(); y += 4)
        for (int x = 0; x < picture.width(); x += 4) {
            const QRgb p = picture.pixel(x, y);
            coloured += std::max({qRed(p), qGreen(p), qBlue(p)}) - std::min({qRed(p), qGreen(p), qBlue(p)}) > 60;
        }
    return coloured;
}

// The program on a project "Demo" whose source is the simulated body's live view, its pictures arriving in
// the watched folder, with a new sequence.
class CameraLiveView : public ::testing::Test {
protected:
    void Start(const QString& cameras)
    {
        qputenv("ZOETRIX_STILL_CAMERAS", cameras.toUtf8());
        qputenv("ZOETRIX_STILL_CAMERA_CONTROL", control.toUtf8());
        ASSERT_TRUE(x.running());
        {
            QProcess maker;
            QProcessEnvironment env = x.environment();
            testkit::AnswerBoxes(env, Answers);
            testkit::StartProgram(maker, env);
            testkit::MakeProjectWithKeys(x, maker, ChooserTitle, "Demo",
                                         {{"source", "f"},
                                          {"sourcemode", "3"},
                                          {"liveref", "1"},
                                          {"refdevs_cnt", "1"},
                                          {"refdev0", "EVF Live View"},
                                          {"folder_cnt", "1"},
                                          {"folder_path0", watched + "|"},
                                          {"folder_mode", "c"},
                                          {"folder_original", "1"},
                                          {"origext", ".jpg"},
                                          {"folder_ignthb", "0"},
                                          {"gflwidth0", "1056"},
                                          {"gflheight0", "704"}});
        }
        if (HasFatalFailure())
            return;
        QProcessEnvironment env = x.environment();
        testkit::AnswerBoxes(env, Answers);
        testkit::StartProgram(program, env);
        testkit::OpenLastProject(x, program, ChooserTitle, "^Zoetrix - Demo");
        testkit::NewSequenceThroughTheMenu(x, program);
    }
    void TearDown() override
    {
        qunsetenv("ZOETRIX_STILL_CAMERAS");
        qunsetenv("ZOETRIX_STILL_CAMERA_CONTROL");
    }

    const QString watched = testkit::MakeFolder(testkit::TestFolder() + "Camera Drop");
    const QString control = testkit::MakeFolder(testkit::TestFolder() + "control");
    testkit::Xvfb x;
    QProcess program;
};

TEST_F(CameraLiveView, TheMovingPictureIsShownZoomedOnCommandAndRunsOnAfterAGrab)
{
    Start("Studio=canon:testsrc2=size=1056x704:rate=25");
    if (HasFatalFailure())
        return;

    const QString mix = x.waitForWindow("^Mix window - ", 120000);
    ASSERT_FALSE(mix.isEmpty());
    QImage first;
    ASSERT_TRUE(testkit::Until([&] {
        first = testkit::WindowShot(x, mix);
        return Coloured(first) > 200;
    })) << "the camera's picture reaches the mix window\n" << S(QString::fromUtf8(program.readAllStandardError()));
    QImage later;
    ASSERT_TRUE(testkit::Until([&] {
        later = testkit::WindowShot(x, mix);
        return Difference(first, later) > 0.05;
    })) << "the picture moves";
    const double moving = Difference(first, later);

    EXPECT_EQ(S(testkit::RemoteMenu("EVFZoomToggle1")), "DONE");
    QImage zoomed;
    ASSERT_TRUE(testkit::Until([&] {
        zoomed = testkit::WindowShot(x, mix);
        return Difference(later, zoomed) > 4 * moving + 5;
    })) << "the zoomed view shows another area: " << Difference(later, zoomed) << " against " << moving;
    EXPECT_EQ(S(testkit::RemoteMenu("EVFZoomToggle1")), "DONE");

    // A grab pauses the live view for the release and download; afterwards it moves again.
    EXPECT_EQ(S(testkit::RemoteMenu("GrabFrame1")), "DONE");
    ASSERT_FALSE(x.waitForWindow("^Mix window - .* \\(Grabbed frames: 1\\b", 120000).isEmpty())
        << S(QString::fromUtf8(program.readAllStandardError()));
    const QImage after = testkit::WindowShot(x, mix);
    EXPECT_TRUE(testkit::Until([&] { return Difference(after, testkit::WindowShot(x, mix)) > 0.05; }))
        << "live view runs again after the download";

    // A test shot lands in the project's @TestShots with its row, not among the frames.
    const QString shots = QDir::homePath() + "/ZTXProjects/Demo/@TestShots/";
    EXPECT_EQ(S(testkit::RemoteMenu("GrabDSCPreview1")), "DONE");
    EXPECT_TRUE(testkit::Until([&] {
        return text_file::Read(shots + "testshots.inf").lines.value(0) == "15,1" &&
               QDir(shots).entryList({"*.JPG", "*.jpg"}, QDir::Files).size() == 1 &&
               QDir(shots).entryList({"T_*.bmp"}, QDir::Files).size() == 1;
    })) << S(QDir(shots).entryList().join(",")) << "\n" << S(QString::fromUtf8(program.readAllStandardError()));

    testkit::ExitThroughTheSocket(program);
}

// A Nikon body goes through its own window: the remote window's lists hold what the body holds (a test
// shot's row records them), its live view is in the mix window, and three grabs become three frames.
TEST_F(CameraLiveView, ANikonBodysListsAreFilledItsLiveViewShowsAndItsGrabsAreStored)
{
    Start("Studio=nikon:testsrc2=size=1056x704:rate=25");
    if (HasFatalFailure())
        return;

    const QString mix = x.waitForWindow("^Mix window - ", 120000);
    ASSERT_FALSE(mix.isEmpty());
    EXPECT_TRUE(testkit::Until([&] { return Coloured(testkit::WindowShot(x, mix)) > 200; }))
        << "the body's live view reaches the mix window\n" << S(QString::fromUtf8(program.readAllStandardError()));

    for (int grab = 1; grab <= 3; ++grab) {
        EXPECT_EQ(S(testkit::RemoteMenu("GrabFrame1")), "DONE");
        ASSERT_FALSE(x.waitForWindow(QString("^Mix window - .* \\(Grabbed frames: %1\\b").arg(grab), 120000).isEmpty())
            << "grab " << grab << "\n" << S(QString::fromUtf8(program.readAllStandardError()));
    }

    const QString project = QDir::homePath() + "/ZTXProjects/Demo/";
    const QString shots = project + "@TestShots/";
    EXPECT_EQ(S(testkit::RemoteMenu("GrabDSCPreview1")), "DONE");
    QStringList row;
    ASSERT_TRUE(testkit::Until([&] {
        const auto list = text_file::Read(shots + "testshots.inf");
        if (list.lines.value(0) != "15,1")
            return false;
        const auto table = testshots::Read(list.lines);
        row = table && !table->rows.isEmpty() ? table->rows[0] : QStringList();
        return !row.isEmpty();
    })) << S(QDir(shots).entryList().join(",")) << "\n" << S(QString::fromUtf8(program.readAllStandardError()));
    testkit::ExitThroughTheSocket(program);

    // The camera, then the white balance, Av, Tv and ISO as the lists showed them, and the body's quality.
    EXPECT_EQ(S(row.value(0)), "Nikon Studio #1");
    EXPECT_EQ(S(row.value(7)), "Auto");
    EXPECT_EQ(S(row.value(8)), "5.6");
    EXPECT_EQ(S(row.value(9)), "1/30");
    EXPECT_EQ(S(row.value(10)), "100");
    EXPECT_GE(row.value(5).toInt(), 10) << "a Nikon quality icon";

    // The camera's pictures are the sequence's stills, at the body's size.
    QStringList stills;
    for (QDirIterator it(project, {"*.jpg", "*.JPG"}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        if (const QString path = it.next(); path.contains("/@Still_01/"))
            stills << path;
    ASSERT_EQ(stills.size(), 3) << S(stills.join(","));
    for (const QString& path : stills) {
        QImage picture;
        ASSERT_TRUE(ImageFileIO::LoadImageFile(picture, path).ok()) << S(path);
        EXPECT_EQ(picture.size(), QSize(1056, 704)) << S(path);
    }
}

}  // namespace
