/*
 * Turns a preset file into a Preset and back. Read fills missing keys with defaults and clamps
 * numbers, choosing the section for each anaglyph key separately; Write stores the values as given
 * and leaves the anaglyph keys in one section only.
 */
#include "core/evf_preset.h"

#include <algorithm>

namespace evfpreset {

namespace {

const QString kGain = QStringLiteral("EVFGain");
const QString kExporter = QStringLiteral("Exporter");
const char* const kAnaglyphKeys[] = {"fx_analock", "fx_anaOp", "fx_anaConv", "fx_anaSwapLR"};

// Clamps in 64 bits before narrowing, so 5000000000 becomes the upper limit instead of wrapping to
// some other int.
int Within(qint64 v, int lo, int hi) { return int(std::clamp<qint64>(v, lo, hi)); }

// The section an anaglyph key is read from: "EVFGain" when it holds it.
const QString& AnaglyphSection(const ini_file::IniFile& ini, const char* key)
{
    // "Exporter" is chosen only when it has the key and "EVFGain" does not. With the key in
    // neither, the read from "EVFGain" yields the default.
    return ini.hasKey(kGain, key) || !ini.hasKey(kExporter, key) ? kGain : kExporter;
}

}  // namespace

bool IsPreset(const ini_file::IniFile& ini) { return ini.hasSection(kGain) || ini.hasSection(kExporter); }

Preset Read(const ini_file::IniFile& ini)
{
    Preset p;
    p.brightness = Within(ini.readInteger(kGain, "rs_br", 0), -255, 255);
    p.contrast = Within(ini.readInteger(kGain, "rs_cn", 0), -255, 255);
    p.saturation = Within(ini.readInteger(kGain, "rs_st", 255), -255, 255);
    p.gammaLock = ini.readBool(kGain, "cb_lock", true);
    p.gammaR = Within(ini.readInteger(kGain, "rs_r", 100), 1, 455);
    p.gammaG = Within(ini.readInteger(kGain, "rs_g", 100), 1, 455);
    p.gammaB = Within(ini.readInteger(kGain, "rs_b", 100), 1, 455);
    const auto section = [&ini](const char* key) -> const QString& { return AnaglyphSection(ini, key); };
    p.anaglyph = ini.readBool(section("fx_analock"), "fx_analock", true);
    p.anaglyphMode = Within(ini.readInteger(section("fx_anaOp"), "fx_anaOp", 4), 0, 4);
    p.convergence = Within(ini.readInteger(section("fx_anaConv"), "fx_anaConv", 0), -32, 32);
    p.swapLR = ini.readBool(section("fx_anaSwapLR"), "fx_anaSwapLR", false);
    return p;
}

void Write(ini_file::IniFile& ini, const Preset& p, AnaglyphKeys where)
{
    ini.writeInteger(kGain, "rs_br", p.brightness);
    ini.writeInteger(kGain, "rs_cn", p.contrast);
    ini.writeInteger(kGain, "rs_st", p.saturation);
    ini.writeBool(kGain, "cb_lock", p.gammaLock);
    ini.writeInteger(kGain, "rs_r", p.gammaR);
    ini.writeInteger(kGain, "rs_g", p.gammaG);
    ini.writeInteger(kGain, "rs_b", p.gammaB);
    const QString& target = where == AnaglyphKeys::InGain ? kGain : kExporter;
    const QString& other = where == AnaglyphKeys::InGain ? kExporter : kGain;
    // Needed above all when writing to "Exporter": Read prefers "EVFGain", so an old copy left
    // there would hide the value just written.
    for (const char* key : kAnaglyphKeys)
        if (ini.hasKey(other, key))
            ini.deleteKey(other, key);
    ini.writeBool(target, "fx_analock", p.anaglyph);
    ini.writeInteger(target, "fx_anaOp", p.anaglyphMode);
    ini.writeInteger(target, "fx_anaConv", p.convergence);
    ini.writeBool(target, "fx_anaSwapLR", p.swapLR);
}

}  // namespace evfpreset
