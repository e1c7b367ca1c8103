#pragma once

#include "platform/replaceable.h"
#include "tests/support/fixtures.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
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
    // Runs the GUI thread until done() holds, up to a deadline that only a hung run reaches (a loaded
    // machine under the sanitizers takes well over 20 s for a folder arrival); returns done().
    template <typename F>
    bool Until(F done)
    {
        QDeadlineTimer deadline(120000);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    }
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
