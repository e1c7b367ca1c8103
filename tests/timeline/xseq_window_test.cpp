/*
 * Drives the timeline window f_xseq through its click handlers in a started program and compares
 * the outcome in the shared frame list, the .xsq file on disk, the numbered undo files and the
 * menu items. XSequencer prepares a sequence of three frames, while Variants and Thumbs build on
 * it with fixed variant ids and with coloured preview pictures. A test arranges files or frame
 * names first and then calls OpenXSequence, which loads the rows that later edits work on. Message
 * boxes get their answer registered before the call that raises them.
 */
#include "model/audio.h"
#include "model/busy.h"
#include "model/folders.h"
#include "model/options.h"
#include "model/frame_list.h"
#include "timeline/xseq_window.h"

#include "app/blank_window.h"
#include "app/forms.h"
#include "app/main_window.h"
#include "core/dialog_responder.h"
#include "core/ini_file.h"
#include "core/image_file_io.h"
#include "core/decode_pool.h"
#include "core/list_view.h"
#include "core/text_file.h"
#include "model/capture_streams.h"
#include "model/open_project.h"
#include "model/program_state.h"
#include "model/progress.h"
#include "model/startup.h"
#include "project/persistence_window.h"
#include "project/progress_window.h"
#include "project/project_window.h"
#include "project/settings_window.h"
#include "tests/support/fakes.h"
#include "tests/support/fixtures.h"
#include "tests/support/open_project.h"
#include "tests/support/program_fixture.h"
#include "tests/support/test_env.h"
#include "timeline/audio_output.h"
#include "timeline/audio_track_window.h"
#include "timeline/xseq_list.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QCheckBox>
#include <QRadioButton>
#include <QSemaphore>
#include <QSpinBox>
#include <QThreadPool>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

std::string S(const QString& text) { return text.toStdString(); }

// The file texts of the rows, "|" after a marked one: "a a* b|".
std::string Files(const Tf_xseq* x)
{
    QStringList words;
    // The caption stands directly before the file text, so "**f2.jpg*" is the caption "**" on the
    // text "f2.jpg*". The star at the end of a file text means that the row goes on showing the
    // frame of the row above it.
    for (const xseq::Row& row : model::frames().Rows())
        words.append(row.caption + row.file + (row.marked ? "|" : ""));
    return S(words.join(u' '));
}

// Starts the program with the sequence "shot" current and three frame names in the list, but with
// no .xsq file and nothing opened. Each test calls OpenXSequence itself, so it can first put other
// names, a damaged file or another folder in place.
class XSequencer : public testkit::ProgramFixture {
protected:
    QString folder;  // the sequence folder

    void SetUp() override
    {
        ProgramFixture::SetUp();
        StartProgram();
        folder = testkit::TestFolder() + "shot/";
        QDir().mkpath(folder + "X-Files");
        model::folders().SetCurrentSequenceFolder(folder);
        model::project().SetSequenceName("shot");
        f_project->lv_sequences->addRow("shot", 0, {"3", folder});
        model::frames().SetFiles({"f1.jpg", "f2.jpg", "f3.jpg"});
    }
    Tf_xseq* x() { return f_xseq; }
    // This is the file of the built-in variant. Other variants keep a shot.xsq in a folder of
    // their own below X-Seq, so after one of them is opened this path still reads the built-in
    // rows.
    QString XsqFile() { return folder + "X-Files/X-Seq/shot.xsq"; }
    QStringList Xsq() { return text_file::Read(XsqFile()).lines; }
    QStringList Undo(int step)
    {
        // Steps count from 1, and step 1 of this sequence is 00001_undo_shot.xsq. The lines come
        // from disk, so a comparison with Xsq() shows that a history entry holds the same state as
        // the saved timeline.
        return text_file::Read(folder + "X-Files/X-Seq/" + xseq::UndoFileName(step, "shot")).lines;
    }
    bool Enabled(const char* item) { return Form1->MenuItem(mainmenu::FindMenuId(item).value())->isEnabled(); }
};

}  // namespace

TEST_F(XSequencer, OpeningWithoutAFileBuildsTheRowsFromTheFrameListAndWritesThem)
{
    x()->OpenXSequence();
    EXPECT_EQ(Files(x()), "f1.jpg f2.jpg f3.jpg");
    // A line holds caption, number, timecode, file text and mark, in that order. Numbers start at
    // 1 while timecodes start at frame 0, so row 3 has the timecode 00:00:00:02. A marked row ends
    // in 1, and a bookmark's star comes before the first comma.
    EXPECT_EQ(Xsq(), (QStringList{",1,00:00:00:00,f1.jpg,0", ",2,00:00:00:01,f2.jpg,0", ",3,00:00:00:02,f3.jpg,0"}));
    EXPECT_EQ(model::frames().FrameListCount(), 3);
    // Opening adds no history entry, so there is nothing to undo. Cut needs a marked row and paste
    // a filled clipboard, and neither exists yet.
    EXPECT_EQ(x()->XHistory.step, 0);
    EXPECT_FALSE(Enabled("Undo2"));
    EXPECT_TRUE(Enabled("SelectAll1"));
    EXPECT_FALSE(Enabled("Cut1"));
    EXPECT_FALSE(Enabled("PasteAppend1"));
}

// Rows made from the frame list are numbered at the playback rate before they are written, so the next open
// finds nothing to renumber and leaves the file alone.
TEST_F(XSequencer, AFirstOpenWritesTheTimecodesAtThePlaybackRateOnce)
{
    model::options().SetFpsBase(25);
    f_properties->cb_playbackFPS->setCurrentText("24");
    QStringList files;
    for (int i = 1; i <= 30; ++i)
        files.append(QString("f%1.jpg").arg(i));
    model::frames().SetFiles(files);
    x()->OpenXSequence();
    const QStringList first = Xsq();
    ASSERT_EQ(first.size(), 30);
    EXPECT_EQ(S(first[24]), ",25,00:00:01:00,f25.jpg,0") << "frame 25 at 24 frames a second";
    // A second write would produce the same lines, so the content alone cannot show it. The
    // modification time can.
    const QDateTime written = QFileInfo(XsqFile()).lastModified();
    x()->OpenXSequence();
    EXPECT_EQ(Xsq(), first);
    EXPECT_EQ(QFileInfo(XsqFile()).lastModified(), written) << "not written again";
}

TEST_F(XSequencer, NoSequenceIsNeverWrittenTo)
{
    // A sequence folder equal to the program folder stands for no sequence being open. Opening,
    // saving and pushing an undo state must then leave no X-Seq folder there.
    model::folders().SetCurrentSequenceFolder(model::startup().ProgramFolder());
    x()->OpenXSequence();
    x()->SaveXSequence(true);
    x()->PushUndo();
    EXPECT_FALSE(QFileInfo::exists(model::startup().ProgramFolder() + model::folders().XSeqSubFolder()));
    model::folders().SetCurrentSequenceFolder(QString());
    x()->SaveXSequence(false);
    // With an empty sequence folder the path shrinks to the sub folder alone, which is relative to
    // the working directory, so that is where a stray folder would turn up.
    EXPECT_FALSE(QFileInfo::exists(model::folders().XSeqSubFolder()));
}

TEST_F(XSequencer, GrabsHoldUndoAndRedoFollowTheFilesAndTheFrameList)
{
    // The names from SetUp are taken away so that the timeline starts empty and the history can be
    // counted from the first grab. An empty timeline is saved as one line holding a single space,
    // not as a file without lines.
    model::frames().SetFiles({});
    x()->OpenXSequence();
    EXPECT_EQ(Xsq(), QStringList{" "}) << "an empty timeline";
    // The 0 puts the frame at the end of the timeline. The "grab inserted" case further down
    // passes 1 to put it in at the current row.
    for (const char* file : {"f1.jpg", "f2.jpg", "f3.jpg"})
        x()->AddCapturedFrame(file, 0);
    EXPECT_EQ(Files(x()), "f1.jpg f2.jpg f3.jpg");
    EXPECT_EQ(model::frames().lb_files(), (QStringList{"f1.jpg", "f2.jpg", "f3.jpg"}));
    // The first grab pushes the empty timeline and the state after its paste; each later grab only its
    // new state, as the state before it is the newest entry already.
    EXPECT_EQ(x()->XHistory.entries.size(), 4);
    EXPECT_EQ(Undo(4), Xsq());

    // The second frame held for three frames.
    x()->kvo_xseq->setCurrentRow(1);
    // The hold step is the number of rows added, not the resulting length: one row of f2.jpg plus
    // 2 gives 3 rows, and the timeline grows from 3 to 5.
    x()->lsb_Hold2Click();
    x()->b_addXClick();
    EXPECT_EQ(Files(x()), "f1.jpg f2.jpg f2.jpg* f2.jpg* f3.jpg");
    // The frame list repeats the plain name for each held row, without the star, so it has as many
    // entries as the timeline has rows. The checks after undo and paste rely on the two staying
    // equal in length.
    EXPECT_EQ(model::frames().lb_files(), (QStringList{"f1.jpg", "f2.jpg", "f2.jpg", "f2.jpg", "f3.jpg"}));
    const QStringList held = Xsq();
    EXPECT_EQ(held[2], ",3,00:00:00:02,f2.jpg*,0");
    // The newest history entry equals the saved file. Redo depends on this, because the state
    // after the hold has to be stored before Undo steps away from it.
    EXPECT_EQ(Undo(int(x()->XHistory.entries.size())), held);

    x()->Undo1Click();
    EXPECT_EQ(Files(x()), "f1.jpg f2.jpg f3.jpg");
    EXPECT_EQ(model::frames().FrameListCount(), 3);
    EXPECT_EQ(Xsq().size(), 3) << "the undone state is saved at once";
    EXPECT_TRUE(Enabled("Redo1"));
    x()->Redo1Click();
    EXPECT_EQ(Files(x()), "f1.jpg f2.jpg f2.jpg* f2.jpg* f3.jpg");
    EXPECT_EQ(Xsq(), held);
    EXPECT_FALSE(Enabled("Redo1"));

    // A new sequence opening keeps the state on disk.
    x()->OpenXSequence();
    EXPECT_EQ(Files(x()), "f1.jpg f2.jpg f2.jpg* f2.jpg* f3.jpg");
    // A step equal to the number of entries means that the newest state is shown and nothing is
    // left to redo. The reopening therefore keeps the history and stands at its end.
    EXPECT_EQ(x()->XHistory.step, int(x()->XHistory.entries.size()));
}

TEST_F(XSequencer, CutAndPasteInsertMoveTheMarkedRows)
{
    x()->OpenXSequence();
    x()->kvo_xseq->setCurrentRow(0);
    // Marks the rows of the current exposure. f1.jpg has a single row here, so one row is counted
    // and Cut becomes available.
    x()->SelectFrameXframes1Click();
    EXPECT_EQ(x()->SelectedCount, 1);
    EXPECT_TRUE(Enabled("Cut1"));
    x()->Cut1Click();
    EXPECT_EQ(Files(x()), "f2.jpg f3.jpg");
    EXPECT_EQ(x()->lb_xsClipboard, QStringList{"f1.jpg"});
    x()->UpdateMenusAndInfo();
    EXPECT_TRUE(Enabled("PasteInsert2"));
    // Paste inserts above the current row: with "f2.jpg f3.jpg" and row 1 current, f1.jpg lands
    // between them and f3.jpg moves down to row 2.
    x()->kvo_xseq->setCurrentRow(1);
    x()->Paste1Click();
    EXPECT_EQ(Files(x()), "f2.jpg f1.jpg f3.jpg");
    x()->kvo_xseq->setCurrentRow(0);
    // Replacing overwrites from the current row on and keeps the count at three. Row 0 turns from
    // f2.jpg into f1.jpg, so the f1.jpg in row 1 now repeats the row above and gains its star.
    // Undo has to take that star away again.
    x()->PasteReplace1Click();
    EXPECT_EQ(Files(x()), "f1.jpg f1.jpg* f3.jpg");
    EXPECT_EQ(model::frames().lb_files(), (QStringList{"f1.jpg", "f1.jpg", "f3.jpg"}));
    x()->Undo1Click();
    EXPECT_EQ(Files(x()), "f2.jpg f1.jpg f3.jpg");
}

TEST_F(XSequencer, DamagedFilesKeepTheirBytesUntilAnEdit)
{
    QDir().mkpath(folder + "X-Files/X-Seq");
    model::folders().SetFrameFolder(testkit::MakeFolder(folder + "frames", {"f1.jpg", "f2.jpg", "f3.jpg"}));
    // Opening rewrites a file only when each line was read as a row, the frames named exist and
    // just the numbers or timecodes are stale. An unreadable line or a missing frame leaves the
    // bytes alone, even though the readable rows are shown.
    struct Case {
        // The first case begins with a zero byte, so its length of 11 is passed along. Taken as a
        // C string it would be empty. The bytes are compared raw, which also catches changed line
        // ends.
        QByteArray bytes;
        const char* rows;
        bool kept;  // opening leaves the file as it was
        const char* why;
    } cases[] = {
        {QByteArray("\x00\x01\x02garbage\xff", 11), "f1.jpg f2.jpg f3.jpg", true, "not text: the frames stand in"},
        {"[OTHER]\r\nkey=value\r\n", "f1.jpg f2.jpg f3.jpg", true, "another program's file"},
        {",1,t,f2.jpg,0\r\n,2,t,f2.jpg,1\r\n,3,t,../../x.jpg,0\r\n,4,t,mis", "f2.jpg f2.jpg*|", true, "truncated"},
        {",1,t,f1.jpg,0\r\n[View]\r\nSplitV=150\r\n,2,t,f3.jpg,0\r\n", "f1.jpg f3.jpg", true,
         "another program's lines among the rows"},
        {",9,x,f1.jpg,0\r\n,9,x,gone.jpg,1\r\n", "f1.jpg gone.jpg|", true, "a row naming a missing frame"},
        {",1,00:00:00:00,f1.jpg,0\n,2,00:00:00:01,f1.jpg*,0\n", "f1.jpg f1.jpg*", true, "already as written"},
        {",9,x,f1.jpg,0\r\n,9,x,f2.jpg,0\r\n", "f1.jpg f2.jpg", false, "sound but stale numbers: renumbered"},
    };
    // Files with unreadable lines raise a message when they are opened, and this answers it by the
    // beginning of its text.
    myDialogs::Responder().SetAnswer("The X-Sequence file", myDialogs::mbOK);
    for (const Case& c : cases) {
        testkit::WriteFile(XsqFile(), c.bytes);
        x()->OpenXSequence();
        EXPECT_EQ(Files(x()), c.rows) << c.why;
        EXPECT_EQ(testkit::ReadFile(XsqFile()) == c.bytes, c.kept) << c.why;
        // The frame folder is compared as well, since opening a damaged timeline must not create,
        // rename or remove frames.
        EXPECT_EQ(QDir(model::folders().FrameFolder()).entryList(QDir::Files), (QStringList{"f1.jpg", "f2.jpg", "f3.jpg"})) << c.why;
    }
    // What the last case left behind: the number 9 and the timecode x of both lines have been
    // replaced by values counted from the top.
    EXPECT_EQ(Xsq(), (QStringList{",1,00:00:00:00,f1.jpg,0", ",2,00:00:00:01,f2.jpg,0"}));

    // The row of the missing frame keeps this file from being renumbered at opening. The bookmark
    // is a real edit, so now the rows are written with fresh numbers, and the row for gone.jpg is
    // written along with them instead of being dropped.
    testkit::WriteFile(XsqFile(), ",9,x,f1.jpg,0\r\n,9,x,gone.jpg,0\r\n");
    x()->OpenXSequence();
    x()->kvo_xseq->setCurrentRow(0);
    x()->ToggleBookmark1Click();
    EXPECT_EQ(Xsq(), (QStringList{"*,1,00:00:00:00,f1.jpg,0", ",2,00:00:00:01,gone.jpg,0"})) << "an edit writes the rows";
}

// Lines of the file that are no rows are not dropped without a word: the opening says how many.
TEST_F(XSequencer, AnOpeningSaysHowManyLinesItCouldNotRead)
{
    QDir().mkpath(folder + "X-Files/X-Seq");
    model::folders().SetFrameFolder(testkit::MakeFolder(folder + "frames", {"f1.jpg", "f2.jpg"}));
    const struct {
        QByteArray bytes;
        // "[View]" and "SplitV=150" count as two lines, and a file text that leads out of the
        // frame folder counts as one. The rows around them are still read.
        int unread;  // 0: nothing is said
    } cases[] = {
        {",1,00:00:00:00,f1.jpg,0\r\n,2,00:00:00:01,f2.jpg,0\r\n", 0},
        {",1,t,f1.jpg,0\r\n[View]\r\nSplitV=150\r\n,2,t,f2.jpg,0\r\n", 2},
        {",1,t,f1.jpg,0\r\n,2,t,../../x.jpg,0\r\n", 1},
    };
    myDialogs::Responder().SetAnswer("The X-Sequence file", myDialogs::mbOK);
    for (const auto& c : cases) {
        testkit::WriteFile(XsqFile(), c.bytes);
        // The list of asked texts keeps growing over the cases, so the part after this count is
        // what the opening just said.
        const qsizetype asked = testkit::AskedTexts().size();
        x()->OpenXSequence();
        const QStringList said = testkit::AskedTexts().mid(asked);
        EXPECT_EQ(said, c.unread ? QStringList{xseq::UnreadLinesText(XsqFile(), c.unread)} : QStringList())
            << c.bytes.constData();
    }
    EXPECT_TRUE(xseq::UnreadLinesText("/p/shot.xsq", 2).startsWith(
        "The X-Sequence file /p/shot.xsq could not be read whole: 2 lines hold no exposure row."));
}

TEST_F(XSequencer, RowsAreCheckedAgainstTheFolderNotAnOlderFrameList)
{
    QDir().mkpath(folder + "X-Files/X-Seq");
    model::folders().SetFrameFolder(testkit::MakeFolder(folder + "frames", {"f1.jpg", "notes.txt"}));
    // The stale number 9 serves as the probe: a file whose frames are found is renumbered and
    // changes, while one with a missing frame keeps its bytes. So "kept" tells whether the opening
    // thought a frame was missing, whatever the frame list still claimed.
    struct Case {
        QStringList frameList;  // what the frame list held before the opening
        QByteArray bytes;
        bool kept;
        const char* why;
    } cases[] = {
        {{"f1.jpg", "gone.jpg"}, ",9,x,f1.jpg,0\r\n,9,x,gone.jpg,0\r\n", true, "a frame gone since the last listing"},
        {{"f1.jpg"}, ",9,x,f1.jpg,0\r\n,9,x,notes.txt,0\r\n", false, "a file of the folder that is no frame"},
        {{}, ",9,x,f1.jpg,0\r\n", false, "no frame list yet"},
    };
    for (const Case& c : cases) {
        model::frames().SetFlb(c.frameList);
        testkit::WriteFile(XsqFile(), c.bytes);
        x()->OpenXSequence();
        EXPECT_EQ(testkit::ReadFile(XsqFile()) == c.bytes, c.kept) << c.why;
    }
}

TEST_F(XSequencer, ProgressWindowIsSkippedForShortListsAndUnderTheBlankWindow)
{
    // Between 1 and 299 frames the window is skipped, and from 300 on it appears. A count of 0
    // shows it as well, so 0 is not treated as a short list. Forcing it overrides the count, as
    // with 5 frames, but the blank window overrides both, as with 5000 forced.
    struct Case {
        int frames;
        bool force;
        bool blank;
        bool shown;
    } cases[] = {{0, false, false, true},   {1, false, false, false}, {299, false, false, false},
                 {300, false, false, true}, {5, true, false, true},   {5000, true, true, false}};
    for (const Case& c : cases) {
        model::frames().SetFrameListCount(c.frames);
        f_blank->setVisible(c.blank);
        // Cleared before each Show, so that the later check proves Show itself sets the flag, also
        // when it skips the window. Loops read this flag to learn whether they should stop.
        model::progress().SetActionRunning(false);
        model::progress().Show("Action", "Info", c.force, 0);
        EXPECT_EQ(f_openPrj->isVisible(), c.shown) << c.frames << " " << c.force << " " << c.blank;
        EXPECT_TRUE(model::progress().ActionRunning()) << "a loop after a skipped window does not stop at once";
        if (c.shown) {
            EXPECT_EQ(S(f_openPrj->l_barinfo->text()), "Action");
            EXPECT_EQ(S(f_openPrj->l_info->text()), "Info");
        }
        model::progress().Hide();
        EXPECT_FALSE(f_openPrj->isVisible());
    }
    // The last case leaves the blank window shown, so it is hidden again here.
    f_blank->hide();
}

TEST_F(XSequencer, ClicksMarkRows)
{
    model::frames().SetFiles({"a", "b", "c", "d", "e"});
    x()->OpenXSequence();
    // Plays a whole click: the list makes the row current, then the window handles the press and
    // the release with the same keys.
    auto click = [&](int row, Qt::KeyboardModifiers keys) {
        x()->kvo_xseq->setCurrentRow(row);
        x()->kvo_xseqMouseDown(Qt::LeftButton, keys, row);
        x()->kvo_xseqMouseUp(keys);
    };
    click(1, Qt::ControlModifier);
    click(3, Qt::ControlModifier);
    EXPECT_EQ(Files(x()), "a b| c d| e");
    click(3, Qt::ControlModifier);
    EXPECT_EQ(Files(x()), "a b| c d e");
    // The range starts at row 3, although the click there had just removed its mark, and runs to
    // row 4. The mark on b lies outside the range and stays, which makes three marked rows.
    click(4, Qt::ShiftModifier);
    EXPECT_EQ(Files(x()), "a b| c d| e|") << "from the last clicked row";
    EXPECT_EQ(x()->SelectedCount, 3);
    EXPECT_EQ(S(x()->l_xInfo2->text()), "Selected Items: 3");
    // A click without keys takes the marks off and adds none for the row clicked, so the counter
    // returns to 0.
    click(0, Qt::NoModifier);
    EXPECT_EQ(Files(x()), "a b c d e");
    EXPECT_EQ(x()->SelectedCount, 0);
}

TEST_F(XSequencer, AltDragGrowsAndShortensTheExposureOnce)
{
    model::frames().SetFiles({"a", "b", "c"});
    x()->OpenXSequence();
    x()->kvo_xseq->setCurrentRow(1);
    // The press on row 1 fixes the start. The exposure then reaches to the row under the pointer:
    // at row 3 it is 3 - 1 + 1 = 3 rows long, and back at row 2 it is 2. Each move sets the length
    // anew instead of adding to the last one.
    x()->kvo_xseqMouseDown(Qt::LeftButton, Qt::AltModifier, 1);
    x()->kvo_xseqMouseMove(Qt::LeftButton, Qt::AltModifier, 2);
    x()->kvo_xseqMouseMove(Qt::LeftButton, Qt::AltModifier, 3);
    EXPECT_EQ(Files(x()), "a b b* b* c");
    x()->kvo_xseqMouseMove(Qt::LeftButton, Qt::AltModifier, 2);
    EXPECT_EQ(Files(x()), "a b b* c");
    x()->kvo_xseqMouseUp(Qt::AltModifier);
    EXPECT_EQ(Xsq().size(), 4) << "the drag is saved";
    // One Undo goes back to the rows before the press, so the three moves together make a single
    // history step.
    x()->Undo1Click();
    EXPECT_EQ(Files(x()), "a b c");
}

TEST_F(XSequencer, HistoryMarksAndRestoringAnEntry)
{
    x()->OpenXSequence();
    x()->kvo_xseq->setCurrentRow(0);
    // No history entry exists yet, so the mark is remembered and shows up once the next edit
    // pushes this state as step 1. The menu item is off while the current state is marked and
    // comes on again when the edit makes a new one.
    x()->MarkStateinHstory1Click();
    EXPECT_FALSE(Enabled("MarkCurrentStateinHstory1"));
    x()->b_addXClick();
    ASSERT_GE(x()->lb_hist->count(), 1);
    EXPECT_EQ(S(x()->lb_hist->item(0)->text()), "*00001_undo_shot.xsq");
    EXPECT_TRUE(Enabled("MarkCurrentStateinHstory1"));

    // The star belongs to the list text and not to the file name, so it must be taken off before
    // 00001_undo_shot.xsq is looked up.
    x()->lb_hist->setCurrentRow(0);
    x()->lb_histDblClick();
    EXPECT_EQ(Files(x()), "f1.jpg f2.jpg f3.jpg") << "the marked entry opens without its star";

    x()->lb_hist->setCurrentRow(-1);
    x()->lb_hist->clearSelection();
    const std::string before = Files(x());
    x()->lb_histDblClick();
    EXPECT_EQ(Files(x()), before) << "nothing highlighted: nothing happens";
}

TEST_F(XSequencer, AllExposuresAndBookmarks)
{
    model::frames().SetFiles({"a", "b", "c"});
    x()->OpenXSequence();
    x()->kvo_xseq->setCurrentRow(2);
    x()->ToggleBookmark1Click();
    // Each exposure grows by one row at its end. The bookmark stays on the first row of c and is
    // not copied to the added ones, hence "*c c*".
    x()->AddVFrametoAll1Click();
    EXPECT_EQ(Files(x()), "a a* b b* *c c*");
    x()->AddVFrametoAll1Click();
    EXPECT_EQ(Files(x()), "a a* a* b b* b* *c c* c*");
    x()->RemoveOneVframefromAll1Click();
    EXPECT_EQ(Files(x()), "a a* b b* *c c*");
    x()->kvo_xseq->setCurrentRow(0);
    // The rows are a, a*, b, b*, *c, c*, so the bookmark is found in row 4. No bookmark follows
    // below it, and the second search then goes to the last row, 5.
    x()->FindBookmarkDown1Click();
    EXPECT_EQ(x()->kvo_xseq->currentRow(), 4);
    x()->FindBookmarkDown1Click();
    EXPECT_EQ(x()->kvo_xseq->currentRow(), 5);
}

TEST_F(XSequencer, HoldStepIsKeptInTheProjectFile)
{
    const QString file = testkit::TestFolder() + "hold.kvo";
    x()->lsb_Hold3Click();
    ASSERT_TRUE(f_io->SaveProjectAs(file));
    QStringList lines = text_file::Read(file).lines;
    const qsizetype at = lines.indexOf("xeditcounter=3");
    ASSERT_GE(at, 0) << "the pressed hold button is written";

    // A step without a button of its own, such as 12, presses lsb_HoldC and keeps its value. The
    // step 0 would add no row and is read as 1.
    struct Case {
        const char* line;
        int step;
        QAbstractButton* Tf_xseq::*button;
    } cases[] = {
        {"xeditcounter=5", 5, &Tf_xseq::lsb_Hold5},
        {"xeditcounter=12", 12, &Tf_xseq::lsb_HoldC},
        {"xeditcounter=0", 1, &Tf_xseq::lsb_Hold1},
        {"xeditcounter=2", 2, &Tf_xseq::lsb_Hold2},
    };
    for (const Case& c : cases) {
        // Just this one line changes between the cases. The rest of the file stays as
        // SaveProjectAs wrote it, so a difference comes from the hold step alone.
        lines[at] = c.line;
        ASSERT_TRUE(text_file::Save(file, lines).ok);
        ASSERT_TRUE(f_io->ReadProjectSettings(file, false));
        EXPECT_EQ(x()->HoldStep, c.step) << c.line;
        EXPECT_TRUE((x()->*c.button)->isChecked()) << c.line;
    }
    // The last case set the step to 2, and that is the value the new save has to contain.
    ASSERT_TRUE(f_io->SaveProjectAs(file));
    EXPECT_TRUE(text_file::Read(file).lines.contains("xeditcounter=2")) << "read back as it was read";
}

// A frame stored on disk but left out of the timeline (a kill between the frame and the X-Sequencer file)
// is listed as unused when the sequence opens, and goes back into the timeline through the clipboard.
TEST_F(XSequencer, AFrameOnDiskThatNoRowNamesIsOfferedBack)
{
    x()->OpenXSequence();
    ASSERT_EQ(Files(x()), "f1.jpg f2.jpg f3.jpg");
    testkit::EditCurrentSequence([](TSequence& s) { s.file.Extension = ".jpg"; });
    // The first opening has written a file with three rows. The list now names a fourth frame, but
    // the second opening reads the rows from that file, so f4.jpg is left over and is listed as
    // unused.
    model::frames().SetFlb({"f1.jpg", "f2.jpg", "f3.jpg", "f4.jpg"});
    x()->OpenXSequence();
    ASSERT_EQ(x()->lb_unused->count(), 1);
    EXPECT_EQ(S(x()->lb_unused->item(0)->text()), "f4.jpg");

    x()->lb_unused->item(0)->setSelected(true);
    // With an unused frame selected, this button copies its name to the clipboard, and its caption
    // says so. The paste then treats it like any other clipboard content.
    x()->b_chkUnClick();
    EXPECT_EQ(S(x()->b_chkUn->text()), "Copy Selected UF to Clipboard");
    EXPECT_EQ(x()->lb_xsClipboard, QStringList{"f4.jpg"});
    x()->kvo_xseq->setCurrentRow(2);
    x()->PasteAppend1Click();
    EXPECT_EQ(Files(x()), "f1.jpg f2.jpg f3.jpg f4.jpg");
    EXPECT_EQ(model::frames().lb_files(), (QStringList{"f1.jpg", "f2.jpg", "f3.jpg", "f4.jpg"}));
}

namespace {

// Opens the sequence with five frames and a fixed source for variant ids, so that names and
// folders of new variants can be written out in the tests. The helpers choose bins and variants by
// their caption, as they appear in the lists.
class Variants : public XSequencer {
protected:
    void SetUp() override
    {
        XSequencer::SetUp();
        model::frames().SetFiles({"f1.jpg", "f2.jpg", "f3.jpg", "f4.jpg", "f5.jpg"});
        // The counter lives in a shared pointer because the function that uses it stays in the
        // window after SetUp has returned. Copies of that function share the one counter, so no
        // draw is handed out twice.
        auto draws = std::make_shared<int>(0);
        x()->Ids = {[] { return QDateTime(QDate(2026, 3, 4), QTime(12, 5, 9)); }, [draws] { return (*draws)++; }};
        // The root folder comes before the opening: it settles which variant is current, and with
        // it the folder whose shot.xsq OpenXSequence reads.
        x()->SetRootFolder(folder);
        x()->OpenXSequence();
    }
    QStringList Captions(const TListView* list)
    {
        QStringList captions;
        for (int i = 0; i < list->rowCount(); ++i)
            captions << list->caption(i);
        return captions;
    }
    void Open(const QString& caption)
    {
        const int row = Captions(x()->lv_var).indexOf(caption);
        // ASSERT leaves only this helper, not the calling test. An unknown caption is recorded as
        // a failure and the variant that was open stays open.
        ASSERT_GE(row, 0) << S(caption);
        x()->lv_var->selectRow(row);
        x()->OpenVariant();
    }
    void OpenBinNamed(const QString& caption)
    {
        x()->lv_fld->selectRow(Captions(x()->lv_fld).indexOf(caption));
        x()->OpenBin();
    }
    ini_file::IniFile Ini()
    {
        // Loaded anew at each call, so the tests see what has reached the disk and not values that
        // the window still holds in memory.
        ini_file::IniFile ini;
        ini.load(folder + "Variants.ini");
        return ini;
    }
};

}  // namespace

TEST_F(Variants, AFreshSequenceHasTheBuiltInBinsAndNothingIsWrittenWithoutOne)
{
    EXPECT_EQ(Captions(x()->lv_fld), (QStringList{"Initial", "Trash"}));
    EXPECT_EQ(Captions(x()->lv_var), QStringList{"Initial"});
    EXPECT_EQ(S(x()->l_currVar->text()), "Variant: Initial / Initial");
    EXPECT_FALSE(QFileInfo::exists(model::startup().ProgramFolder() + "Variants.ini"))
        << "the window was made without a sequence";
    // The program folder again stands for having no sequence. A click on the variant bar must not
    // create the file there either.
    x()->SetRootFolder(model::startup().ProgramFolder());
    x()->p_varBarClick();
    EXPECT_FALSE(QFileInfo::exists(model::startup().ProgramFolder() + "Variants.ini"));
}

TEST_F(Variants, SplitKeepsTheRowsAboveAndGivesTheRestToANewVariant)
{
    const QStringList before = Xsq();
    myDialogs::Responder().SetAnswer("A variant cannot be split at its first row.", myDialogs::mbOK);
    // The rows above the current one stay in the open variant. At row 0 that would be none, so the
    // split is refused before the file or the list of variants changes.
    x()->kvo_xseq->setCurrentRow(0);
    x()->SplitVariant();
    EXPECT_EQ(S(testkit::AskedTexts().last()), "A variant cannot be split at its first row.");
    EXPECT_EQ(Xsq(), before);
    EXPECT_EQ(Captions(x()->lv_var), QStringList{"Initial"});

    // Rows 0 to 2 stay and rows 3 and 4 move out. The three lines that stay keep their numbers and
    // timecodes, so they equal the start of the old file.
    x()->kvo_xseq->setCurrentRow(3);
    x()->SplitVariant();
    EXPECT_EQ(Files(x()), "f1.jpg f2.jpg f3.jpg");
    EXPECT_EQ(model::frames().lb_files(), (QStringList{"f1.jpg", "f2.jpg", "f3.jpg"}));
    EXPECT_EQ(Xsq(), before.mid(0, 3));
    // The id is "var", the fixed time 2026-03-04 12:05:09 written as 20260304120509, and the first
    // draw, 0. It names both the section in Variants.ini and the folder of the variant.
    const QString id = "var202603041205090";
    EXPECT_EQ(S(Ini().readString(id, "name")), "Initial Split 26-03-04 12:05:09");
    EXPECT_EQ(S(Ini().readString(id, "parent")), "main");
    EXPECT_EQ(text_file::Read(folder + "X-Files/X-Seq/" + id + "/shot.xsq").lines.size(), 2);

    Open("Initial Split 26-03-04 12:05:09");
    EXPECT_EQ(Files(x()), "f4.jpg f5.jpg");
    EXPECT_EQ(model::frames().lb_files(), (QStringList{"f4.jpg", "f5.jpg"}));
    // Opening a variant moves the X-Seq sub folder to that of the variant, and from then on
    // loading and saving go there. The built-in variant uses X-Files/X-Seq/ directly.
    EXPECT_EQ(S(model::folders().XSeqSubFolder()), "X-Files/X-Seq/" + S(id) + "/");
    EXPECT_EQ(S(x()->l_currVar->text()), "Variant: Initial / Initial Split 26-03-04 12:05:09");
    EXPECT_EQ(S(Ini().readString("View", "sCurrVar")), S(id));

    // The quick duplicate copies the open variant's rows and leaves it open.
    x()->SnapshotVariant();
    EXPECT_EQ(Captions(x()->lv_var).size(), 3);
    EXPECT_EQ(S(x()->CurrentVariantId), S(id));
    Open(Captions(x()->lv_var).last());
    EXPECT_EQ(Files(x()), "f4.jpg f5.jpg");
    Open("Initial");
    EXPECT_EQ(Files(x()), "f1.jpg f2.jpg f3.jpg");
}

TEST_F(Variants, TrashingTheOpenVariantsBinReopensTheBuiltInOneAndRestoreBringsBothBack)
{
    // Bins are numbered in the order they are made and placed before the Trash, which stays last
    // in the list.
    x()->NewBin1Click();
    x()->NewBin1Click();
    EXPECT_EQ(Captions(x()->lv_fld), (QStringList{"Initial", "Bin 01", "Bin 02", "Trash"}));
    OpenBinNamed("Bin 01");
    x()->NewVariant1Click();
    EXPECT_EQ(Captions(x()->lv_var), QStringList{"Variant 01"});
    EXPECT_EQ(Files(x()), "") << "a new variant starts empty";
    EXPECT_EQ(S(x()->l_currVar->text()), "Variant: Bin 01 / Variant 01");
    // Filled directly in place of a copy, since the new variant has no rows to copy from.
    x()->lb_xsClipboard = {"f2.jpg"};
    x()->PasteAppend1Click();
    EXPECT_EQ(Files(x()), "f2.jpg");

    // Appending an empty variant marks nothing; appending a variant marks its first row.
    x()->NewVariant1Click();
    EXPECT_EQ(Files(x()), "");
    Open("Variant 01");
    x()->lv_var->clearSelection();
    // Item 1 is the empty Variant 02. Variant 01 is the open one, so the second append further
    // down adds the open variant to itself: its single row f2.jpg is doubled, and the added row
    // carries both the mark caption "**" and the star of a repeated frame.
    x()->lv_var->topLevelItem(1)->setSelected(true);
    x()->Appendtocurrent1Click();
    EXPECT_EQ(Files(x()), "f2.jpg") << "the empty variant added no row and no mark";
    x()->lv_var->clearSelection();
    x()->lv_var->topLevelItem(0)->setSelected(true);
    x()->Appendtocurrent1Click();
    EXPECT_EQ(Files(x()), "f2.jpg **f2.jpg*");
    // XSequenceFile() is the file of the open variant, while Xsq() still reads the built-in one.
    // Checking both shows that the appends went to the right folder.
    EXPECT_EQ(text_file::Read(x()->XSequenceFile()).lines.size(), 2);
    EXPECT_EQ(Xsq().size(), 5) << "the built-in variant keeps its rows";

    // Row 1 is Bin 01, which holds the open variant. A variant in the Trash cannot stay open, so
    // the window has to fall back to the built-in variant and load its five rows.
    x()->lv_fld->selectRow(1);
    x()->DeleteBin1Click();
    EXPECT_EQ(Captions(x()->lv_fld), (QStringList{"Initial", "Bin 02", "Trash"}));
    EXPECT_EQ(S(x()->CurrentVariantId), "main");
    EXPECT_EQ(Files(x()), "f1.jpg f2.jpg f3.jpg f4.jpg f5.jpg");
    myDialogs::Responder().SetAnswer("\"Initial\" bin cannot be deleted.", myDialogs::mbOK);
    x()->lv_fld->selectRow(0);
    x()->DeleteBin1Click();
    EXPECT_EQ(S(testkit::AskedTexts().last()), "\"Initial\" bin cannot be deleted.");

    OpenBinNamed("Trash");
    // A deleted bin appears in the Trash as one entry in the variant list, not as its separate
    // variants. Restoring that entry brings the bin back to its old place before Bin 02 with both
    // variants in it.
    EXPECT_EQ(Captions(x()->lv_var), QStringList{"Bin 01"});
    EXPECT_FALSE(x()->NewVariant1->isVisible());
    x()->lv_var->topLevelItem(0)->setSelected(true);
    x()->Restore1Click();
    EXPECT_EQ(Captions(x()->lv_fld), (QStringList{"Initial", "Bin 01", "Bin 02", "Trash"}));
    OpenBinNamed("Bin 01");
    EXPECT_EQ(Captions(x()->lv_var), (QStringList{"Variant 01", "Variant 02"}));
    Open("Variant 01");
    EXPECT_EQ(Files(x()), "f2.jpg **f2.jpg*") << "its rows were kept";
}

TEST_F(Variants, RenamesAndDragsFollowTheirRules)
{
    x()->NewBin1Click();
    OpenBinNamed("Initial");
    x()->kvo_xseq->setCurrentRow(2);
    x()->SplitVariant();
    const QString split = Captions(x()->lv_var).last();
    // The names are tried on one bin in turn. "trash" and "INITIAL" clash with the built-in bins
    // regardless of case, and an empty name is no name, so the bin is still "Bin 01" when "Walks"
    // is accepted.
    const struct {
        const char* text;
        const char* kept;
    } bins[] = {{"trash", "Bin 01"}, {"INITIAL", "Bin 01"}, {"", "Bin 01"}, {"Walks", "Walks"}};
    for (const auto& c : bins) {
        x()->RenameBin(1, c.text);
        EXPECT_EQ(S(x()->lv_fld->caption(1)), c.kept) << c.text;
    }
    x()->RenameBin(0, "Start");
    EXPECT_EQ(S(x()->lv_fld->caption(0)), "Initial");
    x()->RenameVariant(0, "Other");
    EXPECT_EQ(S(x()->lv_var->caption(0)), "Initial") << "the built-in variant keeps its name";
    // Refused for the same reason as with the bins: it differs from the built-in variant's name in
    // nothing but case.
    x()->RenameVariant(1, "initial");
    EXPECT_EQ(S(x()->lv_var->caption(1)), S(split));

    // Whether a drop is allowed depends on the variants selected in lv_var as well as on the bin,
    // so the selection is changed before the next checks. The bins are 0 Initial, 1 Walks and 2
    // Trash.
    x()->lv_var->topLevelItem(0)->setSelected(true);
    EXPECT_FALSE(x()->CanDropOnBin(1)) << "the built-in variant stays";
    x()->lv_var->clearSelection();
    x()->lv_var->topLevelItem(1)->setSelected(true);
    EXPECT_FALSE(x()->CanDropOnBin(0)) << "the bin being viewed";
    EXPECT_FALSE(x()->CanDropOnBin(2)) << "the Trash";
    ASSERT_TRUE(x()->CanDropOnBin(1));
    x()->DropOnBin(1);
    // The dropped variant leaves the list of the viewed bin at once, and opening the target bin
    // shows it there.
    EXPECT_EQ(Captions(x()->lv_var), QStringList{"Initial"});
    OpenBinNamed("Walks");
    EXPECT_EQ(Captions(x()->lv_var), QStringList{split});
}

namespace {

// Gives each frame a preview picture in its own strong colour, so that the colour at the centre of
// a thumbnail tells which preview it was made from and whether it has been made again since.
class Thumbs : public XSequencer {
protected:
    void SetUp() override
    {
        XSequencer::SetUp();
        f_properties->rb_folder->setChecked(true);
        f_properties->cb_vRef->setChecked(false);
        model::streams().SetFolderStreamCount(1);
        model::streams().SetCurrentFolderStream(0);
        model::folders().SetPreviewFolder(0, testkit::MakeFolder(folder + "X-Files/prev_01"));
        model::folders().SetStillThumbFolder(0, folder + "X-Files/thumbs_01/");
        for (int i = 0; i < 3; ++i)
            Preview(i, colours[i]);
        // The names are those SetUp of the base put in, now also set as the list of existing
        // frames before the sequence is opened.
        model::frames().SetFlb(model::frames().lb_files());
        x()->OpenXSequence();
    }
    void Preview(int i, QColor colour)
    {
        // The preview has the same 4:3 shape as the 160 by 120 thumbnail, so the colour fills the
        // thumbnail and its centre at (80, 60) can be read safely away from borders.
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(colour);
        ASSERT_TRUE(ImageFileIO::SaveImageFile(picture, model::folders().PreviewFolders()[0] + model::frames().lb_files()[i]).ok());
    }
    QColor Thumb(int i)
    {
        QImage picture;
        // A missing or unreadable thumbnail gives an invalid colour. Near rejects an invalid first
        // colour, so such a thumbnail never matches by accident.
        if (!ImageFileIO::LoadImageFile(picture, model::folders().StillThumbFolders()[0] + model::frames().lb_files()[i]).ok())
            return QColor();
        EXPECT_EQ(picture.size(), QSize(160, 120));
        return QColor(picture.pixel(80, 60));
    }
    // The update goes on from the event loop until its workers have ended.
    void Update()
    {
        x()->UpdateThumbnails1Click();
        ASSERT_TRUE(Until([] { return !model::busy().StepRunning(); }));
    }
    const QColor colours[3] = {QColor(250, 0, 0), QColor(0, 250, 0), QColor(0, 0, 250)};
};

// JPEG does not give back exact colours, so each channel may differ by up to 11. The test colours
// lie much further apart than that.
bool Near(QColor a, QColor b)
{
    return a.isValid() && std::abs(a.red() - b.red()) < 12 && std::abs(a.green() - b.green()) < 12 &&
           std::abs(a.blue() - b.blue()) < 12;
}

}  // namespace

TEST_F(Thumbs, UpdateRemakesEveryThumbnailOrOnlyTheMissingOnesOfMarkedRows)
{
    Update();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Near(Thumb(i), colours[i])) << i;
    EXPECT_FALSE(model::progress().ActionRunning() && f_openPrj->isVisible()) << "the progress window is closed";

    // After a full first update the second one runs with a missing thumbnail for f2.jpg and a
    // white preview for f1.jpg. The old colour of f1.jpg then shows that its thumbnail was left
    // alone, and white would show that it was made again.
    QFile::remove(model::folders().StillThumbFolders()[0] + "f2.jpg");
    Preview(0, Qt::white);
    model::frames().EditRows([](xseq::Rows& rows) { rows[0].marked = true; });
    // Marking through the frame list does not go through the window's click handling, so the
    // window's counter is set to match. The update decides by the marks whether to take a part or
    // the whole.
    x()->SelectedCount = 1;
    Update();
    EXPECT_TRUE(Near(Thumb(0), colours[0])) << "an existing thumbnail of a marked row stays";
    EXPECT_FALSE(Thumb(1).isValid()) << "an unmarked row gets none";
    model::frames().EditRows([](xseq::Rows& rows) { rows[1].marked = true; });
    x()->SelectedCount = 2;
    Update();
    EXPECT_TRUE(Near(Thumb(1), colours[1]));

    model::frames().EditRows([](xseq::Rows& rows) { rows[0].marked = rows[1].marked = false; });
    x()->SelectedCount = 0;
    // The white preview has been waiting since the second update. It reaches the thumbnail only
    // now, because without marks existing thumbnails are overwritten too.
    Update();
    EXPECT_TRUE(Near(Thumb(0), Qt::white)) << "without marks every thumbnail is made again";
}

TEST_F(Thumbs, AStopEndsTheUpdateWithTheWorkersDone)
{
    QStringList many;
    for (int i = 0; i < 300; ++i)
        many << QString("m%1.jpg").arg(i, 3, 10, QChar('0'));
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    for (const QString& name : many)
        ASSERT_TRUE(ImageFileIO::SaveImageFile(picture, model::folders().PreviewFolders()[0] + name).ok());
    model::frames().SetFlb(many);
    // The pool's threads are held until the stop has been seen, so that no load lets the workers finish
    // every file first: the stop comes while the update waits for them, then they go.
    QSemaphore hold;
    const int threads = DecodePool().maxThreadCount();
    for (int i = 0; i < threads; ++i)
        DecodePool().start([&hold] { hold.acquire(); });
    bool released = false;
    // Gives back one permit for each held thread, and does so once. The flag is needed because the
    // cleanup below calls this again at the end of the test.
    const auto letGo = [&] {
        if (!released)
            hold.release(threads);
        released = true;
    };
    // Runs also when an assertion ends the test early. It is declared after the semaphore and so
    // is destroyed before it: the held tasks are let go and have finished while the semaphore they
    // refer to still exists.
    struct Cleanup {
        std::function<void()> letGo;
        ~Cleanup()
        {
            letGo();
            DecodePool().waitForDone();
        }
    } cleanup{letGo};
    x()->UpdateThumbnails1Click();
    // Clearing the flag is how a running action is told to stop. It happens while the pool is
    // still blocked, so the workers find the stop as soon as they are let go.
    model::progress().SetActionRunning(false);
    letGo();
    ASSERT_TRUE(Until([] { return !model::busy().StepRunning(); }));
    const int made = int(QDir(model::folders().StillThumbFolders()[0]).entryList({"m*.jpg"}, QDir::Files).size());
    EXPECT_LT(made, 300);
    // Hidden files are listed as well, since a temporary file may be hidden. A stopped update has
    // to leave each thumbnail either whole or absent.
    EXPECT_TRUE(QDir(model::folders().StillThumbFolders()[0]).entryList({"*.new", "*.tmp"}, QDir::Files | QDir::Hidden).isEmpty())
        << "no half-written thumbnail";
}

TEST_F(Thumbs, PreviewAndFilmstripShowTheThumbnailsOfTheRows)
{
    Update();
    x()->ShowFrameInfo(1);
    EXPECT_TRUE(Near(QColor(x()->i32_thumb.pixel(80, 60)), colours[1]));
    x()->ShowFrameInfo(2);
    EXPECT_TRUE(Near(QColor(x()->i32_thumb.pixel(80, 60)), colours[2]));
    QFile::remove(model::folders().StillThumbFolders()[0] + "f3.jpg");
    x()->ShowFrameInfo(2);
    EXPECT_EQ(QColor(x()->i32_thumb.pixel(80, 60)), QColor(127, 127, 127)) << "grey without thumbnail";

    // The window has to be shown and sized first, because isVisible() is false below a hidden
    // parent and the positions mapped further down need a finished layout.
    x()->show();
    x()->resize(400, 600);
    x()->ShowFilmstripe1Click();
    EXPECT_TRUE(x()->FilmstripShown);
    EXPECT_TRUE(Form1->MenuItem(mainmenu::id::ShowFilmstrip1)->isChecked());
    EXPECT_EQ(x()->kvo_xseq->rowHeight(), 40);
    ASSERT_TRUE(x()->p_fstripe->isVisible());
    const QImage& strip = x()->i32_fstripe;
    // The height in the strip at which the first row begins: the distance between list and strip,
    // plus the header and the frame of the list. Rows are 40 high with the strip on, so 20, 60 and
    // 100 below this are the centres of rows 0, 1 and 2. The third row ends at 120, and 200 lies
    // beyond it.
    const int top = x()->kvo_xseq->mapTo(x(), QPoint(0, 0)).y() - x()->p_fstripe->mapTo(x(), QPoint(0, 0)).y() +
                    TXSeqList::HeaderHeight + x()->kvo_xseq->frameWidth();
    EXPECT_TRUE(Near(QColor(strip.pixel(strip.width() / 2, top + 20)), colours[0]));
    EXPECT_TRUE(Near(QColor(strip.pixel(strip.width() / 2, top + 60)), colours[1]));
    EXPECT_EQ(QColor(strip.pixel(strip.width() / 2, top + 100)), QColor(127, 127, 127));
    EXPECT_EQ(QColor(strip.pixel(strip.width() / 2, top + 200)), QColor(Qt::black)) << "below the rows";
    x()->ShowFilmstripe1Click();
    EXPECT_EQ(x()->kvo_xseq->rowHeight(), 13);
    EXPECT_FALSE(x()->p_fstripe->isVisible());
}

TEST_F(XSequencer, AWorkspaceTurnsTheFilmstripOnAndTheMainMenuFollows)
{
    const QString file = testkit::TestFolder() + "layout.aws";
    // The order matters: "1" turns the strip on, and "0" must then leave it on. Run the other way
    // round, the case with "0" would start from a strip that was never shown.
    for (const auto& [value, shown] : {std::pair{"1", true}, std::pair{"0", true}}) {
        testkit::WriteFile(file, QByteArray("[XSeq]\r\nvisible=0\r\npanel_height=120\r\npanelfs_visible=") + value + "\r\n");
        ASSERT_TRUE(f_io->LoadWorkspace(file));
        // An unchecked key leaves the strip as it is.
        EXPECT_EQ(x()->FilmstripShown, shown) << value;
        EXPECT_EQ(Form1->MenuItem(mainmenu::id::ShowFilmstrip1)->isChecked(), shown) << value;
    }
}

TEST_F(Variants, AVariantWhoseFolderVanishedIsNotOpenedAndNoRowsAreLost)
{
    x()->kvo_xseq->setCurrentRow(2);
    x()->SplitVariant();
    const QString id = "var202603041205090";
    // The entry in Variants.ini remains, so the variant is still listed and can be chosen. The
    // missing folder is noticed only when it is opened.
    ASSERT_TRUE(QDir(folder + "X-Files/X-Seq/" + id).removeRecursively());
    myDialogs::Responder().SetAnswer("The folder of this variant is missing:", myDialogs::mbOK);
    Open(Captions(x()->lv_var).last());
    EXPECT_TRUE(testkit::AskedTexts().last().startsWith("The folder of this variant is missing:"));
    EXPECT_EQ(S(x()->CurrentVariantId), "main");
    // The split has left two rows in the built-in variant. They must still be shown and saved,
    // since the failed opening neither switches the variant nor empties the timeline.
    EXPECT_EQ(Files(x()), "f1.jpg f2.jpg");
    EXPECT_EQ(Xsq().size(), 2);
    EXPECT_FALSE(QFileInfo::exists(folder + "X-Files/X-Seq/" + id)) << "nothing is written for it";

    // A view naming a variant the file does not know opens the built-in one.
    ini_file::IniFile ini = Ini();
    ini.writeString("View", "sCurrVar", "var1");
    ini.writeString("View", "currVarName", "Gone");
    ASSERT_TRUE(ini.save(folder + "Variants.ini"));
    // Setting the same root folder again makes the window read the changed file. An unknown id
    // falls back to "main", and the stored name "Gone" is not used for the label.
    x()->SetRootFolder(folder);
    EXPECT_EQ(S(x()->CurrentVariantId), "main");
    EXPECT_EQ(S(x()->l_currVar->text()), "Variant: Initial / Initial");
}

// Undo right after each command that keeps the history gives back exactly the rows before it, and Redo the
// rows it left; each runs after another edit, so the newest entry already holds the rows it starts from.
TEST_F(Variants, UndoAndRedoAfterEachCommandGiveTheRowsBeforeAndAfterIt)
{
    // Sets marks the way a command expects to find them, with the counter kept equal to the number
    // of marked rows.
    const auto mark = [](Tf_xseq* x, std::initializer_list<int> rows) {
        for (int r : rows)
            model::frames().EditRows([r](xseq::Rows& edited) { edited[size_t(r)].marked = true; });
        x->SelectedCount = int(rows.size());
    };
    // Makes a duplicate of the rows just shown and selects it as the last item in the list, so the
    // append and insert cases have a variant that is not the open one.
    const auto chooseVariant = [](Tf_xseq* x) {
        x->SnapshotVariant();
        x->lv_var->clearSelection();
        x->lv_var->topLevelItem(x->lv_var->rowCount() - 1)->setSelected(true);
    };
    struct Case {
        const char* name;
        // prepare sets the current row, marks or clipboard before the rows are noted, and command
        // is the one step under test. Changes made by prepare are therefore part of the state that
        // Undo has to give back.
        std::function<void(Tf_xseq*)> prepare, command;
        bool keepsRows = false;  // the timeline stays as it was: Undo takes back the edit before it
    };
    // The row numbers refer to the timeline after the first edit: f1.jpg, f1.jpg*, f2.jpg, f3.jpg,
    // f4.jpg, f5.jpg. The split at row 3 thus keeps f1.jpg, f1.jpg* and f2.jpg. Marks are part of
    // the compared text, so a command that changes nothing but marks is tested like the others.
    const Case cases[] = {
        {"split", [](Tf_xseq* x) { x->kvo_xseq->setCurrentRow(3); }, [](Tf_xseq* x) { x->SplitVariant(); }},
        {"quick duplicate", {}, [](Tf_xseq* x) { x->SnapshotVariant(); }, true},
        {"paste append", [](Tf_xseq* x) { x->lb_xsClipboard = {"f2.jpg"}; },
         [](Tf_xseq* x) { x->PasteAppend1Click(); }},
        {"paste insert",
         [](Tf_xseq* x) {
             x->lb_xsClipboard = {"f5.jpg", "f4.jpg"};
             x->kvo_xseq->setCurrentRow(2);
         },
         [](Tf_xseq* x) { x->Paste1Click(); }},
        {"reversed paste replace",
         [](Tf_xseq* x) {
             x->lb_xsClipboard = {"f5.jpg", "f4.jpg"};
             x->kvo_xseq->setCurrentRow(1);
         },
         [](Tf_xseq* x) { x->ReversedPasteReplace1Click(); }},
        {"delete", [mark](Tf_xseq* x) { mark(x, {2, 3}); }, [](Tf_xseq* x) { x->Delete1Click(); }},
        {"cut", [mark](Tf_xseq* x) { mark(x, {4}); }, [](Tf_xseq* x) { x->Cut1Click(); }},
        {"hold",
         [](Tf_xseq* x) {
             x->kvo_xseq->setCurrentRow(3);
             x->lsb_Hold3Click();
         },
         [](Tf_xseq* x) { x->b_addXClick(); }},
        {"shorter hold", [](Tf_xseq* x) { x->kvo_xseq->setCurrentRow(1); }, [](Tf_xseq* x) { x->b_remXClick(); }},
        {"one more frame for all", {}, [](Tf_xseq* x) { x->AddVFrametoAll1Click(); }},
        {"one frame less for all", {}, [](Tf_xseq* x) { x->RemoveOneVframefromAll1Click(); }},
        {"select the exposure", [](Tf_xseq* x) { x->kvo_xseq->setCurrentRow(1); },
         [](Tf_xseq* x) { x->SelectFrameXframes1Click(); }},
        {"alt-press on marked rows", [mark](Tf_xseq* x) { mark(x, {3}); },
         [](Tf_xseq* x) {
             x->kvo_xseqMouseDown(Qt::LeftButton, Qt::AltModifier, 2);
             x->kvo_xseqMouseUp(Qt::AltModifier);
         }},
        {"grab", {}, [](Tf_xseq* x) { x->AddCapturedFrame("f6.jpg", 0); }},
        {"grab inserted", [](Tf_xseq* x) { x->kvo_xseq->setCurrentRow(2); },
         [](Tf_xseq* x) { x->AddCapturedFrame("f6.jpg", 1); }},
        {"append a variant", chooseVariant, [](Tf_xseq* x) { x->Appendtocurrent1Click(); }},
        {"insert a variant",
         [chooseVariant](Tf_xseq* x) {
             chooseVariant(x);
             x->kvo_xseq->setCurrentRow(4);
         },
         [](Tf_xseq* x) { x->Insertintocurrent1Click(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows, history and variants of the case before lie in these files. Without removing them
        // the next opening would read the old rows instead of building five fresh ones from the
        // frame list.
        ASSERT_TRUE(QDir(folder + "X-Files").removeRecursively());
        QFile::remove(folder + "Variants.ini");
        QDir().mkpath(folder + "X-Files");
        model::frames().SetFiles({"f1.jpg", "f2.jpg", "f3.jpg", "f4.jpg", "f5.jpg"});
        x()->SetRootFolder(folder);
        x()->OpenXSequence();
        const std::string opened = Files(x());
        // The edit before: the first frame held for two frames.
        x()->kvo_xseq->setCurrentRow(0);
        // One added row makes the first frame two rows long. This also puts the state each case
        // starts from into the history as its newest entry.
        x()->lsb_Hold1Click();
        x()->b_addXClick();
        // Some cases need no preparation and leave the function empty, and calling an empty
        // std::function throws.
        if (c.prepare)
            c.prepare(x());
        const std::string before = Files(x());
        c.command(x());
        const std::string after = Files(x());
        if (!c.keepsRows)
            EXPECT_NE(after, before) << "the command changes the rows";
        x()->Undo1Click();
        // The quick duplicate leaves the rows alone and adds no step of its own, so Undo takes
        // back the hold before it and gives the rows as first opened.
        EXPECT_EQ(Files(x()), c.keepsRows ? opened : before);
        EXPECT_EQ(model::frames().lb_files().size(), x()->kvo_xseq->rowCount()) << "the frame list follows";
        x()->Redo1Click();
        EXPECT_EQ(Files(x()), after);
        EXPECT_EQ(Xsq().size(), x()->kvo_xseq->rowCount()) << "saved as shown";
    }
}

// A Variants.ini that cannot be written (here a folder in its place) is logged at each save, and the
// sequence opens and is edited as usual; a variant that cannot be listed is not made at all.
TEST_F(XSequencer, AVariantsFileThatCannotBeWrittenIsLoggedAndTheTimelineGoesOn)
{
    model::frames().SetFiles({"f1.jpg", "f2.jpg", "f3.jpg", "f4.jpg"});
    // A folder with the name of the file makes each save fail, whatever rights the user running
    // the tests has.
    QDir().mkpath(folder + "Variants.ini");
    testing::internal::CaptureStderr();
    x()->SetRootFolder(folder);
    x()->OpenXSequence();
    x()->p_varBarClick();
    x()->NewBin1Click();
    myDialogs::Responder().SetAnswer("The variant could not be written:", myDialogs::mbOK);
    // A split here would leave two of the four rows if it went through. All four on screen and on
    // disk afterwards show that a failed split takes nothing away from the open variant.
    x()->kvo_xseq->setCurrentRow(2);
    x()->SplitVariant();
    const QString log = QString::fromStdString(testing::internal::GetCapturedStderr());
    EXPECT_TRUE(log.contains("Zoetrix: Writing " + folder + "Variants.ini failed: ")) << S(log);
    EXPECT_TRUE(testkit::AskedTexts().last().startsWith("The variant could not be written:"));
    EXPECT_EQ(Files(x()), "f1.jpg f2.jpg f3.jpg f4.jpg") << "the rows stay whole";
    EXPECT_EQ(Xsq().size(), 4);
    EXPECT_EQ(QDir(folder + "X-Files/X-Seq").entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList())
        << "no folder of a variant that is listed nowhere";
    EXPECT_TRUE(QFileInfo(folder + "Variants.ini").isDir());
    // The failed saves must not leave their temporary file next to the target.
    EXPECT_FALSE(QFileInfo::exists(folder + "Variants.ini.zsave"));
}

// Restore keeps the Trash open, and the open variant's bin stays the bold one when a bin before it comes
// back.
TEST_F(Variants, RestoreKeepsTheTrashOpenAndTheOpenVariantsBinMarked)
{
    x()->NewBin1Click();
    x()->NewBin1Click();
    OpenBinNamed("Bin 02");
    x()->NewVariant1Click();
    ASSERT_EQ(S(x()->l_currVar->text()), "Variant: Bin 02 / Variant 01");
    // Row 1 is Bin 01, which does not hold the open variant, so that variant stays open while its
    // own bin moves up from place 2 to place 1.
    x()->lv_fld->selectRow(1);
    x()->DeleteBin1Click();
    ASSERT_EQ(Captions(x()->lv_fld), (QStringList{"Initial", "Bin 02", "Trash"}));
    OpenBinNamed("Trash");
    x()->lv_var->topLevelItem(0)->setSelected(true);
    x()->Restore1Click();
    EXPECT_EQ(Captions(x()->lv_fld), (QStringList{"Initial", "Bin 01", "Bin 02", "Trash"}));
    EXPECT_EQ(S(x()->ViewedBinId()), "trash");
    EXPECT_EQ(S(x()->lv_var->headerItem()->text(0)), "Variants (Trash)");
    EXPECT_TRUE(Captions(x()->lv_var).isEmpty());
    EXPECT_FALSE(x()->NewVariant1->isVisible()) << "the Trash's popup";
    // The restored Bin 01 takes place 1 again and pushes the open variant's bin back to 2. An
    // index left at 1 would make the wrong bin bold.
    EXPECT_EQ(x()->CurrentVariantBinIndex, 2);
    EXPECT_TRUE(x()->lv_fld->topLevelItem(2)->font(0).bold());
    EXPECT_FALSE(x()->lv_fld->topLevelItem(1)->font(0).bold());
    // The new place is stored too. The default of -1 makes a missing key fail the check.
    EXPECT_EQ(Ini().readInteger("View", "currvaridx", -1), 2);
}

// A Variants.ini naming a variant outside the sequence opens the built-in variant, and the edits stay in
// the sequence.
TEST_F(XSequencer, AVariantNamedOutsideTheSequenceIsNeverWrittenTo)
{
    const QString outside = testkit::TestFolder() + "outside/";
    // Counted from shot/X-Files/X-Seq/, the three steps up end in the test folder, so the name
    // would lead to outside/evilvar there, next to the sequence folder.
    testkit::WriteFile(folder + "Variants.ini", "[View]\r\nsCurrVar=../../../outside/evilvar\r\ncurrVarName=Evil\r\n"
                                                "[../../../outside/evilvar]\r\nname=Evil\r\nparent=main\r\n");
    testing::internal::CaptureStderr();
    x()->SetRootFolder(folder);
    f_project->SetSequencePaths(folder);
    x()->OpenXSequence();
    for (const char* file : {"f4.jpg", "f5.jpg"})
        x()->AddCapturedFrame(file, 0);
    x()->kvo_xseq->setCurrentRow(1);
    x()->b_addXClick();
    x()->Undo1Click();
    x()->SnapshotVariant();
    const std::string log = testing::internal::GetCapturedStderr();
    // The refused section is named in the log, while the variant list shows just the built-in
    // variant and the duplicate made above.
    EXPECT_NE(log.find("[../../../outside/evilvar]"), std::string::npos) << log;
    EXPECT_EQ(S(x()->CurrentVariantId), "main");
    EXPECT_EQ(S(model::folders().XSeqSubFolder()), "X-Files/X-Seq/");
    EXPECT_EQ(x()->lv_var->rowCount(), 2) << "Initial and the duplicate";
    EXPECT_FALSE(QFileInfo::exists(outside));
    // Three opened rows and two grabs make five. The row added by the hold was taken back by Undo.
    EXPECT_EQ(Xsq().size(), 5);
}

// Each variant keeps its own sync offset of the sound track: opening it shows that offset.
TEST_F(Variants, OpeningAVariantShowsItsOwnSyncOffset)
{
    // Puts a silent output in place of the sound device, so the test runs without one. The maker
    // is shared by the program and is therefore cleared again at the end.
    audiotrack::SoundOut::setMaker([] { return std::make_unique<testkit::SilentSound>(); });
    testkit::CommitProject(testkit::TestFolder() + "film/");
    const QString wav = model::project().ProjectFolder() + "Audio/voice.wav";
    // One channel of 8 bits at 44100 samples a second, where the byte 0x80 is silence. At 1764
    // samples to a frame this is 25 frames a second, and the 40 frames leave room for the offsets
    // 7 and 3.
    testkit::WriteFile(wav, testkit::WavFile(1, 8, 44100, QByteArray(40 * 1764, char(0x80))));
    ASSERT_TRUE(f_io->OpenAudioscope(wav));
    x()->kvo_xseq->setCurrentRow(2);
    x()->SplitVariant();
    const QString split = Captions(x()->lv_var).last();

    // The offset is taken from the position of the track: going to frame 7 and pressing the button
    // sets 7. This happens while the built-in variant is open, and the split variant then gets 3
    // in the same way.
    f_audioscope->SeekToFrame(7);
    f_audioscope->sb_setSyncClick();
    ASSERT_EQ(f_audioscope->rse_async->value(), 7);
    Open(split);
    f_audioscope->SeekToFrame(3);
    f_audioscope->sb_setSyncClick();
    ASSERT_EQ(model::audio().AudioSyncOffset(), 3);
    // Initial is opened twice with the other variant in between, so the test would notice if
    // opening one variant wrote its offset over that of the other. The .kvi file follows the open
    // variant each time.
    for (const auto& [variant, offset] : {std::pair{QString("Initial"), 7}, {split, 3}, {QString("Initial"), 7}}) {
        Open(variant);
        EXPECT_EQ(f_audioscope->rse_async->value(), offset) << S(variant);
        EXPECT_EQ(model::audio().AudioSyncOffset(), offset) << S(variant);
        EXPECT_EQ(text_file::Read(model::project().ProjectFolder() + "voice.kvi").lines,
                  QStringList{QString::number(offset)});
    }
    audiotrack::SoundOut::setMaker({});
}

// An open after kills during saves: the temporary files are gone, a variant whose entry was written opens
// with its rows, and one whose rows were never written is listed nowhere.
TEST_F(Variants, AnOpenAfterKilledSavesListsOnlyWholeVariants)
{
    const QString xseq = folder + "X-Files/X-Seq/";
    ini_file::IniFile ini = Ini();
    // Three states that a stop can leave: varKilled has its entry and its rows, but its folder
    // still has the temporary name. varEmpty has an entry and no rows. The folder var2026030412
    // has no entry and holds just a temporary file.
    ini.writeString("varKilled", "name", "Killed");
    ini.writeString("varKilled", "parent", "main");
    ini.writeString("varEmpty", "name", "Empty");
    ini.writeString("varEmpty", "parent", "main");
    ASSERT_TRUE(ini.save(folder + "Variants.ini"));
    testkit::WriteFile(xseq + "varKilled.zsave/shot.xsq", ",1,x,f4.jpg,0\r\n,2,x,f5.jpg,0\r\n");
    testkit::MakeFolder(xseq + "varEmpty");
    testkit::MakeFolder(xseq + "var2026030412", {"shot.xsq.zsave"});
    for (const char* name : {"shot.xsq.zsave", "00001_undo_shot.xsq.zsave", "shot_history.xsq.zsave"})
        testkit::WriteFile(xseq + name, "");
    testkit::WriteFile(folder + "Variants.ini.zsave", "");

    // The repair may log what it clears away. The text is caught to keep it out of the test output
    // and is not checked.
    testing::internal::CaptureStderr();
    x()->SetRootFolder(folder);
    x()->OpenXSequence();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(Captions(x()->lv_var), (QStringList{"Initial", "Killed"}));
    EXPECT_EQ(testkit::FilesIn(xseq), QStringList{"shot.xsq"});
    EXPECT_FALSE(QFileInfo::exists(folder + "Variants.ini.zsave"));
    // The folder of varKilled has received its final name, and the two folders without rows are
    // gone. The entry of varEmpty goes too, since it would list a variant that has nothing to
    // open.
    EXPECT_EQ(QDir(xseq).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"varKilled"});
    EXPECT_FALSE(Ini().hasSection("varEmpty"));
    Open("Killed");
    EXPECT_EQ(Files(x()), "f4.jpg f5.jpg");
}

// A history step that cannot be written is logged; the edit itself goes on.
TEST_F(XSequencer, AHistoryStepThatCannotBeWrittenIsLogged)
{
    x()->OpenXSequence();
    // A folder takes the name of the first undo file, so writing step 1 fails. The first grab
    // after an opening pushes the state before it as step 1, which is why a single grab is enough
    // to meet the failure.
    ASSERT_TRUE(QDir().mkpath(folder + "X-Files/X-Seq/" + xseq::UndoFileName(1, "shot")));
    testing::internal::CaptureStderr();
    x()->AddCapturedFrame("f4.jpg", 0);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Zoetrix: Writing the history step 1 in " + S(folder) + "X-Files/X-Seq/ failed: "),
              std::string::npos) << log;
    // The history and the timeline are saved separately: the new frame is shown and written to
    // shot.xsq although its history step is not.
    EXPECT_EQ(Files(x()), "f1.jpg f2.jpg f3.jpg f4.jpg");
    EXPECT_EQ(Xsq().size(), 4);
}
