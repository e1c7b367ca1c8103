#pragma once

#include "platform/replaceable.h"
#include "tests/support/fixtures.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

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

// The program started on two drives of its own, volA and volB, folders of the test folder.
class TwoDriveProgramFixture : public ProgramFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    FakeDrives drives;
    platform::Drive volA, volB;

private:
    std::unique_ptr<platform::ScopedFake<platform::Drives>> guard_;
};

// The texts of the message boxes asked so far, in order.
QStringList AskedTexts();

}  // namespace testkit
