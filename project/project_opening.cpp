/*
 * Judges and cuts up project text that has already been read: the functions take the text, its
 * lines or its stored values and return answers, sharing no state. The checks return a message, or
 * an empty string when they have nothing to object to. SectionsToLoad gives the order of the
 * sections, and CutSection and BarLabel then serve one section at a time. EndsEarly and CutSection
 * find the markers through the same Header text and the same section search, so the check and the
 * load look at the same lines.
 */
#include "project/project_opening.h"

#include "core/file_stamp.h"
#include "core/path_codec.h"
#include "core/text_file.h"
#include "project/container_plan.h"
#include "project/program_settings.h"
#include "project/project_file.h"

#include <algorithm>

namespace project_opening {

QString NotAProjectFile(const QString& file, const QString& text, const QStringList& lines)
{
    const QString refused = "The file " + file + " is not a project file: ";
    if (!text_file::IsText(text))
        return refused + "it is not a text file.";
    // Follows the latest section header, so a "name=" line before [PROJECT] or in another section
    // does not count.
    bool inProject = false;
    for (const QString& line : lines) {
        const QString trimmed = line.trimmed();
        if (text_file::IsSectionHeader(trimmed)) {
            inProject = trimmed.compare(u"[PROJECT]", Qt::CaseInsensitive) == 0;
            continue;
        }
        // A "name=" with nothing but blanks after it is passed over, and the search goes on to
        // later lines.
        if (inProject && trimmed.startsWith(u"name=", Qt::CaseInsensitive) &&
            !text_file::ValueAfterEquals(trimmed).trimmed().isEmpty())
            return {};
    }
    return refused + "it has no [PROJECT] section with the project's name.";
}

QString EndsEarly(const QString& file, const QString& text, const QStringList& lines)
{
    const QString damaged = "The project file " + file + " is damaged: ";
    const QString kept = " Its earlier versions are kept in the project's container folder.";
    QStringView whole(text);
    // Trailing 0x1A characters (the old DOS end-of-text mark) are dropped first; otherwise a file
    // ending in a line end plus that mark would look cut off.
    while (whole.endsWith(u'\x1a'))
        whole.chop(1);
    // Empty text passes here, and a lone carriage return is enough as a line end.
    if (!whole.isEmpty() && !whole.endsWith(u'\n') && !whole.endsWith(u'\r'))
        return damaged + "it ends in the middle of a line." + kept;
    const project_file::ListSection markers = project_file::FindListSection(lines, Header(Section::Markers));
    if (markers.found) {
        const std::optional<qint32> counter = program_settings::WholeNumber(markers.counter);
        qint32 present = 0;
        // Empty lines are left out of the count, as CutSection leaves them out of the load.
        for (const QString& line : markers.lines)
            present += line.isEmpty() ? 0 : 1;
        // Only too few lines mean damage: a counter of 5 with 3 marker lines is refused, with 6 it
        // passes. A counter that is no whole number passes too, and CutSection then loads no
        // markers.
        if (counter && present < *counter)
            return damaged + "its markers end early." + kept;
    }
    return {};
}

QString NotReadWholeQuestion(const QString& file, const QStringList& lines)
{
    // The settings read here are thrown away; only the list of what could not be read matters.
    project_file::ProjectSettings scratch;
    const QStringList unread = project_file::ReadProjectSettings(lines, scratch, false).unread;
    if (unread.isEmpty())
        return {};
    return "The project file " + file + " could not be read whole: " + unread.join("; ") +
           ".\rIf it opens, its next save writes the settings that were not read with the program's values (the "
           "file as it is now stays in the project's container folder).\rOpen it?";
}

QString Header(Section section)
{
    switch (section) {
    case Section::Sequences:
        return QStringLiteral("[SEQUENCES]");
    case Section::Backgrounds:
        return QStringLiteral("[BACKGROUNDS]");
    case Section::Rotoscopes:
        return QStringLiteral("[ROTOSCOPES]");
    case Section::Audioscopes:
        return QStringLiteral("[AUDIOSCOPES]");
    case Section::Markers:
        break;
    }
    return QStringLiteral("[MARKERS]");
}

QString BarLabel(Section section)
{
    switch (section) {
    case Section::Sequences:
        return QStringLiteral("Opening sequences ...");
    case Section::Backgrounds:
        return QStringLiteral("Opening backgrounds ...");
    case Section::Rotoscopes:
        return QStringLiteral("Opening rotoscopes ...");
    case Section::Audioscopes:
        return QStringLiteral("Opening audioscope ...");
    case Section::Markers:
        break;
    }
    return QStringLiteral("Opening markers ...");
}

QList<Section> SectionsToLoad(double version)
{
    QList<Section> sections{Section::Sequences, Section::Backgrounds, Section::Rotoscopes};
    // Version 7.0 gives four sections, 7.1 gives five, with the audioscopes between the rotoscopes
    // and the markers.
    if (version >= 7.1)
        sections << Section::Audioscopes;
    sections << Section::Markers;
    return sections;
}

SectionCut CutSection(const QStringList& lines, Section section)
{
    SectionCut cut;
    const project_file::ListSection found = project_file::FindListSection(lines, Header(section));
    if (!found.found)
        return cut;
    const std::optional<qint32> counter = program_settings::WholeNumber(found.counter);
    if (!counter)
        return cut;
    // Set even when no lines follow, so an empty section still passes on its counter.
    cut.loads = true;
    // The number the next item takes counts up from here: a lying one stays where counting up cannot
    // overflow.
    cut.counter = std::clamp(*counter, 0, MaxCounter);
    for (const QString& line : found.lines)
        if (!line.isEmpty())
            cut.lines << line;
    // With a counter of 12 and 3 lines, sequences give 3 and markers 12.
    cut.barMaximum = section == Section::Markers ? cut.counter : int(cut.lines.size());
    return cut;
}

Squeeze SqueezeFromStored(const QString& value)
{
    // The text is compared exactly, so a value such as "02" gives Off1.
    if (value == u"2")
        return {2, mainmenu::id::N169Mode1};
    if (value == u"1")
        return {1, mainmenu::id::N43Mode1};
    if (value == u"3")
        return {3, mainmenu::id::Anamorphic211};
    return {0, mainmenu::id::Off1};
}

// QStringList::value returns an empty string for an index outside the list, so a short list needs
// no check by the callers.
QString StoredValue(const QStringList& m_project, int line) { return m_project.value(line); }

bool MarkersShown(const QStringList& m_project) { return StoredValue(m_project, 2) != u"0"; }

std::optional<qint32> InfoRate(const QStringList& m_project)
{
    // Empty text, "0" and "-5" all end as no rate.
    const std::optional<qint32> rate = program_settings::WholeNumber(StoredValue(m_project, 1));
    if (!rate || *rate < 1)
        return std::nullopt;
    return rate;
}

QString OpeningCaption(const QString& projectName) { return "Opening project: " + projectName; }

QString HistoryLine(const QString& path, const QString& user)
{
    return "Open project: \"" + path + "\", user: " + user;
}

QString AutoCopyPath(const QString& projectFolder, const QString& openedFile, const QDateTime& now,
                     const std::function<bool(const QString& path)>& exists)
{
    const QString folder = container_plan::ContainerFolder(projectFolder, container_plan::AutoFolder);
    const QString stamp = file_stamp::Stamp(now);
    const QString name = path_codec::FileName(openedFile);
    // The first try has no number. For "cat.prj" the second is "2025-07-06 09_30_15-2_cat.prj",
    // and counting goes on until exists answers false; without an exists function the first path
    // is taken.
    for (int k = 1;; ++k) {
        const QString path = folder + (k == 1 ? stamp : stamp + u'-' + QString::number(k)) + u'_' + name;
        if (!exists || !exists(path))
            return path;
    }
}

}  // namespace project_opening
