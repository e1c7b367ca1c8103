#pragma once

#include "project/project_file.h"

#include <QObject>
#include <optional>

namespace model {

// The options the windows read, as the program's settings window holds them: the capture source kind and
// the live reference. The settings window publishes every change; before it does, and once it is gone,
// there are none (no source kind, no live reference).
class Options : public QObject {
    Q_OBJECT
public:
    using SourceKind = project_file::SourceKind;

    // A settings window publishes its options.
    bool Known() const { return source_.has_value(); }
    bool VideoSource() const { return source_ == SourceKind::Video; }
    bool TwainSource() const { return source_ == SourceKind::Twain; }
    bool FolderSource() const { return source_ == SourceKind::Folder; }
    // The video source also feeds a still source as its live reference (cb_vRef).
    bool LiveReference() const { return liveReference_; }

    // `changed` follows a real change only.
    void Set(SourceKind source, bool liveReference);
    // No options, as before a settings window publishes them.
    void Reset();

Q_SIGNALS:
    void changed();

private:
    std::optional<SourceKind> source_;
    bool liveReference_ = false;
};

// The program's options.
Options& options();

}  // namespace model
