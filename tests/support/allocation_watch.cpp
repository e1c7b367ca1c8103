/*
 * Keeps the size of the largest allocation in one process-wide atomic, which a sanitizer malloc
 * hook raises and AllocationWatch objects read or clear. The watches hold no data of their own, so
 * making a second one also sets the figure back to 0 for the first.
 */
#include "tests/support/allocation_watch.h"

#include <atomic>

#if defined(__SANITIZE_ADDRESS__)
#define ZOETRIX_ALLOCATION_HOOKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZOETRIX_ALLOCATION_HOOKS 1
#endif
#endif

namespace testkit {
namespace {

std::atomic<std::size_t> largestAllocation{0};

#ifdef ZOETRIX_ALLOCATION_HOOKS
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                                         void (*)(const volatile void*));

void OnMalloc(const volatile void*, std::size_t size)
{
    std::size_t seen = largestAllocation.load(std::memory_order_relaxed);
    // A failed exchange reloads seen, so the loop ends once this size is stored or another thread
    // has stored one at least as large.
    while (size > seen && !largestAllocation.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
    }
}

void OnFree(const volatile void*) {}

bool InstallHooks()
{
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
    return installed;
}
#else
bool InstallHooks() { return false; }
#endif

}  // namespace

AllocationWatch::AllocationWatch()
{
    InstallHooks();
    reset();
}

bool AllocationWatch::available()
{
    return InstallHooks();
}

std::size_t AllocationWatch::largest() const
{
    return largestAllocation.load();
}

void AllocationWatch::reset()
{
    largestAllocation.store(0);
}

}  // namespace testkit
