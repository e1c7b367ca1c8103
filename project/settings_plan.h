#pragma once

#include "project/program_settings.h"
#include "project/project_file.h"
#include "project/side_files.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>
#include <functional>
#include <optional>

// What the settings window decides: its options' captions and defaults, the capture setup modes, the
// proxy size, the folder monitors, the camera bindings, the exposure table and what Cancel puts back.
namespace settings_plan {

// The settings window's pages, by index.
enum Page { CapturePage = 0, MultiExposurePage, ProgramPage, SoundPage, UsersPage, ShortcutsPage, LptPage };
const QStringList& PageCaptions();

// The check boxes that are options, with their pages, captions and first states.
struct CheckOption {
    const char* name;
    Page page;
    const char* caption;
    bool checked;
};
const QList<CheckOption>& CheckOptions();

// The proxy presets; "720x480" first.
const QStringList& ProxyPresets();
// The preset's width and height texts; an empty preset is the first.
QPair<QString, QString> SplitPreset(const QString& preset);
// The digits of a typed width, and the height that goes with it: width / 1.5, truncated ("" for none).
QString DigitsOf(const QString& text);
QString ProxyHeightFor(const QString& widthDigits);
// A width the user may leave the field with while a project is open.
bool ProxyWidthAccepted(const QString& text);

// What OK makes of the proxy texts: the proxy size and each folder stream's preview size, keeping the
// stream's width-to-height ratio. A text that is not a number, or a previous size of zero, gives 720 x 480.
struct PreviewSizes {
    qint32 proxyWidth = 720;
    qint32 proxyHeight = 480;
    std::array<qint32, 4> widths{};
    std::array<qint32, 4> heights{};
};
PreviewSizes PreviewSizesOnOk(const QString& proxyW, const QString& proxyH, const std::array<qint32, 4>& widths,
                              const std::array<qint32, 4>& heights);

// The low-memory and low-disk limits: 5 MB per click within 10..512.
qint32 StepWarning(qint32 value, bool up);
// The FPS base as typed: below 1 is 24, above 60 is 60.
qint32 FpsBaseOf(double value);

// The EVF auto-off tick: true when the idle count has reached the limit (six ticks a minute).
bool EvfAutoOffDue(qint32 idleTicks, double minutes);

// The capture setup modes 1..7.
struct SetupModePlan {
    project_file::SourceKind source = project_file::SourceKind::Video;
    bool reference = false;
    bool videoPanel = false;
    bool folderPanel = false;
    bool dslrPanel = false;
    bool twainPanel = false;
    bool highlightCaptureDevice = false;
    bool highlightFolderMonitor = false;
};
// Modes outside 1..7 plan as mode 1.
SetupModePlan PlanOfSetupMode(int mode);
const QStringList& SetupModeCaptions();  // modes 1..7 at 0..6

// The pseudo device that carries a camera's live view, last in the device list.
inline const QString LiveViewDevice = QStringLiteral("EVF Live View");
bool IsLiveViewDevice(const QString& deviceName);
// The device names of the list: the capture layer's, then the live-view device.
QStringList DeviceList(const QStringList& captureDevices);
// What OK says when no device is bound to the first stream. With no camera listed (only the live-view
// device) it says so, and how a test picture is listed as a device.
QString NoVideoSourceText(const QStringList& listedDevices);
// "No Device" for a name that is empty or "0".
QString DeviceCaption(const QString& deviceName);
// The video stream count after OK: the last streams reading "No Device" are dropped (V2 first).
qint32 TrimmedVideoStreamCount(qint32 count, const std::array<QString, 4>& captions);

// Folder monitors: the streams in use (1..count) whose path is empty or does not exist.
QList<int> MissingFolderStreams(const std::array<QString, 4>& paths, qint32 count,
                                const std::function<bool(const QString&)>& folderExists);
QString MissingFoldersQuestion(const QList<int>& streams);
// The folder made for stream n of the project: ProjectFolder + "FolderMonitor" + n + "/".
QString MonitorFolder(const QString& projectFolder, int stream);
// The warning a stream shows for its path.
QString FolderWarning(const QString& path, bool exists);

// The camera bindings stay a permutation: the first stream in use whose choice changed swaps its
// camera with the stream that had the chosen one. With one stream nothing changes; a list without a
// choice (no camera listed for it) changes nothing.
std::array<qint32, 4> RebindCameras(const std::array<qint32, 4>& kept, const std::array<qint32, 4>& chosen,
                                    qint32 streamCount);
// The binding of the cameras the four lists name (-1 for none): each named camera that is listed stays
// with its stream, the streams without one take the cameras left, in their order.
std::array<qint32, 4> BindingOf(const std::array<qint32, 4>& items, int listedCameras);

// The multi-exposure table.
using side_files::ExposureRow;
const QStringList& ShotCounts();        // "2" .. "15"
const QStringList& DefaultTvList();     // 30" .. 1/4000 in third stops
// The bracketing steps for the Tv list: third stops, or half stops when the list holds 1.5 seconds.
QStringList BracketSteps(const QStringList& tvList);
// One row per shot, each with the selected Tv (an index at the list's end takes the last entry).
QList<ExposureRow> ExposureRows(int shots, const QStringList& tvList, int selected);
// Auto bracketing around the selected Tv; stepEntries is the number of list entries per step.
QList<ExposureRow> BracketRows(int shots, const QStringList& tvList, int selected, int stepEntries);

// A file that holds RIFF WAVE sound, as the cue players take it.
bool IsWaveFile(const QString& path);

// What OK's folder branch says when a stream has no measured picture yet.
QString FolderNotReadyMessage(int setupMode, bool camerasListed);
inline const QString RetryFolderMessage = QStringLiteral(
    "Please release a camera picture (using external application) \ror copy image file(s) to folder monitor "
    "first.\rSelect 'Retry' if you want to open the monitored folder.");

// The history lines of OK's source branch.
QString VideoSourceHistory(qint32 count, const std::array<QString, 4>& devices);
QString FolderSourceHistory(qint32 count, const std::array<QString, 4>& paths,
                            const std::array<project_file::ProjectSettings::Size, 4>& sizes);
QString ReferenceHistory(qint32 count, const std::array<QString, 4>& devices);

// Renaming a user: the reason it is refused, or nothing. A name the list holds (any letter case),
// "default", "." or ".." and an empty name are refused.
std::optional<QString> RenameUserRefusal(const QString& newName, const QStringList& users);

// What the window shows at Show and Cancel puts back: every option of both files as shown, the limits of
// the low-memory warnings, and the source choices.
struct ShownChoices {
    program_settings::ProgramSettings program;
    project_file::ProjectSettings::Properties project;
    qint32 lowRam = 40;
    qint32 lowDisk = 40;
    QString proxyW = QStringLiteral("720");
    QString proxyH = QStringLiteral("480");
    project_file::SourceKind source = project_file::SourceKind::Video;
    bool ignoreThumbnails = true;
    qint32 dvResolution = 0;
    qint32 captureDevice = 0;
    bool folderMove = false;
    std::array<project_file::ProjectSettings::Size, 4> folderSizes{};
    bool operator==(const ShownChoices&) const = default;
};

}  // namespace settings_plan
