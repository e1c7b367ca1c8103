#pragma once

#include <span>
#include <vector>

namespace platform {

// Loads the libraries `sonames` for the life of the program and finds each routine of `names` in the
// first of them that has it, in the order of `names`. A missing library or routine ends the program, as
// the loader did when they were linked; `what` names them in that message ("media", "scanner").
std::vector<void*> BindRoutines(std::span<const char* const> sonames, std::span<const char* const> names,
                                const char* what);

}  // namespace platform
