#include "tests/support/mutations.h"

#include <utility>

namespace testkit {
namespace {

// Values a lying size or offset field takes in damaged files.
constexpr std::uint32_t kLies[] = {0,      1,      2,      0x7F,   0x80,       0xFF,       0x100,      0x3FFF,
                                   0x4000, 0x7FFF, 0x8000, 0xFFFF, 0x10000,    0x7FFFFFFF, 0x80000000, 0xFFFFFFFE,
                                   0xFFFFFFFF};

}  // namespace

Mutator::Mutator(std::uint32_t seed, QList<QByteArray> dictionary)
    : random_(seed), dictionary_(std::move(dictionary))
{
}

QByteArray Mutator::operator()(const QByteArray& good)
{
    QByteArray bytes = good;
    for (int count = 1 + below(3); count > 0; --count)
        mutateOnce(bytes);
    return bytes;
}

void Mutator::mutateOnce(QByteArray& bytes)
{
    if (bytes.isEmpty()) {
        bytes = dictionary_.isEmpty() ? QByteArray(1, char(random_())) : dictionary_[below(int(dictionary_.size()))];
        return;
    }
    const int size = int(bytes.size());
    switch (below(dictionary_.isEmpty() ? 6 : 7)) {
    case 0:  // cut short
        bytes.truncate(below(size));
        break;
    case 1:  // flipped bits
        for (int n = 1 + below(4); n > 0; --n) {
            const int at = place(size);
            bytes[at] = char(bytes[at] ^ (1 << below(8)));
        }
        break;
    case 2: {  // a field of 2 or 4 bytes that lies
        const int width = below(2) ? 2 : 4;
        if (size < width)
            break;
        const int at = qMin(place(size), size - width);
        const std::uint32_t value = kLies[below(int(std::size(kLies)))];
        const bool big = below(2);
        for (int k = 0; k < width; ++k)
            bytes[at + k] = char(value >> (8 * (big ? width - 1 - k : k)));
        break;
    }
    case 3: {  // bytes wiped to one value
        const int at = place(size);
        const char value = char(below(2) ? 0 : 0xFF);
        for (int k = at, end = qMin(size, at + 1 + below(16)); k < end; ++k)
            bytes[k] = value;
        break;
    }
    case 4:  // a chunk dropped
        bytes.remove(place(size), 1 + below(32));
        break;
    case 5: {  // a chunk repeated
        const int at = place(size);
        bytes.insert(at, bytes.mid(at, 1 + below(32)));
        break;
    }
    default:  // a word of the reader's syntax put in
        bytes.insert(below(size + 1), dictionary_[below(int(dictionary_.size()))]);
    }
}

}  // namespace testkit
