#pragma once

#include <QString>
#include <QtGlobal>

// One marker: a named cross placed on the picture.
struct TMarker {
    QString Name;
    qint32 X = 0;         // centre column in picture pixels from the left (-1 = none)
    qint32 Y = 0;         // centre row in picture pixels from the top (-1 = none)
    qint32 Size = 0;      // arm length in pixels (0 = the centre pixel alone)
    quint32 Color = 0;    // colour number, red in the low byte
    bool Visible = false;
    bool Deleted = false;  // removed; kept in the list so indices stay stable
    qint32 Index = -1;     // position in the list, filled by a hit test (-1 = no hit)
};

class QImage;

// The program's one marker list (global Markers).
class Tmarkers {
public:
    qint32 Count = 0;
    // Every used entry back to no place and visible; the list then counts none.
    void Clear() {}
    // Replaces the marker at the same place or appends it.
    void AddOrReplace(const TMarker&) {}
    // Draws every visible marker that is not deleted.
    void DrawAll(QImage&) {}
};
