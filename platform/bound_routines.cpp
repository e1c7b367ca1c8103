#include "platform/bound_routines.h"

#include <QtGlobal>

#include <dlfcn.h>

namespace platform {

std::vector<void*> BindRoutines(std::span<const char* const> sonames, std::span<const char* const> names,
                                const char* what)
{
    std::vector<void*> libraries;
    for (const char* soname : sonames) {
        // Kept loaded: streams, codecs and backends point into them.
        void* library = dlopen(soname, RTLD_NOW | RTLD_NODELETE);
        if (!library)
            qFatal("Cannot load the %s library %s: %s", what, soname, dlerror());
        libraries.push_back(library);
    }
    std::vector<void*> routines(names.size());
    for (std::size_t r = 0; r < names.size(); ++r) {
        for (void* library : libraries)
            if ((routines[r] = dlsym(library, names[r])))
                break;
        if (!routines[r])
            qFatal("The %s libraries have no routine %s", what, names[r]);
    }
    return routines;
}

}  // namespace platform
