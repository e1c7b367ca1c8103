#pragma once

#include "core/text_file.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>

// The project file (<project folder><project name>.kvo): the [PROGRAM] version line, the project-wide
// settings of [PROJECT] as key=value lines in a fixed order, and the five list sections. Every save
// writes the whole file from the section memos and the current settings; opening reads the settings
// back by "contains" searches on the lower-cased lines, so key order and key texts matter.
namespace project_file {

inline const QString ProgramTag = QStringLiteral("Praxinor");
inline const QString VersionText = QStringLiteral("2025.07");
inline const QString VersionLine = ProgramTag + u'=' + VersionText;

// The capture source kind of the settings window: rb_video, rb_twain, rb_folder.
enum class SourceKind { Video, Twain, Folder };
// The waveform window's display: rb_yw, rb_rgb, rb_vs.
enum class WaveformKind { Luminance, RgbParade, Vectorscope };

// Every value the project file stores or its reader sets, as the windows and program-wide variables hold
// it. Members are named after their controls and variables and grouped by the window that owns them; the
// initial values are those of the controls at design and of the variables before any code runs.
struct ProjectSettings {
    // --- Program-wide variables
    qint32 SqueezeMode = 0;  // 0 off, 1 4:3, 2 16:9, 3 anamorphic
    qint32 CaptureFps = 0;
    quint8 FpsBase = 24;
    qint32 MixValue = 127;
    qint32 GridStepX = 36;
    qint32 GridStepY = 36;
    quint32 GridColor = 0xC0C0C0;  // COLORREF, silver
    qint32 OnionCustomLevel = 10;
    quint8 SetupMode = 1;
    qint32 CaptureWidth = 720;
    qint32 CaptureHeight = 576;
    qint32 TwainWidth = 0;
    qint32 TwainHeight = 0;
    qint32 TwainDepth = 0;
    double TwainDpi = 0;
    qint32 FolderStreamCount = 1;
    qint32 VideoStreamCount = 1;
    struct Size {
        qint32 width = 0;
        qint32 height = 0;
        bool operator==(const Size&) const = default;
    };
    std::array<Size, 4> FolderStreamSizes{};  // picture size of folder source 1..4
    std::array<qint32, 4> FolderRefWidth{};
    std::array<qint32, 4> FolderRefHeight{};
    std::array<qint32, 4> PreviewWidths{};
    std::array<qint32, 4> PreviewHeights{};
    std::array<QString, 4> WatchedFolders;     // the folder each folder source watches, with "/"; empty for none
    std::array<QString, 4> VideoDeviceNames;  // "EVF Live View" for camera live view
    qint32 HoldFrames = 1;
    qint32 HoldCustomFrames = 10;
    qint32 MaskChoice = 0;
    bool InstantPlaybackAddLive = false;
    qint32 InstantPlaybackLiveTicks = 25;
    bool InstantPlaybackAfterGrab = true;
    qint32 InstantPlaybackFps = 25;
    qint32 InstantPlaybackLastFrames = 200;
    qint32 SequenceFormatIndex = 0;
    qint32 SequencesCreated = 0;
    QString OriginalExtension;
    qint32 ProxyWidth = 1280;
    qint32 ProxyHeight = 853;
    qint32 WidthLimit = 1920;
    qint32 LastSequenceNumber = 0;
    qint32 LastBackgroundNumber = 0;
    qint32 LastRotoscopeNumber = 0;
    qint32 AudioscopeIndex = 0;
    bool ApplyingProjectSettings = false;

    // --- Main menu items whose checked state is a setting
    struct Menu {
        bool ShowMarkers1 = true;
        bool ShowGrid1 = false;
        bool BoldMarkers1 = false;
        bool ShowAudioscopeHint1 = true;
        bool ShowLipsyncInfo1 = false;
        bool SafeArea1 = true;
        bool EVFZoomFrame1 = true;
        bool ShowDraw1 = true;
        bool Useexternalwindowonly1 = false;
        bool useRotoFrame = false;
        bool ForceFolderExport1 = true;
        bool ForceFolderPlayback1 = false;
        bool Rotate1801 = false;
        bool FlipHorizontal1 = false;
        bool operator==(const Menu&) const = default;
    } menu;

    // --- Grabber Info window
    struct Info {
        double rse_infoFPS = 12;
        bool operator==(const Info&) const = default;
    } info;

    // --- Settings window
    struct Properties {
        double rse_FPSBase = 24;
        qint32 cb_playbackFPS = 4;  // item index of PlaybackRates, -1 none
        bool cb_showAver = false;
        SourceKind source = SourceKind::Video;
        bool cb_vRef = false;
        qint32 rg_dvres = 0;
        bool rb_folderMove = false;  // else rb_folderCopy
        bool cb_ignorethb = true;
        bool cb_justfile = true;
        bool cb_titlesafe = true;
        bool cb_centercross = true;
        bool cb_centerlines = true;
        bool cb_bContour = true;
        double rx_OverlayMaskOpacity = 70;
        bool cb_useEVFaoff = true;
        double rse_EVFaOff = 5;
        bool cb_limitsize = false;
        QString e_proxyW = QStringLiteral("720");
        QString e_proxyH = QStringLiteral("480");
        // What the source pages show.
        std::array<QString, 4> m_folder{Dash(), Dash(), Dash(), Dash()};
        std::array<QString, 4> l_filewarn{NoFolder(), NoFolder(), NoFolder(), NoFolder()};
        std::array<QString, 4> l_flWidth{Dash(), Dash(), Dash(), Dash()};
        std::array<QString, 4> l_flHeight{Dash(), Dash(), Dash(), Dash()};
        QString l_twainW = QStringLiteral("-");
        QString l_twainH = QStringLiteral("-");
        QString l_twainD = QStringLiteral("-");
        QString l_TWAINDpi = QStringLiteral("-");
        bool b_oFolderEnabled = false;
        bool operator==(const Properties&) const = default;
        // Literals: a record is made without allocating its texts.
        static QString Dash() { return QStringLiteral("-"); }
        static QString NoFolder() { return QStringLiteral("NO FOLDER SET"); }
    } properties;

    // --- Chroma keyer
    struct Keyer {
        bool cb_keyer = false;
        bool cb_invert = false;
        bool cb_black = false;
        qint32 rs_r = 0;
        qint32 rs_g = 0;
        qint32 rs_b = 0;
        qint32 rs_t = 50;
        bool operator==(const Keyer&) const = default;
    } keyer;

    // --- Frame averager
    struct Averager {
        bool cb_averager = false;
        bool cb_manualAverage = false;
        double rse_averLevel = 10;
        bool operator==(const Averager&) const = default;
    } averager;

    // --- Export window
    struct Exporter {
        double se_digits = 4;
        bool operator==(const Exporter&) const = default;
    } exporter;

    // --- Mix window
    struct Mix {
        qint32 rg_onion = 0;
        bool operator==(const Mix&) const = default;
    } mix;

    // --- Grid dialog
    struct Grid {
        bool cb_lock = true;
        bool operator==(const Grid&) const = default;
    } grid;

    // --- Onion-skin settings
    struct OnionSets {
        qint32 cb_osModes = 0;
        double rx_osOpacity = 50;
        double rse_onionCL = 10;
        bool operator==(const OnionSets&) const = default;
    } onionSets;

    // --- Multiple-frames dialog
    struct MultiGrab {
        std::array<qint32, 8> rse_count{2, 3, 4, 5, 6, 7, 8, 9};
        bool operator==(const MultiGrab&) const = default;
    } multiGrab;

    // --- Live-view gain window
    struct EvfGain {
        bool cb_gain = false;
        bool cb_lock = true;
        qint32 rs_br = 0;
        qint32 rs_cn = 0;
        qint32 rs_st = 255;
        qint32 rs_r = 100;
        qint32 rs_g = 100;
        qint32 rs_b = 100;
        bool cb_3dAna = false;
        qint32 cb_AnaglOp = 4;
        qint32 rs_anaConv = 0;
        bool operator==(const EvfGain&) const = default;
    } evfGain;

    // --- Instant-playback settings
    struct DpSets {
        bool cb_smooth = false;
        qint32 cb_quality = 0;
        bool operator==(const DpSets&) const = default;
    } dpSets;

    // --- X-Sequencer
    struct XSeq {
        qint32 HoldStep = 1;
        bool operator==(const XSeq&) const = default;
    } xseq;

    // --- Histogram and waveform windows
    struct Histogram {
        bool cb_r = true;
        bool cb_g = true;
        bool cb_b = true;
        bool operator==(const Histogram&) const = default;
    } histogram;
    struct WaveForm {
        WaveformKind kind = WaveformKind::Luminance;
        bool operator==(const WaveForm&) const = default;
    } waveForm;

    bool operator==(const ProjectSettings&) const = default;
};

// The items of the settings window's playback-rate list.
const QStringList& PlaybackRates();

// The section memos of the persistence window, as the writer takes them.
struct ProjectSections {
    QStringList m_Program;   // the [PROGRAM] lines; line 0 is the version line
    QStringList m_project;   // name, size, markers, 16_9 as last read
    QStringList m_projectKept;  // [PROJECT] lines of no key the writer writes, kept as they were read
    QStringList m_sequences;
    QStringList m_backgrounds;
    QStringList m_rotoscopes;
    QStringList m_audioscopes;
    QStringList m_markers;
};

// The [PROJECT] key lines in writing order, each "key=value" from the settings; name is line 0 of m_project.
QStringList ProjectKeyLines(const ProjectSettings& settings, const QStringList& m_project);
// The whole file: [PROGRAM] with the current version line (and the other [PROGRAM] lines as read),
// [PROJECT] with its keys (and the kept lines), then the list sections with their index= lines.
QStringList WriteProjectFile(const ProjectSettings& settings, const ProjectSections& sections);
// The settings a new project starts with: those in use, but the film's rate (FPS base and playback rate) as
// a project that was never set, so nothing of the project open before decides how the new one plays.
ProjectSettings NewProjectSettings(ProjectSettings inUse);
// The file of a new project: the version line, the name and empty list sections.
QStringList NewProjectFile(const ProjectSettings& settings, const QString& projectName);

// Which of the [PROGRAM] lines is the version line: line 0, unless another line and not line 0 starts with
// the program tag and "=" (a line added above it).
int VersionLineIndex(const QStringList& m_Program);
// The real number after the first "=" of the version line; 0 when the line holds no digit, -1 when that
// text is not a number.
double FileVersion(const QStringList& m_Program);

// The reader calls these where the windows act in the middle of reading the settings; by then the record
// holds every value read so far. The defaults do nothing.
class ReaderHooks {
public:
    virtual ~ReaderHooks() = default;
    // Folder source n: its file lists emptied, its picture state back to empty, waiting for a file.
    virtual void ClearFolderSource(int /*n*/) {}
    virtual void SelectSetupMode(int /*mode*/) {}
    virtual void rb_twainClick() {}
    virtual void rb_folderClick() {}
    // The capture-size frame buffers are freed and created again.
    virtual void RecreateFrameBuffers() {}
    // The settings window's OK.
    virtual void Button1Click() {}
    virtual void SetMaskMode() {}
    // Safe Area's click handler, for what it does beyond its own check (already off in the record).
    virtual void SafeArea1Click() {}
    virtual void cb_AnaglOpChange() {}
};

struct ReadResult {
    QStringList m_Program;
    QStringList m_project;
    QStringList m_projectKept;
    double version = 0;
    bool projectSection = false;  // the [PROGRAM] lines were followed by [PROJECT]
    // What kept the reader from taking the settings whole (a missing version, a value that is not a
    // number where the file holds keys of its group after it ...), one phrase each; empty when it took
    // them all. A save writes those settings from the
    // program's values, not from the file.
    QStringList unread;
};

// Reads [PROGRAM] and [PROJECT] from the lines of a project file into the settings. A value that is not
// a number ends its own group of keys; the rest keep the values they had. Preview only stops after the
// frame rate (name and rates for the project chooser).
ReadResult ReadProjectSettings(const QStringList& lines, ProjectSettings& settings, bool previewOnly,
                               ReaderHooks* hooks = nullptr);
// The same from a file's lines split as the reader goes: the lines below [PROJECT] are decoded only when a
// key is missing above them.
ReadResult ReadProjectSettings(text_file::LazyLines& lines, ProjectSettings& settings, bool previewOnly,
                               ReaderHooks* hooks = nullptr);

// One list section of a project file for the opening: its header line, the counter of its index= line and
// the lines after that up to the next section header.
struct ListSection {
    bool found = false;  // the header and its index= line exist
    QString counter;     // the text after "index="
    QStringList lines;
};
ListSection FindListSection(const QStringList& lines, const QString& header);

}  // namespace project_file
