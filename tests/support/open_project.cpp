/*
 * Takes the program-wide model::project() through its commit, open and close steps, so what a test
 * sets here stays in effect after the helper returns.
 */
#include "tests/support/open_project.h"

#include "model/open_project.h"
#include "model/program_state.h"

namespace testkit {

ProjectPlace CommitProject(const QString& folder)
{
    const ProjectPlace place = project_place::OfFolder(folder);
    model::project().Commit(place);
    return place;
}

ProjectPlace OpenProject(const QString& folder)
{
    const ProjectPlace place = CommitProject(folder);
    OpenProject();
    return place;
}

void OpenProject()
{
    model::project().Open();
}

void CloseProject()
{
    model::project().Close();
}

void SetProjectOpen(bool open)
{
    open ? OpenProject() : CloseProject();
}

void EditCurrentSequence(const std::function<void(TSequence&)>& edit)
{
    // The edit works on a local copy, and the model receives the result in one SetCurrentSequence
    // call after edit returns.
    TSequence sequence = model::project().CurrentSequence();
    edit(sequence);
    model::project().SetCurrentSequence(sequence);
}

}  // namespace testkit
