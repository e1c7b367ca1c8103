/*
 * Tests the helpers behind a project list, mostly with tables of input and expected output and,
 * where folders are read or written, with real ones in the test folder. Rows are built and sorted
 * from folders; remembered paths and the lines of a project file are turned into locations, names
 * and sequence folders; thumbnails and x-seq files are looked up inside a sequence. The rest
 * covers writing Desktop.ini and the text sent to and read from the update service. The tests
 * share no state and can run in any order.
 */
#include "project/gate_listing.h"

#include "core/main_menu_rules.h"
#include "core/text_file.h"
#include "tests/support/fixtures.h"
#include "tests/support/test_env.h"

#include <QFileInfo>
#include <QSysInfo>
#include <gtest/gtest.h>

using namespace gate_listing;

namespace {

// Reduces rows to their captions so that order and content can be compared in one step.
QStringList Captions(const QList<GateRow>& rows)
{
    QStringList captions;
    for (const GateRow& row : rows)
        captions << row.caption;
    return captions;
}

// A project folder: folder + name + "/" + name + ".kvo".
void MakeProject(const QString& folder, const QString& name, const QStringList& lines = {"[PROGRAM]"})
{
    testkit::MakeFolder(folder + name);
    // A failed ASSERT leaves only this helper, not the test that called it, and it needs the void
    // return type.
    ASSERT_TRUE(text_file::Save(folder + name + "/" + name + ".kvo", lines));
}

}  // namespace

TEST(GateRows, EachKindHasItsImageAndSubItems)
{
    struct Case {
        RowKind kind;
        int image;
        QStringList subItems;
        bool project, folder, parent;
    };
    // The third sub item tells the kinds apart. In plain text order aparent, dir, project is also
    // the order in which SortRows puts the kinds.
    const Case cases[] = {
        {RowKind::Parent, 0, {" ", "/d/", "aparent"}, false, false, true},
        {RowKind::Folder, 1, {" ", "/d/", "dir"}, false, true, false},
        {RowKind::Project, 2, {"0", "/d/", "project"}, true, false, false},
    };
    for (const Case& c : cases) {
        const GateRow row = MakeRow(c.kind, "x", "/d/");
        EXPECT_EQ(row.image, c.image);
        EXPECT_EQ(row.subItems, c.subItems);
        EXPECT_EQ(IsProjectRow(row), c.project);
        EXPECT_EQ(IsFolderRow(row), c.folder);
        EXPECT_EQ(IsParentRow(row), c.parent);
    }
}

TEST(GateRows, SortByKindThenCaptionIgnoringCase)
{
    // Apple from /a/ stands before apple from /b/. They are equal when case is ignored, so only a
    // stable sort is sure to keep them this way round.
    QList<GateRow> rows = {
        MakeRow(RowKind::Project, "zebra", "/a/"), MakeRow(RowKind::Folder, "beta", "/a/"),
        MakeRow(RowKind::Project, "Apple", "/a/"), MakeRow(RowKind::Parent, ParentCaption, "/a/"),
        MakeRow(RowKind::Folder, "Alpha", "/a/"), MakeRow(RowKind::Project, "mango", "/b/"),
        MakeRow(RowKind::Project, "apple", "/b/"),
    };
    SortRows(rows);
    EXPECT_EQ(Captions(rows), (QStringList{" ..", "Alpha", "beta", "Apple", "apple", "mango", "zebra"}));
    EXPECT_EQ(rows[3].subItems[1], "/a/") << "rows equal but for case keep their order";
}

TEST(GateRows, ProjectsRootOfADrive)
{
    const QStringList bases = {"/home/u/", "/media/u/STICK/"};
    struct Case {
        QString folder;
        Qt::CaseSensitivity cs;
        bool root;
    };
    // The folder must sit directly below one of the bases, with or without its last slash. /home/
    // is no base, and Films/ lies one level too deep. Letter case counts only when the caller says
    // so.
    const Case cases[] = {
        {"/home/u/ZTXProjects/", Qt::CaseSensitive, true},
        {"/home/u/ZTXProjects", Qt::CaseSensitive, true},
        {"/media/u/STICK/ZTXProjects/", Qt::CaseSensitive, true},
        {"/home/u/ztxprojects/", Qt::CaseSensitive, false},
        {"/home/u/ztxprojects/", Qt::CaseInsensitive, true},
        {"/home/u/ZTXProjects/Films/", Qt::CaseSensitive, false},
        {"/home/ZTXProjects/", Qt::CaseSensitive, false},
        {"", Qt::CaseInsensitive, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsProjectsRootOf(bases, c.folder, "ZTXProjects/", c.cs), c.root) << c.folder.toStdString();
    EXPECT_FALSE(IsProjectsRootOf({}, "/home/u/ZTXProjects/", "ZTXProjects/", Qt::CaseSensitive));
}

TEST(GateRows, AFolderListsProjectsFoldersAndItsParent)
{
    const QString folder = testkit::MakeFolder(testkit::TestFolder() + "loc", {"notes.txt"});
    MakeProject(folder, "Walk");
    MakeProject(folder, "blink");
    testkit::MakeFolder(folder + "Misc");
    // A folder with a project file of another name is a folder.
    testkit::MakeFolder(folder + "Other", {"Walk.kvo"});
    testkit::MakeFolder(folder + ".hidden");

    // The second argument ends up in each row's second sub item; the third tells whether the
    // folder is a projects root. The plain file notes.txt and the hidden folder must give no row.
    QList<GateRow> rows = FolderRows(folder, "/base/", false);
    SortRows(rows);
    // Order by kind first, then by caption: Other stands before blink because it is a folder, and
    // blink before Walk because case is ignored.
    EXPECT_EQ(Captions(rows), (QStringList{" ..", "Misc", "Other", "blink", "Walk"}));
    for (const GateRow& row : rows)
        EXPECT_EQ(row.subItems[1], "/base/");
    EXPECT_TRUE(IsProjectRow(rows[3]));
    EXPECT_TRUE(IsFolderRow(rows[2]));

    // A projects root has no parent row; a missing folder lists only its parent.
    EXPECT_EQ(Captions(FolderRows(folder, "/base/", true)).contains(" .."), false);
    EXPECT_EQ(Captions(FolderRows(folder + "gone/", "/base/", false)), QStringList{" .."});
}

TEST(GateRemembered, LastLineGivesLocationAndName)
{
    struct Case {
        QString line, location, name;
    };
    // The location runs to the last separator and keeps it, with backslashes turned into slashes;
    // the name is the file name without its extension. A line without a folder gives neither.
    const Case cases[] = {
        {"/home/u/ZTXProjects/Walk/Walk.kvo", "/home/u/ZTXProjects/Walk/", "Walk"},
        {"/home/u/ZTXProjects/.kvo", "/home/u/ZTXProjects/", ""},
        {"D:\\ZTXProjects\\Films\\Clay.kvo", "D:/ZTXProjects/Films/", "Clay"},
        {"", "", ""},
        {"abc", "", ""},
    };
    for (const Case& c : cases) {
        const Remembered r = RememberedProject(c.line);
        EXPECT_EQ(r.location, c.location) << c.line.toStdString();
        EXPECT_EQ(r.projectName, c.name) << c.line.toStdString();
    }
}

TEST(GateResolve, SequencePathsMoveOntoTheSelectedProject)
{
    struct Case {
        QString path, project, resolved;
    };
    const Case cases[] = {
        {"/media/old/ZTXProjects/Walk/Seq1/@Video_01/f0001.jpg", "/home/u/ZTXProjects/Walk",
         "/home/u/ZTXProjects/Walk/Seq1/@Video_01/f0001.jpg"},
        {"E:\\ZTXProjects\\Walk\\Seq1\\@Still_02\\s0001.jpg", "/home/u/ZTXProjects/Walk/",
         "/home/u/ZTXProjects/Walk/Seq1/@Still_02/s0001.jpg"},
        {"/a/Seq1/@Video_01/x@y.jpg", "/p", "/p/Seq1/@Video_01/x@y.jpg"},
        {"/a/b/c.jpg", "/p", "/a/b/c.jpg"},
        {"@Video_01/f.jpg", "/p", "@Video_01/f.jpg"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolveProjectPath(c.path, c.project), c.resolved) << c.path.toStdString();
}

TEST(GateSequences, NamesFoldersAndTheArmedOne)
{
    const QString project = testkit::MakeFolder(testkit::TestFolder() + "ZTXProjects/Walk");
    const QString here = testkit::MakeFolder(project + "Seq2/@Video_01", {"f0001.jpg"});
    const QStringList lines = {
        "[PROGRAM]",
        "2025.07",
        "[SEQUENCES]",
        "index=3",
        "/media/old/ZTXProjects/Walk/Seq1/@Video_01/f0001.jpg|1|First|10|95|1|3|",
        here + "f0001.jpg|2|Second|10|95|1|0|",
        "/x/Seq3/@Video_01/f0001.jpg|3|Third|10|95|1|0|",
        "nofolder.jpg|4|Fourth|10|95|1",
        "[BACKGROUNDS]",
        "/x/Seq9/@Video_01/f0001.jpg|9|Background|10|95|1|0|",
    };
    // The project is passed without its last slash, yet the resulting folders must be joined with
    // one.
    const ProjectSequences s = SequencesOfProject(lines, project.chopped(1));
    // Background is missing because the next heading in brackets ends the section.
    EXPECT_EQ(s.names, (QStringList{"First", "Second", "Third", "Fourth"}));
    // Seq1 is moved onto this project although only Seq2 exists on the disk, so the folders come
    // from the text alone. The bare file name has no folder to give.
    EXPECT_EQ(s.folders, (QStringList{project + "Seq1/", project + "Seq2/", project + "Seq3/", ""}));
    // Second and Third have 0 in their seventh field and First has 3. 0 is what arms a line, and
    // the later of the two wins, at index 2.
    EXPECT_EQ(s.armed, 2) << "the last armed line";
    EXPECT_EQ(FirstSelection(s), 2);

    ProjectSequences none;
    none.names = {"a", "b"};
    // With nothing armed the first name is chosen, and with no names there is no selection, -1.
    EXPECT_EQ(FirstSelection(none), 0);
    EXPECT_EQ(FirstSelection(ProjectSequences{}), -1);
    EXPECT_TRUE(SequencesOfProject({"[PROGRAM]", "x|1|y|1|1|1|0|"}, project).names.isEmpty());
    // "index=" is dropped whatever it says; a short line is never armed.
    EXPECT_EQ(SequencesOfProject({"[SEQUENCES]", "index=1", "/a/S/@V/f.jpg|1|S|1|1|0"}, project).armed, -1);
}

TEST(GatePreview, ThumbnailFolderPrefersStills)
{
    const QString seq = testkit::MakeFolder(testkit::TestFolder() + "Seq");
    EXPECT_EQ(ThumbnailFolder(seq), "");
    testkit::MakeFolder(seq + "x-files/thumbv_01");
    EXPECT_EQ(ThumbnailFolder(seq), seq + "x-files/thumbv_01/") << "X-Files in any letter case";
    testkit::MakeFolder(seq + "x-files/thumbs_01");
    // The thumbv folder is still there, so this shows that thumbs is preferred and not merely
    // found.
    EXPECT_EQ(ThumbnailFolder(seq), seq + "x-files/thumbs_01/");
    EXPECT_EQ(ThumbnailFolder(""), "");
}

TEST(GatePreview, HistoryFileNamesTheXseqFile)
{
    const QString seq = testkit::MakeFolder(testkit::TestFolder() + "Seq");
    // Nothing exists yet, so the path is built with the standard spelling; once the folder is on
    // the disk as X-Seq, its real spelling is returned.
    EXPECT_EQ(VariantFolder(seq, "V1"), seq + "X-Files/x-seq/V1/");
    EXPECT_EQ(VariantFolder(seq, ""), seq + "X-Files/x-seq/");
    const QString variant = testkit::MakeFolder(seq + "X-Files/X-Seq/V1");
    EXPECT_EQ(VariantFolder(seq, "V1"), variant);

    EXPECT_EQ(XseqFileIn(variant), "");
    testkit::MakeFolder(variant, {"b.xsq", "c.xsq"});
    // Without a history file the first name in order is taken, b.xsq before c.xsq.
    EXPECT_EQ(XseqFileIn(variant), variant + "b.xsq");
    testkit::MakeFolder(variant, {"shot_history.xsq"});
    // shot_history.xsq loses its _history part and wins over b.xsq, although shot.xsq was never
    // made.
    EXPECT_EQ(XseqFileIn(variant), variant + "shot.xsq") << "named by the history file even when missing";
    EXPECT_EQ(XseqFileIn(seq + "gone/"), "");
}

TEST(GatePreview, ThumbnailFilesUntilTheFirstLineWithoutComma)
{
    // The name lies between the third and the last comma, so take,2_0004.tif keeps its own comma.
    // A star is dropped, folders in the name are cut off so the result stays in /t/, and the
    // extension becomes jpg. The line after "end" is not read.
    const QStringList lines = {
        "*,1,00:00:00:00,f0001.tif,1",
        ",2,00:00:00:01,f0001.tif*,0",
        ",3,00:00:00:02,../../etc/f0003.png,0",
        ",4,00:00:00:03,take,2_0004.tif,0",
        "end",
        ",4,00:00:00:03,f0004.jpg,0",
    };
    EXPECT_EQ(ThumbnailFiles(lines, "/t/"),
              (QStringList{"/t/f0001.jpg", "/t/f0001.jpg", "/t/f0003.jpg", "/t/take,2_0004.jpg"}));
    EXPECT_TRUE(ThumbnailFiles({}, "/t/").isEmpty());
}

TEST(GateDesktopIni, LinesOfProjectAndSequenceFolders)
{
    EXPECT_EQ(DesktopIniLines(true), (QStringList{"[.ShellClassInfo]", "IconFile=%CommonProgramFiles%/Zoetrix/ico-prj.ico",
                                                  "InfoTip=Zoetrix Project Folder", "IconIndex=0"}));
    EXPECT_EQ(DesktopIniLines(false), (QStringList{"[.ShellClassInfo]", "IconFile=%CommonProgramFiles%/Zoetrix/ico-seq.ico",
                                                   "InfoTip=Zoetrix Sequence Folder", "IconIndex=0"}));
}

TEST(GateDesktopIni, WrittenOnlyWhenMissing)
{
    const QString folder = testkit::MakeFolder(testkit::TestFolder() + "Walk");
    EXPECT_EQ(WriteDesktopIni(folder, true), DesktopIniStep::Written);
    // Each line ends with a carriage return and line feed, the last one included.
    EXPECT_EQ(testkit::ReadFile(folder + "Desktop.ini"),
              "[.ShellClassInfo]\r\nIconFile=%CommonProgramFiles%/Zoetrix/ico-prj.ico\r\n"
              "InfoTip=Zoetrix Project Folder\r\nIconIndex=0\r\n");
    testkit::WriteFile(folder + "Desktop.ini", "mine");
    // A file already there is left alone, even when its text differs from what would be written.
    EXPECT_EQ(WriteDesktopIni(folder, false), DesktopIniStep::Kept);
    EXPECT_EQ(testkit::ReadFile(folder + "Desktop.ini"), "mine");
    EXPECT_EQ(WriteDesktopIni(folder + "gone", true), DesktopIniStep::NoFolder);
    EXPECT_FALSE(QFileInfo::exists(folder + "gone"));
    EXPECT_EQ(WriteDesktopIni("", true), DesktopIniStep::NoFolder);
}

TEST(GateDesktopIni, OnlyInsideTheLocations)
{
    const QStringList locations = {"/home/u/ZTXProjects/", "/media/s/ZTXProjects"};
    struct Case {
        QString folder;
        bool inside;
    };
    // The match has to end at a folder border, so ZTXProjectsX is outside, and .. is resolved
    // before comparing, which leads the fifth path out of the location. Relative and empty paths
    // are never inside.
    const Case cases[] = {
        {"/home/u/ZTXProjects/Walk/", true},
        {"/home/u/ZTXProjects/", true},
        {"/media/s/ZTXProjects/A/Seq1", true},
        {"/home/u/ZTXProjectsX/Walk/", false},
        {"/home/u/ZTXProjects/../.config/", false},
        {"/etc/", false},
        {"Walk/", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InsideLocations(c.folder, locations), c.inside) << c.folder.toStdString();
    // Empty or relative locations contain nothing; otherwise a blank entry could match any folder.
    EXPECT_FALSE(InsideLocations("/home/u/ZTXProjects/Walk/", {"", "relative/"}));
}

TEST(GateUpdate, QuerySendsHexOfHarmlessFacts)
{
    const UpdateFacts facts{"00000001", "debian", "linux", "x86_64", "2025.07"};
    // The type is sent as it is, the other facts as upper-case hex of their bytes: "debian"
    // becomes 64 65 62 69 61 6E.
    EXPECT_EQ(UpdateQuery(facts),
              "?mode=simple&type=00000001&c=64656269616E&f=6C696E7578&o=7838365F3634&s=323032352E3037");
    const UpdateFacts local = LocalUpdateFacts();
    EXPECT_EQ(local.type, mainmenu::InstallationCode(QSysInfo::machineUniqueId()));
    EXPECT_EQ(local.type.size(), 8);
    EXPECT_EQ(local.c, QSysInfo::productType());
    EXPECT_EQ(local.f, QSysInfo::kernelType());
    EXPECT_EQ(local.o, QSysInfo::currentCpuArchitecture());
    EXPECT_EQ(local.s, "2025.07");
    // Encoded like the facts in the query, since a search for the plain name would miss it there.
    const QString host = QString::fromLatin1(QSysInfo::machineHostName().toUtf8().toHex().toUpper());
    // An empty name would be found in any query and fail the check for no reason.
    if (!host.isEmpty())
        EXPECT_FALSE(UpdateQuery(local).contains(host)) << "the machine's name is never sent";
}

TEST(GateUpdate, ReplyFieldsAndBuildComparison)
{
    struct Case {
        QString text, code, version, build;
        bool ours, otherBuild;
    };
    // A reply is ours only if both code and version match. otherBuild needs that as well: 250801
    // differs from 250706 and counts, while the 2026.01 reply is not ours, so its build is not
    // compared. Text after the first line is ignored, and a reply without bars is all code.
    const Case cases[] = {
        {"ZTX|2025.07|250706\r\nmore", "ZTX", "2025.07", "250706", true, false},
        {"ZTX|2025.07|250801\n", "ZTX", "2025.07", "250801", true, true},
        {"ZTX|2026.01|260101", "ZTX", "2026.01", "260101", false, false},
        {"ABC|2025.07|1", "ABC", "2025.07", "1", false, false},
        {"<html>", "<html>", "", "", false, false},
        {"", "", "", "", false, false},
    };
    for (const Case& c : cases) {
        const UpdateReply r = ParseUpdateReply(c.text);
        EXPECT_EQ(r.code, c.code) << c.text.toStdString();
        EXPECT_EQ(r.version, c.version);
        EXPECT_EQ(r.build, c.build);
        EXPECT_EQ(r.ours, c.ours);
        EXPECT_EQ(r.otherBuild, c.otherBuild);
    }
}
