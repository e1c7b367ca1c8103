#include "core/ini_file.h"
#include "core/text_file.h"
#include "resources/face_pictures.h"
#include "tests/support/fixtures.h"
#include "tests/support/program_run.h"
#include "tests/support/test_env.h"
#include "tests/support/xvfb.h"
#include "timeline/lipsync_face.h"

#include <QDir>
#include <cmath>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

const QString kChooser = "^Welcome to Zoetrix!$";
const QString kSheet = "^Zoetrix Lipsync Module$";

std::string S(const QString& s) { return s.toStdString(); }

QString Demo() { return QDir::homePath() + "/ZTXProjects/Demo/"; }

void Start(QProcess& program, const testkit::Xvfb& x)
{
    QProcessEnvironment env = x.environment();
    testkit::AnswerBoxes(env, "Leave the application? => Yes\n");
    testkit::StartProgram(program, env);
}

// The current row's tint, active or not: bluish, where the lists are white or grey.
bool Highlighted(QRgb c) { return qBlue(c) - qRed(c) > 8; }

// The highlighted band of a column of the window (the current row of a list): its top and height.
std::pair<int, int> Band(const QImage& shot, int x, int fromY, int toY)
{
    // Lines of a frame or a border are thinner than a row: passed over.
    int top = -1;
    for (int y = fromY; y <= std::min(toY, shot.height()); ++y) {
        const bool on = y < std::min(toY, shot.height()) && Highlighted(shot.pixel(x, y));
        if (on && top < 0)
            top = y;
        if (!on && top >= 0) {
            if (y - top > 6)
                return {top, y - top};
            top = -1;
        }
    }
    return {-1, 0};
}

void DoubleClickAt(const testkit::Xvfb& x, QPoint at)
{
    x.run("xdotool", {"mousemove", "--sync", QString::number(at.x()), QString::number(at.y())});
    x.run("xdotool", {"click", "--repeat", "2", "--delay", "80", "1"});
}

// The mouth band of the face preview (at 4, 4 of the window) as the screen shows it.
QImage MouthOnScreen(const testkit::Xvfb& x, const QString& sheet)
{
    const QImage shot = testkit::WaitForStillLook(x, sheet);
    return shot.copy(4, 4 + 160, face_pictures::Width, 90);
}

// The share of pixels that differ between two pictures of the same size.
double Differing(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return 1;
    qint64 off = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            off += (a.pixel(x, y) & 0xffffff) != (b.pixel(x, y) & 0xffffff) ? 1 : 0;
    return double(off) / double(a.width() * a.height());
}

QImage MouthPicture(int code)
{
    return face_pictures::Drawn()[lipsync::MouthPicture(code)].convertToFormat(QImage::Format_RGB32).copy(
        0, 160, face_pictures::Width, 90);
}

TEST(Lipsync, AMouthAssignedOnTheSheetIsSavedShownAndReopened)
{
    testkit::Xvfb x;
    ASSERT_TRUE(x.running());
    {
        QProcess program;
        Start(program, x);
        testkit::MakeProjectWithKeys(x, program, kChooser, "Demo", {});
    }
    // Two seconds of mono sound: 50 frames at 25 fps, so 51 audio frames and 52 rows.
    testkit::WriteFile(Demo() + "Audio/voice.wav", testkit::WavFile(1, 8, 44100, QByteArray(88200, char(0x80))));
    auto project = text_file::Read(Demo() + "Demo.kvo");
    const qsizetype audio = project.lines.indexOf("[AUDIOSCOPES]");
    ASSERT_GE(audio, 0);
    project.lines.insert(audio + 2, Demo() + "Audio/voice.wav");
    ASSERT_TRUE(text_file::Save(Demo() + "Demo.kvo", project.lines));
    const QString layout = testkit::ProgramHome() + "settings/Default/Workspace.aws";
    ini_file::IniFile workspace;
    workspace.load(layout);
    workspace.writeString("XSheet", "visible", "1");
    ASSERT_TRUE(workspace.save(layout));

    const QString xsh = Demo() + "voice.xsh";
    {
        QProcess program;
        Start(program, x);
        testkit::OpenLastProject(x, program, kChooser, "^Zoetrix - Demo");
        const QString sheet = x.waitForWindow(kSheet);
        ASSERT_FALSE(sheet.isEmpty()) << S(program.readAllStandardError());
        const QRect g = x.geometry(sheet);

        // The current row of the sheet shows where its rows lie.
        testkit::Keys(x, sheet, {"Home"});
        const QImage first = testkit::WaitForStillLook(x, sheet);
        const auto [rowTop, rowHeight] = Band(first, 30, 4 + 280, g.height());
        ASSERT_GT(rowHeight, 8) << "no current row on the sheet";
        const auto rowCentre = [&, top = rowTop, h = rowHeight](int row) {
            return g.topLeft() + QPoint(30, top + row * h + h / 2);
        };
        // The mouth list beside the preview: the clicked row, and the white rows between it and the header.
        const int listX = 4 + 195 + 95;
        testkit::ClickAt(x, g.topLeft() + QPoint(4 + 195 + 40, 4 + 200));
        const QImage listShot = testkit::WaitForStillLook(x, sheet);
        const auto [listTop, listHeight] = Band(listShot, listX, 4 + 190, 4 + 215);
        ASSERT_GT(listHeight, 8) << "no current row in the mouth list";
        int header = listTop - 1;
        while (header > 4 && (listShot.pixel(listX, header) & 0xffffff) == 0xffffff)
            --header;
        const int clicked = int(std::lround(double(listTop - header - 1) / listHeight));
        const QPoint mouthB =
            g.topLeft() + QPoint(listX, listTop + (2 - clicked) * listHeight + listHeight / 2);

        // Mouth "B" on frames 3, 4 and 5: the sheet takes the focus back after each.
        testkit::ClickAt(x, rowCentre(3));
        for (int row = 3; row <= 5; ++row) {
            if (row > 3)
                testkit::Keys(x, sheet, {"Down"});
            DoubleClickAt(x, mouthB);
            testkit::WaitForStillLook(x, sheet);
        }
        testkit::Keys(x, sheet, {"Up"});
        const QImage shown = MouthOnScreen(x, sheet);
        EXPECT_LT(Differing(shown, MouthPicture(8)), 0.02) << "frame 4 shows the mouth of \"B\"";
        EXPECT_GT(Differing(shown, MouthPicture(0)), 0.02);

        // A comment with markup, typed over the row's Comment cell.
        DoubleClickAt(x, rowCentre(7));
        x.run("xdotool", {"type", "--delay", "40", "<b>"});
        testkit::Keys(x, sheet, {"Return"});
        testkit::ExitThroughTheSocket(program);
    }
    // The sheet's file holds the cells once the program has ended.
    const QStringList saved = text_file::Read(xsh).lines;
    for (const char* line : {"00003=B", "00004=B", "00005=B", "00004=8"})
        EXPECT_TRUE(saved.contains(line)) << line << ": " << S(saved.join(" | "));
    EXPECT_FALSE(saved.contains("00006=B"));
    {
        QProcess program;
        Start(program, x);
        testkit::OpenLastProject(x, program, kChooser, "^Zoetrix - Demo");
        const QString sheet = x.waitForWindow(kSheet);
        ASSERT_FALSE(sheet.isEmpty()) << S(program.readAllStandardError());
        testkit::Keys(x, sheet, {"Home", "Down", "Down", "Down", "Down"});
        EXPECT_LT(Differing(MouthOnScreen(x, sheet), MouthPicture(8)), 0.02) << "the reopened sheet";
        testkit::Keys(x, sheet, {"Down", "Down", "Down"});
        EXPECT_LT(Differing(MouthOnScreen(x, sheet), MouthPicture(8)), 0.02) << "frame 7 keeps the mouth above";
        testkit::ExitThroughTheSocket(program);
    }
    const QStringList lines = text_file::Read(xsh).lines;
    EXPECT_TRUE(lines.contains("00004=B"));
    EXPECT_TRUE(lines.contains("00007=<b>"));
}

}  // namespace
