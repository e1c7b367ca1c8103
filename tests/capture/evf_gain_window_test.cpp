/*
 * Checks the gain presets of the viewfinder picture, first as settings read from and written to an
 * ini file, then through the window that edits them. The anaglyph keys can live in the EVFGain or
 * the Exporter section, and several tests make sure that a file holds one copy of them and that
 * either place reads back. The window tests share a fixture that closes the project and builds a
 * new Tf_evfgain each time; they set sliders and lists and read the labels, the display option and
 * the saved file. File dialogs and message boxes are answered by a responder that must be loaded
 * before the click.
 */
#include "capture/evf_gain_window.h"
#include "core/dialog_responder.h"
#include "core/evf_preset.h"
#include "export/export_presets.h"
#include "model/display.h"
#include "model/program_state.h"
#include "tests/support/fixtures.h"
#include "tests/support/open_project.h"
#include "tests/support/program_fixture.h"
#include "tests/support/test_env.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using evfpreset::AnaglyphKeys;
using ini_file::IniFile;

IniFile Lines(const QStringList& lines) { return IniFile::FromLines(lines); }

TEST(EvfPreset, MissingKeysReadAsTheirDefaults)
{
    // Only brightness is in the file, so every other field below shows the default of a missing
    // key.
    const evfpreset::Preset p = evfpreset::Read(Lines({"[EVFGain]", "rs_br=40"}));
    EXPECT_EQ(p.brightness, 40);
    EXPECT_EQ(p.contrast, 0);
    EXPECT_EQ(p.saturation, 255);
    EXPECT_EQ(p.gammaR, 100);
    EXPECT_EQ(p.gammaG, 100);
    EXPECT_EQ(p.gammaB, 100);
    EXPECT_TRUE(p.gammaLock);
    EXPECT_TRUE(p.anaglyph);
    EXPECT_EQ(p.anaglyphMode, 4);
    EXPECT_EQ(p.convergence, 0);
    EXPECT_FALSE(p.swapLR);
}

TEST(EvfPreset, WritesTheKeysInOrderAndEitherWritersFileReadsBack)
{
    IniFile window;
    evfpreset::Write(window, {});
    // The whole file is compared, so the order of the keys and the spelling of their values are
    // fixed here, not just their presence.
    EXPECT_EQ(window.toLines(), QStringList({"[EVFGain]", "rs_br=0", "rs_cn=0", "rs_st=255", "cb_lock=1", "rs_r=100",
                                             "rs_g=100", "rs_b=100", "fx_analock=1", "fx_anaOp=4", "fx_anaConv=0",
                                             "fx_anaSwapLR=0"}));

    // Each value differs from its default (mode 4, convergence 0, no swap, anaglyph on), so a key
    // lost on the way would read back as the default and fail.
    evfpreset::Preset p;
    p.anaglyphMode = 2;
    p.convergence = -7;
    p.swapLR = true;
    p.anaglyph = false;
    for (const AnaglyphKeys where : {AnaglyphKeys::InGain, AnaglyphKeys::InExporter}) {
        IniFile file;
        evfpreset::Write(file, p, where);
        const evfpreset::Preset back = evfpreset::Read(file);
        EXPECT_EQ(back.anaglyphMode, 2);
        EXPECT_EQ(back.convergence, -7);
        EXPECT_TRUE(back.swapLR);
        EXPECT_FALSE(back.anaglyph);
    }
}

TEST(EvfPreset, AFileWrittenByBothWritersHoldsOneAnaglyph)
{
    evfpreset::Preset first;
    first.anaglyphMode = 1;
    IniFile file;
    // Each write must remove the copy in the other section. With both left in the file, the mode
    // read back could be the stale one; the test goes through the change in both directions.
    evfpreset::Write(file, first, AnaglyphKeys::InGain);
    evfpreset::Preset second;
    second.anaglyphMode = 3;
    evfpreset::Write(file, second, AnaglyphKeys::InExporter);
    EXPECT_FALSE(file.hasKey("EVFGain", "fx_anaOp")) << "the older copy is gone";
    EXPECT_EQ(evfpreset::Read(file).anaglyphMode, 3);
    evfpreset::Write(file, first, AnaglyphKeys::InGain);
    EXPECT_FALSE(file.hasKey("Exporter", "fx_anaOp"));
    EXPECT_EQ(evfpreset::Read(file).anaglyphMode, 1);
}

TEST(EvfPreset, ValuesOutOfRangeAreKeptWithinIt)
{
    // Brightness stops at 255, gamma at its lowest value 1 and convergence at -32. The unknown
    // mode 7 falls back to the default 4; it is not cut to the nearest limit.
    const evfpreset::Preset p =
        evfpreset::Read(Lines({"[EVFGain]", "rs_br=9999", "rs_r=0", "fx_anaOp=7", "fx_anaConv=-100"}));
    EXPECT_EQ(p.brightness, 255);
    EXPECT_EQ(p.gammaR, 1);
    EXPECT_EQ(p.anaglyphMode, 4);
    EXPECT_EQ(p.convergence, -32);
}

class GainWindow : public testing::Test {
protected:
    void SetUp() override
    {
        // The project is closed before the window is built, so no project left open by another
        // test can affect it.
        testkit::CloseProject();
        window = std::make_unique<Tf_evfgain>();
    }
    std::unique_ptr<Tf_evfgain> window;
};

TEST_F(GainWindow, LabelsShowTheSliderValues)
{
    // Brightness and contrast are shown as a percentage of 255: 250 gives 98 and -100 gives -39.
    // Gamma is the slider divided by 100 with one decimal, so 155 reads 1.6 and 1 reads 0.0. The
    // saturation of -20 and the convergence of -5 appear unchanged.
    window->rs_br->setValue(250);
    window->rs_cn->setValue(-100);
    window->rs_st->setValue(-20);
    window->rs_r->setValue(100);
    window->rs_g->setValue(155);
    window->rs_b->setValue(1);
    window->rs_anaConv->setValue(-5);
    EXPECT_EQ(window->l_br->text().toStdString(), "98");
    EXPECT_EQ(window->l_cn->text().toStdString(), "-39");
    EXPECT_EQ(window->l_st->text().toStdString(), "-20");
    EXPECT_EQ(window->l_r->text().toStdString(), "1.0");
    EXPECT_EQ(window->l_g->text().toStdString(), "1.6");
    EXPECT_EQ(window->l_b->text().toStdString(), "0.0");
    EXPECT_EQ(window->l_anaConv->text().toStdString(), "-5");
}

TEST_F(GainWindow, DoubleClicksPutSlidersToTheirRestValues)
{
    struct Case {
        QSlider* slider;
        int set, rest;
    };
    // The rest value of saturation is 0, unlike the 255 that a preset without the key reads as.
    for (const Case& c : {Case{window->rs_st, 200, 0}, Case{window->rs_br, 50, 0}, Case{window->rs_g, 300, 100},
                          Case{window->rs_anaConv, 9, 0}}) {
        c.slider->setValue(c.set);
        QTest::mouseDClick(c.slider, Qt::LeftButton);
        EXPECT_EQ(c.slider->value(), c.rest) << c.slider->objectName().toStdString();
    }
}

TEST_F(GainWindow, TheGammaLockMovesTheOtherTwoOnlyWhileOn)
{
    window->show();
    for (const bool locked : {true, false}) {
        window->cb_lock->setChecked(locked);
        // All three start at 100 in both rounds; otherwise the 150 left by the locked round would
        // look like a follower in the unlocked one.
        window->rs_r->setValue(100);
        window->rs_g->setValue(100);
        window->rs_b->setValue(100);
        // Qt emits sliderMoved from setSliderPosition only while the slider is down, so it has to
        // be pressed first. A plain setValue would not count as a drag.
        window->rs_r->setSliderDown(true);
        Q_EMIT window->rs_r->sliderPressed();
        window->rs_r->setSliderPosition(150);  // a drag emits sliderMoved
        window->rs_r->setSliderDown(false);
        EXPECT_EQ(window->rs_r->value(), 150);
        EXPECT_EQ(window->rs_g->value(), locked ? 150 : 100) << locked;
        EXPECT_EQ(window->rs_b->value(), locked ? 150 : 100) << locked;
    }
}

TEST_F(GainWindow, TheAnaglyphModeListSetsTheOption)
{
    model::display().SetAnaglyphOption(4);
    window->cb_AnaglOp->setCurrentIndex(1);
    EXPECT_EQ(model::display().AnaglyphOption(), 1);
    // The option is 1 at this point, so the 4 read afterwards comes from this change and not from
    // the starting value.
    window->cb_AnaglOp->setCurrentIndex(-1);
    EXPECT_EQ(model::display().AnaglyphOption(), 4) << "no item is the optimized mode";
}

TEST_F(GainWindow, PresetsLoadAndSaveAndAForeignFileChangesNothing)
{
    const QString folder = testkit::TestFolder();
    // A file with a single key is a valid preset: the keys it lacks move the window to their
    // defaults, as the saturation of 255 shows.
    testkit::WriteFile(folder + "one.evf", "[EVFGain]\r\nrs_br=40\r\n");
    ASSERT_TRUE(window->LoadPreset(folder + "one.evf"));
    EXPECT_EQ(window->rs_br->value(), 40);
    EXPECT_EQ(window->rs_st->value(), 255);
    EXPECT_TRUE(window->cb_3dAna->isChecked()) << "a missing anaglyph key reads as on";
    EXPECT_EQ(window->cb_AnaglOp->currentIndex(), 4);

    window->rs_cn->setValue(-30);
    window->cb_AnaglOp->setCurrentIndex(2);
    // The exporter's section already holds an anaglyph mode of 0. Saving must replace that mode
    // with the window's 2 and still keep fx_on, which belongs to the exporter alone.
    testkit::WriteFile(folder + "shared.evf", "[Exporter]\r\nfx_on=1\r\nfx_anaOp=0\r\n");
    ASSERT_TRUE(window->SavePreset(folder + "shared.evf"));
    IniFile saved;
    ASSERT_TRUE(saved.load(folder + "shared.evf"));
    EXPECT_EQ(saved.readInteger("EVFGain", "rs_cn", 0), -30);
    EXPECT_EQ(saved.readInteger("EVFGain", "fx_anaOp", 0), 2);
    EXPECT_FALSE(saved.hasKey("EVFGain", "cb_gain")) << "the gain switch is not part of a preset";
    EXPECT_TRUE(saved.hasKey("Exporter", "fx_on")) << "the exporter's own keys stay";
    EXPECT_EQ(exportpresets::ReadColourPreset(saved).anaglyphMode, 2) << "the exporter reads the window's file";

    const evfpreset::Preset before = window->Preset();
    // The length is given because the bytes contain zeros, at which a plain C string would end.
    testkit::WriteFile(folder + "foreign.evf", QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 11));
    testkit::WriteFile(folder + "other.evf", "[Something]\r\nrs_br=100\r\n");
    for (const char* name : {"foreign.evf", "other.evf", "missing.evf"}) {
        EXPECT_FALSE(window->LoadPreset(folder + name)) << name;
        EXPECT_EQ(window->Preset().brightness, before.brightness) << name;
        EXPECT_EQ(window->Preset().contrast, before.contrast) << name;
    }
    // Both answers are set before the click, since the click runs the file dialog and then the
    // message box.
    myDialogs::Responder().SetFileAnswer("Open", folder + "other.evf");
    myDialogs::Responder().SetAnswer("This is not an EVF Gain Settings file", myDialogs::mbOK);
    window->b_LoadEVFGainClick();
    EXPECT_TRUE(testkit::AskedTexts().join("|").contains("This is not an EVF Gain Settings file"));
}

}  // namespace
