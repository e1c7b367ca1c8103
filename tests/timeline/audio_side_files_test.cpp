/*
 * Pins down how the data stored beside a project is named, read and written: side file names, hint
 * lines, sync offsets, the audio settings and the offset of each sequence. Most tests pass literal
 * lines or paths and compare the result, and settings are checked by writing them to an IniFile,
 * turning that into lines and parsing these again. Only the test for equal files creates files, in
 * the running test's own folder. Bad or missing values are expected to give the caller's fallback,
 * a default or no value, not an error.
 */
#include "timeline/audio_side_files.h"

#include "tests/support/fixtures.h"
#include "tests/support/test_env.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace audiotrack;

namespace {

TEST(AudioSideFiles, NamesBesideTheProject)
{
    // Only the last extension is replaced, so ".track" stays. A name without one just gets the new
    // extension, and the folder may come with or without its final slash.
    EXPECT_EQ(SideFile("/p/Film", "voice.track.wav", ".kvs"), "/p/Film/voice.track.kvs");
    EXPECT_EQ(SideFile("/p/Film/", "voice", ".kvi"), "/p/Film/voice.kvi");
    // An import keeps the bare file name and drops the folders it came from.
    EXPECT_EQ(ImportTarget("/p/Film/", "/home/a/b/take 1.wav"), "/p/Film/Audio/take 1.wav");
}

TEST(AudioSideFiles, HintsArePaddedReadAndSet)
{
    QStringList hints{"a", " ", "c"};
    // Padding goes past the count asked for: three lines padded for 5 become 7. Three lines that
    // already meet a count of 3 stay three.
    PadHints(hints, 5);
    EXPECT_EQ(hints, (QStringList{"a", " ", "c", " ", " ", " ", " "}));
    QStringList full{"a", "b", "c"};
    PadHints(full, 3);
    EXPECT_EQ(full.size(), 3) << "enough lines are left alone";

    EXPECT_EQ(HintAt(hints, 0), "a");
    EXPECT_EQ(HintAt(hints, 1), "") << "one blank is no hint";
    // 7 is the first index past the end; reading there or at -1 gives an empty text.
    EXPECT_EQ(HintAt(hints, 7), "");
    EXPECT_EQ(HintAt(hints, -1), "");
    SetHint(hints, 3, "oo");
    // An empty hint is stored as one blank, the same filler that padding uses, and so reads back
    // as empty.
    SetHint(hints, 0, "");
    // Writing past the end is ignored, which the unchanged size of 7 below confirms.
    SetHint(hints, 99, "lost");
    EXPECT_EQ(hints.at(3), "oo");
    EXPECT_EQ(hints.at(0), " ");
    EXPECT_EQ(hints.size(), 7);
}

TEST(AudioSideFiles, SyncOffsetLines)
{
    // Only the first line counts, with blanks around the number allowed: "-7" is read in spite of
    // the junk after it.
    struct Case {
        QStringList lines;
        std::optional<int> offset;
    } cases[] = {
        {{"12"}, 12}, {{"-7", "junk"}, -7}, {{" 3 "}, 3}, {{""}, std::nullopt}, {{}, std::nullopt}, {{"x1"}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OffsetFromLines(c.lines), c.offset) << c.lines.join("|").toStdString();
    EXPECT_EQ(OffsetLines(-4), QStringList{"-4"});
    EXPECT_EQ(OffsetFromLines(OffsetLines(-4)), -4);
}

TEST(AudioSideFiles, AudioSectionDefaultsAndRoundTrip)
{
    // There is no [Audio] section here, so each value is a default. The 6 is the offset the caller
    // already has.
    const AudioSettings defaults = ReadAudioSettings(ini_file::IniFile::FromLines({"[Sequences]", "x=3"}), 6);
    EXPECT_EQ(defaults.zoomx, 1.0);
    EXPECT_EQ(defaults.zoomy, 1.0);
    EXPECT_EQ(defaults.bmp, 120);
    EXPECT_FALSE(defaults.cbbmp34);
    EXPECT_TRUE(defaults.cbbmp44);
    EXPECT_EQ(defaults.async, 6) << "the .kvi offset stays without a key";

    // The flags for the two beats are the reverse of their defaults, so a key that is not written
    // or read shows up. The fractions are exact in binary and can be compared with EXPECT_EQ.
    AudioSettings s;
    s.async = -3;
    s.zoomx = 12.5;
    s.zoomy = 2.25;
    s.grab = 40;
    s.govp = 77;
    s.cbScrub = s.cbLoop = s.cbFollow = s.cbStops = true;
    s.cbbmp34 = true;
    s.cbbmp44 = false;
    s.bmp = 96.5;
    ini_file::IniFile ini = ini_file::IniFile::FromLines({"[Sequences]", "x=3"});
    WriteAudioSettings(ini, s);
    // Goes through the text lines, so the written form is tested and not just the object in
    // memory.
    const AudioSettings back = ReadAudioSettings(ini_file::IniFile::FromLines(ini.toLines()), 6);
    EXPECT_EQ(back.async, -3);
    EXPECT_EQ(back.zoomx, 12.5);
    EXPECT_EQ(back.zoomy, 2.25);
    EXPECT_EQ(back.grab, 40);
    EXPECT_EQ(back.govp, 77);
    EXPECT_TRUE(back.cbScrub && back.cbLoop && back.cbFollow && back.cbStops && back.cbbmp34);
    EXPECT_FALSE(back.cbbmp44);
    EXPECT_EQ(back.bmp, 96.5);
    EXPECT_EQ(ReadSequenceOffset(ini, "x", 0), 3) << "the other section is kept";
}

TEST(AudioSideFiles, SequenceKeysAndOffsets)
{
    // A "=" would end the key in an INI line, so it becomes "/". The key is folder, name, second
    // name, "_" and the last part run together.
    const QString key = SequenceKey("/p/a=b/frames/", "shot", "Initial", "v=2");
    EXPECT_EQ(key, "/p/a/b/frames/shotInitial_v/2");
    ini_file::IniFile ini;
    EXPECT_EQ(ReadSequenceOffset(ini, key, 9), 9);
    WriteSequenceOffset(ini, key, -5);
    // Gives the key "/p/c/sB_V", which is spelled out when it is read back below.
    WriteSequenceOffset(ini, SequenceKey("/p/c/", "s", "B", "V"), 4);
    const ini_file::IniFile back = ini_file::IniFile::FromLines(ini.toLines());
    EXPECT_EQ(ReadSequenceOffset(back, key, 9), -5);
    EXPECT_EQ(ReadSequenceOffset(back, "/p/c/sB_V", 9), 4);
}

TEST(AudioSideFiles, AFileIsItselfByAnyPath)
{
    const QString folder = testkit::MakeFolder(testkit::TestFolder() + "proj/Audio", {"a.wav", "b.wav"});
    EXPECT_TRUE(IsSameFile(folder + "a.wav", folder + "../Audio/a.wav"));
    EXPECT_FALSE(IsSameFile(folder + "a.wav", folder + "b.wav"));
    // A file that does not exist is not the same even as itself, though the two paths are equal
    // text.
    EXPECT_FALSE(IsSameFile(folder + "gone.wav", folder + "gone.wav"));
    // The link lies in another folder, so comparing cleaned paths would not be enough.
    ASSERT_TRUE(QFile::link(folder + "a.wav", testkit::TestFolder() + "link.wav"));
    EXPECT_TRUE(IsSameFile(testkit::TestFolder() + "link.wav", folder + "a.wav"));
}

// Numbers past what they can mean read as their defaults, so no later sum or conversion overflows.
TEST(AudioSideFiles, LyingNumbersReadAsTheirDefaults)
{
    // The 6 expected for a bad Async is the fallback passed in; the other keys have fixed
    // defaults. The two zooms have different upper limits: 999.5 is kept for zoomx, while 100.5 is
    // refused for zoomy.
    const struct {
        const char* key;
        const char* value;
        double read;  // the value read, by key
    } cases[] = {
        {"Async", "-2147483648", 6},   {"Async", "9223372036854775807", 6}, {"Async", "1000000001", 6},
        {"Async", "-1000000000", -1e9}, {"Async", "25", 25},
        {"zoomx", "1e308", 1},         {"zoomx", "nan", 1},                 {"zoomx", "0.1", 1},
        {"zoomx", "999.5", 999.5},     {"zoomy", "inf", 1},                 {"zoomy", "100.5", 1},
        {"zoomy", "2.5", 2.5},         {"grab", "1e300", 0},                {"grab", "-inf", 0},
        {"grab", "-2147483649", 0},    {"grab", "40", 40},                  {"GOVP", "-5", 0},
        {"GOVP", "2147483648", 0},     {"GOVP", "130", 130},                {"bmp", "1e9", 120},
        {"bmp", "nan", 120},           {"bmp", "90", 90},
    };
    for (const auto& c : cases) {
        const AudioSettings s =
            ReadAudioSettings(ini_file::IniFile::FromLines({"[Audio]", QString(c.key) + "=" + c.value}), 6);
        const QString key = c.key;
        // A double holds each int exactly, so one comparison serves both kinds of field. The last
        // branch takes any other key as bmp: a new key in the table needs its own branch.
        const double read = key == "Async" ? s.async
                            : key == "zoomx" ? s.zoomx
                            : key == "zoomy" ? s.zoomy
                            : key == "grab"  ? s.grab
                            : key == "GOVP"  ? s.govp
                                             : s.bmp;
        EXPECT_EQ(read, c.read) << c.key << "=" << c.value;
    }
    // The last two fit an int and are still refused: the limit lies near a thousand million, well
    // inside the type, and -1000000000 is still accepted.
    for (const char* line : {"-2147483648", "2147483647", "1000000001"})
        EXPECT_EQ(OffsetFromLines({line}), std::nullopt) << line;
    EXPECT_EQ(OffsetFromLines({"-1000000000"}), -1000000000);
    const ini_file::IniFile ini = ini_file::IniFile::FromLines({"[Sequences]", "a=-2147483648", "b=3000000000", "c=-8"});
    // The 9 is the caller's fallback, returned for a number that is present but out of range.
    EXPECT_EQ(ReadSequenceOffset(ini, "a", 9), 9);
    EXPECT_EQ(ReadSequenceOffset(ini, "b", 9), 9);
    EXPECT_EQ(ReadSequenceOffset(ini, "c", 9), -8);
}

}  // namespace
