/*
 * Keeps the program's one Sequences object and passes its setters through StoreAndTell, which
 * compares the new value with the held one, stores it and then sends the signal of its group. The
 * signals carry no value, so a receiver reads the getters, and two counts changed one after the
 * other send numbersChanged twice. Reset goes round that path and is run by ResetProgramState.
 */
#include "model/sequences.h"

#include "model/program_state.h"
#include "model/tell_change.h"

namespace model {

void Sequences::SetSelectedSequence(const TSequence& sequence)
{
    StoreAndTell(*this, v_.SelectedSequence, sequence, &Sequences::selectionChanged);
}

void Sequences::SetSelectedBackground(const TBackground& background)
{
    StoreAndTell(*this, v_.SelectedBackground, background, &Sequences::selectionChanged);
}

void Sequences::SetSelectedRotoscope(const TRotoscope& rotoscope)
{
    StoreAndTell(*this, v_.SelectedRotoscope, rotoscope, &Sequences::selectionChanged);
}

void Sequences::SetCurrentBackground(const TBackground& background)
{
    StoreAndTell(*this, v_.CurrentBackground, background, &Sequences::currentChanged);
}

void Sequences::SetCurrentRotoscope(const TRotoscope& rotoscope)
{
    StoreAndTell(*this, v_.CurrentRotoscope, rotoscope, &Sequences::currentChanged);
}

void Sequences::SetLastSequenceNumber(qint32 number)
{
    // With 4 held, setting 4 sends nothing; setting 5 stores it first, so a directly connected
    // slot already reads 5.
    StoreAndTell(*this, v_.LastSequenceNumber, number, &Sequences::numbersChanged);
}

void Sequences::SetLastBackgroundNumber(qint32 number)
{
    StoreAndTell(*this, v_.LastBackgroundNumber, number, &Sequences::numbersChanged);
}

void Sequences::SetLastRotoscopeNumber(qint32 number)
{
    StoreAndTell(*this, v_.LastRotoscopeNumber, number, &Sequences::numbersChanged);
}

void Sequences::SetSequencesCreated(qint32 count)
{
    StoreAndTell(*this, v_.SequencesCreated, count, &Sequences::numbersChanged);
}

void Sequences::SetSequenceCount(qint32 count)
{
    StoreAndTell(*this, v_.SequenceCount, count, &Sequences::numbersChanged);
}

void Sequences::SetBackgroundCount(qint32 count)
{
    StoreAndTell(*this, v_.BackgroundCount, count, &Sequences::numbersChanged);
}

void Sequences::SetRotoscopeCount(qint32 count)
{
    StoreAndTell(*this, v_.RotoscopeCount, count, &Sequences::numbersChanged);
}

void Sequences::SetMarkerCount(qint32 count)
{
    StoreAndTell(*this, v_.MarkerCount, count, &Sequences::markersChanged);
}

void Sequences::SetMarkers(Tmarkers* markers)
{
    // Only the pointers are compared: a change inside the same list sends nothing from here, and a
    // replaced list is not freed.
    StoreAndTell(*this, v_.Markers, markers, &Sequences::markersChanged);
}

void Sequences::Reset()
{
    v_ = Values{};
}

namespace {
// Defined ahead of ResetRegistered, since statics of one file initialise in order: the object
// exists before its reset is registered.
Sequences TheSequences;
// A reset of the program state resets the sequences with it.
const bool ResetRegistered = (OnResetProgramState([] { TheSequences.Reset(); }), true);
}  // namespace

Sequences& sequences()
{
    return TheSequences;
}

}  // namespace model
