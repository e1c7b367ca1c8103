/*
 * Moves a project between its file on disk, the Settings record and the live model, and does the
 * like for program settings, workspaces, markers, drawings, exposures and camera files.
 * GatherSettings copies model to record and ApplySettings copies it back; saving gathers first,
 * reading applies last. Sequences, backgrounds, rotoscopes, audio and markers are kept as text
 * lines in lists, which change first and are then written out whole by SaveProject. Opening runs
 * ReadProject, which leaves the open project alone, then Commit, then LoadProject, which resets,
 * applies the settings and loads section by section.
 */
#include "project/persistence_window.h"

#include "model/audio.h"
#include "model/busy.h"
#include "model/capture_setup.h"
#include "model/capture_streams.h"
#include "model/display.h"
#include "model/folders.h"
#include "model/holds.h"
#include "model/live.h"
#include "model/open_project.h"
#include "model/options.h"
#include "model/playback.h"
#include "model/program_state.h"
#include "model/sequences.h"
#include "model/session.h"
#include "model/startup.h"
#include "capture/watch_folder.h"
#include "core/flat_progress_bar.h"
#include "core/image_file_io.h"
#include "core/main_menu_ids.h"
#include "core/main_menu_state.h"
#include "core/list_view.h"
#include "core/my_dialogs.h"
#include "core/path_codec.h"
#include "core/project_history.h"
#include "core/text_file.h"
#include "model/frame_list.h"
#include "platform/drives.h"
#include "project/history_window.h"
#include "project/live_view_gain.h"
#include "project/mix_view.h"
#include "project/progress_window.h"
#include "project/project_chooser_window.h"
#include "project/project_window.h"
#include "project/remote_camera.h"
#include "project/sequencer.h"
#include "project/settings_host.h"
#include "project/settings_steps.h"
#include "project/storage_window.h"
#include "project/sound_track.h"
#include "timeline/markers.h"

#include <QScreen>
#include <QGuiApplication>
#include <QAbstractButton>
#include <QAbstractSlider>
#include <QToolButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>

namespace {

// The main-menu items whose checks the project file stores, with their places in the settings.
struct MenuCheck {
    mainmenu::MenuId name;
    bool project_file::ProjectSettings::Menu::*check;
};
using Menu = project_file::ProjectSettings::Menu;
// One row per stored check: an item added here is gathered and applied without further code. The
// name and the member must belong together, as the compiler accepts a mismatched pair.
const MenuCheck kMenuChecks[] = {
    {mainmenu::id::ShowMarkers1, &Menu::ShowMarkers1},
    {mainmenu::id::ShowGrid1, &Menu::ShowGrid1},
    {mainmenu::id::BoldMarkers1, &Menu::BoldMarkers1},
    {mainmenu::id::ShowAudioscopeHint1, &Menu::ShowAudioscopeHint1},
    {mainmenu::id::ShowLipsyncInfo1, &Menu::ShowLipsyncInfo1},
    {mainmenu::id::SafeArea1, &Menu::SafeArea1},
    {mainmenu::id::EVFZoomFrame1, &Menu::EVFZoomFrame1},
    {mainmenu::id::ShowDraw1, &Menu::ShowDraw1},
    {mainmenu::id::Useexternalwindowonly1, &Menu::Useexternalwindowonly1},
    {mainmenu::id::useRotoFrame, &Menu::useRotoFrame},
    {mainmenu::id::ForceFolderExport1, &Menu::ForceFolderExport1},
    {mainmenu::id::ForceFolderPlayback1, &Menu::ForceFolderPlayback1},
    {mainmenu::id::Rotate1801, &Menu::Rotate1801},
    {mainmenu::id::FlipHorizontal1, &Menu::FlipHorizontal1},
};

// The holds, the numbers issued and the original files' extension that the project file keeps.
void GatherSequenceValues(project_file::ProjectSettings& s)
{
    const model::Holds& holds = model::holds();
    const model::Sequences& sequences = model::sequences();
    s.HoldFrames = holds.HoldFrames();
    s.HoldCustomFrames = holds.HoldCustomFrames();
    s.SequencesCreated = sequences.SequencesCreated();
    s.LastSequenceNumber = sequences.LastSequenceNumber();
    s.LastBackgroundNumber = sequences.LastBackgroundNumber();
    s.LastRotoscopeNumber = sequences.LastRotoscopeNumber();
    s.OriginalExtension = model::folders().OriginalExtension();
}
// The mirror of GatherSequenceValues, and the two must cover the same values. One that is gathered
// but not applied would be read from the file and never reach the model; one that is applied but
// not gathered would be put back to its old value by the next ApplySettings.
void ApplySequenceValues(const project_file::ProjectSettings& s)
{
    model::Holds& holds = model::holds();
    model::Sequences& sequences = model::sequences();
    holds.SetHoldFrames(s.HoldFrames);
    holds.SetHoldCustomFrames(s.HoldCustomFrames);
    sequences.SetSequencesCreated(s.SequencesCreated);
    sequences.SetLastSequenceNumber(s.LastSequenceNumber);
    sequences.SetLastBackgroundNumber(s.LastBackgroundNumber);
    sequences.SetLastRotoscopeNumber(s.LastRotoscopeNumber);
    model::folders().SetOriginalExtension(s.OriginalExtension);
}

// The display and playback values the project file keeps.
void GatherDisplayValues(project_file::ProjectSettings& s)
{
    const model::Display& display = model::display();
    const model::Playback& playback = model::playback();
    s.SqueezeMode = display.SqueezeMode();
    s.MixValue = display.MixValue();
    s.GridStepX = display.GridStepX();
    s.GridStepY = display.GridStepY();
    s.GridColor = display.GridColor();
    s.OnionCustomLevel = display.OnionCustomLevel();
    s.CaptureWidth = display.CaptureWidth();
    s.CaptureHeight = display.CaptureHeight();
    s.PreviewWidths = display.PreviewWidths();
    s.PreviewHeights = display.PreviewHeights();
    s.MaskChoice = display.MaskChoice();
    s.ProxyWidth = display.ProxyWidth();
    s.ProxyHeight = display.ProxyHeight();
    s.WidthLimit = display.WidthLimit();
    s.InstantPlaybackAddLive = playback.InstantPlaybackAddLive();
    s.InstantPlaybackLiveTicks = playback.InstantPlaybackLiveTicks();
    s.InstantPlaybackAfterGrab = playback.InstantPlaybackAfterGrab();
    s.InstantPlaybackFps = playback.InstantPlaybackFps();
    s.InstantPlaybackLastFrames = playback.InstantPlaybackLastFrames();
}
// Kept in step with GatherDisplayValues. Values that belong together go in through one setter,
// such as the grid's two steps and colour or the capture width and height, so the model is not
// handed a new width beside an old height.
void ApplyDisplayValues(const project_file::ProjectSettings& s)
{
    model::Display& display = model::display();
    model::Playback& playback = model::playback();
    display.SetSqueezeMode(s.SqueezeMode);
    display.SetMixValue(s.MixValue);
    display.SetGrid(s.GridStepX, s.GridStepY, s.GridColor);
    display.SetOnionCustomLevel(s.OnionCustomLevel);
    display.SetCaptureSize(s.CaptureWidth, s.CaptureHeight);
    display.SetPreviewSizes(s.PreviewWidths, s.PreviewHeights);
    display.SetMaskChoice(s.MaskChoice);
    display.SetProxySize(s.ProxyWidth, s.ProxyHeight);
    display.SetWidthLimit(s.WidthLimit);
    playback.SetInstantPlaybackAddLive(s.InstantPlaybackAddLive);
    playback.SetInstantPlaybackLiveTicks(s.InstantPlaybackLiveTicks);
    playback.SetInstantPlaybackAfterGrab(s.InstantPlaybackAfterGrab);
    playback.SetInstantPlaybackFps(s.InstantPlaybackFps);
    playback.SetInstantPlaybackLastFrames(s.InstantPlaybackLastFrames);
}

// The groups of the record that their windows keep in the options store.
void TakeStoredGroups(project_file::ProjectSettings& s)
{
    const model::Options& o = model::options();
    s.keyer = o.keyer();
    s.averager = o.averager();
    s.exporter = o.exporter();
    s.mix = o.mix();
    s.grid = o.grid();
    s.onionSets = o.onionSets();
    s.multiGrab = o.multiGrab();
    s.evfGain = o.evfGain();
    s.dpSets = o.dpSets();
    s.xseq = o.xseq();
    s.histogram = o.histogram();
    s.waveForm = o.waveForm();
}
void StoreGroups(const project_file::ProjectSettings& s)
{
    model::Options& o = model::options();
    o.SetKeyer(s.keyer);
    o.SetAverager(s.averager);
    o.SetExporter(s.exporter);
    o.SetMix(s.mix);
    o.SetGrid(s.grid);
    o.SetOnionSets(s.onionSets);
    o.SetMultiGrab(s.multiGrab);
    o.SetEvfGain(s.evfGain);
    o.SetDpSets(s.dpSets);
    o.SetXSeq(s.xseq);
    o.SetHistogram(s.histogram);
    o.SetWaveForm(s.waveForm);
}

// The program settings the model holds; the main-menu checks follow.
void GatherModelValues(program_settings::ProgramSettings& s)
{
    s.ProjectsRoot = model::session().ProjectsRoot();
    s.ShowTitleBar = model::startup().ShowTitleBar();
    s.LowRamWarning = model::session().LowRamWarning();
    s.LowDiskWarning = model::session().LowDiskWarning();
    s.CurrentUser = model::startup().CurrentUser();
}
// Writes back the same five values that GatherModelValues reads. Other program settings travel in
// the ProgramSettings record itself, which GatherProgramIni starts from the stored copy.
void ApplyModelValues(const program_settings::ProgramSettings& s)
{
    model::session().SetProjectsRoot(s.ProjectsRoot);
    model::startup().SetShowTitleBar(s.ShowTitleBar);
    model::session().SetLowRamWarning(s.LowRamWarning);
    model::session().SetLowDiskWarning(s.LowDiskWarning);
    model::startup().SetCurrentUser(s.CurrentUser);
}
struct ProgramMenuCheck {
    mainmenu::MenuId name;
    bool program_settings::ProgramSettings::*check;
};
using Program = program_settings::ProgramSettings;
const ProgramMenuCheck kProgramMenuChecks[] = {
    {mainmenu::id::Zoom1, &Program::Zoom1},
    {mainmenu::id::AudioScope1, &Program::AudioScope1},
    {mainmenu::id::AutoHalfmix1, &Program::AutoHalfmix1},
};

// Each workspace section's window: the main window, the others by objectName.
QWidget* WorkspaceWindow(const char* section)
{
    if (qstrcmp(section, "MAIN") == 0)
        return settingsHost().MainWindow();
    // Section names are compared with their case, so XSheet and XSeq must be written as they stand
    // here. The windows are found by object name among the top-level widgets; one that has not
    // been created gives null, and the callers below skip it.
    static const QHash<QString, QString> kWindows = {
        {"CAMERA", "f_camera"},     {"MIXER", "f_windowMIX"},
        {"AUXMON", "f_auxMonitor"}, {"PROJECT", "f_project"},   {"INFO", "f_info"},
        {"AUDIOSCOPE", "f_audioscope"}, {"XSheet", "f_xsheet"}, {"XSeq", "f_xseq"},
        {"ZOOM", "f_zoom"},         {"ONION", "f_onionSets"},   {"Averager", "f_averager"},
        {"KEYER", "f_keyer"},       {"EVFGAIN", "f_evfgain"},   {"BIGTC", "f_bigTC"},
        {"Histogram", "f_histogram"}, {"WaveForm", "f_waveForm"}, {"REMOTE", "f_camRemote"},
        {"RotoWindow", "f_rotoWindow"}, {"TRANSPORT", "f_simplePanel"},
    };
    const QString name = kWindows.value(section);
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == name)
            return window;
    return nullptr;
}

// State is 1 for minimised, 2 for maximised and 0 otherwise, the codes ApplyPlacement reads back.
// For a minimised or maximised window the normal geometry is taken, so that the place it returns
// to is kept and not the rectangle it fills now. Minimised is tested first, so a window that is
// both counts as minimised. The focused control is remembered by object name.
workspace_file::Placement PlacementOf(const QWidget& window)
{
    workspace_file::Placement p;
    const QRect frame = window.isMaximized() || window.isMinimized() ? window.normalGeometry() : window.frameGeometry();
    p.Left = frame.left();
    p.Top = frame.top();
    p.Width = frame.width();
    p.Height = frame.height();
    p.State = window.isMinimized() ? 1 : window.isMaximized() ? 2 : 0;
    if (QWidget* focused = window.focusWidget())
        p.ActiveControl = focused->objectName();
    return p;
}

// Restores size and place, then the state, then the focus. FitToScreens gets the screens present
// now, which may differ from those at saving. A hidden window gets size and place only, because
// showMaximized or showMinimized would make it appear.
void ApplyPlacement(QWidget& window, const workspace_file::Placement& stored)
{
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens << screen->availableGeometry();
    const workspace_file::Placement p = workspace_file::FitToScreens(stored, screens);
    // The stored size is the frame's; the window's own size leaves out what the frame adds.
    const QSize frame = window.frameGeometry().size() - window.geometry().size();
    // A window manager keeps a maximised window's size whatever is asked, and the window would go on
    // believing the size it asked for: one that stays maximised keeps its place, one that does not is
    // restored before it takes the stored place.
    const bool maximized = window.isVisible() && window.isMaximized();
    if (!maximized || p.State != 2) {
        if (maximized)
            window.showNormal();
        // With a frame 16 pixels wider and 39 higher than its content, a stored 816 x 639 becomes
        // a content of 800 x 600; move takes the frame's corner and needs no such correction.
        window.resize(p.Width - frame.width(), p.Height - frame.height());
        window.move(p.Left, p.Top);
    }
    if (!window.isVisible())
        return;
    if (p.State == 2)
        window.showMaximized();
    else if (p.State == 1)
        window.showMinimized();
    if (!p.ActiveControl.isEmpty())
        if (QWidget* control = window.findChild<QWidget*>(p.ActiveControl))
            control->setFocus();
}

void SetCheck(mainmenu::MenuId item, bool checked)
{
    mainmenu::menu().SetChecked(item, checked);
}

// Shows the section's window (on top when asked) or closes it.
void ShowWindow(const char* section, bool visible, bool onTop = false)
{
    QWidget* window = WorkspaceWindow(section);
    if (!window)
        return;
    if (!visible) {
        window->close();
        return;
    }
    // Changing a window flag hides a visible window in Qt, so the show call has to come after it.
    if (onTop)
        window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    window->show();
}

// For windows that a layout can show maximised or normal. It hides where ShowWindow closes, so the
// window's close handling does not run when a layout turns it off.
void ShowMaximized(const char* section, bool visible, bool maximized)
{
    QWidget* window = WorkspaceWindow(section);
    if (!window)
        return;
    if (!visible)
        window->hide();
    else if (maximized)
        window->showMaximized();
    else
        window->showNormal();
}

bool IsChecked(mainmenu::MenuId item)
{
    return mainmenu::menu().Checked(item);
}

void FillBlack(QImage& picture)
{
    if (!picture.isNull())
        picture.fill(Qt::black);
}

// The drives a path is looked for on: the data storage form's list, else the drives now.
QList<platform::Drive> KnownDrives(const Tf_Storage* storage)
{
    QList<platform::Drive> drives;
    if (storage)
        for (const storage_plan::DriveRow& row : storage->lv_drives)
            drives << row.drive;
    // An empty storage list counts as no list, so a form that has not listed its drives yet does
    // not leave the search without a drive.
    return drives.isEmpty() ? platform::Drives::current().list() : drives;
}

// A window that has not been created counts as not shown, so SaveWorkspace and the menu checks
// need no test of their own.
bool IsShown(const char* section)
{
    const QWidget* window = WorkspaceWindow(section);
    return window && window->isVisible();
}
bool IsMaximized(const char* section)
{
    const QWidget* window = WorkspaceWindow(section);
    return window && window->isMaximized();
}

}  // namespace

// The windows' steps in the middle of reading: each sees the values read so far, and what it changes
// is read on from.
class Tf_io::ReaderSteps : public project_file::ReaderHooks {
public:
    explicit ReaderSteps(Tf_io& io) : io_(io) {}

    // The pictures a watched folder already holds are known, not new: only those written later arrive.
    void ClearFolderSource(int n) override
    {
        // This step works on the record directly and does not go through run. An empty folder
        // stays empty instead of turning into a bare slash, and a set one takes the same
        // trailing-slash form that ApplySettings compares with.
        if (TWatchFolder* folder = model::captureSetup().WatchFolders(n)) {
            const QString& path = io_.Settings.WatchedFolders[size_t(n)];
            folder->EnterFindPath(path.isEmpty() ? QString() : path_codec::WithSlash(path));
        }
    }
    void SelectSetupMode(int mode) override
    {
        run([&] {
            if (SettingsSteps* settings = settingsSteps())
                settings->SelectSetupMode(mode);
        });
    }
    void rb_twainClick() override
    {
        run([] {
            if (SettingsSteps* settings = settingsSteps())
                settings->rb_twainClick();
        });
    }
    void rb_folderClick() override
    {
        run([] {
            if (SettingsSteps* settings = settingsSteps())
                settings->rb_folderClick();
        });
    }
    void RecreateFrameBuffers() override
    {
        run([] {
            if (settingsHost().Present()) {
                settingsHost().FreeFrameBuffers();
                settingsHost().CreateBitmaps();
            }
        });
    }
    void Button1Click() override
    {
        run([] {
            if (SettingsSteps* settings = settingsSteps())
                settings->Button1Click();
        });
    }
    // The reader has switched the item already (its click handler's toggle); the mix window follows it.
    void SafeArea1Click() override
    {
        run([] {
            settingsHost().ShowSafeArea();
        });
    }
    void SetMaskMode() override
    {
        run([] {
            settingsHost().SetMaskMode();
        });
    }
    void cb_AnaglOpChange() override
    {
        run([] { project::liveViewGain().ApplyAnaglyphMode(); });
    }

private:
    // The step works on the model, the reader on the record. Applying first lets the step see what
    // has been read so far; gathering afterwards brings its changes into the record, since the
    // reader continues from there and the final ApplySettings would otherwise put the old values
    // back.
    void run(const std::function<void()>& step)
    {
        io_.ApplySettings();
        step();
        io_.GatherSettings();
    }

    Tf_io& io_;
};

Tf_io::Tf_io(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName("f_io");
    setAttribute(Qt::WA_QuitOnClose, false);
    ResetForProject(false);
}

project_file::ProjectSections Tf_io::Sections() const
{
    // The order is that of the fields of ProjectSections; a swapped pair of lists would compile
    // and write one section's lines under another.
    return {m_Program, m_project, m_projectKept, m_sequences, m_backgrounds, m_rotoscopes, m_audioscopes,
            m_markers};
}

// Copies the model into the record. Values that live in the record itself, such as WatchedFolders
// and AudioscopeIndex, are not touched here and keep what was last read or set.
void Tf_io::GatherSettings()
{
    Settings.FpsBase = model::options().FpsBase();
    Settings.CaptureFps = model::options().CaptureFps();
    GatherSequenceValues(Settings);
    Settings.SetupMode = model::captureSetup().SetupMode();
    const model::CaptureStreams& streams = model::streams();
    Settings.FolderStreamCount = streams.FolderStreamCount();
    Settings.VideoStreamCount = streams.VideoStreamCount();
    Settings.VideoDeviceNames = streams.VideoDeviceNames();
    GatherDisplayValues(Settings);
    Settings.ApplyingProjectSettings = model::session().ApplyingProjectSettings();
    // An item the menu does not have keeps the check already in the record, so saving does not
    // turn it off.
    for (const MenuCheck& item : kMenuChecks)
        if (mainmenu::menu().Has(item.name))
            Settings.menu.*item.check = mainmenu::menu().Checked(item.name);
    if (QSpinBox* fps = settingsHost().rse_infoFPS())
        Settings.info.rse_infoFPS = fps->value();
    Settings.properties = model::options().properties();
    TakeStoredGroups(Settings);
}

// The way back from GatherSettings, ending with the folder watchers. It runs for the reader's
// steps that go through run as well as at the end of reading, so it must bear being called several
// times in a row on a record that is only partly read.
void Tf_io::ApplySettings()
{
    model::options().SetFpsBase(Settings.FpsBase);
    model::options().SetCaptureFps(Settings.CaptureFps);
    ApplySequenceValues(Settings);
    model::captureSetup().SetSetupMode(Settings.SetupMode);
    model::CaptureStreams& streams = model::streams();
    streams.SetFolderStreamCount(Settings.FolderStreamCount);
    streams.SetVideoStreamCount(Settings.VideoStreamCount);
    for (int n = 0; n < 4; ++n)
        streams.SetVideoDeviceName(n, Settings.VideoDeviceNames[size_t(n)]);
    ApplyDisplayValues(Settings);
    model::session().SetApplyingProjectSettings(Settings.ApplyingProjectSettings);
    for (const MenuCheck& item : kMenuChecks)
        mainmenu::menu().SetChecked(item.name, Settings.menu.*item.check);
    if (QSpinBox* fps = settingsHost().rse_infoFPS())
        fps->setValue(int(Settings.info.rse_infoFPS));
    model::options().SetProperties(Settings.properties);
    // The windows show their groups as their controls can; the record keeps what they took, so a value
    // they clamped is the one saved.
    StoreGroups(Settings);
    TakeStoredGroups(Settings);
    // The watchers look where the project's folder sources are.
    for (int n = 0; n < 4; ++n) {
        const QString& folder = Settings.WatchedFolders[n];
        const QString path = folder.isEmpty() ? QString() : path_codec::WithSlash(folder);
        TWatchFolder* watch = model::captureSetup().WatchFolders(n);
        // The watcher is given a path only when it differs, so the repeated calls during one
        // reading do not set the same path again. The stored folder is brought to the form with a
        // closing slash first; a folder stored without one would otherwise look different on each
        // call.
        if (watch && watch->FindPath() != path)
            watch->SetFindPath(path);
    }
}

platform::FileResult Tf_io::SaveProject() { return SaveProjectAs(model::project().ProjectFile()); }

// The order matters: the record is brought up to date, the text is made from it and the section
// lists, and then it is saved. m_all takes the new text even if saving fails, so it follows the
// project in memory and not the file on disk.
platform::FileResult Tf_io::SaveProjectAs(const QString& file)
{
    GatherSettings();
    m_all = project_file::WriteProjectFile(Settings, Sections());
    return SaveLines(file, m_all);
}

// Reports a failed save itself, so callers need no message of their own and can just pass the
// result on. The history is saved and the popup menus are refreshed in both cases.
platform::FileResult Tf_io::SaveLines(const QString& file, const QStringList& lines)
{
    const platform::FileResult saved = text_file::Save(file, lines);
    if (!saved)
        myDialogs::MessageDlg("The project file could not be saved; the file on disk is unchanged.\r" + saved.error,
                              myDialogs::mtError, myDialogs::mbOKOnly, 0);
    history::log().Save();
    if (windows_.project)
        windows_.project->UpdatePopupMenus();
    return saved;
}

// The text lists are emptied before the file is read, so after a failure the previous project's
// lines are gone too. Neither the sequence and marker lists nor m_all are filled here; that is
// LoadProject's work.
platform::FileResult Tf_io::ReadProjectSettings(const QString& path, bool previewOnly)
{
    ResetForProject(false);
    text_file::BytesResult file = text_file::ReadBytes(path);
    if (!file.ok)
        return platform::FileResult::failure(file.error);
    // The settings stand at the top of the file: the sequence and marker lines below are not decoded.
    text_file::LazyLines lines(std::move(file.bytes));
    ApplyProjectSettings(lines, previewOnly);
    return platform::FileResult::success();
}

void Tf_io::ApplyProjectSettings(const QStringList& lines, bool previewOnly)
{
    text_file::LazyLines split(lines);
    ApplyProjectSettings(split, previewOnly);
}

// Gathering first gives the reader the model's present values as a starting point; the reader then
// works on that record and calls the window steps on the way. The lists of the program and project
// sections are taken over before ApplySettings, and FileVersion can answer from then on. With
// previewOnly the reader is told so, but the result is applied in the same way.
void Tf_io::ApplyProjectSettings(text_file::LazyLines& lines, bool previewOnly)
{
    GatherSettings();
    ReaderSteps steps(*this);
    const project_file::ReadResult read = project_file::ReadProjectSettings(lines, Settings, previewOnly, &steps);
    m_Program = read.m_Program;
    m_project = read.m_project;
    m_projectKept = read.m_projectKept;
    ApplySettings();
}

double Tf_io::FileVersion() const { return project_file::FileVersion(m_Program); }

// The file is written first, and the record is replaced only when that succeeded, so a full disk
// does not leave the program with a new project that has no file.
platform::FileResult Tf_io::NewProject(const ProjectPlace& place)
{
    GatherSettings();
    const project_file::ProjectSettings fresh = project_file::NewProjectSettings(Settings);
    const QStringList lines = project_file::NewProjectFile(fresh, place.name);
    const platform::FileResult saved = SaveLines(place.file, lines);
    if (!saved)
        return saved;
    Settings = fresh;
    ApplySettings();
    // This clears m_all as well as the section lists, so the version line, the name and the text
    // have to be put in after it.
    ResetForProject(false);
    m_Program << project_file::VersionLine;
    m_project << place.name;
    m_all = lines;
    return saved;
}

// Has two depths. Without full, only the text lists are emptied, as before reading settings or
// after creating a file. With full, the model, the tables, the pictures, the counters and the four
// capture slots also go back to the state of no project; LoadProject asks for this before it
// applies a new file, so that the old project does not show through.
void Tf_io::ResetForProject(bool full)
{
    for (QStringList* memo : {&m_Program, &m_project, &m_projectKept, &m_sequences, &m_backgrounds, &m_rotoscopes,
                              &m_markers, &m_audioscopes, &m_all})
        memo->clear();
    if (!full)
        return;

    // The options store takes whole groups, so a group is copied, changed in one field and stored
    // again. Storing a fresh group instead would also reset the grabbing options that are meant to
    // stay.
    model::GrabbingOptions grabbing = model::options().grabbing();
    grabbing.cb_UseMulti = false;
    model::options().SetGrabbing(grabbing);
    // The live-view gain window's correction goes off.
    project_file::ProjectSettings::EvfGain gain = model::options().evfGain();
    gain.cb_gain = false;
    model::options().SetEvfGain(gain);
    Settings.evfGain = gain;

    if (windows_.project) {
        for (TListView* list : {windows_.project->lv_sequences, windows_.project->lv_backgrounds, windows_.project->lv_rotoscope,
                                windows_.project->lv_markers})
            list->clearRows();
        windows_.project->m_info->clear();
        windows_.project->il_prevList.clear();
        windows_.project->il_BackPrev.clear();
        windows_.project->il_RotoPrev.clear();
        FillBlack(windows_.project->i_prev);
        windows_.project->update();
    }

    ResetGrabberView();

    if (model::sequences().Markers())
        model::sequences().Markers()->Clear();
    if (windows_.project)
        windows_.project->il_markerCol.clear();

    model::sequences().SetLastSequenceNumber(0);
    model::sequences().SetSequenceCount(0);
    model::sequences().SetLastBackgroundNumber(0);
    model::sequences().SetBackgroundCount(0);
    model::sequences().SetLastRotoscopeNumber(0);
    model::sequences().SetRotoscopeCount(0);
    model::sequences().SetMarkerCount(0);
    // The audioscope number is kept in the record and not in the model, so it is reset here by
    // hand.
    Settings.AudioscopeIndex = 0;
    model::playback().SetFirstFrameNumber(1);
    model::sequences().SetSequencesCreated(0);
    model::options().SetCaptureFps(24);

    // There are four folder and four video slots. The capture-device file of each is removed from
    // the program folder too, because LoadCaptureDevice is given that folder and could otherwise
    // hand the next project the device chosen in this one.
    for (int n = 0; n < 4; ++n) {
        Settings.WatchedFolders[n].clear();
        Settings.FolderStreamSizes[n] = {};
        model::streams().SetVideoDeviceName(n, {});
        QFile::remove(path_codec::Join(model::startup().ProgramFolder(), side_files::CaptureDeviceFileName(n)));
    }
    model::captureSetup().ClearCrossbarSelections();

    model::streams().SetVideoStreamCount(1);
    model::streams().SetFolderStreamCount(1);
    project_file::ProjectSettings::Properties shown = model::options().properties();
    shown.m_folder.fill(QStringLiteral("-"));
    shown.l_flWidth.fill(QStringLiteral("-"));
    shown.l_flHeight.fill(QStringLiteral("-"));
    shown.l_filewarn.fill(QStringLiteral("NO FOLDER SET"));
    model::options().SetProperties(shown);
    // Stored in both places, since ApplySettings copies Settings.properties over the options and
    // would bring the old captions back.
    Settings.properties = shown;
    if (SettingsSteps* settings = settingsSteps())
        settings->ClearSourceButtons();

    // The caller has closed the track; its sheet and names go with it.
    model::audio().SetAudioFolder(QString());
    model::audio().SetAudioFile(QString());
    model::audio().SetAudioOpened(false);
    project::soundTrack().ClearSheet();
    model::display().SetLipsyncInfoText(QString());
    model::captureSetup().SetRemoteShootState(0);
    model::captureSetup().SetMappedCameraCount(255);
}

// Puts the pictures, counters and captions of the grabber back to no sequence. Without a host the
// pictures are skipped and the rest still runs. The mix group is written to the store and read
// back into the record, so that both hold what the store kept.
void Tf_io::ResetGrabberView()
{
    if (SettingsHost& host = settingsHost(); host.Present()) {
        mainmenu::menu().Run(mainmenu::id::GrabberMode1);
        // The black buffer copied into both pictures leaves each black at its own size and format.
        FillBlack(host.ShotBuffer());
        FillBlack(host.fi_shot());
        host.update();
    }
    project::mixView().BlankToLive();
    model::frames().SetSequenceFrameCount(0);
    project::mixView().ShowNoSequence();
    model::options().SetMix({0});
    Settings.mix = model::options().mix();
    model::display().SetOnionLevel(1);
    model::project().SetSequenceName(QString());
    // Last: the slider's reset above shows its position, which writes the counts into the caption.
    project::mixView().ShowIdleCaption();
    if (QLabel* grabbed = settingsHost().l_grabbed())
        grabbed->setText("0");
}

// Reads and judges a project file without changing the open project, so the caller may still back
// out. There are two ways of saying no: error holds a text for a file that could not be read, is
// no project file or ends early, and declined is set when the user was asked about a file that was
// not read whole and did not answer Yes.
Tf_io::ProjectReading Tf_io::ReadProject(const ProjectPlace& place, const QString& path) const
{
    ProjectReading reading;
    reading.place = place;
    reading.file = path;
    // If the path is no file as given, the known drives are tried with it. The rest works with
    // reading.file, which may therefore differ from path.
    if (!QFileInfo(reading.file).isFile())
        reading.file = platform::OnDriveOf(KnownDrives(windows_.storage), path, windows_.gate ? windows_.gate->l_location->text() : QString());
    text_file::BytesResult bytes = text_file::ReadBytes(reading.file);
    if (!bytes.ok) {
        reading.error = bytes.error;
        return reading;
    }
    const QString text = text_file::Decode(bytes.bytes);
    reading.lines = text_file::SplitLines(text);
    reading.error = project_opening::NotAProjectFile(reading.file, text, reading.lines);
    if (reading.error.isEmpty())
        reading.error = project_opening::EndsEarly(reading.file, text, reading.lines);
    if (reading.error.isEmpty()) {
        const QString question = project_opening::NotReadWholeQuestion(reading.file, reading.lines);
        reading.declined = !question.isEmpty() && myDialogs::MessageDlg(question, myDialogs::mtConfirmation,
                                                                        myDialogs::mbYesNo, 0) != myDialogs::mrYes;
    }
    // The raw bytes go along so that LoadProject can copy exactly what was read.
    reading.bytes = std::move(bytes.bytes);
    return reading;
}

// Returns before Commit when the reading is refused, so the present project stays open. Commit has
// to come before LoadProject, which asks the model for the project file's path when it loads
// exposures and camera functions. The Step object lasts until the return and so spans the whole
// load.
platform::FileResult Tf_io::OpenProject(const ProjectPlace& place, const QString& file)
{
    const ProjectReading reading = ReadProject(place, file);
    if (!reading)
        return platform::FileResult::failure(reading.error);
    const model::Busy::Step opening;
    model::project().Commit(place);
    LoadProject(reading);
    return platform::FileResult::success();
}

// The steps depend on each other. The full reset comes before the settings; the settings before
// the sections, since FileVersion decides which sections are loaded; and m_all is filled before
// LoadSection, which cuts from it. The view is set up once the sections are in.
void Tf_io::LoadProject(const ProjectReading& reading)
{
    const QString& file = reading.file;
    text_file::RemoveStraySaves(file);
    ResetForProject(true);
    model::busy().SetLongOperationRunning(true);
    model::session().SetXSheetRetimePending(true);
    if (windows_.project && !windows_.project->i_prev.isNull()) {
        FillBlack(windows_.project->i_prev);
        windows_.project->update();
    }
    if (settingsHost().Present())
        settingsHost().m_undo().clear();

    // The settings and the sections come from the same reading as the copy.
    const QStringList& lines = reading.lines;
    ApplyProjectSettings(lines, false);
    model::sequences().SetSequenceCount(0);
    model::sequences().SetBackgroundCount(0);
    model::sequences().SetRotoscopeCount(0);
    model::frames().SetSequenceFrameCount(0);
    model::frames().SetFrameListCount(0);
    model::frames().SetLastFrameNumber(0);

    if (Tf_openPrj* progress = windows_.openPrj) {
        const QString caption = project_opening::OpeningCaption(reading.place.name);
        progress->setWindowTitle(caption);
        progress->l_barinfo->setText(caption);
        progress->show();
        progress->repaint();
    }
    m_all = lines;
    AddToLastTen(file);
    // The project's own log is loaded first, so that the entry is added to it and not to the log
    // of the project before.
    history::log().Load();
    history::log().AddEntry(project_opening::HistoryLine(file, model::startup().CurrentUser()));

    // A file opened from a container gets no automatic copy; the flag holds for one open and is
    // cleared below in either case. The copy is written from the bytes that were read and not from
    // the file again, so it matches what is loaded even if the file changes meanwhile.
    if (!model::session().OpenedFromContainer()) {
        const QString copy = project_opening::AutoCopyPath(reading.place.folder, file, QDateTime::currentDateTime(),
                                                           [](const QString& p) { return QFileInfo::exists(p); });
        const platform::FileResult kept = QDir().mkpath(path_codec::FolderOf(copy))
                                              ? text_file::SaveBytes(copy, reading.bytes)
                                              : platform::FileResult::failure("Cannot create the folder \"" +
                                                                              path_codec::FolderOf(copy) + "\".");
        // The open goes on without its copy; the user learns that this version was not kept.
        if (!kept)
            myDialogs::MessageDlg("The automatic copy of the project file could not be saved.\r" + kept.error,
                                  myDialogs::mtWarning, myDialogs::mbOKOnly, 0);
    }
    model::session().SetOpenedFromContainer(false);

    for (const project_opening::Section section : project_opening::SectionsToLoad(FileVersion()))
        LoadSection(section);

    // Click toggles the item and runs its handler, so the check is first set to the opposite of
    // what is wanted: for markers that should show it is set to false, and the click turns it to
    // true.
    if (mainmenu::menu().Has(mainmenu::id::ShowMarkers1)) {
        mainmenu::menu().SetChecked(mainmenu::id::ShowMarkers1, !project_opening::MarkersShown(m_project));
        mainmenu::menu().Click(mainmenu::id::ShowMarkers1);
    }
    // The live picture is paused while the squeeze mode and the layout change. The menu item is
    // checked before the three mode flags are set, because they are read back from the menu.
    model::live().Pause();
    const project_opening::Squeeze squeeze = project_opening::SqueezeFromStored(project_opening::StoredValue(m_project, 3));
    SetCheck(squeeze.menuItem, true);
    model::display().SetSqueezeMode(squeeze.mode);
    model::display().SetSqueezeMode169(IsChecked(mainmenu::id::N169Mode1));
    model::display().SetSqueezeMode43(IsChecked(mainmenu::id::N43Mode1));
    model::display().SetSqueezeModeAnamorphic(IsChecked(mainmenu::id::Anamorphic211));
    project::mixView().Relayout();
    model::live().Resume();
    if (IsChecked(mainmenu::id::ShowMarkers1)) {
        if (model::sequences().Markers())
            project::mixView().DrawMarkers(*model::sequences().Markers());
        else
            project::mixView().Repaint();
    }
    if (const std::optional<qint32> rate = project_opening::InfoRate(m_project)) {
        Settings.info.rse_infoFPS = *rate;
        if (QSpinBox* fps = settingsHost().rse_infoFPS())
            fps->setValue(*rate);
    }
    mainmenu::menu().Run(mainmenu::id::GrabberMode1);
    if (windows_.project) {
        windows_.project->lv_sequences->update();
        windows_.project->pc_project->setCurrentIndex(0);
    }
    SetCheck(mainmenu::id::FrameAverage1, IsShown("Averager"));
    SetCheck(mainmenu::id::OnionSkinSettings1, IsShown("ONION"));
    SetCheck(mainmenu::id::ChromaKey1, IsShown("KEYER"));
    LoadProjectExposures();
    LoadCameraFunctions();
    if (windows_.project)
        windows_.project->UpdatePopupMenus();
}

// Loads one section out of m_all. The section's counter goes to the model or, for audio, to the
// record, before the lines are read; then each line is handed to the reader for its kind, which
// says whether the progress bar moves. Without a progress window the loading is the same.
void Tf_io::LoadSection(project_opening::Section section)
{
    using project_opening::Section;
    Tf_openPrj* progress = windows_.openPrj;
    if (progress) {
        progress->l_barinfo->setText(project_opening::BarLabel(section));
        progress->pb_open->SetPosition(0);
        progress->repaint();
    }
    const project_opening::SectionCut cut = project_opening::CutSection(m_all, section);
    switch (section) {
    case Section::Sequences:
        model::sequences().SetLastSequenceNumber(cut.counter);
        break;
    case Section::Backgrounds:
        model::sequences().SetLastBackgroundNumber(cut.counter);
        break;
    case Section::Rotoscopes:
        model::sequences().SetLastRotoscopeNumber(cut.counter);
        break;
    case Section::Audioscopes:
        Settings.AudioscopeIndex = cut.counter;
        break;
    case Section::Markers:
        model::sequences().SetMarkerCount(cut.counter);
        break;
    }
    if (progress)
        progress->pb_open->SetMax(cut.barMaximum);

    for (const QString& line : cut.lines) {
        bool advance = false;
        switch (section) {
        case Section::Sequences:
            advance = ReadSequenceLine(line);
            break;
        case Section::Backgrounds:
            advance = ReadBackgroundLine(line);
            break;
        case Section::Rotoscopes:
            advance = ReadRotoscopeLine(line);
            break;
        case Section::Audioscopes:
            // The track is closed and the list emptied for each line, so if a section holds
            // several, the last one stays.
            project::soundTrack().Close();
            m_audioscopes.clear();
            advance = OpenAudioscope(line);
            // An audio file that is away now stays the project's for the next open.
            if (m_audioscopes.isEmpty())
                m_audioscopes << path_codec::FromStored(line);
            break;
        case Section::Markers: {
            m_markers << line;
            // A line whose numbers do not read stays in the file and adds no marker.
            TMarker marker;
            if (side_files::ParseMarkerLine(line, marker))
                AddMarker(marker);
            advance = true;
            break;
        }
        }
        if (advance && progress)
            progress->pb_open->SetPosition(progress->pb_open->Position() + 1);
    }
}

bool Tf_io::ReadSequenceLine(const QString& line)
{
    // project_records splits the line and is given m_sequences to keep it in; the lambda receives
    // the parts and passes them to the host. The result goes back to LoadSection as the sign to
    // advance.
    return project_records::ReadSequenceLine(line, m_sequences, [](const project_records::SequenceLine& l) {
        return settingsHost().LoadSequence(l.path, l.name, l.number, l.length, l.quality, l.start, l.state);
    });
}

bool Tf_io::ReadBackgroundLine(const QString& line)
{
    return project_records::ReadBackgroundLine(line, m_backgrounds, model::display().CaptureWidth(), model::display().CaptureHeight(),
                                               [](const project_records::BackgroundLine& l) {
                                                   TBackground background = l.background;
                                                   return settingsHost().LoadBackground(background, l.number);
                                               });
}

bool Tf_io::ReadRotoscopeLine(const QString& line)
{
    return project_records::ReadRotoscopeLine(line, m_rotoscopes, [](const project_records::RotoscopeLine& l) {
        TRotoscope rotoscope = l.rotoscope;
        return settingsHost().LoadRotoscope(rotoscope, l.number);
    });
}

// Puts one marker into the list and the table. It touches neither m_markers nor MarkerCount:
// LoadSection and LoadMarkers see to the count, and StoreMarkers rebuilds the lines from the list.
// Deleted is cleared, so a marker taken in counts as present whatever its source said.
void Tf_io::AddMarker(TMarker marker)
{
    marker.Deleted = false;
    if (model::sequences().Markers())
        model::sequences().Markers()->AddOrReplace(marker);
    if (!windows_.project)
        return;
    // The swatch is appended first, because the row refers to it by place: with three swatches
    // already there the new one is at 3, which is the new size 4 minus 1.
    windows_.project->il_markerCol << side_files::MarkerSwatch(marker.Color);
    const side_files::MarkerRow row = side_files::MarkerTableRow(marker, model::sequences().Markers() ? model::sequences().Markers()->Count - 1 : -1);
    const int at = windows_.project->lv_markers->addRow(row.caption, int(windows_.project->il_markerCol.size()) - 1, row.subItems);
    if (QTreeWidgetItem* item = windows_.project->lv_markers->topLevelItem(at))
        item->setCheckState(0, row.checked ? Qt::Checked : Qt::Unchecked);
}

// The list is the truth and the lines are made from it afresh; with no list they end up empty.
// Items can have more places than markers, so the span stops at Count.
void Tf_io::StoreMarkers()
{
    m_markers.clear();
    if (model::sequences().Markers())
        m_markers =
            side_files::MarkerLines(std::span<const TMarker>(model::sequences().Markers()->Items.data(), size_t(model::sequences().Markers()->Count)));
    SaveProject();
}

// Opens the sound and its sheet through two callbacks, so that side_files decides when each is
// called. The rate is left empty while the options are not known, and the outcome is kept in the
// model as AudioOpened, which is also what the caller gets.
bool Tf_io::OpenAudioscope(const QString& path)
{
    side_files::AudioscopeHooks hooks;
    hooks.openTrack = [](const QString& file) {
        std::optional<double> rate;
        if (model::options().Known())
            rate = model::options().Values().cb_playbackFPS.toDouble();
        return project::soundTrack().Open(file, rate);
    };
    hooks.openSheet = [] {
        project::soundTrack().OpenSheet(side_files::LipsyncSheetPath(model::project().ProjectFolder(), model::audio().AudioFile()),
                                        model::audio().AudioFrameCount(), model::options().FpsBase());
    };
    model::audio().SetAudioOpened(side_files::OpenAudioscope(path, windows_.gate ? windows_.gate->l_location->text() : QString(), m_audioscopes,
                                             hooks));
    return model::audio().AudioOpened();
}

// There are three outcomes. A file that gave an error and no marker changes nothing. One that
// failed part way adds the markers it gave, reports the error and returns failure. A file read to
// the end is also saved with the project.
platform::FileResult Tf_io::LoadMarkers(const QString& file, bool replace)
{
    const side_files::MarkerFileRead read = side_files::ReadMarkerFile(file);
    if (!read.ok && read.markers.isEmpty()) {
        // Nothing of a marker file in it: the project's markers stay as they are.
        const QString text = side_files::NotAMarkerFileText(file, read.error);
        myDialogs::MessageDlg(text, myDialogs::mtError, myDialogs::mbOKOnly, 0);
        return platform::FileResult::failure(text);
    }
    // The old markers go only now, after the file has passed the check above; with replace off the
    // new ones join them.
    if (replace) {
        if (windows_.project) {
            windows_.project->lv_markers->clear();
            windows_.project->il_markerCol.clear();
        }
        if (model::sequences().Markers())
            model::sequences().Markers()->Clear();
        model::sequences().SetMarkerCount(0);
    }
    int leftOut = 0;
    for (const TMarker& marker : read.markers) {
        // A full list takes nothing more, and its table gets no row for it.
        if (!model::sequences().Markers() || model::sequences().Markers()->Count >= Tmarkers::kCapacity) {
            ++leftOut;
            continue;
        }
        AddMarker(marker);
        model::sequences().SetMarkerCount(model::sequences().MarkerCount() + 1);
    }
    if (IsChecked(mainmenu::id::ShowMarkers1) && model::sequences().Markers())
        project::mixView().DrawMarkers(*model::sequences().Markers());
    const QString report = side_files::MarkerImportReport(read, leftOut, Tmarkers::kCapacity);
    // Markers read before a bad line stay listed; the project file takes them with the next change.
    if (read.ok)
        StoreMarkers();
    if (!report.isEmpty())
        myDialogs::MessageDlg(report, read.ok ? myDialogs::mtWarning : myDialogs::mtError, myDialogs::mbOKOnly, 0);
    return read.ok ? platform::FileResult::success() : platform::FileResult::failure(read.error);
}

platform::FileResult Tf_io::SaveMarkers(const QString& file, bool all)
{
    const std::span<const TMarker> markers =
        model::sequences().Markers() ? std::span<const TMarker>(model::sequences().Markers()->Items.data(), size_t(model::sequences().Markers()->Count))
                  : std::span<const TMarker>();
    const platform::FileResult saved = side_files::SaveMarkerFile(file, markers, all);
    if (!saved)
        myDialogs::MessageDlg("The markers could not be saved.\r" + saved.error, myDialogs::mtError,
                              myDialogs::mbOKOnly, 0);
    return saved;
}

QString Tf_io::DrawBoardName() const
{
    const bool active = windows_.project && windows_.project->ActiveSequenceIndex() >= 0;
    return side_files::DrawBoardFile(model::project().ProjectFile(),
                                     active ? model::project().CurrentSequence().name : QString());
}

// No host, no project or no picture means there is nothing to save and counts as success, so this
// can be called without asking first.
platform::FileResult Tf_io::SaveDrawBoard()
{
    SettingsHost& host = settingsHost();
    if (!host.Present() || model::project().ProjectFile().isEmpty() || host.i_drawBoard().isNull())
        return platform::FileResult::success();
    const QString file = DrawBoardName();
    const ImageFileIO::Result saved = ImageFileIO::SaveImageFile(host.i_drawBoard(), file);
    if (saved.ok())
        return platform::FileResult::success();
    const QString text = "The drawing could not be saved as \"" + file + "\".\r" + saved.error;
    myDialogs::MessageDlg(text, myDialogs::mtError, myDialogs::mbOKOnly, 0);
    return platform::FileResult::failure(text);
}

void Tf_io::LoadDrawBoard()
{
    if (!settingsHost().Present() || model::project().ProjectFile().isEmpty())
        return;
    const bool active = windows_.project && windows_.project->ActiveSequenceIndex() >= 0;
    const QString file =
        side_files::DrawBoardToLoad(model::project().ProjectFile(), active, model::project().CurrentSequence().name);
    if (file.isEmpty())
        return;
    // The file is loaded into a picture of its own, so a failed load or a wrong size leaves the
    // present drawing as it was.
    QImage board;
    const ImageFileIO::Result loaded = ImageFileIO::LoadImageFile(board, file);
    QImage& target = settingsHost().i_drawBoard();
    QString problem;
    if (!loaded.ok())
        problem = loaded.error;
    else if (board.size() != target.size())
        problem = QStringLiteral("It is %1 x %2 pixels, the picture %3 x %4.")
                      .arg(board.width())
                      .arg(board.height())
                      .arg(target.width())
                      .arg(target.height());
    if (!problem.isEmpty()) {
        myDialogs::MessageDlg("The drawing \"" + file + "\" was not loaded.\r" + problem, myDialogs::mtWarning,
                              myDialogs::mbOKOnly, 0);
        return;
    }
    // target is a reference to the host's picture, so this assignment replaces the drawing itself.
    // The new picture takes over the old one's format, whatever format the file was stored in.
    target = board.convertToFormat(target.format());
}

// --- Sequence, background and rotoscope lines

void Tf_io::AddSequenceLine(const QString& path, const QString& name, qint32 number, qint32 length, qint32 quality,
                            qint32 start, qint32 state)
{
    // Adding an entry follows one pattern for the three kinds: the text line goes into its list,
    // then SaveProject writes the whole file. A line added without the save would reach the disk
    // only with the next one.
    m_sequences.append(project_records::FormatSequenceLine(path, number, name, length, quality, start, state));
    SaveProject();
}

void Tf_io::AddBackgroundLine(const TBackground& background, qint32 number)
{
    m_backgrounds.append(project_records::FormatBackgroundLine(background, number));
    SaveProject();
}

void Tf_io::AddRotoscopeLine(const TRotoscope& rotoscope, qint32 number)
{
    m_rotoscopes.append(project_records::FormatRotoscopeLine(rotoscope, number));
    SaveProject();
}

void Tf_io::UpdateSequenceLine(const TSequence& sequence, const QString& firstFileName)
{
    if (project_records::UpdateSequenceLine(m_sequences, sequence, firstFileName))
        SaveProject();
}

void Tf_io::UpdateBackgroundLine(const TBackground& background)
{
    if (project_records::UpdateBackgroundLine(m_backgrounds, background))
        SaveProject();
}

void Tf_io::UpdateRotoscopeLine(const TRotoscope& rotoscope)
{
    if (project_records::UpdateRotoscopeLine(m_rotoscopes, rotoscope))
        SaveProject();
}

// A result of 0 is success, and only then is the file saved. Other values are handed to the
// caller, and the history gets a line whenever the helper made one.
qint32 Tf_io::RenameSequence(TSequence& sequence, const QString& newName, const QStringList& tableFolders)
{
    const project_records::SequenceRename r =
        project_records::RenameSequence(m_sequences, sequence, newName, tableFolders);
    if (!r.historyLine.isEmpty())
        history::log().AddEntry(r.historyLine);
    if (r.result == 0)
        SaveProject();
    return r.result;
}

qint32 Tf_io::RenameBackground(TBackground& background, const QString& newName)
{
    const QString history = project_records::RenameBackground(m_backgrounds, background, newName);
    if (!history.isEmpty())
        history::log().AddEntry(history);
    SaveProject();
    return 0;
}

// The shared end of the three Remove methods. The line handed back is the one meant for undo; an
// empty string is returned when no entry was found, and then neither the history nor the file
// changes.
QString Tf_io::Removed(const project_records::Removal& removal)
{
    mainmenu::menu().SetEnabled(mainmenu::id::Undo1, true);
    if (!removal.found)
        return {};
    history::log().AddEntry(removal.historyLine);
    SaveProject();
    return removal.undoLine;
}

QString Tf_io::RemoveSequence(const TSequence& sequence)
{
    return Removed(project_records::RemoveSequence(m_sequences, sequence));
}

QString Tf_io::RemoveBackground(const QString& key)
{
    return Removed(project_records::RemoveBackground(m_backgrounds, key));
}

QString Tf_io::RemoveRotoscope(const QString& key)
{
    return Removed(project_records::RemoveRotoscope(m_rotoscopes, key));
}

// The device name is cleared first, so a missing or unreadable file leaves none behind from
// another stream. The stream number is limited to the four slots, 5 becoming 3. With no file the
// crossbar choices stay as they are; an unreadable one sets them to -1.
void Tf_io::LoadCaptureDevice()
{
    model::captureSetup().SetCurrentDeviceName({});
    const side_files::CaptureDeviceRead read = side_files::LoadCaptureDevice(
        std::clamp(model::streams().CurrentVideoStream(), 0, 3), model::startup().ProgramFolder(), model::project().ProjectFolder());
    if (!read.found)
        return;
    if (read.ok)
        model::captureSetup().SetCurrentDeviceName(read.file.deviceName);
    // An unreadable file leaves the device to its default routing.
    model::CaptureSetup& setup = model::captureSetup();
    // The selections are kept per device in CrossbarSlots places, so a device number outside them
    // is skipped; SaveCaptureDevice has the same guard.
    if (const qint32 device = setup.CaptureDevice(); device >= 0 && device < model::CaptureSetup::CrossbarSlots) {
        setup.SetCrossbarSelection(device, read.ok ? read.file.crossbar1 : -1);
        setup.SetCrossbarSelection2(device, read.ok ? read.file.crossbar2 : -1);
    }
}

// Works on the lines in memory; unlike the methods above it does not write the project file, which
// is left to the caller.
bool Tf_io::RescanSequence(const QString& rowNumber, qint32 rowState)
{
    return project_records::RescanSequence(m_sequences, rowNumber, rowState);
}

// --- Side files of the project

platform::FileResult Tf_io::SaveCameraFunctions()
{
    model::captureSetup().SetMappedCameraCount(static_cast<quint8>(model::streams().FolderStreamCount()));
    // Without a project the name would be a bare extension in whatever folder the program runs in.
    if (model::project().ProjectFile().isEmpty())
        return platform::FileResult::success();
    return side_files::WriteCameraFunctions(side_files::CameraFunctionsPath(model::project().ProjectFile()), cb_camF);
}

// Reading starts from the present cb_camF, and the result is cut down to the cameras listed now.
// The mapped count is taken even when there is no file; the items only from a file that exists. If
// reading met an error, the items are still used and the message comes last.
void Tf_io::LoadCameraFunctions()
{
    const QString path = side_files::CameraFunctionsPath(model::project().ProjectFile());
    const int listedCameras = project::remoteCamera().ListedCameras();
    const side_files::CameraFunctionsRead read =
        side_files::KeepListedCameras(side_files::ReadCameraFunctions(path, cb_camF), listedCameras);
    model::captureSetup().SetMappedCameraCount(read.mappedCount);
    if (!read.exists)
        return;
    cb_camF = read.items;
    if (SettingsSteps* settings = settingsSteps())
        settings->TakeCameraFunctions(cb_camF);
    if (!read.error.isEmpty())
        myDialogs::MessageDlg(side_files::CameraFunctionsMessage(path, read.error), myDialogs::mtError,
                              myDialogs::mbOKOnly, 0);
}

void Tf_io::LoadProjectExposures() { LoadExposures(side_files::ProjectExposurePath(model::project().ProjectFile())); }

void Tf_io::LoadSequenceExposures()
{
    LoadExposures(side_files::SequenceExposurePath(model::folders().CurrentSequenceFolder(), model::project().CurrentSequence().name));
}

// Shared by the project's and the sequence's exposures. The remote shoot state goes to 0 even if
// there is no file, and a missing file is not an error. Whatever was read is shown before an error
// is reported.
void Tf_io::LoadExposures(const QString& path)
{
    model::captureSetup().SetRemoteShootState(0);
    const side_files::ExposureRead read = side_files::ReadExposureFile(path);
    if (!read.exists)
        return;
    if (SettingsSteps* settings = settingsSteps())
        settings->ShowExposures(read.settings);
    if (!read.error.isEmpty())
        myDialogs::MessageDlg(read.error, myDialogs::mtError, myDialogs::mbOKOnly, 0);
}

platform::FileResult Tf_io::SaveProjectExposures()
{
    const SettingsSteps* settings = settingsSteps();
    if (!settings || model::project().ProjectFile().isEmpty())
        return platform::FileResult::success();
    return side_files::WriteExposureFile(side_files::ProjectExposurePath(model::project().ProjectFile()),
                                         settings->ShownExposures());
}

platform::FileResult Tf_io::SaveSequenceExposures()
{
    if (!settingsSteps())
        return platform::FileResult::success();
    side_files::ExposureSettings settings = settingsSteps()->ShownExposures();
    // The exposures come from the window as it shows them; the flag is cleared here so that the
    // file says it belongs to a sequence.
    settings.isProject = false;
    return side_files::WriteExposureFile(
        side_files::SequenceExposurePath(model::folders().CurrentSequenceFolder(), model::project().CurrentSequence().name), settings);
}

platform::FileResult Tf_io::SaveCaptureDevice()
{
    // Only a listed device has a file.
    if (!settingsHost().Present() || settingsHost().m_captureDevs().isEmpty() || !settingsSteps())
        return platform::FileResult::success();
    side_files::CaptureDeviceFile file;
    const model::CaptureSetup& setup = model::captureSetup();
    file.captureDevice = setup.CaptureDevice();
    file.deviceName = settingsSteps()->CaptureDeviceName();
    if (file.captureDevice >= 0 && file.captureDevice < model::CaptureSetup::CrossbarSlots) {
        file.crossbar1 = setup.CrossbarSelection(file.captureDevice);
        file.crossbar2 = setup.CrossbarSelection2(file.captureDevice);
    }
    return side_files::SaveCaptureDevice(file, std::clamp(model::streams().CurrentVideoStream(), 0, 3), model::startup().ProgramFolder(),
                                         model::project().ProjectFolder());
}

void Tf_io::ListHdriLayers(QStringList& list) { list = side_files::ListHdriLayers(model::folders().CurrentSequenceFolder()); }

// --- Program settings file

void Tf_io::GatherProgramIni()
{
    // Starts from the stored settings, so fields that neither this window nor the model holds pass
    // through unchanged. Lists, model values and menu checks are then laid over them.
    program_settings::ProgramSettings settings = model::options().Program();
    settings.m_projects = m_projects;
    settings.m_last = m_last;
    settings.m_lastTen = m_lastTen;
    settings.m_workspace = m_workspace;
    GatherModelValues(settings);
    for (const ProgramMenuCheck& item : kProgramMenuChecks)
        if (mainmenu::menu().Has(item.name))
            settings.*item.check = mainmenu::menu().Checked(item.name);
    model::options().SetProgram(settings);
}

// The reverse of GatherProgramIni. The record is stored whole at the end, so the options hold the
// same settings that the lists, the model and the menu were given.
void Tf_io::ApplyProgramIni(const program_settings::ProgramSettings& settings)
{
    // The workspace list is rebuilt from the folder, never read back.
    m_projects = settings.m_projects;
    m_last = settings.m_last;
    m_lastTen = settings.m_lastTen;
    ApplyModelValues(settings);
    for (const ProgramMenuCheck& item : kProgramMenuChecks)
        SetCheck(item.name, settings.*item.check);
    model::options().SetProgram(settings);
}

// The serial settings are saved along with the program file. If they have not been read yet they
// are read first, as otherwise the values this object started with would be written over the
// stored ones. The shortcuts file is derived from the current user each time, which SwitchUser
// relies on.
platform::FileResult Tf_io::SaveProgramIni()
{
    GatherProgramIni();
    m_iniAll = program_settings::FormatProgramIni(model::options().Program());
    if (!SerialSettingsKnown)
        ReadSerialSettings();
    program_settings::SaveSerialSettings(SerialSettings);
    model::startup().SetShortcutsFile(
        users::ShortcutsFileOf(model::startup().SettingsFolder(), model::startup().CurrentUser()));
    return text_file::Save(model::startup().ProgramFolder() + "Zoetrix.ini", m_iniAll);
}

void Tf_io::ReadSerialSettings()
{
    SerialSettings = program_settings::LoadSerialSettings(SerialSettings);
    SerialSettingsKnown = true;
}

// Failure comes in several kinds: a missing file is reported, a file that cannot be the settings
// is kept aside, and a read error returns without touching the file. Settings are applied only
// after these tests; an error found while parsing is reported last, when the values that did read
// are already in use.
platform::FileResult Tf_io::ReadProgramIni()
{
    ReadSerialSettings();
    const QString path = model::startup().ProgramFolder() + "Zoetrix.ini";
    text_file::RemoveStraySaves(path);
    const QFileInfo info(path);
    // exists follows links, so for a link to nothing it is false; the second test sends that case
    // on to keepAside instead of calling the file missing.
    if (!info.exists() && !info.isSymLink()) {
        const QString message = program_settings::MissingFileMessage(model::session().ProjectsRoot());
        myDialogs::MessageDlg(message, myDialogs::mtError, myDialogs::mbOKOnly, 0);
        return platform::FileResult::failure(message);
    }
    // Nothing is taken from a file that cannot be the settings (a folder, a link to nothing, a cut or
    // foreign file), and it is kept aside for the user before a new file takes its place.
    const auto keepAside = [&path] {
        const QString kept = program_settings::KeptBadFile(path);
        // An older kept file is removed first, because rename does not replace an existing file on
        // some platforms; the latest bad file is the one that stays.
        QFile::remove(kept);
        const QString message =
            std::rename(QFile::encodeName(path).constData(), QFile::encodeName(kept).constData()) == 0
                ? "The program settings file " + path + " could not be read. It is kept as " + kept +
                      "; the program starts with new settings."
                : "The program settings file " + path + " could not be read, nor kept aside.";
        myDialogs::MessageDlg(message, myDialogs::mtError, myDialogs::mbOKOnly, 0);
        return platform::FileResult::failure(message);
    };
    if (!info.isFile())
        return keepAside();
    const text_file::BytesResult bytes = text_file::ReadBytes(path);
    if (!bytes.ok)
        return platform::FileResult::failure(bytes.error);
    const QString text = text_file::Decode(bytes.bytes);
    if (!text_file::IsText(text) || !program_settings::HoldsSettings(text_file::SplitLines(text)))
        return keepAside();
    m_iniAll = text_file::SplitLines(text);
    // Gathering before parsing gives ParseProgramIni the present values to start from, so that a
    // key the file lacks has something to fall back on.
    GatherProgramIni();
    program_settings::ProgramSettings read = model::options().Program();
    const program_settings::ReadOutcome outcome = program_settings::ParseProgramIni(m_iniAll, read);
    ApplyProgramIni(read);
    if (SettingsSteps* settings = settingsSteps())
        for (const auto& [slot, sound] : outcome.sounds)
            settings->AssignSound(slot, sound);
    if (outcome.showZoom)
        ShowWindow("ZOOM", true);
    if (outcome.showAudioScope)
        ShowWindow("AUDIOSCOPE", true, true);
    if (outcome.usersRead) {
        FillUserLists();
        model::startup().SetShortcutsFile(
            users::ShortcutsFileOf(model::startup().SettingsFolder(), model::startup().CurrentUser()));
    }
    if (!outcome.error.isEmpty()) {
        myDialogs::MessageDlg(outcome.error, myDialogs::mtError, myDialogs::mbOKOnly, 0);
        return platform::FileResult::failure(outcome.error);
    }
    return platform::FileResult::success();
}

void Tf_io::AddToLastTen(const QString& file)
{
    if (program_settings::AddToLastTen(m_lastTen, file))
        SaveProgramIni();
}

// The recent-projects menu is not offered.
void Tf_io::BuildRecentMenu(const QString&) {}

// --- Users

void Tf_io::ListUsers() { lb_Users = users::ListUsers(model::startup().SettingsFolder()); }

void Tf_io::FillUserLists()
{
    ListUsers();
    cb_users = users::FillUserLists(lb_Users, model::startup().CurrentUser());
}

platform::FileResult Tf_io::AddUser(const QString& name)
{
    return users::AddUser(model::startup().SettingsFolder(), name, lb_Users).result;
}

// Changes to the user step by step and stops at the first failure, leaving the steps before it in
// place. SaveProgramIni must run before ShortcutsFile is used: it derives that path from the new
// current user, and without it the old user's shortcuts would be loaded. A user without a
// shortcuts file keeps the ones in use.
void Tf_io::SwitchUser(const QString& name)
{
    model::startup().SetCurrentUser(users::SafeUserName(name));
    settingsHost().UpdateTitle();
    if (!users::EnsureUserFolder(model::startup().SettingsFolder(), model::startup().CurrentUser()))
        return;
    if (!SaveProgramIni())
        return;
    if (QFileInfo::exists(model::startup().ShortcutsFile())) {
        if (!LoadListView(lv_hotkeys, model::startup().ShortcutsFile()))
            return;
        if (SettingsSteps* settings = settingsSteps())
            settings->FillShortcutLists(3);
    }
    if (!LoadWorkspace(users::WorkspaceFileOf(model::startup().SettingsFolder(), model::startup().CurrentUser())))
        return;
    if (SettingsSteps* settings = settingsSteps())
        settings->FillShortcutLists(0);
}

// --- Workspaces

platform::FileResult Tf_io::SaveWorkspace(const QString& file, const QString&)
{
    // The existing file is loaded first, so the sections of windows that do not exist at the
    // moment keep the placement saved earlier.
    ini_file::IniFile ini;
    ini.load(file);  // a missing file starts empty
    for (const workspace_file::WorkspaceSection& section : workspace_file::Sections())
        if (const QWidget* window = WorkspaceWindow(section.name))
            workspace_file::WritePlacement(ini, section, PlacementOf(*window));

    // Written into the member, so WorkspaceKeys holds the layout after the call. A window that is
    // not there gives false for both shown and maximised.
    workspace_file::WorkspaceKeys& k = WorkspaceKeys;
    k.mainMaximized = IsMaximized("MAIN");
    k.cameraMaximized = IsMaximized("CAMERA");
    k.cameraVisible = IsShown("CAMERA");
    k.mixerMaximized = IsMaximized("MIXER");
    k.mixerVisible = IsShown("MIXER");
    k.auxMaximized = IsMaximized("AUXMON");
    k.auxVisible = IsShown("AUXMON");
    k.projectVisible = IsShown("PROJECT");
    k.infoVisible = IsShown("INFO");
    k.audioscopeVisible = IsShown("AUDIOSCOPE");
    k.xsheetVisible = IsShown("XSheet");
    k.xseqVisible = IsShown("XSeq");
    k.zoomVisible = IsShown("ZOOM");
    k.onionVisible = IsShown("ONION");
    k.averagerVisible = IsShown("Averager");
    k.keyerVisible = IsShown("KEYER");
    k.evfGainVisible = IsShown("EVFGAIN");
    k.bigTCVisible = IsShown("BIGTC");
    k.visopt = model::display().BigTCVisOption();
    k.histogramVisible = IsShown("Histogram");
    k.waveformVisible = IsShown("WaveForm");
    k.remoteVisible = IsShown("REMOTE");
    k.rotoVisible = IsShown("RotoWindow");
    k.transportVisible = IsShown("TRANSPORT");
    workspace_file::WriteWorkspaceKeys(ini, k);
    // Placements are read from the file each time, so there is nothing to point back at the restore file.
    return ini.save(file);
}

// Works in two stages: first places and sizes for the windows that exist, then which of them are
// shown. A file that exists but cannot be read returns before a placement is applied; a missing
// one goes on with an empty ini.
platform::FileResult Tf_io::LoadWorkspace(const QString& file)
{
    if (model::project().ProjectOpen())
        project::mixView().KeepMinimumWidth(250);
    // A user without a layout yet gets the default one.
    ini_file::IniFile ini;
    QString error;
    if (QFileInfo::exists(file) && !ini.load(file, &error))
        return platform::FileResult::failure(error);

    // The onion, keyer and live-view gain placements are restored after the rest.
    const auto restoredLast = [](const char* name) {
        return QString(name) == "ONION" || QString(name) == "KEYER" || QString(name) == "EVFGAIN";
    };
    // Two passes over the same sections: the first takes those that are not restored last, the
    // second the three that are, so ONION, KEYER and EVFGAIN are placed after the others. The
    // window's present placement is handed to ReadPlacement as the value to start from.
    for (bool last : {false, true})
        for (const workspace_file::WorkspaceSection& section : workspace_file::Sections())
            if (restoredLast(section.name) == last)
                if (QWidget* window = WorkspaceWindow(section.name))
                    ApplyPlacement(*window,
                                   workspace_file::ReadPlacement(ini, section, PlacementOf(*window)));

    const workspace_file::WorkspaceRead read = workspace_file::ReadWorkspaceKeys(ini);
    const workspace_file::WorkspaceKeys& k = read.keys;
    WorkspaceKeys = k;
    model::startup().SetMaximizeMainOnOpen(k.mainMaximized ? 1 : 0);
    if (QWidget* main = WorkspaceWindow("MAIN"))
        k.mainMaximized ? main->showMaximized() : main->showNormal();
    // The menu checks are set next to the windows they stand for, because showing a window from
    // here does not go through its menu item.
    SetCheck(mainmenu::id::CameraPreview1, k.cameraVisible);
    ShowMaximized("CAMERA", k.cameraVisible, false);
    SetCheck(mainmenu::id::CameraMix1, k.mixerVisible);
    ShowMaximized("MIXER", k.mixerVisible, k.mixerMaximized);
    SetCheck(mainmenu::id::AuxMonitor1, k.auxVisible);
    if (k.auxVisible)
        ShowMaximized("AUXMON", true, k.auxMaximized);
    else
        ShowWindow("AUXMON", false);
    SetCheck(mainmenu::id::Project2, k.projectVisible);
    ShowMaximized("PROJECT", k.projectVisible, false);
    SetCheck(mainmenu::id::Info1, k.infoVisible);
    ShowMaximized("INFO", k.infoVisible, false);
    ShowWindow("AUDIOSCOPE", k.audioscopeVisible, true);
    ShowWindow("ZOOM", k.zoomVisible, true);
    ShowWindow("ONION", k.onionVisible, true);
    ShowWindow("KEYER", k.keyerVisible, true);
    ShowWindow("EVFGAIN", k.evfGainVisible, true);
    ShowWindow("XSheet", k.xsheetVisible, true);
    if (k.xsheetVisible)
        SetCheck(mainmenu::id::XSheet1, true);
    ShowWindow("Averager", k.averagerVisible, true);
    if (k.xseqVisible)
        SetCheck(mainmenu::id::SequencerXSheet1, true);
    ShowWindow("XSeq", k.xseqVisible, true);
    // Reading stopped at the panel height, so the keys after it were not read. The windows from
    // the filmstrip on are left as they are instead of being set from values the file did not
    // give, and the load still counts as done.
    if (read.stoppedAtPanelHeight)
        return platform::FileResult::success();
    if (project::sequencer().Present()) {
        if (k.filmstripVisible)
            project::sequencer().ShowFilmstrip();
        // The check is taken from the sequencer and not from the stored key, so it shows the true
        // state if the filmstrip was already open.
        SetCheck(mainmenu::id::ShowFilmstrip1, project::sequencer().FilmstripShown());
    }
    SetCheck(mainmenu::id::bigTCDisp, k.bigTCVisible);
    ShowWindow("BIGTC", k.bigTCVisible, true);
    ShowWindow("TRANSPORT", k.transportVisible, true);
    if (k.transportVisible)
        SetCheck(mainmenu::id::SimplePanel1, true);
    model::display().SetBigTCVisOption(k.visopt);
    SetCheck(mainmenu::id::Histogram1, k.histogramVisible);
    ShowWindow("Histogram", k.histogramVisible, true);
    SetCheck(mainmenu::id::WaveForm1, k.waveformVisible);
    ShowWindow("WaveForm", k.waveformVisible, true);
    ShowWindow("REMOTE", k.remoteVisible, true);
    ShowWindow("RotoWindow", k.rotoVisible, true);
    return platform::FileResult::success();
}

void Tf_io::ListWorkspaces()
{
    // The folder is listed once; the flag keeps the menu items from being added a second time.
    if (model::startup().WorkspaceListLoaded())
        return;
    m_workspace.clear();
    for (const QString& path : workspace_file::ListWorkspaces(model::startup().WorkspacesFolder())) {
        AddWorkspaceMenuItem(path);
        m_workspace.append(path);
    }
    model::startup().SetWorkspaceListLoaded(true);
    UpdateWorkspaceDelete();
}

void Tf_io::UpdateWorkspaceDelete()
{
    mainmenu::menu().SetEnabled(mainmenu::id::Delete1, !m_workspace.isEmpty());
}

void Tf_io::AddWorkspaceFile(const QString& path)
{
    workspace_file::AddWorkspaceFile(m_workspace, path);
    UpdateWorkspaceDelete();
}

void Tf_io::AddWorkspaceMenuItem(const QString& path)
{
    const QString caption = workspace_file::WorkspaceCaption(path);
    // The callback holds this, so the window must live as long as the menu item. It passes on the
    // caption shown, and WorkspaceMenuClick looks up the path by it, so two workspaces with the
    // same caption could not be told apart.
    settingsHost().InsertWorkspaceItem(caption, [this](const QString& shown) { WorkspaceMenuClick(shown); });
    UpdateWorkspaceDelete();
}

void Tf_io::WorkspaceMenuClick(const QString& caption)
{
    const QString path = workspace_file::FindWorkspace(m_workspace, caption);
    if (!path.isEmpty())
        LoadWorkspace(path);
}

// --- Shortcut file

platform::FileResult Tf_io::SaveListView(const std::vector<shortcut_file::ShortcutRow>& rows, const QString& file)
{
    return shortcut_file::Save(file, rows);
}

platform::FileResult Tf_io::LoadListView(std::vector<shortcut_file::ShortcutRow>& rows, const QString& file)
{
    // The rows are emptied before the file is read, so after a failure the caller is left with
    // none. The settings window refills its lists only after the new rows are in place.
    rows.clear();
    shortcut_file::LoadResult loaded = shortcut_file::Load(file);
    if (!loaded.ok)
        return platform::FileResult::failure(loaded.error);
    rows = std::move(loaded.rows);
    if (SettingsSteps* settings = settingsSteps())
        settings->FillShortcutLists(4);
    return platform::FileResult::success();
}


