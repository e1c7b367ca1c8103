/*
 * Every test starts from a running program with an open project, 40x30 sizes and a red live
 * picture. Tests then write solid frames to disk, list them as the sequence under the same names,
 * and read the mixed result back from the window as plain RGB.
 */
#include "tests/playback/mix_window_fixture.h"

#include "app/forms.h"
#include "model/busy.h"
#include "model/display.h"
#include "model/folders.h"
#include "model/frame_list.h"
#include "model/program_state.h"
#include "playback/mix_window.h"
#include "app/main_window.h"
#include "core/dialog_responder.h"
#include "core/image_file_io.h"
#include "model/open_project.h"
#include "tests/support/fixtures.h"
#include "tests/support/open_project.h"
#include "tests/support/test_env.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace testkit {

void MixWindowFixture::SetUp()
{
    ProgramFixture::SetUp();
    StartProgram();
    mix = f_windowMIX;
    testkit::OpenProject();
    model::busy().SetGrabberReady(true);
    model::display().SetCaptureSize(40, 30);
    EditCurrentSequence([](TSequence& s) {
        s.file.Width = 40;
        s.file.Height = 30;
    });
    Form1->CreateBitmaps();
    model::live().DrawImage1([](QImage& picture) { picture.fill(QColor(200, 0, 0)); });
    folder = TestFolder() + "frames/";
    QDir().mkpath(folder);
    model::folders().SetFrameFolder(folder);
}

void MixWindowFixture::TearDown()
{
    // The responder is shared, so prepared answers and the record of asked boxes would otherwise
    // reach the next test.
    myDialogs::Responder().Clear();
    ProgramFixture::TearDown();
}

void MixWindowFixture::WriteFrame(const QString& name, QColor color, QSize size)
{
    const QString path = folder + name;
    QDir().mkpath(QFileInfo(path).path());
    ASSERT_TRUE(
        ImageFileIO::SaveImageFile(SolidImage(size.width(), size.height(), color, QImage::Format_BGR888), path).ok());
}

void MixWindowFixture::Frames(const QStringList& list)
{
    model::frames().SetFiles(list);
    model::frames().SetFrameListCount(int(list.size()));
    model::frames().SetSequenceFrameCount(int(list.size()));
    // Frames count from 1, so the count itself selects the last one; an empty list gives 0.
    model::frames().SetCurrentFrame(model::frames().FrameListCount());
}

bool MixWindowFixture::Near(QRgb a, QColor b)
{
    // Red 200 accepts 193 to 207, and likewise for the other channels.
    return std::abs(qRed(a) - b.red()) < 8 && std::abs(qGreen(a) - b.green()) < 8 &&
           std::abs(qBlue(a) - b.blue()) < 8;
}

QRgb MixWindowFixture::Shown(int x, int y) const
{
    // The mask drops alpha, so results compare with literals such as 0x0000C8.
    return mix->fi_show.pixel(x, y) & 0xFFFFFF;
}

}  // namespace testkit
