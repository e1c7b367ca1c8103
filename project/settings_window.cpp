/*
 * Builds the modal settings dialog and keeps three things in step: its controls, the shared
 * options store and the capture side. PublishOptions wires the controls to WriteBack, which copies
 * them into the store, and the store's change signal to ShowStore, which copies values back; two
 * flags keep these from calling each other in a circle. Showing the window runs FormShow, which
 * remembers the current choices in Kept. OK applies the source through ApplySource, which can
 * refuse and leave the window open, while Cancel puts Kept back. Setup modes, stream buttons and
 * folder or camera choices work on model::streams() and model::captureSetup(), and
 * ApplyCaptureSource then reopens the device and rebuilds the frame buffers.
 */
#include "project/settings_window.h"

#include "capture/cam_remote_window.h"
#include "capture/device_settings_window.h"
#include "capture/watch_folder.h"
#include "core/list_view.h"
#include "model/busy.h"
#include "model/capture_setup.h"
#include "model/capture_streams.h"
#include "model/display.h"
#include "model/frame_list.h"
#include "model/live.h"
#include "model/open_project.h"
#include "model/options.h"
#include "model/playback.h"
#include "model/program_state.h"
#include "model/time_lapse.h"
#include "model/session.h"
#include "model/startup.h"
#include "core/lpt_remote.h"
#include "core/main_menu_state.h"
#include "core/my_dialogs.h"
#include "core/numbers.h"
#include "core/project_history.h"
#include "core/talmo_str.h"
#include "platform/delay.h"
#include "platform/file_ops.h"
#include "platform/paths.h"
#include "platform/shell.h"
#include "project/capture_view.h"
#include "project/history_window.h"
#include "project/persistence_window.h"
#include "project/mix_view.h"
#include "project/project_window.h"
#include "project/remote_camera.h"
#include "project/sequencer.h"
#include "project/sound_track.h"
#include "project/settings_host.h"
#include "project/users.h"

#include <QAbstractItemModel>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <QSerialPort>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <utility>

using project_file::SourceKind;
using namespace myDialogs;

namespace {

// The mix window's timecode names the FPS base: it shows a new one at once, not at the next frame shown.
void ShowFpsBase()
{
    // A base shown for no project has no frame to redraw, so nothing is drawn unless a project is
    // open.
    if (model::project().ProjectOpen())
        project::mixView().ShowFrame(model::frames().CurrentFrame(), model::frames().FrameListCount());
}

// Makes a child widget and gives it its object name in one step. The parent is passed as the last
// constructor argument, after the forwarded ones, so T needs a constructor of that shape:
// Named<QLabel>(page, "l_x", "-") runs QLabel("-", page). The parent owns the widget, so nothing
// here is deleted by hand.
template <typename T, typename... Args>
T* Named(QWidget* parent, const QString& name, Args&&... args)
{
    auto* widget = new T(std::forward<Args>(args)..., parent);
    widget->setObjectName(name);
    return widget;
}

// The hint is decoded as UTF-8, so hints with characters outside ASCII must be saved that way in
// the source.
void SetHint(QWidget* control, const char* hint) { control->setToolTip(QString::fromUtf8(hint)); }

// A combo's items, selected by index (-1 clears it).
void SelectIndex(QComboBox* list, int index) { list->setCurrentIndex(index < list->count() ? index : -1); }

// The result is the button pressed, which callers compare with mrYes or mrRetry. With the default
// of a single OK button it can be ignored.
int Box(const QString& text, TMsgDlgType kind, TMsgDlgButtons buttons = mbOKOnly)
{
    return MessageDlg(text, kind, buttons, 0);
}

// The button colours of the setup panel: dark grey, highlighted grey.
void Highlight(QPushButton* button, bool on)
{
    // The whole style sheet is replaced on each call, so any other style set on these buttons
    // would be lost.
    button->setStyleSheet(on ? "background-color: #808080; color: white;" : "background-color: #444444; color: white;");
}

// A file of that name does not count, nor does an empty path. CheckFolderMonitors also passes this
// function on as the test for missing folders, so its signature has to fit there.
bool FolderExists(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

// The still cameras the camera remote window lists.
int ListedCameras() { return project::remoteCamera().ListedCameras(); }

// A copy of the remote window's list with its items, their codes and the selection.
void CopyList(const project::RemoteCameraControls::List& from, QComboBox* to)
{
    // Clearing and refilling a combo emits index changes along the way. They are held back so that
    // a copy never looks like a choice, and the blocker lifts itself when the function returns.
    const QSignalBlocker quiet(to);
    to->clear();
    // value(i) yields an empty value when the list of codes is shorter than the list of texts, so
    // uneven lists still copy.
    for (int i = 0; i < from.texts.size(); ++i)
        to->addItem(from.texts[i], from.data.value(i));
    to->setCurrentIndex(from.current);
}

// The source values the persistence window keeps for the project file (folder paths and sizes, TWAIN
// picture); a window made on its own keeps them itself.
project_file::ProjectSettings& Record(Tf_io* io)
{
    // The fallback record is static, so each call without a persistence window reaches the same
    // one and values written through the returned reference are still there next time. With a
    // persistence window the reference is to its own settings, and writing to it changes what the
    // project file will hold.
    static project_file::ProjectSettings own;
    return io ? io->Settings : own;
}

// The folder sources' measured picture sizes and the reference sizes grabs compare with, kept in the record.
project_file::ProjectSettings::Size MeasuredSize(const project_file::ProjectSettings& record, int n)
{
    // The index is not checked here. Callers pass a stream number from 0 to 3, clamped or from a
    // loop.
    return record.FolderStreamSizes[size_t(n)];
}

// A default Size means "not measured yet": UpdateFolderWarning stores one, and ApplyFolderSource
// refuses a stream whose width is 0.
void SetMeasuredSize(project_file::ProjectSettings& record, int n, project_file::ProjectSettings::Size size)
{
    record.FolderStreamSizes[size_t(n)] = size;
}

// The record keeps reference sizes as two parallel arrays, so width and height are always written
// together.
void SetReferenceSize(project_file::ProjectSettings& record, int n, project_file::ProjectSettings::Size size)
{
    record.FolderRefWidth[size_t(n)] = size.width;
    record.FolderRefHeight[size_t(n)] = size.height;
}

// Folder stream n watches path (empty: nothing); its watcher looks there from now on.
void SetWatchedFolder(project_file::ProjectSettings& record, int n, const QString& path)
{
    // The record is written whether or not a watcher exists. WatchFolders(n) may give null, and
    // then only the stored path changes.
    record.WatchedFolders[size_t(n)] = path;
    if (TWatchFolder* folder = model::captureSetup().WatchFolders(n))
        folder->SetFindPath(path);
}

// The user list as the persistence window keeps it.
void FillUsers(QListWidget* list, const Tf_io* io)
{
    // The list is emptied first, so a refill never doubles the users; without a persistence window
    // it simply stays empty.
    list->clear();
    if (io)
        list->addItems(io->lb_Users);
}

}  // namespace

// Creates every control, lays the pages out and connects the handlers. Default values are mostly
// set before the matching connect, so they run no handler. Nothing reaches the options store yet,
// because WriteBack returns until PublishOptions has set publishing_. The last two calls bring the
// panels in line with setup mode 1 and the first page.
Tf_properties::Tf_properties(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName("f_properties");
    setWindowTitle("Settings");
    // Without this, closing the dialog while it is the last visible window could end the whole
    // program.
    setAttribute(Qt::WA_QuitOnClose, false);
    setModal(true);

    auto* caption = Named<QLabel>(this, "l_caption", "Settings");
    caption->setStyleSheet("background-color: #333333; color: white; padding: 3px;");
    l_header = Named<QLabel>(this, "l_header", "Program && Project Settings");
    // In plain text, on a label without a buddy, an ampersand is shown as it stands, so the text
    // is set again with a single one.
    l_header->setTextFormat(Qt::PlainText);
    l_header->setText("Program & Project Settings");

    // --- Source panel
    p_sources = Named<QWidget>(this, "p_sources");
    rg_source = Named<QGroupBox>(p_sources, "rg_source", " Source ");
    rb_video = Named<QRadioButton>(rg_source, "rb_video", "Video");
    rb_twain = Named<QRadioButton>(rg_source, "rb_twain", "TWAIN");
    rb_folder = Named<QRadioButton>(rg_source, "rb_folder", "DSLR / Folder");
    rb_video->setChecked(true);
    auto* sourceRow = new QHBoxLayout(rg_source);
    for (QWidget* w : std::initializer_list<QWidget*>{rb_video, rb_twain, rb_folder})
        sourceRow->addWidget(w);
    // Hidden, but still in use: these three buttons hold the chosen source. Source() reads them,
    // SetSource() sets them, and sharing one parent makes them exclude each other.
    rg_source->hide();
    p_vref = Named<QWidget>(p_sources, "p_vref");
    cb_vRef = Named<QCheckBox>(p_vref, "cb_vRef", "Live Reference");
    (new QHBoxLayout(p_vref))->addWidget(cb_vRef);
    // The reference box is hidden too. ApplySetupMode checks it when the plan of a mode asks for a
    // live reference, and the OK path then reads it.
    p_vref->hide();

    p_wizard = Named<QWidget>(p_sources, "p_wizard");
    auto* wizard = new QVBoxLayout(p_wizard);
    wizard->addWidget(new QLabel("Custom Settings Panels:", p_wizard));
    // The order of these names is the mode numbering: index m is setup mode m + 1, so
    // "rb_WZfolder" at index 4 is mode 5. The captions and the assignments after the loop use the
    // same index, so a new mode has to be added at the same place in all of them.
    const char* const modeNames[7] = {"rb_WZvideo",      "rb_WZcanon",       "rb_WZcanonLV", "rb_WZCanonVideo",
                                      "rb_WZfolder",     "rb_WZfolderVideo", "rb_WZtwain"};
    for (int m = 0; m < 7; ++m) {
        setupModes[m] = Named<QRadioButton>(p_wizard, modeNames[m], settings_plan::SetupModeCaptions()[m]);
        wizard->addWidget(setupModes[m]);
        // Copied into the closures below, because m has moved on by the time a button is pressed.
        const int mode = m + 1;
        // Video and TWAIN act on press, the still-camera modes on release.
        if (mode == 1 || mode == 7)
            connect(setupModes[m], &QAbstractButton::pressed, this, [this, mode] { SetupModeClick(mode); });
        else
            connect(setupModes[m], &QAbstractButton::released, this, [this, mode] { SetupModeClick(mode); });
    }
    // The named pointers are second names for the array entries, not more buttons.
    rb_WZvideo = setupModes[0];
    rb_WZcanon = setupModes[1];
    rb_WZcanonLV = setupModes[2];
    rb_WZCanonVideo = setupModes[3];
    rb_WZfolder = setupModes[4];
    rb_WZfolderVideo = setupModes[5];
    rb_WZtwain = setupModes[6];
    rb_WZvideo->setChecked(true);
    // The TWAIN mode has no visible button, yet mode 7 can still be reached through
    // SelectSetupMode.
    rb_WZtwain->hide();
    auto* panelButtons = new QHBoxLayout;
    b_capDev = Named<QPushButton>(p_wizard, "b_capDev", "Capture device");
    SetHint(b_capDev, "Show capture device settings panel");
    b_FMdev = Named<QPushButton>(p_wizard, "b_FMdev", "Folder Monitor");
    SetHint(b_FMdev, "Show Folder Monitor settings panel");
    panelButtons->addWidget(b_capDev);
    panelButtons->addWidget(b_FMdev);
    wizard->addLayout(panelButtons);
    connect(b_capDev, &QPushButton::clicked, this, &Tf_properties::b_capDevClick);
    connect(b_FMdev, &QPushButton::clicked, this, &Tf_properties::b_FMdevClick);

    // --- DSLR panel
    p_canon = Named<QWidget>(p_sources, "p_canon");
    auto* canon = new QFormLayout(p_canon);
    li_imgQMain = Named<QLabel>(p_canon, "li_imgQMain");
    li_imgQSec = Named<QLabel>(p_canon, "li_imgQSec");
    IQComboBox = Named<QComboBox>(p_canon, "IQComboBox");
    AvComboBox = Named<QComboBox>(p_canon, "AvComboBox");
    TvComboBox = Named<QComboBox>(p_canon, "TvComboBox");
    ISOComboBox = Named<QComboBox>(p_canon, "ISOComboBox");
    lb_wb = Named<QLabel>(p_canon, "lb_wb", "WB:");
    b_wbL = Named<QPushButton>(p_canon, "b_wbL", "<");
    b_wbR = Named<QPushButton>(p_canon, "b_wbR", ">");
    l_propCurrCam = Named<QLabel>(p_canon, "l_propCurrCam", "-");
    b_release = Named<QPushButton>(p_canon, "b_release", "Test Release");
    SetHint(b_release, "Releases picture from selected camera");
    b_connect = Named<QPushButton>(p_canon, "b_connect", "Connect");
    b_reset = Named<QPushButton>(p_canon, "b_reset", "Reset");
    SetHint(b_reset, "Reset camera connection");
    auto* quality = new QHBoxLayout;
    quality->addWidget(li_imgQMain);
    quality->addWidget(li_imgQSec);
    quality->addWidget(IQComboBox);
    canon->addRow(quality);
    canon->addRow("Av:", AvComboBox);
    canon->addRow("Tv:", TvComboBox);
    canon->addRow("ISO:", ISOComboBox);
    auto* wb = new QHBoxLayout;
    wb->addWidget(lb_wb);
    wb->addWidget(b_wbL);
    wb->addWidget(b_wbR);
    canon->addRow(wb);
    canon->addRow("Current:", l_propCurrCam);
    auto* canonButtons = new QHBoxLayout;
    canonButtons->addWidget(b_release);
    canonButtons->addWidget(b_connect);
    canonButtons->addWidget(b_reset);
    canon->addRow(canonButtons);
    // Stays hidden until ApplySetupMode or PageControl1Change finds a mode whose plan has the DSLR
    // panel.
    p_canon->hide();
    connect(b_release, &QPushButton::clicked, this, &Tf_properties::b_releaseClick);
    // Connect picks the camera bound to the current folder stream, then copies that camera's
    // values into the panel. The order matters, since copying first would show the camera selected
    // before.
    connect(b_connect, &QPushButton::clicked, this, [this] {
        ConnectBoundCamera();
        SyncCameraControls();
    });
    // Reset reconnects without changing which camera is selected, and the lists are copied again
    // afterwards because their contents may be new.
    connect(b_reset, &QPushButton::clicked, this, [this] {
        project::remoteCamera().Reconnect();
        SyncCameraControls();
    });
    connect(b_wbR, &QPushButton::clicked, this, [this] {
        project::remoteCamera().StepWhiteBalance(true);
        SyncCameraControls();
    });
    connect(b_wbL, &QPushButton::clicked, this, [this] {
        project::remoteCamera().StepWhiteBalance(false);
        SyncCameraControls();
    });
    // A choice here is the remote window's choice.
    using Property = project::RemoteCamera::Property;
    // Each list is paired with the camera property it stands for, so one loop can connect all
    // four.
    const std::array<std::pair<QComboBox*, Property>, 4> forwarded{{{IQComboBox, Property::ImageQuality},
                                                                    {AvComboBox, Property::Aperture},
                                                                    {TvComboBox, Property::ShutterSpeed},
                                                                    {ISOComboBox, Property::Iso}}};
    // The activated signal comes only from the user's choice. When CopyList fills these lists from
    // the remote window nothing is sent back to the camera.
    for (const auto& [list, property] : forwarded)
        connect(list, &QComboBox::activated, this,
                [property](int index) { project::remoteCamera().Choose(property, index); });

    auto* sources = new QVBoxLayout(p_sources);
    sources->addWidget(rg_source);
    sources->addWidget(p_vref);
    sources->addWidget(p_wizard);
    sources->addWidget(p_canon);
    sources->addStretch();

    // Pages are made in the order of PageCaptions(), and the rest of the code finds them by the
    // page constants. The two orders must agree, or controls end up on the wrong tab.
    PageControl1 = Named<QTabWidget>(this, "PageControl1");
    QList<QWidget*> pages;
    for (const QString& pageCaption : settings_plan::PageCaptions()) {
        auto* page = new QWidget;
        page->setObjectName("ts_" + QString::number(pages.size()));
        PageControl1->addTab(page, pageCaption);
        pages << page;
    }

    // --- Capture Settings page: video panel
    QWidget* capture = pages[settings_plan::CapturePage];
    p_svideo = Named<QWidget>(capture, "p_svideo");
    auto* video = new QGridLayout(p_svideo);
    cb_capDevices = Named<QComboBox>(p_svideo, "cb_capDevices");
    video->addWidget(cb_capDevices, 0, 0, 1, 3);
    auto* devices = new QWidget(p_svideo);  // the stream buttons form a group of their own
    auto* deviceRows = new QFormLayout(devices);
    // Holds the addresses of the member pointers, so the loop can create the button and store it
    // in rb_cap1 to rb_cap4 at once.
    const std::array<QRadioButton**, 4> streams{&rb_cap1, &rb_cap2, &rb_cap3, &rb_cap4};
    for (int n = 0; n < 4; ++n) {
        const QString number = QString::number(n + 1);
        *streams[n] = Named<QRadioButton>(devices, "rb_cap" + number, "No Device");
        (*streams[n])->setToolTip("Device for video stream V" + number);
        (*streams[n])->setEnabled(n == 0);
        deviceRows->addRow("V" + number + ":", *streams[n]);
        connect(*streams[n], &QRadioButton::clicked, this, [this, n] { StreamClick(n + 1); });
    }
    rb_cap1->setChecked(true);
    video->addWidget(devices, 1, 0, 1, 3);
    // The range is also the number of streams the arrays in this file hold; raising it alone would
    // run past them.
    rsb_vsrc = Named<QSpinBox>(p_svideo, "rsb_vsrc");
    rsb_vsrc->setRange(1, 4);
    SetHint(rsb_vsrc, "Set number of capture devices");
    l_source = Named<QLabel>(p_svideo, "l_source", "1");
    video->addWidget(new QLabel("Sources:", p_svideo), 2, 0);
    video->addWidget(rsb_vsrc, 2, 1);
    video->addWidget(Named<QLabel>(p_svideo, "l_sof", "of 4"), 2, 2);
    b_setCurr = Named<QPushButton>(p_svideo, "b_setCurr", "&Set");
    SetHint(b_setCurr, "Set current device to stream selected below");
    b_refresh = Named<QPushButton>(p_svideo, "b_refresh", "&Refresh list");
    SetHint(b_refresh, "Refresh capture device list");
    video->addWidget(b_setCurr, 3, 0);
    video->addWidget(b_refresh, 3, 1);
    p_capSets = Named<QWidget>(p_svideo, "p_capSets");
    auto* capSets = new QVBoxLayout(p_capSets);
    b_vInput = Named<QPushButton>(p_capSets, "b_vInput", "&Video Input");
    SetHint(b_vInput, "Display device video input dialog ");
    b_capturepin = Named<QPushButton>(p_capSets, "b_capturepin", "&Video Format");
    SetHint(b_capturepin, "Display device format and resolution dialog");
    b_devSettings = Named<QPushButton>(p_capSets, "b_devSettings", "&Device Settings");
    SetHint(b_devSettings, "Display device settings dialog");
    cb_preventBlack = Named<QCheckBox>(p_capSets, "cb_preventBlack", "Prevent black frames");
    SetHint(cb_preventBlack, "Check it if black frame appears after capture");
    cb_input = Named<QComboBox>(p_capSets, "cb_input");
    for (QWidget* w : std::initializer_list<QWidget*>{b_vInput, cb_input, b_capturepin, b_devSettings, cb_preventBlack})
        capSets->addWidget(w);
    // Enabled by cb_capDevicesChange, once the listed device is the open one and offers input
    // pages.
    b_vInput->setEnabled(false);
    video->addWidget(p_capSets, 4, 0, 1, 3);
    p_vfw = Named<QWidget>(p_svideo, "p_vfw");
    auto* vfw = new QHBoxLayout(p_vfw);
    b_vfwDisplay = Named<QPushButton>(p_vfw, "b_vfwDisplay", "&Video Display");
    b_vfwSource = Named<QPushButton>(p_vfw, "b_vfwSource", "&Video Source");
    b_vfwFormat = Named<QPushButton>(p_vfw, "b_vfwFormat", "&Video Format");
    for (QWidget* w : std::initializer_list<QWidget*>{b_vfwDisplay, b_vfwSource, b_vfwFormat})
        vfw->addWidget(w);
    p_vfw->hide();
    video->addWidget(p_vfw, 5, 0, 1, 3);
    rg_dvres = Named<QGroupBox>(p_svideo, "rg_dvres", " DV Resolution ");
    SetHint(rg_dvres, "Resolution for DV device (if available)");
    // The ids run from 0 for "Full" to 3 for "DC". The id, not the text, is what the project
    // settings keep, so reordering the sizes would change the meaning of saved projects.
    rg_dvresButtons = new QButtonGroup(rg_dvres);
    auto* dvres = new QHBoxLayout(rg_dvres);
    int dvId = 0;
    for (const char* size : {"Full", "Half", "Quarter", "DC"}) {
        auto* button = new QRadioButton(size, rg_dvres);
        rg_dvresButtons->addButton(button, dvId++);
        dvres->addWidget(button);
    }
    rg_dvresButtons->button(0)->setChecked(true);
    video->addWidget(rg_dvres, 6, 0, 1, 3);
    cb_Preview = Named<QCheckBox>(p_svideo, "cb_Preview", "Previewing");
    SetHint(cb_Preview, "Some devices need to turn it off for input settings");
    cb_Preview->setChecked(true);
    video->addWidget(cb_Preview, 7, 0, 1, 3);
    connect(b_setCurr, &QPushButton::clicked, this, &Tf_properties::b_setCurrClick);
    connect(b_refresh, &QPushButton::clicked, this, &Tf_properties::b_refreshClick);
    connect(cb_capDevices, &QComboBox::activated, this, &Tf_properties::cb_capDevicesChange);
    // UpdateStreamCounts writes the count back into this box with its signals blocked, so the
    // handler does not run itself again.
    connect(rsb_vsrc, &QSpinBox::valueChanged, this, [this](int count) {
        model::streams().SetVideoStreamCount(count);
        UpdateStreamCounts();
    });
    // Both boxes share one handler that looks at cb_Preview alone: with the preview on, the
    // capture device is reset, otherwise the live picture stops. It listens to clicked, so the
    // setChecked in b_refreshClick does not start it.
    for (QCheckBox* box : {cb_Preview, cb_preventBlack})
        connect(box, &QCheckBox::clicked, this, [this] {
            if (cb_Preview->isChecked())
                settingsHost().ResetCaptureDevice1Click();
            else
                project::captureView().StopLive();
        });
    connect(b_devSettings, &QPushButton::clicked, this, &Tf_properties::b_devSettingsClick);
    connect(b_capturepin, &QPushButton::clicked, this, &Tf_properties::b_capturepinClick);
    connect(b_vInput, &QPushButton::clicked, this, &Tf_properties::b_vInputClick);
    for (QPushButton* dialog : {b_vfwDisplay, b_vfwSource, b_vfwFormat})
        connect(dialog, &QPushButton::clicked, this, [this] {
            project::captureView().StopLive();
            ApplyCaptureSource();
        });

    // TWAIN panel
    p_sTwain = Named<QWidget>(capture, "p_sTwain");
    auto* twain = new QFormLayout(p_sTwain);
    l_twainW = Named<QLabel>(p_sTwain, "l_twainW", "-");
    l_twainH = Named<QLabel>(p_sTwain, "l_twainH", "-");
    l_twainD = Named<QLabel>(p_sTwain, "l_twainD", "-");
    l_TWAINDpi = Named<QLabel>(p_sTwain, "l_TWAINDpi", "-");
    l_TwainDev = Named<QLabel>(p_sTwain, "l_TwainDev", "-");
    twain->addRow("Width:", l_twainW);
    twain->addRow("Height:", l_twainH);
    twain->addRow("Depth:", l_twainD);
    twain->addRow("DPI:", l_TWAINDpi);
    twain->addRow("Device:", l_TwainDev);
    b_twainTest = Named<QPushButton>(p_sTwain, "b_twainTest", "Test Acquire");
    Button3 = Named<QPushButton>(p_sTwain, "Button3", "Select TWAIN");
    twain->addRow(b_twainTest, Button3);
    p_sTwain->hide();
    connect(b_twainTest, &QPushButton::clicked, this, &Tf_properties::b_twainTestClick);
    // A TWAIN width of 0 is what ApplyTwainSource reads as "nothing acquired yet", so after this
    // button OK asks for a Test Acquire again.
    connect(Button3, &QPushButton::clicked, this, [this] {
        project_file::ProjectSettings& record = Record(windows_.io);
        record.TwainWidth = record.TwainHeight = record.TwainDepth = 0;
        record.TwainDpi = 0;
    });

    // Folder panel
    p_sFolder = Named<QWidget>(capture, "p_sFolder");
    auto* folder = new QGridLayout(p_sFolder);
    auto* folderButtons = new QWidget(p_sFolder);  // a group apart from the other radio buttons
    auto* folderButtonColumn = new QVBoxLayout(folderButtons);
    folderButtonColumn->setContentsMargins(0, 0, 0, 0);
    // As with the video streams, these arrays let one loop create the controls and fill the member
    // pointers. The n-th entry of each belongs to stream F(n + 1).
    const std::array<QRadioButton**, 4> folderRadios{&rb_fold1, &rb_fold2, &rb_fold3, &rb_fold4};
    const std::array<QPlainTextEdit**, 4> folderMemos{&m_folder1, &m_folder2, &m_folder3, &m_folder4};
    const std::array<QLabel**, 4> warnings{&l_filewarn1, &l_filewarn2, &l_filewarn3, &l_filewarn4};
    const std::array<QLabel**, 4> widths{&l_flWidth1, &l_flWidth2, &l_flWidth3, &l_flWidth4};
    const std::array<QLabel**, 4> heights{&l_flHeight1, &l_flHeight2, &l_flHeight3, &l_flHeight4};
    const std::array<QComboBox**, 4> cameras{&cb_camF1, &cb_camF2, &cb_camF3, &cb_camF4};
    for (int n = 0; n < 4; ++n) {
        const QString number = QString::number(n + 1);
        *folderRadios[n] = Named<QRadioButton>(folderButtons, "rb_fold" + number, "Folder Monitor / Camera F" + number);
        (*folderRadios[n])->setToolTip("Source for image stream F" + number);
        folderButtonColumn->addWidget(*folderRadios[n]);
        *folderMemos[n] = Named<QPlainTextEdit>(p_sFolder, "m_folder" + number);
        (*folderMemos[n])->setPlainText("-");
        (*folderMemos[n])->setReadOnly(true);
        (*folderMemos[n])->setMaximumHeight(36);
        (*folderMemos[n])->setToolTip("Browsed path for stream F" + number);
        *warnings[n] = Named<QLabel>(p_sFolder, "l_filewarn" + number, "NO FOLDER SET");
        *widths[n] = Named<QLabel>(p_sFolder, "l_flWidth" + number, "-");
        *heights[n] = Named<QLabel>(p_sFolder, "l_flHeight" + number, "-");
        *cameras[n] = Named<QComboBox>(p_sFolder, "cb_camF" + number);
        // Each camera list starts with four fixed names and preselects its own number: F3 shows
        // "Camera 3", index 2. ShowCameraBinding replaces the selection with the real binding.
        for (int c = 1; c <= 4; ++c)
            (*cameras[n])->addItem("Camera " + QString::number(c));
        (*cameras[n])->setCurrentIndex(n);
        (*cameras[n])->setToolTip("Select DSLR for F" + number);
        // Each stream takes two grid rows: the path and camera above, the warning and sizes below.
        // F3, with n = 2, gets rows 4 and 5.
        const int row = 2 * n;
        folder->addWidget(*folderMemos[n], row, 1, 1, 3);
        folder->addWidget(*warnings[n], row + 1, 1);
        folder->addWidget(*widths[n], row + 1, 2);
        folder->addWidget(*heights[n], row + 1, 3);
        folder->addWidget(*cameras[n], row, 4);
        // The slot gets the stream counted from 1, while the model counts from 0;
        // FolderStreamClick makes the change.
        connect(*folderRadios[n], &QRadioButton::clicked, this, [this, n] { FolderStreamClick(n + 1); });
        // activated leaves out selections made by the program, so ShowCameraBinding can set all
        // four lists without starting a rebinding.
        connect(*cameras[n], &QComboBox::activated, this, &Tf_properties::CameraBindingChange);
    }
    rb_fold1->setChecked(true);
    // Spans eight rows, two for each of the four streams, so that the buttons stand beside their
    // streams.
    folder->addWidget(folderButtons, 0, 0, 8, 1);
    rsb_fsrc = Named<QSpinBox>(p_sFolder, "rsb_fsrc");
    rsb_fsrc->setRange(1, 4);
    SetHint(rsb_fsrc, "Set number of Folder Monitor / Camera sources");
    l_fmons = Named<QLabel>(p_sFolder, "l_fmons", "1");
    folder->addWidget(rsb_fsrc, 8, 0);
    folder->addWidget(new QLabel("of 4", p_sFolder), 8, 1);
    b_sfolder = Named<QPushButton>(p_sFolder, "b_sfolder", "Browse Folder");
    SetHint(b_sfolder, "Browse for Folder Monitor path");
    b_oFolder = Named<QPushButton>(p_sFolder, "b_oFolder", "Open Folder");
    SetHint(b_oFolder, "Open browsed Folder Monitor");
    // Off until there is a path to open. RefreshFolderStream and UpdateFolderWarning turn it on,
    // and its state is saved with the project.
    b_oFolder->setEnabled(false);
    folder->addWidget(b_sfolder, 8, 2);
    folder->addWidget(b_oFolder, 8, 3);
    cb_justfile = Named<QCheckBox>(p_sFolder, "cb_justfile", "Use original images (JPG, RAW)");
    cb_justfile->setChecked(true);
    cb_ignorethb = Named<QCheckBox>(p_sFolder, "cb_ignorethb", "Ignore thumbnails");
    cb_ignorethb->setChecked(true);
    cb_backup = Named<QCheckBox>(p_sFolder, "cb_backup", "Backup");
    SetHint(cb_backup, "Checked: store original picture also in the 'Folder Monitor'");
    cb_backup->setChecked(true);
    // The copy and move buttons are never seen: they hold the file operation, and the Backup box
    // is how the user changes it. They need a parent of their own so that they do not join another
    // radio group.
    auto* operation = new QWidget(p_sFolder);
    rb_folderCopy = Named<QRadioButton>(operation, "rb_folderCopy", "Copy");
    rb_folderMove = Named<QRadioButton>(operation, "rb_folderMove", "Move");
    rb_folderCopy->setChecked(true);
    operation->hide();
    folder->addWidget(cb_justfile, 9, 0, 1, 2);
    folder->addWidget(cb_ignorethb, 9, 2);
    folder->addWidget(cb_backup, 9, 3);
    p_sFolder->hide();
    // Works as the video count does: the model takes the number, then UpdateStreamCounts clamps it
    // and enables that many streams.
    connect(rsb_fsrc, &QSpinBox::valueChanged, this, [this](int count) {
        model::streams().SetFolderStreamCount(count);
        UpdateStreamCounts();
    });
    connect(b_sfolder, &QPushButton::clicked, this, &Tf_properties::b_sfolderClick);
    connect(b_oFolder, &QPushButton::clicked, this, &Tf_properties::b_oFolderClick);
    connect(cb_ignorethb, &QCheckBox::clicked, this, [this] {
        settingsHost().SetIgnoreThumbnails(cb_ignorethb->isChecked());
    });
    // Uses toggled rather than clicked, so setting the box from code moves the hidden pair too.
    // Backup checked means copy, unchecked means move.
    connect(cb_backup, &QCheckBox::toggled, this, [this](bool copy) {
        (copy ? rb_folderCopy : rb_folderMove)->setChecked(true);
    });

    // FPS panel
    auto* p_fpsSet = Named<QWidget>(capture, "p_fpsSet");
    auto* fps = new QFormLayout(p_fpsSet);
    rse_FPSBase = Named<QDoubleSpinBox>(p_fpsSet, "rse_FPSBase");
    rse_FPSBase->setDecimals(0);
    rse_FPSBase->setRange(0, 999);  // typed values outside 1..60 are brought back by the change handler
    rse_FPSBase->setValue(24);
    SetHint(rse_FPSBase, "Master FPS Base for the project");
    cb_playbackFPS = Named<QComboBox>(p_fpsSet, "cb_playbackFPS");
    cb_playbackFPS->addItems(project_file::PlaybackRates());
    cb_playbackFPS->setCurrentText("24");
    SetHint(cb_playbackFPS, "Playback Rate (important also for Audioscope file)");
    fps->addRow("FPS Base:", rse_FPSBase);
    fps->addRow("Playback Rate:", cb_playbackFPS);
    // Typed values are corrected only when editing ends. Doing it on each change would interfere
    // with a number still being typed.
    connect(rse_FPSBase, &QDoubleSpinBox::editingFinished, this, &Tf_properties::rse_FPSBaseChange);
    // Runs on every change, also on those made by the program. The focus test below keeps a base
    // loaded from a project from overwriting the playback rate loaded with it.
    connect(rse_FPSBase, &QDoubleSpinBox::valueChanged, this, [this] {
        // The arrows pick the playback rate equal to the base, when there is one.
        const int rate = cb_playbackFPS->findText(QString::number(int(rse_FPSBase->value())));
        if (rate >= 0 && rse_FPSBase->hasFocus())
            cb_playbackFPS->setCurrentIndex(rate);
    });
    connect(cb_playbackFPS, &QComboBox::activated, this, &Tf_properties::CameraBindingChange);

    auto* captureColumn = new QVBoxLayout(capture);
    captureColumn->addWidget(p_svideo);
    captureColumn->addWidget(p_sTwain);
    captureColumn->addWidget(p_sFolder);
    captureColumn->addWidget(p_fpsSet);
    captureColumn->addStretch();

    // --- Multi-Exposure page
    QWidget* multi = pages[settings_plan::MultiExposurePage];
    auto* exposureGroup = new QGroupBox(" Exposure Option and Settings (shutter speed) ", multi);
    auto* exposure = new QGridLayout(exposureGroup);
    cb_UseMulti = Named<QCheckBox>(exposureGroup, "cb_UseMulti", "Use Multi-Exposure");
    lv_exposures = new TListView({"Exposure", "TV"}, exposureGroup);
    lv_exposures->setObjectName("lv_exposures");
    cb_MultishotsNum = Named<QComboBox>(exposureGroup, "cb_MultishotsNum");
    cb_MultishotsNum->addItems(settings_plan::ShotCounts());
    cb_stops = Named<QComboBox>(exposureGroup, "cb_stops");
    // The step list is derived from the Tv list, so SyncCameraControls builds it again when a
    // camera brings its own Tv values.
    cb_stops->addItems(settings_plan::BracketSteps(settings_plan::DefaultTvList()));
    b_applyAB = Named<QPushButton>(exposureGroup, "b_applyAB", "Apply");
    SetHint(b_applyAB, "Apply Auto Bracketing based on TV below");
    cb_ExpTV = Named<QComboBox>(exposureGroup, "cb_ExpTV");
    cb_ExpTV->addItems(settings_plan::DefaultTvList());
    cb_ExpTV->setCurrentText("1\"");
    b_setTV = Named<QPushButton>(exposureGroup, "b_setTV", "Set Selected");
    SetHint(b_setTV, "Set TV in selected row");
    // Turned on by the first change of selection in the table. b_setTVClick still checks the row,
    // because the button does not go off again when the selection is lost.
    b_setTV->setEnabled(false);
    b_setNumExposure = Named<QPushButton>(exposureGroup, "b_setNumExposure", "Set");
    SetHint(b_setNumExposure, "Set number of shots");
    auto* cycle = new QWidget(exposureGroup);
    rb_exposureAuto = Named<QRadioButton>(cycle, "rb_exposureAuto", "Auto");
    rb_exposureManual = Named<QRadioButton>(cycle, "rb_exposureManual", "Manual");
    rb_exposureAuto->setChecked(true);
    se_exposureDelay = Named<QDoubleSpinBox>(cycle, "se_exposureDelay");
    se_exposureDelay->setRange(0, 99);
    se_exposureDelay->setDecimals(3);
    auto* cycleRow = new QHBoxLayout(cycle);
    cycleRow->addWidget(new QLabel("Exposures cycle:", cycle));
    cycleRow->addWidget(rb_exposureAuto);
    cycleRow->addWidget(rb_exposureManual);
    cycleRow->addWidget(new QLabel("Delay:", cycle));
    cycleRow->addWidget(se_exposureDelay);
    cycleRow->addWidget(new QLabel("sec.", cycle));
    exposure->addWidget(cb_UseMulti, 0, 0, 1, 3);
    exposure->addWidget(lv_exposures, 1, 0, 1, 3);
    exposure->addWidget(new QLabel("Number of shots for one frame:", exposureGroup), 2, 0);
    exposure->addWidget(cb_MultishotsNum, 2, 1);
    exposure->addWidget(b_setNumExposure, 2, 2);
    exposure->addWidget(new QLabel("Auto Bracketing:", exposureGroup), 3, 0);
    exposure->addWidget(cb_stops, 3, 1);
    exposure->addWidget(b_applyAB, 3, 2);
    exposure->addWidget(new QLabel("TV:", exposureGroup), 4, 0);
    exposure->addWidget(cb_ExpTV, 4, 1);
    exposure->addWidget(b_setTV, 4, 2);
    exposure->addWidget(cycle, 5, 0, 1, 3);
    (new QVBoxLayout(multi))->addWidget(exposureGroup);
    // These wait for SyncCameraControls, which FormShow runs, so they are usable by the time the
    // window is seen.
    for (QWidget* w : std::initializer_list<QWidget*>{cb_MultishotsNum, b_setNumExposure, cb_ExpTV})
        w->setEnabled(false);
    // Called by hand because it is not connected yet; without it the bracketing controls would be
    // enabled while the first shot count is selected.
    cb_MultishotsNumChange();
    connect(b_setNumExposure, &QPushButton::clicked, this, &Tf_properties::b_setNumExposureClick);
    connect(b_applyAB, &QPushButton::clicked, this, &Tf_properties::b_applyABClick);
    connect(b_setTV, &QPushButton::clicked, this, &Tf_properties::b_setTVClick);
    connect(cb_MultishotsNum, &QComboBox::currentIndexChanged, this, &Tf_properties::cb_MultishotsNumChange);
    connect(lv_exposures, &QTreeWidget::itemSelectionChanged, this, [this] { b_setTV->setEnabled(true); });
    // The delay applies to the automatic cycle, so its box is off in manual. Auto is already
    // checked here and the box starts enabled, so the two agree without a first signal.
    connect(rb_exposureAuto, &QRadioButton::toggled, se_exposureDelay, &QWidget::setEnabled);

    // --- Check box options of the Program and Sound pages
    std::array<QFormLayout*, 7> pageForms{};
    // Five pages get a form layout. The entries of the other pages stay null, because the capture
    // and multi-exposure pages have layouts of their own.
    for (int p : {settings_plan::ProgramPage, settings_plan::SoundPage, settings_plan::UsersPage,
                  settings_plan::ShortcutsPage, settings_plan::LptPage})
        pageForms[p] = new QFormLayout(pages[p]);
    // Collects the boxes by name while the table is walked, so the members below can be picked out
    // of it.
    QHash<QString, QCheckBox*> options;
    for (const settings_plan::CheckOption& option : settings_plan::CheckOptions()) {
        auto* box = Named<QCheckBox>(pages[option.page], option.name, option.caption);
        box->setChecked(option.checked);
        options.insert(option.name, box);
    }
    // Indexing with a name that is not in CheckOptions() inserts a null pointer without a word,
    // and the first use of that member would then crash. Names here and in the table must match
    // letter by letter.
    cb_kvoTitle = options["cb_kvoTitle"];
    cb_fmanag = options["cb_fmanag"];
    cb_showAver = options["cb_showAver"];
    cb_progBut = options["cb_progBut"];
    cb_VCRCam = options["cb_VCRCam"];
    cb_blank = options["cb_blank"];
    cb_pDir = options["cb_pDir"];
    cb_centercross = options["cb_centercross"];
    cb_centerlines = options["cb_centerlines"];
    cb_titlesafe = options["cb_titlesafe"];
    cb_bContour = options["cb_bContour"];
    cb_forceexit = options["cb_forceexit"];
    cb_useEVFaoff = options["cb_useEVFaoff"];
    cb_checkUpdate = options["cb_checkUpdate"];
    cb_pc = options["cb_pc"];
    cb_file = options["cb_file"];
    cb_tl = options["cb_tl"];
    cb_aver = options["cb_aver"];
    cb_rcSound = options["cb_rcSound"];

    // --- Program page
    QWidget* program = pages[settings_plan::ProgramPage];
    QFormLayout* programForm = pageForms[settings_plan::ProgramPage];
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(cb_kvoTitle);
    titleRow->addWidget(new QLabel("(changed needs to restart Zoetrix)", program));
    programForm->addRow(titleRow);
    for (QWidget* w : std::initializer_list<QWidget*>{cb_fmanag, cb_showAver, cb_progBut, cb_VCRCam, cb_blank, cb_pDir,
                                                       cb_centercross, cb_centerlines, cb_titlesafe, cb_bContour})
        programForm->addRow(w);
    // The label beside the slider starts with the same number written out, because the connection
    // that keeps them equal is made further down.
    rx_OverlayMaskOpacity = Named<QSlider>(program, "rx_OverlayMaskOpacity", Qt::Horizontal);
    rx_OverlayMaskOpacity->setRange(0, 100);
    rx_OverlayMaskOpacity->setValue(70);
    l_OMTQ = Named<QLabel>(program, "l_OMTQ", "70");
    auto* opacity = new QHBoxLayout;
    opacity->addWidget(rx_OverlayMaskOpacity);
    opacity->addWidget(l_OMTQ);
    programForm->addRow("Mask opacity:", opacity);
    programForm->addRow(cb_forceexit);
    rse_EVFaOff = Named<QSpinBox>(program, "rse_EVFaOff");
    rse_EVFaOff->setRange(1, 99);
    rse_EVFaOff->setValue(5);
    auto* evf = new QHBoxLayout;
    evf->addWidget(cb_useEVFaoff);
    evf->addWidget(rse_EVFaOff);
    evf->addWidget(new QLabel("min.", program));
    programForm->addRow(evf);
    rs_prevJPEGQ = Named<QSlider>(program, "rs_prevJPEGQ", Qt::Horizontal);
    rs_prevJPEGQ->setRange(1, 99);
    rs_prevJPEGQ->setValue(90);
    l_prevJPEGQ = Named<QLabel>(program, "l_prevJPEGQ", "90");
    auto* jpeg = new QHBoxLayout;
    jpeg->addWidget(rs_prevJPEGQ);
    jpeg->addWidget(l_prevJPEGQ);
    programForm->addRow("JPEG Quality for preview:", jpeg);
    // Makes one up and down pair. The two buttons go out through the reference parameters into
    // members, and are named after the box: "RxSpinButton1" gives "RxSpinButton1Up" and
    // "RxSpinButton1Down".
    auto spinButtons = [program](const QString& name, QToolButton*& up, QToolButton*& down) {
        auto* box = Named<QWidget>(program, name);
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        up = Named<QToolButton>(box, name + "Up");
        up->setArrowType(Qt::UpArrow);
        down = Named<QToolButton>(box, name + "Down");
        down->setArrowType(Qt::DownArrow);
        column->addWidget(up);
        column->addWidget(down);
        return box;
    };
    l_lowRam = Named<QLabel>(program, "l_lowRam", "40 MB");
    l_lowDisk = Named<QLabel>(program, "l_lowDisk", "40 MB");
    auto* ram = new QHBoxLayout;
    ram->addWidget(l_lowRam);
    ram->addWidget(spinButtons("RxSpinButton1", RxSpinButton1Up, RxSpinButton1Down));
    programForm->addRow("Low RAM warning below:", ram);
    auto* disk = new QHBoxLayout;
    disk->addWidget(l_lowDisk);
    disk->addWidget(spinButtons("RxSpinButton2", RxSpinButton2Up, RxSpinButton2Down));
    programForm->addRow("Low Disk Capacity warning below:", disk);
    e_proxyW = Named<QLineEdit>(program, "e_proxyW", "720");
    e_proxyH = Named<QLineEdit>(program, "e_proxyH", "480");
    // The height is never typed. It follows from the width in e_proxyWChange, or comes with a
    // preset.
    e_proxyH->setReadOnly(true);
    cb_proxyPreset = Named<QComboBox>(program, "cb_proxyPreset");
    cb_proxyPreset->addItems(settings_plan::ProxyPresets());
    auto* proxy = new QHBoxLayout;
    proxy->addWidget(e_proxyW);
    proxy->addWidget(new QLabel("x", program));
    proxy->addWidget(e_proxyH);
    proxy->addWidget(new QLabel("Preset:", program));
    proxy->addWidget(cb_proxyPreset);
    programForm->addRow("Proxy size:", proxy);
    cb_limitsize = Named<QCheckBox>(program, "cb_limitsize");
    // Not shown to the user, but kept as the holder of a project setting: it is loaded, saved and
    // written to the store like the visible boxes.
    cb_limitsize->hide();
    programForm->addRow(cb_checkUpdate);
    connect(rx_OverlayMaskOpacity, &QSlider::valueChanged, l_OMTQ, [this](int v) { l_OMTQ->setNum(v); });
    connect(rs_prevJPEGQ, &QSlider::valueChanged, l_prevJPEGQ, [this](int v) { l_prevJPEGQ->setNum(v); });
    connect(RxSpinButton1Up, &QToolButton::clicked, this, [this] { RxSpinButton1Click(true); });
    connect(RxSpinButton1Down, &QToolButton::clicked, this, [this] { RxSpinButton1Click(false); });
    connect(RxSpinButton2Up, &QToolButton::clicked, this, [this] { RxSpinButton2Click(true); });
    connect(RxSpinButton2Down, &QToolButton::clicked, this, [this] { RxSpinButton2Click(false); });
    connect(cb_proxyPreset, &QComboBox::activated, this, &Tf_properties::cb_proxyPresetChange);
    // textEdited reports typing only. The handler calls setText on the same field, which would run
    // it again if textChanged were used.
    connect(e_proxyW, &QLineEdit::textEdited, this, &Tf_properties::e_proxyWChange);
    connect(e_proxyW, &QLineEdit::editingFinished, this, &Tf_properties::e_proxyWExit);

    // --- Sound page
    QWidget* sound = pages[settings_plan::SoundPage];
    QFormLayout* soundForm = pageForms[settings_plan::SoundPage];
    for (QWidget* w : std::initializer_list<QWidget*>{cb_pc, cb_file, cb_tl, cb_aver, cb_rcSound})
        soundForm->addRow(w);
    pm_adef1 = new QMenu(this);
    pm_adef1->setObjectName("pm_adef1");
    // A disabled first entry, so a click landing on the top of the menu chooses nothing.
    pm_adef1->addAction("--- safety belt ---")->setEnabled(false);
    // The position in this table is the slot number used by PlayWave, ChooseSound and AssignSound:
    // 0 grab, 1 remote, 2 averaging, 3 grabbed. The numbers in the button names do not follow it;
    // slot 1 has "b3" and slot 2 has "b2".
    struct Slot {
        const char* caption;
        const char* play;
        const char* choose;
        const char* label;
        const char* edit;
    };
    const Slot slots[4] = {{"Grab Frame:", "b1", "bb1", "l_grab", "e_grab"},
                           {"RS Remote:", "b3", "bb3", "l_remote", "e_remote"},
                           {"Averaging (loop):", "b2", "bb2", "l_aver", "e_aver"},
                           {"Frame grabbed:", "b4", "bb4", "l_grabbed", "e_grabbed"}};
    for (int s = 0; s < 4; ++s) {
        soundPlay[s] = Named<QPushButton>(sound, slots[s].play, ">");
        soundChoose[s] = Named<QPushButton>(sound, slots[s].choose, "...");
        soundLabel[s] = Named<QLabel>(sound, slots[s].label, "Default");
        soundLabel[s]->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(soundLabel[s], &QWidget::customContextMenuRequested, this,
                [this, s](const QPoint& at) { pm_adef1->popup(soundLabel[s]->mapToGlobal(at)); });
        // The hidden edit holds the full path, which is what gets saved, while the label shows
        // just the file name or "Default".
        soundFile[s] = Named<QLineEdit>(sound, slots[s].edit);
        soundFile[s]->hide();
        auto* row = new QHBoxLayout;
        row->addWidget(soundPlay[s]);
        row->addWidget(soundChoose[s]);
        row->addWidget(soundLabel[s], 1);
        soundForm->addRow(slots[s].caption, row);
        connect(soundChoose[s], &QPushButton::clicked, this, [this, s] { ChooseSound(s); });
        // Once, the averaging sound too (it loops only while averaging).
        connect(soundPlay[s], &QPushButton::clicked, this, [s] {
            settingsHost().PlayWave(s, false);
        });
    }
    e_grab = soundFile[0];
    e_remote = soundFile[1];
    e_aver = soundFile[2];
    e_grabbed = soundFile[3];
    // The menu lists the sounds in another order than the slots, so each entry carries its slot
    // number instead of relying on its position.
    const std::pair<const char*, int> defaults[] = {{"Set default Grab Frame audio", 0},
                                                    {"Set default Frame Grabbed audio", 3},
                                                    {"Set default Averaging audio", 2},
                                                    {"Set default Remote Controller audio", 1}};
    // An empty name asks for the slot's default sound. AssignSound shows no message for an empty
    // name, so choosing a default never looks like an error.
    for (const auto& [text, slot] : defaults)
        connect(pm_adef1->addAction(text), &QAction::triggered, this, [this, s = slot] { AssignSound(s, {}); });

    // --- Users page
    QWidget* usersPage = pages[settings_plan::UsersPage];
    QFormLayout* usersForm = pageForms[settings_plan::UsersPage];
    l_currUser = Named<QLabel>(usersPage, "l_currUser");
    l_currUser->setText(model::startup().CurrentUser());
    // The label is also the context object, so the connection ends with it. The text is set once
    // above because the signal tells of later changes only.
    connect(&model::startup(), &model::Startup::userChanged, l_currUser,
            [this] { l_currUser->setText(model::startup().CurrentUser()); });
    lb_Users = Named<QListWidget>(usersPage, "lb_Users");
    lb_Users->setSortingEnabled(true);
    e_newuser = Named<QLineEdit>(usersPage, "e_newuser");
    b_addUser = Named<QPushButton>(usersPage, "b_addUser", "Add User");
    b_switchUser = Named<QPushButton>(usersPage, "b_switchUser", "Switch User");
    b_renameUser = Named<QPushButton>(usersPage, "b_renameUser", "Rename User");
    // Both need a selected user; lb_UsersClick turns them on and off.
    b_switchUser->setEnabled(false);
    b_renameUser->setEnabled(false);
    usersForm->addRow("Current user:", l_currUser);
    usersForm->addRow(lb_Users);
    usersForm->addRow(e_newuser);
    auto* userButtons = new QHBoxLayout;
    for (QPushButton* b : {b_addUser, b_switchUser, b_renameUser})
        userButtons->addWidget(b);
    usersForm->addRow(userButtons);
    connect(e_newuser, &QLineEdit::textEdited, this, &Tf_properties::e_newuserChange);
    connect(lb_Users, &QListWidget::itemSelectionChanged, this, &Tf_properties::lb_UsersClick);
    connect(b_addUser, &QPushButton::clicked, this, &Tf_properties::b_addUserClick);
    connect(b_switchUser, &QPushButton::clicked, this, &Tf_properties::b_switchUserClick);
    connect(b_renameUser, &QPushButton::clicked, this, &Tf_properties::b_renameUserClick);

    // --- Shortcuts and LPT Remote pages
    QWidget* shortcuts = pages[settings_plan::ShortcutsPage];
    cb_RS = Named<QCheckBox>(shortcuts, "cb_RS", "Use RS remote");
    pageForms[settings_plan::ShortcutsPage]->addRow(cb_RS);
    // The port object gets the default port name and is not opened here.
    ZTXSerialPort1 = new QSerialPort(program_settings::SerialPortSettings().Port, this);
    ZTXSerialPort1->setObjectName("ZTXSerialPort1");
    t_serial = new QTimer(this);
    t_serial->setObjectName("t_serial");
    // Half a second between polls of the remote. The timer is only set up at this point; FormShow
    // starts it when the RS box is checked.
    t_serial->setInterval(500);
    CreateShortcutsPage(shortcuts, pageForms[settings_plan::ShortcutsPage]);

    QWidget* lpt = pages[settings_plan::LptPage];
    QFormLayout* lptForm = pageForms[settings_plan::LptPage];
    cb_rc = Named<QCheckBox>(lpt, "cb_rc", "Use LPT remote controller");
    lptForm->addRow(cb_rc);
    // Switch n runs command n - 1 until the settings file says otherwise.
    const std::array<QComboBox**, 4> switchLists{&cb_rc1, &cb_rc2, &cb_rc3, &cb_rc4};
    const std::array<QLabel**, 4> switchStates{&l_LCT1, &l_LCT2, &l_LCT3, &l_LCT4};
    // The index chosen in each list is the command number stored in the settings, so the order of
    // CommandNames() is part of the saved format.
    for (int n = 0; n < 4; ++n) {
        const QString number = QString::number(n + 1);
        *switchLists[n] = Named<QComboBox>(lpt, "cb_rc" + number);
        (*switchLists[n])->addItems(lpt_remote::CommandNames());
        (*switchLists[n])->setCurrentIndex(n);
        *switchStates[n] = Named<QLabel>(lpt, "l_LCT" + number);
        auto* row = new QHBoxLayout;
        row->addWidget(*switchLists[n], 1);
        row->addWidget(*switchStates[n]);
        lptForm->addRow("Switch " + number + ":", row);
    }
    l_neutral = Named<QLabel>(lpt, "l_neutral", "Neutral State:");
    lptForm->addRow(l_neutral);

    // Runs for the whole life of the window, shown or hidden. The handler decides on each
    // ten-second tick whether there is anything to count.
    tm_evfoff = new QTimer(this);
    tm_evfoff->setObjectName("tm_evfoff");
    tm_evfoff->setInterval(10000);
    connect(tm_evfoff, &QTimer::timeout, this, &Tf_properties::tm_evfoffTimer);
    tm_evfoff->start();

    b_setDevice = Named<QPushButton>(this, "b_setDevice", "&OK");
    b_close = Named<QPushButton>(this, "b_close", "&Cancel");
    b_setDevice->setDefault(true);
    connect(b_setDevice, &QPushButton::clicked, this, &Tf_properties::Button1Click);
    connect(b_close, &QPushButton::clicked, this, &Tf_properties::b_closeClick);
    // Connected after the tabs were added, since the first addTab already changes the current page
    // and the handler would run on a half-built window. The call at the end of the constructor
    // makes up for it.
    connect(PageControl1, &QTabWidget::currentChanged, this, &Tf_properties::PageControl1Change);

    auto* body = new QHBoxLayout;
    body->addWidget(p_sources);
    body->addWidget(PageControl1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(b_setDevice);
    buttons->addWidget(b_close);
    auto* window = new QVBoxLayout(this);
    window->addWidget(caption);
    window->addWidget(l_header);
    window->addLayout(body, 1);
    window->addLayout(buttons);

    ApplySetupMode(1);
    PageControl1Change();
}

// --- Options as the settings files hold them

void Tf_properties::ShowProgramSettings(const program_settings::ProgramSettings& s)
{
    // Run by ShowStore with write-back held, and by b_closeClick without, where each control that
    // changes writes itself to the store at once.
    cb_kvoTitle->setChecked(s.cb_kvoTitle);
    cb_fmanag->setChecked(s.cb_fmanag);
    cb_progBut->setChecked(s.cb_progBut);
    cb_VCRCam->setChecked(s.cb_VCRCam);
    cb_blank->setChecked(s.cb_blank);
    cb_pDir->setChecked(s.cb_pDir);
    rs_prevJPEGQ->setValue(s.rs_prevJPEGQ);
    cb_forceexit->setChecked(s.cb_forceexit);
    cb_checkUpdate->setChecked(s.cb_checkUpdate);
    cb_pc->setChecked(s.cb_pc);
    cb_file->setChecked(s.cb_file);
    cb_tl->setChecked(s.cb_tl);
    cb_rcSound->setChecked(s.cb_rcSound);
    // The wave files reach their edits through AssignSound, which checks them.
    const std::array<QComboBox*, 4> lists{cb_rc1, cb_rc2, cb_rc3, cb_rc4};
    const std::array<qint32, 4> commands{s.cb_rc1, s.cb_rc2, s.cb_rc3, s.cb_rc4};
    // A command number past the end of the list clears the selection instead of picking a wrong
    // command.
    for (int n = 0; n < 4; ++n)
        SelectIndex(lists[n], commands[n]);
    cb_rc->setChecked(s.cb_rc);
    cb_RS->setChecked(s.cb_RS);
    // The low limits are not in s. They live in model::session(), so the labels are refreshed from
    // there.
    ShowLowWarnings();
}

// Overwrites only the fields this window has controls for. WriteBack passes in a copy of the
// stored settings, so fields without a control keep their values. Any new option needs a line here
// and one in ShowProgramSettings, or it is lost on the way out or back. The wave file names are
// the exception: they are read here but set by AssignSound.
void Tf_properties::TakeProgramSettings(program_settings::ProgramSettings& s) const
{
    s.cb_kvoTitle = cb_kvoTitle->isChecked();
    s.cb_fmanag = cb_fmanag->isChecked();
    s.cb_progBut = cb_progBut->isChecked();
    s.cb_VCRCam = cb_VCRCam->isChecked();
    s.cb_blank = cb_blank->isChecked();
    s.cb_pDir = cb_pDir->isChecked();
    s.rs_prevJPEGQ = rs_prevJPEGQ->value();
    s.cb_forceexit = cb_forceexit->isChecked();
    s.cb_checkUpdate = cb_checkUpdate->isChecked();
    s.cb_pc = cb_pc->isChecked();
    s.cb_file = cb_file->isChecked();
    s.cb_tl = cb_tl->isChecked();
    s.cb_rcSound = cb_rcSound->isChecked();
    s.e_grab = e_grab->text();
    s.e_grabbed = e_grabbed->text();
    s.e_aver = e_aver->text();
    s.e_remote = e_remote->text();
    s.cb_rc1 = cb_rc1->currentIndex();
    s.cb_rc2 = cb_rc2->currentIndex();
    s.cb_rc3 = cb_rc3->currentIndex();
    s.cb_rc4 = cb_rc4->currentIndex();
    s.cb_rc = cb_rc->isChecked();
    s.cb_RS = cb_RS->isChecked();
}

void Tf_properties::ShowProjectSettings(const project_file::ProjectSettings::Properties& p)
{
    rse_FPSBase->setValue(p.rse_FPSBase);
    // The project keeps the position in the rate list, not the rate, so PlaybackRates() must keep
    // its order. A position past the end clears the choice.
    SelectIndex(cb_playbackFPS, p.cb_playbackFPS);
    cb_showAver->setChecked(p.cb_showAver);
    SetSource(p.source);
    cb_vRef->setChecked(p.cb_vRef);
    // button() gives null for an id that is not in the group, and then the current resolution
    // stays.
    if (QAbstractButton* dv = rg_dvresButtons->button(p.rg_dvres))
        dv->setChecked(true);
    // Setting the box moves the hidden copy and move pair through its toggled signal, but only
    // when the box really changes. The next statement sets the pair outright, which covers a box
    // that already had the right state.
    cb_backup->setChecked(!p.rb_folderMove);
    (p.rb_folderMove ? rb_folderMove : rb_folderCopy)->setChecked(true);
    cb_ignorethb->setChecked(p.cb_ignorethb);
    cb_justfile->setChecked(p.cb_justfile);
    cb_titlesafe->setChecked(p.cb_titlesafe);
    cb_centercross->setChecked(p.cb_centercross);
    cb_centerlines->setChecked(p.cb_centerlines);
    cb_bContour->setChecked(p.cb_bContour);
    // The slider holds whole numbers, so a fraction in the settings is dropped: 70.5 is shown as
    // 70.
    rx_OverlayMaskOpacity->setValue(int(Trunc(p.rx_OverlayMaskOpacity)));
    cb_useEVFaoff->setChecked(p.cb_useEVFaoff);
    rse_EVFaOff->setValue(int(Trunc(p.rse_EVFaOff)));
    cb_limitsize->setChecked(p.cb_limitsize);
    e_proxyW->setText(p.e_proxyW);
    e_proxyH->setText(p.e_proxyH);
    // Paths, sizes and warnings are restored as the texts that were shown. Nothing is measured or
    // looked up on disk here.
    for (int n = 0; n < 4; ++n) {
        Folders()[n]->setPlainText(p.m_folder[n]);
        Widths()[n]->setText(p.l_flWidth[n]);
        Heights()[n]->setText(p.l_flHeight[n]);
        Warnings()[n]->setText(p.l_filewarn[n]);
    }
    l_twainW->setText(p.l_twainW);
    l_twainH->setText(p.l_twainH);
    l_twainD->setText(p.l_twainD);
    l_TWAINDpi->setText(p.l_TWAINDpi);
    // The enabled state is itself part of the project settings, taken back in TakeProjectSettings.
    b_oFolder->setEnabled(p.b_oFolderEnabled);
}

// The counterpart of ShowProjectSettings, field by field; the two must be changed together. Only
// the move button is recorded, because copy and the Backup box follow from it.
void Tf_properties::TakeProjectSettings(project_file::ProjectSettings::Properties& p) const
{
    p.rse_FPSBase = rse_FPSBase->value();
    p.cb_playbackFPS = cb_playbackFPS->currentIndex();
    p.cb_showAver = cb_showAver->isChecked();
    p.source = Source();
    p.cb_vRef = cb_vRef->isChecked();
    // checkedId() is -1 when no button is checked; on the way back that id finds no button and
    // changes nothing.
    p.rg_dvres = rg_dvresButtons->checkedId();
    p.rb_folderMove = rb_folderMove->isChecked();
    p.cb_ignorethb = cb_ignorethb->isChecked();
    p.cb_justfile = cb_justfile->isChecked();
    p.cb_titlesafe = cb_titlesafe->isChecked();
    p.cb_centercross = cb_centercross->isChecked();
    p.cb_centerlines = cb_centerlines->isChecked();
    p.cb_bContour = cb_bContour->isChecked();
    p.rx_OverlayMaskOpacity = rx_OverlayMaskOpacity->value();
    p.cb_useEVFaoff = cb_useEVFaoff->isChecked();
    p.rse_EVFaOff = rse_EVFaOff->value();
    p.cb_limitsize = cb_limitsize->isChecked();
    p.e_proxyW = e_proxyW->text();
    p.e_proxyH = e_proxyH->text();
    for (int n = 0; n < 4; ++n) {
        p.m_folder[n] = Folders()[n]->toPlainText();
        p.l_flWidth[n] = Widths()[n]->text();
        p.l_flHeight[n] = Heights()[n]->text();
        p.l_filewarn[n] = Warnings()[n]->text();
    }
    p.l_twainW = l_twainW->text();
    p.l_twainH = l_twainH->text();
    p.l_twainD = l_twainD->text();
    p.l_TWAINDpi = l_TWAINDpi->text();
    p.b_oFolderEnabled = b_oFolder->isEnabled();
}

// Folder is tested first, then TWAIN, and anything else counts as video. So there is a definite
// answer even in a moment when none of the three is checked.
SourceKind Tf_properties::Source() const
{
    return rb_folder->isChecked() ? SourceKind::Folder : rb_twain->isChecked() ? SourceKind::Twain : SourceKind::Video;
}

// Checking one button unchecks the others in its group. Listeners to toggled run, but not the
// rb_...Click methods, so panels and the live picture stay as they are.
void Tf_properties::SetSource(SourceKind kind)
{
    (kind == SourceKind::Folder ? rb_folder : kind == SourceKind::Twain ? rb_twain : rb_video)->setChecked(true);
}

namespace {

// The option boxes other windows read, each with its value in the published options.
std::array<std::pair<bool model::OptionValues::*, QAbstractButton*>, 15> OptionBoxes(const Tf_properties& w)
{
    using V = model::OptionValues;
    // Pairs a member of OptionValues with the box that shows it, so ShownOptions can copy them in
    // a loop. A new option needs a pair here, a larger array size, and a place in the button list
    // of PublishOptions so that toggling it is published.
    return {{{&V::cb_vRef, w.cb_vRef},
             {&V::cb_justfile, w.cb_justfile},
             {&V::cb_UseMulti, w.cb_UseMulti},
             {&V::cb_blank, w.cb_blank},
             {&V::cb_showAver, w.cb_showAver},
             {&V::cb_file, w.cb_file},
             {&V::cb_pc, w.cb_pc},
             {&V::cb_tl, w.cb_tl},
             {&V::cb_aver, w.cb_aver},
             {&V::cb_pDir, w.cb_pDir},
             {&V::cb_progBut, w.cb_progBut},
             {&V::cb_titlesafe, w.cb_titlesafe},
             {&V::cb_centercross, w.cb_centercross},
             {&V::cb_centerlines, w.cb_centerlines},
             {&V::cb_bContour, w.cb_bContour}}};
}

}  // namespace

// Collects the values other windows read. The playback rate is given as its text here, for example
// "24", while the project settings take its position in the list.
model::OptionValues Tf_properties::ShownOptions() const
{
    model::OptionValues values;
    values.source = Source();
    values.cb_playbackFPS = cb_playbackFPS->currentText();
    values.rse_FPSBase = rse_FPSBase->value();
    values.rs_prevJPEGQ = rs_prevJPEGQ->value();
    // value is a pointer to a member of OptionValues, so this writes whichever field is paired
    // with the box.
    for (const auto& [value, box] : OptionBoxes(*this))
        values.*value = box->isChecked();
    return values;
}

// Joins the window to the options store and then makes it reachable as SettingsSteps and
// SettingsView. It is meant to run once, since a second run would connect every lambda again and
// write each change twice. The destructor undoes it.
void Tf_properties::PublishOptions()
{
    // Comes first because WriteBack does nothing while it is false.
    publishing_ = true;
    // A radio button's toggle comes when its group's check has already moved: Source() is the new kind.
    const auto writeBack = [this] { WriteBack(); };
    const std::initializer_list<QAbstractButton*> buttons{
        rb_video,     rb_twain,      rb_folder,      cb_vRef,         cb_justfile,   cb_UseMulti,   cb_blank,
        cb_showAver,  cb_file,       cb_pc,          cb_tl,           cb_aver,       cb_pDir,       cb_progBut,
        cb_titlesafe, cb_centercross, cb_centerlines, cb_bContour,    cb_kvoTitle,   cb_fmanag,     cb_VCRCam,
        cb_forceexit, cb_checkUpdate, cb_rcSound,     cb_rc,           cb_RS,         rb_folderMove, cb_ignorethb,
        cb_useEVFaoff, cb_limitsize};
    for (QAbstractButton* button : buttons)
        connect(button, &QAbstractButton::toggled, this, writeBack);
    // Changing the resolution toggles two buttons, the old one off and the new one on, so
    // WriteBack runs twice. The second run finds the same values.
    for (QAbstractButton* button : rg_dvresButtons->buttons())
        connect(button, &QAbstractButton::toggled, this, writeBack);
    for (QComboBox* list : {cb_playbackFPS, cb_rc1, cb_rc2, cb_rc3, cb_rc4})
        connect(list, &QComboBox::currentIndexChanged, this, writeBack);
    connect(rse_FPSBase, &QDoubleSpinBox::valueChanged, this, writeBack);
    connect(rse_EVFaOff, &QSpinBox::valueChanged, this, writeBack);
    for (QSlider* slider : {rs_prevJPEGQ, rx_OverlayMaskOpacity})
        connect(slider, &QSlider::valueChanged, this, writeBack);
    // textChanged is used here, unlike for typing, so that texts set by the program, such as a
    // preset's size or a sound file, reach the store too.
    for (QLineEdit* edit : {e_proxyW, e_proxyH, e_grab, e_grabbed, e_aver, e_remote})
        connect(edit, &QLineEdit::textChanged, this, writeBack);
    for (QPlainTextEdit* memo : Folders())
        connect(memo, &QPlainTextEdit::textChanged, this, writeBack);
    WriteBackCaptureChoices();
    // From here on changes made by others in the store appear in the controls.
    connect(&model::options(), &model::Options::changed, this, &Tf_properties::ShowStore);
    // Fills the store with what the window shows now. It runs before the window is announced
    // below, so whoever finds the window also finds its options.
    WriteBack();
    SetSettingsSteps(this);
    SetSettingsView(this);
}

// Copies the controls into the store. It steps aside in three cases: before publishing, while
// ShowStore is still setting controls, when half of them would be old, and while it is already
// running. Controls without a connected signal, such as the labels, need a direct call after they
// change.
void Tf_properties::WriteBack()
{
    if (!publishing_ || showingStore_ || writingBack_)
        return;
    writingBack_ = true;
    model::Options& options = model::options();
    // Starts from the stored values, so settings without a control in this window survive the
    // round trip.
    program_settings::ProgramSettings program = options.Program();
    TakeProgramSettings(program);
    options.SetProgram(program);
    project_file::ProjectSettings::Properties shown = options.properties();
    TakeProjectSettings(shown);
    options.SetProperties(shown);
    options.SetGrabbing({cb_UseMulti->isChecked(), cb_aver->isChecked()});
    options.SetCapture(ShownCaptureChoices());
    options.Set(ShownOptions());
    // The flag is cleared by hand, so no return may be added between setting it and this line;
    // otherwise the window would stop writing for good.
    writingBack_ = false;
}

// Shows store changes made elsewhere. Changes caused by WriteBack itself are ignored, as are keys
// this window does not hold. Only the groups named in keys are shown, with write-back held until
// all are in place, and then the controls are written back once. A stored auto-off time of 150
// meets a box that ends at 99, so 99 is shown and 99 is stored.
void Tf_properties::ShowStore(model::OptionKeys keys)
{
    if (writingBack_ || !(keys & (model::OptionKey::Properties | model::OptionKey::Program | model::OptionKey::Grabbing |
                                  model::OptionKey::Capture)))
        return;
    const model::Options& options = model::options();
    showingStore_ = true;
    if (keys & model::OptionKey::Program)
        ShowProgramSettings(options.Program());
    if (keys & model::OptionKey::Properties)
        ShowProjectSettings(options.properties());
    if (keys & model::OptionKey::Grabbing) {
        cb_UseMulti->setChecked(options.grabbing().cb_UseMulti);
        cb_aver->setChecked(options.grabbing().cb_aver);
    }
    if (keys & model::OptionKey::Capture)
        ShowCaptureChoices(options.capture());
    showingStore_ = false;
    // The store keeps what the controls took, so a value they clamped is the one saved.
    WriteBack();
}

void Tf_properties::ShowExposures(const side_files::ExposureSettings& settings)
{
    // The whole table is kept, not just the rows shown, because ShownExposures later starts from
    // this copy.
    Exposures = settings;
    ShowExposures();
}

QString Tf_properties::CaptureDeviceName() const { return cb_capDevices->currentText(); }

// Changes the buttons only. The names and counts in model::streams() are not touched, and
// UpdateStreamCounts shows them again the next time it runs.
void Tf_properties::ClearSourceButtons()
{
    const std::array<QRadioButton*, 4> devices{rb_cap1, rb_cap2, rb_cap3, rb_cap4};
    const std::array<QRadioButton*, 4> folders{rb_fold1, rb_fold2, rb_fold3, rb_fold4};
    for (int n = 0; n < 4; ++n) {
        devices[n]->setText("No Device");
        devices[n]->setEnabled(n == 0);
        folders[n]->setEnabled(n == 0);
    }
}

namespace {
// A plain pointer that owns nothing. PublishOptions sets it and the destructor clears it, so
// callers have to check for null.
SettingsSteps* TheSettingsSteps = nullptr;
}  // namespace

SettingsSteps* settingsSteps() { return TheSettingsSteps; }
void SetSettingsSteps(SettingsSteps* steps) { TheSettingsSteps = steps; }

Tf_properties::~Tf_properties()
{
    // Cleared only if it still names this window; another one may have taken its place by then.
    if (settingsSteps() == this)
        SetSettingsSteps(nullptr);
    if (settingsView() == this)
        SetSettingsView(nullptr);
    // The exposure table's rows go with the widgets, after this part of the window is gone.
    lv_exposures->model()->disconnect(this);
    // A window that never published leaves the store alone, since its values did not come from
    // here.
    if (publishing_)
        model::options().Reset();
}

// --- Show, OK, Cancel

void Tf_properties::FormShow()
{
    // Taken before anything else, because the steps below change controls and Cancel must bring
    // back what was there when the window opened.
    TakeProgramSettings(Kept.program);
    TakeProjectSettings(Kept.project);
    // The two limits live in the session and change at once when their buttons are pressed, so
    // they are remembered apart from the settings.
    Kept.lowRam = model::session().LowRamWarning();
    Kept.lowDisk = model::session().LowDiskWarning();
    Kept.proxyW = e_proxyW->text();
    Kept.proxyH = e_proxyH->text();
    // With a persistence window the saved port name counts, otherwise the one the port object has.
    ShowSerialSettings(windows_.io ? windows_.io->SerialSettings.Port : ZTXSerialPort1->portName());
    if (cb_RS->isChecked())
        t_serial->start();
    // Brings the visible box in line with the hidden pair, which is the one that counts.
    cb_backup->setChecked(rb_folderCopy->isChecked());
    Kept.folderMove = rb_folderMove->isChecked();
    ShowCameraBinding();
    SyncCameraControls();
    // Applies the plan of the current mode again, and that may change the source and the reference
    // box. Kept.source is read after this, and so holds the source the mode stands for.
    SelectSetupMode(model::captureSetup().SetupMode());
    // From now on OK is the user's: Button1Click takes the FPS base and asks for a retime of the
    // sheet only when this flag is off.
    model::session().SetApplyingProjectSettings(false);
    Kept.ignoreThumbnails = cb_ignorethb->isChecked();
    Kept.source = Source();
    Kept.dvResolution = rg_dvresButtons->checkedId();
    FillShortcutLists(5);
    cb_kvoTitle->setChecked(model::startup().ShowTitleBar());
    ShowLowWarnings();
    FillUsers(lb_Users, windows_.io);
    // Each source shows its own panel: a TWAIN source keeps its Test Acquire within reach.
    if (rb_folder->isChecked())
        ShowPanels(false, true, false);
    else if (rb_twain->isChecked())
        rb_twainClick();
    else
        rb_videoClick();
    // Reopens the source and fills the device list. SelectStreamDevice comes after it because it
    // looks for the stream's device name among the listed entries.
    b_refreshClick();
    SelectStreamDevice();
    PageControl1Change();
    // No device open: V1 takes the first listed device, a real one only; the live-view entry is only
    // ever chosen by the user, so a machine without a camera never binds it by itself.
    if (model::captureSetup().CaptureDevice() < 0 && settingsHost().Present() &&
        !settingsHost().m_captureDevs().isEmpty() &&
        !settings_plan::IsLiveViewDevice(settingsHost().m_captureDevs().first())) {
        // b_setCurrClick reads the device from the list and the target from the current stream, so
        // both have to be set before it is called. The refresh at the start makes sure the list is
        // filled.
        b_refreshClick();
        model::streams().SetVideoDeviceName(0, settingsHost().m_captureDevs().first());
        model::streams().SetCurrentVideoStream(0);
        cb_capDevices->setCurrentIndex(0);
        b_setCurrClick();
    }
    // Checks the first stream of each kind for display. setChecked does not emit clicked, so
    // neither stream handler runs.
    rb_cap1->setChecked(true);
    rb_fold1->setChecked(true);
    // The LPT page is taken out of sight on each show. Its controls still exist and still take
    // part in loading and saving.
    PageControl1->setTabVisible(settings_plan::LptPage, false);
}

// A spontaneous event comes from the window system, for example when a minimised window is
// restored. Running FormShow then would overwrite Kept with half-edited choices, and Cancel could
// no longer undo them.
void Tf_properties::showEvent(QShowEvent* event)
{
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

// Applies the window's choices. Sizes and the first streams are set, ApplySource then switches the
// source, and only if it agrees are the tables saved, the FPS base taken and the window hidden.
// The project reader runs the same steps with ApplyingProjectSettings set, and then the base and
// the retime are left out.
void Tf_properties::Button1Click()
{
    // A live reference goes along with folder pictures, so the folder button is checked first.
    // ApplySource then runs both the live part and the folder part.
    if (cb_vRef->isChecked())
        rb_folder->setChecked(true);
    // Works out all sizes from the two texts before the display model is changed, so both calls
    // below use results from the same old state.
    const settings_plan::PreviewSizes sizes =
        settings_plan::PreviewSizesOnOk(e_proxyW->text(), e_proxyH->text(), model::display().PreviewWidths(), model::display().PreviewHeights());
    model::display().SetProxySize(sizes.proxyWidth, sizes.proxyHeight);
    model::display().SetPreviewSizes(sizes.widths, sizes.heights);
    project::soundTrack().ShowCaption();
    setCursor(Qt::WaitCursor);
    // Back to F1 and V1: ApplySource may call b_setCurrClick, which binds the shown device to the
    // current stream, and its own test asks for stream 0.
    model::streams().SetCurrentFolderStream(0);
    model::streams().SetCurrentVideoStream(0);
    model::timeLapse().SetEvfIdleTicks(0);
    settingsHost().SetIgnoreThumbnails(cb_ignorethb->isChecked());
    // Cleared first and then set again only if V1 carries the live-view entry, so a flag from an
    // earlier source does not linger.
    model::live().SetDslrSource(false);
    if (settings_plan::IsLiveViewDevice(model::streams().VideoDeviceNames(0))) {
        model::live().SetDslrSource(true);
        model::live().SetSourceDeviceState(0, 1);
    }
    if (!model::session().ApplyingProjectSettings())
        model::session().SetXSheetRetimePending(true);
    Kept.folderMove = rb_folderMove->isChecked();
    // Off for every source; ApplyFolderSource turns it on again when folders are really in use.
    mainmenu::menu().SetEnabled(mainmenu::id::ResetFolderMonitors1, false);

    // Whatever refuses below leaves the window open with the user's choices.
    if (!ApplySource()) {
        // This path leaves early, so the wait cursor set above has to be taken back here as well
        // as at the end.
        unsetCursor();
        return;
    }

    model::startup().SetShowTitleBar(cb_kvoTitle->isChecked());
    project::mixView().ResetSourceButtons();
    if (model::project().ProjectOpen()) {
        SaveCommandTable();
        if (windows_.io) {
            // The camera choices go to the persistence window first, because SaveCameraFunctions
            // is called on it right after.
            for (int n = 0; n < 4; ++n)
                windows_.io->cb_camF[size_t(n)] = Cameras()[n]->currentIndex();
            windows_.io->SaveProjectExposures();
            windows_.io->SaveCameraFunctions();
        }
    }
    if (!model::session().ApplyingProjectSettings()) {
        // The old base is remembered so that the sequence is rebuilt only when the store really
        // took another one. Going from 24 to 25 opens it again, while 24 to 24 does not.
        const quint8 base = model::options().FpsBase();
        model::options().TakeFpsBase(rse_FPSBase->value());
        // The X-Sequencer's timecodes follow the new base.
        if (project::sequencer().HasRows() && model::options().FpsBase() != base)
            project::sequencer().OpenXSequence();
        // Uses the base the store took, not the number in the box, so playback and project agree.
        model::playback().SetInstantPlaybackFps(model::options().FpsBase());
        ShowFpsBase();
    }
    if (model::project().ProjectOpen()) {
        if (rb_video->isChecked()) {
            // The device and name are set before ApplyCaptureSource, which opens whatever the
            // model names.
            model::captureSetup().SetCaptureDevice(cb_capDevices->currentIndex());
            model::captureSetup().SetCurrentDeviceName({});
            ApplyCaptureSource();
            if (windows_.project)
                windows_.project->update();
        } else {
            project::mixView().SwitchSource(cb_vRef->isChecked());
        }
    }
    settingsHost().UpdateMaskGeometry();
    project::mixView().ShowMode(model::project().AppMode());
    hide();
    project::mixView().ShowFullMix();
    unsetCursor();
    if (model::project().ProjectOpen()) {
        if (windows_.project)
            windows_.project->UpdateCaption();
        project::mixView().UpdateSourceButtons();
    }
}

// Undoes the choices made since the window was shown, from Kept, and saves the result. The Close
// label on some pages leads here as well, so changes made there are put back too. Some steps taken
// while the window was open, such as made folders or a renamed user, are not reversed here.
void Tf_properties::b_closeClick()
{
    // Each dimension is looked at alone: a width of 0 becomes 320 and a height of 0 becomes 240,
    // and other values stay.
    model::display().SetCaptureSize(model::display().CaptureWidth() == 0 ? 320 : model::display().CaptureWidth(),
                                    model::display().CaptureHeight() == 0 ? 240 : model::display().CaptureHeight());
    if (!model::project().ProjectOpen())
        rb_videoClick();
    // Every choice shown at Show comes back, the file operation included, so the save below keeps them.
    ShowProgramSettings(Kept.program);
    ShowProjectSettings(Kept.project);
    // The session holds the limits, so they go back there first and the labels are then drawn from
    // it.
    model::session().SetLowRamWarning(Kept.lowRam);
    model::session().SetLowDiskWarning(Kept.lowDisk);
    ShowLowWarnings();
    e_proxyW->setText(Kept.proxyW);
    e_proxyH->setText(Kept.proxyH);
    project::soundTrack().ShowCaption();
    // Comes after ShowProjectSettings on purpose: Kept.source was read later than Kept.project and
    // is the one that should win.
    SetSource(Kept.source);
    if (QAbstractButton* dv = rg_dvresButtons->button(Kept.dvResolution))
        dv->setChecked(true);
    cb_ignorethb->setChecked(Kept.ignoreThumbnails);
    // Kept.captureDevice is the device at the last filling of the list. If it no longer fits the
    // list, the selection is cleared.
    SelectIndex(cb_capDevices, Kept.captureDevice);
    model::captureSetup().SetCaptureDevice(Kept.captureDevice);
    cb_backup->setChecked(!Kept.folderMove);
    // Browsing for a folder sets a stream's measured size to zero. The remembered sizes are put
    // back, or the next OK would ask for a new test picture.
    if (rb_folder->isChecked())
        for (int n = 0; n < 4; ++n)
            SetMeasuredSize(Record(windows_.io), n, Kept.folderSizes[size_t(n)]);
    if (windows_.io)
        windows_.io->SaveProgramIni();
    // The live source is also chosen for a folder source with a reference, since its live picture
    // is still needed.
    if (rb_video->isChecked() || cb_vRef->isChecked())
        project::mixView().SelectLiveSource();
    else
        project::mixView().SelectFolderSource();
    project::mixView().ResetSourceButtons();
    model::startup().SetShowTitleBar(cb_kvoTitle->isChecked());
    settingsHost().SetIgnoreThumbnails(cb_ignorethb->isChecked());
    if (model::project().ProjectOpen()) {
        if (windows_.project)
            windows_.project->UpdateCaption();
        project::mixView().UpdateSourceButtons();
        if (windows_.io)
            windows_.io->SaveProjectExposures();
    }
    hide();
}

namespace {
void EnableItem(mainmenu::MenuId name, bool enabled)
{
    mainmenu::menu().SetEnabled(name, enabled);
}

void History(const QString& text)
{
    history::log().AddEntry(text);
}

// Empties the path in the record and in each existing watcher for all four streams, not just those
// in use, so no folder goes on delivering pictures to another kind of source.
void ClearWatchedFolders(project_file::ProjectSettings& record)
{
    for (int n = 0; n < 4; ++n)
        SetWatchedFolder(record, n, {});
}
}  // namespace

// Switches to the chosen source. False means that it refused after telling the user why, and the
// caller must keep the window open. With a live reference the first part prepares the video side,
// and then ApplyFolderSource does the rest, because the folder button is checked.
bool Tf_properties::ApplySource()
{
    if (rb_video->isChecked() || cb_vRef->isChecked()) {
        // The device the list shows for V1 is the one the user means: OK binds it as Set would.
        if (model::project().ProjectOpen() && rb_cap1->text() == "No Device" && model::captureSetup().SetupMode() != 3 &&
            model::streams().CurrentVideoStream() == 0 && cb_capDevices->currentIndex() >= 0 &&
            !settings_plan::IsLiveViewDevice(cb_capDevices->currentText()))
            b_setCurrClick();
        // The same test again: if the binding above worked, the text of V1 has changed and this is
        // skipped. Mode 3 is left out because its source is the camera's live view and not a
        // listed video device.
        if (model::project().ProjectOpen() && rb_cap1->text() == "No Device" && model::captureSetup().SetupMode() != 3) {
            QStringList listed;
            for (int i = 0; i < cb_capDevices->count(); ++i)
                listed << cb_capDevices->itemText(i);
            Box(settings_plan::NoVideoSourceText(listed), mtInformation);
            ShowPanels(true, false, false);
            const QPoint at = mapToGlobal(QPoint(0, 0));
            // Puts the mouse pointer at the Set button, the next thing the user has to press.
            QCursor::setPos(at.x() + PageControl1->x() + p_svideo->x() + b_setCurr->x() + 10, at.y() + 160);
            return false;
        }
        EnableItem(mainmenu::id::ResetCaptureDevice1Manual, true);
        // The live picture is about to start, so the box is set to match. It raises no clicked
        // signal, and the reset below is called directly.
        cb_Preview->setChecked(true);
        model::live().SetCaptureDeviceTimedOut(true);
        settingsHost().ResetCaptureDevice1Click();
    }
    if (rb_video->isChecked())
        return ApplyVideoSource();
    if (rb_twain->isChecked())
        return ApplyTwainSource();
    return ApplyFolderSource();
}

// Has no case in which it refuses. Pictures now come from the device, so original files are turned
// off, the watchers are stopped and the live mix is allowed.
bool Tf_properties::ApplyVideoSource()
{
    cb_justfile->setChecked(false);
    EnableItem(mainmenu::id::FrameAverage1, true);
    EnableItem(mainmenu::id::ToggleVF1, false);
    Kept.source = SourceKind::Video;
    project::captureView().ShowSourceControls(project::CaptureView::SourceControls::None);
    project::mixView().AllowLiveMix(true);
    ClearWatchedFolders(Record(windows_.io));
    // Streams that were counted but have no device are dropped. The decision is made from the
    // texts on the buttons, so those have to be up to date at this point.
    if (model::project().ProjectOpen() && model::streams().VideoStreamCount() > 1) {
        rb_cap1->setChecked(true);
        std::array<QString, 4> captions;
        for (int n = 0; n < 4; ++n)
            captions[n] = Streams()[n]->text();
        model::streams().SetVideoStreamCount(
            settings_plan::TrimmedVideoStreamCount(model::streams().VideoStreamCount(), captions));
    }
    // Written after the trimming, so the history names the number of streams really used.
    History(
        settings_plan::VideoSourceHistory(model::streams().VideoStreamCount(), model::streams().VideoDeviceNames()));
    return true;
}

bool Tf_properties::ApplyTwainSource()
{
    EnableItem(mainmenu::id::ToggleVF1, false);
    cb_justfile->setChecked(false);
    project_file::ProjectSettings& record = Record(windows_.io);
    // The width stays 0 until b_twainTestClick has read a picture. This refusal comes before the
    // live picture is stopped, so the old source keeps running.
    if (record.TwainWidth == 0) {
        Box("Please Test Acquire first.", mtInformation);
        return false;
    }
    EnableItem(mainmenu::id::FrameAverage1, false);
    model::live().SetLiveSourceOn(false);
    project::captureView().StopLive();
    project::captureView().ShowSourceControls(project::CaptureView::SourceControls::Scanner);
    Kept.source = SourceKind::Twain;
    // Stream 0 holds the scan's preview size, set there by b_twainTestClick.
    model::display().SetCaptureSize(model::display().PreviewWidths(0), model::display().PreviewHeights(0));
    project::mixView().AllowLiveMix(false);
    model::streams().SetFolderStreamCount(1);
    ClearWatchedFolders(Record(windows_.io));
    History("Set TWAIN Source - " + l_TwainDev->text());
    return true;
}

// Makes the watched folders the source. With a project open each stream in use needs an existing
// folder and one measured picture; otherwise the method tells the user what to do and returns
// false. Without a project both checks are skipped.
bool Tf_properties::ApplyFolderSource()
{
    project_file::ProjectSettings& record = Record(windows_.io);
    if (model::project().ProjectOpen()) {
        // Silent, so missing folders are created without a question.
        if (!CheckFolderMonitors(true))
            return false;
        bool ready = true;
        // All streams are visited even after one is found unmeasured, so each gets its reference
        // size and a ready watcher before the refusal.
        for (int n = 0; n < std::clamp(model::streams().FolderStreamCount(), 1, 4); ++n) {
            // The size measured by the test picture becomes the one later grabs are compared with.
            SetReferenceSize(Record(windows_.io), n, MeasuredSize(Record(windows_.io), n));
            if (TWatchFolder* folder = model::captureSetup().WatchFolders(n)) {
                folder->SetEnter(true);
                folder->setPbsStatus(pbsReady);
            }
            if (MeasuredSize(Record(windows_.io), n).width == 0)
                ready = false;
        }
        if (!ready) {
            const quint8 mode = model::captureSetup().SetupMode();
            const QString message = settings_plan::FolderNotReadyMessage(mode, ListedCameras() > 0);
            // In the two folder modes the user has to put a picture in the folder, so Retry opens
            // it. In the camera modes the picture comes from Test Release, and the pointer is
            // moved there instead.
            if (mode == 5 || mode == 6) {
                if (Box(message, mtInformation, mbOKRetry) == mrRetry)
                    b_oFolderClick();
            } else {
                Box(message, mtInformation);
                const QPoint at = mapToGlobal(QPoint(0, 0));
                QCursor::setPos(at.x() + p_sources->x() + b_release->x() + 30,
                                at.y() + p_sources->y() + p_canon->y() + b_release->y() - 10);
            }
            // Refuses even after Retry: the picture has yet to arrive, and OK must be pressed
            // again.
            return false;
        }
    }
    EnableItem(mainmenu::id::FrameAverage1, false);
    EnableItem(mainmenu::id::ToggleVF1, false);
    EnableItem(mainmenu::id::ResetFolderMonitors1, true);
    std::array<project_file::ProjectSettings::Size, 4> measured;
    for (int n = 0; n < 4; ++n)
        measured[size_t(n)] = MeasuredSize(Record(windows_.io), n);
    QString history =
        settings_plan::FolderSourceHistory(model::streams().FolderStreamCount(), record.WatchedFolders, measured);
    // A reference keeps the live picture and its menu items going beside the folder pictures.
    // Without one the live stream is stopped and mixing is switched off.
    if (cb_vRef->isChecked()) {
        EnableItem(mainmenu::id::ToggleVF1, true);
        EnableItem(mainmenu::id::FrameAverage1, true);
        history +=
            settings_plan::ReferenceHistory(model::streams().VideoStreamCount(), model::streams().VideoDeviceNames());
    } else {
        project::captureView().StopLive();
        project::mixView().AllowLiveMix(false);
        model::captureSetup().SetLiveMixOn(false);
    }
    History(history);
    project::captureView().ShowSourceControls(project::CaptureView::SourceControls::Folder);
    // The current stream decides the capture size, and the clamp keeps a stream number out of
    // range from running past the four sizes.
    const int stream = std::clamp(model::streams().CurrentFolderStream(), 0, 3);
    model::display().SetCaptureSize(model::display().PreviewWidths(stream), model::display().PreviewHeights(stream));
    Kept.source = SourceKind::Folder;
    // Ends the measuring mode that RefreshFolderStream started for this stream, so its next
    // picture is no longer taken as a test.
    if (TWatchFolder* folder = model::captureSetup().WatchFolders(stream))
        folder->FLTestMode = false;
    return true;
}

// Fits the left panel and the buttons to the page shown. It relies on the page order: every page
// up to and including MultiExposurePage deals with the source and shows the wizard, and the others
// hide it.
void Tf_properties::PageControl1Change()
{
    const bool sourcePages = PageControl1->currentIndex() <= settings_plan::MultiExposurePage;
    p_wizard->setVisible(sourcePages);
    // The DSLR panel needs three things together: a source page, a folder source and a mode whose
    // plan includes it.
    p_canon->setVisible(sourcePages && rb_folder->isChecked() &&
                        settings_plan::PlanOfSetupMode(model::captureSetup().SetupMode()).dslrPanel);
    p_sources->setMinimumHeight(sourcePages ? 130 : 20);
    if (!sourcePages)
        b_setDevice->setEnabled(true);
    const int page = PageControl1->currentIndex();
    // Only the label changes. Whatever it says, the button runs b_closeClick.
    b_close->setText(page == settings_plan::CapturePage || page == settings_plan::ShortcutsPage ? "&Cancel" : "&Close");
}

void Tf_properties::changeEvent(QEvent* event)
{
    // While this window is active the main menu's shortcuts are detached, so keys pressed here do
    // not start program commands. They return as soon as another window becomes active. Without a
    // project or a host nothing is changed.
    if (event->type() == QEvent::ActivationChange && model::project().ProjectOpen() && settingsHost().Present()) {
        if (isActiveWindow())
            settingsHost().DetachMenuShortcuts();
        else
            settingsHost().ApplyMenuShortcuts();
    }
    QDialog::changeEvent(event);
}

// --- Capture setup

void Tf_properties::SelectSetupMode(int mode)
{
    // Anything outside 1 to 7 falls back to the video mode: 0 and 9 both become 1.
    const int m = mode >= 1 && mode <= 7 ? mode : 1;
    // setChecked emits neither pressed nor released, so SetupModeClick does not run and no camera
    // is touched here.
    setupModes[m - 1]->setChecked(true);
    ApplySetupMode(m);
}

// Stores the mode and shows its plan: source, reference, panels and highlights. It starts and
// stops no device itself, which is left to SetupModeClick. The mode is stored before the controls
// change, since changing them runs WriteBack.
void Tf_properties::ApplySetupMode(int mode)
{
    model::captureSetup().SetSetupMode(quint8(mode));
    const settings_plan::SetupModePlan plan = settings_plan::PlanOfSetupMode(mode);
    SetSource(plan.source);
    cb_vRef->setChecked(plan.reference);
    ShowPanels(plan.videoPanel, plan.folderPanel, plan.twainPanel);
    // Choosing a mode while a later page is open must not bring the panel up there;
    // PageControl1Change shows it when the user comes back.
    p_canon->setVisible(plan.dslrPanel && PageControl1->currentIndex() <= settings_plan::MultiExposurePage);
    Highlight(b_capDev, plan.highlightCaptureDevice);
    Highlight(b_FMdev, plan.highlightFolderMonitor);
    // With more than one camera the user has to pick one, so Connect and Reset stand out.
    const bool severalCameras = ListedCameras() > 1;
    Highlight(b_reset, severalCameras);
    Highlight(b_connect, severalCameras);
}

void Tf_properties::ShowPanels(bool video, bool folder, bool twain)
{
    p_svideo->setVisible(video);
    p_sFolder->setVisible(folder);
    p_sTwain->setVisible(twain);
}

namespace {
// The live-view device is cleared from V1 when the live view was the source.
void ClearLiveViewDevice(QRadioButton* v1)
{
    // Called before DslrSource() is read, in the same order as in b_setCurrClick.
    if (project::remoteCamera().Present())
        kvo_remote::UpdateEVFSourceFlag();
    if (!model::live().DslrSource())
        return;
    // The button text, the device number and the name are all cleared, so no part still points at
    // the live view.
    v1->setText("No Device");
    model::streams().SetVideoStreamDevice(0, 0);
    model::streams().SetVideoDeviceName(0, "No Device");
}
}  // namespace

// Does the work of a click on a mode button. Beyond ApplySetupMode it sets the file handling,
// connects the camera and starts or stops its live view. The order inside each case matters,
// because later steps read what earlier ones set.
void Tf_properties::SetupModeClick(int mode)
{
    auto stopEvf = [] { project::remoteCamera().StopLiveView(); };
    // Reconnecting is tried only when no camera is listed, so a working connection is left alone.
    auto resetWhenNoCamera = [] {
        if (ListedCameras() == 0)
            project::remoteCamera().Reconnect();
    };
    switch (mode) {
    case 1:
        rb_WZvideoClick();
        return;
    case 2:
    case 4:
        // Camera pictures are moved out of the folder, with no backup left there, and the original
        // files are used.
        rb_folderMove->setChecked(true);
        cb_backup->setChecked(false);
        cb_justfile->setChecked(true);
        ClearLiveViewDevice(rb_cap1);
        // Has to come before ApplySetupMode: that checks the folder button, and rb_folderClick
        // returns at once when it is already checked, so the live stream would not be stopped.
        if (mode == 2)
            rb_folderClick();
        ApplySetupMode(mode);
        resetWhenNoCamera();
        stopEvf();
        // The camera is selected before the controls are copied, so that the panel shows the
        // values of the right one.
        ConnectBoundCamera();
        SyncCameraControls();
        return;
    case 3:
        rb_folderMove->setChecked(true);
        cb_backup->setChecked(false);
        cb_justfile->setChecked(true);
        model::streams().SetLastVideoStream(-1);
        ApplySetupMode(3);
        resetWhenNoCamera();
        // The last entry of the list is the one this mode binds: with three entries that is index
        // 2. An empty list gives -1, which means no selection.
        cb_capDevices->setCurrentIndex(cb_capDevices->count() - 1);
        // Binds the entry just chosen to the current video stream. It comes before StartLiveView,
        // so the source is set up when the first picture arrives.
        b_setCurrClick();
        ConnectBoundCamera();
        project::remoteCamera().StartLiveView();
        SyncCameraControls();
        return;
    case 5:
    case 6:
        ClearLiveViewDevice(rb_cap1);
        // Called ahead of ApplySetupMode for the same reason as in mode 2.
        rb_folderClick();
        ApplySetupMode(mode);
        if (mode == 6)
            stopEvf();
        // Creates folders for streams that have none, without asking, so the monitor can start at
        // once.
        CheckFolderMonitors(true);
        return;
    case 7:
        rb_twainClick();
        ApplySetupMode(7);
        stopEvf();
        CheckFolderMonitors(true);
        return;
    default:
        return;
    }
}

// Also called by the main window, so it checks its own button instead of counting on a click. The
// camera's live view is stopped last, after the video source has been set.
void Tf_properties::rb_WZvideoClick()
{
    rb_WZvideo->setChecked(true);
    model::streams().SetLastVideoStream(-1);
    rb_videoClick();
    ApplySetupMode(1);
    project::remoteCamera().StopLiveView();
}

// Shows the video panel and refreshes the device, but does not check the video button: the source
// of the current mode stays. In the TWAIN mode the button does nothing.
void Tf_properties::b_capDevClick()
{
    if (model::captureSetup().SetupMode() == 7)
        return;
    ShowPanels(true, false, false);
    rb_videoClick();
}

void Tf_properties::b_FMdevClick()
{
    if (model::captureSetup().SetupMode() == 7)
        return;
    // Applies the mode again to undo what b_capDevClick may have shown, before the folder panel is
    // put in front.
    ApplySetupMode(model::captureSetup().SetupMode());
    ShowPanels(false, true, false);
    // Switches the source to folder, unless the mode has already done so.
    rb_folderClick();
}

// Prepares the video panel without checking rb_video. The device is reset before the list is
// filled, and the stream counts come last because they set the button texts.
void Tf_properties::rb_videoClick()
{
    ShowPanels(true, false, false);
    const QStringList devices = settingsHost().m_captureDevs();
    // value() gives an empty name when no device is open and the index is -1, or when the device
    // has gone from the list.
    project::captureView().NameSource(devices.value(model::captureSetup().CaptureDevice()));
    settingsHost().ResetCaptureDevice1Click();
    FillDeviceList();
    UpdateStreamCounts();
}

namespace {
void StopLiveStream()
{
    // Nothing is stopped twice: the flag is dropped together with the live picture.
    if (!model::live().LiveStreamRunning())
        return;
    project::captureView().StopLive();
    model::live().SetLiveStreamRunning(false);
}
}  // namespace

void Tf_properties::rb_twainClick()
{
    StopLiveStream();
    // A scanner has no live reference. The box is unchecked and blocked until rb_folderClick
    // enables it again.
    cb_vRef->setChecked(false);
    cb_vRef->setEnabled(false);
    rb_twain->setChecked(true);
    ShowPanels(false, false, true);
    project::captureView().NameSource("TWAIN - " + l_TwainDev->text());
    b_setDevice->setEnabled(true);
}

void Tf_properties::rb_folderClick()
{
    // Already a folder source, so the live picture and the panels are left as they are. Callers
    // that want those steps must come here before they check the button themselves.
    if (rb_folder->isChecked())
        return;
    StopLiveStream();
    cb_vRef->setEnabled(true);
    rb_folder->setChecked(true);
    ShowPanels(false, true, false);
    project::captureView().NameSource(
        Record(windows_.io).WatchedFolders[std::clamp(model::streams().CurrentFolderStream(), 0, 3)]);
    b_setDevice->setEnabled(true);
}

// Fills the list again and selects the open device. It also renews Kept.captureDevice, so Cancel
// returns to the device open at the last filling, and sets the base box back to the stored FPS
// base.
void Tf_properties::FillDeviceList()
{
    cb_capDevices->clear();
    cb_capDevices->addItems(settings_plan::DeviceList(settingsHost().m_captureDevs()));
    SelectIndex(cb_capDevices, model::captureSetup().CaptureDevice());
    Kept.captureDevice = model::captureSetup().CaptureDevice();
    rse_FPSBase->setValue(model::options().FpsBase());
    if (rb_video->isChecked())
        cb_capDevicesChange();
}

void Tf_properties::cb_capDevicesChange()
{
    const qint32 device = model::captureSetup().CaptureDevice();
    // The device dialogs work on the open device, so they are offered only while it is the one
    // selected. The second test is needed because -1 equals -1 when nothing is open and nothing is
    // selected.
    const bool open = cb_capDevices->currentIndex() == device && device >= 0;
    p_capSets->setEnabled(open);
    b_capturepin->setEnabled(open);
    b_devSettings->setEnabled(open);
    b_vInput->setEnabled(open && model::captureSetup().VideoInputPagesAvailable());
    p_vfw->setVisible(false);
}

// Streams are counted from 1 on the buttons and from 0 in the model: V3 becomes 2. The current
// stream is set first because SelectStreamDevice reads it.
void Tf_properties::StreamClick(int stream)
{
    model::streams().SetCurrentVideoStream(stream - 1);
    SelectStreamDevice();
    b_refreshClick();
}

// Makes the device of the current stream the current one, selects it in the list by name and
// refreshes all four button texts. It also remembers the measured folder sizes that Cancel puts
// back.
void Tf_properties::SelectStreamDevice()
{
    const int stream = std::clamp(model::streams().CurrentVideoStream(), 0, 3);
    model::captureSetup().SetCaptureDevice(model::streams().VideoStreamDevices(stream));
    // A stored name of "0" stands for no name, and then the list selection is left alone.
    const QString name =
        model::streams().VideoDeviceNames(stream) == "0" ? QString() : model::streams().VideoDeviceNames(stream);
    model::captureSetup().SetCurrentDeviceName(name);
    for (int i = 0; i < cb_capDevices->count(); ++i)
        if (!name.isEmpty() && cb_capDevices->itemText(i) == name)
            cb_capDevices->setCurrentIndex(i);  // the last equal entry wins
    for (int n = 0; n < 4; ++n) {
        // The name is passed through DeviceCaption and stored again, so the model and the buttons
        // hold the same text afterwards.
        model::streams().SetVideoDeviceName(n, settings_plan::DeviceCaption(model::streams().VideoDeviceNames(n)));
        Streams()[n]->setText(model::streams().VideoDeviceNames(n));
    }
    for (int n = 0; n < 4; ++n)
        Kept.folderSizes[size_t(n)] = MeasuredSize(Record(windows_.io), n);
}

// The one place that brings both counts into range and the controls in line with them: 0 becomes 1
// and 7 becomes 4. With a count of 2, streams 1 and 2 are enabled and the others are off.
void Tf_properties::UpdateStreamCounts()
{
    model::streams().SetVideoStreamCount(std::clamp(model::streams().VideoStreamCount(), 1, 4));
    model::streams().SetFolderStreamCount(std::clamp(model::streams().FolderStreamCount(), 1, 4));
    // Blocked because the valueChanged handler of this box calls this method again.
    rsb_vsrc->blockSignals(true);
    rsb_vsrc->setValue(model::streams().VideoStreamCount());
    rsb_vsrc->blockSignals(false);
    rsb_fsrc->blockSignals(true);
    rsb_fsrc->setValue(model::streams().FolderStreamCount());
    rsb_fsrc->blockSignals(false);
    l_source->setNum(model::streams().VideoStreamCount());
    l_fmons->setNum(model::streams().FolderStreamCount());
    for (int n = 0; n < 4; ++n) {
        Streams()[n]->setEnabled(n < model::streams().VideoStreamCount());
        Streams()[n]->setText(settings_plan::DeviceCaption(model::streams().VideoDeviceNames(n)));
        const bool folderInUse = n < model::streams().FolderStreamCount();
        // Everything that belongs to a folder stream is switched together, so an unused stream
        // cannot be edited in part.
        for (QWidget* w : std::initializer_list<QWidget*>{FolderButtons()[n], Folders()[n], Warnings()[n], Widths()[n],
                                                           Heights()[n], Cameras()[n]})
            w->setEnabled(folderInUse);
    }
}

// Looks the selected entry up in the capture view. An entry it does not know, such as one that is
// no real device, is described by its name alone.
videodevices::Device Tf_properties::ChosenDevice() const
{
    if (const std::optional<videodevices::Device> device = project::captureView().Device(cb_capDevices->currentIndex()))
        return *device;
    return {cb_capDevices->currentText(), {}, {}};
}

// Once the dialog returns the device is bound again, so that it is reopened with the new settings.
// This binds the entry selected in the list to the current stream, even if another one was open
// before.
void Tf_properties::ShowDeviceSettings(DeviceSettingsPage page)
{
    ShowCaptureDeviceSettings(ChosenDevice(), page, this);
    b_setCurrClick();
}

void Tf_properties::b_devSettingsClick() { ShowDeviceSettings(DeviceSettingsPage::Controls); }
void Tf_properties::b_capturepinClick() { ShowDeviceSettings(DeviceSettingsPage::Formats); }
void Tf_properties::b_vInputClick() { ShowDeviceSettings(DeviceSettingsPage::Inputs); }

// Binds the selected device to the current video stream. The index and the name are stored
// together, and the rest depends on whether the source is now the camera's live view: then only
// the size and the name are set, otherwise the device is opened and saved.
void Tf_properties::b_setCurrClick()
{
    model::captureSetup().SetCaptureDevice(cb_capDevices->currentIndex());
    const qint32 current = model::streams().CurrentVideoStream();
    // A current stream outside 0 to 3, such as -1, falls back to V1.
    const int stream = current >= 0 && current <= 3 ? current : 0;
    model::streams().SetVideoStreamDevice(stream, model::captureSetup().CaptureDevice());
    model::streams().SetVideoDeviceName(stream, cb_capDevices->currentText());
    // Follows the new name and comes before DslrSource() is read below, which decides how to go
    // on.
    kvo_remote::UpdateEVFSourceFlag();
    Streams()[stream]->setText(settings_plan::DeviceCaption(cb_capDevices->currentText()));
    // The live view needs no capture device to be opened, so this branch returns before
    // ApplyCaptureSource and before the device is saved.
    if (model::live().DslrSource()) {
        model::display().SetCaptureSize(720, 480);
        model::captureSetup().SetCurrentDeviceName(cb_capDevices->currentText());
        project::mixView().SelectLiveSource();
        return;
    }
    model::captureSetup().SetCurrentDeviceName({});
    // The steps that set a device go on after this one: a plain sleep keeps them in order.
    platform::Sleep(200);
    ApplyCaptureSource();
    settingsHost().ResetCaptureDevice1Click();
    if (windows_.io)
        windows_.io->SaveCaptureDevice();
}

// Applies the source again and reads the devices anew. With a live source on, the video button is
// checked first, which makes ApplyCaptureSource take its video branch.
void Tf_properties::b_refreshClick()
{
    if (model::live().LiveSourceOn())
        rb_video->setChecked(true);
    model::streams().SetLastVideoStream(-1);
    // Comes before the list is filled, because FillDeviceList selects the device that this call
    // has left open.
    ApplyCaptureSource();
    FillDeviceList();
    ShowLowWarnings();
    UpdateStreamCounts();
    cb_Preview->setChecked(true);
    project::mixView().MixLive();
    // Shows the first device when none is selected. It is only shown: activated is not emitted and
    // nothing is bound until Set or OK.
    if (cb_capDevices->currentIndex() < 0 && cb_capDevices->count() > 0)
        cb_capDevices->setCurrentIndex(0);
}

// Puts the chosen source to work. For video or a reference it stops the live picture, opens the
// device and rebuilds the buffers; for the others it only rebuilds the buffers. Then the sizes,
// the layout, a pending retime and the capture window's name follow, in that order, since each
// builds on the one before.
void Tf_properties::ApplyCaptureSource()
{
    // A negative capture rate means that the store has none to work with, so it takes the base
    // shown in the box.
    if (model::options().CaptureFps() < 0)
        model::options().TakeFpsBase(rse_FPSBase->value());
    kvo_remote::UpdateEVFSourceFlag();
    if (rb_video->isChecked() || cb_vRef->isChecked()) {
        if (cb_capDevices->currentIndex() >= 0)
            model::captureSetup().SetCaptureDevice(cb_capDevices->currentIndex());
        // With nothing open and nothing selected the first device is tried; in an empty list the
        // selection stays clear.
        if (model::captureSetup().CaptureDevice() < 0) {
            model::captureSetup().SetCaptureDevice(0);
            SelectIndex(cb_capDevices, 0);
        }
        // The old stream is stopped before the device is opened, as both may be the same device.
        project::captureView().StopLive();
        project::captureView().OpenDevice();
        if (settingsHost().Present()) {
            // The old buffers go before new ones are made, and both steps follow OpenDevice, which
            // may have changed the picture size.
            settingsHost().FreeFrameBuffers();
            settingsHost().CreateBitmaps();
        }
        cb_capDevicesChange();
    } else if (settingsHost().Present()) {
        settingsHost().FreeFrameBuffers();
        settingsHost().CreateBitmaps();
    }
    // Only a missing dimension is replaced, by 720 or 576. A size that is already set stays.
    model::display().SetCaptureSize(model::display().CaptureWidth() == 0 ? 720 : model::display().CaptureWidth(),
                                    model::display().CaptureHeight() == 0 ? 576 : model::display().CaptureHeight());
    project::mixView().Relayout();
    // A sheet opened later in a project open still needs the retime, so the flag stays until one ran.
    // With rows the sheet only renumbers them, whatever length it is given.
    if (model::session().XSheetRetimePending() && project::soundTrack().SheetHasRows()) {
        project::soundTrack().FillSheet();
        model::session().SetXSheetRetimePending(false);
    }
    p_capSets->setEnabled(true);
    // The capture window names the source just applied; its frame format follows the size it gave.
    QString source;
    // The reference counts as video here too, so the capture window then names the live device and
    // not the folder.
    if (rb_video->isChecked() || cb_vRef->isChecked())
        source = settingsHost().m_captureDevs().value(model::captureSetup().CaptureDevice());
    else if (rb_twain->isChecked())
        source = "TWAIN - " + l_TwainDev->text();
    else
        source = Record(windows_.io).WatchedFolders[0];
    project::captureView().NameSource(source);
    project::captureView().SetFrameFormat(model::display().CaptureHeight());
}

void Tf_properties::FolderStreamClick(int stream)
{
    model::streams().SetCurrentFolderStream(stream - 1);
}

// Resets the display of one folder stream, counted from 1, after its path has changed or a new
// test is wanted. It reads the path from the record, so that has to be set first.
void Tf_properties::RefreshFolderStream(int stream)
{
    const int n = stream - 1;
    Widths()[n]->setText("-");
    Heights()[n]->setText("-");
    const QString path = Record(windows_.io).WatchedFolders[n];
    // A lone "-" stands for "no path"; b_sfolderClick knows it and does not use it as a starting
    // folder.
    Folders()[n]->setPlainText(path.isEmpty() ? "-" : path);
    b_oFolder->setEnabled(true);
    // The size labels have no change signal wired to the store, so their new texts are written by
    // hand.
    WriteBack();
    // The next picture in the folder only measures the stream's pictures; those already there are known.
    TWatchFolder* folder = model::captureSetup().WatchFolders(n);
    if (isVisible() && folder) {
        // Only while the window is open is the watcher put into measuring mode. Loading a project
        // with the window hidden leaves it untouched.
        folder->SetFindPath(path);
        folder->setPbsStatus(pbsEmpty);
        folder->SetEnter(true);
        folder->FLTestMode = true;
    }
}

// Deals with the current stream, whichever was refreshed before. Its measured size is set to zero,
// so the next OK asks for a test picture, and the warning is worked out from the path and from
// whether the folder exists.
void Tf_properties::UpdateFolderWarning()
{
    const int n = std::clamp(model::streams().CurrentFolderStream(), 0, 3);
    SetMeasuredSize(Record(windows_.io), n, {});
    const QString path = Record(windows_.io).WatchedFolders[n];
    if (!path.isEmpty())
        b_oFolder->setEnabled(true);
    Warnings()[n]->setText(settings_plan::FolderWarning(path, FolderExists(path)));
    WriteBack();
}

// Lets the user choose the folder of the current stream. The dialog starts at the path shown, or
// at the recorded one if none is shown.
void Tf_properties::b_sfolderClick()
{
    const int n = std::clamp(model::streams().CurrentFolderStream(), 0, 3);
    const QString memo = Folders()[n]->toPlainText();
    const QString start = memo != "-" && !memo.isEmpty() ? memo : Record(windows_.io).WatchedFolders[n];
    const QString chosen = QFileDialog::getExistingDirectory(this, "Browse for Folder Monitor path", start);
    // An empty result means the dialog was cancelled; the stream keeps its folder and its measured
    // size.
    if (chosen.isEmpty())
        return;
    // Paths are kept with forward slashes and one at the end. The record is written first, because
    // the two calls below read the path from it.
    SetWatchedFolder(Record(windows_.io), n, platform::WithSlash(QDir::fromNativeSeparators(chosen)));
    RefreshFolderStream(n + 1);
    UpdateFolderWarning();
}

void Tf_properties::b_oFolderClick()
{
    const QString path = Record(windows_.io).WatchedFolders[std::clamp(model::streams().CurrentFolderStream(), 0, 3)];
    // A folder that was deleted or never set is passed over in silence.
    if (FolderExists(path))
        platform::Shell::current().openFolder(path);
}

// Acquires a test picture and shows what the scanner gave. The size found goes to the record,
// where ApplyTwainSource looks for it, and the preview and capture sizes are derived from it.
void Tf_properties::b_twainTestClick()
{
    model::streams().SetCurrentFolderStream(0);
    model::streams().SetFolderStreamCount(1);
    project::captureView().PreviewScanner();
    project_file::ProjectSettings& record = Record(windows_.io);
    l_twainW->setNum(record.TwainWidth);
    l_twainH->setNum(record.TwainHeight);
    l_twainD->setNum(record.TwainDepth);
    l_TWAINDpi->setNum(record.TwainDpi);
    // The labels are not wired to the store, so this call is what keeps them.
    WriteBack();
    // Nothing was acquired, and going on would divide by a height of zero.
    if (record.TwainWidth <= 0 || record.TwainHeight <= 0)
        return;
    // The preview is never wider than the scan and keeps its shape. A scan of 3000 by 2000 with a
    // proxy width of 720 has the ratio 1.5 and gives 720 by 480.
    const qint32 width = std::min(model::display().ProxyWidth(), record.TwainWidth);
    const qint32 height = qint32(Trunc(width / (double(record.TwainWidth) / record.TwainHeight)));
    model::display().SetPreviewSize(0, width, height);
    model::display().SetCaptureSize(width, height);
    // A very wide and low scan can come out with a height of 0, and no buffers are made for that.
    if (height > 0 && settingsHost().Present()) {
        settingsHost().FreeFrameBuffers();
        settingsHost().CreateBitmaps();
        project::mixView().Relayout();
    }
}

// Makes sure each folder stream in use has an existing folder. True means they all do, or that the
// missing ones have just been created. False comes only when the user was asked and did not say
// yes, so a silent call always returns true.
bool Tf_properties::CheckFolderMonitors(bool silent)
{
    project_file::ProjectSettings& record = Record(windows_.io);
    const QList<int> missing =
        settings_plan::MissingFolderStreams(record.WatchedFolders, model::streams().FolderStreamCount(), FolderExists);
    if (missing.isEmpty())
        return true;
    if (!silent && Box(settings_plan::MissingFoldersQuestion(missing), mtConfirmation, mbYesNo) != mrYes)
        return false;
    // Only the streams without a folder get one; the others keep theirs.
    for (int n : missing) {
        // n counts from 1 here, as the stream names do. The record counts from 0, hence the n - 1
        // below, while RefreshFolderStream takes n as it is.
        const QString folder = settings_plan::MonitorFolder(model::project().ProjectFolder(), n);
        QDir().mkpath(folder);
        SetWatchedFolder(Record(windows_.io), n - 1, folder);
        RefreshFolderStream(n);
    }
    // Done once at the end, as it deals with the current stream only.
    UpdateFolderWarning();
    return true;
}

// Turns the saved items, where -1 means none, into one camera for each stream. The number of
// listed cameras goes in, so this should run after the list of cameras is known.
void Tf_properties::TakeCameraFunctions(const std::array<qint32, 4>& items)
{
    CameraBinding = settings_plan::BindingOf(items, ListedCameras());
    ShowCameraBinding();
}

void Tf_properties::ShowCameraBinding()
{
    // Setting an index from code does not emit activated, so CameraBindingChange is not started
    // from here. For the same reason the store has to be written by hand afterwards.
    for (int n = 0; n < 4; ++n)
        Cameras()[n]->setCurrentIndex(CameraBinding[n]);
    WriteBack();
}

void Tf_properties::CameraBindingChange()
{
    // With a single stream a rebinding is not accepted, and the lists jump back to the binding in
    // force.
    if (model::streams().FolderStreamCount() <= 1) {
        ShowCameraBinding();
        return;
    }
    std::array<qint32, 4> chosen{};
    for (int n = 0; n < 4; ++n)
        chosen[n] = Cameras()[n]->currentIndex();
    // Both the old binding and the new choices go in, because from the new state alone it could
    // not be told which list the user has just changed. The lists then show the result, which may
    // differ from the choice.
    CameraBinding = settings_plan::RebindCameras(CameraBinding, chosen, model::streams().FolderStreamCount());
    ShowCameraBinding();
}

// Copies the state of the camera remote window into the DSLR panel and rebuilds the lists that
// depend on the camera's Tv values. Without a remote window the lists keep what they have, but the
// exposure controls are still enabled.
void Tf_properties::SyncCameraControls()
{
    if (project::remoteCamera().Present()) {
        const project::RemoteCameraControls remote = project::remoteCamera().Controls();
        li_imgQMain->setProperty("icon", remote.mainQualityIcon);
        li_imgQMain->setText(remote.mainQualityText);
        li_imgQSec->setProperty("icon", remote.secondQualityIcon);
        CopyList(remote.imageQuality, IQComboBox);
        CopyList(remote.aperture, AvComboBox);
        CopyList(remote.shutterSpeed, TvComboBox);
        CopyList(remote.iso, ISOComboBox);
        lb_wb->setText(remote.whiteBalance);
        // One entry or none is no real choice of speeds, so the default list stays for planning
        // exposures without a camera.
        if (remote.shutterSpeed.texts.size() > 1) {
            const QSignalBlocker quiet(cb_ExpTV);
            cb_ExpTV->clear();
            cb_ExpTV->addItems(remote.shutterSpeed.texts);
            cb_ExpTV->setCurrentIndex(remote.shutterSpeed.current);
        }
    }
    cb_MultishotsNum->setEnabled(true);
    b_setNumExposure->setEnabled(true);
    cb_ExpTV->setEnabled(true);
    // The bracketing steps are computed from the Tv list now in use, and the first one is
    // selected, because an old position could mean another step in the new list.
    QStringList tvList;
    for (int i = 0; i < cb_ExpTV->count(); ++i)
        tvList << cb_ExpTV->itemText(i);
    cb_stops->clear();
    cb_stops->addItems(settings_plan::BracketSteps(tvList));
    cb_stops->setCurrentIndex(0);
    // Called inside the camera steps, which go on after it: a plain sleep keeps them in order.
    platform::Sleep(100);
}

// Goes from the folder stream to its camera: with F2 current and CameraBinding[1] at 0, the first
// camera is selected.
void Tf_properties::ConnectBoundCamera()
{
    const int stream = std::clamp(model::streams().CurrentFolderStream(), 0, 3);
    project::remoteCamera().SelectCamera(CameraBinding[stream]);
}

// Takes a test picture for the current folder stream. The stream is reset first, so that the
// picture about to arrive only measures its size. Then a camera is selected if there is one, and
// the release follows after a short wait.
void Tf_properties::b_releaseClick()
{
    const int stream = std::clamp(model::streams().CurrentFolderStream(), 0, 3);
    RefreshFolderStream(stream + 1);
    UpdateFolderWarning();
    // Shared by both ways below: one runs it at once, the other after the delay. It gives up when
    // the folders are not in order.
    const auto release = [this] {
        if (!CheckFolderMonitors(true))
            return;
        // The live picture is paused before the camera is released. If a live source was on, the
        // view then turns to the folder source, where the new picture will appear.
        model::live().Pause();
        project::remoteCamera().Release();
        if (model::live().LiveSourceOn())
            project::mixView().SelectFolderSource();
    };
    // With no camera listed a reconnect is tried and the release follows directly, since there are
    // no properties to read.
    if (ListedCameras() == 0) {
        project::remoteCamera().Reconnect();
        release();
        return;
    }
    ConnectBoundCamera();
    SyncCameraControls();
    // The camera's properties are read once it has settled; nothing else starts meanwhile.
    platform::After(100, this, [release, step = model::Busy::Step()] {
        project::remoteCamera().RefreshProperties();
        release();
    });
}

// --- Multi-exposure

void Tf_properties::ShowExposures()
{
    // Shows the table held in Exposures. The rows are added in the order of Exposures.rows, and
    // b_setTVClick relies on both having the same positions.
    lv_exposures->clearRows();
    for (const side_files::ExposureRow& row : Exposures.rows)
        lv_exposures->addRow(row.exposure, -1, {row.tv});
    cb_UseMulti->setChecked(Exposures.useMulti);
    (Exposures.exposureAuto ? rb_exposureAuto : rb_exposureManual)->setChecked(true);
    se_exposureDelay->setValue(Exposures.delay);
}

side_files::ExposureSettings Tf_properties::ShownExposures() const
{
    // Starts from the stored table because the rows are kept there and not read back from the
    // list. Only the options around it are taken from the controls.
    side_files::ExposureSettings s = Exposures;
    s.isProject = true;
    s.useMulti = cb_UseMulti->isChecked();
    s.exposureAuto = rb_exposureAuto->isChecked();
    s.delay = qint32(Trunc(se_exposureDelay->value()));
    return s;
}

namespace {
QStringList Items(const QComboBox* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    return items;
}
}  // namespace

// Builds a new table from the number of shots and the selected Tv. The user is asked first only if
// there are rows to lose.
void Tf_properties::b_setNumExposureClick()
{
    if (!Exposures.rows.isEmpty() &&
        Box("Are you sure to change current exposure table?", mtConfirmation, mbYesNo) != mrYes)
        return;
    // The entry's text is the number itself, so "3" gives three rows.
    Exposures.rows = settings_plan::ExposureRows(cb_MultishotsNum->currentText().toInt(), Items(cb_ExpTV),
                                                 cb_ExpTV->currentIndex());
    ShowExposures();
}

void Tf_properties::b_applyABClick()
{
    if (!Exposures.rows.isEmpty() &&
        Box("Are you sure to change current exposure table?", mtConfirmation, mbYesNo) != mrYes)
        return;
    // The steps are passed counted from 1, while the list counts from 0: its first entry goes in
    // as 1.
    Exposures.rows = settings_plan::BracketRows(cb_MultishotsNum->currentText().toInt(), Items(cb_ExpTV),
                                                cb_ExpTV->currentIndex(), cb_stops->currentIndex() + 1);
    ShowExposures();
}

void Tf_properties::b_setTVClick()
{
    const int row = lv_exposures->selectedIndex();
    // No selected row gives -1, and the upper bound guards against a list that is longer than the
    // table.
    if (row < 0 || row >= Exposures.rows.size())
        return;
    if (Box("Are you sure to change current TV?", mtConfirmation, mbYesNo) != mrYes)
        return;
    // The table and the list are changed side by side. Redrawing everything through ShowExposures
    // would lose the selected row.
    Exposures.rows[row].tv = cb_ExpTV->currentText();
    lv_exposures->setSubItem(row, 0, cb_ExpTV->currentText());
}

void Tf_properties::cb_MultishotsNumChange()
{
    // The first entry of the shot count has nothing to bracket, so the step list and its button
    // need a later one.
    const bool bracketing = cb_MultishotsNum->currentIndex() > 0;
    cb_stops->setEnabled(bracketing);
    b_applyAB->setEnabled(bracketing);
}

// --- Program page

void Tf_properties::ShowLowWarnings()
{
    // Always reads the session, never the labels, so it can be called after any change of the
    // limits.
    l_lowRam->setText(QString::number(model::session().LowRamWarning()) + " MB");
    l_lowDisk->setText(QString::number(model::session().LowDiskWarning()) + " MB");
}

void Tf_properties::RxSpinButton1Click(bool up)
{
    // Takes effect at once and not only on OK; b_closeClick puts the old limit back from Kept.
    model::session().SetLowRamWarning(settings_plan::StepWarning(model::session().LowRamWarning(), up));
    ShowLowWarnings();
}

void Tf_properties::RxSpinButton2Click(bool up)
{
    model::session().SetLowDiskWarning(settings_plan::StepWarning(model::session().LowDiskWarning(), up));
    ShowLowWarnings();
}

void Tf_properties::cb_proxyPresetChange()
{
    // setText does not emit textEdited, so e_proxyWChange does not run and the preset's own height
    // stays.
    const auto [width, height] = settings_plan::SplitPreset(cb_proxyPreset->currentText());
    e_proxyW->setText(width);
    e_proxyH->setText(height);
}

// Removes anything that is not a digit while the user types, then derives the height from what is
// left.
void Tf_properties::e_proxyWChange()
{
    const QString digits = settings_plan::DigitsOf(e_proxyW->text());
    // Set only when something was removed, because setText moves the cursor to the end and would
    // disturb editing in the middle.
    if (digits != e_proxyW->text())
        e_proxyW->setText(digits);
    e_proxyH->setText(settings_plan::ProxyHeightFor(digits));
}

void Tf_properties::e_proxyWExit()
{
    // Without an open project any width is left standing.
    if (!model::project().ProjectOpen() || settings_plan::ProxyWidthAccepted(e_proxyW->text()))
        return;
    // The field is corrected before the message opens. The box takes the focus away, which can
    // report the end of editing once more, and by then the width is accepted and no second message
    // appears.
    e_proxyW->setText("720");
    e_proxyH->setText(settings_plan::ProxyHeightFor("720"));
    Box("Width should be in range 720 to 1920.", mtWarning);
}

void Tf_properties::rse_FPSBaseChange()
{
    // A typed 75 fits the box, which allows 0 to 999, but not the base range, so it is replaced
    // here. The store takes the result immediately, without waiting for OK.
    const qint32 base = settings_plan::FpsBaseOf(rse_FPSBase->value());
    if (rse_FPSBase->value() != base)
        rse_FPSBase->setValue(base);
    model::options().TakeFpsBase(base);
    ShowFpsBase();
}

// Counts idle ticks of ten seconds toward switching off the camera's live view. A tick counts only
// while this window is hidden, the live view is the source, the option is on and a project is open
// that is not closing. OK sets the count back to 0.
void Tf_properties::tm_evfoffTimer()
{
    if (isVisible() || !model::live().DslrSource() || !cb_useEVFaoff->isChecked() || !model::project().ProjectOpen() ||
        model::session().Closing())
        return;
    model::timeLapse().SetEvfIdleTicks(model::timeLapse().EvfIdleTicks() + 1);
    if (!settings_plan::EvfAutoOffDue(model::timeLapse().EvfIdleTicks(), rse_EVFaOff->value()) ||
        !settingsHost().Present())
        return;
    // The menu item is a toggle, so it is clicked only while checked; clicking it otherwise would
    // start the live view.
    if (mainmenu::menu().Checked(mainmenu::id::EVFStartStopToggle1))
        mainmenu::menu().Click(mainmenu::id::EVFStartStopToggle1);
}

// --- Sound page

void Tf_properties::AssignSound(int slot, const QString& file)
{
    // Slots run from 0 to 3 and index the arrays below. Any other number is ignored.
    if (slot < 0 || slot > 3)
        return;
    // The new name is shown before it is tested. If the file is accepted the method can simply
    // return, otherwise both fields are put back below.
    soundFile[slot]->setText(file);
    soundLabel[slot]->setText(QFileInfo(file).fileName());
    // With a host the file must also load. Without one the name alone decides, since there is
    // nothing to load it into.
    if (settings_plan::IsWaveFile(file) && (!settingsHost().Present() || settingsHost().LoadWaveFile(slot, file)))
        return;
    // A message appears only while the window is open and a file was named. A missing sound met
    // while settings are being read goes back to the default quietly.
    if (isVisible() && !file.isEmpty())
        Box("This file can't be assigned.", mtInformation);
    soundFile[slot]->clear();
    soundLabel[slot]->setText("Default");
    settingsHost().ReloadWaveList(slot);
}

// The dialog hands over the chosen name untested; AssignSound does the checking and falls back to
// the default.
void Tf_properties::ChooseSound(int slot)
{
    TOpenDialog od(this);
    od.Filter = "Audio files|*.wav";
    od.DefaultExt = "*.wav";
    od.OwnerWindow = this;
    if (od.Execute())
        AssignSound(slot, od.FileName);
}

// --- Users page

void Tf_properties::e_newuserChange()
{
    // The user name becomes a folder name, so characters that do not fit are replaced while
    // typing: "new user" turns into "new_user".
    const QString safe = talmo_str::SafeFileName(e_newuser->text().replace(u' ', u'_'), "_");
    // Stopping here when nothing was replaced leaves the cursor where the user is typing.
    if (safe == e_newuser->text())
        return;
    e_newuser->setText(safe);
    e_newuser->setCursorPosition(int(safe.size()));
}

void Tf_properties::lb_UsersClick()
{
    QListWidgetItem* selected = lb_Users->currentItem();
    // The current item can remain after the selection is gone, so both are tested. Without a
    // selection the rename and switch buttons go off.
    const bool any = selected && selected->isSelected();
    b_renameUser->setEnabled(any);
    b_switchUser->setEnabled(any);
    if (any)
        e_newuser->setText(selected->text());
}

// The persistence window owns the list of users. The name goes there first, and the list shown is
// then filled again from it.
void Tf_properties::b_addUserClick()
{
    if (e_newuser->text().isEmpty() || !windows_.io)
        return;
    windows_.io->AddUser(e_newuser->text());
    FillUsers(lb_Users, windows_.io);
}

// Saves the shortcuts of the current user. Notes and groups are brought up to date before the
// table is written, and the lists are filled again from it afterwards. OK and a change of user
// both come through here.
void Tf_properties::SaveCommandTable()
{
    if (!windows_.io)
        return;
    StoreShortcutNotes();
    SplitShortcutGroups();
    windows_.io->SaveListView(windows_.io->lv_hotkeys, model::startup().ShortcutsFile());
    FillShortcutLists(1);
}

void Tf_properties::b_switchUserClick()
{
    QListWidgetItem* selected = lb_Users->currentItem();
    // Nothing to do without a selection, or when the selected user is already the current one.
    if (!selected || !windows_.io || selected->text() == model::startup().CurrentUser())
        return;
    // Both saves must come before SwitchUser, while CurrentUser() and the shortcuts file still
    // belong to the user who is leaving.
    SaveCommandTable();
    windows_.io->SaveWorkspace(users::WorkspaceFileOf(model::startup().SettingsFolder(), model::startup().CurrentUser()), {});
    windows_.io->SwitchUser(selected->text());
    raise();
}

void Tf_properties::b_renameUserClick()
{
    QListWidgetItem* selected = lb_Users->currentItem();
    if (!selected || !windows_.io)
        return;
    const QString oldName = selected->text();
    const QString newName = e_newuser->text();
    // An unchanged name ends here, before the check against the list, where it would be found as
    // already there.
    if (newName == oldName)
        return;
    if (const std::optional<QString> refusal = settings_plan::RenameUserRefusal(newName, windows_.io->lb_Users)) {
        Box(*refusal, mtWarning);
        return;
    }
    // The folder moves first; the list follows only a move that worked, so nobody's files seem lost.
    const QString from = users::UserFolder(model::startup().SettingsFolder(), oldName);
    const QString to = users::UserFolder(model::startup().SettingsFolder(), newName);
    // The last character, the closing slash, is cut from both paths so that the folder itself is
    // named. The move does not replace an existing folder, so another user's files cannot be
    // overwritten.
    const platform::FileResult moved = platform::FileOps::current().moveNoReplace(from.chopped(1), to.chopped(1));
    if (!moved) {
        Box("The user could not be renamed.\r" + moved.error, mtWarning);
        return;
    }
    // The old name is taken out by hand and ListUsers then brings the list up to date before it is
    // shown.
    windows_.io->lb_Users.removeAll(oldName);
    windows_.io->ListUsers();
    FillUsers(lb_Users, windows_.io);
    // Renaming the current user also has to switch to the new name, since the paths in use were
    // made from the old one.
    if (oldName == model::startup().CurrentUser())
        windows_.io->SwitchUser(newName);
    raise();
}

