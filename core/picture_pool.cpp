#include "core/picture_pool.h"

#include <cstdlib>
#include <iterator>
#include <mutex>
#include <vector>

namespace imagecodec {
namespace {

constexpr std::size_t kPoolFrom = std::size_t(8) << 20;
constexpr std::size_t kHeader = 64;  // the block's capacity, and data kept 64-byte aligned
constexpr std::size_t kMaxFreeBlocks = 4;
constexpr std::size_t kMaxFreeBytes = std::size_t(512) << 20;

struct Block {
    void* memory;
    std::size_t capacity;  // bytes after the header
};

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
    if (bytes >= kPoolFrom) {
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
    void* memory = std::aligned_alloc(kHeader, (kHeader + bytes + kHeader - 1) / kHeader * kHeader);
    if (memory)
        *static_cast<std::size_t*>(memory) = bytes;
    return memory;
}

void Release(void* memory)
{
    if (!memory)
        return;
    const std::size_t capacity = *static_cast<std::size_t*>(memory);
    std::vector<void*> dropped;
    if (capacity >= kPoolFrom && capacity <= kMaxFreeBytes) {
        Pool& pool = ThePool();
        std::lock_guard guard(pool.lock);
        while (!pool.free.empty() &&
               (pool.free.size() >= kMaxFreeBlocks || pool.freeBytes + capacity > kMaxFreeBytes)) {
            dropped.push_back(pool.free.front().memory);
            pool.freeBytes -= pool.free.front().capacity;
            pool.free.erase(pool.free.begin());
        }
        pool.free.push_back({memory, capacity});
        pool.freeBytes += capacity;
    } else {
        dropped.push_back(memory);
    }
    for (void* block : dropped)
        std::free(block);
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
