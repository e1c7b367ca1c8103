/*
 * Produces the text of an import script by filling a line template with a sequence's values and
 * one call per run of equal frames. BuildScript is where it comes together: it groups the rows
 * into runs, turns each run into a call line and substitutes the bracketed placeholders. Pixel
 * aspect and size reach it ready made in ScriptValues, so a caller works them out first. Names and
 * the folder are escaped before they enter a quoted script string. No state is kept between calls
 * apart from the constant template.
 */
#include "export/fx_script.h"

#include "core/talmo_str.h"

namespace fxscript {

// [FILES] gives up its whole line to the run calls, so it needs a line of its own; the other
// placeholders are replaced within theirs. [SEQN] already stands between quotes here, while [PATH]
// gets its quotes from BuildScript.
const QStringList& Template()
{
    static const QStringList lines = {
        "{",
        "",
        "    // Zoetrix import sequence v1.0",
        "",
        "    function ZTXImportSequence() {",
        "",
        "",
        "        var FPSB = [FPSB];",
        "        var SEQDURATION = (1 / FPSB * [SEQDUR]);",
        "        var SEQNAME = \"[SEQN]\";",
        "        var SEQW = [SEQW];",
        "        var SEQH = [SEQH];",
        "        var SEQPA = [SEQPA];",
        "",
        "        var scriptName = \"Zoetrix Sequence Import\";",
        "        var prj = app.project;",
        "        var itm = prj.items;",
        "        var myComp = itm.addComp(SEQNAME, SEQW, SEQH, SEQPA, SEQDURATION, FPSB);",
        "        var myLayers = myComp.layers;",
        "        var myFolder = itm.addFolder(SEQNAME);",
        "",
        "",
        "        function addXFrames(fname, start, duration) {",
        "",
        "            try {",
        "",
        "                var my_io = new ImportOptions(new File(fname));",
        "                var myItem = prj.importFile(my_io);",
        "",
        "            } catch (e) {",
        "                alert(e);",
        "            }",
        "",
        "            myItem.parentFolder = myFolder;",
        "            myLayer = myLayers.add(myItem);",
        "            myLayer.startTime = (1 / FPSB * start);",
        "            myLayer.outPoint = myLayer.startTime + (1 / FPSB * duration);",
        "        }",
        "",
        "",
        "        var srcPath = [PATH]",
        "",
        "        [FILES]",
        "",
        "    }",
        "",
        "    ZTXImportSequence();",
        "",
        "",
        "}",
    };
    return lines;
}

QString EscapeString(const QString& text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\\': out += u"\\\\"; break;
        case u'"': out += u"\\\""; break;
        case u'\r': out += u"\\r"; break;
        case u'\n': out += u"\\n"; break;
        case 0x2028: out += u"\\u2028"; break;
        case 0x2029: out += u"\\u2029"; break;
        default: out += c;
        }
    }
    return out;
}

// Parsing and printing again drops padding, so "30.00" and " 30 " both become "30"; 15 digits keep
// a rate such as 23.976 as typed.
QString RateText(const QString& timeBase)
{
    bool ok = false;
    const double value = timeBase.trimmed().toDouble(&ok);
    return ok ? QString::number(value, 'g', 15) : timeBase;
}

QString PixelAspect(PlaybackMode mode, bool wide, const QString& timeBase)
{
    // The normalised text is compared, so "30.00" counts as 30 too. The test comes before the mode
    // and overrides PAL and NTSC, wide or not.
    if (RateText(timeBase) == u"30")
        return "1";
    switch (mode) {
    case PlaybackMode::PAL: return wide ? "1.46" : "1.09";
    case PlaybackMode::NTSC: return wide ? "1.21" : "0.91";
    case PlaybackMode::HD: break;
    }
    return "1";
}

QSize ModeSize(PlaybackMode mode, QSize firstPicture)
{
    switch (mode) {
    case PlaybackMode::PAL: return {720, 576};
    case PlaybackMode::NTSC: return {720, 480};
    case PlaybackMode::HD: break;
    }
    return firstPicture;
}

// "Project7", "Shot[2]" and "A=B" give "Pro_Shot(2)_A_B.jsx".
QString ProposedName(const QString& projectName, const QString& sequenceName, const QString& tag)
{
    QString name = projectName.left(3) + "_" + sequenceName.left(20) + "_" + tag + ".jsx";
    name.replace(u'[', u'(').replace(u']', u')').replace(u'=', u'_');
    // The name is proposed in the chosen folder: it must not reach another one.
    name.replace(u'/', u'_').replace(u'\\', u'_');
    return name;
}

QString LayerScriptName(const QString& chosen, const QString& layer)
{
    return talmo_str::ChangeExt(chosen, QString()) + "_[" + layer + "].jsx";
}

// The texts "a.png", "a.png*", "b.png" give the runs {a.png, 0, 2} and {b.png, 2, 1}. Starts count
// from 0 and each run begins where the one before it ends, so the lengths add up to the number of
// rows. The first text opens a run even if it ends in "*".
std::vector<Run> Runs(const QStringList& files)
{
    std::vector<Run> runs;
    if (files.isEmpty())
        return runs;
    Run open{files.first(), 0, 1};
    for (int i = 1; i < files.size(); ++i) {
        if (files[i].endsWith(u'*')) {
            ++open.length;
            continue;
        }
        runs.push_back(open);
        open = Run{files[i], open.start + open.length, 1};
    }
    // The loop stores a run only when the next one begins, so the last is still open here.
    runs.push_back(open);
    return runs;
}

// Start and length are in frames; addXFrames in the template multiplies them by 1 / FPSB to get
// seconds.
QString FileLine(const Run& run)
{
    return "addXFrames(srcPath + \"" + EscapeString(run.file) + "\", " + QString::number(run.start) + ", " +
           QString::number(run.length) + ");";
}

QStringList BuildScript(const ScriptValues& v, const QStringList& files, const QStringList& templateLines)
{
    // [SEQDUR] is a row count that the template turns into seconds: 50 rows at 12.5 last 1 / 12.5
    // * 50 = 4.
    const std::pair<QString, QString> values[] = {
        {"[SEQN]", EscapeString(v.sequenceName)},
        {"[FPSB]", RateText(v.timeBase)},
        {"[SEQDUR]", QString::number(v.rows)},
        {"[SEQW]", QString::number(v.size.width())},
        {"[SEQH]", QString::number(v.size.height())},
        {"[SEQPA]", v.pixelAspect},
        {"[PATH]", "\"" + EscapeString(v.folder) + "\""},
    };
    const std::vector<Run> runs = Runs(files);
    QStringList out;
    out.reserve(templateLines.size() + qsizetype(runs.size()));
    bool filesPlaced = false;
    for (const QString& line : templateLines) {
        // Only the first [FILES] line takes the runs; a later one would be copied as it stands,
        // since [FILES] is not among the keys.
        if (!filesPlaced && line.contains(u"[FILES]")) {
            filesPlaced = true;
            // The runs stand last first, then the emptied placeholder line.
            for (auto run = runs.rbegin(); run != runs.rend(); ++run)
                out << FileLine(*run);
            out << QString();
            continue;
        }
        QString filled;
        // The scan steps over a whole key and appends its value to the output, which is not
        // searched again. A "[" that starts no key is copied like other characters.
        for (qsizetype i = 0; i < line.size();) {
            bool replaced = false;
            if (line[i] == u'[') {
                for (const auto& [key, value] : values) {
                    if (QStringView(line).mid(i).startsWith(key)) {
                        filled += value;
                        i += key.size();
                        replaced = true;
                        break;
                    }
                }
            }
            if (!replaced)
                filled += line[i++];
        }
        out << filled;
    }
    return out;
}

}  // namespace fxscript
