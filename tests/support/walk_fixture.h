#pragma once

#include "tests/support/program_fixture.h"

namespace testkit {

// The program in-process with the project "Walk" open and its sequence "walk" current (frames walk0001.jpg,
// walk0002.jpg, ... in walk_seq/), the state opening them leaves, without the chooser and the project's
// files. Fixed waits take no time.
class WalkFixture : public ProgramFixture {
protected:
    void SetUp() override;
    void StartWalk();
    // StartWalk with the test device of `devices` (as ZOETRIX_VIDEO_DEVICES names it) open as the live
    // source, its frames stored in walk_seq/@Video_01/.
    void StartWalkWithDevice(const char* devices);
};

}  // namespace testkit
