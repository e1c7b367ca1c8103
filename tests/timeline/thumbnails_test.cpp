/*
 * Checks three steps around thumbnails: planning which ones are due, making one from a frame, and
 * loading one for display. Planning is tested on names alone, with a lambda over a set of paths
 * answering whether a file exists. Making and loading work on real pictures below the test folder,
 * and their colours are compared loosely because JPEG shifts them a little.
 */
#include "timeline/thumbnails.h"

#include "core/image_file_io.h"
#include "tests/support/fixtures.h"
#include "tests/support/test_env.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

std::string S(const QString& text) { return text.toStdString(); }

// Averages each channel over the whole picture, so that JPEG noise in single pixels evens out. The
// image must hold at least one pixel, since the pixel count is the divisor.
QColor Mean(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    qint64 r = 0, g = 0, b = 0;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb p = rgb.pixel(x, y);
            r += qRed(p), g += qGreen(p), b += qBlue(p);
        }
    const qint64 n = qint64(rgb.width()) * rgb.height();
    return QColor(int(r / n), int(g / n), int(b / n));
}

// JpegQuality is one setting for the whole process. It is raised here to keep the saved colour
// near the requested one, then put back to 90, the value checked after Make.
void SaveJpeg(const QString& path, QSize size, QColor colour)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    ImageFileIO::JpegQuality = 95;
    ASSERT_TRUE(ImageFileIO::SaveImageFile(picture, path).ok());
    ImageFileIO::JpegQuality = 90;
}

}  // namespace

TEST(Thumbnails, PlanSkipsAKindWithAThumbnailAndStopsAtAMissingSource)
{
    const QList<thumbnails::Stream> streams{{"v1/", "tv1/", false, 0}, {"v2/", "tv2/", false, 0},
                                            {"p1/", "ts1/", true, 1}};
    // The last number of a stream is its kind: v1 and v2 share 0, p1 has 1. With only tv1/a.jpg
    // present, v2 drops out together with v1 and p1 alone is planned; forcing plans all three
    // again. Without v2/a.tif the plan ends after v1, although p1/a.jpg exists.
    const struct {
        QSet<QString> files;
        bool forced;
        const char* jobs;
    } cases[] = {
        {{"v1/a.tif", "v2/a.tif", "p1/a.jpg"}, false, "v1/a.tif>tv1/a.jpg v2/a.tif>tv2/a.jpg p1/a.jpg>ts1/a.jpg"},
        {{"v1/a.tif", "v2/a.tif", "p1/a.jpg", "tv1/a.jpg"}, false, "p1/a.jpg>ts1/a.jpg"},
        {{"v1/a.tif", "v2/a.tif", "p1/a.jpg", "tv1/a.jpg"}, true, "v1/a.tif>tv1/a.jpg v2/a.tif>tv2/a.jpg p1/a.jpg>ts1/a.jpg"},
        {{"v1/a.tif", "p1/a.jpg"}, false, "v1/a.tif>tv1/a.jpg"},
        {{}, true, ""},
    };
    for (const auto& c : cases) {
        QStringList jobs;
        for (const thumbnails::Job& job : thumbnails::Plan("a.tif", c.forced, streams,
                                                           [&](const QString& f) { return c.files.contains(f); }))
            jobs << job.source + ">" + job.target;
        EXPECT_EQ(S(jobs.join(" ")), c.jobs);
    }
    // The star of an X-frame is no part of the file name, and the thumbnail is a .jpg whatever the
    // source's extension.
    EXPECT_EQ(S(thumbnails::ThumbnailFileOf("t/", "a.tif*")), "t/a.jpg");

    // A stream without a thumbnail folder (no project open) gets none.
    const auto all = [](const QString&) { return true; };
    const QList<thumbnails::Job> unplaced = thumbnails::Plan("a.tif", true, {{"v1/", "", false, 0}, {"p1/", "ts1/", true, 1}}, all);
    ASSERT_EQ(unplaced.size(), 1);
    EXPECT_EQ(S(unplaced[0].target), "ts1/a.jpg");
}

TEST(Thumbnails, MadeFromAFullFrameAt160x120WithItsColour)
{
    const QString folder = testkit::MakeFolder(testkit::TestFolder() + "thumbs");
    SaveJpeg(folder + "frame.jpg", {1920, 1080}, QColor(200, 40, 90));
    QImage made;
    ASSERT_TRUE(thumbnails::Make({folder + "frame.jpg", folder + "t/frame.jpg"}, 80, &made) == false)
        << "a missing thumbnail folder is not made here";
    QDir().mkpath(folder + "t");
    ASSERT_TRUE(thumbnails::Make({folder + "frame.jpg", folder + "t/frame.jpg"}, 80, &made));
    QImage written;
    ASSERT_TRUE(ImageFileIO::LoadImageFile(written, folder + "t/frame.jpg").ok());
    EXPECT_EQ(written.size(), QSize(160, 120));
    const QColor mean = Mean(written);
    EXPECT_NEAR(mean.red(), 200, 6);
    EXPECT_NEAR(mean.green(), 40, 6);
    EXPECT_NEAR(mean.blue(), 90, 6);
    EXPECT_EQ(ImageFileIO::JpegQuality.load(), 90) << "the frames' quality is left alone";

    // A frame that cannot be decoded leaves no thumbnail.
    testkit::WriteFile(folder + "cut.jpg", QByteArray("\xff\xd8\xff\xe0 cut short", 14));
    EXPECT_FALSE(thumbnails::Make({folder + "cut.jpg", folder + "t/cut.jpg"}, 80));
    EXPECT_FALSE(QFileInfo::exists(folder + "t/cut.jpg"));
}

TEST(Thumbnails, LoadFallsBackToThePlaceholderThenGrey)
{
    const QString folder = testkit::MakeFolder(testkit::TestFolder() + "load");
    const QImage grey = thumbnails::Load(folder + "none.jpg", folder + "nothumbnail.jpg");
    EXPECT_EQ(grey.size(), QSize(160, 120));
    EXPECT_EQ(QColor(grey.pixel(10, 10)), QColor(127, 127, 127));
    // The same call as above now finds a placeholder, so blue replaces the grey.
    SaveJpeg(folder + "nothumbnail.jpg", {160, 120}, QColor(0, 0, 255));
    EXPECT_GT(qBlue(thumbnails::Load(folder + "none.jpg", folder + "nothumbnail.jpg").pixel(5, 5)), 200);
    // A file that exists but cannot be read must end at the placeholder just as a missing one
    // does.
    testkit::WriteFile(folder + "bad.jpg", "not a picture");
    EXPECT_GT(qBlue(thumbnails::Load(folder + "bad.jpg", folder + "nothumbnail.jpg").pixel(5, 5)), 200);
}
