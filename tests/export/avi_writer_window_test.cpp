/*
 * Checks how Tf_AVIWrite scales a picture to the width limit held in the shared model::display(),
 * and what closing the window leaves behind. The limit lives outside the window, so each test sets
 * it before calling FitBitmapToWidth. The results are then read straight from the window's public
 * images.
 */
#include "export/avi_writer_window.h"

#include "model/display.h"
#include "model/program_state.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

QImage Solid(int w, int h, QRgb color)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

TEST(AviWriterWindow, FitsADownloadIntoTheTempPicture)
{
    Tf_AVIWrite w;
    model::display().SetWidthLimit(1920);
    w.FitBitmapToWidth(Solid(4000, 3000, qRgb(200, 100, 50)));
    // The height follows the width: 3000 * 1920 / 4000 = 1440, while i32_loader keeps the picture
    // at its full size.
    EXPECT_EQ(w.i_temp.size(), QSize(1920, 1440));
    EXPECT_EQ(w.i_temp.pixel(960, 720), qRgb(200, 100, 50));
    EXPECT_EQ(w.i32_prev.size(), QSize(1920, 1440));
    EXPECT_EQ(w.i32_loader.size(), QSize(4000, 3000));
}

TEST(AviWriterWindow, APictureWithoutHeightKeepsThePreviousResult)
{
    Tf_AVIWrite w;
    model::display().SetWidthLimit(640);
    w.FitBitmapToWidth(Solid(320, 240, qRgb(1, 2, 3)));
    ASSERT_EQ(w.i_temp.size(), QSize(640, 480));
    w.FitBitmapToWidth(QImage(320, 0, QImage::Format_RGB32));
    w.FitBitmapToWidth(QImage());
    EXPECT_EQ(w.i_temp.size(), QSize(640, 480));
    EXPECT_EQ(w.i_temp.pixel(10, 10), qRgb(1, 2, 3));
}

TEST(AviWriterWindow, ClosingMarksTheSizeCheckAndShrinksTheTempPicture)
{
    Tf_AVIWrite w;
    model::display().SetWidthLimit(640);
    w.FitBitmapToWidth(Solid(320, 240, qRgb(1, 2, 3)));
    model::display().SetSizeCheckDone(false);
    w.show();
    w.close();
    EXPECT_TRUE(model::display().SizeCheckDone());
    EXPECT_EQ(w.i_temp.size(), QSize(1, 1));
}

}  // namespace
