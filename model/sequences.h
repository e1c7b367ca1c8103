#pragma once

#include "core/records.h"

#include <QObject>
#include <QtGlobal>

class Tmarkers;

namespace model {

// The project's sequences, backgrounds, rotoscopes and markers as the project window lists them: the rows
// last clicked, the active background and rotoscope, the numbers issued and the entries counted.
class Sequences : public QObject {
    Q_OBJECT
public:
    const TSequence& SelectedSequence() const { return v_.SelectedSequence; }  // the sequence row last clicked
    const TBackground& SelectedBackground() const { return v_.SelectedBackground; }  // the last clicked background
    const TRotoscope& SelectedRotoscope() const { return v_.SelectedRotoscope; }
    void SetSelectedSequence(const TSequence& sequence);
    void SetSelectedBackground(const TBackground& background);
    void SetSelectedRotoscope(const TRotoscope& rotoscope);

    const TBackground& CurrentBackground() const { return v_.CurrentBackground; }  // the active background
    const TRotoscope& CurrentRotoscope() const { return v_.CurrentRotoscope; }
    void SetCurrentBackground(const TBackground& background);
    void SetCurrentRotoscope(const TRotoscope& rotoscope);

    // The last numbers issued, and the counter for new sequence names.
    qint32 LastSequenceNumber() const { return v_.LastSequenceNumber; }
    qint32 LastBackgroundNumber() const { return v_.LastBackgroundNumber; }
    qint32 LastRotoscopeNumber() const { return v_.LastRotoscopeNumber; }
    qint32 SequencesCreated() const { return v_.SequencesCreated; }
    void SetLastSequenceNumber(qint32 number);
    void SetLastBackgroundNumber(qint32 number);
    void SetLastRotoscopeNumber(qint32 number);
    void SetSequencesCreated(qint32 count);

    // Entries added to the project window.
    qint32 SequenceCount() const { return v_.SequenceCount; }
    qint32 BackgroundCount() const { return v_.BackgroundCount; }
    qint32 RotoscopeCount() const { return v_.RotoscopeCount; }
    void SetSequenceCount(qint32 count);
    void SetBackgroundCount(qint32 count);
    void SetRotoscopeCount(qint32 count);

    qint32 MarkerCount() const { return v_.MarkerCount; }
    Tmarkers* Markers() const { return v_.Markers; }  // the marker list, owned by the main window
    void SetMarkerCount(qint32 count);
    void SetMarkers(Tmarkers* markers);

    // Every value its initial one, without signals; the marker list is forgotten, not freed.
    void Reset();

Q_SIGNALS:
    // SelectedSequence, SelectedBackground or SelectedRotoscope.
    void selectionChanged();
    // CurrentBackground or CurrentRotoscope.
    void currentChanged();
    // A last number, SequencesCreated or an entry count.
    void numbersChanged();
    // MarkerCount or the marker list.
    void markersChanged();

private:
    struct Values {
        TSequence SelectedSequence;
        TBackground SelectedBackground;
        TRotoscope SelectedRotoscope;
        TBackground CurrentBackground;
        TRotoscope CurrentRotoscope;
        qint32 LastSequenceNumber = 0;
        qint32 LastBackgroundNumber = 0;
        qint32 LastRotoscopeNumber = 0;
        qint32 SequencesCreated = 0;
        qint32 SequenceCount = 0;
        qint32 BackgroundCount = 0;
        qint32 RotoscopeCount = 0;
        qint32 MarkerCount = 0;
        Tmarkers* Markers = nullptr;
    };
    Values v_;
};

// The program's sequences.
Sequences& sequences();

}  // namespace model
