#include "model/options.h"
#include "model/program_state.h"
#include "playback/mix_window.h"
#include "playback/onion_settings_window.h"

#include <QButtonGroup>
#include <QLabel>
#include <QSlider>
#include <gtest/gtest.h>

namespace {

class StoredSettings : public ::testing::Test {
protected:
    void SetUp() override { ResetProgramState(); }
    void TearDown() override { ResetProgramState(); }
};

}  // namespace

// The onion opacity is one stored value: either window's slider moves it and the other slider with it,
// and a value stored from elsewhere (a project read) moves both.
TEST_F(StoredSettings, TheOnionOpacityIsOneStoredValueBothSlidersShow)
{
    Tf_windowMIX mix;
    Tf_onionSets onion;
    mix.rs_onionOpacity->setValue(30);
    EXPECT_EQ(model::options().onionSets().rx_osOpacity, 30);
    EXPECT_EQ(onion.rx_osOpacity->value(), 30);
    EXPECT_EQ(onion.l_opacity->text(), "30 %");

    onion.rx_osOpacity->setValue(80);
    EXPECT_EQ(model::options().onionSets().rx_osOpacity, 80);
    EXPECT_EQ(mix.rs_onionOpacity->value(), 80);
    EXPECT_EQ(mix.l_opacity->text(), "80 %");

    project_file::ProjectSettings::OnionSets read = model::options().onionSets();
    read.rx_osOpacity = 250;
    model::options().SetOnionSets(read);
    EXPECT_EQ(mix.rs_onionOpacity->value(), 100);
    EXPECT_EQ(onion.rx_osOpacity->value(), 100);
    EXPECT_EQ(model::options().onionSets().rx_osOpacity, 100) << "the value the sliders took is kept";
}

// The mix window's onion choice is stored as it is made, and a stored choice is shown; one the window has
// no item for shows the first.
TEST_F(StoredSettings, TheOnionChoiceIsStoredAndShown)
{
    Tf_windowMIX mix;
    mix.SetOnionIndex(3);
    EXPECT_EQ(model::options().mix().rg_onion, 3);
    model::options().SetMix({2});
    EXPECT_EQ(mix.OnionIndex(), 2);
    model::options().SetMix({40});
    EXPECT_EQ(mix.OnionIndex(), 0);
    EXPECT_EQ(model::options().mix().rg_onion, 0);
}
