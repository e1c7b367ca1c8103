// The exposure timeline seen from outside: frames grabbed from a test device, one of them held, the hold
// undone and redone, every command sent as the remote sends it (by menu position). After each step the
// row file, the history files and the instant playback's order are checked.
#include "app/forms.h"
#include "app/grabber_info_window.h"
#include "app/main_window.h"
#include "capture/capture_window.h"
#include "core/dialog_responder.h"
#include "core/list_view.h"
#include "core/main_menu_table.h"
#include "core/program_state.h"
#include "core/text_file.h"
#include "platform/delay.h"
#include "playback/instant_playback_window.h"
#include "playback/mix_window.h"
#include "playback/ram_player.h"
#include "playback/ram_player_window.h"
#include "project/project_window.h"
#include "project/settings_window.h"
#include "tests/support/fixtures.h"
#include "tests/support/program_fixture.h"
#include "tests/support/test_env.h"
#include "timeline/xseq_list.h"
#include "timeline/xseq_window.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

std::string S(const QString& text) { return text.toStdString(); }

class XSequencerOutside : public testkit::ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        platform::SetDelayScale(0);
        qputenv("ZOETRIX_VIDEO_DEVICES", "Test Card=testsrc2=size=64x48:rate=25");
        StartProgram();
        myDialogs::Responder().Clear();
        ProjectName = "Walk";
        ProjectFolder = testkit::MakeFolder(testkit::TestFolder() + "ZTXProjects/Walk");
        ProjectFile = ProjectFolder + "Walk.kvo";
        ProjectOpen = true;
        GrabberReady = true;
        f_project->lv_sequences->addRow("walk", 0, QStringList(14, QString()));
        CurrentSequence.name = "walk";
        CurrentSequence.row = 0;
        CurrentSequence.file.Prefix = "walk";
        CurrentSequence.file.DigitCount = 4;
        CurrentSequence.file.Extension = ".jpg";
        CurrentSequence.file.Quality = 95;
        CurrentSequence.file.StartFrame = 1;
        CurrentSequenceFolder = ProjectFolder + "walk_seq/";
        SetupMode = 1;
        f_properties->rb_video->setChecked(true);
        f_windowMIX->cb_live->setChecked(true);
        f_camera->OpenCaptureDevice();
        ASSERT_TRUE(Until([] { return VideoFrameCount >= 3; }));
        LiveSourceOn = true;
        VideoFolders[0] = CurrentSequenceFolder + "@Video_01/";
        CaptureFolder = VideoFolders[0];
        FrameFolder = VideoFolders[0];
        InstantPlaybackLastFrames = 100;
        f_dpSets->cb_live->setChecked(false);
        // As the new-sequence dialog leaves a sequence folder.
        xseqFolder = testkit::MakeFolder(CurrentSequenceFolder + "X-Files/X-Seq");
    }
    // The main-menu item's position, as the remote names it: its menu among the top-level menus and
    // the item within that menu, hidden items and separators counted.
    static std::pair<int, int> Position(const char* name)
    {
        int top = -1, item = -1;
        for (const mainmenu::MenuEntry& entry : mainmenu::MainMenuEntries()) {
            if (entry.depth == 0) {
                ++top;
                item = -1;
            } else if (entry.depth == 1) {
                ++item;
            }
            if (entry.depth == 1 && qstrcmp(entry.name, name) == 0)
                return {top, item};
        }
        return {-1, -1};
    }
    void Command(const char* name)
    {
        const auto [top, item] = Position(name);
        ASSERT_GE(top, 0) << name;
        EXPECT_EQ(f_info->RemoteMenuRequest(top, item), grabber_info::RemoteMenuAnswer::Done) << name;
    }

    QStringList Lines(const QString& file) { return text_file::Read(xseqFolder + file).lines; }
    // The frames the instant playback shows, in order.
    QStringList Played()
    {
        f_windowMIX->StartInstantPlaybackOnce();
        EXPECT_TRUE(Until([] { return !PlaybackRunning; })) << "the playback ends";
        QStringList order;
        const TRAMPlayer* player = CurrentRamPlayer();
        for (int entry : player->PlayList())
            order.append(QFileInfo(player->FileList().value(entry)).fileName());
        return order;
    }

    QString xseqFolder;
};

const QStringList Grabbed = {",1,00:00:00:00,walk0001.jpg,0", ",2,00:00:00:01,walk0002.jpg,0",
                             ",3,00:00:00:02,walk0003.jpg,0"};
const QStringList Held = {",1,00:00:00:00,walk0001.jpg,0", ",2,00:00:00:01,walk0002.jpg,0",
                          ",3,00:00:00:02,walk0002.jpg*,0", ",4,00:00:00:03,walk0002.jpg*,0",
                          ",5,00:00:00:04,walk0003.jpg,0"};
const QStringList HeldPlayed = {"walk0001.jpg", "walk0002.jpg", "walk0002.jpg", "walk0002.jpg", "walk0003.jpg"};
const QStringList GrabbedPlayed = {"walk0001.jpg", "walk0002.jpg", "walk0003.jpg"};

TEST_F(XSequencerOutside, GrabHoldUndoRedoFollowTheRowsOnDiskAndInPlayback)
{
    const QString xsq = "walk_seq.xsq";
    auto undoFile = [](int step) { return xseq::UndoFileName(step, "walk_seq"); };
    Command("SequencerXSheet1");
    ASSERT_TRUE(f_xseq->isVisible());

    for (int i = 0; i < 3; ++i)
        Command("GrabFrame1");
    EXPECT_TRUE(testkit::AskedTexts().isEmpty()) << S(testkit::AskedTexts().join(" / "));
    ASSERT_EQ(Lines(xsq), Grabbed);
    // Each grab keeps the rows before it; the first also the empty timeline, and each save the rows after.
    const QStringList history = Lines("walk_seq_history.xsq");
    ASSERT_EQ(history.size(), 8);
    for (int step = 1; step <= 8; ++step)
        EXPECT_EQ(history[step - 1], undoFile(step));
    const QStringList empty{" "};
    const QStringList states[] = {empty, Grabbed.mid(0, 1), Grabbed.mid(0, 1), Grabbed.mid(0, 1), Grabbed.mid(0, 2),
                                  Grabbed.mid(0, 2), Grabbed.mid(0, 2), Grabbed};
    for (int step = 1; step <= 8; ++step)
        EXPECT_EQ(Lines(undoFile(step)), states[step - 1]) << step;
    EXPECT_EQ(Played(), GrabbedPlayed);

    // The second frame made current with a click, then held for three frames with the hold button 2.
    TXSeqList* list = f_xseq->kvo_xseq;
    int y = 0;
    while (y < list->viewport()->height() && list->rowAt(y) != 1)
        ++y;
    ASSERT_EQ(list->rowAt(y), 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(20, y));
    ASSERT_EQ(list->currentRow(), 1);
    Command("XFrameEdit21");
    Command("AddXFrames1");
    EXPECT_EQ(Lines(xsq), Held);
    ASSERT_EQ(Lines("walk_seq_history.xsq").size(), 10);
    EXPECT_EQ(Lines(undoFile(9)), Grabbed);
    EXPECT_EQ(Lines(undoFile(10)), Held);
    EXPECT_EQ(Form1->lb_files, HeldPlayed);
    EXPECT_EQ(Played(), HeldPlayed);

    Command("Undo2");
    EXPECT_EQ(Lines(xsq), Grabbed);
    EXPECT_EQ(Lines("walk_seq_history.xsq").size(), 10) << "stepping back adds no entry";
    EXPECT_EQ(Lines(undoFile(10)), Held);
    EXPECT_EQ(Played(), GrabbedPlayed);

    Command("Redo1");
    EXPECT_EQ(Lines(xsq), Held);
    EXPECT_EQ(Lines("walk_seq_history.xsq").size(), 10);
    EXPECT_EQ(Played(), HeldPlayed);
    EXPECT_TRUE(testkit::AskedTexts().isEmpty()) << S(testkit::AskedTexts().join(" / "));
}

}  // namespace
