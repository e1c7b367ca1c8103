#pragma once

#include "core/main_menu_ids.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <optional>

// What opening a project decides from the file's lines and the stored values: the list sections and how
// they are loaded, the stored view settings, the automatic copy's name and the history line.
namespace project_opening {

// Why the text of `file` is not a project file; empty when it is one. A project file is text and holds a
// [PROJECT] section with a "name=" line that names the project.
QString NotAProjectFile(const QString& file, const QString& text, const QStringList& lines);

// Why the lines of a project file show that its end is missing (a kill or a full disk during a copy);
// empty when the file is whole. Every line the program writes ends with a line end, and the markers'
// counter is the number of marker lines that follow it. Such a file is refused, so it is never saved
// back without the lines it lost.
QString EndsEarly(const QString& file, const QString& text, const QStringList& lines);

// The question asked before a project file opens whose settings the reader could not take whole (its
// saves would write the settings it did not read from the program's values); empty when it takes them all.
QString NotReadWholeQuestion(const QString& file, const QStringList& lines);

enum class Section { Sequences, Backgrounds, Rotoscopes, Audioscopes, Markers };

// "[SEQUENCES]", "[BACKGROUNDS]", "[ROTOSCOPES]", "[AUDIOSCOPES]", "[MARKERS]".
QString Header(Section section);
// The progress bar's label while the section loads: "Opening sequences ..." and so on.
QString BarLabel(Section section);
// The sections an opening loads, in order; the audio file only from files of version 7.1 on.
QList<Section> SectionsToLoad(double version);

// The highest counter a section takes from its file.
inline constexpr qint32 MaxCounter = 999999999;

// One section as the loader takes it from the file's lines.
struct SectionCut {
    bool loads = false;   // the header, an index= line and a whole-number counter are there
    qint32 counter = 0;   // the number of the index= line; 0 when the section loads nothing
    QStringList lines;    // the non-empty lines after the index= line, up to the next section header
    int barMaximum = 0;   // the lines counted; for markers the counter
};
// The section's header line, then its first "index=" line (letter case ignored), whose number is the
// counter, brought within 0 to MaxCounter; the section's lines run to the next section header line (or the
// end of the file). A "[" inside a line (a folder named "[Best] takes", a name "[B]") does not end the
// section. Without its header or its index= line, or with a counter that is not a whole number, the
// section loads nothing.
SectionCut CutSection(const QStringList& lines, Section section);

// The squeeze mode the stored 16_9 value opens with and the menu item checked for it: "2" 16:9
// (N169Mode1), "1" 4:3 (N43Mode1), "3" anamorphic (Anamorphic211), anything else off (Off1).
struct Squeeze {
    qint32 mode = 0;
    mainmenu::MenuId menuItem = mainmenu::id::Off1;
};
Squeeze SqueezeFromStored(const QString& value);

// The [PROJECT] values as the settings reader keeps them (m_project): name, size, markers, 16_9; a value
// the file lacks is empty.
QString StoredValue(const QStringList& m_project, int line);
// Markers are shown unless the stored markers value is exactly "0".
bool MarkersShown(const QStringList& m_project);
// The Grabber Info rate the stored size value gives: a whole number of 1 or more; nothing otherwise.
std::optional<qint32> InfoRate(const QStringList& m_project);

// The progress window's caption and bar label: "Opening project: " + the project's name.
QString OpeningCaption(const QString& projectName);
// "Open project: \"<path>\", user: <user>".
QString HistoryLine(const QString& path, const QString& user);

// The automatic copy of the opened file: <project folder>container/auto/<stamp>_<file name>, the stamp
// being the date and time made file-safe ("2025-07-06 09_30_15", also at midnight "... 00_00_00"). When a
// copy of that name exists (two opens in the same second), "-2", "-3" ... follow the stamp.
QString AutoCopyPath(const QString& projectFolder, const QString& openedFile, const QDateTime& now,
                     const std::function<bool(const QString& path)>& exists);

}  // namespace project_opening
