#pragma once

#include <QDateTime>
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
