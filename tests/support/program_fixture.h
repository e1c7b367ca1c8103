#pragma once

#include <gtest/gtest.h>

namespace testkit {

// The whole program in-process: the main window and every window of the start-up order, made as
// start-up makes them (without the single-instance check and the project chooser), freed after the
// test with the program-wide variables reset. The small offscreen screen's resolution warning is
// answered with OK.
class ProgramFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Makes the windows; the test may prepare files and variables before.
    void StartProgram();
};

}  // namespace testkit
