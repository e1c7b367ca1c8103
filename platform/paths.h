#pragma once

#include <QString>

namespace platform {

// The folder, cleaned as text (doubled "/", "." and ".." steps resolved), with one trailing "/". An empty
// folder stays empty: no folder never turns into the root.
QString WithSlash(const QString& folder);

}  // namespace platform
