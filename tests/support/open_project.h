#pragma once

#include "core/project_place.h"
#include "core/records.h"

#include <functional>

namespace testkit {

// The project whose folder is `folder` becomes the open one's place, as an opening commits it before it
// reads the file; nothing is opened and no folder is made. Returns the place.
ProjectPlace CommitProject(const QString& folder);
// The project whose folder is `folder` is open: its place committed and the opening ended.
ProjectPlace OpenProject(const QString& folder);
// The opening ended for the place committed before.
void OpenProject();
// No project is open; its place stays, as the chooser leaves it.
void CloseProject();
// OpenProject() or CloseProject().
void SetProjectOpen(bool open);
// The current sequence becomes what `edit` makes of it, set through the model as the windows set it.
void EditCurrentSequence(const std::function<void(TSequence&)>& edit);

}  // namespace testkit
