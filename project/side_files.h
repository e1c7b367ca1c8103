#pragma once

#include "platform/file_ops.h"
#include "core/records.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>
#include <functional>
#include <optional>
#include <span>

// The small files beside a project: marker lines and marker files, multi-exposure files, the camera-function
// file, the capture-device files, draw-board names, the sequence's picture layers and the audio file entry.
namespace side_files {

// --- Markers: Name|X|Y|Size|Color|Visible, no trailing "|".

// Fills name, position, size, colour and visibility; false (and the marker untouched) when a number
// does not convert or fields are missing. Position and size are picture pixels: they are held to
// +-kMarkerReach and 0 .. kMarkerReach, past any picture the program makes.
inline constexpr qint32 kMarkerReach = 1 << 20;
bool ParseMarkerLine(const QString& line, TMarker& marker);
// A "|" in the name would shift every field: it is written as "_".
QString FormatMarkerLine(const TMarker& marker);
// The [MARKERS] lines: every marker that is not deleted, hidden ones included, in list order.
QStringList MarkerLines(std::span<const TMarker> markers);

struct MarkerFileRead {
    bool ok = false;
    QList<TMarker> markers;  // the markers before the first line that does not read
    QString error;
};
// A marker file (.kvm). Reading ends at the first line that is not a marker line; blank lines are skipped.
MarkerFileRead ReadMarkerFile(const QString& path);
// The refusal of a file without a single marker line before its first bad line.
QString NotAMarkerFileText(const QString& path, const QString& error);
// What an import tells the user: where a cut file stopped and how many markers a full list left out;
// empty when the whole file came in.
QString MarkerImportReport(const MarkerFileRead& read, int leftOut, int capacity);
// Writes the markers that are not deleted and, unless all, visible.
platform::FileResult SaveMarkerFile(const QString& path, std::span<const TMarker> markers, bool all);

// The marker's row in the project window's marker table and its colour swatch.
struct MarkerRow {
    QString caption;
    bool checked = false;
    QStringList subItems;  // X, Y, Size + 1, list index
};
MarkerRow MarkerTableRow(const TMarker& marker, int listIndex);
// 16 x 16, filled with the marker's colour, outlined in black.
QImage MarkerSwatch(quint32 color);

// --- Multi-exposure files (.mex)

struct ExposureRow {
    QString exposure;
    QString tv;
    bool operator==(const ExposureRow&) const = default;
};
struct ExposureSettings {
    bool isProject = false;
    bool useMulti = false;
    bool exposureAuto = true;  // project files only
    qint32 delay = 0;          // project files only
    QList<ExposureRow> rows;
};
QString ProjectExposurePath(const QString& projectFile);
QString SequenceExposurePath(const QString& sequenceFolder, const QString& sequenceName);
QStringList FormatExposureFile(const ExposureSettings& settings);
// Creates the folder when missing.
platform::FileResult WriteExposureFile(const QString& path, const ExposureSettings& settings);

struct ExposureRead {
    bool exists = false;
    ExposureSettings settings;  // what the file set (the reader's starting values where it set nothing)
    QString error;              // a delay that is not a whole number; the settings and rows are still read
};
ExposureRead ReadExposureFile(const QString& path);
ExposureRead ParseExposureLines(const QStringList& lines);

// --- Camera functions (.cam): the item indexes of the four camera-function lists, -1 for none.

QString CameraFunctionsPath(const QString& projectFile);
QStringList FormatCameraFunctions(const std::array<qint32, 4>& items);
struct CameraFunctionsRead {
    bool exists = false;
    std::array<qint32, 4> items{};  // repeats of an earlier list's item removed (-1)
    quint8 mappedCount = 255;       // lines other than "-1"; 255 when there is no file
    QString error;                  // a line that is not a whole number; lists after it keep their items
};
// current: the lists' items before the read (kept for lines after a bad one).
CameraFunctionsRead ParseCameraFunctions(const QStringList& lines, const std::array<qint32, 4>& current);
CameraFunctionsRead ReadCameraFunctions(const QString& path, const std::array<qint32, 4>& current);
// Earlier versions stored the whole binding, all four cameras 0..3, whatever cameras there were: of such a
// file only the cameras listed now are bound, the others are none and not counted. A file that could not be
// read whole leaves the count unknown (255), as no file does, so grabs wait for no cameras it may not mean.
CameraFunctionsRead KeepListedCameras(CameraFunctionsRead read, int listedCameras);
// The message for a camera-function file that could not be read whole.
QString CameraFunctionsMessage(const QString& path, const QString& error);
platform::FileResult WriteCameraFunctions(const QString& path, const std::array<qint32, 4>& items);

// --- Capture-device files (capdev<n>.inf), little-endian binary.

struct CaptureDeviceFile {
    qint32 captureDevice = 0;  // the device's index in the settings window's device list
    QString deviceName;        // at most 255 bytes in the file
    qint32 crossbar1 = -1;
    qint32 crossbar2 = -1;
    std::array<quint8, 16> majorType{};
    std::array<quint8, 16> subtype{};
    std::array<quint8, 40> bitmapInfoHeader{};
    qint32 tvFormat = 0;
};
QString CaptureDeviceFileName(int stream);
QByteArray EncodeCaptureDevice(const CaptureDeviceFile& file);
// Device: index, name and crossbar values; Format: the whole file. Nothing when the bytes end early.
enum class CapturePart { Device, Format };
std::optional<CaptureDeviceFile> DecodeCaptureDevice(const QByteArray& bytes, CapturePart upTo);

// Writes <programFolder>capdev<n>.inf and <projectFolder>capdev<n>.inf.
platform::FileResult SaveCaptureDevice(const CaptureDeviceFile& file, int stream, const QString& programFolder,
                                       const QString& projectFolder);
struct CaptureDeviceRead {
    bool found = false;  // a file was there
    bool ok = false;     // and it read; a file that did not is deleted, both copies
    CaptureDeviceFile file;
};
// From the project folder, else from the program folder.
CaptureDeviceRead LoadCaptureDevice(int stream, const QString& programFolder, const QString& projectFolder);
// The whole file, from the project folder only.
CaptureDeviceRead LoadCaptureFormat(int stream, const QString& programFolder, const QString& projectFolder);

// --- Draw board, layers, audio

// The project file with its extension replaced by the file-safe sequence name and "-draw.bmp"
// ("-draw.bmp" alone without an active sequence).
QString DrawBoardFile(const QString& projectFile, const QString& activeSequenceName);
// The draw-board file to load, empty when none: with an active sequence its own file; without, the
// project's file, else the one named after sequenceName.
QString DrawBoardToLoad(const QString& projectFile, bool sequenceActive, const QString& sequenceName);

// The layer choices of a sequence's frame folder: its sub-folders (not "X-Files", "@" stream folders or
// hidden ones), after "all layers" and "Correct (Left)"; only "No HDRI layers" when it has none.
QStringList ListHdriLayers(const QString& sequenceFolder);

// What opening the project's audio file does outside the audio track.
struct AudioscopeHooks {
    // Opens the file in the audio track (its dialog's file name, the playback rate, its open command);
    // true when the track opened it.
    std::function<bool(const QString& path)> openTrack;
    // Empties the lip-sync sheet and opens it for the newly opened track.
    std::function<void()> openSheet;
};
// A missing file is looked for again on the current projects location; when it opens, the
// [AUDIOSCOPES] memo holds its path as the only line. The result is what AudioOpened becomes.
bool OpenAudioscope(const QString& path, const QString& location, QStringList& audioscopes,
                    const AudioscopeHooks& hooks);
// <projectFolder> + the audio file's name with the extension ".xsh".
QString LipsyncSheetPath(const QString& projectFolder, const QString& audioFile);

}  // namespace side_files
