/*
 * Keeps the open project's record and decides which writes are announced. Commit, SetLocation and
 * Reset change it silently; Open signals on every call, Close only if the project was open, and
 * SetMode and SetCurrentSequence only on a real difference. The setters for a single sequence
 * value go through SetCurrentSequence, sharing its comparison and signal.
 */
#include "model/open_project.h"

#include "core/path_codec.h"
#include "model/program_state.h"

namespace model {

ProjectPlace OpenProject::Place() const
{
    // ProjectsLocation may have moved on since: the chooser browses with it.
    return s_.ProjectName.isEmpty() ? ProjectPlace() : project_place::OfFolder(s_.ProjectFolder);
}

void OpenProject::Commit(const ProjectPlace& place)
{
    s_.ProjectFolder = place.folder;
    s_.ProjectName = place.name;
    s_.ProjectFile = place.file;
}

void OpenProject::SetLocation(const QString& location)
{
    s_.ProjectsLocation = path_codec::WithSlash(path_codec::FromStored(location));
}

void OpenProject::Open()
{
    s_.ProjectOpen = true;
    Q_EMIT opened();
}

void OpenProject::Close()
{
    const bool wasOpen = s_.ProjectOpen;
    // Cleared before the signal, so a slot that asks ProjectOpen() already gets false.
    s_.ProjectOpen = false;
    if (wasOpen)
        Q_EMIT closed();
}

void OpenProject::SetMode(quint8 mode)
{
    if (s_.AppMode == mode)
        return;
    s_.AppMode = mode;
    Q_EMIT modeChanged();
}

void OpenProject::SetCurrentSequence(const TSequence& sequence)
{
    if (s_.CurrentSequence == sequence)
        return;
    s_.CurrentSequence = sequence;
    Q_EMIT sequenceChanged();
}

void OpenProject::SetSequenceName(const QString& name)
{
    // The change is made on a copy: edited in place, the held sequence would equal the argument in
    // SetCurrentSequence and no signal would follow.
    TSequence sequence = s_.CurrentSequence;
    sequence.name = name;
    SetCurrentSequence(sequence);
}

void OpenProject::SetSequenceCount(qint32 count)
{
    TSequence sequence = s_.CurrentSequence;
    sequence.count = count;
    SetCurrentSequence(sequence);
}

void OpenProject::SetSequenceLength(qint32 length)
{
    TSequence sequence = s_.CurrentSequence;
    sequence.length = length;
    SetCurrentSequence(sequence);
}

void OpenProject::SetSequenceState(qint32 state)
{
    TSequence sequence = s_.CurrentSequence;
    sequence.file.ListState = state;
    SetCurrentSequence(sequence);
}

void OpenProject::ClearSequenceFolder()
{
    // Name, count and length stay; if the folder is already empty, nothing is sent.
    TSequence sequence = s_.CurrentSequence;
    sequence.file.Folder.clear();
    SetCurrentSequence(sequence);
}

void OpenProject::Reset()
{
    s_ = OpenProjectState();
}

namespace {
OpenProject TheOpenProject;
// A reset of the program state resets the open project with it.
const bool ResetRegistered = (OnResetProgramState([] { TheOpenProject.Reset(); }), true);
}  // namespace

OpenProject& project()
{
    return TheOpenProject;
}

}  // namespace model
