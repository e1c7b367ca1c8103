#pragma once

#include "export/titler_macros.h"
#include "platform/file_ops.h"

#include <QImage>
#include <QString>
#include <QStringList>

// The title slate: its stored state (Titler.ini and the named templates) and its picture.
namespace titleslate {

struct TitleTemplate {
    QString background;  // the background picture's file name as stored
    QString header;
    QStringList lines;
    bool outline = false;
};

// The stored lines value: the lines joined by "|"; a "|" or "\" typed in a line is kept by a "\" before it.
QString JoinLines(const QStringList& lines);
QStringList SplitLines(const QString& value);

struct LoadResult {
    TitleTemplate title;
    bool found = false;  // the file was read and holds a [Last] section
};
// Missing keys give their defaults (background programFolder + "ztx_back.jpg").
LoadResult LoadTemplate(const QString& path, const QString& programFolder);
// Writes Background Filename and Last header, lines, outline, keeping the file's other lines.
platform::FileResult SaveTemplate(const QString& path, const TitleTemplate& title);

// The background file to open: the bare "ztx_back.jpg" is the program folder's; a name that is not a full
// path of this system (one written elsewhere with drive letters or "\") counts as missing: empty.
QString BackgroundPath(const QString& stored, const QString& programFolder);

// The most bytes a background picture's file may hold.
inline constexpr qint64 MaxBackgroundBytes = qint64(256) << 20;
// Why the file cannot be a background picture: it is no regular file (a device, a pipe, a folder), it is
// empty (as the system's own files read), or it is larger than MaxBackgroundBytes. Empty when it can.
QString BackgroundFileRefusal(const QString& path);

// The frame width of a 576-high title picture at the frame aspect (width / height), truncated.
int FrameWidth(double frameAspect);

struct RenderInput {
    QSize size;
    QImage background;  // null: none
    bool showGuides = false;
    QString header;      // macros not yet expanded
    QStringList lines;
    bool outline = false;
    titlermacros::MacroRows macros;
};
// The title picture (32-bit, opaque): black, the background stretched over it, the guides, the header
// in bold "Arial" of 30 points at (W / 10, 50), the lines in "Arial" of 20 points 30 px apart from y 100,
// white, with a black outline when asked. A null image when the size is empty or too big to allocate.
QImage Render(const RenderInput& in);

}  // namespace titleslate
