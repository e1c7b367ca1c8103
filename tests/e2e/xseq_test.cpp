// The exposure timeline seen from outside: frames grabbed from a test device, one of them held, the hold
// undone and redone, every command sent as the remote sends it (by menu position). After each step the
// row file and the history files are checked, in the built program under a private X server and, with
// the instant playback's order, in-process.
#include "app/forms.h"
#include "app/grabber_info_window.h"
#include "app/main_window.h"
#include "core/image_file_io.h"
#include "core/ini_file.h"
#include "core/list_view.h"
#include "core/text_file.h"
#include "model/audio.h"
#include "model/folders.h"
#include "model/frame_list.h"
#include "model/open_project.h"
#include "model/playback.h"
#include "model/program_state.h"
#include "model/session.h"
#include "playback/instant_playback_window.h"
#include "playback/mix_window.h"
#include "playback/ram_player.h"
#include "playback/ram_player_window.h"
#include "project/persistence_window.h"
#include "tests/support/fixtures.h"
#include "tests/support/program_run.h"
#include "tests/support/walk_fixture.h"
#include "tests/support/test_env.h"
#include "timeline/audio_track_window.h"
#include "timeline/xseq_list.h"
#include "timeline/xseq_window.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDirIterator>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <future>

namespace {

std::string S(const QString& text) { return text.toStdString(); }

class XSequencerOutside : public testkit::WalkFixture {
protected:
    void SetUp() override
    {
        WalkFixture::SetUp();
        StartWalkWithDevice("Test Card=testsrc2=size=64x48:rate=25");
        if (HasFatalFailure())
            return;
        model::playback().SetInstantPlaybackLastFrames(100);
        f_dpSets->cb_live->setChecked(false);
        // As the new-sequence dialog leaves a sequence folder.
        xseqFolder = testkit::MakeFolder(model::folders().CurrentSequenceFolder() + "X-Files/X-Seq");
    }
    void Command(const char* name)
    {
        const auto [top, item] = testkit::MenuPosition(name);
        ASSERT_GE(top, 0) << name;
        EXPECT_EQ(f_info->RemoteMenuRequest(top, item), grabber_info::RemoteMenuAnswer::Done) << name;
    }

    // A click on the row of the list, as the user makes it current.
    void ClickRow(int row)
    {
        TXSeqList* list = f_xseq->kvo_xseq;
        int y = 0;
        while (y < list->viewport()->height() && list->rowAt(y) != row)
            ++y;
        ASSERT_EQ(list->rowAt(y), row);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(20, y));
        ASSERT_EQ(list->currentRow(), row);
    }
    QStringList Lines(const QString& file) { return text_file::Read(xseqFolder + file).lines; }
    // The frames the instant playback shows, in order.
    QStringList Played()
    {
        f_windowMIX->StartInstantPlaybackOnce();
        EXPECT_TRUE(Until([] { return !model::session().PlaybackRunning(); })) << "the playback ends";
        QStringList order;
        const TRAMPlayer* player = CurrentRamPlayer(f_windowMIX);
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
    // The empty timeline, then the rows after each grab: each state once.
    const QStringList history = Lines("walk_seq_history.xsq");
    ASSERT_EQ(history.size(), 4);
    for (int step = 1; step <= 4; ++step)
        EXPECT_EQ(history[step - 1], undoFile(step));
    const QStringList empty{" "};
    const QStringList states[] = {empty, Grabbed.mid(0, 1), Grabbed.mid(0, 2), Grabbed};
    for (int step = 1; step <= 4; ++step)
        EXPECT_EQ(Lines(undoFile(step)), states[step - 1]) << step;
    EXPECT_EQ(Played(), GrabbedPlayed);

    // The second frame made current with a click, then held for three frames with the hold button 2.
    ClickRow(1);
    Command("XFrameEdit21");
    Command("AddXFrames1");
    EXPECT_EQ(Lines(xsq), Held);
    ASSERT_EQ(Lines("walk_seq_history.xsq").size(), 5);
    EXPECT_EQ(Lines(undoFile(4)), Grabbed);
    EXPECT_EQ(Lines(undoFile(5)), Held);
    EXPECT_EQ(model::frames().lb_files(), HeldPlayed);
    EXPECT_EQ(Played(), HeldPlayed);

    Command("Undo2");
    EXPECT_EQ(Lines(xsq), Grabbed);
    EXPECT_EQ(Lines("walk_seq_history.xsq").size(), 5) << "stepping back adds no entry";
    EXPECT_EQ(Lines(undoFile(5)), Held);
    EXPECT_EQ(Played(), GrabbedPlayed);

    Command("Redo1");
    EXPECT_EQ(Lines(xsq), Held);
    EXPECT_EQ(Lines("walk_seq_history.xsq").size(), 5);
    EXPECT_EQ(Played(), HeldPlayed);
    EXPECT_TRUE(testkit::AskedTexts().isEmpty()) << S(testkit::AskedTexts().join(" / "));
}

QColor MeanColour(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    qint64 sum[3] = {0, 0, 0};
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb p = rgb.pixel(x, y);
            sum[0] += qRed(p), sum[1] += qGreen(p), sum[2] += qBlue(p);
        }
    const qint64 n = std::max<qint64>(1, qint64(rgb.width()) * rgb.height());
    return QColor(int(sum[0] / n), int(sum[1] / n), int(sum[2] / n));
}

// Each frame's thumbnail: 160 x 120 with the frame's mean colour.
void ExpectThumbnailsOf(const QString& frames, const QString& thumbs, const QStringList& names)
{
    for (const QString& name : names) {
        QImage frame, thumb;
        ASSERT_TRUE(ImageFileIO::LoadImageFile(frame, frames + name).ok()) << S(frames + name);
        ASSERT_TRUE(ImageFileIO::LoadImageFile(thumb, thumbs + QFileInfo(name).completeBaseName() + ".jpg").ok())
            << S(thumbs + name);
        EXPECT_EQ(thumb.size(), QSize(160, 120));
        const QColor a = MeanColour(frame), b = MeanColour(thumb);
        EXPECT_LE(std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()), 24)
            << S(name) << " " << S(a.name()) << " " << S(b.name());
    }
}

TEST_F(XSequencerOutside, SplitAndQuickDuplicateMakeVariantsThatOpenWithTheirOwnRows)
{
    model::folders().SetVideoThumbFolder(0, model::folders().CurrentSequenceFolder() + "X-Files/thumbv_01/");
    f_xseq->SetRootFolder(model::folders().CurrentSequenceFolder());
    Command("SequencerXSheet1");
    for (int i = 0; i < 5; ++i)
        Command("GrabFrame1");
    const QString xsq = "walk_seq.xsq";
    const QStringList grabbed = Lines(xsq);
    ASSERT_EQ(grabbed.size(), 5);
    ExpectThumbnailsOf(model::folders().VideoFolders()[0], model::folders().VideoThumbFolders()[0], model::frames().lb_files());

    // The fourth row clicked: the click enables the commands that need a current row.
    ClickRow(3);
    Command("Split1");
    EXPECT_EQ(Lines(xsq), grabbed.mid(0, 3));
    // Undo gives back the five rows, Redo the rows the split left.
    Command("Undo2");
    EXPECT_EQ(Lines(xsq), grabbed);
    EXPECT_EQ(model::frames().lb_files().size(), 5);
    Command("Redo1");
    EXPECT_EQ(Lines(xsq), grabbed.mid(0, 3));
    EXPECT_EQ(model::frames().lb_files().size(), 3);
    ini_file::IniFile ini;
    ASSERT_TRUE(ini.load(model::folders().CurrentSequenceFolder() + "Variants.ini"));
    QStringList variants;
    for (const QString& section : ini.sections())
        if (section.startsWith("var"))
            variants << section;
    ASSERT_EQ(variants.size(), 1) << "the built-in variant and the split one";
    EXPECT_TRUE(ini.readString(variants[0], "name").startsWith("Initial Split "));

    const auto open = [](int row) {
        f_xseq->lv_var->clearSelection();
        f_xseq->lv_var->selectRow(row);
        f_xseq->OpenVariant();
    };
    ASSERT_EQ(f_xseq->lv_var->rowCount(), 2);
    open(1);
    EXPECT_EQ(text_file::Read(f_xseq->XSequenceFile()).lines.size(), 2);
    EXPECT_EQ(model::frames().lb_files(), (QStringList{QFileInfo(grabbed[3].section(',', 3, 3)).fileName(),
                                            QFileInfo(grabbed[4].section(',', 3, 3)).fileName()}));
    Command("QuickDuplicate1");
    ASSERT_EQ(f_xseq->lv_var->rowCount(), 3);
    const QStringList splitRows = model::frames().lb_files();
    open(2);
    EXPECT_EQ(model::frames().lb_files(), splitRows) << "the duplicate has the same rows";
    open(0);
    EXPECT_EQ(f_xseq->kvo_xseq->rowCount(), 3);
    EXPECT_EQ(Lines(xsq), grabbed.mid(0, 3));
    EXPECT_TRUE(testkit::AskedTexts().isEmpty()) << S(testkit::AskedTexts().join(" / "));
}

// A sound track with two variants: each keeps the sync offset set while it was open, and opening it by a
// double-click shows that offset in the Audioscope again.
TEST_F(XSequencerOutside, EachVariantOpensWithItsOwnSyncOffset)
{
    const QString wav = model::project().ProjectFolder() + "Audio/voice.wav";
    testkit::WriteFile(wav, testkit::WavFile(1, 8, 44100, QByteArray(50 * 1764, char(0x80))));
    ASSERT_TRUE(f_io->OpenAudioscope(wav));
    f_xseq->SetRootFolder(model::folders().CurrentSequenceFolder());
    Command("SequencerXSheet1");
    Command("AudioScope1");
    ASSERT_TRUE(f_audioscope->isVisible());
    for (int i = 0; i < 5; ++i)
        Command("GrabFrame1");
    ClickRow(3);
    Command("Split1");
    ASSERT_EQ(model::frames().FrameListCount(), 3);

    // "Sync Grab" at audio frame 10: the offset is 10 less the frames of the open variant.
    f_audioscope->SeekToFrame(10);
    QTest::mouseClick(f_audioscope->sb_setgrab, Qt::LeftButton);
    ASSERT_EQ(f_audioscope->rse_async->value(), 7);
    QTest::mouseClick(f_xseq->p_varBar, Qt::LeftButton);
    ASSERT_TRUE(f_xseq->lv_var->isVisible()) << "the variant lists are shown";
    const auto doubleClick = [](int row) {
        TListView* list = f_xseq->lv_var;
        const QRect item = list->visualItemRect(list->topLevelItem(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, item.center());
    };
    ASSERT_EQ(f_xseq->lv_var->rowCount(), 2);
    doubleClick(1);
    ASSERT_EQ(model::frames().FrameListCount(), 2) << "the split variant is open";
    f_audioscope->SeekToFrame(10);
    QTest::mouseClick(f_audioscope->sb_setgrab, Qt::LeftButton);
    ASSERT_EQ(f_audioscope->rse_async->value(), 8);

    for (const auto& [row, offset] : {std::pair{0, 7}, {1, 8}, {0, 7}}) {
        doubleClick(row);
        EXPECT_EQ(f_audioscope->rse_async->value(), offset) << row;
        EXPECT_EQ(f_audioscope->rse_async->text(), QString::number(offset)) << row;
        EXPECT_EQ(model::audio().AudioSyncOffset(), offset) << row;
        EXPECT_EQ(text_file::Read(model::project().ProjectFolder() + "voice.kvi").lines,
                  QStringList{QString::number(offset)});
    }
    EXPECT_TRUE(testkit::AskedTexts().isEmpty()) << S(testkit::AskedTexts().join(" / "));
}

const QString ChooserTitle = "^Welcome to Zoetrix!$", MainTitle = "^Zoetrix - Walk";

// A project "Walk" made through the chooser, with the test card as its video source; the program started
// again on it with a new sequence and the X-Sequencer open. Returns the X-Sequencer's window id.
QString StartWalkProgram(const testkit::Xvfb& x, QProcess& program, QString& projectFolder)
{
    qputenv("ZOETRIX_VIDEO_DEVICES", "Test Card=testsrc2=size=64x48:rate=25");
    QProcessEnvironment env = x.environment();
    testkit::AnswerBoxes(env, "Leave the application? => Yes\nPlease wait for grabbing finish. => OK\n");
    {
        QProcess first;
        testkit::StartProgram(first, env);
        testkit::CreateProjectThroughTheChooser(x, first, ChooserTitle, "Walk");
        testkit::ExitThroughTheMenu(x, first, MainTitle);
    }
    if (::testing::Test::HasFatalFailure())
        return {};
    projectFolder = QDir::homePath() + "/ZTXProjects/Walk/";
    EXPECT_TRUE(testkit::SetProjectKeys(projectFolder + "Walk.kvo", {{"source", "v"},
                                                                     {"sourcemode", "1"},
                                                                     {"refdevs_cnt", "1"},
                                                                     {"refdev0", "Test Card"}}));
    testkit::StartProgram(program, env);
    testkit::OpenLastProject(x, program, ChooserTitle, MainTitle);
    testkit::NewSequenceThroughTheMenu(x, program);
    EXPECT_EQ(S(testkit::RemoteMenu("SequencerXSheet1")), "DONE");
    return x.waitForWindow("^Zoetrix X-Sequencer$");
}

// Each program test starts on the walk project and grabs a few frames before its own steps.
class XSequencerProgram : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(x.running()); }

    // The program started on the walk project with `grabs` frames grabbed; sets `sequencer`.
    void StartAndGrab(int grabs)
    {
        sequencer = StartWalkProgram(x, program, projectFolder);
        if (HasFatalFailure())
            return;
        ASSERT_FALSE(sequencer.isEmpty());
        for (int i = 0; i < grabs; ++i)
            ASSERT_EQ(S(testkit::RemoteMenu("GrabFrame1")), "DONE");
    }

    testkit::Xvfb x;
    QProcess program;
    QString projectFolder, sequencer;
};

// The history list of the sequence below the project folder.
QFileInfo HistoryListIn(const QString& projectFolder)
{
    QDirIterator found(projectFolder, {"*_history.xsq"}, QDir::Files, QDirIterator::Subdirectories);
    return found.hasNext() ? QFileInfo(found.next()) : QFileInfo();
}

// The row file of the sequence, beside its history list; empty when there is none.
QString RowFileIn(const QString& projectFolder)
{
    const QFileInfo historyList = HistoryListIn(projectFolder);
    if (!historyList.isFile())
        return {};
    return historyList.path() + "/" + historyList.fileName().chopped(int(QString("_history.xsq").size())) + ".xsq";
}

// The same road in the built program: the rows on disk after each step.
TEST_F(XSequencerProgram, GrabHoldUndoRedoLeaveTheRowsOnDisk)
{
    StartAndGrab(3);
    if (HasFatalFailure())
        return;

    // The sequence's row files, found by its history list.
    const QFileInfo historyList = HistoryListIn(projectFolder);
    ASSERT_TRUE(historyList.isFile()) << "no history list";
    const QString folder = historyList.path() + "/";
    const QString prefix = historyList.fileName().chopped(int(QString("_history.xsq").size()));
    const auto lines = [&](const QString& file) { return text_file::Read(folder + file).lines; };
    const QString xsq = prefix + ".xsq";

    const QStringList grabbed = lines(xsq);
    ASSERT_EQ(grabbed.size(), 3) << S(grabbed.join(" / "));
    QStringList names;
    for (const QString& line : grabbed)
        names << line.section(',', 3, 3);
    EXPECT_EQ(grabbed, (QStringList{",1,00:00:00:00," + names[0] + ",0", ",2,00:00:00:01," + names[1] + ",0",
                                    ",3,00:00:00:02," + names[2] + ",0"}));
    EXPECT_TRUE(names[0] < names[1] && names[1] < names[2]) << S(names.join(" "));
    QDirIterator frame(projectFolder, {names[2]}, QDir::Files, QDirIterator::Subdirectories);
    EXPECT_TRUE(frame.hasNext()) << "the third frame is stored";
    // The empty timeline, then the rows after each grab: each state once.
    const QStringList history = lines(historyList.fileName());
    ASSERT_EQ(history.size(), 4);
    const QStringList states[] = {{" "}, grabbed.mid(0, 1), grabbed.mid(0, 2), grabbed};
    for (int step = 1; step <= 4; ++step) {
        EXPECT_EQ(history[step - 1], xseq::UndoFileName(step, prefix));
        EXPECT_EQ(lines(xseq::UndoFileName(step, prefix)), states[step - 1]) << step;
    }

    // The second row clicked (below the info line, the collapsed variant bar with the splitter under it, and
    // the list's header), then held with hold step 2.
    x.run("xdotool", {"mousemove", "--window", sequencer, "20", "80", "click", "1"});
    ASSERT_EQ(S(testkit::RemoteMenu("XFrameEdit21")), "DONE");
    ASSERT_EQ(S(testkit::RemoteMenu("AddXFrames1")), "DONE");
    const QStringList held{grabbed[0], grabbed[1], ",3,00:00:00:02," + names[1] + "*,0",
                           ",4,00:00:00:03," + names[1] + "*,0", ",5,00:00:00:04," + names[2] + ",0"};
    EXPECT_EQ(lines(xsq), held);
    ASSERT_EQ(lines(historyList.fileName()).size(), 5);
    EXPECT_EQ(lines(xseq::UndoFileName(4, prefix)), grabbed);
    EXPECT_EQ(lines(xseq::UndoFileName(5, prefix)), held);

    ASSERT_EQ(S(testkit::RemoteMenu("Undo2")), "DONE");
    EXPECT_EQ(lines(xsq), grabbed);
    EXPECT_EQ(lines(historyList.fileName()).size(), 5) << "stepping back adds no entry";
    EXPECT_EQ(lines(xseq::UndoFileName(5, prefix)), held);

    ASSERT_EQ(S(testkit::RemoteMenu("Redo1")), "DONE");
    EXPECT_EQ(lines(xsq), held);
    EXPECT_EQ(lines(historyList.fileName()).size(), 5);
    testkit::ExitThroughTheMenu(x, program, MainTitle);
}

// Variants in the built program: five grabs, a split at the fourth row and a quick duplicate through the
// remote socket; the rows of each variant and every frame's thumbnail on disk.
TEST_F(XSequencerProgram, SplitAndQuickDuplicateLeaveVariantsAndThumbnailsOnDisk)
{
    StartAndGrab(5);
    if (HasFatalFailure())
        return;
    const QFileInfo historyList = HistoryListIn(projectFolder);
    ASSERT_TRUE(historyList.isFile()) << "no history list";
    const QString xseqFolder = historyList.path() + "/";
    const QString sequenceFolder = QDir::cleanPath(xseqFolder + "../..") + "/";
    const QString xsq = historyList.fileName().chopped(int(QString("_history.xsq").size())) + ".xsq";
    const QStringList grabbed = text_file::Read(xseqFolder + xsq).lines;
    ASSERT_EQ(grabbed.size(), 5);

    // The fourth row: one row height below the second row the grab test clicks.
    x.run("xdotool", {"mousemove", "--window", sequencer, "20", "106", "click", "1"});
    ASSERT_EQ(S(testkit::RemoteMenu("Split1")), "DONE");
    EXPECT_EQ(text_file::Read(xseqFolder + xsq).lines, grabbed.mid(0, 3));
    // Undo gives back the five rows, Redo the rows the split left.
    ASSERT_EQ(S(testkit::RemoteMenu("Undo2")), "DONE");
    EXPECT_EQ(text_file::Read(xseqFolder + xsq).lines, grabbed);
    ASSERT_EQ(S(testkit::RemoteMenu("Redo1")), "DONE");
    EXPECT_EQ(text_file::Read(xseqFolder + xsq).lines, grabbed.mid(0, 3));
    ASSERT_EQ(S(testkit::RemoteMenu("QuickDuplicate1")), "DONE");

    ini_file::IniFile ini;
    ASSERT_TRUE(ini.load(sequenceFolder + "Variants.ini"));
    QStringList variants;
    for (const QString& section : ini.sections())
        if (section.startsWith("var"))
            variants << section;
    ASSERT_EQ(variants.size(), 2) << "with the built-in one, three variants";
    EXPECT_TRUE(ini.readString(variants[0], "name").startsWith("Initial Split ")) << S(ini.readString(variants[0], "name"));
    EXPECT_FALSE(ini.readString(variants[1], "name").contains("Split")) << "the open variant was duplicated";
    EXPECT_EQ(text_file::Read(xseqFolder + xsq).lines, grabbed.mid(0, 3));
    const QStringList split = text_file::Read(xseqFolder + variants[0] + "/" + xsq).lines;
    ASSERT_EQ(split.size(), 2);
    EXPECT_EQ(split[0].section(',', 3), grabbed[3].section(',', 3));
    EXPECT_EQ(split[1].section(',', 3), grabbed[4].section(',', 3));
    EXPECT_EQ(text_file::Read(xseqFolder + variants[1] + "/" + xsq).lines, grabbed.mid(0, 3)) << "the same rows";
    QStringList frames;
    for (const QString& line : grabbed)
        frames << line.section(',', 3, 3);
    ExpectThumbnailsOf(sequenceFolder + "@Video_01/", sequenceFolder + "X-Files/thumbv_01/", frames);
    testkit::ExitThroughTheMenu(x, program, MainTitle);
}

// A restart, then Ctrl+A in the X-Sequencer before any menu was opened: every row is selected, which
// Ctrl+Delete then shows on disk by leaving no row.
TEST_F(XSequencerProgram, CtrlAAfterARestartSelectsEveryRow)
{
    StartAndGrab(3);
    if (HasFatalFailure())
        return;
    const QString xsq = RowFileIn(projectFolder);
    ASSERT_FALSE(xsq.isEmpty()) << "no history list";
    ASSERT_EQ(text_file::Read(xsq).lines.size(), 3);
    testkit::ExitThroughTheMenu(x, program, MainTitle);

    QProcessEnvironment env = x.environment();
    testkit::AnswerBoxes(env, "Leave the application? => Yes\n");
    QProcess again;
    testkit::StartProgram(again, env);
    testkit::OpenLastProject(x, again, ChooserTitle, MainTitle);
    if (x.findWindows("^Zoetrix X-Sequencer$").isEmpty()) {
        EXPECT_EQ(S(testkit::RemoteMenu("SequencerXSheet1")), "DONE");
    }
    const QString window = x.waitForWindow("^Zoetrix X-Sequencer$");
    ASSERT_FALSE(window.isEmpty());
    x.waitForStillWindows();
    testkit::Keys(x, window, {"ctrl+a"});
    testkit::Keys(x, window, {"ctrl+Delete"});
    EXPECT_TRUE(testkit::Until([&] {
        const QStringList rows = text_file::Read(xsq).lines;
        return rows.isEmpty() || rows == QStringList{" "};
    })) << S(text_file::Read(xsq).lines.join(" / "));
    testkit::ExitThroughTheMenu(x, again, MainTitle);
}

// The compositing script of a sequence with a hold, written through the menu and the save dialog, run under
// Node.js against the stand-in of the compositing program: every frame, in order, for as long as it is held.
TEST_F(XSequencerProgram, TheCompositingScriptOfAHeldSequenceNamesEveryFrameInOrder)
{
    StartAndGrab(3);
    if (HasFatalFailure())
        return;
    const QString xsq = RowFileIn(projectFolder);
    ASSERT_FALSE(xsq.isEmpty()) << "no history list";
    x.run("xdotool", {"mousemove", "--window", sequencer, "20", "80", "click", "1"});
    ASSERT_EQ(S(testkit::RemoteMenu("XFrameEdit21")), "DONE");
    ASSERT_EQ(S(testkit::RemoteMenu("AddXFrames1")), "DONE");
    const QStringList rows = text_file::Read(xsq).lines;
    ASSERT_EQ(rows.size(), 5) << "the second frame held for three exposures";
    QStringList frames;
    for (const QString& row : rows)
        if (!row.section(',', 3, 3).endsWith('*'))
            frames << row.section(',', 3, 3);
    ASSERT_EQ(frames.size(), 3);

    const QString script = testkit::TestFolder() + "walk.jsx";
    auto answer = std::async(std::launch::async, [] { return testkit::RemoteMenu("ExportAsPremiereProject1"); });
    const QString exporter = x.waitForWindow("^X-Sequence to After Effects Exporter$");
    ASSERT_FALSE(exporter.isEmpty()) << S(program.readAllStandardError());
    x.waitForStillWindows();
    testkit::Keys(x, exporter, {"Return"});
    const QString save = x.waitForWindow("^Save As");
    ASSERT_FALSE(save.isEmpty()) << S(program.readAllStandardError());
    ASSERT_TRUE(testkit::SaveAsThroughTheDialog(x, save, script)) << "the save dialog stayed open";
    EXPECT_EQ(S(answer.get()), "DONE");
    ASSERT_TRUE(QFileInfo::exists(script));

    QProcess node;
    node.start(QStandardPaths::findExecutable("node"), {QString(ZOETRIX_TESTS_DIR) + "/export/jsx_stub.js", script});
    ASSERT_TRUE(node.waitForFinished(120000));
    ASSERT_EQ(node.exitCode(), 0) << node.readAllStandardError().toStdString();
    const QJsonObject record = QJsonDocument::fromJson(node.readAllStandardOutput()).object();
    const QJsonArray comps = record["comps"].toArray();
    ASSERT_EQ(comps.size(), 1);
    const QJsonObject comp = comps[0].toObject();
    const double rate = comp["frameRate"].toDouble();
    ASSERT_GT(rate, 0);
    EXPECT_NEAR(comp["duration"].toDouble() * rate, 5, 1e-6);
    // By start: the three frames in the sequence's order, the second for three exposures.
    QList<QJsonObject> layers;
    for (const QJsonValue& layer : comp["layers"].toArray())
        layers << layer.toObject();
    std::sort(layers.begin(), layers.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return a["startTime"].toDouble() < b["startTime"].toDouble();
    });
    ASSERT_EQ(layers.size(), 3);
    const int starts[] = {0, 1, 4}, lengths[] = {1, 3, 1};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(QFileInfo(layers[i]["source"].toString()).fileName(), frames[i]) << i;
        EXPECT_TRUE(QFileInfo::exists(layers[i]["source"].toString())) << S(layers[i]["source"].toString());
        EXPECT_NEAR(layers[i]["startTime"].toDouble() * rate, starts[i], 1e-6) << i;
        EXPECT_NEAR((layers[i]["outPoint"].toDouble() - layers[i]["startTime"].toDouble()) * rate, lengths[i], 1e-6)
            << i;
    }
    EXPECT_TRUE(record["alerts"].toArray().isEmpty());
    testkit::ExitThroughTheMenu(x, program, MainTitle);
}

// A sequence whose Variants.ini cannot be written (a folder stands in its place): the project opens again,
// the timeline takes grabs, each failed save is logged, and the program ends normally.
TEST_F(XSequencerProgram, AProjectWhoseVariantsFileIsAFolderOpensAndWorks)
{
    StartAndGrab(1);
    if (HasFatalFailure())
        return;
    testkit::ExitThroughTheSocket(program);
    const QFileInfo historyList = HistoryListIn(projectFolder);
    ASSERT_TRUE(historyList.isFile()) << "no history list";
    const QString sequenceFolder = QDir::cleanPath(historyList.path() + "/../..") + "/";
    QFile::remove(sequenceFolder + "Variants.ini");
    ASSERT_TRUE(QDir().mkpath(sequenceFolder + "Variants.ini"));

    QProcess again;
    QProcessEnvironment env = x.environment();
    testkit::AnswerBoxes(env, "Leave the application? => Yes\n");
    testkit::StartProgram(again, env);
    testkit::OpenLastProject(x, again, ChooserTitle, MainTitle);
    if (::testing::Test::HasFatalFailure())
        return;
    EXPECT_EQ(S(testkit::RemoteMenu("SequencerXSheet1")), "DONE");
    ASSERT_EQ(S(testkit::RemoteMenu("GrabFrame1")), "DONE");
    const QString xsq = historyList.path() + "/" + historyList.fileName().chopped(int(QString("_history.xsq").size())) + ".xsq";
    EXPECT_EQ(text_file::Read(xsq).lines.size(), 2) << "the second grab is in the timeline";
    const QString errors = testkit::ExitThroughTheSocket(again);
    EXPECT_TRUE(errors.contains("Zoetrix: Writing " + sequenceFolder + "Variants.ini failed: ")) << S(errors);
    EXPECT_FALSE(errors.contains("terminate called")) << S(errors);
    EXPECT_TRUE(QFileInfo(sequenceFolder + "Variants.ini").isDir());
}

}  // namespace
