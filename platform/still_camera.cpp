/*
 * Keeps one process-wide list of camera backends behind a mutex and gathers the cameras they
 * report into a single list.
 */
#include "platform/still_camera.h"

#include <mutex>

namespace stillcam {

namespace {

std::mutex& RegistryMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::vector<std::shared_ptr<Backend>>& Registry()
{
    static std::vector<std::shared_ptr<Backend>> backends;
    return backends;
}

}  // namespace

CameraList ListCameras()
{
    // The copied pointers keep the backends alive and let List() run without the lock, so a
    // backend may itself register another meanwhile.
    std::vector<std::shared_ptr<Backend>> backends;
    {
        std::lock_guard lock(RegistryMutex());
        backends = Registry();
    }
    CameraList cameras;
    for (const auto& backend : backends)
        for (auto& camera : backend->List())
            if (camera)
                cameras.push_back(std::move(camera));
    return cameras;
}

void RegisterBackend(std::shared_ptr<Backend> backend)
{
    std::lock_guard lock(RegistryMutex());
    // Compared by pointer, so two separate objects of one backend type both stay.
    for (const auto& known : Registry())
        if (known == backend)
            return;
    Registry().push_back(std::move(backend));
}

void ClearBackends()
{
    std::lock_guard lock(RegistryMutex());
    Registry().clear();
}

}  // namespace stillcam
