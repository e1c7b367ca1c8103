/*
 * Checks the edits in frame_ops on small text files that stand in for pictures: delete, replace,
 * insert, duplicate, and the two ways back, CloseGap and RestoreDeleted. An edit takes the current
 * list and returns an EditResult with the new list, a payload for undoing, a history text and an
 * error; the tests compare these with what is really on the disk. Positions count from 0 while
 * file numbers and history texts count from 1. Failures are produced by a save function that fails
 * at a chosen call or by a file service that refuses chosen moves, and the usual demand is that
 * list and folder end as they began.
 */
#include "project/frame_ops.h"

#include "core/file_stamp.h"
#include "platform/file_ops.h"
#include "tests/support/fixtures.h"
#include "tests/support/test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using frame_ops::EditResult;
using frame_ops::FrameNaming;

namespace {

// A fixed time makes the names of kept copies predictable.
const QDateTime kNow(QDate(2025, 7, 6), QTime(9, 30, 15));
// The prefix kNow gives as long as no kept copy holds one of the names under it.
const QString kStamp = "2025-07-06 09_30_15_";
// Prefix, least number of digits, extension: number 7 becomes f0007.jpg. In a list from
// MakeFrames, position 1 is f0002.jpg.
const FrameNaming kNaming{"f", 4, ".jpg"};

QString Name(int number) { return frame_ops::FrameFileName(kNaming, number); }

// A sequence folder holding f0001.jpg .. f<count>.jpg, each file's bytes naming its original number.
QString MakeFrames(int count, QStringList* list = nullptr)
{
    const QString folder = testkit::MakeFolder(testkit::TestFolder() + "Walk/");
    for (int i = 1; i <= count; ++i) {
        // The content records where a file started, so after renames a test can tell which frame
        // ended up under which name.
        testkit::WriteFile(folder + Name(i), QByteArray("frame ") + QByteArray::number(i));
        if (list)
            list->append(Name(i));
    }
    return folder;
}

// The bytes of the frame that had number i when MakeFrames wrote it, whatever its file is called
// now.
QByteArray Frame(int i) { return QByteArray("frame ") + QByteArray::number(i); }

// A save function that writes "new". failAt counts calls from 0: Writer(0) fails at once,
// Writer(1) after one picture is written, and the default -1 matches no call.
frame_ops::SaveFn Writer(int failAt = -1)
{
    // Held by a shared pointer so that copies of the returned function go on with one count
    // instead of each starting at 0.
    auto count = std::make_shared<int>(0);
    return [count, failAt](const QString& path, QString* error) {
        if ((*count)++ == failAt) {
            *error = "disk full";
            return false;
        }
        QFile file(path);
        // NewOnly makes the open fail when the name is taken, so a write succeeds only if the edit
        // has first moved the old file out of the way.
        return file.open(QIODevice::WriteOnly | QIODevice::NewOnly) && file.write("new") == 3;
    };
}

// The real service, refusing the moves or copies a test names.
class FlakyOps : public platform::FileOps {
public:
    // Gets true for a copy and false for a move, then both paths. Left empty, it refuses nothing.
    std::function<bool(bool copy, const QString& from, const QString& to)> refuse;
    // A refusal returns before the disk is touched; everything else goes to the real service, so
    // the files do move and the undo steps have real work to do.
    platform::FileResult moveNoReplace(const QString& from, const QString& to) override
    {
        if (refuse && refuse(false, from, to))
            return platform::FileResult::failure("refused move " + from);
        return platform::FileOps::real().moveNoReplace(from, to);
    }
    platform::FileResult copyNoReplace(const QString& from, const QString& to) override
    {
        if (refuse && refuse(true, from, to))
            return platform::FileResult::failure("refused copy " + from);
        return platform::FileOps::real().copyNoReplace(from, to);
    }
};

}  // namespace

TEST(FrameOps, FrameNamesAndNumbers)
{
    EXPECT_EQ(frame_ops::FrameFileName(kNaming, 7), "f0007.jpg");
    // Four digits are a minimum, not a limit: a longer number keeps its digits.
    EXPECT_EQ(frame_ops::FrameFileName(kNaming, 12345), "f12345.jpg");
    // The extension matches in any letter case and extra digits are accepted, but the whole name
    // has to fit: another prefix, no digits, a letter among the digits or text after the extension
    // gives no number.
    const struct {
        QString name;
        qint64 number;  // -1: none
    } cases[] = {{"f0007.jpg", 7}, {"f0007.JPG", 7}, {"f10001.jpg", 10001}, {"g0007.jpg", -1},
                 {"f.jpg", -1},    {"f0007.png", -1}, {"f00x7.jpg", -1},    {"f0007.jpg.bak", -1}};
    for (const auto& c : cases) {
        const auto number = frame_ops::FrameNumberOf(kNaming, c.name);
        EXPECT_EQ(number.value_or(-1), c.number) << c.name.toStdString();
    }
}

TEST(FrameOps, KeptPrefixIsUniqueWithinOneSecond)
{
    const QString folder = testkit::MakeFolder(testkit::TestFolder() + "delete/");
    EXPECT_EQ(file_stamp::Stamp(kNow) + "_", kStamp);
    EXPECT_EQ(frame_ops::KeptPrefix(kNow, folder, {"a.jpg", "b.jpg"}), kStamp);
    testkit::WriteFile(folder + kStamp + "b.jpg", "kept");
    // One taken name changes the prefix for the whole batch: only b.jpg is held, yet a.jpg gets
    // the -2 as well, so files of one edit share one prefix.
    EXPECT_EQ(frame_ops::KeptPrefix(kNow, folder, {"a.jpg", "b.jpg"}), "2025-07-06 09_30_15-2_");
    testkit::WriteFile(folder + "2025-07-06 09_30_15-2_a.jpg", "kept");
    // Now b.jpg blocks the plain prefix and a.jpg blocks -2, so the search goes on to -3.
    EXPECT_EQ(frame_ops::KeptPrefix(kNow, folder, {"a.jpg", "b.jpg"}), "2025-07-06 09_30_15-3_");
    // c.jpg has no kept copy, so the plain prefix is still free for it.
    EXPECT_EQ(frame_ops::KeptPrefix(kNow, folder, {"c.jpg"}), kStamp);
}

TEST(FrameOps, DeleteMovesTheRangeAsideLastFirst)
{
    QStringList list;
    const QString folder = MakeFrames(5, &list);
    QList<int> steps;
    frame_ops::ProgressSink progress;
    QString info;
    progress.phase = [&](const QString& text, int min, int max) { info = text + QString(" %1-%2").arg(min).arg(max); };
    progress.step = [&](int position) { steps << position; };
    // Position 1 and three frames: f0002.jpg to f0004.jpg.
    const EditResult r = frame_ops::DeleteFrames(1, folder, 3, list, "Walk", kNow, progress);
    EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    // Count, folder of the kept copies, prefix, original folder, then the names in the order they
    // were moved. RestoreDeleted needs these same pieces to bring the frames back.
    EXPECT_EQ(r.payload, "3|" + folder + "delete/|" + kStamp + "|" + folder + "|f0004.jpg|f0003.jpg|f0002.jpg|");
    EXPECT_EQ(r.frameList, (QStringList{"f0001.jpg", "f0005.jpg"}));
    EXPECT_EQ(r.history, "Delete frame(s): 2-4 from folder: \"" + folder + "\", in sequence: \"Walk\"");
    EXPECT_EQ(info, "Deleting ... 1-3");
    // Steps count the files moved so far from 0; they are not list positions, which would run 3,
    // 2, 1 here.
    EXPECT_EQ(steps, (QList<int>{0, 1, 2}));
    EXPECT_EQ(testkit::FilesIn(folder), (QStringList{"f0001.jpg", "f0005.jpg"}));
    EXPECT_EQ(testkit::ReadFile(folder + "delete/" + kStamp + "f0003.jpg"), Frame(3));
}

TEST(FrameOps, DeleteLimitsToTheListAndNamesASingleFrame)
{
    QStringList list;
    const QString folder = MakeFrames(3, &list);
    // Five frames are asked for but only one stands from position 2 on, so the count shrinks to
    // one and the history takes its single-frame wording.
    EditResult r = frame_ops::DeleteFrames(2, folder, 5, list, "Walk", kNow);
    EXPECT_EQ(r.frameList, (QStringList{"f0001.jpg", "f0002.jpg"}));
    EXPECT_EQ(r.history, "Delete frame: 3 from folder: \"" + folder + "\", in sequence: \"Walk\"");

    r = frame_ops::DeleteFrames(0, folder, 1, {"f0001.jpg"}, "Walk", kNow);
    EXPECT_EQ(r.history, "Delete frame: 1 from folder: \"" + folder + "\", in sequence: \"Walk\"");
    EXPECT_TRUE(r.frameList.isEmpty());

    // Before the list, just past its single entry, and far past it.
    for (int position : {-1, 1, 5}) {
        r = frame_ops::DeleteFrames(position, folder, 1, {"f0002.jpg"}, "Walk", kNow);
        EXPECT_TRUE(r.payload.isEmpty());
        EXPECT_FALSE(r.error.isEmpty());
    }
    // A count of zero is refused like a bad position, and the file stays.
    EXPECT_TRUE(frame_ops::DeleteFrames(0, folder, 0, {"f0002.jpg"}, "Walk", kNow).payload.isEmpty());
    EXPECT_TRUE(QFile::exists(folder + "f0002.jpg"));
}

TEST(FrameOps, DeleteMovesARepeatedFileOnce)
{
    const QString folder = MakeFrames(3);
    const QStringList list = {"f0001.jpg", "f0002.jpg", "f0002.jpg", "f0002.jpg", "f0003.jpg"};
    // Positions 1 to 3 all name f0002.jpg. The file can move only once, so the payload counts 1,
    // while all three entries leave the list.
    const EditResult r = frame_ops::DeleteFrames(1, folder, 3, list, "Walk", kNow);
    EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    EXPECT_EQ(r.payload, "1|" + folder + "delete/|" + kStamp + "|" + folder + "|f0002.jpg|");
    EXPECT_EQ(r.frameList, (QStringList{"f0001.jpg", "f0003.jpg"}));
    EXPECT_EQ(testkit::ReadFile(folder + "delete/" + kStamp + "f0002.jpg"), Frame(2));
}

TEST(FrameOps, TwoDeletionsOfOneNameInOneSecondKeepBothCopies)
{
    const QString folder = MakeFrames(1);
    EXPECT_FALSE(frame_ops::DeleteFrames(0, folder, 1, {"f0001.jpg"}, "Walk", kNow).payload.isEmpty());
    // Puts a new file under the deleted name, so the second deletion in the same second meets the
    // first kept copy and must take the -2 prefix.
    testkit::WriteFile(folder + "f0001.jpg", "second take");
    const EditResult r = frame_ops::DeleteFrames(0, folder, 1, {"f0001.jpg"}, "Walk", kNow);
    EXPECT_TRUE(r.payload.contains("|2025-07-06 09_30_15-2_|")) << r.payload.toStdString();
    EXPECT_EQ(testkit::ReadFile(folder + "delete/" + kStamp + "f0001.jpg"), Frame(1));
    EXPECT_EQ(testkit::ReadFile(folder + "delete/2025-07-06 09_30_15-2_f0001.jpg"), "second take");
}

TEST(FrameOps, DeleteThatCannotStartDoesNothing)
{
    QStringList list;
    const QString folder = MakeFrames(3, &list);
    // A frame of the list whose file is gone.
    EditResult r = frame_ops::DeleteFrames(0, folder, 3, QStringList{"f0001.jpg", "f0009.jpg", "f0003.jpg"}, "Walk",
                                           kNow);
    EXPECT_TRUE(r.payload.isEmpty());
    EXPECT_TRUE(r.error.contains("f0009.jpg"));
    // Even f0003.jpg is in place, which a last-first pass reaches before the missing f0009.jpg.
    EXPECT_EQ(testkit::FilesIn(folder), list);
    // A file where the deleted-files folder would go.
    QDir(folder + "delete").removeRecursively();
    // A plain file of that name keeps the folder from being made, so the deletion has nowhere to
    // put f0001.jpg.
    testkit::WriteFile(folder + "delete", "in the way");
    r = frame_ops::DeleteFrames(0, folder, 1, list, "Walk", kNow);
    EXPECT_TRUE(r.payload.isEmpty());
    EXPECT_EQ(r.frameList, list);
    // The extra name is the planted file; in the other tests the delete folder does not show up in
    // this listing, which holds files only.
    EXPECT_EQ(testkit::FilesIn(folder), QStringList{"delete"} + list);
}

TEST(FrameOps, DeleteFailingMidwayPutsTheFilesBack)
{
    QStringList list;
    const QString folder = MakeFrames(4, &list);
    FlakyOps ops;
    // The range goes last first, so f0004.jpg and f0003.jpg are already moved when f0002.jpg is
    // refused. Moving those two back is allowed, and the folder ends complete.
    ops.refuse = [](bool, const QString& from, const QString&) { return from.endsWith("f0002.jpg"); };
    platform::ScopedFake<platform::FileOps> guard(ops);
    const EditResult r = frame_ops::DeleteFrames(1, folder, 3, list, "Walk", kNow);
    EXPECT_TRUE(r.payload.isEmpty());
    // An edit that was taken back must leave no entry in the history.
    EXPECT_TRUE(r.history.isEmpty());
    EXPECT_TRUE(r.error.contains("refused"));
    EXPECT_EQ(r.frameList, list);
    EXPECT_EQ(testkit::FilesIn(folder), list);
    EXPECT_TRUE(testkit::FilesIn(folder + "delete/").isEmpty());
}

TEST(FrameOps, DeleteThatCannotBeUndoneReportsExactlyWhatMoved)
{
    QStringList list;
    const QString folder = MakeFrames(4, &list);
    FlakyOps ops;
    // f0004 moves, f0003 is refused, and moving f0004 back is refused too.
    ops.refuse = [](bool, const QString& from, const QString&) {
        // The slash limits the first test to the frame itself, since a kept copy has the stamp
        // before its name. The second test refuses whatever leaves the delete folder, which is the
        // undo.
        return from.endsWith("/f0003.jpg") || from.contains("/delete/");
    };
    platform::ScopedFake<platform::FileOps> guard(ops);
    const EditResult r = frame_ops::DeleteFrames(1, folder, 3, list, "Walk", kNow);
    // An error and a payload together: the one file that stayed moved is still named, so it can be
    // restored later.
    EXPECT_EQ(r.payload, "1|" + folder + "delete/|" + kStamp + "|" + folder + "|f0004.jpg|");
    EXPECT_TRUE(r.history.isEmpty());
    EXPECT_TRUE(r.error.contains("not undone")) << r.error.toStdString();
    // Only f0004.jpg leaves the list; f0003.jpg and f0002.jpg never moved, so their entries
    // remain.
    EXPECT_EQ(r.frameList, (QStringList{"f0001.jpg", "f0002.jpg", "f0003.jpg"}));
    EXPECT_EQ(testkit::FilesIn(folder + "delete/"), QStringList{kStamp + "f0004.jpg"});
}

TEST(FrameOps, ReplaceKeepsTheOldFrameAndWritesTheNewOne)
{
    QStringList list;
    const QString folder = MakeFrames(3, &list);
    EditResult r = frame_ops::ReplaceFrame(Writer(), 1, list, folder, "Walk", kNow);
    const QString kept = folder + "replace/" + kStamp + "f0002.jpg";
    // Path of the kept copy, then path of the written frame; an undo needs both.
    EXPECT_EQ(r.payload, kept + "|" + folder + "f0002.jpg");
    EXPECT_EQ(r.history, "Replace frame: 2 - undo file: \"" + kept + "\", in sequence: \"Walk\"");
    EXPECT_EQ(r.frameList, list);
    EXPECT_EQ(testkit::ReadFile(folder + "f0002.jpg"), "new");
    EXPECT_EQ(testkit::ReadFile(kept), Frame(2));

    // Replaced again within the same second: the first kept copy stays.
    r = frame_ops::ReplaceFrame(Writer(), 1, list, folder, "Walk", kNow);
    // The second replacement sets aside the "new" file from the first one. Under the plain prefix
    // it would collide with the copy of the original frame, so it gets -2.
    EXPECT_TRUE(r.payload.startsWith(folder + "replace/2025-07-06 09_30_15-2_f0002.jpg|")) << r.payload.toStdString();
    EXPECT_EQ(testkit::ReadFile(kept), Frame(2));
}

TEST(FrameOps, ReplaceThatCannotWriteLeavesTheFrame)
{
    QStringList list;
    const QString folder = MakeFrames(2, &list);
    // The first write fails, so the old frame has to come back from the replace folder, which must
    // then be empty.
    const EditResult r = frame_ops::ReplaceFrame(Writer(0), 0, list, folder, "Walk", kNow);
    EXPECT_TRUE(r.payload.isEmpty());
    EXPECT_EQ(r.error, "disk full");
    EXPECT_EQ(testkit::ReadFile(folder + "f0001.jpg"), Frame(1));
    EXPECT_TRUE(testkit::FilesIn(folder + "replace/").isEmpty());
    // Two frames end at position 1, so position 2 is refused.
    EXPECT_TRUE(frame_ops::ReplaceFrame(Writer(), 2, list, folder, "Walk", kNow).payload.isEmpty());
}

TEST(FrameOps, InsertOpensAGapFromTheEnd)
{
    QStringList list;
    const QString folder = MakeFrames(10, &list);
    QList<QString> events;
    frame_ops::ProgressSink progress;
    progress.phase = [&](const QString& info, int min, int max) { events << QString("%1 %2..%3").arg(info).arg(min).arg(max); };
    progress.step = [&](int position) { events << QString::number(position); };
    // Frames 7 to 10 move up by two, f0010.jpg to f0012.jpg first. Starting at the low end,
    // f0007.jpg would run into f0009.jpg, which is still in use. The moves free f0007.jpg and
    // f0008.jpg for the new pictures.
    const EditResult r = frame_ops::InsertFrames(Writer(), 6, 2, list, kNaming, folder, "Walk", progress);
    EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    // Count and position, the two numbers CloseGap needs to take the insert back.
    EXPECT_EQ(r.payload, "2|6|");
    EXPECT_EQ(r.history, "Insert 2 new frame(s) from 7, in sequence: \"Walk\"");
    QStringList expected;
    for (int i = 1; i <= 12; ++i)
        expected << Name(i);
    EXPECT_EQ(r.frameList, expected);
    EXPECT_EQ(testkit::FilesIn(folder), expected);
    EXPECT_EQ(testkit::ReadFile(folder + "f0007.jpg"), "new");
    EXPECT_EQ(testkit::ReadFile(folder + "f0008.jpg"), "new");
    EXPECT_EQ(testkit::ReadFile(folder + "f0009.jpg"), Frame(7));
    EXPECT_EQ(testkit::ReadFile(folder + "f0012.jpg"), Frame(10));
    EXPECT_EQ(testkit::ReadFile(folder + "f0006.jpg"), Frame(6));
    // The first range holds the list positions 6 to 9 of the frames to move, the second counts the
    // new pictures from 0. The steps start again at 0 in each phase.
    EXPECT_EQ(events, (QList<QString>{"Preparing space ... 6..9", "0", "1", "2", "3", "Inserting ... 0..1", "0", "1"}));
}

TEST(FrameOps, InsertRenamesARepeatedFileOnceAndEveryEntryFollows)
{
    const QString folder = MakeFrames(3);
    const QStringList list = {"f0001.jpg", "f0002.jpg", "f0002.jpg", "f0003.jpg", "f0002.jpg"};
    // The entry at position 2 is f0002.jpg, so numbers from 2 up move by one: f0003.jpg to
    // f0004.jpg, then f0002.jpg to f0003.jpg. The entry at position 1 lies before the insert but
    // names the same file, so it has to change as well.
    const EditResult r = frame_ops::InsertFrames(Writer(), 2, 1, list, kNaming, folder, "Walk");
    EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    // Every entry still shows the picture it showed; the new one stands at the position.
    EXPECT_EQ(r.frameList, (QStringList{"f0001.jpg", "f0003.jpg", "f0002.jpg", "f0003.jpg", "f0004.jpg", "f0003.jpg"}));
    EXPECT_EQ(testkit::ReadFile(folder + "f0003.jpg"), Frame(2));
    EXPECT_EQ(testkit::ReadFile(folder + "f0004.jpg"), Frame(3));
    EXPECT_EQ(testkit::ReadFile(folder + "f0002.jpg"), "new");
}

TEST(FrameOps, InsertRefusedBeforeAnyRename)
{
    QStringList list;
    const QString folder = MakeFrames(4, &list);
    struct Case {
        const char* what;
        QStringList list;
        int position, n;
        // Runs before the folder is listed, so a file planted here belongs to the expected state.
        std::function<void()> setUp;
    };
    const Case cases[] = {
        {"a file not in the list where a frame would move", list, 2, 2,
         [&] { testkit::WriteFile(folder + "f0006.jpg", "unused"); }},
        {"a name that is not a frame of the sequence", {"f0001.jpg", "take.jpg"}, 0, 1, [] {}},
        {"a listed frame whose file is gone", {"f0001.jpg", "f0008.jpg"}, 0, 1, [] {}},
        {"no frame at the position", list, 4, 1, [] {}},
        {"nothing to insert", list, 0, 0, [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.setUp();
        // Listed anew for each case because the folder is shared: f0006.jpg from the first case,
        // where f0004.jpg would go, stays for the later ones.
        const QStringList before = testkit::FilesIn(folder);
        const EditResult r = frame_ops::InsertFrames(Writer(), c.position, c.n, c.list, kNaming, folder, "Walk");
        EXPECT_TRUE(r.payload.isEmpty());
        EXPECT_FALSE(r.error.isEmpty());
        EXPECT_EQ(r.frameList, c.list);
        EXPECT_EQ(testkit::FilesIn(folder), before);
    }
    // The first case would have moved this frame to f0005.jpg; its content shows that it still has
    // its own name.
    EXPECT_EQ(testkit::ReadFile(folder + "f0003.jpg"), Frame(3));
}

TEST(FrameOps, InsertFailingMidwayUndoesTheRenames)
{
    QStringList list;
    const QString folder = MakeFrames(5, &list);
    // The renames are done and f0002.jpg is written when the second picture fails, so the undo has
    // to remove the new file before the old frame can return to that name.
    const EditResult r = frame_ops::InsertFrames(Writer(1), 1, 2, list, kNaming, folder, "Walk");
    EXPECT_TRUE(r.payload.isEmpty());
    EXPECT_EQ(r.error, "disk full");
    EXPECT_EQ(r.frameList, list);
    EXPECT_EQ(testkit::FilesIn(folder), list);
    // Names alone would not reveal a new picture left under an old name, so the contents are
    // compared too.
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(testkit::ReadFile(folder + Name(i)), Frame(i));
}

TEST(FrameOps, InsertThatCannotBeUndoneLeavesTheListNamingTheFiles)
{
    QStringList list;
    const QString folder = MakeFrames(3, &list);
    FlakyOps ops;
    // 3 -> 5 and 2 -> 4 move; the picture cannot be written; 4 cannot move back to 2.
    ops.refuse = [](bool, const QString& from, const QString& to) { return from.endsWith("f0004.jpg") && to.endsWith("f0002.jpg"); };
    platform::ScopedFake<platform::FileOps> guard(ops);
    const EditResult r = frame_ops::InsertFrames(Writer(0), 1, 2, list, kNaming, folder, "Walk");
    EXPECT_TRUE(r.payload.isEmpty());
    EXPECT_TRUE(r.error.contains("not undone"));
    // f0005.jpg stays as well, though only the move of f0004.jpg is refused: the undo ends at the
    // failure. The list then names what is on the disk, not what was there before.
    EXPECT_EQ(r.frameList, (QStringList{"f0001.jpg", "f0004.jpg", "f0005.jpg"}));
    EXPECT_EQ(testkit::FilesIn(folder), r.frameList);
}

TEST(FrameOps, DuplicateFillsTheGapWithCopiesAndDeleteUndoesIt)
{
    QStringList list;
    const QString folder = MakeFrames(3, &list);
    // Frame 2 moves to f0005.jpg and frame 3 to f0006.jpg, then three copies fill f0002.jpg to
    // f0004.jpg. With the moved original, numbers 2 to 5 show the same picture.
    const EditResult r = frame_ops::DuplicateFrames(1, 3, list, kNaming, folder, "Walk");
    EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    EXPECT_EQ(r.payload, "3|1|");
    EXPECT_EQ(r.history, "Duplicate 3 frame(s) from 2, in sequence: \"Walk\"");
    EXPECT_EQ(r.frameList, (QStringList{Name(1), Name(2), Name(3), Name(4), Name(5), Name(6)}));
    for (int i = 2; i <= 5; ++i)
        EXPECT_EQ(testkit::ReadFile(folder + Name(i)), Frame(2)) << i;
    EXPECT_EQ(testkit::ReadFile(folder + Name(6)), Frame(3));

    // Undo: the three copies at the position go to the deleted files.
    const EditResult undo = frame_ops::DeleteFrames(1, folder, 3, r.frameList, "Walk", kNow);
    // Deleting removes the copies but does not renumber, so the names jump from 1 to 5. Closing
    // the numbers too is the work of CloseGap.
    EXPECT_EQ(undo.frameList, (QStringList{Name(1), Name(5), Name(6)}));
    EXPECT_EQ(testkit::FilesIn(folder), (QStringList{Name(1), Name(5), Name(6)}));
}

TEST(FrameOps, DuplicateFailingMidwayLeavesTheDiskAsItWas)
{
    QStringList list;
    const QString folder = MakeFrames(3, &list);
    FlakyOps ops;
    // Only a copy is refused, so the renames that open the gap pass, and so does the later move
    // that brings frame 3 back to f0003.jpg.
    ops.refuse = [](bool copy, const QString&, const QString& to) { return copy && to.endsWith("f0003.jpg"); };
    platform::ScopedFake<platform::FileOps> guard(ops);
    const EditResult r = frame_ops::DuplicateFrames(1, 2, list, kNaming, folder, "Walk");
    EXPECT_TRUE(r.payload.isEmpty());
    EXPECT_TRUE(r.history.isEmpty());
    EXPECT_EQ(r.frameList, list);
    EXPECT_EQ(testkit::FilesIn(folder), list);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(testkit::ReadFile(folder + Name(i)), Frame(i));
}

TEST(FrameOps, ClosingTheGapTakesBackAnInsertOrADuplicate)
{
    // Both edits leave the same names with a gap of two at position 5; only the content of the gap
    // differs, so one set of checks serves both.
    for (const bool duplicate : {false, true}) {
        SCOPED_TRACE(duplicate ? "duplicate" : "insert");
        QStringList list;
        const QString folder = MakeFrames(10, &list);
        const EditResult opened = duplicate ? frame_ops::DuplicateFrames(5, 2, list, kNaming, folder, "Walk")
                                            : frame_ops::InsertFrames(Writer(), 5, 2, list, kNaming, folder, "Walk");
        ASSERT_FALSE(opened.payload.isEmpty()) << opened.error.toStdString();
        // Sets f0006.jpg and f0007.jpg aside, then moves f0008.jpg to f0012.jpg down by two.
        const EditResult closed = frame_ops::CloseGap(5, 2, opened.frameList, kNaming, folder, kNow);
        EXPECT_TRUE(closed.error.isEmpty()) << closed.error.toStdString();
        // The same form as the payload of DeleteFrames, last name first, so the removed pictures
        // can still be found.
        EXPECT_EQ(closed.payload, "2|" + folder + "delete/|" + kStamp + "|" + folder + "|f0007.jpg|f0006.jpg|");
        EXPECT_EQ(closed.frameList, list);
        EXPECT_EQ(testkit::FilesIn(folder), list);
        for (int i = 1; i <= 10; ++i)
            EXPECT_EQ(testkit::ReadFile(folder + Name(i)), Frame(i)) << i;
        EXPECT_EQ(testkit::ReadFile(folder + "delete/" + kStamp + "f0006.jpg"), duplicate ? Frame(6) : "new");
        // The next round uses the same folder; kept copies left in it would turn its prefix into
        // -2.
        QDir(folder).removeRecursively();
    }
}

TEST(FrameOps, ClosingTheGapFollowsRepeatedEntries)
{
    QStringList list;
    const QString folder = MakeFrames(4, &list);
    // f0002 is held for two frames after the inserted f0002 pushed it to f0003.
    const QStringList opened{Name(1), Name(2), Name(3), Name(3), Name(4), Name(5)};
    // MakeFrames wrote four files, but the opened list reaches number 5, as it would after an
    // insert.
    testkit::WriteFile(folder + Name(5), Frame(5));
    // f0002.jpg goes aside and numbers 3 to 5 move down by one. Both entries for f0003.jpg follow
    // their single file to f0002.jpg.
    const EditResult closed = frame_ops::CloseGap(1, 1, opened, kNaming, folder, kNow);
    EXPECT_TRUE(closed.error.isEmpty()) << closed.error.toStdString();
    EXPECT_EQ(closed.frameList, (QStringList{Name(1), Name(2), Name(2), Name(3), Name(4)}));
    EXPECT_EQ(testkit::ReadFile(folder + Name(2)), Frame(3));
    EXPECT_EQ(testkit::ReadFile(folder + Name(4)), Frame(5));
}

TEST(FrameOps, ClosingTheGapThatCannotCompleteLeavesEveryFile)
{
    // In the first case f0004.jpg has already become f0002.jpg when f0005.jpg is refused, so a
    // rename and two set-aside files must be undone. In the third, f0005.jpg would have to take
    // the name of the unlisted f0004.jpg. In the last, two frames from position 5 reach past six
    // entries.
    const struct {
        const char* what;
        int position, n;
        const char* removed;    // a listed file taken off the disk, or nullptr
        const char* unlisted;   // a file left on the disk but not in the list, or nullptr
        const char* refusedFrom;
    } cases[] = {
        {"a later rename fails", 1, 2, nullptr, nullptr, "f0005.jpg"},
        {"a gap file is gone", 1, 2, "f0003.jpg", nullptr, nullptr},
        {"a stranger holds a target", 2, 1, nullptr, "f0004.jpg", nullptr},
        {"past the list", 5, 2, nullptr, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList list;
        const QString folder = MakeFrames(6, &list);
        if (c.removed)
            QFile::remove(folder + c.removed);
        if (c.unlisted)
            list.removeAll(c.unlisted);
        const QStringList before = testkit::FilesIn(folder);
        FlakyOps ops;
        const QString refused = c.refusedFrom ? QString(c.refusedFrom) : QString();
        // The check for an empty name is needed because any text ends with an empty one; without
        // it the cases that name no file would refuse every move.
        ops.refuse = [&](bool, const QString& from, const QString&) { return !refused.isEmpty() && from.endsWith(refused); };
        platform::ScopedFake<platform::FileOps> guard(ops);
        const EditResult r = frame_ops::CloseGap(c.position, c.n, list, kNaming, folder, kNow);
        EXPECT_TRUE(r.payload.isEmpty());
        EXPECT_FALSE(r.error.isEmpty());
        EXPECT_EQ(r.frameList, list);
        EXPECT_EQ(testkit::FilesIn(folder), before);
        for (int i = 3; i <= 6; ++i) {
            // One case removes f0003.jpg beforehand, so only files still on the disk are compared.
            if (QFileInfo::exists(folder + Name(i)))
                EXPECT_EQ(testkit::ReadFile(folder + Name(i)), Frame(i)) << i;
        }
        QDir(folder).removeRecursively();
    }
}

TEST(FrameOps, RestoringDeletedFramesPutsThemBackAtTheirPlaces)
{
    QStringList list;
    const QString folder = MakeFrames(6, &list);
    const EditResult first = frame_ops::DeleteFrames(1, folder, 2, list, "Walk", kNow);
    // One second later, so this deletion has its own prefix, ending in 16, and can be restored
    // separately.
    const EditResult second = frame_ops::DeleteFrames(2, folder, 1, first.frameList, "Walk", kNow.addSecs(1));
    ASSERT_EQ(second.frameList, (QStringList{Name(1), Name(4), Name(6)}));
    // Undo goes last first: frame 5, then frames 2 and 3.
    const EditResult back5 = frame_ops::RestoreDeleted(folder + "delete/", "2025-07-06 09_30_16_", folder,
                                                       {Name(5)}, second.frameList, kNaming);
    EXPECT_TRUE(back5.error.isEmpty()) << back5.error.toStdString();
    // No position is passed in: frame 5 lands between 4 and 6 by the number in its name.
    EXPECT_EQ(back5.frameList, (QStringList{Name(1), Name(4), Name(5), Name(6)}));
    const EditResult back23 = frame_ops::RestoreDeleted(folder + "delete/", kStamp, folder, {Name(3), Name(2)},
                                                        back5.frameList, kNaming);
    EXPECT_FALSE(back23.payload.isEmpty());
    EXPECT_EQ(back23.frameList, list);
    EXPECT_EQ(testkit::FilesIn(folder), list);
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(testkit::ReadFile(folder + Name(i)), Frame(i));
}

TEST(FrameOps, RestoringThatCannotCompleteBringsNoFrameBack)
{
    QStringList list;
    const QString folder = MakeFrames(5, &list);
    const EditResult deleted = frame_ops::DeleteFrames(1, folder, 3, list, "Walk", kNow);
    // Last first, the order in which the deletion's payload names them.
    const QStringList names{Name(4), Name(3), Name(2)};
    const struct {
        const char* what;
        // All cases share one deletion, so each has to put back what it changed before the next
        // begins.
        std::function<void()> prepare, cleanup;
        // Refusing f0002.jpg, the last of the three names, means that two frames are already back
        // and have to return to the delete folder.
        std::function<bool(bool, const QString&, const QString&)> refuse;
    } cases[] = {
        {"a move fails", [] {}, [] {}, [](bool, const QString&, const QString& to) { return to.endsWith("f0002.jpg"); }},
        {"a name is taken", [&] { testkit::WriteFile(folder + Name(3), "other"); }, [&] { QFile::remove(folder + Name(3)); }, {}},
        {"a kept copy is gone", [&] { QFile::rename(folder + "delete/" + kStamp + Name(2), folder + "aside"); },
         [&] { QFile::rename(folder + "aside", folder + "delete/" + kStamp + Name(2)); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        // Taken after prepare, which may itself add a file to the folder.
        const QStringList before = testkit::FilesIn(folder);
        FlakyOps ops;
        ops.refuse = c.refuse;
        platform::ScopedFake<platform::FileOps> guard(ops);
        const EditResult r = frame_ops::RestoreDeleted(folder + "delete/", kStamp, folder, names, deleted.frameList, kNaming);
        EXPECT_TRUE(r.payload.isEmpty());
        EXPECT_FALSE(r.error.isEmpty());
        EXPECT_EQ(r.frameList, deleted.frameList);
        EXPECT_EQ(testkit::FilesIn(folder), before);
        c.cleanup();
    }
}
