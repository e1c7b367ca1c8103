/*
 * Checks how project settings and list sections are turned into the lines of a project file and
 * read back from them. Tests with a whole file write FullSettings or GoldenSettings through
 * WriteProjectFile, often change a line or two, and pass the lines to ReadProjectSettings with
 * fresh settings. Tests of a single rule build a short file with FileWith instead. The expected
 * numbers in the tables repeat values set in the helper functions, so the two have to change
 * together. RecordingHooks stands in for the windows and shows which steps the reader asks of
 * them, and in what order.
 */
#include "project/project_file.h"

#include "core/text_file.h"

#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

using namespace project_file;

namespace {

// Converts to std::string because gtest prints that type as plain text when a comparison fails.
std::string S(const QString& text) { return text.toStdString(); }

// The settings and memos of the golden file, written by hand in key order.
ProjectSettings GoldenSettings()
{
    ProjectSettings s;
    s.SqueezeMode = 2;
    s.CaptureFps = 25;
    s.properties.cb_playbackFPS = 5;
    s.keyer.cb_keyer = true;
    s.keyer.rs_r = 10;
    s.keyer.rs_g = 200;
    s.keyer.rs_b = 30;
    s.properties.source = SourceKind::Folder;
    s.SetupMode = 5;
    // The first folder picture is 3:2, and the preview and proxy sizes set below follow from it:
    // 1600 * 1280 / 1920 = 1066.67, cut down to 1066.
    s.FolderStreamSizes[0] = {1920, 1280};
    s.TwainDpi = 72.5;
    s.WatchedFolders[0] = "/home/anim/Shots/Cam1/";
    s.VideoDeviceNames[0] = "USB Video";
    s.properties.rb_folderMove = true;
    s.PreviewWidths[0] = 1600;
    s.PreviewHeights[0] = 1066;
    s.waveForm.kind = WaveformKind::Vectorscope;
    s.OriginalExtension = ".cr2";
    s.ProxyWidth = 1600;
    s.ProxyHeight = 1066;
    s.LastSequenceNumber = 2;
    s.LastBackgroundNumber = 1;
    return s;
}

ProjectSections GoldenSections()
{
    ProjectSections m;
    m.m_Program = {"Praxinor=8.5"};  // the writer always writes the current version
    // The 99, 0 and 1 stand where the size, marker and squeeze values go. SqueezeMode is 2 in
    // GoldenSettings, so a writer that took the 1 from here would no longer match the golden file.
    m.m_project = {"Demo Film", "99", "0", "1"};  // only the name is taken from here
    m.m_sequences = {"/home/anim/Demo Film/shot_seq/shot0001.jpg|1|shot|12|95|1|3|",
                     "/home/anim/Demo Film/walk_seq/walk0001.jpg|2|walk|0|90|1|0|"};
    m.m_backgrounds = {"/home/anim/Demo Film/back.png|1|back|720|576|0|0|"};
    m.m_audioscopes = {"/home/anim/Demo Film/voice.wav"};
    m.m_markers = {"Top|100|50|20|255|1"};
    return m;
}

QStringList GoldenLines()
{
    const auto read = text_file::Read(QStringLiteral(ZOETRIX_TESTS_DIR "/project/project_file_golden.kvo"));
    // EXPECT is used because the ASSERT macros return without a value and do not compile in a
    // function that returns one. After a failed read the lines still go to the caller, whose own
    // size check then stops the test.
    EXPECT_TRUE(read.ok) << S(read.error);
    return read.lines;
}

// Every written value away from its initial value, each within what the reader keeps unchanged.
ProjectSettings FullSettings()
{
    // Several tests find lines of the written file by their full text, such as "hold=3",
    // "swidth=1920" and "proxyw=1200". Changing HoldFrames, CaptureWidth or ProxyWidth here means
    // changing those texts too, or indexOf returns -1 and the test edits the wrong place.
    ProjectSettings s;
    s.info.rse_infoFPS = 25;
    // Filled by position, so the values follow the order in which the struct declares its members.
    // A member added in the middle of the struct shifts the values after it. The same holds for
    // keyer, averager, evfGain, dpSets and histogram below.
    s.menu = {false, true, true, false, true, false, false, false, true, true, false, true, true, true};
    s.SqueezeMode = 3;
    s.CaptureFps = 30;
    s.properties.cb_playbackFPS = 7;
    s.keyer = {true, true, true, 11, 22, 33, 44};
    s.averager = {true, true, 17};
    s.properties.cb_showAver = true;
    s.exporter.se_digits = 6;
    s.MixValue = 200;
    s.GridStepX = 20;
    s.GridStepY = 30;
    s.GridColor = 0x123456;
    s.mix.rg_onion = 3;
    s.onionSets.cb_osModes = 5;
    s.onionSets.rx_osOpacity = 80;
    s.OnionCustomLevel = 42;
    // The folder source also has to be set for cb_justfile below to survive the reading: the
    // reader leaves that flag off when the file says source=v.
    s.properties.source = SourceKind::Folder;
    s.SetupMode = 6;
    s.properties.cb_vRef = true;
    s.properties.rg_dvres = 2;
    // Each stream gets its own size, from 1000x600 up to 1003x603, so a mix-up of streams shows.
    // The widths stay below the proxy width of 1200, which makes the reader use them unchanged as
    // preview sizes.
    for (int n = 0; n < 4; ++n)
        s.FolderStreamSizes[n] = {1000 + n, 600 + n};
    // The scanner size differs from the capture size below, so that
    // EarlyNineFilesTakeSourceSizesFromTheCaptureSize can tell which of the two the reader has
    // used.
    s.TwainWidth = 2480;
    s.TwainHeight = 3508;
    s.CaptureWidth = 1920;
    s.CaptureHeight = 1080;
    s.TwainDepth = 24;
    s.TwainDpi = 299.5;
    s.FolderStreamCount = 3;
    // The third slot is empty on purpose: an unused stream between used ones has to keep its
    // place. The paths end in a slash because the reader returns them in that form.
    s.WatchedFolders = {"/media/Cam A/DCIM/", "/srv/Drop/", "", "/tmp/x/"};
    s.VideoStreamCount = 2;
    s.VideoDeviceNames = {"HD Webcam C920", "EVF Live View", "", "Capture 3"};
    s.properties.rb_folderMove = true;
    s.properties.cb_ignorethb = false;
    s.properties.cb_justfile = true;
    s.HoldFrames = 3;
    s.HoldCustomFrames = 12;
    s.MaskChoice = 4;
    s.menu.SafeArea1 = false;
    s.properties.cb_titlesafe = false;
    s.properties.cb_centercross = false;
    s.properties.cb_centerlines = false;
    s.properties.cb_bContour = false;
    s.properties.rx_OverlayMaskOpacity = 35;
    s.properties.cb_useEVFaoff = false;
    s.properties.rse_EVFaOff = 12;
    s.evfGain = {true, false, -20, 40, 100, 150, 160, 170, true, 2, -5};
    s.InstantPlaybackAddLive = false;
    s.InstantPlaybackLiveTicks = 9;
    s.InstantPlaybackAfterGrab = false;
    s.dpSets = {true, 2};
    s.InstantPlaybackFps = 15;
    s.InstantPlaybackLastFrames = 48;
    s.xseq.HoldStep = 4;
    s.histogram = {false, true, false};
    s.SequenceFormatIndex = 2;
    s.SequencesCreated = 7;
    s.waveForm.kind = WaveformKind::RgbParade;
    s.OriginalExtension = ".nef";
    // The reader takes only the width and works out a 3:2 height from it, 1200 * 2 / 3 = 800. A
    // pair in another ratio would not come back as it was written.
    s.ProxyWidth = 1200;
    s.ProxyHeight = 800;
    // The four numbers from here on all differ, so two keys swapped in the writer or the reader
    // would show.
    s.LastSequenceNumber = 5;
    s.LastBackgroundNumber = 6;
    s.LastRotoscopeNumber = 7;
    s.AudioscopeIndex = 8;
    return s;
}

// A file of the given version line holding the given [PROJECT] lines.
QStringList FileWith(const QString& versionLine, const QStringList& projectLines, const QStringList& after = {})
{
    // The [PROJECT] lines are used as given, with no name= added. As the first keys are searched
    // in a chain, a caller that wants cfps read has to pass name, size, markers and 16_9 in front
    // of it.
    QStringList lines{"[PROGRAM]"};
    if (!versionLine.isEmpty())
        lines << versionLine;
    return lines << "[PROJECT]" << projectLines << after;
}

// Records the windows' steps in the order the reader takes them.
struct RecordingHooks : ReaderHooks {
    // One entry for each call, with its argument where it has one, so a test can compare the whole
    // sequence at once.
    QStringList calls;
    // Has to point at the same object that is passed to the reader, so that a hook sees the
    // settings as they stand in the middle of the reading. While it is null, the hooks that look
    // at it record applying=0 or mask -1.
    const ProjectSettings* settings = nullptr;
    void ClearFolderSource(int n) override { calls << QStringLiteral("ClearFolderSource %1").arg(n); }
    void SelectSetupMode(int mode) override { calls << QStringLiteral("SelectSetupMode %1").arg(mode); }
    void rb_twainClick() override { calls << "rb_twainClick"; }
    void rb_folderClick() override { calls << "rb_folderClick"; }
    void RecreateFrameBuffers() override { calls << "RecreateFrameBuffers"; }
    void Button1Click() override
    {
        // Records the flag at the moment of the call, since its value after the reading could not
        // show whether it was already set when the window acted.
        calls << QStringLiteral("Button1Click applying=%1").arg(settings && settings->ApplyingProjectSettings);
    }
    void SetMaskMode() override { calls << QStringLiteral("SetMaskMode %1").arg(settings ? settings->MaskChoice : -1); }
    void SafeArea1Click() override { calls << "SafeArea1Click"; }
    void cb_AnaglOpChange() override { calls << "cb_AnaglOpChange"; }
};

QStringList KeysWithout(QStringList lines, const QString& pattern)
{
    // The pattern may match anywhere in a line, so a caller that means a key has to anchor it with
    // ^ and end it with =. The list is taken by value, and the caller's own lines stay as they
    // are.
    lines.removeIf([&](const QString& line) { return line.contains(QRegularExpression(pattern)); });
    return lines;
}

}  // namespace

TEST(ProjectFileWriter, WritesTheGoldenFileKeyByKey)
{
    const QStringList written = WriteProjectFile(GoldenSettings(), GoldenSections());
    const QStringList golden = GoldenLines();
    // Has to be ASSERT: if the written list were shorter, at(i) in the loop below would run past
    // its end.
    ASSERT_EQ(written.size(), golden.size());
    for (qsizetype i = 0; i < golden.size(); ++i)
        EXPECT_EQ(S(written.at(i)), S(golden.at(i))) << "line " << i;
    // Pins the number of key lines, so a key added to the writer has to be counted here.
    // NewProjectHasTheNameAndEmptyListSections relies on the same 116 for its offset.
    EXPECT_EQ(ProjectKeyLines(ProjectSettings{}, {}).size(), 116);
}

TEST(ProjectFileWriter, ValueForms)
{
    // Each case changes one field of otherwise initial settings and names the complete line that
    // has to result.
    struct Case {
        std::function<void(ProjectSettings&)> set;
        QString line;
    };
    // Whole reals lose their decimals (72), others keep them (299.99), while fields stored as
    // integers are cut and not rounded: 24.9 gives 24 and 9.99 gives 9. The colour is written in
    // decimal: 0x00FF8000 is 255 * 65536 + 128 * 256 = 16744448.
    const Case cases[] = {
        {[](ProjectSettings& s) { s.TwainDpi = 72; }, "twain_dpi=72"},
        {[](ProjectSettings& s) { s.TwainDpi = 299.99; }, "twain_dpi=299.99"},
        {[](ProjectSettings& s) { s.TwainDpi = 0; }, "twain_dpi=0"},
        {[](ProjectSettings& s) { s.info.rse_infoFPS = 24.9; }, "size=24"},
        {[](ProjectSettings& s) { s.averager.rse_averLevel = 9.99; }, "averlevel=9"},
        {[](ProjectSettings& s) { s.onionSets.rx_osOpacity = 33.7; }, "onion_opac=33"},
        {[](ProjectSettings& s) { s.properties.source = SourceKind::Twain; }, "source=t"},
        {[](ProjectSettings& s) { s.properties.source = SourceKind::Video; }, "source=v"},
        {[](ProjectSettings& s) { s.properties.rb_folderMove = false; }, "folder_mode=c"},
        {[](ProjectSettings& s) { s.waveForm.kind = WaveformKind::Luminance; }, "waveform=lum"},
        {[](ProjectSettings& s) { s.waveForm.kind = WaveformKind::RgbParade; }, "waveform=rgb"},
        {[](ProjectSettings& s) { s.GridColor = 0x00FF8000; }, "grid_c=16744448"},
        {[](ProjectSettings& s) { s.WatchedFolders[2] = "/a b/C/"; }, "folder_path2=/a b/C/|"},
        {[](ProjectSettings& s) { s.menu.ShowDraw1 = false; }, "draw=0"},
    };
    for (const Case& c : cases) {
        ProjectSettings s;
        c.set(s);
        // The list's contains compares complete lines, so twain_dpi=72 is not satisfied by
        // twain_dpi=72.5.
        EXPECT_TRUE(ProjectKeyLines(s, {"P"}).contains(c.line)) << S(c.line);
    }
}

TEST(ProjectFileWriter, NewProjectHasTheNameAndEmptyListSections)
{
    ProjectSettings s;
    const QStringList lines = NewProjectFile(s, "Stop Motion 1");
    EXPECT_EQ(S(lines.mid(0, 4).join('\n')), "[PROGRAM]\nPraxinor=2025.07\n[PROJECT]\nname=Stop Motion 1");
    // The list sections start at index 119: the [PROGRAM] header, the version line and the
    // [PROJECT] header take 0 to 2, and the 116 key lines take 3 to 118.
    EXPECT_EQ(S(lines.mid(119).join('\n')), "[SEQUENCES]\nindex=0\n[BACKGROUNDS]\nindex=0\n[ROTOSCOPES]\nindex=0\n"
                                             "[AUDIOSCOPES]\nindex=0\n[MARKERS]\nindex=0");
}

// NewProjectSettings carries over sizes and source but puts the rate back to 24. The result is
// checked after a trip through the file, because the reader derives the base rate and the rate
// item from what was written.
TEST(ProjectFileWriter, ANewProjectKeepsTheSettingsInUseButNotTheirRate)
{
    ProjectSettings inUse;
    inUse.CaptureFps = inUse.FpsBase = 25;
    inUse.properties.rse_FPSBase = 25;
    // The field holds a position in the PlaybackRates list and not the rate itself, so the
    // position of "25" is looked up.
    inUse.properties.cb_playbackFPS = qint32(PlaybackRates().indexOf("25"));
    inUse.CaptureWidth = 1280;
    inUse.properties.source = SourceKind::Folder;
    const ProjectSettings fresh = NewProjectSettings(inUse);
    EXPECT_EQ(fresh.CaptureWidth, 1280);
    EXPECT_EQ(fresh.properties.source, SourceKind::Folder);

    ProjectSettings read;
    ReadProjectSettings(NewProjectFile(fresh, "Next"), read, false);
    EXPECT_EQ(read.FpsBase, 24);
    EXPECT_EQ(read.properties.rse_FPSBase, 24);
    // value() returns an empty string for a position outside the list, so a wrong item fails the
    // comparison instead of reading out of bounds.
    EXPECT_EQ(PlaybackRates().value(read.properties.cb_playbackFPS), "24");
}

// Compares by writing the read settings out again, which covers the written keys without naming
// them one by one. Keys the reader derives or leaves to the caller are filtered out there and
// checked by hand afterwards.
TEST(ProjectFileReader, WrittenFileReadsBackEveryKeyButTheDerivedOnes)
{
    const ProjectSettings original = FullSettings();
    ProjectSections sections = GoldenSections();
    const QStringList file = WriteProjectFile(original, sections);

    ProjectSettings read;
    const ReadResult result = ReadProjectSettings(file, read, false);
    EXPECT_TRUE(result.projectSection);
    EXPECT_DOUBLE_EQ(result.version, 2025.07);
    EXPECT_EQ(result.m_Program, QStringList{"Praxinor=2025.07"});
    // The 25 is the info rate and the 3 the squeeze mode of FullSettings, not the 99 and 1 that
    // GoldenSections holds in these places. The extra parentheses keep the macro from splitting
    // its argument at the commas inside the braces.
    EXPECT_EQ(result.m_project, (QStringList{"Demo Film", "25", "0", "3"}));
    EXPECT_TRUE(result.m_projectKept.isEmpty());

    // Size, markers and squeeze mode stay in m_project for the opening to apply.
    const QString notRead = "^(size|markers|16_9|gprev[wh][0-3]|proxyh)=";
    // Both sides get the same m_project, so the name line is equal and any difference comes from
    // the settings.
    EXPECT_EQ(S(KeysWithout(ProjectKeyLines(read, sections.m_project), notRead).join('\n')),
              S(KeysWithout(ProjectKeyLines(original, sections.m_project), notRead).join('\n')));
    // What the reader derives instead.
    EXPECT_EQ(read.ProxyHeight, 800);
    // Each stream is narrower than the proxy width of 1200, so its preview takes the picture's own
    // size.
    EXPECT_EQ(read.PreviewWidths, (std::array<qint32, 4>{1000, 1001, 1002, 1003}));
    EXPECT_EQ(read.PreviewHeights, (std::array<qint32, 4>{600, 601, 602, 603}));
    EXPECT_EQ(read.FolderRefWidth, read.PreviewWidths);
    EXPECT_EQ(read.FpsBase, 30);
    EXPECT_EQ(read.properties.rse_FPSBase, 30);
    EXPECT_EQ(S(read.properties.e_proxyW + "x" + read.properties.e_proxyH), "1200x800");
    // The lock is off because the grid steps are 20 and 30. ClampsAndDefaults shows it on when
    // both end up at 36.
    EXPECT_FALSE(read.grid.cb_lock);
    EXPECT_EQ(read.onionSets.rse_onionCL, 42);
    EXPECT_EQ(read.properties.m_folder, original.WatchedFolders);
    // Stays set after the reading because the source is a folder. With source=v the windows see it
    // cleared, as WindowsActInOrder shows.
    EXPECT_TRUE(read.ApplyingProjectSettings);
    EXPECT_TRUE(read.properties.b_oFolderEnabled);
    EXPECT_EQ(S(read.properties.l_flWidth[3] + " " + read.properties.l_flHeight[3] + " " +
                read.properties.l_filewarn[3]),
              "1003 603 WAITING FOR A FILE");
    EXPECT_EQ(S(read.properties.l_TWAINDpi), "299.5");

    // Reading what it writes changes nothing more.
    ProjectSettings again;
    // The first reading has already replaced the derived values, so from here on writing and
    // reading have to be stable and the complete structs can be compared. The original could not
    // be used for this, as its previews were never derived.
    ReadProjectSettings(WriteProjectFile(read, sections), again, false);
    EXPECT_TRUE(again == read);
}

TEST(ProjectFileReader, VersionGatesChooseTheGroups)
{
    struct Case {
        QString versionLine;
        double version;
        // True means the FullSettings values of that group have to arrive. averageShow and late
        // are keys with a limit of their own: the first is read at 8.53 but not at 8.52, the
        // second at 2009 but not at 9.05.
        bool g1, g2, averageShow, late, g3, g4, g5;
    };
    const Case cases[] = {
        {"Praxinor=2025.07", 2025.07, true, true, true, true, true, true, true},
        {"Praxinor=2009", 2009, true, true, true, true, true, true, true},
        {"Praxinor=9.05", 9.05, true, true, true, false, true, true, true},
        {"Praxinor=9", 9, true, true, true, false, true, true, false},
        {"Praxinor=8.53", 8.53, true, true, true, false, true, false, false},
        {"Praxinor=8.52", 8.52, true, true, false, false, false, false, false},
        {"Praxinor=8.5", 8.5, true, true, false, false, false, false, false},
        {"Praxinor=8.4", 8.4, true, false, false, false, false, false, false},
        {"Praxinor=7.3", 7.3, true, false, false, false, false, false, false},
        {"Praxinor=7.2", 7.2, false, false, false, false, false, false, false},
        {"Praxinor=new2", -1, false, false, false, false, false, false, false},
        {"", 0, false, false, false, false, false, false, false},
    };
    const ProjectSettings full = FullSettings();
    // The same list serves all the cases, with the version line at index 1 exchanged each time. A
    // case without a version line removes that entry and has to put a line back at the end of the
    // loop, or the next case would overwrite [PROJECT].
    QStringList file = WriteProjectFile(full, GoldenSections());
    for (const Case& c : cases) {
        if (c.versionLine.isEmpty())
            file.removeAt(1);
        else
            file[1] = c.versionLine;
        ProjectSettings s;
        const ReadResult result = ReadProjectSettings(file, s, false);
        SCOPED_TRACE(S(c.versionLine));
        EXPECT_DOUBLE_EQ(result.version, c.version);
        // Comparing the test with the flag checks both directions: the value has to arrive where
        // the group is open and must not arrive where it is closed.
        EXPECT_EQ(s.CaptureFps == 30, c.g1);
        EXPECT_EQ(s.properties.cb_playbackFPS, 7);  // read whatever the version
        EXPECT_EQ(s.keyer.rs_t == 44 && s.averager.rse_averLevel == 17, c.g2);
        EXPECT_EQ(s.properties.cb_showAver, c.averageShow);
        EXPECT_EQ(s.averager.cb_manualAverage && s.menu.ShowLipsyncInfo1 && s.exporter.se_digits == 6, c.late);
        EXPECT_EQ(s.GridColor == 0x123456 && s.ProxyWidth == 1200, c.g3);
        EXPECT_EQ(s.CaptureWidth == 1920 && s.VideoDeviceNames[0] == u"HD Webcam C920", c.g4);
        EXPECT_EQ(s.MixValue == 200 && s.OriginalExtension == u".nef", c.g5);
        // Without G3 the proxy size stays what it was; without G5 the defaults of the reader hold.
        if (!c.g3)
            EXPECT_EQ(s.ProxyWidth, 1280);
        if (!c.g5) {
            EXPECT_TRUE(s.InstantPlaybackAddLive);
            EXPECT_EQ(s.InstantPlaybackLiveTicks, 5);
            EXPECT_EQ(s.MaskChoice, 0);
            // 127 is the value when the group is not read at all. When the group is read but
            // custmix is missing or 0, the reader sets 128, as ClampsAndDefaults shows.
            EXPECT_EQ(s.MixValue, 127);
        }
        // Fills index 1 again, so the next pass would exchange this entry and not the [PROJECT]
        // header.
        if (c.versionLine.isEmpty())
            file.insert(1, QString());
    }
}

TEST(ProjectFileReader, EarlyNineFilesTakeSourceSizesFromTheCaptureSize)
{
    struct Case {
        QString version, source;
        ProjectSettings::Size folder0, twain;
    };
    const Case cases[] = {
        {"9", "f", {1920, 1080}, {2480, 3508}},
        {"9.05", "t", {1000, 600}, {1920, 1080}},
        {"9.1", "f", {1000, 600}, {2480, 3508}},
        {"9.1", "t", {1000, 600}, {2480, 3508}},
    };
    for (const Case& c : cases) {
        QStringList file = WriteProjectFile(FullSettings(), {});
        file[1] = "Praxinor=" + c.version;
        // The pattern is anchored at the start of the line, so sourcemode= and other keys that
        // contain the word keep their values.
        file.replaceInStrings(QRegularExpression("^source=.*"), "source=" + c.source);
        ProjectSettings s;
        ReadProjectSettings(file, s, false);
        EXPECT_EQ(s.FolderStreamSizes[0], c.folder0) << S(c.version + c.source);
        // The parentheses around the braced size are needed because the macro would otherwise take
        // the comma inside it as the start of another argument.
        EXPECT_EQ((ProjectSettings::Size{s.TwainWidth, s.TwainHeight}), c.twain) << S(c.version + c.source);
    }
}

// Gives the reader short files with one or a few keys and checks what out-of-range, missing and
// oddly written values become. Each case starts from fresh settings, so nothing carries over from
// the one before.
TEST(ProjectFileReader, ClampsAndDefaults)
{
    struct Case {
        // Cases about cfps also carry name, size, markers and 16_9, since the search for cfps only
        // gets there when those are found in that order.
        QStringList lines;
        std::function<bool(const ProjectSettings&)> check;
        const char* what;
    };
    // The ranges show on both sides: custmix 3 becomes 5 and 300 becomes 250, but 0 counts as not
    // set and becomes 128. A proxy width is held between 720 and 1920 and its height is two thirds
    // of it, so 4000 gives 1920x1280. The base rate keeps only the low byte of cfps: 300 - 256 =
    // 44. Flags differ in how they are compared: averman is read as a number, so 01 is on, while
    // dram_live is compared as text, so 01 is off.
    const Case cases[] = {
        {{"custmix=0"}, [](auto& s) { return s.MixValue == 128; }, "custmix 0"},
        {{}, [](auto& s) { return s.MixValue == 128; }, "custmix missing"},
        {{"custmix=3"}, [](auto& s) { return s.MixValue == 5; }, "custmix 3"},
        {{"custmix=300"}, [](auto& s) { return s.MixValue == 250; }, "custmix 300"},
        {{"holdc=5"}, [](auto& s) { return s.HoldCustomFrames == 10; }, "holdc 5"},
        {{"holdc=6"}, [](auto& s) { return s.HoldCustomFrames == 6; }, "holdc 6"},
        {{"holdc=150"}, [](auto& s) { return s.HoldCustomFrames == 99; }, "holdc 150"},
        {{"widthlimit=100"}, [](auto& s) { return s.WidthLimit == 320; }, "widthlimit 100"},
        {{}, [](auto& s) { return s.WidthLimit == 1920 && !s.properties.cb_limitsize; }, "widthlimit missing"},
        {{"limitenabled=1", "widthlimit=800"},
         [](auto& s) { return s.WidthLimit == 800 && s.properties.cb_limitsize; }, "limit on"},
        {{"xeditcounter=0"}, [](auto& s) { return s.xseq.HoldStep == 1; }, "xeditcounter 0"},
        {{}, [](auto& s) { return s.HoldFrames == 1 && s.HoldCustomFrames == 10; }, "hold missing"},
        {{"proxyw=500"}, [](auto& s) { return s.ProxyWidth == 720 && s.ProxyHeight == 480; }, "proxyw 500"},
        {{"proxyw=1600"}, [](auto& s) { return s.ProxyWidth == 1600 && s.ProxyHeight == 1066; }, "proxyw 1600"},
        {{"proxyw=4000"}, [](auto& s) { return s.ProxyWidth == 1920 && s.ProxyHeight == 1280; }, "proxyw 4000"},
        {{"proxyw=wide", "grid_c=255"},
         [](auto& s) { return s.ProxyWidth == 720 && s.GridColor == 255; }, "proxyw not a number"},
        {{}, [](auto& s) { return s.ProxyWidth == 720 && s.properties.e_proxyH == u"480"; }, "proxyw missing"},
        {{"proxyw=1200"}, [](auto& s) { return s.PreviewWidths[3] == 1200 && s.PreviewHeights[3] == 800; },
         "previews follow the proxy"},
        {{"gflwidth1=2000", "gflheight1=1000"},
         [](auto& s) { return s.PreviewWidths[1] == 720 && s.PreviewHeights[1] == 480; }, "wide source"},
        {{"gflwidth1=640", "gflheight1=0"},
         [](auto& s) { return s.PreviewWidths[1] == 720 && s.FolderRefWidth[1] == 640; }, "source without height"},
        {{"grid_w=12", "grid_h=0"},
         [](auto& s) { return s.GridStepX == 36 && s.GridStepY == 36 && s.grid.cb_lock; }, "grid_h 0"},
        {{"grid_w=1", "grid_h=50"},
         [](auto& s) { return s.GridStepX == 36 && s.GridStepY == 50 && !s.grid.cb_lock; }, "grid_w 1"},
        {{"onion_opac=0", "onion_clev=0"},
         [](auto& s) { return s.onionSets.rx_osOpacity == 50 && s.OnionCustomLevel == 6 && s.onionSets.rse_onionCL == 6; },
         "onion zeros"},
        {{"folder_cnt=0", "refdevs_cnt=0"},
         [](auto& s) { return s.FolderStreamCount == 1 && s.VideoStreamCount == 1; }, "counts 0"},
        {{"sourcemode=9"}, [](auto& s) { return s.SetupMode == 1; }, "sourcemode 9"},
        {{"sourcemode=0"}, [](auto& s) { return s.SetupMode == 0; }, "sourcemode 0"},
        {{"dram_fps=0"}, [](auto& s) { return s.InstantPlaybackFps == 0; }, "dram_fps 0"},
        {{}, [](auto& s) { return s.InstantPlaybackFps == 24 && s.InstantPlaybackAfterGrab; }, "dram_fps missing"},
        {{"name=n", "size=1", "markers=1", "16_9=0", "cfps=12"}, [](auto& s) { return s.InstantPlaybackFps == 12 && s.properties.cb_playbackFPS == 0; },
         "dram_fps from the base"},
        {{"name=n", "size=1", "markers=1", "16_9=0", "cfps=300"}, [](auto& s) { return s.CaptureFps == 300 && s.FpsBase == 44; }, "cfps low byte"},
        {{"name=n", "size=1", "markers=1", "16_9=0", "cfps=18"}, [](auto& s) { return s.properties.cb_playbackFPS == 4; }, "no rate item"},
        {{"playfps=11"}, [](auto& s) { return s.properties.cb_playbackFPS == -1; }, "playfps outside"},
        {{"folder_original=1", "source=v"}, [](auto& s) { return !s.properties.cb_justfile; }, "original needs folder"},
        {{"folder_original=1", "source=f"}, [](auto& s) { return s.properties.cb_justfile; }, "original with folder"},
        {{"chroma=2", "chroma_inv=1"}, [](auto& s) { return !s.keyer.cb_keyer && s.keyer.cb_invert; }, "on when 1"},
        {{"averman=01"}, [](auto& s) { return s.averager.cb_manualAverage; }, "number 01 is 1"},
        {{"dram_live=01"}, [](auto& s) { return !s.InstantPlaybackAddLive; }, "text 01 is not 1"},
        {{"ovl_title=no", "ovl_ccross=0"},
         [](auto& s) { return s.properties.cb_titlesafe && !s.properties.cb_centercross; }, "on unless 0"},
        {{"evfgain=yes", "evfglock=0"}, [](auto& s) { return !s.evfGain.cb_gain && !s.evfGain.cb_lock; },
         "gain off unless 1"},
        {{"waveform=hist"}, [](auto& s) { return s.waveForm.kind == WaveformKind::Luminance; }, "waveform unknown"},
        {{"origext=.CR2"}, [](auto& s) { return s.OriginalExtension == u".cr2"; }, "values lower-cased"},
        {{"name=Mixed Case"}, [](auto& s) { return s.ProxyWidth == 720; }, "name alone"},
    };
    for (const Case& c : cases) {
        ProjectSettings s;
        // The newest version opens the groups, so a result depends on the value rule and not on a
        // version limit.
        ReadProjectSettings(FileWith("Praxinor=2025.07", c.lines), s, false);
        EXPECT_TRUE(c.check(s)) << c.what;
    }
}

// Numbers a damaged or hostile file lies with, where taking them as they are would overflow a count or ask
// for a giant picture: each is brought to what it can mean.
TEST(ProjectFileReader, LyingNumbersAreBroughtToTheirMeaning)
{
    // The largest and smallest 32-bit integers. They still parse as numbers, so these cases reach
    // the range checks and do not end the group as unreadable text would.
    const QString huge = "2147483647", low = "-2147483648";
    struct Case {
        QStringList lines;
        std::function<bool(const ProjectSettings&)> check;
        const char* what;
    };
    // A size is judged as a pair, and one impossible side discards both: a capture size falls back
    // to 720x576, a scanner or folder size to 0x0. Single values move to the nearest limit, such
    // as hold to 99 or dram_last to 9999, or to their default, as seqcreate does with 0. Rows with
    // believable values show that the limits leave those alone.
    const Case cases[] = {
        {{"swidth=" + huge, "sheight=" + huge},
         [](auto& s) { return s.CaptureWidth == 720 && s.CaptureHeight == 576; }, "capture size past the limits"},
        {{"swidth=100000", "sheight=100000"},
         [](auto& s) { return s.CaptureWidth == 720 && s.CaptureHeight == 576; }, "capture size of 10^10 pixels"},
        {{"swidth=-640", "sheight=480"}, [](auto& s) { return s.CaptureWidth == 720; }, "negative capture width"},
        {{"swidth=1920", "sheight=1080"},
         [](auto& s) { return s.CaptureWidth == 1920 && s.CaptureHeight == 1080; }, "a true capture size"},
        {{"source=t", "gtwwidth=" + huge, "gtwheight=2"},
         [](auto& s) { return s.TwainWidth == 0 && s.TwainHeight == 0; }, "scanner size past the limits"},
        {{"source=t", "gtwwidth=2480", "gtwheight=3508"},
         [](auto& s) { return s.TwainWidth == 2480 && s.TwainHeight == 3508; }, "a true scanner size"},
        {{"gflwidth2=70000", "gflheight2=70000"},
         [](auto& s) {
             // The size becomes 0x0, so the preview cannot use it and takes the default proxy size
             // of 720x480.
             return s.FolderStreamSizes[2].width == 0 && s.FolderStreamSizes[2].height == 0 &&
                    s.FolderRefWidth[2] == 0 && s.PreviewWidths[2] == 720 && s.PreviewHeights[2] == 480;
         },
         "folder picture size past the limits"},
        {{"gflwidth0=" + low, "gflheight0=10"},
         [](auto& s) { return s.FolderStreamSizes[0].width == 0 && s.FolderRefHeight[0] == 0; }, "negative width"},
        {{"folder_cnt=" + huge, "refdevs_cnt=" + low},
         [](auto& s) { return s.FolderStreamCount == 1 && s.VideoStreamCount == 1; }, "stream counts"},
        {{"folder_cnt=4", "refdevs_cnt=3"},
         [](auto& s) { return s.FolderStreamCount == 4 && s.VideoStreamCount == 3; }, "true stream counts"},
        {{"hold=" + huge}, [](auto& s) { return s.HoldFrames == 99; }, "hold past the custom hold"},
        {{"hold=" + low}, [](auto& s) { return s.HoldFrames == 1; }, "negative hold"},
        {{"xeditcounter=" + huge}, [](auto& s) { return s.xseq.HoldStep == 99; }, "timeline hold step"},
        {{"onion_clev=" + huge}, [](auto& s) { return s.OnionCustomLevel == 99 && s.onionSets.rse_onionCL == 99; },
         "onion levels"},
        {{"onion_clev=" + low}, [](auto& s) { return s.OnionCustomLevel == 6; }, "negative onion levels"},
        {{"seqcreate=" + huge}, [](auto& s) { return s.SequencesCreated == 0; }, "untitled counter"},
        {{"seqcreate=-5"}, [](auto& s) { return s.SequencesCreated == 0; }, "negative untitled counter"},
        {{"seqcreate=42"}, [](auto& s) { return s.SequencesCreated == 42; }, "a true untitled counter"},
        {{"dram_last=" + low}, [](auto& s) { return s.InstantPlaybackLastFrames == 1; }, "frames played back"},
        {{"dram_last=" + huge}, [](auto& s) { return s.InstantPlaybackLastFrames == 9999; }, "frames played back"},
        {{"dram_livetime=" + huge}, [](auto& s) { return s.InstantPlaybackLiveTicks == 999; }, "live ticks"},
    };
    for (const Case& c : cases) {
        ProjectSettings s;
        ReadProjectSettings(FileWith("Praxinor=2025.07", c.lines), s, false);
        EXPECT_TRUE(c.check(s)) << c.what;
    }
}

// Spoils one number in a full file. Within the group the keys read before it keep their new values
// and the later ones stay at their defaults, while the following groups are read as usual.
TEST(ProjectFileReader, ABadNumberEndsOnlyItsGroup)
{
    struct Case {
        QString line;
        std::function<bool(const ProjectSettings&)> check;
        const char* what;
    };
    // Each check looks at a key before the bad one, the key itself, a later key of its group and
    // often a key of another group. With gflheight1=tall, for example, stream 0 is complete and
    // stream 1 has its width of 1001, but its height stays 0 and its folder empty. A decimal
    // comma, as in 299,5, makes a value unreadable too.
    const Case cases[] = {
        // G2: keys before the bad one are read, the rest of the group keeps its values; G3 on is read.
        {"chroma_g=green",
         [](auto& s) { return s.keyer.rs_r == 11 && s.keyer.rs_g == 0 && s.averager.rse_averLevel == 10 &&
                              s.GridColor == 0x123456; },
         "G2"},
        {"grid_c=silver",
         [](auto& s) { return s.GridStepY == 30 && s.GridColor == 0xC0C0C0 && !s.menu.ShowGrid1 &&
                              s.OnionCustomLevel == 10 && s.CaptureWidth == 1920; },
         "G3"},
        {"twain_dpi=299,5",
         [](auto& s) { return s.TwainDepth == 24 && s.TwainDpi == 0 && s.VideoDeviceNames[0].isEmpty() &&
                              !s.ApplyingProjectSettings && s.MixValue == 200; },
         "G4"},
        {"gflheight1=tall",
         [](auto& s) { return s.FolderStreamSizes[0].height == 600 && s.WatchedFolders[0] == u"/media/Cam A/DCIM/" &&
                              s.FolderStreamSizes[1].width == 1001 && s.FolderStreamSizes[1].height == 0 &&
                              s.WatchedFolders[1].isEmpty(); },
         "G4 folders"},
        {"dvres=full",
         [](auto& s) { return s.properties.rx_OverlayMaskOpacity == 35 && s.evfGain.rs_anaConv == -5 &&
                              s.properties.rg_dvres == 0 && s.InstantPlaybackLiveTicks == 5 && s.HoldFrames == 1 &&
                              s.MixValue == 127; },
         "G5"},
        // The rate is read before the groups; a bad one keeps the item of the frame rate.
        {"playfps=fast",
         [](auto& s) { return s.properties.cb_playbackFPS == 7 && s.keyer.rs_t == 44 && s.MixValue == 200; },
         "playfps"},
        {"cfps=thirty", [](auto& s) { return s.CaptureFps == 0 && s.properties.cb_playbackFPS == 7; }, "G1"},
    };
    for (const Case& c : cases) {
        QStringList file = WriteProjectFile(FullSettings(), {});
        // Keeps the equals sign in the searched text, so a short key cannot match a longer one
        // that starts the same way, as hold would match holdc.
        const QString key = c.line.section('=', 0, 0) + '=';
        qsizetype at = 0;
        while (at < file.size() && !file.at(at).startsWith(key))
            ++at;
        // Stops the test when the key is no longer written, because file[at] below would be past
        // the end of the list.
        ASSERT_LT(at, file.size()) << c.what;
        // Replaces the line in its place, which leaves the order of keys unchanged for the
        // searches that run forward.
        file[at] = c.line;
        ProjectSettings s;
        EXPECT_NO_THROW(ReadProjectSettings(file, s, false)) << c.what;
        EXPECT_TRUE(c.check(s)) << c.what;
    }
}

// Documents that a key is matched as text anywhere in the file and not only at the start of a line
// in [PROJECT]. When a key is missing there, a path in a list section may supply its value.
TEST(ProjectFileReader, KeysAreFoundByContainsTests)
{
    // A missing hold= line is taken from any line holding the key text, a sequence line included.
    ProjectSettings s;
    ReadProjectSettings(FileWith("Praxinor=2025.07", {"holdc=20"}, {"[SEQUENCES]", "index=1", "/x/hold=7/a0001.jpg|1|a|1|"}),
                        s, false);
    EXPECT_EQ(s.HoldFrames, 1);  // "7/a0001.jpg|1|a|1|" is not a number: the group ends there
    // holdc=20 is present, but hold comes first in the group. The unreadable hold ends the group
    // before holdc is reached, so the default of 10 stays.
    EXPECT_EQ(s.HoldCustomFrames, 10);

    ProjectSettings t;
    // Here the text after the equals sign is a plain 7, so the path is accepted as the hold value
    // and the group goes on to seqcreate.
    ReadProjectSettings(FileWith("Praxinor=2025.07", {"seqcreate=4"}, {"[SEQUENCES]", "index=1", "/shots/my_hold=7"}),
                        t, false);
    EXPECT_EQ(t.HoldFrames, 7);
    EXPECT_EQ(t.SequencesCreated, 4);

    // Letter case does not matter, and the key may stand inside a longer line.
    ProjectSettings u;
    ReadProjectSettings(FileWith("Praxinor=2025.07", {"Old_HOLD=5", "X CUSTMIX=100"}), u, false);
    EXPECT_EQ(u.HoldFrames, 5);
    EXPECT_EQ(u.MixValue, 100);
}

// Runs each file through both ways of reading, once as fully split lines and once as bytes split
// on demand, and expects the same outcome. The cases put keys below the usual place, where reading
// that stopped too early would miss them.
TEST(ProjectFileReader, ReadingTheFileBytesFindsWhatTheSplitLinesFind)
{
    // The bytes are split only as far as the reader needs; keys missing at the top are still found below.
    const QStringList sequences{"[SEQUENCES]", "index=2", "/a/shot_seq/shot0001.jpg|1|shot|12|95|1|3|"};
    const QStringList full = WriteProjectFile(FullSettings(), GoldenSections());
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    // Two checks after the loop address entries 1 and 3 of this array by index, so a new case
    // belongs at the end. One case adds bytes that are not valid UTF-8, to see that both ways
    // treat such text alike.
    const Case cases[] = {
        {"written file", text_file::Encode(full)},
        {"kept key below", text_file::Encode(QStringList(full) << "x LimitEnabled=1")},
        {"missing key below", text_file::Encode(FileWith("Praxinor=2025.07", {"holdc=20"}, {"[SEQUENCES]", "index=1",
                                                                                         "/shots/my_hold=7"}))},
        {"long s below", text_file::Encode(FileWith("Praxinor=2025.07", {"hold=2"},
                                                    sequences + QStringList{QString::fromUtf8("/x/\xC5\xBF" "eqcreate=4")}))},
        {"missing name, forward searches below",
         text_file::Encode(FileWith("Praxinor=2025.07", {"size=1"}, sequences + QStringList{"name=x", "cfps=30"}))},
        {"Windows-1250 below", text_file::Encode(FileWith("Praxinor=2025.07", {}, sequences)) + "\xa3\xf3\x64\x9f custmix=90\r\n"},
        {"no [PROJECT]", text_file::Encode({"[PROGRAM]", "Praxinor=2025.07", "[SEQUENCES]", "hold=4"})},
        {"no [PROGRAM]", text_file::Encode({"hold=4", "custmix=60"})},
    };
    for (const Case& c : cases) {
        ProjectSettings fromLines, fromBytes;
        // The reference: the bytes are decoded as a whole and split completely before the reader
        // sees them.
        const ReadResult a = ReadProjectSettings(text_file::SplitLines(text_file::Decode(c.bytes)), fromLines, false);
        text_file::LazyLines lazy(c.bytes);
        const ReadResult b = ReadProjectSettings(lazy, fromBytes, false);
        EXPECT_EQ(a.m_Program, b.m_Program) << c.what;
        EXPECT_EQ(a.m_projectKept, b.m_projectKept) << c.what;
        EXPECT_EQ(a.projectSection, b.projectSection) << c.what;
        // Compares the settings by the lines they produce, so a difference in a written key shows
        // as text. The name and the other project values are passed in as well, which makes a
        // difference in m_project count too.
        EXPECT_EQ(WriteProjectFile(fromLines, {a.m_Program, a.m_project}), WriteProjectFile(fromBytes, {b.m_Program, b.m_project}))
            << c.what;
    }
    // Equal results would also come out if both ways missed the key, so these checks confirm that
    // the keys below were really found: LimitEnabled here, and seqcreate with the long s after it.
    ProjectSettings kept;
    text_file::LazyLines lazy(cases[1].bytes);
    ReadProjectSettings(lazy, kept, false);
    EXPECT_TRUE(kept.properties.cb_limitsize);
    ProjectSettings folded;
    text_file::LazyLines foldedLines(cases[3].bytes);
    ReadProjectSettings(foldedLines, folded, false);
    EXPECT_EQ(folded.SequencesCreated, 4);
}

TEST(ProjectFileReader, KeysStandBeforeAnyEqualsAndFoldAsQtFoldsCase)
{
    // The key may follow an earlier "=" of its line; the value is still all after the first "=".
    ProjectSettings s;
    ReadProjectSettings(FileWith("Praxinor=2025.07", {"note=see origext=.TIF"}), s, false);
    // The result holds the key text again because the value starts after the first equals sign of
    // the line, although the key was found behind the second. It is also lower-cased.
    EXPECT_EQ(s.OriginalExtension, "see origext=.tif");

    // A case-insensitive "contains" folds the long s to "s" and the Kelvin sign to "k": both keys match.
    ProjectSettings t;
    // The literals are split after the escapes because a hex escape takes in as many hex digits as
    // follow. Without the gap, the e of "eqcreate" would become part of the escape.
    ReadProjectSettings(FileWith("Praxinor=2025.07", {QString::fromUtf8("\xC5\xBF" "eqcreate=4"),
                                                      QString::fromUtf8("mar\xE2\x84\xAA" "ers_b=1")}),
                        t, false);
    EXPECT_EQ(t.SequencesCreated, 4);
    EXPECT_TRUE(t.menu.BoldMarkers1);
    // A key with a letter that folds to nothing else is not found.
    ProjectSettings u;
    // The accented letter is a different character under case folding, so seqcreate counts as
    // missing and the counter stays 0.
    ReadProjectSettings(FileWith("Praxinor=2025.07", {QString::fromUtf8("seqcr\xC3\xA9" "ate=4")}), u, false);
    EXPECT_EQ(u.SequencesCreated, 0);
}

// The first keys are searched one after another, each from where the last was found. Without name
// the chain never starts, so size, markers, squeeze mode and cfps are lost although their lines
// are there. Keys searched from the top are not affected.
TEST(ProjectFileReader, MissingNameStopsTheForwardSearches)
{
    QStringList file = WriteProjectFile(FullSettings(), GoldenSections());
    // The text has to match the name in GoldenSections, as removeAt needs a valid index.
    file.removeAt(file.indexOf("name=Demo Film"));
    ProjectSettings s;
    const ReadResult result = ReadProjectSettings(file, s, false);
    EXPECT_TRUE(result.m_project.isEmpty());
    EXPECT_EQ(s.CaptureFps, 0);                   // cfps is a forward search
    EXPECT_EQ(s.properties.cb_playbackFPS, 7);    // playfps from the top
    EXPECT_TRUE(s.keyer.cb_keyer);                // the keyer searches start at the top again
    EXPECT_EQ(s.MixValue, 200);
}

TEST(ProjectFileReader, ForwardSearchesStopAtTheFirstMissingKey)
{
    ProjectSettings s;
    // Two chains break here. The first has name and size but no markers, so cfps=25 is not
    // reached. The keyer chain finds chroma and then misses chroma_inv, so chroma_r=5 is not taken
    // either.
    ReadProjectSettings(FileWith("Praxinor=2025.07", {"name=N", "size=12", "16_9=2", "cfps=25", "chroma=1",
                                                      "chroma_r=5", "chroma_g=6", "averlevel=8"}),
                        s, false);
    EXPECT_EQ(s.CaptureFps, 0);  // markers= was missing
    EXPECT_TRUE(s.keyer.cb_keyer);
    EXPECT_EQ(s.keyer.rs_r, 0);  // chroma_inv= and chroma_bb= were missing
    // The averager does not depend on the keyer chain, so its level is found although that chain
    // broke before it.
    EXPECT_EQ(s.averager.rse_averLevel, 8);
}

TEST(ProjectFileReader, DeviceNamesAndFolders)
{
    ProjectSettings s;
    // A folder value ends at the first |, backslashes become slashes, and a path that is only a
    // separator counts as empty. So "C:\Shots\Day 2\|old" gives "C:/Shots/Day 2/". Unlike other
    // text values, folders and device names keep their letter case.
    ReadProjectSettings(FileWith("Praxinor=2025.07",
                                 {"refdev0=EOS Live VIEW", "refdev1=Logi Cam HD", "folder_path0=/Media/Cam1|",
                                  "folder_path1=C:\\Shots\\Day 2\\|old", "folder_path2=|", "folder_path3=\\|"}),
                        s, false);
    // A live-view device is given one fixed name, whatever spelling the file uses, while other
    // device names stay as they are written.
    EXPECT_EQ(S(s.VideoDeviceNames[0]), "EVF Live View");
    EXPECT_EQ(S(s.VideoDeviceNames[1]), "Logi Cam HD");
    EXPECT_EQ(S(s.WatchedFolders[0]), "/Media/Cam1/");
    EXPECT_EQ(S(s.WatchedFolders[1]), "C:/Shots/Day 2/");
    EXPECT_TRUE(s.WatchedFolders[2].isEmpty());
    EXPECT_TRUE(s.WatchedFolders[3].isEmpty());
    EXPECT_EQ(s.properties.m_folder[0], s.WatchedFolders[0]);
    EXPECT_EQ(s.SetupMode, 3);  // derived from the live-view device
}

TEST(ProjectFileReader, SetupModeDerivedWhenMissing)
{
    struct Case {
        QStringList lines;
        int mode;
    };
    // The mode follows from the source and the live reference: v gives 1, f gives 2, or 4 with
    // liveref=1, and t with liveref=1 gives 7. A live-view device gives 3. A sourcemode in the
    // file is used instead of the derived value, as the last row shows.
    const Case cases[] = {
        {{"source=v"}, 1},
        {{"source=f"}, 2},
        {{"source=f", "liveref=1"}, 4},
        {{"source=t", "liveref=1"}, 7},
        {{"source=t", "refdev0=eos live view"}, 3},
        {{"source=v", "sourcemode=5"}, 5},
    };
    for (const Case& c : cases) {
        ProjectSettings s;
        // None of the cases expects 6, so a mode left over from before the reading cannot pass as
        // a derived one.
        s.SetupMode = 6;
        RecordingHooks hooks;
        ReadProjectSettings(FileWith("Praxinor=2025.07", c.lines), s, false, &hooks);
        EXPECT_EQ(s.SetupMode, c.mode) << S(c.lines.join(' '));
        // The window has to be told the same mode that ends up in the settings.
        EXPECT_TRUE(hooks.calls.contains(QStringLiteral("SelectSetupMode %1").arg(c.mode)));
    }
}

TEST(ProjectFileReader, WindowsActInOrder)
{
    // The four folder sources are cleared before anything else in each case, so this part is
    // shared.
    const QStringList folders = {"ClearFolderSource 0", "ClearFolderSource 1", "ClearFolderSource 2",
                                 "ClearFolderSource 3"};
    struct Case {
        QStringList lines;
        QStringList calls;
    };
    // The source decides the middle steps: a folder or scanner source clicks its button and
    // recreates the frame buffers, while video does neither and leaves the applying flag off. With
    // the folder source, liveref=1 adds a second Button1Click. SafeArea1Click comes only with
    // safearea=0.
    const Case cases[] = {
        {{"source=f", "liveref=1", "sourcemode=4", "maskch=2"},
         folders + QStringList{"SelectSetupMode 4", "rb_folderClick", "RecreateFrameBuffers", "Button1Click applying=1",
                               "Button1Click applying=1", "SetMaskMode 2", "cb_AnaglOpChange"}},
        {{"source=f", "sourcemode=5"},
         folders + QStringList{"SelectSetupMode 5", "rb_folderClick", "RecreateFrameBuffers", "Button1Click applying=1",
                               "SetMaskMode 0", "cb_AnaglOpChange"}},
        {{"source=t", "sourcemode=7", "safearea=0"},
         folders + QStringList{"SelectSetupMode 7", "rb_twainClick", "RecreateFrameBuffers", "Button1Click applying=1",
                               "SetMaskMode 0", "SafeArea1Click", "cb_AnaglOpChange"}},
        {{"source=v", "sourcemode=1", "safearea=1"},
         folders + QStringList{"SelectSetupMode 1", "Button1Click applying=0", "SetMaskMode 0", "cb_AnaglOpChange"}},
        // Without a source line the source is not the video one.
        {{"sourcemode=1"},
         folders + QStringList{"SelectSetupMode 1", "RecreateFrameBuffers", "Button1Click applying=1", "SetMaskMode 0",
                               "cb_AnaglOpChange"}},
    };
    for (const Case& c : cases) {
        ProjectSettings s;
        RecordingHooks hooks;
        // Lets the hooks read the applying flag and the mask choice from the settings being
        // filled. Without it the recorded values would not match.
        hooks.settings = &s;
        ReadProjectSettings(FileWith("Praxinor=2025.07", c.lines), s, false, &hooks);
        // Joined into one string, so a failure prints both sequences in full and a wrong order is
        // easy to see.
        EXPECT_EQ(S(hooks.calls.join(", ")), S(c.calls.join(", ")));
        // A missing safearea line counts as on, which is why only the explicit 0 turns it off.
        EXPECT_EQ(s.menu.SafeArea1, !c.lines.contains("safearea=0"));
    }
}

// In preview mode, the third argument true, the reader returns the name and sizes for display but
// must not disturb the project in use.
TEST(ProjectFileReader, PreviewChangesOnlyNameAndRates)
{
    const QStringList file = WriteProjectFile(FullSettings(), GoldenSections());
    ProjectSettings s;
    RecordingHooks hooks;
    const ReadResult result = ReadProjectSettings(file, s, true, &hooks);
    EXPECT_EQ(result.m_project, (QStringList{"Demo Film", "25", "0", "3"}));
    // Initial settings plus the three rate fields. Comparing the whole struct with them shows that
    // no other field was touched, which separate checks could not.
    ProjectSettings expected;
    expected.CaptureFps = 30;
    expected.FpsBase = 30;
    expected.properties.rse_FPSBase = 30;
    EXPECT_TRUE(s == expected);
    // The hooks are passed in on purpose: even when they are available, a preview must not make
    // the windows act.
    EXPECT_TRUE(hooks.calls.isEmpty());

    // A file without [PROJECT] changes nothing either.
    ProjectSettings t;
    ReadProjectSettings({"[PROGRAM]", "Praxinor=2025.07", "[SEQUENCES]", "index=0"}, t, true);
    EXPECT_TRUE(t == ProjectSettings{});
}

TEST(ProjectFileReader, DamagedFilesOpenWithTheirDefaults)
{
    const QStringList full = WriteProjectFile(FullSettings(), GoldenSections());
    struct Case {
        const char* what;
        QStringList file;
        bool project;
        std::function<bool(const ProjectSettings&)> check;
    };
    // Cutting at 40 lines leaves three header lines and 37 keys, so values further down, such as
    // swidth, get their defaults. Without [PROGRAM] there is no version and the groups stay
    // closed, which leaves MixValue at 127. When another section follows [PROGRAM], the frame rate
    // and grid colour are not taken, but custmix still is.
    const Case cases[] = {
        {"empty", {}, false, [](auto& s) { return s.InstantPlaybackLiveTicks == 5 && s.GridStepX == 36; }},
        {"truncated in [PROJECT]", full.mid(0, 40), true,
         [](auto& s) { return s.properties.source == SourceKind::Folder && s.CaptureWidth == 720 && s.MixValue == 200 &&
                              s.keyer.rs_t == 44 && s.HoldFrames == 1 && s.WatchedFolders[0].isEmpty(); }},
        {"no [PROGRAM]", full.mid(2), false, [](auto& s) { return s.CaptureFps == 0 && s.MixValue == 127; }},
        {"[PROGRAM] not followed by [PROJECT]",
         QStringList{"[PROGRAM]", "Praxinor=2025.07", "[OTHER]"} + full.mid(3), false,
         [](auto& s) { return s.CaptureFps == 0 && s.GridColor == 0xC0C0C0 && s.MixValue == 200; }},
        {"a [ inside a [PROGRAM] line", QStringList{"[PROGRAM]", "Praxinor=2025.07", "note=[draft"} + full.mid(2), true,
         [](auto& s) { return s.CaptureFps == 30 && s.MixValue == 200; }},
        {"binary noise", {"\x01\x02", "[PROGRAM", "=", "[PROJECT]", "hold==", "custmix=9999999999"}, false,
         [](auto& s) { return s.HoldFrames == 1; }},
    };
    for (const Case& c : cases) {
        ProjectSettings s;
        // Declared outside the macro because the checks after it need the result.
        ReadResult result;
        EXPECT_NO_THROW(result = ReadProjectSettings(c.file, s, false)) << c.what;
        EXPECT_EQ(result.projectSection, c.project) << c.what;
        EXPECT_TRUE(c.check(s)) << c.what;
    }
}

// Follows lines the writer has no key for through reading, writing and reading again, so that
// saving a project does not drop what another program or version has put there.
TEST(ProjectFileReader, UnknownLinesAreWrittenBack)
{
    QStringList file = WriteProjectFile(FullSettings(), GoldenSections());
    file.insert(2, "build=250706");
    // The limitenabled line is both used and kept: the reader sets cb_limitsize from it and also
    // returns the line, which brings it back on saving.
    file.insert(file.indexOf("hold=3"), "limitenabled=1");
    file.insert(file.indexOf("proxyw=1200"), "Future_Key=some Value");
    // A blank line is not among the kept ones. The list checked below holds only the two lines
    // with text.
    file.insert(file.indexOf("[SEQUENCES]"), "");
    ProjectSettings s;
    const ReadResult result = ReadProjectSettings(file, s, false);
    EXPECT_EQ(result.m_Program, (QStringList{"Praxinor=2025.07", "build=250706"}));
    EXPECT_EQ(result.m_projectKept, (QStringList{"limitenabled=1", "Future_Key=some Value"}));
    EXPECT_TRUE(s.properties.cb_limitsize);

    ProjectSections sections = GoldenSections();
    sections.m_Program = result.m_Program;
    sections.m_projectKept = result.m_projectKept;
    const QStringList again = WriteProjectFile(s, sections);
    EXPECT_EQ(again.at(2), "build=250706");
    const qsizetype proxyh = again.indexOf("proxyh=800");
    // Kept lines move from where they stood to the end of [PROJECT], after proxyh, in the order
    // they were found and with their letter case unchanged.
    EXPECT_EQ(again.mid(proxyh + 1, 3), (QStringList{"limitenabled=1", "Future_Key=some Value", "[SEQUENCES]"}));
    ProjectSettings t;
    // A second pass has to give the same kept lines, neither losing nor doubling them.
    EXPECT_EQ(ReadProjectSettings(again, t, false).m_projectKept, result.m_projectKept);
    EXPECT_TRUE(t == s);
}

TEST(ProjectFileVersion, NumberAfterTheFirstEquals)
{
    struct Case {
        QStringList program;
        double version;
    };
    // The value is everything after the first equals sign with spaces trimmed, so "7=1" is no
    // number and gives -1, while " 9.1 " gives 9.1. The key matches in any letter case, and the
    // first line that has it decides: 8.5 in the second case, although 9 follows.
    const Case cases[] = {
        {{"Praxinor=2025.07"}, 2025.07}, {{"Praxinor=8.5", "Praxinor=9"}, 8.5}, {{"Praxinor"}, 0},
        {{}, 0},                          {{"Praxinor=abc1"}, -1},              {{"Version 7"}, -1},
        {{"Praxinor=7=1"}, -1},           {{"Praxinor= 9.1 "}, 9.1},
        // A line added above the version line: the version is found by its key.
        {{"Edited=1", "Praxinor=2025.07"}, 2025.07}, {{"build 250706", "praxinor=9.1", "Praxinor=8"}, 9.1},
        {{"Version 7", "Note=3"}, -1},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(FileVersion(c.program), c.version) << S(c.program.join('|'));
}

// A line above the version line takes nothing from the file: every group is read, and the save writes
// that line back with one version line.
TEST(ProjectFileReader, ALineAboveTheVersionLineKeepsEverySettingAndIsWrittenBack)
{
    QStringList file = WriteProjectFile(FullSettings(), GoldenSections());
    file.insert(1, "Edited=by hand");
    ProjectSettings s;
    const ReadResult result = ReadProjectSettings(file, s, false);
    EXPECT_DOUBLE_EQ(result.version, 2025.07);
    EXPECT_TRUE(result.unread.isEmpty()) << S(result.unread.join("; "));
    ProjectSettings whole;
    // The comparison needs settings that were read too, since the reader derives fields such as
    // the previews that FullSettings leaves at their initial values.
    ReadProjectSettings(WriteProjectFile(FullSettings(), GoldenSections()), whole, false);
    EXPECT_TRUE(s == whole);

    ProjectSections sections = GoldenSections();
    sections.m_Program = result.m_Program;
    const QStringList again = WriteProjectFile(s, sections);
    // On saving, the version line comes first again and the added line moves below it.
    EXPECT_EQ(again.mid(0, 4), (QStringList{"[PROGRAM]", "Praxinor=2025.07", "Edited=by hand", "[PROJECT]"}));
}

// What kept the reader from taking a file whole, one phrase each; a whole file, also an older one whose
// version gates groups off, has none.
TEST(ProjectFileReader, SaysWhatItCouldNotRead)
{
    const QStringList full = WriteProjectFile(FullSettings(), GoldenSections());
    // The two bad values lie in different groups. A bad number ends its group, so a second one in
    // the same group would not be reached or reported.
    QStringList twoBad = full;
    twoBad.replace(twoBad.indexOf("swidth=1920"), "swidth=wide");
    twoBad.replace(twoBad.indexOf("hold=3"), "hold=x3");
    // Returns a copy of the full file in which each line that starts with the key has the new
    // value. With a key that is not in the file the copy is unchanged.
    const auto withValue = [&full](const QString& key, const QString& value) {
        QStringList file = full;
        for (QString& line : file)
            if (line.startsWith(key + '='))
                line = key + '=' + value;
        return file;
    };
    const struct {
        const char* what;
        QStringList file;
        // Expected phrases in the order of reading. A bad value is reported only if a later key of
        // its group is in the file: onion_opac=x alone gives nothing, but with onion_clev=20 after
        // it the 20 is lost, and that is reported. A bad value in a group closed by the version,
        // like custmix=x in 8.5, is not reported either.
        QStringList unread;
    } cases[] = {
        {"whole", full, {}},
        {"an older version", FileWith("Praxinor=8.5", {"name=a", "custmix=x"}), {}},
        {"no [PROGRAM]", full.mid(2), {"it has no [PROGRAM] section"}},
        {"no version line", FileWith("", {"name=a"}), {"it has no version line"}},
        {"a version that is no number", FileWith("Praxinor=new", {"name=a"}), {"its version line holds no number"}},
        {"[PROGRAM] not followed by [PROJECT]", QStringList{"[PROGRAM]", "Praxinor=2025.07", "[OTHER]"} + full.mid(2),
         {"its [PROJECT] section does not follow [PROGRAM]"}},
        {"values that are no numbers", twoBad,
         {"the value of swidth is not a number", "the value of hold is not a number"}},
        // Nothing after the value in its group is left unread: the save loses nothing of the file.
        {"the last value of its group no number", withValue("onion_clev", "many"), {}},
        {"the last value of the options no number", withValue("widthlimit", "wide"), {}},
        {"the only value of its group no number", withValue("cfps", "fast"), {}},
        {"no key of its group after it in the file", FileWith("Praxinor=2025.07", {"name=a", "onion_opac=x"}), {}},
        {"a key of its group after it in the file",
         FileWith("Praxinor=2025.07", {"name=a", "onion_opac=x", "onion_clev=20"}),
         {"the value of onion_opac is not a number"}},
    };
    for (const auto& c : cases) {
        ProjectSettings s;
        EXPECT_EQ(ReadProjectSettings(c.file, s, false).unread, c.unread) << c.what;
    }
}

TEST(ProjectFileSections, ListSectionsEndAtTheNextHeader)
{
    // Brackets inside a path must not end a section, hence the folders [Best] and [M].
    // [ROTOSCOPES] counts 4 but holds one line, which shows that the counter is passed on as text
    // and not used to decide how many lines belong to the section.
    const QStringList file = {"[PROGRAM]", "Praxinor=7.0", "[PROJECT]", "name=a", "[SEQUENCES]", "index=3",
                              "/p/[Best] takes/a0001.jpg|1|a|1|95|1|3|", "", "/p/[M]/b0001.jpg|2|b|1|95|1|3|",
                              "[BACKGROUNDS]", "[ROTOSCOPES]", "Index=4", "/r/clip.avi|1|c|720|576|a|1|0|1|/p/a/",
                              "[MARKERS]", "index=1", "Top|100|50|20|255|1"};
    struct Case {
        QString header;
        bool found;
        QString counter;
        QStringList lines;
    };
    // found means that an index= line stands between the header and the next one. [BACKGROUNDS] is
    // in the file but has none, so it gives the same result as the absent [AUDIOSCOPES]. The key
    // matches in any letter case, and blank lines are kept.
    const Case cases[] = {
        {"[SEQUENCES]", true, "3",
         {"/p/[Best] takes/a0001.jpg|1|a|1|95|1|3|", "", "/p/[M]/b0001.jpg|2|b|1|95|1|3|"}},
        {"[BACKGROUNDS]", false, "", {}},  // no index= line before the next header
        {"[ROTOSCOPES]", true, "4", {"/r/clip.avi|1|c|720|576|a|1|0|1|/p/a/"}},
        {"[AUDIOSCOPES]", false, "", {}},  // no section: nothing, not another section's lines
        {"[MARKERS]", true, "1", {"Top|100|50|20|255|1"}},
    };
    for (const Case& c : cases) {
        const ListSection section = FindListSection(file, c.header);
        EXPECT_EQ(section.found, c.found) << S(c.header);
        EXPECT_EQ(S(section.counter), S(c.counter)) << S(c.header);
        EXPECT_EQ(section.lines, c.lines) << S(c.header);
    }
}

// A colour uses all 32 bits, and from 0x80000000 on it does not fit a signed integer. If such a
// value did not parse, it would end its group, so the grid, marker and onion values read after it
// are checked along with the colour.
TEST(ProjectFileReader, EveryGridColourAndTheRestOfItsGroupReadBack)
{
    // The u suffix gives the numbers one type, which the loop over a braced list needs: 0x7FFFFFFF
    // alone would be a signed int and 0xFFFFFFFF an unsigned one.
    for (const quint32 colour : {0xFFFFFFFFu, 0x80000000u, 0x7FFFFFFFu, 0u, 0x00C0C0C0u}) {
        ProjectSettings original = FullSettings();
        original.GridColor = colour;
        original.menu.ShowGrid1 = true;
        original.menu.BoldMarkers1 = true;
        original.onionSets.cb_osModes = 3;
        original.onionSets.rx_osOpacity = 70;
        original.OnionCustomLevel = 8;
        ProjectSettings read;
        ReadProjectSettings(WriteProjectFile(original, {}), read, false);
        EXPECT_EQ(read.GridColor, colour);
        EXPECT_TRUE(read.menu.ShowGrid1 && read.menu.BoldMarkers1) << colour;
        EXPECT_EQ(read.onionSets.cb_osModes, 3) << colour;
        EXPECT_EQ(read.onionSets.rx_osOpacity, 70) << colour;
        EXPECT_EQ(read.OnionCustomLevel, 8) << colour;
    }
    // Files of earlier saves hold the unsigned form; a real beyond 32 bits is written as the reader takes it.
    ProjectSettings s;
    // 4294967295 is 0xFFFFFFFF in decimal. The grid_v line behind it shows that the group goes on
    // after such a number.
    ReadProjectSettings(FileWith("Praxinor=2025.07", {"grid_c=4294967295", "grid_v=1"}), s, false);
    EXPECT_EQ(s.GridColor, 0xFFFFFFFFu);
    EXPECT_TRUE(s.menu.ShowGrid1);
    ProjectSettings huge;
    // Converting a real this large straight to a 32-bit integer is undefined in C++, so the writer
    // has to limit it first. The line then holds the largest value, 2147483647, which the reader
    // can parse.
    huge.onionSets.rx_osOpacity = 1e12;
    EXPECT_TRUE(ProjectKeyLines(huge, {"P"}).contains("onion_opac=2147483647"));
}
