#pragma once

// Reading the frames of a reference clip. ClipReader opens a local clip file, measures it and decodes
// frame n into a 24-bit picture (sequential frames straight on, others by seeking back to a key frame and
// decoding forward). ClipDecoder runs one reader on a worker thread, so the window never waits for it.

#include <QImage>
#include <QSize>
#include <QString>

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace clip {

enum class OpenError {
    None,
    Missing,      // no such file
    NotLocal,     // a URL, device, pipe or folder: only regular local files are opened
    Unrecognised, // data no demuxer recognises (a broken header, not a media file)
    NotVideo,     // a media file without a video stream
    NoCodec,      // a video stream whose codec this build cannot decode
    Undecodable,  // a cut or broken clip: its first frame cannot be decoded
    Empty,        // no frames
    TooLarge,     // frame size beyond what the program shows
};

struct ClipInfo {
    double fps = 0;  // frame rate of the stream, exact as the stream gives it
    qint32 frameCount = 0;
    QSize size;
};

// True for a path that names an existing regular file on the local file system (no URL, device or pipe).
bool IsLocalRegularFile(const QString& path);

// Frames per second kept to four decimals, truncated (29.97002997 is 29.97).
double FourDecimals(double fps);

class ClipReader {
public:
    ClipReader();
    ~ClipReader();
    ClipReader(const ClipReader&) = delete;
    ClipReader& operator=(const ClipReader&) = delete;

    // Opens and measures the clip and decodes its first frame.
    OpenError Open(const QString& path);
    const ClipInfo& Info() const { return info_; }
    // Decodes frame n (0-based, clamped to the clip) into `picture` (Format_BGR888, reused when it has
    // the size). False when it cannot be decoded.
    bool ReadFrame(qint32 n, QImage& picture);
    // Index of the frame the last ReadFrame gave; -1 before any.
    qint32 Position() const { return position_; }

private:
    struct State;
    std::unique_ptr<State> s_;
    ClipInfo info_;
    qint32 position_ = -1;
};

// One reader on a worker thread. Request(n) asks for frame n (a newer request replaces an older one that
// has not started); the frame is handed to `delivered` on the worker thread and kept in a small cache, and
// the worker decodes the frames after it while it has nothing else to do.
class ClipDecoder {
public:
    using Delivered = std::function<void(qint32 n, const QImage& picture)>;
    ClipDecoder(std::unique_ptr<ClipReader> reader, Delivered delivered);
    ~ClipDecoder();  // stops and joins the worker

    // Frame n from the cache, at once; false when it is not there yet.
    bool Cached(qint32 n, QImage& picture) const;
    void Request(qint32 n);
    // Puts a frame decoded elsewhere into the cache.
    void Keep(qint32 n, const QImage& picture);
    const ClipInfo& Info() const { return info_; }

private:
    void Run();
    std::unique_ptr<ClipReader> reader_;
    ClipInfo info_;
    Delivered delivered_;
    mutable std::mutex lock_;
    std::condition_variable wake_;
    std::map<qint32, QImage> cache_;
    qint32 wanted_ = -1;  // a request not yet served
    qint32 ahead_ = -1;   // the last frame served; frames after it are decoded ahead
    bool stop_ = false;
    std::thread worker_;
};

}  // namespace clip
