/*
 * Checks the picture buffers on two levels. The first tests call the framebuffers functions
 * directly with sizes and images; the later ones let TForm1 create, resize and free its buffers
 * and then look at each picture. The form's methods read and write program state reached through
 * model::display(), model::streams() and model::live(), so the fixture resets that state around
 * each test and the tests set sizes, streams and devices before they call the form.
 */
#include "app/main_window.h"
#include "core/dialog_responder.h"
#include "core/frame_buffers.h"
#include "model/capture_streams.h"
#include "model/display.h"
#include "model/program_state.h"
#include "model/startup.h"
#include "tests/support/fixtures.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace framebuffers;

namespace {

// Compares with opaque black, so a transparent black pixel does not count as black. A null image
// has no pixels and passes, which is why callers that care also check the size or isNull().
bool AllBlack(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(0, 0, 0))
                return false;
    return true;
}

bool Is24Bit(const QImage& image, QSize size)
{
    return image.size() == size && image.format() == QImage::Format_BGR888;
}

}  // namespace

TEST(FrameBufferRules, CaptureSizeReplacesZeroesOnly)
{
    const struct {
        int w, h;
        QSize expected;
    } cases[] = {
        {0, 0, {720, 576}}, {0, 480, {720, 480}}, {1920, 0, {1920, 576}}, {640, 480, {640, 480}},
    };
    // Width and height are replaced independently: 0 x 480 becomes 720 x 480, keeping the given
    // height.
    for (const auto& c : cases)
        EXPECT_EQ(CaptureSize(c.w, c.h), c.expected) << c.w << "x" << c.h;
}

TEST(FrameBufferRules, ClearOnCreate)
{
    const struct {
        bool splitView;
        int streams;
        bool deviceFound, evfLive, clear;
    } cases[] = {
        {false, 2, true, true, true},     // several video streams: always black
        {false, 1, false, false, true},   // nothing delivers a picture
        {false, 1, true, false, false},   // a capture device keeps its picture
        {false, 1, false, true, false},   // so does camera live view
        {true, 2, false, false, false},   // never while a split view is composed
    };
    // The order of the rules shows in the table. Two streams clear even with a device and live
    // view present, while the last row has two streams and no source, which would clear twice
    // over, yet the split view prevents it.
    for (const auto& c : cases)
        EXPECT_EQ(ClearOnCreate(c.splitView, c.streams, c.deviceFound, c.evfLive), c.clear)
            << c.splitView << c.streams << c.deviceFound << c.evfLive;
}

TEST(FrameBufferRules, NewBufferIsBlack24BitOrNullWhenImpossible)
{
    const QImage buffer = NewBuffer({5, 3});
    EXPECT_TRUE(Is24Bit(buffer, {5, 3}));
    EXPECT_TRUE(AllBlack(buffer));
    EXPECT_TRUE(NewBuffer({0, 3}).isNull());
    // A width of -1 is the value that the failure test below sends through CreateBitmaps to make
    // the creation fail.
    EXPECT_TRUE(NewBuffer({-1, 576}).isNull());
}

// Zeroed pictures are laid out as QImage lays out its own, and a copy that is drawn on leaves the
// original as it was.
TEST(FrameBufferRules, ZeroedPicturesAreZeroBytesLaidOutAsQImagesOwn)
{
    for (const QImage::Format format :
         {QImage::Format_BGR888, QImage::Format_ARGB32, QImage::Format_RGB32, QImage::Format_Grayscale8}) {
        SCOPED_TRACE(int(format));
        const QImage zeroed = ZeroedPicture({5, 3}, format);
        ASSERT_FALSE(zeroed.isNull());
        EXPECT_EQ(zeroed.format(), format);
        EXPECT_EQ(zeroed.size(), QSize(5, 3));
        EXPECT_EQ(zeroed.bytesPerLine(), QImage(5, 3, format).bytesPerLine());
        // The count runs over sizeInBytes(), so the padding is included. In BGR888 a row of five
        // pixels takes 15 bytes and is padded to 16, and the padding byte must be zero as well.
        EXPECT_EQ(std::count(zeroed.constBits(), zeroed.constBits() + zeroed.sizeInBytes(), uchar(0)),
                  zeroed.sizeInBytes());
        // The value is read instead of assumed, because zero bytes mean transparent black in
        // ARGB32 and opaque black in RGB32.
        const QRgb before = zeroed.pixel(4, 2);
        // A QImage copy shares its pixels until one side is written. setPixel must therefore
        // detach the copy, also when the picture was built over memory obtained in some other way.
        QImage drawn = zeroed;
        drawn.setPixel(4, 2, qRgb(255, 255, 255));
        EXPECT_EQ(zeroed.pixel(4, 2), before);
        EXPECT_NE(drawn.pixel(4, 2), before);
    }
    EXPECT_TRUE(ZeroedPicture({3, 0}, QImage::Format_ARGB32).isNull());
    EXPECT_EQ(ZeroedPicture({2, 2}, QImage::Format_RGB32).pixel(1, 1), qRgb(0, 0, 0)) << "black without alpha";
}

TEST(FrameBufferRules, ResizedKeepsTheTopLeftUnlessCleared)
{
    const QImage old = testkit::PatternImage(4, 3);  // 32-bit: converted on the way
    const QImage grown = Resized(old, {6, 5}, false);
    ASSERT_TRUE(Is24Bit(grown, {6, 5}));
    EXPECT_EQ(grown.copy(0, 0, 4, 3).convertToFormat(QImage::Format_RGB32), old.convertToFormat(QImage::Format_RGB32));
    // Growing from 4 x 3 to 6 x 5 leaves a strip two columns wide on the right and one two rows
    // high below. Together the two checks cover each pixel outside the old picture.
    EXPECT_TRUE(AllBlack(grown.copy(4, 0, 2, 5)));
    EXPECT_TRUE(AllBlack(grown.copy(0, 3, 6, 2)));

    const QImage shrunk = Resized(old, {2, 2}, false);
    EXPECT_EQ(shrunk.convertToFormat(QImage::Format_RGB32), old.copy(0, 0, 2, 2).convertToFormat(QImage::Format_RGB32));

    // The size is unchanged here, so clearing must not depend on a real change of size. The next
    // line shows that a null source gives a black picture and not a null one.
    EXPECT_TRUE(AllBlack(Resized(old, {4, 3}, true)));
    EXPECT_TRUE(AllBlack(Resized(QImage(), {4, 3}, false)));
    EXPECT_TRUE(Resized(old, {0, 0}, false).isNull());
}

// The form is a member, so it is built before SetUp and destroyed after TearDown. It exists during
// both resets of the program state.
class MainWindowBuffers : public ::testing::Test {
protected:
    void SetUp() override { ResetProgramState(); }
    void TearDown() override { ResetProgramState(); }
    TForm1 form;
};

TEST_F(MainWindowBuffers, ZeroCaptureSizeMakesEveryBuffer720x576)
{
    form.CreateBitmaps();
    // The replacement for the zero size must also be stored in the model, not just used for the
    // pictures, since other code reads the capture size from there.
    EXPECT_EQ(model::display().CaptureWidth(), 720);
    EXPECT_EQ(model::display().CaptureHeight(), 576);
    const std::pair<const char*, const QImage*> pictures[] = {
        {"RenderBuffer", &form.RenderBuffer}, {"ShotBuffer", &form.ShotBuffer}, {"WorkBuffer", &form.WorkBuffer},
        {"WorkDIB", &form.WorkDIB},           {"fi_main", &form.fi_main},       {"fi_shot", &form.fi_shot},
        {"fi_temp", &form.fi_temp},           {"Image1", &model::live().Image1()}, {"i_drawBoard", &form.i_drawBoard},
    };
    for (const auto& [name, picture] : pictures)
        EXPECT_TRUE(Is24Bit(*picture, {720, 576})) << name << " " << picture->width() << "x" << picture->height();
    EXPECT_TRUE(AllBlack(form.i_drawBoard));
}

// The live picture in the frame pictures survives a re-creation only with one stream and a source.
TEST_F(MainWindowBuffers, LivePictureIsClearedWithTwoVideoStreams)
{
    const struct {
        int streams;
        bool black;
    } cases[] = {{2, true}, {1, false}};
    for (const auto& c : cases) {
        model::display().SetCaptureSize(8, 6);
        model::streams().SetVideoStreamCount(c.streams);
        // The device counts as a picture source, so with one stream nothing asks for clearing and
        // the stream count alone decides between the two cases.
        form.m_captureDevs = QStringList{"Camera"};
        const QImage live = testkit::PatternImage(8, 6).convertToFormat(QImage::Format_BGR888);
        form.fi_main = form.fi_shot = form.fi_temp = live;
        model::live().SetImage1(live);
        form.CreateBitmaps();
        for (const QImage* picture : std::initializer_list<const QImage*>{&form.fi_main, &form.fi_shot, &form.fi_temp,
                                                                          &model::live().Image1()})
            EXPECT_EQ(AllBlack(*picture), c.black) << c.streams;
        EXPECT_EQ(form.fi_main, c.black ? NewBuffer({8, 6}) : live) << c.streams;
        EXPECT_TRUE(AllBlack(form.RenderBuffer));
    }
}

TEST_F(MainWindowBuffers, FailureIsReportedAndKeepsTheBuffers)
{
    form.CreateBitmaps();
    const QImage before = form.RenderBuffer;
    myDialogs::Responder().SetAnswer("Problem with creating", myDialogs::mbOK);
    // CaptureSize replaces zeroes and lets -1 through, so the new buffer comes back null and the
    // creation fails. The first CreateBitmaps call has made good buffers, which gives the test
    // something that must survive.
    model::display().SetCaptureSize(-1, model::display().CaptureHeight());
    form.CreateBitmaps();

    const auto& asked = myDialogs::Responder().AskedBoxes();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].text, "Problem with creating bitmaps. Try close other applications or restart computer.");
    EXPECT_EQ(asked[0].kind, myDialogs::mtInformation);
    EXPECT_EQ(asked[0].buttons, myDialogs::mbOKOnly);
    EXPECT_EQ(form.RenderBuffer, before);
    EXPECT_EQ(model::startup().MessageForm(), nullptr);
}

TEST_F(MainWindowBuffers, AllocSizesEveryPictureAndFreeDropsTheCaptureBitmaps)
{
    const QImage live = testkit::PatternImage(4, 4).convertToFormat(QImage::Format_BGR888);
    form.fi_main = live;
    model::live().SetImage1(live);
    form.AllocFrameBuffers(10, 8);

    for (const QImage* picture :
         std::initializer_list<const QImage*>{&form.RenderBuffer, &form.ShotBuffer, &form.WorkBuffer, &form.WorkDIB,
                                              &form.fi_main, &form.fi_shot, &form.fi_temp, &model::live().Image1(),
                                              &form.i_drawBoard})
        EXPECT_TRUE(Is24Bit(*picture, {10, 8}));
    EXPECT_EQ(form.fi_main.copy(0, 0, 4, 4), live);  // resized, not cleared
    // Image1 held the same picture as fi_main before the call. AllocFrameBuffers keeps the old
    // top-left 4 x 4 pixels in fi_main but starts Image1 from black.
    EXPECT_TRUE(AllBlack(model::live().Image1()));  // made anew
    EXPECT_TRUE(AllBlack(form.i_drawBoard));

    form.FreeFrameBuffers();
    EXPECT_TRUE(form.RenderBuffer.isNull());
    EXPECT_TRUE(form.ShotBuffer.isNull());
    EXPECT_TRUE(form.WorkBuffer.isNull());
    // Freeing covers the three capture bitmaps checked above. WorkDIB and the frame pictures keep
    // their memory, so code that runs after FreeFrameBuffers may still read them but must not
    // touch the three.
    EXPECT_FALSE(form.WorkDIB.isNull());
    EXPECT_FALSE(form.fi_main.isNull());
}
