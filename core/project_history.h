#pragma once

#include <QString>

namespace history {

// The project's history log as the windows write it: a line per event, read when a project opens and
// written when it is saved. app/ serves it over the history window; without that window nothing is kept.
class Log {
public:
    virtual ~Log() = default;
    virtual void AddEntry(const QString& line) = 0;
    virtual void Load() = 0;
    virtual void Save() = 0;
};

// The program's history log.
Log& log();

}  // namespace history
