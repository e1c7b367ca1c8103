#pragma once

#include "core/records.h"

#include <QtGlobal>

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
