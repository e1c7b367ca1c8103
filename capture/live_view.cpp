/*
 * Computes zoom sizes, mode-command decisions and the fixed-size live-view picture. It keeps no
 * state: each routine works from its arguments alone, and the caller carries out the answer. A
 * live-view JPEG is decoded whole, cropped by EvfCropRect and stretched into the target.
 */
#include "capture/live_view.h"

#include "core/jpeg_codec.h"
#include "core/numbers.h"


#include <algorithm>

namespace liveview {

Zoom MixWindowZoom(const ZoomInputs& in)
{
    const double factor = in.factor == 0 ? 1 : in.factor;
    Zoom zoom;
    qint32 w = in.captureWidth, h = in.captureHeight;
    bool squeeze169 = in.squeeze169, squeeze43 = in.squeeze43;
    if (!in.liveSourceOn) {
        // Without a live source the layout is 720 x 480 and both squeeze flags are ignored, but
        // the anamorphic halving below still applies.
        zoom.clearSqueeze = true;
        squeeze169 = squeeze43 = false;
        w = 720;
        h = 480;
    } else if (h == 1080) {
        // Any 1080-row source is laid out as 720 x 405; factor 2 then gives 360 wide and
        // Trunc(202.5) = 202 high.
        w = 720;
        h = 405;
    }
    zoom.pictureHeight = qint32(squeeze169           ? Trunc(in.height16x9 / factor)
                                : squeeze43          ? Trunc(in.height4x3 / factor)
                                : in.squeezeAnamorphic ? Trunc(h / 2.0 / factor)
                                                       : Trunc(h / factor));
    // The cached picture's size replaces the height just computed, with squeezed heights taken
    // from its width: 1280 x 720 at factor 2 gives 640 x 360 unsqueezed.
    if (in.playing && !in.firstCached.isEmpty()) {
        const double cw = in.firstCached.width();
        zoom.clientWidth = qint32(Trunc(cw / factor));
        zoom.pictureHeight = qint32(squeeze169           ? Trunc(cw / factor / 1.777777777777)
                                    : squeeze43          ? Trunc(cw / factor / 1.333333333333)
                                    : in.squeezeAnamorphic ? Trunc(cw / factor / 2)
                                                           : Trunc(in.firstCached.height() / factor));
    } else {
        zoom.clientWidth = qint32(Trunc(w / factor));
    }
    return zoom;
}

ModeStep ModeCommand(Mode target, qint32 appMode, bool projectOpen, qint32 timeLapseState)
{
    // The RAM player's mode blocks every mode command.
    if (appMode == 6)
        return {};
    switch (target) {
    case Mode::Grabber:
        if (projectOpen && appMode == 0)
            return {};
        // The cache is cleared even when a running time lapse refuses the mode change.
        return {true, timeLapseState != 3};
    case Mode::Backgrounds:
        return {false, appMode != 1 && timeLapseState != 3};
    case Mode::Rotoscope:
        return {false, appMode != 2 && timeLapseState != 3};
    }
    return {};
}

bool RenderEvfPicture(const QByteArray& jpeg, QImage& frame, QSize& fullSize, QImage& target)
{
    const QSize size(720, 480);
    // At full size: the 3/4 scale a 1056 x 704 frame would allow decodes slower than the whole frame.
    const QSize full = imagecodec::JpegSize(jpeg);
    QImage decoded;
    // A damaged frame ends here; the next one may be whole.
    if (full.isEmpty() ||
        !imagecodec::DecodeJpeg(jpeg, decoded, imagecodec::JpegMode::Tolerant, {}, QImage::Format_RGB32).ok() ||
        decoded.isNull())
        return false;
    // Both outputs are set only after a good decode, so a failure leaves the caller's last picture
    // standing.
    frame = std::move(decoded);
    fullSize = full;
    if (target.size() != size || target.format() != QImage::Format_RGB32)
        target = QImage(size, QImage::Format_RGB32);
    const QRect crop = EvfCropRect(frame.size());
    // A frame one pixel wide has no 3:2 rows; it counts as decoded and shows black.
    if (crop.isEmpty()) {
        target.fill(Qt::black);
        return true;
    }
    // A nearest-neighbour stretch that covers the whole picture, so nothing of the black is left to clear.
    int columns[720];
    for (int x = 0; x < size.width(); ++x)
        columns[x] = crop.left() + int(qint64(x) * crop.width() / size.width());
    for (int y = 0; y < size.height(); ++y) {
        const QRgb* from =
            reinterpret_cast<const QRgb*>(frame.constScanLine(crop.top() + int(qint64(y) * crop.height() / size.height())));
        QRgb* to = reinterpret_cast<QRgb*>(target.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            to[x] = from[columns[x]];
    }
    return true;
}

QRect EvfCropRect(QSize frame)
{
    // 1056 x 704 is used whole; 1024 x 768 keeps 682 rows, starting at row 86.
    const qint32 rows = std::min(qint32(Trunc(frame.width() / 1.5)), qint32(frame.height()));
    return QRect(0, frame.height() - rows, frame.width(), rows);
}

}  // namespace liveview
