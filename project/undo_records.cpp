/*
 * Turns one line of the undo log into a typed record, and a kind into its tag text. Parse looks
 * for a tag at the start of the line and takes the rest as payload. The project item kinds and the
 * marker kind are accepted with whatever payload they carry, while the frame edits go on to
 * ReadFrameEdit, which can refuse the line. One table of kinds and tags serves both directions, so
 * text that starts with Tag(kind) is read back as that kind.
 */
#include "project/undo_records.h"

#include "project/project_window_markers.h"

#include <array>
#include <utility>

namespace undo_records {

namespace {

// In the order Undo has always tested them.
constexpr std::array<std::pair<Kind, const char*>, 8> Tags{{
    {Kind::Sequence, "[SEQUENCE]="},
    {Kind::Background, "[BACKGROUND]="},
    {Kind::Rotoscope, "[ROTOSCOPE]="},
    {Kind::ReplaceFrame, "[REP_FRAME]="},
    {Kind::DeleteFrames, "[DEL_FRAME]="},
    {Kind::InsertFrames, "[INS_FRAME]="},
    {Kind::DuplicateFrames, "[DUP_FRAME]="},
    {Kind::Marker, "[MARKER]="},
}};

// Text that is no number, does not fit an int or is negative gives nothing, so counts and
// positions are zero or more.
std::optional<int> Number(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < 0)
        return std::nullopt;
    return value;
}

// Fields each followed by "|": the last, empty piece after the final separator is no field.
QStringList TerminatedFields(const QString& payload)
{
    // "a|b|" splits into "a", "b" and an empty piece, which is dropped, leaving two fields. "a|b"
    // gives the same two, and an empty payload gives none.
    QStringList fields = payload.split(u'|');
    if (!fields.isEmpty() && fields.last().isEmpty())
        fields.removeLast();
    return fields;
}

bool ReadFrameEdit(Record& record)
{
    switch (record.kind) {
    case Kind::ReplaceFrame: {
        const qsizetype bar = record.payload.indexOf(u'|');
        // Both paths must hold text: a separator at index 0 means no kept copy, one at the very
        // end means no frame path.
        if (bar <= 0 || bar + 1 >= record.payload.size())
            return false;
        record.replaced = {record.payload.left(bar), record.payload.mid(bar + 1)};
        return !record.replaced.framePath.contains(u'|');
    }
    case Kind::DeleteFrames: {
        const QStringList fields = TerminatedFields(record.payload);
        if (fields.size() < 4)
            return false;
        const std::optional<int> count = Number(fields[0]);
        // Three folder and prefix fields follow the count, then the names: "2|del|pre|frames|b|a|"
        // has six fields, and 6 - 4 matches the 2.
        if (!count || *count != fields.size() - 4 || *count == 0)
            return false;
        record.deleted = {fields[1], fields[2], fields[3], fields.mid(4)};
        // The prefix may be empty, but neither folder may.
        return !record.deleted.deletedFolder.isEmpty() && !record.deleted.frameFolder.isEmpty();
    }
    case Kind::InsertFrames:
    case Kind::DuplicateFrames: {
        const QStringList fields = TerminatedFields(record.payload);
        if (fields.size() != 2)
            return false;
        const std::optional<int> count = Number(fields[0]);
        const std::optional<int> position = Number(fields[1]);
        // Position 0 is valid, being the start of the list; a count of 0 is refused.
        if (!count || !position || *count == 0)
            return false;
        record.gap = {*count, *position};
        return true;
    }
    default:
        return true;
    }
}

}  // namespace

QString Tag(Kind kind)
{
    for (const auto& [k, tag] : Tags)
        if (k == kind)
            return QString::fromLatin1(tag);
    return {};
}

std::optional<Record> Parse(const QString& line)
{
    for (const auto& [kind, tag] : Tags) {
        const QLatin1StringView text(tag);
        if (!line.startsWith(text))
            continue;
        Record record;
        record.kind = kind;
        // The payload must be set before ReadFrameEdit runs, because that is where it reads the
        // fields from.
        record.payload = line.mid(text.size());
        switch (kind) {
        case Kind::Sequence:
        case Kind::Background:
        case Kind::Rotoscope:
            record.item.projectLine = record.payload;
            return record;
        case Kind::Marker:
            record.markers.markerLines = marker_rows::UndoMarkerLines(record.payload);
            return record;
        default:
            if (!ReadFrameEdit(record))
                return std::nullopt;
            return record;
        }
    }
    return std::nullopt;
}

}  // namespace undo_records
