/*
 * Checks the title slate code without starting the program: expanding macros, storing a template
 * as an ini file, deciding which background files may be read, and drawing the picture. Macro rows
 * start from the defaults and are filled from a TTitler record, and the renderer expands the text
 * with them while drawing. Template tests go out to real files in the test folder and back,
 * including missing, foreign and cut ones. Rendering is checked by single pixels for guides and by
 * brightness within areas for text, which avoids depending on the exact shape of letters.
 */
#include "export/title_slate.h"

#include "core/text_file.h"
#include "tests/support/fixtures.h"
#include "tests/support/test_env.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace titleslate;

namespace {

// Default rows filled from a record with only three fields set. ssz is given a value although the
// list has no %ssz row, so a test can show that it is never put into a text.
titlermacros::MacroRows Rows(const QString& project, const QString& date)
{
    titlermacros::MacroRows rows = titlermacros::DefaultRows();
    TTitler t;
    t.prj = project;
    t.dat = date;
    t.ssz = "999x999";
    titlermacros::SetValues(rows, t);
    return rows;
}

TEST(TitleMacros, TheListHasItsTwentyTwoMacrosSorted)
{
    const titlermacros::MacroRows rows = titlermacros::DefaultRows();
    ASSERT_EQ(rows.size(), 22);
    // Strictly less, so this rules out duplicates as well as a wrong order.
    for (int i = 1; i < rows.size(); ++i)
        EXPECT_LT(rows[i - 1].macro, rows[i].macro);
    for (const auto& row : rows) {
        EXPECT_EQ(row.value, "-");
        EXPECT_NE(row.macro, "%ssz");
    }
}

TEST(TitleMacros, ExpandsInOnePass)
{
    struct Case {
        const char* project;
        const char* text;
        const char* expanded;
    };
    // The second row is the telling one: the project is itself called "%dat", and it must come out
    // as typed instead of turning into the date.
    const Case cases[] = {
        {"Test", "%prj %dat", "Test 2025-Jul-06"},
        {"%dat", "%prj", "%dat"},              // a value is never expanded again
        {"Test", "%xyz %ssz 100%", "%xyz %ssz 100%"},  // unknown macros and ssz stay as typed
        {"Test", "%prj%prj", "TestTest"},
        {"Test", "%usr", ""},                  // the export's record gives every row a value
    };
    for (const Case& c : cases)
        EXPECT_EQ(titlermacros::Expand(c.text, Rows(c.project, "2025-Jul-06")), c.expanded) << c.text;
    EXPECT_EQ(titlermacros::Expand("%usr", titlermacros::DefaultRows()), "-") << "before the export sets it";
}

TEST(TitleTemplate, LinesKeepTheirBarsAndBackslashes)
{
    // The awkward case is a line ending in a backslash right before the separating bar: the two
    // must not be read back as an escaped bar. The list with one empty string has to return as one
    // empty line, not as no lines.
    const QStringList cases[] = {
        {"A", "B"},
        {"a | b", "c"},
        {"C:\\dir\\", "\\|"},
        {""},
        {"one"},
    };
    for (const QStringList& lines : cases)
        EXPECT_EQ(SplitLines(JoinLines(lines)), lines) << JoinLines(lines).toStdString();
    EXPECT_EQ(SplitLines("A|B"), QStringList({"A", "B"}));
    // Checking only the round trip would accept any encoding; these two lines pin the stored form
    // to a plain bar.
    EXPECT_EQ(JoinLines({"A", "B"}), "A|B");
}

TEST(TitleTemplate, SavedAndLoadedThroughTheIniFile)
{
    const QString path = testkit::TestFolder() + "t.ini";
    TitleTemplate t;
    t.background = "/pics/back.png";
    t.header = "%prj";
    t.lines = {"left | right", "second"};
    t.outline = true;
    ASSERT_TRUE(SaveTemplate(path, t).ok);
    const text_file::ReadResult file = text_file::Read(path);
    // The whole file is compared, so section order, key order and the "\|" escape are all part of
    // the format.
    EXPECT_EQ(file.lines, QStringList({"[Background]", "Filename=/pics/back.png", "[Last]", "header=%prj",
                                       "lines=left \\| right|second", "outline=1"}));
    // The second argument is the program folder, which supplies the default background; a stored
    // absolute path such as this one comes back unchanged.
    const LoadResult back = LoadTemplate(path, "/prog/");
    EXPECT_TRUE(back.found);
    EXPECT_EQ(back.title.background, t.background);
    EXPECT_EQ(back.title.header, t.header);
    EXPECT_EQ(back.title.lines, t.lines);
    EXPECT_TRUE(back.title.outline);
}

TEST(TitleTemplate, MissingForeignAndCutFilesGiveTheDefaults)
{
    const QString folder = testkit::TestFolder();
    testkit::WriteFile(folder + "foreign.ini", "[Other]\nkey=value\n");
    // The file breaks off inside a key, before any "=". What came earlier still counts, so it is
    // found with its background /x.jpg, while the header stays empty.
    testkit::WriteFile(folder + "cut.ini", "[Background]\nFilename=/x.jpg\n[Last]\nhead");
    // The length is given explicitly because the data begins with a zero byte, which would
    // otherwise end the string at once.
    testkit::WriteFile(folder + "binary.ini", QByteArray("\x00\xff\x13[Last\x00", 8));
    struct Case {
        const char* file;
        bool found;
        const char* background;
    };
    const Case cases[] = {
        {"missing.ini", false, "/prog/ztx_back.jpg"},
        {"foreign.ini", false, "/prog/ztx_back.jpg"},
        {"cut.ini", true, "/x.jpg"},
        {"binary.ini", false, "/prog/ztx_back.jpg"},
    };
    for (const Case& c : cases) {
        const LoadResult r = LoadTemplate(folder + c.file, "/prog/");
        EXPECT_EQ(r.found, c.found) << c.file;
        EXPECT_EQ(r.title.background, c.background) << c.file;
        EXPECT_TRUE(r.title.header.isEmpty()) << c.file;
        EXPECT_TRUE(r.title.lines.isEmpty()) << c.file;
        EXPECT_FALSE(r.title.outline) << c.file;
    }
}

TEST(TitleTemplate, AFailedSaveLeavesNoFile)
{
    // The folder is deliberately not created, and saving must not create it either.
    const QString path = testkit::TestFolder() + "no folder/t.ini";
    EXPECT_FALSE(SaveTemplate(path, {}).ok);
    EXPECT_FALSE(QFile::exists(path));
}

TEST(TitleTemplate, BackgroundPaths)
{
    // The bare default name, in upper or lower case, leads to the program folder. A path with a
    // drive letter or a relative one gives an empty path, and an absolute one is kept.
    const std::pair<QString, QString> cases[] = {
        {"ztx_back.jpg", "/prog/ztx_back.jpg"},
        {"ZTX_BACK.JPG", "/prog/ztx_back.jpg"},
        {"C:\\Zoetrix\\ztx_back.jpg", ""},
        {"C:/Zoetrix/back.jpg", ""},
        {"pictures/back.jpg", ""},
        {"/home/me/back.jpg", "/home/me/back.jpg"},
        {"", ""},
    };
    for (const auto& [stored, path] : cases)
        EXPECT_EQ(BackgroundPath(stored, "/prog/"), path) << stored.toStdString();
}

// Only a regular file of a picture's size is read as a background: a device, a pipe or one of the
// system's own files (which say they are empty and read on and on) never is.
TEST(TitleTemplate, OnlyARegularFileOfBoundedSizeIsABackground)
{
    const QString folder = testkit::TestFolder();
    testkit::WriteFile(folder + "one.bmp", "B");
    testkit::WriteFile(folder + "empty.bmp", "");
    // Makes a file of a given length through resize and returns its path, so the size limit can be
    // tested without writing that much data.
    const auto sized = [&](const QString& name, qint64 size) {
        QFile file(folder + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(size));  // sparse: nothing written
        return folder + name;
    };
    // The link has a harmless picture name but leads to a device, so the check has to judge what
    // the link points to.
    QFile::link("/dev/zero", folder + "zero.bmp");
    // The limit itself is still allowed and one byte more is refused. one.bmp holds a single
    // letter and passes, since this check looks at kind and size, not at whether the content is a
    // picture.
    const struct {
        QString path;
        bool refused;
    } cases[] = {
        {folder + "one.bmp", false},
        {sized("largest.tif", MaxBackgroundBytes), false},
        {sized("huge.tif", MaxBackgroundBytes + 1), true},
        {folder + "empty.bmp", true},
        {"/dev/zero", true},
        {folder + "zero.bmp", true},
        {"/proc/self/status", true},
        {folder, true},
        {folder + "missing.bmp", true},
        {"", true},
    };
    // The function returns the reason for refusing; an empty text means the file may be read.
    for (const auto& c : cases)
        EXPECT_EQ(!BackgroundFileRefusal(c.path).isEmpty(), c.refused) << c.path.toStdString();
}

TEST(TitleRender, FrameWidthOfTheAspect)
{
    EXPECT_EQ(FrameWidth(16.0 / 9.0), 1023);  // 16/9 as a double times 576 lies just below 1024
    // The exact product is about 4e-14 short of 768, less than half a step between doubles there.
    // Rounding it to a double before cutting would therefore give 768, not 767.
    EXPECT_EQ(FrameWidth(double(4) / 3), 767);
    // A zero or negative aspect gives width 0, never a negative size.
    EXPECT_EQ(FrameWidth(0), 0);
    EXPECT_EQ(FrameWidth(-1), 0);
}

// Tells whether at least one pixel in the area is lighter than level. QRect's right and bottom are
// the last column and row inside the area, hence the "<=" in both loops; the area must lie within
// the picture.
bool AnyBrighterThan(const QImage& p, QRect area, int level)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(p.pixel(x, y)) > level)
                return true;
    return false;
}

TEST(TitleRender, GuidesInsetFromEveryEdge)
{
    RenderInput in;
    in.size = {1023, 576};
    in.showGuides = true;
    const QImage p = Render(in);
    ASSERT_EQ(p.size(), QSize(1023, 576));
    const QRgb guide = qRgb(51, 51, 51), black = qRgb(0, 0, 0);
    struct Pixel {
        int x, y;
        QRgb colour;
    };
    // Guides stand 5 and 10 percent in, cut to whole pixels and counted from each edge. Across:
    // 1023 gives 51 and 102, mirrored at 1022 - 51 = 971 and 1022 - 102 = 920. Down: 576 gives 28
    // and 57, mirrored at 575 - 28 = 547 and 575 - 57 = 518. The black neighbours show that a line
    // is one pixel wide.
    const Pixel pixels[] = {
        {51, 300, guide},  {50, 300, black},  {52, 300, black},  {971, 300, guide}, {972, 300, black},
        {102, 300, guide}, {920, 300, guide}, {500, 28, guide},  {500, 27, black},  {500, 547, guide},
        {500, 57, guide},  {500, 518, guide}, {500, 300, black}, {0, 0, black},
    };
    for (const Pixel& px : pixels)
        EXPECT_EQ(p.pixel(px.x, px.y), px.colour) << px.x << "," << px.y;
}

TEST(TitleRender, HeaderAndLinesWhereTheyBelong)
{
    RenderInput in;
    in.size = {1023, 576};
    in.header = "%prj";
    in.lines = {"A", "B"};
    // The header is the bare macro "%prj", so the text drawn comes entirely from these rows.
    in.macros = Rows("Test", "2025-Jul-06");
    const QImage p = Render(in);
    // Header from x 102 in the band from y 50; nothing left of it.
    EXPECT_TRUE(AnyBrighterThan(p, QRect(102, 50, 150, 40), 200));
    // The low threshold of 10 also catches faint smoothed edges of letters, where 200 above asks
    // for solid strokes.
    EXPECT_FALSE(AnyBrighterThan(p, QRect(0, 0, 100, 576), 10));
    // Two lines 30 px apart from y 100, nothing below the second.
    EXPECT_TRUE(AnyBrighterThan(p, QRect(102, 100, 40, 28), 200));
    EXPECT_TRUE(AnyBrighterThan(p, QRect(102, 130, 40, 28), 200));
    EXPECT_FALSE(AnyBrighterThan(p, QRect(0, 165, 1023, 400), 10));

    // The expanded header is what is drawn: a longer value reaches further right.
    in.macros = Rows("Test Test Test Test", "");
    // The first picture stays in p, so the same area can be tested in both: "Test" ends before x
    // 260, the fourfold value reaches past it.
    const QImage longer = Render(in);
    EXPECT_TRUE(AnyBrighterThan(longer, QRect(260, 50, 200, 40), 200));
    EXPECT_FALSE(AnyBrighterThan(p, QRect(260, 50, 200, 40), 10));
}

TEST(TitleRender, BackgroundStretchedAndTextOutlined)
{
    RenderInput in;
    in.size = {400, 300};
    // A tenth of the target size in each direction; white in two opposite corners shows that it is
    // stretched to the full picture, not placed at its own size.
    in.background = testkit::SolidImage(40, 30, QColor(255, 255, 255));
    in.header = "HHHH";
    const QImage plain = Render(in);
    EXPECT_EQ(plain.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(plain.pixel(399, 299), qRgb(255, 255, 255));
    // The area starts at x 40, a tenth of the width of 400, where the header begins, and covers
    // the header band from y 50 to 89.
    const auto anyDark = [](const QImage& p) {
        for (int y = 50; y < 90; ++y)
            for (int x = 40; x < 140; ++x)
                if (qGray(p.pixel(x, y)) < 60)
                    return true;
        return false;
    };
    EXPECT_FALSE(anyDark(plain)) << "white text on white without an outline";
    in.outline = true;
    EXPECT_TRUE(anyDark(Render(in))) << "white text on white shows only by its outline";
    EXPECT_TRUE(Render({}).isNull());
}

}  // namespace
