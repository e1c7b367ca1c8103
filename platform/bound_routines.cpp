/*
 * Opens the libraries in the order given, then looks each name up in them in that same order, and
 * ends the program through qFatal at the first failure.
 */
#include "platform/bound_routines.h"

#include <QtGlobal>

#include <dlfcn.h>

#include <vector>

namespace platform {

void BindRoutines(std::span<const char* const> sonames, std::span<const char* const> names, const char* what,
                  std::span<void*> routines)
{
    Q_ASSERT(routines.size() == names.size());
    std::vector<void*> libraries;
    for (const char* soname : sonames) {
        // Kept loaded: streams, codecs and backends point into them.
        void* library = dlopen(soname, RTLD_NOW | RTLD_NODELETE);
        if (!library)
            qFatal("Cannot load the %s library %s: %s", what, soname, dlerror());
        libraries.push_back(library);
    }
    for (std::size_t r = 0; r < names.size(); ++r) {
        for (void* library : libraries)
            if ((routines[r] = dlsym(library, names[r])))
                break;
        // Each try overwrites the slot, so it is null here only when the last library lacked the
        // routine too.
        if (!routines[r])
            qFatal("The %s libraries have no routine %s", what, names[r]);
    }
}

}  // namespace platform
