/*
 * Carries one marker edit over to other markers, and turns removed markers into an undo line and
 * back into their lines. Compare notes which of five properties differ and Apply copies just
 * those, so markers edited together keep their own values elsewhere.
 */
#include "project/project_window_markers.h"

#include "project/side_files.h"

namespace marker_rows {

Changes Compare(const TMarker& shown, const TMarker& edited)
{
    return {shown.Name != edited.Name, shown.Color != edited.Color, shown.X != edited.X, shown.Y != edited.Y,
            shown.Size != edited.Size};
}

void Apply(const Changes& changes, const TMarker& edited, TMarker& target)
{
    if (changes.name)
        target.Name = edited.Name;
    if (changes.color)
        target.Color = edited.Color;
    if (changes.x)
        target.X = edited.X;
    if (changes.y)
        target.Y = edited.Y;
    if (changes.size)
        target.Size = edited.Size;
    target.Visible = true;
}

QString RemovalUndoLine(const QList<TMarker>& removed)
{
    QString line = QStringLiteral("[MARKER]=") + QString::number(removed.size()) + QStringLiteral("~|");
    for (const TMarker& marker : removed)
        line += side_files::FormatMarkerLine(marker) + QStringLiteral("~|");
    return line;
}

QStringList UndoMarkerLines(const QString& payload)
{
    // Marker lines hold "|" themselves: the fields end in "~|".
    QStringList fields = payload.split(QStringLiteral("~|"));
    // The closing "~|" leaves an empty piece after the split: "2~|a~|b~|" gives 2, a, b and "",
    // which must not pass for a marker line.
    if (!fields.isEmpty() && fields.last().isEmpty())
        fields.removeLast();  // after the last field's "~|"
    bool ok = false;
    const int count = fields.isEmpty() ? 0 : fields.takeFirst().toInt(&ok);
    if (!ok || count < 0)
        return {};
    // A count of 3 with two lines gives those two.
    return fields.mid(0, qMin<qsizetype>(count, fields.size()));
}

}  // namespace marker_rows
