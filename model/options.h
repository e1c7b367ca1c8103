#pragma once

#include "project/project_file.h"

#include <QObject>
#include <QString>
#include <optional>

namespace model {

// The settings window's values that other windows read, named after its controls. Before a settings
// window publishes them, and once it is gone, there are none: no source kind, every box clear, every
// number 0 and the rate empty.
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

// The options the windows read, as the program's settings window holds them. The settings window
// publishes every change.
class Options : public QObject {
    Q_OBJECT
public:
    using SourceKind = project_file::SourceKind;

    const OptionValues& Values() const { return values_; }
    // A settings window publishes its options.
    bool Known() const { return values_.source.has_value(); }
    bool VideoSource() const { return values_.source == SourceKind::Video; }
    bool TwainSource() const { return values_.source == SourceKind::Twain; }
    bool FolderSource() const { return values_.source == SourceKind::Folder; }
    bool LiveReference() const { return values_.cb_vRef; }
    // The video source delivers pictures: it is the source, or a still source's live reference.
    bool VideoInUse() const { return VideoSource() || LiveReference(); }

    // `changed` follows a real change only.
    void Set(const OptionValues& values);
    // No options, as before a settings window publishes them.
    void Reset();

Q_SIGNALS:
    void changed();

private:
    OptionValues values_;
};

// The program's options.
Options& options();

}  // namespace model
