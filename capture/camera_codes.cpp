/*
 * Translates between a camera's numeric setting codes and the texts, list rows and icon numbers
 * shown for them. The tables are built on first use as function-local statics and returned by
 * const reference, so that reference stays good while the program runs. TableRow searches a table
 * by code, and AllowedRows uses it to narrow a table to the codes a body offers. An unknown code
 * falls to the table's last row, so row order matters. The image-quality functions take a code
 * apart by nibbles, while the Nikon pair does arithmetic on list positions.
 */
#include "capture/camera_codes.h"

#include <algorithm>

namespace camcodes {

namespace {

// Code of the "-" row. It has the same bits as quint32(-1), which WhiteBalances uses for "Click";
// that table has no "-" row, so the two do not meet.
constexpr quint32 kNone = 0xFFFFFFFF;

// Has to be the last step in building a table: TableRow answers an unknown code with the last row,
// and rows added after this one would take over that role.
Table WithDash(Table rows)
{
    rows.push_back({"-", kNone});
    return rows;
}

Table MakeShutterSpeeds()
{
    Table rows{{"Bulb", 0x0C}};
    // Times are held in tenths of a second so the label needs integer arithmetic alone: 300 gives
    // 30", 13 gives 1"3 and 3 gives 0"3. Some times occur twice with different codes, such as 200
    // with 0x14 and 0x15; both rows read 20", so a text does not identify a row but a code does.
    const struct {
        int tenths;
        quint32 code;
    } seconds[] = {{300, 0x10}, {250, 0x13}, {200, 0x14}, {200, 0x15}, {150, 0x18}, {130, 0x1B}, {100, 0x1C},
                   {100, 0x1D}, {80, 0x20},  {60, 0x23},  {60, 0x24},  {50, 0x25},  {40, 0x28},  {32, 0x2B},
                   {30, 0x2C},  {25, 0x2D},  {20, 0x30},  {16, 0x33},  {15, 0x34},  {13, 0x35},  {10, 0x38},
                   {8, 0x3B},   {7, 0x3C},   {6, 0x3D},   {5, 0x40},   {4, 0x43},   {3, 0x44},   {3, 0x45}};
    for (const auto& s : seconds) {
        QString text = QString::number(s.tenths / 10) + '"';
        if (s.tenths % 10)
            text += QString::number(s.tenths % 10);
        // The eight-second text starts with a space, which a comparison by text has to include.
        if (s.tenths == 80)
            text.prepend(' ');
        rows.push_back({text, s.code});
    }
    // Denominators of the times from 1/4 down. The codes carry on rising from the list above, so
    // the finished table runs from the longest exposure to the shortest.
    const struct {
        int n;
        quint32 code;
    } fractions[] = {{4, 0x48},    {5, 0x4B},    {6, 0x4C},    {6, 0x4D},    {8, 0x50},    {10, 0x53},
                     {10, 0x54},   {13, 0x55},   {15, 0x58},   {20, 0x5B},   {20, 0x5C},   {25, 0x5D},
                     {30, 0x60},   {40, 0x63},   {45, 0x64},   {50, 0x65},   {60, 0x68},   {80, 0x6B},
                     {90, 0x6C},   {100, 0x6D},  {125, 0x70},  {160, 0x73},  {180, 0x74},  {200, 0x75},
                     {250, 0x78},  {320, 0x7B},  {350, 0x7C},  {400, 0x7D},  {500, 0x80},  {640, 0x83},
                     {750, 0x84},  {800, 0x85},  {1000, 0x88}, {1250, 0x8B}, {1500, 0x8C}, {1600, 0x8D},
                     {2000, 0x90}, {2500, 0x93}, {3000, 0x94}, {3200, 0x95}, {4000, 0x98}, {5000, 0x9B},
                     {6000, 0x9C}, {6400, 0x9D}, {8000, 0xA0}};
    for (const auto& f : fractions)
        rows.push_back({"1/" + QString::number(f.n), f.code});
    return WithDash(rows);
}

Table MakeImageQualities()
{
    // JPEG-only codes. The upper half holds the picture's size, type 1 and quality; the lower half
    // FF0F has a zero type nibble, which DecodeImageQuality reads as no second picture. Example:
    // 0x113FF0F is size 1, type 1, quality 3.
    Table rows{{"Large", 0x10FF0F},          {"Middle1", 0x510FF0F},       {"Middle2", 0x610FF0F},
               {"Small", 0x210FF0F},         {"Large Fine", 0x13FF0F},     {"Large Normal", 0x12FF0F},
               {"Middle Fine", 0x113FF0F},   {"Middle Normal", 0x112FF0F}, {"Small Fine", 0x213FF0F},
               {"Small Normal", 0x212FF0F},  {"Small1 Fine", 0xE13FF0F},   {"Small1 Normal", 0xE12FF0F},
               {"Small2", 0xF13FF0F},        {"Small3", 0x1013FF0F}};
    // Lower halves for the JPEG stored beside a RAW, with size, type 1 and quality in the same
    // order as in the upper half.
    const Row companions[] = {{"Large Fine", 0x0013},   {"Large Normal", 0x0012},  {"Middle Fine", 0x0113},
                              {"Middle Normal", 0x0112}, {"Small Fine", 0x0213},    {"Small Normal", 0x0212},
                              {"Small1 Fine", 0x0E13},   {"Small1 Normal", 0x0E12}, {"Small2", 0x0F13},
                              {"Small3", 0x1013},        {"Large", 0x0010},         {"Middle1", 0x0510},
                              {"Middle2", 0x0610},       {"Small", 0x0210}};
    const Row raws[] = {{"RAW", 0x0}, {"MRAW(SRAW1)", 0x1000000}, {"SRAW(SRAW2)", 0x2000000}};
    // Each RAW kind gives one row alone and one for each companion. MRAW with "Small Fine" becomes
    // 0x1000000 | 0x640000 | 0x0213 = 0x1640213.
    for (const Row& raw : raws) {
        rows.push_back({raw.text, raw.code | 0x64FF0F});
        for (const Row& c : companions)
            rows.push_back({raw.text + " + " + c.text, raw.code | 0x640000 | c.code});
    }
    // A second family of codes for the same choices. "RAW" appears here twice and once above, each
    // time with its own code, so rows have to be told apart by code.
    const Row older[] = {{"Jpeg Large", 0x1F000F},
                         {"Jpeg Middle1", 0x51F000F},
                         {"Jpeg Middle2", 0x61F000F},
                         {"Jpeg Small", 0x21F000F},
                         {"Jpeg Large Fine", 0x130000},
                         {"Jpeg Large Normal", 0x120000},
                         {"Jpeg Middle Fine", 0x1130000},
                         {"Jpeg Middle Normal", 0x1120000},
                         {"Jpeg Small Fine", 0x2130000},
                         {"Jpeg Small Normal", 0x2120000},
                         {"RAW", 0x240000},
                         {"RAW + Jpeg Large Fine", 0x240013},
                         {"RAW + Jpeg Large Normal", 0x240012},
                         {"RAW + Jpeg Middle Fine", 0x240113},
                         {"RAW + Jpeg Middle Normal", 0x240112},
                         {"RAW + Jpeg Small Fine", 0x240213},
                         {"RAW + Jpeg Small Normal", 0x240212},
                         {"RAW", 0x2F000F},
                         {"RAW + Jpeg Large", 0x2F001F},
                         {"RAW + Jpeg Middle1", 0x2F051F},
                         {"RAW + Jpeg Middle2", 0x2F061F},
                         {"RAW + Jpeg Small", 0x2F021F}};
    for (const Row& row : older)
        rows.push_back(row);
    return WithDash(rows);
}

// The JPEG icon (1..6) of a size and quality nibble; 0 when the pair is not named.
int JpegIcon(quint32 size, quint32 quality)
{
    int row = -1;
    // Sizes 5 and 6 are the Middle1 and Middle2 codes and share the icons of size 1. A size not
    // listed leaves row at -1.
    if (size == 0)
        row = 0;
    else if (size == 1 || size == 5 || size == 6)
        row = 1;
    else if (size == 2)
        row = 2;
    if (row < 0 || (quality != 3 && quality != 2))
        return 0;
    // Two icons per size, quality 3 before quality 2: size 0 with quality 3 gives 1, size 2 with
    // quality 2 gives 1 + 4 + 1 = 6.
    return 1 + 2 * row + (quality == 2 ? 1 : 0);
}

}  // namespace

const Table& AeModes()
{
    // Position and code part ways after "C1": "C2" is row 8 with code 0x10, while code 8 is "Lock"
    // in row 10. Convert through TableRow instead of using a code as an index.
    static const Table rows{{"P", 0},         {"Tv", 1},
                            {"Av", 2},        {"M", 3},
                            {"Bulb", 4},      {"A-DEP", 5},
                            {"DEP", 6},       {"C1", 7},
                            {"C2", 0x10},     {"C3", 0x11},
                            {"Lock", 8},      {"Full Auto (Green)", 9},
                            {"Night Portrait", 0xA}, {"Sports", 0xB},
                            {"Portrait", 0xC}, {"Landscape", 0xD},
                            {"Close Up", 0xE}, {"No flash", 0xF},
                            {"Creative Auto", 0x13}, {"Movie", 0x14},
                            {"SCN", 0x19},    {"ScnIntelliAuto", 0x16},
                            {"-", kNone}};
    return rows;
}

const Table& IsoSpeeds()
{
    // The lambda runs once, on the first call. Doubling the speed adds 8 to the code, as from 100
    // (0x48) to 200 (0x50), with the third stops 125 and 160 between them at 0x4B and 0x4D.
    static const Table rows = [] {
        Table t{{"Auto", 0}};
        const struct {
            int speed;
            quint32 code;
        } speeds[] = {{6, 0x28},     {12, 0x30},    {25, 0x38},    {50, 0x40},    {100, 0x48},    {125, 0x4B},
                      {160, 0x4D},   {200, 0x50},   {250, 0x53},   {320, 0x55},   {400, 0x58},    {500, 0x5B},
                      {640, 0x5D},   {800, 0x60},   {1000, 0x63},  {1250, 0x65},  {1600, 0x68},   {3200, 0x70},
                      {6400, 0x78},  {12800, 0x80}, {25600, 0x88}, {51200, 0x90}, {102400, 0x98}};
        for (const auto& s : speeds)
            t.push_back({QString::number(s.speed), s.code});
        return WithDash(t);
    }();
    return rows;
}

const Table& WhiteBalances()
{
    // The last row must stay at kLastWhiteBalanceRow (19). With no "-" row here, TableRow gives
    // that row for an unknown code. The negative codes are stored wrapped to 32 bits, so a search
    // has to pass them as quint32 too.
    static const Table rows{{"Auto", 0},         {"Daylight", 1},     {"Cloudy", 2},       {"Tungsten", 3},
                            {"Fluorescent", 4},  {"Strobe", 5},       {"WhitePaper", 6},   {"Shade", 8},
                            {"ColorTemp", 9},    {"PCSet1", 0xA},     {"PCSet2", 0xB},     {"PCSet3", 0xC},
                            {"WhitePaper2", 0xF}, {"WhitePaper3", 0x10}, {"WhitePaper4", 0x12},
                            {"WhitePaper5", 0x13}, {"PCSet4", 0x14},  {"PCSet5", 0x15},    {"Click", quint32(-1)},
                            {"Pasted ", quint32(-2)}};
    return rows;
}

const Table& Apertures()
{
    static const Table rows = [] {
        // The labels are literal text because their form varies ("2.0" but "4"). Several stops
        // occur under two codes, such as 1.8 at 0x14 and 0x15, and both must stay for either code
        // to find its row.
        const struct {
            const char* text;
            quint32 code;
        } stops[] = {{"1.0", 0x08}, {"1.1", 0x0B}, {"1.2", 0x0C}, {"1.2", 0x0D}, {"1.4", 0x10}, {"1.6", 0x13},
                     {"1.8", 0x14}, {"1.8", 0x15}, {"2.0", 0x18}, {"2.2", 0x1B}, {"2.5", 0x1C}, {"2.5", 0x1D},
                     {"2.8", 0x20}, {"3.2", 0x23}, {"3.5", 0x24}, {"3.5", 0x25}, {"4", 0x28},   {"4.5", 0x2B},
                     {"4.5", 0x2C}, {"5", 0x2D},   {"5.6", 0x30}, {"6.3", 0x33}, {"6.7", 0x34}, {"7.1", 0x35},
                     {"8", 0x38},   {"9", 0x3B},   {"9.5", 0x3C}, {"10", 0x3D},  {"11", 0x40},  {"13", 0x43},
                     {"13", 0x44},  {"14", 0x45},  {"16", 0x48},  {"18", 0x4B},  {"19", 0x4C},  {"20", 0x4D},
                     {"22", 0x50},  {"25", 0x53},  {"27", 0x54},  {"29", 0x55},  {"32", 0x58},  {"36", 0x5B},
                     {"38", 0x5C},  {"40", 0x5D},  {"45", 0x60},  {"51", 0x63},  {"54", 0x64},  {"57", 0x65},
                     {"64", 0x68},  {"72", 0x6B},  {"76", 0x6C},  {"80", 0x6D},  {"91", 0x70}};
        Table t;
        for (const auto& s : stops)
            t.push_back({s.text, s.code});
        return WithDash(t);
    }();
    return rows;
}

const Table& ShutterSpeeds()
{
    static const Table rows = MakeShutterSpeeds();
    return rows;
}

const Table& ImageQualities()
{
    static const Table rows = MakeImageQualities();
    return rows;
}

const Table& EvfAFModes()
{
    // Row and code agree here, 0 to 5. There is no "-" row, so TableRow answers an unknown code
    // with "Auto-area AF".
    static const Table rows{{"Face-priority AF", 0},    {"Wide-area AF", 1}, {"Normal-area AF", 2},
                            {"Subject-tracking AF", 3}, {"Pinpoint AF", 4},  {"Auto-area AF", 5}};
    return rows;
}

std::optional<QString> ImageSizeText(quint32 code)
{
    // The named sizes are tested first, since as packed sizes they would have width 0 and be
    // refused below.
    switch (code) {
    case 1: return "Large";
    case 2: return "Medium";
    case 3: return "Small";
    default: break;
    }
    // A pixel size packs the width above the height: 0x10C00B20 splits into 0x10C0 and 0x0B20 and
    // reads "4288x2848".
    const quint32 width = code >> 16, height = code & 0xFFFF;
    if (width == 0 || height == 0)
        return std::nullopt;
    return QString::number(width) + "x" + QString::number(height);
}

// A skipped code shifts the rows after it: codes 1, 4, 3 give "Large" and "Small", with "Small" in
// row 1 although its code is at position 2. Take the code from the row, not from the list by row
// number.
Table ImageSizeRows(const QVector<quint32>& codes)
{
    Table rows;
    for (const quint32 code : codes)
        if (const auto text = ImageSizeText(code))
            rows.push_back({*text, code});
    return rows;
}

int TableRow(const Table& table, quint32 code)
{
    for (int i = 0; i < int(table.size()); ++i)
        if (table[i].code == code)
            return i;
    // For an empty table this is -1, which a caller must not use as an index.
    return int(table.size()) - 1;
}

int ListPosition(const QVector<quint32>& codes, quint32 code)
{
    const qsizetype found = codes.indexOf(code);
    // A missing code gives the list's size, which is no valid index; check it before reading the
    // list.
    return found >= 0 ? int(found) : int(codes.size());
}

// The table must not be empty, since the result of TableRow is used as an index unchecked.
// Repeated codes in the allowed list give repeated rows.
Table AllowedRows(const Table& table, const QVector<quint32>& allowed, bool dropDash)
{
    Table rows;
    for (const quint32 code : allowed) {
        // A code the table lacks brings in the last row with that row's own code, not the one
        // asked for. For ISO codes 0x48 and 0x49 the result is "100" and "-", or "100" alone with
        // dropDash.
        const Row& row = table[TableRow(table, code)];
        if (dropDash && row.text == "-")
            continue;
        rows.push_back(row);
    }
    return rows;
}

std::optional<QString> WhiteBalanceName(qint32 code)
{
    // The code is signed here, so the special entries match as -1 and -2, the form in which
    // TCamera keeps white balance. Some names differ from the WhiteBalances rows: code 5 is
    // "Flash" here and "Strobe" there.
    switch (code) {
    case 0: return "Auto";
    case 1: return "Daylight";
    case 2: return "Cloudy";
    case 3: return "Tungsten";
    case 4: return "Fluorescent";
    case 5: return "Flash";
    case 6: return "Custom";
    case 8: return "Shade";
    case 9: return "ColorTemp";
    case 10: return "PCSet1";
    case 11: return "PCSet2";
    case 12: return "PCSet3";
    case 15: return "Custom2";
    case 16: return "Custom3";
    case 18: return "Custom4";
    case 19: return "Custom5";
    case 20: return "PCSet4";
    case 21: return "PCSet5";
    case -2: return "Pasted ";
    case -1: return "Click";
    default: return std::nullopt;
    }
}

std::optional<QString> FocusModeText(qint64 code)
{
    switch (code) {
    case 0: return "Auto (One-shot)";
    case 1: return "Auto (AI Servo)";
    case 2: return "Auto (AI Focus)";
    case 3: return "Manual";
    default: return std::nullopt;
    }
}

QualityIcons DecodeImageQuality(quint32 code, QualityIcons previous)
{
    // Starting from the earlier icons is what lets an unnamed size or quality leave them standing.
    // Example: 0x10FF0F has quality 0, so mainIcon and index stay as they were.
    QualityIcons out = previous;
    const quint32 mainSize = (code >> 24) & 0xF, mainType = (code >> 20) & 0xF, mainQuality = (code >> 16) & 0xF;
    const quint32 secSize = (code >> 8) & 0xF, secType = (code >> 4) & 0xF, secQuality = code & 0xF;
    // Type 1 means the main picture is a JPEG. 0x113FF0F gives icon 3 and index 2; the JPEG
    // indexes run from 0 to 5.
    if (mainType == 1) {
        out.secondaryIcon = 0;
        if (const int icon = JpegIcon(mainSize, mainQuality); icon > 0) {
            out.mainIcon = icon;
            out.index = icon - 1;
        }
    } else if (secType != 0) {
        // The main picture is not a JPEG but a second one exists. 0x640013 gives main icon 8,
        // secondary icon 1 and index 7; these indexes run from 7 to 12, after 6 for RAW alone.
        out.mainIcon = 8;
        out.secondaryIcon = 0;
        if (const int icon = JpegIcon(secSize, secQuality); icon > 0) {
            out.secondaryIcon = icon;
            out.index = 6 + icon;
        }
    } else {
        out.mainIcon = 7;
        out.index = 6;
    }
    return out;
}

// Must agree with the second branch of DecodeImageQuality. 0x2F001F is true, 0x240000 has no
// second type and is false, and 0x1F000F is false because its main type is 1.
bool RawPlusJpeg(quint32 code) { return ((code >> 20) & 0xF) != 1 && ((code >> 4) & 0xF) != 0; }

int NikonQualityIndex(int qualityPosition, int sizePosition)
{
    // A negative position, as a list without a selection gives, is treated like RAW. Otherwise
    // quality 1 with size 2 gives 1 + 3 * 2 = 7.
    if (qualityPosition == 3 || qualityPosition < 0)
        return -1;
    return qualityPosition + 3 * std::max(0, sizePosition);
}

NikonQualityStep NikonQualityWalk(int index, int delta)
{
    // The cap keeps size at 2 or less. From 4 one step up gives 5, which splits into quality 2 and
    // size 1. From the RAW entry at -1 a step up reaches 0, the first quality of the first size.
    const int next = std::min(index + delta, 8);
    if (next < 0)
        return {};
    return {next, next % 3, next / 3};
}

}  // namespace camcodes
