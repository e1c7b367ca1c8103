#pragma once

#include <QHash>
#include <QImage>
#include <QRecursiveMutex>
#include <QString>
#include <QtGlobal>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// State of a folder source's picture buffer.
enum TPrevBufferStatus : quint8 {
    pbsEmpty,
    pbsAcquired,
    pbsGrabbed,
    pbsDiffSize,
    pbsTransferring,
    pbsGrabbing,
    pbsDiffFormat,
    pbsReady,
    pbsExit,
    pbsReset,
};

struct TFileData {
    QString SeenName;  // without folder
    qint64 SeenDate = 0;  // the file's date when recorded, ms since the epoch
};

namespace watchfolder {

// The picture files a folder source takes (extension in any case).
bool Watched(const QString& name);
// The latest date recorded under each name, the names folded to one case; a pass looks up every file of
// the folder here, so a folder of thousands stays one lookup per file.
using SeenDates = QHash<QString, qint64>;
void RecordSeen(SeenDates& seen, const QString& name, qint64 date);
// A file is new unless a record of the same name (in any case) is dated no more than 25 s before it.
bool IsNew(const SeenDates& seen, const QString& name, qint64 date);
// A queued file may be taken in this state; autoGrab: the capture window's "Auto Grab Preview".
bool MayTake(TPrevBufferStatus status, bool autoGrab);
// States in which the pass stops taking files.
bool StopsTaking(TPrevBufferStatus status);

// What the watcher needs of the machine; tests put a folder of their own and a virtual clock here.
class Services {
public:
    virtual ~Services() = default;
    struct Entry {
        QString name;
        qint64 date = 0;
        bool dir = false;
    };
    // Nothing when the folder does not exist.
    virtual std::optional<std::vector<Entry>> List(const QString& folder) = 0;
    virtual bool Exists(const QString& path) = 0;
    virtual qint64 Date(const QString& path) = 0;
    // The writer is done with the file.
    virtual bool WriterDone(const QString& path) = 0;
    virtual bool Load(const QString& path, QImage& picture) = 0;
    // The time, in ms since the epoch, as file dates count it.
    virtual qint64 Now();
    // A file written from now on is dated later than this.
    virtual qint64 EarliestFileDate() { return Now(); }
    // Waits; false, at once, when stop is or becomes set.
    virtual bool Wait(int ms, const std::atomic<bool>& stop) = 0;
    // Runs work on the GUI thread and waits for it; false when stop came first (the work then never runs).
    virtual bool OnGui(const std::function<void()>& work, const std::atomic<bool>& stop) = 0;
    // Wakes waits that watch this stop flag.
    virtual void Wake() {}
};
// The real folder, clock and GUI thread.
std::unique_ptr<Services> RealServices();

}  // namespace watchfolder

// Held by the four watch threads while each reports a step to the GUI thread: one report at a time.
extern QRecursiveMutex WatchFolderLock;

// One monitored folder: a thread polls it once a second, waits until a new picture file is written,
// loads it on the GUI thread and reports it.
class TWatchFolder {
public:
    explicit TWatchFolder(std::unique_ptr<watchfolder::Services> services = watchfolder::RealServices());
    ~TWatchFolder();  // stops and joins the thread
    TWatchFolder(const TWatchFolder&) = delete;
    TWatchFolder& operator=(const TWatchFolder&) = delete;

    QString FindPath() const;
    void SetFindPath(const QString& path);  // with a trailing "/"; clears Enter
    // Looks at path from now on with the lists emptied, the state back to empty and Enter set, in one step:
    // no pass sees the new path before Enter, so the pictures the folder holds now are never reported.
    void EnterFindPath(const QString& path);
    QString FileName() const;
    qint32 Width() const { return width_; }
    qint32 Height() const { return height_; }
    TPrevBufferStatus pbsStatus() const { return TPrevBufferStatus(status_.load()); }
    // pbsGrabbed also forgets the pictures delivered so far; pbsDiffSize and pbsDiffFormat forget the one on show.
    void setPbsStatus(TPrevBufferStatus status);
    bool Enter() const { return enter_; }
    void SetEnter(bool enter);  // true: the next pass records the folder's files without reporting them
    void SetIgnoreThumbnails(bool ignore) { ignoreThumbnails_ = ignore; }
    void SetAutoGrabPreview(bool on) { autoGrab_ = on; }
    bool Watching() const { return true; }
    bool FLTestMode = false;  // kept for the main window

    QImage Image32;  // the folder source's picture; GUI thread only

    // Called on the GUI thread.
    std::function<void(qint32 Width, qint32 Height, const QString& FullName)> OnAcquired;
    std::function<void(qint32 Step)> OnStatus;
    std::function<void()> PauseLive, ResumeLive;
    std::function<void(const QString& FullName)> OnUnreadable;  // a file that never decodes, once

    void Start();
    void ClearLists();  // also forgets the arrivals
    // Files found new since the last grab and not stored, in the order they came: those delivered (the
    // picture on show and the ones it replaced) and those not yet taken. A snapshot keeps them.
    bool HasArrivals() const;
    // Queues every arrival again, in order, and lets the next passes take them even after a reset; false
    // when there is none.
    bool KeepArrivals();
    // Tells the thread to end and joins it; called from within the thread's own hand-over (an exit taken
    // while the delivered picture is grabbed), it cannot wait for the thread, which the destructor joins.
    void Terminate();
    bool Terminated() const { return terminated_; }

    // One pass of the poll; the thread runs one a second. Tests call it directly.
    void Pass();

private:
    void AcquireFile(const QString& name);
    void LoadPicture(const QString& full);
    bool DeliverPicture(const QString& name, const QString& full);
    bool OnGui(const std::function<void()>& work);
    void Record(const QString& name, qint64 date);
    void ClearSnapshot();  // the seen files and the queue, under mutex_
    void Arrived(const QString& name, qint64 date);  // under mutex_
    void Taken(const QString& name, bool delivered);  // forgets the arrival unless delivered

    struct Arrival {
        TFileData file;
        bool delivered = false;
    };

    std::unique_ptr<watchfolder::Services> services_;
    std::thread thread_;
    std::atomic<bool> terminated_{false};
    std::atomic<bool> handingOver_{false};  // a hand-over of this thread runs on the GUI thread
    std::atomic<quint8> status_{pbsEmpty};
    std::atomic<bool> enter_{false};
    std::atomic<qint64> enterAt_{0};  // when the snapshot was asked for
    std::atomic<bool> ignoreThumbnails_{false};
    std::atomic<bool> autoGrab_{false};
    std::atomic<qint32> width_{0}, height_{0};

    mutable std::mutex mutex_;  // guards the path, the file name and the lists
    QString findPath_;
    QString fileName_;
    watchfolder::SeenDates seen_;
    std::deque<TFileData> queue_;
    std::deque<Arrival> arrivals_;

    // The file being acquired (thread and its GUI hand-overs).
    QImage workBitmap_;
    bool loaded_ = false;
    bool skipped_ = false;
    bool unreadable_ = false;
};
