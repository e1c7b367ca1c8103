#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// The values the title editor's macros (a percent sign and three letters) are replaced with.
struct TTitler {
    QString amt, asp, aud, aup, cdc, dat, dur, end, for_, prj, prp, rat, seq, sep, src, ssz, sta, stm, stp, tim, tsz,
        usr, var;
};

namespace titlermacros {

// What the export window knows of the export at hand.
struct ExportFacts {
    QString framesToExport;  // the "Frames to export:" label's text
    qint64 frameCount = 0;
    double projectFps = 0;
    QString aspectW, aspectH, width, height;
    QString audioFile, audioFolder;
    QString codec, format, rate;
    QString projectName, projectFolder, sequenceName, sequenceFolder;
    QString source, stream;
    int from = 0, to = 0, step = 1;
    QString user, binName, variantName;
    QDateTime now;
};

TTitler MakeTitler(const ExportFacts& facts);

}  // namespace titlermacros

namespace titlermacros {

// One row of the title editor's macro list.
struct MacroRow {
    QString macro;        // "%" and three letters
    QString description;
    QString value = "-";  // "-" until the export sets it
};
using MacroRows = QList<MacroRow>;

// The 22 macros, sorted by their text, every value "-".
MacroRows DefaultRows();
// Each row takes the value of the record's field of its name; ssz has no row.
void SetValues(MacroRows& rows, const TTitler& values);
// Every macro of the rows replaced by its value in one pass: a value that itself holds a macro's text is
// put in as it is. A percent sign that starts no listed macro stays as typed.
QString Expand(const QString& text, const MacroRows& rows);

}  // namespace titlermacros
