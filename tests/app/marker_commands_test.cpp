/*
 * Exercises the marker commands of the main menu, the marker dialog, the drawing board and the
 * capture device file against a project that is open and saved. A test clicks a menu item or calls
 * f_io directly, then compares up to four views of the same markers: the list in the model, its
 * live count, the rows in the project window and the stored lines or files. Menu ticks, the
 * program mode and the time-lapse state are global and steer the commands, so tests set them
 * first. File names and box answers must be registered before the click that asks for them.
 */
#include "app/forms.h"
#include "app/main_window.h"
#include "core/dialog_responder.h"
#include "core/image_file_io.h"
#include "core/list_view.h"
#include "core/text_file.h"
#include "model/capture_setup.h"
#include "model/capture_streams.h"
#include "model/display.h"
#include "model/open_project.h"
#include "model/program_state.h"
#include "model/sequences.h"
#include "model/session.h"
#include "model/startup.h"
#include "model/time_lapse.h"
#include "playback/mix_window.h"
#include "project/persistence_window.h"
#include "project/project_window.h"
#include "tests/support/fixtures.h"
#include "tests/support/open_project.h"
#include "tests/support/program_fixture.h"
#include "tests/support/test_env.h"
#include "timeline/marker_properties_window.h"
#include "timeline/markers.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QFile>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using myDialogs::Responder;
using testkit::AskedTexts;

std::string S(const QString& text) { return text.toStdString(); }

class MarkerCommands : public testkit::ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        StartProgram();
        // Drops what start-up may have asked, so that AskedTexts holds just the boxes of the test
        // itself.
        Responder().Clear();
        testkit::OpenProject(testkit::MakeFolder(testkit::TestFolder() + "Walk"));
        // Saved once at the start, so that a project file exists whose lines or bytes the tests
        // can compare.
        ASSERT_TRUE(f_io->SaveProject().ok);
    }

    // The id is unwrapped with value(), so the name must be one that FindMenuId knows.
    TMenuItem* Item(const char* name) const { return Form1->MenuItem(mainmenu::FindMenuId(name).value()); }
    void Click(const char* name) const
    {
        TMenuItem* item = Item(name);
        // A gtest ASSERT returns from the function it stands in, so a missing item ends this
        // helper but not the test that called it.
        ASSERT_TRUE(item) << name;
        item->click();
    }
    // The live (not deleted) markers of the list as marker lines.
    static QStringList LiveLines()
    {
        QStringList lines;
        // An entry can stay in the list with Deleted set, so Count may be larger than the number
        // of lines returned here.
        for (int i = 0; i < model::sequences().Markers()->Count; ++i)
            if (!model::sequences().Markers()->Items[size_t(i)].Deleted)
                lines << side_files::FormatMarkerLine(model::sequences().Markers()->Items[size_t(i)]);
        return lines;
    }
    static QStringList FileLines(const QString& path)
    {
        const text_file::ReadResult read = text_file::Read(path);
        // EXPECT and not ASSERT, because ASSERT needs a function that returns void. After a
        // failure the lines read so far are still returned.
        EXPECT_TRUE(read.ok) << S(path);
        QStringList lines = read.lines;
        // Empty lines at the end are dropped, so a final line break does not upset a comparison.
        // Empty lines in the middle stay and count.
        while (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }
    static QString MarkerFile(int count, const QString& extra = {})
    {
        QByteArray bytes;
        // X and Y are made from i so that no two markers share a place: i = 1400 gives X 0 and Y
        // 2, i = 1401 gives X 1 and Y 2. Markers at the same place would replace each other in the
        // stored lines and spoil the counts.
        for (int i = 0; i < count; ++i)
            bytes += QString("M%1|%2|%3|4|255|1\r\n").arg(i).arg(i % 700).arg(i / 700).toUtf8();
        // Added as it is, without a line break, so the caller can end the file in the middle of a
        // marker.
        bytes += extra.toUtf8();
        // The count is the file's name, so a second call with the same count overwrites the first
        // file.
        const QString path = testkit::TestFolder() + QString("in%1.kvm").arg(count);
        testkit::WriteFile(path, bytes);
        return path;
    }
};

TEST_F(MarkerCommands, SafeMarkersGoIntoTheProjectFileAndCanBeExported)
{
    // Switched off first, to show that generating markers turns their display on.
    Item("ShowMarkers1")->setChecked(false);
    Click("Generate43SafeMarkers1");
    EXPECT_TRUE(Item("ShowMarkers1")->isChecked());
    ASSERT_EQ(model::sequences().Markers()->Count, 4);
    EXPECT_EQ(model::sequences().MarkerCount(), 4);
    EXPECT_EQ(f_project->lv_markers->rowCount(), 4);
    // Nothing is saved explicitly after the click: the command itself has to bring the project
    // file up to date.
    const QStringList project = FileLines(model::project().ProjectFile());
    EXPECT_TRUE(project.contains("4:3 Action Safe TL|14|28|720|170|1")) << S(project.join("\n"));
    // The right-hand X mirrors the left: the title-safe marker at the left has X 52, and 720 - 52
    // is 668.
    EXPECT_TRUE(project.contains("4:3 Title Safe BR|668|519|720|8421504|1"));

    const QString exported = model::project().ProjectFolder() + "Walk_Markers.kvm";
    Responder().SetFileAnswer("", exported);
    Click("SaveMarkersAs1");
    EXPECT_EQ(FileLines(exported), LiveLines());
}

TEST_F(MarkerCommands, ExportWithoutMarkersSaysSoAndOpensNoDialog)
{
    Responder().SetAnswer("No markers in project.", myDialogs::mbOK);
    // Both export commands look for markers before they open a file dialog, hence two boxes and no
    // dialog for two clicks.
    Click("SaveMarkersAs1");
    Click("SaveSelectedMarkersAs1");
    EXPECT_EQ(AskedTexts(), QStringList({"No markers in project.", "No markers in project."}));
    EXPECT_TRUE(Responder().AskedFileDialogs().isEmpty());
}

TEST_F(MarkerCommands, VisibleExportSkipsHiddenMarkersAndImportBringsThemBackLineForLine)
{
    Click("GenerateTitleSafeMarkers1");
    model::sequences().Markers()->Items[1].Visible = false;
    const QString all = testkit::TestFolder() + "all.kvm";
    const QString visible = testkit::TestFolder() + "visible.kvm";
    Responder().SetFileAnswer("", all);
    Click("SaveMarkersAs1");
    Responder().SetFileAnswer("", visible);
    Click("SaveSelectedMarkersAs1");
    const QStringList lines = FileLines(all);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(FileLines(visible), QStringList({lines[0], lines[2], lines[3]}));

    for (int i = 0; i < model::sequences().Markers()->Count; ++i)
        model::sequences().Markers()->Delete(i);
    // The markers are deleted and the empty state is stored, so what is found after the import
    // came from the file.
    f_io->StoreMarkers();
    Responder().SetFileAnswer("Select markers file to import", all);
    Click("LoadMarkers1");
    EXPECT_EQ(LiveLines(), lines);
    EXPECT_EQ(model::sequences().MarkerCount(), 4);
    EXPECT_EQ(f_io->m_markers, lines);
    EXPECT_EQ(f_project->lv_markers->rowCount(), 4);

    Responder().SetFileAnswer("Select markers file to append", visible);
    Click("AppendMarkers1");
    // Four imported and three appended make seven live markers in the list. The stored lines stay
    // at four, because the three appended ones lie on places already taken.
    EXPECT_EQ(model::sequences().MarkerCount(), 7);
    EXPECT_EQ(f_io->m_markers.size(), 4);  // the same places: replaced, not twinned
}

TEST_F(MarkerCommands, ForeignAndDamagedMarkerFilesLoseNothingOfTheProject)
{
    Click("Generate43SafeMarkers1");
    const QStringList before = LiveLines();
    const QByteArray projectBefore = testkit::ReadFile(model::project().ProjectFile());

    QByteArray noise;
    // A fixed formula instead of a random generator, so the bytes are the same in every run: i = 0
    // gives 13 and i = 1 gives 252.
    for (int i = 0; i < 3000; ++i)
        noise += char((i * 7919 + 13) % 256);
    const QString random = testkit::TestFolder() + "random.kvm";
    testkit::WriteFile(random, noise);
    // Three whole markers followed by a line that breaks off after its third field.
    const QString cut = MarkerFile(3, "Last|10|2");
    const QString big = MarkerFile(5000);

    struct Case {
        const char* what;
        QString file;
        bool replace;
        QString boxStart;
        QStringList expected;  // the live markers after it
        bool stored;           // the project file changed
    };
    QStringList cutMarkers;
    for (int i = 0; i < 3; ++i)
        cutMarkers << QString("M%1|%2|0|4|255|1").arg(i).arg(i);
    // The order matters: the first two cases must leave the list as it was, even though they ask
    // to replace it, so that the third can expect the old markers plus the three whole ones.
    const Case cases[] = {
        {"random bytes", random, true, "\"" + random + "\" is not a marker file", before, false},
        {"a missing file", testkit::TestFolder() + "gone.kvm", true, "\"", before, false},
        {"a cut file", cut, false, "The import stopped after 3 marker(s)", before + cutMarkers, false},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that exactly one box can be expected and it belongs to this
        // file.
        Responder().Clear();
        Responder().SetAnswer(c.boxStart, myDialogs::mbOK);
        f_io->LoadMarkers(c.file, c.replace);
        ASSERT_EQ(AskedTexts().size(), 1) << c.what;
        EXPECT_TRUE(AskedTexts().first().startsWith(c.boxStart)) << c.what << ": " << S(AskedTexts().first());
        EXPECT_EQ(LiveLines(), c.expected) << c.what;
        // Holds for the cut file too: its three markers are in the list, but a broken-off import
        // is not written to the project file.
        EXPECT_EQ(testkit::ReadFile(model::project().ProjectFile()), projectBefore) << c.what;
    }

    Responder().Clear();
    Responder().SetAnswer("A project holds at most 1000 markers: 4000 marker(s) of the file were left out.",
                          myDialogs::mbOK);
    // Replacing frees the places of the earlier markers, so the first 1000 of the 5000 fit and
    // 4000 are left out.
    f_io->LoadMarkers(big, true);
    EXPECT_EQ(AskedTexts().size(), 1);
    EXPECT_EQ(model::sequences().Markers()->Count, 1000);
    EXPECT_EQ(model::sequences().MarkerCount(), 1000);
    EXPECT_EQ(f_project->lv_markers->rowCount(), 1000);
    EXPECT_EQ(f_io->m_markers.size(), 1000);
}

TEST_F(MarkerCommands, ATimeLapseAtWorkStopsTheMarkerCommands)
{
    model::timeLapse().SetTimeLapseState(3);
    // Read before the clicks, because the test expects no change and does not care which state the
    // item starts in.
    const bool shown = Item("ShowMarkers1")->isChecked();
    for (const char* name : {"ShowMarkers1", "ShowDraw1", "ShowGrid1", "BoldMarkers1", "NewMarker1",
                             "Generate43SafeMarkers1", "GenerateTitleSafeMarkers1", "LoadMarkers1", "AppendMarkers1"})
        Click(name);
    EXPECT_EQ(Item("ShowMarkers1")->isChecked(), shown);
    EXPECT_TRUE(Item("ShowDraw1")->isChecked());
    EXPECT_FALSE(Item("ShowGrid1")->isChecked());
    EXPECT_FALSE(Item("BoldMarkers1")->isChecked());
    EXPECT_EQ(model::project().AppMode(), 0);
    EXPECT_EQ(model::sequences().Markers()->Count, 0);
    // The import commands would show themselves by a file dialog, the others by a tick, the mode
    // or a new marker. None of these traces may appear.
    EXPECT_TRUE(Responder().AskedFileDialogs().isEmpty());
    model::timeLapse().SetTimeLapseState(0);
}

TEST_F(MarkerCommands, NewMarkerEntersTheMarkerModeExceptInTheColourPicker)
{
    // In this mode the command must be refused, so the mode is the same afterwards.
    model::project().SetMode(7);
    Click("NewMarker1");
    EXPECT_EQ(model::project().AppMode(), 7);

    model::project().SetMode(1);
    // Both displays are switched off so that the command can be seen turning them on. It also
    // moves the mode from 1 to 5 and keeps the 1 in ModeBeforeMarkers.
    Item("ShowMarkers1")->setChecked(false);
    Item("ShowDraw1")->setChecked(false);
    Click("NewMarker1");
    EXPECT_EQ(model::project().AppMode(), 5);
    EXPECT_EQ(model::session().ModeBeforeMarkers(), 1);
    EXPECT_TRUE(Item("ShowMarkers1")->isChecked());
    EXPECT_TRUE(Item("ShowDraw1")->isChecked());
    // isHidden() reports the panel's own state. isVisible() would also be false if a parent window
    // were not shown.
    EXPECT_FALSE(f_windowMIX->p_markers->isHidden());
    EXPECT_TRUE(f_windowMIX->p_mixerC->isHidden());
    EXPECT_EQ(f_windowMIX->fi_showView->cursor().shape(), Qt::CrossCursor);
    EXPECT_EQ(f_windowMIX->se->value(), 255);  // the full-live preset
    EXPECT_TRUE(QFile::exists(model::project().ProjectFolder() + "Walk-draw.bmp"));  // the board is kept first
}

TEST_F(MarkerCommands, TheDrawBoardIsKeptPerProjectAndAWrongSizeIsRefused)
{
    Form1->i_drawBoard.fill(Qt::white);
    ASSERT_TRUE(f_io->SaveDrawBoard().ok);
    const QString file = model::project().ProjectFolder() + "Walk-draw.bmp";
    ASSERT_TRUE(QFile::exists(file));

    Form1->ClearDrawBoard();
    EXPECT_EQ(Form1->i_drawBoard.size(), QSize(model::display().CaptureWidth(), model::display().CaptureHeight()));
    // The mask drops the alpha byte, so just the colour is compared: black after the clearing,
    // white once the saved board is loaded.
    EXPECT_EQ(Form1->i_drawBoard.pixel(5, 5) & 0xFFFFFF, 0u);
    f_io->LoadDrawBoard();
    EXPECT_EQ(Form1->i_drawBoard.pixel(5, 5) & 0xFFFFFF, 0xFFFFFFu);

    ASSERT_TRUE(ImageFileIO::SaveImageFile(testkit::SolidImage(100, 50, Qt::red), file).ok());
    // Cleared to black first. After the 100 x 50 picture is refused, the board must still be black
    // and have the capture size.
    Form1->ClearDrawBoard();
    Responder().SetAnswer("The drawing \"" + file + "\" was not loaded.", myDialogs::mbOK);
    f_io->LoadDrawBoard();
    EXPECT_EQ(AskedTexts().size(), 1);
    EXPECT_EQ(Form1->i_drawBoard.size(), QSize(model::display().CaptureWidth(), model::display().CaptureHeight()));
    EXPECT_EQ(Form1->i_drawBoard.pixel(5, 5) & 0xFFFFFF, 0u);

    // The frame buffers load the board as they are made.
    ASSERT_TRUE(ImageFileIO::SaveImageFile(testkit::SolidImage(model::display().CaptureWidth(), model::display().CaptureHeight(), Qt::green), file).ok());
    // The file is green and the board black before this call, so green afterwards can only have
    // come from the file.
    Form1->CreateBitmaps();
    EXPECT_EQ(Form1->i_drawBoard.pixel(5, 5) & 0xFFFFFF, 0x00FF00u);
}

TEST_F(MarkerCommands, TheCaptureDeviceFileGivesTheDeviceNameAndRouting)
{
    side_files::CaptureDeviceFile device;
    device.deviceName = "Cam A";
    device.crossbar1 = 2;
    device.crossbar2 = 5;
    ASSERT_TRUE(
        side_files::SaveCaptureDevice(device, 0, model::startup().ProgramFolder(), model::project().ProjectFolder())
            .ok);
    // Device 1 and stream 0 differ on purpose: the stream number picks the file, capdev0.inf,
    // while the routing read from it is stored under the device number.
    model::captureSetup().SetCaptureDevice(1);
    model::streams().SetCurrentVideoStream(0);
    f_io->LoadCaptureDevice();
    EXPECT_EQ(model::captureSetup().CurrentDeviceName(), "Cam A");
    EXPECT_EQ(model::captureSetup().CrossbarSelection(1), 2);
    EXPECT_EQ(model::captureSetup().CrossbarSelection2(1), 5);

    // One byte is no valid device file. Loading it must clear the name, set both routings to -1
    // and remove the file, so nothing of the earlier load remains.
    testkit::WriteFile(model::project().ProjectFolder() + "capdev0.inf", QByteArray("\x01", 1));
    f_io->LoadCaptureDevice();
    EXPECT_EQ(model::captureSetup().CurrentDeviceName(), "");
    EXPECT_EQ(model::captureSetup().CrossbarSelection(1), -1);
    EXPECT_EQ(model::captureSetup().CrossbarSelection2(1), -1);
    EXPECT_FALSE(QFile::exists(model::project().ProjectFolder() + "capdev0.inf"));
}

// --- The marker dialog

class MarkerDialog : public MarkerCommands {
protected:
    // Runs the dialog modally, answering with answer once it is open.
    void Run(std::function<void()> answer)
    {
        // Registered before exec(), which blocks until the dialog closes. The answer therefore has
        // to end by clicking OK or Cancel, or the test would hang.
        testkit::AnswerWhenOpen(f_MarkerPrefs, std::move(answer));
        f_MarkerPrefs->exec();
    }
};

TEST_F(MarkerDialog, AnEditShowsLiveAndCancelPutsTheMarkerBack)
{
    Click("Generate43SafeMarkers1");
    TMarker shown = model::sequences().Markers()->Items[2];
    // Tells the dialog which entry of the list to change while the user edits, since EditedMarker
    // is a copy.
    shown.Index = 2;
    f_MarkerPrefs->MarkerPrefsGridMode = false;
    f_MarkerPrefs->EditedMarker = shown;
    Run([&] {
        EXPECT_EQ(f_MarkerPrefs->rse_mx->value(), 52);
        // For a single marker the field shows the size plus one: 720 appears as 721, and entering
        // 11 below stores 10.
        EXPECT_EQ(f_MarkerPrefs->rse_size->value(), 721);
        EXPECT_EQ(f_MarkerPrefs->rse_mx->maximum(), model::display().CaptureWidth() - 1);
        EXPECT_EQ(f_MarkerPrefs->rse_my->maximum(), model::display().CaptureHeight() - 1);
        f_MarkerPrefs->rse_mx->setValue(300);
        f_MarkerPrefs->rse_size->setValue(11);
        EXPECT_EQ(model::sequences().Markers()->Items[2].X, 300);  // live
        EXPECT_EQ(model::sequences().Markers()->Items[2].Size, 10);
        const QImage preview = f_MarkerPrefs->fi_markerEXP;
        // A stored size of 10 draws an arm of 10 pixels from the centre: the tenth pixel to the
        // right is coloured, the eleventh is black.
        EXPECT_NE(preview.pixel(preview.width() / 2 + 10, preview.height() / 2) & 0xFFFFFF, 0u);
        EXPECT_EQ(preview.pixel(preview.width() / 2 + 11, preview.height() / 2) & 0xFFFFFF, 0u);
        f_MarkerPrefs->b_cancel->click();
    });
    // An X of -1 is how the dialog reports a cancel. The entry in the list has its old values
    // back.
    EXPECT_EQ(f_MarkerPrefs->EditedMarker.X, -1);
    EXPECT_EQ(model::sequences().Markers()->Items[2].X, 52);
    EXPECT_EQ(model::sequences().Markers()->Items[2].Size, 720);

    // Filled again, because the cancel left -1 in its X. On OK the edited values stay in
    // EditedMarker for the caller, and X, which was not touched, is still 52.
    f_MarkerPrefs->EditedMarker = shown;
    Run([&] {
        f_MarkerPrefs->rse_my->setValue(99);
        f_MarkerPrefs->e_mName->setText("Hand");
        f_MarkerPrefs->b_ok->click();
    });
    EXPECT_EQ(f_MarkerPrefs->EditedMarker.Y, 99);
    EXPECT_EQ(f_MarkerPrefs->EditedMarker.Name, "Hand");
    EXPECT_EQ(f_MarkerPrefs->EditedMarker.X, 52);
}

TEST_F(MarkerDialog, TheGridModeMakesMarkersInsideThePictureAndCountsThoseLeftOut)
{
    testkit::AnswerWhenOpen(f_MarkerPrefs, [&] {
        EXPECT_EQ(f_MarkerPrefs->e_mName->text(), "Grid");
        EXPECT_EQ(f_MarkerPrefs->rse_mx->value(), 30);
        EXPECT_EQ(f_MarkerPrefs->rse_my->minimum(), 10);
        // In grid mode the size is taken as shown, without the extra one: 5 here is stored as 5.
        EXPECT_EQ(f_MarkerPrefs->rse_size->value(), 5);
        EXPECT_EQ(f_MarkerPrefs->col_marker->currentData().toUInt(), 12632256u);
        const QImage preview = f_MarkerPrefs->fi_markerEXP;
        EXPECT_NE(preview.pixel(30, 30) & 0xFFFFFF, 0u);
        // (45, 45) lies midway between grid points 30 apart, out of reach of arms of size 5.
        EXPECT_EQ(preview.pixel(45, 45) & 0xFFFFFF, 0u);
        f_MarkerPrefs->b_ok->click();
    });
    Click("GenrateGridMarkers1");
    // With a step of 30, a width of 720 holds 24 columns, from 0 to 690, and a height of 576 holds
    // 20 rows, the last at 570.
    ASSERT_EQ(model::sequences().Markers()->Count, 24 * 20);
    EXPECT_EQ(model::sequences().MarkerCount(), 480);
    EXPECT_EQ(f_io->m_markers.size(), 480);
    for (int i = 0; i < model::sequences().Markers()->Count; ++i) {
        EXPECT_LT(model::sequences().Markers()->Items[size_t(i)].X, model::display().CaptureWidth());
        EXPECT_LT(model::sequences().Markers()->Items[size_t(i)].Y, model::display().CaptureHeight());
    }
    EXPECT_EQ(model::sequences().Markers()->Items[0].Name, "Grid");
    EXPECT_EQ(model::sequences().Markers()->Items[0].Size, 5);

    // 995 markers at odd places, then the same grid: 5 are made, 475 left out, and the user hears of it.
    QByteArray odd;
    // i = 301 gives X 3 and Y 3. Grid places are multiples of 30 and so even, which means no grid
    // marker can land on one of these and replace it.
    for (int i = 0; i < 995; ++i)
        odd += QString("O|%1|%2|1|255|1\r\n").arg(1 + 2 * (i % 300)).arg(1 + 2 * (i / 300)).toUtf8();
    testkit::WriteFile(testkit::TestFolder() + "odd.kvm", odd);
    // Replaces the 480 grid markers, leaving 995 in the list and room for 5 of the next 480.
    ASSERT_TRUE(f_io->LoadMarkers(testkit::TestFolder() + "odd.kvm", true).ok);
    Responder().SetAnswer("5 grid markers were made and 475 left out", myDialogs::mbOK);
    testkit::AnswerWhenOpen(f_MarkerPrefs, [&] { f_MarkerPrefs->b_ok->click(); });
    Click("GenrateGridMarkers1");
    EXPECT_EQ(AskedTexts().size(), 1);
    EXPECT_EQ(model::sequences().Markers()->Count, 1000);
    EXPECT_EQ(model::sequences().MarkerCount(), 1000);
}

TEST_F(MarkerDialog, TheNameFieldTakesTheKeysFromTheMainMenu)
{
    testkit::AnswerWhenOpen(f_MarkerPrefs, [&] {
        f_MarkerPrefs->e_mName->setFocus();
        // Focus changes arrive as events, so they are processed before the flag is read. While the
        // name field has the focus the menu shortcuts are detached, and moving to the OK button
        // attaches them again.
        QApplication::processEvents();
        const bool detached = model::session().ShortcutsDetached();
        f_MarkerPrefs->b_ok->setFocus();
        QApplication::processEvents();
        EXPECT_TRUE(detached);
        EXPECT_FALSE(model::session().ShortcutsDetached());
        f_MarkerPrefs->b_cancel->click();
    });
    Click("SetMarkerPro1");
}

}  // namespace
