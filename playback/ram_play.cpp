/*
 * Steps a play position through a list of cached frames, builds that list from a range of file
 * names, and works out timer periods and memory figures. No state is held here: callers pass in
 * PlayState and PlayList, which are changed in place. A run goes from BeginPlay to repeated
 * NextFrame calls, which step and leave the end handling to PaintTick. Lists grow through AddRange
 * or AppendAtLimit, and Compact keeps their indices in line with the files that remain.
 */
#include "playback/ram_play.h"

#include <QHash>

#include <algorithm>

namespace ramplay {

TickOutcome PaintTick(PlayState& s, int playCount, bool cacheEmpty)
{
    TickOutcome out;
    if (cacheEmpty)
        return out;
    if (s.Position > s.StopFrame && s.Playing && s.LiveAsLast) {
        out.events << Event::LiveView;
        out.liveShown = true;
        ++s.LiveTickCount;
        // With LiveTicks 3 the first two ticks past the end hold, each firing StartLive, and the
        // third fires StopLive and goes on to the end handling below.
        if (s.LiveTickCount < s.LiveTicks) {
            s.LiveHeld = true;
            out.events << Event::StartLive;
            return out;
        }
        // The hold ends: this tick's live picture is replaced by the next frame at once.
        s.LiveTickCount = 0;
        s.LiveHeld = false;
        out.events << Event::StopLive;
    }
    if (s.Position > s.StopFrame || s.Position < 0) {
        if (!s.Loop && !s.PingLoop) {
            s.LiveHeld = false;
            s.Position = s.RevPlay ? 0 : s.StopFrame;
            if (s.Playing) {
                s.Playing = false;
                out.events << Event::Stop;
            }
        } else if (s.PingLoop) {
            // PingLoop wins over Loop. With StopFrame 4, position 5 turns into step -1 and
            // position 4, so the end frame comes twice in a row.
            s.Step = -s.Step;
            s.Position += s.Step;
        } else {
            s.LiveHeld = false;
            s.Position = s.RevPlay ? s.StopFrame : 0;
        }
        out.events << Event::LoopEnd;
    }
    if (playCount > 0)
        s.Position = std::clamp(s.Position, 0, playCount - 1);
    if (!s.LiveHeld && s.LiveTickCount == 0 && playCount > 0)
        out.paintPosition = s.Position;
    return out;
}

TickOutcome NextFrame(PlayState& s, int playCount, bool cacheEmpty)
{
    // A held Position stays one past StopFrame, which sends PaintTick into its live branch again.
    if (!s.LiveHeld)
        s.Position += s.Step;
    return PaintTick(s, playCount, cacheEmpty);
}

bool CanPlay(const PlayState& s, bool loading)
{
    return !loading && s.StopFrame != 0 && s.StopFrame > s.StartFrame;
}

void BeginPlay(PlayState& s, int playCount)
{
    s.StartFrame = 0;
    s.StopFrame = playCount - 1;
    s.Step = s.RevPlay ? -1 : 1;
    s.Playing = true;
    s.LiveHeld = false;
}

QString FileName(const QString& dir, const QString& entry, const QString& ext)
{
    if (ext.isEmpty())
        return dir + entry;
    // A dot before the last slash belongs to a folder name, so "a.b/c" counts as having no
    // extension.
    const int slash = entry.lastIndexOf('/');
    const int dot = entry.lastIndexOf('.');
    const QString base = dot > slash ? entry.left(dot) : entry;
    return dir + base + ext;
}

int IndexOfFile(const QString& name, const QStringList& list)
{
    const QString lower = name.toLower();
    for (int i = 0; i < list.size(); ++i)
        if (list[i].toLower() == lower)
            return i;
    return -1;
}

QList<int> RangeEntries(int boxCount, int from, int to, int step)
{
    QList<int> entries;
    if (to < from)
        return entries;
    // With 5 files, 3 to 9 spans 7 entries and becomes 1 to 5; with 10 files, 8 to 12 spans 5 and
    // is only cut to 8 to 10.
    if (boxCount < to - from + 1) {
        from = 1;
        to = boxCount;
    }
    step = std::max(step, 1);
    from = std::max(from, 1);
    to = std::min(to, boxCount);
    for (int entry = from; entry <= to; entry += step)
        entries << entry;
    return entries;
}

void AddRange(PlayList& list, const QString& dir, const QStringList& box, const QList<int>& entries,
              const QString& ext)
{
    // A hash beside the list keeps long ranges linear; the list stays the cache order.
    QHash<QString, int> known;
    for (int i = 0; i < list.files.size(); ++i)
        known.insert(list.files[i].toLower(), i);
    for (int entry : entries) {
        // Entries are 1-based and must lie within box, as those from RangeEntries do.
        const QString name = FileName(dir, box[entry - 1], ext);
        const auto found = known.constFind(name.toLower());
        if (found != known.constEnd()) {
            list.entries << *found;
            continue;
        }
        known.insert(name.toLower(), int(list.files.size()));
        list.entries << int(list.files.size());
        list.files << name;
    }
}

int CountUniqueFiles(const QStringList& box, int from, int to, int step, const QString& ext)
{
    PlayList list;
    AddRange(list, {}, box, RangeEntries(int(box.size()), from, to, step), ext);
    return int(list.files.size());
}

void Compact(PlayList& list, QList<int>& removed)
{
    removed.clear();
    QList<bool> used(list.files.size(), false);
    for (int index : list.entries)
        used[index] = true;
    // shift counts the dropped files before each index: with files 0 to 3 and only 0 and 3 in use
    // it is 0, 0, 1, 2, so 3 becomes 1.
    QList<int> shift(list.files.size(), 0);
    int gone = 0;
    for (int i = 0; i < list.files.size(); ++i) {
        shift[i] = gone;
        if (!used[i])
            ++gone;
    }
    for (int i = int(list.files.size()) - 1; i >= 0; --i)
        if (!used[i]) {
            list.files.removeAt(i);
            removed << i;
        }
    for (int& index : list.entries)
        index -= shift[index];
}

int AppendAtLimit(PlayList& list, const QString& name, QList<int>& removed)
{
    if (!list.entries.isEmpty())
        list.entries.removeFirst();
    const int known = IndexOfFile(name, list.files);
    if (known >= 0) {
        list.entries << known;
    } else {
        list.entries << int(list.files.size());
        list.files << name;
    }
    // Runs after the new position is in, so a file used only by the leaving position survives if
    // the same name joins again; a new file is in use and stays last.
    Compact(list, removed);
    return known >= 0 ? -1 : int(list.files.size()) - 1;
}

int DelayForRate(int fps, int fallbackFps)
{
    if (fps <= 0)
        fps = fallbackFps > 0 ? fallbackFps : 25;
    return 1000 / std::clamp(fps, 1, 1000);
}

qint64 FreeFrames(qint64 availableBytes, int width, int height, int qualityDiv)
{
    const qint64 q = std::max(qualityDiv, 1);
    // Each side is divided before multiplying, at 4 bytes a pixel: 1920 x 1080 at divisor 2 takes
    // 960 x 540 x 4 = 2073600 bytes.
    const qint64 bytesPerFrame = (qint64(std::max(width, 0)) / q) * (qint64(std::max(height, 0)) / q) * 4;
    return bytesPerFrame > 0 ? std::max<qint64>(availableBytes, 0) / bytesPerFrame : 0;
}

QString FreeFramesText(qint64 frames)
{
    return QString::number(frames) + " frame" + (frames > 1 ? "s" : "") + ".";
}

}  // namespace ramplay
