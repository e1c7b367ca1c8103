#include "model/open_project.h"

#include "core/path_codec.h"
#include "model/program_state.h"

namespace model {

ProjectPlace OpenProject::Place() const
{
    // ProjectsLocation may have moved on since: the chooser browses with it.
    return ProjectName.isEmpty() ? ProjectPlace() : project_place::OfFolder(ProjectFolder);
}

void OpenProject::Commit(const ProjectPlace& place)
{
    ProjectFolder = place.folder;
    ProjectName = place.name;
    ProjectFile = place.file;
}

void OpenProject::SetLocation(const QString& location)
{
    ProjectsLocation = path_codec::WithSlash(path_codec::FromStored(location));
}

void OpenProject::Open()
{
    ProjectOpen = true;
    Q_EMIT opened();
}

void OpenProject::Close()
{
    const bool wasOpen = ProjectOpen;
    ProjectOpen = false;
    if (wasOpen)
        Q_EMIT closed();
}

void OpenProject::SetMode(quint8 mode)
{
    if (AppMode == mode)
        return;
    AppMode = mode;
    Q_EMIT modeChanged();
}

void OpenProject::SetGrabberReady(bool ready)
{
    if (GrabberReady == ready)
        return;
    GrabberReady = ready;
    Q_EMIT modeChanged();
}

void OpenProject::SetCurrentSequence(const TSequence& sequence)
{
    if (CurrentSequence == sequence)
        return;
    CurrentSequence = sequence;
    Q_EMIT sequenceChanged();
}

void OpenProject::SetSequenceName(const QString& name)
{
    TSequence sequence = CurrentSequence;
    sequence.name = name;
    SetCurrentSequence(sequence);
}

void OpenProject::SetSequenceCount(qint32 count)
{
    TSequence sequence = CurrentSequence;
    sequence.count = count;
    SetCurrentSequence(sequence);
}

void OpenProject::SetSequenceLength(qint32 length)
{
    TSequence sequence = CurrentSequence;
    sequence.length = length;
    SetCurrentSequence(sequence);
}

void OpenProject::SetSequenceState(qint32 state)
{
    TSequence sequence = CurrentSequence;
    sequence.file.ListState = state;
    SetCurrentSequence(sequence);
}

void OpenProject::ClearSequenceFolder()
{
    TSequence sequence = CurrentSequence;
    sequence.file.Folder.clear();
    SetCurrentSequence(sequence);
}

void OpenProject::Reset()
{
    static_cast<OpenProjectState&>(*this) = OpenProjectState();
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

// The program's names for the open project's values. Bound at compile time, so they may be used during
// start-up in whatever order the files initialise.
constinit QString& ProjectsLocation = model::TheOpenProject.ProjectsLocation;
constinit QString& ProjectName = model::TheOpenProject.ProjectName;
constinit QString& ProjectFolder = model::TheOpenProject.ProjectFolder;
constinit QString& ProjectFile = model::TheOpenProject.ProjectFile;
constinit bool& ProjectOpen = model::TheOpenProject.ProjectOpen;
constinit quint8& AppMode = model::TheOpenProject.AppMode;
constinit bool& GrabberReady = model::TheOpenProject.GrabberReady;
constinit const TSequence& CurrentSequence = model::TheOpenProject.CurrentSequence;
