// The main window's creation, first show and close query, and the application's activation handlers.

#include "app/forms.h"
#include "app/grabber_info_window.h"
#include "app/main_window.h"
#include "app/splash_window.h"
#include "capture/cam_remote_window.h"
#include "capture/capture_window.h"
#include "capture/frame_average_window.h"
#include "capture/multiple_frames_window.h"
#include "capture/time_lapse_window.h"
#include "core/cue_sounds.h"
#include "core/frame_buffers.h"
#include "core/my_dialogs.h"
#include "core/project_history.h"
#include "core/startup_rules.h"
#include "core/window_shown.h"
#include "export/export_window.h"
#include "export/script_export_window.h"
#include "export/title_editor_window.h"
#include "model/busy.h"
#include "model/capture_setup.h"
#include "model/display.h"
#include "model/live.h"
#include "model/open_project.h"
#include "model/options.h"
#include "model/playback.h"
#include "model/program_state.h"
#include "model/session.h"
#include "model/startup.h"
#include "model/time_lapse.h"
#include "platform/delay.h"
#include "platform/desktop_windows.h"
#include "playback/big_timecode_window.h"
#include "playback/chroma_key_window.h"
#include "playback/histogram_window.h"
#include "playback/instant_playback_window.h"
#include "playback/magnifier_window.h"
#include "playback/mix_window.h"
#include "playback/onion_settings_window.h"
#include "playback/ram_player.h"
#include "playback/ram_player_window.h"
#include "playback/rotoscope_window.h"
#include "playback/transport_panel_window.h"
#include "playback/waveform_window.h"
#include "project/container_window.h"
#include "project/delete_workspace_window.h"
#include "project/history_window.h"
#include "project/name_window.h"
#include "project/new_sequence_window.h"
#include "project/persistence_window.h"
#include "project/progress_window.h"
#include "project/project_chooser_window.h"
#include "project/set_size_window.h"
#include "project/settings_window.h"
#include "project/storage_window.h"
#include "project/users.h"
#include "project/workspace_file.h"
#include "timeline/audio_track.h"
#include "timeline/audio_track_window.h"
#include "timeline/lipsync_window.h"
#include "timeline/marker_properties_window.h"
#include "timeline/xseq_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QGuiApplication>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <cstdio>
#include <exception>

namespace {

// The Tag of the floating windows: 1 while the deactivation handler has closed them.
int Tag(const QWidget* window) { return window->property("Tag").toInt(); }
// A window whose property was never set reads as 0, because an invalid QVariant converts to 0, so
// the activation handler reopens just the windows that were tagged 1 on deactivation.
void SetTag(QWidget* window, int tag) { window->setProperty("Tag", tag); }

// One step of the shutdown: a failure ends that step only.
template <class Step>
bool Guarded(const char* what, Step&& step)
{
    // Both catch branches fall through to the final return, so a caller gets false for a failed
    // step and can go on with the next one. The exception text goes to stderr and no message box
    // is opened for it.
    try {
        step();
        return true;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Zoetrix: %s failed at exit: %s\n", what, e.what());
    } catch (...) {
        std::fprintf(stderr, "Zoetrix: %s failed at exit\n", what);
    }
    return false;
}

// A result that tests true shows nothing. This covers failures that a save returns; one that it
// throws ends in Guarded and reaches stderr only.
void ReportFailedSave(const QString& what, const platform::FileResult& result)
{
    if (!result)
        myDialogs::MessageDlgWithForm(startup::ExitSaveFailedText(what, result.error), myDialogs::mtError,
                                      myDialogs::mbOKOnly, model::PublishMessageForm, 0);
}

}  // namespace

// Prepares the window before any project exists. Sizes come before the buffer made from them, and
// centring comes before the stored layout is read. The window ends up disabled.
void TForm1::FormCreate()
{
    model::project().SetMode(0);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen a 1024 x 768 rectangle stands in, so the width checks and the
    // centring below still have numbers to work with.
    const QRect screenArea = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    if (startup::ResolutionWarningNeeded(screenArea.width()))
        myDialogs::MessageDlgWithForm(startup::ResolutionWarningText, myDialogs::mtWarning, myDialogs::mbOKOnly,
                                      model::PublishMessageForm, 0);
    model::captureSetup().SetCaptureDevice(-1);
    if (startup::BorderlessMainWindow(screenArea.width(), model::startup().ShowTitleBar())) {
        setWindowFlag(Qt::FramelessWindowHint, true);
        if (TMenuItem* minimize = MenuItem(mainmenu::id::Minimize1))
            minimize->setVisible(true);
    }
    lb_extensions = startup::FrameFileExtensions();
    // Each dialog is made only if it does not exist yet, so a pointer that is already set is kept.
    if (!od_Markers)
        od_Markers = new TOpenDialog(this);
    if (!sd_markers)
        sd_markers = new TSaveDialog(this);
    od_Markers->InitialDir = model::startup().ProgramFolder();
    sd_markers->InitialDir = model::startup().ProgramFolder();

    model::project().SetMode(0);
    // The capture size has to be set before WorkDIB is allocated further down, because the buffer
    // takes its width and height from the display model.
    model::display().SetCaptureSize(720, 576);
    model::display().SetAspectHeights(405, model::display().Height4x3());
    model::startup().SetWorkspaceListLoaded(false);
    WorkDIB = framebuffers::NewBuffer(QSize(model::display().CaptureWidth(), model::display().CaptureHeight()));

    // Centred on the screen, unless the user's layout places it.
    QRect frame(QPoint(), size());
    // QRect centres by whole pixels: on a 1920 x 1080 screen the centre is (959, 539), so an 800 x
    // 600 window gets its top left corner at (560, 240).
    frame.moveCenter(screenArea.center());
    move(frame.topLeft());
    const QString workspace = users::WorkspaceFileOf(model::startup().SettingsFolder(), model::startup().CurrentUser());
    if (QFileInfo::exists(workspace)) {
        ini_file::IniFile ini;
        ini.load(workspace);
        // Taken after the centring move, so the placement handed to ReadPlacement holds the
        // centred position together with the present size.
        const workspace_file::Placement current{x(), y(), width(), height(), 0, {}};
        const workspace_file::Placement placed =
            workspace_file::ReadPlacement(ini, workspace_file::Sections()[0], current);
        move(placed.Left, placed.Top);
        resize(placed.Width, placed.Height);
    } else {
        // A user without a layout file has no stored placement, so the window keeps its centred
        // position and the maximise-on-open flag is set instead.
        model::startup().SetMaximizeMainOnOpen(1);
    }

    for (int index = 0; index < 4; ++index)
        ReloadWaveList(index);

    // Just the active and inactive states are passed on; hidden and suspended are ignored. Naming
    // this window as the context ends the connection when the window is destroyed.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            ApplicationEvents1Activate();
        else if (state == Qt::ApplicationInactive)
            ApplicationEvents1Deactivate();
    });
    CreateWatchFolders();
    // Disabled until the project chooser opens a project.
    setEnabled(false);
}

void TForm1::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. They must not repeat FormShow, which resets counters and rereads settings.
    QMainWindow::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

// The first two steps run on each call. The rest is first-time preparation and is skipped once a
// project is open or while start-up is in progress, since it would zero the frame counts of a
// project in use.
void TForm1::FormShow()
{
    if (f_info)
        f_info->t_info->setInterval(model::options().Known() && model::options().Program().cb_rc ? 150 : 5000);
    // Program() is copied, changed and stored back whole, so the other settings keep their values
    // while cb_VCRCam is switched off at each show.
    if (model::options().Known()) {
        program_settings::ProgramSettings program = model::options().Program();
        program.cb_VCRCam = false;
        model::options().SetProgram(program);
    }
    if (model::project().ProjectOpen() || model::startup().StartupInProgress())
        return;

    // The splash window may not exist, in which case the status text is dropped and the
    // preparation goes on.
    auto status = [](const QString& text) {
        if (f_splash)
            f_splash->ShowStatus(text);
    };
    model::captureSetup().SetCurrentDeviceName({});
    status("Setting bitmaps.");
    CreateBitmaps();
    model::frames().SetSequenceFrameCount(0);
    model::frames().SetFrameListCount(0);
    model::timeLapse().SetTimeLapseGrabCount(0);
    model::timeLapse().SetTimeLapseFrameLimit(0);

    status("Setting windows.");
    // The file looked for here belongs to the user who is current before the program settings are
    // read below.
    if (!QFileInfo::exists(users::WorkspaceFileOf(model::startup().SettingsFolder(), model::startup().CurrentUser())))
        Notebook1Click();
    // Both the ini file and f_io are needed to read the settings. If either is missing, the user
    // becomes "Default" and the shortcuts file is the default one in the settings folder.
    if (QFileInfo::exists(startup::ProgramIniFile(model::startup().ProgramFolder())) && f_io) {
        f_io->ReadProgramIni();
    } else {
        model::startup().SetCurrentUser("Default");
        model::startup().SetShortcutsFile(startup::DefaultShortcutsFile(model::startup().SettingsFolder()));
    }
    // Has to follow the branch above, which in the fallback case sets the very path that is tested
    // here.
    if (QFileInfo::exists(model::startup().ShortcutsFile()) && f_io) {
        status("Reading keyboard.");
        f_io->LoadListView(f_io->lv_hotkeys, model::startup().ShortcutsFile());
        ForwardTo(settingsSteps(), &SettingsSteps::FillShortcutLists, 3);
    }

    if (f_splash)
        f_splash->hide();
    // repaint() draws at once instead of queuing a paint event, so the window's content is up to
    // date as soon as the splash has gone.
    repaint();
    if (const QScreen* screen = QGuiApplication::primaryScreen();
        screen && startup::MaximiseMainOnShow(screen->geometry().width()))
        setWindowState(windowState() | Qt::WindowMaximized);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // FormCloseQuery turns this to false to refuse. The event is then ignored and the window stays
    // open.
    bool CanClose = true;
    FormCloseQuery(CanClose);
    event->setAccepted(CanClose);
}

// There are two ways to refuse. A grab in progress refuses before anything has changed; a "no"
// from the user comes after the live source was paused and Closing was set, so both are undone.
// Past the question the shutdown runs to its end and cannot be called off.
void TForm1::FormCloseQuery(bool& CanClose)
{
    using namespace myDialogs;
    if (!model::busy().GrabberReady()) {
        MessageDlgWithForm("Please wait for grabbing finish.", mtInformation, mbOKOnly, model::PublishMessageForm, 0);
        CanClose = false;
        return;
    }
    model::session().SetPlaybackRunning(false);
    // Set before the question is asked, so that the activation handlers return at once while the
    // message box takes and gives back the focus.
    model::session().SetClosing(true);
    model::live().Pause();
    if (model::playback().ActiveRamPlayer() && model::playback().ActiveRamPlayer()->Playing) {
        model::playback().ActiveRamPlayer()->Stop();
        model::playback().ActiveRamPlayer()->hide();
    }
    // With cb_forceexit on, the condition is false before the message box is reached and no
    // question is asked. While the options are not known yet, the user is asked.
    if (!(model::options().Known() && model::options().Program().cb_forceexit) &&
        MessageDlgWithForm("Leave the application?", mtConfirmation, mbYesNo, model::PublishMessageForm, 0) != mrYes) {
        CanClose = false;
        // Closing is cleared before the resume, because ResumeLiveSource skips the DSLR view for
        // as long as it is set.
        model::session().SetClosing(false);
        model::live().Resume();
        return;
    }
    if (model::project().ProjectOpen())
        history::log().AddEntry(startup::ExitHistoryLine());

    if (f_camRemote)
        f_camRemote->StopEVF();
    if (model::playback().ActiveRamPlayer())
        model::playback().ActiveRamPlayer()->Clear();
    if (Shown(f_ramPlayer))
        f_ramPlayer->b_cancelClick();

    if (f_camera)
        f_camera->t_tc->stop();
    ForwardTo(settingsSteps(), &SettingsSteps::CloseRemotePort);

    // Each save on its own, so that one failing loses nothing of the others. The project file reports
    // its own failure; the program settings' failure is reported here.
    if (f_io) {
        // Nothing is written unless a project is open and has a file name; an open project with an
        // empty name is passed over silently.
        Guarded("saving the project", [] {
            if (model::project().ProjectOpen() && !model::project().ProjectFile().isEmpty())
                f_io->SaveProject();
        });
        Guarded("saving the program settings",
                [] { ReportFailedSave("The program settings", f_io->SaveProgramIni()); });
    }
    // Runs after both saves, so a device that fails or hangs while stopping can no longer cost the
    // user the project or the settings.
    Guarded("stopping the capture", [] {
        if (model::live().LiveStreamRunning() && f_camera)
            f_camera->StopVideoGraph();
    });
    // A layout that cannot be written (a user without a folder of their own) is left as it was.
    if (f_io)
        Guarded("saving the window layout", [] {
            f_io->SaveWorkspace(
                users::WorkspaceFileOf(model::startup().SettingsFolder(), model::startup().CurrentUser()), QString());
        });

    // Closing is set: every handler would return at once, so the wait lets the device threads settle only.
    platform::Sleep(500);
    // StopWatchFolders has a wait of its own, which comes on top of the one above and lengthens
    // the exit when folders are monitored.
    if (!model::options().VideoSource())
        Guarded("stopping the folder monitors", [this] { StopWatchFolders(); });

    CanClose = true;
    // Caps Lock is the user's own toggle (it arms frame sound); the program leaves it as it finds it.
    KillProcessesByName(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
}

// Ends this program only: a name that does not match the running executable gives false and
// nothing happens. exit(0) merely tells the event loop to leave and returns, so the closeEvent
// that led here still completes.
bool TForm1::KillProcessesByName(const QString& ExeName)
{
    if (!startup::NamesProgram(ExeName, QCoreApplication::applicationFilePath()))
        return false;
    QCoreApplication::exit(0);
    return true;
}

void TForm1::KeepFormOnScreen(QWidget* Form, bool Force)
{
    if (!Shown(Form))
        return;
    const QList<QScreen*> screens = QGuiApplication::screens();
    // virtualSize() spans all screens that form one desktop, so a form on a second monitor is
    // measured against the whole area. With no screens the layout keeps its default values and a
    // monitor count of 0.
    startup::ScreenLayout layout;
    layout.monitorCount = int(screens.size());
    if (!screens.isEmpty()) {
        layout.firstMonitorLeft = screens.first()->geometry().left();
        layout.desktopWidth = screens.first()->virtualSize().width();
        layout.desktopHeight = screens.first()->virtualSize().height();
    }
    // Force also deletes the default workspace file, so the stored default layout is lost along
    // with the present position. A file that does not exist is no error here.
    if (Force)
        QFile::remove(startup::DefaultWorkspaceFile(model::startup().WorkspacesFolder()));
    // No value means the form may stay where it is. frameGeometry() includes the window frame, and
    // move() places a window by its frame too, so both use the same coordinates.
    if (const auto position = startup::KeepOnScreenPosition(Form->frameGeometry(), layout, Force))
        Form->move(*position);
}

void TForm1::BringProgramToFront()
{
    // Raises the main window first and the others after it from bottom to top, which keeps their
    // order: with A below B, the result is main window, A, B.
    QList<quintptr> above;
    QHash<quintptr, QWidget*> windows;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != this && window->isVisible() && window->windowHandle()) {
            // winId() would create a native window for a widget that has none; the windowHandle()
            // test above prevents that.
            above.append(quintptr(window->winId()));
            windows.insert(above.last(), window);
        }
    raise();
    // StackedBottomToTop must return only ids it was given, because value() yields null for an
    // unknown one and the result is used directly.
    for (const quintptr id : platform::StackedBottomToTop(above))
        windows.value(id)->raise();
}

namespace {

// The samples of a PCM WAV file as the sound output plays them; null when it is none.
platform::Wave WaveOfFile(const QByteArray& file)
{
    audiotrack::WavInfo info;
    if (audiotrack::ReadWavInfo(file, info) != audiotrack::WavError::None)
        return {};
    platform::Wave wave;
    wave.format.setSampleRate(info.samplesPerSecond);
    wave.format.setChannelCount(info.channels);
    // Any depth other than 8 or 16 takes the Int32 format, 24 bits included, so PlayableSamples
    // has to deliver samples of that width for those files.
    wave.format.setSampleFormat(info.bitsPerSample == 8    ? QAudioFormat::UInt8
                                : info.bitsPerSample == 16 ? QAudioFormat::Int16
                                                           : QAudioFormat::Int32);
    // mid() stops at the end of the array, so a file shorter than its header claims yields fewer
    // bytes and is not read past its end.
    wave.samples = audiotrack::PlayableSamples(info, file.mid(info.dataOffset, info.dataBytes));
    return wave;
}

}  // namespace

void TForm1::ReloadWaveList(int Index)
{
    if (Index < 0 || Index >= int(DXWaveLists.size()))
        return;
    // DXWaveList keeps the built-in sounds, decoded on first use, and DXWaveLists holds the ones
    // that play. Copying from the first to the second therefore undoes an earlier LoadWaveFile for
    // this index.
    if (DXWaveList[size_t(Index)].isNull())
        DXWaveList[size_t(Index)] = WaveOfFile(cue_sounds::BuiltInWave(Index));
    DXWaveLists[size_t(Index)] = DXWaveList[size_t(Index)];
}

bool TForm1::LoadWaveFile(int Index, const QString& FileName)
{
    if (Index < 0 || Index >= int(DXWaveLists.size()))
        return false;
    QFile file(FileName);
    if (FileName.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    platform::Wave wave = WaveOfFile(file.readAll());
    // The sound in use is replaced only after the new file has been decoded, so each false return
    // leaves the previous sound playable.
    if (wave.isNull())
        return false;
    DXWaveLists[size_t(Index)] = std::move(wave);
    return true;
}

void TForm1::PlayWave(int Index, bool Loop)
{
    if (Index >= 0 && Index < int(DXWaveLists.size()))
        platform::WaveOutput::current().play(Index, DXWaveLists[size_t(Index)], Loop);
}

// Index is handed on as it is; it must be the number under which PlayWave started the sound.
void TForm1::StopWave(int Index) { platform::WaveOutput::current().stop(Index); }

// Reopens what deactivation closed and then restacks the windows. The order of the two tables is
// the stacking order: a later row is raised after, and so above, an earlier one.
void TForm1::ApplicationEvents1Activate()
{
    if (model::startup().StartupInProgress() || model::busy().LongOperationRunning() || model::session().Closing() || !isVisible())
        return;
    for (QWidget* window : std::initializer_list<QWidget*>{f_audioscope, f_zoom, f_onionSets, f_averager}) {
        if (window && Tag(window) == 1) {
            // The tag is cleared before the window is shown, so a later activation does not reopen
            // a window the user has closed in the meantime.
            SetTag(window, 0);
            window->show();
        }
    }

    const std::pair<QWidget*, bool> beforeKeyer[] = {
        {f_windowMIX, false}, {f_xsheet, true},    {f_MultiGrab, false}, {f_prjHistory, false},
        {f_ramPlayer, false}, {f_dpSets, false},   {f_delWS, false},     {f_container, false},
        {f_onionSets, false}, {f_xseq, true},      {f_zoom, true},       {f_histogram, true},
        {f_waveForm, true},
    };
    for (const auto& [window, onTop] : beforeKeyer)
        BringToFront(window, onTop);
    // The keyer is reopened between the two tables, so the windows of the second one are raised
    // after it.
    if (f_keyer && Tag(f_keyer) == 1) {
        SetTag(f_keyer, 0);
        f_keyer->show();
    }
    const std::pair<QWidget*, bool> afterKeyer[] = {
        {f_camRemote, true},  {f_bigTC, true},      {f_rotoWindow, true},    {f_simplePanel, true},
        {f_exportFX, false},  {f_expFrames, false}, {f_foldSet, false},      {f_titler, false},
        {f_gate, false},      {f_properties, false}, {f_Storage, false},     {f_openPrj, false},
        {f_MarkerPrefs, false}, {f_timeLapse, true}, {f_splash, false},      {f_New, false},
        {f_Sequence, false},
    };
    for (const auto& [window, onTop] : afterKeyer)
        BringToFront(window, onTop);

    // The open box comes on top once the windows above have been raised.
    if (model::startup().MessageForm())
        platform::After(10, this, [step = model::Busy::Step()] {
            // The box can be closed during the delay, so the pointer is tested again before it is
            // used.
            if (model::startup().MessageForm())
                model::startup().MessageForm()->raise();
        });
}

void TForm1::ApplicationEvents1Deactivate()
{
    // Losing the focus alone closes nothing: the main window must also be minimised and a project
    // open. Qt still counts a minimised window as visible, so both tests can hold together.
    if (model::startup().StartupInProgress() || model::busy().LongOperationRunning() || model::session().Closing() ||
        !model::project().ProjectOpen() || !isVisible() || !isMinimized())
        return;
    for (QWidget* window : std::initializer_list<QWidget*>{f_onionSets, f_averager, f_keyer, f_audioscope, f_zoom}) {
        // Hidden windows are left untagged, so activation brings back only those that were open.
        if (Shown(window)) {
            SetTag(window, 1);
            window->close();
        }
    }
}

void TForm1::OpenProject1Click()
{
    if (model::timeLapse().TimeLapseState() == 3)
        return;
    // The current project is saved before the chooser opens, so its changes are on disk whichever
    // project is picked next.
    if (model::project().ProjectOpen()) {
        if (f_io)
            f_io->SaveProject();
        if (Shown(f_timeLapse))
            f_timeLapse->close();
    }
    if (!f_gate)
        return;
    // exec() blocks until the chooser is closed, so the lines below see its outcome.
    f_gate->exec();
    // Start-up cancelled: the chooser left its timer running.
    if (f_gate->t_gate->isActive())
        return;
    if (f_openPrj)
        f_openPrj->l_info->setText("Finalizing ...");
    if (f_camera)
        f_camera->p_noCamcorder->hide();
}
