#pragma once

#include <array>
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

// A library bound on first use, in the one source file that binds it: ROUTINES(X) lists its routines as
// X(return type, name, parameters, arguments), and each becomes a definition that calls through a pointer.
// The first call loads the libraries (the soname texts after `what`) and resolves every routine of the
// list. The definitions are hidden, so that the loaded libraries and what they load never bind their own
// calls to them, and they are checked against the library's declarations: a parameter that differs fails
// to compile.
#define ZOETRIX_BOUND_INDEX(type, name, params, args) bound_##name,
#define ZOETRIX_BOUND_NAME(type, name, params, args) #name,
#define ZOETRIX_BOUND_FORWARD(type, name, params, args)                                         \
    extern "C" __attribute__((visibility("hidden"))) type name params                          \
    {                                                                                           \
        return reinterpret_cast<decltype(&::name)>(Resolved(bound_##name)) args;                \
    }
#define ZOETRIX_BIND_ON_FIRST_USE(ROUTINES, what, ...)                                          \
    namespace {                                                                                 \
    enum Routine { ROUTINES(ZOETRIX_BOUND_INDEX) RoutineCount };                                \
    constexpr const char* routineNames[RoutineCount] = {ROUTINES(ZOETRIX_BOUND_NAME)};          \
    constexpr const char* sonames[] = {__VA_ARGS__};                                            \
    void* Resolved(Routine routine)                                                             \
    {                                                                                           \
        static const std::array<void*, RoutineCount> routines = [] {                            \
            std::array<void*, RoutineCount> bound{};                                            \
            platform::BindRoutines(sonames, routineNames, what, bound);                         \
            return bound;                                                                       \
        }();                                                                                    \
        return routines[routine];                                                               \
    }                                                                                           \
    }                                                                                           \
    ROUTINES(ZOETRIX_BOUND_FORWARD)
