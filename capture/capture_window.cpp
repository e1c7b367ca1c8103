/*
 * Runs the capture preview window: it opens a video device, shows its live frames, and shows
 * stills from a watched folder or a scanner instead when those are the source. OpenCaptureDevice
 * lists and chooses the device, BuildGraph opens its stream, and the stream's callbacks are queued
 * back to the window, where SampleGrabberBuffer shows a frame and passes it to the main window.
 * Scans go through TwainImageAcquired into folder 0's picture, and ShowStillSource draws the
 * current folder's picture. Most state lives in the shared model objects, so the order in which
 * the steps write them matters. FormResize lays out whichever picture is in use and is called
 * again after such changes.
 */
#include "capture/capture_window.h"

#include "capture/cam_remote_window.h"
#include "capture/capture_host.h"
#include "capture/monitor.h"
#include "capture/time_lapse_window.h"
#include "capture/still_source.h"
#include "capture/v4l2_crossbar.h"
#include "capture/watch_folder.h"
#include "core/frame_buffers.h"
#include "core/image_file_io.h"
#include "core/list_view.h"
#include "core/main_menu_ids.h"
#include "core/main_menu_state.h"
#include "core/my_dialogs.h"
#include "model/busy.h"
#include "model/capture_setup.h"
#include "model/capture_streams.h"
#include "model/display.h"
#include "model/folders.h"
#include "model/frame_list.h"
#include "model/live.h"
#include "model/open_project.h"
#include "model/options.h"
#include "model/program_state.h"
#include "model/session.h"
#include "model/startup.h"
#include "model/time_lapse.h"
#include "platform/delay.h"
#include "platform/program_folder.h"
#include "platform/v4l2.h"
#include "project/side_files.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

// With this attribute Qt does not clear the background before painting, so paintEvent has to cover
// the whole widget itself.
TPictureBox::TPictureBox(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPictureBox::Show(const QImage& picture)
{
    Picture = picture;  // shared: a live stream does not write a picture that is still shown
    update();
}

// The black fill comes first because it paints the bars beside the picture and wipes the last one.
// A 720 x 480 picture in a 400 x 400 box is fitted to 400 x 266 and drawn from y = 67.
void TPictureBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (Picture.isNull())
        return;
    const QSize fitted = Picture.size().scaled(size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    painter.drawImage(target, Picture);
}

// Builds the controls by hand, named by their object names. In the layout only p_cam has a stretch
// factor, so it takes the height the two panels leave, and hiding a panel gives its height to the
// picture.
Tf_camera::Tf_camera(QWidget* parent) : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName("f_camera");
    setWindowTitle("Camera/VCR/Folder Monitor Preview");
    // Without this the preview would count among the windows whose closing ends the application.
    setAttribute(Qt::WA_QuitOnClose, false);

    p_cam = new QWidget(this);
    p_cam->setObjectName("p_cam");
    p_DSView = new QWidget(p_cam);
    p_DSView->setObjectName("p_DSView");
    DSVideoWindow1 = new TPictureBox(p_DSView);
    DSVideoWindow1->setObjectName("DSVideoWindow1");
    i_stillPrev = new TPictureBox(p_cam);
    i_stillPrev->setObjectName("i_stillPrev");
    // The same 720 x 480 that OpenCaptureDevice sets as the capture size for a DSLR source.
    EVFBitmap = framebuffers::ZeroedPicture({720, 480}, QImage::Format_RGB32);
    p_noCamcorder = new QLabel("No Camcorder", p_cam);
    p_noCamcorder->setObjectName("p_noCamcorder");
    p_noCamcorder->setAutoFillBackground(true);
    p_noCamcorder->hide();

    p_transport = new QWidget(this);
    p_transport->setObjectName("p_transport");
    p_grabcenter = new QWidget(p_transport);
    p_grabcenter->setObjectName("p_grabcenter");
    BuildTransportPanel();
    p_transport->hide();
    p_TWAIN = new QWidget(this);
    p_TWAIN->setObjectName("p_TWAIN");
    p_twainCtrl = new QWidget(p_TWAIN);
    p_twainCtrl->setObjectName("p_twainCtrl");
    auto* twain = new QHBoxLayout(p_twainCtrl);
    b_getprev = new QPushButton("Get Preview", p_twainCtrl);
    b_getprev->setObjectName("b_getprev");
    twain->addWidget(b_getprev);
    connect(b_getprev, &QPushButton::clicked, this, &Tf_camera::b_getprevClick);
    cb_autoPGrab = new QCheckBox("Auto Grab Preview", p_twainCtrl);
    cb_autoPGrab->setObjectName("cb_autoPGrab");
    twain->addWidget(cb_autoPGrab);
    cb_autoPGrab->hide();
    // The folder threads read it without touching the control.
    connect(cb_autoPGrab, &QCheckBox::toggled, this, [](bool on) {
        for (TWatchFolder* folder : model::captureSetup().WatchFolders())
            if (folder)
                folder->SetAutoGrabPreview(on);
    });
    // Shown with the folder source: a click on it is one on the mix window's auto-grab button.
    connect(cb_autoPGrab, &QCheckBox::clicked, this, [](bool on) { capture::monitor().ClickAutoGrab(on); });
    // Pointers to the members, so that one loop can make the five buttons. They share a parent,
    // which makes them exclusive: checking one clears the others.
    QRadioButton** holds[] = {&rb_hold1, &rb_hold2, &rb_hold3, &rb_hold4, &rb_hold5};
    for (int i = 0; i < 5; ++i) {
        *holds[i] = new QRadioButton(QString::number(i + 1), p_twainCtrl);
        (*holds[i])->setObjectName(QStringLiteral("rb_hold%1").arg(i + 1));
        (*holds[i])->hide();
    }
    rb_hold1->setChecked(true);
    // The panel has no layout of its own (its controls are centred by hand): it keeps their height.
    p_twainCtrl->adjustSize();
    p_TWAIN->setMinimumHeight(p_twainCtrl->height());
    p_TWAIN->hide();
    cb_lapse = new QCheckBox("time apse", this);
    cb_lapse->setObjectName("cb_lapse");
    cb_lapse->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(p_cam, 1);
    layout->addWidget(p_TWAIN);
    layout->addWidget(p_transport);

    t_tc = new QTimer(this);
    t_tc->setObjectName("t_tc");
    t_tc->setInterval(40);
    connect(t_tc, &QTimer::timeout, this, &Tf_camera::t_tcTimer);
    DevCapTimeOutTimer = new QTimer(this);
    DevCapTimeOutTimer->setObjectName("DevCapTimeOutTimer");
    // The watchdog runs from construction, whether or not a device is open. A device is held to
    // have timed out when no frame is counted between two ticks, 5 seconds apart.
    DevCapTimeOutTimer->setInterval(5000);
    connect(DevCapTimeOutTimer, &QTimer::timeout, this, &Tf_camera::DevCapTimeOutTimerTimer);
    DevCapTimeOutTimer->start();

    // FormCreate
    model::captureSetup().ClearCrossbarSelections();
    CrossbarInput.fill(-1);
    CrossbarOutput.fill(-1);
    if (captureHost().VCRCamChecked())
        setMinimumWidth(280);
}

// The stream's callbacks hold this window's pointer, so the stream is stopped before the members
// go.
Tf_camera::~Tf_camera()
{
    disconnect(focusFollower_);
    if (Stream)
        Stream->Stop();
}

void Tf_camera::closeEvent(QCloseEvent* event)
{
    // Closing goes through the menu command; the window itself never closes.
    event->ignore();
    mainmenu::menu().Run(mainmenu::id::CameraPreview1);
}

void Tf_camera::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

// Finds the capture device anew and opens it, then publishes the size, the frame format and the
// source state. The live flag is taken away at the start and given back near the end; the steps
// between have no return, so a new early exit there would have to restore it too.
void Tf_camera::OpenCaptureDevice()
{
    if (model::busy().LongOperationRunning() || !captureHost().SettingsPresent())
        return;
    if (!model::options().VideoInUse() || !captureHost().PreviewChecked())
        return;
    // The per-stream tables have four places, so an index outside 0 to 3 is pulled to the nearest
    // end.
    const size_t stream = size_t(qBound(0, model::streams().CurrentVideoStream(), 3));

    // 1.
    const bool live = capture::monitor().LiveTaken();
    capture::monitor().SetLiveTaken(false);
    kvo_remote::UpdateEVFSourceFlag();
    DvDevice = false;
    UseStreamConfig = false;
    setMinimumWidth(280);
    if (width() == 330)
        resize(280, height());
    captureHost().ShowSplashStatus("Looking for DV camcorder ...");
    model::live().SetLiveStreamRunning(false);

    // 2.
    const model::Display& display = model::display();
    // A provisional size until the device is known, at 720 wide: 405 is 720 x 9 / 16, 540 is 720 x
    // 3 / 4, and 288 is half of 576. Step 9 replaces it with what was found.
    model::display().SetCaptureSize(720, display.SqueezeMode169()          ? 405
                                         : display.SqueezeMode43()         ? 540
                                         : display.SqueezeModeAnamorphic() ? 288
                                                                           : 576);
    model::display().SetAspectHeights(405, 540);
    QSize found;

    // 3.
    Devices = capture::ListDevices();
    captureHost().m_captureDevs() = videodevices::ListedNames(Devices);
    // One more than the devices found, for the pseudo device listed after them. A capture index
    // equal to Devices.size() therefore names no real device, and a count above 0 does not prove
    // that one is there.
    VideoDeviceCount = qint32(Devices.size()) + 1;
    if (Devices.empty()) {
        p_noCamcorder->show();
        model::captureSetup().SetCaptureDevice(-1);
        model::live().SetSourceDeviceStates(1);
    } else {
        // 4.
        model::CaptureSetup& setup = model::captureSetup();
        // Read before BuildGraph, which empties the name when it has used it. The flag tells
        // BuildGraph to bring back the stored input and format instead of those kept since the
        // last open.
        const bool byName = !setup.CurrentDeviceName().isEmpty();
        const videodevices::Choice choice =
            videodevices::ChooseDevice(captureHost().m_captureDevs(), setup.CurrentDeviceName(), setup.CaptureDevice());
        setup.SetCaptureDevice(choice.device);
        if (choice.state == 2) {
            if (!model::live().DslrSource())
                model::live().SetSourceDeviceState(stream, 2);
            capture::monitor().ShowDeviceLost(false);
            model::streams().SetVideoDeviceName(
                stream, captureHost().m_captureDevs().value(model::captureSetup().CaptureDevice()));
        } else if (choice.state == 3) {
            model::live().SetSourceDeviceState(stream, 3);
        }
        // 5. - 7. The pseudo device has no stream of its own.
        if (model::captureSetup().CaptureDevice() < qint32(Devices.size()) && !model::live().DslrSource()) {
            if (BuildGraph(model::captureSetup().CaptureDevice(), byName))
                found = Stream->FrameSize();
            else {
                // A failed open still gets a size, so the steps below work with 720 x 576 instead
                // of nothing.
                model::live().SetSourceDeviceState(stream, 1);
                found = QSize(720, 576);
            }
        }
    }

    // 8.
    if (model::captureSetup().CurrentDeviceName().contains("decklink", Qt::CaseInsensitive) && found.width() <= 0)
        found = QSize(1920, 1080);
    // A DSLR source has no stream here: its size is fixed and its state starts at 1, unless it is
    // 3, which is kept. The state becomes 2 further down if live view is already active.
    if (model::live().DslrSource()) {
        found = QSize(720, 480);
        model::live().SetLiveStreamRunning(false);
        if (model::live().SourceDeviceState(stream) != 3)
            model::live().SetSourceDeviceState(stream, 1);
        model::streams().SetVideoDeviceName(stream, videodevices::EvfLiveView);
    }

    // 9.
    model::display().SetCaptureSize(qMax(0, found.width()), qMax(0, found.height()));
    SetFrameFormat(model::display().CaptureHeight());
    capture::monitor().SetLiveTaken(live);
    p_noCamcorder->hide();
    // A margin is a twentieth of the side: 96 and 54 for 1920 x 1080.
    model::display().SetSafeMargins(model::display().CaptureWidth() / 20, model::display().CaptureHeight() / 20);
    model::streams().SetVideoStreamSize(int(stream), model::display().CaptureWidth(), model::display().CaptureHeight());
    // Live only with a stream that opened: a failed open is no live stream.
    model::live().SetLiveStreamRunning(LiveStreamOpen());
    if (model::live().DslrSource() && model::live().EVFLiveActive())
        model::live().SetSourceDeviceState(stream, 2);
    capture::monitor().ShowSourceStates();
    FormResize();
}

// Fills the request with the format the device is to open with and routes its input. By name, the
// stored choices are brought back; otherwise the ones kept in the device's slot since an earlier
// open are used. A request left untouched leaves the format to OpenDevice.
void Tf_camera::ApplyStoredSetup(qint32 index, bool byName, capture::OpenRequest& request)
{
    const videodevices::Device& device = Devices[size_t(index)];
    const size_t slot = size_t(index);
    if (slot >= DeviceFormats.size())
        return;
    // Crossbar: the input remembered for this device.
    if (byName) {
        CrossbarInput[slot] = model::captureSetup().CrossbarSelection(slot);
        CrossbarOutput[slot] = model::captureSetup().CrossbarSelection2(slot);
    }
    // A negative selection means none was remembered, and the device stays on the input it has.
    if (DeviceCrossbars[slot] && model::captureSetup().CrossbarSelection(slot) >= 0)
        DeviceCrossbars[slot]->SetInputIndex(CrossbarInput[slot]);
    bool apply = true;
    if (byName) {
        // The format the device has now goes into the slot first, and the stored file's format
        // replaces it if that can be read from the file. If the file does not load, apply turns
        // false and the request stays empty, though the slot keeps the current format for a later
        // open.
        if (const auto current = v4l2::CurrentFormat(device.address)) {
            DeviceFormats[slot] = videodevices::StoredFormat{current->fourcc, current->width, current->height};
            const auto stored = side_files::LoadCaptureFormat(model::streams().CurrentVideoStream(), model::startup().ProgramFolder(),
                                                              model::project().ProjectFolder());
            apply = stored.ok;
            // A file that was found but does not load also drops the remembered inputs. The input
            // set above stays as it is for this open.
            if (stored.found && !stored.ok) {
                model::captureSetup().SetCrossbarSelection(slot, -1);
                model::captureSetup().SetCrossbarSelection2(slot, -1);
            }
            if (stored.ok) {
                if (const auto format = videodevices::FormatOf(stored.file))
                    DeviceFormats[slot] = format;
                TvFormat = stored.file.tvFormat;
                // A negative standard means none was stored, and the device's own is left alone.
                if (TvFormat >= 0)
                    v4l2::SelectStandard(device.address, quint32(TvFormat));
            }
        }
        // The name serves a single open. With it empty, the next OpenCaptureDevice passes byName
        // as false, and the slot's format is used without reading the file again.
        model::captureSetup().SetCurrentDeviceName({});
    }
    if (apply && DeviceFormats[slot]) {
        request.size = QSize(DeviceFormats[slot]->width, DeviceFormats[slot]->height);
        request.fourcc = DeviceFormats[slot]->fourcc;
    }
}

// Opens Devices[index] and starts its stream; false leaves Stream null and the reason in the log.
// The index must be a place in Devices, as it is not checked here. The DV and input flags are
// cleared first, so a device without these features does not inherit them from the last one.
bool Tf_camera::BuildGraph(qint32 index, bool byName)
{
    const videodevices::Device& device = Devices[size_t(index)];
    model::captureSetup().SetDvVcrMode(false);
    model::captureSetup().SetVideoInputPagesAvailable(false);
    captureHost().SetVideoInputEnabled(false);
    captureHost().ShowSplashStatus("Preparing capture device (" + device.name + ") ...");
    // The old stream goes before the new one is opened, because it may hold the very same device.
    if (Stream) {
        Stream->Stop();
        Stream.reset();
    }
    capture::OpenRequest request;
    const bool v4l2Node = device.format == "video4linux2";
    if (v4l2Node && size_t(index) < DeviceCrossbars.size()) {
        // Device interfaces and pages: the node's inputs are its crossbar.
        UseStreamConfig = true;
        DeviceCrossbars[size_t(index)] = std::make_unique<crossbar::TCrossbar>(crossbar::V4l2Inputs(device.address));
        crossbar::TCrossbar& inputs = *DeviceCrossbars[size_t(index)];
        inputs.GetInputCount(CrossbarRouteCount);
        model::captureSetup().SetVideoInputPagesAvailable(CrossbarRouteCount > 0);
        captureHost().SetVideoInputEnabled(model::captureSetup().VideoInputPagesAvailable());
        QStringList names;
        // The first input of type 1 is preselected, or input 0 if there is none: types 2, 1, 1
        // give input 1, and types 2, 2 give input 0.
        qint32 tuner = -1;
        for (qint32 i = 0; i < CrossbarRouteCount; ++i) {
            QString name;
            qint32 type = 0;
            inputs.GetInputName(i, name);
            inputs.GetInputType(i, type);
            names << name;
            if (type == 1 && tuner < 0)
                tuner = i;
        }
        captureHost().SetVideoInputs(names, qMax(0, tuner));
        ApplyStoredSetup(index, byName, request);
    } else if (byName) {
        model::captureSetup().SetCurrentDeviceName({});
    }
    if (device.format == "iec61883")
        request.lowres = videodevices::DvLowres(captureHost().DvResolution());

    QString error;
    Stream = capture::OpenDevice(device, request, error);
    if (!Stream) {
        captureHost().WriteLog("Capture device " + device.name + " did not open: " + error);
        return false;
    }
    // Queued calls run later from this window's event loop, whatever thread the stream calls from,
    // so the handlers may touch widgets. One can thus arrive after its stream was stopped or
    // replaced, which is why both handlers check Stream again.
    Stream->Start(
        [this] { QMetaObject::invokeMethod(this, &Tf_camera::SampleGrabberBuffer, Qt::QueuedConnection); },
        [this] { QMetaObject::invokeMethod(this, &Tf_camera::FilterGraphGraphDeviceLost, Qt::QueuedConnection); });
    // A DV camcorder on the IEEE 1394 bus: its tape is driven from the transport panel.
    DvDevice = device.format == "iec61883";
    // DvVcrMode was cleared at the top, so if it is still clear after StartTransport, the
    // transport did not start. That is logged but does not fail the open: the picture works
    // without tape control.
    if (DvDevice && DvTransportEnabled && captureHost().VCRCamChecked()) {
        QString why;
        StartTransport(dvtransport::OpenTransport(device.address, &why));
        if (!model::captureSetup().DvVcrMode() && captureHost().Present())
            captureHost().WriteLog("DV transport: " + why);
    }
    return true;
}

// For a DSLR source live view decides and Stream is not looked at. Otherwise the stream itself
// must exist, since the device count includes the pseudo device.
bool Tf_camera::LiveStreamOpen() const
{
    return model::live().DslrSource() ? model::live().EVFLiveActive() : VideoDeviceCount > 0 && Stream != nullptr;
}

// Does nothing during a long operation or when video is not the source, so a caller cannot count
// on Stream being null afterwards. Of the device lists only the names are emptied; Devices and
// VideoDeviceCount keep their values.
void Tf_camera::StopVideoGraph()
{
    if (model::busy().LongOperationRunning() || !model::options().VideoSource())
        return;
    if (Stream) {
        Stream->Stop();
        Stream.reset();
    }
    model::live().SetLiveStreamRunning(false);
    if (captureHost().Present())
        captureHost().m_captureDevs().clear();
}

// False both for a paused stream and for none. PauseGraph keeps the stream open, so RunGraph can
// go on without another BuildGraph.
bool Tf_camera::GraphRunning() const
{
    return Stream && !Stream->Paused();
}

void Tf_camera::PauseGraph()
{
    if (Stream)
        Stream->Pause(true);
}

void Tf_camera::RunGraph()
{
    if (Stream)
        Stream->Pause(false);
}

// Derives the frame rate base and the aspect heights from the capture width and the given height.
// The width is taken from the result in any case, but the height only when the given one is 0;
// otherwise the capture height already set stays. The captions come last, as they show the new
// rate.
void Tf_camera::SetFrameFormat(int Height)
{
    const double setting = model::options().Known() ? model::options().Values().rse_FPSBase : 24;
    const videodevices::FrameFormat format = videodevices::FrameFormatFor(model::display().CaptureWidth(), Height, setting, model::options().CaptureFps());
    model::display().SetCaptureSize(format.width, Height == 0 ? format.height : model::display().CaptureHeight());
    model::display().SetAspectHeights(format.height16x9, format.height4x3);
    model::options().SetFpsBase(format.fpsBase);
    captureHost().SetInfoDurationCaption("Duration (" + QString::number(model::options().FpsBase()) + " fps):");
    captureHost().UpdateCaption();
}

// Does more than answer: it counts the frame and clears the timeout, which is what the watchdog
// goes by. Call it once for each frame taken, including those then skipped, or a working device
// that is merely not shown would look dead.
bool Tf_camera::SkipLiveFrame()
{
    model::live().SetCaptureDeviceTimedOut(false);
    model::live().SetVideoFrameCount(model::live().VideoFrameCount() + 1);
    const qint32 folder = qBound(0, model::streams().CurrentFolderStream(), 3);
    return model::session().Closing() || captureHost().ExportShown() ||
        (!model::live().DslrSource() && mainmenu::menu().Checked(mainmenu::id::SplitView1)) ||
        capture::monitor().LiveLeftOut() ||
        (model::captureSetup().WatchFolders(size_t(folder)) &&
         model::captureSetup().WatchFolders(size_t(folder))->pbsStatus() == pbsTransferring);
}

// Several calls can be queued while the window is busy; each takes the newest frame, and one that
// finds none just returns. FrameDone comes last, for a skipped frame too, as the pointer is not
// used after it.
void Tf_camera::SampleGrabberBuffer()
{
    if (!Stream)
        return;
    const QImage* frame = Stream->NewestFrame();
    if (!frame)
        return;
    if (!SkipLiveFrame()) {
        DSVideoWindow1->Show(*frame);
        captureHost().grabberBuffer(*frame);
    }
    Stream->FrameDone();
}

// Updates the preview alone: unlike SampleGrabberBuffer it does not pass the frame to
// grabberBuffer, though the frame is counted and may be skipped in the same way.
void Tf_camera::TakeWaitingFrame()
{
    if (!Stream)
        return;
    const QImage* frame = Stream->NewestFrame();
    if (!frame)
        return;
    if (!SkipLiveFrame())
        DSVideoWindow1->Show(*frame);
    Stream->FrameDone();
}

// If the count is 120 at two ticks running, the timeout is set and the count goes to 0. The last
// count is stored after that reset; stored before, the next tick would compare 0 with 120 and take
// it for progress. With no frames, 0 meets 0 and the timeout is set again; the next frame clears
// it.
void Tf_camera::DevCapTimeOutTimerTimer()
{
    if (model::live().VideoFrameCount() == WatchdogLastCount) {
        model::live().SetCaptureDeviceTimedOut(true);
        model::live().SetVideoFrameCount(0);
    }
    WatchdogLastCount = model::live().VideoFrameCount();
}

void Tf_camera::FilterGraphGraphDeviceLost()
{
    // A hand-over queued by a stream that was stopped since is no loss.
    if (!model::live().LiveStreamRunning() || !Stream || !Stream->Lost())
        return;
    t_tc->stop();
    captureHost().Timer1()->start();
    StopVideoGraph();
    StopTransport();
    TapePresent = false;
    if (model::timeLapse().TimeLapseState() != 0 && windows_.timeLapse)
        windows_.timeLapse->b_tlStopClick();
    VideoDeviceCount = qMax(0, VideoDeviceCount - 1);
    model::live().SetSourceDeviceState(qBound(0, model::streams().CurrentVideoStream(), 3), 1);
    captureHost().ResetCaptureDevice1Click();
    // The buffers are made again between waits; the loss is shown after the last.
    const model::Busy::Step step;
    // Counted from the loss, the buffers are freed after about 500 ms, made again after 1000 and
    // the loss shown after 1500. Each step starts the next wait, so they cannot change order, and
    // the copies of the busy step in the lambdas carry it to the last one.
    platform::After(500, this, [this, step] {
        captureHost().FreeFrameBuffers();
        platform::After(500, this, [this, step] {
            captureHost().CreateBitmaps();
            platform::After(500, this, [this, step] { ShowDeviceLost(); });
        });
    });
}

// FormResize runs first because it places the label, and hides it when the source is not video;
// showing the label before would be undone.
void Tf_camera::ShowDeviceLost()
{
    FormResize();
    p_noCamcorder->show();
    p_noCamcorder->raise();
    capture::monitor().ShowDeviceLost(true);
    // The fill detaches the shared picture, so the stream's own image is not blackened. It
    // bypasses Show, hence the explicit update.
    DSVideoWindow1->Picture.fill(Qt::black);
    DSVideoWindow1->update();
    if (model::options().FolderSource())
        for (TWatchFolder* folder : model::captureSetup().WatchFolders())
            if (folder)
                folder->setPbsStatus(pbsEmpty);
}

// Draws the current folder's picture, which also holds scans, at its preview size and passes the
// same image on as the live still. Does nothing without an open project.
void Tf_camera::ShowStillSource()
{
    if (!model::project().ProjectOpen())
        return;
    const bool still = model::options().FolderSource() || model::options().TwainSource();
    if (still) {
        const size_t i = size_t(qBound(0, model::streams().CurrentFolderStream(), 3));
        TWatchFolder* folder = model::captureSetup().WatchFolders(i);
        if (!folder)
            return;
        const QSize preview(qMax(1, model::display().PreviewWidths(i)), qMax(1, model::display().PreviewHeights(i)));
        // A null or 1 x 1 picture counts as empty and is replaced in the folder itself, so later
        // readers of Image32 get the placeholder too.
        if (folder->Image32.isNull() || folder->Image32.size() == QSize(1, 1))
            folder->Image32 = currentsource::NoImagePicture(
                platform::ResourceFile(model::startup().ProgramFolder(), "noimage.jpg"), preview);
        const QImage shown = folder->Image32.scaled(preview, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                 .convertToFormat(QImage::Format_BGR888);
        i_stillPrev->Show(shown);
        // For a video source a black picture of the capture size is made once, just so there is
        // one; a picture already there is kept, whatever its size.
        model::live().SetImage1(shown);
    } else if (i_stillPrev->Picture.isNull()) {
        i_stillPrev->Picture = QImage(qMax(1, model::display().CaptureWidth()), qMax(1, model::display().CaptureHeight()), QImage::Format_BGR888);
        i_stillPrev->Picture.fill(Qt::black);
        model::live().SetImage1(i_stillPrev->Picture.copy());
    }
    i_stillPrev->update();
    captureHost().RefreshScopes();
    captureHost().t_Grabber2Timer();
    // The magnifier shows the new still when the mix shows the source alone.
    const TWatchFolder* current =
        model::captureSetup().WatchFolders(qBound(0, model::streams().CurrentFolderStream(), 3));
    // While the folder is grabbing into a sequence that has frames, the magnifier is left as it
    // is.
    const bool grabbing = current && current->pbsStatus() == pbsGrabbing && model::frames().SequenceFrameCount() != 0;
    if (!grabbing)
        capture::monitor().MagnifyNewStill();
}

// Gathers the state into plain inputs, and currentsource::Of makes the choice from these alone.
// The scanner goes before the folder and the folder before video; while the options are not known,
// the kind keeps its default.
void Tf_camera::GetCurrentSource(bool UseFolderSize, TCurrSeq& Seq)
{
    using currentsource::Kind;
    currentsource::Inputs in;
    if (model::options().Known())
        in.kind = model::options().TwainSource()    ? Kind::Twain
                  : model::options().FolderSource() ? Kind::Folder
                                                    : Kind::Video;
    in.liveReference = model::options().LiveReference();
    in.liveSourceOn = model::live().LiveSourceOn();
    in.useFolderSize = UseFolderSize;
    in.videoStream = model::streams().CurrentVideoStream();
    in.folderStream = model::streams().CurrentFolderStream();
    in.captureWidth = model::display().CaptureWidth();
    in.captureHeight = model::display().CaptureHeight();
    const CaptureHost::Scan scan = captureHost().LastScan();
    in.twainWidth = scan.width;
    in.twainHeight = scan.height;
    const auto folderSizes = captureHost().FolderStreamSizes();
    // Widths take places 0 to 3 and heights 4 to 7, so stream 2 has its width at 2 and its height
    // at 6.
    for (size_t n = 0; n < 4; ++n) {
        in.folderStreamSizes[n] = folderSizes[n].width;
        in.folderStreamSizes[n + 4] = folderSizes[n].height;
    }
    in.videoStreamWidths = model::streams().VideoStreamWidths();
    in.videoStreamHeights = model::streams().VideoStreamHeights();
    in.previewWidths = model::display().PreviewWidths();
    in.previewHeights = model::display().PreviewHeights();
    in.videoFolders = model::folders().VideoFolders();
    in.stillFolders = model::folders().StillFolders();
    in.sequenceExt = model::project().CurrentSequence().file.Extension;
    Seq = currentsource::Of(in);
}

// Lays out the pictures for the source in use; the one not in use is shrunk to nothing rather than
// hidden. It does nothing while the window is hidden, so a change made then shows only after a
// later call.
void Tf_camera::FormResize()
{
    if ((!model::project().ProjectOpen() && !Stream) || model::busy().LongOperationRunning() || model::session().Closing() ||
        !isVisible())
        return;
    // A capture size of 0 would divide by zero in the fit below, so 720 and 576 stand in for it.
    const qint32 w = model::display().CaptureWidth() ? model::display().CaptureWidth() : 720;
    const qint32 h = model::display().CaptureHeight() ? model::display().CaptureHeight() : 576;
    // Fits by width first, then by height if that is too tall, leaving 4 pixels free. For 720 x
    // 576 in a 404 x 304 panel, width 400 gives height 320, over the 300 there is, so it becomes
    // 375 x 300 at (14, 2).
    const auto fit = [w, h](QWidget* picture, const QWidget* panel) {
        qint32 width = panel->width() - 4;
        qint32 height = width * h / w;
        if (height > panel->height() - 4) {
            height = panel->height() - 4;
            width = height * w / h;
        }
        picture->setGeometry((panel->width() - width) / 2, (panel->height() - height) / 2, width, height);
    };
    p_DSView->setGeometry(p_cam->rect());
    const bool video = model::options().VideoSource() || model::live().LiveSourceOn();
    if (video) {
        i_stillPrev->setGeometry(0, 0, 0, 0);
        if (model::live().DslrSource())
            DSVideoWindow1->setGeometry(0, 0, 0, 0);
        else
            fit(DSVideoWindow1, p_DSView);
    } else {
        // Leaving video also stops the tape transport, so this branch is more than layout.
        StopTransport();
        p_noCamcorder->hide();
        DSVideoWindow1->setGeometry(0, 0, 0, 0);
        fit(i_stillPrev, p_cam);
    }
    p_grabcenter->move((p_transport->width() - p_grabcenter->width()) / 2, p_grabcenter->y());
    p_twainCtrl->move((p_TWAIN->width() - p_twainCtrl->width()) / 2, p_twainCtrl->y());
    // The label and the video picture have different parents, so the corner is mapped into p_cam.
    // This has to follow the placing above to get the new corner.
    p_noCamcorder->move(p_DSView->mapTo(p_cam, DSVideoWindow1->pos()));
    p_noCamcorder->adjustSize();
}

// The panel is resized after its controls are shown or hidden, since hidden ones take no room in
// it, and FormResize then centres it by its new width.
void Tf_camera::ShowSourceControls(SourceControls controls)
{
    b_getprev->setVisible(controls == SourceControls::Scanner);
    cb_autoPGrab->setVisible(controls == SourceControls::Folder);
    p_twainCtrl->adjustSize();
    p_TWAIN->setVisible(controls != SourceControls::None);
    FormResize();
}

void Tf_camera::b_getprevClick()
{
    AcquireTwainPreview();
    FormResize();
}

void Tf_camera::GetTwainPreview()
{
    AcquireTwainPreview();
}

void Tf_camera::AcquireTwainPreview()
{
    // The scan is modal, as the scanner's own dialog is: its callers read the picture when it returns, and
    // nothing the user or a remote does meanwhile runs in its middle.
    platform::ScannedPicture picture;
    QString error;
    const platform::Scanner::Outcome outcome = platform::Scanner::current().Acquire(picture, error);
    using Outcome = platform::Scanner::Outcome;
    if (outcome == Outcome::NoScanner) {
        myDialogs::MessageDlg("No scanner was found. Connect a scanner (or check that it is supported) and try again.",
                              myDialogs::mtInformation, myDialogs::mbOKOnly, 0);
        return;
    }
    if (outcome == Outcome::Failed) {
        // A failed scan changes nothing.
        myDialogs::MessageDlg("Scanning failed: " + error, myDialogs::mtError, myDialogs::mbOKOnly, 0);
        return;
    }
    // Any outcome other than the two above gets here; TwainImageAcquired turns away a null
    // picture.
    TwainDib = std::move(picture);
    TwainImageAcquired();
}

// Scans go into folder 0, whichever folder stream is current. The size kept here is what
// GetCurrentSource later reads as the scan size. TwainDib is emptied once its depth and resolution
// have been used, and the automatic grab comes last, when the new picture is in place.
void Tf_camera::TwainImageAcquired()
{
    TWatchFolder* folder = model::captureSetup().WatchFolders(0);
    if (!folder || TwainDib.image.isNull())
        return;
    folder->Image32 = TwainDib.image.convertToFormat(stillsource::ScannedPictureFormat(TwainDib.depth));
    captureHost().KeepLastScan({folder->Image32.width(), folder->Image32.height(), TwainDib.depth, TwainDib.dpi});
    TwainDib = {};
    folder->setPbsStatus(pbsAcquired);
    ShowStillSource();
    if (cb_autoPGrab->isChecked())
        capture::monitor().Grab();
}

// Writes the preview of one exposure's file, using the first row of the exposure list. An index
// outside 0 to 3, an empty list, a frame that gives no files or a picture that does not load ends
// it without a message; only a failed save is logged.
void Tf_camera::ConvertExposureFrame(const QString& FileName, qint32 Index)
{
    if (Index < 0 || Index > 3)
        return;
    const QList<side_files::ExposureRow> exposures = captureHost().ExposureRows();
    if (exposures.isEmpty())
        return;
    const size_t i = size_t(Index);
    const auto files = stillsource::ExposureFrame(model::folders().StillFolders()[i], model::folders().PreviewFolders()[i], exposures[0].exposure, FileName,
                                                  [](const QString& path) { return QFileInfo(path).isFile(); });
    if (!files)
        return;
    QImage picture;
    if (!ImageFileIO::LoadImageFile(picture, files->source).ok())
        return;
    // The source area is the folder source's current picture; the rest of a larger file is left out.
    const TWatchFolder* folder = model::captureSetup().WatchFolders(i);
    // The area is the smaller of both sizes on each side: a 1024 x 768 folder picture and a 1200 x
    // 700 file give 1024 x 700, so the copy never reaches past the file's edge.
    const QSize area = folder && !folder->Image32.isNull() ? folder->Image32.size().boundedTo(picture.size()) : picture.size();
    const QSize preview(qMax(1, model::display().PreviewWidths(i)), qMax(1, model::display().PreviewHeights(i)));
    const QImage stretched = picture.copy(QRect(QPoint(0, 0), area))
                                 .scaled(preview, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The preview's folder may not exist yet, so it is made before the save.
    QDir().mkpath(QFileInfo(files->preview).path());
    if (!ImageFileIO::SaveImageFile(stretched, files->preview).ok())
        captureHost().WriteLog("Exposure preview cannot be saved: " + files->preview);
}
