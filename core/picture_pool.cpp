#include "core/picture_pool.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>

#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <mutex>
#include <vector>

namespace imagecodec {
namespace {

// From about one huge page up (a full-HD frame at half size in 32 bits); smaller pictures come from the
// ordinary allocator.
constexpr std::size_t kPoolFrom = std::size_t(31) << 16;
constexpr std::size_t kHeader = 64;  // the block's Header, and data kept 64-byte aligned
// Blocks are mappings of their own that start on a huge page: a fresh picture then takes a few page faults
// instead of thousands. A block ends on a huge page when that adds at most 1/32 of its length, else on an
// ordinary page.
constexpr std::size_t kHugePage = std::size_t(2) << 20;
constexpr std::size_t kPage = 4096;
// A freed frame cache is kept whole for the next fill, which then writes into memory it already has
// instead of pages the kernel must find and zero: up to an eighth of the machine's memory. Beyond the
// newest few blocks (a live stream's), the kernel may take the pages back when it runs short.
constexpr std::size_t kHotBlocks = 4;
std::size_t MaxFreeBytes()
{
    static const std::size_t bytes = [] {
        const long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGESIZE);
        const std::size_t machine = pages > 0 && size > 0 ? std::size_t(pages) * std::size_t(size) : 0;
        return std::max(machine / 8, std::size_t(512) << 20);
    }();
    return bytes;
}

struct Block {
    void* memory;
    std::size_t capacity;  // bytes after the header
};

struct Header {
    std::size_t capacity;  // bytes after the header
    bool mapped;           // a mapping of its own (capacity + kHeader long), else from the heap
};
static_assert(sizeof(Header) <= kHeader);

Header& HeaderOf(void* memory) { return *static_cast<Header*>(memory); }

// A mapping holding the header and bytes; nullptr when memory is short.
void* Map(std::size_t bytes)
{
    if (bytes > SIZE_MAX - kHeader - 2 * kHugePage)
        return nullptr;
    const std::size_t pages = (kHeader + bytes + kPage - 1) / kPage * kPage;
    const std::size_t hugePages = (pages + kHugePage - 1) / kHugePage * kHugePage;
    const std::size_t length = hugePages - pages <= pages / 32 ? hugePages : pages;
    void* mapped = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    // The aligned part of a mapping one huge page longer is kept.
    auto* start = static_cast<char*>(mapped);
    const std::size_t head = (kHugePage - reinterpret_cast<std::uintptr_t>(start) % kHugePage) % kHugePage;
    char* aligned = start + head;
    if (head > 0)
        munmap(start, head);
    munmap(aligned + length, kHugePage - head);
    madvise(aligned, length, MADV_HUGEPAGE);  // where huge pages are off, ordinary pages serve
    HeaderOf(aligned) = {length - kHeader, true};
    return aligned;
}

void* FromHeap(std::size_t bytes)
{
    void* memory = std::aligned_alloc(kHeader, (kHeader + bytes + kHeader - 1) / kHeader * kHeader);
    if (memory)
        HeaderOf(memory) = {bytes, false};
    return memory;
}

void Drop(void* memory)
{
    if (HeaderOf(memory).mapped)
        munmap(memory, HeaderOf(memory).capacity + kHeader);
    else
        std::free(memory);
}

struct Pool {
    std::mutex lock;
    std::vector<Block> free;  // oldest first
    std::size_t freeBytes = 0;
};

// Never destroyed: pictures may outlive every static object.
Pool& ThePool()
{
    static Pool* pool = new Pool;
    return *pool;
}

// A block whose capacity covers bytes without wasting more than a quarter; a fresh one otherwise.
void* Acquire(std::size_t bytes)
{
    if (bytes < kPoolFrom)
        return FromHeap(bytes);
    {
        Pool& pool = ThePool();
        std::lock_guard guard(pool.lock);
        // Newest first: its pages are the likeliest to be still in the caches.
        for (auto it = pool.free.rbegin(); it != pool.free.rend(); ++it) {
            if (it->capacity >= bytes && it->capacity - bytes <= bytes / 4) {
                void* memory = it->memory;
                pool.freeBytes -= it->capacity;
                pool.free.erase(std::next(it).base());
                return memory;
            }
        }
    }
    return Map(bytes);
}

void Release(void* memory)
{
    if (!memory)
        return;
    const std::size_t capacity = HeaderOf(memory).capacity;
    std::vector<void*> dropped;
    if (HeaderOf(memory).mapped && capacity <= MaxFreeBytes()) {
        Pool& pool = ThePool();
        std::lock_guard guard(pool.lock);
        while (!pool.free.empty() && pool.freeBytes + capacity > MaxFreeBytes()) {
            dropped.push_back(pool.free.front().memory);
            pool.freeBytes -= pool.free.front().capacity;
            pool.free.erase(pool.free.begin());
        }
        // The block that leaves the newest few: its pages after the header's may go back to the kernel
        // until it is used again (it then finds them as they were, or zeroed).
        if (pool.free.size() >= kHotBlocks) {
            auto* cold = static_cast<char*>(pool.free[pool.free.size() - kHotBlocks].memory);
            madvise(cold + kPage, pool.free[pool.free.size() - kHotBlocks].capacity + kHeader - kPage, MADV_FREE);
        }
        pool.free.push_back({memory, capacity});
        pool.freeBytes += capacity;
    } else {
        dropped.push_back(memory);
    }
    for (void* block : dropped)
        Drop(block);
}

}  // namespace

QImage PooledPicture(int width, int height, QImage::Format format)
{
    if (width <= 0 || height <= 0)
        return {};
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    const qsizetype bytesPerLine = (qsizetype(width) * depth + 31) / 32 * 4;
    const std::size_t bytes = std::size_t(bytesPerLine) * std::size_t(height);
    if (bytes < kPoolFrom)
        return QImage(width, height, format);
    void* memory = Acquire(bytes);
    if (!memory)
        return {};
    auto* data = static_cast<uchar*>(memory) + kHeader;
    return QImage(data, width, height, bytesPerLine, format, Release, memory);
}

PooledBuffer::PooledBuffer(std::size_t bytes) : block_(Acquire(bytes))
{
    if (block_) {
        data_ = static_cast<unsigned char*>(block_) + kHeader;
        size_ = bytes;
    }
}

PooledBuffer::~PooledBuffer()
{
    Release(block_);
}

}  // namespace imagecodec
