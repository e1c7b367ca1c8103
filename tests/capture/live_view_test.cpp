/*
 * Checks the calculations behind the live view and still pictures: the size of the mix window,
 * whether a mode command may run, the format of a scanned picture, the file behind an exposure's
 * frame, and the crop of a camera's live picture. Each is a function of its arguments, tested with
 * a table or a short list of values and without a window, camera or disk; ExposureFrame even gets
 * its file check passed in.
 */
#include "capture/live_view.h"
#include "capture/still_source.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

using liveview::Mode;
using liveview::ModeCommand;
using liveview::MixWindowZoom;
using liveview::ZoomInputs;

ZoomInputs Live(qint32 w, qint32 h, double factor)
{
    ZoomInputs in;
    in.factor = factor;
    in.captureWidth = w;
    in.captureHeight = h;
    in.liveSourceOn = true;
    // The divisors lie just below 16/9 and 4/3, so the quotient lands just above the whole number
    // and the cut to an integer keeps it: 720 gives 405 and 540, not one less.
    in.height16x9 = qint32(w / 1.777777777);
    in.height4x3 = qint32(w / 1.333333333);
    return in;
}

TEST(MixWindowZoom, SizesThePictureForTheSourceTheSqueezeAndTheFactor)
{
    // Takes the inputs by value, so a change stays within its own row.
    const auto with = [](ZoomInputs in, auto change) {
        change(in);
        return in;
    };
    // The factor divides: 720 / 0.5 = 1440. The 16:9 row halves 405 and cuts 202.5 to 202. During
    // playback the cached picture replaces the capture size, so 1280 wide in 16:9 gives 720 and
    // not the 405 stored for the capture. Anamorphic playback halves the width to get the height,
    // 640 / 2 / 2 = 160, while live it halves the captured height, 576 / 2 = 288.
    const struct {
        const char* what;
        ZoomInputs in;
        qint32 width, height;
    } cases[] = {
        {"double size", Live(720, 576, 0.5), 1440, 1152},
        {"half size", Live(720, 576, 2), 360, 288},
        {"factor 0 counts as 1", Live(640, 480, 0), 640, 480},
        {"full HD shows as 720 x 405", Live(1920, 1080, 1), 720, 405},
        {"16:9 squeeze", with(Live(720, 576, 2), [](ZoomInputs& in) { in.squeeze169 = true; }), 360, 202},
        {"4:3 squeeze", with(Live(720, 576, 1), [](ZoomInputs& in) { in.squeeze43 = true; }), 720, 540},
        {"anamorphic halves the height", with(Live(720, 576, 1), [](ZoomInputs& in) { in.squeezeAnamorphic = true; }),
         720, 288},
        {"no live source: 720 x 480, squeeze ignored",
         with(Live(1024, 768, 1), [](ZoomInputs& in) { in.liveSourceOn = false; in.squeeze169 = true; }), 720, 480},
        {"playing: the cache's first picture",
         with(Live(720, 576, 2), [](ZoomInputs& in) { in.playing = true; in.firstCached = QSize(640, 480); }), 320,
         240},
        {"playing anamorphic: from the cached width",
         with(Live(720, 576, 2),
              [](ZoomInputs& in) { in.playing = true; in.firstCached = QSize(640, 480); in.squeezeAnamorphic = true; }),
         320, 160},
        {"playing 16:9",
         with(Live(720, 576, 1), [](ZoomInputs& in) { in.playing = true; in.firstCached = QSize(1280, 960); in.squeeze169 = true; }),
         1280, 720},
    };
    for (const auto& c : cases) {
        const liveview::Zoom zoom = MixWindowZoom(c.in);
        EXPECT_EQ(zoom.clientWidth, c.width) << c.what;
        EXPECT_EQ(zoom.pictureHeight, c.height) << c.what;
        // The squeeze is to be cleared exactly when no live source is on, in each row, whether or
        // not a squeeze was set.
        EXPECT_EQ(zoom.clearSqueeze, !c.in.liveSourceOn) << c.what;
    }
}

TEST(ModeCommands, RefuseInTheirOwnModeTheRamPlayerAndARunningTimeLapse)
{
    // Clearing the cache and running the command are separate answers. Only the Grabber rows clear
    // it, and with a time-lapse running they do so although the mode stays. Application mode 6
    // refuses all three targets; a target's own mode refuses it too, except the Grabber's when no
    // project is open.
    const struct {
        Mode target;
        qint32 appMode;
        bool projectOpen;
        qint32 timeLapse;
        bool clearRam, run;
    } cases[] = {
        {Mode::Grabber, 1, true, 0, true, true},
        {Mode::Grabber, 0, true, 0, false, false},   // already grabbing
        {Mode::Grabber, 0, false, 0, true, true},    // no project: the mode is set again
        {Mode::Grabber, 6, true, 0, false, false},
        {Mode::Grabber, 2, true, 3, true, false},    // the cache still goes, the mode stays
        {Mode::Backgrounds, 0, true, 0, false, true},
        {Mode::Backgrounds, 5, true, 0, false, true},  // markers mode is ended by the change
        {Mode::Backgrounds, 1, true, 0, false, false},
        {Mode::Backgrounds, 6, true, 0, false, false},
        {Mode::Backgrounds, 0, true, 3, false, false},
        {Mode::Rotoscope, 0, true, 0, false, true},
        {Mode::Rotoscope, 2, true, 0, false, false},
        {Mode::Rotoscope, 6, true, 0, false, false},
        {Mode::Rotoscope, 1, true, 3, false, false},
    };
    for (const auto& c : cases) {
        const liveview::ModeStep step = ModeCommand(c.target, c.appMode, c.projectOpen, c.timeLapse);
        EXPECT_EQ(step.clearRam, c.clearRam) << int(c.target) << " from " << c.appMode;
        EXPECT_EQ(step.run, c.run) << int(c.target) << " from " << c.appMode;
    }
}

TEST(ScannedPictureFormat, FollowsTheBitsPerPixel)
{
    // Depths above 24 bits are brought down to 24, and 1 bit is widened to 8-bit grey; 16 and 15
    // bits keep formats of their own.
    EXPECT_EQ(stillsource::ScannedPictureFormat(48), QImage::Format_BGR888);
    EXPECT_EQ(stillsource::ScannedPictureFormat(32), QImage::Format_BGR888);
    EXPECT_EQ(stillsource::ScannedPictureFormat(24), QImage::Format_BGR888);
    EXPECT_EQ(stillsource::ScannedPictureFormat(16), QImage::Format_RGB16);
    EXPECT_EQ(stillsource::ScannedPictureFormat(15), QImage::Format_RGB555);
    EXPECT_EQ(stillsource::ScannedPictureFormat(8), QImage::Format_Grayscale8);
    EXPECT_EQ(stillsource::ScannedPictureFormat(1), QImage::Format_Grayscale8);
}

TEST(ExposureFrame, TakesTheFileOrTheFirstCameraExtensionThatExists)
{
    // A file with the exact name wins even when a raw file lies beside it. Otherwise the extension
    // is replaced in a fixed order, where .crw comes before .nef and .jpg is last. In the rows
    // with ".." or a separator as exposure a matching file does exist, so the empty result comes
    // from the exposure's name and not from a failed search.
    const struct {
        const char* what;
        QStringList files;
        QString exposure, fileName;
        QString source;  // empty: none
    } cases[] = {
        {"the file itself", {"/s/E1/f001.jpg", "/s/E1/f001.crw"}, "E1", "f001.jpg", "/s/E1/f001.jpg"},
        {"raw before jpg", {"/s/E1/f001.cr2", "/s/E1/f001.jpg"}, "E1", "f001.bmp", "/s/E1/f001.cr2"},
        {"crw first", {"/s/E1/f001.nef", "/s/E1/f001.crw"}, "E1", "f001.bmp", "/s/E1/f001.crw"},
        {"jpg last", {"/s/E1/f001.jpg"}, "E1", "f001.tga", "/s/E1/f001.jpg"},
        {"none exists", {"/s/f001.jpg"}, "E1", "f001.jpg", ""},
        {"exposure reaching out", {"/f001.jpg", "/s/../f001.jpg"}, "..", "f001.jpg", ""},
        {"exposure with a separator", {"/s/a/b/f001.jpg"}, "a/b", "f001.jpg", ""},
        {"a path as name stays in the folder", {"/etc/f001.jpg", "/s/E1/f001.jpg"}, "E1", "../../etc/f001.jpg",
         "/s/E1/f001.jpg"},
    };
    for (const auto& c : cases) {
        const QSet<QString> files(c.files.begin(), c.files.end());
        // One folder ends in a slash and the other does not; both must join correctly. The lookup
        // compares strings exactly, so a path spelled differently counts as absent.
        const auto found = stillsource::ExposureFrame("/s/", "/p", c.exposure, c.fileName,
                                                      [&](const QString& path) { return files.contains(path); });
        if (c.source.isEmpty()) {
            EXPECT_FALSE(found) << c.what;
            continue;
        }
        ASSERT_TRUE(found) << c.what;
        EXPECT_EQ(found->source, c.source) << c.what;
        // The preview is a .jpg whatever the source's extension, and it too uses only the last
        // part of the file name.
        EXPECT_EQ(found->preview, "/p/E1/f001.jpg") << c.what;
    }
}

TEST(EvfCropRect, TheBottomRowsIn3To2FillTheLiveViewPicture)
{
    struct Case {
        QSize frame;
        QRect crop;
    };
    // The crop keeps the full width and two thirds of it as height, cut to whole rows and taken
    // from the bottom: 640 gives 426 rows from row 480 - 426 = 54. A width of 1920 would need 1280
    // rows, more than 1080, so the whole picture stays. For 1 x 1 the height comes to 0 and the
    // crop is empty.
    for (const Case& c : {Case{{1056, 704}, {0, 0, 1056, 704}}, Case{{640, 480}, {0, 54, 640, 426}},
                          Case{{1920, 1080}, {0, 0, 1920, 1080}}, Case{{400, 300}, {0, 34, 400, 266}},
                          Case{{1, 1}, {0, 1, 1, 0}}})
        EXPECT_EQ(liveview::EvfCropRect(c.frame), c.crop) << c.frame.width() << "x" << c.frame.height();
}

}  // namespace
