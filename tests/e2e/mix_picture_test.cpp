// The main monitor with a flat-colour test device as the live side and a sequence of two stored frames: the
// picture shown (and painted by the monitor) is the one the picture steps compute from the same frames, as
// the mix presets, the mix slider, the onion level, Safe and the grid change it; then the presets and Safe
// on the screen of the built program under a private X server, with a marker placed by a click and the
// magnifier's pixel under the mouse.
#include "app/forms.h"
#include "app/main_window.h"
#include "capture/capture_window.h"
#include "core/image_file_io.h"
#include "core/text_file.h"
#include "model/busy.h"
#include "model/capture_setup.h"
#include "model/display.h"
#include "model/folders.h"
#include "model/frame_list.h"
#include "model/live.h"
#include "model/open_project.h"
#include "model/program_state.h"
#include "platform/delay.h"
#include "playback/mix_picture.h"
#include "playback/mix_window.h"
#include "playback/onion_settings_window.h"
#include "project/settings_window.h"
#include "tests/support/open_project.h"
#include "tests/support/program_fixture.h"
#include "tests/support/program_run.h"
#include "tests/support/test_env.h"
#include "tests/support/xvfb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QRegularExpression>
#include <QThread>
#include <QToolButton>
#include <future>
#include <gtest/gtest.h>

#include <optional>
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
        model::folders().SetFrameFolder(testkit::TestFolder() + "/");
        const QRgb colors[] = {qRgb(0, 0, 200), qRgb(0, 160, 60)};
        QStringList names;
        for (int i = 0; i < 2; ++i) {
            const QString name = QString("f%1.bmp").arg(i + 1);
            ASSERT_TRUE(Flat(colors[i]).save(model::folders().FrameFolder() + name));
            QImage read;
            ASSERT_TRUE(ImageFileIO::LoadImageFile(read, model::folders().FrameFolder() + name).ok());
            stored.push_back(read.convertToFormat(QImage::Format_BGR888));
            names.append(name);
        }
        model::frames().SetFiles(names);
        model::frames().SetSequenceFrameCount(2);
        model::frames().SetCurrentFrame(2);
        testkit::EditCurrentSequence([](TSequence& s) {
            s.file.Width = kW;
            s.file.Height = kH;
        });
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
        const QImage source = model::live().Image1().convertToFormat(QImage::Format_BGR888);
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
        v.safe.color = SafeAreaColor(true, model::live().LiveSourceOn());  // at the last frame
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
    testkit::OpenProject();
    model::busy().SetGrabberReady(true);
    StoreFrames();
    f_properties->rb_video->setChecked(true);
    model::captureSetup().SetCurrentDeviceName("Red");
    f_camera->OpenCaptureDevice();
    ASSERT_TRUE(model::live().LiveStreamRunning());
    ASSERT_EQ(QSize(model::display().CaptureWidth(), model::display().CaptureHeight()), QSize(kW, kH));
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
    ASSERT_TRUE(Until([] { return qRed(model::live().Image1().pixel(0, 0)) > 200; }));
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
    TMenuItem* grid = Form1->MenuItem(mainmenu::id::ShowGrid1);
    ASSERT_NE(grid, nullptr);
    grid->setChecked(true);
    f_windowMIX->lsb_ol2->click();  // the onion picture is built again with its overlays
    LayerOverlays gridLayers;
    gridLayers.grid = {true, model::display().GridStepX(), model::display().GridStepY(), 0, false};
    gridLayers.grid.color = (model::display().GridColor() & 0xFF) << 16 | (model::display().GridColor() & 0xFF00) | (model::display().GridColor() >> 16 & 0xFF);
    const QImage gridOnion = Onion(2, gridLayers);
    ExpectShown(
        [&] {
            RenderValues gridded = Values(f_windowMIX->se->value());
            gridded.grid = gridLayers.grid;
            return Rendered(gridded, gridOnion);
        },
        "grid");
}

// --- The built program under Xvfb ---------------------------------------------------------------------------

std::string S(const QString& text) { return text.toStdString(); }

const QString ChooserTitle = "^Welcome to Zoetrix!$";

QString DemoFile() { return QDir::homePath() + "/ZTXProjects/Demo/Demo.kvo"; }

void Start(QProcess& program, QProcessEnvironment env)
{
    testkit::AnswerBoxes(env, "Leave the application? => Yes\nPlease wait for grabbing finish. => OK\n");
    testkit::StartProgram(program, env);
}

// The project "Demo" from the chooser, then the keys of its file set to values.
void MakeDemo(const testkit::Xvfb& x, const QMap<QString, QString>& values)
{
    QProcess program;
    Start(program, x.environment());
    testkit::MakeProjectWithKeys(x, program, ChooserTitle, "Demo", values);
}

// The files of the first sequence's first count frames, from its line in the project file.
QStringList FrameFiles(int count)
{
    const auto project = text_file::Read(DemoFile());
    QString first;
    bool in = false;
    for (const QString& line : project.lines) {
        if (line.startsWith('['))
            in = line == "[SEQUENCES]";
        else if (in && line.contains('|') && first.isEmpty())
            first = line.section('|', 0, 0);
    }
    const QRegularExpressionMatch m = QRegularExpression("^(.*?)(\\d+)(\\.[^./]+)$").match(first);
    if (!m.hasMatch())
        return {};
    QStringList files;
    for (int number = 1; number <= count; ++number)
        files << m.captured(1) + QString::number(number).rightJustified(m.captured(2).size(), '0') + m.captured(3);
    return files;
}

bool Reddish(QRgb c) { return qRed(c) > 150 && qGreen(c) < 100 && qBlue(c) < 100; }

// Where the monitor sits on the screen while it shows the red card: the widest run of red pixels and the
// rows that are red at both its ends (the safe area, when shown, lies inside).
QRect MonitorOn(const QImage& screen)
{
    const auto red = [&](int x, int y) { return Reddish(screen.pixel(x, y)); };
    int bestX = 0, bestWidth = 0;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width();) {
            int end = x;
            while (end < screen.width() && red(end, y))
                ++end;
            if (end - x > bestWidth) {
                bestWidth = end - x;
                bestX = x;
            }
            x = std::max(end, x + 1);
        }
    int top = -1, bottom = -1;
    for (int y = 0; y < screen.height() && bestWidth > 0; ++y)
        if (red(bestX, y) && red(bestX + bestWidth - 1, y)) {
            top = top < 0 ? y : top;
            bottom = y;
        }
    return bestWidth > 0 ? QRect(bestX, top, bestWidth, bottom - top + 1) : QRect();
}

bool AllReddish(const QImage& picture)
{
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (!Reddish(picture.pixel(x, y)))
                return false;
    return true;
}

// The monitor's picture as kW x kH pixels, each read at the centre of its block on the screen.
QImage Sampled(const QImage& screen, const QRect& monitor)
{
    QImage picture(kW, kH, QImage::Format_RGB32);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            picture.setPixel(x, y,
                             screen.pixel(monitor.x() + (2 * x + 1) * monitor.width() / (2 * kW),
                                          monitor.y() + (2 * y + 1) * monitor.height() / (2 * kH)) |
                                 0xFF000000u);
    return picture;
}

QImage Screen(const testkit::Xvfb& x)
{
    const QString file = testkit::TestFolder() + "screen.png";
    QImage screen;
    if (x.screenshot(file))
        screen.load(file);
    return screen.convertToFormat(QImage::Format_RGB32);
}

// Whether two pixels differ beyond what two JPEG decodes of one stored frame may differ by.
bool Apart(QRgb a, QRgb b)
{
    constexpr int kDecode = 12;
    return std::abs(qRed(a) - qRed(b)) > kDecode || std::abs(qGreen(a) - qGreen(b)) > kDecode ||
           std::abs(qBlue(a) - qBlue(b)) > kDecode;
}

// Polls the screen until the monitor shows expected at every block centre; the program's own decode of the
// stored frames may differ slightly from the test's.
void ExpectOnScreen(const testkit::Xvfb& x, const QRect& monitor, const QImage& expected, const char* step)
{
    SCOPED_TRACE(step);
    int differ = 0;
    QPoint first;
    QImage seen;
    for (QDeadlineTimer deadline(120000); !deadline.hasExpired(); QThread::msleep(200)) {
        seen = Sampled(Screen(x), monitor);
        differ = 0;
        for (int y = 0; y < kH; ++y)
            for (int x0 = 0; x0 < kW; ++x0)
                if (Apart(seen.pixel(x0, y), expected.pixel(x0, y)) && differ++ == 0)
                    first = QPoint(x0, y);
        if (differ == 0)
            return;
    }
    ADD_FAILURE() << differ << " pixels differ, the first at " << first.x() << "," << first.y() << std::hex
                  << ": seen " << seen.pixel(first) << " expected " << expected.pixel(first);
}

// The main monitor's picture as the picture steps make it from the live frame and the stored frames (oldest
// first) at the project's settings below.
struct Expected {
    QImage live;
    std::vector<QImage> stored;
    QImage operator()(int mix, int levels, bool safe) const
    {
        std::vector<OnionLayer> layers;
        for (int i = int(stored.size()) - levels; i < int(stored.size()); ++i)
            layers.push_back({&stored[size_t(i)], QRect(0, 0, kW, kH), false});
        LayerOverlays overlays;
        overlays.safe = safe;
        QImage work = Flat(0), temp = Flat(0), shot = Flat(0);
        EXPECT_TRUE(ComposeOnion(layers.data(), int(layers.size()), overlays, BlendMode::Normal, 50, work, temp,
                                 shot));
        RenderValues values;
        values.mix = mix;
        values.safe.shown = safe;
        values.safe.color = SafeAreaColor(true, true);  // at the last frame, live on
        QImage buffer = Flat(0), side = Flat(0), show = Flat(0);
        EXPECT_TRUE(ComposeLiveAndMix(values, {&live, nullptr, &buffer, &side, &shot, &show}));
        EXPECT_TRUE(Orient(values, show, work));
        return show;
    }
};

TEST(MixPictureOnScreen, TheMainMonitorShowsTheLiveAndStoredFramesAsThePictureStepsMixThem)
{
    testkit::Xvfb x;
    ASSERT_TRUE(x.running());
    // Two different frames grabbed from a moving card, then a still red card as the live side.
    qputenv("ZOETRIX_VIDEO_DEVICES", "Card=testsrc2=size=64x48:rate=25");
    MakeDemo(x, {{"source", "v"},
                 {"sourcemode", "1"},
                 {"refdevs_cnt", "1"},
                 {"refdev0", "Card"},
                 {"onion", "0"},
                 {"onion_mode", "0"},
                 {"onion_opac", "50"}});
    if (HasFatalFailure())
        return;
    {
        QProcess program;
        Start(program, x.environment());
        testkit::OpenLastProject(x, program, ChooserTitle, "^Zoetrix - Demo");
        auto created = std::async(std::launch::async, [] { return testkit::RemoteMenu("New1"); });
        const QString dialog = x.waitForWindow("^Create new sequence$");
        ASSERT_FALSE(dialog.isEmpty()) << S(program.readAllStandardError());
        testkit::Keys(x, dialog, {"alt+o"});
        ASSERT_EQ(S(created.get()), "DONE");
        for (int grab = 0; grab < 2; ++grab) {
            ASSERT_EQ(S(testkit::RemoteMenu("GrabFrame1")), "DONE");
            QThread::msleep(200);  // the card moves on between the grabs
        }
        testkit::ExitThroughTheSocket(program);
    }
    Expected expected;
    for (const QString& file : FrameFiles(2)) {
        QImage read;
        ASSERT_TRUE(ImageFileIO::LoadImageFile(read, file).ok()) << S(file);
        expected.stored.push_back(read.convertToFormat(QImage::Format_BGR888));
    }
    ASSERT_EQ(expected.stored.size(), 2u);
    ASSERT_NE(expected.stored[0], expected.stored[1]) << "two different frames";

    // Made as 24-bit RGB, the card reaches the program without a colour conversion: pure red.
    qputenv("ZOETRIX_VIDEO_DEVICES", "Card=color=c=red:size=64x48:rate=25,format=bgr24");
    QProcess program;
    Start(program, x.environment());
    testkit::OpenLastProject(x, program, ChooserTitle, "^Zoetrix - Demo");
    qunsetenv("ZOETRIX_VIDEO_DEVICES");

    // Live Only: the red card fills the monitor, at the size the window gives it, under the safe area a new
    // project shows; Safe Area takes the safe area away.
    ASSERT_EQ(S(testkit::RemoteMenu("CameraOnly1")), "DONE");
    // Read once the layout settled: the same place on two screens in a row.
    x.waitForStillWindows();
    QRect monitor, before;
    for (QDeadlineTimer deadline(120000); !deadline.hasExpired() && (monitor.width() < kW || monitor != before);
         QThread::msleep(200)) {
        before = monitor;
        monitor = MonitorOn(Screen(x));
    }
    ASSERT_GE(monitor.width(), kW) << "the monitor shows no live picture";
    ASSERT_GE(monitor.height(), kH);
    EXPECT_NEAR(double(monitor.width()) / monitor.height(), double(kW) / kH, 0.02);
    expected.live = Flat(qRgb(255, 0, 0));
    ExpectOnScreen(x, monitor, expected(255, 1, true), "live only, safe");
    ASSERT_EQ(S(testkit::RemoteMenu("SafeArea1")), "DONE");
    ExpectOnScreen(x, monitor, expected(255, 1, false), "live only");
    const QImage shown = Sampled(Screen(x), monitor);
    EXPECT_TRUE(AllReddish(shown)) << "the live card alone";

    // Stored Only after Live Only: the newest stored frame, its layer built again without the safe frame.
    ASSERT_EQ(S(testkit::RemoteMenu("StoredOnly1")), "DONE");
    ExpectOnScreen(x, monitor, expected.stored[1], "stored only");

    // Halfmix, then Safe: live over stored, then the safe area on both sides.
    ASSERT_EQ(S(testkit::RemoteMenu("Halfmix1")), "DONE");
    ExpectOnScreen(x, monitor, expected(128, 1, false), "halfmix");

    ASSERT_EQ(S(testkit::RemoteMenu("SafeArea1")), "DONE");
    ExpectOnScreen(x, monitor, expected(128, 1, true), "halfmix, safe");

    testkit::ExitThroughTheSocket(program);
}

// --- The exposure warning on SMPTE bars --------------------------------------------------------------------

bool White(QRgb c) { return qRed(c) > 240 && qGreen(c) > 240 && qBlue(c) > 240; }
bool Black(QRgb c) { return qRed(c) < 12 && qGreen(c) < 12 && qBlue(c) < 12; }
bool Near(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}
const QRgb WarnedOver = qRgb(250, 50, 50), WarnedUnder = qRgb(50, 50, 250);

// The screen once it shows the same picture twice in a row.
QImage StillScreen(const testkit::Xvfb& x)
{
    QImage last = x.screen(), now;
    for (QDeadlineTimer deadline(30000); !deadline.hasExpired(); last = now) {
        QThread::msleep(300);
        now = x.screen();
        if (!now.isNull() && now == last)
            break;
    }
    return last.convertToFormat(QImage::Format_RGB32);
}

// The pixels of a screen against the plain bars shown before: those that were white or black and now show
// the warning's red or blue, and the place they take.
struct Warned {
    int over = 0, under = 0;
    QRect area;
};
Warned WarnedPixels(const QImage& plain, const QImage& now, int tolerance)
{
    Warned w;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x) {
            const QRgb before = plain.pixel(x, y), after = now.pixel(x, y);
            const bool over = White(before) && Near(after, WarnedOver, tolerance);
            const bool under = Black(before) && Near(after, WarnedUnder, tolerance);
            w.over += over;
            w.under += under;
            if (over || under)
                w.area |= QRect(x, y, 1, 1);
        }
    return w;
}

// Inside area, the share of the plain picture's pixels that now show as expected: white ones as over, black
// ones as under, all others as they were.
struct Shares {
    double white = 0, black = 0, others = 0;
};
Shares SharesIn(const QImage& plain, const QImage& now, const QRect& area, QRgb over, QRgb under, int tolerance)
{
    int whites = 0, blacks = 0, others = 0, whiteOk = 0, blackOk = 0, othersOk = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb before = plain.pixel(x, y), after = now.pixel(x, y);
            if (White(before)) {
                ++whites;
                whiteOk += Near(after, over, tolerance);
            } else if (Black(before)) {
                ++blacks;
                blackOk += Near(after, under, tolerance);
            } else {
                ++others;
                othersOk += Near(after, before, tolerance);
            }
        }
    return {whites ? double(whiteOk) / whites : 0, blacks ? double(blackOk) / blacks : 0,
            others ? double(othersOk) / others : 0};
}

// The share of the pixels inside area that show as they did in plain.
double SameShare(const QImage& plain, const QImage& now, const QRect& area, int tolerance)
{
    int same = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            same += Near(now.pixel(x, y), plain.pixel(x, y), tolerance);
    return area.isEmpty() ? 0 : double(same) / (area.width() * area.height());
}

// Opens the View menu as a person does: a click on File in the main window's menu bar, then Right twice (the
// Edit Picture menu is hidden), then Down `downs` times from its first item (disabled items are passed
// over). The screen with the menu open.
QImage OpenViewMenuAt(const testkit::Xvfb& x, const QString& main, int downs)
{
    x.run("xdotool", {"windowraise", main});
    x.waitForStillWindows();
    testkit::ClickAt(x, x.geometry(main).topLeft() + QPoint(12, 8));
    if (!testkit::Until([&] { return x.popupMenuShown(); }, 10000))
        return {};
    QStringList keys{"key", "Right", "Right"};
    for (int i = 0; i < downs; ++i)
        keys << "Down";
    x.run("xdotool", keys);
    return StillScreen(x);
}

// The pixels of area dark enough to be the text of an enabled menu item.
int DarkPixels(const QImage& screen, const QRect& area)
{
    int dark = 0;
    for (int y = std::max(area.top(), 0); y <= area.bottom() && y < screen.height(); ++y)
        for (int x = std::max(area.left(), 0); x <= area.right() && x < screen.width(); ++x) {
            const QRgb c = screen.pixel(x, y);
            dark += qRed(c) < 100 && qGreen(c) < 100 && qBlue(c) < 100;
        }
    return dark;
}

// The highlighted row of a menu shown over the main window.
QRect HighlightedRow(const QImage& screen, const QRect& main)
{
    const QRgb highlight = qRgb(48, 140, 198);
    QRect row;
    for (int y = main.top(); y < screen.height(); ++y) {
        int run = 0;
        for (int x = main.left(); x <= main.right() && x < screen.width(); ++x)
            run += Near(screen.pixel(x, y), highlight, 12);
        if (run > 100)
            row |= QRect(main.left(), y, 1, 1);
    }
    if (row.isEmpty())
        return row;
    int left = row.left(), right = row.left();
    for (int x = main.left(); x <= main.right(); ++x)
        if (Near(screen.pixel(x, row.center().y()), highlight, 12)) {
            left = std::min(left == row.left() ? x : left, x);
            right = x;
        }
    return QRect(QPoint(left, row.top()), QPoint(right, row.bottom()));
}

// The middle of the menu-bar title shown as open, in the main window's top row of menu titles.
QPoint HighlightedTitle(const QImage& screen, const QRect& main)
{
    const int y = main.top() + 8;
    int left = -1, right = -1;
    for (int x = main.left(); x <= main.right() && x < screen.width(); ++x)
        if (Near(screen.pixel(x, y), qRgb(48, 140, 198), 12)) {
            left = left < 0 ? x : left;
            right = x;
        }
    return left < 0 ? QPoint() : QPoint((left + right) / 2, y);
}

TEST(MixPictureOnScreen, TheBroadcastWarningPaintsTheBarsWhiteRedAndBlackBlueLiveAndOnTheGrabbedShot)
{
    testkit::Xvfb x;
    ASSERT_TRUE(x.running());
    // Made as 24-bit RGB the bars reach the program with their white at 255 and their black at 0.
    qputenv("ZOETRIX_VIDEO_DEVICES", "Bars=smptebars=size=320x240:rate=25,format=bgr24");
    MakeDemo(x, {{"source", "v"}, {"sourcemode", "1"}, {"refdevs_cnt", "1"}, {"refdev0", "Bars"}});
    if (HasFatalFailure())
        return;
    QProcess program;
    QProcessEnvironment env = x.environment();
    testkit::AnswerBoxes(env, "Leave the application? => Yes\nPlease wait for grabbing finish. => OK\n"
                              "No camcorder. => OK\n");
    testkit::StartProgram(program, env);
    testkit::OpenLastProject(x, program, ChooserTitle, "^Zoetrix - Demo");
    qunsetenv("ZOETRIX_VIDEO_DEVICES");
    testkit::NewSequenceThroughTheMenu(x, program);
    ASSERT_EQ(S(testkit::RemoteMenu("CameraOnly1")), "DONE");
    ASSERT_EQ(S(testkit::RemoteMenu("SafeArea1")), "DONE");  // a new project shows the safe area
    x.waitForStillWindows();
    const QImage plain = StillScreen(x);

    // View, Safe Color Warning, Broadcast: on the monitor the bars' white turns red and their black blue;
    // every other bar stays. On the way, Split View and Refresh Video Split above Safe Area are greyed.
    const QString main = x.waitForWindow("^Zoetrix - Demo");
    const QString mix = x.waitForWindow("^Mix window - ");
    ASSERT_FALSE(main.isEmpty());
    ASSERT_FALSE(mix.isEmpty());
    const QImage menu = OpenViewMenuAt(x, main, 7);
    const QRect safeArea = HighlightedRow(menu, x.geometry(main));
    ASSERT_GT(safeArea.height(), 8) << "no item highlighted";
    const QPoint viewTitle = HighlightedTitle(menu, x.geometry(main));
    ASSERT_FALSE(viewTitle.isNull()) << "View's title not shown open";
    const int h = safeArea.height();
    EXPECT_EQ(DarkPixels(menu, QRect(safeArea.left() + 20, safeArea.top() - 2 * h - 4, 200, 2 * h + 4)), 0)
        << "Split View is greyed";
    EXPECT_GT(DarkPixels(menu, QRect(safeArea.left() + 20, safeArea.bottom() + 1, 200, h)), 0)
        << "Safe Color Warning below is not";
    x.run("xdotool", {"key", "Down", "Right", "Down", "Down", "Return"});
    x.run("xdotool", {"windowraise", mix});
    Warned warned;
    ASSERT_TRUE(testkit::Until([&] {
        warned = WarnedPixels(plain, StillScreen(x), 3);
        return warned.over > 1000 && warned.under > 1000;
    })) << warned.over << " red, " << warned.under << " blue";
    const QRect monitor = warned.area;
    SCOPED_TRACE(::testing::Message() << "monitor part " << monitor.x() << "," << monitor.y() << " "
                                      << monitor.width() << "x" << monitor.height());
    // The mix of live only may leave a step of 1 of the opacity table.
    const Shares live = SharesIn(plain, StillScreen(x), monitor, WarnedOver, WarnedUnder, 3);
    EXPECT_GT(live.white, 0.97);
    EXPECT_GT(live.black, 0.97);
    EXPECT_GT(live.others, 0.97);

    // A grab with Automix off and the stored side alone: the monitor shows the shot picture, which carries
    // the warning as the live side does.
    ASSERT_EQ(S(testkit::RemoteMenu("AutoHalfmix1")), "DONE");
    ASSERT_EQ(S(testkit::RemoteMenu("StoredOnly1")), "DONE");
    ASSERT_EQ(S(testkit::RemoteMenu("GrabFrame1")), "DONE");
    x.waitForStillWindows();
    x.run("xdotool", {"windowraise", mix});  // the grab ends with the main window in front
    Shares grabbed;
    EXPECT_TRUE(testkit::Until([&] {
        grabbed = SharesIn(plain, StillScreen(x), monitor, WarnedOver, WarnedUnder, 6);
        return grabbed.white > 0.97 && grabbed.black > 0.97;
    })) << grabbed.white << " of the white, " << grabbed.black << " of the black";

    // Off: the plain bars on the live side, and on the stored side, built again from the frame file.
    // Right in an open menu steps to the next frame once the sequence has one: a click on View's title
    // opens it, with no item picked yet, and Return opens the warning's submenu.
    x.run("xdotool", {"windowraise", main});
    x.waitForStillWindows();
    const QImage closed = StillScreen(x);
    testkit::ClickAt(x, viewTitle);
    ASSERT_TRUE(testkit::Until([&] { return StillScreen(x) != closed; }, 10000)) << "View does not open";
    QStringList keys{"key"};
    for (int i = 0; i < 9; ++i)
        keys << "Down";
    x.run("xdotool", keys << "Return");
    StillScreen(x);
    x.run("xdotool", {"key", "Return"});
    ASSERT_EQ(S(testkit::RemoteMenu("CameraOnly1")), "DONE");
    x.waitForStillWindows();
    x.run("xdotool", {"windowraise", mix});
    for (const char* side : {"live", "stored"}) {
        SCOPED_TRACE(side);
        // A video grab stores a short average, blurred and sharpened again, which softens the bars' edges.
        double least = 0.97;
        if (std::string(side) == "stored") {
            ASSERT_EQ(S(testkit::RemoteMenu("StoredOnly1")), "DONE");
            least = 0.9;
        }
        double same = 0;
        EXPECT_TRUE(testkit::Until([&] {
            same = SameShare(plain, StillScreen(x), monitor, 12);
            return same > least;
        })) << same;
        const Warned left = WarnedPixels(plain, StillScreen(x), 30);
        EXPECT_EQ(left.over + left.under, 0);
    }

    // One stream: V twice leaves the live stream as it was, and a new sequence is made.
    testkit::Keys(x, main, {"v"});
    testkit::Keys(x, main, {"v"});
    testkit::NewSequenceThroughTheMenu(x, program);
    const QString errors = testkit::ExitThroughTheSocket(program);
    EXPECT_FALSE(errors.contains("No camcorder.")) << S(errors);
}

// A moving card of one stream: Split View is disabled, so its key holds no live picture back.
TEST(MixPictureOnScreen, WithOneStreamSplitViewIsOffAndItsKeyLeavesTheLivePictureMoving)
{
    testkit::Xvfb x;
    ASSERT_TRUE(x.running());
    qputenv("ZOETRIX_VIDEO_DEVICES", "Card=testsrc2=size=64x48:rate=25");
    MakeDemo(x, {{"source", "v"}, {"sourcemode", "1"}, {"refdevs_cnt", "1"}, {"refdev0", "Card"}});
    if (HasFatalFailure())
        return;
    QProcess program;
    Start(program, x.environment());
    testkit::OpenLastProject(x, program, ChooserTitle, "^Zoetrix - Demo");
    qunsetenv("ZOETRIX_VIDEO_DEVICES");
    ASSERT_EQ(S(testkit::RemoteMenu("CameraOnly1")), "DONE");
    const QString main = x.waitForWindow("^Zoetrix - Demo");
    const QString mix = x.waitForWindow("^Mix window - ");
    ASSERT_FALSE(main.isEmpty());
    ASSERT_FALSE(mix.isEmpty());
    x.waitForStillWindows();
    testkit::Keys(x, main, {"v"});
    // The monitor goes on changing with the card: three different looks in a row.
    QImage last = testkit::WindowShot(x, mix);
    int changes = 0;
    for (QDeadlineTimer deadline(60000); changes < 3 && !deadline.hasExpired(); QThread::msleep(100)) {
        const QImage now = testkit::WindowShot(x, mix);
        if (!now.isNull() && now != last) {
            ++changes;
            last = now;
        }
    }
    EXPECT_EQ(changes, 3) << "the live picture stood still";
    testkit::ExitThroughTheSocket(program);
}

// The [MARKERS] lines of the demo project, without the counter.
QStringList MarkerLines()
{
    const auto read = text_file::Read(DemoFile());
    QStringList lines;
    const int start = read.ok ? int(read.lines.indexOf("[MARKERS]")) : -1;
    for (int i = start + 1; start >= 0 && i < read.lines.size() && !read.lines[i].startsWith('['); ++i)
        if (!read.lines[i].startsWith("index=") && !read.lines[i].isEmpty())
            lines << read.lines[i];
    return lines;
}

// The screen point over picture pixel p of a kW x kH picture shown in monitor.
QPoint OverPixel(const QRect& monitor, QPoint p)
{
    return {monitor.x() + (2 * p.x() + 1) * monitor.width() / (2 * kW),
            monitor.y() + (2 * p.y() + 1) * monitor.height() / (2 * kH)};
}

// The magnifier's cross: the pixels of the inverted colour around its centre; the centre's own colour.
std::optional<QRgb> CrossCentre(const QImage& shot, QRgb around)
{
    const QRgb inverted = ~around & 0xFFFFFFu;
    QRect box;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (!Apart(shot.pixel(x, y) & 0xFFFFFF, inverted))
                box |= QRect(x, y, 1, 1);
    if (box.width() != 5 || box.height() != 5)
        return std::nullopt;
    return shot.pixel(box.center()) & 0xFFFFFF;
}

TEST(MixPictureOnScreen, AMarkerClickIsStoredInPictureCoordinatesAndTheMagnifierShowsThePixel)
{
    testkit::Xvfb x;
    ASSERT_TRUE(x.running());
    MakeDemo(x, {{"source", "v"}, {"sourcemode", "1"}, {"refdevs_cnt", "1"}, {"refdev0", "Card"}});
    if (HasFatalFailure())
        return;
    // A red card with a green square inside it.
    qputenv("ZOETRIX_VIDEO_DEVICES",
            "Card=color=c=red:size=64x48:rate=25,format=bgr24,drawbox=x=40:y=10:w=16:h=16:color=0x00FF00:t=fill,format=bgr24");
    QProcess program;
    Start(program, x.environment());
    testkit::OpenLastProject(x, program, ChooserTitle, "^Zoetrix - Demo");
    qunsetenv("ZOETRIX_VIDEO_DEVICES");
    ASSERT_EQ(S(testkit::RemoteMenu("CameraOnly1")), "DONE");
    ASSERT_EQ(S(testkit::RemoteMenu("SafeArea1")), "DONE");
    // A marker at picture (10, 20), then with Flip Horizontal at the same place on the screen: mirrored.
    // The markers panel changes the window's layout: the monitor is found after it settled.
    ASSERT_EQ(S(testkit::RemoteMenu("NewMarker1")), "DONE");
    x.waitForStillWindows();
    QRect monitor;
    for (QDeadlineTimer deadline(120000); !deadline.hasExpired() && monitor.width() < kW; QThread::msleep(200))
        monitor = MonitorOn(Screen(x));
    ASSERT_GE(monitor.width(), kW) << "the monitor shows no live picture";
    testkit::ClickAt(x, OverPixel(monitor, {10, 20}));
    ASSERT_TRUE(testkit::Until([] { return MarkerLines().size() == 1; })) << S(program.readAllStandardError());
    EXPECT_TRUE(MarkerLines()[0].startsWith("Marker000|10|20|")) << S(MarkerLines()[0]);
    ASSERT_EQ(S(testkit::RemoteMenu("FlipHorizontal1")), "DONE");
    testkit::ClickAt(x, OverPixel(monitor, {10, 20}));
    ASSERT_TRUE(testkit::Until([] { return MarkerLines().size() == 2; }));
    EXPECT_TRUE(MarkerLines()[1].startsWith("Marker001|53|20|")) << S(MarkerLines()[1]);
    ASSERT_EQ(S(testkit::RemoteMenu("FlipHorizontal1")), "DONE");

    // The magnifier at a larger factor over a red pixel, then over a green one.
    ASSERT_EQ(S(testkit::RemoteMenu("Zoom1")), "DONE");
    const QString zoom = x.waitForWindow("^Zoom");
    ASSERT_FALSE(zoom.isEmpty());
    // Out of the monitor's way, at the bottom of the screen.
    const int bottom = Screen(x).height() - x.geometry(zoom).height() - 30;
    x.run("xdotool", {"windowmove", "--sync", zoom, "0", QString::number(bottom)});
    x.waitForStillWindows();
    for (int step = 0; step < 8; ++step)
        ASSERT_EQ(S(testkit::RemoteMenu("zoom2")), "DONE");
    const struct {
        QPoint pixel;
        QRgb colour;
    } points[] = {{{10, 20}, qRgb(255, 0, 0) & 0xFFFFFF}, {{48, 18}, qRgb(0, 255, 0) & 0xFFFFFF}};
    for (const auto& point : points) {
        const QPoint at = OverPixel(monitor, point.pixel);
        x.run("xdotool", {"mousemove", "--sync", QString::number(at.x()), QString::number(at.y())});
        const QString title = QString("^Zoom at %1, %2 \\(video\\)").arg(point.pixel.x()).arg(point.pixel.y());
        EXPECT_FALSE(x.waitForWindow(title, 120000).isEmpty()) << S(title);
        std::optional<QRgb> centre;
        testkit::Until([&] {
            centre = CrossCentre(testkit::WindowShot(x, zoom), point.colour);
            return centre.has_value() && !Apart(*centre, point.colour);
        });
        ASSERT_TRUE(centre.has_value()) << "no cross around " << point.pixel.x() << "," << point.pixel.y();
        EXPECT_FALSE(Apart(*centre, point.colour)) << std::hex << *centre;
    }
    testkit::ExitThroughTheSocket(program);
}

}  // namespace
