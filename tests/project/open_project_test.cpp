/*
 * Tests how a project file is opened, saved again and reset, with real files on disk and the
 * program's own windows. The fixture commits a project named Film; a typical test writes its file,
 * registers replies for the boxes about lost items, calls Open and then compares three places: the
 * line lists in f_io that the next save writes, the tables and controls of the windows, and the
 * model values. Open returns with the progress window and the busy flag still on. Later tests
 * cover the full reset, the grabber view, the user switch, the settings window and the watched
 * folder.
 */
#include "model/options.h"
#include "app/forms.h"
#include "app/grabber_info_window.h"
#include "app/main_window.h"
#include "capture/watch_folder.h"
#include "core/dialog_responder.h"
#include "core/flat_progress_bar.h"
#include "core/image_file_io.h"
#include "core/list_view.h"
#include "core/project_place.h"
#include "core/text_file.h"
#include "model/busy.h"
#include "model/capture_setup.h"
#include "model/capture_streams.h"
#include "model/display.h"
#include "model/frame_list.h"
#include "model/open_project.h"
#include "model/playback.h"
#include "model/program_state.h"
#include "model/sequences.h"
#include "model/session.h"
#include "model/startup.h"
#include "platform/drives.h"
#include "playback/mix_window.h"
#include "project/container_plan.h"
#include "project/persistence_window.h"
#include "project/progress_window.h"
#include "project/project_chooser_window.h"
#include "project/project_window.h"
#include "project/settings_window.h"
#include "tests/support/fixtures.h"
#include "tests/support/open_project.h"
#include "tests/support/program_fixture.h"
#include "tests/support/test_env.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

using myDialogs::Responder;

std::string S(const QString& text) { return text.toStdString(); }


using testkit::AskedTexts;

// An unknown menu name has no id, so value() throws and the test fails instead of reading a wrong
// item.
bool Checked(const char* item) { return Form1->MenuItem(mainmenu::FindMenuId(item).value())->isChecked(); }

class OpenProject : public testkit::TwoDriveProgramFixture {
protected:
    void SetUp() override
    {
        // The base fixture provides the two drives and the windows, so it has to run before the
        // project is placed on volB. The test with a path on the other drive relies on the project
        // being there and not on volA.
        TwoDriveProgramFixture::SetUp();
        testkit::CommitProject(testkit::MakeFolder(volB.base + "ZTXProjects/Film"));
        model::startup().SetCurrentUser("Anna");
        f_gate->l_location->setText(volB.base + "ZTXProjects/");
    }
    // Opens the file as the project the fixture set up.
    platform::FileResult Open(const QString& file)
    {
        // The place is the committed project's folder whatever file is passed; only the file
        // varies, as with a missing or a second project file.
        return f_io->OpenProject(project_place::OfFolder(model::project().ProjectFolder()), file);
    }
    // Two frames of a sequence; the first frame's path.
    QString MakeSequence(const QString& folder)
    {
        for (const char* name : {"walk00001.bmp", "walk00002.bmp"}) {
            // The folder needs its closing slash, because file names are appended to it as they
            // are. The pictures are really written, so that the sequence loads.
            QDir().mkpath(folder);
            EXPECT_TRUE(ImageFileIO::SaveImageFile(testkit::PatternImage(64, 48), folder + name).ok());
        }
        return folder + "walk00001.bmp";
    }

    // A project file with two sequences that load (one in a folder with "[B" in its name), one whose files
    // are away, a background, a rotoscope whose clip is away, an audio file that is away and three marker
    // lines, one of which does not read.
    QByteArray ProjectBytes(const QString& markers, const QString& squeeze)
    {
        // Besides building the bytes, the function fills the members below with the paths and
        // lines it used, so a test can compare what was loaded or saved with the very lines of the
        // file.
        walk = MakeSequence(model::project().ProjectFolder() + "walk_seq/@Still_01/");
        best = MakeSequence(model::project().ProjectFolder() + "[Best] takes/@Still_01/");
        // No file is written here, nor for clip.avi and sound.wav below; that makes these items
        // the ones that are away.
        lost = model::project().ProjectFolder() + "gone_seq/@Still_01/walk00001.bmp";
        back = model::project().ProjectFolder() + "back.bmp";
        EXPECT_TRUE(ImageFileIO::SaveImageFile(testkit::PatternImage(32, 24), back).ok());
        // The numbers after the paths are 4, 5 and 6, three lines in all, while the section says
        // index=7. The counter therefore shows whether it was read from the file or worked out
        // from the entries.
        sequenceLines = {walk + "|4|walk|2|90|1|1|", lost + "|5|gone|2|95|1|1|", best + "|6|[B]est|2|95|1|3|"};
        backgroundLine = back + "|2|back.bmp|32|24|10|20|";
        rotoscopeLine = model::project().ProjectFolder() + "clip.avi|3|clip|720|576|walk|4|0|1|" +
            model::project().ProjectFolder() + "walk_seq/@Still_01/";
        audioLine = model::project().ProjectFolder() + "sound.wav";
        // The third line has x where a number belongs, so it must be kept as a line but cannot
        // become a table row.
        markerLines = {"Top|100|50|20|255|1", "Hidden|10|20|4|65280|0", "Bad|x|20|4|65280|1"};
        const QStringList lines = QStringList{"[PROGRAM]", "Praxinor=2025.07", "[PROJECT]", "name=Film", "size=25",
                                              "markers=" + markers, "16_9=" + squeeze, "[SEQUENCES]", "index=7"}
                                  + sequenceLines
                                  + QStringList{"", "[BACKGROUNDS]", "index=2", backgroundLine, "[ROTOSCOPES]",
                                                "index=3", rotoscopeLine, "[AUDIOSCOPES]", "index=1", audioLine,
                                                "[MARKERS]", "index=3"}
                                  + markerLines;
        return (lines.join("\r\n") + "\r\n").toUtf8();
    }
    // The bytes are kept so that the automatic copy can be compared with the file exactly as it
    // was before the open.
    void WriteProject(const QString& markers = "0", const QString& squeeze = "4")
    {
        fileBytes = ProjectBytes(markers, squeeze);
        testkit::WriteFile(model::project().ProjectFile(), fileBytes);
    }
    // Both texts are only the start of the messages. One call serves several opens in a test, so a
    // reply is not used up by its first box.
    void AnswerLostItems()
    {
        Responder().SetAnswer("Sequence lost", myDialogs::mbOK);
        Responder().SetAnswer("Rotoscope lost", myDialogs::mbOK);
    }
    // A missing folder gives an empty list, so the same call serves for no copy at all.
    QStringList AutoCopies() const
    {
        return QDir(model::project().ProjectFolder() + "container/auto/").entryList(QDir::Files, QDir::Name);
    }

    QString walk, best, lost, back;
    QStringList sequenceLines, markerLines;
    QString backgroundLine, rotoscopeLine, audioLine;
    QByteArray fileBytes;
};

}  // namespace

TEST_F(OpenProject, LoadsEverySectionAndKeepsTheLinesOfItemsThatAreAway)
{
    WriteProject();
    AnswerLostItems();
    // An undo step of an earlier project; the open has to empty this list.
    Form1->m_undo = QStringList{"[SEQUENCE]=/old/a0001.jpg|1|a|1|95|1|3|"};
    ASSERT_TRUE(Open(model::project().ProjectFile()));

    // The sequences in a folder whose name holds "[B" load, and the one whose files are away keeps its line.
    EXPECT_EQ(f_io->m_sequences, sequenceLines);
    // The lists in f_io keep all lines in file order, the tables only what could be loaded: three
    // sequence lines, but two rows.
    ASSERT_EQ(f_project->lv_sequences->rowCount(), 2);
    EXPECT_EQ(S(f_project->lv_sequences->subItem(0, 1)), S(model::project().ProjectFolder() + "walk_seq/@Still_01/"));
    EXPECT_EQ(S(f_project->lv_sequences->subItem(1, 1)),
              S(model::project().ProjectFolder() + "[Best] takes/@Still_01/"));
    EXPECT_EQ(f_io->m_backgrounds, QStringList{backgroundLine});
    EXPECT_EQ(f_project->lv_backgrounds->rowCount(), 1);
    EXPECT_EQ(f_io->m_rotoscopes, QStringList{rotoscopeLine});
    EXPECT_EQ(f_project->lv_rotoscope->rowCount(), 0);
    EXPECT_EQ(f_io->m_audioscopes, QStringList{audioLine});
    EXPECT_EQ(f_io->m_markers, markerLines);
    EXPECT_EQ(AskedTexts().filter(QRegularExpression("^(Sequence|Rotoscope) lost")).size(), 2)
        << S(AskedTexts().join(" / "));

    // Counters from the index= lines.
    EXPECT_EQ(model::sequences().LastSequenceNumber(), 7);
    EXPECT_EQ(model::sequences().LastBackgroundNumber(), 2);
    EXPECT_EQ(model::sequences().LastRotoscopeNumber(), 3);
    EXPECT_EQ(f_io->Settings.AudioscopeIndex, 1);
    EXPECT_EQ(model::sequences().MarkerCount(), 3);

    // The markers that read are in the marker table with their swatches; the bar counts every marker line.
    ASSERT_EQ(f_project->lv_markers->rowCount(), 2);
    EXPECT_EQ(S(f_project->lv_markers->caption(0)), "Top");
    EXPECT_EQ(f_project->lv_markers->topLevelItem(0)->checkState(0), Qt::Checked);
    // The stored 20 is shown as 21 in the table, while the kept line still holds 20. Further
    // columns are left out of the comparison.
    EXPECT_EQ(f_project->lv_markers->subItems(0).mid(0, 3), (QStringList{"100", "50", "21"}));
    EXPECT_EQ(S(f_project->lv_markers->caption(1)), "Hidden");
    EXPECT_EQ(f_project->lv_markers->topLevelItem(1)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(f_project->il_markerCol.size(), 2);
    EXPECT_EQ(f_openPrj->pb_open->Max(), 3);
    EXPECT_EQ(f_openPrj->pb_open->Position(), 3);

    // The open stays under the progress window.
    EXPECT_TRUE(f_openPrj->isVisible());
    EXPECT_EQ(S(f_openPrj->windowTitle()), "Opening project: Film");
    EXPECT_EQ(S(f_openPrj->l_barinfo->text()), "Opening markers ...");
    // The flag is still on when Open returns, so switching it off is up to the caller; a test that
    // wants to see whether a later open sets it has to clear it first.
    EXPECT_TRUE(model::busy().LongOperationRunning());
    EXPECT_TRUE(model::session().XSheetRetimePending());
    EXPECT_TRUE(Form1->m_undo.isEmpty());
    EXPECT_EQ(f_project->pc_project->currentIndex(), 0);

    // Stored view values: markers 0 hides them, 16_9 4 is off, the size becomes the info rate.
    EXPECT_FALSE(Checked("ShowMarkers1"));
    EXPECT_TRUE(Checked("Off1"));
    EXPECT_FALSE(Checked("N169Mode1"));
    // The stored 4 means that no squeeze is used, which the model holds as 0; 1, 2 and 3 are kept
    // as they are.
    EXPECT_EQ(model::display().SqueezeMode(), 0);
    EXPECT_FALSE(model::display().SqueezeMode169() || model::display().SqueezeMode43() || model::display().SqueezeModeAnamorphic());
    EXPECT_EQ(f_info->rse_infoFPS->value(), 25);

    // Recent list and automatic copy, byte for byte.
    EXPECT_TRUE(f_io->m_lastTen.contains(model::project().ProjectFile()));
    const QStringList copies = AutoCopies();
    // One open makes one copy. Its name starts with date and time, and a number may follow when
    // two copies fall in the same second.
    ASSERT_EQ(copies.size(), 1);
    EXPECT_TRUE(QRegularExpression(R"(^\d{4}-\d\d-\d\d \d\d_\d\d_\d\d(-\d+)?_Film\.kvo$)").match(copies[0]).hasMatch())
        << S(copies[0]);
    // Compared as bytes: the copy is of the file as found, not of what a save would write.
    EXPECT_EQ(testkit::ReadFile(model::project().ProjectFolder() + "container/auto/" + copies[0]), fileBytes);
}

// Opening and saving without an edit must not lose an item only because its files cannot be found
// at the moment, nor a marker line that does not read. The order is not checked, only that each
// line is there.
TEST_F(OpenProject, LinesOfItemsThatAreAwayAreWrittenBackByTheNextSave)
{
    WriteProject();
    AnswerLostItems();
    ASSERT_TRUE(Open(model::project().ProjectFile()));
    ASSERT_TRUE(f_io->SaveProject());
    const QStringList saved = text_file::Read(model::project().ProjectFile()).lines;
    for (const QString& line : sequenceLines + QStringList{backgroundLine, rotoscopeLine, audioLine} + markerLines)
        EXPECT_TRUE(saved.contains(line)) << S(line);
}

TEST_F(OpenProject, StoredMarkersAndSqueezeValues)
{
    struct Case {
        const char* markers;
        const char* squeeze;
        bool shown;
        const char* item;
        qint32 mode;
    };
    // Only the value 0 hides the markers; an empty value and 7 both show them. The cases run in
    // one fixture, so each open also has to undo the menu check and squeeze mode that the case
    // before it left.
    const Case cases[] = {
        {"0", "4", false, "Off1", 0},
        {"1", "2", true, "N169Mode1", 2},
        {"", "1", true, "N43Mode1", 1},
        {"7", "3", true, "Anamorphic211", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markers + std::string("/") + c.squeeze);
        WriteProject(c.markers, c.squeeze);
        AnswerLostItems();
        ASSERT_TRUE(Open(model::project().ProjectFile()));
        EXPECT_EQ(Checked("ShowMarkers1"), c.shown);
        EXPECT_TRUE(Checked(c.item));
        EXPECT_EQ(model::display().SqueezeMode(), c.mode);
        EXPECT_EQ(model::display().SqueezeMode169(), c.mode == 2);
        EXPECT_EQ(model::display().SqueezeMode43(), c.mode == 1);
        EXPECT_EQ(model::display().SqueezeModeAnamorphic(), c.mode == 3);
    }
}

TEST_F(OpenProject, SafeAreaOffInTheFileIsOffInTheMixWindowToo)
{
    // Checked first, so that the box being off afterwards is the work of the open.
    ASSERT_TRUE(f_windowMIX->cb_safe->isChecked());
    WriteProject();
    fileBytes.replace("size=25\r\n", "size=25\r\nsafearea=0\r\n");
    testkit::WriteFile(model::project().ProjectFile(), fileBytes);
    AnswerLostItems();
    ASSERT_TRUE(Open(model::project().ProjectFile()));
    EXPECT_FALSE(Checked("SafeArea1"));
    EXPECT_FALSE(f_windowMIX->cb_safe->isChecked());
    EXPECT_FALSE(f_windowMIX->b_st_safe->isChecked());
}

TEST_F(OpenProject, AnOpenFromTheContainerKeepsNoCopyOnce)
{
    WriteProject();
    AnswerLostItems();
    // The flag holds for one open: that open makes no copy and clears the flag, so the next one
    // copies again.
    model::session().SetOpenedFromContainer(true);
    ASSERT_TRUE(Open(model::project().ProjectFile()));
    EXPECT_TRUE(AutoCopies().isEmpty());
    EXPECT_FALSE(model::session().OpenedFromContainer());

    ASSERT_TRUE(Open(model::project().ProjectFile()));
    EXPECT_EQ(AutoCopies().size(), 1);
    ASSERT_TRUE(Open(model::project().ProjectFile()));
    EXPECT_EQ(AutoCopies().size(), 2) << "a second open, in the same second or not, keeps its own copy";
}

TEST_F(OpenProject, AReopenReplacesThePreviousProjectsState)
{
    WriteProject();
    AnswerLostItems();
    ASSERT_TRUE(Open(model::project().ProjectFile()));
    // The second open has to replace the lists, not add to them; otherwise there would be six
    // sequence lines and four rows.
    ASSERT_TRUE(Open(model::project().ProjectFile()));
    EXPECT_EQ(f_io->m_sequences, sequenceLines);
    EXPECT_EQ(f_project->lv_sequences->rowCount(), 2);
    EXPECT_EQ(f_project->lv_markers->rowCount(), 2);
    EXPECT_EQ(f_project->il_markerCol.size(), 2);
    EXPECT_EQ(f_io->m_markers, markerLines);
}

TEST_F(OpenProject, AMissingFileIsReturnedAndTheOpenProjectStays)
{
    WriteProject();
    AnswerLostItems();
    ASSERT_TRUE(Open(model::project().ProjectFile()));
    // The first open left the flag on; it is cleared so that the failing open can be seen not to
    // set it.
    model::busy().SetLongOperationRunning(false);
    const int asked = int(Responder().AskedBoxes().size());

    // The file has to be found before the old project is given up. A reset first would leave the
    // lists empty and the counter at 0 here.
    const platform::FileResult result = Open(model::project().ProjectFolder() + "Other.kvo");
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_EQ(Responder().AskedBoxes().size(), asked) << "the caller reports it";
    EXPECT_EQ(f_io->m_sequences, sequenceLines);
    EXPECT_EQ(f_project->lv_sequences->rowCount(), 2);
    EXPECT_EQ(model::sequences().LastSequenceNumber(), 7);
    EXPECT_FALSE(model::busy().LongOperationRunning());
    EXPECT_FALSE(f_io->m_lastTen.contains(model::project().ProjectFolder() + "Other.kvo"));
}

TEST_F(OpenProject, APathOnAnotherDriveIsLookedForOnTheLocationsDrive)
{
    WriteProject();
    AnswerLostItems();
    // Only the drive part differs from the path of the file that exists, so the open looks on volB
    // instead of volA and puts the found path, not the given one, on the recent list.
    const QString onA = volA.base + "ZTXProjects/Film/Film.kvo";
    ASSERT_FALSE(QFileInfo::exists(onA));
    ASSERT_TRUE(Open(onA));
    EXPECT_TRUE(f_io->m_lastTen.contains(model::project().ProjectFile()));
    EXPECT_FALSE(f_io->m_lastTen.contains(onA));
    EXPECT_EQ(f_io->m_sequences, sequenceLines);
}

TEST_F(OpenProject, AVersionSevenFileEndsItsRotoscopesAtTheMarkers)
{
    AnswerLostItems();
    // This layout has no [AUDIOSCOPES] section. Reading the rotoscopes up to that heading would
    // take [MARKERS] and everything after it as rotoscope lines, so the marker heading must end
    // them too.
    const QString clip = model::project().ProjectFolder() + "clip.avi|1|clip|720|576|walk|1|0|1|/p/walk/";
    testkit::WriteFile(model::project().ProjectFile(),
                       ("[PROGRAM]\r\nPraxinor=7.0\r\n[PROJECT]\r\nname=Film\r\n[SEQUENCES]\r\nindex=0\r\n"
                        "[BACKGROUNDS]\r\nindex=0\r\n[ROTOSCOPES]\r\nindex=1\r\n" +
                        clip + "\r\n[MARKERS]\r\nindex=1\r\nTop|100|50|20|255|1\r\n")
                           .toUtf8());
    ASSERT_TRUE(Open(model::project().ProjectFile()));
    EXPECT_EQ(f_io->m_rotoscopes, QStringList{clip});
    EXPECT_EQ(f_io->m_markers, QStringList{"Top|100|50|20|255|1"});
    EXPECT_TRUE(f_io->m_audioscopes.isEmpty());
    EXPECT_EQ(f_project->lv_markers->rowCount(), 1);
    EXPECT_TRUE(Checked("ShowMarkers1")) << "no markers value: shown";
}

// A line added above the version line: the version is still read, so every group of settings and the audio
// file load, and the next save writes them back with that line.
TEST_F(OpenProject, ALineAboveTheVersionLineLosesNoSettingNorTheSoundTrack)
{
    AnswerLostItems();
    const QString audio = model::project().ProjectFolder() + "sound.wav";
    testkit::WriteFile(model::project().ProjectFile(), ("[PROGRAM]\r\nEdited=by hand\r\nPraxinor=2025.07\r\n[PROJECT]\r\nname=Film\r\n"
                                     "size=25\r\nmarkers=1\r\n16_9=0\r\ncfps=30\r\nhold=3\r\ncustmix=64\r\n[SEQUENCES]\r\nindex=0\r\n[AUDIOSCOPES]\r\n"
                                     "index=1\r\n" + audio + "\r\n[MARKERS]\r\nindex=0\r\n")
                                        .toUtf8());
    ASSERT_TRUE(Open(model::project().ProjectFile()));
    EXPECT_TRUE(AskedTexts().filter("could not be read whole").isEmpty()) << S(AskedTexts().join(" / "));
    EXPECT_EQ(f_io->m_audioscopes, QStringList{audio});
    EXPECT_EQ(model::options().CaptureFps(), 30);
    EXPECT_EQ(model::display().MixValue(), 64);

    ASSERT_TRUE(f_io->SaveProject());
    const QStringList saved = text_file::Read(model::project().ProjectFile()).lines;
    // The save puts the version line back in second place and the added line behind it; in the
    // file that was read they stood the other way round.
    EXPECT_EQ(saved.mid(0, 4), (QStringList{"[PROGRAM]", "Praxinor=2025.07", "Edited=by hand", "[PROJECT]"}));
    for (const QString& line : {QString("cfps=30"), QString("hold=3"), QString("custmix=64"), audio})
        EXPECT_TRUE(saved.contains(line)) << S(line);
}

// A file whose settings the reader cannot all take opens only when the user says yes: its saves would write
// it without them. No leaves the file byte for byte and the open project as it was.
TEST_F(OpenProject, AFileNotReadWholeOpensOnlyWithTheUsersYes)
{
    AnswerLostItems();
    WriteProject();
    ASSERT_TRUE(Open(model::project().ProjectFile()));
    const QString other = model::project().ProjectFolder() + "Other.kvo";
    // The key swidth holds a word where a number belongs, while the rest reads well; the question
    // names the file and that one key.
    const QByteArray damaged = "[PROGRAM]\r\nPraxinor=2025.07\r\n[PROJECT]\r\nname=Film\r\nswidth=wide\r\n"
                               "sheight=720\r\n[SEQUENCES]\r\nindex=0\r\n[MARKERS]\r\nindex=0\r\n";
    testkit::WriteFile(other, damaged);
    const QString question = "The project file " + other + " could not be read whole: the value of swidth is not a number.";

    Responder().SetAnswer(question, myDialogs::mbNo);
    const platform::FileResult declined = Open(other);
    // A refusal by the user and a file that is missing both return a failed result; the empty
    // error text tells them apart, so that the caller has no second message to show.
    EXPECT_FALSE(declined);
    EXPECT_TRUE(declined.error.isEmpty()) << "the user was asked; nothing more to report";
    EXPECT_EQ(AskedTexts().filter(question).size(), 1) << S(AskedTexts().join(" / "));
    EXPECT_EQ(testkit::ReadFile(other), damaged);
    EXPECT_EQ(f_io->m_sequences, sequenceLines) << "the open project stays";

    Responder().SetAnswer(question, myDialogs::mbYes);
    // The new project has no sequence lines, so an empty list proves that the old one was
    // replaced.
    ASSERT_TRUE(Open(other));
    EXPECT_TRUE(f_io->m_sequences.isEmpty());
}

TEST_F(OpenProject, ASectionWithoutACounterLoadsNothing)
{
    // Sequences have a counter that is no number, backgrounds have none at all; both sections are
    // skipped with their lines, while the markers with a good counter still load.
    testkit::WriteFile(model::project().ProjectFile(),
                       "[PROGRAM]\r\nPraxinor=2025.07\r\n[PROJECT]\r\nname=Film\r\n[SEQUENCES]\r\n"
                       "index=many\r\n/p/a/a0001.bmp|1|a|1|95|1|3|\r\n[BACKGROUNDS]\r\n"
                       "/p/back.bmp|1|back|32|24|0|0|\r\n[MARKERS]\r\nindex=1\r\nTop|1|2|3|4|1\r\n");
    ASSERT_TRUE(Open(model::project().ProjectFile()));
    EXPECT_TRUE(f_io->m_sequences.isEmpty());
    EXPECT_TRUE(f_io->m_backgrounds.isEmpty());
    EXPECT_EQ(model::sequences().LastSequenceNumber(), 0);
    EXPECT_EQ(model::sequences().LastBackgroundNumber(), 0);
    EXPECT_EQ(f_io->m_markers, QStringList{"Top|1|2|3|4|1"});
    // The test creates no files for the skipped lines, but since these are never looked for, no
    // box about lost items appears.
    EXPECT_TRUE(AskedTexts().isEmpty()) << S(AskedTexts().join(" / "));
}

TEST_F(OpenProject, TheFullResetClearsThePreviousProject)
{
    WriteProject();
    AnswerLostItems();
    ASSERT_TRUE(Open(model::project().ProjectFile()));
    // The values set from here on differ from the cleared ones, so that a setting the reset passes
    // over shows up below.
    f_properties->cb_UseMulti->setChecked(true);
    f_properties->rb_cap3->setText("USB Camera");
    f_properties->m_folder2->setPlainText("/shots/");
    f_properties->l_filewarn1->setText("WAITING FOR A FILE");
    model::streams().SetVideoStreamCount(3);
    model::streams().SetFolderStreamCount(2);
    model::streams().SetVideoDeviceName(1, "USB Camera");
    model::captureSetup().SetCrossbarSelection(4, 2);
    model::options().SetCaptureFps(30);
    model::playback().SetFirstFrameNumber(0);
    model::captureSetup().SetRemoteShootState(1);
    model::captureSetup().SetMappedCameraCount(2);
    model::display().SetLipsyncInfoText("AI");
    f_io->Settings.WatchedFolders[0] = "/shots/";
    f_io->Settings.FolderStreamSizes[0] = {1920, 1080};
    testkit::WriteFile(model::startup().ProgramFolder() + "capdev1.inf", "x");

    f_io->ResetForProject(true);
    EXPECT_TRUE(f_io->m_sequences.isEmpty() && f_io->m_markers.isEmpty() && f_io->m_all.isEmpty());
    for (TListView* list : {f_project->lv_sequences, f_project->lv_backgrounds, f_project->lv_rotoscope,
                            f_project->lv_markers})
        EXPECT_EQ(list->rowCount(), 0) << S(list->objectName());
    EXPECT_TRUE(f_project->il_prevList.isEmpty() && f_project->il_BackPrev.isEmpty() &&
                f_project->il_markerCol.isEmpty());
    EXPECT_FALSE(f_properties->cb_UseMulti->isChecked());
    EXPECT_EQ(S(f_properties->rb_cap3->text()), "No Device");
    EXPECT_TRUE(f_properties->rb_cap1->isEnabled());
    // Of the four devices only the first stays selectable, which fits the one video stream left
    // after the reset.
    EXPECT_FALSE(f_properties->rb_cap2->isEnabled() || f_properties->rb_cap3->isEnabled() ||
                 f_properties->rb_cap4->isEnabled());
    EXPECT_FALSE(f_properties->rb_fold2->isEnabled() || f_properties->rb_fold3->isEnabled() ||
                 f_properties->rb_fold4->isEnabled());
    // A dash marks an unset folder after the reset, whereas opening a project file without that
    // folder leaves the field blank.
    EXPECT_EQ(S(f_properties->m_folder2->toPlainText()), "-");
    EXPECT_EQ(S(f_properties->l_flWidth4->text()), "-");
    EXPECT_EQ(S(f_properties->l_filewarn1->text()), "NO FOLDER SET");
    EXPECT_EQ(model::sequences().LastSequenceNumber(), 0);
    EXPECT_EQ(model::sequences().LastBackgroundNumber(), 0);
    EXPECT_EQ(model::sequences().LastRotoscopeNumber(), 0);
    EXPECT_EQ(model::sequences().SequenceCount() + model::sequences().BackgroundCount() + model::sequences().RotoscopeCount() + model::sequences().MarkerCount(), 0);
    EXPECT_EQ(f_io->Settings.AudioscopeIndex, 0);
    EXPECT_EQ(model::streams().VideoStreamCount(), 1);
    EXPECT_EQ(model::streams().FolderStreamCount(), 1);
    EXPECT_TRUE(model::streams().VideoDeviceNames(1).isEmpty());
    EXPECT_EQ(model::captureSetup().CrossbarSelection(4), -1);
    EXPECT_EQ(model::captureSetup().CrossbarSelection2(0), -1);
    EXPECT_EQ(model::options().CaptureFps(), 24);
    EXPECT_EQ(model::playback().FirstFrameNumber(), 1);
    EXPECT_EQ(model::captureSetup().RemoteShootState(), 0);
    // Cleared values are not all 0: this count goes to 255, the capture rate to 24 and the first
    // frame number to 1.
    EXPECT_EQ(model::captureSetup().MappedCameraCount(), 255);
    EXPECT_TRUE(model::display().LipsyncInfoText().isEmpty());
    EXPECT_TRUE(f_io->Settings.WatchedFolders[0].isEmpty());
    EXPECT_EQ(f_io->Settings.FolderStreamSizes[0].width, 0);
    // The reset also deletes the device file from the program folder, which is why one was written
    // before the call.
    EXPECT_FALSE(QFileInfo::exists(model::startup().ProgramFolder() + "capdev1.inf"));
}

TEST_F(OpenProject, TheGrabberViewGoesBackToIdle)
{
    Tf_windowMIX* mix = f_windowMIX;
    mix->cb_difference->setEnabled(true);
    mix->rg_onion->button(2)->setChecked(true);
    mix->p_onion->setEnabled(true);
    // The range has to be set before the value, since a slider limits its value to its range and
    // 12 could be cut down otherwise.
    mix->sl_play->setRange(0, 40);
    mix->sl_play->setValue(12);
    mix->tb->setValue(3);
    mix->setWindowTitle("Mix window - walk");
    model::display().SetOnionLevel(4);
    model::frames().SetSequenceFrameCount(9);
    model::project().SetSequenceName("walk");
    f_info->l_grabbed->setText("9 (9)");

    f_io->ResetGrabberView();
    EXPECT_FALSE(mix->cb_difference->isEnabled());
    EXPECT_TRUE(mix->rg_onion->button(0)->isChecked());
    EXPECT_FALSE(mix->rg_onion->button(0)->isEnabled());
    EXPECT_TRUE(mix->lsb_ol1->isChecked());
    EXPECT_FALSE(mix->p_onion->isEnabled());
    EXPECT_EQ(mix->sl_play->value(), 0);
    EXPECT_EQ(mix->sl_play->maximum(), 1);
    EXPECT_FALSE(mix->sl_play->isEnabled());
    EXPECT_EQ(mix->tb->value(), mix->tb->maximum());
    EXPECT_FALSE(mix->tb->isEnabled());
    EXPECT_EQ(S(mix->windowTitle()), "Mix window");
    EXPECT_EQ(model::display().OnionLevel(), 1);
    EXPECT_EQ(model::frames().SequenceFrameCount(), 0);
    EXPECT_TRUE(model::project().CurrentSequence().name.isEmpty());
    EXPECT_EQ(S(f_info->l_grabbed->text()), "0");
    // A null image has no pixel to look at, so the test for black runs only when there is a
    // picture; one corner pixel stands for the whole.
    if (!Form1->fi_shot.isNull()) {
        EXPECT_EQ(Form1->fi_shot.pixelColor(0, 0), QColor(Qt::black));
    }
}

TEST_F(OpenProject, SwitchingUserRenewsTheTitle)
{
    f_io->SwitchUser("Boris");
    EXPECT_TRUE(Form1->windowTitle().contains("Boris")) << S(Form1->windowTitle());
    EXPECT_EQ(S(f_properties->l_currUser->text()), "Boris");
}

TEST_F(OpenProject, TheSettingsWindowShowsTheSourceTheFileHoldsAndSavesWhatItShows)
{
    // The file counts folders from 0 and the window from 1, so gflwidth0 ends up in l_flWidth1.
    // The bar that closes the path gives way to a slash: "/shots/cam1|" is shown as
    // "/shots/cam1/".
    testkit::WriteFile(model::project().ProjectFile(),
                       "[PROGRAM]\r\nPraxinor=2025.07\r\n[PROJECT]\r\nname=Film\r\nsize=12\r\n"
                       "source=f\r\nliveref=1\r\ngflwidth0=1920\r\ngflheight0=1280\r\n"
                       "folder_path0=/shots/cam1|\r\n[SEQUENCES]\r\nindex=0\r\n");
    ASSERT_TRUE(Open(model::project().ProjectFile()));
    EXPECT_TRUE(f_properties->rb_folder->isChecked());
    EXPECT_TRUE(f_properties->cb_vRef->isChecked());
    EXPECT_EQ(S(f_properties->m_folder1->toPlainText()), "/shots/cam1/");
    EXPECT_EQ(S(f_properties->m_folder2->toPlainText()), "") << "no folder";
    EXPECT_EQ(S(f_properties->l_flWidth1->text()), "1920");
    EXPECT_EQ(S(f_properties->l_flHeight1->text()), "1280");
    // A folder is set, but no file has come from it yet, hence the waiting text instead of the one
    // for a missing folder.
    EXPECT_EQ(S(f_properties->l_filewarn1->text()), "WAITING FOR A FILE");

    // What the windows show now is what the next save writes.
    f_properties->rb_twain->setChecked(true);
    // The controls are changed without a separate apply step; the next save reads them, so source
    // goes from f to t, liveref from 1 to 0 and size from 12 to 30.
    f_properties->cb_vRef->setChecked(false);
    f_info->rse_infoFPS->setValue(30);
    ASSERT_TRUE(f_io->SaveProject());
    const QStringList saved = text_file::Read(model::project().ProjectFile()).lines;
    EXPECT_TRUE(saved.contains("source=t"));
    EXPECT_TRUE(saved.contains("liveref=0"));
    EXPECT_TRUE(saved.contains("size=30"));
}

// The watched folder of a folder project: what it held before the open is known, not new (the pictures are
// above thumbnail size, which the folder source skips).
TEST_F(OpenProject, APictureInTheWatchedFolderBeforeTheOpenIsNeverDeliveredOneCopiedAfterIs)
{
    const QString folder = testkit::MakeFolder(model::project().ProjectFolder() + "shots");
    ASSERT_TRUE(testkit::PatternImage(400, 300).save(folder + "a_before.jpg", "JPG"));
    // Dated well before the open: the monitor's start allows for the file system's clock lagging by a few ms.
    {
        QFile before(folder + "a_before.jpg");
        ASSERT_TRUE(before.open(QIODevice::ReadWrite));
        ASSERT_TRUE(before.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    }
    testkit::WriteFile(model::project().ProjectFile(),
                       ("[PROGRAM]\r\nPraxinor=2025.07\r\n[PROJECT]\r\nname=Film\r\nsize=12\r\n"
                        "source=f\r\ngflwidth0=400\r\ngflheight0=300\r\nfolder_path0=" +
                        folder + "|\r\n[SEQUENCES]\r\nindex=0\r\n")
                           .toUtf8());
    TWatchFolder* watch = model::captureSetup().WatchFolders(0);
    ASSERT_NE(watch, nullptr);
    QStringList arrived;
    // Set before the open, so that a delivery during the open itself would be recorded too.
    watch->OnAcquired = [&arrived](qint32, qint32, const QString& name) { arrived << name; };

    ASSERT_TRUE(Open(model::project().ProjectFile()));
    EXPECT_EQ(S(watch->FindPath()), S(folder));
    // The picture is written under another ending and renamed when complete, so the .jpg never
    // exists half written. The format is named because .tmp does not tell it.
    ASSERT_TRUE(testkit::PatternImage(400, 300).save(folder + "b_after.tmp", "JPG"));
    ASSERT_TRUE(QFile::rename(folder + "b_after.tmp", folder + "b_after.jpg"));
    // Files are taken in name order, so the older picture would have come first.
    ASSERT_TRUE(Until([&] { return !arrived.isEmpty(); }));
    EXPECT_EQ(S(arrived.join(", ")), S(folder + "b_after.jpg"));
}
