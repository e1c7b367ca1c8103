/*
 * Checks the stored choices of an export: the preset table, the size arithmetic behind the aspect
 * lock, and the reading and writing of settings through an IniFile held in memory. Settings that
 * were read pass through WithFilm, which fills in the project's size and rate when the user chose
 * none, and through ForFile on the way back, which leaves them to the project again if untouched.
 * Colour presets have their own pair of functions. MakeModeControls stands apart and maps mode,
 * format and source to the controls that are usable.
 */
#include "export/export_presets.h"

#include <array>
#include <functional>

#include <gtest/gtest.h>

using namespace exportpresets;

namespace {

TEST(ExportPresets, TableAndSelection)
{
    const auto& p = Presets();
    EXPECT_EQ(p[kDefaultPreset].Name, "HDTV 24");
    EXPECT_EQ(p[2].Name, "NTSC DV");
    EXPECT_EQ(p[2].AspectW, 27);
    EXPECT_EQ(p[2].AspectH, 20);
    EXPECT_EQ(RateText(p[2].Fps), "29.97");
    EXPECT_EQ(RateText(p[4].Fps), "23.976");
    EXPECT_EQ(RateText(p[23].Fps), "50");
    // Rows without a name are separators, so just the named ones need a rate that the playback
    // list offers.
    for (const auto& preset : p) {
        if (!preset.Name.isEmpty()) {
            EXPECT_TRUE(PlaybackRates().contains(RateText(preset.Fps))) << preset.Name.toStdString();
        }
    }
    EXPECT_EQ(SelectablePreset(9), 10) << "a separator selects the row below it";
    EXPECT_EQ(SelectablePreset(1), 2);
    EXPECT_EQ(SelectablePreset(0), 0);
    EXPECT_EQ(SelectablePreset(99), 26);
    // NTSC DV: 720 x 480 gives the lock caption 3:2
    const qint64 g = GreatestCommonDivisor(720, 480);
    EXPECT_EQ(720 / g, 3);
    EXPECT_EQ(480 / g, 2);
}

// Zero and negative sides give 1, so a caller can divide by the result without a check.
TEST(ExportPresets, GreatestCommonDivisorNeverLoops)
{
    EXPECT_EQ(GreatestCommonDivisor(1920, 1080), 120);
    EXPECT_EQ(GreatestCommonDivisor(7, 7), 7);
    EXPECT_EQ(GreatestCommonDivisor(0, 480), 1);
    EXPECT_EQ(GreatestCommonDivisor(480, 0), 1);
    EXPECT_EQ(GreatestCommonDivisor(-4, 8), 1);
    // Repeated subtraction would need about a billion rounds for this pair.
    EXPECT_EQ(GreatestCommonDivisor(1, 1000000007), 1);
}

// The typed side is kept and the other is computed and cut, not rounded: 576 times 4/3 as a double
// lands just under 768 and gives 767. With a ratio side of 0 the typed number comes back
// unchanged.
TEST(ExportPresets, LockedSizes)
{
    struct Case {
        bool widthTyped;
        qint64 typed;
        int aw, ah;
        qint64 other;
    } cases[] = {
        {true, 1280, 16, 9, 720}, {false, 1080, 16, 9, 1919},  // 16/9 as a double times 1080 is below 1920
        {false, 576, 4, 3, 767},  {true, 720, 4, 3, 540},      {true, 720, 0, 3, 720},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.widthTyped ? LockedHeight(c.typed, c.aw, c.ah) : LockedWidth(c.typed, c.aw, c.ah), c.other)
            << c.typed << " at " << c.aw << ":" << c.ah;
    EXPECT_EQ(DigitsOnly("1a2 8-0"), "1280");
}

TEST(ExportSettingsFile, DefaultsWithoutAFile)
{
    const ExportSettings s = ReadExportSettings(ini_file::IniFile{});
    EXPECT_TRUE(s.mode);
    EXPECT_EQ(s.formatIdx, 0);
    EXPECT_EQ(s.jpgQ, 90);
    EXPECT_EQ(s.AviQ, 100);
    EXPECT_EQ(s.fx_st, 255);
    EXPECT_EQ(s.fx_anaOp, 4);
    EXPECT_EQ(s.ltitleDuration, 1) << "the duration field keeps to 1..90";
}

TEST(ExportSettingsFile, RoundTripInWritingOrder)
{
    ExportSettings s;
    s.mode = false;
    // Preset 0 is the custom one; with another preset the typed size would not be read back, and
    // the checks on tw and ath below would fail.
    s.presetIdx = 0;
    s.tw = "640";
    s.th = "360";
    s.atw = "16";
    s.ath = "9";
    s.playRateIdx = 12;
    s.lockAspect = false;
    s.formatIdx = 5;
    s.AviCodecIdx = 1;
    s.AviQ = 80;
    s.ltitleDuration = 3;
    s.addmarks = true;
    s.blackBefore = 2;
    s.blackAfter = 1;
    s.fx_on = true;
    s.fx_gr = 150;
    s.fx_anaConv = -4;
    ini_file::IniFile ini;
    WriteExportSettings(ini, s);
    const QStringList keys = ini.keys("Exporter");
    // The number and order of the keys are fixed by this test, so a new setting needs this count
    // changed, and the last key too if it is added at the end.
    ASSERT_EQ(keys.size(), 32);
    EXPECT_EQ(keys.first(), "mode");
    EXPECT_EQ(keys.indexOf("addmarks") + 1, keys.indexOf("blackBefore"));
    EXPECT_EQ(keys.last(), "fx_anaSwapLR");
    EXPECT_EQ(ini.readString("Exporter", "mode"), "0");
    const ExportSettings r = ReadExportSettings(ini);
    EXPECT_FALSE(r.mode);
    EXPECT_EQ(r.tw, "640");
    EXPECT_EQ(r.ath, "9");
    EXPECT_EQ(r.playRateIdx, 12);
    EXPECT_FALSE(r.lockAspect);
    EXPECT_EQ(r.formatIdx, 5);
    EXPECT_EQ(r.AviCodecIdx, 1);
    EXPECT_EQ(r.AviQ, 80);
    EXPECT_EQ(r.ltitleDuration, 3);
    EXPECT_TRUE(r.addmarks);
    EXPECT_EQ(r.blackBefore, 2);
    EXPECT_TRUE(r.fx_on);
    EXPECT_EQ(r.fx_gr, 150);
    EXPECT_EQ(r.fx_anaConv, -4);
}

TEST(ExportSettingsFile, SizeKeysOnlyForTheCustomPresetAndValuesKeptInRange)
{
    ini_file::IniFile ini;
    ini.writeInteger("Exporter", "presetIdx", 14);  // a separator: the row below
    ini.writeString("Exporter", "tw", "99");
    ini.writeInteger("Exporter", "jpgQ", 500);
    ini.writeInteger("Exporter", "formatIdx", -3);
    ini.writeInteger("Exporter", "fx_anaConv", 99);
    // Values out of range go to the nearest limit: 500 to 99, -3 to 0, 99 to 32. Row 14 moves on
    // to 15, which is not the custom preset, so the stored tw is ignored.
    const ExportSettings s = ReadExportSettings(ini);
    EXPECT_EQ(s.presetIdx, 15);
    EXPECT_TRUE(s.tw.isEmpty());
    EXPECT_EQ(s.jpgQ, 99);
    EXPECT_EQ(s.formatIdx, 0);
    EXPECT_EQ(s.fx_anaConv, 32);
}

// Sizes are reduced by their greatest common divisor, 1280 x 720 by 80 to 16:9. If a side still
// has more than two digits the closest pair is taken; a width of 0 gives 1:1.
TEST(ExportFilm, FrameAspectFitsTheTwoDigitFields)
{
    struct Case {
        int width, height, aw, ah;
    } cases[] = {
        {1280, 720, 16, 9}, {720, 576, 5, 4}, {640, 480, 4, 3}, {1920, 1280, 3, 2}, {64, 48, 4, 3},
        {1366, 768, 16, 9},  // 683:384 needs three digits: the nearest two-digit ratio
        {0, 480, 1, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FrameAspect(c.width, c.height), std::make_pair(c.aw, c.ah)) << c.width << "x" << c.height;
}

TEST(ExportFilm, TheProjectsSizeAndRateUntilTheUserChoosesTheirOwn)
{
    const Film hd{1280, 720, "25"};
    const Film small{640, 480, "12"};
    const int at25 = int(PlaybackRates().indexOf("25"));

    // No file: the size is left to the project.
    ExportSettings none = ReadExportSettings(ini_file::IniFile{});
    // With nothing stored, the project supplies size, aspect and rate under the custom preset, so
    // the values shown are the project's although the user picked none.
    ASSERT_TRUE(SizeLeftToProject(none));
    const ExportSettings shown = WithFilm(none, hd);
    EXPECT_EQ(shown.presetIdx, 0);
    EXPECT_EQ(shown.tw, "1280");
    EXPECT_EQ(shown.th, "720");
    EXPECT_EQ(shown.atw, "16");
    EXPECT_EQ(shown.ath, "9");
    EXPECT_TRUE(shown.lockAspect);
    EXPECT_EQ(shown.playRateIdx, at25);

    // Kept as shown, it stays the project's: the next project shows its own.
    ini_file::IniFile ini;
    // ForFile compares what is shown with what the film would give and leaves the size to the
    // project when they agree, which is why the 640 x 480 film gets its own values after the
    // reload.
    WriteExportSettings(ini, ForFile(shown, hd));
    const ExportSettings read = ReadExportSettings(ini);
    EXPECT_TRUE(SizeLeftToProject(read));
    EXPECT_EQ(WithFilm(read, small).tw, "640");
    EXPECT_EQ(PlaybackRates().value(WithFilm(read, small).playRateIdx), "12");

    // Anything the user changed is theirs and is kept.
    const std::function<void(ExportSettings&)> changes[] = {
        [](ExportSettings& s) { s.presetIdx = 10; },
        [](ExportSettings& s) { s.tw = "800"; },
        [](ExportSettings& s) { s.atw = "4"; },
        [](ExportSettings& s) { s.lockAspect = false; },
        [at25](ExportSettings& s) { s.playRateIdx = at25 + 1; },
    };
    // Each change starts from a fresh copy of the shown settings, so one differing field alone
    // must be enough to make them the user's.
    for (const auto& change : changes) {
        ExportSettings own = shown;
        change(own);
        ini_file::IniFile file;
        WriteExportSettings(file, ForFile(own, hd));
        EXPECT_FALSE(SizeLeftToProject(ReadExportSettings(file)));
    }

    // A film of no size changes nothing and leaves nothing to it.
    ExportSettings preset;
    preset.presetIdx = kDefaultPreset;
    EXPECT_EQ(WithFilm(preset, Film{}).presetIdx, kDefaultPreset);
    EXPECT_EQ(ForFile(WithFilm(none, hd), Film{}).tw, "1280");
}

// Keys missing from the file take defaults, here gammaG 100 and saturation 255. The values lie in
// two sections, and the key counts show that saving writes the preset's own entries without the
// rest of the Exporter settings.
TEST(ColourPresetFile, ReadsBothSectionsAndWritesWhatItReads)
{
    ini_file::IniFile evf;
    evf.writeInteger("EVFGain", "rs_br", -20);
    evf.writeInteger("EVFGain", "rs_r", 180);
    evf.writeBool("EVFGain", "cb_lock", false);
    evf.writeInteger("Exporter", "fx_anaOp", 2);
    evf.writeBool("Exporter", "fx_anaSwapLR", true);
    const ColourPreset p = ReadColourPreset(evf);
    EXPECT_EQ(p.brightness, -20);
    EXPECT_EQ(p.gammaR, 180);
    EXPECT_EQ(p.gammaG, 100);
    EXPECT_FALSE(p.gammaLock);
    EXPECT_EQ(p.saturation, 255);
    EXPECT_EQ(p.anaglyphMode, 2);
    EXPECT_TRUE(p.swapLR);

    ini_file::IniFile saved;
    WriteColourPreset(saved, p);
    EXPECT_EQ(saved.keys("EVFGain").size(), 7);
    EXPECT_EQ(saved.keys("Exporter").size(), 4);
    const ColourPreset back = ReadColourPreset(saved);
    EXPECT_EQ(back.brightness, -20);
    EXPECT_EQ(back.gammaR, 180);
    EXPECT_FALSE(back.gammaLock);
    EXPECT_EQ(back.anaglyphMode, 2);
    EXPECT_TRUE(back.swapLR);
}

TEST(ModeControls, WhatEachModeFormatAndSourceAllows)
{
    struct Case {
        bool transformed;
        const char* format;
        const char* ext;
        bool slate;
        bool audio;
        // sizeAndFormat, jpg, avi, insertAudio, slateSetsEnabled, slateEnabled, toPng, leading
        std::array<bool, 8> want;
        const char* why;
    };
    // In these rows leading frames go with every transformed export; in copy mode they need the
    // slate and a source that is neither RAW nor TIFF, and that same case switches the format to
    // PNG. The extension is matched in upper case too, as .TIF shows.
    const Case cases[] = {
        {false, "BMP", ".jpg", false, false, {0, 0, 0, 0, 1, 1, 0, 0}, "copy: only the slate choice"},
        {false, "BMP", ".jpg", true, false, {0, 0, 0, 0, 1, 1, 1, 1}, "copy with slate: PNG, leading frames"},
        {false, "BMP", ".cr2", true, false, {0, 0, 0, 0, 0, 0, 0, 0}, "RAW copy: slate kept, no leading frames"},
        {false, "AVI", ".TIF", true, true, {0, 0, 0, 0, 0, 0, 0, 0}, "TIFF copy: AVI plays no part"},
        {true, "JPG", ".jpg", false, true, {1, 1, 0, 0, 1, 0, 0, 1}, "transformed JPG"},
        {true, "AVI", ".jpg", false, false, {1, 0, 1, 0, 1, 0, 0, 1}, "AVI without sound track"},
        {true, "AVI", ".jpg", false, true, {1, 0, 1, 1, 1, 0, 0, 1}, "AVI with sound track"},
        {true, "PNG", ".nef", false, false, {1, 0, 0, 0, 0, 0, 0, 1}, "RAW transformed keeps leading frames"},
    };
    for (const Case& c : cases) {
        const ModeControls m = MakeModeControls({c.transformed, c.format, c.ext, c.slate, c.audio});
        // The order must match the want arrays, since the comparison goes by position and a
        // swapped pair of bools would still compile.
        const std::array<bool, 8> got = {m.sizeAndFormat, m.jpgQuality,       m.avi,         m.insertAudio,
                                         m.slateSetsEnabled, m.slateEnabled, m.formatToPng, m.leadingFrames};
        EXPECT_EQ(got, c.want) << c.why;
    }
}

}  // namespace
