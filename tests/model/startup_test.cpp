/*
 * Checks that the start-up state signals a user change only when the name differs, and that a
 * published message box can be read back from it. The tests share one program-wide object, so the
 * fixture resets the program state before and after each.
 */
#include "model/program_state.h"
#include "model/startup.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override { ResetProgramState(); }
    void TearDown() override { ResetProgramState(); }
    model::Startup& startup = model::startup();
};

TEST_F(StartupTest, UserChangedIsSentOncePerNewUserAndNotForTheSameName)
{
    QSignalSpy changed(&startup, &model::Startup::userChanged);
    const struct {
        const char* user;
        int sent;
    } steps[] = {
        {"", 0},  // the initial name
        {"Default", 1},
        {"Default", 1},
        {"Anna", 2},
        {"anna", 3},  // another user: names differ in case
        {"anna", 3},
    };
    // The sent column is a running total: "Default" twice stays at 1, "Anna" makes 2 and "anna" 3.
    for (const auto& s : steps) {
        startup.SetCurrentUser(s.user);
        EXPECT_EQ(startup.CurrentUser(), s.user);
        EXPECT_EQ(changed.count(), s.sent) << s.user;
    }
    ResetProgramState();
    EXPECT_TRUE(startup.CurrentUser().isEmpty());
    EXPECT_EQ(changed.count(), 3) << "a reset says nothing";
}

// The message boxes publish the box they show and clear it when it closes.
TEST_F(StartupTest, ThePublishedBoxIsTheStartupsMessageForm)
{
    // A made-up address is enough, since the test only compares the pointer.
    auto* box = reinterpret_cast<TMessageForm*>(quintptr(0x10));
    model::PublishMessageForm(box);
    EXPECT_EQ(startup.MessageForm(), box);
    model::PublishMessageForm(nullptr);
    EXPECT_EQ(startup.MessageForm(), nullptr);
}

}  // namespace
