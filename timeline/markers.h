#pragma once

#include "core/records.h"

#include <QList>
#include <QtGlobal>
#include <array>

class QImage;

// The program's one marker list (global Markers). Entries 0..Count-1 are in use; a deleted entry keeps
// its place, so indices stay stable while a project is open.
class Tmarkers {
public:
    static constexpr int kCapacity = 1000;

    qint32 Count = 0;
    std::array<TMarker, kCapacity> Items;

    // Every used entry back to no place and visible; the list then counts none.
    void Clear();
    // Replaces the not deleted marker at the same place, else appends; nothing beyond the capacity.
    void AddOrReplace(const TMarker& marker);
    void Delete(int index);
    // Copies the entry out, or leaves marker as it is for an index outside the used entries.
    void Get(int index, TMarker& marker) const;
    void Put(int index, const TMarker& marker);
    // The first visible, not deleted marker placed within 3 pixels of (x, y) in both directions, with its
    // Index; Index -1 when none.
    void HitTest(int x, int y, TMarker& hit) const;

    // Every visible marker that is not deleted, as a cross of its colour; wide crosses are three pixels
    // thick. The picture is 24- or 32-bit.
    void DrawAll(QImage& picture) const;
    void DrawAllBold(QImage& picture, bool wide) const;
    static void DrawCross(QImage& picture, const TMarker& marker);
    static void DrawCrossBold(QImage& picture, const TMarker& marker, bool wide);
};

// The markers the main menu generates.
namespace marker_plans {

// The four safe-area markers of a 4:3 or 16:9 picture inside the capture (action safe TL, BR, title safe
// TL, BR), named and coloured, arms across the picture.
struct SafeAreaInput {
    qint32 width = 0;
    qint32 height = 0;
    bool wide = false;  // 16:9, else 4:3
    bool anamorphic = false;
    bool squeeze43 = false;
    bool squeeze169 = false;
    qint32 maskChoice = 0;
    double maskAspect = 0;
};
std::array<TMarker, 4> SafeAreaMarkers(const SafeAreaInput& in);

// Grid crosses at every (c x stepX, r x stepY) inside a width x height picture, column by column.
struct GridPoint {
    qint32 x = 0;
    qint32 y = 0;
};
QList<GridPoint> GridPoints(qint32 width, qint32 height, qint32 stepX, qint32 stepY);

}  // namespace marker_plans
