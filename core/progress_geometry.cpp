/*
 * Turns a flat progress bar's size, position and maximum into a list of rectangles, and derives a
 * frame colour. PaintFlatBar settles the size first, since the frame and the filled part are
 * measured from it. The smooth form fills in proportion to the position, the block form draws
 * whole blocks over a background laid first.
 */
#include "core/progress_geometry.h"

#include "core/numbers.h"

#include <algorithm>

namespace {

constexpr int BlockPitch = FlatBarBlockWidth + 1;

// Whole blocks plus the frame and the one-pixel gaps; never below one block.
int SnapToBlocks(int length)
{
    // With a pitch of 9, a length of 100 becomes 9 * (97 / 9) + 3 = 93, while 147 holds exactly 16
    // blocks and stays.
    return length <= 11 ? 12 : BlockPitch * ((length - 3) / BlockPitch) + 3;
}

// Length of the filled part within an inside of the given length, kept inside the frame.
int FilledLength(int inside, int position, int max)
{
    // The 64-bit product keeps a large position from overflowing.
    const qint64 filled = qint64(inside) * position / max;
    return int(std::max<qint64>(0, std::min<qint64>(filled, inside)));
}

int BlockCount(int blocks, int position, int max)
{
    // Snapping leaves at least one block, so this never divides by zero. A maximum of 100 over 16
    // blocks gives 6 per block: position 96 already fills the bar, and the cap below holds 100 at
    // 16.
    const int perBlock = max / blocks;
    // A maximum below the block count gives no whole step per block: count against the maximum itself.
    const double exact = perBlock != 0 ? double(position) / perBlock : double(position) * blocks / max;
    const qint64 rounded = Round(exact);
    if (rounded <= 0)
        return 0;
    return int(std::min<qint64>(rounded, blocks));
}

}  // namespace

FlatBarPaint PaintFlatBar(const FlatBarLook& look)
{
    FlatBarPaint out;
    const bool vertical = look.orientation == pbVertical;
    int w = look.width;
    int h = look.height;
    const auto add = [&out](int left, int top, int right, int bottom, const QColor& color) {
        if (right > left && bottom > top)
            out.rects.push_back({left, top, right, bottom, color});
    };

    if (!look.smooth) {
        (vertical ? h : w) = SnapToBlocks(vertical ? h : w);
        add(0, 0, w, h, look.color);
    }
    out.width = w;
    out.height = h;

    add(0, 0, w, 1, look.border);
    add(0, h - 1, w, h, look.border);
    add(0, 1, 1, h - 1, look.border);
    add(w - 1, 1, w, h - 1, look.border);

    out.max = look.max == 0 ? 1 : look.max;
    const int max = out.max;

    if (look.smooth) {
        if (!vertical) {
            const int x = 2 + FilledLength(w - 4, look.position, max);
            add(2, 2, x, h - 2, look.element);
            add(x, 2, w - 2, h - 2, look.color);
        } else {
            // A vertical bar grows upward: height 104 at 25 of 100 gives y = 77, filled down to
            // row 101.
            const int y = h - 2 - FilledLength(h - 4, look.position, max);
            add(2, y, w - 2, h - 2, look.element);
            add(2, 2, w - 2, y, look.color);
        }
        return out;
    }

    const int blocks = ((vertical ? h : w) - 3) / BlockPitch;
    const int count = BlockCount(blocks, look.position, max);
    for (int i = 0; i < count; ++i) {
        if (!vertical) {
            const int left = 2 + BlockPitch * i;
            add(left, 2, left + FlatBarBlockWidth, h - 2, look.element);
        } else {
            const int bottom = h - 2 - BlockPitch * i;
            add(2, bottom - FlatBarBlockWidth, w - 2, bottom, look.element);
        }
    }
    return out;
}

QColor DerivedBorderColor(const QColor& control, int advColorBorder)
{
    // Lightness 0.5 with advColorBorder 30 gives 50 + 10 - 30 = 30, so 0.3; hue and saturation are
    // kept.
    float hue = 0, saturation = 0, lightness = 0;
    control.toHsl().getHslF(&hue, &saturation, &lightness);
    const double points = std::clamp(double(lightness) * 100 + 10 - advColorBorder, 0.0, 100.0);
    return QColor::fromHslF(hue, saturation, float(points / 100)).toRgb();
}
