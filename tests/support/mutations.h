#pragma once

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <random>

namespace testkit {

// Damaged copies of a good file, the same sequence for the same seed on every machine: cuts, flipped
// bits, size fields that lie (0, 1, -1, huge, in either byte order), bytes wiped, chunks dropped or
// repeated, and the words of a dictionary (a reader's own syntax) put in. Each copy carries one to three
// of them, so damage is mostly small and the decoder gets past its first checks.
class Mutator {
public:
    explicit Mutator(std::uint32_t seed, QList<QByteArray> dictionary = {});
    QByteArray operator()(const QByteArray& good);

private:
    int below(int n) { return n <= 1 ? 0 : int(random_() % std::uint32_t(n)); }
    // Where to damage: half the time inside the first 64 bytes, where the headers are.
    int place(int size) { return below(2) ? below(qMin(size, 64)) : below(size); }
    void mutateOnce(QByteArray& bytes);

    std::mt19937 random_;
    QList<QByteArray> dictionary_;
};

}  // namespace testkit
