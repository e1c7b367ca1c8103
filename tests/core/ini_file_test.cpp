/*
 * Exercises IniFile as an ordered store of text lines: text enters through FromLines, load or the
 * write methods, and toLines, sections, keys and entries show what was kept and in which order.
 * Lookup of sections and keys ignores case, while values stay raw text that is parsed when a typed
 * read asks for it. The tests share no state, but the locale test changes the process-wide default
 * and has to put it back.
 */
#include "core/ini_file.h"
#include "tests/support/fixtures.h"
#include "tests/support/test_env.h"

#include <QLocale>
#include <gtest/gtest.h>

// gtest finds these overloads by argument-dependent lookup, so they must stay in the global
// namespace, where QString and QStringList live.
void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
// Braces around each item make the item borders visible; an empty list and a list of one empty
// string both print as {}.
void PrintTo(const QStringList& l, std::ostream* os) { *os << '{' << l.join("}{").toStdString() << '}'; }

using ini_file::IniFile;

TEST(IniFile, FindsSectionsAndKeysWithoutCaseAndKeepsTheirFirstSpelling)
{
    IniFile ini = IniFile::FromLines({"[Export]", "Digits=5", "Folder=/p/Out", "[XSeq]", "visible=1"});
    EXPECT_EQ(ini.readString("EXPORT", "folder"), "/p/Out");
    EXPECT_EQ(ini.readInteger("export", "DIGITS", 0), 5);
    EXPECT_TRUE(ini.readBool("xseq", "Visible", false));
    EXPECT_TRUE(ini.hasSection("xSEQ"));
    EXPECT_FALSE(ini.hasKey("xseq", "panel_height"));

    ini.writeInteger("EXPORT", "DIGITS", 6);
    // A key that does not exist yet takes the spelling of this call, whereas the write above
    // leaves "Digits" as it was first spelled.
    ini.writeString("xseq", "Panel_Height", "120");
    EXPECT_EQ(ini.toLines(), QStringList({"[Export]", "Digits=6", "Folder=/p/Out", "[XSeq]", "visible=1",
                                          "Panel_Height=120"}));
    EXPECT_EQ(ini.sections(), QStringList({"Export", "XSeq"}));
    EXPECT_EQ(ini.keys("XSEQ"), QStringList({"visible", "Panel_Height"}));
}

TEST(IniFile, KeysStayInWritingOrderAndNewSectionsGoLast)
{
    IniFile ini;
    ini.writeString("MAIN", "maximized", "1");
    ini.writeString("MIXER", "visible", "1");
    ini.writeString("MIXER", "console", "0");
    // MIXER already follows MAIN here, so this key has to be inserted at the end of MAIN rather
    // than appended to the text.
    ini.writeString("MAIN", "left", "10");
    ini.writeString("MIXER", "visible", "0");  // replaced in place
    EXPECT_EQ(ini.toLines(),
              QStringList({"[MAIN]", "maximized=1", "left=10", "[MIXER]", "visible=0", "console=0"}));
}

TEST(IniFile, ValuesAreStoredAsTheyAreWithoutEscaping)
{
    IniFile ini;
    // The value holds a second "=", so reading it back whole depends on splitting the line at the
    // first one; the leading spaces must survive too.
    const QString text = QString::fromUtf8("  a=b; \"quoted\" \\n [x] \xc4\x85");
    ini.writeString("Titler", "text", text);
    EXPECT_EQ(ini.toLines().last(), "text=" + text);
    const IniFile back = IniFile::FromLines(ini.toLines());
    EXPECT_EQ(back.readString("titler", "TEXT"), text);
}

TEST(IniFile, TypedReadsFallBackOnMissingOrBadValues)
{
    const IniFile ini = IniFile::FromLines(
        {"[S]", "n= 42 ", "bad=4x", "neg=-7", "on=2", "off=0", "word=yes", "f=2.5", "fbad=2,5", "empty="});
    // Spaces around a number are ignored, but "4x" is rejected as a whole instead of being read as
    // 4.
    struct IntCase {
        const char* key;
        qint64 fallback, expected;
    };
    for (const IntCase& c : {IntCase{"n", 0, 42}, IntCase{"bad", -1, -1}, IntCase{"neg", 0, -7},
                             IntCase{"missing", 9, 9}, IntCase{"empty", 3, 3}})
        EXPECT_EQ(ini.readInteger("S", c.key, c.fallback), c.expected) << c.key;
    EXPECT_TRUE(ini.readBool("S", "on", false));
    EXPECT_FALSE(ini.readBool("S", "off", true));
    // "yes" is not a number, so the fallback decides; reading it with both fallbacks proves that.
    EXPECT_TRUE(ini.readBool("S", "word", true));
    EXPECT_FALSE(ini.readBool("S", "word", false));
    EXPECT_DOUBLE_EQ(ini.readFloat("S", "f", 0), 2.5);
    EXPECT_DOUBLE_EQ(ini.readFloat("S", "fbad", 1.0), 1.0);
    EXPECT_EQ(ini.readString("nosection", "n", "dflt"), "dflt");
}

TEST(IniFile, NumbersAreWrittenInTheFixedFormatWhateverTheLocale)
{
    // A default-constructed QLocale copies the current default, so it must be taken before
    // setDefault. Polish writes a decimal comma, which would turn 72.5 into "72,5".
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    IniFile ini;
    ini.writeFloat("S", "dpi", 72.5);
    // Too large for 32 bits, so a narrowing anywhere on the way would change the digits.
    ini.writeInteger("S", "big", 5000000000LL);
    ini.writeBool("S", "on", true);
    ini.writeBool("S", "off", false);
    QLocale::setDefault(saved);
    EXPECT_EQ(ini.toLines(), QStringList({"[S]", "dpi=72.5", "big=5000000000", "on=1", "off=0"}));
    EXPECT_DOUBLE_EQ(ini.readFloat("S", "dpi", 0), 72.5);
}

TEST(IniFile, KeepsCommentsBlankLinesAndLinesBeforeTheFirstSection)
{
    const QStringList lines = {"; made by hand", "[A]", "x=1", "# note", "", "[B]", "y=2"};
    IniFile ini = IniFile::FromLines(lines);
    EXPECT_EQ(ini.toLines(), lines);
    ini.writeString("A", "z", "3");  // goes after the last key, before the blank that closes the section
    EXPECT_EQ(ini.toLines(), QStringList({"; made by hand", "[A]", "x=1", "# note", "z=3", "", "[B]", "y=2"}));
}

TEST(IniFile, EraseSectionAndDeleteKey)
{
    IniFile ini = IniFile::FromLines({"[A]", "x=1", "y=2", "[B]", "z=3", "[a]", "w=4"});
    ini.deleteKey("a", "X");
    // The later [a] block holds w, yet it is not expected: keys lists the first block, while
    // entries joins repeated headers.
    EXPECT_EQ(ini.keys("A"), QStringList{"y"});
    ini.eraseSection("A");  // both spellings of the same section
    EXPECT_EQ(ini.toLines(), QStringList({"[B]", "z=3"}));
    ini.deleteKey("none", "z");
    EXPECT_EQ(ini.readInteger("B", "z", 0), 3);
}

TEST(IniFile, SavesAndLoadsAFile)
{
    const QString path = testkit::TestFolder() + "export.ini";
    IniFile ini;
    ini.writeString("Export", "folder", "/home/u/Out");
    ini.writeInteger("Export", "digits", 4);
    ASSERT_TRUE(ini.save(path).ok);
    EXPECT_EQ(testkit::ReadFile(path), "[Export]\r\nfolder=/home/u/Out\r\ndigits=4\r\n");

    IniFile back;
    ASSERT_TRUE(back.load(path));
    EXPECT_EQ(back.readInteger("EXPORT", "Digits", 0), 4);

    QString error;
    EXPECT_FALSE(back.load(testkit::TestFolder() + "missing.ini", &error));
    EXPECT_FALSE(error.isEmpty());
    // back held the Export section before, so a failed load empties the object instead of keeping
    // its old lines.
    EXPECT_TRUE(back.sections().isEmpty());
    EXPECT_FALSE(ini.save(testkit::TestFolder() + "no/folder/x.ini").ok);
}

TEST(IniFile, EntriesListASectionInOrderAcrossRepeatedHeaders)
{
    const IniFile ini = IniFile::FromLines(
        {"[Mouth]", "00002=B", "junk line", "", "00001=A", "[Other]", "00001=X", "[MOUTH]", "00007=C"});
    QStringList other;
    const QList<IniFile::KeyValue> mouth = ini.entries("mouth", &other);
    ASSERT_EQ(mouth.size(), 3);
    EXPECT_EQ(mouth[0].key, "00002");
    EXPECT_EQ(mouth[0].value, "B");
    EXPECT_EQ(mouth[1].key, "00001");
    EXPECT_EQ(mouth[2].key, "00007");
    EXPECT_EQ(mouth[2].value, "C");
    // A line without "=" goes to the second list, and the blank line goes to neither.
    EXPECT_EQ(other, QStringList{"junk line"});
    EXPECT_TRUE(ini.entries("absent").isEmpty());
}
