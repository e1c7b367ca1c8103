#include "project/project_file.h"

#include "core/image_codec.h"
#include "core/numbers.h"
#include "core/talmo_str.h"
#include "core/text_file.h"
#include "project/project_records.h"

#include <QSet>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace project_file {

namespace {

QString Bool(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }
QString Int(qint64 value) { return QString::number(value); }
// The reader takes 32-bit signed numbers: a colour goes as its bits in that form (0xFFFFFFFF as -1), a
// real beyond that range as the nearest number it takes.
QString Colour(quint32 value) { return QString::number(qint32(value)); }
QString Truncated(double value)
{
    return QString::number(std::clamp<qint64>(Trunc(value), std::numeric_limits<qint32>::min(),
                                              std::numeric_limits<qint32>::max()));
}
// The program's fixed real format: "." decimals, the shortest form of 15 significant digits.
QString Real(double value) { return QString::number(value, 'g', 15); }

QString SourceLetter(SourceKind source)
{
    switch (source) {
    case SourceKind::Folder: return QStringLiteral("f");
    case SourceKind::Twain: return QStringLiteral("t");
    case SourceKind::Video: break;
    }
    return QStringLiteral("v");
}

QString WaveformText(WaveformKind kind)
{
    switch (kind) {
    case WaveformKind::Luminance: return QStringLiteral("lum");
    case WaveformKind::Vectorscope: return QStringLiteral("vec");
    case WaveformKind::RgbParade: break;
    }
    return QStringLiteral("rgb");
}

struct KeyValue {
    QString key;
    QString value;
};

std::vector<KeyValue> ProjectKeys(const ProjectSettings& s, const QStringList& m_project)
{
    const auto& m = s.menu;
    const auto& p = s.properties;
    const auto& e = s.evfGain;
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
    static const QStringList keys = [] {
        QStringList list;
        for (const KeyValue& kv : ProjectKeys(ProjectSettings{}, {}))
            list << kv.key;
        return list;
    }();
    return keys;
}

bool IsWrittenKeyLine(const QString& line)
{
    static const QSet<QString> keys(WrittenKeys().cbegin(), WrittenKeys().cend());
    const QStringView text = QStringView(line).trimmed();
    const qsizetype eq = text.indexOf(u'=');
    return eq > 0 && keys.contains(text.left(eq).toString().toLower());
}

// A picture size of the file: none (a side of 0), or one the program's pictures can have. A lying size
// would ask for a giant buffer.
bool PictureSize(qint32 width, qint32 height)
{
    return width >= 0 && height >= 0 && imagecodec::WithinLimits(std::max(width, 1), std::max(height, 1));
}

std::optional<qint32> ToInt(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? std::optional<qint32>(value) : std::nullopt;
}

std::optional<double> ToReal(const QString& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// Where the reader's keys stand. The reader finds a key by a "contains key=" test on the lines, letter case
// ignored, from a line on. A key holds no "=", so a line that contains key + "=" has the key at the end of
// the text between an "=" and the "=" (or the line start) before it. Those texts, case-folded and read
// backwards, sorted once, answer every search by a binary search instead of a pass over the whole file.
class KeyIndex {
public:
    // Lines first..last-1 of the file.
    KeyIndex(text_file::LazyLines& lines, int first, int last)
    {
        for (int i = first; i < last; ++i) {
            const QString line = *lines.line(i);
            qsizetype start = 0;
            for (qsizetype eq = line.indexOf(u'='); eq >= 0; start = eq + 1, eq = line.indexOf(u'=', start)) {
                const size_t at = folded_.size();
                for (qsizetype j = eq; j > start; --j)
                    folded_ += Folded(line[j - 1]);
                texts_.push_back({at, folded_.size() - at, i});
            }
        }
        std::sort(texts_.begin(), texts_.end(), [this](const Text& a, const Text& b) {
            return std::pair(view(a), a.line) < std::pair(view(b), b.line);
        });
    }

    // First line at or after `from` that contains key + "=", letter case ignored; -1 when none.
    int find(QStringView key, int from) const
    {
        QVarLengthArray<char16_t, 32> backwards;
        for (qsizetype j = key.size(); j > 0; --j)
            backwards.append(Folded(key[j - 1]));
        const std::u16string_view wanted(backwards.data(), size_t(backwards.size()));
        int found = -1;
        // The texts that end with the key sit together, from the first one not below it.
        auto it = std::lower_bound(texts_.begin(), texts_.end(), wanted,
                                   [this](const Text& t, std::u16string_view w) { return view(t) < w; });
        for (; it != texts_.end() && view(*it).starts_with(wanted); ++it) {
            if (it->line >= from && (found < 0 || it->line < found))
                found = it->line;
        }
        return found;
    }

private:
    // The code unit as a case-insensitive comparison of QString folds it (a surrogate becomes no letter of
    // a key in either).
    static char16_t Folded(QChar c)
    {
        const char16_t u = c.unicode();
        if (u < 0x80)
            return u >= u'A' && u <= u'Z' ? char16_t(u + 0x20) : u;
        return char16_t(QChar::toCaseFolded(char32_t(u)));
    }

    struct Text {
        size_t at;      // in folded_: the text folded, its last character first
        size_t length;
        int line;
    };
    std::u16string_view view(const Text& t) const { return std::u16string_view(folded_).substr(t.at, t.length); }

    std::u16string folded_;
    std::vector<Text> texts_;
};

// Walks the file the way the settings reader does.
class SettingsReader {
public:
    // The keys are looked for in the first `head` lines, and further down only when they are not there.
    SettingsReader(text_file::LazyLines& lines, int head, ProjectSettings& settings, ReaderHooks& hooks,
                   double version)
        : lines_(lines), head_(head), keys_(lines, 0, head), s_(settings), hooks_(&hooks), version_(version)
    {
    }

    void readProject(ReadResult& result, bool previewOnly);
    // What follows, with or without a [PROJECT] section.
    void finish();
    // What kept the reader from taking every setting.
    const QStringList& unread() const { return unread_; }

private:
    // A value that is not a number ends the group it belongs to.
    struct GroupEnd {};
    template <typename Steps>
    void group(Steps steps)
    {
        const ProjectSettings before = s_;
        const int startPos = pos_;
        const int startLookups = lookups_;
        try {
            steps();
        } catch (const GroupEnd&) {
            // Not a failure: the group ends at its first value that is no number, and the settings after it
            // keep the values they had. The file was not read whole only when it holds one of them: a save
            // would write that one with the program's value.
            if (laterKeysInFile(steps, before, startPos, startLookups))
                unread_ << "the value of " + lastKey_ + " is not a number";
        }
    }
    // Walks the group again from its start on a copy of the settings, without hooks and taking values that
    // are no numbers as 0, to see whether a key searched after the one that ended it stands in the file.
    template <typename Steps>
    bool laterKeysInFile(Steps steps, const ProjectSettings& before, int startPos, int startLookups)
    {
        ProjectSettings after = s_;
        const int endPos = pos_;
        const QString endKey = lastKey_;
        ReaderHooks* const hooks = hooks_;
        ReaderHooks none;
        s_ = before;
        pos_ = startPos;
        endedAt_ = lookups_;
        lookups_ = startLookups;
        hooks_ = &none;
        laterFound_ = false;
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
    int nextLine(QStringView key)
    {
        lastKey_ = key.toString();
        ++lookups_;
        int found = keys_.find(key, pos_);
        // A key the project section does not hold (one kept only when set) is looked for further down in
        // the file's bytes first: mostly it is nowhere, and the lines there are never built.
        if (found < 0 && pos_ != kEnd && (rest_ || lines_.mayContain(head_, key.toString() + u'='))) {
            if (!rest_)
                rest_.emplace(lines_, head_, lines_.count());
            found = rest_->find(key, pos_);
        }
        pos_ = found < 0 ? kEnd : found + 1;
        if (endedAt_ >= 0 && lookups_ > endedAt_ && found >= 0)
            laterFound_ = true;
        return found;
    }
    int topLine(QStringView key)
    {
        pos_ = 0;
        return nextLine(key);
    }
    // The value of the key's line, from the lower-cased line; nullopt when the key is missing.
    std::optional<QString> valueAt(int line, bool keepCase = false) const
    {
        if (line < 0)
            return std::nullopt;
        QString value = text_file::ValueAfterEquals(*lines_.line(line));
        return keepCase ? value : std::move(value).toLower();
    }
    std::optional<QString> next(const QString& key) { return valueAt(nextLine(key)); }
    std::optional<QString> top(const QString& key, bool keepCase = false) { return valueAt(topLine(key), keepCase); }
    qint32 number(const QString& text) const
    {
        if (const auto value = ToInt(text))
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
    quint32 colour(const QString& text) const
    {
        bool ok = false;
        const qint64 value = text.toLongLong(&ok, 10);
        if (!ok || value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<quint32>::max())
            return noNumber<quint32>();
        return quint32(value);
    }
    double real(const QString& text) const
    {
        if (const auto value = ToReal(text))
            return *value;
        return noNumber<double>();
    }

    // The key forms of the reader, each taking the key's line searched from the top.
    void numberKey(const QString& key, qint32& target)
    {
        if (const auto v = top(key))
            target = number(*v);
    }
    void numberKey(const QString& key, double& target)
    {
        if (const auto v = top(key))
            target = number(*v);
    }
    // On when the number is 1, off for any other number.
    void oneKey(const std::optional<QString>& v, bool& target)
    {
        if (v)
            target = number(*v) == 1;
    }
    // On when the text is "1", off for any other text.
    void textOneKey(const QString& key, bool& target)
    {
        if (const auto v = top(key))
            target = *v == u"1";
    }
    // Only the text "0" clears it.
    void unlessZeroKey(const QString& key, bool& target)
    {
        if (const auto v = top(key))
            target = *v != u"0";
    }

    void readPlaybackRate();
    void readKeyerAndAverager();
    void readProxyGridAndOnion();
    void resetSources();
    void readSources();
    void readFolderSources();
    void readOverlaysAndOptions();

    text_file::LazyLines& lines_;
    const int head_;
    const KeyIndex keys_;
    std::optional<KeyIndex> rest_;  // the lines after the head, indexed at the first key not in the head
    static constexpr int kEnd = std::numeric_limits<int>::max();  // past the last line, however many
    int pos_ = 0;  // the line the next forward search starts at
    ProjectSettings& s_;
    ReaderHooks* hooks_;
    double version_;
    QString lastKey_;  // the key searched last, whose value a group may end at
    int lookups_ = 0;   // key searches so far
    int endedAt_ = -1;  // while a group is walked again: the search whose value ended it
    bool laterFound_ = false;
    QStringList unread_;
};

void SettingsReader::readProject(ReadResult& result, bool previewOnly)
{
    // Name, size, markers and squeeze mode stay as lines of m_project; opening applies them.
    const QString g0[] = {"name", "size", "markers", "16_9"};
    for (const QString& key : g0) {
        if (const auto v = valueAt(nextLine(key), key == u"name"))
            result.m_project << *v;
    }
    if (version_ >= 7.3) {
        group([&] {
            if (const auto v = next("cfps")) {
                const qint32 fps = number(*v);
                s_.CaptureFps = fps;
                s_.FpsBase = quint8(fps & 0xFF);
                s_.properties.rse_FPSBase = fps;
            }
        });
    }
    if (previewOnly)
        return;

    readPlaybackRate();
    pos_ = 0;
    if (version_ > 8.4)
        group([&] { readKeyerAndAverager(); });

    s_.multiGrab.rse_count = {2, 3, 4, 5, 6, 7, 8, 9};
    s_.OnionCustomLevel = 10;

    if (version_ > 8.52)
        readProxyGridAndOnion();
    resetSources();
    if (version_ >= 9)
        group([&] { readSources(); });
}

void SettingsReader::finish()
{
    if (s_.GridStepX < 2)
        s_.GridStepX = 36;
    if (s_.GridStepY < 2)
        s_.GridStepY = 36;
    s_.InstantPlaybackAddLive = true;
    s_.InstantPlaybackLiveTicks = 5;
    s_.InstantPlaybackAfterGrab = true;
    s_.InstantPlaybackFps = s_.FpsBase;
    s_.MaskChoice = 0;
    if (version_ > 9)
        group([&] { readOverlaysAndOptions(); });
}

void SettingsReader::readPlaybackRate()
{
    auto& rate = s_.properties.cb_playbackFPS;
    rate = 4;
    const qsizetype fpsItem = PlaybackRates().indexOf(QString::number(s_.CaptureFps));
    if (fpsItem >= 0)
        rate = qint32(fpsItem);
    // A rate that is not a number keeps the item chosen from the frame rate.
    if (const auto v = top("playfps")) {
        if (const auto index = ToInt(*v))
            rate = *index >= 0 && *index < PlaybackRates().size() ? *index : -1;
    }
}

void SettingsReader::readKeyerAndAverager()
{
    auto& k = s_.keyer;
    oneKey(next("chroma"), k.cb_keyer);
    oneKey(next("chroma_inv"), k.cb_invert);
    oneKey(next("chroma_bb"), k.cb_black);
    qint32* sliders[] = {&k.rs_r, &k.rs_g, &k.rs_b, &k.rs_t};
    const QString sliderKeys[] = {"chroma_r", "chroma_g", "chroma_b", "chroma_t"};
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

void SettingsReader::readProxyGridAndOnion()
{
    s_.ProxyWidth = 720;
    s_.ProxyHeight = 480;
    if (const auto v = top("proxyw"))
        s_.ProxyWidth = ToInt(*v).value_or(720);
    s_.ProxyWidth = qBound(720, s_.ProxyWidth, 1920);
    s_.ProxyHeight = qint32(Trunc(s_.ProxyWidth / 1.5));
    s_.properties.e_proxyW = QString::number(s_.ProxyWidth);
    s_.properties.e_proxyH = QString::number(s_.ProxyHeight);

    group([&] {
        numberKey("grid_w", s_.GridStepX);
        numberKey("grid_h", s_.GridStepY);
        if (const auto v = top("grid_c"))
            s_.GridColor = colour(*v);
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
        s_.OnionCustomLevel = std::clamp(s_.OnionCustomLevel, 6, 99);
        s_.onionSets.rse_onionCL = s_.OnionCustomLevel;
    });
}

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

void SettingsReader::readSources()
{
    auto& p = s_.properties;
    if (const auto v = top("liveref"))
        p.cb_vRef = *v == u"1";
    const QString source = top("source").value_or(QString());
    if (source == u"t")
        p.source = SourceKind::Twain;
    else if (source == u"f")
        p.source = SourceKind::Folder;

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

    p.rb_folderMove = top("folder_mode") == QStringLiteral("m");
    for (int n = 0; n < 4; ++n) {
        s_.WatchedFolders[n].clear();
        s_.VideoDeviceNames[n].clear();
    }
    readFolderSources();

    for (int n = 0; n < 4; ++n) {
        if (const auto v = top(QStringLiteral("refdev%1").arg(n), true))
            s_.VideoDeviceNames[n] = v->compare(u"eos live view", Qt::CaseInsensitive) == 0
                                         ? QStringLiteral("EVF Live View")
                                         : *v;
    }

    if (const auto v = top("sourcemode")) {
        const qint32 mode = number(*v);
        if (mode >= 0 && mode <= 7)
            s_.SetupMode = quint8(mode);
    } else {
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
        if (version_ < 9.1) {
            s_.TwainWidth = s_.CaptureWidth;
            s_.TwainHeight = s_.CaptureHeight;
        }
        hooks_->rb_twainClick();
    }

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

    if (source != u"v") {
        hooks_->RecreateFrameBuffers();
        s_.ApplyingProjectSettings = true;
        hooks_->Button1Click();
        p.b_oFolderEnabled = !s_.WatchedFolders[0].isEmpty();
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
    if ((source == u"f" && p.cb_vRef) || source == u"v")
        hooks_->Button1Click();
}

void SettingsReader::readFolderSources()
{
    for (int n = 0; n < 4; ++n) {
        auto& size = s_.FolderStreamSizes[n];
        numberKey(QStringLiteral("gflwidth%1").arg(n), size.width);
        numberKey(QStringLiteral("gflheight%1").arg(n), size.height);
        if (!PictureSize(size.width, size.height))
            size = {};
        s_.FolderRefWidth[n] = size.width;
        s_.FolderRefHeight[n] = size.height;
        if (size.height > 0) {
            if (size.width > s_.ProxyWidth) {
                s_.PreviewWidths[n] = s_.ProxyWidth;
            } else {
                s_.PreviewWidths[n] = size.width;
                s_.PreviewHeights[n] = size.height;
            }
        }
        // The folder keeps its letter case: folder names on Linux are case-sensitive.
        const int line = topLine(QStringLiteral("folder_path%1").arg(n));
        s_.WatchedFolders[n] = line < 0 ? QString() : project_records::FolderPathValue(*lines_.line(line));
        s_.properties.m_folder[n] = s_.WatchedFolders[n];
        hooks_->ClearFolderSource(n);
    }
}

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

    if (top("safearea") == QStringLiteral("0")) {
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
    if (p.source != SourceKind::Folder)
        p.cb_justfile = false;
    s_.HoldFrames = 1;
    numberKey("hold", s_.HoldFrames);
    s_.HoldFrames = std::clamp(s_.HoldFrames, 1, 99);
    s_.HoldCustomFrames = 10;
    numberKey("holdc", s_.HoldCustomFrames);
    if (s_.HoldCustomFrames < 6)
        s_.HoldCustomFrames = 10;
    s_.HoldCustomFrames = qMin(s_.HoldCustomFrames, 99);
    numberKey("onion", s_.mix.rg_onion);
    s_.SequenceFormatIndex = 0;
    numberKey("seqf", s_.SequenceFormatIndex);
    s_.MixValue = 128;
    numberKey("custmix", s_.MixValue);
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
        if (*v == u"lum")
            s_.waveForm.kind = WaveformKind::Luminance;
        else if (*v == u"rgb")
            s_.waveForm.kind = WaveformKind::RgbParade;
        else if (*v == u"vec")
            s_.waveForm.kind = WaveformKind::Vectorscope;
    }
    if (const auto v = top("origext"))
        s_.OriginalExtension = *v;
    textOneKey("roto_extonly", m.Useexternalwindowonly1);
    textOneKey("roto_frame", m.useRotoFrame);
    textOneKey("force_folder", m.ForceFolderPlayback1);
    textOneKey("force_export", m.ForceFolderExport1);
    textOneKey("rotate180", m.Rotate1801);
    textOneKey("fliph", m.FlipHorizontal1);
    textOneKey("limitenabled", p.cb_limitsize);
    s_.WidthLimit = 1920;
    numberKey("widthlimit", s_.WidthLimit);
    s_.WidthLimit = qMax(320, s_.WidthLimit);
}

}  // namespace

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
    if (!program.isEmpty())
        program.removeAt(VersionLineIndex(program));
    lines << "[PROGRAM]" << VersionLine << program;
    lines << "[PROJECT]" << ProjectKeyLines(settings, sections.m_project) << sections.m_projectKept;
    const auto list = [&lines](const char* header, qint64 index, const QStringList& memo) {
        lines << QString::fromLatin1(header) << QStringLiteral("index=%1").arg(index) << memo;
    };
    list("[SEQUENCES]", settings.LastSequenceNumber, sections.m_sequences);
    list("[BACKGROUNDS]", settings.LastBackgroundNumber, sections.m_backgrounds);
    list("[ROTOSCOPES]", settings.LastRotoscopeNumber, sections.m_rotoscopes);
    list("[AUDIOSCOPES]", settings.AudioscopeIndex, sections.m_audioscopes);
    list("[MARKERS]", sections.m_markers.size(), sections.m_markers);
    return lines;
}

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
    sections.m_Program << VersionLine;
    sections.m_project << projectName;
    return WriteProjectFile(settings, sections);
}

int VersionLineIndex(const QStringList& m_Program)
{
    const QString key = ProgramTag + u'=';
    if (m_Program.isEmpty() || m_Program.first().startsWith(key, Qt::CaseInsensitive))
        return 0;
    for (int i = 1; i < m_Program.size(); ++i)
        if (m_Program.at(i).startsWith(key, Qt::CaseInsensitive))
            return i;
    return 0;
}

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

    // The lines are split only as far as the searches go: [PROGRAM] and [PROJECT] stand at the top.
    const auto sectionEnd = [&lines](int header) {
        int i = header + 1;
        for (const QString* line = lines.line(i); line && !text_file::IsSectionHeader(*line); line = lines.line(++i)) {
        }
        return i;
    };
    // [PROGRAM] runs to the next section header; a "[" inside a line does not end it.
    int program = 0;
    for (const QString* line = lines.line(0); line && !line->contains(u"[PROGRAM]"); line = lines.line(++program)) {
    }
    int end = program;
    if (lines.line(program)) {
        end = sectionEnd(program);
        for (int i = program + 1; i < end; ++i) {
            if (!lines.line(i)->isEmpty())
                result.m_Program << *lines.line(i);
        }
    } else {
        program = -1;
    }
    result.version = FileVersion(result.m_Program);
    if (program < 0)
        result.unread << "it has no [PROGRAM] section";
    else if (result.m_Program.isEmpty())
        result.unread << "it has no version line";
    else if (result.version < 0 || !talmo_str::HasDigit(result.m_Program.value(VersionLineIndex(result.m_Program))))
        result.unread << "its version line holds no number";

    const QString* after = program >= 0 ? lines.line(end) : nullptr;
    result.projectSection = after && after->trimmed() == u"[PROJECT]";
    if (program >= 0 && !result.projectSection)
        result.unread << "its [PROJECT] section does not follow [PROGRAM]";
    const int projectEnd = result.projectSection ? sectionEnd(end) : end;
    SettingsReader reader(lines, projectEnd, settings, h, result.version);
    if (result.projectSection) {
        for (int i = end + 1; i < projectEnd; ++i) {
            const QString& line = *lines.line(i);
            if (!line.trimmed().isEmpty() && !IsWrittenKeyLine(line))
                result.m_projectKept << line;
        }
        reader.readProject(result, previewOnly);
    }
    // The chooser's preview shows name and rates and changes nothing else.
    if (!previewOnly)
        reader.finish();
    result.unread << reader.unread();
    return result;
}

ReadResult ReadProjectSettings(const QStringList& lines, ProjectSettings& settings, bool previewOnly,
                               ReaderHooks* hooks)
{
    text_file::LazyLines split(lines);
    return ReadProjectSettings(split, settings, previewOnly, hooks);
}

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
    section.counter = line.mid(line.indexOf(QStringLiteral("index="), 0, Qt::CaseInsensitive) + 6);
    section.lines = lines.mid(index + 1, cursor.sectionEnd(start) - index - 1);
    return section;
}

}  // namespace project_file
