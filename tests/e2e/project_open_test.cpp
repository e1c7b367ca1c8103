/*
 * Runs the built program under a private X server and checks project files and window captions
 * across restarts. Each test drives the program through keys, menus or its command socket, lets it
 * exit, then reads or edits the project file on disk before starting it again. Edits are made
 * between runs, so the next start has to pick them up from the file. The helpers at the top start
 * a run with its message boxes answered and cut lists of lines down to the part a check compares.
 */
#include "core/text_file.h"
#include "project/project_file.h"
#include "tests/support/fixtures.h"
#include "tests/support/program_run.h"
#include "tests/support/test_env.h"
#include "tests/support/xvfb.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <future>

namespace {

const QString ChooserTitle = "^Welcome to Zoetrix!$";

// The environment is taken by value, so the answers go into a copy. They have to be in it before
// the start, because a process gets its environment when it is launched.
void Start(QProcess& program, QProcessEnvironment env)
{
    testkit::AnswerBoxes(env, "Leave the application? => Yes\nPlease wait for grabbing finish. => OK\n");
    testkit::StartProgram(program, env);
}

// Section headers contain no "=", so they come through whole and the comparison covers them too:
// "name=Demo" gives "name", "[AUDIOSCOPES]" stays as it is. Sequence lines are left out, since
// reading stops at their header.
QStringList KeysOf(const QStringList& lines)
{
    QStringList keys;
    for (const QString& line : lines) {
        if (line == "[SEQUENCES]")
            break;
        keys << line.section('=', 0, 0);
    }
    return keys;
}

// The lines after the header, up to the next line starting with "[". A missing header and an empty
// section both give an empty list.
QStringList Section(const QStringList& lines, const QString& header)
{
    const int start = int(lines.indexOf(header));
    QStringList section;
    for (int i = start + 1; start >= 0 && i < lines.size() && !lines[i].startsWith('['); ++i)
        section << lines[i];
    return section;
}

TEST(ProjectOpen, CreateThroughTheChooserThenOpenItAgain)
{
    const QString home = testkit::ProgramHome();
    const QString projects = QDir::homePath() + "/ZTXProjects/";
    const QString demo = projects + "Demo/";
    testkit::Xvfb x;
    ASSERT_TRUE(x.running());

    {
        QProcess program;
        Start(program, x.environment());
        testkit::CreateProjectThroughTheChooser(x, program, ChooserTitle, "Demo");
        testkit::ExitThroughTheMenu(x, program, "^Zoetrix - Demo");
    }

    const auto project = text_file::Read(demo + "Demo.kvo");
    ASSERT_TRUE(project.ok) << project.error.toStdString();
    const auto golden = text_file::Read(QStringLiteral(ZOETRIX_TESTS_DIR "/project/project_file_golden.kvo"));
    ASSERT_TRUE(golden.ok);
    // Compares which keys are present and their order, not their values, which may differ from the
    // golden file's.
    EXPECT_EQ(KeysOf(project.lines).join(' '), KeysOf(golden.lines).join(' '));
    EXPECT_TRUE(project.lines.contains("name=Demo"));
    EXPECT_TRUE(QFileInfo::exists(home + "settings/Default/Workspace.aws"));
    const auto ini = text_file::Read(home + "Zoetrix.ini");
    ASSERT_TRUE(ini.ok);
    // [LAST] names the project by its location and name, as the chooser reads it back.
    EXPECT_EQ(Section(ini.lines, "[LAST]").join('|'), projects + "Demo.kvo");

    {
        QProcess program;
        Start(program, x.environment());
        const QString chooser = x.waitForWindow(ChooserTitle);
        ASSERT_FALSE(chooser.isEmpty()) << program.readAllStandardError().toStdString();
        testkit::Keys(x, chooser, {"Return"});
        testkit::ExitThroughTheMenu(x, program, "^Zoetrix - Demo     \\(user: Default\\)$");
    }

    // Every open keeps a copy of the project file as it was read, and lists it as a recent project.
    const QStringList copies = QDir(demo + "container/auto/").entryList(QDir::Files);
    // Two runs but one copy: creating the project is expected to leave none, opening it again one.
    ASSERT_EQ(copies.size(), 1) << copies.join(", ").toStdString();
    EXPECT_TRUE(copies.first().endsWith("_Demo.kvo")) << copies.first().toStdString();
    const auto ini2 = text_file::Read(home + "Zoetrix.ini");
    ASSERT_TRUE(ini2.ok);
    EXPECT_EQ(Section(ini2.lines, "[LAST]").join('|'), projects + "Demo.kvo");
    // The two entries differ in form: [LAST] leaves out the project's own folder
    // (ZTXProjects/Demo.kvo), while [LAST10] holds the real path (ZTXProjects/Demo/Demo.kvo).
    EXPECT_EQ(Section(ini2.lines, "[LAST10]").join('|'), demo + "Demo.kvo");
}

// A project opened again names in the captions the source it shows and its armed sequence, or says that
// no sequence is active when the project file left none armed.
TEST(ProjectOpen, ARestartNamesTheSourceAndTheArmedSequenceOrThatNoneIsActive)
{
    const QString demo = QDir::homePath() + "/ZTXProjects/Demo/Demo.kvo";
    testkit::Xvfb x;
    ASSERT_TRUE(x.running());
    // The name before the first "=" is the one refdev0 selects below and the source window's
    // caption has to show.
    qputenv("ZOETRIX_VIDEO_DEVICES", "Test Card=testsrc2=size=64x48:rate=25");
    {
        QProcess program;
        Start(program, x.environment());
        testkit::MakeProjectWithKeys(
            x, program, ChooserTitle, "Demo",
            {{"source", "v"}, {"sourcemode", "1"}, {"refdevs_cnt", "1"}, {"refdev0", "Test Card"}});
    }
    // A fatal assertion inside a helper returns from that helper only, so the test has to stop
    // itself.
    if (HasFatalFailure())
        return;
    QString sequence;
    {
        QProcess program;
        Start(program, x.environment());
        testkit::OpenLastProject(x, program, ChooserTitle, "^Zoetrix - Demo");
        testkit::NewSequenceThroughTheMenu(x, program);
        // The sequence's line is written with its first frame.
        EXPECT_EQ(testkit::RemoteMenu("GrabFrame1").toStdString(), "DONE");
        const QString mix = x.waitForWindow("^Mix window - .* \\(Grabbed frames: 1\\b");
        ASSERT_FALSE(mix.isEmpty());
        const QString caption = x.run("xdotool", {"getwindowname", mix});
        // "Mix window - A (Grabbed frames: 1" is cut to "Mix window - A", then loses its first 13
        // characters, leaving "A".
        sequence = caption.section(" (Grabbed", 0, 0).mid(int(QString("Mix window - ").size()));
        testkit::ExitThroughTheSocket(program);
    }
    ASSERT_FALSE(sequence.isEmpty());

    const struct {
        const char* what;
        QString state;  // the sequence line's state field: 0 armed, 1 inactive
        QString named;
    } cases[] = {{"armed", "0", sequence}, {"left inactive", "1", "No active sequence"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Read afresh for each case, because the run before may have saved the file.
        auto project = text_file::Read(demo);
        ASSERT_TRUE(project.ok);
        bool inSequences = false;
        int lines = 0;
        for (QString& line : project.lines) {
            if (line.startsWith('['))
                inSequences = line == "[SEQUENCES]";
            else if (inSequences && line.count('|') >= 7) {
                // Seven bars make at least eight fields, so index 6 exists; the section's "index="
                // line has too few and is passed over.
                QStringList fields = line.split('|');
                fields[6] = c.state;
                line = fields.join('|');
                ++lines;
            }
        }
        // With no line changed, the captions below would be checked against a state that was never
        // set.
        ASSERT_EQ(lines, 1) << "one sequence line";
        ASSERT_TRUE(text_file::Save(demo, project.lines).ok);

        QProcess program;
        Start(program, x.environment());
        testkit::OpenLastProject(x, program, ChooserTitle, "^Zoetrix - Demo");
        EXPECT_FALSE(x.waitForWindow("^Source: Test Card$").isEmpty())
            << "capture window: " << x.run("xdotool", {"search", "--name", "^Source"}).toStdString();
        // The name is escaped because it becomes part of a pattern, and the bracket after it keeps
        // a longer name from matching.
        EXPECT_FALSE(x.waitForWindow("^Mix window - " + QRegularExpression::escape(c.named) + " \\(").isEmpty());
        testkit::ExitThroughTheSocket(program);
    }
    qunsetenv("ZOETRIX_VIDEO_DEVICES");
}

// A project made while another with its own rate and sound track is open starts clean; the other keeps them.
TEST(ProjectOpen, ANewProjectMadeAfterAnotherHasNeitherItsRateNorItsSoundTrack)
{
    const QString walk = QDir::homePath() + "/ZTXProjects/Walk/";
    const QString bounce = QDir::homePath() + "/ZTXProjects/Bounce/";
    // playfps stores a position in the list of rates, not the rate itself.
    const QString rateOf25 = QString::number(project_file::PlaybackRates().indexOf("25"));
    testkit::Xvfb x;
    ASSERT_TRUE(x.running());
    {
        QProcess program;
        Start(program, x.environment());
        testkit::CreateProjectThroughTheChooser(x, program, ChooserTitle, "Walk");
        testkit::ExitThroughTheMenu(x, program, "^Zoetrix - Walk");
    }
    ASSERT_TRUE(testkit::SetProjectKeys(walk + "Walk.kvo", {{"playfps", rateOf25}}));
    // 16,000 zero bytes at 8,000 samples a second and 2 bytes a sample make one second of silence.
    testkit::WriteFile(walk + "Audio/talk.wav", testkit::WavFile(1, 16, 8000, QByteArray(16000, 0)));
    testkit::WriteFile(walk + "talk.xsh", "[Mouth]\r\n00000=A\r\n[MouthID]\r\n00000=1\r\n");
    auto project = text_file::Read(walk + "Walk.kvo");
    const qsizetype audio = project.lines.indexOf("[AUDIOSCOPES]");
    ASSERT_GE(audio, 0);
    // Two past the header puts the path after the section's "index=" line: header at 40, index at
    // 41, path at 42.
    project.lines.insert(audio + 2, walk + "Audio/talk.wav");
    ASSERT_TRUE(text_file::Save(walk + "Walk.kvo", project.lines));

    {
        QProcess program;
        Start(program, x.environment());
        testkit::OpenLastProject(x, program, ChooserTitle, "^Zoetrix - Walk");
        // The command is sent from a second thread because its answer may come only once the
        // dialog is finished, and this thread has to work that dialog.
        auto answer = std::async(std::launch::async, [] { return testkit::RemoteMenu("OpennewProject1"); });
        testkit::CreateProjectThroughTheChooser(x, program, "^Open Project$", "Bounce");
        EXPECT_EQ(answer.get().toStdString(), "DONE");
        ASSERT_FALSE(x.waitForWindow("^Zoetrix - Bounce").isEmpty()) << program.readAllStandardError().toStdString();
        x.waitForStillWindows();
        testkit::ExitThroughTheSocket(program);
    }

    const QStringList made = text_file::Read(bounce + "Bounce.kvo").lines;
    // A new project is expected at 24, so Walk's 25 would show if it were carried over.
    EXPECT_TRUE(made.contains("playfps=" + QString::number(project_file::PlaybackRates().indexOf("24"))))
        << made.join('|').toStdString();
    // The index line alone means that no sound track is listed.
    EXPECT_EQ(Section(made, "[AUDIOSCOPES]"), QStringList{"index=0"});
    const QStringList kept = text_file::Read(walk + "Walk.kvo").lines;
    EXPECT_TRUE(kept.contains("playfps=" + rateOf25));
    EXPECT_TRUE(Section(kept, "[AUDIOSCOPES]").contains(walk + "Audio/talk.wav"));
    EXPECT_TRUE(text_file::Read(walk + "talk.xsh").lines.contains("00000=A"));
}

}  // namespace
