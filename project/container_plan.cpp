/*
 * Finds a project's container folder, lists the version files in it and turns one version into a
 * readable preview. PreviewOf passes the file's lines to AddSections, which cuts out one section
 * at a time with Entries and appends display text to the preview. A bad number field makes
 * WholeNumber throw ConversionError, which PreviewOf catches and turns into the error text.
 * Nothing is kept between calls.
 */
#include "project/container_plan.h"

#include "core/path_codec.h"
#include "project/program_settings.h"
#include "project/side_files.h"

#include <QDir>

#include <algorithm>
#include <optional>

namespace container_plan {

QString ContainerFolder(const QString& projectFolder, const QString& subfolder)
{
    return path_codec::WithSlash(projectFolder) + "container/" + subfolder;
}

QStringList ListVersions(const QString& folder, bool lastOnly)
{
    QDir dir(folder);
    dir.setNameFilters({QStringLiteral("*.kvo")});
    dir.setFilter(QDir::Files | QDir::NoDotAndDotDot);
    QStringList names = dir.entryList();
    // Names that differ only in letter case compare equal at first; the case-sensitive comparison
    // then decides, so that the order does not depend on how the folder was read.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    // With 13 names, mid(3) keeps the last 10, which after the ascending sort are the highest.
    if (lastOnly && names.size() > LastVersionsShown)
        names = names.mid(names.size() - LastVersionsShown);
    return names;
}

namespace {

class ConversionError {
public:
    QString text;
};

qint32 WholeNumber(const QString& text)
{
    const std::optional<qint32> n = program_settings::WholeNumber(text);
    if (!n)
        throw ConversionError{"'" + text + "' is not a valid integer value"};
    return *n;
}

// The entries of a section: from the line after the first "index=" line that follows the header line,
// up to the line that holds the end mark (to the end without one). Nothing without the header; found tells
// whether it is there.
QStringList Entries(const QStringList& lines, const QString& header, const QString& endMark, bool& found)
{
    // indexOf on a list compares whole strings, so the header must be a line of its own with
    // nothing around it.
    const int at = int(lines.indexOf(header));
    found = at >= 0;
    if (!found)
        return {};
    int index = at + 1;
    while (index < lines.size() && !lines[index].toLower().contains(u"index="))
        ++index;
    QStringList entries;
    for (int i = index + 1; i < lines.size() && (endMark.isEmpty() || !lines[i].contains(endMark)); ++i)
        entries.append(lines[i]);
    return entries;
}

// The text after the n-th "|" (n >= 1); empty when the line has fewer.
QString AfterBar(const QString& line, int n)
{
    // Each search starts one past the bar found before: for "a|b|c" and n = 2 the bars are at 1
    // and 3 and the result is "c".
    qsizetype at = -1;
    for (int k = 0; k < n; ++k) {
        at = line.indexOf(u'|', at + 1);
        if (at < 0)
            return {};
    }
    return line.mid(at + 1);
}

void AddSections(const QStringList& lines, double openVersion, QStringList& out)
{
    bool found = false;
    QStringList entries = Entries(lines, "[SEQUENCES]", "[B", found);
    if (found) {
        out.append("[SEQUENCES]");
        for (const QString& line : entries) {
            if (line.isEmpty())
                continue;
            // The value is not used. The call stands here for its throw, which ends the preview
            // before this entry is listed.
            WholeNumber(line.section(u'|', 1, 1));
            out.append(AfterBar(line, 2));
        }
        out.append(" ");
    }

    entries = Entries(lines, "[BACKGROUNDS]", "[R", found);
    if (found) {
        out.append("[BACKGROUNDS]");
        for (const QString& line : entries) {
            if (line.isEmpty())
                continue;
            const QStringList f = line.split(u'|');
            WholeNumber(f.value(1));
            const qint32 width = WholeNumber(f.value(3));
            // "0|3|Sky|1920|1080" becomes "Sky  (1920x1080)". Only the width is checked as a
            // number; what follows the fourth bar is taken as it stands.
            out.append(f.value(2) + "  (" + QString::number(width) + "x" + AfterBar(line, 4) + ")");
        }
        out.append("");
    }

    entries = Entries(lines, "[ROTOSCOPES]", openVersion <= 7.1 ? "[M" : "[A", found);
    if (found) {
        out.append("[ROTOSCOPES]");
        for (const QString& line : entries) {
            if (line.isEmpty())
                continue;
            const QStringList f = line.split(u'|');
            WholeNumber(f.value(1));
            const qint32 width = WholeNumber(f.value(3));
            const qint32 height = WholeNumber(f.value(4));
            out.append(f.value(2) + "  (" + QString::number(width) + "x" + QString::number(height) + ") for " +
                       f.value(5));
        }
        out.append("");
    }

    // value(1) gives an empty string when the file has fewer than two lines, so a short file just
    // skips this section.
    const QString version = lines.value(1);
    if (version == u"Praxinor=7.1" || version == u"Praxinor=7.2") {
        entries = Entries(lines, "[AUDIOSCOPES]", "[M", found);
        if (found) {
            out.append("[AUDIOSCOPES]");
            out.append(entries);
            out.append("");
        }
    }

    entries = Entries(lines, "[MARKERS]", {}, found);
    if (found) {
        out.append("[MARKERS]");
        for (const QString& line : entries) {
            // A marker line that does not parse is left out and does not end the preview, unlike a
            // bad number in the sections above.
            TMarker m;
            if (!line.isEmpty() && side_files::ParseMarkerLine(line, m))
                out.append(m.Name + " at: " + QString::number(m.X) + ", " + QString::number(m.Y) +
                           " size: " + QString::number(m.Size + 1));
        }
    }
}

}  // namespace

Preview PreviewOf(const QStringList& fileLines, double openVersion)
{
    Preview preview;
    try {
        // The lines are filled in place, so everything appended before a throw stays in the
        // preview next to the error.
        AddSections(fileLines, openVersion, preview.lines);
    } catch (const ConversionError& e) {
        preview.error = e.text;
    }
    return preview;
}

}  // namespace container_plan
