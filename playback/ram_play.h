#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What the RAM player decides, apart from its pictures: the play list over the cache, the position
// and direction from tick to tick, and how a grabbed frame joins a full cache.
namespace ramplay {

// The events a tick fires, in the order they fire.
enum class Event { Stop, StartLive, StopLive, LoopEnd, LiveView };

struct PlayState {
    int StartFrame = 0;
    int StopFrame = 0;
    int Position = 0;
    int Step = 1;
    bool Loop = true;
    bool PingLoop = false;
    bool RevPlay = false;
    bool Playing = false;
    bool LiveAsLast = false;
    bool LiveHeld = false;
    int LiveTicks = 1;
    int LiveTickCount = 0;
};

// One tick's outcome: what to paint (the live picture first when liveShown, then the play position
// paintPosition, -1 for none) and the events in firing order. A Stop event means the timer must stop.
struct TickOutcome {
    bool liveShown = false;
    int paintPosition = -1;
    QList<Event> events;
};

// One tick's painting and end handling over a play list of playCount positions; cacheEmpty paints
// nothing and changes nothing.
TickOutcome PaintTick(PlayState& state, int playCount, bool cacheEmpty);
// The timer's tick: step on unless the live picture is held, then PaintTick.
TickOutcome NextFrame(PlayState& state, int playCount, bool cacheEmpty);
// Whether Play may start: at least two positions and no load running.
bool CanPlay(const PlayState& state, bool loading);
// Play's set-up of the state: the whole list, the direction from RevPlay. Position stays.
void BeginPlay(PlayState& state, int playCount);

// The file name to load for a list entry: dir + entry, its extension replaced by ext (appended when
// the entry has none).
QString FileName(const QString& dir, const QString& entry, const QString& ext);
// Index of name in list compared without case; -1 when absent.
int IndexOfFile(const QString& name, const QStringList& list);

// The 1-based entries LoadRange takes: every step-th from from to to; the whole box when it holds
// fewer than the range. A step below 1 counts as 1. Empty when to < from.
QList<int> RangeEntries(int boxCount, int from, int to, int step);

// A play list over a file list: positions map to indices of files (held frames share one file).
struct PlayList {
    QStringList files;    // one per cached picture, in cache order
    QList<int> entries;   // a file index per play position
};

// Adds the files of a range to the play list: known files are reused, new ones appended to files.
void AddRange(PlayList& list, const QString& dir, const QStringList& box, const QList<int>& entries,
              const QString& ext);

// The number of distinct files (without dir, compared without case) a range names.
int CountUniqueFiles(const QStringList& box, int from, int to, int step, const QString& ext);

// Drops the files no position names and closes the gaps in the indices; removed lists the dropped
// indices, highest first, so the caller drops its pictures in that order.
void Compact(PlayList& list, QList<int>& removed);

// A grabbed frame joins a play list already of limit positions: the oldest position leaves and the
// new one comes last; a file no position uses any longer leaves the cache (Compact). Returns the
// cache index of the new file when it is new (its picture goes there, last), else -1.
int AppendAtLimit(PlayList& list, const QString& name, QList<int>& removed);

// The timer period for a rate in frames per second: a rate of 0 or below takes fallbackFps (25 when
// that is not positive either), and rates are held to 1..1000.
int DelayForRate(int fps, int fallbackFps);

// How many frames of width x height fit into availableBytes when each side is divided by qualityDiv
// (0 and below taken as 1); 0 for an unknown size.
qint64 FreeFrames(qint64 availableBytes, int width, int height, int qualityDiv);
// "n frame." or "n frames."
QString FreeFramesText(qint64 frames);

}  // namespace ramplay
