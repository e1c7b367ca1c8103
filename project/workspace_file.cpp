/*
 * Stores window layouts in INI-style workspace files, and finds those files for a menu. Each
 * window section can hold two groups of keys: a placement, handled by WritePlacement and
 * ReadPlacement with the rules from Sections, and the program's own options, handled by
 * WriteWorkspaceKeys and ReadWorkspaceKeys. FitToScreens is a separate step that pulls a placement
 * onto a screen that is present now. The remaining functions list workspace files and translate
 * between a path and its menu caption.
 */
#include "project/workspace_file.h"

#include "core/path_codec.h"
#include "core/text_file.h"
#include "project/program_settings.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace workspace_file {

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. MAIN alone stores no state, and ONION alone also stores its active control.
const std::array<WorkspaceSection, 20>& Sections()
{
    static const std::array<WorkspaceSection, 20> sections = {{
        {"MAIN", PlacementKeys::Position},
        {"CAMERA", PlacementKeys::StateAndPosition},
        {"MIXER", PlacementKeys::StateAndPosition},
        {"AUXMON", PlacementKeys::StateAndPosition},
        {"PROJECT", PlacementKeys::StateAndPosition},
        {"INFO", PlacementKeys::StateAndPosition},
        {"AUDIOSCOPE", PlacementKeys::StateAndPosition},
        {"XSheet", PlacementKeys::StateAndPosition},
        {"XSeq", PlacementKeys::StateAndPosition},
        {"ZOOM", PlacementKeys::StateAndPosition},
        {"ONION", PlacementKeys::StateAndPositionAndActiveControl},
        {"Averager", PlacementKeys::StateAndPosition},
        {"KEYER", PlacementKeys::StateAndPosition},
        {"EVFGAIN", PlacementKeys::StateAndPosition},
        {"BIGTC", PlacementKeys::StateAndPosition},
        {"Histogram", PlacementKeys::StateAndPosition},
        {"WaveForm", PlacementKeys::StateAndPosition},
        {"REMOTE", PlacementKeys::StateAndPosition},
        {"RotoWindow", PlacementKeys::StateAndPosition},
        {"TRANSPORT", PlacementKeys::StateAndPosition},
    }};
    return sections;
}

// The key names here differ from those of WriteWorkspaceKeys, so both can write to the same
// section without overwriting each other. ReadPlacement tests the same key sets and must change
// together with this.
void WritePlacement(ini_file::IniFile& ini, const WorkspaceSection& section, const Placement& placement)
{
    const QString name = QLatin1String(section.name);
    ini.writeInteger(name, "Left", placement.Left);
    ini.writeInteger(name, "Top", placement.Top);
    ini.writeInteger(name, "Width", placement.Width);
    ini.writeInteger(name, "Height", placement.Height);
    if (section.keys != PlacementKeys::Position)
        ini.writeInteger(name, "State", placement.State);
    if (section.keys == PlacementKeys::StateAndPositionAndActiveControl)
        ini.writeString(name, "ActiveControl", placement.ActiveControl);
}

Placement FitToScreens(const Placement& placement, const QList<QRect>& screens)
{
    if (screens.isEmpty())
        return placement;
    // 64-bit throughout: stored numbers can be anything a 32-bit field holds.
    const qint64 left = placement.Left, top = placement.Top;
    // A width or height below 1 counts as 1, so a placement without size can still overlap a
    // screen.
    const qint64 right = left + std::max<qint64>(placement.Width, 1), bottom = top + std::max<qint64>(placement.Height, 1);
    // Gives the shared area in pixels, or 0 when the two are apart or only touch. For a window at
    // left 1900 with width 200, a screen from 0 to 1920 shares 20 columns and its neighbour from
    // 1920 shares 180, so at equal heights the neighbour wins.
    const auto overlap = [&](const QRect& area) {
        const qint64 w = std::min<qint64>(right, qint64(area.left()) + area.width()) - std::max<qint64>(left, area.left());
        const qint64 h = std::min<qint64>(bottom, qint64(area.top()) + area.height()) - std::max<qint64>(top, area.top());
        return w > 0 && h > 0 ? w * h : 0;
    };
    const QRect* best = &screens.first();
    // Only a strictly larger overlap replaces the choice, so the earlier screen wins a tie and the
    // first one stays when nothing overlaps.
    for (const QRect& area : screens)
        if (overlap(area) > overlap(*best))
            best = &area;
    Placement p = placement;
    // The size must be cut before the position is set, because the position limits below subtract
    // the new width and height. With the old size the upper limit could fall below the lower one,
    // which std::clamp does not allow.
    p.Width = qint32(std::clamp<qint64>(placement.Width, 1, std::max(best->width(), 1)));
    p.Height = qint32(std::clamp<qint64>(placement.Height, 1, std::max(best->height(), 1)));
    // With a screen from 0 to 1920 and a width of 400, the largest left is 1520, so a stored 1800
    // moves to 1520 and a stored -50 moves to 0.
    p.Left = qint32(std::clamp<qint64>(left, best->left(), qint64(best->left()) + best->width() - p.Width));
    p.Top = qint32(std::clamp<qint64>(top, best->top(), qint64(best->top()) + best->height() - p.Height));
    return p;
}

Placement ReadPlacement(const ini_file::IniFile& ini, const WorkspaceSection& section, const Placement& current)
{
    const QString name = QLatin1String(section.name);
    // Starting from the current placement gives each key its fallback, and leaves State and
    // ActiveControl as they are for sections that do not store them.
    Placement p = current;
    p.Left = qint32(ini.readInteger(name, "Left", p.Left));
    p.Top = qint32(ini.readInteger(name, "Top", p.Top));
    p.Width = qint32(ini.readInteger(name, "Width", p.Width));
    p.Height = qint32(ini.readInteger(name, "Height", p.Height));
    if (section.keys != PlacementKeys::Position) {
        const qint64 state = ini.readInteger(name, "State", p.State);
        // A state outside 0 to 2 is ignored and the current one stays.
        if (state >= 0 && state <= 2)
            p.State = qint32(state);
    }
    if (section.keys == PlacementKeys::StateAndPositionAndActiveControl)
        p.ActiveControl = ini.readString(name, "ActiveControl", p.ActiveControl);
    return p;
}

void WriteWorkspaceKeys(ini_file::IniFile& ini, const WorkspaceKeys& k)
{
    const auto bit = [&ini](const char* section, const char* key, bool on) {
        ini.writeInteger(QLatin1String(section), QLatin1String(key), on ? 1 : 0);
    };
    bit("MAIN", "maximized", k.mainMaximized);
    bit("CAMERA", "maximized", k.cameraMaximized);
    bit("CAMERA", "visible", k.cameraVisible);
    bit("MIXER", "maximized", k.mixerMaximized);
    bit("MIXER", "console", k.mixerConsole);
    bit("MIXER", "visible", k.mixerVisible);
    bit("AUXMON", "maximized", k.auxMaximized);
    bit("AUXMON", "visible", k.auxVisible);
    bit("PROJECT", "visible", k.projectVisible);
    bit("INFO", "visible", k.infoVisible);
    bit("AUDIOSCOPE", "visible", k.audioscopeVisible);
    bit("XSheet", "visible", k.xsheetVisible);
    bit("XSeq", "visible", k.xseqVisible);
    ini.writeInteger("XSeq", "panel_height", k.panelHeight);
    bit("XSeq", "panel_visible", k.panelVisible);
    bit("XSeq", "panelfs_visible", k.filmstripVisible);
    bit("ZOOM", "visible", k.zoomVisible);
    bit("ONION", "visible", k.onionVisible);
    bit("Averager", "visible", k.averagerVisible);
    bit("KEYER", "visible", k.keyerVisible);
    bit("EVFGAIN", "visible", k.evfGainVisible);
    bit("BIGTC", "visible", k.bigTCVisible);
    ini.writeInteger("BIGTC", "visopt", k.visopt);
    bit("Histogram", "visible", k.histogramVisible);
    bit("WaveForm", "visible", k.waveformVisible);
    bit("REMOTE", "visible", k.remoteVisible);
    bit("RotoWindow", "visible", k.rotoVisible);
    bit("TRANSPORT", "visible", k.transportVisible);
}

// The order of reading matters: an unreadable panel_height returns early, so keys read before it
// hold the file's values and those after it keep the defaults of WorkspaceKeys. Moving a line
// across that point changes what a damaged file restores.
WorkspaceRead ReadWorkspaceKeys(const ini_file::IniFile& ini)
{
    const auto value = [&ini](const char* section, const char* key, qint64 fallback) {
        return ini.readInteger(QLatin1String(section), QLatin1String(key), fallback);
    };
    // Windows shown by default stay unless the value is 0; the others show only for 1.
    const auto notZero = [&value](const char* section, const char* key, qint64 fallback) {
        return value(section, key, fallback) != 0;
    };
    // A missing key counts as 0 and so as off. A stored 2 is off here but on for notZero.
    const auto one = [&value](const char* section, const char* key) { return value(section, key, 0) == 1; };

    WorkspaceRead read;
    WorkspaceKeys& k = read.keys;
    // This one mixes the two rules: a missing key means maximised, yet a stored value other than 1
    // does not.
    k.mainMaximized = value("MAIN", "maximized", 1) == 1;
    k.cameraVisible = notZero("CAMERA", "visible", 1);
    k.mixerConsole = notZero("MIXER", "console", 1);
    k.mixerVisible = notZero("MIXER", "visible", 1);
    k.mixerMaximized = notZero("MIXER", "maximized", 0);
    k.auxVisible = one("AUXMON", "visible");
    k.auxMaximized = notZero("AUXMON", "maximized", 0);
    k.projectVisible = notZero("PROJECT", "visible", 1);
    k.infoVisible = notZero("INFO", "visible", 1);
    k.audioscopeVisible = one("AUDIOSCOPE", "visible");
    k.zoomVisible = one("ZOOM", "visible");
    k.onionVisible = one("ONION", "visible");
    k.keyerVisible = one("KEYER", "visible");
    k.evfGainVisible = one("EVFGAIN", "visible");
    k.xsheetVisible = one("XSheet", "visible");
    k.averagerVisible = one("Averager", "visible");
    k.xseqVisible = one("XSeq", "visible");
    // Read as text, so that a missing key, which gives 120, can be told apart from a value that is
    // no whole number, which stops the reading.
    const std::optional<qint32> height =
        program_settings::WholeNumber(ini.readString("XSeq", "panel_height", QStringLiteral("120")));
    if (!height) {
        read.stoppedAtPanelHeight = true;
        return read;
    }
    k.panelHeight = *height;
    k.panelVisible = notZero("XSeq", "panel_visible", 1);
    k.filmstripVisible = one("XSeq", "panelfs_visible");
    k.bigTCVisible = one("BIGTC", "visible");
    k.transportVisible = one("TRANSPORT", "visible");
    k.visopt = qint32(value("BIGTC", "visopt", 0));
    k.histogramVisible = one("Histogram", "visible");
    k.waveformVisible = one("WaveForm", "visible");
    const qint64 small = value("REMOTE", "small", 0);
    // When small is 1 it stands in for visible, so "small=1" with "visible=0" gives true; any
    // other small leaves the decision to visible.
    k.remoteVisible = (small == 1 ? small : value("REMOTE", "visible", 0)) == 1;
    k.rotoVisible = one("RotoWindow", "visible");
    return read;
}

QStringList ListWorkspaces(const QString& folder)
{
    QDir dir(folder);
    // QDir matches name filters without regard to letter case unless told otherwise, so "A.AWS" is
    // found too.
    dir.setNameFilters({QStringLiteral("*.aws")});
    dir.setFilter(QDir::Files | QDir::NoDotAndDotDot);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    QStringList listed;
    for (const QFileInfo& info : dir.entryInfoList()) {
        if (info.fileName().compare(u"default_workspace.aws", Qt::CaseInsensitive) == 0)
            continue;
        const text_file::ReadResult read = text_file::Read(info.filePath());
        // A file that cannot be read is left out without an error.
        if (!read.ok)
            continue;
        for (const QString& line : read.lines)
            if (line.toUpper().contains(u"[MAIN]"))
                listed.append(path_codec::Join(folder, info.fileName()));
    }
    return listed;
}

bool AddWorkspaceFile(QStringList& workspaces, const QString& path)
{
    // Paths are compared as exact text, so another spelling of the same file counts as a new
    // entry.
    if (workspaces.contains(path))
        return false;
    workspaces.append(path);
    return true;
}

QString WorkspaceCaption(const QString& path)
{
    const QString name = path_codec::FileName(path);
    // Only the last dot cuts: "My.setup.aws" becomes "My.setup", and a name without a dot stays
    // whole.
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

QString FindWorkspace(const QStringList& workspaces, const QString& caption)
{
    QString wanted = caption;
    // Menus use "&" to mark the shortcut letter, so "&Wide" has to become "Wide" before it can
    // match Wide.aws. Letter case must agree, and the earliest of several files with the same
    // caption is taken.
    wanted.remove(u'&');
    const auto found = std::find_if(workspaces.begin(), workspaces.end(),
                                    [&wanted](const QString& path) { return WorkspaceCaption(path) == wanted; });
    return found == workspaces.end() ? QString() : *found;
}

}  // namespace workspace_file
