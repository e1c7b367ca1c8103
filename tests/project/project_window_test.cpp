/*
 * Drives the project window and the dialogs around it, then checks what each action leaves behind:
 * table rows, the lines f_io keeps for the project file, folders on disk, the undo log and the
 * questions asked. The tests work on shared window objects such as f_project, f_Sequence and Form1
 * and on the model's accessors, so a fixture first opens a project and puts the source switches
 * into a known state. Modal dialogs block their caller, so a test queues its clicks with a zero
 * timer before the dialog opens. Message boxes are answered in advance through Responder, and
 * AskedTexts gives back what was asked. A second fixture builds on the first and adds three
 * markers for the marker tests.
 */
#include "model/options.h"
#include "app/forms.h"
#include "app/main_window.h"
#include "core/dialog_responder.h"
#include "core/image_file_io.h"
#include "core/list_view.h"
#include "model/capture_streams.h"
#include "model/display.h"
#include "model/folders.h"
#include "model/frame_list.h"
#include "model/open_project.h"
#include "model/playback.h"
#include "model/program_state.h"
#include "model/sequences.h"
#include "model/session.h"
#include "platform/shell.h"
#include "playback/mix_window.h"
#include "project/import_size_window.h"
#include "project/new_sequence_window.h"
#include "project/persistence_window.h"
#include "project/project_chooser_window.h"
#include "project/project_records.h"
#include "project/project_window.h"
#include "project/project_window_markers.h"
#include "project/settings_window.h"
#include "project/side_files.h"
#include "tests/support/open_project.h"
#include "timeline/marker_properties_window.h"
#include "timeline/markers.h"
#include "timeline/xseq_window.h"
#include "tests/support/fakes.h"
#include "tests/support/fixtures.h"
#include "tests/support/program_fixture.h"
#include "tests/support/test_env.h"

#include <QCheckBox>
#include <QSpinBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

using myDialogs::Responder;
using testkit::AskedTexts;

// Failure messages print std::string as plain text, which is why most text comparisons go through
// this.
std::string S(const QString& text) { return text.toStdString(); }

// The project's one sequence line, as the next start reads it, is armed.
void ExpectTheOneLineArmed()
{
    // An ASSERT in a helper leaves only the helper, and the calling test runs on. Here the size
    // check protects first(), and the check of the parsed line protects the dereference after it.
    ASSERT_EQ(f_io->m_sequences.size(), 1);
    const auto line = project_records::ParseSequenceLine(f_io->m_sequences.first());
    ASSERT_TRUE(line);
    EXPECT_EQ(line->state, 0) << S(f_io->m_sequences.first());
}

// Fixture with the project "Walk" open under volB and no sequence in its table. Helpers that open
// a dialog return only once it has closed, so a test can check the results on its next line.
class ProjectWindow : public testkit::TwoDriveProgramFixture {
protected:
    void SetUp() override
    {
        // The base fixture has to come first, since everything below uses volB and the windows.
        TwoDriveProgramFixture::SetUp();
        testkit::CommitProject(testkit::MakeFolder(volB.base + "ZTXProjects/Walk"));
        model::session().SetProjectsRoot("ZTXProjects/");
        f_gate->l_location->setText(volB.base + "ZTXProjects/");
        // Read back after CommitProject, so the chooser and the model name the same folder when
        // the project is opened.
        f_gate->SelectedProjectFolder = model::project().ProjectFolder();
        // The starting state that tests depart from: with cb_justfile off the image format can be
        // chosen in the new sequence dialog, and CaptionAndInfo switches to the video source for
        // its caption.
        f_properties->rb_folder->setChecked(true);
        f_properties->cb_justfile->setChecked(false);
        testkit::OpenProject();
    }

    // The new sequence dialog shown as the main menu shows it; act runs while it is open.
    void InDialog(const QString& name, std::function<void()> act)
    {
        // exec() blocks until the dialog closes, so act is queued first and runs from the dialog's
        // own event loop. The act must end by closing the dialog, or exec() never returns. The
        // name is filled in beforehand, so act already sees the fields that follow from it.
        f_Sequence->e_sequencename->setText(name);
        QTimer::singleShot(0, f_Sequence, act);
        f_Sequence->exec();
    }
    // Only for names the dialog accepts: a refused name leaves it open after the click, and the
    // test would hang in exec(). Refusals go through InDialog with a second click that cancels.
    void NewSequence(const QString& name)
    {
        InDialog(name, [] { f_Sequence->Button2->click(); });
    }

    // A folder of frames walk00001..walkN.jpg of the given size.
    QString MakeFrames(const QString& folder, int frames, QSize size = {300, 200})
    {
        // Creates missing parent folders too, so callers can name a whole sequence tree at once.
        QDir().mkpath(folder);
        // Numbers are padded to five digits, so frame 12 becomes walk00012.jpg. A failed save is
        // reported by EXPECT because ASSERT cannot be used in a function that returns a value.
        for (int i = 1; i <= frames; ++i)
            EXPECT_TRUE(ImageFileIO::SaveImageFile(testkit::PatternImage(size.width(), size.height()),
                                                   folder + QString("walk%1.jpg").arg(i, 5, 10, QChar('0')))
                            .ok());
        // The path of the first frame is what LoadSequence and the sequence lines take to find the
        // whole sequence.
        return folder + "walk00001.jpg";
    }

    TListView* Table() const { return f_project->lv_sequences; }
    // The handler is called directly and takes no row, so the row has to be selected before it.
    void DoubleClick(int row)
    {
        Table()->selectRow(row);
        f_project->lv_sequencesDblClick();
    }
};

// Covers everything one accepted dialog sets up at once: the folder tree, the table row, the
// model's current folders and the current sequence.
TEST_F(ProjectWindow, NewSequenceMakesItsTreeAndARowButNoLine)
{
    NewSequence("Shot 1");
    const QString folder = model::project().ProjectFolder() + "Shot 1_seq/";
    // The empty entry stands for the sequence folder itself.
    for (const char* sub : {"", "@Still_01", "X-Files", "X-Files/X-Seq", "X-Files/prev_01"})
        EXPECT_TRUE(QFileInfo(folder + sub).isDir()) << sub;
    EXPECT_FALSE(QFileInfo::exists(folder + "x-seq")) << "never the older layout's folder";
    ASSERT_EQ(Table()->rowCount(), 1);
    EXPECT_EQ(S(Table()->caption(0)), "Shot 1");
    // Positions count from 0 after the caption. Other tests rely on several of them: 1 is the
    // frame folder, 5 the extension, 9 and 10 the capture size, 12 the quality and 13 the start
    // frame.
    EXPECT_EQ(Table()->subItems(0), (QStringList{"0", folder + "@Still_01/", "0", "0", "Shot 1_", ".bmp", "5", "1", "1",
                                                 QString::number(model::display().CaptureWidth()), QString::number(model::display().CaptureHeight()), "0",
                                                 "90", "1"}));
    // The image index doubles as the row's state: 0 is armed, 1 inactive and 3 locked.
    EXPECT_EQ(Table()->imageIndex(0), 0) << "the new sequence is armed for grabbing";
    EXPECT_EQ(f_project->ActiveSequenceIndex(), 0);
    EXPECT_EQ(S(model::folders().CurrentSequenceFolder()), S(folder));
    EXPECT_EQ(S(model::folders().CaptureFolder()), S(folder + "@Still_01/"));
    EXPECT_EQ(S(model::folders().FrameFolder()), S(folder + "X-Files/prev_01/"));
    EXPECT_EQ(S(model::project().CurrentSequence().file.Prefix), "Shot 1_");
    EXPECT_TRUE(f_io->m_sequences.isEmpty()) << "the line waits for the first grab";
    EXPECT_EQ(f_project->il_prevList.size(), 1);
    EXPECT_TRUE(AskedTexts().isEmpty()) << S(AskedTexts().join(" / "));
}

TEST_F(ProjectWindow, NewSequenceRefusalsLeaveTheDialogOpenAndChangeNothing)
{
    // Made before the dialog opens. The dialog appends "_seq" to the name, so "Take" runs into
    // this folder although the table is still empty.
    testkit::MakeFolder(model::project().ProjectFolder() + "Take_seq/@Still_01", {"take00001.jpg"});
    // The second case holds two blanks, which must count as no name at all.
    const struct {
        const char* name;
        const char* message;
    } cases[] = {
        {"", "Please specify a sequence name."},
        {"  ", "Please specify a sequence name."},
        {"Take", "Sequence name exists."},  // an existing folder, with no row naming it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Forgets the questions of the case before, so the count of one below belongs to this case
        // alone.
        Responder().Clear();
        Responder().SetAnswer(c.message, myDialogs::mbOK);
        bool openAfterOk = false;
        // The visibility is read between the two clicks, because after exec() returns the dialog
        // is hidden in either case. Button1 cancels, which is what lets exec() return.
        InDialog(c.name, [&] {
            f_Sequence->Button2->click();
            openAfterOk = f_Sequence->isVisible();
            f_Sequence->Button1->click();
        });
        EXPECT_TRUE(openAfterOk);
        ASSERT_EQ(AskedTexts().size(), 1);
        EXPECT_TRUE(AskedTexts()[0].startsWith(c.message)) << S(AskedTexts()[0]);
        EXPECT_EQ(Table()->rowCount(), 0);
    }
    // A refused name must not touch the folder it ran into: its frame is still there, and no
    // X-Files tree was added beside it.
    EXPECT_EQ(testkit::FilesIn(model::project().ProjectFolder() + "Take_seq/@Still_01/"), QStringList{"take00001.jpg"});
    EXPECT_FALSE(QFileInfo::exists(model::project().ProjectFolder() + "Take_seq/X-Files"));
    // Refused attempts use up no sequence number.
    EXPECT_EQ(model::sequences().LastSequenceNumber(), 0);

    // A second sequence of the same name is refused through its row.
    NewSequence("Shot");
    Responder().Clear();
    Responder().SetAnswer("Sequence name exists.", myDialogs::mbOK);
    InDialog("Shot", [] {
        f_Sequence->Button2->click();
        f_Sequence->Button1->click();
    });
    EXPECT_EQ(AskedTexts().size(), 1);
    EXPECT_EQ(Table()->rowCount(), 1);
}

TEST_F(ProjectWindow, DialogFieldsFollowTheirRules)
{
    // A slash cannot be part of a folder name, so "a/b" becomes "a_b" before the suffix is added.
    InDialog("a/b", [] {
        EXPECT_EQ(S(f_Sequence->l_seqLoc->text()), S(model::project().ProjectFolder() + "a_b_seq/"));
        // Each click toggles the suffix and the shown location follows at once: "a_b_seq/" becomes
        // "a_b/", and the second click brings the suffix back.
        f_Sequence->cb_suffix->click();
        EXPECT_EQ(S(f_Sequence->l_seqLoc->text()), S(model::project().ProjectFolder() + "a_b/"));
        f_Sequence->cb_suffix->click();
        // Only digits survive in the start frame: the minus sign and the letter drop out of
        // "-12a".
        f_Sequence->e_startFrame->setText("-12a");
        EXPECT_EQ(S(f_Sequence->e_startFrame->text()), "12");
        EXPECT_EQ(f_Sequence->cb_fformat->count(), 10);
        // The quality field follows the chosen format: entry 3 enables it and entry 2 disables it
        // again.
        f_Sequence->cb_fformat->setCurrentIndex(3);
        EXPECT_TRUE(f_Sequence->rs_JPEGQ->isEnabled());
        f_Sequence->cb_fformat->setCurrentIndex(2);
        EXPECT_FALSE(f_Sequence->rs_JPEGQ->isEnabled());
        // Closing by other means than OK or Cancel is refused.
        EXPECT_FALSE(f_Sequence->close());
        // Unlike close(), reject() does end the dialog, and the empty table below shows that it
        // creates nothing.
        f_Sequence->reject();
    });
    EXPECT_FALSE(f_Sequence->isVisible());
    EXPECT_EQ(Table()->rowCount(), 0);

    // Original images fix the format and mark the row's quality as original.
    f_properties->cb_justfile->setChecked(true);
    // Set before the dialog opens, since the new row takes its extension from here instead of from
    // the format list.
    model::folders().SetOriginalExtension(".cr2");
    InDialog("Raw", [] {
        EXPECT_FALSE(f_Sequence->cb_fformat->isEnabled());
        EXPECT_EQ(S(f_Sequence->cb_fformat->currentText()), "Original Format");
        f_Sequence->Button2->click();
    });
    ASSERT_EQ(Table()->rowCount(), 1);
    EXPECT_EQ(S(Table()->subItem(0, 5)), ".cr2");
    // An ordinary new sequence gets 90 in this column, so 101 tells a row of original images
    // apart.
    EXPECT_EQ(S(Table()->subItem(0, 12)), "101");
}

// Walks one row through its states: armed, inactive, armed again, locked and unlocked.
TEST_F(ProjectWindow, DoubleClicksArmAndDisarmLockedRowsStay)
{
    NewSequence("Shot");
    ASSERT_EQ(Table()->imageIndex(0), 0);
    DoubleClick(0);
    EXPECT_EQ(Table()->imageIndex(0), 1);
    // Disarming also empties the current sequence, so nothing in the model still points at the
    // row.
    EXPECT_TRUE(model::project().CurrentSequence().name.isEmpty());
    EXPECT_EQ(f_project->ActiveSequenceIndex(), -1);
    DoubleClick(0);
    EXPECT_EQ(Table()->imageIndex(0), 0);
    EXPECT_EQ(S(model::project().CurrentSequence().name), "Shot");

    // Inactive while still current: only armed again, its frames not listed anew.
    Table()->setImageIndex(0, 1);
    // "kept" is no real frame. Had the double click listed the folder again, this entry would have
    // been replaced.
    model::frames().SetFiles(QStringList{"kept"});
    DoubleClick(0);
    EXPECT_EQ(Table()->imageIndex(0), 0);
    EXPECT_EQ(model::frames().lb_files(), QStringList{"kept"});
    // Takes the made-up entry out again before the locking steps.
    model::frames().SetFiles({});

    // Locking works on an armed row as well and moves it from 0 straight to 3.
    f_project->Lock1Click();
    EXPECT_EQ(Table()->imageIndex(0), 3);
    EXPECT_EQ(S(f_project->Lock1->text()), "&Unlock");
    EXPECT_FALSE(f_project->Delete1->isEnabled());
    DoubleClick(0);
    EXPECT_EQ(Table()->imageIndex(0), 3);
    f_project->Lock1Click();
    // Unlocking leads to inactive, not back to armed, although the row was armed when it was
    // locked.
    EXPECT_EQ(Table()->imageIndex(0), 1);
}

// The table shows each row's state in its picture, and the mix window's caption, following the row's
// state, names the armed sequence (or the one under review) and otherwise says that none is active.
TEST_F(ProjectWindow, TheArmedSequenceIsShownByItsRowAndTheCaptions)
{
    NewSequence("Shot");
    // Renders the icon to pixels, because only the drawn picture can show that two states look
    // different to the user.
    auto picture = [this] { return Table()->topLevelItem(0)->icon(0).pixmap(16, 16).toImage(); };
    const QString named = "Mix window - Shot (", none = "Mix window - No active sequence (";
    // Indexed by state: 0 and 2 name the sequence, 1 and 3 say that none is active.
    const QString captions[] = {named, none, named, none};
    QList<QImage> seen;
    for (const int state : {0, 1, 2, 3}) {
        Table()->setImageIndex(0, state);
        const QImage shown = picture();
        ASSERT_FALSE(shown.isNull()) << state;
        // Compared with every state seen so far, so by the end each pair of the four pictures has
        // been checked.
        for (const QImage& other : seen)
            EXPECT_NE(shown, other) << "state " << state << " looks like another";
        seen << shown;
        EXPECT_TRUE(f_windowMIX->windowTitle().startsWith(captions[state]))
            << state << ": " << S(f_windowMIX->windowTitle());
    }
    // The loop ends with the row locked, and a locked row ignores double clicks, so it is armed by
    // hand before the next steps.
    Table()->setImageIndex(0, 0);
    ASSERT_TRUE(f_windowMIX->windowTitle().startsWith(named)) << S(f_windowMIX->windowTitle());
    DoubleClick(0);
    EXPECT_EQ(picture(), seen[1]) << "disarmed";
    EXPECT_TRUE(f_windowMIX->windowTitle().startsWith(none)) << S(f_windowMIX->windowTitle());
    DoubleClick(0);
    EXPECT_EQ(picture(), seen[0]) << "armed again";
    EXPECT_TRUE(f_windowMIX->windowTitle().startsWith(named)) << S(f_windowMIX->windowTitle());
    // Emptying the table must reset the caption as well, or it would go on naming a sequence that
    // has no row.
    Table()->clearRows();
    EXPECT_TRUE(f_windowMIX->windowTitle().startsWith(none)) << "no rows: " << S(f_windowMIX->windowTitle());
}

// A sequence armed from its stored inactive state stays armed in the project file when the X-Sequencer
// later writes its line back, so the next start finds it armed.
TEST_F(ProjectWindow, AnArmedSequenceIsStoredArmedByLaterTimelineEdits)
{
    const QString folder = model::project().ProjectFolder() + "Walk_seq/";
    const QString first = MakeFrames(folder + "@still_01/", 3);
    // The stored line and the table row both start inactive, as after a start that found the
    // sequence disarmed.
    f_io->m_sequences = QStringList{project_records::FormatSequenceLine(first, 1, "walk", 3, 90, 1, 1)};
    ASSERT_GE(Form1->LoadSequence(first, "walk", 1, 3, 90, 1, 1), 0);
    ASSERT_EQ(Table()->imageIndex(0), 1);
    DoubleClick(0);
    ASSERT_EQ(Table()->imageIndex(0), 0);
    // The X-Sequencer writes its line from this working copy. If arming changed only the table
    // row, the copy would still hold 1 and the next write would store the sequence as inactive.
    EXPECT_EQ(model::project().CurrentSequence().file.ListState, 0);

    // Causes the later write without any edit in the timeline itself.
    f_xseq->ApplyToFrameList();
    ExpectTheOneLineArmed();
}

// A new sequence is armed as it opens; the copy the program works on says so, so the first grab's line and
// every later write of it by the X-Sequencer keep it armed for the next start.
TEST_F(ProjectWindow, ANewSequenceStaysArmedWhenTheTimelineWritesItsLineBack)
{
    NewSequence("Shot");
    ASSERT_EQ(Table()->imageIndex(0), 0);
    EXPECT_EQ(model::project().CurrentSequence().file.ListState, 0);

    const QString frame = "Shot00001.bmp";
    // These two calls play the first grab, which adds the line, and a later write, which rebuilds
    // it from the current sequence. Only a copy that says armed gets through both with state 0.
    f_io->AddSequenceLine(model::folders().CaptureFolder() + frame, model::project().CurrentSequence().name, model::sequences().LastSequenceNumber(), 1, 90,
                          1, 0);
    f_io->UpdateSequenceLine(model::project().CurrentSequence(), frame);
    ExpectTheOneLineArmed();
}

// "Open Folder" of the sequence table and of the folder source's page open the folder in the file manager.
TEST_F(ProjectWindow, OpenFolderOpensTheFolderInTheFileManager)
{
    NewSequence("Shot");
    const QString watched = testkit::MakeFolder(testkit::TestFolder() + "drop");
    // Entry 0 belongs to folder stream 0, which is made current before the second button is used.
    f_io->Settings.WatchedFolders[0] = watched;
    // Declared before the guard, so it is destroyed after it and outlives the time it stands in
    // for the real shell.
    testkit::FakeShell shell;
    platform::ScopedFake<platform::Shell> guard(shell);
    Table()->selectRow(0);
    f_project->OpenFolder1Click();
    model::streams().SetCurrentFolderStream(0);
    f_properties->b_oFolderClick();
    // The order shows which button opened what: first the sequence's capture folder, then the
    // watched one.
    EXPECT_EQ(shell.folders, (QStringList{model::folders().CaptureFolder(), watched}));
    EXPECT_TRUE(shell.files.isEmpty()) << S(shell.files.join(" / "));
}

TEST_F(ProjectWindow, ActivationFindsFoldersWithoutCaseAndRebuildsMissingPreviews)
{
    const QString folder = model::project().ProjectFolder() + "Walk_seq/";
    const QString first = MakeFrames(folder + "@still_01/", 3);
    // Together with "@still_01" above, this differs only in letter case from the names a new
    // sequence gets, "@Still_01" and "X-Files/prev_01".
    QDir().mkpath(folder + "x-files/PREV_01");
    // Loaded with a frame count of 0 although three files exist, so the count of 3 below can only
    // come from listing the folder.
    ASSERT_GE(Form1->LoadSequence(first, "walk", 1, 0, 90, 1, 1), 0);
    // Half the width of the 300x200 frames, so each preview has to come out as 150x100.
    model::display().SetProxySize(150, model::display().ProxyHeight());
    DoubleClick(0);

    EXPECT_TRUE(AskedTexts().isEmpty()) << S(AskedTexts().join(" / "));
    EXPECT_EQ(Table()->imageIndex(0), 0);
    EXPECT_EQ(S(model::folders().StillFolders()[0]), S(folder + "@still_01/"));
    // The model must carry the names as they are on disk, because paths built from them later have
    // to exist on a file system that tells case apart.
    EXPECT_EQ(S(model::folders().PreviewFolders()[0]), S(folder + "x-files/PREV_01/"));
    EXPECT_EQ(S(model::folders().CurrentSequenceFolder()), S(folder));
    EXPECT_EQ(QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot), (QStringList{"@still_01", "x-files"}))
        << "no second tree in another case";
    EXPECT_EQ(model::frames().SequenceFrameCount(), 3);
    EXPECT_EQ(testkit::FilesIn(folder + "x-files/PREV_01/"),
              (QStringList{"walk00001.jpg", "walk00002.jpg", "walk00003.jpg"}));
    QImage preview;
    ASSERT_TRUE(ImageFileIO::LoadImageFile(preview, folder + "x-files/PREV_01/walk00002.jpg").ok());
    EXPECT_EQ(preview.size(), QSize(150, 100));
    EXPECT_EQ(model::display().PreviewWidths(0), 150);
    EXPECT_EQ(model::display().PreviewHeights(0), 100);
}

TEST_F(ProjectWindow, BadFoldersAndFramesAreReportedTheRowKeptAndNothingDeleted)
{
    const char* kUnlisted = "Sequence folder cannot be read or holds no frames:";
    // Each case damages a sound sequence in one way and lists the message expected and the files
    // that must still be there.
    const struct {
        const char* label;
        std::function<void(const QString& folder)> spoil;  // given the sequence folder
        const char* message;  // nullptr: activated without a word
        QStringList left;     // the frame folder's files afterwards
    } cases[] = {
        {"undecodable frame", [](const QString& f) { testkit::WriteFile(f + "@Still_01/walk00002.jpg", "broken"); },
         "Update preview operation failed.", {"walk00001.jpg", "walk00002.jpg"}},
        {"folder gone", [](const QString& f) { QDir(f + "@Still_01").removeRecursively(); }, kUnlisted, {}},
        // A path that cannot be listed as a folder: the place of a folder that cannot be read.
        {"folder unreadable",
         [](const QString& f) {
             // A plain file takes the place of the folder, so the path exists but cannot be
             // listed.
             QDir(f + "@Still_01").removeRecursively();
             testkit::WriteFile(f + "@Still_01", "not a folder");
         },
         kUnlisted, {}},
        {"foreign files only",
         [](const QString& f) {
             QDir(f + "@Still_01").removeRecursively();
             testkit::MakeFolder(f + "@Still_01", {"notes.txt", "Thumbs.db"});
         },
         kUnlisted, {"Thumbs.db", "notes.txt"}},
        // An empty preview left by a build that was cut short is built again.
        {"empty preview",
         [](const QString& f) {
             // Zero bytes long: a check that only asks whether the preview exists would take these
             // for finished ones.
             testkit::WriteFile(f + "X-Files/prev_01/walk00001.jpg", "");
             testkit::WriteFile(f + "X-Files/prev_01/walk00002.jpg", "");
         },
         nullptr, {"walk00001.jpg", "walk00002.jpg"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The label gives each case its own tree, such as "folder_gone_seq/", so damage from one
        // case cannot reach the next.
        const QString folder = model::project().ProjectFolder() + QString(c.label).replace(' ', '_') + "_seq/";
        const QString frames = folder + "@Still_01/";
        const QString first = MakeFrames(frames, 2, {64, 48});
        // Leaves the new sequence as the only row, so row 0 is always the one under test.
        Table()->clearRows();
        ASSERT_GE(Form1->LoadSequence(first, c.label, 1, 0, 90, 1, 1), 0);
        // A case before may have left its sequence current, and a current sequence is only armed
        // again without its frames being listed. Starting with none current forces a full
        // activation.
        model::project().SetCurrentSequence(TSequence());
        Responder().Clear();
        if (c.message)
            Responder().SetAnswer(c.message, myDialogs::mbOK);
        // Damaged only after loading, so the row is made from good files and the trouble first
        // shows on the double click.
        c.spoil(folder);
        DoubleClick(0);
        if (c.message) {
            ASSERT_EQ(AskedTexts().size(), 1) << S(AskedTexts().join(" / "));
            EXPECT_TRUE(AskedTexts()[0].startsWith(c.message)) << S(AskedTexts()[0]);
        } else {
            EXPECT_TRUE(AskedTexts().isEmpty()) << S(AskedTexts().join(" / "));
        }
        ASSERT_EQ(Table()->rowCount(), 1);
        EXPECT_EQ(S(Table()->subItem(0, 1)), S(frames)) << "the row keeps its folder";
        EXPECT_TRUE(QFileInfo(folder).isDir());
        // In two cases no folder is left at this path, and then there are no files to compare.
        if (QFileInfo(frames).isDir())
            EXPECT_EQ(testkit::FilesIn(frames), c.left);
        // A null message makes a null QString, which equals no text, so the case without a message
        // skips this check.
        if (QString(c.message) == kUnlisted)
            EXPECT_EQ(Table()->imageIndex(0), 1) << "a sequence whose frames cannot be listed is not armed";
    }
    // Read after the loop: the empty preview must by now have been replaced by an image that can
    // be loaded.
    QImage preview;
    EXPECT_TRUE(ImageFileIO::LoadImageFile(
                    preview, model::project().ProjectFolder() + "empty_preview_seq/X-Files/prev_01/walk00002.jpg")
                    .ok());
}

TEST_F(ProjectWindow, StartFrameRenameAndRemoval)
{
    NewSequence("Shot");
    // The start frame and the name share one edit field, e_seqName. The menu action decides what
    // is edited, and e_seqNameKey takes true to accept and false to give up.
    f_project->SetStartFrame1Click();
    EXPECT_FALSE(f_project->e_seqName->isHidden());
    f_project->e_seqName->setText("12a");
    f_project->e_seqNameKey(true);
    EXPECT_TRUE(f_project->e_seqName->isHidden());
    // The letter is dropped from "12a", and the number reaches both the row and playback.
    EXPECT_EQ(S(Table()->subItem(0, 13)), "12");
    EXPECT_EQ(model::playback().FirstFrameNumber(), 12);
    EXPECT_EQ(Table()->imageIndex(0), 0) << "deactivated and activated again";
    // A start frame whose frames would count past the 32-bit numbers is refused.
    f_project->SetStartFrame1Click();
    // Only 647 below the largest signed 32-bit number, 2147483647, so numbering from here would
    // soon overflow. The old 12 must stay in both places.
    f_project->e_seqName->setText("2147483000");
    f_project->e_seqNameKey(true);
    EXPECT_EQ(S(Table()->subItem(0, 13)), "12");
    EXPECT_EQ(model::playback().FirstFrameNumber(), 12);

    // A sequence with frames and a line: renaming rewrites only the name.
    const QString first = MakeFrames(model::project().ProjectFolder() + "Walk_seq/@Still_01/", 2, {64, 48});
    ASSERT_GE(Form1->LoadSequence(first, "walk", 7, 2, 90, 1, 1), 0);
    // Stores the line for the row loaded just before. "Shot" has grabbed nothing and has no line,
    // so the list holds exactly one.
    Form1->AddSequenceLine(first, "walk", 7, 2, 90, 1, 1);
    ASSERT_EQ(f_io->m_sequences.size(), 1);
    const QString line = f_io->m_sequences[0];
    Table()->selectRow(1);
    f_project->Rename1Click();
    f_project->e_seqName->setText("Walk: take 2");
    f_project->e_seqNameKey(true);
    // The colon is replaced by an underscore, as the slash is in the new sequence dialog.
    EXPECT_EQ(S(Table()->caption(1)), "Walk_ take 2");
    // The bars in the search text matter: "walk" also occurs in the frame's path at the start of
    // the line, and that part must not change.
    EXPECT_EQ(S(f_io->m_sequences[0]), S(QString(line).replace("|walk|", "|Walk_ take 2|")));

    // Escape leaves the name alone.
    f_project->Rename1Click();
    f_project->e_seqName->setText("other");
    f_project->e_seqNameKey(false);
    EXPECT_EQ(S(Table()->caption(1)), "Walk_ take 2");

    Responder().SetAnswer("Remove sequence: Walk_ take 2 ?", myDialogs::mbYes);
    // Emptied first, so the single entry counted below comes from this removal.
    Form1->m_undo.clear();
    Table()->selectRow(1);
    f_project->Delete1Click();
    EXPECT_EQ(Table()->rowCount(), 1);
    EXPECT_TRUE(f_io->m_sequences.isEmpty());
    ASSERT_EQ(Form1->m_undo.size(), 1);
    EXPECT_TRUE(Form1->m_undo[0].startsWith("[SEQUENCE]=")) << S(Form1->m_undo[0]);
    EXPECT_TRUE(QFileInfo::exists(first)) << "frames stay on disk";
    // The selection moves to the row that is left, so the next menu action still has a row to work
    // on.
    EXPECT_EQ(Table()->selectedIndex(), 0);

    // Undo reads the line back: the row and the line return, the log is empty and Undo disabled.
    Form1->Undo1Click();
    ASSERT_EQ(Table()->rowCount(), 2);
    EXPECT_EQ(S(Table()->caption(1)), "Walk_ take 2");
    ASSERT_EQ(f_io->m_sequences.size(), 1);
    // Only the start of the line is compared, which holds the path of the first frame.
    EXPECT_EQ(S(f_io->m_sequences[0]).substr(0, S(first).size()), S(first));
    EXPECT_TRUE(Form1->m_undo.isEmpty());
    EXPECT_FALSE(Form1->MenuItem(mainmenu::id::Undo1)->isEnabled());
    Form1->Undo1Click();  // an empty log: nothing happens
    EXPECT_EQ(Table()->rowCount(), 2);
}

// Two neighbouring rows are selected on purpose: once "a" is gone, "b" moves up to row 0, and a
// loop stepping forward by index would pass over it.
TEST_F(ProjectWindow, RemovingSelectedBackgroundsRemovesEachOfThem)
{
    TListView* list = f_project->lv_backgrounds;
    for (const char* name : {"a", "b", "c"})
        list->addRow(name, 1, {model::project().ProjectFolder() + name + ".bmp", "1", "1", "64", "48", "0", "0"});
    list->topLevelItem(0)->setSelected(true);
    list->topLevelItem(1)->setSelected(true);
    Responder().SetAnswer("Remove selected background(s)?", myDialogs::mbYes);
    f_project->removebackClick();
    ASSERT_EQ(list->rowCount(), 1);
    EXPECT_EQ(S(list->caption(0)), "c");
}

TEST_F(ProjectWindow, ResizeAsksWithTheMenuPromptAndCancelChangesNothing)
{
    TListView* list = f_project->lv_backgrounds;
    list->addRow("back", 1, {model::project().ProjectFolder() + "back.bmp", "1", "1", "320", "240", "0", "0"});
    list->selectRow(0);
    f_project->lv_backgroundsClick();
    model::display().SetCaptureSize(720, 576);
    QString prompt;
    bool fromMenu = false;
    // The lambda writes to local variables by reference, which works because Resize1Click runs the
    // dialog to its end before it returns.
    QTimer::singleShot(0, f_resizer, [&] {
        prompt = f_resizer->l_title->text();
        fromMenu = f_resizer->ResizeFromMenu();
        // Button2 cancels in this dialog and Button1 accepts, the reverse of the new sequence
        // dialog.
        f_resizer->Button2->click();
    });
    f_project->Resize1Click();
    EXPECT_EQ(S(prompt), "Please select resize option.");
    EXPECT_TRUE(fromMenu);
    // The flag holds only while the dialog is open from the menu, so a later use from elsewhere
    // does not inherit it.
    EXPECT_FALSE(f_resizer->ResizeFromMenu());
    EXPECT_EQ(list->subItem(0, 3), "320");
    EXPECT_EQ(list->subItem(0, 4), "240");

    QTimer::singleShot(0, f_resizer, [] {
        f_resizer->rb_stretch->setChecked(true);
        f_resizer->Button1->click();
    });
    f_project->Resize1Click();
    // Stretching takes the full capture size even though the shape changes, from 4:3 at 320x240 to
    // 5:4 at 720x576.
    EXPECT_EQ(list->subItem(0, 3), "720");
    EXPECT_EQ(list->subItem(0, 4), "576");
    EXPECT_EQ(list->imageIndex(0), 2) << "the resized background is activated again";
}

TEST_F(ProjectWindow, CaptionAndInfo)
{
    f_properties->rb_video->setChecked(true);
    model::display().SetCaptureSize(720, 576);
    model::options().SetFpsBase(25);
    f_project->UpdateCaption();
    EXPECT_EQ(S(f_project->windowTitle()), "Walk - 720x576 [25]");

    // Back to the folder source that SetUp chose, before a sequence is made.
    f_properties->rb_folder->setChecked(true);
    NewSequence("Shot");
    // Sections count from 0, so this is the third line. The long path is shortened in the middle:
    // "ZTXProjects/" gives way to ".../", while the drive and the end of the path stay readable.
    EXPECT_EQ(S(f_project->m_info->toPlainText().section('\n', 2, 2)), " " + S(volB.base) + ".../Walk/Shot_seq/@Still_01/");
}

}  // namespace

// The open project with three markers: A and B visible, C hidden. Their lines read name, x, y,
// size, colour and visible flag, and the expected strings in the tests follow that order.
class ProjectWindowMarkers : public ProjectWindow {
protected:
    void SetUp() override
    {
        ProjectWindow::SetUp();
        // Colours keep red in the lowest byte, so 255 is red and 65280 green. A and B share size
        // and colour, which lets C show when a value is really taken over.
        for (const char* line : {"A|10|20|4|255|1", "B|30|40|4|255|1", "C|50|60|9|65280|0"}) {
            TMarker marker;
            ASSERT_TRUE(side_files::ParseMarkerLine(line, marker));
            f_io->AddMarker(marker);
        }
        // Has to agree with the three markers just added; the removal test follows this count down
        // to 1 and back to 3.
        model::sequences().SetMarkerCount(3);
        f_project->pc_project->setCurrentIndex(3);
    }
    TListView* List() const { return f_project->lv_markers; }
    // The first row given becomes the current one, and the properties dialog shows that row's
    // values. The list must not be empty, as its first element is read unconditionally.
    void Select(std::initializer_list<int> rows)
    {
        List()->clearSelection();
        for (int row : rows)
            List()->topLevelItem(row)->setSelected(true);
        // NoUpdate moves the current item without touching the selection; otherwise the selection
        // of several rows would shrink to this one.
        List()->setCurrentItem(List()->topLevelItem(*rows.begin()), 0, QItemSelectionModel::NoUpdate);
    }
    // Takes the index in the marker store, not the table row. The two drift apart after a removal,
    // since removed markers keep their place in the store. The result is a copy, so changing it
    // does not change the marker.
    TMarker Marker(int index) const
    {
        TMarker marker;
        model::sequences().Markers()->Get(index, marker);
        return marker;
    }
};

TEST_F(ProjectWindowMarkers, CheckBoxesHideAndShowFollowTheFlagAndAreStored)
{
    ASSERT_EQ(List()->rowCount(), 3);
    EXPECT_TRUE(f_io->m_markers.isEmpty()) << "adding the rows stores nothing: " << S(f_io->m_markers.join(" / "));
    // Changing the check state on the item plays the user's click on the box.
    List()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    EXPECT_FALSE(Marker(0).Visible);
    // One changed flag stores the lines of all three markers, not only that of the changed one.
    EXPECT_EQ(f_io->m_markers, (QStringList{"A|10|20|4|255|0", "B|30|40|4|255|1", "C|50|60|9|65280|0"}));

    Select({1, 2});
    f_project->ShowSelectedMarkers(true);
    EXPECT_TRUE(Marker(1).Visible);
    EXPECT_TRUE(Marker(2).Visible);
    EXPECT_EQ(List()->topLevelItem(2)->checkState(0), Qt::Checked);
    EXPECT_EQ(f_io->m_markers.last(), "C|50|60|9|65280|1");
    // The selection is still rows 1 and 2, so both are hidden by this one call.
    f_project->ShowSelectedMarkers(false);
    EXPECT_FALSE(Marker(1).Visible);
    EXPECT_EQ(List()->topLevelItem(1)->checkState(0), Qt::Unchecked);
    EXPECT_FALSE(Marker(0).Visible) << "an unselected row keeps its flag";
    EXPECT_EQ(f_io->m_markers, (QStringList{"A|10|20|4|255|0", "B|30|40|4|255|0", "C|50|60|9|65280|0"}));
}

TEST_F(ProjectWindowMarkers, PropertiesApplyWhatChangedToEverySelectedRow)
{
    // Two rows that differ in size, colour and visibility, with B left between them as the one
    // that must not change.
    Select({0, 2});
    QString shownName;
    int shownSize = 0;
    QTimer::singleShot(0, f_MarkerPrefs, [&] {
        shownName = f_MarkerPrefs->e_mName->text();
        shownSize = f_MarkerPrefs->rse_size->value();
        // The field shows one more than is stored, so 7 is written to the lines as 6.
        f_MarkerPrefs->rse_size->setValue(7);
        // Blue sits in the third byte: 255 * 65536 = 16711680, the colour expected in the stored
        // lines.
        f_MarkerPrefs->col_marker->setCurrentIndex(f_MarkerPrefs->col_marker->findText("Blue"));
        f_MarkerPrefs->b_ok->click();
    });
    f_project->SetMarkerProperties1Click();
    EXPECT_EQ(S(shownName), "A");
    EXPECT_EQ(shownSize, 5) << "the field holds the arm length + 1";
    // Colour and size changed; names and places of the rows stay their own.
    EXPECT_EQ(f_io->m_markers,
              (QStringList{"A|10|20|6|16711680|1", "B|30|40|4|255|1", "C|50|60|6|16711680|1"}));
    EXPECT_EQ(S(List()->caption(2)), "C");
    EXPECT_EQ(List()->subItems(2).mid(0, 3), (QStringList{"50", "60", "7"}));
    EXPECT_EQ(List()->topLevelItem(2)->checkState(0), Qt::Checked) << "an edited marker is visible";
    // Looks up each row's icon through its image index and samples one pixel inside it, so the
    // picture must follow the new colour while B's stays red.
    EXPECT_EQ(f_project->il_markerCol[List()->imageIndex(2)].pixelColor(8, 8), QColor(Qt::blue));
    EXPECT_EQ(f_project->il_markerCol[List()->imageIndex(1)].pixelColor(8, 8), QColor(Qt::red));

    // A new name and position go to the rows too; Cancel changes nothing.
    Select({1});
    QTimer::singleShot(0, f_MarkerPrefs, [] {
        f_MarkerPrefs->e_mName->setText("Eye");
        f_MarkerPrefs->rse_mx->setValue(33);
        f_MarkerPrefs->b_ok->click();
    });
    f_project->SetMarkerProperties1Click();
    EXPECT_EQ(S(List()->caption(1)), "Eye");
    EXPECT_EQ(S(List()->subItem(1, 0)), "33");
    EXPECT_EQ(S(f_io->m_markers[1]), "Eye|33|40|4|255|1");
    // Kept for comparison with the state after Cancel, which has to leave every line as it was.
    const QStringList before = f_io->m_markers;
    QTimer::singleShot(0, f_MarkerPrefs, [] {
        f_MarkerPrefs->e_mName->setText("Gone");
        f_MarkerPrefs->b_cancel->click();
    });
    f_project->SetMarkerProperties1Click();
    EXPECT_EQ(f_io->m_markers, before);
    EXPECT_EQ(S(List()->caption(1)), "Eye");
}

TEST_F(ProjectWindowMarkers, RemovalGoesToTheUndoLogAndKeepsTheOthers)
{
    Form1->m_undo.clear();
    Select({0, 2});
    Responder().SetAnswer("Remove selected marker(s)?", myDialogs::mbNo);
    f_project->removeMarkerClick();
    EXPECT_EQ(List()->rowCount(), 3) << "No keeps them";

    Responder().SetAnswer("Remove selected marker(s)?", myDialogs::mbYes);
    f_project->removeMarkerClick();
    ASSERT_EQ(List()->rowCount(), 1);
    EXPECT_EQ(S(List()->caption(0)), "B");
    EXPECT_EQ(model::sequences().MarkerCount(), 1);
    // Removal only marks the entry: A still sits at index 0 of the store, while row 0 of the table
    // now shows B.
    EXPECT_TRUE(Marker(0).Deleted);
    EXPECT_FALSE(Marker(1).Deleted);
    EXPECT_EQ(f_io->m_markers, QStringList{"B|30|40|4|255|1"});
    ASSERT_EQ(Form1->m_undo.size(), 1);
    // The undo entry holds the number of markers and then each marker's full line, with "~|" after
    // every part. This is enough to rebuild them with their hidden or visible state.
    EXPECT_EQ(S(Form1->m_undo[0]), "[MARKER]=2~|A|10|20|4|255|1~|C|50|60|9|65280|0~|");
    EXPECT_TRUE(Form1->MenuItem(mainmenu::id::Undo1)->isEnabled());

    // Undo asks; No keeps the line for the next Undo, Yes brings both markers back.
    Responder().SetAnswer("Undelete marker(s)? ", myDialogs::mbNo);
    Form1->Undo1Click();
    EXPECT_EQ(Form1->m_undo.size(), 1);
    EXPECT_EQ(List()->rowCount(), 1);
    Responder().SetAnswer("Undelete marker(s)? ", myDialogs::mbYes);
    Form1->Undo1Click();
    EXPECT_TRUE(Form1->m_undo.isEmpty());
    EXPECT_EQ(model::sequences().MarkerCount(), 3);
    ASSERT_EQ(List()->rowCount(), 3);
    EXPECT_EQ(S(List()->caption(2)), "C");
    // C was hidden when it was removed and comes back hidden.
    EXPECT_EQ(List()->topLevelItem(2)->checkState(0), Qt::Unchecked);
    // Restored markers go to the end of the list, so the order is now B, A, C and not the original
    // one.
    EXPECT_EQ(f_io->m_markers, (QStringList{"B|30|40|4|255|1", "A|10|20|4|255|1", "C|50|60|9|65280|0"}));
}

namespace {

// The count in front limits how many lines are read: "1~|" with two lines gives only the first,
// and "3~|" with one line gives that one. A count that is not a number gives none, and neither
// does an empty payload.
TEST(MarkerUndoLine, ReadsAtMostTheCountedLines)
{
    const struct {
        const char* payload;
        QStringList lines;
    } cases[] = {
        {"2~|A|1|2|3|4|1~|B|5|6|7|8|0~|", {"A|1|2|3|4|1", "B|5|6|7|8|0"}},
        {"1~|A|1|2|3|4|1~|B|5|6|7|8|0~|", {"A|1|2|3|4|1"}},
        {"3~|A|1|2|3|4|1~|", {"A|1|2|3|4|1"}},  // a line cut short gives what it holds
        {"x~|A|1|2|3|4|1~|", {}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(marker_rows::UndoMarkerLines(c.payload), c.lines) << c.payload;
}

}  // namespace
