/*
 * Feeds text readers a well-formed file and then mutated copies of it. Each TextCase pairs a
 * function that builds the good file with one that parses bytes, writes the result out, parses
 * that again and passes both versions to Compared. The outcome comes back as a Reading, where a
 * non-empty fault fails the test and the text shows whether the good file still reads as it did at
 * the start. The rows of kCases become the test parameters, so another reader needs such a pair of
 * functions and a row there.
 */
#include "core/ini_file.h"
#include "core/text_file.h"
#include "project/project_file.h"
#include "project/shortcut_file.h"
#include "project/workspace_file.h"
#include "timeline/xseq_rows.h"
#include "tests/support/mutations.h"

#include <functional>
#include <gtest/gtest.h>

// Thousands of damaged copies of one good file per text reader, the same copies on every run: none may
// crash, and what a reader makes of any file is what it reads back from its own writing of that, so a
// save never turns into a different project, workspace or timeline at the next open.
namespace {

// Decode accepts damaged bytes too: one invalid UTF-8 sequence makes it read the whole file as
// Windows-1250, so a single bad byte can change letters on distant lines.
QStringList LinesOf(const QByteArray& bytes)
{
    return text_file::SplitLines(text_file::Decode(bytes));
}

// What a reader made of a file, as text, or the fault it showed.
struct Reading {
    QString text;
    // Empty means the reading passed.
    QString fault;
};

struct TextCase {
    // Also becomes the last part of the test's name, so it must be unique and hold only letters,
    // digits and underscores, as GoogleTest demands.
    const char* name;
    std::function<QByteArray()> make;
    std::function<Reading(const QByteArray&)> read;
    // Each iteration calls read twice, once for the damaged copy and once for the good file.
    int iterations;
};

// Compares the lists rather than the joined text, because one line "a\nb" and the two lines "a",
// "b" join to the same string.
Reading Compared(const QString& what, const QStringList& first, const QStringList& again)
{
    if (first == again)
        return {first.join('\n'), {}};
    return {first.join('\n'), what + " changes on reading back:\n" + first.join('\n') + "\n---\n" + again.join('\n')};
}

Reading ReadText(const QByteArray& bytes)
{
    const QStringList lines = LinesOf(bytes);
    for (const QString& line : lines)
        if (line.contains('\r') || line.contains('\n'))
            return {{}, "a line holds a line end: " + line};
    return Compared("the text", lines, LinesOf(text_file::Encode(lines)));
}

Reading ReadIni(const QByteArray& bytes)
{
    ini_file::IniFile ini = ini_file::IniFile::FromLines(LinesOf(bytes));
    const QStringList lines = ini.toLines();
    Reading reading = Compared("the ini", lines, ini_file::IniFile::FromLines(lines).toLines());
    // Runs after the comparison because writeString changes ini; the text in reading must describe
    // the file as it was parsed.
    for (const QString& section : ini.sections())
        for (const QString& key : ini.keys(section)) {
            if (!ini.hasKey(section, key))
                return {{}, "listed key not found: [" + section + "] " + key};
            // The value holds an equals sign of its own, so a lookup that split at the last one
            // would return "1" and be caught.
            ini.writeString(section, key, "v=1");
            if (ini.readString(section, key) != "v=1")
                return {{}, "written key reads otherwise: [" + section + "] " + key};
        }
    return reading;
}

// Takes the program and project parts from the reader's result but copies the list sections as
// lines from the opened file, so their rows reach the writer without being parsed here.
project_file::ProjectSections SectionsOf(const QStringList& lines, const project_file::ReadResult& read)
{
    project_file::ProjectSections sections;
    sections.m_Program = read.m_Program;
    sections.m_project = read.m_project;
    sections.m_projectKept = read.m_projectKept;
    sections.m_sequences = project_file::FindListSection(lines, "[SEQUENCES]").lines;
    sections.m_backgrounds = project_file::FindListSection(lines, "[BACKGROUNDS]").lines;
    sections.m_rotoscopes = project_file::FindListSection(lines, "[ROTOSCOPES]").lines;
    sections.m_audioscopes = project_file::FindListSection(lines, "[AUDIOSCOPES]").lines;
    sections.m_markers = project_file::FindListSection(lines, "[MARKERS]").lines;
    return sections;
}

// The file the program saves after opening these lines.
QStringList SavedAfterOpening(const QStringList& lines)
{
    project_file::ProjectSettings settings;
    const project_file::ReadResult read = project_file::ReadProjectSettings(lines, settings, false);
    return project_file::WriteProjectFile(settings, SectionsOf(lines, read));
}

Reading ReadProject(const QByteArray& bytes)
{
    const QStringList lines = LinesOf(bytes);
    project_file::ProjectSettings preview;
    // The result is dropped: this pass only has to survive the damaged lines with the last
    // argument true, while the saves below pass false.
    project_file::ReadProjectSettings(lines, preview, true);
    // The first save may still settle values the reader derives (from a file that had none of them); from
    // then on a save must keep them.
    const QStringList saved = SavedAfterOpening(SavedAfterOpening(lines));
    // Here saved is the second save, compared with the third. A difference between the first and
    // the second is accepted.
    return Compared("the saved project", saved, SavedAfterOpening(saved));
}

// Writes into an empty IniFile, so the output holds just what the workspace functions read and
// wrote; unrelated lines of the input drop out before the comparison.
QStringList WorkspaceRead(const QStringList& lines)
{
    const ini_file::IniFile ini = ini_file::IniFile::FromLines(lines);
    ini_file::IniFile written;
    for (const auto& section : workspace_file::Sections())
        workspace_file::WritePlacement(written, section,
                                       workspace_file::ReadPlacement(ini, section, {1, 2, 3, 4, 0, "e_name"}));
    workspace_file::WriteWorkspaceKeys(written, workspace_file::ReadWorkspaceKeys(ini).keys);
    return written.toLines();
}

Reading ReadWorkspace(const QByteArray& bytes)
{
    const QStringList first = WorkspaceRead(LinesOf(bytes));
    return Compared("the workspace", first, WorkspaceRead(first));
}

Reading ReadShortcuts(const QByteArray& bytes)
{
    // Whatever ParseRows makes of the damaged lines is the starting point; the comparison is
    // between formatted rows, not with the input.
    const std::vector<shortcut_file::ShortcutRow> rows = shortcut_file::ParseRows(LinesOf(bytes));
    const QStringList lines = shortcut_file::FormatRows(rows);
    return Compared("the shortcut table", lines, shortcut_file::FormatRows(shortcut_file::ParseRows(lines)));
}

Reading ReadTimeline(const QByteArray& bytes)
{
    const xseq::Parsed parsed = xseq::ParseLines(LinesOf(bytes), 1);
    for (const xseq::Row& row : parsed.rows)
        if (!xseq::IsFrameName(xseq::FileOf(row.file)))
            return {{}, "a row names no frame file: " + row.file};
    const QStringList lines = xseq::FormatLines(parsed.rows);
    const xseq::Parsed back = xseq::ParseLines(lines, 1);
    // Damaged input may lose lines, so parsed.skipped is not tested, but lines that FormatLines
    // wrote must all be accepted.
    if (back.skipped != 0)
        return {{}, "its own lines are skipped: " + lines.join('\n')};
    return Compared("the timeline", lines, xseq::FormatLines(back.rows));
}

QByteArray GoodText()
{
    // Gives six lines: the third is empty, and the lone CR parts "mixed" from "ends".
    return QByteArray("First line\r\nZo\xC3\xAB and \xC5\xA1\tab\r\n\r\nlast\nmixed\rends\r\n");
}

QByteArray GoodIni()
{
    // Includes a key ahead of any section and a value with a second equals sign.
    return "; settings\r\nloose=1\r\n[Main]\r\nName=Demo film\r\nCount=12\r\nPath=/home/a/b=c\r\n\r\n"
           "[other]\r\nRatio=1.5\r\nflag=1\r\n";
}

QByteArray GoodProject()
{
    project_file::ProjectSettings s;
    s.SqueezeMode = 2;
    s.CaptureFps = 25;
    s.GridColor = 0x123456;
    s.properties.source = project_file::SourceKind::Folder;
    s.WatchedFolders[0] = "/home/anim/Shots/Cam1/";
    s.VideoDeviceNames[0] = "USB Video";
    s.OriginalExtension = ".cr2";
    s.LastSequenceNumber = 2;
    project_file::ProjectSections m;
    m.m_project = {"Demo Film"};
    m.m_sequences = {"/home/anim/Demo Film/shot_seq/shot0001.jpg|1|shot|12|95|1|3|"};
    m.m_backgrounds = {"/home/anim/Demo Film/back.png|1|back|720|576|0|0|"};
    m.m_audioscopes = {"/home/anim/Demo Film/voice.wav"};
    m.m_markers = {"Top|100|50|20|255|1"};
    return text_file::Encode(project_file::WriteProjectFile(s, m));
}

QByteArray GoodWorkspace()
{
    ini_file::IniFile ini;
    int i = 0;
    for (const auto& section : workspace_file::Sections()) {
        // The numbers depend on i so that sections differ: the first gets 0, 20, 300, 200, 0 and
        // the fifth 40, 24, 304, 204, 1.
        workspace_file::WritePlacement(ini, section, {10 * i, 20 + i, 300 + i, 200 + i, i % 3, "rse_level"});
        ++i;
    }
    workspace_file::WorkspaceKeys keys;
    keys.panelHeight = 233;
    keys.remoteVisible = true;
    workspace_file::WriteWorkspaceKeys(ini, keys);
    return text_file::Encode(ini.toLines());
}

QByteArray GoodShortcuts()
{
    // An empty row stands between two filled ones, and the last has empty fields in its middle.
    return text_file::Encode(shortcut_file::FormatRows({{"Grab", {"Space", "1", "2", "C", "Capture"}},
                                                        {},
                                                        {"Play", {"Ctrl+P", "", "", "C", "Playback"}}}));
}

QByteArray GoodTimeline()
{
    // Repeats one frame and puts a comma inside a file name. The index 2 used below needs at least
    // three rows from this list.
    xseq::Rows rows = xseq::FromFrameList({"a0001.jpg", "a0001.jpg", "b,2.jpg", "c0003.png"}, 1, 24);
    xseq::FinalizeAction(rows, 0, 1, 24);
    rows[0].caption = "*";
    rows[2].marked = true;
    return text_file::Encode(xseq::FormatLines(rows));
}

const TextCase kCases[] = {
    {"text_file", GoodText, ReadText, 3000},
    {"ini_file", GoodIni, ReadIni, 1000},
    {"project_file", GoodProject, ReadProject, 80},
    {"workspace_file", GoodWorkspace, ReadWorkspace, 100},
    {"shortcut_file", GoodShortcuts, ReadShortcuts, 1000},
    {"xsq", GoodTimeline, ReadTimeline, 3000},
};

// The words of the good file's own syntax, and values that readers of numbers and text trip on.
QList<QByteArray> Dictionary(const QByteArray& good)
{
    // 2147483648 is one more than a signed 32-bit integer holds, 4294967296 one more than an
    // unsigned one, and the twenty nines exceed 64 bits. A lone \xC3 is an unfinished UTF-8
    // sequence.
    QList<QByteArray> words = {"\r\n", "\n", "\r", "=", "[", "]", "|", ",", "*", " ", "-", "-1", "0", "1",
                               "2147483648", "4294967296", "99999999999999999999", "1e308", "-1e308", "nan",
                               "inf", "0x10", "\xC3", "\xEF\xBB\xBF", "\xFF\xFE", "\t", ".", "..", "/", "\\"};
    for (const QByteArray& line : good.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.isEmpty())
            continue;
        words.append(trimmed);
        // Adds the key with its equals sign but no value: "Path=/home/a/b=c" yields "Path=". A
        // line that starts with the sign has no key and is passed over.
        if (const qsizetype equals = trimmed.indexOf('='); equals > 0)
            words.append(trimmed.left(equals + 1));
    }
    return words;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TextCase; otherwise failures print the struct's raw bytes.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class TextReaderFuzz : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextReaderFuzz, DamagedCopiesReadBackAsTheyWereReadAndTheGoodFileStillReads)
{
    const TextCase& c = GetParam();
    const QByteArray good = c.make();
    // The good file must pass first, or faults in its copies would say nothing about the damage.
    const Reading reference = c.read(good);
    ASSERT_TRUE(reference.fault.isEmpty()) << reference.fault.toStdString();

    testkit::Mutator mutate(20261215, Dictionary(good));
    for (int i = 0; i < c.iterations; ++i) {
        // Always mutates the good file, so damage does not pile up from copy to copy.
        const QByteArray bad = mutate(good);
        const Reading reading = c.read(bad);
        ASSERT_TRUE(reading.fault.isEmpty()) << "copy " << i << ": " << reading.fault.toStdString() << "\nfrom:\n"
                                             << bad.toStdString();
        // Reading the good file after every copy exposes state that a reader carries over from one
        // file to the next, and names the copy that caused it.
        const Reading again = c.read(good);
        ASSERT_EQ(again.text, reference.text) << "copy " << i << ": the good file reads differently after it";
    }
}

INSTANTIATE_TEST_SUITE_P(Readers, TextReaderFuzz, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

}  // namespace
