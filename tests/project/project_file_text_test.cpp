#include "project/project_file_text.h"

#include "project/project_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace project_file;

namespace {

const QStringList Keys = {"name", "hold", "holdc", "seqcreate", "markers_b", "origext", "custmix", "k", "limitenabled"};

struct Seen {
    QStringList program, project, values;
    bool hasProgram = false, projectSection = false;
    bool operator==(const Seen&) const = default;
};

QString Joined(const std::vector<FileLine>& lines)
{
    QStringList texts;
    for (const FileLine& line : lines)
        texts << line.toString();
    return texts.join(u'|');
}

// What a reader sees: the sections, and for every key each line holding it in file order, as the line's
// text and its value lower-cased and as written.
Seen Walk(text_file::LazyLines lines)
{
    static const KeySet keys(Keys);
    const ProjectFileText text(lines, keys);
    Seen seen{{Joined(text.programLines())}, {Joined(text.projectLines())}, {}, text.program(), text.projectSection()};
    for (const QString& key : Keys) {
        const QByteArray latin = key.toLatin1();
        const auto suffix = KeySet::Suffix::Of(std::string_view(latin.constData(), size_t(latin.size())));
        for (auto found = text.find(suffix, ProjectFileText::kTop); found; found = text.find(suffix, found.after))
            seen.values << key + ": " + text.line(found).toString() + " -> " + text.value(found, false).toString() +
                               " / " + text.value(found, true).toString();
    }
    return seen;
}

TEST(ProjectFileText, TheBytesShowWhatTheirDecodedLinesShow)
{
    const QByteArray cases[] = {
        "[PROGRAM]\r\nPraxinor=2025.07\r\n[PROJECT]\r\nname=Film\r\nHOLD=3\r\n[SEQUENCES]\r\nindex=1\r\n/a/hold=7|1|\r\n",
        // keys above [PROGRAM], a key inside a longer text, a later "=" on its line, and more than one line
        // holding a key
        "name=early\nx_hold=1\n[PROGRAM]\nv=1\n[PROJECT]\nnote=see origext=.TIF\nhold=2\nhold=3\n",
        // CR-only and LF CR line ends, no line end at the end, blanks around keys
        "[PROGRAM]\rv=1\r[PROJECT]\r  holdc=4 \n\rcustmix =5\r= 6\rseqcreate=",
        // a header that is no section, text before [PROGRAM] on its line, and no [PROJECT]
        "junk [PROGRAM] junk\r\nhold=1\r\n[x=1]\r\nname=2\r\n",
        // the long s and the Kelvin sign fold to s and k, the e with acute to nothing; far down as well
        "[PROGRAM]\r\nv=1\r\n[PROJECT]\r\n\xc5\xbf" "eqcreate=4\r\nmar\xe2\x84\xaa" "ers_b=1\r\nseqcr\xc3\xa9" "ate=9\r\n"
        "[MARKERS]\r\n" + QByteArray(40, 'x') + "\xe2\x84\xaa=kelvin\r\n",
        // one byte of Windows-1250 far down: no letter folds, and the top decodes as Windows-1250 too
        "[PROGRAM]\r\nv=1\r\n[PROJECT]\r\nname=\xc5\xbf\r\n\xc5\xbf" "eqcreate=4\r\n[SEQUENCES]\r\n\xa3\xf3\x64\x9f custmix=90\r\n",
        // byte-order marks: dropped at the start, a character elsewhere
        "\xef\xbb\xbf" "name=bom\r\n[PROGRAM]\r\n\xef\xbb\xbf" "hold=1\r\n",
        // a text of key characters longer than any key still ends with keys
        "[PROGRAM]\r\nv=1\r\n[PROJECT]\r\nabcdefghijklmnopqrstuvwxyz_hold=8\r\nlimitenabled=1\r\n",
        // no [PROGRAM]; an empty file
        "hold=4\r\ncustmix=60",
        "",
    };
    for (const QByteArray& bytes : cases) {
        const Seen fromBytes = Walk(text_file::LazyLines(bytes));
        const Seen fromLines = Walk(text_file::LazyLines(text_file::SplitLines(text_file::Decode(bytes))));
        EXPECT_EQ(fromBytes.hasProgram, fromLines.hasProgram) << bytes.toStdString();
        EXPECT_EQ(fromBytes.projectSection, fromLines.projectSection) << bytes.toStdString();
        EXPECT_EQ(fromBytes.program, fromLines.program) << bytes.toStdString();
        EXPECT_EQ(fromBytes.project, fromLines.project) << bytes.toStdString();
        EXPECT_EQ(fromBytes.values, fromLines.values) << bytes.toStdString();
    }

    // What the walk finds, spelled out for two of them.
    const Seen second = Walk(text_file::LazyLines(cases[1]));
    EXPECT_EQ(second.values, (QStringList{"name: name=early -> early / early", "hold: x_hold=1 -> 1 / 1",
                                          "hold: hold=2 -> 2 / 2", "hold: hold=3 -> 3 / 3",
                                          "origext: note=see origext=.TIF -> see origext=.tif / see origext=.TIF"}));
    const Seen folded = Walk(text_file::LazyLines(cases[4]));
    EXPECT_EQ(folded.values.filter("k: ").size(), 1);
    EXPECT_EQ(folded.values.filter("seqcreate: ").size(), 1);
    EXPECT_EQ(folded.values.filter("markers_b: ").size(), 1);
    EXPECT_TRUE(Walk(text_file::LazyLines(cases[5])).values.filter("seqcreate: ").isEmpty());
}

TEST(ProjectFileText, LinesOfBytesKnowTheKeyTheyStartWith)
{
    static const KeySet keys(Keys);
    text_file::LazyLines lines(QByteArray("[PROGRAM]\r\nv=1\r\n[PROJECT]\r\n  Hold =1\r\n  HOLD=1\r\nx_hold=1\r\n"
                                          "custmix\r\n=1\r\nlimitenabled=1=2\r\n"));
    const ProjectFileText text(lines, keys);
    std::vector<int> starts;
    for (const FileLine& line : text.projectLines())
        starts.push_back(line.key());
    EXPECT_EQ(starts, (std::vector<int>{-1, int(Keys.indexOf("hold")), -1, -1, -1, int(Keys.indexOf("limitenabled"))}));
}

TEST(ProjectFileText, ValuesReadAsQStringReadsThem)
{
    const char* texts[] = {"12",  "-5",       "+7",         " 12", "12 ",  "1e3", "",     "-",          "+",
                           "007", "999999999", "2147483647", "2147483648", "-2147483648", "1 2", "0x10", "١٢"};
    for (const char* text : texts) {
        const QString value = QString::fromUtf8(text);
        bool ok = false;
        const int expected = value.toInt(&ok, 10);
        const bool ascii = std::all_of(text, text + strlen(text), [](char c) { return uchar(c) < 0x80; });
        const std::optional<qint32> viewed = ascii ? SettingValue(QLatin1StringView(text), false).toInt()
                                                   : SettingValue(QStringView(value), false).toInt();
        EXPECT_EQ(viewed.has_value(), ok) << text;
        if (ok && viewed) {
            EXPECT_EQ(*viewed, expected) << text;
        }
        EXPECT_EQ(SettingValue(QStringView(value), false).toInt(), viewed) << text;
    }
    EXPECT_TRUE(SettingValue(QLatin1StringView("ViD"), false).is(QLatin1StringView("vid")));
    EXPECT_FALSE(SettingValue(QLatin1StringView("ViD"), true).is(QLatin1StringView("vid")));
    EXPECT_EQ(SettingValue(QLatin1StringView("ViD"), true).toString(), "ViD");
    EXPECT_EQ(SettingValue(QStringView(u"\u0106A"), false).toString(), QStringView(u"\u0107a").toString());
}

TEST(ProjectFileText, VersionsReadAsQStringReadsThem)
{
    const char* texts[] = {"2025.07", "9.1",  "8.53", "7",    "-3.5",  "1.",   ".5",
                           "1e2",     "0.1",  "00.10", "+2.5", "1.2.3", "123456789012345.6", "99999999999999.9"};
    for (const char* text : texts) {
        bool ok = false;
        const double expected = QString(text).toDouble(&ok);
        EXPECT_EQ(FileVersion({QStringLiteral("Praxinor=") + text}), ok ? expected : -1) << text;
    }
}

}  // namespace
