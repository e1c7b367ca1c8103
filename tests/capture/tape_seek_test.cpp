/*
 * Checks the reading of tape timecodes and the seek that winds a tape to a chosen one. The seek
 * tests run on a simulated tape: SeekOnTape prepares a seek from the tape's own timecode, then
 * feeds the position to SeekStep and passes each returned command on until the step is done. The
 * result comes back as a SeekRun, by which the tests judge where and in which mode the tape stood.
 */
#include "capture/tape_seek.h"
#include "core/talmo_str.h"

#include <gtest/gtest.h>

namespace {

using namespace dvtransport;

TEST(TapeTimecode, OnlyDecimalDigitsWithinTheirRangesMakeATimecode)
{
    struct Case {
        quint32 bcd;
        int fps;
        const char* text;  // nullptr: no timecode
    };
    // Two decimal digits to a byte, hours first and frames last, so 0x23595924 reads 23:59:59:24.
    // The frame limit follows the rate: frame 29 passes at 30, frame 25 fails at 25. 0x3A and 0x1A
    // hold a digit above nine.
    const Case cases[] = {
        {0x23595924, 25, "23:59:59:24"}, {0x00000000, 25, "00:00:00:00"}, {0x00000029, 30, "00:00:00:29"},
        {0x24000000, 25, nullptr},       {0x00600000, 25, nullptr},       {0x00006000, 25, nullptr},
        {0x00000025, 25, nullptr},       {0x00000030, 30, nullptr},       {0x0000003A, 30, nullptr},
        {0x1A000000, 25, nullptr},       {0xFFFFFFFF, 25, nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<QString> text = tapeseek::TimecodeText(c.bcd, c.fps);
        if (c.text)
            EXPECT_EQ(text.value_or("none").toStdString(), c.text) << std::hex << c.bcd;
        else
            EXPECT_FALSE(text) << std::hex << c.bcd;
    }
}

struct SeekRun {
    qint64 end;
    // Passes through the loop, counted from 1; -1 when the seek was still unfinished at the loop's
    // limit.
    int steps;
    bool gaveUp;
    qint32 last;
};

// A seek driven on a simulated tape as the poll drives it: read, step, command.
SeekRun SeekOnTape(SimulatedTape& tape, const QString& target)
{
    quint32 word = 0;
    tape.ReadTimecode(word);
    // The timecode is dereferenced unchecked, so the tape must start at a readable one.
    tapeseek::Seek seek =
        tapeseek::PrepareSeek(target, *tapeseek::TimecodeText(word, 25), 25);
    qint32 last = Play;
    tape.SetMode(Play);
    for (int steps = 1; steps < 20 * tapeseek::kMaxTicks; ++steps) {
        tape.ReadTimecode(word);
        const tapeseek::Step step = tapeseek::SeekStep(seek, tape.position, last);
        if (step.command) {
            tape.SetMode(*step.command);
            last = *step.command;
        }
        if (step.done)
            return {tape.position, steps, step.gaveUp, last};
    }
    return {tape.position, -1, false, last};
}

TEST(TapeSeek, ReachesTheTargetFromEitherSideAndStandsPaused)
{
    struct Case {
        qint64 start;
        const char* target;
    };
    // 00:01:00:00 is frame 1500 at 25 a second, so 1490 and 1510 start inside the 15-frame mark
    // and 1500 starts on the target itself.
    for (const Case c : {Case{0, "00:01:00:00"}, Case{9000, "00:01:00:00"}, Case{1490, "00:01:00:00"},
                         Case{1510, "00:01:00:00"}, Case{0, "00:00:00:10"}, Case{1500, "00:01:00:00"}}) {
        SimulatedTape tape(20000, 25);
        tape.position = c.start;
        const SeekRun run = SeekOnTape(tape, c.target);
        ASSERT_GT(run.steps, 0) << "from " << c.start << " the seek never ended";
        EXPECT_FALSE(run.gaveUp) << c.start;
        EXPECT_EQ(run.last, Freeze) << c.start;
        const qint64 target = talmo_str::TimecodeToFrames(c.target, 25);
        EXPECT_LE(std::abs(run.end - target), 31) << "from " << c.start << " it stood at " << run.end;
        EXPECT_EQ(tape.CurrentMode(), Freeze);
    }
}

TEST(TapeSeek, ATargetBeyondTheTapesEndIsGivenUp)
{
    // 00:10:00:00 is frame 15000, far past this tape's 1000.
    SimulatedTape tape(1000, 25);
    const SeekRun run = SeekOnTape(tape, "00:10:00:00");
    ASSERT_GT(run.steps, 0) << "the seek hunted on";
    EXPECT_TRUE(run.gaveUp);
    EXPECT_EQ(run.last, Stop);
    EXPECT_LE(run.steps, tapeseek::kMaxTicks);
}

TEST(TapeSeek, PreparingSetsTheMarksOnTheApproachSide)
{
    QString normalised;
    const tapeseek::Seek ahead = tapeseek::PrepareSeek("0:1:0:0", "00:00:00:00", 25, &normalised);
    EXPECT_EQ(normalised.toStdString(), "00:01:00:00");
    EXPECT_TRUE(ahead.forward);
    EXPECT_EQ(ahead.m900, 1500 - 900);
    EXPECT_EQ(ahead.m15, 1500 - 15);
    const tapeseek::Seek behind = tapeseek::PrepareSeek("00:01:00:00", "00:02:00:00", 25);
    EXPECT_FALSE(behind.forward);
    EXPECT_EQ(behind.m450, 1500 + 450);
}

TEST(TapeTransportDevice, AMachineWithoutACamcorderSaysNoDevice)
{
    QString error;
    EXPECT_EQ(OpenTransport("auto", &error), nullptr);
    EXPECT_EQ(error.toStdString(), "no device");
}

}  // namespace
