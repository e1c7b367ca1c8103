#pragma once

// Removing interlace combing: a picture is split into its two fields, each line doubled, and the fields
// are blended back at 127/255, so every row mixes two neighbouring source rows.

#include <QImage>

namespace fieldfilter {

// upper: even source rows, each doubled; lower: odd source rows, each doubled, starting at row 1 (its row
// 0 is left transparent, so the merge keeps source row 0). Both are fitted to the source (32-bit ARGB).
// Nothing happens for a picture of fewer than 2 rows.
void SplitFields(const QImage& source, QImage& upper, QImage& lower);
// The upper field replaces the picture, then the lower one is blended over it by its alpha times 127/255.
// Nothing happens unless both fields have the picture's size and it has 2 rows or more.
void MergeFields(QImage& picture, const QImage& upper, const QImage& lower);

}  // namespace fieldfilter
