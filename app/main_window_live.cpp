// The main window's switches of the live source, its device reset and the windows it shows.
#include "app/forms.h"
#include "app/grabber_info_window.h"
#include "app/main_window.h"
#include "capture/cam_remote_window.h"
#include "capture/capture_window.h"
#include "capture/live_source.h"
#include "capture/time_lapse_window.h"
#include "capture/watch_folder.h"
#include "core/program_state.h"
#include "platform/delay.h"
#include "playback/mix_window.h"
#include "project/progress_window.h"
#include "project/project_window.h"
#include "project/settings_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QTimer>

namespace {

bool VideoChosen()
{
    return f_properties && (f_properties->rb_video->isChecked() || f_properties->cb_vRef->isChecked());
}

// Shows or hides a window and checks its menu item to match.
void ToggleWindow(TForm1* form, const char* item, QWidget* window)
{
    TMenuItem* menu = form->MenuItem(item);
    if (!menu || !window)
        return;
    menu->setChecked(!menu->isChecked());
    window->setVisible(menu->isChecked());
}

}  // namespace

void TForm1::PauseLiveSource()
{
    if (!VideoChosen() || MultiGrabOpen)
        return;
    if (DslrSource && ProjectOpen && !Closing && f_camRemote)
        f_camRemote->PauseEVF();
    if (LiveStreamRunning && !DslrSource && f_camera)
        f_camera->PauseGraph();
}

void TForm1::ResumeLiveSource()
{
    if (!VideoChosen())
        return;
    if (DslrSource && ProjectOpen && !Closing && f_camRemote)
        f_camRemote->ResumeEVF();
    if (!LiveStreamRunning)
        return;
    if (!DslrSource && f_camera && !f_camera->GraphRunning())
        f_camera->RunGraph();
    Timer1->start();
}

void TForm1::ResetCaptureDevice1Click()
{
    if (!CaptureDeviceTimedOut)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CaptureDeviceTimedOut = false;
    if (ProjectOpen) {
        const bool liveSourceOn = LiveSourceOn;
        const qint32 stream = CurrentVideoStream;
        LastVideoStream = CurrentVideoStream;
        for (qint32 i = 0; i < qBound(0, VideoStreamCount, 4); ++i) {
            CurrentVideoStream = i;
            CaptureDevice = VideoStreamDevices[size_t(i)];
            CurrentDeviceName = VideoDeviceNames[size_t(i)];
            if (CurrentDeviceName == "0" || CurrentDeviceName == "No Device")
                CurrentDeviceName.clear();
            if (f_camera) {
                f_camera->StopVideoGraph();
                f_camera->OpenCaptureDevice();
            }
            platform::Delay(500);
        }
        LiveSourceOn = liveSourceOn;
        CurrentVideoStream = stream;
        if (f_windowMIX) {
            if (LiveSourceOn)
                f_windowMIX->SelectLiveSource();
            else
                f_windowMIX->SelectFolderSource();
        }
    } else if (f_properties) {
        f_properties->ApplyCaptureSource();
    }
    if (VideoChosen() && f_windowMIX)
        f_windowMIX->cb_live->setChecked(true);
    if (f_windowMIX)
        f_windowMIX->UpdateToggleButtons();
    if (LiveStreamRunning) {
        if (TimeLapseState != 0)
            Timer1->start();
        if (f_timeLapse)
            f_timeLapse->SetStatusLamp(1);
    }
    QApplication::restoreOverrideCursor();
    if (f_timeLapse)
        f_timeLapse->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    GrabberReady = true;
}

void TForm1::ResetCaptureDevice1ManualClick()
{
    if (!ProjectOpen || DSLRShotPending)
        return;
    if (f_openPrj)
        f_openPrj->hide();
    CaptureDeviceTimedOut = true;
    VideoFrameCount = 0;
    if (DslrSource || (f_properties && f_properties->rb_folder->isChecked())) {
        if (f_camRemote)
            f_camRemote->b_resetClick();
        ResetFolderMonitors1Click();
    }
    ResetCaptureDevice1Click();
    if (f_windowMIX)
        f_windowMIX->ShowDeviceLost(false);
}

void TForm1::CameraPreview1Click()
{
    ToggleWindow(this, "CameraPreview1", f_camera);
    if (f_camera && f_camera->isVisible())
        f_camera->FormResize();
}

void TForm1::CameraMix1Click()
{
    ToggleWindow(this, "CameraMix1", f_windowMIX);
}

void TForm1::Project2Click()
{
    ToggleWindow(this, "Project2", f_project);
}

void TForm1::Info1Click()
{
    ToggleWindow(this, "Info1", f_info);
}

void TForm1::StoredOnly1Click()
{
    if (f_windowMIX)
        f_windowMIX->b_0Click();
}

void TForm1::MoreStored1Click()
{
    if (f_windowMIX)
        f_windowMIX->b_25Click();
}

void TForm1::Halfmix1Click()
{
    if (f_windowMIX)
        f_windowMIX->b_50Click();
}

void TForm1::MoreCamera1Click()
{
    if (f_windowMIX)
        f_windowMIX->b_75Click();
}

void TForm1::CameraOnly1Click()
{
    if (f_windowMIX)
        f_windowMIX->b_100Click();
}

void TForm1::CreateWatchFolders()
{
    for (size_t n = 0; n < watchFolders_.size(); ++n) {
        auto folder = std::make_unique<TWatchFolder>();
        folder->setPbsStatus(pbsEmpty);
        const qint32 index = qint32(n);
        folder->OnAcquired = [this, index](qint32 Width, qint32 Height, const QString&) {
            FileArrived(index, Width, Height);
        };
        folder->OnStatus = [this, index](qint32 Step) { FolderStatusChanged(index, Step); };
        folder->PauseLive = [this] { PauseLiveSource(); };
        folder->ResumeLive = [this] { ResumeLiveSource(); };
        folder->OnUnreadable = [this](const QString& file) { WriteLog("Picture file cannot be read: " + file); };
        WatchFolders[n] = folder.get();
        watchFolders_[n] = std::move(folder);
    }
    for (auto& folder : watchFolders_)
        folder->Start();
}

void TForm1::FolderStatusChanged(qint32 Index, qint32 Step)
{
    const TWatchFolder* folder = WatchFolders[size_t(Index)];
    if (!folder || folder->pbsStatus() == pbsAcquired || !f_windowMIX)
        return;
    // Faces by step, so that the folder's button blinks while a file is awaited.
    const qint32 up = 6 + 7 * Index + (Step == 1 ? 0 : 1);
    QAbstractButton* const buttons[] = {f_windowMIX->b_folder, f_windowMIX->b_folder2, f_windowMIX->b_folder3,
                                        f_windowMIX->b_folder4};
    f_windowMIX->SetButtonFaces(buttons[qBound(0, Index, 3)], up, up + 28);
}

void TForm1::SetIgnoreThumbnails(bool Value)
{
    for (TWatchFolder* folder : WatchFolders)
        if (folder)
            folder->SetIgnoreThumbnails(Value);
}

void TForm1::StopWatchFolders()
{
    bool any = false;
    for (TWatchFolder* folder : WatchFolders)
        if (folder) {
            folder->setPbsStatus(pbsExit);
            folder->SetEnter(true);
            any = true;
        }
    if (!any)
        return;
    platform::Delay(1000);
    for (auto& folder : watchFolders_)
        if (folder)
            folder->Terminate();
}

TForm1::~TForm1()
{
    // Every thread ends before the lock and the pictures they share go.
    for (auto& folder : watchFolders_)
        if (folder)
            folder->Terminate();
    for (TWatchFolder*& folder : WatchFolders)
        folder = nullptr;
}
