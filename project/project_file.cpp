/*
 * Turns project settings into the lines of a project file and reads them back. ProjectKeys is the
 * one table of keys and values: the writer joins its pairs into lines, and the reader builds its
 * set of known keys from the same table. On reading, the file's version is worked out first,
 * because it decides which groups of keys SettingsReader looks for; readProject then runs before
 * finish, which builds on the rates and grid steps it left. The searches share one position in the
 * file, so their order matters. A value that is not a number ends its group by an exception that
 * group() catches, and what was missed is reported in the result's unread list.
 */
#include "project/project_file.h"

#include "core/image_codec.h"
#include "core/numbers.h"
#include "core/talmo_str.h"
#include "core/text_file.h"
#include "project/project_file_text.h"
#include "project/project_records.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace project_file {

namespace {

using namespace Qt::Literals::StringLiterals;

QString Bool(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }
QString Int(qint64 value) { return QString::number(value); }
// The reader takes 32-bit signed numbers: a colour goes as its bits in that form (0xFFFFFFFF as -1), a
// real beyond that range as the nearest number it takes.
QString Colour(quint32 value) { return QString::number(qint32(value)); }
QString Truncated(double value)
{
    // The comparison is made in 64 bits and the limits are those of 32: 3000000000.0 is written as
    // 2147483647, where a plain cast to 32 bits would not keep the nearest value.
    return QString::number(std::clamp<qint64>(Trunc(value), std::numeric_limits<qint32>::min(),
                                              std::numeric_limits<qint32>::max()));
}
// The program's fixed real format: "." decimals, the shortest form of 15 significant digits.
QString Real(double value) { return QString::number(value, 'g', 15); }

// The letters are the ones readSources compares with, so both must change together. Video leaves
// the switch and shares the final return, which also serves a value outside the enumeration.
QString SourceLetter(SourceKind source)
{
    switch (source) {
    case SourceKind::Folder: return QStringLiteral("f");
    case SourceKind::Twain: return QStringLiteral("t");
    case SourceKind::Video: break;
    }
    return QStringLiteral("v");
}

// These texts must match those that readOverlaysAndOptions compares with; a text it does not know
// leaves the kind as it was.
QString WaveformText(WaveformKind kind)
{
    switch (kind) {
    case WaveformKind::Luminance: return QStringLiteral("lum");
    case WaveformKind::Vectorscope: return QStringLiteral("vec");
    case WaveformKind::RgbParade: break;
    }
    return QStringLiteral("rgb");
}

// Key and value stay apart until the lines are made, so that WrittenKeys can take the keys alone.
struct KeyValue {
    QString key;
    QString value;
};

// The order of the entries is the order of the lines in the file. The reader searches name to
// cfps, and chroma to average, forward from one key to the next, so moving average above chroma,
// for example, would make the reader miss it. A key added here also joins the reader's set through
// WrittenKeys, and its line is then no longer carried over as a kept one.
std::vector<KeyValue> ProjectKeys(const ProjectSettings& s, const QStringList& m_project)
{
    const auto& m = s.menu;
    const auto& p = s.properties;
    const auto& e = s.evfGain;
    // value(0) gives an empty name for an empty list, which WrittenKeys relies on when it asks for
    // the table without a project.
    std::vector<KeyValue> keys = {
        {"name", m_project.value(0)},
        {"size", Truncated(s.info.rse_infoFPS)},
        {"markers", Bool(m.ShowMarkers1)},
        {"16_9", Int(s.SqueezeMode)},
        {"cfps", Int(s.CaptureFps)},
        {"playfps", Int(p.cb_playbackFPS)},
        {"chroma", Bool(s.keyer.cb_keyer)},
        {"chroma_inv", Bool(s.keyer.cb_invert)},
        {"chroma_bb", Bool(s.keyer.cb_black)},
        {"chroma_r", Int(s.keyer.rs_r)},
        {"chroma_g", Int(s.keyer.rs_g)},
        {"chroma_b", Int(s.keyer.rs_b)},
        {"chroma_t", Int(s.keyer.rs_t)},
        {"average", Bool(s.averager.cb_averager)},
        {"averlevel", Truncated(s.averager.rse_averLevel)},
        {"averman", Bool(s.averager.cb_manualAverage)},
        {"averageshow", Bool(p.cb_showAver)},
        {"expdigits", Truncated(s.exporter.se_digits)},
        {"custmix", Int(s.MixValue)},
        {"grid_w", Int(s.GridStepX)},
        {"grid_h", Int(s.GridStepY)},
        {"grid_c", Colour(s.GridColor)},
        {"grid_v", Bool(m.ShowGrid1)},
        {"markers_b", Bool(m.BoldMarkers1)},
        {"onion", Int(s.mix.rg_onion)},
        {"onion_mode", Int(s.onionSets.cb_osModes)},
        {"onion_opac", Truncated(s.onionSets.rx_osOpacity)},
        {"onion_clev", Int(s.OnionCustomLevel)},
        {"source", SourceLetter(p.source)},
        {"sourcemode", Int(s.SetupMode)},
        {"audiohint", Bool(m.ShowAudioscopeHint1)},
        {"lsyncinfo", Bool(m.ShowLipsyncInfo1)},
        {"liveref", Bool(p.cb_vRef)},
        {"dvres", Int(p.rg_dvres)},
    };
    // The number goes straight after the text, gflwidth0 to gflwidth3, the same form that
    // Key::Numbered builds for the search.
    for (int n = 0; n < 4; ++n) {
        keys.push_back({QStringLiteral("gflwidth%1").arg(n), Int(s.FolderStreamSizes[n].width)});
        keys.push_back({QStringLiteral("gflheight%1").arg(n), Int(s.FolderStreamSizes[n].height)});
    }
    keys.insert(keys.end(), {
        {"gtwwidth", Int(s.TwainWidth)},
        {"gtwheight", Int(s.TwainHeight)},
        {"swidth", Int(s.CaptureWidth)},
        {"sheight", Int(s.CaptureHeight)},
        {"twain_depth", Int(s.TwainDepth)},
        {"twain_dpi", Real(s.TwainDpi)},
        {"folder_cnt", Int(s.FolderStreamCount)},
    });
    // The path is closed with a "|", unlike the other values; readFolderSources therefore hands
    // the whole line to FolderPathValue instead of taking the value in the usual way.
    for (int n = 0; n < 4; ++n)
        keys.push_back({QStringLiteral("folder_path%1").arg(n), s.WatchedFolders[n] + u'|'});
    keys.push_back({"refdevs_cnt", Int(s.VideoStreamCount)});
    for (int n = 0; n < 4; ++n)
        keys.push_back({QStringLiteral("refdev%1").arg(n), s.VideoDeviceNames[n]});
    keys.insert(keys.end(), {
        {"folder_mode", p.rb_folderMove ? QStringLiteral("m") : QStringLiteral("c")},
        {"folder_ignthb", Bool(p.cb_ignorethb)},
        {"folder_original", Bool(p.cb_justfile)},
        {"hold", Int(s.HoldFrames)},
        {"holdc", Int(s.HoldCustomFrames)},
        {"maskch", Int(s.MaskChoice)},
        {"safearea", Bool(m.SafeArea1)},
        {"ovl_title", Bool(p.cb_titlesafe)},
        {"ovl_ccross", Bool(p.cb_centercross)},
        {"ovl_clines", Bool(p.cb_centerlines)},
        {"ovl_contour", Bool(p.cb_bContour)},
        {"ovl_maskopac", Truncated(p.rx_OverlayMaskOpacity)},
        {"ovl_evf", Bool(m.EVFZoomFrame1)},
        {"draw", Bool(m.ShowDraw1)},
        {"evfgain", Bool(e.cb_gain)},
        {"evfglock", Bool(e.cb_lock)},
        {"evfautoff", Bool(p.cb_useEVFaoff)},
        {"evfautofftime", Truncated(p.rse_EVFaOff)},
        {"evfgain_br", Int(e.rs_br)},
        {"evfgain_cn", Int(e.rs_cn)},
        {"evfgain_st", Int(e.rs_st)},
        {"evfgain_gr", Int(e.rs_r)},
        {"evfgain_gg", Int(e.rs_g)},
        {"evfgain_gb", Int(e.rs_b)},
        {"evfgain_anagl", Bool(e.cb_3dAna)},
        {"evfgain_anaop", Int(e.cb_AnaglOp)},
        {"evfgain_anacv", Int(e.rs_anaConv)},
        {"dram_live", Bool(s.InstantPlaybackAddLive)},
        {"dram_livetime", Int(s.InstantPlaybackLiveTicks)},
        {"dram_cgrab", Bool(s.InstantPlaybackAfterGrab)},
        {"dram_smth", Bool(s.dpSets.cb_smooth)},
        {"dram_fps", Int(s.InstantPlaybackFps)},
        {"dram_last", Int(s.InstantPlaybackLastFrames)},
        {"dram_res", Int(s.dpSets.cb_quality)},
        {"xeditcounter", Int(s.xseq.HoldStep)},
    });
    for (int n = 0; n < 4; ++n) {
        keys.push_back({QStringLiteral("gprevw%1").arg(n), Int(s.PreviewWidths[n])});
        keys.push_back({QStringLiteral("gprevh%1").arg(n), Int(s.PreviewHeights[n])});
    }
    keys.insert(keys.end(), {
        {"hist_r", Bool(s.histogram.cb_r)},
        {"hist_g", Bool(s.histogram.cb_g)},
        {"hist_b", Bool(s.histogram.cb_b)},
        {"seqf", Int(s.SequenceFormatIndex)},
        {"seqcreate", Int(s.SequencesCreated)},
        {"waveform", WaveformText(s.waveForm.kind)},
        {"origext", s.OriginalExtension},
        {"roto_extonly", Bool(m.Useexternalwindowonly1)},
        {"roto_frame", Bool(m.useRotoFrame)},
        {"force_export", Bool(m.ForceFolderExport1)},
        {"force_folder", Bool(m.ForceFolderPlayback1)},
        {"rotate180", Bool(m.Rotate1801)},
        {"fliph", Bool(m.FlipHorizontal1)},
        {"proxyw", Int(s.ProxyWidth)},
        {"proxyh", Int(s.ProxyHeight)},
    });
    return keys;
}

// The keys every save writes (their values come from the settings, not from the file).
const QStringList& WrittenKeys()
{
    // Which keys the table has does not depend on the settings, so default ones are enough, and
    // the list is built once, on first use.
    static const QStringList keys = [] {
        QStringList list;
        for (const KeyValue& kv : ProjectKeys(ProjectSettings{}, {}))
            list << kv.key;
        return list;
    }();
    return keys;
}

// The keys the reader looks for: those every save writes, then those kept only when set.
const KeySet& ReaderKeys()
{
    // The written keys must come first: IsWrittenKeyLine tells the two kinds apart by comparing a
    // key's index with the number of written keys.
    static const KeySet keys(WrittenKeys() + QStringList{"limitenabled", "widthlimit"});
    return keys;
}

// A picture size of the file: none (a side of 0), or one the program's pictures can have. A lying size
// would ask for a giant buffer.
bool PictureSize(qint32 width, qint32 height)
{
    // A side of 0 is checked as 1, so that 0 x 480 passes or fails by its other side alone; a
    // negative side is refused before that.
    return width >= 0 && height >= 0 && imagecodec::WithinLimits(std::max(width, 1), std::max(height, 1));
}

// The reader's key before the first "=" of a line that starts with one, letter case ignored as lower-casing
// ignores it; -1 when there is none.
int LeadingKey(QStringView text)
{
    // The ends of the line are trimmed but not the space before the "=": "  Grid_W=5" gives the
    // key "grid_w", while "grid_w =5" gives "grid_w " with its space. A line that begins with "="
    // has no key.
    const QStringView t = Trimmed(text);
    const qsizetype eq = t.indexOf(u'=');
    return eq > 0 ? ReaderKeys().exact(QStringView(t.first(eq).toString().toLower())) : -1;
}

// Tells whether a save will write this line's key anew. The key already noted for the line is used
// when there is one, otherwise it is worked out from the text. The keys kept only when set have
// indexes from the written count upwards, so their lines answer false and are carried over.
bool IsWrittenKeyLine(const FileLine& line)
{
    const int key = line.key() != FileLine::kUnknown ? line.key() : LeadingKey(line.toString());
    static const qsizetype written = WrittenKeys().size();
    return key >= 0 && key < written;
}

std::optional<double> ToReal(QStringView text)
{
    // Plain decimals of at most 15 digits are exact in a double, as is their power of ten, so one
    // division rounds them as the full conversion does; any other form is read by it.
    const qsizetype sign = !text.isEmpty() && (text[0] == u'-' || text[0] == u'+');
    qint64 digits = 0;
    int count = 0, decimals = -1;
    bool plain = text.size() > sign;
    for (qsizetype i = sign; i < text.size() && plain; ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9') {
            digits = digits * 10 + (c - u'0');
            ++count;
            if (decimals >= 0)
                ++decimals;
        } else {
            // A point keeps the text plain only if it is the first one, has a digit before it and
            // something after it. Forms such as ".5", "5." or "1e3" therefore go to the full
            // conversion below.
            plain = c == u'.' && decimals < 0 && count > 0 && i + 1 < text.size();
            decimals = 0;
        }
    }
    if (plain && count <= 15) {
        constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        // For "-23.976" the loop leaves digits 23976, count 5 and decimals 3, so the value is
        // 23976 / 1000 = 23.976, negated on return. Without a point decimals is still -1, which
        // qMax turns into a division by 1.
        const double value = double(digits) / kPowers[qMax(decimals, 0)];
        return text[0] == u'-' ? -value : value;
    }
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// A key of the reader, made when the program is compiled; Numbered adds the number of a source (0 to 3).
class Key {
public:
    // Left implicit so that a search can be given a plain literal such as "cfps". Only the pointer
    // is stored, so the text has to outlive the key, as a literal does.
    consteval Key(const char* text) : suffix_(KeySet::Suffix::Of(text)), text_(text) {}
    // The number is known only at run time, so this goes through the private constructor instead
    // of the compile-time one. It must be a single digit, and text and digit together must fit in
    // kLongest + 1 characters. "refdev" with 2 becomes "refdev2"; no end mark is written, hence
    // the view with its explicit length.
    static Key Numbered(const char* text, int n)
    {
        char numbered[KeySet::kLongest + 1];
        const size_t size = std::strlen(text);
        std::memcpy(numbered, text, size);
        numbered[size] = char('0' + n);
        return Key(KeySet::Suffix::Of(std::string_view(numbered, size + 1)), text, n);
    }
    const KeySet::Suffix& suffix() const { return suffix_; }
    // Made only for a message: the reader compares suffixes.
    QString toString() const
    {
        const QString text = QString::fromLatin1(text_);
        return number_ < 0 ? text : text + QString::number(number_);
    }

private:
    Key(KeySet::Suffix suffix, const char* text, int number) : suffix_(suffix), text_(text), number_(number) {}
    KeySet::Suffix suffix_;
    const char* text_;
    // -1 marks a key without a number; otherwise toString appends the number to the text.
    int number_ = -1;
};

// Walks the file the way the settings reader does.
class SettingsReader {
public:
    // The text, the settings and the hooks are held by reference or pointer and must outlive the
    // reader. The hooks are a pointer because laterKeysInFile swaps them for a while.
    SettingsReader(const ProjectFileText& text, ProjectSettings& settings, ReaderHooks& hooks, double version)
        : text_(text), s_(settings), hooks_(&hooks), version_(version)
    {
    }

    void readProject(ReadResult& result, bool previewOnly);
    // What follows, with or without a [PROJECT] section.
    void finish();
    // What kept the reader from taking every setting.
    const QStringList& unread() const { return unread_; }

private:
    using Value = std::optional<SettingValue>;
    // A value that is not a number ends the group it belongs to.
    struct GroupEnd {};
    // Runs steps that may meet a value that is not a number. What was read before that value stays
    // in the settings; nothing is rolled back. The steps can run a second time, so they must start
    // from the members alone and act only through the settings, the search position and the hooks.
    template <typename Steps>
    void group(Steps steps)
    {
        // The copy is the starting point for the second walk and not a way to undo the first: some
        // steps branch on settings read earlier, and the walk has to take the same branches again.
        const ProjectSettings before = s_;
        const qint64 startPos = pos_;
        const int startLookups = lookups_;
        try {
            steps();
        } catch (const GroupEnd&) {
            // Not a failure: the group ends at its first value that is no number, and the settings after it
            // keep the values they had. The file was not read whole only when it holds one of them: a save
            // would write that one with the program's value.
            if (laterKeysInFile(steps, before, startPos, startLookups))
                unread_ << "the value of " + lastKey_.toString() + " is not a number";
        }
    }
    // Walks the group again from its start on a copy of the settings, without hooks and taking values that
    // are no numbers as 0, to see whether a key searched after the one that ended it stands in the file.
    template <typename Steps>
    bool laterKeysInFile(Steps steps, const ProjectSettings& before, qint64 startPos, int startLookups)
    {
        // Everything the second walk disturbs and the reader needs afterwards is put aside here
        // and put back below, including the last key, which the caller names in its message.
        ProjectSettings after = s_;
        const qint64 endPos = pos_;
        const Key endKey = lastKey_;
        ReaderHooks* const hooks = hooks_;
        ReaderHooks none;
        s_ = before;
        pos_ = startPos;
        // Must be taken before the counter is turned back. If the group began after search 10 and
        // ended at search 14, the walk counts from 10 again, and a line found at search 15 or
        // later shows that a setting was missed.
        endedAt_ = lookups_;
        lookups_ = startLookups;
        hooks_ = &none;
        laterFound_ = false;
        // No GroupEnd can leave this call, because noNumber returns 0 while endedAt_ is set. The
        // walk thus gets past the bad value, and the members are restored below.
        steps();
        const bool found = laterFound_;
        endedAt_ = -1;
        hooks_ = hooks;
        s_ = std::move(after);
        pos_ = endPos;
        lastKey_ = endKey;
        return found;
    }

    // The line of the key searched forward from the position, which moves past the line found, or to the
    // end when there is none, so that later forward searches find nothing until a search from the top.
    ProjectFileText::Found nextLine(const Key& key)
    {
        lastKey_ = key;
        ++lookups_;
        const ProjectFileText::Found found = text_.find(key.suffix(), pos_);
        pos_ = found ? found.after : ProjectFileText::kEnd;
        if (endedAt_ >= 0 && lookups_ > endedAt_ && found)
            laterFound_ = true;
        return found;
    }
    // Finds a key wherever it stands in the section, but also moves the shared position: a forward
    // search made next goes on after this key's line, or finds nothing if the key was missing.
    ProjectFileText::Found topLine(const Key& key)
    {
        pos_ = ProjectFileText::kTop;
        return nextLine(key);
    }
    // The value of the key's line, lower-cased; nullopt when the key is missing.
    Value valueAt(const ProjectFileText::Found& found, bool keepCase = false) const
    {
        if (!found)
            return std::nullopt;
        return text_.value(found, keepCase);
    }
    Value next(const Key& key) { return valueAt(nextLine(key)); }
    Value top(const Key& key, bool keepCase = false) { return valueAt(topLine(key), keepCase); }
    // A missing key counts as a different text, so the caller cannot tell the two apart.
    static bool Is(const Value& v, const char* text) { return v && v->is(QLatin1StringView(text)); }
    qint32 number(const SettingValue& text) const
    {
        if (const auto value = text.toInt())
            return *value;
        return noNumber<qint32>();
    }
    // The end of the group, or 0 while the group is walked again.
    template <typename T>
    T noNumber() const
    {
        if (endedAt_ >= 0)
            return T{};
        throw GroupEnd{};
    }
    // A colour's 32 bits as a signed number, or as the unsigned one that earlier saves wrote.
    quint32 colour(const SettingValue& text) const
    {
        bool ok = false;
        const qint64 value = text.toString().toLongLong(&ok, 10);
        if (!ok || value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<quint32>::max())
            return noNumber<quint32>();
        // The conversion keeps the 32 bits: "-1" and "4294967295" both become 0xFFFFFFFF.
        return quint32(value);
    }
    double real(const SettingValue& text) const
    {
        if (const auto value = ToReal(text.toString()))
            return *value;
        return noNumber<double>();
    }

    // The key forms of the reader, each taking the key's line searched from the top.
    void numberKey(const Key& key, qint32& target)
    {
        if (const auto v = top(key))
            target = number(*v);
    }
    // A real setting is read as a whole number too, the form in which Truncated writes it. The one
    // value written with decimals, twain_dpi, goes through real() instead.
    void numberKey(const Key& key, double& target)
    {
        if (const auto v = top(key))
            target = number(*v);
    }
    // On when the number is 1, off for any other number.
    void oneKey(const Value& v, bool& target)
    {
        // A text that is no number ends the group here, whereas textOneKey takes such a text as
        // off and goes on. A missing key leaves the target alone in both.
        if (v)
            target = number(*v) == 1;
    }
    // On when the text is "1", off for any other text.
    void textOneKey(const Key& key, bool& target)
    {
        if (const auto v = top(key))
            target = v->is("1"_L1);
    }
    // Only the text "0" clears it.
    void unlessZeroKey(const Key& key, bool& target)
    {
        // Serves options that are on by default: an unexpected text leaves them on, where
        // textOneKey would turn them off.
        if (const auto v = top(key))
            target = !v->is("0"_L1);
    }

    void readPlaybackRate();
    void readKeyerAndAverager();
    void readProxyGridAndOnion();
    void resetSources();
    void readSources();
    void readFolderSources();
    void readOverlaysAndOptions();

    const ProjectFileText& text_;
    qint64 pos_ = ProjectFileText::kTop;  // where the next forward search starts
    ProjectSettings& s_;
    ReaderHooks* hooks_;
    // 0 when the version line has no digit and -1 when it cannot be read as a number; both fail
    // the version checks, so such a file gives little more than its first four lines, the playback
    // rate and defaults.
    double version_;
    Key lastKey_ = "";  // the key searched last, whose value a group may end at
    int lookups_ = 0;   // key searches so far
    int endedAt_ = -1;  // while a group is walked again: the search whose value ended it
    // Set by nextLine and read by laterKeysInFile; it has a meaning only during a second walk.
    bool laterFound_ = false;
    QStringList unread_;
};

// Reads the [PROJECT] keys in stages that build on each other: the frame rate before the playback
// rate, the proxy size before the sources that start from it. The stages are chosen by the file's
// version, and the ones whose numbers can fail run inside a group.
void SettingsReader::readProject(ReadResult& result, bool previewOnly)
{
    // Name, size, markers and squeeze mode stay as lines of m_project; opening applies them.
    const Key g0[] = {"name", "size", "markers", "16_9"};
    for (const Key& key : g0) {
        // The address comparison is true for the first key alone, so the project's name keeps its
        // letter case and the other three values are lower-cased.
        if (const auto v = valueAt(nextLine(key), &key == g0))
            result.m_project << v->toString();
    }
    if (version_ >= 7.3) {
        group([&] {
            if (const auto v = next("cfps")) {
                const qint32 fps = number(*v);
                s_.CaptureFps = fps;
                // FpsBase takes just the low 8 bits, while CaptureFps keeps the whole number: 24
                // gives 24 in both, 280 gives 24 here.
                s_.FpsBase = quint8(fps & 0xFF);
                s_.properties.rse_FPSBase = fps;
            }
        });
    }
    if (previewOnly)
        return;

    readPlaybackRate();
    // The search for playfps has moved the position, to the end of the file if that key is
    // missing. The keyer's keys are searched forward, so without this reset they would not be
    // found in such a file.
    pos_ = ProjectFileText::kTop;
    if (version_ > 8.4)
        group([&] { readKeyerAndAverager(); });

    // Starting values for files of any version; onion_clev can replace the level in files above
    // 8.52.
    s_.multiGrab.rse_count = {2, 3, 4, 5, 6, 7, 8, 9};
    s_.OnionCustomLevel = 10;

    if (version_ > 8.52)
        readProxyGridAndOnion();
    // Has to follow the proxy size, which the preview sizes are set from, and come before
    // readSources. It runs for older files as well, so that they do not keep the stream sizes and
    // source kind of the settings passed in.
    resetSources();
    if (version_ >= 9)
        group([&] { readSources(); });
}

void SettingsReader::finish()
{
    // A step below 2 becomes 36, each side on its own: 1 x 20 ends as 36 x 20. This also catches
    // the 0 x 0 that readProxyGridAndOnion makes of a height of 0.
    if (s_.GridStepX < 2)
        s_.GridStepX = 36;
    if (s_.GridStepY < 2)
        s_.GridStepY = 36;
    s_.InstantPlaybackAddLive = true;
    s_.InstantPlaybackLiveTicks = 5;
    s_.InstantPlaybackAfterGrab = true;
    // Starts from the project's own rate, so cfps must have been read by now; dram_fps may replace
    // it below.
    s_.InstantPlaybackFps = s_.FpsBase;
    s_.MaskChoice = 0;
    // The limit is above 9, while the sources are read from 9 on: a file of exactly version 9 gets
    // its sources but keeps the defaults for these options.
    if (version_ > 9)
        group([&] { readOverlaysAndOptions(); });
}

void SettingsReader::readPlaybackRate()
{
    // The setting is an index into PlaybackRates, and 4 stands for "24". A capture rate of 25 is
    // found at index 5; a rate that is not in the list, such as 18, leaves 4.
    auto& rate = s_.properties.cb_playbackFPS;
    rate = 4;
    const qsizetype fpsItem = PlaybackRates().indexOf(QString::number(s_.CaptureFps));
    if (fpsItem >= 0)
        rate = qint32(fpsItem);
    // A rate that is not a number keeps the item chosen from the frame rate.
    if (const auto v = top("playfps")) {
        // toInt is used instead of number() because this runs outside a group, where nothing would
        // catch a GroupEnd. The stored value is an index too: 6 means "29.97", and 11 is past the
        // end and gives -1, no item.
        if (const auto index = v->toInt())
            rate = *index >= 0 && *index < PlaybackRates().size() ? *index : -1;
    }
}

// The keys up to average are searched forward and must be asked for in the order in which
// ProjectKeys writes them. The later ones are searched from the top, so their place in the file
// does not matter.
void SettingsReader::readKeyerAndAverager()
{
    auto& k = s_.keyer;
    oneKey(next("chroma"), k.cb_keyer);
    oneKey(next("chroma_inv"), k.cb_invert);
    oneKey(next("chroma_bb"), k.cb_black);
    qint32* sliders[] = {&k.rs_r, &k.rs_g, &k.rs_b, &k.rs_t};
    const Key sliderKeys[] = {"chroma_r", "chroma_g", "chroma_b", "chroma_t"};
    for (int i = 0; i < 4; ++i) {
        if (const auto v = next(sliderKeys[i]))
            *sliders[i] = number(*v);
    }
    oneKey(next("average"), s_.averager.cb_averager);
    if (version_ >= 8.53)
        oneKey(top("averageshow"), s_.properties.cb_showAver);
    numberKey("averlevel", s_.averager.rse_averLevel);
    if (version_ >= 2009) {
        oneKey(top("averman"), s_.averager.cb_manualAverage);
        oneKey(top("audiohint"), s_.menu.ShowAudioscopeHint1);
        oneKey(top("lsyncinfo"), s_.menu.ShowLipsyncInfo1);
        numberKey("expdigits", s_.exporter.se_digits);
    }
}

// The proxy size is settled outside the group: an unreadable width falls back to 720 and cannot
// stop the grid and onion keys from being read.
void SettingsReader::readProxyGridAndOnion()
{
    s_.ProxyWidth = 720;
    s_.ProxyHeight = 480;
    if (const auto v = top("proxyw"))
        s_.ProxyWidth = v->toInt().value_or(720);
    s_.ProxyWidth = qBound(720, s_.ProxyWidth, 1920);
    // The height is derived from the width at 3:2 and the proxyh key is not consulted: 720 gives
    // 480, and a width of 3000 is first limited to 1920 and gives 1280.
    s_.ProxyHeight = qint32(Trunc(s_.ProxyWidth / 1.5));
    s_.properties.e_proxyW = QString::number(s_.ProxyWidth);
    s_.properties.e_proxyH = QString::number(s_.ProxyHeight);

    group([&] {
        numberKey("grid_w", s_.GridStepX);
        numberKey("grid_h", s_.GridStepY);
        if (const auto v = top("grid_c"))
            s_.GridColor = colour(*v);
        // A height of 0 discards the width as well, so 20 x 0 becomes 0 x 0 and finish turns both
        // into 36. The lock below is then on, which fits the equal steps.
        if (s_.GridStepY == 0) {
            s_.GridStepX = 0;
            s_.GridStepY = 0;
        }
        s_.grid.cb_lock = s_.GridStepX == s_.GridStepY;
        oneKey(top("grid_v"), s_.menu.ShowGrid1);
        oneKey(top("markers_b"), s_.menu.BoldMarkers1);
        numberKey("onion_mode", s_.onionSets.cb_osModes);
        numberKey("onion_opac", s_.onionSets.rx_osOpacity);
        if (s_.onionSets.rx_osOpacity == 0)
            s_.onionSets.rx_osOpacity = 50;
        numberKey("onion_clev", s_.OnionCustomLevel);
        if (s_.OnionCustomLevel == 0)
            s_.OnionCustomLevel = 6;
        // Limits the level to 6 to 99, so 3 becomes 6 and 150 becomes 99. The onion settings get
        // the limited number, which keeps both copies equal.
        s_.OnionCustomLevel = std::clamp(s_.OnionCustomLevel, 6, 99);
        s_.onionSets.rse_onionCL = s_.OnionCustomLevel;
    });
}

// Puts the sources into a known state before the file's keys are looked at. Previews start at the
// proxy size, which readFolderSources replaces only where a folder stream has a size of its own.
void SettingsReader::resetSources()
{
    for (int n = 0; n < 4; ++n) {
        s_.FolderStreamSizes[n] = {};
        s_.PreviewWidths[n] = s_.ProxyWidth;
        s_.PreviewHeights[n] = s_.ProxyHeight;
    }
    s_.TwainWidth = 0;
    s_.TwainHeight = 0;
    s_.TwainDepth = 0;
    s_.TwainDpi = 0;
    s_.properties.source = SourceKind::Video;
}

// The hooks are called in the middle of reading and get to see the settings as they are at that
// moment, so the values belonging to a step are settled before its hook. Folders and devices come
// first because the setup mode may be derived from them.
void SettingsReader::readSources()
{
    auto& p = s_.properties;
    if (const auto v = top("liveref"))
        p.cb_vRef = v->is("1"_L1);
    const auto sourceValue = top("source");
    const QString source = sourceValue ? sourceValue->toString() : QString();
    if (source == u"t")
        p.source = SourceKind::Twain;
    else if (source == u"f")
        p.source = SourceKind::Folder;

    // Read into locals so that the pair is taken whole or not at all: with a bad height, or one
    // that ends the group, the capture size stays as it was.
    qint32 width = s_.CaptureWidth, height = s_.CaptureHeight;
    numberKey("swidth", width);
    numberKey("sheight", height);
    if (PictureSize(width, height)) {
        s_.CaptureWidth = width;
        s_.CaptureHeight = height;
    }
    numberKey("twain_depth", s_.TwainDepth);
    if (const auto v = top("twain_dpi"))
        s_.TwainDpi = real(*v);

    p.rb_folderMove = Is(top("folder_mode"), "m");
    // Cleared first, so that a stream missing from the file does not keep the folder or device
    // name of the settings passed in.
    for (int n = 0; n < 4; ++n) {
        s_.WatchedFolders[n].clear();
        s_.VideoDeviceNames[n].clear();
    }
    readFolderSources();

    for (int n = 0; n < 4; ++n) {
        // The name keeps its letter case, except that any spelling of the live view device is
        // brought to one form, which the exact comparison for the setup mode below depends on.
        if (const auto v = top(Key::Numbered("refdev", n), true))
            s_.VideoDeviceNames[n] = v->toString().compare(u"eos live view", Qt::CaseInsensitive) == 0
                                         ? QStringLiteral("EVF Live View")
                                         : v->toString();
    }

    if (const auto v = top("sourcemode")) {
        const qint32 mode = number(*v);
        // A mode outside 0 to 7 is ignored and the mode in use stays; it is not derived as it is
        // for a missing key.
        if (mode >= 0 && mode <= 7)
            s_.SetupMode = quint8(mode);
    } else {
        // Derives the mode when the file has none, and later tests override earlier ones. A folder
        // source gives 2, or 4 with the live reference on; Twain gives 7; a first device that is
        // the live view gives 3 whatever the source is.
        quint8 mode = 1;
        if (p.source == SourceKind::Folder)
            mode = p.cb_vRef ? 4 : 2;
        if (p.source == SourceKind::Twain)
            mode = 7;
        if (s_.VideoDeviceNames[0] == u"EVF Live View")
            mode = 3;
        s_.SetupMode = mode;
    }
    hooks_->SelectSetupMode(s_.SetupMode);

    numberKey("gtwwidth", s_.TwainWidth);
    numberKey("gtwheight", s_.TwainHeight);
    if (!PictureSize(s_.TwainWidth, s_.TwainHeight))
        s_.TwainWidth = s_.TwainHeight = 0;
    if (source == u"t") {
        // As the sources are read from version 9 on, this concerns files from 9 up to just below
        // 9.1: their Twain size is taken from swidth and sheight. The size must be in place before
        // the hook below.
        if (version_ < 9.1) {
            s_.TwainWidth = s_.CaptureWidth;
            s_.TwainHeight = s_.CaptureHeight;
        }
        hooks_->rb_twainClick();
    }

    // Set before the search so that a missing key means one stream and not the count in use. A
    // count out of range also becomes 1 and not the nearest limit: 7 gives 1, not 4.
    s_.FolderStreamCount = 1;
    numberKey("folder_cnt", s_.FolderStreamCount);
    // One to four streams of each kind.
    if (s_.FolderStreamCount < 1 || s_.FolderStreamCount > 4)
        s_.FolderStreamCount = 1;
    s_.VideoStreamCount = 1;
    numberKey("refdevs_cnt", s_.VideoStreamCount);
    if (s_.VideoStreamCount < 1 || s_.VideoStreamCount > 4)
        s_.VideoStreamCount = 1;

    if (source == u"f") {
        if (version_ < 9.1)
            s_.FolderStreamSizes[0] = {s_.CaptureWidth, s_.CaptureHeight};
        hooks_->rb_folderClick();
    }

    // Also true when the source key is missing or holds an unknown text, in which case the source
    // kind is still Video.
    if (source != u"v") {
        hooks_->RecreateFrameBuffers();
        // Set before Button1Click so that the hook can see it; the reader itself leaves it on.
        s_.ApplyingProjectSettings = true;
        hooks_->Button1Click();
        p.b_oFolderEnabled = !s_.WatchedFolders[0].isEmpty();
        // The labels are copies of the sizes, so they are filled in only now, after the
        // corrections for bad sizes and older files.
        for (int n = 0; n < 4; ++n) {
            p.l_filewarn[n] = QStringLiteral("WAITING FOR A FILE");
            p.l_flWidth[n] = QString::number(s_.FolderStreamSizes[n].width);
            p.l_flHeight[n] = QString::number(s_.FolderStreamSizes[n].height);
        }
        p.l_twainW = QString::number(s_.TwainWidth);
        p.l_twainH = QString::number(s_.TwainHeight);
        p.l_twainD = QString::number(s_.TwainDepth);
        p.l_TWAINDpi = Real(s_.TwainDpi);
    }
    // With "f" and the live reference on this is the second call, after the labels are filled;
    // with "v" it is the first and only one. "t", or "f" without the reference, has just the call
    // above.
    if ((source == u"f" && p.cb_vRef) || source == u"v")
        hooks_->Button1Click();
}

void SettingsReader::readFolderSources()
{
    for (int n = 0; n < 4; ++n) {
        auto& size = s_.FolderStreamSizes[n];
        numberKey(Key::Numbered("gflwidth", n), size.width);
        numberKey(Key::Numbered("gflheight", n), size.height);
        // One bad side drops both, so a stream has either a usable size or 0 x 0.
        if (!PictureSize(size.width, size.height))
            size = {};
        s_.FolderRefWidth[n] = size.width;
        s_.FolderRefHeight[n] = size.height;
        if (size.height > 0) {
            // With a proxy of 720 x 480, a 1920 x 1080 stream is previewed at 720 x 480, since the
            // height set by resetSources stays, and a 640 x 360 stream at its own size. A height
            // of 0 leaves the proxy size.
            if (size.width > s_.ProxyWidth) {
                s_.PreviewWidths[n] = s_.ProxyWidth;
            } else {
                s_.PreviewWidths[n] = size.width;
                s_.PreviewHeights[n] = size.height;
            }
        }
        // The folder keeps its letter case: folder names on Linux are case-sensitive.
        const ProjectFileText::Found line = topLine(Key::Numbered("folder_path", n));
        // A missing line gives an empty folder, which readSources later takes as no folder when it
        // sets b_oFolderEnabled.
        s_.WatchedFolders[n] = line ? project_records::FolderPathValue(text_.line(line).toString()) : QString();
        s_.properties.m_folder[n] = s_.WatchedFolders[n];
        hooks_->ClearFolderSource(n);
    }
}

// The whole method is one group, so a bad number stops it there and the defaults further down are
// not set either. Options given a default before their key fall back to it when the key is
// missing; the others, such as the gain sliders, dvres and the histogram channels, keep the value
// they had.
void SettingsReader::readOverlaysAndOptions()
{
    auto& m = s_.menu;
    auto& p = s_.properties;
    auto& e = s_.evfGain;
    numberKey("maskch", s_.MaskChoice);
    hooks_->SetMaskMode();

    p.cb_titlesafe = p.cb_centercross = p.cb_centerlines = p.cb_bContour = true;
    p.rx_OverlayMaskOpacity = 70;
    m.EVFZoomFrame1 = m.ShowDraw1 = m.SafeArea1 = true;
    e.cb_gain = false;
    e.cb_lock = true;
    p.cb_useEVFaoff = true;
    p.rse_EVFaOff = 5;
    e.cb_3dAna = false;

    if (Is(top("safearea"), "0")) {
        // The flag was set to true a few lines above, so the toggle turns it off, and the hook
        // runs after the change. With any other text, or no key, the hook is not called.
        m.SafeArea1 = !m.SafeArea1;
        hooks_->SafeArea1Click();
    }
    unlessZeroKey("ovl_title", p.cb_titlesafe);
    unlessZeroKey("ovl_ccross", p.cb_centercross);
    unlessZeroKey("ovl_clines", p.cb_centerlines);
    unlessZeroKey("ovl_contour", p.cb_bContour);
    numberKey("ovl_maskopac", p.rx_OverlayMaskOpacity);
    unlessZeroKey("ovl_evf", m.EVFZoomFrame1);
    textOneKey("evfgain", e.cb_gain);
    unlessZeroKey("evfglock", e.cb_lock);
    unlessZeroKey("evfautoff", p.cb_useEVFaoff);
    numberKey("evfautofftime", p.rse_EVFaOff);
    numberKey("evfgain_br", e.rs_br);
    numberKey("evfgain_cn", e.rs_cn);
    numberKey("evfgain_st", e.rs_st);
    numberKey("evfgain_gr", e.rs_r);
    numberKey("evfgain_gg", e.rs_g);
    numberKey("evfgain_gb", e.rs_b);
    textOneKey("evfgain_anagl", e.cb_3dAna);
    numberKey("evfgain_anaop", e.cb_AnaglOp);
    // Called after the option is read, and also when the key is missing, so the hook runs with
    // whichever value applies.
    hooks_->cb_AnaglOpChange();
    numberKey("evfgain_anacv", e.rs_anaConv);
    unlessZeroKey("draw", m.ShowDraw1);
    numberKey("dvres", p.rg_dvres);
    textOneKey("dram_live", s_.InstantPlaybackAddLive);
    numberKey("dram_livetime", s_.InstantPlaybackLiveTicks);
    s_.InstantPlaybackLiveTicks = std::clamp(s_.InstantPlaybackLiveTicks, 1, 999);
    textOneKey("dram_cgrab", s_.InstantPlaybackAfterGrab);
    textOneKey("dram_smth", s_.dpSets.cb_smooth);
    numberKey("dram_fps", s_.InstantPlaybackFps);
    numberKey("dram_last", s_.InstantPlaybackLastFrames);
    s_.InstantPlaybackLastFrames = std::clamp(s_.InstantPlaybackLastFrames, 1, 9999);
    numberKey("dram_res", s_.dpSets.cb_quality);
    s_.xseq.HoldStep = 1;
    numberKey("xeditcounter", s_.xseq.HoldStep);
    s_.xseq.HoldStep = std::clamp(s_.xseq.HoldStep, 1, 99);
    textOneKey("folder_ignthb", p.cb_ignorethb);
    textOneKey("folder_original", p.cb_justfile);
    // Needs the source kind, which readSources has settled by now: the option read just above
    // holds for a folder source only.
    if (p.source != SourceKind::Folder)
        p.cb_justfile = false;
    s_.HoldFrames = 1;
    numberKey("hold", s_.HoldFrames);
    s_.HoldFrames = std::clamp(s_.HoldFrames, 1, 99);
    s_.HoldCustomFrames = 10;
    numberKey("holdc", s_.HoldCustomFrames);
    // Too small a number goes back to 10 and not to the lower limit, while too large a one is cut:
    // 3 becomes 10 and 150 becomes 99.
    if (s_.HoldCustomFrames < 6)
        s_.HoldCustomFrames = 10;
    s_.HoldCustomFrames = qMin(s_.HoldCustomFrames, 99);
    numberKey("onion", s_.mix.rg_onion);
    s_.SequenceFormatIndex = 0;
    numberKey("seqf", s_.SequenceFormatIndex);
    s_.MixValue = 128;
    numberKey("custmix", s_.MixValue);
    // 0 counts as not set and becomes the middle value 128; other numbers are limited, so 2
    // becomes 5 and 300 becomes 250.
    if (s_.MixValue == 0)
        s_.MixValue = 128;
    s_.MixValue = qBound(5, s_.MixValue, 250);
    s_.SequencesCreated = 0;
    numberKey("seqcreate", s_.SequencesCreated);
    // Untitled_00 to Untitled_99, then round again.
    if (s_.SequencesCreated < 0 || s_.SequencesCreated > 99)
        s_.SequencesCreated = 0;
    textOneKey("hist_r", s_.histogram.cb_r);
    textOneKey("hist_g", s_.histogram.cb_g);
    textOneKey("hist_b", s_.histogram.cb_b);
    if (const auto v = top("waveform")) {
        if (v->is("lum"_L1))
            s_.waveForm.kind = WaveformKind::Luminance;
        else if (v->is("rgb"_L1))
            s_.waveForm.kind = WaveformKind::RgbParade;
        else if (v->is("vec"_L1))
            s_.waveForm.kind = WaveformKind::Vectorscope;
    }
    if (const auto v = top("origext"))
        s_.OriginalExtension = v->toString();
    textOneKey("roto_extonly", m.Useexternalwindowonly1);
    textOneKey("roto_frame", m.useRotoFrame);
    textOneKey("force_folder", m.ForceFolderPlayback1);
    textOneKey("force_export", m.ForceFolderExport1);
    textOneKey("rotate180", m.Rotate1801);
    textOneKey("fliph", m.FlipHorizontal1);
    // This key and widthlimit are not in the table of ProjectKeys. Their lines return to the file
    // through m_projectKept, so a changed setting does not reach the file by way of the table.
    textOneKey("limitenabled", p.cb_limitsize);
    s_.WidthLimit = 1920;
    numberKey("widthlimit", s_.WidthLimit);
    // There is a lower limit only: 100 becomes 320, and 4000 stays.
    s_.WidthLimit = qMax(320, s_.WidthLimit);
}

}  // namespace

// Project files store an index into this list, so inserting or reordering rates would change what
// existing files mean. readPlaybackRate also counts on "24" being at index 4.
const QStringList& PlaybackRates()
{
    static const QStringList rates = {"12", "12.5", "15", "23.976", "24", "25", "29.97", "30", "50", "59.94", "60"};
    return rates;
}

QStringList ProjectKeyLines(const ProjectSettings& settings, const QStringList& m_project)
{
    QStringList lines;
    for (const KeyValue& kv : ProjectKeys(settings, m_project))
        lines << kv.key + u'=' + kv.value;
    return lines;
}

QStringList WriteProjectFile(const ProjectSettings& settings, const ProjectSections& sections)
{
    QStringList lines;
    // Every [PROGRAM] line as it was read, the version line replaced by the current one.
    QStringList program = sections.m_Program;
    // The check for an empty list is needed because VersionLineIndex answers 0 there too. When no
    // line carries the version tag, the first line counts as the version line and is the one
    // replaced.
    if (!program.isEmpty())
        program.removeAt(VersionLineIndex(program));
    // [PROJECT] must directly follow [PROGRAM]; ReadProjectSettings reports a file in which it
    // does not. The kept lines come after the written keys, so they cannot come between keys that
    // are searched forward.
    lines << "[PROGRAM]" << VersionLine << program;
    lines << "[PROJECT]" << ProjectKeyLines(settings, sections.m_project) << sections.m_projectKept;
    const auto list = [&lines](const char* header, qint64 index, const QStringList& memo) {
        lines << QString::fromLatin1(header) << QStringLiteral("index=%1").arg(index) << memo;
    };
    list("[SEQUENCES]", settings.LastSequenceNumber, sections.m_sequences);
    list("[BACKGROUNDS]", settings.LastBackgroundNumber, sections.m_backgrounds);
    list("[ROTOSCOPES]", settings.LastRotoscopeNumber, sections.m_rotoscopes);
    list("[AUDIOSCOPES]", settings.AudioscopeIndex, sections.m_audioscopes);
    // The markers have no running counter of their own: their index is the number of lines that
    // follow.
    list("[MARKERS]", sections.m_markers.size(), sections.m_markers);
    return lines;
}

// Works on a copy of the settings in use and puts back only the frame rates, so a new project
// inherits the rest. CaptureFps takes the default of FpsBase, which keeps the two equal.
ProjectSettings NewProjectSettings(ProjectSettings inUse)
{
    const ProjectSettings unset;
    inUse.CaptureFps = unset.FpsBase;
    inUse.FpsBase = unset.FpsBase;
    inUse.properties.rse_FPSBase = unset.properties.rse_FPSBase;
    inUse.properties.cb_playbackFPS = unset.properties.cb_playbackFPS;
    return inUse;
}

QStringList NewProjectFile(const ProjectSettings& settings, const QString& projectName)
{
    ProjectSections sections;
    // WriteProjectFile removes this line again and writes the current version line itself, so the
    // version stands in the file once.
    sections.m_Program << VersionLine;
    sections.m_project << projectName;
    return WriteProjectFile(settings, sections);
}

int VersionLineIndex(const QStringList& m_Program)
{
    const auto isVersion = [](const QString& line) {
        // The length is checked before at() is used. The "=" must directly follow the tag, so a
        // longer word that merely begins with the tag does not match.
        return line.size() > ProgramTag.size() && line.at(ProgramTag.size()) == u'=' &&
               line.startsWith(ProgramTag, Qt::CaseInsensitive);
    };
    // 0 has three meanings: an empty list, a version line in first place, or no version line at
    // all. Callers must therefore check for an empty list before they use it as an index.
    if (m_Program.isEmpty() || isVersion(m_Program.first()))
        return 0;
    for (int i = 1; i < m_Program.size(); ++i)
        if (isVersion(m_Program.at(i)))
            return i;
    return 0;
}

// value() turns an empty list into an empty line, which has no digit and gives 0. A line with
// digits that do not form a number, such as "7.3b" after the "=", gives -1. Without a "=" the
// whole line is tried as the number.
double FileVersion(const QStringList& m_Program)
{
    const QString line = m_Program.value(VersionLineIndex(m_Program));
    if (!talmo_str::HasDigit(line))
        return 0;
    const qsizetype eq = line.indexOf(u'=');
    return ToReal(eq < 0 ? line : line.mid(eq + 1)).value_or(-1);
}

ReadResult ReadProjectSettings(text_file::LazyLines& lines, ProjectSettings& settings, bool previewOnly,
                               ReaderHooks* hooks)
{
    ReaderHooks none;
    ReaderHooks& h = hooks ? *hooks : none;
    ReadResult result;

    // The file is walked once; of its lines only those of [PROGRAM] and [PROJECT] are made.
    const ProjectFileText text(lines, ReaderKeys());
    for (const FileLine& line : text.programLines()) {
        QString program = line.toString();
        // Empty lines are dropped so that one in first place is not taken for the version line
        // when no line carries the tag.
        if (!program.isEmpty())
            result.m_Program << std::move(program);
    }
    result.version = FileVersion(result.m_Program);
    if (!text.program())
        result.unread << "it has no [PROGRAM] section";
    else if (result.m_Program.isEmpty())
        result.unread << "it has no version line";
    else if (result.version < 0 || !talmo_str::HasDigit(result.m_Program.value(VersionLineIndex(result.m_Program))))
        result.unread << "its version line holds no number";
    result.projectSection = text.projectSection();
    if (text.program() && !result.projectSection)
        result.unread << "its [PROJECT] section does not follow [PROGRAM]";
    SettingsReader reader(text, settings, h, result.version);
    if (result.projectSection) {
        for (const FileLine& line : text.projectLines()) {
            const bool blank = line.visit([](auto t) { return Trimmed(t).isEmpty(); });
            // Lines whose keys the program does not write are kept, so that a save puts them back.
            // A repeated line of a written key is not kept, since the save writes that key itself.
            if (!blank && !IsWrittenKeyLine(line))
                result.m_projectKept << line.toString();
        }
        reader.readProject(result, previewOnly);
    }
    // The chooser's preview shows name and rates and changes nothing else.
    if (!previewOnly)
        reader.finish();
    result.unread << reader.unread();
    return result;
}

// The other overload takes its lines by non-const reference, hence the named local, which lasts
// for the whole reading.
ReadResult ReadProjectSettings(const QStringList& lines, ProjectSettings& settings, bool previewOnly,
                               ReaderHooks* hooks)
{
    text_file::LazyLines split(lines);
    return ReadProjectSettings(split, settings, previewOnly, hooks);
}

// Gives a section with found still unset when either the header or its "index=" line is missing.
// Lines between the header and "index=" are passed over.
ListSection FindListSection(const QStringList& lines, const QString& header)
{
    ListSection section;
    const text_file::LineCursor cursor(lines, Qt::CaseInsensitive);
    const int start = text_file::LineCursor(lines).findHeader(header);
    if (start < 0)
        return section;
    const int index = cursor.findInSection(start, "index=");
    if (index < 0)
        return section;
    section.found = true;
    const QString& line = lines.at(index);
    // 6 is the length of "index=": "INDEX=12" gives "12". The counter stays text here, so a caller
    // has to convert and check it.
    section.counter = line.mid(line.indexOf(QStringLiteral("index="), 0, Qt::CaseInsensitive) + 6);
    // With the index line at 11 and a section end of 15, this takes 15 - 11 - 1 = 3 lines, 12 to
    // 14.
    section.lines = lines.mid(index + 1, cursor.sectionEnd(start) - index - 1);
    return section;
}

}  // namespace project_file
