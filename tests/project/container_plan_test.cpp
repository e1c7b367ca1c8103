/*
 * Checks how stored project versions are listed from a folder and how the lines of one are
 * condensed into a readable preview. ListVersions works on real files in the test folder, while
 * PreviewOf gets its lines in memory together with the version of the open project. The preview
 * tests start from CurrentFile and replace single lines, or pass a short list of their own. A
 * preview returns lines and an error side by side, so a failed one can still carry text.
 */
#include "project/container_plan.h"
#include "tests/support/fixtures.h"
#include "tests/support/test_env.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// A project file of the current version with one entry in every list section.
QStringList CurrentFile()
{
    // Tests replace lines by index: 1 is the version, 8 the walk sequence, 12 the sky background
    // and 15 the rotoscope. Adding or removing a line above these shifts them. The empty lines
    // inside the lists are deliberate, since the preview has to skip them.
    return {"[PROGRAM]",
            "Praxinor=2025.07",
            "[PROJECT]",
            "name=Demo",
            "[SEQUENCES]",
            "index=2",
            "/p/Demo/shot_seq/shot0001.jpg|1|shot|12|95|1|3|",
            "",
            "/p/Demo/walk_seq/walk0001.jpg|2|walk|40|90|1|0|",
            "[BACKGROUNDS]",
            "index=2",
            "/p/Demo/back.png|1|back|720|576|0|0|",
            "/p/Demo/sky.png|2|sky|320|240",
            "[ROTOSCOPES]",
            "index=1",
            "/p/Demo/ref.avi|1|ref|640|480|walk|2|0|1|/p/Demo/walk_seq/",
            "[AUDIOSCOPES]",
            "index=1",
            "/p/Demo/voice.wav",
            "[MARKERS]",
            "index=2",
            "Top|100|50|20|255|1",
            "",
            "Eye|5|6|0|65280|0"};
}

}  // namespace

TEST(ContainerVersions, LastTenAreTheHighestNamesOfAnyCase)
{
    const QString folder = testkit::TestFolder() + "container/auto/";
    QStringList files;
    // Day numbers are padded to two digits so that order by name is also order by date.
    for (int i = 1; i <= 12; ++i)
        files << QString("2025-07-%1 10_00_00_Demo.kvo").arg(i, 2, 10, QChar('0'));
    files << "notes.txt" << "2025-07-13 10_00_00_Demo.KVO";
    testkit::MakeFolder(folder, files);
    // A folder with the right ending must not be taken for a version. With notes.txt left out too,
    // 12 files plus the one ending in .KVO make 13.
    QDir().mkpath(folder + "folder.kvo");

    const QStringList all = container_plan::ListVersions(folder, false);
    ASSERT_EQ(all.size(), 13);
    EXPECT_EQ(all.front(), "2025-07-01 10_00_00_Demo.kvo");
    EXPECT_EQ(all.back(), "2025-07-13 10_00_00_Demo.KVO");

    const QStringList last = container_plan::ListVersions(folder, true);
    // Of 13 names the first 3 are dropped, which leaves the ten highest, still in ascending order.
    EXPECT_EQ(last, all.mid(3));
    EXPECT_TRUE(container_plan::ListVersions(testkit::TestFolder() + "none/", true).isEmpty());
}

TEST(ContainerPreview, ListsSectionsOfTheCurrentVersionWithoutTheAudioFile)
{
    const container_plan::Preview p = container_plan::PreviewOf(CurrentFile(), 2025.07);
    EXPECT_TRUE(p.error.isEmpty());
    // The sequence section closes with a line of one space, the next two with an empty line and
    // the markers with nothing. A marker's size is its stored value plus 1, so 20 shows as 21 and
    // 0 as 1. The sky line has no fields after its height and therefore gets no trailing part.
    EXPECT_EQ(p.lines, (QStringList{"[SEQUENCES]", "shot|12|95|1|3|", "walk|40|90|1|0|", " ",
                                    "[BACKGROUNDS]", "back  (720x576|0|0|)", "sky  (320x240)", "",
                                    "[ROTOSCOPES]", "ref  (640x480) for walk", "",
                                    "[MARKERS]", "Top at: 100, 50 size: 21", "Eye at: 5, 6 size: 1"}));
}

TEST(ContainerPreview, OldVersionsShowTheAudioFileAndEndRotoscopesByTheOpenProject)
{
    QStringList file = CurrentFile();
    // The version inside the file decides whether the audio section is shown; the second argument,
    // the open project's version, stays current here.
    file[1] = "Praxinor=7.2";
    const container_plan::Preview p = container_plan::PreviewOf(file, 2025.07);
    const qsizetype audio = p.lines.indexOf("[AUDIOSCOPES]");
    ASSERT_GE(audio, 0);
    EXPECT_EQ(p.lines.mid(audio, 3), (QStringList{"[AUDIOSCOPES]", "/p/Demo/voice.wav", ""}));

    // With an open project of 7.1 or lower the rotoscopes run to "[M", taking the audio lines with them.
    const container_plan::Preview old = container_plan::PreviewOf(CurrentFile(), 7.1);
    const qsizetype roto = old.lines.indexOf("[ROTOSCOPES]");
    ASSERT_GE(roto, 0);
    EXPECT_EQ(old.lines.value(roto + 1), "ref  (640x480) for walk");
    EXPECT_EQ(old.error, "'' is not a valid integer value") << "the [AUDIOSCOPES] line has no number field";
}

TEST(ContainerPreview, ABadNumberEndsThePreviewKeepingWhatCameBefore)
{
    struct Case {
        int line;
        QString text;
        QStringList kept;
        QString error;
    };
    // The number in the second field is checked although the preview does not show it, as 'two'
    // proves. A faulty entry adds no partial line, and its section gets no closing line, so kept
    // ends with the last good entry or with the bare header.
    const Case cases[] = {
        {8, "/p/x0001.jpg|two|walk|40|90|1|0|", {"[SEQUENCES]", "shot|12|95|1|3|"}, "'two' is not a valid integer value"},
        {12, "/p/sky.png|2|sky|wide|240",
         {"[SEQUENCES]", "shot|12|95|1|3|", "walk|40|90|1|0|", " ", "[BACKGROUNDS]", "back  (720x576|0|0|)"},
         "'wide' is not a valid integer value"},
        {15, "/p/ref.avi|1|ref|640|tall|walk|2|0|1|/p/",
         {"[SEQUENCES]", "shot|12|95|1|3|", "walk|40|90|1|0|", " ", "[BACKGROUNDS]", "back  (720x576|0|0|)",
          "sky  (320x240)", "", "[ROTOSCOPES]"},
         "'tall' is not a valid integer value"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps one case's bad line out of the next.
        QStringList file = CurrentFile();
        file[c.line] = c.text;
        const container_plan::Preview p = container_plan::PreviewOf(file, 2025.07);
        EXPECT_EQ(p.lines, c.kept) << c.text.toStdString();
        EXPECT_EQ(p.error, c.error);
    }
}

TEST(ContainerPreview, SectionsAreFoundByTheirExactHeaderAndIndexLine)
{
    const QStringList file = {"[PROGRAM]",    "Praxinor=2025.07", " [SEQUENCES]",   "index=1",
                              "/p/a0001.jpg|1|a|1|95|1|3|", "[MARKERS]", "Index=1", "Top|1|2|3|255|1",
                              "not a marker", "[BACKGROUNDS]"};
    const container_plan::Preview p = container_plan::PreviewOf(file, 2025.07);
    // The indented [SEQUENCES] is not taken as a header, so its entry is missing. Backgrounds come
    // before markers although the file has them last, and an empty section still shows its header.
    // "Index=1" and "not a marker" give neither a row nor an error.
    EXPECT_EQ(p.lines, (QStringList{"[BACKGROUNDS]", "", "[MARKERS]", "Top at: 1, 2 size: 4"}));
    EXPECT_TRUE(p.error.isEmpty());
}
