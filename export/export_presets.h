#pragma once

#include "core/evf_preset.h"
#include "core/ini_file.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>
#include <utility>

// The export window's size presets, its size and aspect arithmetic and its settings files.
namespace exportpresets {

struct TExportPreset {
    QString Name;  // empty: a separator
    int Width = 0;
    int Height = 0;
    int AspectW = 0;
    int AspectH = 0;
    double Fps = 0;
};
const std::array<TExportPreset, 27>& Presets();
constexpr int kDefaultPreset = 26;  // "HDTV 24"

// The entries of "Playback FPS:".
const QStringList& PlaybackRates();
// The preset's rate as the shortest decimal text ("24", "29.97", "23.976").
QString RateText(double fps);
// The row a choice lands on: a separator selects the row below it.
int SelectablePreset(int index);

// Repeated subtraction of the smaller from the larger until both are equal; 1 when either is below 1.
qint64 GreatestCommonDivisor(qint64 a, qint64 b);

// The other side of a locked size: height := Trunc(width / r), width := Trunc(height x r), r = aspectW / aspectH
// as a double, the product in extended precision (16/9 x 1080 gives 1919).
qint64 LockedHeight(qint64 width, int aspectW, int aspectH);
qint64 LockedWidth(qint64 height, int aspectW, int aspectH);
// Only the digits of a typed size.
QString DigitsOnly(const QString& text);

// Every value of export.ini, in its writing order.
struct ExportSettings {
    bool mode = true;  // copy mode
    bool slate = false;
    int presetIdx = 0;
    QString tw, th, atw, ath;
    int playRateIdx = 0;
    bool lockAspect = true;
    int formatIdx = 0;
    int jpgQ = 90;
    int AviCodecIdx = 0;
    int AviQ = 100;
    bool insertAudio = true;
    bool leadingTitle = false;
    int ltitleDuration = 0;
    bool printFrames = false;
    bool addmarks = false;
    int blackBefore = 0;
    int blackAfter = 0;
    bool fx_on = false;
    int fx_br = 0, fx_cn = 0, fx_st = 255;
    bool fx_glock = true;
    int fx_gr = 100, fx_gg = 100, fx_gb = 100;
    bool fx_analock = true;
    int fx_anaOp = 4;
    int fx_anaConv = 0;
    bool fx_anaSwapLR = false;
};
// Section "Exporter"; the size keys are read only for the custom preset (0); values out of their field's
// range are kept within it.
ExportSettings ReadExportSettings(const ini_file::IniFile& ini);
void WriteExportSettings(ini_file::IniFile& ini, const ExportSettings& settings);

// The film the project makes: the size of its frames and its playback rate ("25").
struct Film {
    int width = 0;
    int height = 0;
    QString rate;
};
// The frame aspect of a size in the two-digit aspect fields: the size's own ratio, or the nearest ratio of
// two numbers up to 99 when its own needs more digits.
std::pair<int, int> FrameAspect(int width, int height);
// The settings with the film's size, aspect and rate as a custom size; as they are for a film of no size.
ExportSettings WithFilm(ExportSettings settings, const Film& film);
// A custom preset without a size leaves the size, aspect and rate to the project shown (as no file does);
// any other is the user's own choice.
bool SizeLeftToProject(const ExportSettings& settings);
// The settings as export.ini keeps them: a size that is still the film's is written as left to the project.
ExportSettings ForFile(ExportSettings settings, const Film& film);

// A colour preset (.evf), through the one preset codec; the exporter writes the anaglyph keys in section
// "Exporter" as its files always had them.
using ColourPreset = evfpreset::Preset;
ColourPreset ReadColourPreset(const ini_file::IniFile& ini);
void WriteColourPreset(ini_file::IniFile& ini, const ColourPreset& preset);

// Which controls of the window are available for a mode, a format and a source extension.
struct ModeInputs {
    bool transformed = false;
    QString format;      // the format list's text
    QString sourceExt;   // with dot
    bool slateChecked = false;  // "Add slate"
    bool audioOpen = false;     // the project's sound track is open
};
struct ModeControls {
    bool sizeAndFormat = false;  // presets, size, aspect, lock, format, frame numbers
    bool jpgQuality = false;
    bool avi = false;            // codec, its settings, AVI quality, playback rate
    bool insertAudio = false;
    bool slateSetsEnabled = false;  // whether "Add slate" takes slateEnabled (else it keeps its state)
    bool slateEnabled = false;
    bool formatToPng = false;       // "Add slate" in copy mode selects "PNG"
    bool leadingFrames = false;     // slate title, its duration and buttons, marks, black counts
};
ModeControls MakeModeControls(const ModeInputs& in);

}  // namespace exportpresets
