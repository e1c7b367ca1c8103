#include "model/progress.h"

#include "model/frame_list.h"
#include "model/program_state.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override { ResetProgramState(); }
    void TearDown() override { ResetProgramState(); }
    model::Progress& progress = model::progress();
};

// An operation always sets the stop flag; it asks for the progress window unless the frame list holds
// 1 to 299 frames and it does not force the window.
TEST_F(ProgressTest, ShowSetsTheFlagAndAsksForTheWindowUnlessTheListIsShort)
{
    const struct {
        qint32 frames;
        bool force;
        bool asked;
    } cases[] = {{0, false, true},  {1, false, false}, {299, false, false},
                 {300, false, true}, {5, true, true},   {-1, false, true}};
    for (const auto& c : cases) {
        model::frames().SetFrameListCount(c.frames);
        progress.SetActionRunning(false);
        QStringList heard;
        const QMetaObject::Connection shown = QObject::connect(
            &progress, &model::Progress::showRequested, [&](const QString& action, const QString& info, int max) {
                heard << action + "|" + info + "|" + QString::number(max);
            });
        progress.Show("Export", "Exporting...", c.force, 9);
        QObject::disconnect(shown);
        EXPECT_TRUE(progress.ActionRunning()) << c.frames << " " << c.force;
        EXPECT_EQ(heard, c.asked ? QStringList{"Export|Exporting...|9"} : QStringList()) << c.frames << " " << c.force;
    }
}

// Steps, the line under the bar and the end are passed on as they come, whether a window was asked for.
TEST_F(ProgressTest, StepsInfoAndEndArePassedOnInOrder)
{
    QStringList heard;
    QObject::connect(&progress, &model::Progress::positionRequested, &progress,
                     [&](int position) { heard << QString::number(position); });
    QObject::connect(&progress, &model::Progress::infoRequested, &progress, [&](const QString& info) { heard << info; });
    QObject::connect(&progress, &model::Progress::hideRequested, &progress, [&] { heard << "end"; });
    progress.SetPosition(3);
    progress.SetInfo("Frame 3 of 9");
    progress.SetPosition(3);
    progress.Hide();
    EXPECT_EQ(heard, (QStringList{"3", "Frame 3 of 9", "3", "end"}));
    QObject::disconnect(&progress, nullptr, &progress, nullptr);
}

TEST_F(ProgressTest, ResettingTheProgramClearsTheStopFlag)
{
    progress.SetActionRunning(true);
    ResetProgramState();
    EXPECT_FALSE(progress.ActionRunning());
}

// A stop is told once, when the flag goes from set to cleared; clearing a cleared flag or setting it is no stop.
TEST_F(ProgressTest, ClearingTheFlagOfARunningOperationTellsTheStopOnce)
{
    int stops = 0;
    const QMetaObject::Connection heard =
        QObject::connect(&progress, &model::Progress::stopped, [&stops] { ++stops; });
    progress.SetActionRunning(false);
    EXPECT_EQ(stops, 0) << "nothing ran";
    progress.Show("Export", "Exporting...", true, 9);
    progress.SetActionRunning(true);
    EXPECT_EQ(stops, 0);
    progress.SetActionRunning(false);
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(progress.ActionRunning());
    progress.SetActionRunning(false);
    EXPECT_EQ(stops, 1) << "a second clear stops nothing more";
    QObject::disconnect(heard);
}

}  // namespace
