/*
 * Turns the facts of an export into the text that replaces macros typed in a title. MakeTitler
 * formats the facts into a record, SetValues copies its fields into the rows that DefaultRows
 * made, and Expand swaps the macros in a text for the rows' values. That order matters, because a
 * row that SetValues has not reached puts "-" in the text. Nothing is kept between calls: the
 * caller owns the rows.
 */
#include "export/titler_macros.h"

#include "core/talmo_str.h"

namespace titlermacros {

// Date and time come from the same f.now, so they cannot fall on different sides of midnight. ssz
// is not set here and stays empty.
TTitler MakeTitler(const ExportFacts& f)
{
    TTitler t;
    t.amt = f.framesToExport;
    t.asp = f.aspectW + ":" + f.aspectH;
    t.aud = f.audioFile;
    t.aup = f.audioFolder;
    t.cdc = f.codec;
    const QDate day = f.now.date();
    // The day is padded to two digits: 5 gives "05".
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

namespace titlermacros {

MacroRows DefaultRows()
{
    return {
        {"%amt", "output frames amount"}, {"%asp", "frame aspect ratio"},  {"%aud", "audio file name"},
        {"%aup", "audio path"},           {"%cdc", "output AVI codec"},    {"%dat", "current date"},
        {"%dur", "output duration"},      {"%end", "end frame"},           {"%for", "output format"},
        {"%prj", "project name"},         {"%prp", "project path"},        {"%rat", "playback FPS rate"},
        {"%sep", "sequence path"},        {"%seq", "sequence name"},       {"%src", "source (V, F)"},
        {"%sta", "start frame"},          {"%stm", "source stream (HQ, preview)"},
        {"%stp", "step frames"},          {"%tim", "current time"},        {"%tsz", "target size"},
        {"%usr", "current user"},         {"%var", "variant"},
    };
}

// Rows are matched by macro text, so their order is free; a row that matches no field keeps its
// value.
void SetValues(MacroRows& rows, const TTitler& t)
{
    const std::pair<const char*, const QString*> fields[] = {
        {"amt", &t.amt}, {"asp", &t.asp}, {"aud", &t.aud}, {"aup", &t.aup}, {"cdc", &t.cdc}, {"dat", &t.dat},
        {"dur", &t.dur}, {"end", &t.end}, {"for", &t.for_}, {"prj", &t.prj}, {"prp", &t.prp}, {"rat", &t.rat},
        {"seq", &t.seq}, {"sep", &t.sep}, {"src", &t.src}, {"ssz", &t.ssz}, {"sta", &t.sta}, {"stm", &t.stm},
        {"stp", &t.stp}, {"tim", &t.tim}, {"tsz", &t.tsz}, {"usr", &t.usr}, {"var", &t.var},
    };
    for (const auto& [name, value] : fields)
        for (MacroRow& row : rows)
            if (row.macro == QLatin1String("%") + QLatin1String(name))
                row.value = *value;
}

// Matching is case-sensitive and ignores word ends: with %for set to "AVI", "%format" gives
// "AVImat", while "%FOR" stays as typed.
QString Expand(const QString& text, const MacroRows& rows)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const MacroRow* hit = nullptr;
        if (text[i] == u'%')
            for (const MacroRow& row : rows)
                if (QStringView(text).mid(i).startsWith(row.macro)) {
                    hit = &row;
                    break;
                }
        if (hit) {
            out += hit->value;
            // Moves past the macro in the source text, so the inserted value is not scanned. A
            // row's macro must not be empty, or i would stand still.
            i += hit->macro.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

}  // namespace titlermacros
