// The histogram, scopes and rotoscope reference windows in the running program.
#include "app/forms.h"
#include "app/main_window.h"
#include "capture/evf_gain_window.h"
#include "core/program_state.h"
#include "playback/histogram_window.h"
#include "playback/waveform_window.h"
#include "tests/support/program_fixture.h"

#include <QCheckBox>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

class MonitorWindows : public testkit::ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        StartProgram();
    }
    TMenuItem* Item(const char* name) const { return Form1->MenuItem(mainmenu::FindMenuId(name).value()); }
    static QImage Grey(int w = 320, int h = 240)
    {
        QImage picture(w, h, QImage::Format_BGR888);
        picture.fill(QColor(128, 128, 128));
        return picture;
    }
    static QRgb At(const QImage& picture, int x, int y) { return picture.pixel(x, y) & 0xffffff; }
};

TEST_F(MonitorWindows, HiddenScopesReadNothing)
{
    Form1->Image1 = Grey();
    const QImage before = f_histogram->i_hist.copy();
    Form1->RefreshScopes();
    EXPECT_EQ(f_histogram->i_hist, before);
    EXPECT_TRUE(f_waveForm->Source().isNull());
}

TEST_F(MonitorWindows, TheLivePictureReachesTheVisibleScopes)
{
    Item("Histogram1")->trigger();
    Item("WaveForm1")->trigger();
    ASSERT_TRUE(f_histogram->isVisible());
    ASSERT_TRUE(f_waveForm->isVisible());
    Form1->Image1 = Grey();
    Form1->RefreshScopes();
    EXPECT_EQ(At(f_histogram->i_hist, 128, 60), 0x0000ffu);  // the blue curve over the bar
    EXPECT_EQ(At(f_histogram->i_hist, 100, 60), 0x808080u);
    EXPECT_EQ(f_waveForm->Source().height(), 276);
    EXPECT_EQ(At(f_waveForm->WaveForm1->Bitmap, 200, 137), 0x00ff00u);

    // Each choice shows its control and draws it from the same source.
    f_waveForm->rb_vs->click();
    EXPECT_TRUE(f_waveForm->Vectorscope1->isVisible());
    EXPECT_FALSE(f_waveForm->WaveForm1->isVisible());
    EXPECT_EQ(At(f_waveForm->Vectorscope1->Bitmap, 225, 138), 0x00ff00u);
    f_waveForm->rb_rgb->click();
    EXPECT_TRUE(f_waveForm->WaveForm1->isVisible());
    EXPECT_EQ(f_waveForm->WaveForm1->WFType, scopes::TVtype::vtRGB);
    EXPECT_EQ(qRed(f_waveForm->WaveForm1->Bitmap.pixel(60, 137)), 255);

    // The colour boxes redraw the counts they have.
    EXPECT_NE(At(f_histogram->i_hist, 128, 1), 0xffffffu);  // under the curves
    f_histogram->cb_r->setChecked(false);
    f_histogram->cb_g->setChecked(false);
    f_histogram->cb_b->setChecked(false);
    EXPECT_EQ(At(f_histogram->i_hist, 128, 1), 0xffffffu);

    // Closing a window unchecks its menu item; a closed window is fed no more.
    f_histogram->close();
    EXPECT_FALSE(Item("Histogram1")->isChecked());
    f_waveForm->close();
    EXPECT_FALSE(Item("WaveForm1")->isChecked());
    const QImage before = f_histogram->i_hist.copy();
    QImage dark = Grey();
    dark.fill(QColor(40, 40, 40));
    Form1->Image1 = dark;
    Form1->RefreshScopes();
    EXPECT_EQ(f_histogram->i_hist, before);
}

TEST_F(MonitorWindows, GainCorrectionsKeepTheScopesUnfed)
{
    Item("Histogram1")->trigger();
    f_evfgain->cb_gain->setChecked(true);
    const QImage before = f_histogram->i_hist.copy();
    Form1->Image1 = Grey();
    Form1->RefreshScopes();
    EXPECT_EQ(f_histogram->i_hist, before);
}

}  // namespace
