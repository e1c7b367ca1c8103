#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The lines of the main window's undo log. A line is a kind tag at its start ("[SEQUENCE]=" ...) and a
// payload; each kind is read into its own record once, and written back in the same text.
namespace undo_records {

enum class Kind { Sequence, Background, Rotoscope, ReplaceFrame, DeleteFrames, InsertFrames, DuplicateFrames, Marker };

// The tag of a kind, with its brackets and "=".
QString Tag(Kind kind);

// A removed project item: the project line it had.
struct ItemLine {
    QString projectLine;
};

// A replaced frame: where the replaced picture was kept, and the frame file that holds the new one.
struct ReplacedFrame {
    QString keptCopy;
    QString framePath;
};

// Deleted frames, kept under a prefix in a deleted-files folder; names from the last frame to the first.
struct DeletedFrames {
    QString deletedFolder;
    QString prefix;
    QString frameFolder;
    QStringList names;
};

// Frames inserted or duplicated at a 0-based frame-list position.
struct OpenedGap {
    int count = 0;
    int position = 0;
};

// Removed markers, each in the marker-file line format.
struct RemovedMarkers {
    QStringList markerLines;
};

struct Record {
    Kind kind = Kind::Sequence;
    QString payload;  // everything after the tag
    ItemLine item;
    ReplacedFrame replaced;
    DeletedFrames deleted;
    OpenedGap gap;
    RemovedMarkers markers;
};

// The record of a line; nothing when the line starts with no known tag or its fields cannot be read
// (such a line is dropped by Undo without any other effect). A tag found further inside the line (a
// project line may hold any text) does not count.
std::optional<Record> Parse(const QString& line);

}  // namespace undo_records
