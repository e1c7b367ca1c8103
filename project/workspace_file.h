#pragma once

#include "core/ini_file.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>

// Workspace files (.aws): one section per window with the window's placement and the program's own keys.
namespace workspace_file {

// What a window's placement stores besides its position.
enum class PlacementKeys { Position, StateAndPosition, StateAndPositionAndActiveControl };

struct WorkspaceSection {
    const char* name;
    PlacementKeys keys;
};
// The twenty sections, in the order the placements are saved and restored.
const std::array<WorkspaceSection, 20>& Sections();

// Where a window stands: its normal (not maximised) frame, its state and, for some, the control that
// had the focus (by objectName).
struct Placement {
    qint32 Left = 0;
    qint32 Top = 0;
    qint32 Width = 0;
    qint32 Height = 0;
    qint32 State = 0;  // 0 normal, 1 minimised, 2 maximised
    QString ActiveControl;

    bool operator==(const Placement&) const = default;
};
// The placement held to the screens' available areas: on the area it overlaps most (the first when it
// overlaps none), no larger than that area and moved until it lies wholly on it. Without screens it is
// returned as it is.
Placement FitToScreens(const Placement& placement, const QList<QRect>& screens);
// Writes the keys the placement stores.
void WritePlacement(ini_file::IniFile& ini, const WorkspaceSection& section, const Placement& placement);
// The stored keys over the current placement: a key that is missing or not a number keeps its value.
Placement ReadPlacement(const ini_file::IniFile& ini, const WorkspaceSection& section, const Placement& current);

// The program's own keys: each window's visibility and layout options. Written as 0 and 1 (panelHeight
// and visopt as numbers); read back with the defaults below, which an empty file gives.
struct WorkspaceKeys {
    bool mainMaximized = true;     // MAIN maximized; read: only 1 maximises
    bool cameraMaximized = false;  // CAMERA maximized; written, not read back
    bool cameraVisible = true;     // CAMERA visible; read: anything but 0 shows
    bool mixerMaximized = false;   // MIXER maximized; read: anything but 0
    bool mixerConsole = true;      // MIXER console; read: anything but 0
    bool mixerVisible = true;      // MIXER visible; read: anything but 0
    bool auxMaximized = false;     // AUXMON maximized; read: anything but 0
    bool auxVisible = false;       // AUXMON visible; read: only 1 shows (so for all the 0-default windows)
    bool projectVisible = true;    // PROJECT visible; read: anything but 0
    bool infoVisible = true;       // INFO visible; read: anything but 0
    bool audioscopeVisible = false;
    bool xsheetVisible = false;
    bool xseqVisible = false;
    qint32 panelHeight = 120;      // XSeq panel_height
    bool panelVisible = true;      // XSeq panel_visible; read: only 0 hides
    bool filmstripVisible = false; // XSeq panelfs_visible
    bool zoomVisible = false;
    bool onionVisible = false;
    bool averagerVisible = false;
    bool keyerVisible = false;
    bool evfGainVisible = false;
    bool bigTCVisible = false;
    qint32 visopt = 0;             // BIGTC visopt, BigTCVisOption
    bool histogramVisible = false;
    bool waveformVisible = false;
    bool remoteVisible = false;    // REMOTE visible; read: "small" 1 shows it whatever visible says
    bool rotoVisible = false;
    bool transportVisible = false;

    bool operator==(const WorkspaceKeys&) const = default;
};
void WriteWorkspaceKeys(ini_file::IniFile& ini, const WorkspaceKeys& keys);

struct WorkspaceRead {
    WorkspaceKeys keys;
    // XSeq panel_height is not a whole number: applying ends after the X-Sequencer's visibility.
    bool stoppedAtPanelHeight = false;
};
WorkspaceRead ReadWorkspaceKeys(const ini_file::IniFile& ini);

// The named workspaces of a folder, in name order: every .aws file (any letter case) other than
// "default_workspace.aws", once for each of its lines that holds "[MAIN]" in upper case.
QStringList ListWorkspaces(const QString& folder);
// Appends the path unless the list holds it; true when it did.
bool AddWorkspaceFile(QStringList& workspaces, const QString& path);
// The menu caption of a workspace file: its name without folder and extension.
QString WorkspaceCaption(const QString& path);
// The first listed file whose caption is the clicked caption without "&"; empty when none.
QString FindWorkspace(const QStringList& workspaces, const QString& caption);

}  // namespace workspace_file
