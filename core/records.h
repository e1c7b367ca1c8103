#pragma once

#include "core/talmo_str.h"

#include <QString>
#include <QtGlobal>

// The records of a project's items, shared by every subsystem.

// One sequence of a project.
struct TSequence {
    QString name;
    talmo_str::TSeqFile file;  // the parsed first frame file; Quality, StartFrame and ListState carry the line's
    qint32 first = 0;          // number of the first frame file, -1 when none
    qint32 last = 0;           // number of the last frame file, -1 when none
    qint32 count = 0;          // frame files found
    qint32 length = 0;         // entries of the sequence's frame list as last applied
    quint8 status = 0;         // 0 normal; 2 when the first file has no trailing number
    qint32 row = 0;            // the main window's: the sequence's row in the project window's table
    qint32 number = 0;         // the sequence's number in the project
    qint32 previewIndex = 0;   // the main window's: its picture in the project window's preview list
    bool operator==(const TSequence&) const = default;
};

// One background picture.
struct TBackground {
    QString name;
    QString path;  // the picture file
    qint32 x = 0;  // offset of the picture in the capture frame
    qint32 y = 0;
    qint32 width = 0;
    qint32 height = 0;
    qint32 number = 0;        // the background's number in the project
    qint32 previewIndex = 0;  // the main window's: its picture in the project window's preview list
    bool operator==(const TBackground&) const = default;
};

// One rotoscope clip.
struct TRotoscope {
    QString name;
    QString path;            // the AVI file
    QString sequenceName;    // the sequence the clip is assigned to
    QString sequenceFolder;  // that sequence's folder, the key of the line
    qint32 row = 0;          // the main window's
    qint32 imageIndex = 0;   // the main window's
    qint32 width = 0;        // the clip's frame size
    qint32 height = 0;
    qint32 number = 0;        // the rotoscope's number in the project
    qint32 previewIndex = 0;  // the main window's
    qint32 sequenceNumber = 0;
    qint32 sync = 0;        // sync offset set by the reference window; 0 when imported
    qint32 frameCount = 0;  // the main window's: frames of the clip
    qint32 step = 0;        // step set by the reference window; 1 when imported
    bool operator==(const TRotoscope&) const = default;
};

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
