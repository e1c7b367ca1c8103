/*
 * Turns a folder on disk into rows tagged parent, folder or project, and reads the sequences out
 * of a project file's lines. FolderRows builds its rows through MakeRow, and SortRows orders them
 * by the tag that MakeRow stored. SequencesOfProject yields parallel lists whose folders suit
 * ThumbnailFolder and VariantFolder; the latter's result suits XseqFileIn, and the lines of that
 * file suit ThumbnailFiles. The rest writes a folder's Desktop.ini and builds and reads the text
 * of an update check. No state is kept between calls, so each result depends on the arguments, the
 * disk and the machine.
 */
#include "project/gate_listing.h"

#include "core/main_menu_rules.h"
#include "core/path_codec.h"
#include "core/project_place.h"
#include "core/talmo_str.h"
#include "core/text_file.h"
#include "project/project_file.h"

#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

#include <algorithm>

namespace gate_listing {

namespace {

// SortRows compares these texts directly, so their alphabetical order is the display order:
// "aparent" before "dir" before "project". Changing a text can reorder the list.
const QString KindParent = QStringLiteral("aparent");
const QString KindFolder = QStringLiteral("dir");
const QString KindProject = QStringLiteral("project");

QString Kind(const GateRow& row)
{
    // value() gives an empty string for a row with fewer than three sub-items, so such a row is
    // neither parent, folder nor project.
    return row.subItems.value(2);
}

// The entry of a folder whose name is name in any letter case; the name as given when there is none.
QString ChildNoCase(const QString& folder, const QString& name)
{
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    // An exact match wins first, since a case-sensitive disk can hold two entries that differ only
    // in case.
    if (entries.contains(name))
        return folder + name;
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return folder + entry;
    return folder + name;
}

// Gives the bare file name, first by name order, or an empty string when nothing matches; the
// caller puts the folder in front.
QString FirstMatching(const QString& folder, const QString& pattern)
{
    const QStringList files = QDir(folder).entryList({pattern}, QDir::Files | QDir::Hidden, QDir::Name);
    return files.isEmpty() ? QString() : files.first();
}

}  // namespace

GateRow MakeRow(RowKind kind, const QString& caption, const QString& driveBase)
{
    switch (kind) {
    case RowKind::Parent:
        return {caption, 0, {" ", driveBase, KindParent}};
    case RowKind::Folder:
        return {caption, 1, {" ", driveBase, KindFolder}};
    case RowKind::Project:
        break;
    }
    return {caption, 2, {"0", driveBase, KindProject}};
}

bool IsProjectRow(const GateRow& row) { return Kind(row) == KindProject; }
bool IsParentRow(const GateRow& row) { return Kind(row) == KindParent; }
bool IsFolderRow(const GateRow& row) { return Kind(row) == KindFolder; }

QString ProjectFileIn(const QString& folder, const QString& name)
{
    return project_place::Of(folder, name).file;
}

bool IsProjectsRootOf(const QStringList& driveBases, const QString& folder, const QString& projectsRoot,
                      Qt::CaseSensitivity cs)
{
    if (folder.isEmpty())
        return false;
    // The listed folder is compared with its closing slash, so projectsRoot must end in one too
    // for a match.
    const QString listed = path_codec::WithSlash(folder);
    for (const QString& base : driveBases)
        if (!base.isEmpty() && listed.compare(base + projectsRoot, cs) == 0)
            return true;
    return false;
}

QList<GateRow> FolderRows(const QString& listed, const QString& driveBase, bool projectsRoot)
{
    QList<GateRow> rows;
    const QStringList names = QDir(listed).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : names) {
        // A folder counts as a project only when its project file exists on disk.
        const bool project = QFileInfo(ProjectFileIn(listed, name)).isFile();
        rows.append(MakeRow(project ? RowKind::Project : RowKind::Folder, name, driveBase));
    }
    // The parent row is appended last here; SortRows brings it to the top.
    if (!projectsRoot && !path_codec::ParentFolder(listed).isEmpty())
        rows.append(MakeRow(RowKind::Parent, ParentCaption, driveBase));
    return rows;
}

void SortRows(QList<GateRow>& rows)
{
    // The sort is stable, so captions of one kind that differ only in letter case keep the order
    // they came in.
    std::stable_sort(rows.begin(), rows.end(), [](const GateRow& a, const GateRow& b) {
        if (const int kind = Kind(a).compare(Kind(b)); kind != 0)
            return kind < 0;
        return a.caption.compare(b.caption, Qt::CaseInsensitive) < 0;
    });
}

Remembered RememberedProject(const QString& lastLine)
{
    const QString line = path_codec::FromStored(lastLine);
    Remembered remembered;
    remembered.location = path_codec::FolderOf(line);
    // Cuts a four-character extension, so "demo.abc" gives "demo". The qMin is needed because
    // chopped() must not be asked for more characters than the name has; a shorter name becomes
    // empty.
    remembered.projectName = path_codec::FileName(line).chopped(qMin<qsizetype>(4, path_codec::FileName(line).size()));
    return remembered;
}

// Moves a stored path under the selected project, keeping the sequence folder's name and all after
// it. With "/old/film/seq1/@a/b" and "/new/film/" the tail is "/seq1/@a/b" and the result
// "/new/film/seq1/@a/b". A path lacking the "@" or either slash before it comes back decoded but
// otherwise unchanged.
QString ResolveProjectPath(const QString& path, const QString& selectedProjectFolder)
{
    const QString stored = path_codec::FromStored(path);
    const qsizetype at = stored.indexOf(u'@');
    if (at < 0)
        return stored;
    // The "/" before the "@" folder ends the old sequence folder; the "/" before that starts its name.
    const qsizetype folderEnd = stored.lastIndexOf(u'/', at);
    // Zero must stop here as well: the next search would start at -1, which Qt takes as the last
    // character.
    if (folderEnd <= 0)
        return stored;
    const qsizetype nameStart = stored.lastIndexOf(u'/', folderEnd - 1);
    if (nameStart < 0)
        return stored;
    QString project = selectedProjectFolder;
    // The tail starts with its own slash, so closing slashes are dropped to avoid a double one.
    while (project.endsWith(u'/'))
        project.chop(1);
    return project + stored.mid(nameStart);
}

ProjectSequences SequencesOfProject(const QStringList& projectLines, const QString& selectedProjectFolder)
{
    ProjectSequences sequences;
    const qsizetype header = projectLines.indexOf(QStringLiteral("[SEQUENCES]"));
    if (header < 0)
        return sequences;
    // Entries begin two lines below the header; the line directly after it is skipped.
    for (qsizetype i = header + 2; i < projectLines.size(); ++i) {
        const QString& line = projectLines[i];
        if (line.contains(QStringLiteral("[BACKGROUNDS]")))
            break;
        if (line.trimmed().isEmpty())
            continue;
        const QStringList fields = line.split(u'|');
        // Runs before the name is appended, so the current size is this entry's own index. When
        // several lines carry "0", the last one wins.
        if (fields.size() > 6 && fields[6] == u"0")
            sequences.armed = int(sequences.names.size());
        QString first = path_codec::FromStored(fields[0]);
        // The stored path is kept while it exists on disk; only otherwise is it moved under the
        // selected project.
        if (!QFileInfo::exists(first))
            first = ResolveProjectPath(first, selectedProjectFolder);
        const qsizetype at = first.indexOf(u'@');
        // An empty folder is added when there is no "@", so folders and names stay the same length
        // and share indexes.
        sequences.folders.append(at < 0 ? QString() : first.left(at));
        sequences.names.append(fields.value(2));
    }
    return sequences;
}

int FirstSelection(const ProjectSequences& sequences)
{
    if (sequences.names.isEmpty())
        return -1;
    return sequences.armed >= 0 ? sequences.armed : 0;
}

QString ThumbnailFolder(const QString& sequenceFolder)
{
    if (sequenceFolder.isEmpty())
        return {};
    const QString xfiles = path_codec::WithSlash(ChildNoCase(path_codec::WithSlash(sequenceFolder), "X-Files"));
    // The order is the preference: "thumbv_01" is used only when "thumbs_01" is not a folder.
    for (const char* name : {"thumbs_01", "thumbv_01"}) {
        const QString folder = ChildNoCase(xfiles, name);
        if (QFileInfo(folder).isDir())
            return folder + "/";
    }
    return {};
}

// Builds the path without checking that it exists. The two fixed folder names are matched in any
// letter case, the variant id is taken as given.
QString VariantFolder(const QString& sequenceFolder, const QString& variantId)
{
    const QString xfiles = path_codec::WithSlash(ChildNoCase(path_codec::WithSlash(sequenceFolder), "X-Files"));
    const QString xseq = path_codec::WithSlash(ChildNoCase(xfiles, "x-seq"));
    return variantId.isEmpty() ? xseq : path_codec::WithSlash(xseq + variantId);
}

QString XseqFileIn(const QString& variantFolder)
{
    const QString folder = path_codec::WithSlash(variantFolder);
    // This search must come first, because "*.xsq" matches history files too. The 12 is the length
    // of "_history.xsq": "cut_history.xsq" gives "cut.xsq", whose existence is not checked.
    if (const QString history = FirstMatching(folder, "*_history.xsq"); !history.isEmpty())
        return folder + history.chopped(12) + ".xsq";
    if (const QString plain = FirstMatching(folder, "*.xsq"); !plain.isEmpty())
        return folder + plain;
    return {};
}

QStringList ThumbnailFiles(const QStringList& xseqLines, const QString& thumbnailFolder)
{
    QStringList files;
    for (const QString& line : xseqLines) {
        if (!line.contains(u','))
            break;
        // The file text runs from the third comma to the last, as the X-Sequencer reads it, so a frame
        // name holding a comma stays whole.
        const qsizetype third = line.indexOf(u',', line.indexOf(u',', line.indexOf(u',') + 1) + 1);
        const qsizetype last = line.lastIndexOf(u',');
        // For "1,2,3,dir/a,b.png,9" the text is "dir/a,b.png", which ends as "a,b.jpg" in the
        // thumbnail folder. With exactly three commas, third equals last and -1 takes the rest of
        // the line.
        const QString name = third < 0 ? QString() : line.mid(third + 1, last > third ? last - third - 1 : -1);
        files.append(thumbnailFolder + talmo_str::ChangeExt(path_codec::FileName(path_codec::FromStored(name)), ".jpg"));
    }
    return files;
}

QStringList DesktopIniLines(bool project)
{
    const QString kind = project ? QStringLiteral("Project") : QStringLiteral("Sequence");
    const QString icon = project ? QStringLiteral("ico-prj.ico") : QStringLiteral("ico-seq.ico");
    return {"[.ShellClassInfo]", "IconFile=%CommonProgramFiles%/Zoetrix/" + icon, "InfoTip=Zoetrix " + kind + " Folder",
            "IconIndex=0"};
}

bool InsideLocations(const QString& folder, const QStringList& locations)
{
    // The ".." test must precede cleanPath, which would fold such steps away. It looks at whole
    // path parts, so a name like "a..b" passes.
    if (folder.isEmpty() || QDir::isRelativePath(folder) || folder.split(u'/').contains(QStringLiteral("..")))
        return false;
    const QString target = path_codec::WithSlash(QDir::cleanPath(folder));
    for (const QString& location : locations) {
        if (location.isEmpty() || QDir::isRelativePath(location))
            continue;
        // Both sides end in a slash, so "/work/films2" is not inside "/work/films", while a
        // location counts as inside itself.
        if (target.startsWith(path_codec::WithSlash(QDir::cleanPath(location))))
            return true;
    }
    return false;
}

DesktopIniStep WriteDesktopIni(const QString& folder, bool project)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return DesktopIniStep::NoFolder;
    const QString file = path_codec::WithSlash(folder) + "Desktop.ini";
    // An existing file is left untouched and reported as Kept.
    if (QFileInfo::exists(file))
        return DesktopIniStep::Kept;
    // The folder and file attributes that make the shell use the file have no meaning here.
    return text_file::Save(file, DesktopIniLines(project)) ? DesktopIniStep::Written : DesktopIniStep::Failed;
}

UpdateFacts LocalUpdateFacts()
{
    // The values are filled in by position, so their order must follow the fields of UpdateFacts.
    return {mainmenu::InstallationCode(QSysInfo::machineUniqueId()), QSysInfo::productType(), QSysInfo::kernelType(),
            QSysInfo::currentCpuArchitecture(), project_file::VersionText};
}

QString UpdateQuery(const UpdateFacts& facts)
{
    using talmo_str::StrToHex;
    // The type goes in as it is, the other four facts pass through StrToHex.
    return "?mode=simple&type=" + facts.type + "&c=" + StrToHex(facts.c) + "&f=" + StrToHex(facts.f) +
           "&o=" + StrToHex(facts.o) + "&s=" + StrToHex(facts.s);
}

UpdateReply ParseUpdateReply(const QString& text)
{
    const QStringList lines = text_file::SplitLines(text);
    // Only the first line counts, read as code|version|build; missing fields become empty strings.
    const QStringList fields = lines.value(0).split(u'|');
    UpdateReply reply;
    reply.code = fields.value(0).trimmed();
    reply.version = fields.value(1).trimmed();
    reply.build = fields.value(2).trimmed();
    reply.ours = reply.code == ProductCode && reply.version == project_file::VersionText;
    // Set only for a reply with our code and version. The builds are compared as text for
    // difference, so an older build counts as well as a newer one.
    reply.otherBuild = reply.ours && reply.build != ProgramBuild;
    return reply;
}

}  // namespace gate_listing
