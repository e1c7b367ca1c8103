#pragma once

#include <cstddef>

namespace testkit {

// The largest single allocation made on any thread while the watch lives, for tests that a small file
// cannot make the program ask for a giant block. Only AddressSanitizer's allocator reports allocations;
// without it available() is false and largest() stays 0.
class AllocationWatch {
public:
    AllocationWatch();
    AllocationWatch(const AllocationWatch&) = delete;
    AllocationWatch& operator=(const AllocationWatch&) = delete;

    static bool available();
    std::size_t largest() const;
    void reset();
};

}  // namespace testkit
