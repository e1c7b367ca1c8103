#include "export/export_presets.h"

#include "core/numbers.h"

#include <algorithm>
#include <cmath>

namespace exportpresets {

namespace {

const QString kExporter = QStringLiteral("Exporter");

int Within(qint64 v, int lo, int hi) { return int(std::clamp<qint64>(v, lo, hi)); }

}  // namespace

const std::array<TExportPreset, 27>& Presets()
{
    static const std::array<TExportPreset, 27> presets = {{
        {"Custom", 0, 0, 0, 0, 24},
        {"", 0, 0, 0, 0, 0},
        {"NTSC DV", 720, 480, 27, 20, 29.97},
        {"NTSC DV Widescreen", 720, 480, 9, 5, 29.97},
        {"NTSC DV Widescreen 23.976", 720, 480, 9, 5, 23.976},
        {"NTSC D1", 720, 486, 4, 3, 29.97},
        {"NTSC D1 Widescreen", 720, 486, 16, 9, 29.97},
        {"NTSC Square Pixel", 720, 540, 4, 3, 29.97},
        {"NTSC Widescreen Square Pixel", 864, 486, 16, 9, 29.97},
        {"", 0, 0, 0, 0, 0},
        {"PAL D1/DV", 720, 576, 4, 3, 25},
        {"PAL D1/DV Widescreen", 720, 576, 16, 9, 25},
        {"PAL D1/DV Square Pixel", 768, 576, 4, 3, 25},
        {"PAL D1/DV Widescreen Square Pixel", 1024, 576, 16, 9, 25},
        {"", 0, 0, 0, 0, 0},
        {"HDV/HDTV 720 29.97", 1280, 720, 16, 9, 29.97},
        {"HDV/HDTV 720 25", 1280, 720, 16, 9, 25},
        {"HDV 1080 29.97", 1440, 1080, 16, 9, 29.97},
        {"HDV 1080 25", 1440, 1080, 16, 9, 25},
        {"DVCPRO HD 720 29.97", 960, 720, 16, 9, 29.97},
        {"DVCPRO HD 720 25", 960, 720, 16, 9, 25},
        {"DVCPRO HD 720 23.976", 960, 720, 16, 9, 23.976},
        {"DVCPRO HD 1080 29.97", 1280, 1080, 16, 9, 29.97},
        {"DVCPRO HD 1080i 50", 1440, 1080, 16, 9, 50},
        {"HDTV 29.97", 1920, 1080, 16, 9, 29.97},
        {"HDTV 25", 1920, 1080, 16, 9, 25},
        {"HDTV 24", 1920, 1080, 16, 9, 24},
    }};
    return presets;
}

const QStringList& PlaybackRates()
{
    static const QStringList rates = {"1",  "2",      "3",  "4",  "5",     "6",  "12", "12.5",  "15",
                                      "23.976", "24", "25", "29.97", "30", "50", "59.94", "60"};
    return rates;
}

QString RateText(double fps)
{
    return QString::number(fps, 'g', 15);
}

int SelectablePreset(int index)
{
    const auto& presets = Presets();
    index = std::clamp(index, 0, int(presets.size()) - 1);
    while (index < int(presets.size()) - 1 && presets[size_t(index)].Name.isEmpty())
        ++index;
    return index;
}

qint64 GreatestCommonDivisor(qint64 a, qint64 b)
{
    if (a < 1 || b < 1)
        return 1;
    // Euclid's remainders are the repeated subtractions taken many at a time.
    while (b != 0) {
        const qint64 r = a % b;
        a = b;
        b = r;
    }
    return a;
}

qint64 LockedHeight(qint64 width, int aspectW, int aspectH)
{
    if (aspectW < 1 || aspectH < 1)
        return width;
    const double r = double(aspectW) / double(aspectH);
    return Trunc(double(width) / r);
}

qint64 LockedWidth(qint64 height, int aspectW, int aspectH)
{
    if (aspectW < 1 || aspectH < 1)
        return height;
    const double r = double(aspectW) / double(aspectH);
    return TruncMul(r, double(height));
}

QString DigitsOnly(const QString& text)
{
    QString digits;
    for (QChar c : text)
        if (c >= '0' && c <= '9')
            digits += c;
    return digits;
}

ExportSettings ReadExportSettings(const ini_file::IniFile& ini)
{
    ExportSettings s;
    const auto b = [&ini](const char* key, bool fallback) { return ini.readBool(kExporter, key, fallback); };
    const auto i = [&ini](const char* key, qint64 fallback, int lo, int hi) {
        return Within(ini.readInteger(kExporter, key, fallback), lo, hi);
    };
    s.mode = b("mode", true);
    s.slate = b("slate", false);
    s.presetIdx = SelectablePreset(i("presetIdx", 0, 0, int(Presets().size()) - 1));
    if (s.presetIdx == 0) {
        s.tw = ini.readString(kExporter, "tw");
        s.th = ini.readString(kExporter, "th");
        s.atw = ini.readString(kExporter, "atw");
        s.ath = ini.readString(kExporter, "ath");
        s.playRateIdx = i("playRateIdx", 0, 0, int(PlaybackRates().size()) - 1);
        s.lockAspect = b("lockAspect", true);
    }
    s.formatIdx = i("formatIdx", 0, 0, 5);
    s.jpgQ = i("jpgQ", 90, 5, 99);
    s.AviCodecIdx = i("AviCodecIdx", 0, 0, 1 << 16);
    s.AviQ = i("AviQ", 100, 5, 100);
    s.insertAudio = b("insertAudio", true);
    s.leadingTitle = b("leadingTitle", false);
    s.ltitleDuration = i("ltitleDuration", 0, 1, 90);
    s.printFrames = b("printFrames", false);
    s.blackBefore = i("blackBefore", 0, 0, 90);
    s.blackAfter = i("blackAfter", 0, 0, 90);
    s.addmarks = b("addmarks", false);
    s.fx_on = b("fx_on", false);
    s.fx_br = i("fx_br", 0, -255, 255);
    s.fx_cn = i("fx_cn", 0, -255, 255);
    s.fx_st = i("fx_st", 255, -255, 255);
    s.fx_glock = b("fx_glock", true);
    s.fx_gr = i("fx_gr", 100, 1, 455);
    s.fx_gg = i("fx_gg", 100, 1, 455);
    s.fx_gb = i("fx_gb", 100, 1, 455);
    s.fx_analock = b("fx_analock", true);
    s.fx_anaOp = i("fx_anaOp", 4, 0, 4);
    s.fx_anaConv = i("fx_anaConv", 0, -32, 32);
    s.fx_anaSwapLR = b("fx_anaSwapLR", false);
    return s;
}

void WriteExportSettings(ini_file::IniFile& ini, const ExportSettings& s)
{
    const auto b = [&ini](const char* key, bool v) { ini.writeBool(kExporter, key, v); };
    const auto i = [&ini](const char* key, int v) { ini.writeInteger(kExporter, key, v); };
    const auto t = [&ini](const char* key, const QString& v) { ini.writeString(kExporter, key, v); };
    b("mode", s.mode);
    b("slate", s.slate);
    i("presetIdx", s.presetIdx);
    t("tw", s.tw);
    t("th", s.th);
    t("atw", s.atw);
    t("ath", s.ath);
    i("playRateIdx", s.playRateIdx);
    b("lockAspect", s.lockAspect);
    i("formatIdx", s.formatIdx);
    i("jpgQ", s.jpgQ);
    i("AviCodecIdx", s.AviCodecIdx);
    i("AviQ", s.AviQ);
    b("insertAudio", s.insertAudio);
    b("leadingTitle", s.leadingTitle);
    i("ltitleDuration", s.ltitleDuration);
    b("printFrames", s.printFrames);
    b("addmarks", s.addmarks);
    i("blackBefore", s.blackBefore);
    i("blackAfter", s.blackAfter);
    b("fx_on", s.fx_on);
    i("fx_br", s.fx_br);
    i("fx_cn", s.fx_cn);
    i("fx_st", s.fx_st);
    b("fx_glock", s.fx_glock);
    i("fx_gr", s.fx_gr);
    i("fx_gg", s.fx_gg);
    i("fx_gb", s.fx_gb);
    b("fx_analock", s.fx_analock);
    i("fx_anaOp", s.fx_anaOp);
    i("fx_anaConv", s.fx_anaConv);
    b("fx_anaSwapLR", s.fx_anaSwapLR);
}

std::pair<int, int> FrameAspect(int width, int height)
{
    if (width < 1 || height < 1)
        return {1, 1};
    const qint64 g = GreatestCommonDivisor(width, height);
    if (width / g <= 99 && height / g <= 99)
        return {int(width / g), int(height / g)};
    const double ratio = double(width) / double(height);
    std::pair<int, int> best{1, 1};
    double bestError = -1;
    for (int h = 1; h <= 99; ++h) {
        const int w = int(std::lround(ratio * h));
        if (w < 1 || w > 99)
            continue;
        const double error = std::abs(double(w) / h - ratio);
        if (bestError < 0 || error < bestError) {
            best = {w, h};
            bestError = error;
        }
    }
    return best;
}

ExportSettings WithFilm(ExportSettings s, const Film& film)
{
    if (film.width < 1 || film.height < 1)
        return s;
    s.presetIdx = 0;
    s.tw = QString::number(film.width);
    s.th = QString::number(film.height);
    const auto [aw, ah] = FrameAspect(film.width, film.height);
    s.atw = QString::number(aw);
    s.ath = QString::number(ah);
    s.lockAspect = true;
    if (const qsizetype rate = PlaybackRates().indexOf(film.rate); rate >= 0)
        s.playRateIdx = int(rate);
    return s;
}

bool SizeLeftToProject(const ExportSettings& s) { return s.presetIdx == 0 && s.tw.isEmpty() && s.th.isEmpty(); }

ExportSettings ForFile(ExportSettings s, const Film& film)
{
    const ExportSettings f = WithFilm(s, film);
    const bool filmsOwn = s.presetIdx == 0 && film.width > 0 && film.height > 0 && s.tw == f.tw && s.th == f.th &&
                          s.atw == f.atw && s.ath == f.ath && s.lockAspect == f.lockAspect &&
                          s.playRateIdx == f.playRateIdx;
    if (filmsOwn)
        s.tw = s.th = s.atw = s.ath = QString();
    return s;
}

ColourPreset ReadColourPreset(const ini_file::IniFile& ini) { return evfpreset::Read(ini); }

void WriteColourPreset(ini_file::IniFile& ini, const ColourPreset& preset)
{
    // The exporter's files have always held the anaglyph in its own section.
    evfpreset::Write(ini, preset, evfpreset::AnaglyphKeys::InExporter);
}

ModeControls MakeModeControls(const ModeInputs& in)
{
    ModeControls c;
    const bool t = in.transformed;
    c.sizeAndFormat = t;
    c.jpgQuality = t && in.format == "JPG";
    c.avi = t && in.format == "AVI";
    c.insertAudio = c.avi && in.audioOpen;
    bool slateOk = t;
    const QString ext = in.sourceExt.toLower();
    // RAW and TIFF sequences are copied as they are: no slate can be put before them.
    if (ext != ".cr2" && ext != ".crw" && ext != ".tif" && ext != ".nef") {
        c.slateSetsEnabled = true;
        c.slateEnabled = !t;
        c.formatToPng = !t && in.slateChecked;
        slateOk = true;
    }
    c.leadingFrames = slateOk && (in.slateChecked || t);
    return c;
}

}  // namespace exportpresets
