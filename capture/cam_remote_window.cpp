/*
 * Drives a still camera from one window: connecting, settings, releases, multi-exposure series,
 * live view and the list of test shots. CameraConnect replaces the session through
 * ConnectSequence; what the new Master reports is queued to the GUI thread by Post, handled one
 * message at a time, and dropped if its session is gone. A finished download starts the next
 * exposure or the next camera, so a series runs from message to message. CameraSDK() picks the
 * route throughout: 2 goes through the Nikon window, other values through Master. CurrentCamera
 * holds a list position, or 100 or 200 when a connect must not be skipped.
 */
#include "capture/cam_remote_window.h"

#include "capture/camera_select_window.h"
#include "capture/capture_host.h"
#include "capture/capture_window.h"
#include "capture/live_view.h"
#include "capture/monitor.h"
#include "capture/nikon_window.h"
#include "capture/test_shots.h"
#include "capture/watch_folder.h"
#include "core/flat_progress_bar.h"
#include "core/image_file_io.h"
#include "core/jpeg_codec.h"
#include "core/list_view.h"
#include "core/main_menu_ids.h"
#include "core/main_menu_state.h"
#include "core/my_dialogs.h"
#include "core/text_file.h"
#include "model/capture_setup.h"
#include "model/capture_streams.h"
#include "model/folders.h"
#include "model/frame_list.h"
#include "model/live.h"
#include "model/open_project.h"
#include "model/options.h"
#include "model/program_state.h"
#include "model/startup.h"
#include "model/time_lapse.h"
#include "platform/delay.h"
#include "playback/mix_picture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QPushButton>
#include <QRadioButton>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QTimer>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <utility>

using namespace myDialogs;

// Shared by both kinds of body with different meanings: a position in IQComboBox for a body driven
// through Master, a step of camcodes::NikonQualityWalk for a Nikon one. StepImageQuality moves it,
// and reading the settings back sets it again.
qint32 kvo_remote::ImageQualityIndex = 0;
// A row of camcodes::WhiteBalances() for a body driven through Master, the position in the Nikon
// window's cb_wb otherwise. Do not carry a value from one kind of body to the other.
qint32 kvo_remote::WhiteBalanceIndex = 0;

namespace {

using kvo_remote::ImageQualityIndex;
using kvo_remote::WhiteBalanceIndex;

// Ends with a slash, so callers append a bare file name to it.
QString TestShotsFolder() { return QDir(model::project().ProjectFolder()).filePath("@TestShots") + "/"; }

constexpr const char* kYellow = "background-color: #ffff00; color: #404040;";
constexpr const char* kGrey = "background-color: #404040; color: #c0c0c0;";
constexpr const char* kFocusGreen = "background-color: #008855; color: #404040;";

// The parent goes last, after the widget's own arguments: Named<QCheckBox>(this, "cb_all", "All
// Cameras") builds QCheckBox("All Cameras", this). The parent then owns the widget, which is why
// nothing here deletes one.
template <typename T, typename... Args>
T* Named(QWidget* parent, const char* name, Args&&... args)
{
    auto* widget = new T(std::forward<Args>(args)..., parent);
    widget->setObjectName(name);
    return widget;
}

// The list's items are table rows: the text shown, the code as item data.
void FillRows(QComboBox* list, const camcodes::Table& rows)
{
    // Refilling is kept silent. QComboBox selects the first item added to an empty list, so a
    // caller that wants another selection, or none, has to set it afterwards.
    const QSignalBlocker quiet(list);
    list->clear();
    for (const camcodes::Row& row : rows)
        list->addItem(row.text, QVariant::fromValue<quint32>(row.code));
}

// Read back in display order, so a position found in this vector is also a position in the list.
QVector<quint32> Codes(const QComboBox* list)
{
    QVector<quint32> codes;
    for (int i = 0; i < list->count(); ++i)
        codes << list->itemData(i).value<quint32>();
    return codes;
}

// Selects the position of the code; past the last item the list shows no selection.
void SelectCode(QComboBox* list, quint32 code)
{
    const int position = camcodes::ListPosition(Codes(list), code);
    const QSignalBlocker quiet(list);
    list->setCurrentIndex(position < list->count() ? position : -1);
}

QString Shortcut()
{
    return mainmenu::menu().ShortcutText(mainmenu::id::ResetCaptureDevice1Manual);
}

void ShowProgress(const QString& info)
{
    captureHost().SetProgressInfo(info);
    captureHost().ShowProgress();
}

// False without a Nikon window and false when no mode is selected. The index is tested first
// because currentData() of an empty selection is an invalid variant, which would turn into code 0.
bool NikonManualMode(const Tf_nikon* nikon)
{
    return nikon && nikon->cb_mode->currentIndex() >= 0 &&
           camcodes::ManualMode(nikon->cb_mode->currentData().value<quint32>());
}

}  // namespace

QString kvo_remote::NoCameraText(const QString& shortcut)
{
    return "No camera connected. Check cable, power adapter. Try to reconnect (" + shortcut +
           ").\rYou may also use external release software instead.";
}

// Errors without a text of their own, among them the ErrDisconnected that Shoot starts from, end
// in the advice about cable and power.
QString kvo_remote::ShotFailedText(stillcam::Error error, const QString& shortcut)
{
    switch (error) {
    case stillcam::ErrDeviceBusy: return "The camera is busy. Release again when it is ready.";
    case stillcam::ErrInUse:
        return "The camera is in use by another program. Close the program that holds it (a photo import or a "
               "file window showing the camera) and reconnect (" +
               shortcut + ").";
    case stillcam::ErrCardFull: return "The camera cannot store the picture: its card is full.";
    default: return NoCameraText(shortcut);
    }
}

QString kvo_remote::DownloadFailedText(stillcam::Error error)
{
    switch (error) {
    case appmaster::ErrCopyFailed: return "Acquiring operation failed. No disk space?";
    case appmaster::ErrNoDestination:
        return "The camera picture was not downloaded: no folder is set for this camera.";
    case appmaster::ErrBadItem: return "The camera picture was not downloaded: the camera reported a bad file.";
    // The number is shown in hexadecimal: error 33 reads as 0x21.
    default:
        return "The camera picture was not downloaded completely (error 0x" + QString::number(error, 16) +
               "). Check the camera and its cable.";
    }
}

void kvo_remote::UpdateEVFSourceFlag()
{
    const model::CaptureStreams& streams = model::streams();
    // The stream number is held to the four streams 0 to 3, so a value outside them reads the
    // nearest one. The name is compared in lower case, so the spelling of the device's capitals
    // does not matter.
    const QString& device = streams.VideoDeviceNames(std::clamp(streams.CurrentVideoStream(), 0, 3));
    model::live().SetDslrSource(device.toLower().contains("evf live view"));
}

// Builds the widgets and their connections only; no session exists until CameraConnect or
// b_resetClick makes one, so the handlers connected here must cope with an empty Master. The last
// two calls put the lock and the height into effect and need the widgets above to exist.
Tf_camRemote::Tf_camRemote(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName("f_camRemote");
    setWindowTitle("Zoetrix DSLR Remote");
    setFixedWidth(498);

    lb_canons = Named<QListWidget>(this, "lb_canons");
    lb_canons->setToolTip("Double Click Item to Activate the Camera");
    SpeedButton2 = Named<QToolButton>(this, "SpeedButton2");
    SpeedButton2->setText("Release");
    cb_all = Named<QCheckBox>(this, "cb_all", "All Cameras");
    cb_all->setChecked(true);
    Edit1 = Named<QLineEdit>(this, "Edit1");
    Edit1->hide();
    SpeedButton1 = Named<QToolButton>(this, "SpeedButton1");
    SpeedButton1->setText("...");

    Panel1 = Named<QWidget>(this, "Panel1");
    AvComboBox = Named<QComboBox>(Panel1, "AvComboBox");
    TvComboBox = Named<QComboBox>(Panel1, "TvComboBox");
    ISOComboBox = Named<QComboBox>(Panel1, "ISOComboBox");
    // These three texts are placeholders without a code. A connect replaces them, either with the
    // full tables or with the Nikon window's lists.
    AvComboBox->addItem("AV");
    TvComboBox->addItem("TV");
    ISOComboBox->addItem("ISO");
    // Hidden, yet in use: StepImageQuality selects in this list and ApplyListChoice sends the code
    // found there. The hidden AeModeComboBox likewise supplies the text of l_AEMode.
    IQComboBox = Named<QComboBox>(Panel1, "IQComboBox");
    IQComboBox->hide();
    AeModeComboBox = Named<QComboBox>(Panel1, "AeModeComboBox");
    AeModeComboBox->hide();
    li_imgQMain = Named<QLabel>(Panel1, "li_imgQMain");
    li_imgQSec = Named<QLabel>(Panel1, "li_imgQSec");
    // The icon number is kept on the label as a dynamic property. ShowPropertyValue hands it back
    // to DecodeImageQuality as the present state, and AddTestShot writes it into the list.
    li_imgQMain->setProperty("icon", 0);
    li_imgQSec->setProperty("icon", 0);
    Label6 = Named<QLabel>(Panel1, "Label6", "WB:");
    lb_wb = Named<QLabel>(Panel1, "lb_wb");
    b_wbL = Named<QPushButton>(Panel1, "b_wbL", "<");
    b_wbR = Named<QPushButton>(Panel1, "b_wbR", ">");
    b_imgL = Named<QPushButton>(Panel1, "b_imgL");
    b_imgR = Named<QPushButton>(Panel1, "b_imgR");
    b_imgL->hide();
    b_imgR->hide();
    Button2 = Named<QPushButton>(Panel1, "Button2", "<");
    Button3 = Named<QPushButton>(Panel1, "Button3", ">");
    Label8 = Named<QLabel>(this, "Label8", " AE: ");
    l_AEMode = Named<QLabel>(this, "l_AEMode");
    Label7 = Named<QLabel>(this, "Label7", " Focus: ");
    l_focusMode = Named<QLabel>(this, "l_focusMode");
    Label8->setStyleSheet(kGrey);
    Label7->setStyleSheet(kGrey);

    b_fNear3 = Named<QPushButton>(this, "b_fNear3", "<<<");
    b_fNear2 = Named<QPushButton>(this, "b_fNear2", "<<");
    b_fNear1 = Named<QPushButton>(this, "b_fNear1", "<");
    b_fFar1 = Named<QPushButton>(this, "b_fFar1", ">");
    b_fFar2 = Named<QPushButton>(this, "b_fFar2", ">>");
    b_fFar3 = Named<QPushButton>(this, "b_fFar3", ">>>");
    // The low bits give the size of the step, 1 to 3, and the bit 0x8000 marks the far direction:
    // 0x8002 is far, size 2. FocusStep takes the two apart for a Nikon body and passes the number
    // whole to Master.
    const std::array<std::pair<QPushButton*, int>, 6> focus{
        {{b_fNear3, 3}, {b_fNear2, 2}, {b_fNear1, 1}, {b_fFar1, 0x8001}, {b_fFar2, 0x8002}, {b_fFar3, 0x8003}}};
    const char* focusHints[] = {"Focus Near 3", "Focus Near 2", "Focus Near 1",
                                "Focus Far 1",  "Focus Far 2",  "Focus Far 3"};
    for (size_t i = 0; i < focus.size(); ++i) {
        focus[i].first->setToolTip(focusHints[i]);
        // The step is copied into the lambda because the focus array is gone when the constructor
        // returns.
        connect(focus[i].first, &QPushButton::clicked, this, [this, step = focus[i].second] { FocusStep(step); });
    }
    cb_lock = Named<QCheckBox>(this, "cb_lock");
    cb_lock->setToolTip("Lock Controls and EVF Focusing");
    cb_lock->setChecked(true);
    cb_showzoom = Named<QCheckBox>(this, "cb_showzoom");
    cb_showzoom->hide();
    cb_showDOF = Named<QCheckBox>(this, "cb_showDOF");
    cb_showDOF->hide();
    ProgressBar1 = Named<TFlatProgressBar>(this, "ProgressBar1");
    // The bar has two halves: the download from the camera is shown from 0, the copy to its place
    // from 100 on (ShowCopyProgress).
    ProgressBar1->SetMax(200);
    l_multiexpinfo = Named<QLabel>(this, "l_multiexpinfo", " Multi ");
    l_multiexpinfo->setStyleSheet("background-color: #800000; color: #c0c0c0;");
    l_multiexpinfo->hide();
    b_small = Named<QPushButton>(this, "b_small", "Grabbed Previews");
    b_small->setCheckable(true);
    b_reset = Named<QPushButton>(this, "b_reset", "Reset");
    b_reset->hide();
    e_camName = Named<QLineEdit>(this, "e_camName");
    Button4 = Named<QPushButton>(this, "Button4", "get name");
    Button5 = Named<QPushButton>(this, "Button5", "set name");
    Button1 = Named<QPushButton>(this, "Button1");
    b_EVFStart = Named<QPushButton>(this, "b_EVFStart", "Start EVF");
    for (QWidget* service : std::initializer_list<QWidget*>{e_camName, Button4, Button5, Button1, b_EVFStart})
        service->hide();
    EVFTimer = new QTimer(this);
    EVFTimer->setObjectName("EVFTimer");
    EVFTimer->setInterval(150);
    connect(EVFTimer, &QTimer::timeout, this, &Tf_camRemote::EVFTimerTimer);
    // QCheckBox emits clicked for the user's click but not for setChecked. Code that changes this
    // box itself, such as ToggleEVFZoom, therefore has to send the zoom to the camera on its own.
    connect(cb_showzoom, &QCheckBox::clicked, this, [this](bool on) {
        if (model::captureSetup().CameraSDK() != 2 && Master)
            Master->SetEvfZoom(on);
    });
    connect(cb_showDOF, &QCheckBox::clicked, this, &Tf_camRemote::ApplyDOFPreview);

    kvo_ts = new TListView(testshots::Captions(), this);
    kvo_ts->setObjectName("kvo_ts");
    kvo_ts->setToolTip("Double Click to load the image into Preview window");
    const QList<int> widths = testshots::Widths();
    for (int c = 0; c < int(widths.size()); ++c)
        kvo_ts->setColumnWidth(c, widths[c]);
    i32_ts = Named<QLabel>(this, "i32_ts");
    i32_ts->setFixedWidth(64);
    i32_ts->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    l_thumb = Named<QLabel>(this, "i32_thumb");
    l_thumb->setFixedSize(180, 120);
    i32_hist = Named<QLabel>(this, "i32_hist");
    i32_hist->setFixedSize(128, 100);
    i32_hist->setScaledContents(true);
    li_testQmain = Named<QLabel>(this, "li_testQmain");
    li_testQsec = Named<QLabel>(this, "li_testQsec");
    l_size = Named<QLabel>(this, "l_size", "-");
    l_wb = Named<QLabel>(this, "l_wb", "-");
    l_av = Named<QLabel>(this, "l_av", "-");
    l_tv = Named<QLabel>(this, "l_tv", "-");
    l_iso = Named<QLabel>(this, "l_iso", "-");
    b_applySets = Named<QPushButton>(this, "b_applySets", "Apply to active camera");
    b_testShot = Named<QPushButton>(this, "b_testShot", "Grab DSC Preview");
    b_testShot->setToolTip("Test Shot");
    pm_prevs = new QMenu(this);
    pm_prevs->setObjectName("pm_prevs");
    pm_prevs->addAction("-- Safety belt --")->setEnabled(false);
    Deleteselected1 = pm_prevs->addAction("Delete selected");
    Deleteselected1->setObjectName("Deleteselected1");
    kvo_ts->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(kvo_ts, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pm_prevs->popup(kvo_ts->viewport()->mapToGlobal(at)); });
    connect(Deleteselected1, &QAction::triggered, this, &Tf_camRemote::Deleteselected1Click);
    connect(b_applySets, &QPushButton::clicked, this, &Tf_camRemote::b_applySetsClick);
    connect(b_testShot, &QPushButton::clicked, this, &Tf_camRemote::b_testShotClick);
    connect(kvo_ts, &QTreeWidget::itemDoubleClicked, this, [this] { kvo_tsDblClick(); });
    // Selecting a row from code comes here too, so AddTestShot and a press on the strip both show
    // their shot without a call of ShowTestShot.
    connect(kvo_ts, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (kvo_ts->selectedIndex() >= 0)
            ShowTestShot(kvo_ts->selectedIndex());
    });
    kvo_ts->header()->setSectionsClickable(true);
    connect(kvo_ts->header(), &QHeaderView::sectionClicked, this, &Tf_camRemote::SortTestShots);
    // The strip shows the thumbnails of the rows in view, so each scroll of the list draws it
    // anew.
    connect(kvo_ts->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { DrawTestShotStrip(); });
    // A QLabel has no signal for a mouse press; eventFilter catches the presses on the strip.
    i32_ts->installEventFilter(this);

    auto* settings = new QGridLayout(Panel1);
    settings->addWidget(new QLabel("Av:", Panel1), 0, 0);
    settings->addWidget(AvComboBox, 0, 1);
    settings->addWidget(new QLabel("Tv:", Panel1), 1, 0);
    settings->addWidget(TvComboBox, 1, 1);
    settings->addWidget(new QLabel("ISO:", Panel1), 2, 0);
    settings->addWidget(ISOComboBox, 2, 1);
    auto* wb = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{Label6, lb_wb, b_wbL, b_wbR})
        wb->addWidget(w);
    settings->addLayout(wb, 3, 0, 1, 2);
    auto* quality = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{li_imgQMain, li_imgQSec, Button2, Button3})
        quality->addWidget(w);
    settings->addLayout(quality, 4, 0, 1, 2);

    auto* top = new QHBoxLayout;
    top->addWidget(lb_canons, 1);
    auto* release = new QVBoxLayout;
    release->addWidget(SpeedButton2);
    release->addWidget(cb_all);
    release->addWidget(SpeedButton1);
    release->addWidget(cb_lock);
    release->addWidget(l_multiexpinfo);
    top->addLayout(release);
    top->addWidget(Panel1, 1);
    auto* modes = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{Label8, l_AEMode, Label7, l_focusMode})
        modes->addWidget(w);
    auto* focusRow = new QHBoxLayout;
    for (const auto& f : focus)
        focusRow->addWidget(f.first);
    focusRow->addWidget(b_small);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(modes);
    layout->addLayout(focusRow);
    layout->addWidget(ProgressBar1);
    auto* shots = new QHBoxLayout;
    shots->addWidget(i32_ts);
    shots->addWidget(kvo_ts, 1);
    auto* shown = new QVBoxLayout;
    shown->addWidget(l_thumb);
    auto* icons = new QHBoxLayout;
    icons->addWidget(li_testQmain);
    icons->addWidget(li_testQsec);
    shown->addLayout(icons);
    for (QLabel* value : {l_size, l_wb, l_av, l_tv, l_iso})
        shown->addWidget(value);
    shown->addWidget(i32_hist);
    shown->addWidget(b_applySets);
    shown->addWidget(b_testShot);
    shown->addStretch(1);
    shots->addLayout(shown);
    layout->addLayout(shots);

    connect(lb_canons, &QListWidget::itemDoubleClicked, this, [this] {
        CurrentCamera = 100;  // a double click always reconnects
        CameraConnect(lb_canons->currentRow());
    });
    connect(SpeedButton2, &QToolButton::clicked, this, &Tf_camRemote::SpeedButton2Click);
    connect(SpeedButton1, &QToolButton::clicked, this, [this] {
        const QString folder = QFileDialog::getExistingDirectory(this, "Select folder...", Edit1->text());
        if (!folder.isEmpty())
            Edit1->setText(folder + "/");
    });
    connect(Edit1, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!text.isEmpty())
            SpeedButton2->setEnabled(true);
    });
    // QComboBox emits activated only when the user picks an item. setCurrentIndex alone changes
    // the list but sends nothing to the camera, so code that wants both calls the matching Change
    // method after it, as SelectTv does.
    connect(AvComboBox, &QComboBox::activated, this, &Tf_camRemote::AvComboBoxChange);
    connect(TvComboBox, &QComboBox::activated, this, &Tf_camRemote::TvComboBoxChange);
    connect(ISOComboBox, &QComboBox::activated, this, &Tf_camRemote::ISOComboBoxChange);
    connect(IQComboBox, &QComboBox::activated, this, &Tf_camRemote::IQComboBoxChange);
    connect(AeModeComboBox, &QComboBox::activated, this, &Tf_camRemote::AeModeComboBoxChange);
    connect(b_wbR, &QPushButton::clicked, this, &Tf_camRemote::sb_wbTopClick);
    connect(b_wbL, &QPushButton::clicked, this, &Tf_camRemote::sb_wbBottomClick);
    connect(Button3, &QPushButton::clicked, this, &Tf_camRemote::sb_imageTopClick);
    connect(b_imgR, &QPushButton::clicked, this, &Tf_camRemote::sb_imageTopClick);
    connect(Button2, &QPushButton::clicked, this, &Tf_camRemote::sb_imageBottomClick);
    connect(b_imgL, &QPushButton::clicked, this, &Tf_camRemote::sb_imageBottomClick);
    connect(cb_lock, &QCheckBox::clicked, this, &Tf_camRemote::cb_lockClick);
    // Tied to toggled, not clicked, so the height follows the button however its state changes.
    connect(b_small, &QPushButton::toggled, this, [this](bool pressed) {
        SmallWindow = pressed;
        SetWindowHeight();
    });
    connect(b_reset, &QPushButton::clicked, this, &Tf_camRemote::b_resetClick);
    connect(Button4, &QPushButton::clicked, this, &Tf_camRemote::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &Tf_camRemote::Button5Click);
    connect(Button1, &QPushButton::clicked, this, [this] { SetAFFrame(1000, 1000); });

    SpeedButton2->setEnabled(false);
    SpeedButton1->setEnabled(false);
    // Called by hand: the setChecked(true) above emits no clicked, and without this call the panel
    // would stay usable under a closed lock.
    cb_lockClick();
    SetWindowHeight();
}

Tf_camRemote::~Tf_camRemote() = default;

// --- connecting

QString Tf_camRemote::CameraName(int index) const
{
    // QListWidget gives null for a row outside the list, so an index of -1 yields an empty name.
    const QListWidgetItem* item = lb_canons->item(index);
    return item ? item->text() : QString();
}

int Tf_camRemote::ListedCount() const { return lb_canons->count(); }

void Tf_camRemote::Post(const TCameraMessage& message)
{
    // From any thread: the message is handled on the GUI thread, after what is queued before it.
    QMetaObject::invokeMethod(this, [this, message] { ApplicationEvents1Message(message); }, Qt::QueuedConnection);
}

// Returns at once when Index is already the connected camera, which spares a single body a new
// session for each release. Callers that need a fresh session set CurrentCamera to 100 or 200
// first. The number is stored again only after a session was made for a listed camera; with an
// empty list it stays 100.
void Tf_camRemote::CameraConnect(int Index)
{
    if (Index == CurrentCamera)
        return;
    CurrentCamera = 100;
    model::captureSetup().SetCameraSDK(0);
    EVFCoordSize = {1, 1};
    const bool listed = ListedCount() > 0;
    if (listed) {
        lb_canons->setCurrentRow(Index);
        const QString name = CameraName(Index);
        captureHost().SetCurrentCameraName(name);
        ShowProgress("Connecting to the camera... (" + name + ")");
        // Set before ConnectSequence, which branches on it: a name holding "nikon" in any case
        // gives 2, other names give 1. The 0 set above remains when no camera is listed.
        model::captureSetup().SetCameraSDK(name.toLower().contains("nikon") ? 2 : 1);
        ConnectSequence(Index);
        // Only a body on CameraSDK 1 can use the depth-of-field toggle. Menu mark and check box
        // are both cleared, since the new session has not been asked for the preview.
        mainmenu::menu().SetEnabled(mainmenu::id::EVFDOFToggle1, model::captureSetup().CameraSDK() == 1);
        mainmenu::menu().SetChecked(mainmenu::id::EVFDOFToggle1, false);
        cb_showDOF->setChecked(false);
        if (model::captureSetup().CameraSDK() == 1 && windows_.camSelect)
            windows_.camSelect->EnumerateDevices();
    }
    Resetting = false;
    if (model::captureSetup().SetupMode() == 3 || model::live().DslrSource())
        StartEVF();
    if (listed && Master) {
        // Held to 0 to 99 so that a list position cannot be mistaken for the markers 100 and 200.
        // The callbacks below are set on every connect because they belong to the Master that was
        // just made.
        CurrentCamera = quint8(std::clamp(Index, 0, 99));
        Master->OnProgress = [this](int percent) { ShowCopyProgress(percent); };
        Master->OnDownloadProgress = [this](int percent) {
            ProgressBar1->SetPosition(percent);
            if (captureHost().ProgressShown()) {
                captureHost().SetProgressMax(200);
                captureHost().SetProgressPosition(percent);
                captureHost().SetProgressInfo("Copying from camera...");
            }
        };
        SpeedButton1->setEnabled(true);
        SpeedButton2->setEnabled(true);
        // The connect is one sequence its callers go on from: its pauses hold it, and what the camera says
        // meanwhile is handled after it.
        platform::Sleep(10);
        // The mode's code, not its label: "Movie" holds an m too.
        const TCamera* camera = Master->GetCamera();
        // A Nikon body's mode comes from the Nikon window's list, another body's from the session.
        // Without a camera the result is false, but the advice below also asks for a camera, so a
        // missing one does not bring it up.
        const bool manual = model::captureSetup().CameraSDK() == 2
                                ? NikonManualMode(windows_.nikon)
                                : camera && camcodes::ManualMode(camera->GetPropertyValue(stillcam::kAEModeSelect));
        if (Master->OpenError == stillcam::ErrInUse)
            MessageDlg(kvo_remote::ShotFailedText(stillcam::ErrInUse, Shortcut()), mtInformation, mbOKOnly, 0);
        else if (camera && !manual)
            MessageDlg("Set camera mode ring to manual (M).\n\rFor remote focus pulling switch lens to autofocus (AF).\n\r"
                       "In Camera Menu Set Live View shoot. to Enable, AF mode to Quick mode.\n\rReconnect camera using " +
                           Shortcut() + " shortcut.",
                       mtInformation, mbOKOnly, 0);
    } else {
        SpeedButton1->setEnabled(false);
    }
    // The connecting note goes once the camera answered; a grab waits while the progress window shows.
    if (listed && captureHost().ProgressInfo().startsWith("Connecting to the camera..."))
        captureHost().CloseProgress();
}

// Opens a session for the camera at Index; with -1 it refreshes the list of cameras and does not
// read any settings. For a body driven through Master the lists first get their full tables,
// because RefreshCameraProperties later cuts them down to what the body allows. CameraSDK() must
// be right before the call.
void Tf_camRemote::ConnectSequence(int Index)
{
    if (model::captureSetup().CameraSDK() == 2) {
        if (windows_.nikon)
            windows_.nikon->Connect();
        MirrorNikonLists();
    } else {
        FillAeModeList();
        FillAvList();
        FillTvList();
        FillIsoList();
        FillImageQualityList();
    }
    // The old session goes first; its queued messages are dropped by their session number.
    Master.reset();
    // The reset above is not redundant: assigning make_unique straight away would construct the
    // new master while the old one still existed.
    Master = std::make_unique<TAppMaster>([this](const TCameraMessage& m) { Post(m); }, Index);
    // The callback brings a zoom position without an extent, so the rectangle handed on has width
    // and height 0.
    Master->OnEvfFrame = [this](const QByteArray& jpeg, QPoint zoomAt, QSize coordSize, int zoom) {
        RenderEVFFrame(jpeg, {zoomAt.x(), zoomAt.y(), 0, 0}, coordSize, zoom);
    };
    // The handlers are in place before the session opens, so that what is reported during the
    // opening has a receiver. Saving to the host is asked of the open session.
    Master->SetEventHandlers();
    Master->OpenSession();
    Master->SetSaveToHost();
    Master->OwnerText = "~~ NO NAME ~~";
    if (Index == -1) {
        if (windows_.nikon)
            windows_.nikon->Connect();
        ListCameras();
    } else {
        RefreshCameraProperties();
        platform::Sleep(100);
    }
}

void Tf_camRemote::ListCameras()
{
    // Cleared first, so without a Master the list ends up empty instead of showing cameras of an
    // earlier session.
    lb_canons->clear();
    if (Master)
        lb_canons->addItems(Master->CameraNames);
    if (!captureHost().SettingsPresent())
        return;
    // The names go to the host before it loads the camera functions, and neither step is taken
    // when no settings are present.
    captureHost().SetCameraNames(Master ? Master->CameraNames : QStringList());
    captureHost().LoadCameraFunctions();
}

namespace {

// A list filled with all rows of its table, the last ("-") selected.
void FillAll(QComboBox* list, const camcodes::Table& table)
{
    FillRows(list, table);
    const QSignalBlocker quiet(list);
    list->setCurrentIndex(list->count() - 1);
    list->setEnabled(true);
}

// The list takes another's items, selection and enabled state.
void MirrorList(QComboBox* to, const QComboBox* from)
{
    // The codes are copied along with the texts, so currentData() works on the copy as on the
    // source. Equal positions in both lists are what PassToNikon relies on later.
    const QSignalBlocker quiet(to);
    to->clear();
    for (int i = 0; i < from->count(); ++i)
        to->addItem(from->itemText(i), from->itemData(i));
    to->setCurrentIndex(from->currentIndex());
    to->setEnabled(from->isEnabled());
}

}  // namespace

// These five start each list with all rows of its table. FillAllowedValues shortens a list once
// the body has told which values it takes in its present mode.
void Tf_camRemote::FillAeModeList() { FillAll(AeModeComboBox, camcodes::AeModes()); }
void Tf_camRemote::FillAvList() { FillAll(AvComboBox, camcodes::Apertures()); }
void Tf_camRemote::FillTvList() { FillAll(TvComboBox, camcodes::ShutterSpeeds()); }
void Tf_camRemote::FillIsoList() { FillAll(ISOComboBox, camcodes::IsoSpeeds()); }
void Tf_camRemote::FillImageQualityList() { FillAll(IQComboBox, camcodes::ImageQualities()); }

// --- properties

namespace {

// Null for a property without a list, such as white balance or the focus mode. FillAllowedValues
// and ShowPropertyValue test for that, so they can be called with such an id.
QComboBox* ListOf(Tf_camRemote* w, quint32 id)
{
    switch (id) {
    case stillcam::kAv: return w->AvComboBox;
    case stillcam::kTv: return w->TvComboBox;
    case stillcam::kIsoSpeed: return w->ISOComboBox;
    case stillcam::kImageQuality: return w->IQComboBox;
    case stillcam::kAEModeSelect: return w->AeModeComboBox;
    default: return nullptr;
    }
}

// Must know the same ids as ListOf: FillAllowedValues leaves a list alone unless it finds both the
// list and its table.
const camcodes::Table* TableFor(quint32 id)
{
    switch (id) {
    case stillcam::kAv: return &camcodes::Apertures();
    case stillcam::kTv: return &camcodes::ShutterSpeeds();
    case stillcam::kIsoSpeed: return &camcodes::IsoSpeeds();
    case stillcam::kImageQuality: return &camcodes::ImageQualities();
    case stillcam::kAEModeSelect: return &camcodes::AeModes();
    default: return nullptr;
    }
}

}  // namespace

// Works in two passes: first the values the body allows, then the values it has. The order matters
// because SelectCode can only select a code its list already holds; the other way round, the
// refill would undo the selection. The second pass is slow, since each of its seven values costs
// the pauses of 100 and 50 in ShowPropertyValue, 1050 in all.
void Tf_camRemote::RefreshCameraProperties()
{
    if (model::captureSetup().CameraSDK() == 2) {
        ShowNikonSettings();
        return;
    }
    if (!Master || !Master->GetCamera())
        return;
    using namespace stillcam;
    for (const quint32 id : {kIsoSpeed, kTv, kIsoSpeed, kAv, kAEModeSelect, kAFMode, kImageQuality}) {
        Master->ReadPropertyDesc(id);
        FillAllowedValues(id);
    }
    for (const quint32 id : {kAv, kTv, kIsoSpeed, kImageQuality, kWhiteBalance, kAEModeSelect, kAFMode}) {
        Master->ReadProperty(id);
        ShowPropertyValue(id);
    }
}

void Tf_camRemote::FillAllowedValues(quint32 Id)
{
    QComboBox* list = ListOf(this, Id);
    const camcodes::Table* table = TableFor(Id);
    if (!list || !table || !Master || !Master->GetCamera())
        return;
    // The selected code is remembered across the refill, since the same value may sit at another
    // position in the new list. 0xFFFFFFFF stands for no selection.
    const bool hadSelection = list->currentIndex() >= 0;
    const quint32 kept = hadSelection ? list->currentData().value<quint32>() : 0xFFFFFFFF;
    stillcam::PropertyDesc desc;
    Master->GetCamera()->GetPropertyDesc(Id, desc);
    FillRows(list, camcodes::AllowedRows(*table, desc.values, Id == stillcam::kIsoSpeed));
    // A kept code that the body no longer allows leaves the list without a selection until the
    // value is read. For image quality and ISO the code is put back only while the list is
    // enabled.
    if ((Id != stillcam::kImageQuality && Id != stillcam::kIsoSpeed) || list->isEnabled())
        SelectCode(list, kept);
    if (Id == stillcam::kAEModeSelect) {
        l_AEMode->setText(AeModeComboBox->currentText());
        // Grey means the body is in manual mode; yellow draws the eye to any other mode.
        Label8->setStyleSheet(AeModeComboBox->currentText() == "M" ? kGrey : kYellow);
    }
}

// Shows the value the session already holds, so callers run Master->ReadProperty first. It does
// not send anything to the camera. Each kind of property has its own display: quality as icons and
// text, white balance and focus mode as labels, the rest as a selection in their list.
void Tf_camRemote::ShowPropertyValue(quint32 Id)
{
    if (!Master || !Master->GetCamera())
        return;
    const qint64 value = Master->GetCamera()->GetPropertyValue(Id);
    // Plain pauses: a change the camera reports meanwhile is shown after this older value, not before it.
    platform::Sleep(100);
    if (Id == stillcam::kImageQuality) {
        SelectCode(IQComboBox, quint32(value));
        // The present icons and index go in with the new code, and what comes back replaces all
        // three. The index is stored because the next quality step starts from it.
        const camcodes::QualityIcons icons = camcodes::DecodeImageQuality(
            quint32(value), {li_imgQMain->property("icon").toInt(), li_imgQSec->property("icon").toInt(), ImageQualityIndex});
        li_imgQMain->setProperty("icon", icons.mainIcon);
        li_imgQSec->setProperty("icon", icons.secondaryIcon);
        li_imgQMain->setText(IQComboBox->currentText());
        ImageQualityIndex = icons.index;
    } else if (Id == stillcam::kWhiteBalance) {
        // The row is stored even when the code has no name; the label then keeps its earlier text.
        WhiteBalanceIndex = camcodes::TableRow(camcodes::WhiteBalances(), quint32(value));
        if (const std::optional<QString> name = camcodes::WhiteBalanceName(qint32(value)))
            lb_wb->setText(*name);
        HighlightAutoWB();
    } else if (Id == stillcam::kAFMode) {
        // The label turns green when set-up mode 3 or the camera's live view is on, yellow
        // otherwise. Value 3 overrides both with grey, as "Manual" does for a Nikon body in
        // ShowNikonSettings.
        Label7->setStyleSheet(model::captureSetup().SetupMode() == 3 || model::live().DslrSource() ? kFocusGreen : kYellow);
        if (const std::optional<QString> text = camcodes::FocusModeText(value)) {
            l_focusMode->setText(*text);
            if (value == 3)
                Label7->setStyleSheet(kGrey);
        }
    } else if (QComboBox* list = ListOf(this, Id)) {
        SelectCode(list, quint32(value));
        if (Id == stillcam::kAEModeSelect)
            l_AEMode->setText(list->currentText());
    }
    platform::Sleep(50);
    // Comes last, so the host's own controls copy the value just shown and not the one before it.
    captureHost().SyncCameraControls();
}

// Automatic white balance is marked yellow, as something to notice before shooting a sequence. A
// Nikon body is judged by position, 0 being automatic; another body by the label's text, so lb_wb
// has to be up to date first.
void Tf_camRemote::HighlightAutoWB()
{
    const bool automatic = model::captureSetup().CameraSDK() == 2 ? WhiteBalanceIndex == 0 : lb_wb->text() == "Auto";
    Label6->setStyleSheet(automatic ? kYellow : QString());
}

// Copies Av, Tv and ISO item by item from the Nikon window. The quality list is emptied instead,
// because a Nikon body's quality is stepped by index and not chosen from this list.
void Tf_camRemote::MirrorNikonLists()
{
    if (!windows_.nikon)
        return;
    MirrorList(AvComboBox, windows_.nikon->cb_av);
    MirrorList(TvComboBox, windows_.nikon->cb_tv);
    MirrorList(ISOComboBox, windows_.nikon->cb_iso);
    {
        const QSignalBlocker quiet(IQComboBox);
        IQComboBox->clear();
    }
    l_AEMode->setText(windows_.nikon->cb_mode->currentText());
    Label8->setStyleSheet(NikonManualMode(windows_.nikon) ? kGrey : kYellow);
}

void Tf_camRemote::ShowNikonSettings()
{
    if (!windows_.nikon)
        return;
    MirrorNikonLists();
    lb_wb->setText(windows_.nikon->cb_wb->currentText());
    WhiteBalanceIndex = windows_.nikon->cb_wb->currentIndex();
    HighlightAutoWB();
    // Nikon quality is spread over two lists, cb_imq and cb_ims; their positions are combined into
    // the one index that StepImageQuality walks.
    ImageQualityIndex = camcodes::NikonQualityIndex(windows_.nikon->cb_imq->currentIndex(), windows_.nikon->cb_ims->currentIndex());
    // Nikon icons begin at 10: index 0 shows icon 10, index 3 shows icon 13.
    li_imgQMain->setProperty("icon", ImageQualityIndex + 10);
    li_imgQMain->setText(windows_.nikon->cb_imq->currentText());
    Label7->setStyleSheet(model::captureSetup().SetupMode() == 3 || model::live().DslrSource() ? kFocusGreen : kYellow);
    const QString focus = windows_.nikon->cb_AF->currentText();
    // "MF" is turned into "Manual", the word FocusAllowed looks for, so that one test serves both
    // kinds of body.
    l_focusMode->setText(focus == "MF" ? QString("Manual") : focus);
    if (l_focusMode->text() == "Manual")
        Label7->setStyleSheet(kGrey);
    captureHost().SyncCameraControls();
}

// --- changing settings

void Tf_camRemote::ApplyListChoice(QComboBox* list, quint32 id)
{
    if (!Master || list->currentIndex() < 0)
        return;
    // The list already shows the user's choice when the camera refuses it. Reading the property
    // and showing it puts the list back to what the body really has.
    if (Master->SetProperty(id, list->currentData().value<quint32>()) != stillcam::Ok) {
        Master->ReadProperty(id);
        ShowPropertyValue(id);  // the camera's own value again
    }
}

// Makes the choice in the Nikon window's own list and then runs that window's change handler. It
// works by position, which holds because MirrorNikonLists copied the items in order. The range
// test rejects a position that the Nikon list does not have.
void Tf_camRemote::PassToNikon(QComboBox* list, QComboBox* nikonList, void (Tf_nikon::*change)())
{
    if (!windows_.nikon || list->currentIndex() < 0 || list->currentIndex() >= nikonList->count())
        return;
    {
        // The selection is made silently, so that the explicit call below is the one that passes
        // the change on.
        const QSignalBlocker quiet(nikonList);
        nikonList->setCurrentIndex(list->currentIndex());
    }
    (windows_.nikon->*change)();
}

void Tf_camRemote::AvComboBoxChange()
{
    // Without a Nikon window a null list is passed, which is fine: PassToNikon tests the window
    // first and returns before it touches the list. The handlers for Tv and ISO work the same way.
    if (model::captureSetup().CameraSDK() == 2)
        PassToNikon(AvComboBox, windows_.nikon ? windows_.nikon->cb_av : nullptr, &Tf_nikon::cb_avChange);
    else
        ApplyListChoice(AvComboBox, stillcam::kAv);
}

void Tf_camRemote::TvComboBoxChange()
{
    if (model::captureSetup().CameraSDK() == 2)
        PassToNikon(TvComboBox, windows_.nikon ? windows_.nikon->cb_tv : nullptr, &Tf_nikon::cb_tvChange);
    else
        ApplyListChoice(TvComboBox, stillcam::kTv);
}

void Tf_camRemote::ISOComboBoxChange()
{
    if (model::captureSetup().CameraSDK() == 2)
        PassToNikon(ISOComboBox, windows_.nikon ? windows_.nikon->cb_iso : nullptr, &Tf_nikon::cb_isoChange);
    else
        ApplyListChoice(ISOComboBox, stillcam::kIsoSpeed);
}

// A Nikon body's quality is walked by its steps, its mode set on the body only.
void Tf_camRemote::IQComboBoxChange()
{
    if (model::captureSetup().CameraSDK() != 2)
        ApplyListChoice(IQComboBox, stillcam::kImageQuality);
}

void Tf_camRemote::AeModeComboBoxChange()
{
    if (model::captureSetup().CameraSDK() != 2)
        ApplyListChoice(AeModeComboBox, stillcam::kAEModeSelect);
}

void Tf_camRemote::StepWhiteBalance(int delta)
{
    if (model::captureSetup().CameraSDK() == 2) {
        QComboBox* list = windows_.nikon ? windows_.nikon->cb_wb : nullptr;
        // At either end of the list the clamp gives the old position back, for instance 0 with
        // delta -1 stays 0, and nothing is sent. A disabled or empty list is not stepped at all,
        // but the settings are still shown again below.
        if (list && list->isEnabled() && list->count() > 0) {
            const int at = std::clamp(list->currentIndex() + delta, 0, int(list->count()) - 1);
            if (at != list->currentIndex()) {
                {
                    const QSignalBlocker quiet(list);
                    list->setCurrentIndex(at);
                }
                windows_.nikon->cb_wbChange();
            }
        }
        RefreshCameraProperties();
        HighlightAutoWB();
        return;
    }
    if (!Master)
        return;
    // Walks the rows of the table, not the values the body allows, and stops at its first and last
    // row. The refresh at the end reads the body again, so the label shows the balance in force
    // after the request.
    const int row = std::clamp(WhiteBalanceIndex + delta, 0, camcodes::kLastWhiteBalanceRow);
    if (row != WhiteBalanceIndex) {
        const int before = WhiteBalanceIndex;
        WhiteBalanceIndex = row;
        if (Master->SetProperty(stillcam::kWhiteBalance, camcodes::WhiteBalances()[row].code) != stillcam::Ok &&
            delta > 0)
            WhiteBalanceIndex = before;
    }
    RefreshCameraProperties();
    HighlightAutoWB();
}

// Steps to the neighbouring quality, sends it and reads the settings back. A negative delta goes
// towards the top of the list. At either end of the list it returns early without a request to the
// camera.
void Tf_camRemote::StepImageQuality(int delta)
{
    if (model::captureSetup().CameraSDK() == 2) {
        // Up on a Nikon body is one index on: size and quality together.
        const camcodes::NikonQualityStep step = camcodes::NikonQualityWalk(ImageQualityIndex, -delta);
        ImageQualityIndex = step.index;
        if (windows_.nikon)
            windows_.nikon->SetImageQuality(step.quality, step.size);
        RefreshCameraProperties();
        HighlightAutoWB();
        return;
    }
    if (!Master)
        return;
    const int last = IQComboBox->count() - 1;
    if (delta < 0) {
        if (ImageQualityIndex == 0)
            return;
        // The index may lie past the end after the list became shorter. It is then first brought
        // back to one past the last row: with 5 rows and index 7, min(7, 5) - 1 gives 4, the last
        // row.
        ImageQualityIndex = std::min(ImageQualityIndex, last + 1) - 1;
    } else {
        if (ImageQualityIndex >= last) {
            ImageQualityIndex = last;
            return;
        }
        ++ImageQualityIndex;
    }
    {
        // Moved silently; the call of IQComboBoxChange below sends the code, which setCurrentIndex
        // would not do.
        const QSignalBlocker quiet(IQComboBox);
        IQComboBox->setCurrentIndex(ImageQualityIndex);
    }
    IQComboBoxChange();
    RefreshCameraProperties();
    HighlightAutoWB();
}

// The two pairs count in opposite directions: top raises the white balance row by one but lowers
// the quality index by one, because a smaller index lies higher in the list.
void Tf_camRemote::sb_wbTopClick() { StepWhiteBalance(+1); }
void Tf_camRemote::sb_wbBottomClick() { StepWhiteBalance(-1); }
void Tf_camRemote::sb_imageTopClick() { StepImageQuality(-1); }
void Tf_camRemote::sb_imageBottomClick() { StepImageQuality(+1); }

// Disabling Panel1 disables all the settings inside it. The focus buttons lie outside the panel
// and stay clickable; FocusAllowed checks the lock for them and explains the refusal.
void Tf_camRemote::cb_lockClick()
{
    const bool open = !cb_lock->isChecked();
    Panel1->setEnabled(open);
    b_imgL->setEnabled(open);
    b_imgR->setEnabled(open);
}

// --- shooting

void Tf_camRemote::SetDestinationFolder(int n)
{
    // The folder source whose binding names camera n.
    int stream = std::clamp(n, 0, 3);
    // Without settings the camera's number is taken as the stream, held to 0 to 3. With settings
    // the bindings decide, and the last match wins: camera 1 with bindings 2, 1, 1, 0 goes to
    // stream 2. A number that no binding names keeps the first rule.
    if (captureHost().SettingsPresent())
        for (int s = 0; s < 4; ++s)
            if (captureHost().CameraBinding(s) == n)
                stream = s;
    const TWatchFolder* folder = model::captureSetup().WatchFolders(stream);
    // Edit1 is hidden but holds the target of the next download, as DownloadPicture reads it. A
    // stream without a watch folder empties it.
    Edit1->setText(folder ? folder->FindPath() : QString());
}

void Tf_camRemote::SpeedButton2Click()
{
    if (cb_all->isChecked()) {
        // With several cameras the last round ended on another body, so the marker 100 forces a
        // connect to the first. A single camera keeps its session. ShootIndex starts at 0, and
        // NextCamera counts on from there.
        if (ListedCount() > 1)
            CurrentCamera = 100;
        lb_canons->setCurrentRow(0);
        ShootIndex = 0;
    }
    // Zoom and depth-of-field preview are switched off before the shot. The boxes are cleared
    // first because ApplyDOFPreview reads its box to decide what to send.
    if (model::live().DslrSource() && (cb_showzoom->isChecked() || cb_showDOF->isChecked())) {
        cb_showzoom->setChecked(false);
        cb_showDOF->setChecked(false);
        if (model::captureSetup().CameraSDK() == 2) {
            if (windows_.nikon)
                windows_.nikon->SetLiveViewZoom(false);
        } else if (Master) {
            Master->SetEvfZoom(false);
        }
        ApplyDOFPreview();
        model::live().Resume();
        // The live view runs again before the shot is released.
        platform::After(6 * 10, this, [this, step = model::Busy::Step()] { Release(); });
        return;
    }
    Release();
}

// Connects if needed and starts either one shot or a multi-exposure series. The folder is set
// before the connect and applies to the shot that follows. A series needs the multi option, a
// closed settings window and cb_autoPGrab ticked in the capture window; if one of these is
// missing, a single shot is taken.
void Tf_camRemote::Release()
{
    SetDestinationFolder(CurrentCamera == 100 ? 0 : CurrentCamera);
    CameraConnect(cb_all->isChecked() ? 0 : (CurrentCamera == 100 ? 0 : CurrentCamera));
    model::captureSetup().SetRemoteShootState(0);
    const bool multi =
        captureHost().SettingsPresent() && model::options().Values().cb_UseMulti && !captureHost().SettingsShown();
    if (!multi) {
        Shoot();
        return;
    }
    if (!(windows_.camera && windows_.camera->cb_autoPGrab->isChecked())) {
        Shoot();
        return;
    }
    const QList<side_files::ExposureRow> rows = captureHost().ExposureRows();
    if (rows.isEmpty())
        return;
    // The state tells the later steps where they are: 1 while a series runs, 2 after the user
    // broke it, 0 otherwise. DownloadPicture reads it to choose between the next exposure and the
    // next camera.
    model::captureSetup().SetRemoteShootState(1);
    if (Master)
        Master->ExposureIndex = 0;
    SelectTv(rows[0].tv);
    const QString still = model::folders().StillFolders()[0];
    QDir().mkpath(still);
    // The last row gets no folder, because its picture goes to the camera's usual destination.
    // With three rows, folders are made for rows 0 and 1, and only row 0 also gets one for
    // previews.
    for (int r = 0; r + 1 < rows.size(); ++r) {
        QDir().mkpath(still + rows[r].exposure);
        if (r == 0)
            QDir().mkpath(model::folders().PreviewFolders()[0] + rows[r].exposure);
    }
    ShootMultiExposure();
}

// Releases the connected camera and reports whether it accepted. True does not mean that a picture
// has arrived: that comes later as a message and ends in DownloadPicture. Without a session or a
// camera the error stays ErrDisconnected and the user is told so.
bool Tf_camRemote::Shoot()
{
    stillcam::Error error = stillcam::ErrDisconnected;
    const quint8 sdk = model::captureSetup().CameraSDK();
    if ((sdk == 1 || sdk == 2) && Master && Master->GetCamera()) {
        // Set before the release, so that it already stands when the picture is reported.
        // DownloadPicture clears it, and so does the failure path below.
        model::captureSetup().SetDSLRShotPending(true);
        error = Master->TakePicture();
    }
    if (error == stillcam::Ok)
        return true;
    model::live().SetEVFLiveActive(false);
    model::captureSetup().SetDSLRShotPending(false);
    Disconnected();
    // The progress window is closed before the box opens, since the box waits for the user.
    captureHost().CloseProgress();
    MessageDlg(kvo_remote::ShotFailedText(error, Shortcut()), mtInformation, mbOKOnly, 0);
    return false;
}

// Runs after each finished download and moves a round on to the next body. With three cameras the
// button shoots number 0, this method shoots 1 and 2, and the third call finds index 3 past the
// end and stops.
void Tf_camRemote::NextCamera()
{
    if (!cb_all->isChecked() || ListedCount() < 2)
        return;
    ++ShootIndex;
    if (ShootIndex >= ListedCount())
        return;
    // 255: the mapping was never looked up, so there is no count to hold the list to.
    if (model::captureSetup().MappedCameraCount() > 1 && model::captureSetup().MappedCameraCount() != 255) {
        // The cameras are listed afresh, and the round stops if their number differs from the
        // mapped one, since a list position might then belong to another body.
        ConnectSequence(-1);
        if (ListedCount() != model::captureSetup().MappedCameraCount()) {
            Disconnected();
            return;
        }
    }
    lb_canons->setCurrentRow(ShootIndex);
    SetDestinationFolder(ShootIndex);
    CameraConnect(ShootIndex);
    CurrentCamera = quint8(ShootIndex);
    ShowProgress("Shooting...");
    Shoot();
}

void Tf_camRemote::ShowCopyProgress(int Percent)
{
    // The copy fills the upper half of the bar: 40 percent is shown as 140 of 200.
    ProgressBar1->SetPosition(100 + Percent);
    if (captureHost().ProgressShown()) {
        captureHost().SetProgressInfo("Acquiring...");
        captureHost().SetProgressPosition(100 + Percent);
    }
}

// Finds the Tv by its exact text and sends it to the camera. False means that the present list has
// no such text; list and camera are then left as they were.
bool Tf_camRemote::SelectTv(const QString& tv)
{
    const int found = TvComboBox->findText(tv, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found < 0)
        return false;
    TvComboBox->setCurrentIndex(found);
    TvComboBoxChange();
    return true;
}

// Prepares one exposure and returns; it is not a loop. Release calls it for the first row and
// DownloadPicture for each later one, after the picture before it was stored. The position is kept
// in Master->ExposureIndex, so a session that is gone counts as the end of the series.
void Tf_camRemote::ShootMultiExposure()
{
    const QList<side_files::ExposureRow> rows = captureHost().ExposureRows();
    const int n = int(rows.size());
    const int i = Master ? Master->ExposureIndex : n;
    if (i >= n || model::captureSetup().RemoteShootState() != 1) {
        EndMultiExposure(false);
        // The series' end holds the program for its pause.
        platform::After(200, this, [step = model::Busy::Step()] {});
        return;
    }
    const QString status = "  " + QString::number(i + 1) + " of " + QString::number(n) + "    " + rows[i].exposure +
                           "    Tv: " + rows[i].tv + "  ";
    captureHost().SetProgressTitle("DSLR shooting...");
    // The highest value is n - 1 because the position counts from 0: the third of three exposures
    // stands at 2 of 2, a full bar.
    captureHost().SetProgressMax(n - 1);
    captureHost().SetProgressPosition(i);
    captureHost().SetProgressBarInfo(rows[i].exposure);
    captureHost().SetProgressInfo("Multi-exposure... (" + status + ")");
    if (!model::options().Values().cb_blank)
        captureHost().ShowProgress();
    // Each exposure has its own folder below the still folder, but the last one is redirected to
    // the camera's usual destination. That matches Release, which makes no folder for the last
    // row.
    Edit1->setText(model::folders().StillFolders()[0] + rows[i].exposure + "/");
    if (i == n - 1)
        SetDestinationFolder(0);
    if (captureHost().Present()) {
        // A series of two is taken as a left and right pair and moves the rig: right before the
        // first exposure, left before the second. Other lengths send the number of the exposure
        // instead.
        if (n == 2)
            captureHost().SendSerialCommand(i == 0 ? "Moco Go Right" : "Moco Go Left");
        else
            captureHost().SendSerialCommand("Set Exposure", QString::number(i));
    }
    if (!SelectTv(rows[i].tv)) {
        MessageDlg("No matched Tv (" + status + ").\rChange exposure level increments in the camera (1/3-stop or 1/2-stop).",
                   mtInformation, mbOKOnly, 0);
        return;
    }
    // The camera takes the new Tv before the exposure goes on; the live view shows it at once.
    platform::After(model::live().DslrSource() ? 0 : 500, this,
                    [this, i, status, step = model::Busy::Step()] { Expose(i, status, step); });
}

// Waits for whatever the exposure needs before its release: the user's OK in manual mode, or the
// preroll. The caller's step is passed along to Preroll, which holds it through its delayed calls.
void Tf_camRemote::Expose(int i, const QString& status, const model::Busy::Step& step)
{
    if (captureHost().ExposureManual()) {
        const QString mex = model::startup().ProgramFolder() + "mex.bmp";
        // mex.bmp carries the live-view picture of one exposure over to the next. From the second
        // exposure on it is shown as the main image, scaled to that image's size, or at its own
        // size while there is none, and then deleted.
        if (i > 0 && model::live().LiveSourceOn() && QFile::exists(mex) && captureHost().Present()) {
            QImage picture;
            if (ImageFileIO::LoadImageFile(picture, mex).ok()) {
                const QSize size = model::live().Image1().size();
                model::live().SetImage1(picture.scaled(size.isEmpty() ? picture.size() : size, Qt::IgnoreAspectRatio,
                                                       Qt::SmoothTransformation));
                captureHost().fi_shot() = model::live().Image1().copy();
            }
            QFile::remove(mex);
        }
        // Cancel alone does not end the series: EndMultiExposure asks once more, and a "no" there
        // goes on with this exposure.
        if (MessageDlg("Manual multi-exposure cycle (" + status + ").\rClick OK if you're ready.", mtConfirmation,
                       mbOKCancel, 0) == mrCancel &&
            EndMultiExposure(true))
            return;
        // Kept just before the release, so that the next exposure can be lined up against this
        // one.
        if (model::live().LiveSourceOn() && windows_.camera && !windows_.camera->EVFBitmap.isNull())
            if (const auto saved = ImageFileIO::SaveImageFile(windows_.camera->EVFBitmap, mex); !saved.ok() && captureHost().Present())
                captureHost().WriteLog("The live-view picture cannot be kept for the next exposure: " + saved.error);
    } else if (const int delay = int(captureHost().ExposureDelay()); delay > 0) {
        // Preroll takes the shot itself when its count is over, hence the return. The delay was
        // cut to whole seconds above, so one below a second shoots at once.
        Preroll(delay, i, step);
        return;
    }
    ShootExposure(i);
}

// Counts down by calling itself once a second: 3 shows 3, 2 and 1, and the call with 0 clears the
// text and shoots. The event loop runs in between, so the user can break the series meanwhile. The
// step is copied into each delayed call and lives until the last one has run.
void Tf_camRemote::Preroll(int seconds, int i, const model::Busy::Step& step)
{
    // A break asked for between the seconds ends the count; the shot is still taken.
    if (seconds >= 1 && model::captureSetup().RemoteShootState() != 2) {
        captureHost().SetProgressTime("Preroll: " + QString::number(seconds) + " s");
        platform::After(1000, this, [this, seconds, i, step] { Preroll(seconds - 1, i, step); });
        return;
    }
    captureHost().SetProgressTime(QString());
    captureHost().SetProgressInfo("Shooting...");
    ShootExposure(i);
}

// The index moves on right after the release. The picture comes as a queued message, so its
// download plan already carries the next number: for the first exposure, 1.
void Tf_camRemote::ShootExposure(int i)
{
    Shoot();
    if (Master)
        Master->ExposureIndex = i + 1;
}

// Returns false only when the user was asked and chose to go on. Ask also decides the state left
// behind: 2 for a break by the user, which Preroll looks for, and 0 for a series that ended or
// failed.
bool Tf_camRemote::EndMultiExposure(bool Ask)
{
    if (Ask) {
        if (MessageDlg("Do you want break current multi-exposure cycle?", mtConfirmation, mbYesNo, 0) != mrYes)
            return false;
        captureHost().SendSerialCommand("Break Exposures");
    }
    model::captureSetup().SetRemoteShootState(Ask ? 2 : 0);
    // The camera is left on the Tv of the last row, whichever exposure the series stopped at.
    if (const QList<side_files::ExposureRow> rows = captureHost().ExposureRows(); !rows.isEmpty())
        SelectTv(rows.last().tv);
    captureHost().CloseProgress();
    return true;
}

// --- focus

bool Tf_camRemote::FocusAllowed()
{
    // Only the lock refuses the step. A missing live view or a lens on manual brings up a note,
    // and the step is still sent after it.
    if (!(model::captureSetup().SetupMode() == 3 && model::live().DslrSource()))
        MessageDlg("No Live View enabled", mtInformation, mbOKOnly, 0);
    if (cb_lock->isChecked()) {
        MessageDlg("Please unlock controls first.", mtInformation, mbOKOnly, 0);
        // Puts the mouse pointer on the lock box the message speaks of.
        QCursor::setPos(cb_lock->mapToGlobal(cb_lock->rect().center()));
        return false;
    }
    if (l_focusMode->text() == "Manual")
        MessageDlg("Please set the lens to Auto Focus (AF).", mtInformation, mbOKOnly, 0);
    return true;
}

void Tf_camRemote::FocusStep(int step)
{
    if (!FocusAllowed())
        return;
    if (model::captureSetup().CameraSDK() == 2) {
        // For a Nikon body the number is split into direction and size: 0x8003 gives direction 1
        // and size 3, while 3 gives direction 0 and size 3.
        if (windows_.nikon)
            windows_.nikon->MoveFocusRing(step & 0x8000 ? 1 : 0, step & 0x7FFF);
    } else if (Master) {
        Master->DriveLensEvf(step);
    }
}

// --- messages

void Tf_camRemote::ApplicationEvents1Message(const TCameraMessage& message)
{
    // A box a handler shows runs the event loop; a message arriving then is handled after the current one.
    if (dispatching_) {
        deferred_.push_back(message);
        return;
    }
    // Set for the whole run, including the deferred messages, so a message that arrives while
    // those are handled joins the end of the queue. The order of arrival is kept.
    dispatching_ = true;
    Dispatch(message);
    while (!deferred_.empty()) {
        // Copied and removed before it is handled, because Dispatch may show a box, and the queue
        // can grow while that is open.
        const TCameraMessage next = deferred_.front();
        deferred_.pop_front();
        Dispatch(next);
    }
    dispatching_ = false;
}

// True means that the message is finished with and must not be handled. Without a Master every
// message counts as stale. A false result also tells the caller that Master is set, which Dispatch
// and DownloadPicture rely on.
bool Tf_camRemote::DropStale(const TCameraMessage& message)
{
    if (Master && message.session == Master->Session())
        return false;
    // A closed session's picture is released on its own body, never on the new one.
    if (message.message == appmaster::kObjectMessage && message.camera)
        message.camera->DownloadComplete(message.item);
    return true;
}

void Tf_camRemote::Dispatch(const TCameraMessage& message)
{
    using namespace appmaster;
    if (DropStale(message))
        return;
    switch (message.message) {
    case kPropertyMessage: {
        // A Nikon body's settings are the Nikon window's to read; it shows them here.
        if (model::captureSetup().CameraSDK() == 2) {
            if (windows_.nikon)
                windows_.nikon->SourceEvent();
            break;
        }
        // lParam carries the property, wParam the kind of event. A changed value is read and
        // shown; otherwise the list of allowed values is read and filled.
        const quint32 id = quint32(message.lParam);
        if (id == stillcam::kAllProperties) {
            RefreshCameraProperties();
        } else if (message.wParam == stillcam::kPropertyChanged) {
            Master->ReadProperty(id);
            ShowPropertyValue(id);
            // The mode's list is read again after every single property event, because filling it
            // also renews the mode label and its colour.
            Master->ReadPropertyDesc(stillcam::kAEModeSelect);
            FillAllowedValues(stillcam::kAEModeSelect);
        } else {
            Master->ReadPropertyDesc(id);
            FillAllowedValues(id);
            Master->ReadPropertyDesc(stillcam::kAEModeSelect);
            FillAllowedValues(stillcam::kAEModeSelect);
        }
        break;
    }
    case kObjectMessage:
        if (model::captureSetup().CameraSDK() == 2 && windows_.nikon) {
            // The count goes on from the event loop: the session may have closed meanwhile.
            windows_.nikon->Acquired([this, message] {
                // Tested a second time, as this runs later than the test at the top. A picture of
                // a closed session is then released on its own body.
                if (!DropStale(message))
                    DownloadPicture(message);
            });
            break;
        }
        DownloadPicture(message);
        break;
    case kShutDownMessage:
        // The camera has gone, so the flags for live frames and an awaited shot are cleared too;
        // otherwise the program would go on waiting for a picture.
        Disconnected();
        model::live().SetEVFLiveActive(false);
        model::captureSetup().SetDSLRShotPending(false);
        break;
    case kEvfFrameMessage:
        ShowEVFFrame();
        break;
    default:
        break;
    }
}

// Stores one picture and then decides how the shooting goes on. DropStale must have let the
// message through, since Master is used here without a test. The plan gathers what the naming of
// the file needs: camera, place in the series, sequence name, last frame and number of digits.
void Tf_camRemote::DownloadPicture(const TCameraMessage& message)
{
    appmaster::DownloadPlan plan;
    plan.cameraSDK = model::captureSetup().CameraSDK() == 2 ? 2 : 1;
    // The markers 100 and 200 are not camera numbers and count as camera 0.
    plan.cameraNumber = CurrentCamera == 100 || CurrentCamera == 200 ? 0 : CurrentCamera;
    plan.remoteShootState = model::captureSetup().RemoteShootState();
    plan.exposureIndex = Master->ExposureIndex;
    plan.exposureRows = int(captureHost().ExposureRows().size());
    plan.sequenceName = model::project().CurrentSequence().name;
    plan.lastFrameNumber = model::frames().LastFrameNumber();
    // A sequence without a digit count uses four digits.
    plan.digitCount = model::project().CurrentSequence().file.DigitCount > 0 ? model::project().CurrentSequence().file.DigitCount : 4;
    const stillcam::Error error = Master->DownloadImage(message.item, Edit1->text(), plan, &LastDownload);
    // Cleared whether the download worked or not, and before a box can open.
    model::captureSetup().SetDSLRShotPending(false);
    if (error != stillcam::Ok) {
        LastDownload.clear();
        captureHost().CloseProgress();
        // A series does not go on without its picture. EndMultiExposure sets the state to 0 and
        // puts the Tv back; no further exposure or camera is started from here.
        if (model::captureSetup().RemoteShootState() == 1)
            EndMultiExposure(false);
        ProgressBar1->SetPosition(0);
        MessageDlg(kvo_remote::DownloadFailedText(error), mtWarning, mbOKOnly, 0);
        return;
    }
    if (model::captureSetup().CameraSDK() == 2 && windows_.nikon)
        windows_.nikon->TransferDone(QFileInfo(LastDownload).fileName());
    // RAW + JPEG: the shot counts once, after its last picture.
    if (!message.item.lastOfShot)
        return;
    // Waits a little after the picture, or only for the event loop's next turn with live view, and
    // then starts the next step: another exposure while a series runs, otherwise the next camera
    // of a round.
    platform::After(model::live().DslrSource() ? 0 : 500, this, [this, step = model::Busy::Step()] {
        ProgressBar1->SetPosition(0);
        if (model::captureSetup().RemoteShootState() == 1)
            ShootMultiExposure();
        else
            NextCamera();
    });
}

// --- other commands

void Tf_camRemote::b_resetClick()
{
    lb_canons->clear();
    if (Resetting)
        return;
    // The guard turns away a second reset that arrives while this one is still connecting.
    Resetting = true;
    model::captureSetup().SetCameraSDK(0);
    // Lists the bodies again without opening one for its settings; CameraConnect(0) below then
    // opens the first.
    ConnectSequence(-1);
    model::live().SetEVFLiveActive(false);
    // 200 cannot equal the 0 asked for below, so CameraConnect does not take the camera for one
    // that is already connected.
    CurrentCamera = 200;
    EVFTimer->stop();
    CameraConnect(0);
    Resetting = false;
}

void Tf_camRemote::SelectCamera(int index)
{
    // An index outside the list is ignored, so a menu or shortcut may ask for a camera that is not
    // there.
    if (index >= 0 && index < ListedCount())
        CameraConnect(index);
}

void Tf_camRemote::SetAFFrame(int X, int Y)
{
    if (model::captureSetup().CameraSDK() == 2) {
        if (windows_.nikon)
            windows_.nikon->SetAFFrame(X, Y);
        return;
    }
    if (Master)
        Master->SetZoomPosition(X, Y);
}

void Tf_camRemote::Disconnected()
{
    // Only the folder source shows a still camera's pictures; with another source the loss of the
    // body leaves the display as it is.
    if (!model::options().FolderSource())
        return;
    model::live().SetLiveStreamRunning(false);
    model::live().SetSourceDeviceState(std::clamp(model::streams().CurrentVideoStream(), 0, 3), 1);
    capture::monitor().ShowDeviceLost(true);
    captureHost().SetCurrentCameraName("-");
    // With an empty list the next CameraConnect finds no camera and opens no session; a reset is
    // needed to list the bodies again.
    lb_canons->clear();
}

void Tf_camRemote::SetWindowHeight()
{
    const int frame = frameGeometry().height() - geometry().height();
    const int settings = Panel1->sizeHint().height() + lb_canons->sizeHint().height() / 2;
    kvo_ts->setVisible(!SmallWindow);
    // Title bar and borders, settings and half the camera list are added up, plus 5 when small or
    // 530 with the test shots. With 30, 200 and a list hint of 192 that is 30 + 200 + 96 + 530 =
    // 856, or 331 when small.
    resize(width(), frame + settings + (SmallWindow ? 5 : 530));
}

void Tf_camRemote::Button4Click()
{
    if (Master)
        e_camName->setText(Master->GetOwnerName());
}

void Tf_camRemote::Button5Click()
{
    if (Master)
        Master->SetOwnerName(e_camName->text());
}

QString Tf_camRemote::CameraText() const
{
    return "WB: " + lb_wb->text() + ", " + "AV: " + AvComboBox->currentText() + ", " + "TV: " + TvComboBox->currentText() +
           ", " + "ISO: " + ISOComboBox->currentText();
}

void Tf_camRemote::ShowMultiExposureMark(bool on) { l_multiexpinfo->setVisible(on); }

// --- live view

namespace {

// The menu mark is more than a display: EVFTimerTimer does nothing while it is off, so it works as
// the switch of the live view.
void CheckEvfMenuItem(bool on)
{
    mainmenu::menu().SetChecked(mainmenu::id::EVFStartStopToggle1, on);
}

}  // namespace

// Does nothing unless the current source is the camera's live view. The picture is directed to the
// computer first; then the menu mark is set and the timer started, so frames are asked for only
// after the body was told to send them.
void Tf_camRemote::StartEVF()
{
    if (!model::live().DslrSource())
        return;
    model::timeLapse().SetEvfIdleTicks(0);
    if (model::captureSetup().CameraSDK() == 2) {
        if (windows_.nikon)
            windows_.nikon->LiveViewOn();
    } else if (Master) {
        Master->SetProperty(stillcam::kEvfMode, 1);
        Master->SetProperty(stillcam::kEvfOutputDevice, stillcam::kEvfOutputComputer);
    }
    CheckEvfMenuItem(true);
    ResumeEVF();
}

// Undoes StartEVF in reverse: first no more frames are asked for, then the body's output is
// switched off.
void Tf_camRemote::StopEVF()
{
    PauseEVF();
    if (model::captureSetup().CameraSDK() == 2) {
        if (windows_.nikon)
            windows_.nikon->LiveViewOff();
    } else if (Master) {
        Master->SetProperty(stillcam::kEvfMode, 1);
        Master->SetProperty(stillcam::kEvfOutputDevice, stillcam::kEvfOutputOff);
    }
    model::live().SetEVFLiveActive(false);
    CheckEvfMenuItem(false);
}

// A pause leaves the menu mark and the body's output alone, so ResumeEVF is enough to go on.
// StopEVF is the full end.
void Tf_camRemote::PauseEVF()
{
    if (model::captureSetup().CameraSDK() == 2) {
        if (windows_.nikon)
            windows_.nikon->PauseLiveView();
    } else if (Master) {
        Master->PauseEvf();
    }
    EVFTimer->stop();
}

void Tf_camRemote::ResumeEVF()
{
    if (model::captureSetup().CameraSDK() == 2) {
        if (windows_.nikon)
            windows_.nikon->ResumeLiveView();
    } else if (Master) {
        Master->ResumeEvf();
    }
    // The count of ticks without a frame starts again, so the time spent in a pause does not count
    // against the camera.
    if (Master)
        Master->EvfWatchdog = 0;
    EVFTimer->start();
}

void Tf_camRemote::EVFTimerTimer()
{
    if (!mainmenu::menu().Checked(mainmenu::id::EVFStartStopToggle1))
        return;
    // A negative count switches the watch off. At 150 ms a tick, 4000 ticks make 600 seconds.
    // StartEVF sets the count back to 0 through ResumeEVF, so the next attempt comes only after
    // another ten minutes.
    if (Master && Master->EvfWatchdog >= 0 && ++Master->EvfWatchdog > 4000) {
        // Ten minutes without a frame: live view is switched on again.
        model::live().SetEVFLiveActive(false);
        StartEVF();
    }
    if (model::captureSetup().CameraSDK() != 2 && Master) {
        Master->DownloadEVFImage();
        // A body without the setting says so once; the box goes back to what the body shows.
        switch (std::exchange(Master->LackedEvfSetting, 0)) {
        case stillcam::kEvfZoom:
            cb_showzoom->setChecked(false);
            MessageDlg("The camera has no live-view zoom.", mtInformation, mbOKOnly, 0);
            break;
        case stillcam::kEvfZoomPosition:
            MessageDlg("The camera cannot move its live-view zoom area.", mtInformation, mbOKOnly, 0);
            break;
        default: break;
        }
    }
}

void Tf_camRemote::ShowEVFFrame()
{
    if (Master)
        Master->DeliverEVFFrame();
}

// Turns one JPEG from the camera into the capture window's bitmap and, when live is shown, into
// the main image. A picture that cannot be rendered returns before any size or flag is changed, so
// the last good frame stays in force.
void Tf_camRemote::RenderEVFFrame(const QByteArray& Stream, const TRect& ZoomRect, QSize CoordSize, int Zoom)
{
    // Frames nobody sees are not decoded.
    if (!windows_.camera || windows_.camera->SkipLiveFrame())
        return;
    QImage frame;
    QSize full;
    QImage& target = windows_.camera->EVFBitmap;
    if (!liveview::RenderEvfPicture(Stream, frame, full, target))
        return;
    EVFImageSize = full;
    EVFCoordSize = CoordSize;
    if (model::live().LiveSourceOn() && captureHost().Present()) {
        model::Live& live = model::live();
        // With matching size and format the frame is drawn into the existing image; otherwise the
        // image is replaced. The usual case thus needs no new main image for each frame.
        if (live.Image1().size() == target.size() && live.Image1().format() == QImage::Format_BGR888)
            live.DrawImage1([&target](QImage& main) {
                mixpicture::StretchInto(main, target.convertToFormat(QImage::Format_BGR888), main.rect());
            });
        else
            live.SetImage1(target.convertToFormat(QImage::Format_BGR888));
        capture::monitor().MagnifyLiveViewFrame(frame);
        captureHost().RefreshScopes();
    }
    // Runs for the first frame after a stop or a loss only: the source is marked as present, the
    // counterpart of Disconnected, and the notice of the lost device goes. The flag set below
    // keeps later frames out.
    if (!model::live().EVFLiveActive()) {
        model::live().SetSourceDeviceState(std::clamp(model::streams().CurrentVideoStream(), 0, 3), 2);
        capture::monitor().ShowDeviceLost(false);
    }
    model::live().SetEVFLiveActive(true);
    model::live().SetLiveStreamRunning(true);
    EVFZoomRect = ZoomRect;
    // Held to what a quint8 can store: a zoom of 300 is kept as 255 instead of wrapping to 44.
    EVFZoom = quint8(std::clamp(Zoom, 0, 255));
}

void Tf_camRemote::ToggleEVFZoom()
{
    // setChecked does not emit clicked, so the handler from the constructor stays silent and the
    // new zoom is sent here.
    cb_showzoom->setChecked(!cb_showzoom->isChecked());
    if (model::captureSetup().CameraSDK() == 2) {
        if (windows_.nikon)
            windows_.nikon->SetLiveViewZoom(cb_showzoom->isChecked());
    } else if (Master) {
        Master->SetEvfZoom(cb_showzoom->isChecked());
    }
}

void Tf_camRemote::ApplyDOFPreview()
{
    if (model::captureSetup().CameraSDK() == 2 || !Master)
        return;
    const bool on = cb_showDOF->isChecked();
    // Only "unsupported" in answer to switching on clears the box and tells the user; switching
    // off a preview the body does not have passes quietly.
    if (Master->SetProperty(stillcam::kEvfDepthOfFieldPreview, on ? 1 : 0) == stillcam::ErrUnsupported && on) {
        cb_showDOF->setChecked(false);
        MessageDlg("The camera has no depth-of-field preview.", mtInformation, mbOKOnly, 0);
    }
}

// Fills the list from testshots.inf in the project. A file that does not exist leaves the list
// empty without a word, as in a new project. One that exists but cannot be read is renamed and
// reported, since the save on closing would otherwise write over it.
void Tf_camRemote::LoadTestShots()
{
    kvo_ts->clearRows();
    const QString list = TestShotsFolder() + "testshots.inf";
    const auto file = text_file::Read(list);
    const std::optional<testshots::Table> table = file.ok ? testshots::Read(file.lines) : std::nullopt;
    if (table) {
        for (int r = 0; r < int(table->rows.size()); ++r) {
            const QStringList& cells = table->rows[r];
            // The first cell is the row's caption, the others its sub-items. SaveTestShots joins
            // them again in this order.
            kvo_ts->addRow(cells.value(0), table->images[r], cells.mid(1));
        }
    } else if (QFileInfo::exists(list) || QFileInfo(list).isSymLink()) {
        // A list that does not read is put aside before the next save writes a new one in its place.
        const QString kept = testshots::KeptUnreadFile(list);
        QFile::remove(kept);
        const bool moved = std::rename(QFile::encodeName(list).constData(), QFile::encodeName(kept).constData()) == 0;
        myDialogs::MessageDlg(testshots::UnreadText(list, moved), myDialogs::mtWarning, myDialogs::mbOKOnly, 0);
    }
    DrawTestShotStrip();
}

void Tf_camRemote::SaveTestShots()
{
    // The folder is made by AddTestShot with the first shot. Until then there is nothing to save,
    // and closing the window creates no folder in the project.
    if (!QFileInfo(TestShotsFolder()).isDir())
        return;
    testshots::Table table;
    table.captions = testshots::Captions();
    for (int c = 0; c < int(table.captions.size()); ++c)
        table.widths << kvo_ts->columnWidth(c);
    for (int r = 0; r < kvo_ts->rowCount(); ++r) {
        table.rows << (QStringList{kvo_ts->caption(r)} + kvo_ts->subItems(r));
        table.images << kvo_ts->imageIndex(r);
    }
    // A list that cannot be written leaves the shots themselves in place.
    text_file::Save(TestShotsFolder() + "testshots.inf", testshots::Write(table));
}

// Takes the latest picture of stream n from its watch folder into the project's test shots, with a
// thumbnail and a row of the settings as the window shows them. The row is added only after the
// copy succeeded; if it fails, the camera's file stays where it was.
void Tf_camRemote::AddTestShot(int n)
{
    const TWatchFolder* folder = model::captureSetup().WatchFolders(std::clamp(n, 0, 3));
    if (!folder)
        return;
    // The preview shot may have stepped the exposure: the lists go back to where the shot began.
    if (model::captureSetup().DscPreviewAv() >= 0 && model::captureSetup().DscPreviewAv() < AvComboBox->count())
        AvComboBox->setCurrentIndex(model::captureSetup().DscPreviewAv());
    if (model::captureSetup().DscPreviewTv() >= 0 && model::captureSetup().DscPreviewTv() < TvComboBox->count())
        TvComboBox->setCurrentIndex(model::captureSetup().DscPreviewTv());
    const QString source = folder->FindPath() + folder->FileName();
    QImage picture;
    if (ImageFileIO::LoadImageFile(picture, source).ok())
        i32_thumb = picture.scaled(180, 120, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QString shots = TestShotsFolder();
    const QString target = shots + folder->FileName();
    QDir().mkpath(shots);
    // QFile::copy does not overwrite, so an older shot of the same name has to go first.
    QFile::remove(target);
    // The camera's file leaves the watched folder only once it is kept.
    if (!QFile::copy(source, target))
        return;
    QFile::remove(source);
    if (!i32_thumb.isNull()) {
        const QString thumbnail = shots + testshots::ThumbnailName(folder->FileName());
        const auto saved = ImageFileIO::SaveImageFile(i32_thumb.convertToFormat(QImage::Format_BGR888), thumbnail);
        if (!saved.ok() && captureHost().Present())  // the shot is kept; only its list picture is missing
            captureHost().WriteLog("Test shot thumbnail cannot be saved: " + thumbnail + ": " + saved.error);
    }

    const int sequence = captureHost().ActiveSequenceIndex();
    const auto folderSize = captureHost().FolderStreamSizes()[size_t(std::clamp(n, 0, 3))];
    const QString size = QString("%1 x %2").arg(folderSize.width).arg(folderSize.height);
    // After a forced reconnect or a reset the number is a marker, and the selected row of the
    // camera list names the body instead.
    const int camera = CurrentCamera == 100 || CurrentCamera == 200 ? lb_canons->currentRow() : CurrentCamera;
    // The order of the cells is fixed, as other methods read them by number. Counting the caption
    // as 0, cell 4 is the path, 5 and 6 are the icons, 7 to 10 hold WB, Av, Tv and ISO, and 11 is
    // the size.
    kvo_ts->addRow(CameraName(camera), -1,
                   {sequence >= 0 ? model::project().CurrentSequence().name : QString("-"),
                    QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss"), QString::number(sequence), target,
                    QString::number(li_imgQMain->property("icon").toInt()),
                    QString::number(li_imgQSec->property("icon").toInt()), lb_wb->text(), AvComboBox->currentText(),
                    TvComboBox->currentText(), ISOComboBox->currentText(), size, QString::number(n), "0"});
    const QString added = target;
    // A negative column means that no header was clicked yet; the shots then stay in the order
    // they were taken.
    if (TestShotSortColumn >= 0) {
        kvo_ts->sortItems(TestShotSortColumn, TestShotSortDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
    }
    // The new shot stays selected wherever the sort put it.
    for (int r = 0; r < kvo_ts->rowCount(); ++r)
        if (TestShotCell(r, 4) == added)
            kvo_ts->selectRow(r);
    DrawTestShotStrip();
    SaveTestShots();
    // The camera's messages come in first: the Av shown is the list's as it then stands.
    platform::AfterQueued(10, this, [this, step = model::Busy::Step()] { l_av->setText(AvComboBox->currentText()); });
}

// The caption counts as column 0, so sub-items are shifted by one: column 4 is sub-item 3.
QString Tf_camRemote::TestShotCell(int row, int column) const
{
    return column == 0 ? kvo_ts->caption(row) : kvo_ts->subItem(row, column - 1);
}

QString Tf_camRemote::TestShotPath(int row) const
{
    // The list may come from another place or machine: only the file name counts, and only inside the
    // project's own folder.
    const QString name = QFileInfo(QString(TestShotCell(row, 4)).replace('\\', '/')).fileName();
    return name.isEmpty() || name == "." || name == ".." ? QString() : TestShotsFolder() + name;
}

namespace {

// Tries the shot's own thumbnail, then the program's nothumbnail.jpg, then makes a plain grey
// picture of 180x120. Callers therefore get something to draw even for a shot whose files are
// gone.
QImage TestShotThumbnail(const QString& picture)
{
    QImage thumbnail;
    if (!picture.isEmpty() &&
        ImageFileIO::LoadImageFile(thumbnail, TestShotsFolder() + testshots::ThumbnailName(picture)).ok())
        return thumbnail;
    if (ImageFileIO::LoadImageFile(thumbnail, model::startup().ProgramFolder() + "nothumbnail.jpg").ok())
        return thumbnail;
    thumbnail = QImage(180, 120, QImage::Format_RGB32);
    thumbnail.fill(QColor(128, 128, 128));
    return thumbnail;
}

}  // namespace

// Draws the thumbnails of the rows in view beside the list. It has to run after whatever moves
// rows: adding, removing, sorting, scrolling and loading.
void Tf_camRemote::DrawTestShotStrip()
{
    const int height = std::max(1, kvo_ts->height());
    // The image is made again only when the size changed. Its width is at least 4 because the
    // thumbnails are drawn 4 narrower than the strip.
    if (TestShotStrip.size() != QSize(i32_ts->width(), height))
        TestShotStrip = QImage(std::max(4, i32_ts->width()), height, QImage::Format_RGB32);
    const int rows = kvo_ts->rowCount();
    if (rows == 0) {
        TestShotStrip.fill(Qt::black);
        i32_ts->setPixmap(QPixmap::fromImage(TestShotStrip));
        return;
    }
    const auto [top, rowHeight, header] = TestShotStripLayout();
    const int fit = std::max(1, (kvo_ts->viewport()->height()) / rowHeight);
    // Near the end of the list fewer rows remain than fit: 10 rows with row 7 on top leave 3 of 5
    // places filled. The background is painted then, so thumbnails of an earlier drawing do not
    // show below them.
    const int shown = std::min(fit, rows - std::max(0, top));
    if (shown < fit)
        TestShotStrip.fill(QColor(30, 30, 30));
    QPainter painter(&TestShotStrip);
    for (int k = 0; k < shown; ++k) {
        const int row = top + k;
        const QImage thumbnail = TestShotThumbnail(QFileInfo(TestShotPath(row)).fileName());
        painter.drawImage(QRect(2, header + 7 + k * rowHeight, TestShotStrip.width() - 4, rowHeight), thumbnail);
    }
    // Ended before the image is read for the pixmap, so that all drawing has reached it.
    painter.end();
    i32_ts->setPixmap(QPixmap::fromImage(TestShotStrip));
}

// Measures the list's top row, row height and header, for drawing and for finding a pressed row
// alike, so the two agree. The height of the first row stands for all. It is at least 1, since
// callers divide by it. An empty list gives the defaults.
Tf_camRemote::StripLayout Tf_camRemote::TestShotStripLayout() const
{
    StripLayout layout;
    if (kvo_ts->rowCount() == 0)
        return layout;
    const QTreeWidgetItem* topItem = kvo_ts->itemAt(0, 0);
    layout.top = topItem ? kvo_ts->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(topItem)) : 0;
    layout.rowHeight = std::max(1, kvo_ts->visualItemRect(kvo_ts->topLevelItem(0)).height());
    layout.header = kvo_ts->header()->height();
    return layout;
}

// Finds the row under the press by adding its place on the strip to the top row: place 2 with row
// 7 on top is row 9. Presses above the first or below the last row are ignored.
void Tf_camRemote::TestShotStripPressed(int y)
{
    const StripLayout layout = TestShotStripLayout();
    const int offset = testshots::StripRow(y, layout.header, layout.rowHeight);
    const int row = layout.top + offset;
    if (offset < 0 || row >= kvo_ts->rowCount())
        return;
    kvo_ts->selectRow(row);
    // A double click on the strip arms the next press, which then also loads its shot into the
    // preview. The flag is used up by that press. The row is selected first because kvo_tsDblClick
    // works on the selection.
    if (std::exchange(StripShowArmed, false))
        kvo_tsDblClick();
}

bool Tf_camRemote::eventFilter(QObject* watched, QEvent* event)
{
    const bool press = event->type() == QEvent::MouseButtonPress;
    if (watched == i32_ts && (press || event->type() == QEvent::MouseButtonDblClick)) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Qt reports the second press of a double click as its own event type, so it arrives in
        // the other branch and does not select a row.
        if (mouse->button() == Qt::LeftButton && press)
            TestShotStripPressed(int(mouse->position().y()));
        else if (mouse->button() == Qt::LeftButton)
            StripShowArmed = true;
    }
    return QWidget::eventFilter(watched, event);
}

void Tf_camRemote::closeEvent(QCloseEvent* event)
{
    // Saved on closing as well, because changed column widths and a new sort order are not saved
    // when they happen.
    SaveTestShots();
    QWidget::closeEvent(event);
}

void Tf_camRemote::ShowTestShot(int row)
{
    if (row < 0 || row >= kvo_ts->rowCount())
        return;
    // Kept as a member because DrawHistogram counts this picture; it is called last, once the new
    // thumbnail is in place.
    i32_thumb = TestShotThumbnail(QFileInfo(TestShotPath(row)).fileName());
    l_thumb->setPixmap(QPixmap::fromImage(i32_thumb.scaled(180, 120)));
    li_testQmain->setProperty("icon", TestShotCell(row, 5).toInt());
    li_testQsec->setProperty("icon", TestShotCell(row, 6).toInt());
    l_size->setText(TestShotCell(row, 11));
    l_wb->setText(TestShotCell(row, 7));
    l_av->setText(TestShotCell(row, 8));
    l_tv->setText(TestShotCell(row, 9));
    l_iso->setText(TestShotCell(row, 10));
    DrawHistogram();
}

// Draws how often each brightness from 0 to 255 occurs in the thumbnail, one column per level. A
// pixel's level is the plain mean of its channels, so (200, 100, 0) counts as 100. The label
// scales the result down to its own size.
void Tf_camRemote::DrawHistogram()
{
    Histogram = QImage(256, 200, QImage::Format_RGB32);
    Histogram.fill(QColor(47, 47, 47));
    std::array<qint64, 256> counts{};
    // Converted so that each pixel is one QRgb, which the cast of the scan line below requires.
    const QImage picture = i32_thumb.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            ++counts[size_t((qRed(line[x]) + qGreen(line[x]) + qBlue(line[x])) / 3)];
    }
    const qint64 most = *std::max_element(counts.begin(), counts.end());
    QPainter painter(&Histogram);
    const QColor grid(94, 94, 94), frame(47, 47, 47);
    for (const int x : {0, 51, 102, 153, 204})
        painter.fillRect(x, 0, 2, 200, grid);
    painter.setPen(QPen(frame, 2));
    painter.drawRect(1, 1, 254, 198);
    // An empty picture has no highest count, and the test prevents a division by zero.
    if (most > 0)
        for (int level = 0; level < 256; ++level) {
            // Scaled so that the most frequent level reaches the full 200: with 400 as the highest
            // count, a level counted 100 times is 50 high. Whole-number division leaves very rare
            // levels at 0, and they are not drawn.
            const int h = int(counts[size_t(level)] * 200 / most);
            if (h > 0)
                painter.fillRect(level, 200 - h, 1, h, QColor(192, 192, 192));
        }
    painter.end();
    i32_hist->setPixmap(QPixmap::fromImage(Histogram));
}

void Tf_camRemote::SortTestShots(int column)
{
    // Worked out before the column is stored, as it compares with the column sorted last. A second
    // click on the same header reverses the order; another header starts ascending.
    TestShotSortDescending = column == TestShotSortColumn && !TestShotSortDescending;
    TestShotSortColumn = column;
    kvo_ts->sortItems(column, TestShotSortDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
    DrawTestShotStrip();
}

// Loads the selected shot in full size into the current folder stream and shows it as that
// stream's picture. It needs the folder source and a watch folder. If the file cannot be loaded,
// the picture shown before remains.
void Tf_camRemote::kvo_tsDblClick()
{
    const int row = kvo_ts->selectedIndex();
    if (row < 0 || !model::options().FolderSource())
        return;
    TWatchFolder* folder = model::captureSetup().WatchFolders(std::clamp(model::streams().CurrentFolderStream(), 0, 3));
    if (!folder)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QImage picture;
    const bool loaded = ImageFileIO::LoadImageFile(picture, TestShotPath(row)).ok();
    // Restored before the result is tested, so the wait cursor does not stay behind after a failed
    // load.
    QApplication::restoreOverrideCursor();
    if (!loaded)
        return;
    folder->Image32 = picture;
    if (model::live().LiveSourceOn())
        capture::monitor().SwitchToFolderSource();
    if (windows_.camera)
        windows_.camera->ShowStillSource();
    capture::monitor().ShowSourceAlone();
}

// Gives the camera the settings under which the shown test shot was taken, reading them from the
// labels that ShowTestShot filled. All conditions are tested before the question, and nothing is
// sent until the user agrees.
void Tf_camRemote::b_applySetsClick()
{
    if (model::captureSetup().CameraSDK() == 2 ? !(windows_.nikon && windows_.nikon->Body) : !Master || !Master->GetCamera()) {
        MessageDlg("No camera connected.", mtInformation, mbOKOnly, 0);
        return;
    }
    if (kvo_ts->rowCount() == 0) {
        MessageDlg("No preview images.", mtInformation, mbOKOnly, 0);
        return;
    }
    // The constructor's "-" is still there as long as no shot has been shown.
    if (l_wb->text() == "-") {
        MessageDlg("Select preview image first.", mtInformation, mbOKOnly, 0);
        return;
    }
    if (MessageDlg("Are you sure to apply camera settings?", mtConfirmation, mbYesNo, 0) != mrYes)
        return;
    // 1. The white balance: a Nikon body's own list, else the table's first 12 rows only.
    if (model::captureSetup().CameraSDK() == 2) {
        // MatchFixedString compares whole texts without regard to case, like the comparison in the
        // other branch.
        const int at = windows_.nikon->cb_wb->findText(l_wb->text(), Qt::MatchFixedString);
        if (at >= 0) {
            {
                const QSignalBlocker quiet(windows_.nikon->cb_wb);
                windows_.nikon->cb_wb->setCurrentIndex(at);
            }
            windows_.nikon->cb_wbChange();
        }
    } else {
        const camcodes::Table& balances = camcodes::WhiteBalances();
        for (int row = 0; row < 12 && row < int(balances.size()); ++row)
            if (balances[row].text.compare(l_wb->text(), Qt::CaseInsensitive) == 0) {
                // The index is set along with the property, so that the next white balance step
                // starts from the applied row.
                WhiteBalanceIndex = row;
                Master->SetProperty(stillcam::kWhiteBalance, balances[row].code);
                break;
            }
    }
    // 2. Av, Tv and ISO: a text the list does not hold changes nothing.
    const auto apply = [this](QComboBox* list, const QString& text, void (Tf_camRemote::*change)()) {
        // The text is searched without regard to case, and the change method is then called to
        // send it, because selecting the item alone reaches only the list.
        for (int i = 0; i < list->count(); ++i)
            if (list->itemText(i).compare(text, Qt::CaseInsensitive) == 0) {
                list->setCurrentIndex(i);
                (this->*change)();
                return;
            }
    };
    apply(AvComboBox, l_av->text(), &Tf_camRemote::AvComboBoxChange);
    apply(TvComboBox, l_tv->text(), &Tf_camRemote::TvComboBoxChange);
    apply(ISOComboBox, l_iso->text(), &Tf_camRemote::ISOComboBoxChange);
    // 3.
    platform::After(100, this, [this, step = model::Busy::Step()] {
        // Read back after a short pause, so the lists show what the body took over, which may
        // differ from what was asked. The exposures of a series are then derived from the shot's
        // Tv, if the multi option is on.
        RefreshCameraProperties();
        HighlightAutoWB();
        // 4.
        if (model::options().Values().cb_UseMulti)
            captureHost().SetExposuresFromTv(l_tv->text());
    });
}

// Deletes the selected shot with its files after a question. The row goes even when its cell gives
// no usable file name; in that case no file is touched.
void Tf_camRemote::Deleteselected1Click()
{
    if (kvo_ts->rowCount() == 0) {
        MessageDlg("No preview images.", mtInformation, mbOKOnly, 0);
        return;
    }
    const int row = kvo_ts->selectedIndex();
    if (row < 0) {
        MessageDlg("Select preview image first.", mtInformation, mbOKOnly, 0);
        return;
    }
    if (MessageDlg("Are you sure you want delete seleted item?\n\rThis operation has no undo.", mtConfirmation,
                   mbYesNo, 0) != mrYes)
        return;
    // Only the shot's own files in the project's folder go, whatever path the list holds.
    if (const QString picture = TestShotPath(row); !picture.isEmpty()) {
        // The path was read before the row is removed below, because the row is its only source.
        // The thumbnail's name is derived from the picture's file name, as in AddTestShot.
        QFile::remove(TestShotsFolder() + testshots::ThumbnailName(QFileInfo(picture).fileName()));
        QFile::remove(picture);
    }
    kvo_ts->removeRow(row);
    DrawTestShotStrip();
    // Saved at once, so the deleted shot does not come back with the next load.
    SaveTestShots();
}

void Tf_camRemote::b_testShotClick()
{
    // Run through the menu, so the button and the menu item take the same way.
    mainmenu::menu().Run(mainmenu::id::GrabDSCPreview1);
}


