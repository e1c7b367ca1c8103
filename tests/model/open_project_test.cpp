/*
 * Checks the open project's state: its place on disk, whether it is open, the program mode and the
 * current sequence, together with the signals that report changes to them. The tests work on the
 * shared object from model::project(), and on model::busy() for the grab gate, so the fixture
 * resets the program state before and after each test. Places are committed apart from opening and
 * closing, and several tests depend on that separation. The step tables keep state from row to
 * row, so their rows must run in the order written.
 */
#include "model/busy.h"
#include "model/open_project.h"
#include "model/program_state.h"
#include "tests/support/open_project.h"

#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>

namespace {

class OpenProjectTest : public ::testing::Test {
protected:
    void SetUp() override { ResetProgramState(); }
    void TearDown() override { ResetProgramState(); }
    model::OpenProject& project = model::project();
};

TEST_F(OpenProjectTest, TheAccessorsGiveWhatTheRoutinesSet)
{
    // The place is built from a location and a name: "/p/ZTXProjects" and "Walk" give the folder
    // "/p/ZTXProjects/Walk/" and, inside it, the file "Walk.kvo". The location is passed without
    // its closing slash both here and to SetLocation, and the accessors must return it with one.
    project.Commit(project_place::Of("/p/ZTXProjects", "Walk"));
    project.SetLocation("/p/ZTXProjects");
    EXPECT_EQ(project.ProjectName(), "Walk");
    EXPECT_EQ(project.ProjectFolder(), "/p/ZTXProjects/Walk/");
    EXPECT_EQ(project.ProjectFile(), "/p/ZTXProjects/Walk/Walk.kvo");
    EXPECT_EQ(project.ProjectsLocation(), "/p/ZTXProjects/");
    project.SetSequenceName("walk");
    EXPECT_EQ(project.CurrentSequence().name, "walk");
    project.SetMode(5);
    EXPECT_EQ(project.AppMode(), 5);
}

TEST_F(OpenProjectTest, ThePlaceIsReadBackFromItsFolderWhateverTheLocationDoesSince)
{
    const ProjectPlace walk = project_place::Of("/p/ZTXProjects/", "Walk");
    project.Commit(walk);
    project.SetLocation("/elsewhere");  // the chooser browses on
    // Place() has to work from the committed folder. If it took the current location instead, this
    // would give a project under "/elsewhere/" that was never committed.
    const ProjectPlace place = project.Place();
    EXPECT_EQ(place.location, walk.location);
    EXPECT_EQ(place.folder, walk.folder);
    EXPECT_EQ(place.name, walk.name);
    EXPECT_EQ(place.file, walk.file);

    // Committing an empty place is how the project is left without one; folder and file must both
    // go with it.
    project.Commit({});
    EXPECT_TRUE(project.Place().isEmpty());
    EXPECT_TRUE(project.ProjectFolder().isEmpty());
    EXPECT_TRUE(project.ProjectFile().isEmpty());
}

TEST_F(OpenProjectTest, OpenedIsSentForEveryOpeningAndClosedOnlyWhenOneWasOpen)
{
    QSignalSpy opened(&project, &model::OpenProject::opened);
    QSignalSpy closed(&project, &model::OpenProject::closed);
    project.Close();  // start-up: nothing was open
    EXPECT_EQ(closed.count(), 0);

    project.Open();
    EXPECT_TRUE(project.ProjectOpen());
    EXPECT_EQ(opened.count(), 1);
    project.Open();  // a version from the container opens over the same project
    EXPECT_EQ(opened.count(), 2);

    project.Close();
    // The second close finds nothing open and must stay silent, so the two calls add up to one
    // signal.
    project.Close();
    EXPECT_FALSE(project.ProjectOpen());
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(opened.count(), 2);
}

// A view told of the opening finds the place already committed; a close leaves it for the chooser's Cancel.
TEST_F(OpenProjectTest, TheHelpersOpeningCommitsThePlaceBeforeItIsOpenAndTheCloseKeepsIt)
{
    QString seen;
    QObject listener;  // the connection ends with the test
    // The lambda runs while the signal is being sent, as sender and listener share a thread. What
    // it stores is therefore the file known at the moment of opening, not the one known after the
    // helper has returned.
    QObject::connect(&project, &model::OpenProject::opened, &listener,
                     [&seen] { seen = model::project().ProjectFile(); });
    // The helper takes the project's folder, and the last part of the path becomes the name:
    // ".../Film/" gives "Film" and the file "Film.kvo".
    const ProjectPlace place = testkit::OpenProject("/p/ZTXProjects/Film/");
    EXPECT_EQ(seen, "/p/ZTXProjects/Film/Film.kvo");
    EXPECT_EQ(place.name, "Film");
    EXPECT_TRUE(project.ProjectOpen());

    testkit::CloseProject();
    EXPECT_FALSE(project.ProjectOpen());
    EXPECT_EQ(project.ProjectName(), "Film");
    EXPECT_EQ(project.ProjectFile(), "/p/ZTXProjects/Film/Film.kvo");
}

TEST_F(OpenProjectTest, ModeChangedIsSentWhenTheModeOrTheGrabGateChanges)
{
    // The mode is the open project's, the grab gate the busy state's.
    QSignalSpy modeChanged(&project, &model::OpenProject::modeChanged);
    QSignalSpy gateChanged(&model::busy(), &model::Busy::changed);
    const struct {
        int mode;   // -1: the grab gate is set instead
        bool ready;
        // Running total of both signals since the start of the test, not the number sent by this
        // row. Setting mode 5 twice gives 1 and 1, and closing the gate then gives 2.
        int sent;
    } steps[] = {
        {0, true, 0},   // grabber mode already
        {5, true, 1},   // markers
        {5, true, 1},
        {-1, false, 2}, // a grab runs
        {-1, false, 2},
        {-1, true, 3},
        {0, true, 4},
    };
    for (const auto& s : steps) {
        if (s.mode >= 0)
            project.SetMode(quint8(s.mode));
        else
            model::busy().SetGrabberReady(s.ready);
        EXPECT_EQ(modeChanged.count() + gateChanged.count(), s.sent) << s.mode << ' ' << s.ready;
        // In the rows that set the mode, ready is the state the gate already has, so this also
        // proves that SetMode leaves the gate alone.
        EXPECT_EQ(model::busy().GrabberReady(), s.ready);
    }
    EXPECT_EQ(project.AppMode(), 0);
}

// The mix window's caption follows the current sequence; a write of the value it has says nothing.
TEST_F(OpenProjectTest, SequenceChangedIsSentOnlyWhenAValueOfTheCurrentSequenceChanges)
{
    TSequence walk;
    walk.name = "walk";
    walk.count = 4;
    walk.length = 6;
    walk.file.Folder = "/p/walk/";
    QSignalSpy changed(&project, &model::OpenProject::sequenceChanged);
    const struct {
        const char* step;
        std::function<void()> write;
        // Running total after this step. The "same" steps repeat the total of the row before, so a
        // needless signal shows at the step that sent it.
        int sent;
    } steps[] = {
        {"made current", [&] { project.SetCurrentSequence(walk); }, 1},
        {"made current again", [&] { project.SetCurrentSequence(walk); }, 1},
        {"same count", [&] { project.SetSequenceCount(4); }, 1},
        {"count", [&] { project.SetSequenceCount(5); }, 2},
        {"same length", [&] { project.SetSequenceLength(6); }, 2},
        {"length", [&] { project.SetSequenceLength(9); }, 3},
        {"same name", [&] { project.SetSequenceName("walk"); }, 3},
        {"name", [&] { project.SetSequenceName("-"); }, 4},
        {"same state", [&] { project.SetSequenceState(walk.file.ListState); }, 4},
        {"state", [&] { project.SetSequenceState(3); }, 5},
        {"folder cleared", [&] { project.ClearSequenceFolder(); }, 6},
        {"folder cleared again", [&] { project.ClearSequenceFolder(); }, 6},
    };
    for (const auto& s : steps) {
        s.write();
        EXPECT_EQ(changed.count(), s.sent) << s.step;
    }
    // Each routine changed its value only.
    walk.name = "-";
    // Applies the table's net effect to the local copy by hand. Comparing whole sequences then
    // catches a setter that also touched a neighbouring field, which the signal counts alone would
    // miss.
    walk.count = 5;
    walk.length = 9;
    walk.file.ListState = 3;
    walk.file.Folder.clear();
    EXPECT_EQ(project.CurrentSequence(), walk);
}

TEST_F(OpenProjectTest, AResetGivesEveryValueItsFirstOneWithoutSignals)
{
    testkit::OpenProject("/p/ZTXProjects/Film/");
    project.SetLocation("/p/ZTXProjects/");
    project.SetMode(6);
    model::busy().SetGrabberReady(false);
    project.SetSequenceName("walk");
    project.SetSequenceCount(12);
    // The spies are made after the preparing calls above, which send signals of their own; their
    // counts therefore start at zero and cover the reset alone.
    QSignalSpy opened(&project, &model::OpenProject::opened);
    QSignalSpy closed(&project, &model::OpenProject::closed);
    QSignalSpy changed(&project, &model::OpenProject::modeChanged);
    QSignalSpy gateChanged(&model::busy(), &model::Busy::changed);
    QSignalSpy sequenceChanged(&project, &model::OpenProject::sequenceChanged);

    ResetProgramState();
    EXPECT_FALSE(project.ProjectOpen());
    EXPECT_TRUE(project.ProjectName().isEmpty());
    EXPECT_TRUE(project.ProjectFolder().isEmpty());
    EXPECT_TRUE(project.ProjectFile().isEmpty());
    EXPECT_TRUE(project.ProjectsLocation().isEmpty());
    EXPECT_EQ(project.AppMode(), 0);
    EXPECT_TRUE(model::busy().GrabberReady());
    EXPECT_TRUE(project.CurrentSequence().name.isEmpty());
    EXPECT_EQ(project.CurrentSequence().count, TSequence().count);
    // Counts cannot be negative, so a sum of 0 means that none of the four signals was sent.
    EXPECT_EQ(opened.count() + closed.count() + changed.count() + gateChanged.count(), 0);
    EXPECT_EQ(sequenceChanged.count(), 0);
}

}  // namespace
