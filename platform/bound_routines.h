#pragma once

#include <span>

namespace platform {

// Loads the libraries `sonames` for the life of the program and finds each routine of `names` in the
// first of them that has it, into the same place of `routines`. A missing library or routine ends the
// program, as the loader did when they were linked; `what` names them in that message ("media",
// "scanner"). The callers keep the routines in arrays, which outlive every static object that calls
// them at exit.
void BindRoutines(std::span<const char* const> sonames, std::span<const char* const> names, const char* what,
                  std::span<void*> routines);

}  // namespace platform
