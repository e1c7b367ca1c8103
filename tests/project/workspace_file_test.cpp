/*
 * Checks the workspace file, an ini file that stores window placements and visibility keys,
 * together with the list of named workspaces. Sections() gives the windows in a fixed order and
 * tells which placement keys each one has. Placements are read one section at a time over the
 * current values, so unusable entries change nothing, while the other keys are read together over
 * defaults. FitToScreens then takes a stored placement and the screen areas and returns one that
 * can be shown.
 */
#include "project/workspace_file.h"

#include "tests/support/fixtures.h"
#include "tests/support/test_env.h"

#include <QDir>
#include <gtest/gtest.h>

using workspace_file::WorkspaceKeys;

namespace {

// Builds the ini data in memory, so the value rules can be tested without touching the disk.
ini_file::IniFile Ini(const QStringList& lines) { return ini_file::IniFile::FromLines(lines); }

// Each value set here differs from its default, so a key lost in writing or reading shows up as a
// difference after the round trip.
WorkspaceKeys AllFlipped()
{
    WorkspaceKeys k;
    k.mainMaximized = false;
    k.cameraVisible = false;
    k.mixerMaximized = true;
    k.mixerConsole = false;
    k.mixerVisible = false;
    k.auxMaximized = true;
    k.auxVisible = true;
    k.projectVisible = false;
    k.infoVisible = false;
    k.audioscopeVisible = k.xsheetVisible = k.xseqVisible = true;
    k.panelHeight = 233;
    k.panelVisible = false;
    k.filmstripVisible = true;
    k.zoomVisible = k.onionVisible = k.averagerVisible = k.keyerVisible = k.evfGainVisible = true;
    k.bigTCVisible = true;
    k.visopt = 2;
    k.histogramVisible = k.waveformVisible = k.remoteVisible = k.rotoVisible = k.transportVisible = true;
    return k;
}

}  // namespace

TEST(WorkspaceFile, TwentySectionsInPlacementOrder)
{
    // The order is part of the contract: placements are written in it, and tests here pick
    // sections by index, such as 9 for ZOOM and 10 for ONION.
    QStringList names;
    for (const auto& s : workspace_file::Sections())
        names << s.name;
    EXPECT_EQ(names, (QStringList{"MAIN", "CAMERA", "MIXER", "AUXMON", "PROJECT", "INFO", "AUDIOSCOPE", "XSheet",
                                  "XSeq", "ZOOM", "ONION", "Averager", "KEYER", "EVFGAIN", "BIGTC", "Histogram",
                                  "WaveForm", "REMOTE", "RotoWindow", "TRANSPORT"}));
    // MAIN stores only its position, CAMERA adds a state, and ONION adds the active control as
    // well.
    EXPECT_EQ(workspace_file::Sections()[0].keys, workspace_file::PlacementKeys::Position);
    EXPECT_EQ(workspace_file::Sections()[10].keys, workspace_file::PlacementKeys::StateAndPositionAndActiveControl);
    EXPECT_EQ(workspace_file::Sections()[1].keys, workspace_file::PlacementKeys::StateAndPosition);
}

TEST(WorkspaceFile, PlacementsAndKeysRoundTripThroughTheFile)
{
    const QString file = testkit::ProgramHome() + "Workspace.aws";
    ini_file::IniFile ini;
    int i = 0;
    for (const auto& section : workspace_file::Sections()) {
        // Values derived from the index reveal mixed-up sections. ONION is number 10, so it gets
        // Left 100, Top 30, Width 310, Height 210 and State 10 % 3 = 1, as the byte check below
        // expects.
        workspace_file::Placement p{10 * i, 20 + i, 300 + i, 200 + i, i % 3, "rse_level"};
        workspace_file::WritePlacement(ini, section, p);
        ++i;
    }
    // The keys are written after the placements, so they follow the position lines within each
    // section, as "maximized=0" does after Height in MAIN.
    workspace_file::WriteWorkspaceKeys(ini, AllFlipped());
    ASSERT_TRUE(ini.save(file).ok);

    const QByteArray bytes = testkit::ReadFile(file);
    // The exact bytes are compared: CRLF line ends, no blank line between sections, and no State
    // line in MAIN.
    EXPECT_TRUE(bytes.startsWith("[MAIN]\r\nLeft=0\r\nTop=20\r\nWidth=300\r\nHeight=200\r\nmaximized=0\r\n[CAMERA]\r\n"))
        << bytes.left(120).toStdString();
    EXPECT_TRUE(bytes.contains("[ONION]\r\nLeft=100\r\nTop=30\r\nWidth=310\r\nHeight=210\r\nState=1\r\n"
                               "ActiveControl=rse_level\r\nvisible=1\r\n"));
    EXPECT_TRUE(bytes.contains("panel_height=233\r\n"));

    ini_file::IniFile back;
    ASSERT_TRUE(back.load(file));
    const auto read = workspace_file::ReadWorkspaceKeys(back);
    EXPECT_FALSE(read.stoppedAtPanelHeight);
    WorkspaceKeys expected = AllFlipped();
    expected.cameraMaximized = false;  // written, never read back
    EXPECT_EQ(read.keys, expected);
    i = 0;
    for (const auto& section : workspace_file::Sections()) {
        // These current values show where a result came from: -1 never matches a stored position,
        // and "old" survives only where the section has no ActiveControl key.
        const workspace_file::Placement current{-1, -1, -1, -1, 0, "old"};
        const workspace_file::Placement p = workspace_file::ReadPlacement(back, section, current);
        EXPECT_EQ(p.Left, 10 * i);
        EXPECT_EQ(p.Height, 200 + i);
        // MAIN has no stored state, so it returns the current 0.
        EXPECT_EQ(p.State, section.keys == workspace_file::PlacementKeys::Position ? 0 : i % 3) << section.name;
        EXPECT_EQ(p.ActiveControl,
                  section.keys == workspace_file::PlacementKeys::StateAndPositionAndActiveControl ? "rse_level" : "old");
        ++i;
    }
}

TEST(WorkspaceFile, PlacementKeysMissingOrBrokenKeepTheCurrentValues)
{
    // Only Top is usable. Left is not a number, Width and Height are missing, and State 7 is
    // refused, so those four keep their current 5, 7, 8 and 2.
    const auto ini = Ini({"[ZOOM]", "Left=x", "Top=40", "State=7"});
    const workspace_file::Placement current{5, 6, 7, 8, 2, {}};
    const auto p = workspace_file::ReadPlacement(ini, workspace_file::Sections()[9], current);
    EXPECT_EQ(p, (workspace_file::Placement{5, 40, 7, 8, 2, {}}));
}

TEST(WorkspaceFile, EmptyFileShowsTheMainWindowsAndClosesTheOthers)
{
    const auto read = workspace_file::ReadWorkspaceKeys(Ini({}));
    EXPECT_FALSE(read.stoppedAtPanelHeight);
    // A default-constructed WorkspaceKeys must equal the result for an empty file, so a default
    // changed in one place has to be changed in the other.
    EXPECT_EQ(read.keys, WorkspaceKeys{});
    const WorkspaceKeys& k = read.keys;
    EXPECT_TRUE(k.mainMaximized && k.cameraVisible && k.mixerVisible && k.mixerConsole && k.projectVisible &&
                k.infoVisible && k.panelVisible);
    EXPECT_FALSE(k.auxVisible || k.audioscopeVisible || k.xsheetVisible || k.xseqVisible || k.zoomVisible ||
                 k.onionVisible || k.averagerVisible || k.keyerVisible || k.evfGainVisible || k.bigTCVisible ||
                 k.histogramVisible || k.waveformVisible || k.remoteVisible || k.rotoVisible || k.transportVisible ||
                 k.mixerMaximized || k.auxMaximized || k.filmstripVisible);
    EXPECT_EQ(k.panelHeight, 120);
    EXPECT_EQ(k.visopt, 0);
}

TEST(WorkspaceFile, ValueRulesOfTheKeys)
{
    struct Case {
        QStringList lines;
        // A pointer to member lets each case name the one field it checks, read below with the .*
        // operator.
        bool WorkspaceKeys::*field;
        bool expected;
    };
    // The rules differ by key, so they cannot be merged into one boolean reader. With the value 2
    // CAMERA shows but AUXMON stays closed, and a maximized value above 1 counts for MIXER and
    // AUXMON but not for MAIN. REMOTE opens with small=1 even when visible is 0, while with
    // small=0 a visible value of 2 leaves it closed.
    const Case cases[] = {
        {{"[MAIN]", "maximized=1"}, &WorkspaceKeys::mainMaximized, true},
        {{"[MAIN]", "maximized=2"}, &WorkspaceKeys::mainMaximized, false},  // only 1 maximises
        {{"[MAIN]", "maximized=big"}, &WorkspaceKeys::mainMaximized, true},  // not a number: the default
        {{"[CAMERA]", "visible=2"}, &WorkspaceKeys::cameraVisible, true},    // anything but 0 shows
        {{"[CAMERA]", "visible=0"}, &WorkspaceKeys::cameraVisible, false},
        {{"[mixer]", "CONSOLE=0"}, &WorkspaceKeys::mixerConsole, false},     // found without letter case
        {{"[MIXER]", "maximized=3"}, &WorkspaceKeys::mixerMaximized, true},
        {{"[AUXMON]", "visible=2"}, &WorkspaceKeys::auxVisible, false},      // only 1 shows
        {{"[AUXMON]", "maximized=4"}, &WorkspaceKeys::auxMaximized, true},
        {{"[ZOOM]", "visible=2"}, &WorkspaceKeys::zoomVisible, false},
        {{"[XSheet]", "visible=1"}, &WorkspaceKeys::xsheetVisible, true},
        {{"[XSeq]", "visible=1"}, &WorkspaceKeys::xseqVisible, true},
        {{"[XSeq]", "panel_visible=5"}, &WorkspaceKeys::panelVisible, true},  // only 0 hides
        {{"[XSeq]", "panelfs_visible=2"}, &WorkspaceKeys::filmstripVisible, false},
        {{"[REMOTE]", "small=1", "visible=0"}, &WorkspaceKeys::remoteVisible, true},
        {{"[REMOTE]", "small=2", "visible=1"}, &WorkspaceKeys::remoteVisible, true},
        {{"[REMOTE]", "small=0", "visible=2"}, &WorkspaceKeys::remoteVisible, false},
        {{"[TRANSPORT]", "visible=1"}, &WorkspaceKeys::transportVisible, true},
    };
    for (const Case& c : cases) {
        const auto read = workspace_file::ReadWorkspaceKeys(Ini(c.lines));
        EXPECT_EQ(read.keys.*c.field, c.expected) << c.lines.join(' ').toStdString();
    }
    // Text that is not a number falls back to 0 here.
    EXPECT_EQ(workspace_file::ReadWorkspaceKeys(Ini({"[BIGTC]", "visopt=x"})).keys.visopt, 0);
    // A space before the number is accepted, so " 90" reads as 90.
    EXPECT_EQ(workspace_file::ReadWorkspaceKeys(Ini({"[XSeq]", "panel_height= 90"})).keys.panelHeight, 90);
}

TEST(WorkspaceFile, PanelHeightThatIsNotWholeEndsTheLoadThere)
{
    for (const char* value : {"panel_height=", "panel_height=12.5", "panel_height=tall"}) {
        // The sequence that counts is the reader's, not the file's: ZOOM stands last in these
        // lines and is still applied, while BIGTC stands before it and is not. The panel_visible=0
        // line is skipped as well, so the panel keeps its default and stays visible.
        const auto read = workspace_file::ReadWorkspaceKeys(
            Ini({"[XSeq]", "visible=1", value, "panel_visible=0", "[BIGTC]", "visible=1", "[ZOOM]", "visible=1"}));
        EXPECT_TRUE(read.stoppedAtPanelHeight) << value;
        EXPECT_TRUE(read.keys.xseqVisible);   // read before it
        EXPECT_TRUE(read.keys.zoomVisible);
        EXPECT_TRUE(read.keys.panelVisible);  // after it: not applied
        EXPECT_FALSE(read.keys.bigTCVisible);
    }
}

TEST(WorkspaceFile, ListsNamedWorkspacesOncePerMainLine)
{
    const QString folder = testkit::ProgramHome() + "workspaces/";
    testkit::WriteFile(folder + "Wide.aws", "[MAIN]\r\nLeft=0\r\n");
    // Each line containing the section name in any letter case counts, even inside a value. This
    // file has two such lines, so it is listed twice.
    testkit::WriteFile(folder + "Twice.aws", "[main]\r\nnote=[Main] again\r\n");
    // The file extension is matched without regard to letter case too.
    testkit::WriteFile(folder + "Upper.AWS", "[MAIN]\n");
    testkit::WriteFile(folder + "NoMain.aws", "[MIXER]\r\nvisible=1\r\n");
    // The default workspace is left out despite its MAIN section, as are the text file with the
    // wrong extension and the folder whose name ends in .aws.
    testkit::WriteFile(folder + "Default_Workspace.aws", "[MAIN]\r\n");
    testkit::WriteFile(folder + "notes.txt", "[MAIN]\r\n");
    QDir().mkpath(folder + "Folder.aws");
    EXPECT_EQ(workspace_file::ListWorkspaces(folder),
              (QStringList{folder + "Twice.aws", folder + "Twice.aws", folder + "Upper.AWS", folder + "Wide.aws"}));
    EXPECT_TRUE(workspace_file::ListWorkspaces(folder + "none/").isEmpty());
}

TEST(WorkspaceFile, WorkspaceListAndMenuCaptions)
{
    QStringList list = {"/w/Wide.aws"};
    // The return value tells whether the path was added. Whole paths are compared, so
    // /other/Wide.aws below is new although its caption is the same.
    EXPECT_FALSE(workspace_file::AddWorkspaceFile(list, "/w/Wide.aws"));
    EXPECT_TRUE(workspace_file::AddWorkspaceFile(list, "/w/Set.up.aws"));
    EXPECT_TRUE(workspace_file::AddWorkspaceFile(list, "/other/Wide.aws"));
    EXPECT_EQ(list, (QStringList{"/w/Wide.aws", "/w/Set.up.aws", "/other/Wide.aws"}));

    // Only the last extension is cut, so a dot within the name survives.
    EXPECT_EQ(workspace_file::WorkspaceCaption("/w/Set.up.aws"), "Set.up");
    EXPECT_EQ(workspace_file::FindWorkspace(list, "&Wide"), "/w/Wide.aws");  // the first of that caption
    // The ampersand is ignored wherever it stands in the caption.
    EXPECT_EQ(workspace_file::FindWorkspace(list, "Set.&up"), "/w/Set.up.aws");
    // No match gives an empty string, which a caller has to check before opening a file.
    EXPECT_EQ(workspace_file::FindWorkspace(list, "Narrow"), "");
}

// A window never opens beyond the screen: moved in, and shrunk where it is larger than the screen.
TEST(WorkspaceFile, PlacementsFitInsideTheAvailableArea)
{
    using workspace_file::Placement;
    const QRect screen(0, 0, 1280, 720);
    struct Case {
        Placement stored, expected;
    };
    // Size is limited first, then the position moves. For the window at 900, 500 the size 600 by
    // 400 fits, so the left becomes 1280 - 600 = 680 and the top 720 - 400 = 320. A height of 900
    // is cut to 720, which leaves 0 as the only possible top.
    const Case cases[] = {
        {{10, 20, 600, 400, 0, {}}, {10, 20, 600, 400, 0, {}}},       // inside: kept
        {{0, 0, 1560, 354, 0, {}}, {0, 0, 1280, 354, 0, {}}},          // too wide
        {{900, 500, 600, 400, 2, {}}, {680, 320, 600, 400, 2, {}}},    // past the right and bottom
        {{-300, -50, 400, 900, 0, {}}, {0, 0, 400, 720, 0, {}}},       // before the left, too high
        {{1500, 10, 1563, 300, 0, {}}, {0, 10, 1280, 300, 0, {}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(workspace_file::FitToScreens(c.stored, {screen}), c.expected) << c.stored.Left << "," << c.stored.Width;
    // A second screen to the right of the first.
    EXPECT_EQ(workspace_file::FitToScreens({1300, 0, 2000, 300, 0, {}}, {QRect(1280, 0, 1920, 1080)}),
              (Placement{1280, 0, 1920, 300, 0, {}}));
    // Without any screen there is nothing to fit to, so the placement returns unchanged, even at
    // this size.
    EXPECT_EQ(workspace_file::FitToScreens({5, 5, 9000, 9000, 0, {}}, {}), (Placement{5, 5, 9000, 9000, 0, {}}));
}

// Stored placements from a workspace file are held to the screens, so no number in the file can ask for
// a window larger than a screen or place it where no screen shows it.
TEST(WorkspaceFile, PlacementsAreHeldToTheScreens)
{
    const QList<QRect> screens = {QRect(0, 0, 1280, 1024), QRect(1280, 0, 1920, 1080)};
    // State and ActiveControl get fixed values so that the loop can prove that fitting changes the
    // rectangle only.
    const auto at = [](qint32 left, qint32 top, qint32 width, qint32 height) {
        workspace_file::Placement p;
        p.Left = left, p.Top = top, p.Width = width, p.Height = height, p.State = 2, p.ActiveControl = "tb";
        return p;
    };
    // A window across both screens goes to the one showing more of it: from 1000 to 2000 it covers
    // 280 pixels of the first and 720 of the second, so it moves to 1280. The far-right case has a
    // right edge of 2147483700, past the 32-bit limit, so edges need wider arithmetic. It touches
    // no screen and lands on the first, at 1280 - 700 = 580. Sizes of zero or less become 1.
    const struct {
        const char* what;
        workspace_file::Placement stored, fitted;
    } cases[] = {
        {"inside the first screen", at(100, 50, 640, 480), at(100, 50, 640, 480)},
        {"inside the second screen", at(1500, 100, 800, 600), at(1500, 100, 800, 600)},
        {"the largest numbers", at(0, 0, 2147483647, 2147483647), at(1280, 0, 1920, 1080)},
        {"the smallest numbers", at(-2147483647 - 1, -2147483647 - 1, -5, 0), at(0, 0, 1, 1)},
        {"far right, on no screen", at(2147483000, 10, 700, 500), at(580, 10, 700, 500)},
        {"across both, mostly the second", at(1000, 0, 1000, 300), at(1280, 0, 1000, 300)},
        {"off every screen", at(-5000, 5000, 300, 200), at(0, 824, 300, 200)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const workspace_file::Placement fitted = workspace_file::FitToScreens(c.stored, screens);
        EXPECT_EQ(fitted.Left, c.fitted.Left);
        EXPECT_EQ(fitted.Top, c.fitted.Top);
        EXPECT_EQ(fitted.Width, c.fitted.Width);
        EXPECT_EQ(fitted.Height, c.fitted.Height);
        EXPECT_EQ(fitted.State, 2);
        EXPECT_EQ(fitted.ActiveControl, "tb");
    }
    EXPECT_EQ(workspace_file::FitToScreens(at(5, 5, 99999, 9), {}), at(5, 5, 99999, 9));
}
