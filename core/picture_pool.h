#pragma once

#include <QImage>

#include <cstddef>

// Big pictures and codec buffers live on recycled memory: touching fresh pages of a 24-megapixel
// picture costs more than decoding it. Small ones come from the ordinary allocator, whose own reuse
// is enough for them.
namespace imagecodec {

// A picture on a buffer that goes back to the pool when its last copy is gone; a null picture when
// memory is short. Its rows are aligned as QImage aligns them.
QImage PooledPicture(int width, int height, QImage::Format format);

// A scratch buffer of at least the requested size, returned to the pool on destruction.
class PooledBuffer {
public:
    explicit PooledBuffer(std::size_t bytes);
    ~PooledBuffer();
    PooledBuffer(const PooledBuffer&) = delete;
    PooledBuffer& operator=(const PooledBuffer&) = delete;

    unsigned char* data() const { return data_; }
    std::size_t size() const { return size_; }

private:
    void* block_ = nullptr;
    unsigned char* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace imagecodec
