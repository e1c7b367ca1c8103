/*
 * Checks WidgetDialogs against the program's message boxes and its progress window. Questions and
 * messages go through Responder, which supplies prepared answers and records each box, so no user
 * is needed. Progress calls act on the window handed to the constructor and have to tolerate its
 * destruction.
 */
#include "project/widget_dialogs.h"

#include "core/flat_progress_bar.h"
#include "project/progress_window.h"

#include <QLabel>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace myDialogs;

class WidgetDialogsTest : public ::testing::Test {
protected:
    // Answers and recorded boxes live in the shared Responder, so they are cleared before and
    // after each test to keep one from affecting another.
    void SetUp() override { Responder().Clear(); }
    void TearDown() override { Responder().Clear(); }
};

// Questions and messages are the program's boxes: the answer of the box is the answer of the question.
TEST_F(WidgetDialogsTest, QuestionsAndMessagesAreTheProgramsBoxes)
{
    WidgetDialogs dialogs(nullptr);
    // The answer is registered under the text of the box and given as a button, while Ask returns
    // the matching result: mbNo becomes mrNo.
    Responder().SetAnswer("Delete the frame?", mbNo);
    EXPECT_EQ(dialogs.Ask("Delete the frame?", mtConfirmation, mbYesNo), mrNo);
    Responder().SetAnswer("Saved.", mbOK);
    dialogs.Inform("Saved.");
    ASSERT_EQ(Responder().AskedBoxes().size(), 2);
    EXPECT_EQ(Responder().AskedBoxes()[0].kind, mtConfirmation);
    EXPECT_EQ(Responder().AskedBoxes()[1].text, "Saved.");
    EXPECT_EQ(Responder().AskedBoxes()[1].kind, mtInformation);
    EXPECT_EQ(Responder().AskedBoxes()[1].buttons, mbOKOnly);
}

TEST_F(WidgetDialogsTest, ProgressShowsInTheProgressWindowUntilTheEnd)
{
    auto window = std::make_unique<Tf_openPrj>();
    WidgetDialogs dialogs(window.get());
    dialogs.ProgressBegin("Update sequence: walk", "Updating...", 0);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->l_barinfo->text(), "Update sequence: walk");
    EXPECT_EQ(window->l_info->text(), "Updating...");
    EXPECT_EQ(window->pb_open->Max(), 1) << "an empty range still draws";
    // A second begin without an end restarts the same window with a new range and position 0.
    dialogs.ProgressBegin("Update sequence: walk", "Updating...", 40);
    EXPECT_EQ(window->pb_open->Max(), 40);
    EXPECT_EQ(window->pb_open->Position(), 0);
    dialogs.ProgressStep(25);
    EXPECT_EQ(window->pb_open->Position(), 25);
    dialogs.ProgressEnd();
    EXPECT_FALSE(window->isVisible());

    window.reset();  // a step outliving the window shows nothing more
    // No value is checked here: the calls pass by returning without touching the destroyed window.
    dialogs.ProgressBegin("Update sequence: walk", "Updating...", 3);
    dialogs.ProgressStep(1);
    dialogs.ProgressEnd();
}

}  // namespace
