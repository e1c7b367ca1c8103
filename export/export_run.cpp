#include "export/export_run.h"

#include "core/image_file_io.h"
#include "core/jpeg_codec.h"
#include "core/talmo_str.h"
#include "export/avi_sink.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <coroutine>
#include <exception>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <utility>

namespace exportrun {

namespace {

using exportplan::FrameKind;
using exportplan::Mark;

struct Failure {
    QString why;
};

void Must(bool ok, const QString& why)
{
    if (!ok)
        throw Failure{why};
}

QString WithExt(const QString& path, const QString& ext) { return talmo_str::ChangeExt(path, ext); }

bool CopyReplacing(const QString& from, const QString& to)
{
    if (QFileInfo(from).canonicalFilePath() == QFileInfo(to).canonicalFilePath() && QFileInfo::exists(to))
        return true;
    const QString temporary = to + ".part";
    QFile::remove(temporary);
    if (!QFile::copy(from, temporary))
        return false;
    QFile::remove(to);
    return QFile::rename(temporary, to);
}

// Before this the program was not running: a temporary file last written earlier was left by an export
// that was killed, never by one that runs.
const QDateTime ProgramStarted = QDateTime::currentDateTimeUtc();

// The temporary names of the files an export writes: the target's name + ".part".
bool IsLeftPart(const QFileInfo& file)
{
    static const QStringList extensions = {"avi", "bmp", "tga", "tif", "tiff", "png", "jpg", "jpeg", "crw", "cr2", "nef"};
    const QString name = file.fileName();
    if (!name.endsWith(".part") || !file.isFile() || file.isSymLink() || file.lastModified() >= ProgramStarted)
        return false;
    return extensions.contains(QFileInfo(name.chopped(5)).suffix(), Qt::CaseInsensitive);
}

exporttransforms::BlackMark ToBlackMark(Mark m)
{
    return m == Mark::Start ? exporttransforms::BlackMark::Start
                            : m == Mark::End ? exporttransforms::BlackMark::End : exporttransforms::BlackMark::None;
}

// Image files are encoded and written on worker threads while the loop reads the next frames; a
// compressing format costs far more than the decode. A few files at most are in hand at once.
class FileWriter {
public:
    FileWriter() : slots_(std::max(2, QThread::idealThreadCount()))
    {
        pool_.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
    }
    ~FileWriter() { pool_.waitForDone(); }

    void Save(const QImage& picture, const QString& path)
    {
        slots_.acquire();
        pool_.start([this, picture, path] {
            const auto r = ImageFileIO::SaveImageFile(picture, path);
            if (!r.ok()) {
                QMutexLocker lock(&mutex_);
                if (failure_.isEmpty())
                    failure_ = "Cannot write " + path;
            }
            slots_.release();
        });
    }
    // The first failure so far; empty while every file was written.
    QString Failure()
    {
        QMutexLocker lock(&mutex_);
        return failure_;
    }
    QString Finish()
    {
        pool_.waitForDone();
        return Failure();
    }

private:
    QThreadPool pool_;
    QSemaphore slots_;
    QMutex mutex_;
    QString failure_;
};

// A source picture made ready for the writer: transformed to the target, or, when nothing would change
// it, its JPEG planes as they are for a writer that codes such planes.
struct Prepared {
    QImage picture;
    imagecodec::Yuv420 yuv;
};

// The source pictures of the next frames are decoded and transformed on worker threads while the loop
// writes the frame in hand, so a pass keeps more than one core busy.
class Prefetch {
public:
    explicit Prefetch(std::function<Prepared(const QString&)> load) : load_(std::move(load)) {}

    void Want(const QString& path)
    {
        if (pending_.find(path) == pending_.end())
            pending_.emplace(path, std::async(std::launch::async, load_, path));
    }
    // The picture when it was wanted; a failed load throws here, where the loop would have loaded it.
    std::optional<Prepared> Take(const QString& path)
    {
        const auto it = pending_.find(path);
        if (it == pending_.end())
            return std::nullopt;
        std::future<Prepared> picture = std::move(it->second);
        pending_.erase(it);
        return picture.get();
    }

private:
    std::function<Prepared(const QString&)> load_;
    std::map<QString, std::future<Prepared>> pending_;
};

// A run that stops after every frame it wrote: whoever drives it decides when the next one is made.
class Turns {
public:
    struct promise_type {
        std::exception_ptr error;
        Turns get_return_object() { return Turns(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(int) noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    Turns(Turns&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Turns& operator=(Turns&& other) noexcept
    {
        std::swap(handle_, other.handle_);
        return *this;
    }
    ~Turns()
    {
        if (handle_)
            handle_.destroy();
    }
    // Goes on to the next frame; false once the run has ended. What the run threw is thrown here.
    bool Next()
    {
        if (!handle_ || handle_.done())
            return false;
        handle_.resume();
        if (handle_.promise().error)
            std::rethrow_exception(std::exchange(handle_.promise().error, {}));
        return !handle_.done();
    }

private:
    explicit Turns(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
    std::coroutine_handle<promise_type> handle_;
};

class Run {
public:
    Run(const ExportJob& job, const ExportHost& host) : job_(job), host_(host) {}

    // Writes every pass, frame by frame; the result is read once the turns have ended.
    Turns Go();
    const ExportResult& Result() const { return result_; }

private:
    bool Running() const { return !host_.running || host_.running(); }
    bool Confirm(const QString& q) const { return host_.confirm && host_.confirm(q); }
    bool CopyMode() const { return job_.pass.copyMode; }
    bool Avi() const { return !CopyMode() && job_.format.compare("AVI", Qt::CaseInsensitive) == 0; }
    bool SlateInCopy() const { return CopyMode() && job_.pass.slateInCopy; }
    int Passes() const;
    QString OutputExt() const { return CopyMode() ? job_.sourceExt : "." + job_.format.toLower(); }
    bool DiskCheck();
    std::optional<Outcome> StartAvi(int pass);
    // Ends with end set when the pass stops the run.
    Turns Pass(int pass, int& done, int total, std::optional<Outcome>& end);
    QImage Load(const QString& path) const;
    // A source picture cropped, resized and turned for a w x h target.
    Prepared Prepare(const QString& path, int w, int h, bool planesTaken) const;

    const ExportJob& job_;
    const ExportHost& host_;
    exportplan::Range range_;
    exportplan::PassShape shape_;
    ExportResult result_;
    std::unique_ptr<avisink::TAviWriter_2> avi_;
};

int Run::Passes() const
{
    if (job_.layers.size() <= 1 || job_.anaglyph || !job_.hq)
        return 1;
    return int(job_.layers.size());
}

bool Run::DiskCheck()
{
    const qint64 freeBytes = host_.freeBytes ? host_.freeBytes(job_.chosenName) : -1;
    if (freeBytes < 0 || range_.count == 0)
        return true;
    const QString first =
        job_.sourceFolder + WithExt(job_.frameList.value(range_.fromIndex - 1), job_.sourceExt);
    const qint64 perFrame = exportplan::FrameBytes(CopyMode(), job_.format, job_.codec == 0, QFileInfo(first).size(),
                                                   job_.sourceWidth, job_.sourceHeight, job_.width, job_.height);
    result_.neededBytes = exportplan::NeededBytes(perFrame, shape_.perPass, Passes());
    result_.freeBytes = freeBytes;
    // A full disk takes no frame at all.
    return freeBytes > 0 && !exportplan::DiskRefuses(freeBytes, result_.neededBytes);
}

QImage Run::Load(const QString& path) const
{
    QImage picture;
    const auto r = ImageFileIO::LoadImageFile(picture, path);
    Must(r.ok(), "Cannot read " + path);
    return picture;
}

Prepared Run::Prepare(const QString& path, int w, int h, bool planesTaken) const
{
    Prepared ready;
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension == "jpg" || extension == "jpeg") {
        QFile file(path);
        Must(file.open(QIODevice::ReadOnly), "Cannot read " + path);
        const QByteArray data = file.readAll();
        Must(file.error() == QFileDevice::NoError, "Cannot read " + path);
        if (planesTaken) {
            const QSize size = imagecodec::JpegSize(data);
            if (size == QSize(w, h) && exporttransforms::FitSourceRect(w, h, job_.aspect) == QRect(0, 0, w, h)) {
                const imagecodec::Result r = imagecodec::DecodeJpegYuv420(data, ready.yuv, imagecodec::JpegMode::Strict);
                if (r.ok())
                    return ready;
                Must(r.status == imagecodec::Result::Status::NoCodec, "Cannot read " + path);
            }
        }
        // Decoded straight to 32 bits, the format every transform works in.
        Must(imagecodec::DecodeJpeg(data, ready.picture, imagecodec::JpegMode::Strict, {}, QImage::Format_RGB32).ok(),
             "Cannot read " + path);
    } else {
        ready.picture = Load(path);
    }
    ready.picture = exporttransforms::CropAndResize(ready.picture, w, h, job_.aspect, job_.correction);
    exporttransforms::RotateFlip(ready.picture, job_.rotate180, job_.flipHorizontal);
    return ready;
}

std::optional<Outcome> Run::StartAvi(int pass)
{
    const QString name = exportplan::AviName(job_.chosenName, pass, job_.layers.value(pass - 1));
    result_.lastTarget = name;
    if (pass == 1 && QFileInfo::exists(name) && !Confirm("Overwrite existing files?"))
        return Outcome::OverwriteRefused;
    avi_ = std::make_unique<avisink::TAviWriter_2>();
    avi_->SetCodec(job_.codec);
    avi_->SetFileName(name);
    avi_->SetSize(job_.width, job_.height);
    avi_->SetFrameTime(1000, exportplan::ParseRate(job_.fpsText).num);
    avi_->SetQuality(job_.aviQuality * 100);
    if (!job_.waveFile.isEmpty()) {
        if (job_.projectFpsText != job_.fpsText &&
            !Confirm("Playback FPS is different than set for the project. Audio async may occur. Continue?"))
            return Outcome::FpsRefused;
        const exportplan::Rate projectRate = exportplan::ParseRate(job_.projectFpsText);
        const double fps = projectRate.den ? double(projectRate.num) / double(projectRate.den) : 0;
        const exportplan::AudioMarkers markers = exportplan::MakeAudioMarkers(
            fps, shape_.leading, job_.audioSyncOffset, job_.rseFrom, job_.firstFrameNumber);
        if (markers.usable)
            avi_->SetWaveFile(job_.waveFile, markers);
        else
            avi_->ClearWaveFile();
    } else {
        avi_->ClearWaveFile();
    }
    avi_->SetStretch(false);
    return std::nullopt;
}

Turns Run::Pass(int pass, int& done, int total, std::optional<Outcome>& end)
{
    if (Avi()) {
        if (auto refused = StartAvi(pass)) {
            end = refused;
            co_return;
        }
    }
    if (!Running()) {
        end = Outcome::Stopped;
        co_return;
    }

    QString folder = job_.sourceFolder;
    QString out = QFileInfo(job_.chosenName).absolutePath();
    if (!job_.layers.isEmpty()) {
        if (pass > 1)
            folder += job_.layers.value(pass - 1) + "/";
        out = exportplan::LayerFolder(out, job_.projectName, job_.sequenceName, job_.layers.value(pass - 1));
        Must(QDir().mkpath(out), "Cannot create " + out);
    }
    const QString base = QFileInfo(job_.chosenName).completeBaseName();
    const bool slate = SlateInCopy();
    const int w = slate ? job_.sourceWidth : job_.width;
    const int h = slate ? job_.sourceHeight : job_.height;
    QImage title, plainBlack;
    bool asked = false;
    ImageFileIO::JpegQuality = quint8(std::clamp(job_.jpgQ, 0, 100));
    FileWriter writer;
    // Frames that nothing changes go to an MJPEG writer as the planes their JPEG files hold.
    const bool planesTaken = Avi() && avi_->TakesYuv420() && !job_.correction.on && !job_.rotate180 &&
                             !job_.flipHorizontal && !job_.printFrames && !job_.anaglyph;
    Prefetch prefetch([this, w, h, planesTaken](const QString& path) { return Prepare(path, w, h, planesTaken); });
    const int ahead = std::max(1, QThread::idealThreadCount());

    for (int i = 0, n = 0; i < shape_.perPass; ++i, ++n) {
        if (!Running()) {
            end = Outcome::Stopped;
            co_return;
        }
        Must(writer.Failure().isEmpty(), writer.Failure());
        const exportplan::FrameSlot slot = exportplan::SlotOf(shape_, job_.pass, range_, job_.rseFrom, i);
        if (!CopyMode() && !job_.anaglyph) {
            for (int j = i; j < std::min(shape_.perPass, i + ahead); ++j) {
                const exportplan::FrameSlot next = exportplan::SlotOf(shape_, job_.pass, range_, job_.rseFrom, j);
                if (next.kind == FrameKind::Picture)
                    prefetch.Want(folder + WithExt(job_.frameList.value(next.listEntry), job_.sourceExt));
            }
        }
        QString target = out + "/" +
                         exportplan::OutputBaseName(base, n, shape_.leading, job_.firstFrameNumber, job_.startNo,
                                                    job_.digits) +
                         OutputExt();
        QString source;
        QString rightSource;
        if (slot.kind == FrameKind::Picture) {
            const QString entry = WithExt(job_.frameList.value(slot.listEntry), job_.sourceExt);
            const exportplan::SourceFile f = exportplan::ResolveSource(
                folder + entry, target, job_.sourceExt, job_.liveSourceOn,
                [](const QString& p) { return QFileInfo::exists(p); });
            source = f.source;
            if (CopyMode())
                target = f.target;
            if (job_.anaglyph && !job_.rightEyeFolder.isEmpty())
                rightSource = folder + job_.rightEyeFolder + "/" + entry;
            if (f.raw && !CopyMode() && job_.hq) {
                end = Outcome::RawRefused;
                co_return;
            }
        }
        // Ask before the first file of a pass that would be replaced.
        if (!Avi() && !asked && QFileInfo::exists(target)) {
            asked = true;
            if (!Confirm("Overwrite existing files?"))
                co_return;
        }
        if (slot.kind == FrameKind::Picture && CopyMode()) {
            Must(CopyReplacing(source, target), "Cannot copy " + source + " to " + target);
        } else {
            QImage work;
            imagecodec::Yuv420 planes;
            if (slot.kind == FrameKind::Title) {
                if (title.isNull()) {
                    const QImage slatePicture =
                        job_.titlePicture.isNull() ? exporttransforms::BlackFrame(exporttransforms::BlackMark::None)
                                                   : job_.titlePicture;
                    title = exporttransforms::CropAndResize(slatePicture, w, h, job_.aspect, job_.correction);
                }
                work = title;
                source = job_.programFolder + "title" + job_.sourceExt;
            } else if (slot.kind != FrameKind::Picture) {
                if (slot.mark != Mark::None) {
                    work = exporttransforms::CropAndResize(exporttransforms::BlackFrame(ToBlackMark(slot.mark)), w, h,
                                                           job_.aspect, job_.correction);
                } else {
                    if (plainBlack.isNull())
                        plainBlack = exporttransforms::CropAndResize(
                            exporttransforms::BlackFrame(exporttransforms::BlackMark::None), w, h, job_.aspect,
                            job_.correction);
                    work = plainBlack;
                }
                source = job_.programFolder + "black" + job_.sourceExt;
            } else {
                if (job_.anaglyph) {
                    const QString left = job_.swapLR && !rightSource.isEmpty() ? rightSource : source;
                    const QString right = job_.swapLR && !rightSource.isEmpty() ? source : rightSource;
                    const QImage l = Load(left);
                    work = exporttransforms::MakeAnaglyph(l, right.isEmpty() ? l : Load(right), job_.anaglyphMode,
                                                          job_.convergence);
                    work = exporttransforms::CropAndResize(work, w, h, job_.aspect, job_.correction);
                    exporttransforms::RotateFlip(work, job_.rotate180, job_.flipHorizontal);
                } else {
                    std::optional<Prepared> ready = prefetch.Take(source);
                    if (!ready)
                        ready = Prepare(source, w, h, planesTaken);
                    work = std::move(ready->picture);
                    planes = std::move(ready->yuv);
                }
                if (job_.printFrames)
                    exporttransforms::PrintFrameNumber(work, slot.printedNumber, job_.digits);
            }
            if (Avi()) {
                if (i == 0)
                    Must(avi_->InitVideo(work), avi_->LastError());
                Must(planes.isNull() ? avi_->AddFrame(work) : avi_->AddFrame(planes), avi_->LastError());
            } else if (slate) {
                // Slate and black frames go through their temporary file, so they share the copies' format.
                Must(ImageFileIO::SaveImageFile(work, source).ok(), "Cannot write " + source);
                Must(CopyReplacing(source, target), "Cannot copy " + source + " to " + target);
            } else {
                writer.Save(work, target);
            }
        }
        ++result_.framesWritten;
        ++done;
        if (host_.progress)
            host_.progress(done, total);
        if (!CopyMode() && host_.preview)
            host_.preview(i - shape_.leading);
        co_yield 0;
    }
    const QString failure = writer.Finish();
    Must(failure.isEmpty(), failure);
}

Turns Run::Go()
{
    range_ = exportplan::MakeRange(job_.rseFrom, job_.rseTo, job_.step, job_.firstFrameNumber);
    shape_ = exportplan::MakePassShape(job_.pass, range_.count);
    // What killed exports left takes no room from this one.
    RemoveLeftParts(QFileInfo(job_.chosenName).absolutePath());
    if (!DiskCheck()) {
        result_.outcome = Outcome::DiskRefused;
        co_return;
    }
    const int passes = Passes();
    const int total = shape_.perPass * passes;
    if (host_.started)
        host_.started(total);
    int done = 0;
    try {
        for (int k = 1; k <= passes; ++k) {
            std::optional<Outcome> end;
            {
                Turns frames = Pass(k, done, total, end);
                while (frames.Next())
                    co_yield 0;
            }
            if (Avi() && avi_) {
                // The file is closed however the pass ended, so the frames so far stay playable.
                const bool ok = avi_->FinaliseVideo() & avi_->WriteFile();
                if (!ok && !end && avi_->FramesWritten() > 0)
                    throw Failure{avi_->LastError()};
                avi_.reset();
            }
            if (end && *end != Outcome::Done) {
                result_.outcome = *end;
                break;
            }
        }
    } catch (const Failure& failure) {
        if (avi_) {
            avi_->FinaliseVideo();
            avi_->WriteFile();
            avi_.reset();
        }
        result_.outcome = Outcome::Failed;
        result_.error = failure.why;
    }
    if (!Avi())
        result_.lastTarget.clear();
}

}  // namespace

void RemoveLeftParts(const QString& folder)
{
    const QFileInfoList files = QDir(folder).entryInfoList({"*.part"}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& file : files)
        if (IsLeftPart(file))
            QFile::remove(file.filePath());
}

struct ExportRun::State {
    State(const ExportJob& j, const ExportHost& h) : job(j), host(h)
    {
        const exportplan::PassOptions& o = job.pass;
        const bool slateWanted = o.leadingTitle && o.titleDuration > 0 && (!o.copyMode || o.slateInCopy);
        // Without a rendered title the slate is left out: black frames in its place would pass for one.
        if (slateWanted && job.titlePicture.isNull()) {
            job.pass.leadingTitle = false;
            slateLeftOut = true;
        }
    }
    ExportJob job;
    ExportHost host;
    bool slateLeftOut = false;
    Run run{job, host};
    Turns turns = run.Go();
    ExportResult result;
};

ExportRun::ExportRun(const ExportJob& job, const ExportHost& host) : state_(std::make_unique<State>(job, host)) {}

ExportRun::~ExportRun() = default;

bool ExportRun::Next()
{
    if (state_->turns.Next())
        return true;
    state_->result = state_->run.Result();
    state_->result.slateLeftOut = state_->slateLeftOut;
    return false;
}

const ExportResult& ExportRun::Result() const { return state_->result; }

ExportResult RunExport(const ExportJob& job, const ExportHost& host)
{
    ExportRun run(job, host);
    while (run.Next()) {
    }
    return run.Result();
}

QString EndText(const ExportResult& result, const QString& chosenName)
{
    if (result.outcome != Outcome::Done && result.outcome != Outcome::Stopped)
        return {};
    const QString where = !result.lastTarget.isEmpty() ? result.lastTarget
                                                       : QFileInfo(chosenName).absolutePath() + "/";
    const QString frames = QString::number(result.framesWritten) + (result.framesWritten == 1 ? " frame" : " frames");
    return (result.outcome == Outcome::Done ? "Export finished: " : "Export stopped: ") + frames + " in " + where;
}

}  // namespace exportrun
