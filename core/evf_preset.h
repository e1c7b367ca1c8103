#pragma once

#include "core/ini_file.h"

// The live-view gain and colour preset file (.evf), shared by the live-view gain window and the
// exporter: section "EVFGain" with the correction and the anaglyph keys. Older exporter files keep the
// anaglyph keys in section "Exporter"; they are read from there when "EVFGain" lacks them.
namespace evfpreset {

struct Preset {
    int brightness = 0, contrast = 0, saturation = 255;
    bool gammaLock = true;
    int gammaR = 100, gammaG = 100, gammaB = 100;
    bool anaglyph = true;
    int anaglyphMode = 4;
    int convergence = 0;
    bool swapLR = false;
};

// Where a writer puts the four anaglyph keys; the other section's copies are removed, so that a file
// written by both never holds two differing values.
enum class AnaglyphKeys { InGain, InExporter };

// True when the file is a preset at all: it has one of the two sections.
bool IsPreset(const ini_file::IniFile& ini);
// Missing keys read as the defaults above; values out of range are kept within it.
Preset Read(const ini_file::IniFile& ini);
// The keys in their order: rs_br, rs_cn, rs_st, cb_lock, rs_r, rs_g, rs_b, fx_analock, fx_anaOp,
// fx_anaConv, fx_anaSwapLR.
void Write(ini_file::IniFile& ini, const Preset& preset, AnaglyphKeys where = AnaglyphKeys::InGain);

}  // namespace evfpreset
