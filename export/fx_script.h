#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <vector>

// The import script of the compositing application: one composition of the sequence's size, rate and
// pixel aspect, each run of equal frames one layer at its start for its length.
namespace fxscript {

enum class PlaybackMode { HD = 0, PAL = 1, NTSC = 2 };

// The 50 template lines, placeholders in square brackets.
const QStringList& Template();

// Text made safe inside a double-quoted script string: backslash, quote, CR, LF and the two line
// separators a script reads as line ends are escaped.
QString EscapeString(const QString& text);

// The time base text as its shortest decimal ("12.50" gives "12.5"); text that is no number stays.
QString RateText(const QString& timeBase);

// "1" for square pixels; PAL 1.09 (16:9 1.46), NTSC 0.91 (16:9 1.21); a time base of 30 is square.
QString PixelAspect(PlaybackMode mode, bool wide, const QString& timeBase);

// The composition size: the first picture's in HD mode, else the mode's own.
QSize ModeSize(PlaybackMode mode, QSize firstPicture);

// Project name (3 characters), sequence name (20), the source tag, ".jsx"; "[" "]" "=" replaced.
QString ProposedName(const QString& projectName, const QString& sequenceName, const QString& tag);

// chosen without its extension + "_[" + layer + "].jsx".
QString LayerScriptName(const QString& chosen, const QString& layer);

struct Run {
    QString file;
    int start = 0;
    int length = 0;
};
// The runs of the rows' file texts: a run starts at a text without a trailing "*".
std::vector<Run> Runs(const QStringList& files);
QString FileLine(const Run& run);

struct ScriptValues {
    QString sequenceName;
    QString timeBase;
    int rows = 0;
    QSize size;
    QString pixelAspect;
    QString folder;  // the frame folder, with its trailing separator
};

// The whole script: the template with its placeholders filled and the runs' lines, last run first, in
// place of the files placeholder. Placeholders are filled in one pass, so a name holding one stays as typed.
QStringList BuildScript(const ScriptValues& values, const QStringList& files,
                        const QStringList& templateLines = Template());

}  // namespace fxscript
