/*
 * Pins down the text form of the program's settings and the rules for reading it back.
 * FormatProgramIni turns a ProgramSettings into lines in a fixed order; ParseProgramIni fills one
 * from such lines and returns an outcome with an error text, flags and the cue sounds to assign.
 * The reading goes by position and works on the settings passed in, so values set before a bad
 * number remain and later ones are left alone. The other tests cover the rules for the projects
 * root, the list of recent projects and the serial port settings, which have a store of their own.
 */
#include "project/program_settings.h"

#include "core/text_file.h"
#include "tests/support/fixtures.h"
#include "tests/support/test_env.h"

#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <functional>
#include <gtest/gtest.h>

using program_settings::ProgramSettings;

namespace {

// Builds settings that mostly differ from the defaults, so a field lost in writing or reading
// shows up as a difference. Several tests replace lines by their exact text, such as jpegq=75 or
// factor=7, and therefore depend on these values.
ProgramSettings Changed()
{
    ProgramSettings s;
    s.ProjectsRoot = "Anna Projects/";
    // The reader fills this list with the root alone, so it must repeat ProjectsRoot for the round
    // trip to compare equal.
    s.m_projects = {s.ProjectsRoot};
    s.m_last = {"/home/anna/Projects/Walk/Walk.zpr"};
    s.m_lastTen = {"/home/anna/Projects/Run/Run.zpr", "/home/anna/Projects/Walk/Walk.zpr"};
    s.m_workspace = {"/opt/z/workspaces/Wide.aws"};
    s.ShowTitleBar = s.cb_kvoTitle = false;
    s.cb_fmanag = false;
    s.cb_progBut = s.cb_VCRCam = s.cb_blank = s.cb_pDir = true;
    s.rs_prevJPEGQ = 75;
    s.LowRamWarning = 125;
    s.LowDiskWarning = 512;
    s.cb_forceexit = true;
    s.cb_checkUpdate = false;
    s.cb_pc = s.cb_tl = s.cb_rcSound = true;
    s.cb_file = false;
    s.e_grab = "/snd/grab.wav";
    s.e_grabbed = "/snd/done.wav";
    s.e_aver = "/snd/aver.wav";
    s.e_remote = "/snd/remote.wav";
    s.cb_live = true;  // a stored live line always reads back as checked
    // These two belong together: the one autohalf line sets both when it is read.
    s.cb_ahm = s.AutoHalfmix1 = false;
    s.Zoom1 = s.AudioScope1 = true;
    s.rse_zoomf = 7;
    s.cb_rc1 = 18;
    s.cb_rc2 = 5;
    s.cb_rc3 = 0;
    s.cb_rc4 = 9;
    s.cb_rc = s.cb_RS = true;
    s.CurrentUser = "Anna";
    return s;
}

}  // namespace

TEST(ProgramSettingsFile, WritesTheSectionsInTheirFixedOrder)
{
    ProgramSettings s;
    s.ProjectsRoot = "/p/";
    s.m_last = {"/p/A/A.zpr"};
    s.m_lastTen = {"/p/B/B.zpr", "/p/A/A.zpr"};
    s.rse_zoomf = 3.9;  // written truncated
    // The workspace list is empty here, so [WORKSPACE] is followed directly by the next section.
    // The line under [PROJECTS] comes from ProjectsRoot.
    const QStringList expected = {
        "[PROJECTS]", "/p/", "[LAST]", "/p/A/A.zpr", "[LAST10]", "/p/B/B.zpr", "/p/A/A.zpr", "[WORKSPACE]",
        "[TITLE BAR]", "visible=1", "[DIALOG]", "visible=1", "[STATE]", "visible=0", "[VCRTRANSPORT]", "visible=0",
        "[SOUND]", "pc=0", "wave=1", "lapse=0", "remote=0", "a_grab=", "a_grabbed=", "a_aver=", "a_rem=",
        "[MIX]", "live=1", "autohalf=1", "[ZOOM]", "visible=0", "factor=3", "[AUDIOSCOPE]", "visible=0",
        "[REMOTE]", "01=0", "02=1", "03=2", "04=3", "userc=0", "usemidi=0", "[BLANK]", "visible=0",
        "[PLAYDIRECTION]", "visible=0", "[JPEGQPREV]", "jpegq=90", "[LOWWARNS]", "lowram=40", "lowdisk=40",
        "[USERS]", "current=Default", "[EXIT]", "force=0", "[UPDATE]", "check=1"};
    EXPECT_EQ(program_settings::FormatProgramIni(s), expected);
}

TEST(ProgramSettingsFile, ReadsBackWhatItWrote)
{
    const ProgramSettings written = Changed();
    ProgramSettings read;
    const auto outcome = program_settings::ParseProgramIni(program_settings::FormatProgramIni(written), read);
    EXPECT_TRUE(outcome.error.isEmpty());
    // [USERS] stands near the end of the file, so this flag also shows that the reading got that
    // far.
    EXPECT_TRUE(outcome.usersRead);
    // The workspace list is rebuilt from the workspace folder, never read back.
    EXPECT_TRUE(read.m_workspace.isEmpty());
    ProgramSettings expected = written;
    expected.m_workspace.clear();
    EXPECT_EQ(read, expected);
    EXPECT_TRUE(outcome.showZoom);
    EXPECT_TRUE(outcome.showAudioScope);

    // And through the disk, atomically saved.
    const QString file = testkit::ProgramHome() + "Zoetrix.ini";
    ASSERT_TRUE(text_file::Save(file, program_settings::FormatProgramIni(written)).ok);
    // The saved file ends its lines with CRLF, while FormatProgramIni returns them without line
    // ends.
    EXPECT_TRUE(testkit::ReadFile(file).contains("[PROJECTS]\r\nAnna Projects/\r\n"));
    ProgramSettings again;
    program_settings::ParseProgramIni(text_file::Read(file).lines, again);
    EXPECT_EQ(again, expected);
}

// Each case parses a short list of lines into settings with known starting values, then checks the
// fields that its rule touches.
TEST(ProgramSettingsFile, PositionalReadingRules)
{
    struct Case {
        const char* what;
        QStringList lines;
        std::function<void(const ProgramSettings&)> check;
    };
    // The leading sections are read by position, so most cases put this minimal start before the
    // section they are about.
    const QStringList head = {"[PROJECTS]", "/p/", "[LAST]", "/p/A.zpr", "[LAST10]", "[WORKSPACE]"};
    const Case cases[] = {
        {"a switch is on when its line holds a 1 anywhere",
         head + QStringList{"[TITLE BAR]", "visible=10", "[DIALOG]", "visible=x", "[STATE]", "visible=01"},
         [](const ProgramSettings& s) {
             // The three lines are visible=10, visible=x and visible=01. The first and last
             // contain a 1 and switch on, the middle one has none and switches off.
             EXPECT_TRUE(s.cb_kvoTitle);
             EXPECT_TRUE(s.ShowTitleBar);
             EXPECT_FALSE(s.cb_fmanag);
             EXPECT_TRUE(s.cb_progBut);
         }},
        {"the update check is off when its line holds a 0", head + QStringList{"[UPDATE]", "check=10"},
         [](const ProgramSettings& s) { EXPECT_FALSE(s.cb_checkUpdate); }},
        {"the update check is on for any other value", head + QStringList{"[UPDATE]", "check=2"},
         [](const ProgramSettings& s) { EXPECT_TRUE(s.cb_checkUpdate); }},
        {"without [DIALOG] the next visible line after the workspaces, the title bar's, is read",
         head + QStringList{"[TITLE BAR]", "visible=1", "[STATE]", "visible=0"},
         [](const ProgramSettings& s) {
             EXPECT_TRUE(s.cb_kvoTitle);
             // The loop presets this field to false, so true can only come from the title bar's
             // line, visible=1.
             EXPECT_TRUE(s.cb_fmanag);
             EXPECT_FALSE(s.cb_progBut);
         }},
        {"without [BLANK] the playback direction's line is read for it too",
         head + QStringList{"[REMOTE]", "userc=0", "[PLAYDIRECTION]", "visible=1"},
         [](const ProgramSettings& s) {
             // The first visible line after the [REMOTE] entries serves both switches, so its 1
             // turns both on.
             EXPECT_TRUE(s.cb_blank);
             EXPECT_TRUE(s.cb_pDir);
         }},
        {"a text is the line after the key's length, paths with /",
         head + QStringList{"[VCRTRANSPORT]", "a_grab=C:\\snd\\g.wav", "  a_rem=r.wav"},
         [](const ProgramSettings& s) {
             EXPECT_EQ(s.e_grab, "C:/snd/g.wav");
             // The key a_rem= is six characters long, and the two leading spaces count towards
             // them: cutting six from "  a_rem=r.wav" leaves m=r.wav.
             EXPECT_EQ(s.e_remote, "m=r.wav");
         }},
        {"a live line checks the mix window's Live whatever its value", head + QStringList{"[MIX]", "live=0"},
         [](const ProgramSettings& s) { EXPECT_TRUE(s.cb_live); }},
        {"automix sets the menu item too", head + QStringList{"[MIX]", "autohalf=1"},
         [](const ProgramSettings& s) {
             EXPECT_TRUE(s.cb_ahm);
             EXPECT_TRUE(s.AutoHalfmix1);
         }},
        {"missing keys keep their values", head,
         [](const ProgramSettings& s) {
             // These are the values the loop set beforehand, not the defaults, so the parser
             // neither changes nor resets what it finds no line for.
             EXPECT_EQ(s.rs_prevJPEGQ, 11);
             EXPECT_EQ(s.CurrentUser, "Earlier");
             EXPECT_FALSE(s.cb_fmanag);
         }},
        {"without [PROJECTS] the first line is the projects root", QStringList{"q", "[LAST]", "/q/B.zpr"},
         [](const ProgramSettings& s) {
             // The root gains its closing slash even when the header line is absent, and the list
             // of roots holds that same text.
             EXPECT_EQ(s.ProjectsRoot, "q/");
             EXPECT_EQ(s.m_projects, QStringList{"q/"});
             EXPECT_EQ(s.m_last, QStringList{"/q/B.zpr"});
         }},
        {"an empty [LAST] gives no last project",
         QStringList{"[PROJECTS]", "/p/", "[LAST]", "[LAST10]", "/p/B.zpr", "[WORKSPACE]"},
         [](const ProgramSettings& s) {
             // The line after [LAST] is already the next header, so it is not taken for a project
             // path.
             EXPECT_TRUE(s.m_last.isEmpty());
             EXPECT_EQ(s.m_lastTen, QStringList{"/p/B.zpr"});
         }},
        {"recent entries run to the [W line, blank lines skipped, \\ read as /",
         QStringList{"[PROJECTS]", "/p/", "[LAST]", "/p/A.zpr", "[LAST10]", "D:\\old\\C.zpr", "", "/p/A.zpr",
                     "[WORKSPACE]", "/w/Wide.aws", "[TITLE BAR]", "visible=0"},
         [](const ProgramSettings& s) {
             // The empty line is dropped, the order is kept, and /w/Wide.aws stays out because the
             // list ended at [WORKSPACE].
             EXPECT_EQ(s.m_lastTen, (QStringList{"D:/old/C.zpr", "/p/A.zpr"}));
             EXPECT_FALSE(s.cb_kvoTitle);
         }},
        {"without a [W line the recent entries end at the next section",
         QStringList{"[PROJECTS]", "/p/", "[LAST]", "/p/A.zpr", "[LAST10]", "/p/B.zpr", "[TITLE BAR]", "visible=0",
                     "[USERS]", "current=Anna"},
         [](const ProgramSettings& s) {
             // The next header ends the list here, and the sections after it are still read as
             // usual.
             EXPECT_EQ(s.m_lastTen, QStringList{"/p/B.zpr"});
             EXPECT_FALSE(s.cb_kvoTitle);
             EXPECT_EQ(s.CurrentUser, "Anna");
         }},
        {"a user name never leaves the settings folder", head + QStringList{"[USERS]", "current=../../etc"},
         [](const ProgramSettings& s) { EXPECT_EQ(s.CurrentUser, ".._.._etc"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramSettings s;
        // The starting values differ from the defaults 90 and Default, so a case can tell an
        // untouched field from one set back to its default.
        s.rs_prevJPEGQ = 11;
        s.CurrentUser = "Earlier";
        s.cb_fmanag = false;
        // Preset to off, so that the cases expecting these switches on prove that the parser set
        // them.
        s.cb_live = false;
        s.cb_ahm = false;
        const auto outcome = program_settings::ParseProgramIni(c.lines, s);
        EXPECT_TRUE(outcome.error.isEmpty()) << outcome.error.toStdString();
        c.check(s);
    }
}

TEST(ProgramSettingsFile, NumberThatIsNotWholeEndsTheReadingThere)
{
    QStringList lines = program_settings::FormatProgramIni(Changed());
    // replace() needs a valid index. If Changed() wrote another quality, indexOf would return -1
    // here.
    lines.replace(lines.indexOf("jpegq=75"), "jpegq=7.5");
    ProgramSettings s;
    const auto outcome = program_settings::ParseProgramIni(lines, s);
    EXPECT_EQ(outcome.error, "'7.5' is not a valid integer value");
    EXPECT_TRUE(s.cb_blank);        // before it: applied
    // The [REMOTE] lines come before [JPEGQPREV] in the file, so their values have been taken over
    // by the time the reading stops.
    EXPECT_EQ(s.cb_rc1, 18);
    EXPECT_EQ(s.rs_prevJPEGQ, 90);  // it and after it: as they were
    EXPECT_EQ(s.LowRamWarning, 40);
    EXPECT_EQ(s.CurrentUser, "Default");
    // The file holds check=0, so true shows that the [UPDATE] section was not reached.
    EXPECT_TRUE(s.cb_checkUpdate);
    EXPECT_FALSE(outcome.usersRead);

    lines = program_settings::FormatProgramIni(Changed());
    // An empty text is no whole number either and ends the reading in the same way.
    lines.replace(lines.indexOf("factor=7"), "factor=");
    ProgramSettings z;
    const auto zoom = program_settings::ParseProgramIni(lines, z);
    EXPECT_FALSE(zoom.error.isEmpty());
    EXPECT_TRUE(zoom.showZoom);  // the zoom check was read before the factor
    EXPECT_EQ(z.rse_zoomf, 2);
    // The file has this switch on, but its section follows [ZOOM] and is not read any more.
    EXPECT_FALSE(z.AudioScope1);
}

TEST(ProgramSettingsFile, CueSoundsToAssignInReadingOrder)
{
    ProgramSettings written;
    written.e_grab = "/s/g.wav";
    written.e_aver = "/s/a.wav";
    written.e_remote = "/s/r.wav";
    ProgramSettings s;
    const auto outcome = program_settings::ParseProgramIni(program_settings::FormatProgramIni(written), s);
    // The entries follow the order of the lines, a_grab, a_aver, a_rem, while the number in each
    // pair is the sound's own: 0, 2, 1. The empty e_grabbed gives no entry.
    const QList<QPair<int, QString>> expected = {{0, "/s/g.wav"}, {2, "/s/a.wav"}, {1, "/s/r.wav"}};
    EXPECT_EQ(outcome.sounds, expected);
}

TEST(ProgramSettingsFile, ProjectsRootIsAPlainRelativeFolder)
{
    // Accepted names get forward slashes and one closing slash, and letters beyond ASCII are kept.
    // An empty line, an absolute or drive path, a .. part, a control character or the replacement
    // character U+FFFD makes the whole line give way to ZTXProjects/.
    const struct {
        QString line, root;
    } cases[] = {
        {"ZTXProjects/", "ZTXProjects/"},
        {"Filmy\\Projekty", "Filmy/Projekty/"},
        {u"Zwierzęta/"_qs, u"Zwierzęta/"_qs},
        {"", "ZTXProjects/"},
        {"/etc/", "ZTXProjects/"},
        {"\\server\\share\\", "ZTXProjects/"},
        {"C:\\Projects\\", "ZTXProjects/"},
        {"../elsewhere/", "ZTXProjects/"},
        {"a/../../b", "ZTXProjects/"},
        {"Pro\tjects", "ZTXProjects/"},
        {"Pro" + QString(QChar(0x8F)) + "jects", "ZTXProjects/"},
        {"Pro" + QString(QChar(0xFFFD)) + "jects", "ZTXProjects/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(program_settings::ProjectsRootOf(c.line), c.root) << c.line.toStdString();

    ProgramSettings s;
    // The same rule applies when the root comes in through the parser, and the replacement goes
    // into both fields.
    program_settings::ParseProgramIni({"[PROJECTS]", "/home/x/../../", "[LAST]"}, s);
    EXPECT_EQ(s.ProjectsRoot, "ZTXProjects/");
    EXPECT_EQ(s.m_projects, QStringList{"ZTXProjects/"});
}

TEST(ProgramSettingsFile, MissingFileMessage)
{
    EXPECT_EQ(program_settings::MissingFileMessage("/home/anna/Projects/"),
              "Cannot read Zoetrix initialization file.\n\rProjects path: drive:\\/home/anna/Projects/");
}

TEST(RecentProjects, AddsComparingWholeNormalisedPaths)
{
    // A list at its full length, oldest entry first. Adding a twelfth project removes F1 and
    // appends the new one, so eleven remain.
    QStringList eleven;
    for (int i = 1; i <= 11; ++i)
        eleven << QString("/p/F%1/F%1.zpr").arg(i);
    struct Case {
        const char* what;
        QStringList list;
        QString file;
        bool changed;
        QStringList expected;
    };
    const Case cases[] = {
        {"a twelfth project drops the oldest", eleven, "/p/N/N.zpr", true, eleven.mid(1) + QStringList{"/p/N/N.zpr"}},
        {"a listed project changes nothing, not even with eleven listed", eleven, "/p/F5/F5.zpr", false, eleven},
        {"the same path written with \\ and . is listed", {"/p/A/A.zpr"}, "\\p\\A\\.\\A.zpr", false, {"/p/A/A.zpr"}},
        {"a path that contains a listed one is another project", {"/p/A/A.zpr"}, "/p/A/A.zpr.old/B.zpr", true,
         {"/p/A/A.zpr", "/p/A/A.zpr.old/B.zpr"}},
        {"a path contained in a listed one is another project", {"/x/p/A/A.zpr"}, "/p/A/A.zpr", true,
         {"/x/p/A/A.zpr", "/p/A/A.zpr"}},
        {"letter case counts", {"/p/A/A.zpr"}, "/p/a/A.zpr", true, {"/p/A/A.zpr", "/p/a/A.zpr"}},
        {"an empty path is not recorded", {"/p/A/A.zpr"}, "", false, {"/p/A/A.zpr"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // AddToLastTen changes the list it is given, so each case works on a copy. Its return
        // value tells whether the list changed.
        QStringList list = c.list;
        EXPECT_EQ(program_settings::AddToLastTen(list, c.file), c.changed);
        EXPECT_EQ(list, c.expected);
    }
}

TEST(SerialPortSettings, KeptInTheConfigFolder)
{
    const QString file = program_settings::RegistryFile();
    // The path follows XDG_CONFIG_HOME, so that variable decides which store is read and written
    // when no file is named.
    EXPECT_EQ(file, qEnvironmentVariable("XDG_CONFIG_HOME") + "/Zoetrix/Zoetrix.ini");

    program_settings::SerialPortSettings defaults;
    // Loading returns the settings passed in wherever the store has no value, here for all of
    // them.
    EXPECT_EQ(program_settings::LoadSerialSettings(defaults), defaults);  // nothing stored yet

    program_settings::SerialPortSettings set;
    set.Port = "ttyUSB0";
    set.BaudRate = 115000;
    set.DataBits = 7;
    set.StopBits = 2;
    set.Parity = 2;
    set.FlowControl = 8196;
    ASSERT_TRUE(program_settings::SaveSerialSettings(set).ok);
    EXPECT_TRUE(testkit::ReadFile(file).contains("[SerialPortRS]"));
    // The defaults are passed in again, so the values that were set must have come from the file.
    EXPECT_EQ(program_settings::LoadSerialSettings(defaults), set);
}

TEST(SerialPortSettings, UnreadableValuesKeepTheCurrentOnes)
{
    const QString file = testkit::TestFolder() + "reg.ini";
    testkit::WriteFile(file, "[SerialPortRS]\nBaudRate=fast\nDataBits=7\n");
    program_settings::SerialPortSettings current;
    current.BaudRate = 9600;
    // Each value is read on its own: fast is no number, so BaudRate stays 9600, yet DataBits is
    // still read after it. In ParseProgramIni a bad number would end the reading.
    const auto read = program_settings::LoadSerialSettings(current, file);
    EXPECT_EQ(read.BaudRate, 9600);
    EXPECT_EQ(read.DataBits, 7);
    EXPECT_EQ(read.Port, current.Port);
}

// The serial settings' store is a file of this user: a link there is replaced, its target left as it was,
// and the linked text kept only when it is the user's own.
TEST(SerialPortSettings, ALinkedStoreIsReplacedAndItsTargetKept)
{
    const QString file = testkit::TestFolder() + "linked.ini";
    const QString target = testkit::TestFolder() + "target.ini";
    testkit::WriteFile(target, "[Other]\nKept=1\n");
    // Creates a link at file that points to target, so a save writing through the link would
    // change target.
    ASSERT_TRUE(QFile::link(target, file));
    program_settings::SerialPortSettings set;
    set.Port = "ttyUSB0";
    ASSERT_TRUE(program_settings::SaveSerialSettings(set, file).ok);
    EXPECT_FALSE(QFileInfo(file).isSymLink());
    // The target must be the same byte for byte, while the store has become a regular file with
    // the new settings.
    EXPECT_EQ(testkit::ReadFile(target), "[Other]\nKept=1\n");
    EXPECT_EQ(program_settings::LoadSerialSettings({}, file), set);
    EXPECT_TRUE(testkit::ReadFile(file).contains("Kept=1")) << "the user's own linked text stays";
}

TEST(ProgramSettingsFile, TheMagnifierFactorIsKeptWithinItsRange)
{
    // The factor is held between 1 and 30: 0 and -4 become 1, 500 becomes 30 and 12 stays. A whole
    // number out of range is no error, unlike a text such as 7.5.
    const std::pair<QString, double> cases[] = {{"factor=0", 1}, {"factor=-4", 1}, {"factor=500", 30}, {"factor=12", 12}};
    for (const auto& [line, expected] : cases) {
        QStringList lines = program_settings::FormatProgramIni(Changed());
        lines.replace(lines.indexOf("factor=7"), line);
        ProgramSettings s;
        const auto outcome = program_settings::ParseProgramIni(lines, s);
        EXPECT_TRUE(outcome.error.isEmpty()) << line.toStdString();
        EXPECT_EQ(s.rse_zoomf, expected) << line.toStdString();
    }
}
