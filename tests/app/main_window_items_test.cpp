/*
 * Drives the main window's import, load and project-opening commands through the program's own
 * forms and checks what they leave behind. A test scripts the expected dialogs in Responder first,
 * calls a command on Form1, and then compares the list rows, the project lines held in f_io and
 * the model's numbers, which have to stay in step. The size dialog is answered differently, by an
 * event filter that acts when the dialog shows. The project lies on the second of two test drives,
 * so paths stored under the first one stand for a project that has moved. Forms and models are
 * reached through globals, so loops that run several cases put back whatever the previous case
 * changed.
 */
#include "app/forms.h"
#include "app/main_window.h"
#include "core/dialog_responder.h"
#include "core/image_file_io.h"
#include "core/list_view.h"
#include "model/busy.h"
#include "model/capture_streams.h"
#include "model/display.h"
#include "model/frame_list.h"
#include "model/live.h"
#include "model/open_project.h"
#include "model/options.h"
#include "model/program_state.h"
#include "model/sequences.h"
#include "model/session.h"
#include "model/startup.h"
#include "model/time_lapse.h"
#include "platform/drives.h"
#include "playback/mix_window.h"
#include "playback/transport_panel_window.h"
#include "project/import_size_window.h"
#include "project/new_sequence_window.h"
#include "project/persistence_window.h"
#include "project/project_chooser_window.h"
#include "project/project_window.h"
#include "project/settings_window.h"
#include "tests/support/fixtures.h"
#include "tests/support/open_project.h"
#include "tests/support/program_fixture.h"
#include "tests/support/test_env.h"
#include "timeline/xseq_list.h"
#include "timeline/xseq_window.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSerialPort>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <memory>
#include <stdlib.h>
#include <unistd.h>

namespace {

using myDialogs::Responder;

// Test failures print a std::string as readable text, which is why comparisons of a QString mostly
// go through here.
std::string S(const QString& text) { return text.toStdString(); }


// Returns void because ASSERT_TRUE needs it; a failed save ends this helper but not the test that
// called it. It also serves .jpg and .tif paths, despite its name.
void WriteBitmap(const QString& path, int width, int height)
{
    // Creates the parent folders first, so callers can name a folder that does not exist yet.
    QDir().mkpath(QFileInfo(path).path());
    ASSERT_TRUE(ImageFileIO::SaveImageFile(testkit::PatternImage(width, height), path).ok()) << S(path);
}

// A camera RAW file of the layout the reader expects: the JPEG preview's offset at byte 98 and its
// length at byte 122.
void WriteCr2(const QString& path, int width, int height)
{
    // The preview goes through one fixed scratch file, overwritten by the next call, and its size
    // is the width and height asked for.
    const QString jpeg = testkit::TestFolder() + "preview.jpg";
    WriteBitmap(jpeg, width, height);
    const QByteArray preview = testkit::ReadFile(jpeg);
    QByteArray file(200, '\0');
    // Stores a 32-bit value low byte first: 200 is 0xC8, so put(98, 200) writes C8 00 00 00 to
    // bytes 98 to 101.
    const auto put = [&](int at, quint32 value) {
        for (int i = 0; i < 4; ++i)
            file[at + i] = char((value >> (8 * i)) & 0xFF);
    };
    // The preview is not appended yet, so the size is still the 200 bytes of the header, which is
    // exactly where the preview will begin.
    put(98, quint32(file.size()));
    put(122, quint32(preview.size()));
    testkit::WriteFile(path, file + preview);
}

using testkit::AskedTexts;

// Answers the import size dialog each time it shows.
class ResizerAnswers : public QObject {
public:
    // Has to be set before an import that opens the size dialog; it stands in for the user's
    // clicks.
    std::function<void()> answer;
    // Counts the times the dialog was shown. Nothing here resets it, so a loop over cases sets it
    // back to 0 itself.
    int shown = 0;

protected:
    // The Show event comes before the dialog waits for input, so the answer is put off with a zero
    // timer and runs once the event loop turns. Tying the timer to f_resizer drops the answer if
    // the dialog is gone by then.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == f_resizer && event->type() == QEvent::Show) {
            ++shown;
            QTimer::singleShot(0, f_resizer, answer);
        }
        // False lets the event go on to the dialog, which still has to show itself normally.
        return false;
    }
};

class MainWindowItems : public testkit::TwoDriveProgramFixture {
protected:
    void SetUp() override
    {
        // The base comes first, because the lines below use volB and the forms.
        TwoDriveProgramFixture::SetUp();
        testkit::CommitProject(testkit::MakeFolder(volB.base + "ZTXProjects/Walk"));
        // Location and project folder both lie on volB. The tests of moved and lost files rely on
        // this when they store paths under volA.
        f_gate->l_location->setText(volB.base + "ZTXProjects/");
        f_gate->SelectedProjectFolder = model::project().ProjectFolder();
        f_properties->rb_folder->setChecked(true);
        f_resizer->installEventFilter(&resizer);
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the filter comes off before the base takes down what it set up.
        f_resizer->removeEventFilter(&resizer);
        TwoDriveProgramFixture::TearDown();
    }

    // A sequence folder with frames walk00001..walkN of the given extension.
    QString MakeSequence(const QString& folder, int frames, const QString& ext = ".bmp", int width = 64,
                         int height = 48)
    {
        // Numbers start at 1 and are padded to five digits, so frame 3 becomes walk00003. The
        // folder must end in a slash, since the name is appended directly.
        for (int i = 1; i <= frames; ++i) {
            const QString file = folder + QString("walk%1").arg(i, 5, 10, QChar('0')) + ext;
            if (ext == ".cr2")
                WriteCr2(file, width, height);
            else
                WriteBitmap(file, width, height);
        }
        // The first frame's path is what a user would pick in the import dialog, so tests can pass
        // the result straight on.
        return folder + "walk00001" + ext;
    }

    TListView* Sequences() const { return f_project->lv_sequences; }
    TListView* Backgrounds() const { return f_project->lv_backgrounds; }

    ResizerAnswers resizer;
};

// Imports three frames through the menu command, then tries the same folder again. The first
// import must reach the list, the model, the preview images and the stored lines alike; the second
// must leave them as they are.
TEST_F(MainWindowItems, ImportedSequenceBecomesARowAndALineOnce)
{
    const QString folder = volB.base + "ZTXProjects/Walk/walk_seq/@Still_01/";
    const QString first = MakeSequence(folder, 3);
    // With 4 as the last number given out, the new sequence must get 5.
    model::sequences().SetLastSequenceNumber(4);
    Responder().SetFileAnswer("Import Sequence", first);
    Form1->OpenSequence1Click();

    ASSERT_EQ(Sequences()->rowCount(), 1);
    EXPECT_EQ(S(Sequences()->caption(0)), "walk.bmp");
    EXPECT_EQ(Sequences()->imageIndex(0), 3);
    // Column 0 is the frame count, 1 the folder, 2 and 3 the first and last frame, 7 the sequence
    // number, 9 and 10 the picture size, and 12 the quality. The size 64 by 48 is that of the
    // frames written above.
    EXPECT_EQ(Sequences()->subItems(0), (QStringList{"3", folder, "1", "3", "walk", ".bmp", "5", "5", "1", "64", "48",
                                                     "0", "90", "1"}));
    EXPECT_EQ(Sequences()->selectedIndex(), 0);
    EXPECT_EQ(S(model::sequences().SelectedSequence().name), "walk.bmp");
    EXPECT_EQ(model::sequences().SelectedSequence().row, 0);
    EXPECT_EQ(model::sequences().LastSequenceNumber(), 5);
    EXPECT_EQ(model::sequences().SequenceCount(), 1);
    ASSERT_EQ(f_project->il_prevList.size(), 1);
    EXPECT_EQ(f_project->il_prevList[0].size(), f_project->i_prev.size());
    // The stored line begins with the first frame's path, the number 5 and the name. Its last
    // field, 3, is the row's state and matches the image index checked above.
    EXPECT_EQ(f_io->m_sequences, QStringList{first + "|5|walk.bmp|3|90|1|3|"});
    EXPECT_TRUE(AskedTexts().isEmpty()) << S(AskedTexts().join(" / "));

    // Any file of the same folder again: refused, nothing added.
    Responder().SetAnswer("Sequence already imported.", myDialogs::mbOK);
    // Picking the second frame instead of the first shows that the folder counts, not the exact
    // file picked.
    Responder().SetFileAnswer("Import Sequence", folder + "walk00002.bmp");
    Form1->OpenSequence1Click();
    EXPECT_EQ(AskedTexts(), QStringList{"Sequence already imported."});
    EXPECT_EQ(Sequences()->rowCount(), 1);
    EXPECT_EQ(f_io->m_sequences.size(), 1);
    EXPECT_EQ(f_project->il_prevList.size(), 1);
    // A refused import must not use up a number.
    EXPECT_EQ(model::sequences().LastSequenceNumber(), 5);
}

// RAW files are tied to the folder source, so with the video source they get a message of their
// own. The upper-case .CRW shows that the case of the extension does not matter, and the last
// entry has no extension at all.
TEST_F(MainWindowItems, SequenceFilesOfTheWrongKindAreRefused)
{
    const QString folder = testkit::TestFolder() + "seq/";
    const struct {
        const char* file;
        bool video;
        const char* message;
    } cases[] = {
        {"a0001.cr2", true, "Sequence type is valid for folder source only."},
        {"a0001.CRW", true, "Sequence type is valid for folder source only."},
        {"a0001.png", false, "Sequence type is not supported."},
        {"a0001", false, "Sequence type is not supported."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Forgets the boxes of the previous case, so the check below sees just one message.
        Responder().Clear();
        Responder().SetAnswer(c.message, myDialogs::mbOK);
        testkit::WriteFile(folder + c.file, "x");
        (c.video ? f_properties->rb_video : f_properties->rb_folder)->setChecked(true);
        Responder().SetFileAnswer("Import Sequence", folder + c.file);
        Form1->OpenSequence1Click();
        EXPECT_EQ(AskedTexts(), QStringList{c.message});
        EXPECT_EQ(Sequences()->rowCount(), 0);
        EXPECT_TRUE(f_io->m_sequences.isEmpty());
    }
}

// The extension is fine here but the content is no picture. LoadSequence then reports -1 and
// neither the list nor the sequence count changes.
TEST_F(MainWindowItems, UnreadableFirstFrameIsNotSupported)
{
    const QString file = testkit::TestFolder() + "bad/a0001.jpg";
    testkit::WriteFile(file, "not a picture");
    Responder().SetAnswer("Sequence type is not supported.", myDialogs::mbOK);
    EXPECT_EQ(Form1->LoadSequence(file, "a", 2, 0, 90, 1, 1), -1);
    EXPECT_EQ(AskedTexts(), QStringList{"Sequence type is not supported."});
    EXPECT_EQ(Sequences()->rowCount(), 0);
    EXPECT_EQ(model::sequences().SequenceCount(), 0);
}

// The stored path no longer matches the disk: the drive differs, the extension differs, or both.
// Loading must find the frames and fill the row with what is really there.
TEST_F(MainWindowItems, MovedSequencesAreFoundOnTheLocationDriveAndUnderOtherExtensions)
{
    const struct {
        const char* label;
        QString stored;  // the path in the project file
        QString ext;     // the frames on disk
    } cases[] = {
        {"drive", volA.base + "ZTXProjects/Walk/a_seq/@Still_01/walk00001.bmp", ".bmp"},
        {"cr2", volB.base + "ZTXProjects/Walk/b_seq/@Still_01/walk00001.jpg", ".cr2"},
        {"drive and tif", volA.base + "ZTXProjects/Walk/c_seq/@Still_01/walk00001.jpg", ".tif"},
    };
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Works out where the frames lie now: the stored folder with volA's base swapped for
        // volB's. In the cr2 case the path is on volB already and the replacement changes nothing.
        const QString folder = QFileInfo(QString(c.stored).replace(volA.base, volB.base)).path() + "/";
        // 40 by 30 differs from MakeSequence's default of 64 by 48, so the width column below must
        // come from these files. For .cr2 it is the size of the embedded preview.
        MakeSequence(folder, 2, c.ext, 40, 30);
        model::sequences().SetLastSequenceNumber(9);
        // The row keeps the stored number 3, while the call returns 9, the last number set above;
        // loading an older number must not pull it down.
        EXPECT_EQ(Form1->LoadSequence(c.stored, c.label, 3, 12, 95, 1, 1), 9);
        // Rows are not cleared between cases, so the list grows by one each time and the new row
        // is the last.
        ASSERT_EQ(Sequences()->rowCount(), row + 1);
        EXPECT_EQ(S(Sequences()->caption(row)), c.label) << "a read line keeps its name";
        EXPECT_EQ(S(Sequences()->subItem(row, 1)), S(folder));
        EXPECT_EQ(S(Sequences()->subItem(row, 5)), S(c.ext));
        EXPECT_EQ(Sequences()->subItem(row, 7), "3");
        EXPECT_EQ(Sequences()->subItem(row, 9), "40");
        EXPECT_EQ(Sequences()->subItem(row, 11), "12");
        ++row;
    }
    EXPECT_TRUE(AskedTexts().isEmpty()) << S(AskedTexts().join(" / "));
}

// The button chosen in the box decides the result: Retry gives 1 and OK gives -1. Neither adds a
// row, so the caller has just the return value to tell them apart.
TEST_F(MainWindowItems, LostSequenceIsKeptOnlyWithRetry)
{
    const QString path = volA.base + "ZTXProjects/Walk/x_seq/@Still_01/x00001.jpg";
    // Missing everywhere: the box names the path re-based onto the project.
    const QString shown = model::project().ProjectFolder() + "x_seq/@Still_01/x00001.jpg";
    // Compared to the letter, including the mix of line breaks: \r\n between the first lines, but
    // \r\r before the hint.
    const QString text = "Sequence lost: \r\nname: x\r\npath: " + shown +
                         "\r\rClick Retry if you want to attempt to load the file next time.";
    const struct {
        myDialogs::TMsgDlgBtn button;
        int result;
    } cases[] = {{myDialogs::mbRetry, 1}, {myDialogs::mbOK, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        Responder().Clear();
        // The key is just the opening words of the message; the full text is compared separately
        // below.
        Responder().SetAnswer("Sequence lost: ", c.button);
        EXPECT_EQ(Form1->LoadSequence(path, "x", 2, 0, 90, 1, 1), c.result);
        ASSERT_EQ(Responder().AskedBoxes().size(), 1);
        EXPECT_EQ(S(Responder().AskedBoxes()[0].text), S(text));
        EXPECT_EQ(Responder().AskedBoxes()[0].kind, myDialogs::mtError);
        EXPECT_EQ(Responder().AskedBoxes()[0].buttons, myDialogs::mbOKRetry);
        EXPECT_EQ(Sequences()->rowCount(), 0);
    }
}

// The name is built from a running counter with two digits. Starting at 99, the first dialog
// offers Untitled_99, the counter wraps to 0 for Untitled_00, and it ends at 1.
TEST_F(MainWindowItems, NewSequenceNamesWrapAfter99)
{
    f_properties->rb_folder->setChecked(true);
    model::sequences().SetSequencesCreated(99);
    const char* expected[] = {"Untitled_99", "Untitled_00"};
    for (const char* name : expected) {
        // Queued before the command, because the dialog holds New1Click until it is closed.
        // Cancelling does not give the number back, or the second name would be 99 again.
        QTimer::singleShot(0, f_Sequence, [] { f_Sequence->reject(); });
        Form1->New1Click();
        EXPECT_EQ(S(f_Sequence->e_sequencename->text()), name);
    }
    EXPECT_EQ(model::sequences().SequencesCreated(), 1);

    // A video source without a running stream has nothing to grab from.
    f_properties->rb_video->setChecked(true);
    // The refusal comes before the counter moves and before the dialog is filled in, so both still
    // show the values of the last folder run.
    Responder().SetAnswer("No camcorder.", myDialogs::mbOK);
    Form1->New1Click();
    EXPECT_EQ(AskedTexts(), QStringList{"No camcorder."});
    EXPECT_EQ(model::sequences().SequencesCreated(), 1);
    EXPECT_EQ(S(f_Sequence->e_sequencename->text()), "Untitled_00");

    // Switching back to the folder source rules out the camcorder refusal, so the time lapse state
    // alone must stop the command. No reject is queued, as no dialog is expected.
    model::timeLapse().SetTimeLapseState(3);
    f_properties->rb_folder->setChecked(true);
    Form1->New1Click();
    EXPECT_EQ(model::sequences().SequencesCreated(), 1) << "nothing while a time lapse works";
}

// Three pictures smaller than the capture size are imported in one go. With the box ticked one
// answer serves the whole batch, without it the dialog comes three times, and cancelling the first
// dialog under a ticked box drops all three files.
TEST_F(MainWindowItems, BackgroundsOfAnotherSizeAskAsTheSameSettingsBoxSays)
{
    const QString folder = testkit::TestFolder() + "back/";
    const QStringList files = {folder + "a.bmp", folder + "b.bmp", folder + "c.bmp"};
    for (const QString& file : files)
        WriteBitmap(file, 320, 240);
    const struct {
        const char* label;
        bool same;
        bool ok;
        int asked;
        int rows;
    } cases[] = {
        {"same settings", true, true, 1, 3},
        {"each asked", false, true, 3, 3},
        {"cancel on the first", true, false, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The same three files are used again in the next case and would be refused as already
        // imported if the rows stayed.
        Backgrounds()->clearRows();
        f_io->m_backgrounds.clear();
        resizer.shown = 0;
        bool sameVisible = false;
        // Runs while Importbackground1Click is still waiting on the dialog, so the captured
        // references are alive. Visibility has to be noted here, because the box is hidden again
        // once the import ends.
        resizer.answer = [&] {
            sameVisible = f_resizer->cb_same->isVisible();
            f_resizer->rb_orig->setChecked(true);
            f_resizer->cb_same->setChecked(c.same);
            (c.ok ? f_resizer->Button1 : f_resizer->Button2)->click();
        };
        Responder().SetFileAnswer("Import Background", files);
        Form1->Importbackground1Click();
        EXPECT_EQ(resizer.shown, c.asked);
        EXPECT_TRUE(sameVisible) << "several files offer the box";
        EXPECT_FALSE(f_resizer->cb_same->isVisible()) << "hidden when the import ends";
        ASSERT_EQ(Backgrounds()->rowCount(), c.rows);
        EXPECT_EQ(f_io->m_backgrounds.size(), c.rows);
        for (int row = 0; row < c.rows; ++row) {
            EXPECT_EQ(S(Backgrounds()->caption(row)), S(QFileInfo(files[row]).fileName()));
            // Skips path, number and the column after it. A picture kept at its own size is
            // centred in the 720 by 576 capture area: (720 - 320) / 2 = 200 and (576 - 240) / 2 =
            // 168.
            EXPECT_EQ(Backgrounds()->subItems(row).mid(3), (QStringList{"320", "240", "200", "168"}));
        }
    }
    EXPECT_TRUE(AskedTexts().isEmpty()) << S(AskedTexts().join(" / "));
}

// A picture that already fills the capture area leaves nothing to decide, so the size dialog stays
// away and the position is 0, 0. The second half checks that refused files leave the list alone.
TEST_F(MainWindowItems, CaptureSizedBackgroundSitsAtTheOriginWithoutAsking)
{
    const QString file = testkit::TestFolder() + "full.bmp";
    WriteBitmap(file, model::display().CaptureWidth(), model::display().CaptureHeight());
    model::sequences().SetLastBackgroundNumber(2);
    Responder().SetFileAnswer("Import Background", file);
    Form1->Importbackground1Click();
    EXPECT_EQ(resizer.shown, 0);
    ASSERT_EQ(Backgrounds()->rowCount(), 1);
    EXPECT_EQ(S(Backgrounds()->caption(0)), "full.bmp");
    EXPECT_EQ(Backgrounds()->imageIndex(0), 1);
    EXPECT_EQ(Backgrounds()->subItems(0), (QStringList{file, "3", "1", "720", "576", "0", "0"}));
    EXPECT_EQ(S(model::sequences().SelectedBackground().path), S(file));
    // The fields are path, number, name, width, height, x and y. The number is 3 because the last
    // one was set to 2.
    EXPECT_EQ(f_io->m_backgrounds, QStringList{file + "|3|full.bmp|720|576|0|0|"});
    EXPECT_EQ(f_project->il_BackPrev.size(), 1);

    // The same file again, and a file that is no picture.
    const QString bad = testkit::TestFolder() + "bad.bmp";
    // Two bytes are the start of a bitmap but not enough to read one, so the file fails on its
    // content and not on its extension.
    testkit::WriteFile(bad, "BM");
    // The order matches the order of the files picked: a refusal of the first must not keep the
    // second from being looked at.
    const QStringList messages = {"Background type is not supported (" + bad + ").",
                                  "Background already imported (" + file + ")."};
    for (const QString& message : messages)
        Responder().SetAnswer(message, myDialogs::mbOK);
    Responder().SetFileAnswer("Import Background", QStringList{bad, file});
    Form1->Importbackground1Click();
    EXPECT_EQ(AskedTexts(), messages);
    EXPECT_EQ(Backgrounds()->rowCount(), 1);
    EXPECT_EQ(f_io->m_backgrounds.size(), 1);
}

// A background read from a project keeps what the project recorded. The file is 32 by 24, yet the
// row shows the recorded 640 by 480, and the name stays "evening sky" instead of turning into the
// file name.
TEST_F(MainWindowItems, LoadedBackgroundKeepsItsNameAndNumber)
{
    const QString file = testkit::TestFolder() + "sky.bmp";
    WriteBitmap(file, 32, 24);
    model::sequences().SetLastBackgroundNumber(7);
    TBackground read;
    read.name = "evening sky";
    read.path = file;
    read.width = 640;
    read.height = 480;
    read.x = 40;
    read.y = 48;
    // As with sequences, the result is the last number, 7, while the row carries the number passed
    // in, 3.
    EXPECT_EQ(Form1->LoadBackground(read, 3), 7);
    EXPECT_EQ(S(Backgrounds()->caption(0)), "evening sky");
    EXPECT_EQ(Backgrounds()->subItems(0), (QStringList{file, "3", "1", "640", "480", "40", "48"}));

    TBackground lost;
    lost.name = "gone";
    lost.path = testkit::TestFolder() + "gone.bmp";
    const QString text = "Background lost: \r\nname: gone\r\nfile: " + lost.path;
    Responder().SetAnswer(text, myDialogs::mbOK);
    // A missing file is reported once and gives -1, and the row loaded before stays the only one.
    EXPECT_EQ(Form1->LoadBackground(lost, 4), -1);
    EXPECT_EQ(AskedTexts(), QStringList{text});
    EXPECT_EQ(Backgrounds()->rowCount(), 1);
}

// The existing rotoscope belongs to the sequence through its first column, which holds the
// sequence name. The refusal must come before the file dialog opens, which is why the list of
// asked file dialogs has to be empty.
TEST_F(MainWindowItems, RotoscopeImportIsRefusedForASequenceThatHasOne)
{
    model::project().SetSequenceName("walk");
    Sequences()->addRow("walk", 0, {"3", "/p/walk/"});
    f_project->lv_rotoscope->addRow("ref.avi", 1, {"walk", "/p/ref.avi"});
    const QString text = "Sequence has rotoscope already assigned.\n\rTo assign new remove existing.";
    Responder().SetAnswer(text, myDialogs::mbOK);
    Form1->ImportRotoscope1Click();
    EXPECT_EQ(AskedTexts(), QStringList{text});
    EXPECT_TRUE(Responder().AskedFileDialogs().isEmpty());
    EXPECT_EQ(f_project->lv_rotoscope->rowCount(), 1);
}

// Goes through the conditions in the order the command checks them: first an active sequence, then
// a clip that can be played. The project loader is tested with the same kind of clip afterwards.
TEST_F(MainWindowItems, RotoscopeImportNeedsAnActiveSequenceAndAPlayableClip)
{
    const QString clip = testkit::TestFolder() + "ref.avi";
    // The clip exists but holds just four bytes, so it gets past the search for the file and fails
    // when it is opened for playing.
    testkit::WriteFile(clip, "RIFF");
    model::project().SetSequenceName("walk");
    Sequences()->addRow("walk", 1, {"3", "/p/walk/"});
    Responder().SetAnswer("No active sequence.", myDialogs::mbOK);
    Form1->ImportRotoscope1Click();
    EXPECT_EQ(AskedTexts(), QStringList{"No active sequence."});

    Responder().Clear();
    // Image index 1 marks an inactive sequence; 2 counts as active, so the command now gets as far
    // as the file dialog.
    Sequences()->setImageIndex(0, 2);
    Responder().SetFileAnswer("Import Rotoscope", clip);
    Responder().SetAnswer("AVI codec not supported.", myDialogs::mbOK);
    Form1->ImportRotoscope1Click();
    EXPECT_EQ(AskedTexts(), QStringList{"AVI codec not supported."});
    EXPECT_EQ(f_project->lv_rotoscope->rowCount(), 0);
    EXPECT_TRUE(f_io->m_rotoscopes.isEmpty());

    // The project reader's loader: a missing clip and one that cannot be played.
    TRotoscope read;
    read.name = "old";
    read.path = testkit::TestFolder() + "none.avi";
    const QString lost = "Rotoscope lost: \r\nname: old\r\nfile: " + read.path;
    Responder().SetAnswer(lost, myDialogs::mbOK);
    // The loader's message has no full stop at the end, unlike that of the import command, so it
    // needs an answer of its own.
    Responder().SetAnswer("AVI codec not supported", myDialogs::mbOK);
    EXPECT_EQ(Form1->LoadRotoscope(read, 1), -1);
    read.path = clip;
    EXPECT_EQ(Form1->LoadRotoscope(read, 1), -1);
    // The first entry is the box of the import above, which was not cleared, and is skipped.
    EXPECT_EQ(AskedTexts().mid(1), (QStringList{lost, "AVI codec not supported"}));
}

// The image index holds a row's state: 0 armed, 2 in review, 1 inactive. Deactivation has to
// change the rows and the stored lines together, since a line's last field repeats the state.
TEST_F(MainWindowItems, SequenceIndexesAndDeactivation)
{
    const QStringList states = {"1", "0", "2", "3", "0", "2"};
    for (int i = 0; i < states.size(); ++i) {
        Sequences()->addRow(QString("s%1").arg(i), states[i].toInt(),
                            {"1", QString("/p/s%1/").arg(i), "1", "1", "s", ".jpg", "5", QString::number(i + 1)});
        f_io->m_sequences.append(QString("/p/s%1/s00001.jpg|%2|s%1|1|90|1|%3|").arg(i).arg(i + 1).arg(states[i]));
    }
    // Rows 1 and 4 are armed and rows 2 and 5 are in review; in both cases the later row is
    // reported. The active index is 4 and not 5, because an armed row goes before one in review.
    EXPECT_EQ(f_project->ArmedSequenceIndex(), 4);
    EXPECT_EQ(f_project->ReviewSequenceIndex(), 5);
    EXPECT_EQ(f_project->ActiveSequenceIndex(), 4);
    Sequences()->setImageIndex(1, 1);
    Sequences()->setImageIndex(4, 1);
    // With no armed row left the search gives -1, and the active index falls back to the review
    // row, 5.
    EXPECT_EQ(f_project->ArmedSequenceIndex(), -1);
    EXPECT_EQ(f_project->ActiveSequenceIndex(), 5);

    f_project->DeactivateAllSequences();
    QStringList after;
    for (int row = 0; row < Sequences()->rowCount(); ++row)
        after.append(QString::number(Sequences()->imageIndex(row)));
    // States 0 and 2 turn into 1, but the row with 3 keeps it, and so does its stored line.
    EXPECT_EQ(after, (QStringList{"1", "1", "1", "3", "1", "1"}));
    EXPECT_EQ(f_project->ActiveSequenceIndex(), -1);
    EXPECT_EQ(S(f_io->m_sequences[2]), "/p/s2/s00001.jpg|3|s2|1|90|1|1|");
    EXPECT_EQ(S(f_io->m_sequences[3]), "/p/s3/s00001.jpg|4|s3|1|90|1|3|");
    EXPECT_TRUE(QFileInfo::exists(model::project().ProjectFile())) << "the states are saved";
}

// Selecting a row copies its columns into the model's record. In row b the count 5 comes from
// column 0, the last frame 7 from column 3, the number 6 from column 7 and the quality 101 from
// column 12.
TEST_F(MainWindowItems, SelectingARowMakesItTheSelectedRecord)
{
    Sequences()->addRow("a", 1, {"2", "/p/a/", "1", "2", "a", ".jpg", "5", "4", "1", "64", "48", "2", "90", "1"});
    Sequences()->addRow("b", 3, {"5", "/p/b/", "3", "7", "b", ".tif", "4", "6", "2", "32", "24", "5", "101", "3"});
    Sequences()->selectRow(1);
    EXPECT_EQ(S(model::sequences().SelectedSequence().name), "b");
    EXPECT_EQ(model::sequences().SelectedSequence().row, 1);
    EXPECT_EQ(model::sequences().SelectedSequence().count, 5);
    EXPECT_EQ(S(model::sequences().SelectedSequence().file.Folder), "/p/b/");
    EXPECT_EQ(model::sequences().SelectedSequence().first, 3);
    EXPECT_EQ(model::sequences().SelectedSequence().last, 7);
    EXPECT_EQ(model::sequences().SelectedSequence().number, 6);
    EXPECT_EQ(model::sequences().SelectedSequence().file.Quality, 101);
    EXPECT_EQ(model::sequences().SelectedSequence().file.StartFrame, 3);
    EXPECT_EQ(model::sequences().SelectedSequence().file.ListState, 3);
    // Going back to the first row must replace the record, not just fill it once.
    Sequences()->selectRow(0);
    EXPECT_EQ(S(model::sequences().SelectedSequence().name), "a");

    // For backgrounds, width and height are columns 3 and 4 and the position is columns 5 and 6.
    Backgrounds()->addRow("sky", 1, {"/p/sky.bmp", "2", "1", "320", "240", "200", "168"});
    Backgrounds()->selectRow(0);
    EXPECT_EQ(S(model::sequences().SelectedBackground().name), "sky");
    EXPECT_EQ(S(model::sequences().SelectedBackground().path), "/p/sky.bmp");
    EXPECT_EQ(model::sequences().SelectedBackground().x, 200);
    EXPECT_EQ(model::sequences().SelectedBackground().height, 240);
}

// The lines before the loop leave the state of earlier work behind: another mode, an active gate,
// a filled frame list and a history. Without it the checks for an emptied program would pass even
// if AfterProjectOpen reset nothing.
TEST_F(MainWindowItems, AfterProjectOpenLeavesGrabberModeAndReArmsTheArmedSequence)
{
    model::project().SetMode(2);
    model::session().SetGateActive(true);
    model::frames().SetFrameListCount(5);
    model::frames().SetRows(xseq::FromFrameList({"row.jpg"}, 1, 24));
    f_xseq->XHistory.entries = QStringList{"h"};
    Sequences()->addRow("a", 1, {"1", "/p/a/"});
    Sequences()->addRow("b", 0, {"1", "/p/b/"});
    Sequences()->addRow("c", 0, {"1", "/p/c/"});
    // The thumbnail size checked below, 24 by 16, is taken from this picture in the program
    // folder.
    WriteBitmap(model::startup().ProgramFolder() + "nothumbnail.jpg", 24, 16);
    model::streams().SetFolderStreamCount(2);
    model::streams().SetVideoStreamCount(4);
    // Both folder streams watch folders that exist: the folder source asks nothing.
    for (int n = 0; n < 2; ++n)
        f_io->Settings.WatchedFolders[n] = testkit::MakeFolder(testkit::TestFolder() + "F" + QString::number(n + 1));
    // The rows name folders that do not exist: re-arming them reports that and changes nothing.
    Responder().SetAnswer("Sequence folder cannot be read", myDialogs::mbOK);
    const struct {
        bool video;
        bool live;
    } cases[] = {{false, false}, {true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.video);
        (c.video ? f_properties->rb_video : f_properties->rb_folder)->setChecked(true);
        // Live view and the split view item are put to off in each run, so the values checked
        // afterwards must have been set by the opening itself.
        f_windowMIX->cb_live->setChecked(false);
        Form1->MenuItem(mainmenu::id::SplitView1)->setEnabled(false);
        Form1->AfterProjectOpen();
        EXPECT_TRUE(model::project().ProjectOpen());
        EXPECT_FALSE(model::session().GateActive());
        EXPECT_EQ(model::project().AppMode(), 0);
        EXPECT_EQ(model::display().SavedOnionMode(), 4);
        EXPECT_EQ(model::frames().FrameListCount(), 0);
        EXPECT_EQ(f_xseq->kvo_xseq->rowCount(), 0);
        EXPECT_TRUE(f_xseq->XHistory.entries.isEmpty());
        EXPECT_EQ(S(f_xseq->l_frameInfo->text()), "1 - 00:00:00:00");
        EXPECT_EQ(S(f_xseq->l_frameInfo2->text()), "File Name");
        EXPECT_EQ(S(model::project().CurrentSequence().name), "-");
        EXPECT_EQ(model::live().LiveSourceOn(), c.live);
        EXPECT_EQ(f_windowMIX->cb_live->isChecked(), c.live);
        // This toggle is the opposite of the live box: down for the folder source, up for video.
        EXPECT_EQ(f_simplePanel->lsb_VFToggle->isChecked(), !c.live);
        EXPECT_FALSE(f_gate->b_cancel->isHidden());
        EXPECT_TRUE(f_gate->b_exit->isHidden());
        EXPECT_EQ(S(f_gate->windowTitle()), "Open Project");
        EXPECT_FALSE(Form1->MenuItem(mainmenu::id::SplitView1)->isChecked());
        EXPECT_FALSE(Form1->MenuItem(mainmenu::id::RefreshVideoSplit1)->isEnabled());
        EXPECT_TRUE(Form1->MenuItem(mainmenu::id::SplitView1)->isEnabled()) << "more than one stream";
        EXPECT_EQ(f_xseq->i32_thumb.size(), QSize(24, 16));
        EXPECT_EQ(f_project->pc_project->currentIndex(), 0);
    }
    // Only the first armed row is taken up again.
    EXPECT_EQ(Sequences()->imageIndex(1), 1);
    EXPECT_EQ(Sequences()->imageIndex(2), 1) << "the second run found the third row armed";
    EXPECT_EQ(Sequences()->selectedIndex(), 2);
    EXPECT_EQ(AskedTexts(), (QStringList{"Sequence folder cannot be read or holds no frames:\r\n/p/b/",
                                         "Sequence folder cannot be read or holds no frames:\r\n/p/c/"}));
}

// "Use RS remote" as the options hold it decides whether the opening connects the serial remote and
// starts its poll.
TEST_F(MainWindowItems, AfterProjectOpenConnectsTheSerialRemoteInUse)
{
    // This test leaves the stream count alone, so it fills four watched folders to keep the folder
    // source from asking.
    for (int n = 0; n < 4; ++n)
        f_io->Settings.WatchedFolders[n] = testkit::MakeFolder(testkit::TestFolder() + "F" + QString::number(n + 1));
    // The rig's end of a pseudo-terminal: the program's end opens like a serial port.
    const int rig = posix_openpt(O_RDWR | O_NOCTTY);
    // O_NOCTTY keeps the terminal from becoming the test's controlling one. The other end can be
    // opened only after grantpt and unlockpt have succeeded.
    ASSERT_GE(rig, 0);
    ASSERT_EQ(grantpt(rig), 0);
    ASSERT_EQ(unlockpt(rig), 0);
    // ptsname returns a buffer that a later call may overwrite, so the name is copied at once.
    f_io->SerialSettings.Port = QString::fromLocal8Bit(ptsname(rig));
    // False comes first: after a run with true the port would already be open and prove nothing
    // about the unused case.
    for (const bool use : {false, true}) {
        SCOPED_TRACE(use);
        // Changes one field of the current options and writes the whole set back, so the others
        // keep their values. The check box is not touched here; the opening has to bring it into
        // line.
        program_settings::ProgramSettings program = model::options().Program();
        program.cb_RS = use;
        model::options().SetProgram(program);
        Form1->AfterProjectOpen();
        // The opening may leave a step running, and the port and timer are looked at once that has
        // finished.
        ASSERT_TRUE(Until([] { return !model::busy().StepRunning(); }));
        EXPECT_EQ(f_properties->ZTXSerialPort1->isOpen(), use);
        EXPECT_EQ(f_properties->t_serial->isActive(), use);
        EXPECT_EQ(f_properties->cb_RS->isChecked(), use);
    }
    // The poll stops before the port closes, and the rig's end goes last, so no poll runs against
    // a closed port.
    f_properties->t_serial->stop();
    f_properties->ZTXSerialPort1->close();
    close(rig);
}

// Just the streams of the chosen source count. Video with one stream stays disabled although there
// are four folder streams, and the third case is the same the other way round.
TEST_F(MainWindowItems, AfterProjectOpenSplitViewNeedsMoreThanOneStreamOfTheSource)
{
    for (int n = 0; n < 4; ++n)
        f_io->Settings.WatchedFolders[n] = testkit::MakeFolder(testkit::TestFolder() + "F" + QString::number(n + 1));
    const struct {
        bool video;
        int videoStreams, folderStreams;
        bool enabled;
    } cases[] = {{true, 1, 4, false}, {true, 2, 1, true}, {false, 4, 1, false}, {false, 1, 3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.video << " " << c.videoStreams << " " << c.folderStreams);
        (c.video ? f_properties->rb_video : f_properties->rb_folder)->setChecked(true);
        model::streams().SetVideoStreamCount(c.videoStreams);
        model::streams().SetFolderStreamCount(c.folderStreams);
        // Starts from the opposite of the expected value, so the check holds only if the opening
        // really sets the item.
        Form1->MenuItem(mainmenu::id::SplitView1)->setEnabled(!c.enabled);
        Form1->AfterProjectOpen();
        EXPECT_EQ(Form1->MenuItem(mainmenu::id::SplitView1)->isEnabled(), c.enabled);
    }
}

}  // namespace
