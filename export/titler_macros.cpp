#include "export/titler_macros.h"

#include "core/talmo_str.h"

namespace titlermacros {

TTitler MakeTitler(const ExportFacts& f)
{
    TTitler t;
    t.amt = f.framesToExport;
    t.asp = f.aspectW + ":" + f.aspectH;
    t.aud = f.audioFile;
    t.aup = f.audioFolder;
    t.cdc = f.codec;
    const QDate day = f.now.date();
    t.dat = QString::number(day.year()) + "-" + talmo_str::MonthShortName(day.month()) + "-" +
            QString::number(day.day()).rightJustified(2, '0');
    t.dur = talmo_str::FramesToTimecodeF(f.frameCount, f.projectFps);
    t.end = QString::number(f.to);
    t.for_ = f.format;
    t.prj = f.projectName;
    t.prp = f.projectFolder;
    t.rat = f.rate;
    t.seq = f.sequenceName;
    t.sep = f.sequenceFolder;
    t.src = f.source;
    t.sta = QString::number(f.from);
    t.stm = f.stream;
    t.stp = QString::number(f.step);
    t.tim = f.now.time().toString("hh:mm:ss");
    t.tsz = f.width + "x" + f.height;
    t.usr = f.user;
    t.var = f.binName + " / " + f.variantName;
    return t;
}

}  // namespace titlermacros
