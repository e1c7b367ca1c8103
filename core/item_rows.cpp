/*
 * Turns sequences, backgrounds and rotoscopes into rows of text columns, rebuilds the first two
 * from such rows, and works out preview and import sizes. Values are known by column position
 * alone, so a column moved in a writer must move in its reader too. The functions keep no state,
 * and the path repair gets its file lookups as callables.
 */
#include "core/item_rows.h"

#include "core/numbers.h"
#include "core/talmo_str.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>
#include <QPoint>

namespace item_rows {

namespace {
QString N(qint64 value) { return QString::number(value); }
// A column that is absent or not a number reads as 0, so short rows still load.
qint32 I(const QStringList& items, int k) { return items.value(k).toInt(); }
}  // namespace

ItemRow SequenceRow(const TSequence& s, qint32 state)
{
    return {s.name,
            state,
            {N(s.count), s.file.Folder, N(s.first), N(s.last), s.file.Prefix, s.file.Extension, N(s.file.DigitCount),
             N(s.number), N(s.previewIndex), N(s.file.Width), N(s.file.Height), N(s.length), N(s.file.Quality),
             N(s.file.StartFrame)}};
}

// The row index and ListState come from the arguments, not from columns, and FolderName is derived
// from the folder in column 1.
TSequence SequenceFromRow(const QString& caption, qint32 imageIndex, const QStringList& subItems, qint32 rowIndex)
{
    TSequence s;
    s.name = caption;
    s.count = I(subItems, 0);
    s.file.Folder = subItems.value(1);
    s.file.FolderName = talmo_str::LastFolderName(s.file.Folder);
    s.first = I(subItems, 2);
    s.last = I(subItems, 3);
    s.file.Prefix = subItems.value(4);
    s.file.Extension = subItems.value(5);
    s.file.DigitCount = I(subItems, 6);
    s.number = I(subItems, 7);
    s.previewIndex = I(subItems, 8);
    s.file.Width = I(subItems, 9);
    s.file.Height = I(subItems, 10);
    s.length = I(subItems, 11);
    s.file.Quality = I(subItems, 12);
    s.file.StartFrame = I(subItems, 13);
    s.file.ListState = imageIndex;
    s.row = rowIndex;
    return s;
}

ItemRow BackgroundRow(const TBackground& b)
{
    return {b.name, 1, {b.path, N(b.number), N(b.previewIndex), N(b.width), N(b.height), N(b.x), N(b.y)}};
}

TBackground BackgroundFromRow(const QString& caption, const QStringList& subItems)
{
    TBackground b;
    b.name = caption;
    b.path = subItems.value(0);
    b.number = I(subItems, 1);
    b.previewIndex = I(subItems, 2);
    b.width = I(subItems, 3);
    b.height = I(subItems, 4);
    b.x = I(subItems, 5);
    b.y = I(subItems, 6);
    return b;
}

ItemRow RotoscopeRow(const TRotoscope& r)
{
    return {r.name,
            1,
            {r.sequenceName, r.path, N(r.number), N(r.sequenceNumber), N(r.previewIndex), N(r.width), N(r.height),
             N(r.sync), N(r.frameCount), N(r.step), r.sequenceFolder}};
}

// Takes the full preview width and centres the height: a 200x100 picture in 160x120 gets height 80
// at y 20. A 100x200 one gets height 320 at y -100 and sticks out above and below.
QRect PreviewRect(int pictureWidth, int pictureHeight, int previewWidth, int previewHeight)
{
    if (pictureWidth <= 0)
        return {};
    const double r = pictureHeight == 0 ? 1.0 : double(pictureWidth) / pictureHeight;
    const int h = int(Trunc(previewWidth / r));
    return {0, (previewHeight - h) / 2, previewWidth, h};
}

QImage MakePreview(const QImage& picture, QSize previewSize)
{
    QImage preview(previewSize, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels, and those the picture does not cover stay visible.
    preview.fill(Qt::black);
    const QRect target = PreviewRect(picture.width(), picture.height(), previewSize.width(), previewSize.height());
    if (!target.isEmpty() && !picture.isNull()) {
        QPainter painter(&preview);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, picture);
    }
    return preview;
}

QString UntitledName(qint32 sequencesCreated)
{
    return "Untitled_" + talmo_str::ZeroPad(sequencesCreated, 2);
}

qint32 NextSequencesCreated(qint32 sequencesCreated)
{
    // 99 is followed by 0, so the number keeps to two digits.
    return sequencesCreated + 1 > 99 ? 0 : sequencesCreated + 1;
}

// Returns the first path that exists: as given, on the location drive, resolved from there, then
// with each raw or TIFF extension in turn. When none exists the resolved path comes back with its
// own extension, so callers cannot take the result as proof of a file.
QString RepairSequencePath(const QString& path, const std::function<QString(const QString&)>& onLocationDrive,
                           const std::function<QString(const QString&)>& resolve,
                           const std::function<bool(const QString&)>& exists)
{
    if (exists(path))
        return path;
    const QString onDrive = onLocationDrive(path);
    if (exists(onDrive))
        return onDrive;
    const QString kept = resolve(onDrive);
    if (exists(kept))
        return kept;
    QString candidate = kept;
    for (const char* ext : {".crw", ".cr2", ".nef", ".tif"}) {
        candidate = talmo_str::ChangeExt(candidate, ext);
        if (exists(candidate))
            return candidate;
    }
    return kept;
}

ImportSize ImportSizeSource(QSize picture, QSize capture, qint32 rememberedWidth, bool sameForAll)
{
    if (picture == capture)
        return ImportSize::Own;
    if (rememberedWidth >= 0 && sameForAll)
        return ImportSize::Remembered;
    return ImportSize::Ask;
}

// Negative where the picture is larger: 640 against 800 wide gives x -80.
QPoint CentredOffset(QSize capture, QSize picture)
{
    return {(capture.width() - picture.width()) / 2, (capture.height() - picture.height()) / 2};
}

QSize FittedSize(QSize capture, double pictureAspect)
{
    // Written as a negation so that NaN is caught too.
    if (!(pictureAspect > 0))
        return capture;
    int width = capture.width();
    int height = int(Trunc(width / pictureAspect));
    // In 640x480, aspect 2 keeps 640x320; aspect 1 would need height 640, so the height becomes
    // 480 and the width 480.
    if (capture.height() < height) {
        height = capture.height();
        width = int(TruncMul(capture.height(), pictureAspect));
    }
    return {width, height};
}

namespace {
// Clamps before narrowing, so a value too large for int becomes the largest int instead of
// wrapping.
int SideOf(qint64 value) { return int(std::clamp<qint64>(value, 0, std::numeric_limits<int>::max())); }
}  // namespace

int LockedHeight(int width, double aspect)
{
    return aspect > 0 && std::isfinite(aspect) ? SideOf(Trunc(width / aspect)) : 0;
}

// Truncation keeps this from exactly undoing LockedHeight: width 5 at aspect 2 gives height 2,
// which gives width 4.
int LockedWidth(int height, double aspect)
{
    return aspect > 0 && std::isfinite(aspect) ? SideOf(TruncMul(height, aspect)) : 0;
}

QSize ChosenSize(SizeOption option, QSize capture, QSize fitted, QSize picture, QSize custom)
{
    switch (option) {
    case SizeOption::Resize:
        return fitted;
    case SizeOption::NoChange:
        return picture;
    case SizeOption::Custom:
        return custom.width() > 0 && custom.height() > 0 ? custom : capture;
    case SizeOption::Stretch:
        break;
    }
    return capture;
}

}  // namespace item_rows
