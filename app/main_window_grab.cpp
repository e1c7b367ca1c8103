// The main window's grab: the grab commands, the grab routine, the time-lapse tick and the pictures that
// arrive in the monitored folders.
#include "app/blank_window.h"
#include "app/grabber_info_window.h"
#include "app/main_window.h"
#include "capture/cam_remote_window.h"
#include "capture/capture_window.h"
#include "capture/frame_average_window.h"
#include "capture/grab_plan.h"
#include "capture/multiple_frames_window.h"
#include "capture/time_lapse_window.h"
#include "capture/watch_folder.h"
#include "core/cues.h"
#include "core/flat_progress_bar.h"
#include "core/image_file_io.h"
#include "core/list_view.h"
#include "core/my_dialogs.h"
#include "core/program_state.h"
#include "model/options.h"
#include "platform/delay.h"
#include "playback/mix_window.h"
#include "playback/ram_player.h"
#include "playback/ram_player_window.h"
#include "playback/transport_panel_window.h"
#include "project/history_window.h"
#include "project/persistence_window.h"
#include "project/progress_window.h"
#include "project/sequence_table.h"
#include "project/project_window.h"
#include "project/settings_window.h"
#include "timeline/audio_track_window.h"
#include "timeline/lipsync_window.h"
#include "timeline/xseq_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>

namespace {

using namespace myDialogs;

bool Checked(const QAbstractButton* button) { return button && button->isChecked(); }

// The waits of the grab that "Prevent black frames" lengthens.
void GrabWait(int longMs)
{
    platform::Delay(Checked(f_properties->cb_preventBlack) ? longMs : 50);
}

using grabplan::FromDays;

void ShowBlank()
{
    if (!f_blank)
        return;
    QApplication::setOverrideCursor(Qt::BlankCursor);
    const QRect desktop = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry() : QRect();
    f_blank->setGeometry(0, 0, desktop.width(), desktop.height());
    f_blank->show();
}

void CloseBlank()
{
    if (f_blank && f_blank->isVisible()) {
        f_blank->close();
        QApplication::restoreOverrideCursor();
    }
}

// The current live picture into Image1: camera live view, or the newest video sample.
void TakeLivePicture(TForm1* form)
{
    const QImage& live = DslrSource ? f_camera->EVFBitmap : f_camera->CurrentPicture();
    if (!live.isNull())
        form->Image1 = live.convertToFormat(QImage::Format_BGR888);
}

// A copy that replaces its target; a file is never copied onto itself.
bool CopyOver(const QString& source, const QString& target, QString& error)
{
    if (QFileInfo(source).canonicalFilePath() == QFileInfo(target).canonicalFilePath())
        return true;
    const QString temporary = target + ".part";
    QFile::remove(temporary);
    QFile file(source);
    if (!file.copy(temporary)) {
        error = "Cannot copy " + source + " to " + target + ": " + file.errorString();
        QFile::remove(temporary);
        return false;
    }
    QFile::remove(target);
    if (!QFile::rename(temporary, target)) {
        error = "Cannot write " + target;
        QFile::remove(temporary);
        return false;
    }
    return true;
}

bool Save(const QImage& picture, const QString& path, int quality, QString& error)
{
    ImageFileIO::JpegQuality = quint8(qBound(0, quality, 100));
    const ImageFileIO::Result result = ImageFileIO::SaveImageFile(picture, path);
    if (!result.ok())
        error = "Cannot write " + path + ": " + result.error;
    return result.ok();
}

void StretchInto(QImage& target, const QImage& picture, const QRect& rect)
{
    QPainter painter(&target);
    painter.drawImage(rect, picture);
}

const grabplan::PlannedFile* Planned(const std::vector<grabplan::PlannedFile>& plan, grabplan::FileKind kind,
                                     int stream)
{
    for (const grabplan::PlannedFile& file : plan)
        if (file.kind == kind && file.stream == stream)
            return &file;
    return nullptr;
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
    f_windowMIX->SetButtonFaces(FolderButton(index), first + 7 * index, first + 28 + 7 * index);
}

QString ExtensionOf(const QString& name)
{
    const QString suffix = QFileInfo(name).suffix().toLower();
    return suffix.isEmpty() ? QString() : "." + suffix;
}

enum class GrabEnd { Stored, Abandoned, Failed };

}  // namespace

void TForm1::GrabFrame1Click()
{
    if (!GrabberReady || (f_openPrj && f_openPrj->isVisible()))
        return;
    if (model::options().Values().cb_file) {
        PlayWave(0);
        platform::Delay(10);
    }
    DscPreviewGrab = false;
    if (LowDiskSpace) {
        MessageDlgWithForm("Low disk space. Move your entire project to another drive.", mtWarning, mbOKOnly,
                           MessageForm, 0);
        return;
    }
    if (model::options().FolderSource()) {
        ResetFolderMonitors1Click();
        f_windowMIX->b_autograb->setChecked(true);
        f_camera->cb_autoPGrab->setChecked(true);
        if (SetupMode != 5 && SetupMode != 6 && !ShootCameras(false))
            return;
        const TWatchFolder* folder = WatchFolders[size_t(qBound(0, CurrentFolderStream, 3))];
        if (folder && folder->pbsStatus() != pbsAcquired)
            ResetFolderMonitors1Click();
    }
    f_windowMIX->b_grabManualClick();
    if (model::options().Values().cb_UseMulti && WatchFolders[0])
        WatchFolders[0]->setPbsStatus(pbsReady);
}

void TForm1::GrabDSCPreview1Click()
{
    if (!GrabberReady || !model::options().FolderSource() || !ShootCameras(true))
        return;
    DscPreviewAv = f_camRemote->AvComboBox->currentIndex();
    DscPreviewTv = f_camRemote->TvComboBox->currentIndex();
    DscPreviewGrab = true;
    EvfIdleTicks = 0;
    f_windowMIX->b_autograb->setChecked(false);
    f_camera->cb_autoPGrab->setChecked(false);
    f_windowMIX->b_grabManualClick();
    if (LiveSourceOn)
        f_windowMIX->SelectFolderSource();
}

bool TForm1::ShootCameras(bool Preview)
{
    const int cameras = f_camRemote ? f_camRemote->lb_canons->count() : 0;
    const TMenuItem* reset = MenuItem(mainmenu::id::ResetCaptureDevice1Manual);
    const QString shortcut = reset ? reset->shortcut().toString() : QString();
    if (cameras == 0) {
        MessageDlg(kvo_remote::NoCameraText(shortcut), mtInformation, mbOKOnly, 0);
        return false;
    }
    if (MappedCameraCount == 0) {
        MappedCameraCount = quint8(cameras);
        if (f_properties->cb_camF1->count() > 0)
            f_properties->cb_camF1->setCurrentIndex(0);
    }
    if (MappedCameraCount != 255 && MappedCameraCount != cameras) {
        MessageDlg("Not all cameras connected (" + QString::number(cameras) + " of " +
                       QString::number(MappedCameraCount) + ").\r" + "Check cable, power adapter. Try to reconnect (" +
                       shortcut + ").\rYou may also use an external release software instead.",
                   mtInformation, mbOKOnly, 0);
        return false;
    }
    if (model::options().Values().cb_UseMulti) {
        if (RemoteShootState == 1)
            return false;
        if (cameras >= 2) {
            MessageDlg("Multi-exposure is not available for multiple cameras.", mtInformation, mbOKOnly, 0);
            return false;
        }
        if (f_properties->lv_exposures->rowCount() == 0) {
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
        f_openPrj->repaint();
        f_openPrj->raise();
    }
    return true;
}

void TForm1::Button2Click()
{
    using grabplan::FileKind;
    LastGrabStored = false;
    EvfIdleTicks = 0;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    f_project->lv_sequences->selectRow(CurrentSequence.row);

    const bool video = model::options().VideoInUse();
    const bool folder = model::options().FolderSource();
    const bool twain = model::options().TwainSource() && !folder;
    const bool justFile = model::options().Values().cb_justfile;
    const bool blank = model::options().Values().cb_blank;
    const int n = qBound(1, VideoStreamCount, 4);
    const int m = qBound(1, FolderStreamCount, 4);

    if (!ClipboardGrab && blank && video) {
        ShowBlank();
        platform::Delay(300);
        TakeLivePicture(this);
    }

    const QString name = grabplan::FrameName(CurrentSequence.file.Prefix, LastFrameNumber,
                                             CurrentSequence.file.DigitCount, CurrentSequence.file.Extension);
    grabplan::GrabSetup setup;
    setup.video = model::options().VideoSource();
    setup.folder = folder;
    setup.twain = twain;
    setup.liveRef = model::options().LiveReference();
    setup.justFile = justFile;
    setup.videoStreams = n;
    setup.folderStreams = m;
    setup.name = name;
    setup.sequenceQuality = CurrentSequence.file.Quality;
    setup.previewQuality = model::options().Values().rs_prevJPEGQ;
    setup.videoFolders = VideoFolders;
    setup.previewFolders = PreviewFolders;
    setup.stillFolders = StillFolders;
    setup.videoSplitFolder = VideoSplitViewFolder;
    setup.folderSplitFolder = FolderSplitViewFolder;
    for (int i = 0; i < m; ++i)
        if (const TWatchFolder* watch = WatchFolders[size_t(i)])
            setup.arrivedExtensions[size_t(i)] = ExtensionOf(watch->FileName());
    const std::vector<grabplan::PlannedFile> plan = grabplan::PlanGrab(setup);

    const bool liveSourceOn = LiveSourceOn;
    QString videoToCache, folderToCache;
    QString failure;
    for (QStringList& copied : CopiedOriginals)
        copied.clear();

    const GrabEnd end = [&]() -> GrabEnd {
        if (SequenceFrameCount == 0) {
            AddSequenceLine(CaptureFolder + name, CurrentSequence.name, LastSequenceNumber, FrameListCount,
                            CurrentSequence.file.Quality, CurrentSequence.file.StartFrame, 0);
        }
        QStringList folders = grabplan::PlannedFolders(plan);
        folders.prepend(CurrentSequenceFolder);
        for (const QString& path : folders)
            if (!path.isEmpty() && !QDir().mkpath(path)) {
                failure = "Cannot create the folder " + path;
                return GrabEnd::Failed;
            }
        if (folder && model::options().Values().cb_UseMulti)
            if (const platform::FileResult saved = f_io->SaveSequenceExposures(); !saved) {
                failure = saved.error;
                return GrabEnd::Failed;
            }

        // The camera's own files, copied untouched with their companions.
        if (justFile && folder) {
            for (int i = 0; i < m; ++i) {
                const TWatchFolder* watch = WatchFolders[size_t(i)];
                const grabplan::PlannedFile* target = Planned(plan, FileKind::StillCopy, i);
                if (!watch || !target)
                    continue;
                const QString source = watch->FindPath() + watch->FileName();
                const QString original = QFile::exists(source) ? source : LastStoredOriginals[size_t(i)];
                if (original.isEmpty() || !QFile::exists(original)) {
                    failure = "The picture " + source + " is gone.";
                    return GrabEnd::Failed;
                }
                if (!CopyOver(original, target->path, failure))
                    return GrabEnd::Failed;
                if (original == source)
                    CopiedOriginals[size_t(i)] << source;
                LastStoredOriginals[size_t(i)] = original;
                for (const char* ext : {".nef", ".tif"}) {
                    const QString companion = grabplan::WithExtension(original, ext);
                    if (!QFile::exists(companion))
                        continue;
                    platform::Delay(2000);
                    if (!CopyOver(companion, grabplan::WithExtension(target->path, ext), failure))
                        return GrabEnd::Failed;
                    if (original == source)
                        CopiedOriginals[size_t(i)] << companion;
                }
            }
            platform::Delay(500);
        }

        int w = CaptureWidth, h = CaptureHeight;
        if (video) {
            for (int i = 0; i < n; ++i) {
                CurrentVideoStream = i;
                if (!(n == 1 && LiveSourceOn)) {
                    f_windowMIX->SelectLiveSource();
                    GrabWait(500);
                    if (SourceDeviceState[size_t(i)] != 2) {
                        CloseBlank();
                        MessageDlg("Not all video devices are connected (disconnected: " +
                                       VideoDeviceNames[size_t(i)] + ").",
                                   mtInformation, mbOKOnly, 0);
                        return GrabEnd::Abandoned;
                    }
                    TakeLivePicture(this);
                }
                if (i == 0) {
                    w = CaptureWidth;
                    h = CaptureHeight;
                }
                if (!ClipboardGrab) {
                    if (Checked(f_averager->cb_averager) && !DslrSource) {
                        model::live().Resume();
                        GrabWait(600);
                        if (SetupMode == 1)
                            f_averager->AverageFrames(Image1, false);
                        if (f_averager->AverageStopped)
                            return GrabEnd::Abandoned;
                        GrabWait(200);
                    } else {
                        GrabWait(200);
                        if (!DslrSource) {
                            model::live().Resume();
                            GrabWait(1000);
                            const bool manual = f_averager->cb_manualAverage->isChecked();
                            f_averager->cb_manualAverage->setChecked(false);
                            if (SetupMode == 1)
                                f_averager->AverageFrames(Image1, true);
                            f_averager->cb_manualAverage->setChecked(manual);
                        }
                        GrabWait(200);
                    }
                    t_Grabber2Timer();
                }
                const grabplan::PlannedFile* file = Planned(plan, FileKind::Video, i);
                if (!file || !Save(Image1, file->path, file->quality, failure))
                    return GrabEnd::Failed;
                if (i == CachedVideoStream)
                    videoToCache = file->path;
                if (n > 1) {
                    if (i == 0) {
                        i_import = QImage(qMax(1, w), qMax(1, h), QImage::Format_BGR888);
                        i_import.fill(Qt::black);
                    }
                    StretchInto(i_import, Image1, grabplan::TileRect(n, i, w, h));
                }
            }
            if (n > 1) {
                const grabplan::PlannedFile* split = Planned(plan, FileKind::VideoSplit, 0);
                const bool saved = Save(i_import, split->path, split->quality, failure);
                i_import = QImage(1, 1, QImage::Format_BGR888);
                if (!saved)
                    return GrabEnd::Failed;
                if (MenuItem(mainmenu::id::SplitView1) && MenuItem(mainmenu::id::SplitView1)->isChecked())
                    videoToCache = split->path;
            }
        }

        if (folder) {
            model::live().Pause();
            for (int i = 0; i < m; ++i) {
                CurrentFolderStream = i;
                if (!ClipboardGrab) {
                    if (model::options().LiveReference())
                        f_windowMIX->SelectFolderSource();
                    else
                        f_camera->ShowStillSource();
                }
                if (i == 0) {
                    w = CaptureWidth;
                    h = CaptureHeight;
                }
                const grabplan::PlannedFile* preview = Planned(plan, FileKind::Preview, i);
                if (!Save(Image1, preview->path, preview->quality, failure))
                    return GrabEnd::Failed;
                if (i == ChosenFolderStream)
                    folderToCache = preview->path;
                if (m > 1) {
                    if (i == 0) {
                        i_import = QImage(qMax(1, w), qMax(1, h), QImage::Format_BGR888);
                        i_import.fill(Qt::black);
                    }
                    StretchInto(i_import, Image1, grabplan::TileRect(m, i, w, h));
                }
                if (const grabplan::PlannedFile* still = Planned(plan, FileKind::Still, i)) {
                    const TWatchFolder* watch = WatchFolders[size_t(i)];
                    i_clipboard = watch ? watch->Image32 : QImage();
                    const bool saved = Save(i_clipboard, still->path, still->quality, failure);
                    i_clipboard = QImage(1, 1, QImage::Format_BGR888);
                    if (!saved)
                        return GrabEnd::Failed;
                    if (watch && QFile::exists(watch->FindPath() + watch->FileName()))
                        CopiedOriginals[size_t(i)] << watch->FindPath() + watch->FileName();
                }
            }
            if (m > 1) {
                const grabplan::PlannedFile* split = Planned(plan, FileKind::FolderSplit, 0);
                const bool saved = Save(i_import, split->path, split->quality, failure);
                i_import = QImage(1, 1, QImage::Format_BGR888);
                if (!saved)
                    return GrabEnd::Failed;
                if (MenuItem(mainmenu::id::SplitView1) && MenuItem(mainmenu::id::SplitView1)->isChecked())
                    folderToCache = split->path;
            }
        } else if (twain) {
            const grabplan::PlannedFile* preview = Planned(plan, FileKind::TwainPreview, 0);
            const grabplan::PlannedFile* still = Planned(plan, FileKind::TwainStill, 0);
            if (!Save(Image1, preview->path, preview->quality, failure))
                return GrabEnd::Failed;
            i_import = WatchFolders[0] ? WatchFolders[0]->Image32 : QImage();
            if (!Save(i_import, still->path, still->quality, failure))
                return GrabEnd::Failed;
        }

        // Listed on disk before the slower steps: a stop from here on leaves no stored frame unlisted.
        f_xseq->StoreCapturedFrame(name, PasteMode);

        // The sequence's picture in the project window comes from its first frame.
        if (SequenceFrameCount == 0 && f_project->pc_project->currentIndex() == 0 && !Image1.isNull() &&
            Image1.height() > 0) {
            f_project->i_prev.fill(Qt::black);
            const int pw = f_project->i_prev.width();
            const int ph = int(pw / (double(Image1.width()) / Image1.height()));
            StretchInto(f_project->i_prev, Image1, QRect(0, (f_project->i_prev.height() - ph) / 2, pw, ph));
            const int index = CurrentSequence.previewIndex;
            if (index >= 0 && index < f_project->il_prevList.size())
                f_project->il_prevList[index] = f_project->i_prev.copy();
        }

        LiveSourceOn = m > 1 && folder ? LiveSourceOnSaved : liveSourceOn;
        CurrentVideoStream = ChosenVideoStream;
        CurrentFolderStream = ChosenFolderStream;

        model::frames().Append(name);
        GrabWait(200);
        f_xseq->AddCapturedFrame(name, PasteMode);
        if (model::options().Values().cb_pc)
            PlayCue(0);

        ++SequenceFrameCount;
        ++LastFrameNumber;
        ++CurrentSequence.count;
        if (PasteMode == 0)
            CurrentFrame = FrameListCount;

        f_windowMIX->sl_play->blockSignals(true);
        f_windowMIX->sl_play->setValue(CurrentFrame - 1);
        f_windowMIX->sl_play->blockSignals(false);
        if (SequenceFrameCount > 1) {
            f_windowMIX->sl_play->setEnabled(true);
            InstantPlaybackTo = FrameListCount;
            InstantPlaybackFrom = qMax(1, FrameListCount - InstantPlaybackLastFrames + 1);
        } else {
            f_windowMIX->sl_play->setEnabled(false);
        }
        f_windowMIX->UpdateFrameDisplay(CurrentFrame, FrameListCount);
        f_windowMIX->update();
        f_windowMIX->cb_difference->setEnabled(true);

        if (!Checked(f_averager->cb_averager) && TimeLapseDueTime > 0 &&
            grabplan::OnTime(FromDays(LastLiveFrameTime), FromDays(TimeLapseDueTime)))
            ++TimeLapseOnTimeCount;
        if (Checked(f_camera->cb_lapse))
            ++TimeLapseGrabCount;

        // The shot picture: the grabbed frame with the safe area, for the onion skin.
        if (!Image1.isNull() && !fi_shot.isNull()) {
            QImage shot = Image1.scaled(fi_shot.size()).convertToFormat(fi_shot.format());
            DrawAudioscopeHint(shot);
            if (f_xsheet && f_audioscope && f_xsheet->RowCount() > 0)
                f_xsheet->ShowFrame(qint64(f_audioscope->rse_grab->value()) + AudioSyncOffset);
            if (Checked(f_windowMIX->cb_safe)) {
                QPainter painter(&shot);
                painter.setPen(QColor(192, 192, 192));
                const int sw = CaptureWidth / 20, sh = CaptureHeight / 20;
                painter.drawRect(QRect(QPoint(sw, sh), QPoint(CaptureWidth - sw - 1, CaptureHeight - sh - 1)));
            }
            fi_shot = shot;
        }

        if (!Checked(f_camera->cb_lapse))
            f_windowMIX->b_grab->setEnabled(true);
        const int row = CurrentSequence.row;
        if (row >= 0 && row < f_project->lv_sequences->rowCount()) {
            f_project->lv_sequences->setSubItem(row, 0, QString::number(SequenceFrameCount));
            f_project->lv_sequences->setSubItem(row, 3,
                                                QString::number(f_project->lv_sequences->subItem(row, 3).toInt() + 1));
        }
        if (Checked(f_camera->cb_lapse) && TimeLapseGrabCount == TimeLapseFrameLimit)
            f_timeLapse->b_tlStopClick();
        if (TimeLapseGrabCount == 1) {
            TimeLapseDiskCapacity = f_timeLapse->UpdateDiskCapacity(FrameFolder + name);
            f_prjHistory->AddEntry("Time lapse start.");
        }
        return GrabEnd::Stored;
    }();

    if (end == GrabEnd::Abandoned) {
        CloseBlank();
        QApplication::restoreOverrideCursor();
        return;
    }
    if (end == GrabEnd::Failed) {
        CloseBlank();
        MessageDlg("The frame could not be stored.\r" + failure, mtError, mbOKOnly, 0);
    }
    LastGrabStored = end == GrabEnd::Stored;

    f_project->lv_sequencesClick();
    if (f_info)
        f_info->SetLastGrabTime();
    f_windowMIX->tb->setEnabled(true);
    if (blank) {
        platform::Delay(500);
        CloseBlank();
    }

    TRAMPlayer* player = ActiveRamPlayer;
    if (LastGrabStored && player && player->CachedCount > 0) {
        const bool fromVideo = model::options().VideoSource() || LiveSourceOn;
        const bool split = MenuItem(mainmenu::id::SplitView1) && MenuItem(mainmenu::id::SplitView1)->isChecked();
        const QString dir = fromVideo ? (split ? VideoSplitViewFolder : VideoFolders[size_t(qBound(0, CachedVideoStream, 3))])
                                      : (split ? FolderSplitViewFolder
                                               : PreviewFolders[size_t(qBound(0, CachedFolderStream, 3))]);
        const QString picture = fromVideo ? videoToCache : folderToCache;
        if (!picture.isEmpty() && ImageFileIO::LoadImageFile(i_clipboard, picture).ok()) {
            Image1 = i_clipboard;
            const QCheckBox* live = f_ramPlayer ? f_ramPlayer->cb_live : nullptr;
            player->AppendGrabbedFrame(dir, lb_files, InstantPlaybackLastFrames, live && live->isChecked(), &Image1);
        }
    }

    ClipboardGrab = false;
    QApplication::restoreOverrideCursor();
    CurrentVideoStream = ChosenVideoStream;
    CurrentFolderStream = ChosenFolderStream;
    raise();
}

void TForm1::Button3Click()
{
    if (!MultiGrabOpen && LiveSourceOn) {
        model::live().Pause();
        model::live().Resume();
    }
}

void TForm1::Timer1Timer()
{
    if (TimeLapseState == 0 || !GrabberReady || f_averager->Averaging || Closing || !Checked(f_camera->cb_lapse))
        return;
    const double now = grabplan::ToDays(f_timeLapse->Now());
    if (now < TimeLapseNextTime && f_timeLapse->l_tlNext->text() != "-")
        return;
    TimeLapseDueTime = TimeLapseNextTime;
    TimeLapseNextTime = now + TimeLapseInterval;
    f_timeLapse->l_tlLast->setText(FromDays(now).toString("yyyy-MM-dd hh:mm:ss"));
    f_timeLapse->l_tlDropped->setText(QString::number(TimeLapseGrabCount - TimeLapseOnTimeCount));
    f_timeLapse->l_tlNext->setText(FromDays(TimeLapseNextTime).toString("yyyy-MM-dd hh:mm:ss"));
    f_windowMIX->b_grabManualClick();
    // The last shot may have ended the lapse; "Working" would then lock the menus.
    if (Checked(f_camera->cb_lapse))
        TimeLapseState = 3;
    if (TimeLapseDiskCapacity >= 0)
        f_timeLapse->l_tlDiskCapacity->setText(QString::number(TimeLapseDiskCapacity));
}

void TForm1::TimeLapse1Click()
{
    if (TimeLapseState == 3)
        return;
    f_timeLapse->b_tlStart->setEnabled(!(model::options().VideoSource() && !LiveStreamRunning));
    if (AppMode != 0) {
        if (MessageDlg("Program is not in Grabber Mode.  Switch?", mtConfirmation, mbYesNo, 0) != mrYes)
            return;
        GrabberMode1Click();
    }
    if (f_project->ActiveSequenceIndex() < 0) {
        if (MessageDlg("No active sequence.  Create new?", mtConfirmation, mbYesNo, 0) != mrYes)
            return;
        New1Click();
    }
    const int row = f_project->ActiveSequenceIndex();
    if (row >= 0) {
        f_project->lv_sequences->selectRow(row);
        f_project->lv_sequencesClick();
        f_project->lv_sequences->setImageIndex(row, 0);
    }
    f_timeLapse->l_TLseq->setText(CurrentSequence.name);
    f_timeLapse->l_grabbed->setText(QString::number(CurrentSequence.count));
    t_Grabber->stop();
    f_project->lv_sequences->setEnabled(false);
    f_timeLapse->show();
    f_windowMIX->lsb_ol1->setChecked(true);
    f_windowMIX->SetOnionIndex(0);
    OnionLevel = 1;
}

void TForm1::ResetFolderMonitors1Click()
{
    if (ProjectOpen) {
        // Each watcher records what its folder holds now and takes the next file that arrives.
        for (TWatchFolder* folder : WatchFolders)
            if (folder) {
                folder->setPbsStatus(pbsReset);
                folder->SetEnter(true);
            }
        for (int i = 0; i < qBound(1, FolderStreamCount, 4); ++i)
            FolderFaces(i, 1);
    }
    f_properties->PurgeRemotePort();
}

void TForm1::FileArrived(int Index, int Width, int Height)
{
    TWatchFolder* folder = WatchFolders[size_t(qBound(0, Index, 3))];
    if (!folder)
        return;
    if (Checked(f_properties->cb_ignorethb) && Width <= 320) {
        folder->setPbsStatus(pbsDiffSize);
        return;
    }
    const qint32 rememberedStream = CurrentFolderStream;
    CurrentFolderStream = Index;
    TRAMPlayer* player = ActiveRamPlayer;
    const bool wasPlaying = player && player->Playing;
    if (!folder->FLTestMode && (!model::options().VideoInUse() || !LiveSourceOn)) {
        f_windowMIX->SelectFolderSource();
        CurrentFolderStream = rememberedStream;
    }
    const QString statusText = "PICTURE ACQUIRED";
    const size_t i = size_t(qBound(0, Index, 3));
    if (folder->FLTestMode) {
        // The first picture after a source setup measures the folder's pictures.
        const int height = Height == 0 ? 1 : Height;
        f_io->Settings.FolderStreamSizes[i] = {Width, height};
        OriginalExtension = ExtensionOf(folder->FileName());
        if (OriginalExtension == ".crw" || OriginalExtension == ".cr2")
            f_properties->cb_justfile->setChecked(true);
        PreviewWidths[i] = qMin(ProxyWidth, Width);
        PreviewHeights[i] = sequence_table::PreviewHeightAt(PreviewWidths[i], QSize(Width, height)).value_or(0);
        CaptureWidth = PreviewWidths[i];
        CaptureHeight = PreviewHeights[i];
        platform::Delay(300);
        FreeFrameBuffers();
        CreateBitmaps();
        platform::Delay(300);
        f_camera->FormResize();
        f_windowMIX->FormResize();
        f_windowMIX->SelectFolderSource();
        f_io->SaveProject();
    } else {
        if (wasPlaying)
            player->Stop();
        platform::Delay(300);
        if (model::options().Values().cb_justfile &&
            CurrentSequence.file.Extension.toLower() != ExtensionOf(folder->FileName())) {
            // The original cannot be stored under the sequence's extension: the picture is refused.
            if (f_openPrj)
                f_openPrj->hide();
            folder->setPbsStatus(pbsDiffFormat);
            CloseBlank();
            FolderFaces(Index, 3);
            return;
        }
        if (Width != f_io->Settings.FolderRefWidth[i] || Height != f_io->Settings.FolderRefHeight[i]) {
            if (DslrSource)
                model::live().Resume();
            folder->setPbsStatus(pbsDiffSize);
            CloseBlank();
            if (f_openPrj)
                f_openPrj->hide();
            FolderFaces(Index, 2);
            return;
        }
    }
    QLabel* const widths[] = {f_properties->l_flWidth1, f_properties->l_flWidth2, f_properties->l_flWidth3,
                              f_properties->l_flWidth4};
    QLabel* const heights[] = {f_properties->l_flHeight1, f_properties->l_flHeight2, f_properties->l_flHeight3,
                               f_properties->l_flHeight4};
    QLabel* const warnings[] = {f_properties->l_filewarn1, f_properties->l_filewarn2, f_properties->l_filewarn3,
                                f_properties->l_filewarn4};
    widths[i]->setText(QString::number(Width));
    heights[i]->setText(QString::number(Height));
    warnings[i]->setText(statusText);
    FolderFaces(Index, 4);
    folder->setPbsStatus(pbsAcquired);
    if (wasPlaying) {
        player->InvalidateCache();
        player->Play();
    }
    AllFoldersAcquired();
}

bool TForm1::AllFoldersAcquired()
{
    const int m = qBound(1, FolderStreamCount, 4);
    for (int i = 0; i < m; ++i)
        if (!WatchFolders[size_t(i)] || WatchFolders[size_t(i)]->pbsStatus() != pbsAcquired)
            return false;
    bool started = false;
    if (SequenceFrameCount > 0 && AppMode != 2 && f_windowMIX->cb_ahm->isChecked())
        f_windowMIX->se->setValue(128);
    bool ready = true;
    if (model::options().LiveReference())
        ready = SourceDeviceState[size_t(qBound(0, CurrentVideoStream, 3))] == 2;
    if (DscPreviewGrab)
        for (int i = 0; i < m; ++i)
            f_camRemote->AddTestShot(i);
    if (Checked(f_camera->cb_autoPGrab) && !WatchFolders[0]->FLTestMode) {
        if (ready) {
            for (int i = 0; i < m; ++i)
                WatchFolders[size_t(i)]->setPbsStatus(pbsGrabbing);
            started = true;
            f_windowMIX->b_grabClick();
            platform::Delay(500);
            // Move takes away only the originals that this grab stored.
            if (Checked(f_properties->rb_folderMove) && GrabberReady && LastGrabStored)
                for (const QStringList& copied : CopiedOriginals)
                    for (const QString& file : copied)
                        QFile::remove(file);
        } else if (MenuItem(mainmenu::id::SplitView1) && MenuItem(mainmenu::id::SplitView1)->isChecked()) {
            ComposeFolderSplitView();
        }
    }
    if (f_openPrj)
        f_openPrj->hide();
    return started;
}

