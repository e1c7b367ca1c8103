// The project window as a person uses it: a new sequence made through its dialog with the keyboard, rows
// activated with the mouse, a rename and a removal through the popup menu, and Undo.
#include "core/image_file_io.h"
#include "core/text_file.h"
#include "tests/support/fixtures.h"
#include "tests/support/program_run.h"
#include "tests/support/test_env.h"
#include "tests/support/xvfb.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include <functional>

namespace {

std::string S(const QString& text) { return text.toStdString(); }

const QString ChooserTitle = "^Welcome to Zoetrix!$";

using testkit::Keys;
using testkit::Type;

void Start(QProcess& program, QProcessEnvironment env)
{
    testkit::AnswerBoxes(env, "Leave the application? => Yes\nPlease wait for grabbing finish. => OK\n"
                              "Remove sequence: => Yes\nNot specified Folder Monitor(s) => Yes\n"
                              "Different Capture and Sequence picture size! => OK\n");
    testkit::StartProgram(program, env);
}

// The sequence lines of a project file.
QStringList SequenceLines(const QString& file)
{
    const auto read = text_file::Read(file);
    QStringList lines;
    const int start = read.ok ? int(read.lines.indexOf("[SEQUENCES]")) : -1;
    for (int i = start + 1; start >= 0 && i < read.lines.size() && !read.lines[i].startsWith('['); ++i)
        if (!read.lines[i].startsWith("index=") && !read.lines[i].isEmpty())
            lines << read.lines[i];
    return lines;
}

// Sets the project's source to a folder and adds one sequence line in front of the others.
void Prepare(const QString& file, const QString& line)
{
    auto read = text_file::Read(file);
    ASSERT_TRUE(read.ok) << S(read.error);
    QStringList lines = read.lines;
    for (QString& l : lines) {
        if (l.startsWith("source="))
            l = "source=f";
        else if (l.startsWith("sourcemode="))
            l = "sourcemode=5";
    }
    const int at = int(lines.indexOf("[SEQUENCES]"));
    ASSERT_GE(at, 0);
    if (at + 1 < lines.size() && lines[at + 1].startsWith("index="))
        lines[at + 1] = "index=1";
    else
        lines.insert(at + 1, "index=1");
    lines.insert(at + 2, line);
    ASSERT_TRUE(text_file::Save(file, lines).ok);
}

// A click (or a double click) on the sequence table, at a row's height below the column header.
void ClickRow(const testkit::Xvfb& x, const QString& window, int row, const QString& button, int repeat = 1)
{
    // No window manager keeps the stay-on-top window above the mix window here.
    x.run("xdotool", {"windowraise", window});
    x.run("xdotool", {"mousemove", "--window", window, "60", QString::number(63 + 14 * row)});
    x.run("xdotool", {"click", "--repeat", QString::number(repeat), "--delay", "80", button});
}

// Row 0's popup opened with a right click, then keys; tried again until done() holds, since a popup
// cannot be told from outside (it has no title) and keys typed before it shows go to the list.
bool ThroughPopup(const testkit::Xvfb& x, const QString& table, const std::function<void()>& keys,
                  const std::function<bool()>& done)
{
    for (int attempt = 0; attempt < 5 && !done(); ++attempt) {
        ClickRow(x, table, 0, "1");
        ClickRow(x, table, 0, "3");
        keys();
        testkit::Until(done, 5000);
    }
    return testkit::Until(done);
}

TEST(ProjectWindowE2E, NewSequenceThroughTheDialogThenActivateRenameRemoveAndUndo)
{
    const QString projects = QDir::homePath() + "/ZTXProjects/";
    const QString demo = projects + "Demo/";
    const QString kvo = demo + "Demo.kvo";
    testkit::Xvfb x;
    ASSERT_TRUE(x.running());

    {
        QProcess program;
        Start(program, x.environment());
        testkit::CreateProjectThroughTheChooser(x, program, ChooserTitle, "Demo");
        testkit::ExitThroughTheMenu(x, program, "^Zoetrix - Demo");
    }

    // A sequence with two frames and its line, taken from a folder source.
    const QString walk = demo + "Walk_seq/@Still_01/";
    QDir().mkpath(walk);
    for (const char* frame : {"walk00001.jpg", "walk00002.jpg"})
        ASSERT_TRUE(ImageFileIO::SaveImageFile(testkit::PatternImage(64, 48), walk + frame).ok());
    const QString walkLine = walk + "walk00001.jpg|1|Walk|2|90|1|1|";
    Prepare(kvo, walkLine);

    QProcess program;
    Start(program, x.environment());
    const QString chooser = x.waitForWindow(ChooserTitle);
    ASSERT_FALSE(chooser.isEmpty()) << program.readAllStandardError().toStdString();
    Keys(x, chooser, {"Return"});
    const QString main = x.waitForWindow("^Zoetrix - Demo");
    ASSERT_FALSE(main.isEmpty()) << program.readAllStandardError().toStdString();
    x.waitForStillWindows();
    // The line as the open left it; the commands below change one field of it each.
    const QStringList opened = SequenceLines(kvo);
    ASSERT_EQ(opened.size(), 1) << S(opened.join(" / "));
    ASSERT_TRUE(opened[0].startsWith(walk + "walk00001.jpg|1|Walk|")) << S(opened[0]);
    const auto with = [&opened](int field, const QString& value) {
        QStringList fields = opened[0].split('|');
        fields[field] = value;
        return QStringList{fields.join('|')};
    };
    const auto lines = [&kvo] { return S(SequenceLines(kvo).join(" / ")); };

    // Ctrl+N, the name typed over the proposed one, Enter.
    Keys(x, main, {"ctrl+n"});
    const QString dialog = x.waitForWindow("^Create new sequence$");
    ASSERT_FALSE(dialog.isEmpty()) << program.readAllStandardError().toStdString();
    Type(x, dialog, "Shot 1");
    Keys(x, dialog, {"Return"});
    const QString shot = demo + "Shot 1_seq/";
    ASSERT_TRUE(testkit::Until([&] { return QFileInfo(shot + "X-Files/X-Seq").isDir(); }))
        << program.readAllStandardError().toStdString();
    for (const char* sub : {"@Still_01", "X-Files", "X-Files/X-Seq", "X-Files/prev_01"})
        EXPECT_TRUE(QFileInfo(shot + sub).isDir()) << sub;
    EXPECT_FALSE(QFileInfo::exists(shot + "x-seq")) << "never the older layout's folder";
    EXPECT_TRUE(testkit::Until([&] { return x.findWindows("^Create new sequence$").isEmpty(); }));
    EXPECT_EQ(SequenceLines(kvo), with(6, "1")) << "no line before the first grab; " << lines();

    const QString table = x.waitForWindow("^Demo - [0-9]+x[0-9]+ \\[");
    ASSERT_FALSE(table.isEmpty()) << "the project window is shown";

    // A double click activates a row: the mix window names the sequence that grabs go to.
    ClickRow(x, table, 0, "1", 2);
    EXPECT_FALSE(x.waitForWindow("^Mix window - Walk ").isEmpty());
    ClickRow(x, table, 1, "1", 2);
    EXPECT_FALSE(x.waitForWindow("^Mix window - Shot 1 ").isEmpty());

    // Rename through the popup: only the name of the line changes.
    QStringList fields = SequenceLines(kvo).value(0).split('|');
    ASSERT_GT(fields.size(), 6);
    fields[2] = "Walk 2";
    const QStringList renamed{fields.join('|')};
    EXPECT_TRUE(ThroughPopup(
        x, table,
        [&] {
            x.run("xdotool", {"key", "r"});
            x.run("xdotool", {"type", "Walk 2"});
            x.run("xdotool", {"key", "Return"});
        },
        [&] { return SequenceLines(kvo) == renamed; }))
        << lines();

    // Remove through the popup (answered Yes), then Undo brings the line back.
    EXPECT_TRUE(ThroughPopup(
        x, table, [&] { x.run("xdotool", {"key", "v"}); }, [&] { return SequenceLines(kvo).isEmpty(); }))
        << lines();
    EXPECT_EQ(testkit::FilesIn(walk), (QStringList{"walk00001.jpg", "walk00002.jpg"})) << "frames stay on disk";
    Keys(x, main, {"ctrl+z"});
    EXPECT_TRUE(testkit::Until([&] { return SequenceLines(kvo) == renamed; })) << lines();

    testkit::ExitThroughTheMenu(x, program, "^Zoetrix - Demo");
}

}  // namespace
