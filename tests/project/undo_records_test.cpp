/*
 * Checks how one line of undo text becomes a record: the tag at the line start selects the kind,
 * the rest is kept as payload, and for frame edits and markers the payload is also split into
 * fields. A line with an unknown tag or damaged fields gives no record at all. The last test joins
 * three parts, sending a line written by marker_rows through the parser and its marker lines on to
 * side_files.
 */
#include "project/undo_records.h"

#include "project/project_window_markers.h"
#include "project/side_files.h"

#include <gtest/gtest.h>

using undo_records::Kind;

TEST(UndoRecords, EachKindIsFoundByTheTagAtTheLineStart)
{
    // Several payloads contain a second tag. "[BACKGROUND]=Sky|[SEQUENCE]=x" has to stay a
    // Background record, which a search for tags anywhere in the line would get wrong.
    const struct {
        QString line;
        Kind kind;
        QString payload;
    } cases[] = {
        {"[SEQUENCE]=Walk|/p/Walk/|f0001.jpg", Kind::Sequence, "Walk|/p/Walk/|f0001.jpg"},
        {"[BACKGROUND]=Sky|[SEQUENCE]=x", Kind::Background, "Sky|[SEQUENCE]=x"},
        {"[ROTOSCOPE]=clip [MARKER]=1~|", Kind::Rotoscope, "clip [MARKER]=1~|"},
        {"[MARKER]=1~|a|1|2|3|255|1~|", Kind::Marker, "1~|a|1|2|3|255|1~|"},
        {"[REP_FRAME]=/p/replace/s_f1.jpg|/p/f1.jpg", Kind::ReplaceFrame, "/p/replace/s_f1.jpg|/p/f1.jpg"},
        {"[DEL_FRAME]=1|/p/delete/|s_|/p/|f1.jpg|", Kind::DeleteFrames, "1|/p/delete/|s_|/p/|f1.jpg|"},
        {"[INS_FRAME]=2|5|", Kind::InsertFrames, "2|5|"},
        {"[DUP_FRAME]=1|0|", Kind::DuplicateFrames, "1|0|"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        const auto record = undo_records::Parse(c.line);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->kind, c.kind);
        EXPECT_EQ(record->payload, c.payload);
        // Tag and payload together must rebuild the line exactly, so Tag includes the brackets and
        // the equals sign, and parsing trims nothing.
        EXPECT_EQ(undo_records::Tag(c.kind) + record->payload, c.line);
    }
}

TEST(UndoRecords, FrameEditFieldsAreReadOnce)
{
    const auto rep = undo_records::Parse("[REP_FRAME]=/p/replace/s_f1.jpg|/p/f1.jpg");
    EXPECT_EQ(rep->replaced.keptCopy, "/p/replace/s_f1.jpg");
    EXPECT_EQ(rep->replaced.framePath, "/p/f1.jpg");

    // The leading 2 is the number of frame names at the end of the line. The names keep their
    // written order, f3.jpg before f2.jpg.
    const auto del = undo_records::Parse("[DEL_FRAME]=2|/p/delete/|2025-07-06 09_30_15_|/p/|f3.jpg|f2.jpg|");
    EXPECT_EQ(del->deleted.deletedFolder, "/p/delete/");
    EXPECT_EQ(del->deleted.prefix, "2025-07-06 09_30_15_");
    EXPECT_EQ(del->deleted.frameFolder, "/p/");
    EXPECT_EQ(del->deleted.names, (QStringList{"f3.jpg", "f2.jpg"}));

    const auto dup = undo_records::Parse("[DUP_FRAME]=3|7|");
    EXPECT_EQ(dup->gap.count, 3);
    EXPECT_EQ(dup->gap.position, 7);

    // Marker lines hold "|" themselves and split only at "~|".
    const auto markers = undo_records::Parse("[MARKER]=2~|eye|10|20|3|255|1~|nose|1|2|3|0|0~|");
    EXPECT_EQ(markers->markers.markerLines, (QStringList{"eye|10|20|3|255|1", "nose|1|2|3|0|0"}));
}

TEST(UndoRecords, UnknownOrDamagedLinesGiveNoRecord)
{
    // The tag must match in letter case and start at the first character. A replacement needs
    // exactly two filled fields, a deletion needs a positive count equal to its names, so 2 with
    // one name fails, and a gap needs a positive count and a position that is not negative, with
    // nothing after it.
    for (const QString line : {"", "plain text", " [SEQUENCE]=Walk", "x[MARKER]=1~|a|1|2|3|4|1~|", "[sequence]=Walk",
                               "[REP_FRAME]=only-one-field", "[REP_FRAME]=|/p/f1.jpg", "[REP_FRAME]=/k|/p|/q",
                               "[DEL_FRAME]=2|/p/delete/|s_|/p/|f1.jpg|", "[DEL_FRAME]=x|/p/delete/|s_|/p/|f1.jpg|",
                               "[DEL_FRAME]=0|/p/delete/|s_|/p/|", "[DEL_FRAME]=1||s_|/p/|f1.jpg|", "[INS_FRAME]=2|",
                               "[INS_FRAME]=two|5|", "[INS_FRAME]=0|5|", "[DUP_FRAME]=1|-1|", "[DUP_FRAME]=1|2|3|"}) {
        SCOPED_TRACE(line.toStdString());
        EXPECT_FALSE(undo_records::Parse(line));
    }
}

TEST(UndoRecords, AMarkerNameHoldingTheFieldEndComesBackWhole)
{
    // A name containing "~|" would end its marker line early. The writer turns the bar into an
    // underscore, so "eye~|left" returns as "eye~_left" and the second marker still parses.
    TMarker eye;
    eye.Name = "eye~|left";
    eye.X = 10;
    eye.Y = 20;
    eye.Size = 3;
    eye.Visible = true;
    TMarker nose = eye;
    nose.Name = "nose";
    const auto record = undo_records::Parse(marker_rows::RemovalUndoLine({eye, nose}));
    ASSERT_TRUE(record);
    ASSERT_EQ(record->markers.markerLines.size(), 2);
    TMarker back;
    ASSERT_TRUE(side_files::ParseMarkerLine(record->markers.markerLines[0], back));
    EXPECT_EQ(back.Name, "eye~_left");
    EXPECT_EQ(back.X, 10);
    EXPECT_EQ(back.Size, 3);
    ASSERT_TRUE(side_files::ParseMarkerLine(record->markers.markerLines[1], back));
    EXPECT_EQ(back.Name, "nose");
}
