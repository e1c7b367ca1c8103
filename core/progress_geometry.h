#pragma once

#include <QColor>

#include <vector>

enum TProgressBarOrientation { pbHorizontal, pbVertical };

// One filled rectangle of the flat progress bar, end-exclusive (right and bottom are not filled).
struct FlatBarRect {
    int left, top, right, bottom;
    QColor color;
    bool operator==(const FlatBarRect&) const = default;
};

// What the flat progress bar paints with, in client pixels.
struct FlatBarLook {
    int width = 147;
    int height = 16;
    int position = 0;
    int max = 100;
    bool smooth = false;
    TProgressBarOrientation orientation = pbHorizontal;
    QColor color;    // the unfilled part
    QColor element;  // the filled part and the blocks
    QColor border;   // the frame
};

struct FlatBarPaint {
    int max = 1;                     // the maximum after a 0 became 1; the bar keeps it
    int width = 0, height = 0;       // the painted size (the block form snaps it to whole blocks)
    std::vector<FlatBarRect> rects;  // filled in this order
};

constexpr int FlatBarBlockWidth = 8;

// The flat progress bar's picture as filled rectangles.
FlatBarPaint PaintFlatBar(const FlatBarLook& look);

// The frame colour derived from the control's colour: its HSL lightness (0-100)
// becomes lightness + 10 - advColorBorder, kept within 0..100.
QColor DerivedBorderColor(const QColor& control, int advColorBorder);
