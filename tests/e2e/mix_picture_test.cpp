// The main monitor with a flat-colour test device as the live side and a sequence of two stored frames: the
// picture shown (and painted by the monitor) is the one the picture steps compute from the same frames, as
// the mix presets, the mix slider, the onion level, Safe and the grid change it.
#include "app/forms.h"
#include "app/main_window.h"
#include "capture/capture_window.h"
#include "core/image_file_io.h"
#include "core/program_state.h"
#include "platform/delay.h"
#include "playback/mix_picture.h"
#include "playback/mix_window.h"
#include "playback/onion_settings_window.h"
#include "project/settings_window.h"
#include "tests/support/program_fixture.h"
#include "tests/support/test_env.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace mixpicture;

constexpr int kW = 64, kH = 48;

QImage Flat(QRgb color)
{
    QImage image(kW, kH, QImage::Format_BGR888);
    image.fill(QColor::fromRgb(color));
    return image;
}

class MixPicture : public testkit::ProgramFixture {
protected:
    // The two stored frames, oldest first, as files of the frame folder and as read back.
    void StoreFrames()
    {
        FrameFolder = testkit::TestFolder() + "/";
        const QRgb colors[] = {qRgb(0, 0, 200), qRgb(0, 160, 60)};
        for (int i = 0; i < 2; ++i) {
            const QString name = QString("f%1.bmp").arg(i + 1);
            ASSERT_TRUE(Flat(colors[i]).save(FrameFolder + name));
            QImage read;
            ASSERT_TRUE(ImageFileIO::LoadImageFile(read, FrameFolder + name).ok());
            stored.push_back(read.convertToFormat(QImage::Format_BGR888));
            Form1->lb_files.append(name);
        }
        SequenceFrameCount = FrameListCount = 2;
        CurrentFrame = 2;
        CurrentSequence.file.Width = kW;
        CurrentSequence.file.Height = kH;
    }

    // The onion picture of the newest levels stored frames with the overlays the controls ask for.
    QImage Onion(int levels, const LayerOverlays& overlays) const
    {
        std::vector<OnionLayer> layers;
        for (int i = 2 - levels; i < 2; ++i)
            layers.push_back({&stored[size_t(i)], QRect(0, 0, kW, kH), false});
        QImage work = Flat(0), temp = Flat(0), shot = Flat(0);
        const auto mode = BlendMode(f_onionSets->cb_osModes->currentIndex());
        EXPECT_TRUE(ComposeOnion(layers.data(), int(layers.size()), overlays, mode,
                                 f_onionSets->rx_osOpacity->value(), work, temp, shot));
        return shot;
    }

    // The render of the live frame over shot with values.
    static QImage Rendered(const RenderValues& values, const QImage& shot)
    {
        const QImage source = Form1->Image1.convertToFormat(QImage::Format_BGR888);
        QImage buffer = Flat(0), live = Flat(0), show = Flat(0), work = Flat(0);
        EXPECT_TRUE(ComposeLiveAndMix(values, {&source, nullptr, &buffer, &live, &shot, &show}));
        EXPECT_TRUE(Orient(values, show, work));
        return show;
    }

    static RenderValues Values(int mix)
    {
        RenderValues v;
        v.mix = mix;
        v.safe.titleSafe = f_properties->cb_titlesafe->isChecked();
        v.safe.centerCross = f_properties->cb_centercross->isChecked();
        v.safe.centerLines = f_properties->cb_centerlines->isChecked();
        v.safe.contour = f_properties->cb_bContour->isChecked();
        v.safe.color = SafeAreaColor(true, LiveSourceOn);  // at the last frame
        return v;
    }

    // The shown picture becomes the expected one, computed from the live frame of the moment, and the monitor
    // paints it.
    template <typename F>
    void ExpectShown(F expectedNow, const char* step)
    {
        SCOPED_TRACE(step);
        QImage expected;
        const bool shown = Until([&] {
            expected = expectedNow();
            return f_windowMIX->fi_show == expected;
        });
        EXPECT_TRUE(shown) << std::hex << "centre " << f_windowMIX->fi_show.pixel(kW / 2, kH / 2) << " expected "
                           << expected.pixel(kW / 2, kH / 2);
        // Offscreen, the monitor may have no size yet; it then paints at the picture's own size.
        if (f_windowMIX->fi_showView->size().isEmpty())
            f_windowMIX->fi_showView->resize(kW, kH);
        const QImage painted = f_windowMIX->fi_showView->grab().toImage();
        ASSERT_FALSE(painted.isNull()) << f_windowMIX->fi_showView->width() << "x"
                                       << f_windowMIX->fi_showView->height();
        EXPECT_EQ(painted.pixel(painted.width() / 4, painted.height() / 4) & 0xFFFFFF,
                  expected.pixel(kW / 4, kH / 4) & 0xFFFFFF);
    }

    std::vector<QImage> stored;
};

TEST_F(MixPicture, TheMonitorShowsWhatThePictureStepsMakeOfTheLiveAndStoredFrames)
{
    qputenv("ZOETRIX_VIDEO_DEVICES", "Red=color=c=red:size=64x48:rate=25");
    platform::SetDelayScale(0);
    StartProgram();
    ProjectOpen = true;
    GrabberReady = true;
    StoreFrames();
    f_properties->rb_video->setChecked(true);
    CurrentDeviceName = "Red";
    f_camera->OpenCaptureDevice();
    ASSERT_TRUE(LiveStreamRunning);
    ASSERT_EQ(QSize(CaptureWidth, CaptureHeight), QSize(kW, kH));
    Form1->CreateBitmaps();
    f_windowMIX->b_st_live->setChecked(false);
    f_windowMIX->b_st_live->click();
    ASSERT_TRUE(f_windowMIX->cb_live->isChecked());
    f_windowMIX->show();
    f_windowMIX->FormResize();
    if (f_windowMIX->cb_safe->isChecked())
        f_windowMIX->cb_safe->click();
    ASSERT_FALSE(f_windowMIX->cb_safe->isChecked());

    // Full Live: the live picture alone, red as the device makes it.
    f_windowMIX->b_100->click();
    ASSERT_TRUE(Until([] { return qRed(Form1->Image1.pixel(0, 0)) > 200; }));
    const QImage none = Flat(0);
    ExpectShown([&] { return Rendered(Values(255), none); }, "full live");
    EXPECT_GT(qRed(f_windowMIX->fi_show.pixel(0, 0)), 200);

    // Full Stored: the newest stored frame (onion level 1).
    f_windowMIX->b_0->click();
    ExpectShown([&] { return stored[1]; }, "full stored");

    // The mix slider half way: live over stored by the opacity table.
    f_windowMIX->se->setValue(128);
    ASSERT_EQ(f_windowMIX->se->value(), 128);
    const QImage level1 = Onion(1, {});
    ExpectShown([&] { return Rendered(Values(f_windowMIX->se->value()), level1); }, "half mix");

    // Onion level 2: the older frame, the newer blended over it.
    f_windowMIX->lsb_ol2->click();
    const QImage level2 = Onion(2, {});
    ASSERT_NE(level2, level1);
    ExpectShown([&] { return Rendered(Values(f_windowMIX->se->value()), level2); }, "onion level 2");

    // Safe: the safe-area frame on each onion layer and the safe area over the live side.
    f_windowMIX->cb_safe->click();
    ASSERT_TRUE(f_windowMIX->cb_safe->isChecked());
    LayerOverlays safeLayers;
    safeLayers.safe = true;
    const QImage safeOnion = Onion(2, safeLayers);
    ExpectShown(
        [&] {
            RenderValues safe = Values(f_windowMIX->se->value());
            safe.safe.shown = true;
            return Rendered(safe, safeOnion);
        },
        "safe");
    f_windowMIX->cb_safe->click();

    // The grid: on the onion layers and over the live side.
    TMenuItem* grid = Form1->MenuItem("ShowGrid1");
    ASSERT_NE(grid, nullptr);
    grid->setChecked(true);
    f_windowMIX->lsb_ol2->click();  // the onion picture is built again with its overlays
    LayerOverlays gridLayers;
    gridLayers.grid = {true, GridStepX, GridStepY, 0, false};
    gridLayers.grid.color = (GridColor & 0xFF) << 16 | (GridColor & 0xFF00) | (GridColor >> 16 & 0xFF);
    const QImage gridOnion = Onion(2, gridLayers);
    ExpectShown(
        [&] {
            RenderValues gridded = Values(f_windowMIX->se->value());
            gridded.grid = gridLayers.grid;
            return Rendered(gridded, gridOnion);
        },
        "grid");
}

}  // namespace
