// The main window's grab: the grab commands, the grab routine (its steps on the windows and its result;
// model::Grab runs it), the time-lapse tick and the pictures that arrive in the monitored folders.
#include "app/blank_window.h"
#include "app/forms.h"
#include "app/grabber_info_window.h"
#include "app/main_window.h"
#include "capture/cam_remote_window.h"
#include "capture/capture_window.h"
#include "capture/frame_average_window.h"
#include "capture/grab_plan.h"
#include "capture/multiple_frames_window.h"
#include "capture/time_lapse_window.h"
#include "capture/watch_folder.h"
#include "core/flat_progress_bar.h"
#include "core/image_file_io.h"
#include "core/image_routines.h"
#include "core/list_view.h"
#include "core/my_dialogs.h"
#include "core/project_history.h"
#include "model/audio.h"
#include "model/busy.h"
#include "model/capture_setup.h"
#include "model/capture_streams.h"
#include "model/display.h"
#include "model/folders.h"
#include "model/frame_list.h"
#include "model/grab.h"
#include "model/live.h"
#include "model/open_project.h"
#include "model/options.h"
#include "model/playback.h"
#include "model/program_state.h"
#include "model/session.h"
#include "model/startup.h"
#include "model/time_lapse.h"
#include "platform/delay.h"
#include "playback/mix_picture.h"
#include "playback/mix_window.h"
#include "playback/ram_player.h"
#include "playback/ram_player_window.h"
#include "playback/transport_panel_window.h"
#include "project/history_window.h"
#include "project/persistence_window.h"
#include "project/progress_window.h"
#include "project/sequence_table.h"
#include "project/widget_dialogs.h"
#include "project/project_window.h"
#include "project/settings_view.h"
#include "timeline/audio_track_window.h"
#include "timeline/lipsync_window.h"
#include "timeline/xseq_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QWindow>

namespace {

using namespace myDialogs;

// A null button counts as unchecked, so callers need no test for the button itself; the window
// that holds it must still exist.
bool Checked(const QAbstractButton* button) { return button && button->isChecked(); }

using grabplan::FromDays;

// Covers the primary screen and pushes a blank override cursor. Qt keeps these cursors on a stack,
// so each call needs its CloseBlank to pop the one pushed here.
void ShowBlank()
{
    if (!f_blank)
        return;
    QApplication::setOverrideCursor(Qt::BlankCursor);
    const QRect desktop = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry() : QRect();
    f_blank->setGeometry(0, 0, desktop.width(), desktop.height());
    f_blank->show();
    // The grab's sleeps let no event through, so the window is drawn black now: a shown window is drawn
    // once the window system has exposed it.
    QDeadlineTimer deadline(2000);
    // The deadline ends the wait after 2000 ms, so a window that is never exposed cannot hold up
    // the grab.
    while (!(f_blank->windowHandle() && f_blank->windowHandle()->isExposed()) && !deadline.hasExpired())
        platform::ProcessPendingEvents(10);
    f_blank->repaint();
}

// FileArrived runs inside the folder thread's hand-over: its pauses let no event through and end once
// the thread is told to stop.
void HandOverPause(const TWatchFolder& folder, int ms)
{
    platform::SleepUnless(ms, [&folder] { return folder.Terminated() || folder.pbsStatus() == pbsExit; });
}

// Calling it with no blank window up does nothing, which lets FileArrived call it on each refusal.
// The cursor is popped only together with a window that was really closed; otherwise the wait
// cursor that Button2Click pushed would be taken off the stack instead.
void CloseBlank()
{
    if (f_blank && f_blank->isVisible()) {
        f_blank->close();
        QApplication::restoreOverrideCursor();
    }
}

// The quality travels through the shared JpegQuality setting, so it has to be set before each
// write. It is clamped to 0..100 to fit the byte: 130 is written as 100. On failure error gets the
// path and the reason; on success it keeps what it held.
bool Save(const QImage& picture, const QString& path, int quality, QString& error)
{
    ImageFileIO::JpegQuality = quint8(qBound(0, quality, 100));
    const ImageFileIO::Result result = ImageFileIO::SaveImageFile(picture, path);
    if (!result.ok())
        error = "Cannot write " + path + ": " + result.error;
    return result.ok();
}

// The picture is scaled to fill rect whatever its proportions. A caller that wants the ratio kept
// must size rect for it, as ShowSequencePicture does.
void StretchInto(QImage& target, const QImage& picture, const QRect& rect)
{
    QPainter painter(&target);
    painter.drawImage(rect, picture);
}

bool SplitViewChecked(const TForm1& form)
{
    const TMenuItem* item = form.MenuItem(mainmenu::id::SplitView1);
    return item && item->isChecked();
}

QAbstractButton* FolderButton(int index)
{
    QAbstractButton* const buttons[] = {f_windowMIX->b_folder, f_windowMIX->b_folder2, f_windowMIX->b_folder3,
                                        f_windowMIX->b_folder4};
    return buttons[qBound(0, index, 3)];
}

// The faces of a folder's button: (first + 7 * index, first + 28 + 7 * index).
void FolderFaces(int index, int first)
{
    // The caller picks the state with first: 1 after a reset, 2 for a wrong size, 3 for a wrong
    // format, 4 for an acquired picture. Stream 1 with an acquired picture gets faces 4 + 7 = 11
    // and 4 + 28 + 7 = 39.
    f_windowMIX->SetButtonFaces(FolderButton(index), first + 7 * index, first + 28 + 7 * index);
}

// The windows follow a stored frame: the play slider's state, the shot picture, the grab button, the
// sequence's row and the time lapse. The slider's position and the labels follow the frame list.
void ShowStoredFrame(TForm1& form, const model::GrabResult& grab)
{
    f_windowMIX->sl_play->setEnabled(model::frames().SequenceFrameCount() > 1);
    f_windowMIX->update();
    f_windowMIX->cb_difference->setEnabled(true);

    // The shot picture: the grabbed frame with its hints and the safe area, copied with the exposure warning.
    QImage& buffer = form.ShotBuffer;
    // The shot picture is redrawn only when the live picture has exactly the buffer's size. With
    // any other size, or none, fi_shot keeps the earlier shot.
    if (!model::live().Image1().isNull() && model::live().Image1().size() == buffer.size()) {
        buffer.fill(Qt::black);
        mixpicture::StretchInto(buffer, model::live().Image1(), QRect(0, 0, model::display().CaptureWidth(), model::display().CaptureHeight()));
        if (f_xsheet && f_audioscope && f_xsheet->RowCount() > 0)
            f_xsheet->ShowFrame(qint64(f_audioscope->rse_grab->value()) + model::audio().AudioSyncOffset());
        form.DrawAudioscopeHint(buffer);
        form.DrawLipsyncInfo(buffer);
        if (Checked(f_windowMIX->cb_safe)) {
            // The margin is a twentieth of each side. A capture size of 1920 x 1080 gives 96 and
            // 54, so the frame runs from (96, 54) to (1824, 1026).
            const int sw = model::display().CaptureWidth() / 20, sh = model::display().CaptureHeight() / 20;
            mixpicture::Frame(buffer, sw, sh, model::display().CaptureWidth() - sw, model::display().CaptureHeight() - sh, mixpicture::kSilver);
        }
        // The copy below works with the buffer's dimensions, so the target must match in size and
        // format first; it is allocated anew only when it does not.
        if (form.fi_shot.size() != buffer.size() || form.fi_shot.format() != buffer.format())
            form.fi_shot = QImage(buffer.size(), buffer.format());
        CopyFromCaptureDIB(form.fi_shot, buffer, 0, buffer.height(), buffer.width(), 0, 0, 0);
    }

    // While the lapse box is checked the grab button is left in the state it has.
    if (!Checked(f_camera->cb_lapse))
        f_windowMIX->b_grab->setEnabled(true);
    const int row = model::project().CurrentSequence().row;
    // The sequence's row may be -1 or past the end of the table, and then no cell is touched.
    // Column 0 takes the frame total, while column 3 counts up by one; a cell without a number
    // reads as 0 and becomes 1.
    if (row >= 0 && row < f_project->lv_sequences->rowCount()) {
        f_project->lv_sequences->setSubItem(row, 0, QString::number(model::frames().SequenceFrameCount()));
        f_project->lv_sequences->setSubItem(row, 3,
                                            QString::number(f_project->lv_sequences->subItem(row, 3).toInt() + 1));
    }
    if (grab.stopTimeLapse)
        f_timeLapse->b_tlStopClick();
    if (grab.timeLapseStarted) {
        // The capacity is worked out from the frame just stored, so it can only be set once a
        // lapse has its first file. Timer1Timer shows it from then on.
        form.TimeLapseDiskCapacity = f_timeLapse->UpdateDiskCapacity(model::folders().FrameFolder() + grab.name);
        history::log().AddEntry("Time lapse start.");
    }
}

// The grab's steps on the program's windows, devices and pictures.
class WindowGrabSteps : public model::GrabSteps {
public:
    // The object lives on Button2Click's stack for a single grab and holds the form by reference.
    // The steps hand pictures to each other through shared images: Image1 for the current picture,
    // i_import for the tiles and i_clipboard for a delivered file.
    explicit WindowGrabSteps(TForm1& form) : form_(form) {}

    bool PreventBlackFrames() override { return model::options().capture().cb_preventBlack; }
    bool AveragerOn() override { return Checked(f_averager->cb_averager); }
    bool TimeLapseOn() override { return Checked(f_camera->cb_lapse); }
    bool SplitView() override { return SplitViewChecked(form_); }
    // An empty result means that the stream has no watcher. Otherwise the folder and the file name
    // are joined as they stand, with no separator added, so FindPath has to end with one.
    std::optional<QString> ArrivedFile(int stream) override
    {
        const TWatchFolder* watch = model::captureSetup().WatchFolders(stream);
        if (!watch)
            return std::nullopt;
        return watch->FindPath() + watch->FileName();
    }

    void Wait(int ms) override { platform::Sleep(ms); }
    // The leading :: reaches the free functions above. Without it these members would call
    // themselves without end.
    void ShowBlank() override { ::ShowBlank(); }
    void CloseBlank() override { ::CloseBlank(); }
    void TakeLivePicture() override
    {
        // A DSLR source supplies its EVF bitmap, other sources the camera window's current
        // picture. A null picture leaves Image1 as it was, so later steps then work on the earlier
        // picture.
        const QImage& live = model::live().DslrSource() ? f_camera->EVFBitmap : f_camera->CurrentPicture();
        if (!live.isNull())
            model::live().SetImage1(live.convertToFormat(QImage::Format_BGR888));
    }
    void AddSequenceLine(const QString& path, const QString& name, int number, int length, int quality,
                         int start) override
    {
        form_.AddSequenceLine(path, name, number, length, quality, start, 0);
    }
    platform::FileResult SaveSequenceExposures() override { return f_io->SaveSequenceExposures(); }
    void SelectLiveSource() override { f_windowMIX->SelectLiveSource(); }
    void SelectFolderSource() override { f_windowMIX->SelectFolderSource(); }
    void ShowStillSource() override { f_camera->ShowStillSource(); }
    void AverageFrames(bool forced) override
    {
        // An unforced average follows the user's settings. A forced one runs with the manual box
        // cleared, and the box gets its earlier state back afterwards.
        if (!forced) {
            model::live().DrawImage1([](QImage& picture) { f_averager->AverageFrames(picture, false); });
            return;
        }
        const bool manual = f_averager->cb_manualAverage->isChecked();
        f_averager->cb_manualAverage->setChecked(false);
        model::live().DrawImage1([](QImage& picture) { f_averager->AverageFrames(picture, true); });
        f_averager->cb_manualAverage->setChecked(manual);
    }
    bool AverageStopped() override { return f_averager->AverageStopped; }
    void RenderMix() override { form_.t_Grabber2Timer(); }
    bool SavePicture(const QString& path, int quality, QString& error) override
    {
        return Save(model::live().Image1(), path, quality, error);
    }
    bool SaveDelivered(int stream, const QString& path, int quality, QString& error) override
    {
        const TWatchFolder* watch = model::captureSetup().WatchFolders(stream);
        // The delivered picture passes through i_clipboard, which shrinks to a single pixel after
        // the save so that the form does not hold on to a full-size image. The result is kept in a
        // local because the save comes before that.
        form_.i_clipboard = watch ? watch->Image32 : QImage();
        const bool saved = Save(form_.i_clipboard, path, quality, error);
        form_.i_clipboard = QImage(1, 1, QImage::Format_BGR888);
        return saved;
    }
    void StartTiles(const QSize& size) override
    {
        // StartTiles, AddTile and SaveTiles must run in this order on i_import. The black fill
        // shows wherever no tile lands, each tile takes Image1 as it is at that moment, and
        // SaveTiles drops the full-size image even when the write fails.
        form_.i_import = QImage(size, QImage::Format_BGR888);
        form_.i_import.fill(Qt::black);
    }
    void AddTile(const QRect& tile) override { StretchInto(form_.i_import, model::live().Image1(), tile); }
    bool SaveTiles(const QString& path, int quality, QString& error) override
    {
        const bool saved = Save(form_.i_import, path, quality, error);
        form_.i_import = QImage(1, 1, QImage::Format_BGR888);
        return saved;
    }
    void StoreCapturedFrame(const QString& name) override
    {
        f_xseq->StoreCapturedFrame(name, model::session().PasteMode());
    }
    void AddCapturedFrame(const QString& name) override
    {
        f_xseq->AddCapturedFrame(name, model::session().PasteMode());
    }
    // The sequence's picture in the project window comes from its first frame.
    void ShowSequencePicture() override
    {
        const QImage& image = model::live().Image1();
        // The height test also guards the division that works out the ratio below.
        if (f_project->pc_project->currentIndex() != 0 || image.isNull() || image.height() <= 0)
            return;
        f_project->i_prev.fill(Qt::black);
        const int pw = f_project->i_prev.width();
        // The picture takes the preview's full width and is centred between black bars. A 1500 x
        // 1000 picture in a 150 x 120 preview gets int(150 / 1.5) = 100 rows and starts at (120 -
        // 100) / 2 = 10.
        const int ph = int(pw / (double(image.width()) / image.height()));
        StretchInto(f_project->i_prev, image, QRect(0, (f_project->i_prev.height() - ph) / 2, pw, ph));
        // An index outside the preview list changes only the large picture. The list gets its own
        // copy, as i_prev is drawn over for the next sequence.
        const int index = model::project().CurrentSequence().previewIndex;
        if (index >= 0 && index < f_project->il_prevList.size())
            f_project->il_prevList[index] = f_project->i_prev.copy();
    }

private:
    TForm1& form_;
};

}  // namespace

void TForm1::GrabFrame1Click()
{
    // ShootCameras puts up the f_openPrj window while a shot is under way, so testing its
    // visibility keeps a second command from firing before the first picture is dealt with.
    if (!model::busy().GrabberReady() || (f_openPrj && f_openPrj->isVisible()))
        return;
    if (model::options().Values().cb_file) {
        // The shot cue sounds a moment before the grab.
        PlayWave(0);
        // The Step is held by the lambda, so it lives through the 10 ms wait and the grab itself.
        // Timer1Timer does nothing while a step is running.
        platform::After(10, this, [this, step = model::Busy::Step()] { GrabFrameAfterCue(); });
        return;
    }
    GrabFrameAfterCue();
}

void TForm1::GrabFrameAfterCue()
{
    // Marks this as a real shot: with the flag still set from a preview, AllFoldersAcquired would
    // add test shots for it.
    model::captureSetup().SetDscPreviewGrab(false);
    if (model::session().LowDiskSpace()) {
        MessageDlgWithForm("Low disk space. Move your entire project to another drive.", mtWarning, mbOKOnly,
                           model::PublishMessageForm, 0);
        return;
    }
    if (model::options().FolderSource()) {
        // The watchers are reset before the cameras fire, because a reset takes what the folders
        // hold as already known. Both auto-grab boxes go on as well, since AllFoldersAcquired
        // stores a frame only with cb_autoPGrab checked, and a preview clears them.
        ResetFolderMonitors1Click();
        f_windowMIX->b_autograb->setChecked(true);
        f_camera->cb_autoPGrab->setChecked(true);
        // Setup modes 5 and 6 go on without the camera checks. In other modes a refusal by
        // ShootCameras ends the command here, with the watchers already reset.
        if (model::captureSetup().SetupMode() != 5 && model::captureSetup().SetupMode() != 6 && !ShootCameras(false))
            return;
        const TWatchFolder* folder =
            model::captureSetup().WatchFolders(qBound(0, model::streams().CurrentFolderStream(), 3));
        // A second reset would lose a picture that has already been acquired, so that status is
        // left alone.
        if (folder && folder->pbsStatus() != pbsAcquired)
            ResetFolderMonitors1Click();
    }
    f_windowMIX->b_grabManualClick();
    if (model::options().Values().cb_UseMulti && model::captureSetup().WatchFolders(0))
        model::captureSetup().WatchFolders(0)->setPbsStatus(pbsReady);
}

void TForm1::GrabDSCPreview1Click()
{
    // ShootCameras comes last because it can show messages and the progress window. It returns
    // true only when the camera window exists and lists a camera, which is why f_camRemote is used
    // below without a test.
    if (!model::busy().GrabberReady() || !model::options().FolderSource() || !ShootCameras(true))
        return;
    model::captureSetup().SetDscPreviewAv(f_camRemote->AvComboBox->currentIndex());
    model::captureSetup().SetDscPreviewTv(f_camRemote->TvComboBox->currentIndex());
    // With this flag set and the auto-grab boxes cleared below, AllFoldersAcquired records the
    // arriving pictures as test shots and stores no frame.
    model::captureSetup().SetDscPreviewGrab(true);
    model::timeLapse().SetEvfIdleTicks(0);
    f_windowMIX->b_autograb->setChecked(false);
    f_camera->cb_autoPGrab->setChecked(false);
    f_windowMIX->b_grabManualClick();
    if (model::live().LiveSourceOn())
        f_windowMIX->SelectFolderSource();
}

// Checks whether the cameras can shoot and puts up the progress window; the caller then starts the
// shot through b_grabManualClick. Each refusal tells the user why, except RemoteShootState 1,
// which returns false without a message.
bool TForm1::ShootCameras(bool Preview)
{
    const int cameras = f_camRemote ? f_camRemote->lb_canons->count() : 0;
    const TMenuItem* reset = MenuItem(mainmenu::id::ResetCaptureDevice1Manual);
    const QString shortcut = reset ? reset->shortcut().toString() : QString();
    if (cameras == 0) {
        MessageDlg(kvo_remote::NoCameraText(shortcut), mtInformation, mbOKOnly, 0);
        return false;
    }
    // A mapped count of 0 means that none is recorded yet, so the number of cameras now listed
    // becomes the expected one.
    if (model::captureSetup().MappedCameraCount() == 0) {
        model::captureSetup().SetMappedCameraCount(quint8(cameras));
        ForwardTo(settingsView(), &SettingsView::SelectFirstCamera);
    }
    // A count of 255 turns the comparison off. With 2 mapped and 1 listed, the shot is refused as
    // "1 of 2"; a surplus camera is refused too, as the counts must be equal.
    if (const quint8 mapped = model::captureSetup().MappedCameraCount(); mapped != 255 && mapped != cameras) {
        MessageDlg("Not all cameras connected (" + QString::number(cameras) + " of " + QString::number(mapped) +
                       ").\r" + "Check cable, power adapter. Try to reconnect (" + shortcut +
                       ").\rYou may also use an external release software instead.",
                   mtInformation, mbOKOnly, 0);
        return false;
    }
    if (model::options().Values().cb_UseMulti) {
        if (model::captureSetup().RemoteShootState() == 1)
            return false;
        // No camera was ruled out at the top, so passing this test leaves exactly one.
        if (cameras >= 2) {
            MessageDlg("Multi-exposure is not available for multiple cameras.", mtInformation, mbOKOnly, 0);
            return false;
        }
        if (model::options().capture().lv_exposures.isEmpty()) {
            MessageDlg("Multi-exposure table is empty.", mtInformation, mbOKOnly, 0);
            return false;
        }
    }
    const QString text = Preview ? "shooting preview..." : "shooting...";
    if (!model::options().Values().cb_blank && f_openPrj) {
        f_openPrj->setWindowTitle("DSLR " + text);
        f_openPrj->l_barinfo->setText("DSLR " + text);
        f_openPrj->l_info->setText(text);
        f_openPrj->pb_open->SetPosition(0);
        f_openPrj->show();
        // repaint draws the window at once instead of waiting for the event loop to get round to
        // it.
        f_openPrj->repaint();
        f_openPrj->raise();
    }
    return true;
}

// Runs one grab: model::Grab does the work through WindowGrabSteps, then the windows, the RAM
// player and the stream choice follow its result. LastGrabStored is cleared first and set only for
// a stored frame, because AllFoldersAcquired relies on it before removing originals.
void TForm1::Button2Click()
{
    LastGrabStored = false;
    model::timeLapse().SetEvfIdleTicks(0);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    f_project->lv_sequences->selectRow(model::project().CurrentSequence().row);
    // Read before the grab, so the closing steps below use this value even if the option changes
    // in the meantime.
    const bool blank = model::options().Values().cb_blank;

    WindowGrabSteps steps(*this);
    WidgetDialogs dialogs(f_openPrj);
    const model::GrabResult grab = model::Grab(steps, dialogs, LastStoredOriginals, TimeLapseDueTime);
    // Both lists are taken over before the result is examined, so they are current after an
    // abandoned grab as well.
    LastStoredOriginals = grab.LastStoredOriginals;
    CopiedOriginals = grab.CopiedOriginals;

    // An abandoned grab still has to undo both cursors: CloseBlank pops the blank one if it is up,
    // then the wait cursor goes. The clipboard flag and the current streams stay as they are, and
    // LastGrabStored remains false.
    if (grab.end == model::GrabEnd::Abandoned) {
        CloseBlank();
        QApplication::restoreOverrideCursor();
        return;
    }
    if (grab.end == model::GrabEnd::Stored)
        ShowStoredFrame(*this, grab);
    LastGrabStored = grab.end == model::GrabEnd::Stored;

    f_project->lv_sequencesClick();
    if (f_info)
        f_info->SetLastGrabTime();
    f_windowMIX->tb->setEnabled(true);
    if (blank) {
        platform::Sleep(500);
        CloseBlank();
    }

    TRAMPlayer* player = model::playback().ActiveRamPlayer();
    // Only a player that already holds cached frames is extended, and only by a frame that was
    // really stored.
    if (LastGrabStored && player && player->CachedCount > 0) {
        const bool fromVideo = model::options().VideoSource() || model::live().LiveSourceOn();
        const bool split = SplitViewChecked(*this);
        // The folder depends on the source and on split view. A video source without split view
        // and with cached stream 2 takes VideoFolders()[2]; the clamp keeps the index within the
        // four entries.
        const QString dir = fromVideo
                                ? (split ? model::folders().VideoSplitViewFolder()
                                         : model::folders().VideoFolders()[size_t(qBound(0, model::streams().CachedVideoStream(), 3))])
                                : (split ? model::folders().FolderSplitViewFolder()
                                         : model::folders().PreviewFolders()[size_t(qBound(0, model::streams().CachedFolderStream(), 3))]);
        const QString picture = fromVideo ? grab.videoToCache : grab.folderToCache;
        // The frame is read back from its file and replaces Image1, which the player is then
        // given. An empty name or a failed load skips the append without a message.
        if (!picture.isEmpty() && ImageFileIO::LoadImageFile(i_clipboard, picture).ok()) {
            model::live().SetImage1(i_clipboard);
            const QCheckBox* live = f_ramPlayer ? f_ramPlayer->cb_live : nullptr;
            player->AppendGrabbedFrame(dir, model::frames().lb_files(), model::playback().InstantPlaybackLastFrames(), live && live->isChecked(),
                                       &model::live().Image1());
        }
    }

    model::session().SetClipboardGrab(false);
    QApplication::restoreOverrideCursor();
    // Handling a picture can move the current stream, as FileArrived does with the folder one, so
    // both return to the streams that were chosen.
    model::streams().SetCurrentVideoStream(model::streams().ChosenVideoStream());
    model::streams().SetCurrentFolderStream(model::streams().ChosenFolderStream());
    BringProgramToFront();
}

void TForm1::Button3Click()
{
    if (!model::session().MultiGrabOpen() && model::live().LiveSourceOn()) {
        model::live().Pause();
        model::live().Resume();
    }
}

// Takes the next time-lapse shot once it is due. The next time is set before the grab starts, so
// the length of the grab does not push it back.
void TForm1::Timer1Timer()
{
    model::TimeLapse& lapse = model::timeLapse();
    // A tick inside a step (its wait) comes again after it.
    if (lapse.TimeLapseState() == 0 || !model::busy().GrabberReady() || model::busy().StepRunning() ||
        f_averager->Averaging || model::session().Closing() || !Checked(f_camera->cb_lapse))
        return;
    const double now = grabplan::ToDays(f_timeLapse->Now());
    // A "-" in l_tlNext lets the tick grab at once, whatever next time is stored. The label is
    // overwritten below, so later ticks wait for their time.
    if (now < lapse.TimeLapseNextTime() && f_timeLapse->l_tlNext->text() != "-")
        return;
    // This shot's planned time is saved before the next line overwrites it; Button2Click passes it
    // to model::Grab.
    TimeLapseDueTime = lapse.TimeLapseNextTime();
    // The interval counts from now, not from the planned time, so a delay is carried on. With 10
    // seconds between shots, one due at 12:00:10 but taken at 12:00:13 puts the next at 12:00:23.
    lapse.SetTimeLapseNextTime(now + lapse.TimeLapseInterval());
    f_timeLapse->l_tlLast->setText(FromDays(now).toString("yyyy-MM-dd hh:mm:ss"));
    // The difference is taken before this tick's grab, so it covers the earlier shots only: 20
    // grabs with 18 on time show 2.
    f_timeLapse->l_tlDropped->setText(QString::number(lapse.TimeLapseGrabCount() - lapse.TimeLapseOnTimeCount()));
    f_timeLapse->l_tlNext->setText(FromDays(lapse.TimeLapseNextTime()).toString("yyyy-MM-dd hh:mm:ss"));
    f_windowMIX->b_grabManualClick();
    // The last shot may have ended the lapse; "Working" would then lock the menus.
    if (Checked(f_camera->cb_lapse))
        lapse.SetTimeLapseState(3);
    // A negative capacity is not shown, so the label keeps its text.
    if (TimeLapseDiskCapacity >= 0)
        f_timeLapse->l_tlDiskCapacity->setText(QString::number(TimeLapseDiskCapacity));
}

void TForm1::TimeLapse1Click()
{
    // State 3 is what Timer1Timer sets after a shot while the lapse goes on, so the setup cannot
    // be opened over a working lapse.
    if (model::timeLapse().TimeLapseState() == 3)
        return;
    // Start is disabled only for a video source whose live stream is not running; a folder source
    // needs no stream.
    f_timeLapse->b_tlStart->setEnabled(!(model::options().VideoSource() && !model::live().LiveStreamRunning()));
    if (model::project().AppMode() != 0) {
        if (MessageDlg("Program is not in Grabber Mode.  Switch?", mtConfirmation, mbYesNo, 0) != mrYes)
            return;
        GrabberMode1Click();
    }
    if (f_project->ActiveSequenceIndex() < 0) {
        if (MessageDlg("No active sequence.  Create new?", mtConfirmation, mbYesNo, 0) != mrYes)
            return;
        New1Click();
    }
    // The index is read again because New1Click may have changed it. If there is still no active
    // sequence, the selection is skipped and the window opens all the same.
    const int row = f_project->ActiveSequenceIndex();
    if (row >= 0) {
        f_project->lv_sequences->selectRow(row);
        f_project->lv_sequencesClick();
        f_project->lv_sequences->setImageIndex(row, 0);
    }
    f_timeLapse->l_TLseq->setText(model::project().CurrentSequence().name);
    f_timeLapse->l_grabbed->setText(QString::number(model::project().CurrentSequence().count));
    t_Grabber->stop();
    // A disabled list takes no clicks, so the user cannot pick another sequence in it once the
    // lapse window is up.
    f_project->lv_sequences->setEnabled(false);
    f_timeLapse->show();
    f_windowMIX->lsb_ol1->setChecked(true);
    f_windowMIX->SetOnionIndex(0);
    model::display().SetOnionLevel(1);
}

void TForm1::ResetFolderMonitors1Click()
{
    if (model::project().ProjectOpen()) {
        // Each watcher records what its folder holds now and takes the next file that arrives.
        for (TWatchFolder* folder : model::captureSetup().WatchFolders())
            if (folder) {
                folder->setPbsStatus(pbsReset);
                folder->SetEnter(true);
            }
        // The stream count is held to 1..4, so the first button gets its reset face even when the
        // count is 0.
        for (int i = 0; i < qBound(1, model::streams().FolderStreamCount(), 4); ++i)
            FolderFaces(i, 1);
    }
    // This runs without an open project too, unlike the watcher reset above.
    ForwardTo(settingsView(), &SettingsView::PurgeRemotePort);
}

// Takes in one picture from stream Index. In test mode it sets the stream's sizes and rebuilds the
// buffers; otherwise it must fit the sequence's format and the reference size. An accepted picture
// ends in AllFoldersAcquired, which grabs once each stream has its own.
void TForm1::FileArrived(int Index, int Width, int Height)
{
    TWatchFolder* folder = model::captureSetup().WatchFolders(qBound(0, Index, 3));
    if (!folder)
        return;
    // Small pictures are turned away before any stream or player state changes. With the option
    // on, a width of 320 is refused and 321 goes on.
    if (model::options().properties().cb_ignorethb && Width <= 320) {
        folder->setPbsStatus(pbsDiffSize);
        return;
    }
    // SelectFolderSource runs with the arriving stream as the current one, and the earlier stream
    // is put back after it. When that switch is skipped, Index stays current.
    const qint32 rememberedStream = model::streams().CurrentFolderStream();
    model::streams().SetCurrentFolderStream(Index);
    TRAMPlayer* player = model::playback().ActiveRamPlayer();
    const bool wasPlaying = player && player->Playing;
    if (!folder->FLTestMode && (!model::options().VideoInUse() || !model::live().LiveSourceOn())) {
        f_windowMIX->SelectFolderSource();
        model::streams().SetCurrentFolderStream(rememberedStream);
    }
    const QString statusText = "PICTURE ACQUIRED";
    const size_t i = size_t(qBound(0, Index, 3));
    if (folder->FLTestMode) {
        // The first picture after a source setup measures the folder's pictures.
        const int height = Height == 0 ? 1 : Height;
        f_io->Settings.FolderStreamSizes[i] = {Width, height};
        model::folders().SetOriginalExtension(grabplan::ExtensionOf(folder->FileName()));
        // These two extensions switch cb_justfile on, which makes later pictures pass the
        // extension check in the other branch.
        if (model::folders().OriginalExtension() == ".crw" || model::folders().OriginalExtension() == ".cr2") {
            project_file::ProjectSettings::Properties shown = model::options().properties();
            shown.cb_justfile = true;
            model::options().SetProperties(shown);
        }
        // The preview is at most as wide as the proxy: a 6000 pixel picture with a proxy width of
        // 1280 gets 1280, while an 800 pixel one keeps 800. If no height can be worked out, 0 is
        // set.
        const qint32 previewWidth = qMin(model::display().ProxyWidth(), Width);
        model::display().SetPreviewSize(int(i), previewWidth,
                                        sequence_table::PreviewHeightAt(previewWidth, QSize(Width, height)).value_or(0));
        model::display().SetCaptureSize(model::display().PreviewWidths(int(i)), model::display().PreviewHeights(int(i)));
        HandOverPause(*folder, 300);
        // The capture size has just changed, so the buffers are freed and made again before the
        // windows are laid out.
        FreeFrameBuffers();
        CreateBitmaps();
        HandOverPause(*folder, 300);
        f_camera->FormResize();
        f_windowMIX->FormResize();
        f_windowMIX->SelectFolderSource();
        f_io->SaveProject();
    } else {
        // The player stands still while the picture is checked; for an accepted one, play starts
        // again below, after its cache has been cleared.
        if (wasPlaying)
            player->Stop();
        HandOverPause(*folder, 300);
        if (model::options().Values().cb_justfile &&
            model::project().CurrentSequence().file.Extension.toLower() != grabplan::ExtensionOf(folder->FileName())) {
            // The original cannot be stored under the sequence's extension: the picture is refused.
            if (f_openPrj)
                f_openPrj->hide();
            folder->setPbsStatus(pbsDiffFormat);
            CloseBlank();
            FolderFaces(Index, 3);
            return;
        }
        // Width and height must both equal the reference exactly, so a turned picture of 4000 x
        // 6000 is refused against 6000 x 4000.
        if (Width != f_io->Settings.FolderRefWidth[i] || Height != f_io->Settings.FolderRefHeight[i]) {
            if (model::live().DslrSource())
                model::live().Resume();
            folder->setPbsStatus(pbsDiffSize);
            CloseBlank();
            if (f_openPrj)
                f_openPrj->hide();
            FolderFaces(Index, 2);
            return;
        }
    }
    // The texts are changed in a copy, which takes effect only when SetProperties hands it back.
    project_file::ProjectSettings::Properties shown = model::options().properties();
    shown.l_flWidth[size_t(i)] = QString::number(Width);
    shown.l_flHeight[size_t(i)] = QString::number(Height);
    shown.l_filewarn[size_t(i)] = statusText;
    model::options().SetProperties(shown);
    FolderFaces(Index, 4);
    // This status must be set before AllFoldersAcquired runs, or this stream would still count as
    // waiting.
    folder->setPbsStatus(pbsAcquired);
    if (wasPlaying) {
        player->InvalidateCache();
        player->Play();
    }
    AllFoldersAcquired();
}

// Returns true only when it has started a grab. While a stream is still waiting it leaves at once
// and the progress window stays up; the last picture to arrive gets past the loop.
bool TForm1::AllFoldersAcquired()
{
    const int m = qBound(1, model::streams().FolderStreamCount(), 4);
    for (int i = 0; i < m; ++i)
        if (!model::captureSetup().WatchFolders(i) || model::captureSetup().WatchFolders(i)->pbsStatus() != pbsAcquired)
            return false;
    if (model::frames().SequenceFrameCount() > 0 && model::project().AppMode() != 2 && f_windowMIX->cb_ahm->isChecked())
        f_windowMIX->se->setValue(128);
    bool ready = true;
    // With a live reference the video device has to be in state 2 before a frame is stored;
    // without one there is nothing to wait for.
    if (model::options().LiveReference())
        ready = model::live().SourceDeviceState(qBound(0, model::streams().CurrentVideoStream(), 3)) == 2;
    if (model::captureSetup().DscPreviewGrab())
        for (int i = 0; i < m; ++i)
            f_camRemote->AddTestShot(i);
    // Watcher 0 needs no null test here, since m is at least 1 and the loop above has checked it.
    // A test-mode picture only measures and is not grabbed.
    if (Checked(f_camera->cb_autoPGrab) && !model::captureSetup().WatchFolders(0)->FLTestMode) {
        if (ready) {
            // The watchers leave pbsAcquired before the grab, so a further call during it does not
            // find the same pictures complete and grab them again.
            for (int i = 0; i < m; ++i)
                model::captureSetup().WatchFolders(i)->setPbsStatus(pbsGrabbing);
            f_windowMIX->b_grabClick();
            // Move takes away only the originals that this grab stored, as it stored them: a grab in the
            // wait has its own.
            std::array<QStringList, 4> stored{};
            // After a grab that stored nothing the lists stay empty, so no original is deleted.
            if (LastGrabStored)
                stored = CopiedOriginals;
            // The lists are captured by value and the Step is held until the 500 ms are over. The
            // move option and the grabber's state are read only then; if either says no, the files
            // stay.
            platform::After(500, this, [stored, step = model::Busy::Step()] {
                if (model::options().properties().rb_folderMove && model::busy().GrabberReady())
                    for (const QStringList& copied : stored)
                        for (const QString& file : copied)
                            QFile::remove(file);
                if (f_openPrj)
                    f_openPrj->hide();
            });
            return true;
        }
        // Reached with auto-grab on when the live reference is not ready or watcher 0 is in test
        // mode is excluded above, so here only the reference is missing: the split view is
        // composed without storing a frame.
        if (MenuItem(mainmenu::id::SplitView1) && MenuItem(mainmenu::id::SplitView1)->isChecked())
            ComposeFolderSplitView();
    }
    if (f_openPrj)
        f_openPrj->hide();
    return false;
}

