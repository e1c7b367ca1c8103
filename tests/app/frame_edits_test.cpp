/*
 * Drives the main window's frame editing commands against a real three-frame sequence and checks
 * that the stored files, the frame list, the X-Sequencer rows and the undo log still agree
 * afterwards. The fixture grabs the frames from a test device and keeps their bytes by name, so an
 * undo can be proved by comparing whole files. A test sets the current frame, gives the answers to
 * the questions it expects, runs the command and then reads back what was asked. The answers have
 * to be in place before the command runs, because the questions come up inside it.
 */
#include "app/forms.h"
#include "app/main_window.h"
#include "capture/capture_window.h"
#include "core/dialog_responder.h"
#include "core/image_file_io.h"
#include "core/list_view.h"
#include "model/display.h"
#include "model/folders.h"
#include "model/frame_list.h"
#include "model/open_project.h"
#include "model/program_state.h"
#include "model/session.h"
#include "model/time_lapse.h"
#include "playback/mix_window.h"
#include "project/persistence_window.h"
#include "project/project_window.h"
#include "project/settings_window.h"
#include "tests/support/fixtures.h"
#include "tests/support/program_fixture.h"
#include "tests/support/walk_fixture.h"
#include "timeline/xseq_list.h"
#include "timeline/xseq_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFileInfo>
#include <QMimeData>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {

using myDialogs::Responder;
using testkit::AskedTexts;

// A std::string can be streamed into a gtest message, which a QString cannot.
std::string S(const QString& text) { return text.toStdString(); }

// Three frames grabbed from a 320 x 240 test card into the armed sequence "walk".
class FrameEdits : public testkit::WalkFixture {
protected:
    void SetUp() override
    {
        WalkFixture::SetUp();
        StartWalkWithDevice("Card=testsrc2=size=320x240:rate=25");
        for (int i = 0; i < 3; ++i)
            Form1->GrabFrame1Click();
        // A fatal failure in SetUp keeps the test body from running, so the tests can count on
        // three frames being there.
        ASSERT_EQ(model::frames().lb_files().size(), 3);
        // File names are joined to this path with a plain +, so it has to end in a slash.
        folder = model::folders().VideoFolders()[0];
        // The bytes are kept under the name each file had before editing. After an insert the
        // picture of frame 1 also sits in walk0003.jpg, and original["walk0001.jpg"] is what shows
        // that.
        for (const QString& name : model::frames().lb_files())
            original[name] = testkit::ReadFile(folder + name);
        // Forgets what the grabs above asked, so AskedTexts() starts empty in the test body.
        Responder().Clear();
        // The fixture's sequence line carries no picture size; the onion rebuild would ask about it.
        model::display().SetSizeCheckDone(true);
    }
    static QImage Plain(QSize size, QColor color)
    {
        // A new QImage has uninitialised pixels; the fill below gives it defined content.
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(color);
        return picture;
    }
    // The frame list, the X-Sequencer's rows and the folder name the same frames.
    void ExpectListRowsAndFolderAgree(const QStringList& frames)
    {
        EXPECT_EQ(model::frames().lb_files(), frames);
        // The count can be set apart from the list, as a test below does with
        // SetFrameListCount(0), so it is compared on its own.
        EXPECT_EQ(model::frames().FrameListCount(), frames.size());
        QStringList rows;
        // A hold row carries a star after its file name, so a hold that slipped in fails this
        // comparison even though its file exists.
        for (const auto& row : model::frames().Rows())
            rows << row.file;
        EXPECT_EQ(rows, frames);
        // The whole folder listing is compared, so a leftover file fails as surely as a lost one.
        // A command that drops a row but keeps its file cannot be checked with this helper.
        EXPECT_EQ(testkit::FilesIn(folder), frames);
    }
    QString folder;
    QMap<QString, QByteArray> original;
};

const QStringList kThree{"walk0001.jpg", "walk0002.jpg", "walk0003.jpg"};

TEST_F(FrameEdits, CopyPutsTheCurrentFrameOnTheClipboard)
{
    // Frame numbers count from 1, so 2 is walk0002.jpg, while timeline rows count from 0.
    model::frames().SetCurrentFrame(2);
    Form1->Copy1Click();
    EXPECT_TRUE(AskedTexts().isEmpty()) << S(AskedTexts().join(" / "));
    QImage stored;
    ASSERT_TRUE(ImageFileIO::LoadImageFile(stored, folder + "walk0002.jpg").ok());
    const QImage copied = QApplication::clipboard()->image();
    ASSERT_EQ(copied.size(), QSize(320, 240));
    // QImage compares the pixel format too, and the clipboard may hand back another one than the
    // loader. Both pictures are brought to RGB32 so that the pixels decide.
    EXPECT_EQ(copied.convertToFormat(QImage::Format_RGB32), stored.convertToFormat(QImage::Format_RGB32));
}

TEST_F(FrameEdits, CopyOfAFrameFileThatVanishedSaysSo)
{
    Responder().SetAnswer("Cannot copy a frame.", myDialogs::mbOK);
    // Text put on the clipboard beforehand shows that a failed copy leaves the old content alone
    // instead of clearing it.
    QApplication::clipboard()->setText("kept");
    QFile::remove(folder + "walk0003.jpg");
    model::frames().SetCurrentFrame(3);
    Form1->Copy1Click();
    EXPECT_EQ(AskedTexts(), QStringList{"Cannot copy a frame."});
    EXPECT_EQ(QApplication::clipboard()->text(), "kept");
}

TEST_F(FrameEdits, PasteAppendStoresTheClipboardPictureAsTheNextFrame)
{
    QApplication::clipboard()->setImage(Plain({320, 240}, Qt::red));
    // The item is named Pasteinsert1, yet with the state left by the grabs the picture lands at
    // the end, as walk0004.jpg.
    Form1->MenuItem(mainmenu::id::Pasteinsert1)->click();
    EXPECT_TRUE(AskedTexts().isEmpty()) << S(AskedTexts().join(" / "));
    ExpectListRowsAndFolderAgree(kThree + QStringList{"walk0004.jpg"});
    EXPECT_EQ(model::frames().SequenceFrameCount(), 4);
    QImage stored;
    ASSERT_TRUE(ImageFileIO::LoadImageFile(stored, folder + "walk0004.jpg").ok());
    const QRgb middle = stored.pixel(160, 120);
    // JPEG is lossy, so the pasted red is checked by limits and not for an exact colour.
    EXPECT_GT(qRed(middle), 200);
    EXPECT_LT(qGreen(middle), 60);
    // The paste goes through session state that a grab could also see; both values must be back at
    // rest when the command is done.
    EXPECT_FALSE(model::session().ClipboardGrab());
    EXPECT_EQ(model::session().PasteMode(), 0);
}

TEST_F(FrameEdits, APasteThatCannotBeStoredChangesNothing)
{
    // The two pictures miss 320 x 240 by a single pixel, one in width and one in height, so a
    // check of one side alone or with a tolerance would let one of them through.
    const struct {
        const char* what;
        std::function<void()> fill;
        QString message;
    } cases[] = {
        {"text", [] { QApplication::clipboard()->setText("frame"); }, "Cannot paste. Wrong clipboard format."},
        {"one pixel wider", [] { QApplication::clipboard()->setImage(Plain({321, 240}, Qt::red)); }, "Wrong image size."},
        {"one pixel lower", [] { QApplication::clipboard()->setImage(Plain({320, 239}, Qt::red)); }, "Wrong image size."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the questions of the case before would be counted too, and the expected
        // three per case would not hold.
        Responder().Clear();
        Responder().SetAnswer(c.message, myDialogs::mbOK);
        c.fill();
        // Inserting and replacing need a current row.
        f_xseq->kvo_xseq->setCurrentRow(1);
        f_xseq->UpdateMenusAndInfo();
        for (const char* item : {"Pasteinsert1", "Paste1", "Pastereplace1"})
            Form1->MenuItem(mainmenu::FindMenuId(item).value())->click();
        // Three commands were clicked and each asks once, hence three equal texts.
        EXPECT_EQ(AskedTexts(), QStringList(3, c.message));
        ExpectListRowsAndFolderAgree(kThree);
        EXPECT_EQ(model::frames().SequenceFrameCount(), 3);
        EXPECT_FALSE(model::session().ClipboardGrab());
    }
}

TEST_F(FrameEdits, DeleteLastFrameAndGrabAskTheXSequencerAfterTheirChecks)
{
    Responder().SetAnswer("", myDialogs::mbOK);
    // With this flag off the command must refuse before it touches a row, so the row count below
    // is still 3.
    model::session().SetLastGrabDeletable(false);
    Form1->MenuItem(mainmenu::id::DeleteLastGrab1)->click();
    EXPECT_EQ(AskedTexts().value(0), "X-Sequence changed since the last grab. The operation can't be performed.");
    EXPECT_EQ(f_xseq->kvo_xseq->rowCount(), 3);

    // The last row goes but its file stays, so list and folder differ on purpose and are compared
    // separately.
    Form1->MenuItem(mainmenu::id::DeleteLastFrame1)->click();
    EXPECT_EQ(f_xseq->kvo_xseq->rowCount(), 2);
    EXPECT_EQ(model::frames().lb_files(), kThree.mid(0, 2));
    EXPECT_EQ(testkit::FilesIn(folder), kThree) << "the file stays";

    // Remembers how many texts came before, so that mid(asked) picks out the three messages of the
    // refused calls below.
    const int asked = int(AskedTexts().size());
    const int frames = model::frames().SequenceFrameCount();
    // Just the count is set to 0 while two rows remain. The refusals therefore come from the count
    // check and not from an empty timeline.
    model::frames().SetSequenceFrameCount(0);
    Form1->DeleteLastFrame1Click();
    Form1->DeleteLastGrab2Click();
    model::frames().SetSequenceFrameCount(frames);
    // With the sequence count restored the first check passes, and the list count of 0 reaches the
    // second one, which has its own message.
    model::frames().SetFrameListCount(0);
    Form1->DeleteLastFrame1Click();
    EXPECT_EQ(AskedTexts().mid(asked), (QStringList{"No active (or empty) sequence.", "No active (or empty) sequence.",
                                                     "Empty sequence."}));
}

TEST_F(FrameEdits, InsertAndItsUndoTakeBackTheRenames)
{
    model::frames().SetCurrentFrame(1);
    // Two frames go in after frame 1: the old walk0002.jpg and walk0003.jpg move up to 0004 and
    // 0005, and walk0003.jpg now holds the bytes of frame 1.
    Form1->InsertFrameDo(2);
    ExpectListRowsAndFolderAgree({"walk0001.jpg", "walk0002.jpg", "walk0003.jpg", "walk0004.jpg", "walk0005.jpg"});
    EXPECT_EQ(testkit::ReadFile(folder + "walk0003.jpg"), original["walk0001.jpg"]);
    EXPECT_EQ(model::frames().SequenceFrameCount(), 5);
    EXPECT_EQ(model::frames().LastFrameNumber(), 5);
    // The log line holds the number of frames and the zero-based position: 2 frames, current frame
    // 1, so 2|0|. The duplicate of frame 2 further down gives 1|1|.
    EXPECT_EQ(Form1->m_undo.last(), "[INS_FRAME]=2|0|");
    EXPECT_TRUE(Form1->MenuItem(mainmenu::id::Undo1)->isEnabled());

    // The answer is given for the start of the question; the full text with its second line is
    // compared after the undo.
    Responder().SetAnswer("Undo insert frame in sequence: walk ?", myDialogs::mbYes);
    Form1->Undo1Click();
    EXPECT_EQ(AskedTexts(), QStringList{"Undo insert frame in sequence: walk ?\r\n(2 from 1)"});
    ExpectListRowsAndFolderAgree(kThree);
    // Names alone would also agree if the renames had been taken back in a wrong order, so the
    // content of each file is compared.
    for (const QString& name : kThree)
        EXPECT_EQ(testkit::ReadFile(folder + name), original[name]) << S(name);
    EXPECT_EQ(model::frames().SequenceFrameCount(), 3);
    EXPECT_EQ(model::frames().LastFrameNumber(), 3);
    EXPECT_TRUE(Form1->m_undo.isEmpty());
    EXPECT_FALSE(Form1->MenuItem(mainmenu::id::Undo1)->isEnabled());
}

TEST_F(FrameEdits, DuplicateAndItsUndo)
{
    model::frames().SetCurrentFrame(2);
    Form1->DuplicateFrameDo(1);
    ExpectListRowsAndFolderAgree({"walk0001.jpg", "walk0002.jpg", "walk0003.jpg", "walk0004.jpg"});
    // Frame 2 keeps its bytes and the copy follows it as walk0003.jpg, which pushes the old third
    // frame to walk0004.jpg.
    EXPECT_EQ(testkit::ReadFile(folder + "walk0002.jpg"), original["walk0002.jpg"]);
    EXPECT_EQ(testkit::ReadFile(folder + "walk0003.jpg"), original["walk0002.jpg"]);
    EXPECT_EQ(Form1->m_undo.last(), "[DUP_FRAME]=1|1|");

    // Answering No must leave both the log line and the frames as they are, so that the same undo
    // can still be done with Yes.
    Responder().SetAnswer("Undo duplicate frame", myDialogs::mbNo);
    Form1->Undo1Click();
    EXPECT_EQ(Form1->m_undo.size(), 1) << "No keeps the line";
    Responder().SetAnswer("Undo duplicate frame", myDialogs::mbYes);
    Form1->Undo1Click();
    ExpectListRowsAndFolderAgree(kThree);
    for (const QString& name : kThree)
        EXPECT_EQ(testkit::ReadFile(folder + name), original[name]) << S(name);
}

TEST_F(FrameEdits, DeletedFramesComeBackAtTheirPlaces)
{
    model::frames().SetCurrentFrame(1);
    Form1->DeleteFrameDo(2);
    // A delete does not renumber: frames 1 and 2 go and the third keeps the name walk0003.jpg. The
    // undo can therefore put the files back under their old names.
    ExpectListRowsAndFolderAgree({"walk0003.jpg"});
    EXPECT_EQ(model::frames().SequenceFrameCount(), 1);
    ASSERT_TRUE(Form1->m_undo.last().startsWith("[DEL_FRAME]=2|"));

    Responder().SetAnswer("Undelete frame(s) in sequence: walk ?", myDialogs::mbYes);
    Form1->Undo1Click();
    ExpectListRowsAndFolderAgree(kThree);
    for (const QString& name : kThree)
        EXPECT_EQ(testkit::ReadFile(folder + name), original[name]) << S(name);
    EXPECT_EQ(model::frames().SequenceFrameCount(), 3);
}

TEST_F(FrameEdits, AnUndeleteThatCannotCompleteRestoresNothingAndClearsTheLog)
{
    model::frames().SetCurrentFrame(2);
    Form1->DeleteFrameDo(1);
    // Undo works from the end of the log, so the delete is tried first. The older line in front is
    // there to show that a failed undelete drops the whole log and not just its own line.
    Form1->m_undo.prepend("[INS_FRAME]=1|0|");
    // Another file took the deleted frame's name.
    testkit::WriteFile(folder + "walk0002.jpg", "other");
    Responder().SetAnswer("Undelete frame(s)", myDialogs::mbYes);
    Responder().SetAnswer("Cannot undelete frame in sequence: walk", myDialogs::mbOK);
    Form1->Undo1Click();
    // Text 0 is the question and text 1 the failure message; value() yields an empty string when
    // there is no second text, so a miss fails here without a bad index.
    EXPECT_EQ(AskedTexts().value(1), "Cannot undelete frame in sequence: walk");
    EXPECT_EQ(testkit::ReadFile(folder + "walk0002.jpg"), "other");
    EXPECT_EQ(model::frames().lb_files(), (QStringList{"walk0001.jpg", "walk0003.jpg"}));
    EXPECT_TRUE(Form1->m_undo.isEmpty());
    EXPECT_FALSE(Form1->MenuItem(mainmenu::id::Undo1)->isEnabled());
}

TEST_F(FrameEdits, ReplaceAndItsUndoSwapThePictures)
{
    f_properties->cb_fmanag->setChecked(false);
    model::frames().SetCurrentFrame(2);
    // The replacement is taken from the live picture, so a plain blue one is placed there, in the
    // BGR888 layout also used for pictures handed to the grabber.
    model::live().SetImage1(Plain({320, 240}, Qt::blue).convertToFormat(QImage::Format_BGR888));
    f_windowMIX->cb_live->setChecked(true);
    Form1->ReplaceFrame1Click();
    // The line names a file below the frame folder's replace/ folder, from which the undo brings
    // the old picture back.
    ASSERT_TRUE(Form1->m_undo.last().startsWith("[REP_FRAME]=" + folder + "replace/")) << S(Form1->m_undo.last());
    EXPECT_NE(testkit::ReadFile(folder + "walk0002.jpg"), original["walk0002.jpg"]);

    Responder().SetAnswer("Undo replace frame in sequence: walk ?", myDialogs::mbYes);
    Form1->Undo1Click();
    EXPECT_EQ(testkit::ReadFile(folder + "walk0002.jpg"), original["walk0002.jpg"]);
    ExpectListRowsAndFolderAgree(kThree);
    EXPECT_TRUE(Form1->m_undo.isEmpty());
}

TEST_F(FrameEdits, EditsWithoutFramesOrInTheWrongStateDoNothing)
{
    Responder().SetAnswer("", myDialogs::mbOK);
    // The first three states refuse silently; without frames each of the three commands says so
    // once, which makes three texts.
    const struct {
        const char* what;
        std::function<void()> prepare;
        QStringList asked;
    } cases[] = {
        {"time lapse working", [] { model::timeLapse().SetTimeLapseState(3); }, {}},
        {"playback running", [] { model::session().SetPlaybackRunning(true); }, {}},
        {"markers mode", [] { model::project().SetMode(5); }, {}},
        {"no frames", [] { model::frames().SetSequenceFrameCount(0); }, {"No active (or empty) sequence.", "No active (or empty) sequence.", "No active (or empty) sequence."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The last case sets the count to 0, so it is saved here and put back before the list is
        // compared.
        const int frames = model::frames().SequenceFrameCount();
        Responder().Clear();
        Responder().SetAnswer("", myDialogs::mbOK);
        c.prepare();
        Form1->DeleteFrame1Click();
        Form1->DuplicateFrame2Click();
        Form1->ReplaceFrame1Click();
        EXPECT_EQ(AskedTexts(), c.asked);
        // Each state is reset whatever the case was; one left set would make the next case refuse
        // for the wrong reason.
        model::timeLapse().SetTimeLapseState(0);
        model::session().SetPlaybackRunning(false);
        model::project().SetMode(0);
        model::frames().SetSequenceFrameCount(frames);
        ExpectListRowsAndFolderAgree(kThree);
        EXPECT_TRUE(Form1->m_undo.isEmpty());
    }
}

TEST_F(FrameEdits, UndoDropsLinesOfNoKnownKindAndKeepsAMarkerLineOnNo)
{
    // Undo takes the last line first: "two" is no number and the middle line has no tag, so two
    // clicks drop one line each without a question. The marker line is then left.
    Form1->m_undo = QStringList{"[MARKER]=1~|eye|10|20|3|255|1~|", "no tag here", "[INS_FRAME]=two|0|"};
    Form1->Undo1Click();
    Form1->Undo1Click();
    EXPECT_EQ(Form1->m_undo.size(), 1);
    ExpectListRowsAndFolderAgree(kThree);
    Responder().SetAnswer("Undelete marker(s)? ", myDialogs::mbNo);
    Form1->Undo1Click();
    // Asking a second time shows that No kept the line usable, not merely present.
    Form1->Undo1Click();
    EXPECT_EQ(AskedTexts(), QStringList(2, "Undelete marker(s)? "));
    EXPECT_EQ(Form1->m_undo.size(), 1);
}

// The X-Sequencer's Select All (and with it Cut, Copy and Delete) follows the armed sequence as the sequence
// list changes, with neither edit menu opened: a sequence armed after its rows were loaded, as a project
// opens, is selectable at once.
TEST_F(FrameEdits, SelectAllFollowsTheArmedSequenceWithoutTheEditMenuOpened)
{
    const int row = f_project->ActiveSequenceIndex();
    ASSERT_GE(row, 0);
    TListView* sequences = f_project->lv_sequences;
    const auto item = [](const char* name) { return Form1->MenuItem(mainmenu::FindMenuId(name).value()); };
    // The cases build on each other and run in this order. Image 0 stands for armed here, 1 for
    // disarmed and 3 for locked. Emptying the list must come last, since row names nothing after
    // it.
    const struct {
        const char* what;
        std::function<void()> change;
        bool armed;
    } cases[] = {
        {"disarmed", [&] { sequences->setImageIndex(row, 1); }, false},
        {"armed again", [&] { sequences->setImageIndex(row, 0); }, true},
        {"locked", [&] { sequences->setImageIndex(row, 3); }, false},
        {"armed after a lock", [&] { sequences->setImageIndex(row, 0); }, true},
        {"the list emptied", [&] { sequences->clearRows(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the selection of an armed case, so the 0 expected of a refused Select All is not
        // spoiled by the 3 rows selected before.
        f_xseq->UnselectAll();
        c.change();
        EXPECT_EQ(item("SelectAll1")->isEnabled(), c.armed);
        item("SelectAll1")->click();
        EXPECT_EQ(f_xseq->SelectedCount, c.armed ? 3 : 0);
        for (const char* edit : {"Cut1", "Copy2", "Delete2"})
            EXPECT_EQ(item(edit)->isEnabled(), c.armed) << edit;
    }
}

}  // namespace
