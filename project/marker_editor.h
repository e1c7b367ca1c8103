#pragma once

#include "core/records.h"

#include <optional>

namespace project {

// The marker properties dialog, asked from the marker list. app/ serves it.
class MarkerEditor {
public:
    virtual ~MarkerEditor() = default;

    // The dialog edits the marker and gives it back as left (X of -1 when cancelled); nothing without it.
    virtual std::optional<TMarker> Edit(const TMarker& marker) = 0;
};

// The program's marker editor.
MarkerEditor& markerEditor();

}  // namespace project
