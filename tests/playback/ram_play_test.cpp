/*
 * Exercises the play rules as plain functions, with no timer or picture involved. The play tests
 * run a PlayState through BeginPlay, PaintTick and NextFrame by hand and compare the painted
 * positions and events with expected lists. The list tests follow a PlayList, whose entries hold
 * one index into files per position, so a change to files has to renumber entries. The rest checks
 * file names, delays and memory estimates.
 */
#include "playback/ram_play.h"

#include <gtest/gtest.h>

using namespace ramplay;

namespace {

// The positions painted by ticks (-1 for a tick that paints none), whether each showed the live picture,
// after Play has painted the start position.
struct Ticked {
    QList<int> painted;
    QList<bool> live;
    QList<Event> events;
};

// The start position is painted before the loop, so a run that keeps playing yields ticks + 1
// positions. Events of that first paint are left out, so the event counts in the tests cover
// NextFrame alone.
Ticked Ticks(PlayState& s, int count, int ticks)
{
    Ticked run;
    BeginPlay(s, count);
    TickOutcome first = PaintTick(s, count, false);
    run.painted << first.paintPosition;
    run.live << first.liveShown;
    for (int i = 0; i < ticks && s.Playing; ++i) {
        TickOutcome out = NextFrame(s, count, false);
        run.painted << out.paintPosition;
        run.live << out.liveShown;
        run.events << out.events;
    }
    return run;
}

PlayState Playable(int count)
{
    PlayState s;
    s.StopFrame = count - 1;
    return s;
}

}  // namespace

TEST(RamPlay, PlaysAndTurnsByMode)
{
    struct Case {
        const char* name;
        bool loop, ping, rev;
        int start;
        QList<int> painted;
    };
    const QList<Case> cases = {
        {"loop", true, false, false, 0, {0, 1, 2, 0, 1, 2, 0}},
        {"ping-pong shows each end twice", false, true, false, 0, {0, 1, 2, 2, 1, 0, 0}},
        {"loop and ping-pong are ping-pong", true, true, false, 0, {0, 1, 2, 2, 1, 0, 0}},
        {"reverse loop wraps to the last", true, false, true, 2, {2, 1, 0, 2, 1, 0, 2}},
        {"to the end stops on the last", false, false, false, 0, {0, 1, 2, 2}},
        {"reverse once stops on the first", false, false, true, 2, {2, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        PlayState s = Playable(3);
        s.Loop = c.loop;
        s.PingLoop = c.ping;
        s.RevPlay = c.rev;
        s.Position = c.start;
        // Six ticks after the first paint make seven positions. The two cases without loop or
        // ping-pong list only four, because the third tick repaints the end position and clears
        // Playing, which ends the run.
        const Ticked run = Ticks(s, 3, 6);
        EXPECT_EQ(run.painted, c.painted) << c.name;
    }
}

TEST(RamPlay, WithoutLoopStopsAfterOneLoopEnd)
{
    PlayState s = Playable(3);
    s.Loop = false;
    const Ticked run = Ticks(s, 3, 10);
    EXPECT_FALSE(s.Playing);
    // Position goes 0, 1, 2, and the third tick raises both events, Stop first. The rest of the
    // ten ticks are not run, because Playing is off.
    EXPECT_EQ(run.events, (QList<Event>{Event::Stop, Event::LoopEnd}));
    EXPECT_EQ(s.Position, 2);
}

TEST(RamPlay, NeedsTwoPositionsAndNoLoad)
{
    EXPECT_FALSE(CanPlay(Playable(0), false));
    EXPECT_FALSE(CanPlay(Playable(1), false));
    EXPECT_TRUE(CanPlay(Playable(2), false));
    EXPECT_FALSE(CanPlay(Playable(2), true));
}

TEST(RamPlay, LiveAsLastHoldsTheLivePicture)
{
    for (int liveTicks : {1, 3, 25}) {
        PlayState s = Playable(2);
        s.LiveAsLast = true;
        s.LiveTicks = liveTicks;
        // Two ticks are added to the live ones: one moves from 0 to 1, the other moves on after
        // the live picture. With liveTicks 3 the painted list is 0, 1, -1, -1, 0, 1.
        const Ticked run = Ticks(s, 2, 2 + liveTicks);
        // 0, 1, then live on liveTicks ticks, the last of which also paints position 0 again.
        QList<int> painted = {0, 1};
        QList<bool> live = {false, false};
        for (int i = 1; i < liveTicks; ++i) {
            painted << -1;
            live << true;
        }
        painted << 0;
        live << true;
        painted << 1;
        live << false;
        EXPECT_EQ(run.painted, painted) << liveTicks;
        EXPECT_EQ(run.live, live) << liveTicks;
        EXPECT_EQ(run.events.count(Event::StartLive), liveTicks - 1) << liveTicks;
        EXPECT_EQ(run.events.count(Event::StopLive), 1) << liveTicks;
        EXPECT_EQ(run.events.count(Event::LiveView), liveTicks) << liveTicks;
        EXPECT_FALSE(s.LiveHeld);
    }
}

TEST(RamPlay, EmptyCachePaintsNothingAndKeepsState)
{
    PlayState s = Playable(3);
    s.Playing = true;
    // 7 lies outside the three positions on purpose: a tick that clamped the position despite the
    // empty cache would change it.
    s.Position = 7;
    const TickOutcome out = PaintTick(s, 3, true);
    EXPECT_EQ(out.paintPosition, -1);
    EXPECT_TRUE(out.events.isEmpty());
    EXPECT_EQ(s.Position, 7);
}

TEST(RamPlay, PositionIsHeldToThePlayList)
{
    PlayState s = Playable(5);  // a stop frame past a play list cut short
    s.Position = 4;
    EXPECT_EQ(PaintTick(s, 3, false).paintPosition, 2);
    PlayState none = Playable(1);
    EXPECT_EQ(PaintTick(none, 0, false).paintPosition, -1);
}

TEST(RamPlay, FileNamesTakeTheExtension)
{
    EXPECT_EQ(FileName("/f/", "a_001.bmp", ".jpg"), "/f/a_001.jpg");
    EXPECT_EQ(FileName("/f/", "a_001", ".jpg"), "/f/a_001.jpg");
    // The dot belongs to the folder x.y, so only a dot after the last slash starts an extension.
    EXPECT_EQ(FileName("/f/", "x.y/a", ".jpg"), "/f/x.y/a.jpg");
    EXPECT_EQ(FileName("/f/", "a_001.bmp", ""), "/f/a_001.bmp");
    EXPECT_EQ(IndexOfFile("/F/A.JPG", {"/f/b.jpg", "/f/a.jpg"}), 1);
    EXPECT_EQ(IndexOfFile("/f/c.jpg", {"/f/b.jpg"}), -1);
}

TEST(RamPlay, RangeEntries)
{
    EXPECT_EQ(RangeEntries(10, 3, 7, 2), (QList<int>{3, 5, 7}));
    // The range 2 to 9 spans eight entries, more than the four in the box, so entry 1 is taken as
    // well. The next range spans five of ten, so it keeps its start and is only cut at the end.
    EXPECT_EQ(RangeEntries(4, 2, 9, 1), (QList<int>{1, 2, 3, 4})) << "a range larger than the box takes it all";
    EXPECT_EQ(RangeEntries(10, 8, 12, 1), (QList<int>{8, 9, 10})) << "entries past the box are not named";
    EXPECT_EQ(RangeEntries(10, 3, 5, 0), (QList<int>{3, 4, 5})) << "a step of 0 is 1";
    EXPECT_TRUE(RangeEntries(10, 5, 4, 1).isEmpty());
    EXPECT_TRUE(RangeEntries(0, 1, 1, 1).isEmpty());
}

TEST(RamPlay, HeldFramesShareOneFile)
{
    const QStringList box = {"a.bmp", "a.bmp", "B.bmp", "b.BMP", "c.bmp"};
    PlayList list;
    AddRange(list, "/d/", box, RangeEntries(5, 1, 5, 1), ".jpg");
    EXPECT_EQ(list.files, (QStringList{"/d/a.jpg", "/d/B.jpg", "/d/c.jpg"}));
    // Entries 3 and 4 differ only in case, so they share index 1 under the first spelling.
    EXPECT_EQ(list.entries, (QList<int>{0, 0, 1, 1, 2}));
    EXPECT_EQ(CountUniqueFiles(box, 1, 5, 1, ".jpg"), 3);
    EXPECT_EQ(CountUniqueFiles(box, 3, 5, 2, ".jpg"), 2);
    // A second range reuses the files already known.
    AddRange(list, "/d/", {"c.jpg", "d.jpg"}, {1, 2}, ".jpg");
    EXPECT_EQ(list.files.size(), 4);
    EXPECT_EQ(list.entries.mid(5), (QList<int>{2, 3}));
}

TEST(RamPlay, AppendAtLimitDropsTheOldestWithoutHoles)
{
    // Position 0 and 1 hold file a; dropping position 0 must leave position 1 on a.
    PlayList list{{"a", "b"}, {0, 0, 1}};
    QList<int> removed;
    EXPECT_EQ(AppendAtLimit(list, "c", removed), 2);
    EXPECT_EQ(list.files, (QStringList{"a", "b", "c"}));
    EXPECT_EQ(list.entries, (QList<int>{0, 1, 2}));
    EXPECT_TRUE(removed.isEmpty());

    // Now a leaves: its picture is freed and the indices close up.
    EXPECT_EQ(AppendAtLimit(list, "d", removed), 2);
    // With position 0 dropped nothing points to a, so b and c move down to 0 and 1 and d takes 2.
    // The removed index is the one a had before that move.
    EXPECT_EQ(list.files, (QStringList{"b", "c", "d"}));
    EXPECT_EQ(list.entries, (QList<int>{0, 1, 2}));
    EXPECT_EQ(removed, (QList<int>{0}));

    // A file already cached adds no picture.
    EXPECT_EQ(AppendAtLimit(list, "C", removed), -1);
    EXPECT_EQ(list.files, (QStringList{"c", "d"}));
    EXPECT_EQ(list.entries, (QList<int>{0, 1, 0}));
    EXPECT_EQ(list.entries.size(), 3) << "the play list keeps its length";
}

TEST(RamPlay, CompactFreesStaleFiles)
{
    PlayList list{{"a", "b", "c", "d"}, {3, 1, 3}};
    QList<int> removed;
    Compact(list, removed);
    EXPECT_EQ(list.files, (QStringList{"b", "d"}));
    EXPECT_EQ(list.entries, (QList<int>{1, 0, 1}));
    // The highest index comes first, so pictures in a parallel list can be taken out one by one
    // without shifting those still to go.
    EXPECT_EQ(removed, (QList<int>{2, 0}));
}

TEST(RamPlay, RatesFromFilesAreHeld)
{
    EXPECT_EQ(DelayForRate(25, 30), 40);
    EXPECT_EQ(DelayForRate(0, 30), 33) << "0 takes the project rate";
    EXPECT_EQ(DelayForRate(-5, 0), 40) << "nothing usable: 25";
    // 1000 / 5000 is 0 in whole milliseconds, so the delay is held at 1.
    EXPECT_EQ(DelayForRate(5000, 25), 1);
}

TEST(RamPlay, MemoryEstimateDividesBothSides)
{
    const qint64 gib = qint64(1) << 30;
    EXPECT_EQ(FreeFrames(gib, 1920, 1080, 1), gib / (1920 * 1080 * 4));
    EXPECT_EQ(FreeFrames(gib, 1920, 1080, 2), gib / (960 * 540 * 4));
    EXPECT_EQ(FreeFrames(gib, 1920, 1080, 0), FreeFrames(gib, 1920, 1080, 1));
    EXPECT_EQ(FreeFrames(gib, 0, 1080, 1), 0) << "an unknown size divides by nothing";
    // 3 / 4 is 0 in whole numbers, so the scaled frame has no pixels and the answer is 0 instead
    // of a division by zero.
    EXPECT_EQ(FreeFrames(gib, 3, 3, 4), 0);
    EXPECT_EQ(FreeFramesText(0), "0 frame.");
    EXPECT_EQ(FreeFramesText(1), "1 frame.");
    EXPECT_EQ(FreeFramesText(12), "12 frames.");
}
