#include "app/startup.h"

#include "app/blank_window.h"
#include "app/forms.h"
#include "app/grabber_info_window.h"
#include "app/main_window.h"
#include "app/program_windows.h"
#include "app/splash_window.h"
#include "capture/cam_remote_window.h"
#include "capture/camera_select_window.h"
#include "capture/capture_window.h"
#include "capture/gphoto_camera.h"
#include "capture/evf_gain_window.h"
#include "capture/frame_average_window.h"
#include "capture/multiple_frames_window.h"
#include "capture/nikon_window.h"
#include "capture/time_lapse_window.h"
#include "core/app_error_window.h"
#include "core/grabber_info.h"
#include "core/my_dialogs.h"
#include "core/program_log.h"
#include "core/startup_rules.h"
#include "export/avi_writer_window.h"
#include "export/export_window.h"
#include "export/script_export_window.h"
#include "export/title_editor_window.h"
#include "model/busy.h"
#include "model/live.h"
#include "model/open_project.h"
#include "model/program_state.h"
#include "model/session.h"
#include "model/startup.h"
#include "platform/delay.h"
#include "platform/device_inputs.h"
#include "platform/exit_signals.h"
#include "platform/memory_info.h"
#include "platform/program_folder.h"
#include "platform/serial_port.h"
#include "platform/single_instance.h"
#include "playback/aux_monitor_window.h"
#include "playback/big_timecode_window.h"
#include "playback/chroma_key_window.h"
#include "playback/field_filter_window.h"
#include "playback/grid_window.h"
#include "playback/histogram_window.h"
#include "playback/instant_playback_window.h"
#include "playback/magnifier_window.h"
#include "playback/mix_window.h"
#include "playback/onion_settings_window.h"
#include "playback/ram_player_window.h"
#include "playback/rotoscope_window.h"
#include "playback/transport_panel_window.h"
#include "playback/waveform_window.h"
#include "project/container_window.h"
#include "project/delete_workspace_window.h"
#include "project/frame_files_window.h"
#include "project/history_window.h"
#include "project/import_size_window.h"
#include "project/name_window.h"
#include "project/new_sequence_window.h"
#include "project/persistence_window.h"
#include "project/progress_window.h"
#include "project/project_chooser_window.h"
#include "project/project_window.h"
#include "project/set_size_window.h"
#include "project/settings_window.h"
#include "project/storage_window.h"
#include "project/users.h"
#include "timeline/audio_track_window.h"
#include "timeline/lipsync_window.h"
#include "timeline/marker_properties_window.h"
#include "timeline/xseq_window.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHelpEvent>
#include <QLocale>
#include <QPointer>
#include <QTimer>
#include <QToolTip>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <memory>
#include <stdexcept>

bool FirstInstance = true;

namespace startup {

namespace {

std::optional<qint32> g_failStep;

// Every window made so far, in the order made, with the way to free it.
std::vector<std::function<void()>>& MadeWindows()
{
    static std::vector<std::function<void()>> made;
    return made;
}

template <class T>
void Make(T*& global)
{
    global = new T;
    MadeWindows().push_back([&global] {
        delete global;
        global = nullptr;
    });
    WireWindows();
}

template <class T>
WindowStep Step(qint32 step, const char* name, T*& global)
{
    return {step, name, [&global] { Make(global); }, [&global]() -> QWidget* { return global; }};
}

// The same, and the window's routine run once it is made.
template <class T>
WindowStep Step(qint32 step, const char* name, T*& global, void (T::*made)())
{
    return {step, name,
            [&global, made] {
                Make(global);
                (global->*made)();
            },
            [&global]() -> QWidget* { return global; }};
}

// A step that a test asked to fail fails as a window would, before anything of it is done.
void FailIfAsked()
{
    if (g_failStep && *g_failStep == model::startup().StartupStep())
        throw std::runtime_error("start-up step " + std::to_string(model::startup().StartupStep()) +
                                 " failed on request");
}

void ShowSplash()
{
    f_splash->show();
    f_splash->raise();
    f_splash->repaint();
}

// Hints stay up for the program's hint pause, however long their text.
class HintPause : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ToolTip && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (!widget->toolTip().isEmpty() && widget->toolTipDuration() < 0) {
                const auto* help = static_cast<QHelpEvent*>(event);
                QToolTip::showText(help->globalPos(), widget->toolTip(), widget, QRect(), HintHidePause);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

void ShowStartingError(const QString& text)
{
    myDialogs::MessageDlg(text, myDialogs::mtError, myDialogs::mbOKOnly, 0);
}

// The user's layout, else the main window maximised; a failure leaves the layout as it is.
void LoadLayout()
{
    try {
        const QString workspace =
            users::WorkspaceFileOf(model::startup().SettingsFolder(), model::startup().CurrentUser());
        if (QFileInfo::exists(workspace))
            f_io->LoadWorkspace(workspace);
        else
            Form1->setWindowState(Form1->windowState() | Qt::WindowMaximized);
    } catch (...) {
        program_log::LogCaught("Loading the window layout");
    }
}

// The main window, then the Application Error window.
void MakeMainWindow()
{
    Form1 = new TForm1;
    MadeWindows().push_back([] {
        delete Form1;
        Form1 = nullptr;
    });
    Form1->FormCreate();
    Make(f_appErr);
}

void WarnOnStderr(const QString& text)
{
    std::fputs(("Zoetrix: " + text + '\n').toLocal8Bit().constData(), stderr);
}

// SIGTERM or SIGINT: the program ends as File > Exit ends it, nobody there to answer. A step under way
// (a wait, a grab) finishes first; a box or dialog that was open is cancelled, as Escape does; the exit's
// own questions take their default answer, so the project, the timeline and the layout are saved.
class SignalledEnd {
public:
    SignalledEnd() = default;
    SignalledEnd(const SignalledEnd&) = delete;
    SignalledEnd& operator=(const SignalledEnd&) = delete;
    ~SignalledEnd() { delete timer_.data(); }

    void begin(int signal)
    {
        if (timer_)
            return;
        WarnOnStderr(QStringLiteral("%1 received: ending as File > Exit does")
                         .arg(signal == SIGINT ? QStringLiteral("SIGINT") : QStringLiteral("SIGTERM")));
        timer_ = new QTimer(QCoreApplication::instance());
        timer_->setInterval(50);
        QObject::connect(timer_, &QTimer::timeout, [this] { step(); });
        timer_->start();
    }

private:
    static void nobodyAnswers()
    {
        myDialogs::Responder().SetUnexpected(myDialogs::DialogResponder::Unexpected::Unattended);
    }

    void step()
    {
        if (model::session().Closing())
            return;  // the exit is under way
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // Once each: the chooser's way out is queued and asks its own question.
            if (modal == cancelled_)
                return;
            cancelled_ = modal;
            if (modal == f_gate)
                nobodyAnswers();
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
            return;
        }
        if (model::busy().StepRunning() || !model::busy().GrabberReady() || !Form1 || !Form1->isVisible())
            return;
        nobodyAnswers();
        Form1->close();
    }

    QPointer<QTimer> timer_;
    QPointer<QWidget> cancelled_;
};

}  // namespace

void SetFailStep(std::optional<qint32> step)
{
    g_failStep = step;
}

void ApplyFixedFormats()
{
    // Numbers read and written by the C library and by Qt use "." whatever the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    std::setlocale(LC_TIME, "C");
    QLocale::setDefault(QLocale::c());
    if (qApp) {
        qApp->installEventFilter(new HintPause(qApp));
        qApp->installEventFilter(new ProgramWindows(qApp));
    }
    model::project().Close();
}

void SetProgramFolders()
{
    model::startup().SetProgramFolder(platform::ProgramFolder());
    const QStringList folders = ProgramSubFolders(model::startup().ProgramFolder());
    model::startup().SetWorkspacesFolder(folders[0]);
    model::startup().SetSettingsFolder(folders[1]);
    model::startup().SetEvfGainFolder(folders[2]);
    for (const QString& folder : folders)
        QDir().mkpath(folder);
}

void ReadStartupSettings()
{
    if (const auto settings = startup::ReadStartupSettings(ProgramIniFile(model::startup().ProgramFolder()))) {
        model::startup().SetShowTitleBar(settings->showTitleBar);
        model::startup().SetCurrentUser(settings->currentUser);
    }
}

const std::vector<WindowStep>& WindowSteps()
{
    static const std::vector<WindowStep> steps = {
        Step(1, "f_io", f_io),
        Step(2, "f_averager", f_averager),
        Step(3, "f_grid", f_grid),
        Step(4, "f_keyer", f_keyer),
        Step(5, "f_onionSets", f_onionSets),
        Step(6, "f_zoom", f_zoom),
        Step(7, "f_audioscope", f_audioscope),
        Step(8, "f_filter", f_filter),
        Step(9, "f_prjHistory", f_prjHistory),
        Step(10, "f_delWS", f_delWS),
        Step(11, "f_splash", f_splash),
        Step(12, "f_openPrj", f_openPrj),
        Step(13, "f_resizer", f_resizer),
        Step(14, "f_container", f_container),
        Step(15, "f_dpSets", f_dpSets),
        Step(16, "f_MultiGrab", f_MultiGrab),
        Step(17, "f_SeqEdit", f_SeqEdit),
        Step(18, "f_ramPlayer", f_ramPlayer),
        Step(19, "f_MarkerPrefs", f_MarkerPrefs),
        {SplashStep, "f_splash", ShowSplash, [] () -> QWidget* { return nullptr; }},
        Step(21, "f_Storage", f_Storage),
        Step(22, "f_gate", f_gate),
        Step(23, "f_New", f_New),
        Step(25, "f_AVIWrite", f_AVIWrite),
        Step(26, "f_properties", f_properties, &Tf_properties::PublishOptions),
        Step(27, "f_info", f_info),
        Step(28, "f_project", f_project),
        Step(29, "f_timeLapse", f_timeLapse),
        Step(30, "f_Sequence", f_Sequence),
        Step(31, "f_camera", f_camera),
        Step(32, "f_xsheet", f_xsheet),
        Step(33, "f_blank", f_blank),
        Step(33, "f_xseq", f_xseq),
        Step(33, "f_exportFX", f_exportFX),
        Step(33, "f_expFrames", f_expFrames),
        Step(33, "f_bigTC", f_bigTC),
        Step(33, "f_histogram", f_histogram),
        Step(33, "f_waveForm", f_waveForm),
        Step(33, "f_rotoWindow", f_rotoWindow),
        Step(33, "f_foldSet", f_foldSet),
        Step(33, "f_camRemote", f_camRemote),
        Step(33, "Form_CamSelect", Form_CamSelect),
        Step(33, "f_windowMIX", f_windowMIX),
        Step(33, "f_auxMonitor", f_auxMonitor),
        Step(33, "f_titler", f_titler),
        Step(33, "f_evfgain", f_evfgain),
        Step(33, "f_simplePanel", f_simplePanel),
        Step(33, "f_nikon", f_nikon),
    };
    return steps;
}

void RunWindowSteps()
{
    qint32 previous = -1;
    for (const WindowStep& step : WindowSteps()) {
        if (step.step == 25)
            model::startup().SetStartupStep(24);  // the AVI writer's step number is set twice
        model::startup().SetStartupStep(step.step);
        // The windows of the last step count as one step: a test fails it at its first window.
        if (step.step != previous)
            FailIfAsked();
        previous = step.step;
        step.run();
    }
}

namespace {

// The windows after the main window, joined to each other, then the main window shown in its layout.
void MakeWindowsAndShowLayout()
{
    model::startup().SetStartupInProgress(false);
    model::startup().SetStartupStep(0);
    RunWindowSteps();
    Form1->FollowWindowStates();
    Form1->show();
    LoadLayout();
}

}  // namespace

void CreateProgramWindows()
{
    myDialogs::SetProjectFolderSource([] { return model::project().ProjectFolder(); });
    SetProgramFolders();
    ReadStartupSettings();
    MakeMainWindow();
    MakeWindowsAndShowLayout();
}

void DestroyWindows()
{
    auto& made = MadeWindows();
    while (!made.empty()) {
        const std::function<void()> destroy = std::move(made.back());
        made.pop_back();
        destroy();
    }
}

void BringMainWindowForward()
{
    if (!Form1)
        return;
    if (Form1->isMinimized())
        Form1->setWindowState((Form1->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    Form1->show();
    Form1->raise();
    Form1->activateWindow();
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
}

QString AnswerExecMenu(int top, int item)
{
    using grabber_info::RemoteMenuAnswer;
    if (!f_info)
        return grabber_info::RemoteMenuAnswerText(RemoteMenuAnswer::Dropped);
    return grabber_info::RemoteMenuAnswerText(f_info->RemoteMenuRequest(top, item));
}

void ServeRemote(platform::SingleInstance& instance)
{
    instance.onRaise = BringMainWindowForward;
    instance.onExecMenu = AnswerExecMenu;
    // A command arriving while a step runs (an open, a grab, a device reset) runs once it is done.
    instance.holdRequests = [] { return model::busy().StepRunning(); };
}

int RunMessageLoop()
{
    // QApplication::exec() forgets an exit asked for before it runs, as an Exit answered while the first
    // project was still opening.
    return model::session().Closing() ? 0 : QApplication::exec();
}

int RunProgram(int& argc, char** argv)
{
    model::startup().SetStartupInProgress(true);
    model::startup().SetStartupStep(0);
    platform::KeepPictureMemory();
    QApplication app(argc, argv);
    SignalledEnd signalledEnd;
    const platform::ExitSignals exitSignals([&signalledEnd](int signal) { signalledEnd.begin(signal); });
#ifdef ZOETRIX_TEST_HOOKS
    SetFailStep(FailStepFromText(qEnvironmentVariable("ZOETRIX_FAIL_STEP")));
#endif

    std::unique_ptr<platform::SingleInstance> instance;
    std::unique_ptr<platform::FileLock> folderLock;
    std::jthread cameraDetection, portListing;
    try {
        ApplyFixedFormats();
        QApplication::setApplicationName(ProgramTitle);
        SetProgramFolders();
        ReadStartupSettings();
        FailIfAsked();
        // Before the main window, so that a second copy shows nothing at all.
        instance = std::make_unique<platform::SingleInstance>(ProgramTitle);
        if (!instance->isFirst()) {
            FirstInstance = false;
            instance->askFirstToRaise();
            return 0;
        }
        // A link where the lock goes is refused: it could lead the lock anywhere, and the program would
        // run without its command server.
        const auto refuseLinkedLock = [](const QString& lockPath) {
            const QString why = LinkedLockText(lockPath);
            WarnOnStderr(why);
            ShowStartingError(why);
            return 1;
        };
        if (instance->lockIsLink())
            return refuseLinkedLock(instance->lockPath());
        if (!instance->error().isEmpty()) {
            // Without the per-user check, a second copy must at least not share the program folder.
            folderLock = std::make_unique<platform::FileLock>(model::startup().ProgramFolder() + "Zoetrix.lock");
            if (folderLock->state() == platform::FileLock::State::Linked)
                return refuseLinkedLock(model::startup().ProgramFolder() + "Zoetrix.lock");
            if (folderLock->state() == platform::FileLock::State::Busy) {
                const QString why = SecondCopyText(model::startup().ProgramFolder(), instance->error());
                WarnOnStderr(why);
                ShowStartingError(why);
                return 1;
            }
            WarnOnStderr(instance->error() + "; running without the single-instance check" +
                         (folderLock->state() == platform::FileLock::State::Held
                              ? QStringLiteral(", the program folder is locked")
                              : "; " + folderLock->error()));
        }
        ServeRemote(*instance);

        MakeMainWindow();
        // The settings window lists the serial ports and the camera selection the bodies when they are
        // made, in the later window steps; the listings (the bodies' loads every camera driver) run beside
        // the steps before them. Not before the main window: its menu bar connects to the session bus,
        // which may start a bus by a fork, and a fork while another thread allocates can leave the child
        // stuck on a lock that thread held.
        portListing = platform::ListSerialPortsAhead();
        cameraDetection = gphotocam::DetectAhead();
    } catch (...) {
        ShowStartingError(StartingErrorText1);
        DestroyWindows();
        return 1;
    }

    int status = 0;
    try {
        MakeWindowsAndShowLayout();
        f_gate->t_gate->start();
        // While the user chooses a project, the device libraries the opening lists the devices with are
        // loaded aside; not at once, so that they do not hold the loader while the chooser first paints.
        std::jthread deviceInputs;
        QTimer ahead;  // goes before the thread it starts, which is then joined
        ahead.setSingleShot(true);
        QObject::connect(&ahead, &QTimer::timeout,
                         [&deviceInputs] { deviceInputs = platform::RegisterDeviceInputsAhead(); });
        ahead.start(500);
        Form1->OpenProject1Click();
        // Left without opening a project: the program ends.
        const bool leave = f_gate->t_gate->isActive();
        if (leave && model::live().LiveStreamRunning() && f_camera)
            f_camera->StopVideoGraph();
        if (!leave)
            status = RunMessageLoop();
    } catch (...) {
        ShowStartingError(StartingErrorText2(model::startup().StartupStep()));
        DestroyWindows();
        return 1;
    }
    DestroyWindows();
    return status;
}

}  // namespace startup
