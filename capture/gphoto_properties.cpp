/*
 * Translates between the still-camera layer's numeric codes and the labels or numbers that
 * libgphoto2 widgets take; nothing here calls a camera. CodeOfLabel is the centre: it sends a
 * label to the parser or synonym table for its property. LabelOfCode and CodesOfChoices keep no
 * reverse tables but run the body's own choices through CodeOfLabel, so changing a parser changes
 * reading and writing together. Live view and focus drive values are built straight from the
 * layer's numbers, in the form the widget takes. What cannot be mapped comes back as an empty
 * optional or is left out of a list.
 */
#include "capture/gphoto_properties.h"

#include "capture/camera_codes.h"

#include <QRegularExpression>
#include <gphoto2/gphoto2-port-result.h>
#include <gphoto2/gphoto2-result.h>
#include <array>
#include <cmath>

using namespace stillcam;

namespace gphotomap {

namespace {

// The lookups that walk the camcodes rows skip rows with this code, so such a row can never win a
// match.
constexpr quint32 kDash = 0xFFFFFFFF;

struct Synonym {
    const char* label;
    quint32 code;
};

// Labels are compared without case, blanks, "-" and "_" ("A_DEP", "a-dep" and "A DEP" are one label).
QString Folded(const QString& label)
{
    // Only letters and digits survive, in lower case: "PC-1" becomes "pc1", but "f/5.6" would
    // become "f56". This is why number labels are parsed from the raw text and not from the folded
    // one.
    QString out;
    for (const QChar c : label)
        if (c.isLetterOrNumber())
            out += c.toLower();
    return out;
}

template <size_t N>
std::optional<quint32> FromSynonyms(const std::array<Synonym, N>& table, const QString& label)
{
    const QString folded = Folded(label);
    for (const Synonym& s : table)
        if (Folded(QString::fromLatin1(s.label)) == folded)
            return s.code;
    return std::nullopt;
}

// The array size must equal the number of entries. A larger one would fill the tail with null
// labels, which fold to an empty text and would make a blank label read as code 0. The same holds
// for the tables below.
constexpr std::array<Synonym, 22> kWhiteBalances{{{"Auto", 0},
                                                  {"Automatic", 0},
                                                  {"AWB", 0},
                                                  {"Daylight", 1},
                                                  {"Cloudy", 2},
                                                  {"Tungsten", 3},
                                                  {"Incandescent", 3},
                                                  {"Fluorescent", 4},
                                                  {"Flash", 5},
                                                  {"Strobe", 5},
                                                  {"Manual", 6},
                                                  {"Custom", 6},
                                                  {"Preset", 6},
                                                  {"WhitePaper", 6},
                                                  {"Shade", 8},
                                                  {"Shadow", 8},
                                                  {"Color Temperature", 9},
                                                  {"ColorTemp", 9},
                                                  {"Kelvin", 9},
                                                  {"PC-1", 0xA},
                                                  {"PC-2", 0xB},
                                                  {"PC-3", 0xC}}};

// Each property has its own table because short labels change meaning with it: "S" is 1 here but 3
// as an image size, and "Manual" is 3 here but 6 as a white balance.
constexpr std::array<Synonym, 31> kAeModes{{{"P", 0},
                                            {"Program", 0},
                                            {"TV", 1},
                                            {"S", 1},
                                            {"AV", 2},
                                            {"A", 2},
                                            {"M", 3},
                                            {"Manual", 3},
                                            {"Bulb", 4},
                                            {"A_DEP", 5},
                                            {"DEP", 6},
                                            {"Custom", 7},
                                            {"C1", 7},
                                            {"C2", 0x10},
                                            {"C3", 0x11},
                                            {"Lock", 8},
                                            {"Green", 9},
                                            {"Auto", 9},
                                            {"Full Auto", 9},
                                            {"Night Portrait", 0xA},
                                            {"Sports", 0xB},
                                            {"Portrait", 0xC},
                                            {"Landscape", 0xD},
                                            {"Closeup", 0xE},
                                            {"Flash Off", 0xF},
                                            {"No Flash", 0xF},
                                            {"Creative Auto", 0x13},
                                            {"Movie", 0x14},
                                            {"Scene Intelligent Auto", 0x16},
                                            {"SCN", 0x19},
                                            {"Scene", 0x19}}};

constexpr std::array<Synonym, 10> kFocusModes{{{"One Shot", 0},
                                               {"AF-S", 0},
                                               {"Single", 0},
                                               {"AI Servo", 1},
                                               {"AF-C", 1},
                                               {"Continuous", 1},
                                               {"AI Focus", 2},
                                               {"AF-A", 2},
                                               {"Manual", 3},
                                               {"MF", 3}}};

constexpr std::array<Synonym, 12> kEvfAFModes{{{"Face-priority AF", 0},
                                                {"Face priority", 0},
                                                {"Face detection", 0},
                                                {"Wide-area AF", 1},
                                                {"Wide area", 1},
                                                {"Normal-area AF", 2},
                                                {"Normal area", 2},
                                                {"Subject-tracking AF", 3},
                                                {"Subject tracking", 3},
                                                {"Pinpoint AF", 4},
                                                {"Pinpoint", 4},
                                                {"Auto-area AF", 5}}};

constexpr std::array<Synonym, 6> kNamedImageSizes{
    {{"Large", 1}, {"L", 1}, {"Medium", 2}, {"M", 2}, {"Small", 3}, {"S", 3}}};

constexpr std::array<Synonym, 5> kSaveTargets{
    {{"Internal RAM", kSaveToHost}, {"SDRAM", kSaveToHost}, {"RAM", kSaveToHost}, {"Memory card", 1}, {"Card", 1}}};

std::optional<double> Number(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// Strips an "f/" or "f" prefix and looks for the row with the same number, so "f/5.6", "F5.6" and
// "5.6" are one label. Unlike ShutterSpeed it takes no nearest match.
std::optional<quint32> Aperture(const QString& label)
{
    QString text = label.trimmed().toLower();
    if (text.startsWith("f/"))
        text.remove(0, 2);
    else if (text.startsWith('f'))
        text.remove(0, 1);
    const auto value = Number(text);
    if (!value)
        return std::nullopt;
    for (const camcodes::Row& row : camcodes::Apertures())
        if (row.code != kDash && std::abs(row.text.toDouble() - *value) < 0.001)
            return row.code;
    return std::nullopt;
}

// A shutter text in seconds: "1/125", "0.3", "30", "2s" from a body; "2\"5" and "1/125" from the tables.
std::optional<double> Seconds(const QString& label)
{
    QString text = label.trimmed().toLower();
    if (text.endsWith('s'))
        text.chop(1);
    if (const qsizetype slash = text.indexOf('/'); slash > 0) {
        const auto top = Number(text.left(slash)), bottom = Number(text.mid(slash + 1));
        if (!top || !bottom || *bottom <= 0)
            return std::nullopt;
        return *top / *bottom;
    }
    // The quote mark stands where a decimal point would: 2"5 is 2 + 5/10 = 2.5 seconds, and 30" is
    // 30. Dividing by 10 counts on a single digit after the mark.
    if (const qsizetype mark = text.indexOf('"'); mark >= 0) {
        const auto whole = Number(text.left(mark));
        const QString tenths = text.mid(mark + 1);
        if (!whole)
            return std::nullopt;
        return *whole + (tenths.isEmpty() ? 0.0 : tenths.toDouble() / 10.0);
    }
    return Number(text);
}

// Compares durations, not spellings, so a label need not be written as in the table. "Bulb" has no
// duration and takes the code of the first row, which ties this function to the order of the
// ShutterSpeeds table.
std::optional<quint32> ShutterSpeed(const QString& label)
{
    if (Folded(label) == "bulb")
        return camcodes::ShutterSpeeds().front().code;
    const auto seconds = Seconds(label);
    if (!seconds || *seconds <= 0)
        return std::nullopt;
    // Bodies round their labels their own way (1/3 against 0"3): the nearest stop wins, unless it is far off.
    std::optional<quint32> best;
    // The limit is a ratio because stops differ by a factor, not by a fixed time. 1/3 against 0"3
    // is 0.333 / 0.3 = 1.11 and passes; 1/100 against 1/125 is 1.25 and does not.
    double bestRatio = 1.12;
    for (const camcodes::Row& row : camcodes::ShutterSpeeds()) {
        const auto rowSeconds = row.code == kDash ? std::nullopt : Seconds(row.text);
        if (!rowSeconds || *rowSeconds <= 0)
            continue;
        const double ratio = std::max(*rowSeconds, *seconds) / std::min(*rowSeconds, *seconds);
        if (ratio < bestRatio - 1e-9) {
            bestRatio = ratio;
            best = row.code;
        }
    }
    return best;
}

// Automatic is code 0; otherwise the label must be a whole number that the table lists.
// QString::number evens out the spelling, so "0400" is compared as "400", while "ISO 400" is no
// number and gives nothing.
std::optional<quint32> IsoSpeed(const QString& label)
{
    const QString folded = Folded(label);
    if (folded == "auto" || folded == "autoiso")
        return 0;
    bool ok = false;
    const int speed = label.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    for (const camcodes::Row& row : camcodes::IsoSpeeds())
        if (row.code != kDash && row.text == QString::number(speed))
            return row.code;
    return std::nullopt;
}

// "4288x2848" (also with blanks or a times sign) as (width << 16) | height; "Large", "M" ... by name.
std::optional<quint32> ImageSize(const QString& label)
{
    static const QRegularExpression pixels("^\\s*(\\d{1,5})\\s*[x\\x{00D7}]\\s*(\\d{1,5})\\s*$",
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pixels.match(label);
    if (!match.hasMatch())
        return FromSynonyms(kNamedImageSizes, label);
    const quint32 width = match.captured(1).toUInt(), height = match.captured(2).toUInt();
    // Five digits can reach 99999, but each side has only 16 bits in the code. 4288x2848 is 0x10C0
    // and 0x0B20, packed as 0x10C00B20.
    if (width == 0 || height == 0 || width > 0xFFFF || height > 0xFFFF)
        return std::nullopt;
    return (width << 16) | height;
}

// "Large Fine JPEG", "RAW + Medium Normal JPEG", "mRAW", "NEF+Fine", "JPEG Basic" ... as the layer's
// quality code, which packs a main and a secondary picture (size, type, quality nibbles).
std::optional<quint32> ImageQuality(const QString& label)
{
    const QStringList words =
        label.toLower().split(QRegularExpression("[^a-z0-9]+"), Qt::SkipEmptyParts);
    // These are optionals because 0 is a real value: "Large" sets size 0, which must differ from
    // no size named.
    std::optional<quint32> rawSize, size, quality;
    bool jpeg = false;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString& w = words[i];
        const QString next = i + 1 < words.size() ? words[i + 1] : QString();
        // Handles a size whose number stands apart: "Small 2" arrives as two words, so the digit
        // is consumed here by moving i on. Left in place, it would be an unknown word and refuse
        // the label.
        auto numbered = [&](quint32 plain, quint32 one, quint32 two, quint32 three) {
            if (next == "1" || next == "2" || next == "3") {
                ++i;
                return next == "1" ? one : next == "2" ? two : three;
            }
            return plain;
        };
        if (w == "raw" || w == "nef" || w == "cr2" || w == "cr3")
            rawSize = rawSize.value_or(0);
        else if (w == "mraw")
            rawSize = 1;
        else if (w == "sraw")
            rawSize = 2;
        else if (w == "jpeg" || w == "jpg")
            jpeg = true;
        else if (w == "large" || w == "l")
            size = 0;
        else if (w == "medium" || w == "middle" || w == "m")
            size = numbered(1, 5, 6, 6);
        else if (w == "medium1" || w == "m1")
            size = 5;
        else if (w == "medium2" || w == "m2")
            size = 6;
        else if (w == "small" || w == "s")
            size = numbered(2, 0xE, 0xF, 0x10);
        else if (w == "small1" || w == "s1")
            size = 0xE;
        else if (w == "smaller" || w == "small2" || w == "s2")
            size = 0xF;
        else if (w == "tiny" || w == "small3" || w == "s3")
            size = 0x10;
        else if (w == "fine")
            quality = 3;
        else if (w == "normal")
            quality = 2;
        else
            return std::nullopt;  // "basic", "extra fine", "heif": no row of the tables
    }
    // A size or quality word alone implies a JPEG, so "NEF+Fine" is a RAW and JPEG pair. The test
    // asks whether a value was set, not whether it is nonzero.
    jpeg = jpeg || size || quality;
    if (!jpeg && !rawSize)
        return std::nullopt;
    const quint32 s = size.value_or(0);
    // The two smallest sizes exist only as fine pictures.
    const quint32 q = quality.value_or(s == 0xF || s == 0x10 ? 3 : 0);
    // There are three layouts. JPEG alone has its size in the top byte: "Large Fine JPEG" is
    // 0x0013FF0F. RAW alone has the RAW size there: "mRAW" is 0x0164FF0F. A pair moves the JPEG
    // into the low bytes: "RAW + Medium Normal JPEG" is 0x00640112.
    quint32 code = 0;
    if (!rawSize)
        code = (s << 24) | (1u << 20) | (q << 16) | 0xFF0F;
    else if (!jpeg)
        code = (*rawSize << 24) | 0x64FF0F;
    else
        code = (*rawSize << 24) | 0x640000 | (s << 8) | 0x10 | q;
    // The composed code counts only if a table row has it, so an unlisted combination of size and
    // quality gives nothing.
    for (const camcodes::Row& row : camcodes::ImageQualities())
        if (row.code == code && row.code != kDash)
            return code;
    return std::nullopt;
}

}  // namespace

QStringList WidgetNames(quint32 property)
{
    switch (property) {
    case kAv: return {"aperture", "f-number"};
    case kTv: return {"shutterspeed", "shutterspeed2"};
    case kIsoSpeed: return {"iso", "isospeed"};
    case kWhiteBalance: return {"whitebalance"};
    case kImageQuality: return {"imageformat", "imagequality"};
    case kAEModeSelect: return {"autoexposuremode", "expprogram"};
    case kSaveTo: return {"capturetarget"};
    case kOwnerName: return {"ownername", "artist"};
    case kAFMode: return {"focusmode"};
    case kImageSize: return {"imagesize"};
    case kEvfAFMode: return {"liveviewafmode"};
    case kProductName: return {"cameramodel", "model"};
    case kBodyId: return {"serialnumber"};
    case kDriveLensEvf: return {"manualfocusdrive"};
    // EOS bodies zoom by a factor and move the zoomed area; Nikon bodies zoom by a ratio and move the AF
    // area, which the zoom follows.
    case kEvfZoom: return {"eoszoom", "liveviewimagezoomratio"};
    // LiveViewWrite compares the widget's name with "changeafarea" to choose a separator, so the
    // spelling must agree in both places.
    case kEvfZoomPosition: return {"eoszoomposition", "changeafarea"};
    case kEvfDepthOfFieldPreview: return {"depthoffield"};
    default: return {};
    }
}

std::optional<quint32> CodeOfLabel(quint32 property, const QString& label)
{
    switch (property) {
    case kAv: return Aperture(label);
    case kTv: return ShutterSpeed(label);
    case kIsoSpeed: return IsoSpeed(label);
    case kWhiteBalance: return FromSynonyms(kWhiteBalances, label);
    case kImageQuality: return ImageQuality(label);
    case kAEModeSelect: return FromSynonyms(kAeModes, label);
    case kSaveTo: return FromSynonyms(kSaveTargets, label);
    case kAFMode: return FromSynonyms(kFocusModes, label);
    case kImageSize: return ImageSize(label);
    case kEvfAFMode: return FromSynonyms(kEvfAFModes, label);
    // Plain texts such as the owner name, and the settings written through LiveViewWrite or the
    // focus drive functions, have widget names but no label codes, so they end here.
    default: return std::nullopt;
    }
}

std::optional<QString> LabelOfCode(quint32 property, quint32 code, const QStringList& choices)
{
    // Keeping pictures on the card and on the host is a card capture that is then downloaded.
    if (property == kSaveTo && code == 3)
        code = 1;
    // A choice that cannot be read gives an empty optional, which equals no code. Among synonyms
    // the first listed wins: with "Tungsten" before "Incandescent", code 3 returns "Tungsten".
    for (const QString& choice : choices)
        if (CodeOfLabel(property, choice) == code)
            return choice;
    return std::nullopt;
}

QVector<quint32> CodesOfChoices(quint32 property, const QStringList& choices)
{
    QVector<quint32> codes;
    // Choices that read as the same code are entered once, at the first one's place: "Auto",
    // "AWB", "Daylight" give 0, 1.
    for (const QString& choice : choices)
        if (const auto code = CodeOfLabel(property, choice); code && !codes.contains(*code))
            codes.push_back(*code);
    return codes;
}

std::optional<QString> FocusDriveLabel(quint32 step, const QStringList& choices)
{
    // Bit 0x8000 is the direction and the bits below it the amount, so 0x8002 looks for "far2".
    // The last comparison refuses bits above these: 0x10001 has amount 1 but is no step.
    const quint32 amount = step & 0x7FFF;
    if (amount < 1 || amount > 3 || (step & ~0x8000u) != amount)
        return std::nullopt;
    const QString wanted = (step & 0x8000 ? "far" : "near") + QString::number(amount);
    for (const QString& choice : choices)
        if (Folded(choice) == wanted)
            return choice;
    return std::nullopt;
}

// Accepts the same steps as FocusDriveLabel. Each amount drives ten times as far as the one
// before: step 2 gives -100 and step 0x8003 gives 1000.
std::optional<float> FocusDriveSteps(quint32 step)
{
    const quint32 amount = step & 0x7FFF;
    if (amount < 1 || amount > 3 || (step & ~0x8000u) != amount)
        return std::nullopt;
    const float steps = amount == 1 ? 10.f : amount == 2 ? 100.f : 1000.f;
    return step & 0x8000 ? steps : -steps;
}

namespace {

// The choices that name a value: libgphoto2 lists the codes it has no name for as "Unknown value ...".
QStringList NamedChoices(const QStringList& choices)
{
    // The order is kept, because LiveViewWrite takes the first and last entry; an unnamed code
    // left at either end would be sent as a zoom ratio.
    QStringList named;
    for (const QString& choice : choices)
        if (!Folded(choice).startsWith("unknownvalue"))
            named << choice;
    return named;
}

// Gives on or off in the form the widget's kind takes. For a choice widget the folded text serves
// only to compare; the body's own spelling is what gets written.
std::optional<WidgetWrite> Switch(const WidgetShape& widget, bool on)
{
    switch (widget.kind) {
    case WidgetKind::Toggle:
    case WidgetKind::Range: return WidgetWrite{QString(), on ? 1.f : 0.f};
    case WidgetKind::Text: return WidgetWrite{on ? "1" : "0"};
    case WidgetKind::Radio:
    case WidgetKind::Menu: {
        static const QStringList onLabels{"on", "enable", "enabled", "1"}, offLabels{"off", "disable", "disabled", "0"};
        for (const QString& choice : widget.choices)
            if ((on ? onLabels : offLabels).contains(Folded(choice)))
                return WidgetWrite{choice};
        return std::nullopt;
    }
    default: return std::nullopt;
    }
}

}  // namespace

std::optional<WidgetWrite> LiveViewWrite(quint32 property, const WidgetShape& widget, qint32 value, qint32 y)
{
    switch (property) {
    case kEvfZoom: {
        // Only the two ends of the zoom are supported. A text widget gets the factor itself, a
        // choice widget the ratio at that end of its list, which needs at least two named ratios.
        if (value != 1 && value != 10)
            return std::nullopt;
        if (widget.kind == WidgetKind::Text)
            return WidgetWrite{QString::number(value)};
        if (widget.kind != WidgetKind::Radio && widget.kind != WidgetKind::Menu)
            return std::nullopt;
        // The first ratio shows the whole picture, the last is the closest.
        const QStringList named = NamedChoices(widget.choices);
        if (named.size() < 2)
            return std::nullopt;
        return WidgetWrite{value == 1 ? named.front() : named.back()};
    }
    case kEvfZoomPosition:
        if (widget.kind != WidgetKind::Text || value < 0 || y < 0)
            return std::nullopt;
        // For 300 and 200 this writes "300x200" to changeafarea and "300,200" to eoszoomposition.
        return WidgetWrite{QString::number(value) + (widget.name == "changeafarea" ? "x" : ",") + QString::number(y)};
    case kEvfDepthOfFieldPreview:
        if (value != 0 && value != 1)
            return std::nullopt;
        return Switch(widget, value == 1);
    default: return std::nullopt;
    }
}

Error ErrorOf(int gphotoResult)
{
    if (gphotoResult >= GP_OK)
        return Ok;
    switch (gphotoResult) {
    case GP_ERROR_NOT_SUPPORTED: return ErrUnsupported;
    case GP_ERROR_CAMERA_BUSY: return ErrDeviceBusy;
    // Another program (often the desktop's photo import) has claimed the USB device or locked the port.
    case GP_ERROR_IO_USB_CLAIM:
    case GP_ERROR_IO_LOCK:
        return ErrInUse;
    case GP_ERROR_NO_SPACE: return ErrCardFull;
    case GP_ERROR_CANCEL: return ErrCancelled;
    case GP_ERROR_BAD_PARAMETERS: return ErrRefused;
    // Failed transfers, timeouts and a camera that is not found all count as a lost connection,
    // while a code not listed in this switch becomes an internal error.
    case GP_ERROR_IO:
    case GP_ERROR_IO_INIT:
    case GP_ERROR_IO_READ:
    case GP_ERROR_IO_WRITE:
    case GP_ERROR_IO_USB_FIND:
    case GP_ERROR_TIMEOUT:
    case GP_ERROR_MODEL_NOT_FOUND:
        return ErrDisconnected;
    default: return ErrInternal;
    }
}

}  // namespace gphotomap
