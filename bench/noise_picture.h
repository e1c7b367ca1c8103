#pragma once

// A 24-bit picture of pseudo-random bytes, the same for the same seed: nothing in it compresses or repeats.

#include <QImage>

namespace bench {

inline QImage Noise(int width, int height, quint32 seed)
{
    QImage image(width, height, QImage::Format_BGR888);
    for (int y = 0; y < height; ++y) {
        uchar* row = image.scanLine(y);
        for (int i = 0; i < width * 3; ++i) {
            seed = seed * 1664525u + 1013904223u;
            row[i] = uchar(seed >> 24);
        }
    }
    return image;
}

}  // namespace bench
