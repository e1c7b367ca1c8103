/*
 * Checks the undo history of a timeline, which is a row of numbered .xsq files and a list file
 * naming them in order. A push writes the next file and makes it the current step; going back or
 * forward moves the step and returns the path to load, or an empty string if there is nothing to
 * load. The tests share a fixture with an empty History, push the states they need, and then look
 * at the entries, the step and the files. LoadHistory rebuilds entries and step from the list
 * file.
 */
#include "timeline/xseq_history.h"

#include "core/text_file.h"
#include "tests/support/fixtures.h"
#include "tests/support/test_env.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace xseq;

namespace {

// Numbers from 1 at 24 frames per second, which fixes the texts expected in the undo files.
Rows Frames(const QStringList& files)
{
    return FromFrameList(files, 1, 24);
}

QStringList Lines(const QString& path)
{
    return text_file::Read(path).lines;
}

struct HistoryInFolder : testing::Test {
    History history;
    void SetUp() override
    {
        history.folder = testkit::TestFolder() + "seq/X-Files/X-Seq/";
        // Makes only the parent. The X-Seq folder is left to the first push, which has to create
        // it.
        QDir().mkpath(testkit::TestFolder() + "seq/X-Files");
        history.prefix = "seq";
    }
    // Pushes one state per list of files.
    void Push(std::initializer_list<QStringList> states)
    {
        for (const QStringList& files : states)
            ASSERT_TRUE(PushUndo(history, Frames(files)));
    }
};

}  // namespace

TEST_F(HistoryInFolder, FirstPushCreatesTheFolderTheUndoFileAndTheList)
{
    Push({{"a.jpg", "b.jpg"}});
    EXPECT_EQ(history.step, 1);
    EXPECT_EQ(Lines(history.ListFile()), QStringList{"00001_undo_seq.xsq"});
    EXPECT_EQ(Lines(history.folder + "00001_undo_seq.xsq"),
              (QStringList{",1,00:00:00:00,a.jpg,0", ",2,00:00:00:01,b.jpg,0"}));
    EXPECT_EQ(testkit::ReadFile(history.ListFile()), "00001_undo_seq.xsq\r\n");
}

TEST_F(HistoryInFolder, AMarkedStepIsWrittenWithAStarOnce)
{
    Push({{"a"}});
    // The flag is used up by the next push that adds a step: entry 2 gets the star, and entry 3 is
    // plain again.
    history.markNext = true;
    Push({{"a", "b"}, {"c"}});
    EXPECT_EQ(history.entries, (QStringList{"00001_undo_seq.xsq", "*00002_undo_seq.xsq", "00003_undo_seq.xsq"}));
    EXPECT_FALSE(history.markNext);
    EXPECT_EQ(history.EntryFile(1), history.folder + "00002_undo_seq.xsq") << "the file without its mark";
}

TEST_F(HistoryInFolder, UndoRedoAndANewStepAfterAnUndo)
{
    Push({{"a"}, {"a", "b"}, {"a", "b", "c"}});
    EXPECT_EQ(HistoryBack(history), history.folder + "00002_undo_seq.xsq");
    EXPECT_EQ(HistoryBack(history), history.folder + "00001_undo_seq.xsq");
    EXPECT_EQ(HistoryBack(history), history.folder + "00001_undo_seq.xsq") << "stays at entry 1 and reloads it";
    EXPECT_EQ(history.step, 1);
    EXPECT_EQ(HistoryForward(history), history.folder + "00002_undo_seq.xsq");
    // The step is 2 of 3 here. The new state becomes entry 4 and entry 3 stays in the list, so a
    // state that was undone can still be reached.
    Push({{"x"}});
    EXPECT_EQ(history.step, 4) << "appended after the last entry";
    EXPECT_EQ(history.entries.size(), 4);
    EXPECT_TRUE(QFileInfo::exists(history.folder + "00003_undo_seq.xsq")) << "no undo file is deleted";
    EXPECT_EQ(HistoryForward(history), history.folder + "00004_undo_seq.xsq") << "at most the last entry";

    History loaded;
    loaded.folder = history.folder;
    loaded.prefix = "seq";
    LoadHistory(loaded);
    EXPECT_EQ(loaded.entries, history.entries);
    // A loaded history stands at its newest entry, wherever the step was before.
    EXPECT_EQ(loaded.step, 4);
}

// The rows the newest entry holds add no step: a grab pushes before its paste and after it, and the state
// before one grab is the state after the last.
TEST_F(HistoryInFolder, TheRowsOfTheNewestEntryAddNoStep)
{
    Push({{"a"}, {"a"}, {"a", "b"}, {"a", "b"}, {"a", "b"}});
    EXPECT_EQ(history.entries, (QStringList{"00001_undo_seq.xsq", "00002_undo_seq.xsq"}));
    EXPECT_EQ(history.step, 2);
    EXPECT_FALSE(QFileInfo::exists(history.folder + "00003_undo_seq.xsq"));

    // After an undo the same rows again make the newest entry current, without a copy.
    HistoryBack(history);
    Push({{"a", "b"}});
    EXPECT_EQ(history.entries.size(), 2);
    EXPECT_EQ(history.step, 2);
    // A history read from its file compares with nothing: its first push always writes.
    LoadHistory(history);
    Push({{"a", "b"}});
    EXPECT_EQ(history.entries.size(), 3);
}

TEST_F(HistoryInFolder, MissingUndoFilesAndForeignEntriesMoveTheStepButLoadNothing)
{
    Push({{"a"}, {"b"}});
    // The list still names the file, so the step moves to 1, but there is nothing to hand to the
    // caller.
    QFile::remove(history.folder + "00001_undo_seq.xsq");
    EXPECT_EQ(HistoryBack(history), "");
    EXPECT_EQ(history.step, 1);

    testkit::WriteFile(history.ListFile(), "../../outside.xsq\r\n00002_undo_seq.xsq\r\n");
    testkit::WriteFile(testkit::TestFolder() + "outside.xsq", ",1,t,a.jpg,0\r\n");
    LoadHistory(history);
    // The foreign line counts as an entry and keeps its place; it is refused only when its file is
    // asked for.
    EXPECT_EQ(history.step, 2);
    EXPECT_EQ(HistoryBack(history), "") << "an entry never names a file outside the folder";
    EXPECT_EQ(history.step, 1);

    History empty;
    empty.folder = testkit::TestFolder() + "none/";
    empty.prefix = "seq";
    LoadHistory(empty);
    // Step 0 means no entries at all, and moving either way leaves it there.
    EXPECT_EQ(empty.step, 0);
    EXPECT_EQ(HistoryBack(empty), "");
    EXPECT_EQ(HistoryForward(empty), "");
    EXPECT_EQ(empty.step, 0);
}

TEST_F(HistoryInFolder, MarksToggleAndAreWrittenAtOnce)
{
    Push({{"a"}, {"b"}, {"c"}});
    EXPECT_EQ(ToggleHistoryMark(history, 0), 0);
    EXPECT_EQ(history.entries[0], "*00001_undo_seq.xsq");
    EXPECT_EQ(Lines(history.ListFile())[0], "*00001_undo_seq.xsq");
    // The last entry cannot hold a mark itself, so the call marks index 1 and returns that index,
    // not the 2 it was given.
    EXPECT_EQ(ToggleHistoryMark(history, 2), 1) << "the last entry gives its mark to the one before";
    EXPECT_EQ(ToggleHistoryMark(history, 0), 0);
    EXPECT_EQ(history.entries, (QStringList{"00001_undo_seq.xsq", "*00002_undo_seq.xsq", "00003_undo_seq.xsq"}));

    // At the newest state the next step is marked; before it, the highlighted entry.
    EXPECT_EQ(MarkCurrentState(history, 0), -1);
    EXPECT_TRUE(history.markNext);
    EXPECT_EQ(MarkCurrentState(history, -1), -1);
    EXPECT_TRUE(history.markNext);
    // Now the step is 2 of 3. The highlighted entry 0 is marked at once, and the pending mark is
    // dropped.
    HistoryBack(history);
    EXPECT_EQ(MarkCurrentState(history, 0), 0);
    EXPECT_FALSE(history.markNext);
    EXPECT_EQ(history.entries[0], "*00001_undo_seq.xsq");
}
