// A simulated camera's live view watched as a person watches it: the moving picture is in the mix window,
// the zoom command shows another part of it, a grab pauses it and lets it run again, and a test shot is kept
// beside the project's frames.
#include "core/text_file.h"
#include "tests/support/fixtures.h"
#include "tests/support/program_run.h"
#include "tests/support/test_env.h"
#include "tests/support/xvfb.h"

#include <QDir>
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

TEST(CameraLiveView, TheMovingPictureIsShownZoomedOnCommandAndRunsOnAfterAGrab)
{
    const QString watched = testkit::MakeFolder(testkit::TestFolder() + "Camera Drop");
    const QString control = testkit::MakeFolder(testkit::TestFolder() + "control");
    qputenv("ZOETRIX_STILL_CAMERAS", "Studio=canon:testsrc2=size=1056x704:rate=25");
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
    QProcess program;
    QProcessEnvironment env = x.environment();
    testkit::AnswerBoxes(env, Answers);
    testkit::StartProgram(program, env);
    testkit::OpenLastProject(x, program, ChooserTitle, "^Zoetrix - Demo");
    testkit::NewSequenceThroughTheMenu(x, program);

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
    qunsetenv("ZOETRIX_STILL_CAMERAS");
    qunsetenv("ZOETRIX_STILL_CAMERA_CONTROL");
}

}  // namespace
