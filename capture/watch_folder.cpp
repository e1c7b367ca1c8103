/*
 * Watches a folder from a thread of its own and hands new pictures, one at a time, to the GUI
 * thread. Each pass lists the folder, queues files that are new against the recorded dates, waits
 * until the buffer status lets a picture in, then loads and delivers the first queued file. The
 * mutex guards the path, the recorded dates, the queue and the arrivals; status and stop flags are
 * read without it. Arrivals outlive the queue, so that pictures not yet stored can be queued
 * again.
 */
#include "capture/watch_folder.h"

#include "core/image_file_io.h"
#include "core/program_log.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QPointer>

#include <algorithm>
#include <iterator>
#include <condition_variable>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace watchfolder {

namespace {

// A recorded file counts as new again only when its date is more than this later: recorded at
// 100000, a date of 125000 is old and 125001 is new.
constexpr qint64 NoveltyMs = 25 * 1000;

class RealFolder final : public Services {
public:
    std::optional<std::vector<Entry>> List(const QString& folder) override
    {
        // The poll lists the folder every second: one readdir and one stat per entry, without the
        // date and time objects of a QFileInfo.
        DIR* dir = folder.isEmpty() ? nullptr : ::opendir(QFile::encodeName(folder).constData());
        // Nothing is returned for a folder that cannot be opened, as distinct from an empty list;
        // Pass then gives up and tries again on its next round.
        if (!dir)
            return std::nullopt;
        std::vector<Entry> entries;
        while (const dirent* entry = ::readdir(dir)) {
            const char* name = entry->d_name;
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                continue;
            struct stat st {};
            // With flags of 0 a symbolic link is followed, so a linked picture counts with its
            // target's kind and date.
            if (::fstatat(::dirfd(dir), name, &st, 0) != 0)  // gone meanwhile, or a broken link
                continue;
            const bool isDir = S_ISDIR(st.st_mode);
            if (!isDir && !S_ISREG(st.st_mode))
                continue;
            entries.push_back({QFile::decodeName(name), qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000,
                               isDir});
        }
        ::closedir(dir);
        // readdir promises no order; sorting makes files found in the same pass queue up by name.
        std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
        return entries;
    }
    bool Exists(const QString& path) override { return QFileInfo(path).isFile(); }
    qint64 Date(const QString& path) override { return QFileInfo(path).lastModified().toMSecsSinceEpoch(); }
    qint64 EarliestFileDate() override
    {
        // The kernel dates a new file by its coarse clock, which lags the precise one by up to a tick.
        timespec coarse{};
        ::clock_gettime(CLOCK_REALTIME_COARSE, &coarse);
        // Pass tests for dates strictly after this one, hence the 1 ms less: with the clock at
        // 5000 it returns 4999, and a file dated 5000 in the same tick still counts as later.
        return qint64(coarse.tv_sec) * 1000 + coarse.tv_nsec / 1000000 - 1;
    }
    // Linux has no share modes: the writer is done when no one holds a lock on the file and its size and
    // time stood still since the last probe.
    bool WriterDone(const QString& path) override
    {
        // O_NONBLOCK keeps the open from hanging should the path have become a pipe.
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0)
            return false;
        struct stat st {};
        // flock is advisory, so a writer that takes no lock passes this test and is caught only by
        // the comparison of probes below. Closing the descriptor releases the lock taken here.
        const bool unlocked = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &st) == 0;
        ::close(fd);
        if (!unlocked)
            return false;
        const Probe probe{st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
        std::lock_guard lock(probeMutex_);
        auto [at, inserted] = probes_.try_emplace(path, probe);
        // The first probe has nothing to compare with, so a file needs at least two calls. After a
        // success the entry is erased, and a later rewrite starts from the beginning.
        if (inserted)
            return false;
        const bool still = at->second == probe;
        at->second = probe;
        if (still)
            probes_.erase(at);
        return still;
    }
    bool Load(const QString& path, QImage& picture) override
    {
        return ImageFileIO::LoadImageFile(picture, path).ok();
    }
    bool Wait(int ms, const std::atomic<bool>& stop) override
    {
        std::unique_lock lock(waitMutex_);
        // wait_for returns the predicate's value, so the result is true when the time ran out and
        // false when the stop flag is set.
        return !wake_.wait_for(lock, std::chrono::milliseconds(ms), [&stop] { return stop.load(); });
    }
    bool OnGui(const std::function<void()>& work, const std::atomic<bool>& stop) override
    {
        // The hand-over waits in short slices and gives up when the thread is told to stop, so that a
        // GUI thread joining this thread never waits for it.
        struct Call {
            std::mutex mutex;
            std::condition_variable done;
            bool started = false, finished = false, abandoned = false;
        };
        // Shared by both threads, because the queued closure may run after this function has given
        // up and returned.
        auto call = std::make_shared<Call>();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [call, work] {
                {
                    std::lock_guard lock(call->mutex);
                    // Both flags change under the mutex, so either the work is marked started
                    // first and is waited for, or it is abandoned and never runs.
                    if (call->abandoned)
                        return;
                    call->started = true;
                }
                // The mutex is free during the work, so that the waiting thread can go on waking
                // every 20 ms.
                work();
                std::lock_guard lock(call->mutex);
                call->finished = true;
                call->done.notify_all();
            },
            Qt::QueuedConnection);
        std::unique_lock lock(call->mutex);
        while (!call->finished) {
            // Work that has started is waited for even after a stop, since it may write to local
            // variables of the caller, as the delivery in AcquireFile does.
            if (stop && !call->started) {
                call->abandoned = true;
                return false;
            }
            call->done.wait_for(lock, std::chrono::milliseconds(20));
        }
        return true;
    }
    void Wake() override { wake_.notify_all(); }

private:
    struct Probe {
        qint64 size;
        qint64 sec;
        qint64 nsec;
        bool operator==(const Probe&) const = default;
    };
    std::mutex probeMutex_;
    std::map<QString, Probe> probes_;
    std::mutex waitMutex_;
    std::condition_variable wake_;
};

}  // namespace

bool Watched(const QString& name)
{
    static const QStringList extensions{".jpg", ".jpeg", ".crw", ".cr2", ".nef", ".bmp", ".tga"};
    // Only the last extension counts: "a.JPG" is watched, "a.jpg.tmp" is not.
    const qsizetype dot = name.lastIndexOf('.');
    return dot >= 0 && extensions.contains(name.mid(dot).toLower());
}

void RecordSeen(SeenDates& seen, const QString& name, qint64 date)
{
    // A name not yet present starts at 0, and the maximum keeps an older date from moving the
    // record back. Folding the case makes "A.JPG" and "a.jpg" one file.
    qint64& latest = seen[name.toCaseFolded()];
    latest = std::max(latest, date);
}

bool IsNew(const SeenDates& seen, const QString& name, qint64 date)
{
    const auto at = seen.constFind(name.toCaseFolded());
    return at == seen.cend() || *at + NoveltyMs < date;
}

bool MayTake(TPrevBufferStatus status, bool autoGrab)
{
    if (status == pbsReset)
        return true;
    // With automatic grabbing an acquired picture holds the buffer until its status changes;
    // without it the next file may replace the picture.
    return status != pbsTransferring && status != pbsGrabbing && !(autoGrab && status == pbsAcquired);
}

bool StopsTaking(TPrevBufferStatus status)
{
    return status == pbsExit || status == pbsTransferring || status == pbsGrabbing;
}

qint64 Services::Now()
{
    return QDateTime::currentMSecsSinceEpoch();
}

std::unique_ptr<Services> RealServices()
{
    return std::make_unique<RealFolder>();
}

}  // namespace watchfolder

// AcquireFile holds this on the watching thread while the status and delivery callbacks run on the
// GUI thread. A callback must not wait for it, or both threads would stand still.
QRecursiveMutex WatchFolderLock;

TWatchFolder::TWatchFolder(std::unique_ptr<watchfolder::Services> services) : services_(std::move(services)) {}

TWatchFolder::~TWatchFolder()
{
    Terminate();
    // Terminate leaves the join out during a hand-over, and destroying a std::thread that is still
    // joinable would end the program.
    if (thread_.joinable())
        thread_.join();
}

bool TWatchFolder::OnGui(const std::function<void()>& work)
{
    return services_->OnGui(
        [this, &work] {
            // Tells Terminate that the watching thread is waiting for this very work, so joining
            // it from inside the work would never end.
            handingOver_ = true;
            work();
            handingOver_ = false;
        },
        terminated_);
}

QString TWatchFolder::FindPath() const
{
    std::lock_guard lock(mutex_);
    return findPath_;
}

void TWatchFolder::SetFindPath(const QString& path)
{
    std::lock_guard lock(mutex_);
    findPath_ = path;
    enter_ = false;
}

// Starts afresh on a folder. The empty status also makes a transfer in progress stop without
// delivering. The date is taken before the flag is raised, because Pass reads it once it sees the
// flag.
void TWatchFolder::EnterFindPath(const QString& path)
{
    std::lock_guard lock(mutex_);
    seen_.clear();
    queue_.clear();
    arrivals_.clear();
    findPath_ = path;
    status_ = pbsEmpty;
    enterAt_ = services_->EarliestFileDate();
    enter_ = true;
}

void TWatchFolder::setPbsStatus(TPrevBufferStatus status)
{
    status_ = status;
    if (status != pbsGrabbed && status != pbsDiffSize && status != pbsDiffFormat)
        return;
    std::lock_guard lock(mutex_);
    if (status == pbsGrabbed) {
        // A grab has stored what was delivered, so those arrivals are done with; the undelivered
        // ones stay for later.
        std::erase_if(arrivals_, [](const Arrival& arrival) { return arrival.delivered; });
        return;
    }
    // A picture of another size or kind is never stored.
    const auto shown = std::find_if(arrivals_.rbegin(), arrivals_.rend(), [](const Arrival& a) { return a.delivered; });
    // Erases the latest delivered arrival only. A reverse iterator's base points one element
    // further on, so the step is needed: with A and B delivered and C not, shown is B, its own
    // base is C, and the base of the next is B.
    if (shown != arrivals_.rend())
        arrivals_.erase(std::next(shown).base());
}

QString TWatchFolder::FileName() const
{
    std::lock_guard lock(mutex_);
    return fileName_;
}

void TWatchFolder::SetEnter(bool enter)
{
    if (enter)
        enterAt_ = services_->EarliestFileDate();
    enter_ = enter;
}

void TWatchFolder::Start()
{
    if (thread_.joinable())
        return;
    thread_ = std::thread([this] {
        while (!terminated_) {
            Pass();
            if (!services_->Wait(1000, terminated_))
                break;
        }
    });
}

void TWatchFolder::ClearLists()
{
    std::lock_guard lock(mutex_);
    seen_.clear();
    queue_.clear();
    arrivals_.clear();
}

bool TWatchFolder::HasArrivals() const
{
    std::lock_guard lock(mutex_);
    return !arrivals_.empty();
}

// Queues all arrivals again, delivered ones included, in their order of arrival. Their dates are
// already recorded, so Pass would not find them new by itself. The reset status lets the first one
// in, but a transfer or grab under way keeps its status.
bool TWatchFolder::KeepArrivals()
{
    std::lock_guard lock(mutex_);
    if (arrivals_.empty())
        return false;
    queue_.clear();
    for (Arrival& arrival : arrivals_) {
        arrival.delivered = false;
        queue_.push_back(arrival.file);
    }
    // No snapshot: it would count the arrivals as known.
    enter_ = false;
    const TPrevBufferStatus status = pbsStatus();
    if (status != pbsTransferring && status != pbsGrabbing)
        status_ = pbsReset;
    return true;
}

// The caller holds the mutex, as Pass does.
void TWatchFolder::Arrived(const QString& name, qint64 date)
{
    // A file written again replaces its earlier arrival: only what it holds now can be stored.
    const QString folded = name.toCaseFolded();
    std::erase_if(arrivals_, [&folded](const Arrival& a) { return a.file.SeenName.toCaseFolded() == folded; });
    arrivals_.push_back({{name, date}, false});
}

void TWatchFolder::Taken(const QString& name, bool delivered)
{
    std::lock_guard lock(mutex_);
    // Only an undelivered entry matches, so one already marked is left alone.
    const auto at = std::find_if(arrivals_.begin(), arrivals_.end(),
                                 [&name](const Arrival& a) { return !a.delivered && a.file.SeenName == name; });
    if (at == arrivals_.end())
        return;
    // The picture that measures a folder's pictures is a test, not a frame.
    if (delivered && !FLTestMode)
        at->delivered = true;
    else
        arrivals_.erase(at);
}

// The caller holds the mutex. Arrivals are kept here, unlike in ClearLists.
void TWatchFolder::ClearSnapshot()
{
    seen_.clear();
    queue_.clear();
}

void TWatchFolder::Terminate()
{
    // The flag comes before the wake-up, since a woken wait looks at it to decide whether to end.
    terminated_ = true;
    services_->Wake();
    if (thread_.joinable() && !handingOver_)
        thread_.join();
}

void TWatchFolder::Record(const QString& name, qint64 date)
{
    std::lock_guard lock(mutex_);
    watchfolder::RecordSeen(seen_, name, date);
}

// Runs one round on the watching thread. If a snapshot was asked for, it first records what the
// folder already held. It then queues new files, waits for the buffer and takes at most one file;
// the rest stay queued for later rounds. A request for a new snapshot ends the round early.
void TWatchFolder::Pass()
{
    using namespace watchfolder;
    const QString path = FindPath();
    const TPrevBufferStatus status = pbsStatus();
    if (path.isEmpty() || status == pbsTransferring || status == pbsGrabbing)
        return;
    auto entries = services_->List(path);
    if (!entries)
        return;

    bool snapshot = false;
    {
        // Under the lock, so that arrivals queued again meanwhile are not emptied with the queue.
        std::lock_guard lock(mutex_);
        if (enter_) {
            ClearSnapshot();
            snapshot = true;
        }
    }
    if (snapshot) {
        // A file written between the request and this pass came after it (a picture copied in right
        // after Grab Frame reset the monitor): it is new, not part of what the folder held.
        const qint64 askedAt = enterAt_, now = services_->Now();
        for (const auto& entry : *entries) {
            if (terminated_)
                return;
            // A date ahead of the clock counts as old, not as a fresh arrival. Asked at 4999 with
            // the clock now at 6000, a file dated 5000 is left unrecorded, while 4999 and 9000 are
            // recorded.
            const bool cameAfter = entry.date > askedAt && entry.date <= now;
            if (!entry.dir && Watched(entry.name) && !cameAfter)
                Record(entry.name, entry.date);
        }
        enter_ = false;
        // Listed again to include files that appeared while the snapshot was being recorded.
        entries = services_->List(path);
        if (!entries)
            return;
    }

    for (const auto& entry : *entries) {
        // A snapshot requested meanwhile makes this listing out of date.
        if (terminated_ || enter_)
            break;
        if (entry.dir || !Watched(entry.name))
            continue;
        std::lock_guard lock(mutex_);
        if (IsNew(seen_, entry.name, entry.date)) {
            // Recorded when queued, not when taken, so that the next round does not queue the same
            // file again.
            RecordSeen(seen_, entry.name, entry.date);
            queue_.push_back({entry.name, entry.date});
            Arrived(entry.name, entry.date);
        }
    }

    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (queue_.empty())
                return;
        }
        if (!services_->Wait(200, terminated_) || enter_)
            return;
        const TPrevBufferStatus now = pbsStatus();
        if (MayTake(now, autoGrab_))
            break;
        if (StopsTaking(now))
            return;
    }
    // MayTake does not refuse the exit status, so the loop can end with it.
    if (StopsTaking(pbsStatus()))
        return;
    QString name;
    {
        std::lock_guard lock(mutex_);
        // The lock was released since the last check, and another thread may have emptied the
        // queue.
        if (queue_.empty())
            return;
        name = queue_.front().SeenName;
        queue_.pop_front();
    }
    AcquireFile(name);
}

// Takes one file through waiting, loading and delivery. Loading and delivery run on the GUI thread
// and report back through the member flags reset here. A delivered picture returns early and
// leaves the live view paused; every other outcome restores the earlier status and resumes it.
void TWatchFolder::AcquireFile(const QString& name)
{
    loaded_ = false;
    skipped_ = false;
    unreadable_ = false;
    if (PauseLive)
        OnGui(PauseLive);
    // The name is appended directly, so the watched path has to end with its separator.
    const QString full = FindPath() + name;
    const TPrevBufferStatus before = pbsStatus();
    bool delivered = false, handed = false;
    const bool exists = services_->Exists(full);
    if (exists) {
        qint32 step = 1;
        status_ = pbsTransferring;
        for (;;) {
            if (!services_->Wait(200, terminated_))
                break;
            {
                QMutexLocker lock(&WatchFolderLock);
                if (pbsStatus() == pbsTransferring && OnStatus)
                    OnGui([this, step] {
                        try {
                            OnStatus(step);
                        } catch (...) {
                            // A failing status display changes nothing of the transfer.
                            program_log::LogCaught("Showing the transfer status");
                        }
                    });
            }
            step = step == 2 ? 1 : step + 1;
            // The writer must pass two equal probes, and each turn waits 200 ms first, so a file
            // is loaded in the second turn at the earliest.
            if (!services_->WriterDone(full)) {
                status_ = pbsTransferring;
            } else {
                services_->Wait(100, terminated_);
                {
                    std::lock_guard lock(mutex_);
                    fileName_ = name;
                }
                OnGui([this, full] { LoadPicture(full); });
            }
            const TPrevBufferStatus now = pbsStatus();
            if (loaded_ || terminated_ || enter_ || now == pbsEmpty || now == pbsReady || now == pbsExit)
                break;
        }
        if (loaded_ && !skipped_) {
            // What the writer left is what was delivered: a rewrite within 25 s of that is not new.
            Record(name, services_->Date(full));
            QMutexLocker lock(&WatchFolderLock);
            OnGui([this, name, full, &delivered, &handed] {
                handed = DeliverPicture(name, full);
                // The callback may already have changed the status, for instance for a picture of
                // another size. The picture was then handed over but does not count as delivered.
                delivered = pbsStatus() == pbsAcquired;
            });
        }
    }
    if (delivered)
        return;
    // A file that vanished or was skipped loses its arrival. After an interruption the arrival
    // stays, so that KeepArrivals can queue it again.
    if (!handed && (!exists || (loaded_ && skipped_)))
        Taken(name, false);
    // Nothing came of the file: the buffer is as before, not held in a transfer no one finishes.
    quint8 transferring = pbsTransferring;
    // Restores the status only if it is still the transfer's own; a status set by another thread
    // meanwhile stands.
    status_.compare_exchange_strong(transferring, before);
    if (ResumeLive)
        OnGui(ResumeLive);
}

void TWatchFolder::LoadPicture(const QString& full)
{
    if (enter_ || terminated_)
        return;
    QImage picture;
    if (!services_->Load(full, picture)) {
        // Reported once; the file stays recorded, so it is not tried again until it is rewritten.
        unreadable_ = true;
        skipped_ = true;
        loaded_ = true;
        if (OnUnreadable)
            OnUnreadable(full);
        return;
    }
    workBitmap_ = std::move(picture);
    width_ = workBitmap_.width();
    height_ = workBitmap_.height();
    // A picture exactly 320 wide is still a thumbnail, and 321 is not; the height plays no part.
    if (ignoreThumbnails_ && width_ <= 320) {
        status_ = pbsEmpty;
        skipped_ = true;
    }
    loaded_ = true;
}

// Checks the state again, because it may have changed since the picture was loaded.
bool TWatchFolder::DeliverPicture(const QString& name, const QString& full)
{
    const TPrevBufferStatus now = pbsStatus();
    if (now == pbsEmpty || now == pbsExit || enter_ || terminated_ || workBitmap_.isNull())
        return false;
    Image32 = std::move(workBitmap_);
    // Makes the working picture null, so that the check above refuses to deliver it twice.
    workBitmap_ = QImage();
    status_ = pbsAcquired;
    // Marked before the callback runs, so that a status set from within it finds this arrival
    // among the delivered ones.
    Taken(name, true);
    if (OnAcquired)
        OnAcquired(width_, height_, full);
    return true;
}
