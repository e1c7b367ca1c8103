/*
 * Drives TRAMPlayer with small JPEG files written to a temporary folder. LoadRange fills the cache
 * while the event loop runs and reports its end through OnLoaded; after that the tests step play
 * themselves by calling WMNextFrame, since the timer hooks only record what was asked of them.
 * Most checks compare PlayList, whose numbers index both FileList and Bitmaps, so the three have
 * to stay in step through loads, cancels and appends. The RamFrames tests at the end call the
 * picture functions directly, without a player.
 */
#include "playback/ram_player.h"

#include "core/image_file_io.h"
#include "tests/support/fixtures.h"

#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Frames told apart by their colour: frame n is grey n x 20 (a JPEG keeps a flat grey within a step).
class RamPlayerTest : public testing::Test {
protected:
    void SetUp() override
    {
        dir = folder.path() + '/';
        // No real timer is started: the hooks note the interval and whether ticks are wanted, so
        // play advances only when a test calls WMNextFrame and the results do not depend on
        // timing.
        player.StartTicks = [this](int ms) {
            ticking = true;
            startedMs = ms;
        };
        player.StopTicks = [this] { ticking = false; };
        player.Ext = ".jpg";
    }

    // Write(3) saves f_0003.jpg in grey 60 and returns the name without the folder, as the box
    // lists need it. n has to stay at 12 or below, since 13 x 20 is past 255. The check is an
    // EXPECT because an ASSERT cannot be used in a function that returns a value.
    QString Write(int n, int width = 64, int height = 48)
    {
        const QString name = QString("f_%1.jpg").arg(n, 4, 10, QChar('0'));
        const QImage picture = testkit::SolidImage(width, height, QColor(n * 20, n * 20, n * 20),
                                                   QImage::Format_BGR888);
        EXPECT_TRUE(ImageFileIO::SaveImageFile(picture, dir + name).ok());
        return name;
    }

    // Loads and waits for the end of the load; the event loop only runs the fill's hand-overs.
    void Load(const QStringList& box, int from, int to, int step = 1)
    {
        bool loaded = false;
        // The callback is set before the load starts, so the end cannot be missed. It refers to a
        // local variable, so a later load needs a callback of its own.
        player.OnLoaded = [&] { loaded = true; };
        player.LoadRange(dir, box, from, to, step, false, nullptr);
        WaitFor(loaded);
    }

    static void WaitFor(const bool& flag)
    {
        QEventLoop loop;
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
        guard.start(20000);
        // WaitForMoreEvents sleeps until something arrives. The guard's own time-out is such an
        // event, so a load that never ends wakes the loop after 20 seconds, isActive turns false
        // and the check below fails instead of hanging.
        while (!flag && guard.isActive())
            loop.processEvents(QEventLoop::WaitForMoreEvents);
        ASSERT_TRUE(flag) << "the load did not end";
    }

    int ShownGrey() const { return qRed(player.ShownPicture().pixel(8, 8)); }

    QTemporaryDir folder;
    QString dir;
    TRAMPlayer player;
    bool ticking = false;
    int startedMs = 0;
};

}  // namespace

TEST_F(RamPlayerTest, LoadsEachFileOnceInPlayListOrder)
{
    QStringList box;
    for (int n : {1, 2, 2, 3, 1, 4})
        box << Write(n).replace(".jpg", ".bmp");  // the extension is replaced by Ext
    Load(box, 1, 6);
    EXPECT_FALSE(player.Loading());
    ASSERT_EQ(player.CachedCount, 4);
    // Six entries name four files: 2 is held for two positions, and 1 returns at position 4 with
    // its old index 0.
    EXPECT_EQ(player.PlayList(), (QList<int>{0, 1, 1, 2, 0, 3}));
    EXPECT_EQ(player.StopFrame, 5);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(qRed(player.Bitmaps[i].pixel(3, 3)), (QList<int>{1, 2, 3, 4}[i]) * 20, 3) << i;
    // The files were written from BGR888 pictures; the cache holds its frames as RGB32 whatever
    // the source was.
    EXPECT_EQ(player.Bitmaps[0].format(), QImage::Format_RGB32);
}

TEST_F(RamPlayerTest, TicksWalkThePlayListAndStopTheTimer)
{
    const QStringList box = {Write(1), Write(2), Write(3)};
    Load(box, 1, 3);
    player.Delay = 40;
    player.Loop = false;
    int stops = 0, starts = 0;
    player.OnStop = [&] { ++stops; };
    player.OnStart = [&] { ++starts; };
    player.Play();
    EXPECT_TRUE(ticking);
    EXPECT_EQ(startedMs, 40);
    EXPECT_EQ(starts, 1);
    // Play has already painted position 0 before the first tick, so the list starts with it.
    QList<int> shown = {player.ShownIndex()};
    while (player.Playing) {
        player.WMNextFrame();
        shown << player.ShownIndex();
    }
    // The third tick finds no next position, shows the last one again and stops. The loop above
    // relies on this, as it ends only when Playing goes off.
    EXPECT_EQ(shown, (QList<int>{0, 1, 2, 2}));
    EXPECT_FALSE(ticking);
    EXPECT_EQ(stops, 1);
    EXPECT_NEAR(ShownGrey(), 60, 3);
}

TEST_F(RamPlayerTest, OneFrameDoesNotPlay)
{
    Load({Write(1)}, 1, 1);
    player.Play();
    EXPECT_FALSE(player.Playing);
    EXPECT_FALSE(ticking);
}

TEST_F(RamPlayerTest, AFailingFileEndsTheLoadWithWhatCameBefore)
{
    const QStringList box = {Write(1), Write(2), "missing.jpg", Write(3), Write(1)};
    Load(box, 1, 5);
    EXPECT_EQ(player.CachedCount, 2);
    // The load ends at the missing third entry. Even the fifth, whose file is already cached as
    // index 0, is left out, so the play list has no gap.
    EXPECT_EQ(player.PlayList(), (QList<int>{0, 1}));
    EXPECT_EQ(player.FileList().size(), 2);
    EXPECT_EQ(player.StopFrame, 1);
}

TEST_F(RamPlayerTest, QualityDivisorScalesTheCache)
{
    player.QualityDiv = 4;
    Load({Write(1, 640, 480), Write(2, 640, 480)}, 1, 2);
    ASSERT_EQ(player.CachedCount, 2);
    EXPECT_EQ(player.Bitmaps[0].size(), QSize(160, 120));
    player.QualityDiv = 3;
    player.Clear();
    Load({Write(3, 640, 480)}, 1, 1);
    // 640 / 3 is 213.3, cut to 213, and 480 / 3 is 160. The cache is cleared first, so that no
    // picture of the old divisor stays beside the new one.
    EXPECT_EQ(player.Bitmaps[0].size(), QSize(213, 160));
}

TEST_F(RamPlayerTest, ClearAndNewLoadsDuringAFillLeaveConsistentLists)
{
    QStringList box;
    for (int n = 1; n <= 8; ++n)
        box << Write(n);
    bool loaded = false;
    player.OnLoaded = [&] { loaded = true; };
    player.LoadRange(dir, box, 1, 8, 1, false, nullptr);
    player.Clear();  // the fill is cancelled before the lists go
    EXPECT_EQ(player.CachedCount, 0);
    EXPECT_TRUE(player.PlayList().isEmpty());
    Load(box, 3, 4);
    EXPECT_EQ(player.CachedCount, 2);
    EXPECT_EQ(player.PlayList(), (QList<int>{0, 1}));
    // Grey 60 is frame 3, the first of the new range. A late hand-over from the cancelled fill
    // would put frame 1, grey 20, here.
    EXPECT_NEAR(qRed(player.Bitmaps[0].pixel(1, 1)), 60, 3);
}

TEST_F(RamPlayerTest, CancelKeepsTheFramesArrived)
{
    QStringList box;
    for (int n = 1; n <= 6; ++n)
        box << Write(n);
    bool loaded = false;
    player.OnLoaded = [&] { loaded = true; };
    player.LoadRange(dir, box, 1, 6, 1, false, nullptr);
    EXPECT_TRUE(player.Loading());
    player.SetPosition(0);  // ignored while loading
    player.CancelLoad();
    WaitFor(loaded);
    EXPECT_FALSE(player.Loading());
    // How many frames arrive before the cancel depends on timing, so only the agreement of the
    // lists is checked. The six files differ, so positions and pictures must be equal in number;
    // with none arrived StopFrame is -1.
    EXPECT_EQ(player.PlayList().size(), player.CachedCount);
    EXPECT_EQ(player.StopFrame, player.CachedCount - 1);
}

TEST_F(RamPlayerTest, ANewLoadFreesFilesItDoesNotName)
{
    const QStringList box = {Write(1), Write(2), Write(3)};
    Load(box, 1, 3);
    // Copying a QImage shares its pixels, and constBits does not detach them, so equal addresses
    // later prove reuse. This copy also keeps the buffer alive, so its address cannot be given to
    // a newly decoded picture.
    const QImage second = player.Bitmaps[1];
    player.InvalidateCache();
    Load(box, 2, 3);
    EXPECT_EQ(player.FileList(), (QStringList{dir + box[1], dir + box[2]}));
    EXPECT_EQ(player.PlayList(), (QList<int>{0, 1}));
    EXPECT_EQ(player.Bitmaps[0].constBits(), second.constBits()) << "a cached file is reused, not decoded again";
}

TEST_F(RamPlayerTest, AppendGrabbedFrameBelowAndAtTheLimit)
{
    QStringList box = {Write(1)};
    EXPECT_TRUE(player.AppendGrabbedFrame(dir, box, 3, false, nullptr));
    box << Write(2);
    EXPECT_TRUE(player.AppendGrabbedFrame(dir, box, 3, false, nullptr));
    box << box.last();  // a held frame
    EXPECT_TRUE(player.AppendGrabbedFrame(dir, box, 3, false, nullptr));
    EXPECT_EQ(player.PlayList(), (QList<int>{0, 1, 1}));
    EXPECT_EQ(player.CachedCount, 2);

    // At the limit the grabbed picture comes from the live image; the oldest frame leaves.
    box << Write(3);
    const QImage live = testkit::SolidImage(64, 48, QColor(60, 60, 60), QImage::Format_BGR888);
    const QImage kept = player.Bitmaps[1];
    EXPECT_TRUE(player.AppendGrabbedFrame(dir, box, 3, false, &live));
    // The list was 0, 1, 1. Dropping the oldest position leaves file 1 unused, so file 2 moves
    // from index 1 to 0 along with its picture, and the new file takes index 1.
    EXPECT_EQ(player.PlayList(), (QList<int>{0, 0, 1}));
    ASSERT_EQ(player.CachedCount, 2);
    EXPECT_EQ(player.Bitmaps[0].constBits(), kept.constBits()) << "no picture is copied";
    EXPECT_EQ(qRed(player.Bitmaps[1].pixel(0, 0)), 60);

    // A new file without a grabbed picture is refused and changes nothing.
    box << Write(4);
    EXPECT_FALSE(player.AppendGrabbedFrame(dir, box, 3, false, nullptr));
    EXPECT_EQ(player.PlayList(), (QList<int>{0, 0, 1}));
}

TEST_F(RamPlayerTest, LiveAsLastShowsTheLivePicture)
{
    const QStringList box = {Write(1), Write(2)};
    QImage live = testkit::SolidImage(64, 48, QColor(200, 10, 10), QImage::Format_BGR888);
    bool loaded = false;
    player.OnLoaded = [&] { loaded = true; };
    player.LoadRange(dir, box, 1, 2, 1, true, &live);
    WaitFor(loaded);
    player.LiveTicks = 2;
    int liveViews = 0;
    player.OnLiveView = [&] { ++liveViews; };
    player.Play();
    player.WMNextFrame();  // frame 2
    player.WMNextFrame();  // live, held
    EXPECT_EQ(player.ShownIndex(), -1);
    EXPECT_EQ(qRed(player.ShownPicture().pixel(0, 0)), 200);
    player.WMNextFrame();  // the hold ends and frame 1 comes back
    EXPECT_EQ(player.ShownIndex(), 0);
    // LiveTicks is 2, so both the tick that holds the live picture and the one that ends the hold
    // report a live view.
    EXPECT_EQ(liveViews, 2);
}

TEST(RamFrames, GeometryAndNeutralColour)
{
    const QImage pattern = testkit::PatternImage(8, 6, QImage::Format_RGB32);
    ramframes::FrameFx fx;
    fx.FxDoCorrection = true;  // neutral amounts change nothing
    QImage same = pattern;
    ramframes::ApplyColorFx(same, fx);
    EXPECT_EQ(same, pattern);

    fx.Rotate180 = true;
    QImage turned = pattern;
    ramframes::ApplyGeometry(turned, fx);
    // Half a turn of an 8 x 6 picture brings the far corner, (7, 5), to (0, 0).
    EXPECT_EQ(turned.pixel(0, 0), pattern.pixel(7, 5));

    ramframes::FrameFx masks;
    masks.MaskH = 1;
    masks.MaskW = 2;  // the top and bottom bars win
    QImage masked = pattern;
    ramframes::ApplyGeometry(masked, masks);
    EXPECT_EQ(masked.pixel(4, 0), qRgb(0, 0, 0));
    EXPECT_EQ(masked.pixel(4, 5), qRgb(0, 0, 0));
    // Column 0 would be black if the side bars were drawn too; only rows 0 and 5 are covered.
    EXPECT_EQ(masked.pixel(0, 2), pattern.pixel(0, 2));

    fx = {};
    fx.FxDoCorrection = true;
    fx.FxBrightness = 20;
    QImage grey = testkit::SolidImage(2, 2, QColor(100, 100, 100));
    ramframes::ApplyColorFx(grey, fx);
    EXPECT_EQ(qRed(grey.pixel(0, 0)), 120);
}

TEST(RamFrames, AGrabbedPictureBecomesAFrameOfItsOwnPixels)
{
    const QImage live = testkit::PatternImage(8, 6, QImage::Format_RGB32);
    for (bool mirrored : {false, true}) {
        ramframes::FrameFx fx;
        fx.FlipH = mirrored;
        const QImage frame = ramframes::Prepare(live, live.size(), fx);
        ASSERT_EQ(frame.size(), live.size());
        // Neither the size nor the colours change here, yet the frame must have its own buffer, so
        // that later drawing into the live picture cannot alter a cached frame.
        EXPECT_NE(frame.constBits(), live.constBits());
        EXPECT_EQ(frame.pixel(0, 0), live.pixel(mirrored ? 7 : 0, 0));
    }
}
