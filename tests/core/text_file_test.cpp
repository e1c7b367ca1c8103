#include "core/text_file.h"
#include "tests/support/fixtures.h"
#include "tests/support/test_env.h"

#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
void PrintTo(const QStringList& l, std::ostream* os) { *os << '{' << l.join("}{").toStdString() << '}'; }

using text_file::LineCursor;

TEST(TextFile, SplitsOnEveryKindOfLineEnd)
{
    struct Case {
        const char* text;
        QStringList lines;
    };
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},  // LF then CR: two line ends
        {"\r\n", {""}},
        {"x\r\ny\nz\rw", {"x", "y", "z", "w"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text_file::SplitLines(QString::fromUtf8(c.text)), c.lines) << c.text;
}

TEST(TextFile, IsTextFindsAnyNonTextCharacterWhereverItStands)
{
    const QString line = QString("a,1,00:00:00:00,shot.jpg,0\r\n").repeated(6);  // several 64-character blocks
    EXPECT_TRUE(text_file::IsText(line));
    EXPECT_TRUE(text_file::IsText(QString()));
    for (const QString& allowed : {QString("\t"), QString("\f"), QString(QChar(0x1A)), QString("\r"),
                                   QString::fromUtf8("\xC3\xA9\xC5\x91"), QString(QChar(0x2028))}) {
        for (qsizetype at : {qsizetype(0), qsizetype(63), qsizetype(64), line.size()})
            EXPECT_TRUE(text_file::IsText(QString(line).insert(at, allowed))) << at;
    }
    for (QChar bad : {QChar(0x01), QChar(0x00), QChar(0x7F), QChar(0x85), QChar(0xFFFD)}) {
        for (qsizetype at : {qsizetype(0), qsizetype(63), qsizetype(64), qsizetype(129), line.size()})
            EXPECT_FALSE(text_file::IsText(QString(line).insert(at, bad))) << int(bad.unicode()) << " at " << at;
    }
}

TEST(TextFile, DecodesUtf8AndFallsBackToWindows1250)
{
    // "Łódź ąę" in UTF-8, with and without a byte-order mark.
    const QString polish = QString::fromUtf8("\xc5\x81\xc3\xb3\x64\xc5\xba \xc4\x85\xc4\x99");
    EXPECT_EQ(text_file::Decode(polish.toUtf8()), polish);
    EXPECT_EQ(text_file::Decode("\xef\xbb\xbf" + polish.toUtf8()), polish);
    // The same letters as Windows-1250 bytes are not valid UTF-8.
    EXPECT_EQ(text_file::Decode(QByteArray("\xa3\xf3\x64\x9f \xb9\xea")), polish);
    // Bytes of 1250 that have no letter (0x81) stay as their own code; 0x80 is the euro sign.
    EXPECT_EQ(text_file::Decode(QByteArray("\x80\x81", 2)), QString::fromUtf8("\xe2\x82\xac") + QChar(0x81));
    EXPECT_EQ(text_file::Decode("plain ascii"), "plain ascii");
}

TEST(TextFile, LazyLinesAreTheLinesOfTheDecodedText)
{
    const QByteArray cases[] = {
        "",
        "a",
        "a\r\nb\r\n",
        "a\n\rb\r",
        "\r\n\r\n",
        "\xef\xbb\xbf[PROGRAM]\r\nx=1",               // byte-order mark at the start: dropped
        "a\r\n\xef\xbb\xbf" "b\r\n",                  // elsewhere: a character of its line
        "\xef\xbb\xbf\xef\xbb\xbf" "a",
        "\xc5\x81\xc3\xb3\x64\xc5\xba\r\n\xc4\x85\xc4\x99", // UTF-8 on both lines
        "ok\r\n\xa3\xf3\x64\x9f\r\n\xb9\xea",           // one byte of 1250 far down decides the whole file
        "\xc5\x81\r\n\xed\xa0\x80",                   // an encoded surrogate is no UTF-8
        "\xc5\x81\r\n\xc0\xaf",                        // nor is an overlong form
        "a\r\n\xf0\x9f\x98\x80\rb",                    // four bytes
    };
    for (const QByteArray& bytes : cases) {
        const QStringList expected = text_file::SplitLines(text_file::Decode(bytes));
        text_file::LazyLines stepwise(bytes);
        QStringList got;
        for (int i = 0; const QString* line = stepwise.line(i); ++i)
            got << *line;
        EXPECT_EQ(got, expected) << bytes.toHex().toStdString();
        EXPECT_EQ(stepwise.line(int(expected.size())), nullptr);
        EXPECT_EQ(text_file::LazyLines(bytes).all(), expected) << bytes.toHex().toStdString();
    }
    text_file::LazyLines split(QStringList{"a", "b"});
    EXPECT_EQ(*split.line(1), "b");
    EXPECT_EQ(split.line(2), nullptr);
    EXPECT_EQ(split.count(), 2);
}

TEST(TextFile, WritesUtf8WithCrLfAndReadsItBack)
{
    const QString path = testkit::TestFolder() + "a.txt";
    const QStringList lines = {"[SEQUENCES]", QString::fromUtf8("\xc5\x81\xc3\xb3\x64\xc5\xba|1|"), "", "end"};
    ASSERT_TRUE(text_file::Save(path, lines).ok);
    EXPECT_EQ(testkit::ReadFile(path), "[SEQUENCES]\r\n" + lines[1].toUtf8() + "\r\n\r\nend\r\n");
    const auto read = text_file::Read(path);
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.lines, lines);

    ASSERT_TRUE(text_file::Save(path, {}).ok);
    EXPECT_EQ(testkit::ReadFile(path), QByteArray());
}

TEST(TextFile, ReadingAMissingFileReportsIt)
{
    const auto read = text_file::Read(testkit::TestFolder() + "none.txt");
    EXPECT_FALSE(read.ok);
    EXPECT_TRUE(read.lines.isEmpty());
    EXPECT_TRUE(read.error.contains("none.txt"));
    EXPECT_FALSE(text_file::Read(testkit::TestFolder()).ok);  // a folder is no file
}

TEST(TextFile, ReadBytesGivesTheWholeFileAndRefusesWhatIsNoFile)
{
    const QString folder = testkit::TestFolder();
    for (const qsizetype size : {qsizetype(0), qsizetype(1), qsizetype(4096), qsizetype(70001)}) {
        QByteArray bytes(size, 'x');
        for (qsizetype i = 0; i < size; ++i)
            bytes[i] = char(i * 7);
        testkit::WriteFile(folder + "b.bin", bytes);
        const auto read = text_file::ReadBytes(folder + "b.bin");
        ASSERT_TRUE(read.ok) << size;
        EXPECT_EQ(read.bytes, bytes) << size;
    }
    // A pipe is refused at once instead of waiting for a writer.
    const QByteArray pipe = QFile::encodeName(folder + "fifo");
    ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
    const auto fromPipe = text_file::ReadBytes(folder + "fifo");
    EXPECT_FALSE(fromPipe.ok);
    EXPECT_TRUE(fromPipe.error.contains("no such file")) << fromPipe.error.toStdString();
    EXPECT_FALSE(text_file::ReadBytes(QString()).ok);
}

TEST(TextFile, SaveIntoAMissingFolderFailsWithItsReason)
{
    const QString path = testkit::TestFolder() + "no/such/folder/a.txt";
    const auto result = text_file::Save(path, {"x"});
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.contains(path)) << result.error.toStdString();
    EXPECT_FALSE(QFile::exists(path));
}

// A write that fails half way (here: the process may write no file longer than 16 bytes) must leave the
// previous file exactly as it was, and no temporary file beside it.
TEST(TextFile, FailedSaveLeavesTheOldFileIntact)
{
    const QString path = testkit::TestFolder() + "project.kvo";
    ASSERT_TRUE(text_file::Save(path, {"old"}).ok);

    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto result = text_file::Save(path, {QString(4096, u'x')});
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_EQ(testkit::ReadFile(path), "old\r\n");
    EXPECT_EQ(testkit::FilesIn(testkit::TestFolder()), QStringList{"project.kvo"});
}

// A save over a symbolic link writes a file in the link's place; the file it pointed to keeps every byte,
// and a dangling link never creates its target.
TEST(TextFile, SaveReplacesALinkAndNeverWritesItsTarget)
{
    const QString folder = testkit::TestFolder();
    const struct {
        const char* what;
        bool targetExists;
    } cases[] = {{"a link to a file", true}, {"a dangling link", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString target = folder + "target.ini";
        const QString link = folder + "Zoetrix.ini";
        QFile::remove(target);
        QFile::remove(link);
        if (c.targetExists)
            testkit::WriteFile(target, "system file\n");
        ASSERT_TRUE(QFile::link(target, link));
        ASSERT_TRUE(text_file::Save(link, {"[PROJECTS]", "Films/"}).ok);
        EXPECT_FALSE(QFileInfo(link).isSymLink());
        EXPECT_EQ(testkit::ReadFile(link), "[PROJECTS]\r\nFilms/\r\n");
        EXPECT_EQ(QFileInfo::exists(target), c.targetExists);
        if (c.targetExists)
            EXPECT_EQ(testkit::ReadFile(target), "system file\n");
        EXPECT_FALSE(QFileInfo::exists(link + ".new"));
    }
}

// What a killed save leaves beside its file goes when the file is opened again; other files beside it
// stay. A link planted at the temporary name is replaced, never written through.
TEST(TextFile, LeftoversOfAKilledSaveGoAndAPlantedLinkIsNotFollowed)
{
    const QString folder = testkit::TestFolder();
    const QString file = folder + "Walk.kvo";
    ASSERT_TRUE(text_file::Save(file, {"whole"}).ok);
    testkit::WriteFile(text_file::SaveTemporaryName(file), "half");
    testkit::WriteFile(file + ".backup", "the user's");
    text_file::RemoveStraySaves(file);
    EXPECT_EQ(testkit::FilesIn(folder), (QStringList{"Walk.kvo", "Walk.kvo.backup"}));

    testkit::WriteFile(folder + "other.txt", "other owner's");
    ASSERT_TRUE(QFile::link(folder + "other.txt", text_file::SaveTemporaryName(file)));
    ASSERT_TRUE(text_file::Save(file, {"again"}).ok);
    EXPECT_EQ(testkit::ReadFile(folder + "other.txt"), "other owner's");
    EXPECT_EQ(testkit::ReadFile(file), "again\r\n");
    EXPECT_FALSE(QFileInfo::exists(text_file::SaveTemporaryName(file)));
}

TEST(TextFile, SectionHeadersAndValues)
{
    EXPECT_TRUE(text_file::IsSectionHeader("[MARKERS]"));
    EXPECT_TRUE(text_file::IsSectionHeader("  [TITLE BAR] "));
    EXPECT_FALSE(text_file::IsSectionHeader("/p/[old]/a0001.jpg|1|Walk|0|95|1|0|"));
    EXPECT_FALSE(text_file::IsSectionHeader("[]x"));
    EXPECT_FALSE(text_file::IsSectionHeader("index=3"));

    EXPECT_EQ(text_file::ValueAfterEquals("refdev0=My Cam=2"), "My Cam=2");
    EXPECT_EQ(text_file::ValueAfterEquals("folder_path0=/Media/Shots|"), "/Media/Shots|");
    EXPECT_EQ(text_file::ValueAfterEquals("no value"), "");
}

TEST(LineCursor, ForwardSearchStaysAtTheEndAfterAMiss)
{
    LineCursor c({"[PROJECT]", "name=A", "size=25", "markers=1", "cfps=25"}, Qt::CaseInsensitive);
    EXPECT_EQ(c.next("NAME="), 1);
    EXPECT_EQ(c.position(), 2);
    EXPECT_EQ(c.next("name="), -1);  // behind the position: not found again
    EXPECT_TRUE(c.atEnd());
    EXPECT_EQ(c.next("cfps="), -1);  // everything after a miss finds nothing
    EXPECT_EQ(c.fromTop("cfps="), 4);
    EXPECT_EQ(c.fromTop("size="), 2);
    EXPECT_EQ(c.position(), 3);
}

TEST(LineCursor, SkipPastKeepsThePositionOnAMissAndFindMovesNothing)
{
    LineCursor c({"[PROJECTS]", "/p/", "[TITLE BAR]", "visible=1", "[STATE]", "visible=0"});
    c.setPosition(2);
    EXPECT_EQ(c.skipPast("[D"), -1);
    EXPECT_EQ(c.position(), 2);
    EXPECT_EQ(c.find("visible="), 3);
    EXPECT_EQ(c.position(), 2);
    EXPECT_EQ(c.skipPast("[ST"), 4);
    EXPECT_EQ(c.find("visible="), 5);
    EXPECT_EQ(c.find("VISIBLE="), -1);  // this cursor tests with letter case
    c.setPosition(99);
    EXPECT_EQ(c.position(), c.count());
}

TEST(LineCursor, SectionsEndAtTheNextHeaderNotAtABracketInsideAPath)
{
    LineCursor c({"[SEQUENCES]", "index=2", "/p/[B]roll/a0001.jpg|1|Roll|0|95|1|1|", "/p/w/w0001.jpg|2|W|0|95|1|0|",
                  "[BACKGROUNDS]", "index=0", "/p/bg.png|1|bg|720|576|0|0|"});
    const int seq = c.findHeader("[SEQUENCES]");
    ASSERT_EQ(seq, 0);
    EXPECT_EQ(c.sectionEnd(seq), 4);
    EXPECT_EQ(c.findInSection(seq, "w0001"), 3);
    EXPECT_EQ(c.findInSection(seq, "bg.png"), -1);  // in the next section
    EXPECT_EQ(c.findInSection(c.findHeader(" [BACKGROUNDS] "), "bg.png"), 6);
    EXPECT_EQ(c.sectionEnd(4), 7);
    EXPECT_EQ(c.findHeader("[MARKERS]"), -1);
    EXPECT_EQ(c.findInSection(-1, "index="), -1);
}
