/*
 * Carries out one grab, from naming the frame to listing it and updating the counts. Grab builds a
 * GrabRun, whose Run names the frame, has Plan work out the target files and has Store write them.
 * Store makes the folders, saves the video, folder or TWAIN pictures by looking up each planned
 * file, and only then lists the frame and raises the counters. The result gathers paths and flags
 * along the way, while failure_ carries the text of a failed step back to Run.
 */
#include "model/grab.h"

#include "capture/grab_plan.h"
#include "core/cues.h"
#include "core/user_dialogs.h"
#include "model/capture_setup.h"
#include "model/capture_streams.h"
#include "model/display.h"
#include "model/folders.h"
#include "model/frame_list.h"
#include "model/live.h"
#include "model/open_project.h"
#include "model/options.h"
#include "model/playback.h"
#include "model/program_state.h"
#include "model/sequences.h"
#include "model/session.h"
#include "model/time_lapse.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace model {

namespace {

using grabplan::FileKind;

// A copy that replaces its target; a file is never copied onto itself.
bool CopyOver(const QString& source, const QString& target, QString& error)
{
    // A target that does not exist yet has an empty canonical path, so it differs from that of an
    // existing source and the copy goes ahead. CopyCameraFiles checks that the source exists
    // before each call.
    if (QFileInfo(source).canonicalFilePath() == QFileInfo(target).canonicalFilePath())
        return true;
    // The copy goes to a neighbouring file first, so a copy that breaks off leaves the old target
    // as it was. A leftover from an earlier run is removed because QFile::copy does not overwrite.
    const QString temporary = target + ".part";
    QFile::remove(temporary);
    QFile file(source);
    if (!file.copy(temporary)) {
        error = "Cannot copy " + source + " to " + target + ": " + file.errorString();
        QFile::remove(temporary);
        return false;
    }
    // QFile::rename does not replace an existing file either, so the target has to go first, but
    // only once the full copy is there.
    QFile::remove(target);
    if (!QFile::rename(temporary, target)) {
        error = "Cannot write " + target;
        QFile::remove(temporary);
        return false;
    }
    return true;
}

// Returns the first match, or null when the plan has no such file. The pointer leads into the plan
// and holds only as long as that vector is unchanged. Split views and TWAIN files are looked up
// under stream 0.
const grabplan::PlannedFile* Planned(const std::vector<grabplan::PlannedFile>& plan, FileKind kind, int stream)
{
    for (const grabplan::PlannedFile& file : plan)
        if (file.kind == kind && file.stream == stream)
            return &file;
    return nullptr;
}

// The state of a single grab. The stream counts are fixed at construction, and Run has to name the
// frame and fill the plan before Store, since the steps inside Store look their targets up in
// plan_.
class GrabRun {
public:
    GrabRun(GrabSteps& steps, userio::UserDialogs& dialogs, const std::array<QString, 4>& lastStored, double dueTime)
        : steps_(steps), dialogs_(dialogs), dueTime_(dueTime)
    {
        // Starting from the caller's paths means that a stream without a new copy hands its old
        // path back unchanged.
        result_.LastStoredOriginals = lastStored;
    }

    GrabResult Run()
    {
        const Options& options = model::options();
        if (!model::session().ClipboardGrab() && options.Values().cb_blank && options.VideoInUse()) {
            steps_.ShowBlank();
            steps_.Wait(300);
            steps_.TakeLivePicture();
        }
        // Plan copies this name into its setup, so it comes first. The last frame number is raised
        // only at the end of Store: after a failed grab at 7 it is still 7, and the next attempt
        // is named from 7 again.
        result_.name = grabplan::FrameName(model::project().CurrentSequence().file.Prefix, frames().LastFrameNumber(),
                                           model::project().CurrentSequence().file.DigitCount, model::project().CurrentSequence().file.Extension);
        Plan();
        result_.end = Store();
        // Abandoned gets no message here: a disconnected device has already been reported in
        // VideoStreams, and a stopped averaging ends the grab silently.
        if (result_.end == GrabEnd::Failed) {
            steps_.CloseBlank();
            dialogs_.Inform("The frame could not be stored.\r" + failure_, myDialogs::mtError);
        }
        return result_;
    }

private:
    // The plain sleeps that "Prevent black frames" lengthens: nothing else runs in them.
    void SleepFor(int longMs) { steps_.Wait(steps_.PreventBlackFrames() ? longMs : 50); }

    void Plan()
    {
        const Options& options = model::options();
        grabplan::GrabSetup setup;
        setup.video = options.VideoSource();
        setup.folder = options.FolderSource();
        // The folder source wins over TWAIN, matching the branches in Store, where TWAIN is
        // handled only when no folder source is in use.
        setup.twain = options.TwainSource() && !setup.folder;
        setup.liveRef = options.LiveReference();
        setup.justFile = options.Values().cb_justfile;
        setup.videoStreams = n_;
        setup.folderStreams = m_;
        setup.name = result_.name;
        setup.sequenceQuality = model::project().CurrentSequence().file.Quality;
        setup.previewQuality = options.Values().rs_prevJPEGQ;
        setup.videoFolders = model::folders().VideoFolders();
        setup.previewFolders = model::folders().PreviewFolders();
        setup.stillFolders = model::folders().StillFolders();
        setup.videoSplitFolder = model::folders().VideoSplitViewFolder();
        setup.folderSplitFolder = model::folders().FolderSplitViewFolder();
        // Just the streams with an arrived file get an extension; the others keep the setup's
        // initial value.
        for (int i = 0; i < m_; ++i)
            if (const std::optional<QString> arrived = steps_.ArrivedFile(i))
                setup.arrivedExtensions[size_t(i)] = grabplan::ExtensionOf(*arrived);
        plan_ = grabplan::PlanGrab(setup);
    }

    GrabEnd Store()
    {
        const Options& options = model::options();
        const bool folder = options.FolderSource();
        // Remembered before the stream loops select other sources, so that it can be put back once
        // the pictures are stored.
        const bool liveSourceOn = live().LiveSourceOn();
        // The count is raised further down, after the frame is listed, so this test and the one
        // for the sequence picture both see 0 on a first frame.
        if (frames().SequenceFrameCount() == 0)
            steps_.AddSequenceLine(model::folders().CaptureFolder() + result_.name, model::project().CurrentSequence().name, model::sequences().LastSequenceNumber(),
                                   frames().FrameListCount(), model::project().CurrentSequence().file.Quality,
                                   model::project().CurrentSequence().file.StartFrame);
        // All target folders are made before the first picture is written. mkpath also succeeds
        // for a folder that is already there, and empty paths are skipped.
        QStringList folders = grabplan::PlannedFolders(plan_);
        folders.prepend(model::folders().CurrentSequenceFolder());
        for (const QString& path : folders)
            if (!path.isEmpty() && !QDir().mkpath(path)) {
                failure_ = "Cannot create the folder " + path;
                return GrabEnd::Failed;
            }
        if (folder && options.Values().cb_UseMulti)
            if (const platform::FileResult saved = steps_.SaveSequenceExposures(); !saved) {
                failure_ = saved.error;
                return GrabEnd::Failed;
            }
        if (options.Values().cb_justfile && folder && !CopyCameraFiles())
            return GrabEnd::Failed;

        if (options.VideoInUse())
            if (const std::optional<GrabEnd> end = VideoStreams())
                return *end;
        if (folder) {
            if (!FolderStreams())
                return GrabEnd::Failed;
        } else if (options.TwainSource()) {
            const grabplan::PlannedFile* preview = Planned(plan_, FileKind::TwainPreview, 0);
            const grabplan::PlannedFile* still = Planned(plan_, FileKind::TwainStill, 0);
            if (!steps_.SavePicture(preview->path, preview->quality, failure_) ||
                !steps_.SaveDelivered(0, still->path, still->quality, failure_))
                return GrabEnd::Failed;
        }

        // Listed on disk before the slower steps: a stop from here on leaves no stored frame unlisted.
        steps_.StoreCapturedFrame(result_.name);
        if (frames().SequenceFrameCount() == 0)
            steps_.ShowSequencePicture();

        // With several folder streams the separately saved state is restored instead of the one
        // remembered above. The two lines below likewise undo the stream loops, which leave the
        // last stream as the current one.
        live().SetLiveSourceOn(m_ > 1 && folder ? live().LiveSourceOnSaved() : liveSourceOn);
        model::streams().SetCurrentVideoStream(model::streams().ChosenVideoStream());
        model::streams().SetCurrentFolderStream(model::streams().ChosenFolderStream());

        // The exposure row entered builds the frame list, which therefore changes once.
        SleepFor(200);
        steps_.AddCapturedFrame(result_.name);
        FrameList& list = frames();
        if (options.Values().cb_pc)
            PlayCue(0);

        list.SetSequenceFrameCount(list.SequenceFrameCount() + 1);
        list.SetLastFrameNumber(list.LastFrameNumber() + 1);
        model::project().SetSequenceCount(model::project().CurrentSequence().count + 1);
        // Read after AddCapturedFrame, so the count includes the new frame: a list grown from 9 to
        // 10 moves the position to 10. In any other paste mode the position is left alone.
        if (model::session().PasteMode() == 0)
            list.SetCurrentFrame(list.FrameListCount());
        if (list.SequenceFrameCount() > 1) {
            // The range covers the newest frames. With 40 entries and a length of 12 it runs from
            // 29 to 40; with 5 entries the start would be -6 and is held at 1.
            model::playback().SetInstantPlaybackTo(list.FrameListCount());
            model::playback().SetInstantPlaybackFrom(qMax(1, list.FrameListCount() - model::playback().InstantPlaybackLastFrames() + 1));
        }

        TimeLapse& counts = model::timeLapse();
        // A due time of 0 counts nothing, and neither does a grab with the averager on. Both times
        // are converted from days before they are compared.
        if (!steps_.AveragerOn() && dueTime_ > 0 &&
            grabplan::OnTime(grabplan::FromDays(counts.LastLiveFrameTime()), grabplan::FromDays(dueTime_)))
            counts.SetTimeLapseOnTimeCount(counts.TimeLapseOnTimeCount() + 1);
        const bool lapse = steps_.TimeLapseOn();
        if (lapse)
            counts.SetTimeLapseGrabCount(counts.TimeLapseGrabCount() + 1);
        // Stopping the lapse clears its count: the first frame of a one-frame lapse starts nothing.
        result_.stopTimeLapse = lapse && counts.TimeLapseGrabCount() == counts.TimeLapseFrameLimit();
        result_.timeLapseStarted = !result_.stopTimeLapse && counts.TimeLapseGrabCount() == 1;
        return GrabEnd::Stored;
    }

    // The camera's own files, copied untouched with their companions.
    bool CopyCameraFiles()
    {
        std::array<QString, 4>& lastStored = result_.LastStoredOriginals;
        std::array<QStringList, 4>& copied = result_.CopiedOriginals;
        for (int i = 0; i < m_; ++i) {
            const std::optional<QString> arrived = steps_.ArrivedFile(i);
            const grabplan::PlannedFile* target = Planned(plan_, FileKind::StillCopy, i);
            if (!arrived || !target)
                continue;
            const QString& source = *arrived;
            // If the arrived file has vanished, the original last stored for the same stream
            // stands in for it; the grab fails only when that is missing as well.
            const QString original = QFile::exists(source) ? source : lastStored[size_t(i)];
            if (original.isEmpty() || !QFile::exists(original)) {
                failure_ = "The picture " + source + " is gone.";
                return false;
            }
            if (!CopyOver(original, target->path, failure_))
                return false;
            if (original == source)
                copied[size_t(i)] << source;
            lastStored[size_t(i)] = original;
            for (const char* ext : {".nef", ".tif"}) {
                // For an original a.jpg this looks for a.nef and a.tif beside it, and each one
                // found takes the target's name with its own extension. The two-second wait is
                // spent only on a companion that exists.
                const QString companion = grabplan::WithExtension(original, ext);
                if (!QFile::exists(companion))
                    continue;
                steps_.Wait(2000);
                if (!CopyOver(companion, grabplan::WithExtension(target->path, ext), failure_))
                    return false;
                if (original == source)
                    copied[size_t(i)] << companion;
            }
        }
        steps_.Wait(500);
        return true;
    }

    // Stream i's picture, as the ith tile of the split view of `count` streams.
    void Tile(int count, int i)
    {
        // Stream 0 opens the canvas, so tiles must be added from 0 upwards. The lower bound of 1
        // keeps the canvas from being empty when no capture size is known.
        if (i == 0)
            steps_.StartTiles(QSize(qMax(1, w_), qMax(1, h_)));
        steps_.AddTile(grabplan::TileRect(count, i, w_, h_));
    }

    // The split view's file, once every stream is tiled; empty when it could not be written.
    QString SaveTiles(FileKind kind)
    {
        const grabplan::PlannedFile* split = Planned(plan_, kind, 0);
        return steps_.SaveTiles(split->path, split->quality, failure_) ? split->path : QString();
    }

    // An empty return means that every video stream was stored and Store may go on; a value ends
    // the grab with that outcome.
    std::optional<GrabEnd> VideoStreams()
    {
        Live& source = live();
        for (int i = 0; i < n_; ++i) {
            model::streams().SetCurrentVideoStream(i);
            // A single stream whose live source is already on needs no switching, so the
            // selection, the device check and the fresh picture are skipped.
            if (!(n_ == 1 && source.LiveSourceOn())) {
                steps_.SelectLiveSource();
                SleepFor(500);
                // Checked after the pause that follows the selection. Any state other than 2 is
                // reported as disconnected, and the blank is closed before the message appears.
                if (source.SourceDeviceState(i) != 2) {
                    steps_.CloseBlank();
                    dialogs_.Inform("Not all video devices are connected (disconnected: " +
                                    model::streams().VideoDeviceNames(i) + ").");
                    return GrabEnd::Abandoned;
                }
                steps_.TakeLivePicture();
            }
            // Read after the first stream's source is selected; its size then serves the tiles of
            // all streams.
            if (i == 0) {
                w_ = model::display().CaptureWidth();
                h_ = model::display().CaptureHeight();
            }
            if (!model::session().ClipboardGrab()) {
                if (steps_.AveragerOn() && !source.DslrSource()) {
                    source.Resume();
                    SleepFor(600);
                    if (model::captureSetup().SetupMode() == 1)
                        steps_.AverageFrames(false);
                    // A stop during averaging leaves before this stream's picture is saved, and
                    // the frame is neither listed nor counted.
                    if (steps_.AverageStopped())
                        return GrabEnd::Abandoned;
                    SleepFor(200);
                } else {
                    SleepFor(200);
                    if (!source.DslrSource()) {
                        source.Resume();
                        SleepFor(1000);
                        if (model::captureSetup().SetupMode() == 1)
                            steps_.AverageFrames(true);
                    }
                    SleepFor(200);
                }
                steps_.RenderMix();
            }
            const grabplan::PlannedFile* file = Planned(plan_, FileKind::Video, i);
            if (!file || !steps_.SavePicture(file->path, file->quality, failure_))
                return GrabEnd::Failed;
            if (i == model::streams().CachedVideoStream())
                result_.videoToCache = file->path;
            if (n_ > 1)
                Tile(n_, i);
        }
        if (n_ > 1) {
            const QString split = SaveTiles(FileKind::VideoSplit);
            if (split.isEmpty())
                return GrabEnd::Failed;
            // Replaces the single stream's path chosen in the loop, so the cache gets the split
            // picture while that view is shown.
            if (steps_.SplitView())
                result_.videoToCache = split;
        }
        return std::nullopt;
    }

    // Saves a preview for each folder stream and, where the plan has one, the still. Returns false
    // with failure_ as left by the step that failed; the live source is paused first.
    bool FolderStreams()
    {
        live().Pause();
        for (int i = 0; i < m_; ++i) {
            model::streams().SetCurrentFolderStream(i);
            if (!model::session().ClipboardGrab()) {
                if (model::options().LiveReference())
                    steps_.SelectFolderSource();
                else
                    steps_.ShowStillSource();
            }
            if (i == 0) {
                w_ = model::display().CaptureWidth();
                h_ = model::display().CaptureHeight();
            }
            const grabplan::PlannedFile* preview = Planned(plan_, FileKind::Preview, i);
            if (!steps_.SavePicture(preview->path, preview->quality, failure_))
                return false;
            if (i == model::streams().ChosenFolderStream())
                result_.folderToCache = preview->path;
            if (m_ > 1)
                Tile(m_, i);
            // Only Still entries are written here from the delivered picture; StillCopy entries
            // were already handled by CopyCameraFiles.
            if (const grabplan::PlannedFile* still = Planned(plan_, FileKind::Still, i)) {
                if (!steps_.SaveDelivered(i, still->path, still->quality, failure_))
                    return false;
                const std::optional<QString> arrived = steps_.ArrivedFile(i);
                // The arrived file is reported only if it still exists after the still was saved.
                if (arrived && QFile::exists(*arrived))
                    result_.CopiedOriginals[size_t(i)] << *arrived;
            }
        }
        if (m_ > 1) {
            const QString split = SaveTiles(FileKind::FolderSplit);
            if (split.isEmpty())
                return false;
            if (steps_.SplitView())
                result_.folderToCache = split;
        }
        return true;
    }

    GrabSteps& steps_;
    userio::UserDialogs& dialogs_;
    const double dueTime_;
    // Held within 1..4 so that stream indexes fit the four-entry arrays: a count of 0 gives one
    // stream, a count of 6 gives four. Being constant, they keep the plan and the loops in step
    // throughout the grab.
    const int n_ = qBound(1, model::streams().VideoStreamCount(), 4);
    const int m_ = qBound(1, model::streams().FolderStreamCount(), 4);
    std::vector<grabplan::PlannedFile> plan_;
    // Starting values only; stream 0 of either loop reads the size again.
    int w_ = model::display().CaptureWidth(), h_ = model::display().CaptureHeight();
    QString failure_;
    GrabResult result_;
};

}  // namespace

GrabResult Grab(GrabSteps& steps, userio::UserDialogs& dialogs, const std::array<QString, 4>& lastStoredOriginals,
                double timeLapseDueTime)
{
    // The run lives just for this expression, so the references it holds to steps and dialogs need
    // to last no longer than the call.
    return GrabRun(steps, dialogs, lastStoredOriginals, timeLapseDueTime).Run();
}

}  // namespace model
