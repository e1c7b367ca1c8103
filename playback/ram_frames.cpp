/*
 * Turns image files into 32-bit frames ready for a cache, and fills such a cache from several
 * threads. LoadFrame decodes a file, pairs it with its right-eye picture if asked, and leaves
 * scaling, geometry and colour to PrepareOwn, which Prepare shares for pictures already in memory.
 * In a CacheFill, workers on the decode pool each take the next index, load that frame and post it
 * to the context's thread, where frames are put back in order. State shared by the workers is
 * atomic or under a mutex; the ordering state belongs to the context's thread alone.
 */
#include "playback/ram_frames.h"

#include "core/decode_pool.h"
#include "core/image_file_io.h"
#include "core/image_routines.h"
#include "core/jpeg_codec.h"

#include <QFileInfo>
#include <QFile>
#include <QMap>
#include <QPainter>
#include <QThreadPool>

#include <algorithm>
#include <climits>
#include <array>
#include <cmath>

namespace ramframes {

// 1920 x 1080 with a divider of 4 gives 480 x 270; 3 x 2 would divide to nothing and is held at 1
// x 1.
QSize CachedSize(QSize source, int qualityDiv)
{
    const int q = std::max(qualityDiv, 1);
    return {std::max(source.width() / q, 1), std::max(source.height() / q, 1)};
}

// Turn and flip are applied one after the other, so both together leave a top-bottom flip. The
// bars come last and stay at the edges of the picture as shown.
void ApplyGeometry(QImage& picture, const FrameFx& fx, double maskScale)
{
    if (fx.Rotate180)
        picture.mirror(true, true);
    if (fx.FlipH)
        picture.mirror(true, false);
    if (fx.MaskH <= 0 && fx.MaskW <= 0)
        return;  // no bars: a painter would only copy a picture that shares its pixels
    const int w = picture.width(), h = picture.height();
    // Bars shrink with the picture: a mask of 100 at a scale of 0.25 is 25 pixels. Fractions are
    // cut off, so a very thin mask can vanish.
    const int maskH = int(fx.MaskH * maskScale), maskW = int(fx.MaskW * maskScale);
    QPainter painter(&picture);
    // Only one pair of bars is drawn; MaskH wins when both are set.
    if (fx.MaskH > 0) {
        painter.fillRect(0, 0, w, maskH, Qt::black);
        painter.fillRect(0, h - maskH, w, maskH, Qt::black);
    } else if (fx.MaskW > 0) {
        painter.fillRect(0, 0, maskW, h, Qt::black);
        painter.fillRect(w - maskW, 0, maskW, h, Qt::black);
    }
}

void ApplyColorFx(QImage& picture, const FrameFx& fx)
{
    if (!fx.FxDoCorrection)
        return;
    // Gamma, brightness and contrast per channel fold into one table each; saturation mixes with grey.
    std::array<std::array<uchar, 256>, 3> table;
    // In the byte order of a pixel in memory, blue first, so that table[c] matches p[c] below.
    const std::array<int, 3> gammas = {fx.FxBGamma, fx.FxGGamma, fx.FxRGamma};
    for (int c = 0; c < 3; ++c) {
        // The floor of 1 keeps 1.0 / gamma finite for a zero or negative setting.
        const double gamma = std::max(gammas[c], 1) / 100.0;
        for (int i = 0; i < 256; ++i) {
            double v = 255.0 * std::pow(i / 255.0, 1.0 / gamma);
            v += fx.FxBrightness;
            // Contrast pivots on 128. With gamma 200, brightness 10 and contrast 50, input 64
            // becomes 127.75, then 137.75, then 142.6, stored as 143.
            v = (v - 128.0) * (100 + fx.FxContrast) / 100.0 + 128.0;
            table[c][i] = uchar(std::clamp(int(std::lround(v)), 0, 255));
        }
    }
    // 256 is neutral and skips the mixing; an FxSaturation of -256 leaves pure grey.
    const int saturation = 256 + fx.FxSaturation;
    for (int y = 0; y < picture.height(); ++y) {
        uchar* p = picture.scanLine(y);
        for (int x = 0; x < picture.width(); ++x, p += 4) {
            int b = table[0][p[0]], g = table[1][p[1]], r = table[2][p[2]];
            if (saturation != 256) {
                // The weights add up to 256, so the shift keeps grey within 0..255. For r 200, g
                // 100, b 50 grey is 124, and at half saturation the pixel becomes 162, 112, 87.
                const int grey = (r * 77 + g * 150 + b * 29) >> 8;
                b = std::clamp(grey + (b - grey) * saturation / 256, 0, 255);
                g = std::clamp(grey + (g - grey) * saturation / 256, 0, 255);
                r = std::clamp(grey + (r - grey) * saturation / 256, 0, 255);
            }
            p[0] = uchar(b);
            p[1] = uchar(g);
            p[2] = uchar(r);
        }
    }
}

namespace {

// Prepare on a picture of the caller's own: one already in the cache's format and size becomes the frame
// itself, with no copy.
QImage PrepareOwn(QImage loaded, QSize sourceSize, const FrameFx& fx)
{
    if (loaded.isNull())
        return {};
    // Based on the file's own size, because a DCT-scaled picture is already smaller and would
    // otherwise be divided twice.
    const QSize target = CachedSize(sourceSize.isEmpty() ? loaded.size() : sourceSize, fx.QualityDiv);
    QImage frame = loaded.size() == target
                       ? std::move(loaded).convertToFormat(QImage::Format_RGB32)
                       : loaded.scaled(target, Qt::IgnoreAspectRatio,
                                       fx.StretchFilter != sfNearest ? Qt::SmoothTransformation : Qt::FastTransformation)
                             .convertToFormat(QImage::Format_RGB32);
    if (frame.isNull())
        return {};
    ApplyGeometry(frame, fx, double(target.width()) / std::max(sourceSize.width(), 1));
    ApplyColorFx(frame, fx);
    return frame;
}

}  // namespace

// The picture is passed on as a shared copy. In-place edits detach it from the caller's, so the
// pointer test below catches the case where no step gave the frame its own pixels.
QImage Prepare(const QImage& loaded, QSize sourceSize, const FrameFx& fx)
{
    QImage frame = PrepareOwn(loaded, sourceSize, fx);
    // The cached frame keeps pixels of its own, apart from the caller's picture (a live buffer, say).
    if (!frame.isNull() && frame.constBits() == loaded.constBits())
        frame = frame.copy();
    return frame;
}

namespace {

// The right eye's file beside the frame: "Exposure (Right)/", else "Exposure 1/"; empty when neither.
QString RightEyeFile(const QString& fileName)
{
    const QFileInfo info(fileName);
    const QString folder = info.path() + '/';
    for (const char* sub : {"Exposure (Right)/", "Exposure 1/"}) {
        const QString candidate = folder + sub + info.fileName();
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return {};
}

// Leaves the frame as a flat picture when the right eye's file is missing or unreadable or the
// composing fails, so a missing partner does not end a cache fill.
void MakeAnaglyph(QImage& frame, const QString& fileName, const FrameFx& fx, QSize atLeast)
{
    const QString rightFile = RightEyeFile(fileName);
    QImage right;
    if (rightFile.isEmpty() || !ImageFileIO::LoadImageFile(right, rightFile, atLeast).ok())
        return;
    if (right.size() != frame.size() || right.format() != frame.format())
        right = right.scaled(frame.size()).convertToFormat(frame.format());
    const QImage& first = fx.Fx3DAnaglyphSwap ? right : frame;
    const QImage& second = fx.Fx3DAnaglyphSwap ? frame : right;
    // A separate picture, since frame is itself one of the two inputs and must stay intact until
    // composing succeeds.
    QImage result(frame.size(), frame.format());
    if (ComposeAnaglyph(result, first, second, int(fx.Fx3DAnaglyphOption), fx.Fx3DAnaglyphConv))
        frame = std::move(result);
}

}  // namespace

QImage LoadFrame(const QString& fileName, const FrameFx& fx)
{
    QImage loaded;
    QSize full;
    QSize atLeast;
    const QString extension = QFileInfo(fileName).suffix().toLower();
    if (extension == "jpg" || extension == "jpeg") {
        // Straight into the cache's format; DCT-scaled close to the cached size when that is smaller.
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray data = file.readAll();
        full = imagecodec::JpegSize(data);
        // A 6000 x 4000 file with a divider of 4 asks for at least 1500 x 1000, leaving PrepareOwn
        // only the remaining scaling.
        if (fx.QualityDiv > 1 && !full.isEmpty())
            atLeast = CachedSize(full, fx.QualityDiv);
        if (!imagecodec::DecodeJpeg(data, loaded, imagecodec::JpegMode::Strict, atLeast, QImage::Format_RGB32).ok())
            return {};
    } else if (!ImageFileIO::LoadImageFile(loaded, fileName).ok()) {
        return {};
    }
    if (full.isEmpty())
        full = loaded.size();
    // Paired before the geometry, so both eyes are turned, flipped and masked as one picture.
    if (fx.FxDo3DAnaglyph)
        MakeAnaglyph(loaded, fileName, fx, atLeast);
    return PrepareOwn(std::move(loaded), full, fx);
}

// Held jointly by the CacheFill, its workers and the calls queued to the context's thread, so a
// call that arrives late still finds valid state after the CacheFill is gone.
struct CacheFill::Shared {
    QObject* context = nullptr;
    QStringList files;
    FrameFx fx;
    Deliver deliver;
    Finished finished;

    std::atomic<int> next{0};
    // The lowest index that failed, INT_MAX while none has.
    std::atomic<int> failedAt{INT_MAX};
    std::atomic<bool> cancelled{false};
    std::mutex mutex;
    std::condition_variable idle;
    // Workers not yet finished, including those still waiting in the pool; guarded by mutex.
    int active = 0;

    // Owner-thread state.
    bool detached = false;  // the owning CacheFill is gone: nothing is handed on
    bool started = false;
    bool done = false;
    int delivered = 0;
    QMap<int, QImage> early;  // frames that arrived before one of a lower index

    // Runs on a pool thread until the list is used up, a cancel is seen or a failure makes later
    // frames useless.
    void Work(const std::shared_ptr<Shared>& self, QObject* target)
    {
        const int count = int(files.size());
        for (;;) {
            if (cancelled.load())
                break;
            const int i = next.fetch_add(1);
            if (i >= count || i > failedAt.load())
                break;
            // at(): the non-const [] would detach a list still shared with the caller, on several threads at once.
            QImage frame = LoadFrame(files.at(i), fx);
            if (frame.isNull()) {
                int seen = failedAt.load();
                // Lowers failedAt but never raises it: if 7 and 5 fail in either order, 5 remains.
                // A failed exchange reloads seen for the next test.
                while (i < seen && !failedAt.compare_exchange_weak(seen, i)) {
                }
                break;
            }
            QMetaObject::invokeMethod(target, [self, i, frame = std::move(frame)]() mutable {
                self->Arrived(i, std::move(frame));
            }, Qt::QueuedConnection);
        }
        std::lock_guard lock(mutex);
        // Each worker posts its frames before counting itself out, so the last one's Finish queues
        // behind them all. Posting under the lock also keeps the destructor from returning while
        // target is still in use.
        if (--active == 0)
            QMetaObject::invokeMethod(target, [self] { self->Finish(); }, Qt::QueuedConnection);
        idle.notify_all();
    }

    // Frames may arrive in the order 2, 0, 1: 2 waits, 0 is delivered at once, and 1 then releases
    // both itself and 2. A failed index leaves a gap that the run cannot pass.
    void Arrived(int index, QImage frame)
    {
        if (detached || cancelled.load() || index > failedAt.load())
            return;
        early.insert(index, std::move(frame));
        while (!early.isEmpty() && early.firstKey() == delivered) {
            deliver(delivered, early.take(delivered));
            ++delivered;
        }
    }

    void Finish()
    {
        if (detached || done)
            return;
        // Set before the callback, so Running() is already false inside finished.
        done = true;
        early.clear();
        finished(delivered);
    }
};

CacheFill::CacheFill(QObject* context, QStringList files, FrameFx fx, Deliver deliver, Finished finished)
    : shared_(std::make_shared<Shared>())
{
    shared_->context = context;
    shared_->files = std::move(files);
    shared_->fx = fx;
    shared_->deliver = std::move(deliver);
    shared_->finished = std::move(finished);
}

// Must run on the context's thread, because detached is a plain flag that Arrived and Finish read
// there. The wait can last as long as the decodes in progress.
CacheFill::~CacheFill()
{
    shared_->detached = true;
    shared_->cancelled = true;
    std::unique_lock lock(shared_->mutex);
    shared_->idle.wait(lock, [this] { return shared_->active == 0; });
}

// A fill is used once; later calls do nothing.
void CacheFill::Start()
{
    Shared& s = *shared_;
    if (s.started)
        return;
    s.started = true;
    const int workers = std::min<int>(DecodePool().maxThreadCount(), int(s.files.size()));
    if (workers == 0) {
        // Queued even with nothing to load, so finished(0) comes after Start has returned, as with
        // a real fill.
        QMetaObject::invokeMethod(s.context, [self = shared_] { self->Finish(); }, Qt::QueuedConnection);
        return;
    }
    {
        std::lock_guard lock(s.mutex);
        // Set before any worker starts, or a quick one would count down from zero and Finish would
        // not be posted properly.
        s.active = workers;
    }
    QObject* target = s.context;
    for (int i = 0; i < workers; ++i)
        DecodePool().start([self = shared_, target] { self->Work(self, target); });
}

void CacheFill::Cancel()
{
    shared_->cancelled = true;
}

// Stays true after Cancel until the queued Finish has run on the context's thread.
bool CacheFill::Running() const
{
    return shared_->started && !shared_->done;
}

}  // namespace ramframes
