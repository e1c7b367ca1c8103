/*
 * Checks how a project file's text is judged and cut into sections when a project is opened.
 * CutSection is run on lists of lines, with kFile as the full sample, and gives the counter, the
 * item lines and the progress bar's maximum of one section. Other tests hand raw text or lines to
 * the file checks, which answer with an empty string when nothing is wrong and with a message
 * otherwise. The rest covers single stored values, the captions and the path of the automatic
 * copy. The tests themselves write no files.
 */
#include "project/project_opening.h"

#include "core/text_file.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace project_opening;

namespace {

std::string S(const QString& text) { return text.toStdString(); }

// A file as the writer lays it out, with a bracket inside a sequence folder and a name, an empty line
// among the sequences and the audio file.
const QStringList kFile = {
    "[PROGRAM]",
    "Praxinor=2025.07",
    "[PROJECT]",
    "name=Film",
    "[SEQUENCES]",
    "index=3",
    "/p/[Best] takes/a0001.jpg|1|a|10|95|1|1|",
    "",
    "/p/b/b0001.jpg|3|[B]|10|95|1|3|",
    "[BACKGROUNDS]",
    "index=1",
    "/p/back.jpg|1|back|720|576|0|0|",
    "[ROTOSCOPES]",
    "index=2",
    "/p/clip.avi|2|clip|720|576|a|1|0|1|/p/[Best] takes/",
    "[AUDIOSCOPES]",
    "index=1",
    "/p/sound.wav",
    "[MARKERS]",
    "INDEX=2",
    "Top|100|50|20|255|1",
    "Low|10|500|5|65280|0",
};

}  // namespace

// The counter and the lines of a cut are independent: the counter comes from the index line, the
// lines are what stands between it and the next header.
TEST(ProjectOpeningSections, CutsEachSectionAfterItsCounterUpToTheNextHeader)
{
    struct Case {
        Section section;
        bool loads;
        qint32 counter;
        QStringList lines;
        int barMaximum;
    };
    // The sequences have counter 3 but two lines, because the empty line between them is dropped.
    // The bar's maximum is then 2, the number of lines kept. The rotoscopes likewise give counter
    // 2, one line and maximum 1.
    const Case cases[] = {
        // A "[B" inside a folder or a name keeps the rest of the section.
        {Section::Sequences, true, 3, {"/p/[Best] takes/a0001.jpg|1|a|10|95|1|1|", "/p/b/b0001.jpg|3|[B]|10|95|1|3|"}, 2},
        {Section::Backgrounds, true, 1, {"/p/back.jpg|1|back|720|576|0|0|"}, 1},
        {Section::Rotoscopes, true, 2, {"/p/clip.avi|2|clip|720|576|a|1|0|1|/p/[Best] takes/"}, 1},
        {Section::Audioscopes, true, 1, {"/p/sound.wav"}, 1},
        // Markers: the counter is the bar's maximum; the index line is found in any letter case.
        {Section::Markers, true, 2, {"Top|100|50|20|255|1", "Low|10|500|5|65280|0"}, 2},
    };
    for (const Case& c : cases) {
        const SectionCut cut = CutSection(kFile, c.section);
        EXPECT_EQ(cut.loads, c.loads) << S(Header(c.section));
        EXPECT_EQ(cut.counter, c.counter) << S(Header(c.section));
        EXPECT_EQ(cut.lines, c.lines) << S(Header(c.section));
        EXPECT_EQ(cut.barMaximum, c.barMaximum) << S(Header(c.section));
    }
}

// A version 7.0 file goes from the rotoscopes straight to the markers, with no [AUDIOSCOPES]
// between them. The end of a section must be whichever header comes next; waiting for one fixed
// header would take marker lines for rotoscopes.
TEST(ProjectOpeningSections, VersionSevenRotoscopesEndAtTheMarkers)
{
    const QStringList file = {"[PROGRAM]", "Praxinor=7.0", "[ROTOSCOPES]", "index=1",
                              "/p/clip.avi|1|clip|720|576|a|1|0|1|/p/a/", "[MARKERS]", "index=1",
                              "Top|100|50|20|255|1"};
    const SectionCut rotoscopes = CutSection(file, Section::Rotoscopes);
    EXPECT_EQ(rotoscopes.lines, QStringList{"/p/clip.avi|1|clip|720|576|a|1|0|1|/p/a/"});
    EXPECT_EQ(CutSection(file, Section::Markers).lines, QStringList{"Top|100|50|20|255|1"});
}

TEST(ProjectOpeningSections, SectionsThatLoadNothing)
{
    struct Case {
        const char* why;
        QStringList file;
    };
    // The cases break the search at its successive steps: header, index line, number. "index=3x"
    // must fail as a whole and not load as 3. In the second case index=1 belongs to [BACKGROUNDS],
    // so the search has to stop at that header instead of borrowing the counter of the next
    // section.
    const Case cases[] = {
        {"no header", {"index=4", "/p/a/a0001.jpg|1|a|10|95|1|1|"}},
        {"no index= line before the next header", {"[SEQUENCES]", "/p/a/a0001.jpg|1|a|10|95|1|1|", "[BACKGROUNDS]", "index=1"}},
        {"counter not a number", {"[SEQUENCES]", "index=three", "/p/a/a0001.jpg|1|a|10|95|1|1|"}},
        {"counter with text after it", {"[SEQUENCES]", "index=3x", "/p/a/a0001.jpg|1|a|10|95|1|1|"}},
        {"empty counter", {"[SEQUENCES]", "index=", "/p/a/a0001.jpg|1|a|10|95|1|1|"}},
        {"header only inside a line", {" [SEQUENCES] old", "index=1", "/p/a/a0001.jpg|1|a|10|95|1|1|"}},
    };
    for (const Case& c : cases) {
        const SectionCut cut = CutSection(c.file, Section::Sequences);
        EXPECT_FALSE(cut.loads) << c.why;
        EXPECT_EQ(cut.counter, 0) << c.why;
        EXPECT_TRUE(cut.lines.isEmpty()) << c.why;
        EXPECT_EQ(cut.barMaximum, 0) << c.why;
    }
    // An empty section loads: its counter is kept.
    const SectionCut empty = CutSection({"[SEQUENCES]", "index=7", "[BACKGROUNDS]"}, Section::Sequences);
    // The loads flag tells a readable section without items from an unreadable one. Both have no
    // lines, but here the counter 7 must not be lost.
    EXPECT_TRUE(empty.loads);
    EXPECT_EQ(empty.counter, 7);
    EXPECT_TRUE(empty.lines.isEmpty());
}

// The next item's number counts up from the counter: a lying one cannot make it overflow nor go below 0.
TEST(ProjectOpeningSections, ALyingCounterIsBroughtWithinCountingRange)
{
    // 2147483647 and -2147483648 are the ends of qint32, so they still parse as numbers and are
    // clamped, unlike "three" above, which loads nothing. 999999999 passes unchanged, so
    // MaxCounter must not be set below it.
    const struct {
        QString value;
        qint32 counter;
    } cases[] = {
        {"2147483647", MaxCounter},
        {"-2147483648", 0},
        {"-1", 0},
        {"999999999", 999999999},
        {"12", 12},
    };
    for (const auto& c : cases)
        for (const Section section : {Section::Sequences, Section::Markers}) {
            const SectionCut cut = CutSection({Header(section), "index=" + c.value, "a"}, section);
            EXPECT_TRUE(cut.loads) << S(c.value);
            EXPECT_EQ(cut.counter, c.counter) << S(c.value);
        }
}

TEST(ProjectOpeningSections, TheAudioFileLoadsFromVersionSevenPointOne)
{
    // QList compares element by element, so these lists fix the order of the sections as well as
    // the choice.
    const QList<Section> all{Section::Sequences, Section::Backgrounds, Section::Rotoscopes, Section::Audioscopes,
                             Section::Markers};
    const QList<Section> withoutAudio{Section::Sequences, Section::Backgrounds, Section::Rotoscopes,
                                      Section::Markers};
    EXPECT_EQ(SectionsToLoad(2025.07), all);
    // The bound is inclusive: 7.1 has the audio file, 7.0 has not. Versions 0 and -1 still give
    // the other four sections.
    EXPECT_EQ(SectionsToLoad(7.1), all);
    EXPECT_EQ(SectionsToLoad(7.0), withoutAudio);
    EXPECT_EQ(SectionsToLoad(0), withoutAudio);
    EXPECT_EQ(SectionsToLoad(-1), withoutAudio);
    EXPECT_EQ(S(BarLabel(Section::Audioscopes)), "Opening audioscope ...");
    EXPECT_EQ(S(BarLabel(Section::Sequences)), "Opening sequences ...");
    EXPECT_EQ(S(BarLabel(Section::Markers)), "Opening markers ...");
}

TEST(ProjectOpeningValues, SqueezeModeFromTheStored16To9Value)
{
    struct Case {
        QString value;
        qint32 mode;
        QString item;
    };
    // Only the exact texts "1", "2" and "3" select a mode. Nothing is trimmed, so " 2" ends at
    // mode 0 with Off1, just as "4" and an empty value do. A mode and its menu item have to be
    // changed together.
    const Case cases[] = {
        {"2", 2, "N169Mode1"}, {"1", 1, "N43Mode1"}, {"3", 3, "Anamorphic211"}, {"0", 0, "Off1"},
        {"4", 0, "Off1"},      {"", 0, "Off1"},      {" 2", 0, "Off1"},
    };
    for (const Case& c : cases) {
        const Squeeze squeeze = SqueezeFromStored(c.value);
        EXPECT_EQ(squeeze.mode, c.mode) << S(c.value);
        EXPECT_EQ(S(QString::fromLatin1(squeeze.menuItem.name())), S(c.item)) << S(c.value);
    }
}

TEST(ProjectOpeningValues, MarkersAreShownUnlessTheStoredValueIsZero)
{
    struct Case {
        QStringList m_project;
        bool shown;
    };
    // The value is the third entry, index 2, and is compared as text: "0" hides the markers, while
    // "00" shows them although it is zero as a number. Shorter lists must not be read past their
    // end.
    const Case cases[] = {
        {{"Film", "12", "0", "2"}, false},
        {{"Film", "12", "1", "2"}, true},
        {{"Film", "12", "", "2"}, true},
        {{"Film", "12", "00", "2"}, true},
        {{"Film", "12"}, true},  // no value
        {{}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MarkersShown(c.m_project), c.shown) << S(c.m_project.join(u','));
}

TEST(ProjectOpeningValues, TheStoredSizeSetsTheInfoRateWhenOneOrMore)
{
    struct Case {
        QString size;
        std::optional<qint32> rate;
    };
    // The size is the second entry, index 1, and must be a whole number: "12.5" gives no rate at
    // all instead of 12. An unusable size is reported as nullopt, not as a rate of 0.
    const Case cases[] = {
        {"25", 25}, {"1", 1}, {"0", std::nullopt}, {"-3", std::nullopt}, {"", std::nullopt}, {"12.5", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InfoRate({"Film", c.size}), c.rate) << S(c.size);
    EXPECT_EQ(InfoRate({"Film"}), std::nullopt);
}

TEST(ProjectOpeningValues, CaptionAndHistoryLine)
{
    EXPECT_EQ(S(OpeningCaption("Walk cycle")), "Opening project: Walk cycle");
    EXPECT_EQ(S(HistoryLine("/home/a/ZTXProjects/Walk/Walk.kvo", "Anna")),
              "Open project: \"/home/a/ZTXProjects/Walk/Walk.kvo\", user: Anna");
}

TEST(ProjectOpeningAutoCopy, StampedNameUniqueWithinASecond)
{
    const QString folder = "/home/a/ZTXProjects/Walk/";
    const QString auto_ = folder + "container/auto/";
    QSet<QString> taken;
    // The existence check is handed in as a function, so the test decides which names are taken
    // without touching the disk. It holds the set by reference; a copy would stay empty and the
    // second call would return the first name again.
    const auto exists = [&taken](const QString& path) { return taken.contains(path); };

    const QDateTime morning(QDate(2025, 7, 6), QTime(9, 30, 15));
    const QString first = AutoCopyPath(folder, folder + "Walk.kvo", morning, exists);
    EXPECT_EQ(S(first), S(auto_ + "2025-07-06 09_30_15_Walk.kvo"));
    taken << first;
    // With the plain stamp taken, a number from 2 upwards follows the seconds: 09_30_15, then
    // 09_30_15-2, then 09_30_15-3. Each result has to enter the set before the next call for this
    // to show.
    const QString second = AutoCopyPath(folder, folder + "Walk.kvo", morning, exists);
    EXPECT_EQ(S(second), S(auto_ + "2025-07-06 09_30_15-2_Walk.kvo"));
    taken << second;
    EXPECT_EQ(S(AutoCopyPath(folder, folder + "Walk.kvo", morning, exists)),
              S(auto_ + "2025-07-06 09_30_15-3_Walk.kvo"));

    // Midnight keeps its time, so it cannot meet the copy of another time of that day.
    EXPECT_EQ(S(AutoCopyPath(folder, folder + "Walk.kvo", QDateTime(QDate(2025, 7, 7), QTime(0, 0, 0)), exists)),
              S(auto_ + "2025-07-07 00_00_00_Walk.kvo"));
    // The file name is the opened file's, also when it is a container copy of another name.
    EXPECT_EQ(S(AutoCopyPath(folder, auto_ + "2025-07-01 10_00_00_Walk.kvo", morning, exists)),
              S(auto_ + "2025-07-06 09_30_15_2025-07-01 10_00_00_Walk.kvo"));
}

TEST(ProjectOpening, OnlyTextWithANamedProjectSectionIsAProjectFile)
{
    struct Case {
        const char* what;
        QString text;
        bool project;
    };
    const QString head = "[PROGRAM]\r\nPraxinor=2025.07\r\n";
    const Case cases[] = {
        {"as written", head + "[PROJECT]\r\nname=Film\r\nsize=25\r\n", true},
        {"header and key in other letter case", head + "[project]\r\nName=Film\r\n", true},
        {"national letters", head + u"[PROJECT]\r\nname=Żółw\r\n"_qs, true},
        {"tab and end-of-file mark", head + "[PROJECT]\r\nname=Film\t\r\n\x1a", true},
        {"no [PROJECT]", head + "[SEQUENCES]\r\nindex=0\r\n", false},
        {"[PROJECT] without a name", head + "[PROJECT]\r\nsize=25\r\n", false},
        {"an empty name", head + "[PROJECT]\r\nname= \r\n", false},
        {"the name in another section", head + "[PROJECT]\r\n[SEQUENCES]\r\nname=Film\r\n", false},
        {"a NUL", head + "[PROJECT]\r\nname=Film\r\n" + QChar(0), false},
        {"C1 controls of undecodable bytes", head + "[PROJECT]\r\nname=F" + QChar(0x81) + "\r\n", false},
        {"replacement character", head + "[PROJECT]\r\nname=" + QChar(0xFFFD) + "\r\n", false},
    };
    for (const Case& c : cases) {
        // Splitting at \r\n leaves the end-of-file mark as a last line of its own and the tab at
        // the end of the name line. Neither may get the file refused, while a name of one space
        // counts as empty.
        const QStringList lines = c.text.split("\r\n");
        const QString fault = NotAProjectFile("/p/Film.kvo", c.text, lines);
        EXPECT_EQ(fault.isEmpty(), c.project) << c.what << ": " << S(fault);
        if (!c.project)
            EXPECT_TRUE(fault.startsWith("The file /p/Film.kvo is not a project file: ")) << c.what;
    }
}

TEST(ProjectOpening, AFileWhoseEndIsMissingIsDamaged)
{
    struct Case {
        const char* what;
        QString text;
        bool whole;
    };
    // The sequences have index=2 above a single line, and still this text counts as whole. It is
    // in the markers section that a counter larger than the number of lines below it means a
    // missing end.
    const QString head = "[PROGRAM]\r\nPraxinor=2025.07\r\n[PROJECT]\r\nname=Film\r\n[SEQUENCES]\r\nindex=2\r\n"
                         "/p/a0001.jpg|1|a|10|95|1|0|\r\n";
    // Taking 9 characters off head removes "95|1|0|" and the line end, so the text stops inside a
    // line, after "|10|". The last two cases do end in a line end, so the damage shows in the
    // counter: 2 against one marker, 1 against none.
    const Case cases[] = {
        {"as written", head + "[MARKERS]\r\nindex=2\r\n5|1|a\r\n9|1|b\r\n", true},
        {"no markers section (older files)", head, true},
        {"end-of-file mark", head + "\x1a", true},
        {"LF line ends", QString(head).replace("\r\n", "\n"), true},
        {"an empty file's text", "", true},
        {"cut in a line", head.left(head.size() - 9), false},
        {"cut after a marker line", head + "[MARKERS]\r\nindex=2\r\n5|1|a\r\n", false},
        {"cut after the markers counter", head + "[MARKERS]\r\nindex=1\r\n", false},
    };
    for (const Case& c : cases) {
        const QString fault = EndsEarly("/p/Film.kvo", c.text, text_file::SplitLines(c.text));
        EXPECT_EQ(fault.isEmpty(), c.whole) << c.what << ": " << S(fault);
        if (!c.whole)
            EXPECT_TRUE(fault.startsWith("The project file /p/Film.kvo is damaged: ")) << c.what;
    }
}

// A file whose settings cannot all be read asks before it opens, naming what was not read.
TEST(ProjectOpening, AFileNotReadWholeIsAskedAbout)
{
    EXPECT_TRUE(NotReadWholeQuestion("/p/Film.kvo", kFile).isEmpty());
    QStringList above = kFile;
    above.insert(1, "Edited=1");
    EXPECT_TRUE(NotReadWholeQuestion("/p/Film.kvo", above).isEmpty()) << "the version is found by its key";

    QStringList damaged = kFile;
    // Index 4 is right after name=Film, so both new lines fall inside [PROJECT], ahead of
    // [SEQUENCES].
    damaged.insert(4, "swidth=wide");
    damaged.insert(5, "sheight=720");  // its group ends at swidth: this one is not read
    const QString question = NotReadWholeQuestion("/p/Film.kvo", damaged);
    EXPECT_TRUE(question.startsWith("The project file /p/Film.kvo could not be read whole: the value of swidth is not "
                                    "a number.\r"))
        << S(question);
    EXPECT_TRUE(question.endsWith("\rOpen it?")) << S(question);
}
