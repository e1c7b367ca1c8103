// The Markers menu and a window toggle driven from outside: safe markers generated through the socket land in
// the project file, are exported, taken out of the project, imported back line for line; Window > Audioscope
// shows the sound track's window and hides it again.
#include "core/text_file.h"
#include "tests/support/program_run.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <future>
#include <gtest/gtest.h>

namespace {

std::string S(const QString& text) { return text.toStdString(); }

const QString ChooserTitle = "^Welcome to Zoetrix!$";

void Start(QProcess& program, QProcessEnvironment env)
{
    testkit::AnswerBoxes(env, "Leave the application? => Yes\nPlease wait for grabbing finish. => OK\n");
    testkit::StartProgram(program, env);
}

// The [MARKERS] lines of a project file, without the counter.
QStringList MarkerLines(const QString& file)
{
    const auto read = text_file::Read(file);
    QStringList lines;
    const int start = read.ok ? int(read.lines.indexOf("[MARKERS]")) : -1;
    for (int i = start + 1; start >= 0 && i < read.lines.size() && !read.lines[i].startsWith('['); ++i)
        if (!read.lines[i].startsWith("index=") && !read.lines[i].isEmpty())
            lines << read.lines[i];
    return lines;
}

QStringList FileLines(const QString& file)
{
    QStringList lines = text_file::Read(file).lines;
    lines.removeAll(QString());
    return lines;
}

// A menu command whose file dialog gets a typed path and Return (again while the name box's completer takes
// the first one).
void ThroughFileDialog(const testkit::Xvfb& x, QProcess& program, const QString& command, const QString& title,
                       const QString& path)
{
    auto answer = std::async(std::launch::async, [command] { return testkit::RemoteMenu(command); });
    const QString dialog = x.waitForWindow(title);
    ASSERT_FALSE(dialog.isEmpty()) << S(program.readAllStandardError());
    testkit::Keys(x, dialog, {"ctrl+a"});
    testkit::Type(x, dialog, path);
    const auto closed = [&] { return x.findWindows(title).isEmpty(); };
    for (int press = 0; press < 3 && !closed(); ++press) {
        testkit::Keys(x, dialog, {"Return"});
        testkit::Until(closed, 5000);
    }
    ASSERT_TRUE(testkit::Until(closed)) << "the file dialog stayed open";
    EXPECT_EQ(S(answer.get()), "DONE");
}

TEST(MarkerCommandsE2E, SafeMarkersAreStoredExportedAndImportedBackLineForLine)
{
    const QString demo = QDir::homePath() + "/ZTXProjects/Demo/";
    const QString kvo = demo + "Demo.kvo";
    const QString exported = demo + "Demo_Markers.kvm";
    testkit::Xvfb x;
    ASSERT_TRUE(x.running());

    QStringList generated;
    {
        QProcess program;
        Start(program, x.environment());
        testkit::CreateProjectThroughTheChooser(x, program, ChooserTitle, "Demo");
        ASSERT_FALSE(x.waitForWindow("^Zoetrix - Demo").isEmpty()) << S(program.readAllStandardError());
        x.waitForStillWindows();

        EXPECT_EQ(S(testkit::RemoteMenu("Generate43SafeMarkers1")), "DONE");
        generated = MarkerLines(kvo);
        ASSERT_EQ(generated.size(), 4) << S(generated.join(" / "));
        EXPECT_TRUE(generated[0].startsWith("4:3 Action Safe TL|")) << S(generated[0]);

        ThroughFileDialog(x, program, "SaveMarkersAs1", "^Save As", exported);
        EXPECT_TRUE(testkit::Until([&] { return QFileInfo::exists(exported); }));
        EXPECT_EQ(FileLines(exported), generated);

        // The sound track's window comes and goes with its item.
        EXPECT_EQ(S(testkit::RemoteMenu("AudioScope1")), "DONE");
        EXPECT_FALSE(x.waitForWindow("^Audioscope").isEmpty());
        EXPECT_EQ(S(testkit::RemoteMenu("AudioScope1")), "DONE");
        EXPECT_TRUE(testkit::Until([&] { return x.findWindows("^Audioscope").isEmpty(); }));

        testkit::ExitThroughTheMenu(x, program, "^Zoetrix - Demo");
    }

    // The markers taken out of the project file while it is closed.
    auto read = text_file::Read(kvo);
    ASSERT_TRUE(read.ok);
    QStringList lines;
    // The marker counter follows, or the file reads as one cut short.
    bool inMarkers = false;
    for (const QString& line : read.lines) {
        if (line.startsWith('['))
            inMarkers = line == "[MARKERS]";
        if (generated.contains(line))
            continue;
        lines << (inMarkers && line.startsWith("index=") ? QString("index=0") : line);
    }
    ASSERT_TRUE(text_file::Save(kvo, lines).ok);
    ASSERT_TRUE(MarkerLines(kvo).isEmpty());

    QProcess program;
    Start(program, x.environment());
    testkit::OpenLastProject(x, program, ChooserTitle, "^Zoetrix - Demo");
    ThroughFileDialog(x, program, "LoadMarkers1", "^Select markers file to import", exported);
    EXPECT_TRUE(testkit::Until([&] { return MarkerLines(kvo) == generated; })) << S(MarkerLines(kvo).join(" / "));
    testkit::ExitThroughTheMenu(x, program, "^Zoetrix - Demo");
}

}  // namespace
