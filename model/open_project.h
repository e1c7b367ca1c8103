#pragma once

#include "core/project_place.h"
#include "core/records.h"

#include <QObject>
#include <QString>

namespace model {

// The open project's values with their initial ones: a reset assigns a fresh record.
struct OpenProjectState {
    // The open project's place, as project_place::Of builds it, and the projects location the chooser
    // lists and the name dialog works in (with "/").
    QString ProjectsLocation;
    QString ProjectName;
    QString ProjectFolder;
    QString ProjectFile;
    bool ProjectOpen = false;
    quint8 AppMode = 0;        // 0 grabber, 1 backgrounds, 2 rotoscope, 5 markers, 6 RAM player, 7 colour picker
    TSequence CurrentSequence;  // the sequence being worked on
};

// The open project: its place, whether it is open, the mode and the current sequence. They are written
// through its routines only, so the views that observe its signals are told.
class OpenProject : public QObject {
    Q_OBJECT
public:
    const QString& ProjectsLocation() const { return s_.ProjectsLocation; }
    const QString& ProjectName() const { return s_.ProjectName; }
    const QString& ProjectFolder() const { return s_.ProjectFolder; }
    const QString& ProjectFile() const { return s_.ProjectFile; }
    bool ProjectOpen() const { return s_.ProjectOpen; }
    quint8 AppMode() const { return s_.AppMode; }
    const TSequence& CurrentSequence() const { return s_.CurrentSequence; }

    // The open project's place; empty while none is named.
    ProjectPlace Place() const;
    // `place` becomes the open project's: ProjectFolder, ProjectName and ProjectFile take its values. An
    // opening commits the place first (the reader works in it) and says it is open when it ends.
    void Commit(const ProjectPlace& place);
    // ProjectsLocation, normalised.
    void SetLocation(const QString& location);
    // An opening ended: ProjectOpen is set and `opened` is sent, also when the project was open before.
    void Open();
    // ProjectOpen is cleared; `closed` is sent when it was set. The place stays.
    void Close();
    void SetMode(quint8 mode);
    // `sequence` becomes the current sequence.
    void SetCurrentSequence(const TSequence& sequence);
    // One value of the current sequence: its name, its frame count (frame files found), its length
    // (entries of its frame list as last applied) and the state of its row (armed, inactive ...).
    void SetSequenceName(const QString& name);
    void SetSequenceCount(qint32 count);
    void SetSequenceLength(qint32 length);
    void SetSequenceState(qint32 state);
    // The current sequence's folder is cleared: no sequence is armed for grabbing.
    void ClearSequenceFolder();
    // Every value its initial one, without signals.
    void Reset();

Q_SIGNALS:
    void opened();
    void closed();
    // AppMode changed.
    void modeChanged();
    // A value of CurrentSequence changed.
    void sequenceChanged();

private:
    OpenProjectState s_;
};

// The program's open project.
OpenProject& project();

}  // namespace model
