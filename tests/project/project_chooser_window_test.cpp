/*
 * Runs the project chooser inside the started program, with faked drives and real project folders
 * on disk, and checks listing, selection, preview, opening, creating, leaving and the version
 * check. A test calls Start, which prepares the settings file, then ShowChooser, whose show reads
 * it and fills the list; Select or a handler call then acts on a row. Results are read from the
 * windows, the shared model and the files written. The running t_gate timer marks that no project
 * has been opened yet. Windows opened modally need their answer queued before the call that opens
 * them.
 */
#include "model/audio.h"
#include "model/frame_list.h"
#include "model/playback.h"
#include "project/project_chooser_window.h"

#include "app/forms.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "core/caption_bar.h"
#include "core/dialog_responder.h"
#include "core/list_view.h"
#include "core/text_file.h"
#include "core/image_file_io.h"
#include "model/capture_setup.h"
#include "model/open_project.h"
#include "model/options.h"
#include "model/program_state.h"
#include "model/session.h"
#include "model/startup.h"
#include "platform/delay.h"
#include "platform/drives.h"
#include "project/name_window.h"
#include "project/persistence_window.h"
#include "project/project_file.h"
#include "project/program_settings.h"
#include "project/settings_window.h"
#include "project/storage_window.h"
#include "tests/support/fixtures.h"
#include "timeline/lipsync_window.h"
#include "tests/support/program_fixture.h"
#include "tests/support/test_env.h"

#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTcpServer>
#include <QTest>
#include <QTcpSocket>
#include <QToolButton>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTimer>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

// GoogleTest looks for PrintTo in the namespace of the printed type. QString is global, so this
// has to stay outside the unnamed namespace to be found.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

using myDialogs::Responder;

// Runs the event loop until the condition holds or the time is up.
template <typename Condition>
bool WaitFor(Condition done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    // The condition is evaluated once more, so a result that arrives in the last pass counts even
    // though the time is up.
    return done();
}

void PressKey(QWidget* widget, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

using testkit::FakeDrives;
using testkit::VolumeAt;

// Builds the lines of a small project file. The index line of a section gives the number of
// entries that follow it, so it is taken from sequenceLines. The [SEQUENCES] header has position
// 4; a line inserted there by a test therefore ends up inside [PROJECT].
QStringList ProjectLines(const QString& name, const QStringList& sequenceLines = {})
{
    QStringList lines = {"[PROGRAM]", "2025.07", "[PROJECT]", "name=" + name, "[SEQUENCES]",
                         "index=" + QString::number(sequenceLines.size())};
    lines << sequenceLines;
    lines << "[BACKGROUNDS]" << "index=0" << "[ROTOSCOPES]" << "index=0";
    return lines;
}

// A project folder in location: location + name + "/" + name + ".kvo".
QString MakeProject(const QString& location, const QString& name, const QStringList& sequenceLines = {})
{
    // location has to end with a slash because the name is appended directly: ".../ZTXProjects/"
    // and "Walk" give ".../ZTXProjects/Walk/Walk.kvo". Calling this again for the same project
    // replaces its file.
    const QString folder = testkit::MakeFolder(location + name);
    EXPECT_TRUE(text_file::Save(folder + name + ".kvo", ProjectLines(name, sequenceLines)));
    return folder;
}

// The whole program with two drives whose projects roots hold a few projects.
class Chooser : public testkit::ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        // The home volume is the first drive, as on the machine.
        volA = VolumeAt(QDir::homePath(), "small", 1000);
        // The second volume has more space than the first, 9000 against 1000, which is why new
        // projects land here unless a test picks another storage entry.
        volB = VolumeAt(testkit::TestFolder() + "volB", "big", 9000);
        drives.drives = {volA, volB};
        guard = std::make_unique<platform::ScopedFake<platform::Drives>>(drives);
        rootA = volA.base + "ZTXProjects/";
        rootB = volB.base + "ZTXProjects/";
        // The lower case name on the other drive matters for the sort checks: a case-sensitive
        // order would put Walk before clay. Films holds a project but no Films.kvo of its own, so
        // it is listed as a folder.
        MakeProject(rootA, "Walk");
        MakeProject(rootB, "clay");
        testkit::MakeFolder(rootA + "Films");
        MakeProject(rootA + "Films/", "Run");
    }
    void TearDown() override
    {
        ProgramFixture::TearDown();
        // The location and AllDrivesListed are global and outlive the fixture; without the reset
        // the next test would begin with this one's values.
        model::project().SetLocation(QString());
        AllDrivesListed = false;
    }

    // Starts the program with [LAST] naming lastFile (no settings file when empty).
    void Start(const QString& lastFile)
    {
        StartProgram();
        // With no settings file the chooser's show takes the first-run path and writes the file
        // itself.
        QFile::remove(model::startup().ProgramFolder() + "Zoetrix.ini");
        if (!lastFile.isEmpty()) {
            model::session().SetProjectsRoot("ZTXProjects/");
            f_io->m_projects = {model::session().ProjectsRoot()};
            // The entry is the projects location plus the project name and ".kvo", without the
            // project's own folder: ".../Films/Run.kvo" stands for the project Run in
            // ".../Films/".
            f_io->m_last = {lastFile};
            ASSERT_TRUE(f_io->SaveProgramIni());
            // Cleared after saving, so a remembered project that shows up later must have been
            // read back from the file.
            f_io->m_last.clear();
        }
        model::project().Commit({});
        // Opening a project stops this timer, so the tests read a running timer as "nothing
        // opened, leaving ends the program".
        f_gate->t_gate->start();
        // Questions asked during the start are left out of AskedTexts by counting from here.
        askedAtStart = Responder().AskedBoxes().size();
    }
    void ShowChooser()
    {
        f_gate->show();
        // Lets events queued by the show run before a test looks at the list.
        QCoreApplication::processEvents();
    }
    QStringList Captions() const
    {
        QStringList captions;
        for (int row = 0; row < f_gate->lv_projects->rowCount(); ++row)
            captions << f_gate->lv_projects->caption(row);
        return captions;
    }
    // Gives the first row with this caption, or -1. Both drives can hold the same name; a base
    // then narrows the search through the second sub item, which holds the drive's base folder.
    int RowOf(const QString& caption, const QString& base = {}) const
    {
        for (int row = 0; row < f_gate->lv_projects->rowCount(); ++row)
            if (f_gate->lv_projects->caption(row) == caption &&
                (base.isEmpty() || f_gate->lv_projects->subItem(row, 1) == base))
                return row;
        return -1;
    }
    void Select(const QString& caption)
    {
        const int row = RowOf(caption);
        // A fatal assertion leaves only this helper, not the calling test, which goes on with the
        // old selection.
        ASSERT_GE(row, 0) << caption.toStdString();
        f_gate->lv_projects->selectRow(row);
    }
    QStringList AskedTexts() const { return testkit::AskedTexts().mid(askedAtStart); }
    // Gives the first line after [LAST], or an empty list when the settings file has no such
    // section.
    QStringList LastLines() const
    {
        const QStringList ini = text_file::Read(model::startup().ProgramFolder() + "Zoetrix.ini").lines;
        const qsizetype last = ini.indexOf("[LAST]");
        return last < 0 ? QStringList() : ini.mid(last + 1, 1);
    }

    FakeDrives drives;
    platform::Drive volA, volB;
    QString rootA, rootB;
    // Declared after drives so that it is destroyed first. A test may still change drives.drives
    // while the fake is in place, as the one without drives does.
    std::unique_ptr<platform::ScopedFake<platform::Drives>> guard;
    qsizetype askedAtStart = 0;
};

}  // namespace

TEST_F(Chooser, HasItsControls)
{
    Start({});
    EXPECT_EQ(f_gate->windowTitle(), "Welcome to Zoetrix!");
    EXPECT_EQ(f_gate->lv_projects->headerItem()->text(0), "Project");
    EXPECT_EQ(f_gate->lv_projects->columnCount(), 1);
    EXPECT_EQ(f_gate->lv_projects->columnWidth(0), 269);
    EXPECT_EQ(f_gate->Button3->text(), "New &Project");
    EXPECT_EQ(f_gate->Button4->text(), "New &Folder");
    EXPECT_EQ(f_gate->b_ok->text(), "OK");
    EXPECT_EQ(f_gate->b_exit->text(), "Exit");
    EXPECT_EQ(f_gate->b_cancel->text(), "&Cancel");
    EXPECT_EQ(f_gate->l_update->text(), "New update available!");
    EXPECT_EQ(f_gate->b_down->text(), "Download");
    EXPECT_EQ(f_gate->t_prevloop->interval(), 100);
    // The interval is 100 seconds, long enough that the timer is normally still running when a
    // test checks it.
    EXPECT_EQ(f_gate->t_gate->interval(), 100000);
    EXPECT_FALSE(f_gate->t_migotek->isActive());
    EXPECT_TRUE(f_gate->p_caption->isVisibleTo(f_gate));
    EXPECT_FALSE(f_gate->p_caption->closeButton()->isVisibleTo(f_gate)) << "no border icons";
    // The notice's blink timer, when something starts it, swaps white and red on each tick.
    f_gate->t_migotekTimer();
    EXPECT_EQ(f_gate->l_update->palette().color(QPalette::WindowText), QColor(Qt::red));
    f_gate->t_migotekTimer();
    EXPECT_EQ(f_gate->l_update->palette().color(QPalette::WindowText), QColor(Qt::white));
    // The window is never shown in this test, so isVisible would be false for every child.
    // isVisibleTo asks instead whether a child would appear along with the window.
    for (QWidget* hidden : {static_cast<QWidget*>(f_gate->b_cancel), static_cast<QWidget*>(f_gate->l_update),
                            static_cast<QWidget*>(f_gate->b_down), static_cast<QWidget*>(f_gate->i_gatePrev)})
        EXPECT_FALSE(hidden->isVisibleTo(f_gate)) << hidden->objectName().toStdString();
}

TEST_F(Chooser, FirstRunWritesTheSettingsAndListsTheRootOnEveryDrive)
{
    Start({});
    ShowChooser();
    EXPECT_TRUE(QFileInfo::exists(model::startup().ProgramFolder() + "Zoetrix.ini"));
    // The storage timer is stopped after a first run that succeeds; the test with the unwritable
    // folder finds it still running.
    EXPECT_FALSE(f_Storage->t_storage->isActive());
    EXPECT_TRUE(AllDrivesListed);
    // A list that covers several drives has no single folder to name, so the label shows a dash
    // until a row is picked.
    EXPECT_EQ(f_gate->l_location->text(), "-");
    EXPECT_EQ(Captions(), (QStringList{"Films", "clay", "Walk"})) << "kind first, then caption ignoring case";
    EXPECT_EQ(f_gate->lv_projects->subItems(RowOf("clay")), (QStringList{"0", volB.base, "project"}));
    EXPECT_EQ(f_gate->lv_projects->subItems(RowOf("Films")), (QStringList{" ", volA.base, "dir"}));
    // Image 2 marks a project and 1 a folder; the parent row uses 0.
    EXPECT_EQ(f_gate->lv_projects->imageIndex(RowOf("Walk")), 2);
    EXPECT_EQ(f_gate->lv_projects->imageIndex(RowOf("Films")), 1);
    EXPECT_TRUE(model::session().GateActive());
    EXPECT_FALSE(model::project().ProjectOpen());
    EXPECT_EQ(f_gate->focusWidget(), f_gate->lv_projects);
    EXPECT_EQ(f_gate->cb_users->itemText(0), "Default");

    // Every listed project folder gets its tip file; folders without a project do not.
    EXPECT_EQ(text_file::Read(rootA + "Walk/Desktop.ini").lines,
              (QStringList{"[.ShellClassInfo]", "IconFile=%CommonProgramFiles%/Zoetrix/ico-prj.ico",
                           "InfoTip=Zoetrix Project Folder", "IconIndex=0"}));
    EXPECT_TRUE(QFileInfo::exists(rootB + "clay/Desktop.ini"));
    EXPECT_FALSE(QFileInfo::exists(rootA + "Films/Desktop.ini"));

    // A project row of the other drive: the location becomes that drive's projects root.
    Select("clay");
    // Picking a row sets the location for everything that follows: clay lies on the second drive,
    // so the location moves to rootB although both drives stay listed.
    EXPECT_EQ(model::project().ProjectsLocation(), rootB);
    EXPECT_EQ(f_gate->l_location->text(), rootB);
    EXPECT_EQ(f_gate->SelectedProjectFolder, rootB + "clay");
    EXPECT_TRUE(f_gate->b_ok->isEnabled());
    Select("Films");
    EXPECT_FALSE(f_gate->b_ok->isEnabled()) << "only a project row can be opened";
}

TEST_F(Chooser, FirstRunThatCannotWriteTheSettingsEndsTheProgram)
{
    Start({});
    const QString kept = model::startup().ProgramFolder();
    // A plain file stands where the program folder should be, so no settings file can be created
    // beneath it.
    testkit::WriteFile(testkit::TestFolder() + "not-a-folder", "");
    model::startup().SetProgramFolder(testkit::TestFolder() + "not-a-folder/");
    // exec returns only when the dialog ends, so getting past this line already shows that the
    // chooser closed itself.
    f_gate->exec();
    // Put back before the checks, so the rest of the test and the teardown work with the real
    // program folder.
    model::startup().SetProgramFolder(kept);
    EXPECT_FALSE(f_gate->isVisible());
    EXPECT_TRUE(f_gate->t_gate->isActive()) << "start-up then ends the program";
    EXPECT_TRUE(f_Storage->t_storage->isActive());
    EXPECT_EQ(f_gate->lv_projects->rowCount(), 0) << "nothing was listed";
}

TEST_F(Chooser, RememberedFolderIsListedWithTheProjectSelected)
{
    Start(rootA + "Films/Run.kvo");
    testkit::MakeFolder(rootA + "Films/Older");
    // A tip file with other content is placed before the listing, to tell keeping it apart from
    // writing it anew.
    testkit::WriteFile(rootA + "Films/Run/Desktop.ini", "mine");
    ShowChooser();
    EXPECT_FALSE(AllDrivesListed);
    EXPECT_EQ(model::project().ProjectsLocation(), rootA + "Films/");
    EXPECT_EQ(f_gate->l_location->text(), rootA + "Films/");
    EXPECT_EQ(Captions(), (QStringList{" ..", "Older", "Run"}));
    // The kind is the first sort key, and "aparent" comes before "dir" and "project", which keeps
    // the way up at the top of the list.
    EXPECT_EQ(f_gate->lv_projects->subItems(0), (QStringList{" ", volA.base, "aparent"}));
    EXPECT_EQ(f_gate->lv_projects->imageIndex(0), 0);
    EXPECT_EQ(f_gate->lv_projects->selectedIndex(), RowOf("Run"));
    EXPECT_TRUE(f_gate->b_ok->isEnabled());
    EXPECT_EQ(testkit::ReadFile(rootA + "Films/Run/Desktop.ini"), "mine") << "an existing tip file is kept";

    // The remembered projects root, in any letter case, lists every drive.
    f_gate->done(0);
    // On a case-sensitive file system this is a second folder beside ZTXProjects. It has to exist,
    // or the fallback for a missing location would be what lists the drives.
    testkit::MakeFolder(volB.base + "ztxprojects");  // a root in other letter case
    f_io->m_last = {volB.base + "ztxprojects/clay.kvo"};
    ASSERT_TRUE(f_io->SaveProgramIni());
    ShowChooser();
    EXPECT_TRUE(AllDrivesListed);
    EXPECT_EQ(f_gate->l_location->text(), "-");
    EXPECT_EQ(f_gate->lv_projects->selectedIndex(), RowOf("clay"));
    EXPECT_TRUE(f_gate->b_ok->isEnabled());
    EXPECT_EQ(f_gate->lb_lseqs->count(), 0) << "selected, not clicked";

    // A click on the selected row: the location becomes its drive's projects root.
    Q_EMIT f_gate->lv_projects->itemClicked(f_gate->lv_projects->topLevelItem(RowOf("clay")), 0);
    EXPECT_EQ(model::project().ProjectsLocation(), rootB);
    EXPECT_EQ(f_gate->l_location->text(), rootB);
    EXPECT_EQ(f_gate->SelectedProjectFolder, rootB + "clay");
}

// A mouse click on another project shows that project at once: its sequences and OK, not the row before.
TEST_F(Chooser, AMouseClickOnARowShowsThatRowAtOnce)
{
    // Replaces the Walk project from SetUp with one that has a sequence. The third field of such a
    // line is the name shown in the sequence list.
    MakeProject(rootA, "Walk", {rootA + "Walk/Seq1/@Video_01/f0001.jpg|1|Steps|1|95|1|3|"});
    MakeProject(rootA, "Hop", {rootA + "Hop/SeqA/@Video_01/f0001.jpg|1|Jump|1|95|1|3|",
                               rootA + "Hop/SeqB/@Video_01/f0001.jpg|2|Land|1|95|1|3|"});
    Start(rootA + "Walk.kvo");
    ShowChooser();
    ASSERT_EQ(f_gate->lv_projects->selectedIndex(), RowOf("Walk"));
    // An item view receives its mouse events on the viewport, and visualItemRect gives the row in
    // the viewport's coordinates.
    auto click = [this](const QString& caption) {
        QTreeWidget* list = f_gate->lv_projects;
        const QRect rect = list->visualItemRect(list->topLevelItem(RowOf(caption)));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    };
    struct Case {
        QString row;
        QStringList sequences;
        bool ok;
    };
    // The order matters, since each case starts from the state the one before it left: Films still
    // shows Hop's two sequences, and Walk must then replace them.
    const Case cases[] = {
        {"Hop", {"Jump", "Land"}, true},
        {"Films", {"Jump", "Land"}, false},  // a folder row: OK off, the list stays
        {"Walk", {"Steps"}, true},
        {"Walk", {"Steps"}, true},  // the current row clicked again
    };
    for (const Case& c : cases) {
        click(c.row);
        QStringList shown;
        for (int i = 0; i < f_gate->lb_lseqs->count(); ++i)
            shown << f_gate->lb_lseqs->item(i)->text();
        EXPECT_EQ(f_gate->lv_projects->selectedIndex(), RowOf(c.row)) << c.row.toStdString();
        EXPECT_EQ(shown, c.sequences) << c.row.toStdString();
        EXPECT_EQ(f_gate->b_ok->isEnabled(), c.ok) << c.row.toStdString();
        // Checked for project rows only; for Films the table states just that OK is off.
        if (c.ok)
            EXPECT_EQ(f_gate->SelectedProjectFolder, rootA + c.row) << c.row.toStdString();
    }
}

TEST_F(Chooser, MissingRememberedLocationFallsBackToTheHomeProjectsRoot)
{
    // The fake home volume must really be the default, or the fallback below would be checked
    // against the wrong folder.
    ASSERT_EQ(platform::DefaultProjectsLocation("ZTXProjects/"), rootA);
    Start(testkit::TestFolder() + "gone/Old/Old.kvo");
    ShowChooser();
    EXPECT_TRUE(AllDrivesListed) << "the home drive's projects root";
    EXPECT_EQ(f_gate->l_location->text(), "-");
    EXPECT_EQ(Captions(), (QStringList{"Films", "clay", "Walk"}));

    // Without drives the fallback is listed as a folder.
    f_gate->done(0);
    // With no drive left there is nothing to combine, so rootA is listed like any other folder: it
    // gets a parent row, and clay from the other volume is gone.
    drives.drives.clear();
    f_Storage->FormShow();
    ShowChooser();
    EXPECT_FALSE(AllDrivesListed);
    EXPECT_EQ(model::project().ProjectsLocation(), rootA);
    EXPECT_EQ(f_gate->l_location->text(), rootA);
    EXPECT_EQ(Captions(), (QStringList{" ..", "Films", "Walk"}));
}

TEST_F(Chooser, DoubleClickOpensFoldersAndGoesBackUp)
{
    Start({});
    ShowChooser();
    Select("Films");
    // The handler works on the selected row, which is why each double click here is preceded by
    // Select.
    f_gate->lv_projectsDblClick();
    EXPECT_FALSE(AllDrivesListed);
    EXPECT_EQ(model::project().ProjectsLocation(), rootA + "Films/");
    EXPECT_EQ(f_gate->l_location->text(), rootA + "Films/");
    EXPECT_EQ(Captions(), (QStringList{" ..", "Run"}));

    Select(" ..");
    f_gate->lv_projectsDblClick();
    EXPECT_TRUE(AllDrivesListed) << "back at the projects root: every drive again";
    EXPECT_EQ(f_gate->l_location->text(), "-");
    EXPECT_EQ(Captions(), (QStringList{"Films", "clay", "Walk"}));

    // Going up from a folder that is not a root lists its parent.
    testkit::MakeFolder(rootA + "Films/Deep");
    Select("Films");
    f_gate->lv_projectsDblClick();
    Select("Deep");
    f_gate->lv_projectsDblClick();
    // An empty folder still has its parent row, so the user can always get out again.
    EXPECT_EQ(Captions(), QStringList{" .."});
    Select(" ..");
    f_gate->lv_projectsDblClick();
    EXPECT_EQ(model::project().ProjectsLocation(), rootA + "Films/");
    EXPECT_EQ(Captions(), (QStringList{" ..", "Deep", "Run"}));
}

TEST_F(Chooser, SequencesAreListedWithTheArmedOneSelectedAndPreviewed)
{
    // Only Seq2 is made on disk. Seq1 stays missing, to show that listing a sequence creates no
    // folder for it.
    const QString seq2 = testkit::MakeFolder(rootA + "Walk/Seq2/@Video_01");
    const QString thumbs = testkit::MakeFolder(rootA + "Walk/Seq2/X-Files/thumbs_01");
    const QString variants = testkit::MakeFolder(rootA + "Walk/Seq2/X-Files/x-seq");
    testkit::WritePicture(thumbs + "f0001.jpg", testkit::SolidImage(32, 24, Qt::red));
    testkit::WritePicture(thumbs + "f0002.jpg", testkit::SolidImage(32, 24, Qt::blue));
    // The history file is empty and only its name is of use: take_history.xsq leads to take.xsq
    // beside it, whose lines supply the frames.
    testkit::WriteFile(variants + "take_history.xsq", "");
    // Three frame lines name .tif pictures, and the preview looks for .jpg files of the same name
    // among the thumbnails. The closing END line yields no frame.
    ASSERT_TRUE(text_file::Save(variants + "take.xsq", {"*,1,00:00:00:00,f0001.tif,1", ",2,00:00:00:01,f0002.tif,0",
                                                         ",3,00:00:00:02,f0003.tif,0", "END"}));
    // A folder elsewhere that a project line names is never given a tip file.
    const QString foreign = testkit::MakeFolder(testkit::TestFolder() + "foreign/Seq9/@Video_01", {"f0001.jpg"});
    // The first two paths do not exist. The part from the project folder on is kept and put under
    // the real one, so "/media/old/ZTXProjects/Walk/Seq2/" becomes rootA + "Walk/Seq2/". The last
    // field is the sequence's state, and 0 on the second line makes it the armed one.
    MakeProject(rootA, "Walk",
                {"/media/old/ZTXProjects/Walk/Seq1/@Video_01/f0001.jpg|1|First|1|95|1|3|",
                 "/media/old/ZTXProjects/Walk/Seq2/@Video_01/f0001.jpg|2|Second|3|95|1|0|",
                 foreign + "f0001.jpg|3|Elsewhere|1|95|1|3|"});
    Start(rootA + "Walk.kvo");
    ShowChooser();
    ASSERT_EQ(f_gate->lv_projects->selectedIndex(), RowOf("Walk"));
    // Restoring the remembered project only selects its row; the sequences are listed by the
    // click.
    f_gate->lv_projectsClick();

    ASSERT_EQ(f_gate->lb_lseqs->count(), 3);
    EXPECT_EQ(f_gate->lb_lseqs->item(0)->text(), "First");
    // Row n of the sequence list belongs to entry n here. An entry is the sequence folder, without
    // the @Video_01 part and the picture name.
    EXPECT_EQ(f_gate->lb_prevpaths, (QStringList{rootA + "Walk/Seq1/", rootA + "Walk/Seq2/",
                                                 testkit::TestFolder() + "foreign/Seq9/"}))
        << "missing paths re-based onto the project";
    EXPECT_EQ(f_gate->lb_lseqs->currentRow(), 1) << "the armed sequence";
    EXPECT_TRUE(QFileInfo::exists(rootA + "Walk/Seq2/Desktop.ini"));
    EXPECT_EQ(text_file::Read(rootA + "Walk/Seq2/Desktop.ini").lines.value(2), "InfoTip=Zoetrix Sequence Folder");
    EXPECT_FALSE(QFileInfo::exists(testkit::TestFolder() + "foreign/Seq9/Desktop.ini"));
    EXPECT_FALSE(QFileInfo::exists(rootA + "Walk/Seq1")) << "a missing folder is not created";

    // The preview runs through the thumbnails of the history's X-Sequencer file.
    EXPECT_EQ(f_gate->lb_xseqfiles, (QStringList{thumbs + "f0001.jpg", thumbs + "f0002.jpg", thumbs + "f0003.jpg"}));
    // Selecting the armed sequence was enough to start the preview; nothing else in the test
    // starts the loop.
    EXPECT_TRUE(f_gate->i_gatePrev->isVisible());
    EXPECT_TRUE(f_gate->t_prevloop->isActive());
    // JPEG does not keep colours exactly, so the checks ask for more than 200 rather than 255.
    EXPECT_GT(f_gate->PreviewPicture.pixelColor(0, 0).red(), 200) << "the first thumbnail";
    // The index names the next thumbnail to show, not the current one: with picture 0 on screen it
    // is 1.
    EXPECT_EQ(f_gate->PreviewLoopIndex, 1);
    f_gate->t_prevloopTimer();
    EXPECT_GT(f_gate->PreviewPicture.pixelColor(0, 0).blue(), 200);
    EXPECT_EQ(f_gate->PreviewLoopIndex, 2);
    f_gate->t_prevloopTimer();
    // f0003.jpg is in the list but not on disk yet. The index stays at 2, so the next tick tries
    // the same picture again.
    EXPECT_EQ(f_gate->PreviewLoopIndex, 2) << "a missing thumbnail holds the loop";
    testkit::WritePicture(thumbs + "f0003.jpg", testkit::SolidImage(32, 24, Qt::green));
    f_gate->t_prevloopTimer();
    EXPECT_EQ(f_gate->PreviewLoopIndex, 0) << "wraps after the last";

    // A sequence without thumbnails stops the preview.
    f_gate->lb_lseqs->setCurrentRow(0);
    EXPECT_FALSE(f_gate->t_prevloop->isActive());
    EXPECT_FALSE(f_gate->i_gatePrev->isVisible());
    EXPECT_EQ(f_gate->PreviewLoopIndex, 0);
    EXPECT_TRUE(f_gate->lb_xseqfiles.isEmpty());
}

TEST_F(Chooser, AMissingSequenceFolderIsLookedForOnTheLocationsDrive)
{
    // The project's line names a folder that neither exists nor re-bases into the project; the same
    // path on the drive of the shown location has the thumbnails.
    const QString onB = volB.base + "Archive/Seq5/";
    const QString thumbs = testkit::MakeFolder(onB + "X-Files/thumbv_01");
    testkit::WritePicture(thumbs + "f0001.jpg", testkit::SolidImage(16, 12, Qt::green));
    ASSERT_TRUE(text_file::Save(testkit::MakeFolder(onB + "X-Files/x-seq") + "a.xsq", {",1,00:00:00:00,f0001.tif,1"}));
    Start({});
    ShowChooser();
    Select("Walk");
    // The path is set by hand because a project line could not give it: it lies outside the
    // project and exists nowhere.
    f_gate->lb_prevpaths = {volA.base + "Archive/Seq5/"};
    {
        // Without the blocker, setCurrentRow would run the selection handler before the label
        // names the other drive.
        const QSignalBlocker quiet(f_gate->lb_lseqs);
        f_gate->lb_lseqs->clear();
        f_gate->lb_lseqs->addItem("Moved");
        f_gate->lb_lseqs->setCurrentRow(0);
    }
    // The drive to search is taken from the location shown, so rootB directs the lookup to the
    // second volume.
    f_gate->l_location->setText(rootB);
    // Called directly now that list, path and location agree.
    f_gate->lb_lseqsSelect();
    EXPECT_EQ(f_gate->lb_xseqfiles, QStringList{thumbs + "f0001.jpg"});
    EXPECT_TRUE(f_gate->t_prevloop->isActive());
    EXPECT_GT(f_gate->PreviewPicture.pixelColor(0, 0).green(), 200);
}

TEST_F(Chooser, OkOpensTheSelectedProject)
{
    Start({});
    ShowChooser();
    Select("clay");
    f_gate->cb_users->setCurrentIndex(0);
    f_gate->b_ok->click();
    EXPECT_TRUE(AskedTexts().isEmpty()) << AskedTexts().join('|').toStdString();
    // Stopping the timer is what keeps the program running once the chooser has gone.
    EXPECT_FALSE(f_gate->t_gate->isActive());
    EXPECT_FALSE(f_gate->isVisible());
    EXPECT_EQ(f_gate->result(), QDialog::Accepted);
    EXPECT_EQ(model::project().ProjectsLocation(), rootB);
    EXPECT_EQ(model::project().ProjectFolder(), rootB + "clay/");
    EXPECT_EQ(model::project().ProjectName(), "clay");
    EXPECT_EQ(model::project().ProjectFile(), rootB + "clay/clay.kvo");
    EXPECT_EQ(model::startup().CurrentUser(), "Default");
    EXPECT_EQ(model::playback().FirstFrameNumber(), 1);
    // The remembered entry leaves out the project's folder: the project file is rootB +
    // "clay/clay.kvo", the entry rootB + "clay.kvo".
    EXPECT_EQ(LastLines(), QStringList{rootB + "clay.kvo"});
    EXPECT_TRUE(Form1->isEnabled());
    EXPECT_TRUE(Form1->isVisible());
}

// The open waits while it lists the armed sequence again; a socket command that arrives in that wait is
// dropped instead of running in the middle of the open. The device reset's wait runs no event at all: the
// reset's last steps follow it from the event loop.
TEST_F(Chooser, ARemoteCommandArrivingWhileTheProjectOpensIsDropped)
{
    // Three real pictures back the armed sequence, so opening the project has something to list
    // and reaches the wait.
    const QString frames = testkit::MakeFolder(rootB + "clay/walk/@Still_01");
    for (const char* name : {"walk00001.bmp", "walk00002.bmp", "walk00003.bmp"})
        ASSERT_TRUE(ImageFileIO::SaveImageFile(testkit::PatternImage(64, 48), frames + name).ok());
    MakeProject(rootB, "clay", {frames + "walk00001.bmp|1|walk|3|95|1|0|"});  // state 0: armed
    Start({});
    ShowChooser();
    Select("clay");
    f_gate->cb_users->setCurrentIndex(0);
    struct Delivery {
        bool projectOpen;
        QString answer;
    };
    QList<Delivery> deliveries;
    // The hook stands in for a command arriving during a wait: each call notes whether the project
    // was already marked open and what the command was answered.
    platform::SetWaitHook([&] {
        // A separator of the File menu: a command that does nothing when it runs.
        deliveries.append({model::project().ProjectOpen(), startup::AnswerExecMenu(0, 1)});
    });
    f_gate->b_ok->click();
    // The hook refers to local variables of this test, so it is removed before anything else can
    // wait.
    platform::SetWaitHook({});
    EXPECT_TRUE(AskedTexts().isEmpty()) << AskedTexts().join('|').toStdString();
    ASSERT_TRUE(model::project().ProjectOpen());
    EXPECT_EQ(model::frames().SequenceFrameCount(), 3) << "the armed sequence was listed";
    // Counts the deliveries that came after the project had been marked open; there must be none.
    int whileOpen = 0;
    for (const Delivery& d : deliveries) {
        whileOpen += d.projectOpen ? 1 : 0;
        EXPECT_EQ(d.answer, QString("DROPPED")) << "project open: " << d.projectOpen;
    }
    EXPECT_EQ(whileOpen, 0) << "the open ran events in a wait after it had marked the project open";
    // The same command runs now, so the earlier refusals came from the open in progress and not
    // from the command itself.
    EXPECT_EQ(startup::AnswerExecMenu(0, 1), QString("DONE")) << "once the open has finished";
}

TEST_F(Chooser, OkRefusesAFileThatIsNotAProjectFileAndNeverWritesIt)
{
    QByteArray junk;
    // A fixed seed gives the same bytes on every run, so a failure can be repeated. The top byte
    // of each value is used because the low bits of such a generator have short cycles.
    quint32 seed = 12345;
    for (int i = 0; i < 4096; ++i) {
        seed = seed * 1103515245u + 12345u;
        junk.append(char(seed >> 24));
    }
    // Readable text with known section headers but no name line in [PROJECT]; it has to be refused
    // just like the random bytes.
    const QByteArray named = "[PROGRAM]\r\nPraxinor=2025.07\r\n[PROJECT]\r\nsize=25\r\n";
    // Written before the chooser is shown, since the .kvo file is what makes Junk a project row
    // that can be selected.
    testkit::WriteFile(rootA + "Junk/Junk.kvo", junk);
    Start({});
    ShowChooser();
    Responder().SetAnswer("The file", myDialogs::mbOK);
    for (const QByteArray& bytes : {junk, named}) {
        SCOPED_TRACE(bytes.left(12).toHex().toStdString());
        testkit::WriteFile(rootA + "Junk/Junk.kvo", bytes);
        Select("Junk");
        // Counted per round, so the second file has to raise its own question.
        const int asked = int(AskedTexts().size());
        f_gate->b_okClick();
        ASSERT_EQ(AskedTexts().size(), asked + 1);
        EXPECT_TRUE(AskedTexts().back().startsWith("The file " + rootA + "Junk/Junk.kvo is not a project file: "))
            << AskedTexts().back().toStdString();
        EXPECT_TRUE(f_gate->isVisible());
        EXPECT_TRUE(f_gate->t_gate->isActive());
        EXPECT_FALSE(model::project().ProjectOpen());
        EXPECT_TRUE(model::project().ProjectFile().isEmpty());
        EXPECT_TRUE(model::project().ProjectName().isEmpty());
        // The raw bytes are compared, so even a change of line ends would be noticed.
        EXPECT_EQ(testkit::ReadFile(rootA + "Junk/Junk.kvo"), bytes);
    }
}

TEST_F(Chooser, OkRefusesAProjectFileCutShortAndNeverWritesIt)
{
    // The text is 137 bytes long, so the cut keeps 68 and ends inside the section header, at
    // "[SEQUENCE". The name line survives, which is why the file counts as a damaged project file
    // and not as some other kind of file.
    const QByteArray whole = "[PROGRAM]\r\nPraxinor=2025.07\r\n[PROJECT]\r\nname=Cut\r\nsize=25\r\n[SEQUENCES]\r\nindex=1\r\n"
                             "/p/a0001.jpg|1|a|10|95|1|0|\r\n[MARKERS]\r\nindex=1\r\n5|1|a\r\n";
    const QByteArray cut = whole.left(whole.size() / 2);
    testkit::WriteFile(rootA + "Cut/Cut.kvo", cut);
    Start({});
    ShowChooser();
    Responder().SetAnswer("The project file", myDialogs::mbOK);
    Select("Cut");
    f_gate->b_okClick();
    ASSERT_EQ(AskedTexts().size(), 1);
    EXPECT_TRUE(AskedTexts().back().startsWith("The project file " + rootA + "Cut/Cut.kvo is damaged: "))
        << AskedTexts().back().toStdString();
    EXPECT_TRUE(f_gate->isVisible());
    EXPECT_FALSE(model::project().ProjectOpen());
    // The half file must stay as it was, since saving over it would lose whatever could still be
    // recovered.
    EXPECT_EQ(testkit::ReadFile(rootA + "Cut/Cut.kvo"), cut);
}

TEST_F(Chooser, OkNeverOpensAProjectWhoseFileIsGone)
{
    Start({});
    ShowChooser();
    Select("Walk");
    // Removed after the selection, so the row is out of date by the time OK acts on it.
    QFile::remove(rootA + "Walk/Walk.kvo");
    Responder().SetAnswer("The project file", myDialogs::mbOK);
    f_gate->b_okClick();
    EXPECT_EQ(AskedTexts(), QStringList{"The project file " + rootA + "Walk/Walk.kvo no longer exists."});
    EXPECT_TRUE(f_gate->t_gate->isActive()) << "leaving now still ends the program";
    EXPECT_TRUE(f_gate->isVisible());
    EXPECT_TRUE(model::project().ProjectFile().isEmpty());
    // Without its .kvo file Walk counts as a folder and moves up among the folders, ahead of the
    // project clay.
    EXPECT_EQ(Captions(), (QStringList{"Films", "Walk", "clay"})) << "listed again: Walk is now a folder";
    EXPECT_TRUE(AllDrivesListed);

    // OK without a project row changes nothing either.
    Select("Films");
    f_gate->b_okClick();
    EXPECT_TRUE(f_gate->t_gate->isActive());
    EXPECT_TRUE(f_gate->isVisible());
}

// A project folder made outside the program with a line break in its name would split the settings file's
// one-line entries of the last project: it is refused, and nothing is written.
TEST_F(Chooser, OkRefusesAProjectWhosePathHoldsALineBreak)
{
    MakeProject(rootA, "Two\nLines");
    Start({});
    ShowChooser();
    // Taken after the show, because the first run has just written the settings file that must not
    // change from here on.
    const QStringList last = LastLines();
    Responder().SetAnswer("The project " + rootA, myDialogs::mbOK);
    Select("Two\nLines");
    f_gate->b_okClick();
    EXPECT_EQ(AskedTexts(), QStringList{"The project " + rootA + "Two\nLines/ cannot be used: its path holds a line "
                                        "break or another control character, which the program's settings cannot "
                                        "keep. Rename the folder and try again."});
    EXPECT_TRUE(f_gate->isVisible());
    EXPECT_FALSE(model::project().ProjectOpen());
    EXPECT_EQ(LastLines(), last);
}

TEST_F(Chooser, KeyboardSelectsAndOpens)
{
    Start({});
    bool opened = false;
    // exec blocks, so the key presses are queued first and run inside its event loop.
    QTimer::singleShot(0, f_gate, [&] {
        EXPECT_EQ(f_gate->focusWidget(), f_gate->lv_projects);
        // Home goes to row 0, Films, and Down to row 1, clay; the rows are sorted by kind and then
        // by caption.
        PressKey(f_gate->lv_projects, Qt::Key_Home);
        PressKey(f_gate->lv_projects, Qt::Key_Down);
        EXPECT_EQ(f_gate->lv_projects->selectedIndex(), 1);
        EXPECT_EQ(f_gate->SelectedProjectFolder, rootB + "clay") << "keyboard selection runs the row click";
        // Return opens the selected project and thereby ends exec; if it did not, the test would
        // stay in the dialog.
        PressKey(f_gate->lv_projects, Qt::Key_Return);
        opened = true;
    });
    f_gate->exec();
    EXPECT_TRUE(opened);
    EXPECT_EQ(model::project().ProjectFile(), rootB + "clay/clay.kvo");
    EXPECT_FALSE(f_gate->t_gate->isActive());
    // The shortcuts come from the ampersands in "New &Project" and "New &Folder".
    EXPECT_EQ(f_gate->Button3->shortcut(), QKeySequence(Qt::ALT | Qt::Key_P));
    EXPECT_EQ(f_gate->Button4->shortcut(), QKeySequence(Qt::ALT | Qt::Key_F));
}

TEST_F(Chooser, NewProjectOpensTheCreatedProject)
{
    Start({});
    ShowChooser();
    // Button3Click shows the name window and waits for it, so the input has to be queued
    // beforehand.
    QTimer::singleShot(0, f_New, [] {
        f_New->e_project->setText("Bounce");
        f_New->Button1Click();
    });
    bool settingsShown = false;
    // The settings window opens during the same call and has to be closed here, or Button3Click
    // would not return.
    testkit::AnswerWhenOpen(f_properties, [&] {
        // Read at the moment the window appears, which shows that the project was open by then and
        // not only afterwards.
        settingsShown = model::project().ProjectOpen();
        f_properties->b_closeClick();
    });
    f_gate->Button3Click();
    EXPECT_TRUE(settingsShown) << "a new project opens the settings window once it is open";
    EXPECT_FALSE(f_properties->isVisible());
    EXPECT_TRUE(AskedTexts().isEmpty()) << AskedTexts().join('|').toStdString();
    const QString folder = rootB + "Bounce/";
    EXPECT_TRUE(QFileInfo(folder + "Bounce.kvo").isFile()) << "on the drive with the most space";
    EXPECT_EQ(model::project().ProjectFile(), folder + "Bounce.kvo");
    EXPECT_EQ(model::project().ProjectsLocation(), rootB) << "the project's parent";
    EXPECT_TRUE(model::project().ProjectOpen());
    EXPECT_TRUE(model::captureSetup().CurrentDeviceName().isEmpty());
    EXPECT_FALSE(f_gate->t_gate->isActive());
    EXPECT_FALSE(f_gate->isVisible());
    EXPECT_EQ(LastLines(), QStringList{rootB + "Bounce.kvo"});
    EXPECT_EQ(text_file::Read(folder + "Desktop.ini").lines.value(2), "InfoTip=Zoetrix Project Folder")
        << "the name dialog gives the new project its tip file";
    // The project's next save still names it.
    ASSERT_TRUE(f_io->SaveProject());
    EXPECT_TRUE(text_file::Read(folder + "Bounce.kvo").lines.contains("name=Bounce"));
}

TEST_F(Chooser, ANewProjectMadeAfterAnotherStartsWithoutItsRateSoundAndLipSyncSheet)
{
    // "Walk" plays at 25 with a sound track whose lip-sync sheet has a mouth in its first row.
    const QString walk = rootA + "Walk/";
    // 16000 bytes of silence are one second of mono 16-bit sound at 8000 samples a second. The
    // sheet lies beside it under the same base name.
    testkit::WriteFile(walk + "talk.wav", testkit::WavFile(1, 16, 8000, QByteArray(16000, 0)));
    testkit::WriteFile(walk + "talk.xsh", "[Mouth]\r\n00000=A\r\n[MouthID]\r\n00000=1\r\n");
    QStringList lines = ProjectLines("Walk");
    // Position 4 is the [SEQUENCES] header, so the line becomes the last one of [PROJECT]. The
    // file stores the rate's position in the list of rates, not the rate itself.
    lines.insert(4, "playfps=" + QString::number(project_file::PlaybackRates().indexOf("25")));
    lines << "[AUDIOSCOPES]" << "index=1" << walk + "talk.wav" << "[MARKERS]" << "index=0";
    ASSERT_TRUE(text_file::Save(walk + "Walk.kvo", lines));
    Start({});
    ShowChooser();
    Select("Walk");
    f_gate->b_okClick();
    ASSERT_TRUE(model::project().ProjectOpen());
    // These conditions have to hold first: if Walk's sound, rate and sheet had not been loaded,
    // their absence later would prove nothing.
    ASSERT_TRUE(model::audio().AudioOpened());
    ASSERT_EQ(f_properties->cb_playbackFPS->currentText(), "25");
    ASSERT_GT(f_xsheet->RowCount(), 0);
    ASSERT_EQ(f_xsheet->SubItem(0, 2), "A");

    // Opening Walk hid the chooser, so it is shown again for the second project of the same
    // session.
    ShowChooser();
    QTimer::singleShot(0, f_New, [] {
        f_New->e_project->setText("Bounce");
        f_New->Button1Click();
    });
    // Caught while the settings window is open, so it is what the user would see and not a value
    // set after closing.
    QString shownRate;
    testkit::AnswerWhenOpen(f_properties, [&] {
        shownRate = f_properties->cb_playbackFPS->currentText();
        f_properties->b_closeClick();
    });
    f_gate->Button3Click();
    ASSERT_EQ(model::project().ProjectName(), "Bounce");
    EXPECT_EQ(shownRate, "24") << "the settings window shows the new project's own rate";
    EXPECT_EQ(model::options().Values().cb_playbackFPS, "24");
    EXPECT_FALSE(model::audio().AudioOpened());
    EXPECT_TRUE(model::audio().AudioFile().isEmpty());
    EXPECT_TRUE(model::audio().AudioFolder().isEmpty());
    EXPECT_EQ(f_xsheet->RowCount(), 0);
    // Saving shows whether anything of Walk is still held in memory, since it would then be
    // written into Bounce's file.
    ASSERT_TRUE(f_io->SaveProject());
    const QStringList bounce = text_file::Read(model::project().ProjectFile()).lines;
    EXPECT_TRUE(bounce.contains("playfps=" + QString::number(project_file::PlaybackRates().indexOf("24"))));
    const qsizetype audio = bounce.indexOf("[AUDIOSCOPES]");
    ASSERT_GE(audio, 0);
    // Two lines below the header is the place of the first sound entry. value gives an empty text
    // when the file ends earlier, which passes as well.
    EXPECT_FALSE(bounce.value(audio + 2).endsWith("talk.wav")) << bounce.join('|').toStdString();
    // The old project's sheet keeps its row.
    EXPECT_TRUE(text_file::Read(walk + "talk.xsh").lines.contains("00000=A"));
}

TEST_F(Chooser, ASettingsFileOfRandomBytesIsKeptAsideAndNewProjectsGoIntoTheProjectsRoot)
{
    Start({});
    QByteArray junk;
    quint32 seed = 777;
    for (int i = 0; i < 2048; ++i) {
        seed = seed * 1664525u + 1013904223u;
        junk.append(char(seed >> 24));
    }
    // Written after Start, which removes any settings file, and before the show that reads it.
    testkit::WriteFile(model::startup().ProgramFolder() + "Zoetrix.ini", junk);
    Responder().SetAnswer("The program settings file", myDialogs::mbOK);
    ShowChooser();
    ASSERT_EQ(AskedTexts().size(), 1);
    EXPECT_TRUE(AskedTexts().front().contains("Zoetrix.ini.bad")) << AskedTexts().front().toStdString();
    EXPECT_EQ(testkit::ReadFile(model::startup().ProgramFolder() + "Zoetrix.ini.bad"), junk);
    // Nothing usable could be read, so the projects root falls back to its default; new projects
    // need it to find their place.
    EXPECT_EQ(model::session().ProjectsRoot(), "ZTXProjects/");

    QTimer::singleShot(0, f_New, [] {
        f_New->e_project->setText("Bounce");
        f_New->Button1Click();
    });
    testkit::AnswerWhenOpen(f_properties, [] { f_properties->b_closeClick(); });
    f_gate->Button3Click();
    EXPECT_EQ(model::project().ProjectFile(), rootB + "Bounce/Bounce.kvo");
    EXPECT_TRUE(QFileInfo(model::project().ProjectFile()).isFile());
    // A fresh settings file has taken the place of the one set aside and names the default root.
    EXPECT_TRUE(text_file::Read(model::startup().ProgramFolder() + "Zoetrix.ini").lines.contains("ZTXProjects/"));
}

TEST_F(Chooser, FailedOrCancelledNewProjectOpensNothing)
{
    Start({});
    ShowChooser();
    // The projects root of the chosen drive cannot be made.
    QDir(rootB).removeRecursively();
    testkit::WriteFile(volB.base + "ZTXProjects", "a file in the way");
    Responder().SetAnswer("Error creating directory. (01)", myDialogs::mbOK);
    QTimer::singleShot(0, f_New, [] {
        f_New->e_project->setText("Bounce");
        f_New->Button1Click();
        // After the error the name window stays open for another try, so the test has to cancel it
        // for Button3Click to return.
        EXPECT_TRUE(f_New->isVisible());
        f_New->Button2Click();
    });
    f_gate->Button3Click();
    EXPECT_EQ(AskedTexts(), QStringList{"Error creating directory. (01)"});
    EXPECT_TRUE(f_gate->t_gate->isActive());
    EXPECT_FALSE(model::project().ProjectOpen());
    EXPECT_TRUE(model::project().ProjectFile().isEmpty());
    EXPECT_TRUE(f_gate->isVisible());

    // Cancelled at once: the same.
    QTimer::singleShot(0, f_New, [] { f_New->Button2Click(); });
    f_gate->Button3Click();
    EXPECT_TRUE(f_gate->t_gate->isActive());
    EXPECT_TRUE(f_gate->isVisible());
}

TEST_F(Chooser, NewFolderIsListed)
{
    Start({});
    ShowChooser();
    QTimer::singleShot(0, f_New, [] {
        // Entry 0 is the first volume, chosen explicitly because the larger second one would be
        // used otherwise.
        f_New->cb_storage->setCurrentIndex(0);
        f_New->e_project->setText("Shorts");
        f_New->Button1Click();
    });
    f_gate->Button4Click();
    EXPECT_TRUE(QFileInfo(rootA + "Shorts").isDir());
    // A new folder is entered at once, so the list shows only its parent row and no longer covers
    // all drives.
    EXPECT_EQ(model::project().ProjectsLocation(), rootA + "Shorts/");
    EXPECT_EQ(f_gate->l_location->text(), rootA + "Shorts/");
    EXPECT_EQ(Captions(), QStringList{" .."});
    EXPECT_FALSE(AllDrivesListed);
    EXPECT_TRUE(f_gate->t_gate->isActive());
    EXPECT_TRUE(f_gate->isVisible());

    // Cancelled: the list stays.
    QTimer::singleShot(0, f_New, [] { f_New->Button2Click(); });
    f_gate->Button4Click();
    EXPECT_EQ(model::project().ProjectsLocation(), rootA + "Shorts/");
    EXPECT_EQ(Captions(), QStringList{" .."});
}

TEST_F(Chooser, CancelClosesWithTheProjectStillOpen)
{
    Start({});
    ShowChooser();
    f_gate->close();
    // The close request is turned down by the window and the gate stays active, so the Cancel
    // handler below is what really ends it.
    EXPECT_TRUE(f_gate->isVisible()) << "only its own buttons close it";
    EXPECT_TRUE(model::session().GateActive());
    f_gate->b_cancelClick();
    EXPECT_FALSE(f_gate->isVisible());
    EXPECT_TRUE(model::project().ProjectOpen());
    EXPECT_FALSE(model::session().GateActive()) << "the chooser is no longer showing";
}

// Escape and the title bar's close button take the window's own way out: the Exit question while no
// project is open, Cancel back to the open project once there is one.
TEST_F(Chooser, EscapeAndTheCloseButtonTakeTheWayOutTheWindowShows)
{
    Start({});
    ShowChooser();
    // Both roads must lead to the same question, so they share one set of checks.
    const struct {
        const char* what;
        std::function<void()> press;
    } roads[] = {
        {"Escape", [] { QTest::keyClick(f_gate, Qt::Key_Escape); }},
        {"close button", [] { f_gate->close(); }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.what);
        Responder().SetAnswer("Leave the application?", myDialogs::mbNo);
        const int asked = int(AskedTexts().size());
        road.press();
        // The question may come from the event loop after the key or close call has returned, so
        // the test waits for the count to rise.
        ASSERT_TRUE(QTest::qWaitFor([&] { return AskedTexts().size() > asked; }, 120000));
        EXPECT_EQ(AskedTexts().back(), "Leave the application?");
        EXPECT_TRUE(f_gate->isVisible()) << "answered No";
        EXPECT_FALSE(model::session().Closing());
    }

    // The visible Cancel button decides the way out: with it showing, Escape runs Cancel and asks
    // nothing.
    f_gate->b_cancel->show();
    const int asked = int(AskedTexts().size());
    QTest::keyClick(f_gate, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([] { return !f_gate->isVisible(); }, 120000));
    EXPECT_EQ(AskedTexts().size(), asked);
    EXPECT_TRUE(model::project().ProjectOpen());
    EXPECT_FALSE(model::session().Closing());
}

TEST_F(Chooser, DownloadLeavesWithoutAsking)
{
    Start({});
    ShowChooser();
    f_gate->b_downClick();
    EXPECT_TRUE(AskedTexts().isEmpty());
    // The handler marks the session as closing itself and leaves t_gate running, unlike opening a
    // project, which stops it.
    EXPECT_TRUE(model::session().Closing());
    EXPECT_FALSE(f_gate->isVisible());
    EXPECT_TRUE(f_gate->t_gate->isActive()) << "start-up then ends the program";
}

// --- The version check, against a server on this machine only

namespace {

// Answers one request with body and keeps the request it got.
class VersionServer : public QObject {
public:
    explicit VersionServer(QByteArray body) : body_(std::move(body))
    {
        // No port is given, so the system picks a free one and Page reports it. A non-fatal check
        // is needed here because a fatal one cannot be used in a constructor.
        EXPECT_TRUE(server.listen(QHostAddress::LocalHost));
        connect(&server, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* socket = server.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                // A request may arrive in several pieces; they are collected until the blank line
                // that ends the header.
                request += socket->readAll();
                if (!request.contains("\r\n\r\n"))
                    return;
                // The reply has no length field; closing the connection marks its end, and
                // disconnectFromHost sends the waiting bytes before it does so.
                socket->write("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n\r\n" + body_);
                socket->disconnectFromHost();
            });
        });
    }
    QString Page() const { return QString("http://127.0.0.1:%1/version.php").arg(server.serverPort()); }

    QTcpServer server;
    QByteArray request;

private:
    QByteArray body_;
};

// Stores the page address where the program keeps its settings; sync writes it out at once, so it
// is in place before the check reads it.
void PointUpdateCheckAt(const QString& page)
{
    QSettings store(program_settings::RegistryFile(), QSettings::IniFormat);
    store.setValue("Web/UpdateCheckPage", page);
    store.sync();
}

}  // namespace

TEST_F(Chooser, UpdateCheckReadsTheReplyAndShowsNothing)
{
    Start({});
    VersionServer server("ZTX|2025.07|250801\r\n<p>more</p>\r\n");
    PointUpdateCheckAt(server.Page());
    // Set before the show, since the show itself starts the check.
    f_properties->cb_checkUpdate->setChecked(true);
    ShowChooser();  // the show runs the check
    ASSERT_TRUE(WaitFor([] { return f_gate->UpdateDone; }, 120000));
    const QByteArray firstLine = server.request.left(server.request.indexOf("\r\n"));
    // The expected query is built from this machine's own facts, so the comparison holds wherever
    // the test runs.
    const gate_listing::UpdateFacts facts = gate_listing::LocalUpdateFacts();
    EXPECT_EQ(firstLine, "GET /version.php" + gate_listing::UpdateQuery(facts).toLatin1() + " HTTP/1.1");
    // The reply is kept line by line, and its first line is split at the bars into code, version
    // and build.
    EXPECT_EQ(f_gate->m_update, (QStringList{"ZTX|2025.07|250801", "<p>more</p>"}));
    EXPECT_EQ(f_gate->LastUpdateReply.code, "ZTX");
    EXPECT_EQ(f_gate->LastUpdateReply.version, "2025.07");
    EXPECT_EQ(f_gate->LastUpdateReply.build, "250801");
    // The build differs from the program's own, and still the notice, the button and the blink
    // timer must stay off.
    EXPECT_TRUE(f_gate->LastUpdateReply.otherBuild);
    EXPECT_FALSE(f_gate->l_update->isVisible());
    EXPECT_FALSE(f_gate->b_down->isVisible());
    EXPECT_FALSE(f_gate->t_migotek->isActive());
}

TEST_F(Chooser, UpdateCheckDropsOversizedRepliesAndFailsSilently)
{
    Start({});
    f_properties->cb_checkUpdate->setChecked(true);
    // The first line alone would be a valid reply. Ten bytes beyond the limit, on top of that
    // line, must cause the whole reply to be dropped and not just its tail.
    VersionServer big("ZTX|2025.07|250801\r\n" + QByteArray(gate_listing::UpdateReplyLimit + 10, 'x'));
    PointUpdateCheckAt(big.Page());
    // Called directly, so the check runs without the chooser being shown.
    f_gate->CheckForUpdate();
    ASSERT_TRUE(WaitFor([] { return f_gate->UpdateDone; }, 120000));
    EXPECT_TRUE(f_gate->m_update.isEmpty());
    EXPECT_TRUE(f_gate->LastUpdateReply.code.isEmpty());

    // Nobody listening: nothing is shown and nothing is asked.
    quint16 closedPort = 0;
    {
        // Listening for a moment finds a free port; leaving the block closes it, so the next
        // connection attempt meets nobody.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        closedPort = probe.serverPort();
    }
    PointUpdateCheckAt(QString("http://127.0.0.1:%1/version.php").arg(closedPort));
    f_gate->CheckForUpdate();
    // UpdateDone is set after a failed request too, so waiting for it works for both outcomes.
    ASSERT_TRUE(WaitFor([] { return f_gate->UpdateDone; }, 120000));
    EXPECT_TRUE(f_gate->m_update.isEmpty());
    EXPECT_TRUE(AskedTexts().isEmpty());
}

TEST_F(Chooser, UpdateCheckOnlyWhenEnabled)
{
    Start({});
    VersionServer server("ZTX|2025.07|250706");
    PointUpdateCheckAt(server.Page());
    f_properties->cb_checkUpdate->setChecked(false);
    ShowChooser();
    // The option is tested on both roads, the automatic check of the show and the direct call.
    f_gate->CheckForUpdate();
    // Waits up to 300 ms for a connection, so a request sent with a little delay would still be
    // noticed.
    EXPECT_FALSE(server.server.waitForNewConnection(300));
    EXPECT_FALSE(f_gate->UpdateDone);
}
