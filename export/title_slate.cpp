/*
 * Stores titles in ini files and draws them as slate pictures. LoadTemplate and SaveTemplate keep
 * the text lines as one ini value, packed by JoinLines and unpacked by SplitLines, which must stay
 * exact opposites. BackgroundPath and BackgroundFileRefusal decide which background file may be
 * used, but loading it is left to the caller. Render draws from bottom to top: black, background,
 * guides, then the header and lines with their macros expanded.
 */
#include "export/title_slate.h"

#include "core/ini_file.h"
#include "core/numbers.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QPainter>

namespace titleslate {

namespace {

const QString kDefaultBackground = QStringLiteral("ztx_back.jpg");

// Multiplies first, because 96 / 72 alone is 1 in integers. 30 points give 40 pixels, 20 points
// give 26 (26.67 cut off).
int PointsToPixels(int points) { return points * 96 / 72; }

void DrawTitleText(QPainter& painter, int x, int y, const QString& text, bool outline)
{
    const QFontMetrics metrics(painter.font());
    const auto at = [&](int px, int py, QColor color) {
        painter.setPen(color);
        // y is the top of the text, while drawText expects the baseline, hence the added ascent.
        painter.drawText(QPoint(px, py + metrics.ascent()), text);
    };
    if (outline)
        for (int i = -1; i <= 1; ++i) {
            at(x + i, y, Qt::black);
            at(x, y + i, Qt::black);
            at(x + i, y + i, Qt::black);
            at(x + i, y + i, Qt::black);
        }
    // White comes last, since one of the black copies lies exactly on this position.
    at(x, y, Qt::white);
}

}  // namespace

QString JoinLines(const QStringList& lines)
{
    QStringList escaped;
    escaped.reserve(lines.size());
    for (QString line : lines)
        escaped << line.replace(u'\\', QLatin1String("\\\\")).replace(u'|', QLatin1String("\\|"));
    return escaped.join(u'|');
}

QStringList SplitLines(const QString& value)
{
    QStringList lines;
    QString line;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == u'\\' && i + 1 < value.size() && (value[i + 1] == u'|' || value[i + 1] == u'\\')) {
            line += value[++i];
        } else if (c == u'|') {
            lines << line;
            line.clear();
        } else {
            line += c;
        }
    }
    // The last line has no bar after it. An empty value therefore gives one empty line, not none.
    lines << line;
    return lines;
}

LoadResult LoadTemplate(const QString& path, const QString& programFolder)
{
    LoadResult r;
    r.title.background = programFolder + kDefaultBackground;
    ini_file::IniFile ini;
    if (!ini.load(path))
        return r;
    // Only this section makes a file a title. One that holds just a background name gives found =
    // false, yet its background is still read below.
    r.found = ini.hasSection("Last");
    r.title.background = ini.readString("Background", "Filename", r.title.background);
    r.title.header = ini.readString("Last", "header");
    if (ini.hasKey("Last", "lines"))
        r.title.lines = SplitLines(ini.readString("Last", "lines"));
    r.title.outline = ini.readBool("Last", "outline", false);
    return r;
}

platform::FileResult SaveTemplate(const QString& path, const TitleTemplate& title)
{
    ini_file::IniFile ini;
    // Loaded first to keep entries this function does not write.
    ini.load(path);
    ini.writeString("Background", "Filename", title.background);
    ini.writeString("Last", "header", title.header);
    ini.writeString("Last", "lines", JoinLines(title.lines));
    ini.writeBool("Last", "outline", title.outline);
    return ini.save(path);
}

// An empty result means no background. The bare default name, in any case, is looked up in the
// program folder; "pics/a.jpg" is dropped as relative, and a path with a backslash is dropped as
// well.
QString BackgroundPath(const QString& stored, const QString& programFolder)
{
    if (stored.isEmpty())
        return {};
    if (stored.compare(kDefaultBackground, Qt::CaseInsensitive) == 0)
        return programFolder + kDefaultBackground;
    if (stored.contains(u'\\') || !QDir::isAbsolutePath(stored))
        return {};
    return stored;
}

QString BackgroundFileRefusal(const QString& path)
{
    const QFileInfo file(path);
    if (path.isEmpty() || !file.exists())
        return "The file " + path + " does not exist.";
    if (!file.isFile() || file.size() <= 0)
        return "The file " + path + " is not a picture file.";
    if (file.size() > MaxBackgroundBytes)
        return "The file " + path + " is larger than a background picture can be (" +
               QString::number(MaxBackgroundBytes >> 20) + " MB).";
    return {};
}

int FrameWidth(double frameAspect)
{
    // Written as a negation so that NaN, which fails any comparison, is refused too. The 0 then
    // makes Render return a null image.
    if (!(frameAspect > 0) || frameAspect > 100)
        return 0;
    return int(TruncMul(frameAspect, 576));
}

QImage Render(const RenderInput& in)
{
    if (in.size.width() < 1 || in.size.height() < 1)
        return {};
    QImage picture(in.size, QImage::Format_RGB32);
    if (picture.isNull())
        return {};
    picture.fill(Qt::black);
    const int W = picture.width(), H = picture.height();
    QPainter painter(&picture);
    if (!in.background.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        // Stretched over the whole frame, without keeping the background's own aspect.
        painter.drawImage(QRect(0, 0, W, H), in.background);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    }
    if (in.showGuides) {
        painter.setPen(QColor(51, 51, 51));
        painter.setBrush(Qt::NoBrush);
        for (double part : {0.1, 0.2}) {
            // The parts are split between two sides: at 720 x 576, 0.1 gives insets of 36 and 28,
            // and 0.2 gives 72 and 57.
            const int dx = int(Trunc(part * W / 2)), dy = int(Trunc(part * H / 2));
            // The frame covers the pixels from the inset up to the opposite inset, that one excluded.
            painter.drawRect(dx, dy, W - 2 * dx - 1, H - 2 * dy - 1);
        }
    }
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // 72 at a width of 720, so the text starts on the left edge of the inner guide.
    const int x = int(Trunc(0.1 * W));
    QFont header(QStringLiteral("Arial"));
    header.setPixelSize(PointsToPixels(30));
    header.setBold(true);
    painter.setFont(header);
    DrawTitleText(painter, x, 50, titlermacros::Expand(in.header, in.macros), in.outline);
    QFont lines(QStringLiteral("Arial"));
    lines.setPixelSize(PointsToPixels(20));
    painter.setFont(lines);
    // Lines start 30 pixels apart from y = 100. In a picture 576 high the 16th starts at 550, and
    // the 17th, at 580, falls outside.
    for (int k = 0; k < in.lines.size(); ++k)
        DrawTitleText(painter, x, 100 + 30 * k, titlermacros::Expand(in.lines[k], in.macros), in.outline);
    return picture;
}

}  // namespace titleslate
