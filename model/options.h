#pragma once

#include "project/program_settings.h"
#include "project/project_file.h"
#include "project/side_files.h"

#include <QFlags>
#include <QList>
#include <QObject>
#include <QString>
#include <array>
#include <optional>

namespace model {

// The settings window's values that other windows read, named after its controls: a view of the options
// store. Before a settings window publishes them, and once it is gone, there are none: no source kind,
// every box clear, every number 0 and the rate empty.
struct OptionValues {
    std::optional<project_file::SourceKind> source;  // rb_video, rb_twain, rb_folder
    bool cb_vRef = false;                             // the video source is a still source's live reference
    QString cb_playbackFPS;                           // the playback rate, as its list shows it
    double rse_FPSBase = 0;                           // the base rate
    qint32 rs_prevJPEGQ = 0;                          // the JPEG quality of preview pictures
    // Grabbing
    bool cb_justfile = false;  // keep the picture file as it came
    bool cb_UseMulti = false;  // several shots a grab
    bool cb_blank = false;     // blank screen while grabbing
    bool cb_showAver = false;  // show the frame averager while grabbing
    // Sounds
    bool cb_file = false;  // a frame stored
    bool cb_pc = false;    // through the PC speaker
    bool cb_tl = false;    // at time-lapse grabs
    bool cb_aver = false;  // at averaging
    // Views
    bool cb_pDir = false;         // the playback direction
    bool cb_progBut = false;      // the program mode on the transport button
    bool cb_titlesafe = false;
    bool cb_centercross = false;
    bool cb_centerlines = false;
    bool cb_bContour = false;
    bool operator==(const OptionValues&) const = default;
};

// The settings window's values that no settings file stores.
struct GrabbingOptions {
    bool cb_UseMulti = false;
    bool cb_aver = false;
    bool operator==(const GrabbingOptions&) const = default;
};

// The settings window's capture choices that no settings file stores, as its controls show them. Before a
// settings window publishes them there are none: every box clear, no rows, the delay 0 and no camera bound.
struct CaptureChoices {
    bool cb_Preview = false;
    bool cb_preventBlack = false;
    QList<side_files::ExposureRow> lv_exposures;
    bool rb_exposureManual = false;
    double se_exposureDelay = 0;  // seconds
    std::array<qint32, 4> CameraBinding{-1, -1, -1, -1};  // the camera of each folder stream
    bool operator==(const CaptureChoices&) const = default;
};

// One key per group of the store: the project record's groups, the program settings, and the settings
// window's unsaved values and whether it has published them.
enum class OptionKey {
    Project = 1 << 0,  // the program-wide variables the project file stores
    Menu = 1 << 1,     // the main menu's checked items the project file stores
    Info = 1 << 2,
    Properties = 1 << 3,
    Keyer = 1 << 4,
    Averager = 1 << 5,
    Exporter = 1 << 6,
    Mix = 1 << 7,
    Grid = 1 << 8,
    OnionSets = 1 << 9,
    MultiGrab = 1 << 10,
    EvfGain = 1 << 11,
    DpSets = 1 << 12,
    XSeq = 1 << 13,
    Histogram = 1 << 14,
    WaveForm = 1 << 15,
    Program = 1 << 16,  // Zoetrix.ini's settings
    Grabbing = 1 << 17,
    Published = 1 << 18,  // a settings window publishes its values, or has stopped
    Capture = 1 << 19,
};
Q_DECLARE_FLAGS(OptionKeys, OptionKey)
Q_DECLARE_OPERATORS_FOR_FLAGS(OptionKeys)

// The program's options: the project settings record, the program settings record (the main menu's
// checked items among them) and the settings window's values no file stores. The settings window shows
// them and writes each change back; persistence reads and writes them; every other window reads them.
class Options : public QObject {
    Q_OBJECT
public:
    using SourceKind = project_file::SourceKind;
    using ProjectSettings = project_file::ProjectSettings;
    using ProgramSettings = program_settings::ProgramSettings;

    // --- Whole records
    const ProjectSettings& Project() const { return project_; }
    const ProgramSettings& Program() const { return program_; }
    // Each group that differs is told, in one signal.
    void SetProject(const ProjectSettings& settings);
    void SetProgram(const ProgramSettings& settings);

    // --- The frame rates: FpsBase, the frames per second for timing and timecode, and CaptureFps, the rate
    // stored with the project (-1 before a project is read).
    quint8 FpsBase() const { return project_.FpsBase; }
    qint32 CaptureFps() const { return project_.CaptureFps; }
    void SetFpsBase(quint8 v) { store(project_.FpsBase, v, OptionKey::Project); }
    void SetCaptureFps(qint32 v) { store(project_.CaptureFps, v, OptionKey::Project); }
    // FpsBase and CaptureFps become the settings window's FPS base as the program takes it
    // (settings_plan::FpsBaseOf).
    void TakeFpsBase(double setting);

    // --- Groups of the project record
    const ProjectSettings::Menu& menu() const { return project_.menu; }
    const ProjectSettings::Info& info() const { return project_.info; }
    const ProjectSettings::Properties& properties() const { return project_.properties; }
    const ProjectSettings::Keyer& keyer() const { return project_.keyer; }
    const ProjectSettings::Averager& averager() const { return project_.averager; }
    const ProjectSettings::Exporter& exporter() const { return project_.exporter; }
    const ProjectSettings::Mix& mix() const { return project_.mix; }
    const ProjectSettings::Grid& grid() const { return project_.grid; }
    const ProjectSettings::OnionSets& onionSets() const { return project_.onionSets; }
    const ProjectSettings::MultiGrab& multiGrab() const { return project_.multiGrab; }
    const ProjectSettings::EvfGain& evfGain() const { return project_.evfGain; }
    const ProjectSettings::DpSets& dpSets() const { return project_.dpSets; }
    const ProjectSettings::XSeq& xseq() const { return project_.xseq; }
    const ProjectSettings::Histogram& histogram() const { return project_.histogram; }
    const ProjectSettings::WaveForm& waveForm() const { return project_.waveForm; }
    void SetMenu(const ProjectSettings::Menu& v) { store(project_.menu, v, OptionKey::Menu); }
    void SetInfo(const ProjectSettings::Info& v) { store(project_.info, v, OptionKey::Info); }
    void SetProperties(const ProjectSettings::Properties& v) { store(project_.properties, v, OptionKey::Properties); }
    void SetKeyer(const ProjectSettings::Keyer& v) { store(project_.keyer, v, OptionKey::Keyer); }
    void SetAverager(const ProjectSettings::Averager& v) { store(project_.averager, v, OptionKey::Averager); }
    void SetExporter(const ProjectSettings::Exporter& v) { store(project_.exporter, v, OptionKey::Exporter); }
    void SetMix(const ProjectSettings::Mix& v) { store(project_.mix, v, OptionKey::Mix); }
    void SetGrid(const ProjectSettings::Grid& v) { store(project_.grid, v, OptionKey::Grid); }
    void SetOnionSets(const ProjectSettings::OnionSets& v) { store(project_.onionSets, v, OptionKey::OnionSets); }
    void SetMultiGrab(const ProjectSettings::MultiGrab& v) { store(project_.multiGrab, v, OptionKey::MultiGrab); }
    void SetEvfGain(const ProjectSettings::EvfGain& v) { store(project_.evfGain, v, OptionKey::EvfGain); }
    void SetDpSets(const ProjectSettings::DpSets& v) { store(project_.dpSets, v, OptionKey::DpSets); }
    void SetXSeq(const ProjectSettings::XSeq& v) { store(project_.xseq, v, OptionKey::XSeq); }
    void SetHistogram(const ProjectSettings::Histogram& v) { store(project_.histogram, v, OptionKey::Histogram); }
    void SetWaveForm(const ProjectSettings::WaveForm& v) { store(project_.waveForm, v, OptionKey::WaveForm); }

    // --- The settings window's unsaved values
    const GrabbingOptions& grabbing() const { return grabbing_; }
    void SetGrabbing(const GrabbingOptions& v) { store(grabbing_, v, OptionKey::Grabbing); }
    // None while no settings window publishes.
    CaptureChoices capture() const { return Known() ? capture_ : CaptureChoices{}; }
    void SetCapture(const CaptureChoices& v) { store(capture_, v, OptionKey::Capture); }

    // --- What the settings window shows, as other windows read it
    OptionValues Values() const;
    // A settings window publishes its options.
    bool Known() const { return published_; }
    bool VideoSource() const { return Known() && properties().source == SourceKind::Video; }
    bool TwainSource() const { return Known() && properties().source == SourceKind::Twain; }
    bool FolderSource() const { return Known() && properties().source == SourceKind::Folder; }
    bool LiveReference() const { return Known() && properties().cb_vRef; }
    // The video source delivers pictures: it is the source, or a still source's live reference.
    bool VideoInUse() const { return VideoSource() || LiveReference(); }

    // The values into their groups; no source means none published. `changed` follows a real change only.
    void Set(const OptionValues& values);
    // No options, as before a settings window publishes them; the records keep their values.
    void Reset();

Q_SIGNALS:
    void changed(model::OptionKeys keys);

private:
    template <class T>
    void store(T& member, const T& value, OptionKey key)
    {
        if (member == value)
            return;
        member = value;
        Q_EMIT changed(key);
    }

    ProjectSettings project_;
    ProgramSettings program_;
    GrabbingOptions grabbing_;
    CaptureChoices capture_;
    bool published_ = false;
};

// The program's options.
Options& options();

}  // namespace model
