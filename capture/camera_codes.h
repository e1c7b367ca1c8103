#pragma once

#include <QString>
#include <QVector>
#include <QtGlobal>
#include <optional>

// The still camera's setting tables: each row a text and the camera's 32-bit code.
namespace camcodes {

struct Row {
    QString text;
    quint32 code = 0;
};
using Table = QVector<Row>;

const Table& AeModes();
const Table& IsoSpeeds();
const Table& WhiteBalances();
const Table& Apertures();
const Table& ShutterSpeeds();
const Table& ImageQualities();
// The live view's AF area modes.
const Table& EvfAFModes();

constexpr quint32 kManualMode = 3;
constexpr int kLastWhiteBalanceRow = 19;

// The row whose code matches, else the table's last row.
int TableRow(const Table& table, quint32 code);
// The first position whose code matches, else the position after the last.
int ListPosition(const QVector<quint32>& codes, quint32 code);
// The rows of the allowed codes in the camera's order; ISO rows reading "-" are left out.
Table AllowedRows(const Table& table, const QVector<quint32>& allowed, bool dropDash);

// The white balance's name as the window shows it; nothing for a code it does not name.
std::optional<QString> WhiteBalanceName(qint32 code);
// The AF mode's text; nothing for other codes.
std::optional<QString> FocusModeText(qint64 code);

// An image size as the lists show it: "4288x2848" for a pixel size, "Large", "Medium" or "Small" for a body
// that names its sizes; nothing for a code that is neither.
std::optional<QString> ImageSizeText(quint32 code);
// The rows of a body's image sizes in its order; codes that name no size are left out.
Table ImageSizeRows(const QVector<quint32>& codes);

// The picture icons and the step position an image-quality code gives; an icon the code does not name
// keeps the earlier one.
struct QualityIcons {
    int mainIcon = 0;
    int secondaryIcon = 0;
    int index = 0;  // ImageQualityIndex
};
QualityIcons DecodeImageQuality(quint32 code, QualityIcons previous);
// The code asks for two files per shot: RAW with a JPEG beside it.
bool RawPlusJpeg(quint32 code);

// A Nikon body walks its image quality and size together as one index, quality + 3 x size (0..8); its
// quality entry 3 (RAW) stands apart as -1. A body without a size list counts as its first size.
int NikonQualityIndex(int qualityPosition, int sizePosition);
struct NikonQualityStep {
    int index = -1;    // the new ImageQualityIndex
    int quality = 3;   // the quality entry to choose
    int size = -1;     // the size entry to choose; -1 leaves the size
};
// One step up (+1, at most 8) or down (-1) from index; below 0 the RAW entry.
NikonQualityStep NikonQualityWalk(int index, int delta);

// The camera's manual mode, judged by the code (a label can read "Movie").
inline bool ManualMode(qint64 aeMode) { return aeMode == kManualMode; }

}  // namespace camcodes
