/*
 * Holds the rules and texts behind a settings window as free functions that keep no state between
 * calls: texts, sizes and stream counts go in, a value comes out. Fixed lists are built once, on
 * first use, and handed out by reference. Arrays hold the four streams at 0 to 3, while texts and
 * the result of MissingFolderStreams number them from 1. Several functions depend on each other's
 * conventions, such as the "No Device" wording, the order of the setup modes and the Tv list
 * running from long to short exposures.
 */
#include "project/settings_plan.h"

#include "core/numbers.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <algorithm>

namespace settings_plan {

// The order must follow the Page enum, as a page's value is its index here.
const QStringList& PageCaptions()
{
    static const QStringList kPages = {"Capture Settings", "Multi-Exposure", "Program ", "Sound",
                                       "Users",            "Shortcuts",      "LPT Remote"};
    return kPages;
}

const QList<CheckOption>& CheckOptions()
{
    static const QList<CheckOption> kOptions = {
        {"cb_kvoTitle", ProgramPage, "Title Bar at resolution 1024x768 ", true},
        {"cb_fmanag", ProgramPage, "Show Confirmation Dialog at frame managing ", true},
        {"cb_showAver", ProgramPage, "Show Frame Averager window at grabbing", false},
        {"cb_progBut", ProgramPage, "Show Program Mode on Transport Button", false},
        {"cb_VCRCam", ProgramPage, "Show DV VCR Transport Panel in Camera Window", false},
        {"cb_blank", ProgramPage, "Blank Screen at grabbing", false},
        {"cb_pDir", ProgramPage, "Show Playback Direction", false},
        {"cb_centercross", ProgramPage, "Show Center Cross", true},
        {"cb_centerlines", ProgramPage, "Show Center Lines", true},
        {"cb_titlesafe", ProgramPage, "Show Title Safe", true},
        {"cb_bContour", ProgramPage, "Show Black Contour", true},
        {"cb_forceexit", ProgramPage, "Exit application without prompt", false},
        {"cb_useEVFaoff", ProgramPage, "EVF auto off after:", true},
        {"cb_checkUpdate", ProgramPage, "Check for updates on startup", true},
        {"cb_pc", SoundPage, "PC Speaker Beep", false},
        {"cb_file", SoundPage, "Play Wave", true},
        {"cb_tl", SoundPage, "Sound at Time Lapse", false},
        {"cb_aver", SoundPage, "Sound at Averaging", true},
        {"cb_rcSound", SoundPage, "Sound at RS Remote", false},
    };
    return kOptions;
}

const QStringList& ProxyPresets()
{
    static const QStringList kPresets = {"720x480", "1200x800", "1280x853", "1575x1050", "1620x1080"};
    return kPresets;
}

QPair<QString, QString> SplitPreset(const QString& preset)
{
    const QString chosen = preset.isEmpty() ? ProxyPresets().first() : preset;
    // "1200x800" splits at index 4 into "1200" and "800". Without an "x" the index is -1, left(-1)
    // returns the whole text as the width, and the height is empty.
    const qsizetype x = chosen.indexOf(u'x');
    return {chosen.left(x), x < 0 ? QString() : chosen.mid(x + 1)};
}

// Keeps ASCII digits alone, so signs, points and letters vanish: "-72.5" becomes "725".
QString DigitsOf(const QString& text)
{
    QString digits;
    for (const QChar c : text)
        if (c >= u'0' && c <= u'9')
            digits += c;
    return digits;
}

// "1280" gives 853.33 and so "853". An empty text, or a number too large for 64 bits, fails to
// convert and gives an empty height.
QString ProxyHeightFor(const QString& widthDigits)
{
    bool ok = false;
    const qint64 width = widthDigits.toLongLong(&ok);
    return ok ? QString::number(qint64(Trunc(width / 1.5))) : QString();
}

// Both limits are accepted; a text that is no whole number is refused.
bool ProxyWidthAccepted(const QString& text)
{
    bool ok = false;
    const int width = text.toInt(&ok);
    return ok && width >= 720 && width <= 1920;
}

// Only the proxy width shapes the streams; the proxy height is stored but does not enter their
// heights. The proxy fields keep their 720 x 480 defaults unless both texts are positive numbers,
// and one bad text also resets all four streams.
PreviewSizes PreviewSizesOnOk(const QString& proxyW, const QString& proxyH, const std::array<qint32, 4>& widths,
                              const std::array<qint32, 4>& heights)
{
    PreviewSizes sizes;
    bool okW = false;
    bool okH = false;
    const qint32 w = proxyW.toInt(&okW);
    const qint32 h = proxyH.toInt(&okH);
    if (okW && okH && w > 0 && h > 0) {
        sizes.proxyWidth = w;
        sizes.proxyHeight = h;
    }
    for (int n = 0; n < 4; ++n) {
        // A stream that never had a size has no ratio to keep: it takes the default.
        if (okW && okH && w > 0 && h > 0 && widths[n] > 0 && heights[n] > 0) {
            sizes.widths[n] = sizes.proxyWidth;
            // The old size gives the ratio and the result is truncated: a 1280 x 1024 stream has
            // ratio 1.25, so a proxy width of 721 gives 576.8 and thus 576.
            sizes.heights[n] = qint32(Trunc(sizes.proxyWidth / (double(widths[n]) / heights[n])));
        } else {
            sizes.widths[n] = 720;
            sizes.heights[n] = 480;
        }
    }
    return sizes;
}

// The clamp can move the value off its steps of 5: 510 goes up to 512, and the next step down
// gives 507.
qint32 StepWarning(qint32 value, bool up) { return std::clamp(value + (up ? 5 : -5), 10, 512); }

// Fractions are cut, not rounded: 29.97 gives 29. A value below 1 falls back to 24 rather than to
// the lower limit.
qint32 FpsBaseOf(double value)
{
    if (value < 1)
        return 24;
    if (value > 60)
        return 60;
    return qint32(Trunc(value));
}

// 2.5 minutes make 15 ticks. Less than a sixth of a minute truncates to 0 ticks, which is due at
// once, even with an idle count of 0.
bool EvfAutoOffDue(qint32 idleTicks, double minutes) { return idleTicks >= qint64(Trunc(minutes * 6)); }

// Each row fills SetupModePlan by position: source, reference, the video, folder, DSLR and TWAIN
// panels, then the two highlights. Seven of the eight fields are bool, so reordering them in the
// struct would change these rows without an error from the compiler.
SetupModePlan PlanOfSetupMode(int mode)
{
    using project_file::SourceKind;
    SetupModePlan p;
    switch (mode) {
    case 2:
        p = {SourceKind::Folder, false, false, true, true, false, false, false};
        break;
    case 3:
        p = {SourceKind::Folder, true, true, false, true, false, false, false};
        break;
    case 4:
        p = {SourceKind::Folder, true, true, false, true, false, true, true};
        break;
    case 5:
        p = {SourceKind::Folder, false, false, true, false, false, false, true};
        break;
    case 6:
        p = {SourceKind::Folder, true, false, true, false, false, true, true};
        break;
    case 7:
        p = {SourceKind::Twain, false, false, false, false, true, false, false};
        break;
    default:
        p = {SourceKind::Video, false, true, false, false, false, false, false};
        break;
    }
    return p;
}

// Entry i names mode i + 1, so the order must match the case labels in PlanOfSetupMode.
const QStringList& SetupModeCaptions()
{
    static const QStringList kCaptions = {
        "Video (HDMI, DV, webcam, etc.)",       "DSLR (Canon, Nikon)",
        "DSLR + Live View (EVF)",               "DSLR + Video reference",
        "Other still camera (Folder Monitor) ", "Other still camera + Video reference",
        "TWAIN (e.g. scanner)",
    };
    return kCaptions;
}

// Matches any name that contains the live-view text, in any letter case, whereas DeviceList
// compares the exact name.
bool IsLiveViewDevice(const QString& deviceName)
{
    return deviceName.toLower().contains(LiveViewDevice.toLower());
}

// One device other than the live view is enough for the short text; an empty list falls through to
// the long one.
QString NoVideoSourceText(const QStringList& listedDevices)
{
    for (const QString& device : listedDevices)
        if (!IsLiveViewDevice(device))
            return QStringLiteral("Please 'Set' video source first.");
    return QStringLiteral("No camera was found: the device list holds only \"") + LiveViewDevice +
           "\".\rConnect a camera and press \"Refresh list\", or start the program with a test picture listed "
           "as a device, for example:\rZOETRIX_VIDEO_DEVICES=\"Test Card=testsrc2=size=1280x720:rate=25\" zoetrix";
}

// A list that already ends with the live-view device comes back unchanged, so passing a result in
// again does not add it twice.
QStringList DeviceList(const QStringList& captureDevices)
{
    QStringList list = captureDevices;
    if (list.isEmpty() || list.last() != LiveViewDevice)
        list << LiveViewDevice;
    return list;
}

// TrimmedVideoStreamCount compares captions with this same wording, so the two must change
// together.
QString DeviceCaption(const QString& deviceName)
{
    return deviceName.isEmpty() || deviceName == "0" ? QStringLiteral("No Device") : deviceName;
}

qint32 TrimmedVideoStreamCount(qint32 count, const std::array<QString, 4>& captions)
{
    // Later tests win: V2 reading "No Device" leaves one stream whatever V3 and V4 read.
    if (captions[3] == "No Device")
        count = 3;
    if (captions[2] == "No Device")
        count = 2;
    if (captions[1] == "No Device")
        count = 1;
    return count;
}

QList<int> MissingFolderStreams(const std::array<QString, 4>& paths, qint32 count,
                                const std::function<bool(const QString&)>& folderExists)
{
    QList<int> missing;
    // The clamp makes a count of 0 still check stream 1 and keeps a count above 4 inside the
    // array.
    for (int n = 1; n <= std::clamp(count, 1, 4); ++n) {
        const QString& path = paths[n - 1];
        // The callback is not asked about an empty path.
        if (path.isEmpty() || !folderExists(path))
            missing << n;
    }
    return missing;
}

// Takes the 1-based numbers from MissingFolderStreams: streams 1 and 3 read "#1 #3 ".
QString MissingFoldersQuestion(const QList<int>& streams)
{
    QString list;
    for (int n : streams)
        list += "#" + QString::number(n) + " ";
    return "Not specified Folder Monitor(s): " + list +
           "\rCreate the folder automatically?\r\rYes - creates folder, No - you must browse the folder manually";
}

QString MonitorFolder(const QString& projectFolder, int stream)
{
    return platform::WithSlash(projectFolder) + "FolderMonitor" + QString::number(stream) + "/";
}

QString FolderWarning(const QString& path, bool exists)
{
    if (path.isEmpty())
        return QStringLiteral("NO FOLDER SET");
    return exists ? QStringLiteral("WAITING FOR A FILE") : QStringLiteral("FOLDER DOES NOT EXISTS");
}

// Expects kept to hold each of the cameras 0 to 3 once. With kept {0,1,2,3}, chosen {2,1,2,3} and
// three streams, stream 0 takes camera 2 and stream 2 gets camera 0 in return: {2,1,0,3}.
std::array<qint32, 4> RebindCameras(const std::array<qint32, 4>& kept, const std::array<qint32, 4>& chosen,
                                    qint32 streamCount)
{
    std::array<qint32, 4> binding = kept;
    if (streamCount <= 1)
        return binding;
    for (int i = 0; i < std::min(streamCount, 4); ++i) {
        if (chosen[i] == kept[i] || chosen[i] < 0 || chosen[i] > 3)
            continue;
        for (int j = 0; j < 4; ++j)
            if (j != i && kept[j] == chosen[i])
                binding[j] = kept[i];
        binding[i] = chosen[i];
        // One swap per call, since swaps are worked out from kept. For chosen {1,2,2,3} a second
        // swap would give {1,2,1,3}, with camera 1 twice and camera 0 lost.
        break;
    }
    return binding;
}

// Works in two passes, so a camera named by a later stream is not handed to an earlier stream
// without one. Items {2,-1,2,0} with three cameras listed first give {2,-1,-1,0}, as the second 2
// is already taken, then {2,1,3,0}. The result always holds 0 to 3 once each, so it can include
// numbers beyond the listed cameras.
std::array<qint32, 4> BindingOf(const std::array<qint32, 4>& items, int listedCameras)
{
    std::array<qint32, 4> binding{-1, -1, -1, -1};
    std::array<bool, 4> taken{};
    const int listed = std::clamp(listedCameras, 0, 4);
    for (int i = 0; i < 4; ++i)
        if (items[i] >= 0 && items[i] < listed && !taken[size_t(items[i])]) {
            binding[i] = items[i];
            taken[size_t(items[i])] = true;
        }
    int next = 0;
    for (qint32& camera : binding)
        if (camera < 0) {
            // Stays inside the array: as many cameras are free as streams are unbound. next need
            // not restart, because everything below it is taken.
            while (taken[size_t(next)])
                ++next;
            camera = next;
            taken[size_t(next)] = true;
        }
    return binding;
}

const QStringList& ShotCounts()
{
    static const QStringList kCounts = {"2", "3", "5", "7", "9", "11", "13", "15"};
    return kCounts;
}

// Runs from long to short exposures, so a lower index means more light; BracketRows relies on this
// direction.
const QStringList& DefaultTvList()
{
    static const QStringList kTv = {
        "30\"", "25\"", "20\"", "15\"", "13\"", "10\"", "8\"", "6\"", "5\"", "4\"", "3\"2", "2\"5", "2\"",
        "1\"6", "1\"3", "1\"", "0\"8", "0\"6", "0\"5", "0\"4", "0\"3", "1/4", "1/5", "1/6", "1/8", "1/10",
        "1/13", "1/15", "1/20", "1/25", "1/30", "1/40", "1/50", "1/60", "1/80", "1/100", "1/125", "1/160",
        "1/200", "1/250", "1/320", "1/400", "1/500", "1/640", "1/800", "1/1000", "1/1250", "1/1600", "1/2000",
        "1/2500", "1/3200", "1/4000"};
    return kTv;
}

// Either spelling of 1.5 seconds marks a half-stop list. The steps grow by one list entry each, so
// the third choice spans three entries: one stop in thirds, one and a half in halves.
QStringList BracketSteps(const QStringList& tvList)
{
    if (tvList.contains("1.5") || tvList.contains("1\"5"))
        return {"+/-    1/2 stop", "+/- 1 stop", "+/- 1 1/2 stop", "+/- 2 stop"};
    return {"+/-    1/3 stop", "+/-    2/3 stop", "+/- 1 stop", "+/- 1 1/3 stop", "+/- 1 2/3 stop", "+/- 2 stop"};
}

namespace {
QString TvAt(const QStringList& tvList, qint64 index)
{
    // Needed before the clamp, whose upper bound would be -1 for an empty list, below its lower
    // bound.
    if (tvList.isEmpty())
        return {};
    return tvList.at(std::clamp<qint64>(index, 0, tvList.size() - 1));
}
}  // namespace

// The last row is the correct exposure, the others come before it: three shots give "Exposure 1",
// "Exposure 2", "Correct". All rows start with the same Tv.
QList<ExposureRow> ExposureRows(int shots, const QStringList& tvList, int selected)
{
    QList<ExposureRow> rows;
    const QString tv = TvAt(tvList, selected);
    for (int k = 1; k <= shots; ++k) {
        QString caption;
        if (shots == 2)  // a stereo pair
            caption = k == shots ? "Correct (Left)" : "Exposure (Right)";
        else
            caption = k == shots ? QStringLiteral("Correct") : "Exposure " + QString::number(k);
        rows << ExposureRow{caption, tv};
    }
    return rows;
}

// Longer exposures come first, then shorter ones, and the selected Tv last. Five shots at index 20
// with 3 entries per step take indexes 17 and 14 for +1 and +2, 23 and 26 for -1 and -2, then 20.
// Near an end of the list TvAt clamps, so several rows can show the same Tv. The index is computed
// in 64 bits so that the product cannot overflow before the clamp.
QList<ExposureRow> BracketRows(int shots, const QStringList& tvList, int selected, int stepEntries)
{
    QList<ExposureRow> rows;
    const int half = shots / 2;
    for (int k = 1; k <= shots; ++k) {
        if (k == shots)
            rows << ExposureRow{"Correct", TvAt(tvList, selected)};
        else if (k > half)
            rows << ExposureRow{"Bracket -" + QString::number(k - half),
                                TvAt(tvList, qint64(selected) + qint64(k - half) * stepEntries)};
        else
            rows << ExposureRow{"Bracket +" + QString::number(k), TvAt(tvList, qint64(selected) - qint64(k) * stepEntries)};
    }
    return rows;
}

bool IsWaveFile(const QString& path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(12);
    // The size test rejects files shorter than the header. Bytes 4 to 7 hold the RIFF length and
    // are not checked.
    return head.size() == 12 && head.startsWith("RIFF") && head.mid(8, 4) == "WAVE";
}

// Modes 5 and 6, planned without the DSLR panel, get the folder monitor text whatever
// camerasListed says.
QString FolderNotReadyMessage(int setupMode, bool camerasListed)
{
    if (setupMode == 5 || setupMode == 6)
        return RetryFolderMessage;
    return camerasListed ? QStringLiteral("Please 'Test Release' a camera picture first.")
                         : QStringLiteral("No supported DSLR Camera connected. Please connect and click 'Test Release'.");
}

// Writes all four slots even when count is lower; FolderSourceHistory and ReferenceHistory do the
// same.
QString VideoSourceHistory(qint32 count, const std::array<QString, 4>& devices)
{
    QString text = "Set Video Source. " + QString::number(count) + " source(s):\r\n\r\n";
    for (int n = 0; n < 4; ++n)
        text += "   V" + QString::number(n + 1) + ": " + devices[n] + "\r\n";
    return text;
}

QString FolderSourceHistory(qint32 count, const std::array<QString, 4>& paths,
                            const std::array<project_file::ProjectSettings::Size, 4>& sizes)
{
    QString text = "Set Folder Source. " + QString::number(count) + " source(s):\r\n\r\n";
    for (int n = 0; n < 4; ++n)
        text += "   F" + QString::number(n + 1) + ": " + paths[n] + " (" + QString::number(sizes[n].width) + "x" +
                QString::number(sizes[n].height) + ")\r\n";
    return text;
}

QString ReferenceHistory(qint32 count, const std::array<QString, 4>& devices)
{
    QString text = "\r\nReference: " + QString::number(count) + " source(s):\r\n\r\n";
    for (int n = 0; n < 4; ++n)
        text += "   Ref. V" + QString::number(n + 1) + ": " + devices[n] + "\r\n";
    return text;
}

// An empty optional means the name is accepted. Changing only the letter case of a listed name is
// refused too: with "Guest" in the list, "guest" counts as existing.
std::optional<QString> RenameUserRefusal(const QString& newName, const QStringList& users)
{
    if (newName.isEmpty())
        return QStringLiteral("The user name is empty.");
    if (newName == "." || newName == ".." || newName.compare("default", Qt::CaseInsensitive) == 0)
        return "\"" + newName + "\" cannot be a user name.";
    for (const QString& user : users)
        if (user.compare(newName, Qt::CaseInsensitive) == 0)
            return "The user \"" + newName + "\" already exists.";
    return std::nullopt;
}

}  // namespace settings_plan
