/*
 * Pins down the text, number, timecode, keyboard and delay helpers of talmo_str, largely with
 * tables of inputs and expected results. Text positions count from 1 and 0 means not found, and
 * the tables fix what each helper does with empty, reversed, negative or oversized input. Disk and
 * keyboard access goes through platform services that a test replaces with a fake for the length
 * of a scope. The timecode helpers form a chain: typed text is normalized, the strict form is
 * parsed, and frame counts are written and read back.
 */
#include "core/talmo_str.h"
#include "platform/delay.h"
#include "platform/disk_space.h"
#include "platform/keyboard.h"
#include "tests/support/fakes.h"
#include "tests/support/test_env.h"

#include <QTimer>
#include <gtest/gtest.h>

using namespace talmo_str;

namespace {
// Turns a QString into UTF-8 text that can be streamed into a failure message.
std::string S(const QString& text) { return text.toStdString(); }
}  // namespace

// ---- text ----

TEST(TalmoStrText, HexMonthsAndMemos)
{
    EXPECT_EQ(StrToHex("abc"), "616263");
    EXPECT_EQ(StrToHex(""), "");
    // The line feed gives 0A, which shows that each byte keeps two digits, the leading zero
    // included.
    EXPECT_EQ(StrToHex(QString::fromUtf8("\xC5\x82\n")), "C5820A");  // ł as its UTF-8 bytes

    const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(MonthShortName(m), months[m - 1]) << m;
    // Months outside 1 to 12 give an empty text instead of an error.
    for (int m : {0, 13, -1})
        EXPECT_EQ(MonthShortName(m), "") << m;

    const QStringList lines{"one", "", "two"};
    // MemoText joins the lines with nothing between them, so the empty line disappears.
    // FlatMemoText ends each line with a bar: "one|", "|" and "two|" make "one||two|", which keeps
    // the empty line visible, and no lines give no bar.
    EXPECT_EQ(MemoText(lines), "onetwo");
    EXPECT_EQ(FlatMemoText(lines), "one||two|");
    EXPECT_EQ(FlatMemoText({}), "");
    EXPECT_EQ(Quoted("a \"b\""), "\"a \"b\"\"") << "inner quotes stay as they are";
    EXPECT_EQ(Quoted(""), "\"\"");
}

TEST(TalmoStrText, SplitTextCases)
{
    struct Case {
        QChar delimiter;
        QString text;
        QStringList items;
    };
    // A delimiter ends an item rather than separating two, so a trailing one adds no empty item:
    // "a|b|c|" gives three items and "|" gives one empty item. Empty text still gives one empty
    // item, so the result is not an empty list.
    const Case cases[] = {
        {'|', "a|b|c", {"a", "b", "c"}},
        {'|', "a|b|c|", {"a", "b", "c"}},
        {'|', "a||b", {"a", "", "b"}},
        {'|', "", {""}},
        {'|', "x", {"x"}},
        {'|', "|", {""}},
        {'|', "|a", {"", "a"}},
        {',', "1,2", {"1", "2"}},
        {'\n', "l1\nl2\n", {"l1", "l2"}},
    };
    for (const Case& c : cases) {
        // The old entry must be gone afterwards: the list is replaced, not appended to.
        QStringList list{"stale"};
        SplitText(c.delimiter, c.text, list);
        EXPECT_EQ(list, c.items) << S(c.text);
    }
}

TEST(TalmoStrText, RangesAndParts)
{
    struct Case {
        const char* routine;
        QString result, expected;
    };
    // CopyRange takes the first and last position, both included, so 2..4 of "abcdef" is "bcd"; a
    // position below 1 or a reversed range gives nothing. A count of 0 differs between the others:
    // MidStr reads it as up to the end, LeftStr as the whole text, and RightStr as no characters.
    // Counts past the end are cut to what is there.
    const Case cases[] = {
        {"CopyRange 2..4", CopyRange("abcdef", 2, 4), "bcd"},
        {"CopyRange 3..3", CopyRange("abcdef", 3, 3), "c"},
        {"CopyRange past end", CopyRange("abc", 2, 10), "bc"},
        {"CopyRange first 0", CopyRange("abc", 0, 2), ""},
        {"CopyRange last 0", CopyRange("abc", 1, 0), ""},
        {"CopyRange negative", CopyRange("abc", -1, 2), ""},
        {"CopyRange reversed", CopyRange("abc", 3, 2), ""},
        {"CopyRange start past end", CopyRange("abc", 5, 6), ""},
        {"MidStr count 0", MidStr("abcdef", 3, 0), "cdef"},
        {"MidStr past end", MidStr("abc", 2, 10), "bc"},
        {"MidStr inside", MidStr("abcdef", 2, 3), "bcd"},
        {"MidStr to the end exactly", MidStr("abcdef", 4, 3), "def"},
        {"MidStr start past end", MidStr("abc", 4, 1), ""},
        {"LeftStr 0", LeftStr("abc", 0), "abc"},
        {"LeftStr 2", LeftStr("abc", 2), "ab"},
        {"LeftStr longer", LeftStr("abc", 5), "abc"},
        {"RightStr 0", RightStr("abc", 0), ""},
        {"RightStr 2", RightStr("abc", 2), "bc"},
        {"RightStr longer", RightStr("abc", 5), "abc"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.routine;
}

TEST(TalmoStrText, Positions)
{
    struct Case {
        const char* routine;
        int result, expected;
    };
    // A start below 1 counts as 1. The result is a position in the whole text, not one relative to
    // the start: searching "abcabc" for "bc" from 3 gives 5. From 6 only one character is left, so
    // nothing fits. An empty search text is never found.
    const Case cases[] = {
        {"PosFrom first", PosFrom("abcabc", "bc", 1), 2},
        {"PosFrom later", PosFrom("abcabc", "bc", 3), 5},
        {"PosFrom at start", PosFrom("abcabc", "bc", 5), 5},
        {"PosFrom start 0", PosFrom("abcabc", "a", 0), 1},
        {"PosFrom start negative", PosFrom("abcabc", "a", -4), 1},
        {"PosFrom no longer fits", PosFrom("abcabc", "bc", 6), 0},
        {"PosFrom start past end", PosFrom("abc", "c", 9), 0},
        {"PosFrom none", PosFrom("abc", "x", 1), 0},
        {"PosFrom empty sub", PosFrom("abc", "", 1), 0},
        {"LastPos", LastPos("abcabc", "bc"), 5},
        {"LastPos whole", LastPos("abc", "abc"), 1},
        {"LastPos none", LastPos("abc", "x"), 0},
        {"LastPos longer", LastPos("ab", "abc"), 0},
        {"LastPos empty sub", LastPos("abc", ""), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.routine;
}

// ReplaceAll makes one pass from left to right and does not look at text it has just inserted, so
// replacing "a" with the longer "aa" ends. In "aaa" the first two letters become "b" and the last
// "a" is left, giving "ba".
TEST(TalmoStrText, ReplaceDigitsAndExtensions)
{
    struct Case {
        const char* routine;
        QString result, expected;
    };
    // ChangeExt looks for the last dot only after the last slash or backslash, so a dot in a
    // folder name does not count and a name without one gets the extension appended. DigitsAnd
    // keeps 0 to 9 and the listed extra characters. In its last row the bytes D9 A3 are an
    // Arabic-Indic digit, which is dropped; the literal is split so that the following 2 is not
    // read as part of the hex escape.
    const Case cases[] = {
        {"ReplaceAll", ReplaceAll("a-b-c", "-", "+"), "a+b+c"},
        {"ReplaceAll case", ReplaceAll("aAa", "a", "x"), "xAx"},
        {"ReplaceAll not searched again", ReplaceAll("aa", "a", "aa"), "aaaa"},
        {"ReplaceAll left to right", ReplaceAll("aaa", "aa", "b"), "ba"},
        {"ReplaceAll empty old", ReplaceAll("abc", "", "x"), "abc"},
        {"ChangeExt", ChangeExt("shot.bmp", ".jpg"), "shot.jpg"},
        {"ChangeExt last dot", ChangeExt("a.b.bmp", ".jpg"), "a.b.jpg"},
        {"ChangeExt none", ChangeExt("frame", ".jpg"), "frame.jpg"},
        {"ChangeExt dot in folder", ChangeExt("a.b\\frame", ".jpg"), "a.b\\frame.jpg"},
        {"ChangeExt dot in folder /", ChangeExt("/x/a.b/frame", ".jpg"), "/x/a.b/frame.jpg"},
        {"ChangeExt path", ChangeExt("/x/a.b/frame.PNG", ".tif"), "/x/a.b/frame.tif"},
        {"ChangeExt the same", ChangeExt("shot.jpg", ".jpg"), "shot.jpg"},
        {"ChangeExt another case", ChangeExt("shot.JPG", ".jpg"), "shot.jpg"},
        {"ChangeExt longer", ChangeExt("shot.jpg", ".jpeg"), "shot.jpeg"},
        {"DigitsAnd", DigitsAnd("a1:2b;3", ":"), "1:23"},
        {"DigitsAnd only digits", DigitsAnd("x-7y", ""), "7"},
        {"DigitsAnd not Unicode digits", DigitsAnd(QString::fromUtf8("1\xD9\xA3" "2"), ""), "12"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.routine;

    EXPECT_TRUE(HasDigit("take2"));
    EXPECT_FALSE(HasDigit("take"));
    EXPECT_FALSE(HasDigit(""));
}

TEST(TalmoStrText, SafeFileNameCases)
{
    struct Case {
        QString text, replacement, expected;
    };
    // Leading blanks go first, then each listed character is replaced on its own, so " :a" with an
    // empty replacement becomes "a". Inner and trailing blanks stay. Dots are replaced only when
    // the whole name is "." or "..", while "..." and "a..b" are kept.
    const Case cases[] = {
        {"  a:b", "_", "a_b"},
        {",\\/:*?\"<>|", "_", "__________"},
        {QString::fromUtf8("ąĄćĆęĘłŁńŃóÓśŚźŹżŻ"), "_", "__________________"},
        {QString::fromUtf8("Łódź"), "_", "__d_"},
        {QString::fromUtf8("äé"), "_", QString::fromUtf8("äé")},  // not in the list
        {"2025-07-06 12:30:05", "_", "2025-07-06 12_30_05"},
        {"a b ", "_", "a b "},   // only leading blanks go
        {" :a", "", "a"},       // empty replacement
        {"a?b", "--", "a--b"},  // longer replacement
        {"   ", "_", ""},
        {"..", "_", "__"},  // would be the parent folder
        {".", "_", "_"},
        {"...", "_", "..."},
        {"a..b", "_", "a..b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SafeFileName(c.text, c.replacement), c.expected) << S(c.text);
}

TEST(TalmoStrText, LastFolderNameCases)
{
    struct Case {
        QString path, expected;
    };
    // The result is the part between the last two separators, and either kind of slash counts,
    // even mixed in one path. Text after the last separator is taken as the file name, so "/a/b/"
    // has an empty file name and gives "b", and "c.jpg" has no folder.
    const Case cases[] = {
        {"C:\\a\\b\\c.jpg", "b"}, {"/a/b/c.jpg", "b"}, {"/a\\b/c.jpg", "b"}, {"b/c.jpg", "b"},
        {"c.jpg", ""},            {"/c.jpg", ""},      {"/a/b/", "b"},        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LastFolderName(c.path), c.expected) << S(c.path);
}

TEST(TalmoStrText, ParseSeqFileNameCases)
{
    struct Case {
        QString path;
        int frame, digits;
        QString prefix, ext, folder, folderName;
    };
    // The frame number is the digit run just before the extension; without one it is -1 with 0
    // digits. Leading zeros count as digits but do not make a number too big, so thirteen digits
    // with the value 1 stay whole. 20250706123456 does not fit in 32 bits: the last nine digits,
    // 706123456, become the frame and 20250 joins the prefix.
    const Case cases[] = {
        {"D:\\prj\\shot_seq\\shot_0007.JPG", 7, 4, "shot_", ".jpg", "D:\\prj\\shot_seq\\", "shot_seq"},
        {"/prj/shot_seq/shot_0007.JPG", 7, 4, "shot_", ".jpg", "/prj/shot_seq/", "shot_seq"},
        {"title.bmp", -1, 0, "title", ".bmp", "", ""},
        {"C:\\x\\take2.PNG", 2, 1, "take", ".png", "C:\\x\\", "x"},
        {"/p/0001.jpg", 1, 4, "", ".jpg", "/p/", "p"},
        {"/p/frame12", 12, 2, "frame", "", "/p/", "p"},
        {"/p.d/frame12", 12, 2, "frame", "", "/p.d/", "p.d"},
        {"/p/v2.0010.tga", 10, 4, "v2.", ".tga", "/p/", "p"},
        {"/p/x2147483647.jpg", 2147483647, 10, "x", ".jpg", "/p/", "p"},
        {"/p/x0000000000001.jpg", 1, 13, "x", ".jpg", "/p/", "p"},
        // runs beyond 32 bits keep their last 9 digits as the frame number
        {"/cam/IMG_20250706123456.jpg", 706123456, 9, "IMG_20250", ".jpg", "/cam/", "cam"},
        {"/p/x2147483648.jpg", 147483648, 9, "x2", ".jpg", "/p/", "p"},
        {"/p/99999999999999999999999.jpg", 999999999, 9, "99999999999999", ".jpg", "/p/", "p"},
    };
    for (const Case& c : cases) {
        // The record is filled with values unlike the defaults, so a field that the parser should
        // leave alone but overwrites shows up below.
        TSeqFile f;
        f.Width = 640;
        f.Height = 480;
        f.Quality = 90;
        f.StartFrame = 3;
        f.ListState = 2;
        f.FileNumber = 55;
        // Digit runs too long for an int must be handled inside the parser and not end in a
        // conversion error.
        ASSERT_NO_THROW(ParseSeqFileName(c.path, f)) << S(c.path);
        EXPECT_EQ(f.FrameNumber, c.frame) << S(c.path);
        EXPECT_EQ(f.DigitCount, c.digits) << S(c.path);
        // FileNumber follows the frame number only if the name has digits; a name such as
        // "title.bmp" leaves the 55 in place.
        EXPECT_EQ(f.FileNumber, c.digits ? c.frame : 55) << S(c.path);
        EXPECT_EQ(f.Prefix, c.prefix) << S(c.path);
        EXPECT_EQ(f.Extension, c.ext) << S(c.path);
        EXPECT_EQ(f.Folder, c.folder) << S(c.path);
        EXPECT_EQ(f.FolderName, c.folderName) << S(c.path);
        // the one-at-a-time parts give the same
        EXPECT_EQ(SeqFileExtension(c.path).toString().toLower(), c.ext) << S(c.path);
        // The second argument is the length of the extension at the end of the path, behind which
        // the digit run ends.
        EXPECT_EQ(SeqFrameNumber(c.path, c.ext.size()), c.frame) << S(c.path);
        // fields the parser does not own keep their values
        EXPECT_EQ(f.Width, 640);
        EXPECT_EQ(f.Height, 480);
        EXPECT_EQ(f.Quality, 90);
        EXPECT_EQ(f.StartFrame, 3);
        EXPECT_EQ(f.ListState, 2);
    }
}

// Prefix, padded number and extension must give the file name back exactly. DigitCount is a
// minimum width, so frame 9 with one digit goes on to "take10.png". For the long number only the
// last nine digits count up, while "IMG_20250" stays in the prefix.
TEST(TalmoStrText, ParsedNamesRebuildTheirFileAndTheNextFrame)
{
    struct Case {
        QString name, next;
    };
    const Case cases[] = {
        {"shot_0007.jpg", "shot_0008.jpg"},
        {"0001.jpg", "0002.jpg"},
        {"take9.png", "take10.png"},
        {"IMG_20250706123456.jpg", "IMG_20250706123457.jpg"},
    };
    for (const Case& c : cases) {
        TSeqFile f;
        ParseSeqFileName("/f/" + c.name, f);
        EXPECT_EQ(f.Prefix + ZeroPad(f.FrameNumber, f.DigitCount) + f.Extension, c.name);
        EXPECT_EQ(f.Prefix + ZeroPad(f.FrameNumber + 1, f.DigitCount) + f.Extension, c.next);
    }
}

TEST(TalmoStrText, NewRecordsStartEmpty)
{
    const TSeqFile f;
    EXPECT_EQ(f.FrameNumber, 0);
    EXPECT_EQ(f.DigitCount, 0);
    EXPECT_TRUE(f.Folder.isEmpty() && f.Prefix.isEmpty() && f.Extension.isEmpty());
    const TStorage s;
    EXPECT_EQ(s.TotalBytes, 0);
    EXPECT_TRUE(s.TotalText.isEmpty());
}

TEST(TalmoStrText, GuidsAreRegistryFormAndNew)
{
    const QString a = NewGuidText();
    const QString b = NewGuidText();
    // 32 hex digits, 4 dashes and 2 braces make 38 characters.
    EXPECT_EQ(a.size(), 38);
    EXPECT_TRUE(a.startsWith('{') && a.endsWith('}')) << S(a);
    EXPECT_EQ(a, a.toUpper());
    EXPECT_NE(a, b);
}

// ---- numbers and sizes ----

TEST(TalmoStrNumbers, PaddingCases)
{
    struct Case {
        qint64 value, digits;
        QString expected;
    };
    // The digit count is a minimum: 123 at width 2 is not cut, and a width of 0 or less adds
    // nothing. A negative value gives an empty text. 4294967296 is 2 to the power of 32, so the
    // value has to stay 64 bits wide all the way.
    const Case cases[] = {
        {0, 5, "00000"}, {123, 2, "123"}, {0, 1, "0"},  {9, 3, "009"}, {10, 3, "010"},
        {7, 0, "7"},     {7, -3, "7"},    {-5, 4, ""}, {4294967296LL, 12, "004294967296"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZeroPad(c.value, c.digits), c.expected) << c.value << "/" << c.digits;

    struct Two {
        qint64 value;
        QString expected;
    };
    // A zero is put in front of any value below 10 without looking at the sign, which is why -3
    // gives "0-3".
    const Two twos[] = {{7, "07"}, {0, "00"}, {10, "10"}, {42, "42"}, {123, "123"}, {-3, "0-3"}};
    for (const Two& c : twos)
        EXPECT_EQ(TwoDigits(c.value), c.expected) << c.value;
}

TEST(TalmoStrNumbers, SizeTextCases)
{
    const qint64 KB = 1024, MB = KB * KB, GB = MB * KB, TB = GB * KB, PB = TB * KB;
    struct Case {
        qint64 bytes;
        QString expected;
    };
    // KB and MB show up to two decimals, GB and TB one, with trailing zeros dropped. Digits beyond
    // that are cut: 500 / 1024 = 0.488 gives "0.48", and one byte under a megabyte stays "1023.99
    // KB" instead of rounding up to 1024. From 1024 TB on, the plain byte count is shown.
    const Case cases[] = {
        {0, "0 KB"},
        {500, "0.48 KB"},
        {1536, "1.5 KB"},
        {1024, "1 KB"},
        {MB - 1, "1023.99 KB"},
        {MB, "1 MB"},
        {MB + MB / 4, "1.25 MB"},
        {GB - 1, "1023.99 MB"},
        {GB, "1 GB"},
        {GB * 3 / 2, "1.5 GB"},
        {TB - 1, "1023.9 GB"},
        {TB, "1 TB"},
        {TB * 5 + TB / 10 * 9 + TB / 20, "5.9 TB"},  // cut, not rounded
        {PB - 1, "1023.9 TB"},
        {PB, "1125899906842624 B"},
        {-500, "-0.48 KB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SizeToText(c.bytes), c.expected) << c.bytes;
}

TEST(TalmoStrNumbers, DiskSpaceFillsTheRecordOrZeros)
{
    testkit::FakeDiskSpace fake;
    // Declared after the fake, so it is destroyed first and the service never refers to a dead
    // object.
    platform::ScopedFake<platform::DiskSpace> guard(fake);
    fake.info.ok = true;
    fake.info.totalBytes = 500LL * 1024 * 1024 * 1024 * 1024;  // beyond 32 bits
    fake.info.freeBytes = 1536;

    TStorage s;
    GetDiskSpace("/media/card/prj", s);
    EXPECT_EQ(fake.queried, QStringList{"/media/card/prj"});
    EXPECT_EQ(s.TotalBytes, fake.info.totalBytes);
    EXPECT_EQ(s.FreeBytes, 1536);
    EXPECT_EQ(s.TotalText, "500 TB");
    EXPECT_EQ(s.FreeText, "1.5 KB");

    fake.info = {};
    fake.info.totalBytes = 99;  // a failed query's numbers are not used
    // Uses the record filled above, so the zeros show that a failed query overwrites old values
    // and does not just leave a new record empty.
    GetDiskSpace("/gone", s);
    EXPECT_EQ(s.TotalBytes, 0);
    EXPECT_EQ(s.FreeBytes, 0);
    EXPECT_EQ(s.TotalText, "0 KB");
    EXPECT_EQ(s.FreeText, "0 KB");
}

// No fake here: this asks the real disk, so only relations that hold on any machine are checked.
TEST(TalmoStrNumbers, DiskSpaceOfThisMachine)
{
    TStorage s;
    GetDiskSpace(testkit::TestFolder(), s);
    EXPECT_GT(s.TotalBytes, 0);
    EXPECT_LE(s.FreeBytes, s.TotalBytes);
}

// ---- timecode ----

TEST(TalmoStrTimecode, FramesToTimecodeCases)
{
    struct Case {
        qint64 frames, fps;
        QString expected;
    };
    // 107892 frames at 30 are 3596 seconds and 12 frames, that is 59 minutes and 56 seconds. A
    // negative count is written as its absolute value with one minus in front: 30 frames at 25 are
    // one second and five frames. A rate of 0 gives an empty text instead of a division by zero.
    const Case cases[] = {
        {1500, 25, "00:01:00:00"}, {-30, 25, "-00:00:01:05"}, {0, 25, "00:00:00:00"},
        {24, 25, "00:00:00:24"},   {25, 25, "00:00:01:00"},   {90000, 25, "01:00:00:00"},
        {2160000, 25, "24:00:00:00"},  // hours are not wrapped
        {107892, 30, "00:59:56:12"},   {5, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FramesToTimecode(c.frames, c.fps), c.expected) << c.frames << "@" << c.fps;

    struct Real {
        qint64 frames;
        double fps;
        QString expected;
    };
    // A fractional rate is rounded to a whole one and marked by semicolons; a whole rate keeps the
    // colons. Halves go to the even neighbour, so 27 frames at 13.5 count as 14 + 13, one second
    // and 13 frames. A rate that rounds to 0 gives an empty text.
    const Real reals[] = {
        {30, 29.97, "00;00;01;00"}, {24, 12.5, "00;00;02;00"},  // 12.5 rounds to 12
        {27, 13.5, "00;00;01;13"},                             // 13.5 rounds to 14
        {50, 25.0, "00:00:02:00"},  {-26, 25.0, "-00:00:01:01"},
        {100, 0.4, ""},             {100, 0.5, ""},  // rounds to 0
    };
    for (const Real& c : reals)
        EXPECT_EQ(FramesToTimecodeF(c.frames, c.fps), c.expected) << c.frames << "@" << c.fps;
}

TEST(TalmoStrTimecode, NormalizeTimecodeCases)
{
    struct Case {
        QString typed, expected;
    };
    // Fields fill from the left, so a lone "5" means hours, and missing fields become 00. A field
    // ends at a separator or after two digits, and a separator right after two digits belongs to
    // that field. Values are not checked against a range: "123456789" gives 78 frames and drops
    // the 9.
    const Case cases[] = {
        {"01020304", "01:02:03:04"},
        {"1:2:3:4", "01:02:03:04"},
        {"1.2.3.4", "01:02:03:04"},
        {"1;2,3:4", "01:02:03:04"},
        {"01:02:03:04", "01:02:03:04"},
        {"5", "05:00:00:00"},
        {"1:30", "01:30:00:00"},
        {"123456789", "12:34:56:78"},
        {"", "00:00:00:00"},
        {"12::3", "12:00:03:00"},  // the first ":" is consumed, the second closes the minutes
        {"::5", "00:00:05:00"},
        {"1:2:3:4:5", "01:02:03:04"},   // the rest after the fourth field is ignored
        {"1:2:3:45:6", "01:02:03:45"},
        {"01:02:03:04:05", "01:02:03:04"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NormalizeTimecode(c.typed), c.expected) << S(c.typed);

    for (const char* bad : {"ab", "1:x", "1 2", "::1a"})
        EXPECT_THROW(NormalizeTimecode(bad), ConvertError) << bad;
}

TEST(TalmoStrTimecode, ParseAndCountFrames)
{
    struct Case {
        QString timecode;
        int fps;
        int h, m, s, f;
        qint64 frames;
    };
    // The minus applies to each field, so -00:00:01:05 parses to -1 second and -5 frames, and at
    // 25 to -25 - 5 = -30. In the second row 3723 seconds at 25 are 93075 frames, plus 4 gives
    // 93079. Semicolons are accepted like colons.
    const Case cases[] = {
        {"00:01:00:00", 25, 0, 1, 0, 0, 1500},
        {"01:02:03:04", 25, 1, 2, 3, 4, 93079},
        {"00;00;01;00", 30, 0, 0, 1, 0, 30},
        {"-00:00:01:05", 25, 0, 0, -1, -5, -30},
        {"99:59:59:29", 30, 99, 59, 59, 29, 10799999},
    };
    for (const Case& c : cases) {
        const TimecodeFields t = ParseTimecode(c.timecode);
        EXPECT_EQ(t.Hours, c.h) << S(c.timecode);
        EXPECT_EQ(t.Minutes, c.m) << S(c.timecode);
        EXPECT_EQ(t.Seconds, c.s) << S(c.timecode);
        EXPECT_EQ(t.Frames, c.f) << S(c.timecode);
        EXPECT_EQ(TimecodeToFrames(c.timecode, c.fps), c.frames) << S(c.timecode);
    }

    // Unlike NormalizeTimecode, the parser wants all four fields with two digits each, so
    // "1:2:3:4" is refused here.
    for (const char* bad : {"", "1:2:3:4", "aa:00:00:00", "00:00:00:0x", "00:00"}) {
        EXPECT_THROW(ParseTimecode(bad), ConvertError) << bad;
        EXPECT_THROW(TimecodeToFrames(bad, 25), ConvertError) << bad;
    }
}

TEST(TalmoStrTimecode, WrittenTimecodesReadBack)
{
    // At 25, 90061 frames are 3602 seconds and 11 frames, written as 01:00:02:11. The negative
    // counts check that the sign survives both ways, even for -1, where hours, minutes and seconds
    // are all zero.
    for (qint64 frames : {0LL, 1LL, 24LL, 25LL, 1499LL, 90061LL, -1LL, -30LL, -90061LL})
        for (int fps : {25, 30})
            EXPECT_EQ(TimecodeToFrames(FramesToTimecode(frames, fps), fps), frames) << frames << "@" << fps;
}

TEST(TalmoStrTimecode, ConvertErrorNamesTheText)
{
    // Caught by hand because the message is checked too, which EXPECT_THROW cannot do.
    try {
        ParseTimecode("zz:00:00:00");
        FAIL() << "no error";
    } catch (const ConvertError& e) {
        EXPECT_NE(std::string(e.what()).find("zz"), std::string::npos) << e.what();
    }
}

// ---- keyboard and timing ----

TEST(TalmoStrKeyboard, CapsLockSwitchesOnlyWhenNeeded)
{
    using Sent = QStringList;
    // A full key stroke in the fake's log: the plus marks the press and the minus the release.
    const Sent pressAndRelease{"v20+", "v20-"};
    struct Case {
        std::optional<platform::CapsLockState> state;
        bool on;
        Sent expected;
    };
    // A stroke toggles the lock, so it is sent only if the state read differs from the one wanted.
    // While the key is held, or if no state can be read, nothing is sent, even when the lock is in
    // the wrong state.
    const Case cases[] = {
        {platform::CapsLockState{false, false}, true, pressAndRelease},
        {platform::CapsLockState{true, false}, false, pressAndRelease},
        {platform::CapsLockState{false, false}, false, {}},  // already off
        {platform::CapsLockState{true, false}, true, {}},    // already on
        {platform::CapsLockState{false, true}, true, {}},    // key held
        {platform::CapsLockState{true, true}, false, {}},
        {std::nullopt, true, {}},  // no keyboard to read
    };
    for (const Case& c : cases) {
        // A new fake for each case, so its log starts empty and holds only this call's keys.
        testkit::FakeKeyboard fake;
        fake.state = c.state;
        platform::ScopedFake<platform::Keyboard> guard(fake);
        SetCapsLock(c.on);
        EXPECT_EQ(fake.log, c.expected) << (c.state ? c.state->on : -1) << (c.state ? c.state->down : -1) << c.on;
    }
}

TEST(TalmoStrKeyboard, CapsLockReading)
{
    testkit::FakeKeyboard fake;
    platform::ScopedFake<platform::Keyboard> guard(fake);
    fake.state = platform::CapsLockState{true, false};
    EXPECT_TRUE(IsCapsLockOn());
    // Whether the key is held makes no difference to the reading, and a keyboard that cannot be
    // read counts as off.
    fake.state = platform::CapsLockState{true, true};
    EXPECT_TRUE(IsCapsLockOn());
    fake.state = platform::CapsLockState{false, true};
    EXPECT_FALSE(IsCapsLockOn());
    fake.state.reset();
    EXPECT_FALSE(IsCapsLockOn());
}

TEST(TalmoStrTiming, PumpDelayProcessesPendingEvents)
{
    platform::SetDelayScale(0);
    for (int count : {0, -2, 1, 3}) {
        bool ran = false;
        // Counts of 0 and -2 process no events, so their timer is still waiting here. The context
        // is declared after the flag and destroyed before it, so a late timer cannot write to a
        // flag that is gone.
        QObject context;  // cancels the timer at the end of the case
        QTimer::singleShot(0, &context, [&ran] { ran = true; });
        PumpDelay(count);
        EXPECT_EQ(ran, count > 0) << count;
    }
}
