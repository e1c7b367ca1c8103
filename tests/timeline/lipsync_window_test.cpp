/*
 * Drives the lip-sync window inside a started program with a test project, silent sound and
 * prepared dialog answers. A test opens a generated audio track, which gives the sheet its rows,
 * then selects rows and calls the same commands the menus and lists use. Results are read from the
 * grid's cells, the preview picture, the recorded dialog texts and the .xsh file. Edits reach that
 * file through FlushXSheet, so a test that reads it flushes first. Program windows and the model
 * are global, and the fixture sets them up and takes them down around each test.
 */
#include "model/audio.h"
#include "model/options.h"
#include "model/playback.h"
#include "timeline/lipsync_window.h"

#include "app/forms.h"
#include "app/main_window.h"
#include "core/main_menu_ids.h"
#include "core/dialog_responder.h"
#include "core/list_view.h"
#include "core/text_file.h"
#include "model/open_project.h"
#include "model/program_state.h"
#include "project/persistence_window.h"
#include "project/settings_window.h"
#include "resources/face_pictures.h"
#include "tests/support/fakes.h"
#include "tests/support/fixtures.h"
#include "tests/support/open_project.h"
#include "tests/support/program_fixture.h"
#include "tests/support/test_env.h"
#include "timeline/audio_track_window.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

using namespace lipsync;

namespace {

void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

QByteArray Bytes(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

class LipsyncWindow : public testkit::ProgramFixture {
protected:
    // The silent sound maker is installed before StartProgram, so sound outputs made from then on
    // use it. The rate is set to 25 in both the settings box and the options, because the track
    // length in OpenTrack and the expected time codes count on 25 fps.
    void SetUp() override
    {
        ProgramFixture::SetUp();
        audiotrack::SoundOut::setMaker([] { return std::make_unique<testkit::SilentSound>(); });
        StartProgram();
        myDialogs::Responder().Clear();
        myDialogs::Responder().SetAnswer("", myDialogs::mbOK);
        testkit::OpenProject(testkit::TestFolder() + "film/");
        f_properties->cb_playbackFPS->setCurrentText("25");
        model::options().SetFpsBase(25);
        sheet = f_xsheet;
    }
    // The maker is static and would outlive the test. It is reset after the program is taken down,
    // so the silent one stays in force until then.
    void TearDown() override
    {
        ProgramFixture::TearDown();
        audiotrack::SoundOut::setMaker({});
    }
    // A mono 8-bit track of the given frames at 25 fps (a frame is 1764 samples at 44100 Hz).
    QString OpenTrack(qint64 frames, const QString& name = "voice.wav")
    {
        // The sound goes into the project's Audio folder, while the returned sheet path lies in
        // the project folder itself: "voice.wav" gives "voice.xsh". Calling this again with the
        // same name rewrites the sound but leaves the sheet file, which is how tests reopen saved
        // cells.
        const QString path = model::project().ProjectFolder() + "Audio/" + name;
        // 0x80 is the middle value of unsigned 8-bit samples, so the track is silence.
        testkit::WriteFile(path, testkit::WavFile(1, 8, 44100, QByteArray(frames * 1764, char(0x80))));
        EXPECT_TRUE(f_io->OpenAudioscope(path));
        return model::project().ProjectFolder() + QString(name).replace(".wav", ".xsh");
    }
    // Looks a row up by its caption, so tests do not depend on the order of the lists. A caption
    // that is not there gives -1.
    int ListRow(TListView* list, const QString& caption)
    {
        for (int r = 0; r < list->rowCount(); ++r)
            if (list->caption(r) == caption)
                return r;
        return -1;
    }
    // The old selection is cleared first, since selected rows add up and the mouth would otherwise
    // land on earlier ones as well. The third argument of SelectRows is true to select and false
    // to unselect.
    void AssignMouth(qint64 first, qint64 last, const QString& phoneme)
    {
        sheet->ClearSelection();
        sheet->SelectRows(first, last, true);
        sheet->SetCurrentRow(first);
        sheet->AssignFromList(MouthPart, ListRow(sheet->lv_mouth, phoneme));
    }
    // Typed into the edit box over the row's Comment cell, then Enter.
    void TypeComment(qint64 row, const QString& text)
    {
        // The edit is ended by a direct call, not by a key press. The way through a real Return
        // key has its own test, TheReturnThatEndsACommentRunsNoMenuCommand.
        sheet->EditComment(row);
        QTest::keyClicks(sheet->e_comment, text);
        sheet->EndCommentEdit();
    }
    // The mouth covers x 0 to 194 and y 160 to 259 of the picture. Comparing this band alone
    // leaves out the rest of the face.
    QImage MouthBand(const QImage& picture) { return picture.copy(0, 160, 195, 100); }

    Tf_xsheet* sheet = nullptr;
};

TEST_F(LipsyncWindow, OpensOneRowPerTrackFrameNumberedFromTheFirstFrame)
{
    model::playback().SetFirstFrameNumber(1);
    OpenTrack(100);
    ASSERT_EQ(model::audio().AudioFrameCount(), 101);
    EXPECT_EQ(sheet->RowCount(), 102);
    EXPECT_EQ(sheet->kvo_xsheet->rowCount(), 102);
    // Columns read in these tests: 0 frame number, 1 time, 2 mouth, 5 expression, 6 comment, 7
    // mouth id, 8 eyes id. The number is the row plus the first frame number, and row 25 is
    // exactly one second at 25 fps.
    EXPECT_EQ(sheet->SubItem(0, 0), "1");
    EXPECT_EQ(sheet->SubItem(25, 1), "00:00:01:00");
    EXPECT_EQ(sheet->SubItem(7, 7), "-1");
    EXPECT_EQ(sheet->SubItem(7, 11), "0");
    EXPECT_EQ(sheet->lv_mouth->rowCount(), 29);
    EXPECT_EQ(sheet->lv_eyes->rowCount(), 17);
    EXPECT_EQ(sheet->lv_ebrows->rowCount(), 9);
    EXPECT_EQ(sheet->lv_expression->rowCount(), 7);

    // An offset of 10 shifts the numbering only: row 0 becomes 0 + 1 - 10 = -9, and the row count
    // stays the same. FillRows up to the last row comes before the check so that the texts are the
    // new ones.
    f_audioscope->rse_async->setValue(10);
    sheet->FillRows(sheet->RowCount() - 1);
    EXPECT_EQ(sheet->SubItem(0, 0), "-9") << "renumbered for the new offset";
    EXPECT_EQ(sheet->RowCount(), 102);
}

TEST_F(LipsyncWindow, AnAssignedMouthIsSavedShownAndReopened)
{
    const QString xsh = OpenTrack(40);
    AssignMouth(3, 5, "B");
    EXPECT_EQ(sheet->SubItem(4, 2), "B");
    EXPECT_EQ(sheet->SubItem(4, 7), "8");
    // The file is read right after this, so the assignment must be on disk by then.
    sheet->FlushXSheet();
    const QStringList lines = text_file::Read(xsh).lines;
    for (const char* line : {"00003=B", "00004=B", "00005=B", "00003=8", "00005=8"})
        EXPECT_TRUE(lines.contains(line)) << line;
    EXPECT_FALSE(lines.contains("00006=B"));

    sheet->ShowFrame(4);
    EXPECT_EQ(MouthBand(sheet->Preview()), MouthBand(sheet->bl_xsheet[MouthPicture(8)]));
    // Row 12 has no mouth of its own; the nearest one above is in row 5.
    sheet->ShowFrame(12);
    EXPECT_EQ(sheet->HeldTexts()[0], "B") << "rows below keep the mouth above them";
    EXPECT_TRUE(sheet->l_face->text().contains("Mouth: B"));

    // Opens the same track again, so the cells now come from the saved file. Row 6 is still empty:
    // holding a mouth affects what is shown and does not fill cells.
    OpenTrack(40);
    EXPECT_EQ(sheet->SubItem(5, 2), "B");
    EXPECT_EQ(sheet->SubItem(5, 7), "8");
    EXPECT_EQ(sheet->SubItem(6, 2), "");
}

TEST_F(LipsyncWindow, TheFrameTextGoesToTheCallbackAndTheComment)
{
    // With numbering from 0 the row and its frame number agree, which keeps the "2:" in the
    // expected text easy to follow.
    model::playback().SetFirstFrameNumber(0);
    OpenTrack(20);
    QString text;
    sheet->OnFrameText = [&](const QString& t) { text = t; };
    AssignMouth(2, 2, "O");
    sheet->SetCurrentRow(2);
    sheet->AssignFromList(EyesPart, ListRow(sheet->lv_eyes, "Wide"));
    TypeComment(2, "hey");
    // Row 3 is empty, so the text is made of held values. The comment is labelled with the row it
    // comes from, 2, and not the row shown; two spaces follow each piece, the last included.
    sheet->ShowFrame(3);
    EXPECT_EQ(text, "Mouth: O  Eyes: Wide  2: hey  ");
    EXPECT_EQ(sheet->SubItem(2, 6), "hey");
    EXPECT_EQ(sheet->SubItem(2, 8), "12");
}

TEST_F(LipsyncWindow, TheReturnThatEndsACommentRunsNoMenuCommand)
{
    OpenTrack(20);
    int grabs = 0;
    // Replaces the handler of the grab command with a counter. A Return that slipped past the edit
    // box would show up as a grab.
    ASSERT_TRUE(Form1->SetMenuHandler(mainmenu::id::GrabFrame1, [&grabs] { ++grabs; }));
    sheet->EditComment(2);
    QTest::keyClicks(sheet->e_comment, "hey");
    QTest::keyClick(sheet->e_comment, Qt::Key_Return);
    EXPECT_FALSE(sheet->e_comment->isVisible());
    EXPECT_EQ(sheet->SubItem(2, 6), "hey");
    EXPECT_EQ(grabs, 0);
    // The keys are back: a Return on the sheet grabs.
    QTest::keyClick(sheet->kvo_xsheet, Qt::Key_Return);
    EXPECT_EQ(grabs, 1);
}

TEST_F(LipsyncWindow, InsertDeleteAndUndoMoveCellsAlongTheSheet)
{
    OpenTrack(19);  // rows 0 .. 19
    const qint64 last = sheet->RowCount() - 1;
    for (qint64 r = 0; r <= last; ++r) {
        sheet->SetCurrentRow(r);
        sheet->ClearSelection();
        // Nothing is selected, so the current row alone gets the value. In this list the position
        // equals the id, which lets the checks below compare with r % 7.
        sheet->AssignFromList(ExpressionPart, int(r % 7));
    }
    const int stepsBefore = sheet->XSheetUndoStep();
    sheet->ClearSelection();
    sheet->SelectRows(5, 7, true);
    sheet->SetCurrentRow(5);
    // Says which parts the menu commands work on; here whole rows move.
    sheet->PopupPart = AllParts;
    // Three selected rows push the cells from row 5 on down by three, so row 8 gets id (8 - 3) % 7
    // = 5, the old row 5. The cells of the last three rows fall off the end.
    sheet->InsertClick();
    for (qint64 r = 8; r <= last; ++r)
        EXPECT_EQ(sheet->Sheet().id(r, ExpressionPart), int((r - 3) % 7)) << r;
    for (qint64 r = 5; r <= 7; ++r)
        EXPECT_EQ(sheet->SubItem(r, 5), "") << r;
    // The whole insert is one undo step, however many cells it moved.
    EXPECT_EQ(sheet->XSheetUndoStep(), stepsBefore + 1);

    // The cells pushed off the end must return as well, so the step has to cover the rows down to
    // the last and not just the selected ones.
    sheet->UndoClick();
    for (qint64 r = 0; r <= last; ++r)
        EXPECT_EQ(sheet->Sheet().id(r, ExpressionPart), int(r % 7)) << "undo restores row " << r;

    // Deleting pulls the cells below up by three: row 5 gets (5 + 3) % 7 = 1 from row 8, and the
    // last three rows are left empty.
    sheet->DeleteClick();  // rows 5 .. 7 are still selected
    for (qint64 r = 5; r <= last - 3; ++r)
        EXPECT_EQ(sheet->Sheet().id(r, ExpressionPart), int((r + 3) % 7)) << r;
    for (qint64 r = last - 2; r <= last; ++r)
        EXPECT_EQ(sheet->Sheet().id(r, ExpressionPart), -1) << r;
}

TEST_F(LipsyncWindow, CopyPasteAndClearWorkOnTheChosenPart)
{
    OpenTrack(30);
    AssignMouth(2, 3, "A");
    TypeComment(2, "wait~ for it");
    sheet->ClearSelection();
    sheet->SelectRows(2, 3, true);
    sheet->PopupPart = AllParts;
    sheet->CopyClick();
    sheet->ClearSelection();
    // Paste starts at the current row and needs no selection. Two copied rows fill rows 20 and 21,
    // and row 22 stays as it was.
    sheet->SetCurrentRow(20);
    sheet->PasteClick();
    EXPECT_EQ(sheet->SubItem(20, 2), "A");
    EXPECT_EQ(sheet->SubItem(21, 7), "1");
    EXPECT_EQ(sheet->SubItem(20, 6), "wait~ for it") << "a tilde inside a comment survives";
    EXPECT_EQ(sheet->SubItem(22, 2), "");

    sheet->SetCurrentRow(29);
    sheet->PasteClick();
    EXPECT_EQ(sheet->SubItem(30, 2), "A") << "the second row lands on the last row";

    sheet->ClearSelection();
    sheet->SelectRows(20, 21, true);
    // Narrows the next command to the mouth, so the comment in row 20 has to outlive the clear.
    sheet->PopupPart = MouthPart;
    sheet->ClearClick();
    EXPECT_EQ(sheet->SubItem(20, 2), "");
    EXPECT_EQ(sheet->SubItem(21, 7), "-1");
    EXPECT_EQ(sheet->SubItem(20, 6), "wait~ for it") << "only the mouth was cleared";
    // Takes back the clear alone; the paste before it remains, and row 21 shows its "A" again.
    sheet->UndoClick();
    EXPECT_EQ(sheet->SubItem(21, 2), "A");
}

TEST_F(LipsyncWindow, EachOpenStartsAnEmptyUndoStore)
{
    const QString xsh = OpenTrack(20);
    AssignMouth(1, 1, "M");
    sheet->FlushXSheet();
    OpenTrack(20);
    EXPECT_EQ(sheet->XSheetUndoStep(), 0);
    // Taken after the reopen, so the comparison covers just the undo and the flush that follow.
    const QByteArray saved = Bytes(xsh);
    // The steps from before the reopen must be gone. Had they been kept, this would remove the "M"
    // from a sheet that has just been loaded.
    sheet->UndoClick();
    sheet->FlushXSheet();
    EXPECT_EQ(sheet->SubItem(1, 2), "M");
    EXPECT_EQ(Bytes(xsh), saved) << "Undo after a reopen writes nothing";
}

TEST_F(LipsyncWindow, BadSheetAndClipboardFilesAreReportedAndKept)
{
    const QString xsh = model::project().ProjectFolder() + "voice.xsh";
    // Both files have to be in place before OpenTrack, which reads them. Row 999 lies far beyond a
    // 20-frame track, and the last line breaks off before its id.
    testkit::WriteFile(xsh, "[Mouth]\r\n00002=A\r\n00999=Z\r\n[MouthID]\r\n00002=1\r\n00999=");
    testkit::WriteFile(testkit::ProgramHome() + "FaceClipboard.ini", QByteArray("\x01\xff\xfe junk\r\n\x7f", 8));
    const QByteArray before = Bytes(xsh);
    OpenTrack(20);
    const QStringList asked = testkit::AskedTexts();
    // One message reports the sheet and the clipboard together, so both checks look at the last
    // text asked.
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_TRUE(asked.last().contains("past the end")) << asked.last().toStdString();
    EXPECT_TRUE(asked.last().contains("FaceClipboard.ini"));
    EXPECT_EQ(sheet->SubItem(2, 2), "A");
    // Opening a damaged sheet must not rewrite it: the bytes stay equal until a cell changes.
    sheet->FlushXSheet();
    EXPECT_EQ(Bytes(xsh), before) << "nothing is written before a cell changes";
    AssignMouth(4, 4, "E");
    sheet->FlushXSheet();
    const QStringList lines = text_file::Read(xsh).lines;
    EXPECT_TRUE(lines.contains("00999=Z")) << "cells past the end are kept";
    EXPECT_TRUE(lines.contains("00004=E"));
}

TEST_F(LipsyncWindow, WithoutRowsTheCommandsSayWhatIsMissing)
{
    // No track is open, so there are no rows. The two commands are told apart by their texts,
    // which are compared letter by letter and in order of the calls.
    sheet->AssignFromList(MouthPart, 0);
    sheet->SheetDoubleClick(-1);
    EXPECT_EQ(testkit::AskedTexts(),
              (QStringList{"Please load the Audioscope file first.", "Please to load Audioscope file first."}));
    // From here on the calls only have to cope with a sheet of no rows.
    sheet->ShowFrame(3);
    sheet->UndoClick();
    sheet->InsertClick();
    sheet->PasteClick();
    EXPECT_EQ(sheet->RowCount(), 0);
}

TEST_F(LipsyncWindow, ThePrintedPageEscapesAndStaysBesideTheProject)
{
    testkit::FakeShell shell;
    // Declared after the fake, so it is destroyed first and the shell is never left pointing at a
    // dead object.
    platform::ScopedFake<platform::Shell> guard(shell);
    OpenTrack(10);
    TypeComment(3, "<b>loud</b>");
    sheet->Print1Click();
    const QString page = model::project().ProjectFolder() + "xsheet.htm";
    // Exactly one file is handed to the shell: the page in the project folder.
    ASSERT_EQ(shell.files, QStringList{page});
    const QString html = text_file::Read(page).lines.join("\n");
    EXPECT_TRUE(html.contains("&lt;b&gt;loud&lt;/b&gt;"));
    EXPECT_FALSE(html.contains("<b>loud"));
    EXPECT_FALSE(QFile::exists(testkit::ProgramHome() + "xsheet.htm"));
}

TEST_F(LipsyncWindow, TheAudioTrackFollowsTheSheetSelection)
{
    OpenTrack(30);
    sheet->ClearSelection();
    // The ends may come in either order; 8 to 4 selects the same rows as 4 to 8, and the range is
    // stored sorted.
    sheet->SelectRows(8, 4, true);
    EXPECT_TRUE(sheet->RangeActive);
    EXPECT_EQ(sheet->RangeFirst, 4);
    EXPECT_EQ(sheet->RangeLast, 8);
    EXPECT_TRUE(sheet->IsSelected(6));
    EXPECT_FALSE(sheet->IsSelected(9));

    // Shift + right on the waveform unselects from the anchor to the cursor frame.
    sheet->SetAnchor(6);
    f_audioscope->SeekToFrame(8);
    // Anchor 6 and cursor 8 unselect rows 6 to 8. Rows 4 and 5 remain, so the end of the range
    // shrinks from 8 to 5.
    sheet->SelectRows(sheet->Anchor(), model::audio().CurrentAudioFrame(), false);
    EXPECT_TRUE(sheet->IsSelected(5));
    EXPECT_FALSE(sheet->IsSelected(7));
    EXPECT_EQ(sheet->RangeLast, 5);

    // Puts the sheet on another row first, so that arriving at 15 can only come from the seek.
    sheet->SetCurrentRow(12);
    f_audioscope->SeekToFrame(15);
    EXPECT_EQ(sheet->kvo_xsheet->currentRow(), 15) << "the sheet follows the track's cursor";
}

TEST_F(LipsyncWindow, StartFaceAndTheCompactWindow)
{
    ASSERT_EQ(sheet->bl_xsheet.size(), face_pictures::Count);
    EXPECT_EQ(sheet->Preview(), sheet->bl_xsheet[12]) << "the start face: only the expression, picture 12";
    // A known size to return to. Compact mode has its own height of 293, and leaving it has to
    // restore both width and height.
    sheet->resize(700, 500);
    sheet->ToggleCompact();
    EXPECT_TRUE(sheet->Compact());
    EXPECT_EQ(sheet->height(), 293);
    sheet->ToggleCompact();
    EXPECT_EQ(sheet->size(), QSize(700, 500));
    // Tests the label's own hidden flag; isVisible would also depend on whether its parent windows
    // are shown.
    EXPECT_FALSE(sheet->l_face->isHidden());
    sheet->ToggleLabels();
    EXPECT_TRUE(sheet->l_face->isHidden());
    EXPECT_TRUE(sheet->l_comm->isHidden());
}

}  // namespace

namespace {

// The first frame shown, before the preview was ever drawn, stands on the start face: a row without an
// expression leaves it whole, a row with only a mouth draws its band over it.
TEST_F(LipsyncWindow, TheFirstFrameShownStandsOnTheStartFace)
{
    OpenTrack(20);
    // No cell is filled at or above this row, so there is nothing to draw over the start face.
    sheet->ShowFrame(2);
    EXPECT_EQ(sheet->Preview(), sheet->bl_xsheet[12]) << "not black";
}

TEST_F(LipsyncWindow, AMouthAloneIsDrawnOverTheStartFace)
{
    OpenTrack(20);
    AssignMouth(5, 5, "B");  // shows row 5
    // Both pictures are brought to RGB32, since QImage compares unequal when formats differ and
    // setPixel takes a colour value only in formats without a colour table.
    QImage expected = sheet->bl_xsheet[12].convertToFormat(QImage::Format_RGB32);
    const QImage mouth = sheet->bl_xsheet[MouthPicture(8)].convertToFormat(QImage::Format_RGB32);
    // Copies the same area that MouthBand cuts out, so the rest of the expected picture remains
    // the start face.
    for (int y = 160; y < 260; ++y)
        for (int x = 0; x < 195; ++x)
            expected.setPixel(x, y, mouth.pixel(x, y));
    EXPECT_EQ(sheet->Preview().convertToFormat(QImage::Format_RGB32), expected);
}

}  // namespace
