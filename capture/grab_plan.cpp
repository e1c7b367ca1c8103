/*
 * Makes the decisions around grabbing a frame and does the picture arithmetic, leaving devices and
 * the writing of files to its callers. PlanGrab turns a setup into a list of paths, from which
 * PlannedFolders takes the folders. The checks, timing and disk functions depend only on their
 * arguments. Averager is the one type here that carries state between calls: Add blurs and blends
 * frames, and Result sharpens a copy of the blend.
 */
#include "capture/grab_plan.h"

#include "core/image_routines.h"
#include "core/talmo_str.h"

#include <QFileInfo>
#include <QPainter>
#include <QStringList>
#include <limits>

namespace grabplan {

// The name carries the number after the last one. Widening before the addition keeps a last number
// of 2147483647 from overflowing.
QString FrameName(const QString& prefix, qint32 lastFrameNumber, qint32 digits, const QString& ext)
{
    return prefix + talmo_str::ZeroPad(qint64(lastFrameNumber) + 1, digits) + ext;
}

QString WithExtension(const QString& name, const QString& ext)
{
    // A dot counts only after the last slash: "a.b/shot" has no extension to replace, so the new
    // one is appended.
    const qsizetype dot = name.lastIndexOf('.');
    const qsizetype slash = name.lastIndexOf('/');
    return (dot > slash ? name.left(dot) : name) + ext;
}

QString ExtensionOf(const QString& name)
{
    const QString suffix = QFileInfo(name).suffix().toLower();
    return suffix.isEmpty() ? QString() : "." + suffix;
}

namespace {

int Streams(int count) { return qBound(1, count, 4); }

}  // namespace

// Lists the files of one grab, video first, then folder or, only without a folder, TWAIN. Two
// video streams and one folder stream give Video 0, Video 1, VideoSplit, Preview 0 and Still 0.
// Each folder array needs an entry for every stream, up to four.
std::vector<PlannedFile> PlanGrab(const GrabSetup& s)
{
    std::vector<PlannedFile> plan;
    const QString jpgName = WithExtension(s.name, ".jpg");
    if (s.video || s.liveRef) {
        const int n = Streams(s.videoStreams);
        // The live reference is a viewing aid: its pictures are always JPEG.
        const QString name = s.liveRef ? jpgName : s.name;
        for (int i = 0; i < n; ++i)
            plan.push_back({FileKind::Video, i, s.videoFolders[size_t(i)] + name, s.sequenceQuality});
        if (n > 1)
            plan.push_back({FileKind::VideoSplit, 0, s.videoSplitFolder + jpgName, s.previewQuality});
    }
    if (s.folder) {
        const int m = Streams(s.folderStreams);
        for (int i = 0; i < m; ++i) {
            plan.push_back({FileKind::Preview, i, s.previewFolders[size_t(i)] + jpgName, s.previewQuality});
            // A copy takes the extension of the picture that arrived for this stream, not the one
            // in s.name, and has -1 in place of a quality setting.
            if (s.justFile)
                plan.push_back({FileKind::StillCopy, i,
                                s.stillFolders[size_t(i)] + WithExtension(s.name, s.arrivedExtensions[size_t(i)]), -1});
            else
                plan.push_back({FileKind::Still, i, s.stillFolders[size_t(i)] + s.name, s.sequenceQuality});
        }
        if (m > 1)
            plan.push_back({FileKind::FolderSplit, 0, s.folderSplitFolder + jpgName, s.previewQuality});
    } else if (s.twain) {
        plan.push_back({FileKind::TwainPreview, 0, s.previewFolders[0] + jpgName, s.previewQuality});
        plan.push_back({FileKind::TwainStill, 0, s.stillFolders[0] + s.name, s.sequenceQuality});
    }
    return plan;
}

QStringList PlannedFolders(const std::vector<PlannedFile>& plan)
{
    QStringList folders;
    for (const PlannedFile& file : plan) {
        const QString folder = QFileInfo(file.path).path() + "/";
        if (!folders.contains(folder))
            folders << folder;
    }
    return folders;
}

// Tiles are half as wide as the area and keep its aspect. In 800x400 each is 400x200: two sit at y
// = 100, the third of three is centred at (200, 200), and the fourth of four is at (400, 200).
QRect TileRect(int n, int i, int width, int height)
{
    const double aspect = height == 0 ? 1.0 : double(width) / double(height);
    const int tw = width / 2;
    const int th = int(double(tw) / aspect);
    int x = 0, y = 0;
    switch (n) {
    case 2:
        x = i * tw;
        y = (height - th) / 2;
        break;
    case 3:
        x = i == 2 ? (width - tw) / 2 : i * tw;
        y = i == 2 ? height / 2 : 0;
        break;
    default:
        x = (i % 2) * tw;
        y = i >= 2 ? height / 2 : 0;
        break;
    }
    return QRect(x, y, tw, th);
}

// The first test that hits decides, so their order is the priority of the answers: an empty folder
// is reported before a new sequence is asked for.
GrabCheck CheckBeforeGrab(const GrabCheckInput& in)
{
    if (in.videoOrLiveRef && in.videoDeviceCount == 1 && !in.dslrLiveView && !in.currentDeviceLive)
        return GrabCheck::NoCaptureDevice;
    if (in.dslrLiveView && !in.evfLiveActive)
        return GrabCheck::NoLiveView;
    if ((in.setupMode == 5 || in.setupMode == 6) && in.currentFolderEmpty)
        return GrabCheck::FolderEmpty;
    if (!in.activeSequence && (in.autoGrab || in.videoSourceType))
        return GrabCheck::AskNewSequence;
    return GrabCheck::Pass;
}

FolderRefusal CheckFolders(const std::vector<quint8>& statuses, int current, bool justFile)
{
    // The values of TPrevBufferStatus.
    constexpr quint8 empty = 0, grabbed = 2, diffSize = 3, diffFormat = 6, reset = 9;
    // One empty or reset entry refuses the grab for all, before the current one is looked at:
    // statuses 2, 0 with current 0 give EmptyOrReset, not AlreadyGrabbed.
    for (quint8 status : statuses)
        if (status == empty || status == reset)
            return FolderRefusal::EmptyOrReset;
    if (current < 0 || current >= int(statuses.size()))
        return FolderRefusal::None;
    switch (statuses[size_t(current)]) {
    case grabbed:
        return FolderRefusal::AlreadyGrabbed;
    case diffSize:
        return FolderRefusal::DiffSize;
    case diffFormat:
        return justFile ? FolderRefusal::DiffFormat : FolderRefusal::None;
    default:
        return FolderRefusal::None;
    }
}

double ToDays(const QDateTime& time)
{
    return double(time.toMSecsSinceEpoch()) / 86400000.0;
}

QDateTime FromDays(double days)
{
    // Rounding, not truncation, brings a time from ToDays back to its millisecond when the product
    // falls just short of it.
    return QDateTime::fromMSecsSinceEpoch(qRound64(days * 86400000.0));
}

qint64 IntervalSeconds(int days, int hours, int minutes, int seconds)
{
    return qint64(days) * 86400 + qint64(hours) * 3600 + qint64(minutes) * 60 + seconds;
}

// Counts the whole intervals between start and stop: 60 seconds at 25 give 2. An interval or
// duration that is not positive gives 0, and the result is capped before it is narrowed to 32
// bits.
qint32 FrameLimit(const QDateTime& start, const QDateTime& stop, qint64 intervalSeconds)
{
    const qint64 duration = start.secsTo(stop);
    if (intervalSeconds <= 0 || duration <= 0)
        return 0;
    return qint32(qMin<qint64>(duration / intervalSeconds, std::numeric_limits<qint32>::max()));
}

QDateTime FirstShot(bool setStart, const QDateTime& start, const QDateTime& now)
{
    return setStart ? start : now.addSecs(3);
}

bool OnTime(const QDateTime& lastLiveFrame, const QDateTime& due)
{
    return due <= lastLiveFrame && lastLiveFrame <= due.addSecs(2);
}

qint64 DiskCapacity(qint64 previousFree, qint64 free)
{
    // The drop in free space is taken as the cost of one grab: from 1000 to 900 leaves room for
    // 900 / 100 = 9. Without a drop there is no estimate, and the division by zero is avoided.
    if (previousFree <= 0 || free >= previousFree)
        return -1;
    return free / (previousFree - free);
}

SideState StartState(const QDateTime& start, const QDateTime& now)
{
    return now > start ? SideState::Red : SideState::Fine;
}

SideState StopState(const QDateTime& start, const QDateTime& stop, const QDateTime& now)
{
    return now > stop || stop < start ? SideState::Red : SideState::Fine;
}

int SecondsMinimum(int days, int hours, int minutes)
{
    return days != 0 || hours != 0 || minutes != 0 ? 0 : 1;
}

namespace {

// Gives 0 for formats the filters do not handle: SplitConvolve then leaves the picture alone, and
// Averager::Add converts it first.
int PixelBytes(const QImage& picture)
{
    switch (picture.format()) {
    case QImage::Format_BGR888:
    case QImage::Format_RGB888:
        return 3;
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return 4;
    default:
        return 0;
    }
}

// Corner: weight of each diagonal neighbour; Centre: weight of the pixel itself.
template <int Corner, int Centre>
uchar Convolved(int centre, int neighbours)
{
    // With the sharpening weights 1 and -10 the sum is -6. A pixel of 100 among neighbours of 100
    // gives -600 / -6 = 100; among neighbours of 50 it gives -800 / -6, cut to 133. Weights must
    // not sum to 0.
    const int numerator = centre * Centre + neighbours * Corner;
    constexpr int sum = 4 * Corner + Centre;
    // Truncation toward zero, then the clamp: a quotient below 0 becomes 0 either way, so only non-negative
    // quotients are divided, as unsigned numbers (which the vector units do fast).
    const int positive = sum > 0 ? numerator : -numerator;
    if (positive <= 0)
        return 0;
    const unsigned quotient = unsigned(positive) / unsigned(sum > 0 ? sum : -sum);
    return uchar(quotient > 255 ? 255 : quotient);
}

// A row whose neighbour rows are other rows: its pixels do not depend on each other, so the run is one
// vectorisable pass over the bytes (the fourth byte of 32-bit pixels kept).
template <int Corner, int Centre, int Bytes>
void ConvolveRun(uchar* __restrict out, const uchar* __restrict below, const uchar* __restrict above,
                 qsizetype n, qsizetype offset)
{
    // Reads offset bytes to either side of the run, so the caller must keep it that far from both
    // row ends.
    for (qsizetype k = 0; k < n; ++k) {
        const int neighbours = below[k - offset] + below[k + offset] + above[k - offset] + above[k + offset];
        const uchar value = Convolved<Corner, Centre>(out[k], neighbours);
        out[k] = Bytes == 4 && (k & 3) == 3 ? out[k] : value;
    }
}

template <int Corner, int Centre, int Bytes>
void SplitConvolve(QImage& picture, int split)
{
    const int w = picture.width(), h = picture.height();
    // In place: a row reads rows already filtered below it, and the border rows clamp onto themselves.
    uchar* const bits = picture.bits();
    const qsizetype stride = picture.bytesPerLine();
    // The direction is part of the result: the row below is already filtered, while the row above
    // still has its old values.
    for (int y = h - 1; y >= 0; --y) {
        const int rowBelow = qMin(y + split, h - 1), rowAbove = qMax(y - split, 0);
        const uchar* below = bits + rowBelow * stride;
        const uchar* above = bits + rowAbove * stride;
        uchar* line = bits + y * stride;
        const auto pixel = [&](int x) {
            const int west = qMax(x - split, 0) * Bytes, east = qMin(x + split, w - 1) * Bytes;
            uchar* p = line + x * Bytes;
            for (int c = 0; c < 3; ++c)
                p[c] = Convolved<Corner, Centre>(
                    p[c], below[west + c] + below[east + c] + above[west + c] + above[east + c]);
        };
        // At the top and bottom edge a row serves as its own neighbour. That would break the
        // __restrict promise of ConvolveRun, so these rows go pixel by pixel, as do the first and
        // last split columns elsewhere.
        const bool ownRow = rowBelow == y || rowAbove == y;
        const int first = ownRow ? w : qMin(split, w), last = ownRow ? w : qMax(first, w - split);
        for (int x = 0; x < first; ++x)
            pixel(x);
        const qsizetype at = qsizetype(first) * Bytes;
        ConvolveRun<Corner, Centre, Bytes>(line + at, below + at, above + at, qsizetype(last - first) * Bytes,
                                           qsizetype(split) * Bytes);
        for (int x = last; x < w; ++x)
            pixel(x);
    }
}

template <int Corner, int Centre>
void SplitConvolve(QImage& picture, int split)
{
    if (picture.width() == 0 || picture.height() == 0 || split < 0)
        return;
    switch (PixelBytes(picture)) {
    case 3:
        return SplitConvolve<Corner, Centre, 3>(picture, split);
    case 4:
        return SplitConvolve<Corner, Centre, 4>(picture, split);
    default:
        return;
    }
}

}  // namespace

// Each pixel becomes the mean of its four diagonal neighbours at distance split; its own value has
// weight 0.
void SplitBlur(QImage& picture, int split)
{
    SplitConvolve<1, 0>(picture, split);
}

void SplitSharpen(QImage& picture, int split)
{
    SplitConvolve<1, -10>(picture, split);
}

void BlendImages(const QImage& a, const QImage& b, QImage& out)
{
    if (a.isNull() || b.isNull() || out.isNull())
        return;
    QImage shot = a.convertToFormat(QImage::Format_RGB32);
    const QImage temp = b.scaled(a.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation)
                            .convertToFormat(QImage::Format_RGB32);
    BlendNormal(shot, temp, shot, 127);
    QPainter painter(&out);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, shot);
}

Averager::Averager(int frames) : frames_(qMax(1, frames)) {}

void Averager::Add(const QImage& frame)
{
    if (Done())
        return;
    // Live frames come 24-bit: filtered and blended as they are, no conversion per frame.
    QImage picture = PixelBytes(frame) != 0 ? frame : frame.convertToFormat(QImage::Format_RGB32);
    // QImage shares its data until written, so the filter works on a detached copy and the
    // caller's frame stays as it was.
    SplitBlur(picture, 1);
    // A change of size or format restarts the blend from this frame, since unlike pictures cannot
    // be blended; taken_ counts on.
    if (taken_ == 0 || shot_.size() != picture.size() || shot_.format() != picture.format()) {
        shot_ = picture;
    } else {
        // A running blend: the second frame weighs 127/255, every later one 63/255.
        temp_ = picture;
        BlendNormal(shot_, temp_, shot_, taken_ == 1 ? 127 : 63);
    }
    ++taken_;
}

QImage Averager::Result() const
{
    // Sharpening a copy leaves the running blend untouched. Before the first frame the result is a
    // null image, which the filter passes over.
    QImage result = shot_.copy();
    SplitSharpen(result, 1);
    return result;
}

bool StallReset(int& ticks)
{
    // From 0, five calls return false; the sixth returns true and starts the caller's count again.
    if (++ticks <= 5)
        return false;
    ticks = 0;
    return true;
}

}  // namespace grabplan
