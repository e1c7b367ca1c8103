#pragma once

#include "core/jpeg_codec.h"
#include "export/export_plan.h"

#include <QImage>
#include <QString>

#include <memory>
#include <vector>

// AVI files of an export: one video stream (uncompressed or through a libavcodec encoder) and the project's
// WAV interleaved as PCM. Files past 1 GB continue in OpenDML RIFF extensions.
namespace avisink {

// The codec list in its fixed order: "Uncompressed" first, then the encoders this libavcodec has. The
// settings file stores only the index, so entries are never reordered.
//
// Quality q is the window's "AVI Quality:" x 100 (500 .. 10000); with Q = q / 100:
// - Uncompressed (24-bit bottom-up DIB rows) and Lossless (HuffYUV, RGB): exact, q is not used;
// - MJPEG and MPEG-4: fixed quantiser 2 + (100 - Q) x 29 / 95, so Q 100 gives 2 and Q 5 gives 31;
// - H.264: constant rate factor 18 + (100 - Q) x 33 / 95, so Q 100 gives 18 and Q 5 gives 51.
struct Codec {
    QString name;
    QString fourcc;
};
const std::vector<Codec>& CodecList();

// Number (0 .. 31) that the quality gives a codec's quantiser or rate factor.
int Quantiser(int quality);
int RateFactor(int quality);

// The writer of one AVI file, driven in the export's call order: file name, size, frame time and rate,
// quality, wave file or none, stretch, InitVideo with the first frame, AddFrame per frame, FinaliseVideo,
// WriteFile. A failing call returns false and keeps its reason in LastError; later calls then fail too.
// MJPEG frames are coded on worker threads, several at once, and written in their order; a frame's
// failure may be reported by a later call.
class TAviWriter_2 {
public:
    TAviWriter_2();
    ~TAviWriter_2();
    TAviWriter_2(const TAviWriter_2&) = delete;
    TAviWriter_2& operator=(const TAviWriter_2&) = delete;

    void SetFileName(const QString& fileName);
    void SetSize(int width, int height);
    // Frames per second = rate / frameTime, kept as that fraction.
    void SetFrameTime(int frameTime, qint64 rate);
    void SetQuality(int quality);
    void SetCodec(int index);  // into CodecList; anything else is "Uncompressed"
    void SetWaveFile(const QString& path, const exportplan::AudioMarkers& markers);
    void ClearWaveFile();
    // On: pictures of another size are stretched; off: centred on black.
    void SetStretch(bool stretch);

    // Opens the file; without a size set, the first frame's size is taken.
    bool InitVideo(const QImage& firstFrame);
    bool AddFrame(const QImage& frame);
    // A frame of the target size already in 4:2:0 planes, for a codec that TakesYuv420: no colour conversion.
    bool AddFrame(const imagecodec::Yuv420& frame);
    // Whether the chosen codec codes full-range 4:2:0 planes (MJPEG), as JPEG files hold them.
    bool TakesYuv420() const;
    bool FinaliseVideo();
    bool WriteFile();  // the rest of the sound, the index, then the file is closed

    QString LastError() const;
    int FramesWritten() const;

private:
    struct State;
    std::unique_ptr<State> d;
};

}  // namespace avisink
