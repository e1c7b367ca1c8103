#pragma once

#include <QDateTime>
#include <QImage>
#include <QRect>
#include <QString>
#include <QtGlobal>
#include <array>
#include <vector>

// What a grab decides before it touches anything: the files of every source setup, the tiles of a split
// view, the checks before a grab, the time-lapse schedule and the averager's running blend.
namespace grabplan {

// prefix + (last + 1) zero-padded to digits + ext.
QString FrameName(const QString& prefix, qint32 lastFrameNumber, qint32 digits, const QString& ext);
// The name with its extension (from the last dot) replaced by ext (with its dot).
QString WithExtension(const QString& name, const QString& ext);
// The lower-case extension of a file name with its dot; empty without one.
QString ExtensionOf(const QString& name);

enum class FileKind {
    Video,        // picture of a video stream
    VideoSplit,   // the video streams tiled
    Preview,      // a folder stream's picture as shown
    Still,        // a folder stream's delivered picture in the sequence's format
    StillCopy,    // byte copy of the arrived file (its companions follow it)
    FolderSplit,  // the folder previews tiled
    TwainPreview,
    TwainStill,
};

struct PlannedFile {
    FileKind kind;
    int stream = 0;    // 0-based stream index (0 for the split views)
    QString path;
    int quality = -1;  // JPEG quality set before the save; -1 for a copy
};

struct GrabSetup {
    bool video = false;     // rb_video
    bool folder = false;    // rb_folder
    bool twain = false;     // rb_twain
    bool liveRef = false;   // cb_vRef
    bool justFile = false;  // cb_justfile
    int videoStreams = 1;
    int folderStreams = 1;
    QString name;  // the new frame's file name
    int sequenceQuality = 90;
    int previewQuality = 90;
    std::array<QString, 4> videoFolders, previewFolders, stillFolders;
    QString videoSplitFolder, folderSplitFolder;
    std::array<QString, 4> arrivedExtensions;  // extension (with dot) of each watch folder's current file
};

// The files of one grab in the order they are written.
std::vector<PlannedFile> PlanGrab(const GrabSetup& setup);
// Every folder the planned files go into, each once, in plan order.
QStringList PlannedFolders(const std::vector<PlannedFile>& plan);

// The rectangle of tile i of n (2..4) in a split view of width x height; aspect is width / height
// (1.0 when height is 0).
QRect TileRect(int n, int i, int width, int height);

// --- The checks before a grab, first refusal wins.
enum class GrabCheck {
    Pass,
    NoCaptureDevice,  // "No capture device detected."
    NoLiveView,       // "No Live View stream."
    FolderEmpty,      // the folder-monitor hint
    AskNewSequence,   // "No active sequence.  Create new?"
};
struct GrabCheckInput {
    bool videoOrLiveRef = false;
    int videoDeviceCount = 0;  // the capture window's, "EVF Live View" included
    bool dslrLiveView = false;  // the source is camera live view
    bool evfLiveActive = false;
    bool currentDeviceLive = false;  // SourceDeviceState of the current stream is 2
    int setupMode = 1;
    bool currentFolderEmpty = false;
    bool activeSequence = false;
    bool autoGrab = false;
    bool videoSourceType = false;  // rb_video
};
GrabCheck CheckBeforeGrab(const GrabCheckInput& in);

// --- The folder states that stop b_grabClick.
enum class FolderRefusal { None, EmptyOrReset, AlreadyGrabbed, DiffSize, DiffFormat };
// statuses: TPrevBufferStatus of the configured folders; current: index of the current one.
FolderRefusal CheckFolders(const std::vector<quint8>& statuses, int current, bool justFile);

// --- Time lapse, kept in whole seconds. Program-wide date-times are days since the epoch.
double ToDays(const QDateTime& time);
QDateTime FromDays(double days);
qint64 IntervalSeconds(int days, int hours, int minutes, int seconds);
// Frames from start to stop at the interval; 0 without an interval or a positive duration.
qint32 FrameLimit(const QDateTime& start, const QDateTime& stop, qint64 intervalSeconds);
// The first shot: at the set start, else 3 s after now.
QDateTime FirstShot(bool setStart, const QDateTime& start, const QDateTime& now);
// A shot is on time when its live picture came at or after the due time and at most 2 s after it.
bool OnTime(const QDateTime& lastLiveFrame, const QDateTime& due);
// Frames still fitting on the drive, from the free bytes before and after the last grab; -1 unknown.
qint64 DiskCapacity(qint64 previousFree, qint64 free);
enum class SideState { Fine, Red };
// A set start in the past is red.
SideState StartState(const QDateTime& start, const QDateTime& now);
// A set stop in the past or before the start is red.
SideState StopState(const QDateTime& start, const QDateTime& stop, const QDateTime& now);
// The seconds' minimum of the interval fields: 1 unless days, hours or minutes are set.
int SecondsMinimum(int days, int hours, int minutes);

// The averager's stall watchdog, ticked once a second while no frame arrives: true on the tick that resets
// the device (every sixth), the count then starting again.
bool StallReset(int& ticks);

// --- The averager's filters, in place on 24- or 32-bit pictures (other formats are left alone). Each pixel
// is computed from its four diagonal neighbours at distance split (clamped at the borders), working row by
// row from the bottom row up and left to right, so a pixel reads the rows below it already filtered and the
// rows above it not yet. Blur: the four neighbours' mean, truncated. Sharpen: (10 x centre - neighbours) / 6,
// truncated toward zero and clamped to 0..255.
void SplitBlur(QImage& picture, int split);
void SplitSharpen(QImage& picture, int split);

// out := the 50 % blend of a and b (b stretched to a's size; b weighs 127/255), drawn at out's top left and
// clipped to it.
void BlendImages(const QImage& a, const QImage& b, QImage& out);

// --- The averager's running blend.
class Averager {
public:
    // frames: how many to combine (level, or 3 when forced).
    explicit Averager(int frames);
    int Frames() const { return frames_; }
    int Taken() const { return taken_; }
    bool Done() const { return taken_ >= frames_; }
    // Takes one frame, blurred: the first is kept, the second blended at 127/255, every later one at 63/255.
    void Add(const QImage& frame);
    // The frames taken so far, sharpened; null before the first.
    QImage Result() const;

private:
    int frames_;
    int taken_ = 0;
    QImage shot_;
    QImage temp_;
};

}  // namespace grabplan
