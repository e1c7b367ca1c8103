/*
 * Checks the arithmetic that decides which frames an export writes, what they are called and how
 * much room they take. MakeRange turns frame numbers into a start index and a count, MakePassShape
 * puts slate and black frames around that count, and SlotOf then tells what goes at one output
 * index, so they are called in that order. The remaining tests cover names, source files, sound
 * offsets, rates and disk space as separate calculations. No file is touched: whether one exists
 * comes in as a callback.
 */
#include "export/export_plan.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace exportplan;

namespace {

// The start index counts from 1 relative to the sequence's first number, so frame 0 of a sequence
// starting at 0 and frame 1 of one starting at 1 both give 1. The count is (to - from) / step + 1
// in whole numbers: (10 - 1) / 3 + 1 = 4.
TEST(ExportRange, CountsFramesOfTheStep)
{
    struct Case {
        int from, to, step, first;
        int fromIndex, count;
    } cases[] = {
        {1, 10, 3, 1, 1, 4},   // positions 1, 4, 7, 10
        {1, 1, 1, 1, 1, 1},
        {0, 9, 1, 0, 1, 10},
        {5, 6, 0, 1, 5, 2},    // a step of 0 counts as 1
        {7, 3, 1, 1, 7, 0},    // to before from exports nothing
    };
    for (const auto& c : cases) {
        const Range r = MakeRange(c.from, c.to, c.step, c.first);
        EXPECT_EQ(r.fromIndex, c.fromIndex) << c.from << ".." << c.to;
        EXPECT_EQ(r.count, c.count) << c.from << ".." << c.to << " step " << c.step;
        EXPECT_GE(r.step, 1);
    }
}

// Options start in copy mode, where the extra frames are dropped unless slateInCopy is set. With
// it, or in a transformed export, one pass is 3 title + 2 black + 10 pictures + 4 black = 19
// frames; without the title 2 leading frames remain.
TEST(ExportPass, LeadingAndTrailingFramesOnlyWhereTheyApply)
{
    PassOptions o;
    o.leadingTitle = true;
    o.titleDuration = 3;
    o.blackBefore = 2;
    o.blackAfter = 4;
    const PassShape copy = MakePassShape(o, 10);
    EXPECT_EQ(copy.leading, 0);
    EXPECT_EQ(copy.trailing, 0);
    EXPECT_EQ(copy.perPass, 10);
    o.slateInCopy = true;
    EXPECT_EQ(MakePassShape(o, 10).perPass, 19);
    o.slateInCopy = false;
    o.copyMode = false;
    const PassShape t = MakePassShape(o, 10);
    EXPECT_EQ(t.leading, 5);
    EXPECT_EQ(t.title, 3);
    EXPECT_EQ(t.trailing, 4);
    EXPECT_EQ(t.perPass, 19);
    o.leadingTitle = false;
    EXPECT_EQ(MakePassShape(o, 10).leading, 2);
}

// 2 black before, a 3-frame slate, 10 pictures, no black after, marks on, digits 4.
TEST(ExportPass, NamesAndKindsOfASlatedRun)
{
    PassOptions o;
    o.copyMode = false;
    o.leadingTitle = true;
    o.titleDuration = 3;
    o.blackBefore = 2;
    o.addMarks = true;
    const Range range = MakeRange(1, 10, 1, 1);
    const PassShape shape = MakePassShape(o, range.count);
    ASSERT_EQ(shape.perPass, 15);
    QStringList names;
    for (int i = 0; i < shape.perPass; ++i)
        names << OutputBaseName("base", i, shape.leading, 1, 0, 4);
    EXPECT_EQ(names.first(), "base0000");
    EXPECT_EQ(names.last(), "base0014");
    // The slate comes before the black, so output indexes 0 to 2 are title, 3 and 4 are black, and
    // 5 is the first picture.
    const FrameKind expected[] = {FrameKind::Title,        FrameKind::Title,   FrameKind::Title,
                                  FrameKind::LeadingBlack, FrameKind::LeadingBlack};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(SlotOf(shape, o, range, 1, i).kind, expected[i]) << i;
    EXPECT_EQ(SlotOf(shape, o, range, 1, 3).mark, Mark::None);
    // The start mark sits on the last black frame before the pictures, not on the first.
    EXPECT_EQ(SlotOf(shape, o, range, 1, 4).mark, Mark::Start);
    const FrameSlot first = SlotOf(shape, o, range, 1, 5);
    EXPECT_EQ(first.kind, FrameKind::Picture);
    EXPECT_EQ(first.listEntry, 0);
    EXPECT_EQ(first.printedNumber, 1);
    EXPECT_EQ(SlotOf(shape, o, range, 1, 14).listEntry, 9);
}

TEST(ExportPass, TrailingRunCarriesTheEndMarkOnItsFirstFrame)
{
    PassOptions o;
    o.copyMode = false;
    o.blackAfter = 2;
    o.addMarks = true;
    const Range range = MakeRange(3, 9, 3, 1);  // positions 3, 6, 9
    const PassShape shape = MakePassShape(o, range.count);
    ASSERT_EQ(shape.perPass, 5);
    // A picture's list entry counts from 0 and its printed number from the range's start, both
    // moving by the step: the second picture is entry 3 - 1 + 3 = 5, and the third prints 3 + 2 *
    // 3 = 9.
    EXPECT_EQ(SlotOf(shape, o, range, 3, 1).listEntry, 5);
    EXPECT_EQ(SlotOf(shape, o, range, 3, 2).printedNumber, 9);
    EXPECT_EQ(SlotOf(shape, o, range, 3, 3).kind, FrameKind::TrailingBlack);
    EXPECT_EQ(SlotOf(shape, o, range, 3, 3).mark, Mark::End);
    EXPECT_EQ(SlotOf(shape, o, range, 3, 4).mark, Mark::None);
}

// In copy mode the source's extension decides the filter, in lower case, whatever the format says;
// with no extension just the catch-all entry is left.
TEST(ExportNames, TheSaveDialogOffersTheFilesTheExportWrites)
{
    struct Case {
        bool copyMode;
        const char* format;
        const char* sourceExt;
        const char* filter;
    } cases[] = {
        {false, "PNG", ".jpg", "PNG pictures|*.png|All files|*.*"},
        {false, "TIF", ".jpg", "TIF pictures|*.tif|All files|*.*"},
        {false, "AVI", ".jpg", "AVI files|*.avi|All files|*.*"},
        {true, "AVI", ".JPG", "Copied frames|*.jpg|All files|*.*"},  // copies keep their extension
        {true, "BMP", "", "All files|*.*"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SaveFilter(c.copyMode, c.format, c.sourceExt).toStdString(), c.filter) << c.format;
}

// The number is n + startNo, plus the first frame number when there are no leading frames: 4 + 5 +
// 1 = 10. The digits are a minimum width, so 12345 is not cut to three.
TEST(ExportNames, NumberingTable)
{
    struct Case {
        int n, leading, first, startNo, digits;
        const char* expected;
    } cases[] = {
        {0, 0, 1, 0, 4, "clip0001"},   // no leading frames: from the first frame number
        {0, 2, 1, 0, 4, "clip0000"},   // leading frames: from 0
        {9, 0, 0, 0, 3, "clip009"},
        {4, 0, 1, 5, 4, "clip0010"},
        {3, 0, 1, 0, 10, "clip0000000004"},
        {12345, 0, 0, 0, 3, "clip12345"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OutputBaseName("clip", c.n, c.leading, c.first, c.startNo, c.digits), c.expected);
}

// The first pass carries no layer suffix and later ones do. An extension already typed is dropped,
// but just from the file name: the dot in my.clip belongs to a folder.
TEST(ExportNames, AviAndLayerNamesPerPass)
{
    EXPECT_EQ(AviName("/out/clip", 1, "Correct (Left)"), "/out/clip.avi");
    EXPECT_EQ(AviName("/out/clip.avi", 2, "A"), "/out/clip_A.avi");
    EXPECT_EQ(AviName("/out/clip.mov", 3, "B"), "/out/clip_B.avi");
    EXPECT_EQ(AviName("/out/my.clip/take", 1, ""), "/out/my.clip/take.avi");
    EXPECT_EQ(AviName("/out/clip", 2, "../x"), "/out/clip_.._x.avi") << "a layer name never leaves the folder";
    EXPECT_EQ(LayerFolder("/out", "Film", "Shot1", "Correct (Left)"), "/out/Film_Shot1_[Correct (Left)]");
    EXPECT_EQ(LayerFolder("/out/", "Film", "Shot1", "A/B"), "/out/Film_Shot1_[A_B]");
}

// Dots and slashes in the names become underscores, and spaces inside the brackets go. The
// bracketed part shows up in the row where neither bin nor variant is Initial.
TEST(ExportNames, ProposedName)
{
    struct Case {
        const char* project;
        const char* sequence;
        const char* tag;
        const char* bin;
        const char* variant;
        const char* expected;
    } cases[] = {
        {"Film", "Shot1", "F1", "Initial", "Initial", "Film_Shot1_F1_"},
        {"Film", "Shot1", "V2", "Bin 1", "Initial", "Film_Shot1_V2_"},
        {"Film", "Shot1", "TW", "Bin 1", "Take two", "Film_Shot1_TW_(Bin1-Taketwo)"},
        {"My.Film", "a/b", "F4", "Initial", "x", "My_Film_a_b_F4_"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProposedName(c.project, c.sequence, c.tag, c.bin, c.variant), c.expected) << c.expected;
}

TEST(ExportSources, ExtensionAndRawRule)
{
    EXPECT_EQ(SourceExt(".tif", false, false, false), ".tif");
    EXPECT_EQ(SourceExt(".tif", true, false, false), ".jpg");
    EXPECT_EQ(SourceExt(".png", false, true, true), ".jpg");
    EXPECT_EQ(SourceExt(".png", false, true, false), ".png");

    const QSet<QString> files = {"/s/a0001.tif", "/s/a0001.jpg", "/s/b0001.cr2", "/s/b0001.tif", "/s/c0001.nef"};
    const auto exists = [&files](const QString& f) { return files.contains(f); };
    struct Case {
        const char* source;
        const char* ext;
        bool live;
        const char* read;
        const char* written;
        bool raw;
    } cases[] = {
        {"/s/a0001.tif", ".tif", false, "/s/a0001.tif", "/o/x0001.tif", false},  // a TIFF sequence is no RAW
        {"/s/a0001.jpg", ".jpg", false, "/s/a0001.jpg", "/o/x0001.tif", false},  // its .tif twin is not used
        {"/s/b0001.cr2", ".cr2", false, "/s/b0001.tif", "/o/x0001.tif", true},
        {"/s/c0001.nef", ".nef", false, "/s/c0001.nef", "/o/x0001.tif", true},
        {"/s/d0001.crw", ".crw", false, "/s/d0001.crw", "/o/x0001.tif", true},
        {"/s/d0001.crw", ".crw", true, "/s/d0001.crw", "/o/x0001.tif", false},
    };
    // A RAW source is read from its .tif twin when there is one (b0001) and from itself otherwise
    // (c0001), and is marked raw either way; the live flag clears that mark.
    for (const auto& c : cases) {
        const SourceFile f = ResolveSource(c.source, "/o/x0001.tif", c.ext, c.live, exists);
        EXPECT_EQ(f.source, c.read) << c.source;
        EXPECT_EQ(f.target, c.written) << c.source;
        EXPECT_EQ(f.raw, c.raw) << c.source;
    }
}

// Times are in milliseconds, 40 per frame at 25 fps. Leading frames and a negative offset delay
// the sound, a positive offset skips into it: 2 leading and -5 give 80 + 200 = 280. A later start
// is taken off the delay first; in the fourth row 40 + 80 - 400 = -280 becomes a skip of 280, so
// the first picture, at 40 ms, meets the sound at 320.
TEST(ExportAudio, MarkersFromSyncOffsetAndRange)
{
    struct Case {
        double fps;
        int leading, offset, from, first;
        int delay, skip;
    } cases[] = {
        {25, 2, -5, 1, 1, 280, 0},
        {25, 2, 5, 1, 1, 80, 200},
        {25, 0, 0, 11, 1, 0, 400},   // starting at the 11th frame skips 10 frames of sound
        {25, 1, -2, 11, 1, 0, 280},  // delay 40 + 80 - 400 goes negative: the rest is skipped
        {24, 0, 0, 1, 1, 0, 0},
        {29.97, 1, 0, 1, 1, 33, 0},
    };
    for (const auto& c : cases) {
        const AudioMarkers m = MakeAudioMarkers(c.fps, c.leading, c.offset, c.from, c.first);
        EXPECT_EQ(m.startDelay, c.delay) << c.offset << " " << c.from;
        EXPECT_EQ(m.skip, c.skip) << c.offset << " " << c.from;
        EXPECT_EQ(m.end, -1);
        EXPECT_TRUE(m.usable);
    }
    EXPECT_FALSE(MakeAudioMarkers(0, 0, 0, 1, 1).usable);
}

// Rates become thousandths over 1000, so 29.97 stays exact as 29970/1000. More than three
// decimals, a minus sign, letters or an empty text give 0/0 instead of a rounded rate.
TEST(ExportRate, ExactDecimalText)
{
    struct Case {
        const char* text;
        qint64 num;
    } cases[] = {
        {"29.97", 29970}, {"23.976", 23976}, {"12.5", 12500}, {"25", 25000}, {" 60 ", 60000},
        {"0", 0},         {"", 0},           {"2x", 0},       {"1.2345", 0}, {"-25", 0},
    };
    for (const auto& c : cases) {
        const Rate r = ParseRate(c.text);
        EXPECT_EQ(r.num, c.num) << c.text;
        EXPECT_EQ(r.den, c.num ? 1000 : 0) << c.text;
    }
}

TEST(ExportDisk, EstimateCountsEveryFrameOfEveryPass)
{
    // 3 passes of 10 pictures, 2 black and a 1-frame slate each, at 64 x 48 BMP.
    const qint64 frame = FrameBytes(false, "BMP", false, 999, 640, 480, 64, 48);
    EXPECT_EQ(frame, 54 + 192 * 48);
    EXPECT_EQ(NeededBytes(frame, 13, 3), frame * 39);
    EXPECT_EQ(FrameBytes(true, "BMP", false, 999, 640, 480, 64, 48), 999);
    // PNG is estimated from the source's bytes by area: 1000 * (50 * 50) / (100 * 100) = 250.
    EXPECT_EQ(FrameBytes(false, "PNG", false, 1000, 100, 100, 50, 50), 250);
    EXPECT_EQ(FrameBytes(false, "AVI", true, 1000, 100, 100, 63, 2), 8 + 192 * 2);  // rows padded to 4

    const qint64 needed = 5000000;
    // A margin of 100000 bytes is kept, and free space that exactly meets it is still refused.
    EXPECT_TRUE(DiskRefuses(needed + 100000, needed));
    EXPECT_FALSE(DiskRefuses(needed + 100001, needed));
    EXPECT_FALSE(DiskRefuses(0, needed)) << "unknown free space skips the check";
}

}  // namespace
