/*
 * Loads libavdevice at run time and calls its registration routine through a looked-up symbol,
 * keeping the outcome for later callers.
 */
#include "platform/device_inputs.h"

#include <dlfcn.h>

#include <mutex>

namespace platform {

QString RegisterDeviceInputs()
{
    static std::once_flag once;
    static QString failure;
    // A caller that arrives while another thread is still loading blocks here until that finishes,
    // so failure is complete before it is read. A failed attempt also counts as done and is not
    // repeated.
    std::call_once(once, [] {
        // Kept loaded for the life of the program: the inputs it registers point into it.
        void* library = dlopen(ZOETRIX_AVDEVICE_SONAME, RTLD_NOW | RTLD_NODELETE);
        if (!library) {
            failure = QString("The video device library %1 cannot be loaded: %2")
                          .arg(QLatin1String(ZOETRIX_AVDEVICE_SONAME), QString::fromLocal8Bit(dlerror()));
            return;
        }
        const auto registerAll = reinterpret_cast<void (*)()>(dlsym(library, "avdevice_register_all"));
        if (!registerAll) {
            failure = QString("The video device library %1 has no avdevice_register_all")
                          .arg(QLatin1String(ZOETRIX_AVDEVICE_SONAME));
            return;
        }
        registerAll();
    });
    return failure;
}

std::jthread RegisterDeviceInputsAhead()
{
    return std::jthread([] { RegisterDeviceInputs(); });
}

}  // namespace platform
