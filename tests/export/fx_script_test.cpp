/*
 * Checks the script text written for a timeline. A row is a file name, or the name with a star
 * when the picture is held from the row above; a file and its held rows form a run. BuildScript
 * puts one addXFrames line for each run into a fixed template and fills the other placeholders
 * from ScriptValues. The tests read the result by line index and by length, 50 lines plus one per
 * run, so a line added to the template shifts these numbers.
 */
#include "export/fx_script.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace fxscript;

namespace {

TEST(FxScript, RunsOfHeldFramesBecomeOneLineEachLastRunFirst)
{
    struct Case {
        QStringList rows;
        QStringList lines;
    };
    // The arguments are the name, the first row counted from 0 and the number of rows: a, a*, a*,
    // b, b* gives a at 0 for 3 and b at 3 for 2.
    const Case cases[] = {
        {{"a", "a*", "a*", "b", "b*"},
         {"addXFrames(srcPath + \"b\", 3, 2);", "addXFrames(srcPath + \"a\", 0, 3);"}},
        {{"a", "b"}, {"addXFrames(srcPath + \"b\", 1, 1);", "addXFrames(srcPath + \"a\", 0, 1);"}},
        {{"a"}, {"addXFrames(srcPath + \"a\", 0, 1);"}},
        {{"a", "b", "b*", "c"},
         {"addXFrames(srcPath + \"c\", 3, 1);", "addXFrames(srcPath + \"b\", 1, 2);",
          "addXFrames(srcPath + \"a\", 0, 1);"}},
    };
    for (const Case& c : cases) {
        ScriptValues v;
        v.rows = int(c.rows.size());
        const QStringList script = BuildScript(v, c.rows);
        const qsizetype at = script.indexOf(c.lines.first());
        // Stops the test if the line is missing: indexOf then gives -1, and the reads below would
        // start at the wrong place.
        ASSERT_EQ(at, 42) << c.rows.join(",").toStdString() << ": the lines stand where the placeholder was";
        EXPECT_EQ(script.mid(at, c.lines.size()), c.lines) << c.rows.join(",").toStdString();
        EXPECT_EQ(script.at(at + c.lines.size()), QString()) << "the emptied placeholder line follows";
        EXPECT_EQ(script.size(), 50 + c.lines.size());
    }
}

TEST(FxScript, PlaceholdersAreFilledOnce)
{
    ScriptValues v;
    // The name holds a placeholder's spelling: a second pass over the filled text would put 23.976
    // into it.
    v.sequenceName = "Walk [FPSB] %";
    v.timeBase = "23.976";
    v.rows = 5;
    v.size = {720, 576};
    v.pixelAspect = "1.46";
    v.folder = "/p/Walk/";
    const QStringList script = BuildScript(v, {"a", "a*", "a*", "b", "b*"});
    EXPECT_EQ(script.at(7), "        var FPSB = 23.976;");
    EXPECT_EQ(script.at(8), "        var SEQDURATION = (1 / FPSB * 5);");
    EXPECT_EQ(script.at(9), "        var SEQNAME = \"Walk [FPSB] %\";") << "a name is never expanded again";
    EXPECT_EQ(script.at(10), "        var SEQW = 720;");
    EXPECT_EQ(script.at(11), "        var SEQH = 576;");
    EXPECT_EQ(script.at(12), "        var SEQPA = 1.46;");
    EXPECT_EQ(script.at(40), "        var srcPath = \"/p/Walk/\"");
    EXPECT_EQ(script.first(), "{");
    EXPECT_EQ(script.last(), "}");
    // [FPSB] is not looked for here, because the sequence name rightly still contains it.
    for (const QString& line : script)
        EXPECT_FALSE(line.contains("[SEQ") || line.contains("[PATH]") || line.contains("[FILES]")) << line.toStdString();
}

TEST(FxScript, NamesAndPathsAreEscapedInsideTheStrings)
{
    // A raw quote, backslash or line break would end or alter the string in the script; U+2028
    // counts as a line break in older JavaScript too.
    const std::pair<QString, QString> cases[] = {
        {"a\"b", "a\\\"b"},
        {"C:\\frames\\", "C:\\\\frames\\\\"},
        {"line\r\nbreak", "line\\r\\nbreak"},
        {QString("x") + QChar(0x2028) + "y", "x\\u2028y"},
        {"plain", "plain"},
    };
    for (const auto& [text, escaped] : cases)
        EXPECT_EQ(EscapeString(text), escaped) << text.toStdString();

    ScriptValues v;
    v.sequenceName = "say \"hi\"\n";
    v.folder = "/p/a\"b/";
    const QStringList script = BuildScript(v, {"f\"1.jpg"});
    EXPECT_EQ(script.at(9), "        var SEQNAME = \"say \\\"hi\\\"\\n\";");
    EXPECT_EQ(script.at(40), "        var srcPath = \"/p/a\\\"b/\"");
    EXPECT_EQ(script.at(42), "addXFrames(srcPath + \"f\\\"1.jpg\", 0, 1);");
}

TEST(FxScript, PixelAspectAndSizeByPlaybackMode)
{
    struct Case {
        PlaybackMode mode;
        bool wide;
        const char* rate;
        const char* aspect;
        QSize size;
    };
    // The rate decides along with the mode: PAL at 25 and NTSC at 29.97 have their own pixel
    // shape, but at 30 both give 1.
    const Case cases[] = {
        {PlaybackMode::HD, false, "24", "1", {1920, 1080}},
        {PlaybackMode::HD, true, "24", "1", {1920, 1080}},
        {PlaybackMode::PAL, false, "25", "1.09", {720, 576}},
        {PlaybackMode::PAL, true, "25", "1.46", {720, 576}},
        {PlaybackMode::NTSC, false, "29.97", "0.91", {720, 480}},
        {PlaybackMode::NTSC, true, "29.97", "1.21", {720, 480}},
        {PlaybackMode::NTSC, true, "30", "1", {720, 480}},
        {PlaybackMode::PAL, false, "30", "1", {720, 576}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PixelAspect(c.mode, c.wide, c.rate), c.aspect) << int(c.mode) << c.wide << c.rate;
        EXPECT_EQ(ModeSize(c.mode, {1920, 1080}), c.size) << int(c.mode);
    }
    EXPECT_EQ(RateText("12.50"), "12.5");
    EXPECT_EQ(RateText("23.976"), "23.976");
    EXPECT_EQ(RateText("25"), "25");
}

TEST(FxScript, ProposedNames)
{
    struct Case {
        const char* project;
        const char* sequence;
        const char* tag;
        const char* name;
    };
    // The project gives at most 3 characters and the sequence at most 20, so Demo becomes Dem;
    // square brackets turn into round ones, and = and / into underscores.
    const Case cases[] = {
        {"Demo", "Take[2]=final", "V1", "Dem_Take(2)_final_V1.jsx"},
        {"Pr", "A very long sequence name here", "F2", "Pr_A very long sequence_F2.jsx"},
        {"..", "../up", "V1", ".._.._up_V1.jsx"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProposedName(c.project, c.sequence, c.tag), c.name);
    EXPECT_EQ(LayerScriptName("/out/Dem_Walk_F1.jsx", "Right"), "/out/Dem_Walk_F1_[Right].jsx");
}

TEST(FxScript, ALongTimelineIsWrittenInOneGo)
{
    QStringList rows;
    rows.reserve(100000);
    // Every fourth row names a new file and the three after it hold it, which makes 25000 runs;
    // the last begins at row 24999 x 4 = 99996.
    for (int i = 0; i < 100000; ++i)
        rows << (i % 4 ? QString("f%1.jpg*").arg(i / 4) : QString("f%1.jpg").arg(i / 4));
    ScriptValues v;
    v.rows = int(rows.size());
    QElapsedTimer clock;
    clock.start();
    const QStringList script = BuildScript(v, rows);
    EXPECT_LT(clock.elapsed(), 5000);
    ASSERT_EQ(script.size(), 50 + 25000);
    EXPECT_EQ(script.at(42), "addXFrames(srcPath + \"f24999.jpg\", 99996, 4);");
    EXPECT_EQ(script.at(42 + 24999), "addXFrames(srcPath + \"f0.jpg\", 0, 4);");
}

TEST(FxScript, NoRowsGiveNoFileLines)
{
    const QStringList script = BuildScript({}, {});
    EXPECT_EQ(script.size(), 50);
    EXPECT_TRUE(Runs({}).empty());
}

}  // namespace
