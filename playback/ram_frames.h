#pragma once

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

// The RAM player's pictures: how one file becomes a cached frame, and the fill of a cache on the
// decode pool.
namespace ramframes {

enum TAnaglOption { aoTrue, aoGray, aoColor, aoHalfColor, aoOptimized };
// Any filter but sfNearest smooths when a frame is scaled into the cache.
enum TStretchFilter { sfNearest, sfLinear, sfLinear2, sfSpline, sfLanczos };

// What is done to every frame before it is cached; a copy travels with each fill.
struct FrameFx {
    bool FxDoCorrection = false;
    int FxBrightness = 0, FxContrast = 0, FxSaturation = 0;
    int FxRGamma = 100, FxGGamma = 100, FxBGamma = 100;  // hundredths
    bool FxDo3DAnaglyph = false;
    bool Fx3DAnaglyphSwap = false;
    TAnaglOption Fx3DAnaglyphOption = aoOptimized;
    int Fx3DAnaglyphConv = 0;
    bool Rotate180 = false;
    bool FlipH = false;
    int MaskW = 0, MaskH = 0;
    TStretchFilter StretchFilter = sfNearest;
    int QualityDiv = 1;   // 0 is taken as 1
};

// The cached size of a picture: each side divided by QualityDiv (at least 1 pixel).
QSize CachedSize(QSize source, int qualityDiv);

// Turn, mirror and mask bars, in place on a 32-bit picture; the bars are maskScale times the mask
// sizes (the picture's size over the source's).
void ApplyGeometry(QImage& picture, const FrameFx& fx, double maskScale = 1.0);
// Gamma, brightness, contrast and saturation, in place on a 32-bit picture, when FxDoCorrection is on.
void ApplyColorFx(QImage& picture, const FrameFx& fx);
// A loaded picture made a cached frame (Format_RGB32): scaled to the cached size of sourceSize (the
// file's own size; the picture may be a DCT-scaled decode of it), turned, masked and corrected. Null
// when the picture is null.
QImage Prepare(const QImage& loaded, QSize sourceSize, const FrameFx& fx);
// Loads one file into a cached frame, with the anaglyph pairing when asked and DCT-scaled decoding
// when the cached size is smaller. Null when the file cannot be read.
QImage LoadFrame(const QString& fileName, const FrameFx& fx);

// A cache fill: the files decode on the decode pool in list order and each frame is handed to
// deliver(index, frame) on the thread that owns context; finished(loadedCount) follows once, where
// loadedCount is the length of the unbroken run of frames from the first (a file that fails or a
// cancel ends the run). Frames after the run are not delivered.
class CacheFill {
public:
    using Deliver = std::function<void(int index, QImage frame)>;
    using Finished = std::function<void(int loadedCount)>;

    CacheFill(QObject* context, QStringList files, FrameFx fx, Deliver deliver, Finished finished);
    // Cancels and waits for the workers, so nothing reaches context afterwards.
    ~CacheFill();
    CacheFill(const CacheFill&) = delete;
    CacheFill& operator=(const CacheFill&) = delete;

    void Start();
    // The workers stop taking files; what they decode now is dropped; finished still follows.
    void Cancel();
    bool Running() const;

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

}  // namespace ramframes
