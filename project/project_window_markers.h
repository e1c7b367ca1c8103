#pragma once

#include "core/records.h"

#include <QList>
#include <QString>
#include <QStringList>

// The project window's marker table: what an edit of the marker dialog changes, and the undo line of a
// removal.
namespace marker_rows {

// The properties the dialog changed against the marker it showed.
struct Changes {
    bool name = false, color = false, x = false, y = false, size = false;
    bool any() const { return name || color || x || y || size; }
};
Changes Compare(const TMarker& shown, const TMarker& edited);
// The changed properties of edited go into target, which becomes visible; its other fields stay.
void Apply(const Changes& changes, const TMarker& edited, TMarker& target);

// "[MARKER]=" + count + "~|", then each marker's line + "~|".
QString RemovalUndoLine(const QList<TMarker>& removed);
// The marker lines of such a line's payload (what follows "[MARKER]="): at most the count it gives.
QStringList UndoMarkerLines(const QString& payload);

}  // namespace marker_rows
