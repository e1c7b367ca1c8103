/*
 * Plays cached pictures on a timer and paints the current one. The widget is itself the PlayState,
 * so the ramplay functions change its fields directly; it then carries out the events they return
 * and shows the position they name. LoadRange fills the cache picture by picture, and FinishLoad
 * makes it playable and fires OnLoaded. Picture i in Bitmaps belongs to file i in list_.files, and
 * list_.entries maps play positions to those indices, so files and pictures have to be added and
 * dropped together.
 */
#include "playback/ram_player.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

TRAMPlayer::TRAMPlayer(QWidget* parent) : QWidget(parent)
{
    resize(100, 50);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A precise repeating timer has each tick due a whole number of periods from the start, so a late
    // tick does not shift the ones after it.
    timer_.setTimerType(Qt::PreciseTimer);
    // A tick already due when playing ended stops the timer here, and WMNextFrame then returns at
    // once.
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (!Playing)
            timer_.stop();
        WMNextFrame();
    });
    StartTicks = [this](int ms) { timer_.start(ms); };
    StopTicks = [this] { timer_.stop(); };
}

TRAMPlayer::~TRAMPlayer()
{
    Stop();
    fill_.reset();
}

void TRAMPlayer::Fire(const Notify& notify)
{
    if (notify)
        notify();
}

void TRAMPlayer::CancelLoad()
{
    if (fill_)
        fill_->Cancel();
}

void TRAMPlayer::LoadRange(const QString& dir, const QStringList& box, int from, int to, int step,
                           bool liveAsLast, const QImage* liveImage)
{
    Stop();
    // A load still running would deliver into lists about to change.
    fill_.reset();
    LiveAsLast = liveAsLast;
    // Only the pointer is kept: the image has to outlive its use here, and a live tick shows its
    // content of that moment.
    LiveImage = liveImage;
    CachedCount = 0;
    if (to < from)
        return;
    loading_ = true;
    // Every load makes a play list of its own; cached files it does not name are freed.
    list_.entries.clear();
    list_.files = list_.files.mid(0, Bitmaps.size());
    ReloadNeeded = false;
    ramplay::AddRange(list_, dir, box, ramplay::RangeEntries(int(box.size()), from, to, step), Ext);
    QList<int> removed;
    // With A, B, C cached and C, D asked for, files become A, B, C, D; Compact drops 1 and 0,
    // leaving C, D with C's picture kept, and only D is left to load.
    ramplay::Compact(list_, removed);
    for (int index : removed)
        if (index < Bitmaps.size())
            Bitmaps.removeAt(index);

    const QStringList toLoad = list_.files.mid(Bitmaps.size());
    if (toLoad.isEmpty()) {
        FinishLoad(0);
        return;
    }
    auto deliver = [this](int, QImage frame) {
        // The index passed in is not used: a picture takes the next slot, so it matches its file
        // only if frames arrive in the order of toLoad.
        Bitmaps << frame;
        shown_ = frame;
        shownIndex_ = int(Bitmaps.size()) - 1;
        update();
    };
    fill_ = std::make_unique<ramframes::CacheFill>(this, toLoad, static_cast<const FrameFx&>(*this), deliver,
                                                   [this](int loaded) { FinishLoad(loaded); });
    fill_->Start();
}

void TRAMPlayer::FinishLoad(int)
{
    // Files that did not arrive leave the lists, and so do the positions from the first of them on.
    list_.files = list_.files.mid(0, Bitmaps.size());
    const auto missing = std::find_if(list_.entries.begin(), list_.entries.end(),
                                      [this](int index) { return index >= Bitmaps.size(); });
    // With three pictures, entries 0, 1, 2, 3, 0 are cut to 0, 1, 2; the last 0 goes too although
    // its picture is there.
    list_.entries.erase(missing, list_.entries.end());
    StartFrame = 0;
    StopFrame = int(list_.entries.size()) - 1;
    CachedCount = int(Bitmaps.size());
    Position = 0;
    Playing = false;
    // Cleared before OnLoaded, because Play does nothing while loading_ is set and a handler may
    // call it.
    loading_ = false;
    Fire(OnLoaded);
}

bool TRAMPlayer::AppendGrabbedFrame(const QString& dir, const QStringList& box, int limit, bool liveAsLast,
                                    const QImage* liveImage)
{
    Stop();
    fill_.reset();
    loading_ = false;
    LiveAsLast = liveAsLast;
    LiveImage = liveImage;
    if (box.isEmpty())
        return true;
    const QString name = ramplay::FileName(dir, box.last(), Ext);
    const int known = IndexOfFile(name, list_.files);
    if (list_.entries.size() < std::max(limit, 1)) {
        if (known >= 0) {
            list_.entries << known;
        } else {
            const QImage frame = ramframes::LoadFrame(name, *this);
            if (frame.isNull())
                return true;  // skipped, as a file that cannot be read is in a load
            list_.entries << int(list_.files.size());
            list_.files << name;
            Bitmaps << frame;
        }
        StartFrame = 0;
        StopFrame = int(list_.entries.size()) - 1;
        CachedCount = int(Bitmaps.size());
        Position = 0;
        Loop = true;
        Playing = false;
        return true;
    }
    // At the limit the grabbed picture is at hand; the cache only reorders shared pictures.
    QImage frame;
    if (known < 0) {
        // Checked before the lists change, so a refusal leaves list and cache as they were.
        if (!liveImage || liveImage->isNull())
            return false;
        FrameFx fx = *this;
        fx.FxDo3DAnaglyph = false;
        frame = ramframes::Prepare(*liveImage, liveImage->size(), fx);
    }
    QList<int> removed;
    const int added = ramplay::AppendAtLimit(list_, name, removed);
    // The indices come highest first, so each is still valid when its turn comes. A new file is
    // last in files, and its picture is appended last to match.
    for (int index : removed)
        Bitmaps.removeAt(index);
    if (added >= 0)
        Bitmaps << frame;
    CachedCount = int(Bitmaps.size());
    StopFrame = std::min(StopFrame, int(list_.entries.size()) - 1);
    Position = std::clamp(Position, 0, std::max(StopFrame, 0));
    return true;
}

void TRAMPlayer::Play()
{
    if (loading_)
        return;
    if (Playing)
        Stop();
    if (!ramplay::CanPlay(*this, loading_))
        return;
    ramplay::BeginPlay(*this, int(list_.entries.size()));
    Apply(ramplay::PaintTick(*this, int(list_.entries.size()), CachedCount == 0));
    // The first picture is shown before the timer starts; if that tick already ended playback,
    // OnStop has fired and OnStart stays silent.
    if (!Playing)
        return;
    Fire(OnStart);
    // A period of 0 would make the timer fire without pause.
    StartTicks(std::max(Delay, 1));
}

void TRAMPlayer::Stop()
{
    if (!Playing)
        return;
    StopTicks();
    Playing = false;
    Fire(OnStop);
}

void TRAMPlayer::Clear()
{
    // The load goes first so that nothing is delivered into the emptied lists. Playback is not
    // stopped here; a tick after this finds CachedCount 0 and paints nothing.
    fill_.reset();
    loading_ = false;
    CachedCount = 0;
    Bitmaps.clear();
    list_ = {};
    LiveTickCount = 0;
    LiveHeld = false;
    ReloadNeeded = true;
    shown_ = {};
    shownIndex_ = -1;
}

void TRAMPlayer::InvalidateCache()
{
    ReloadNeeded = true;
}

void TRAMPlayer::SetPosition(int value)
{
    if (loading_ || value < StartFrame || value > StopFrame)
        return;
    Position = value;
    Apply(ramplay::PaintTick(*this, int(list_.entries.size()), CachedCount == 0));
}

int TRAMPlayer::CountUniqueFiles(const QStringList& box, int from, int to, int step) const
{
    return ramplay::CountUniqueFiles(box, from, to, step, Ext);
}

void TRAMPlayer::WMNextFrame()
{
    if (!Playing)
        return;
    Apply(ramplay::NextFrame(*this, int(list_.entries.size()), CachedCount == 0));
    Fire(OnTick);
}

void TRAMPlayer::ShowPosition(int position)
{
    if (position < 0 || position >= list_.entries.size())
        return;
    const int index = list_.entries[position];
    // CachedCount is 0 while a load runs, so positions of an unfinished cache are not shown.
    if (index < 0 || index >= std::min<qsizetype>(CachedCount, Bitmaps.size()))
        return;
    shown_ = Bitmaps[index];
    shownIndex_ = index;
    update();
}

void TRAMPlayer::Apply(const ramplay::TickOutcome& outcome)
{
    for (ramplay::Event event : outcome.events) {
        switch (event) {
        case ramplay::Event::LiveView:
            Fire(OnLiveView);
            if (LiveImage && !LiveImage->isNull()) {
                // A copy of the settings, so that full size applies to the live picture alone and
                // the divisor for cached frames stays.
                FrameFx fx = *this;
                fx.QualityDiv = 1;
                shown_ = ramframes::Prepare(*LiveImage, LiveImage->size(), fx);
                shownIndex_ = -1;
                update();
            }
            break;
        case ramplay::Event::StartLive: Fire(OnStartLive); break;
        case ramplay::Event::StopLive: Fire(OnStopLive); break;
        case ramplay::Event::Stop:
            // PaintTick has already cleared Playing, so Stop() would return early; its work is
            // done here.
            StopTicks();
            Fire(OnStop);
            break;
        case ramplay::Event::LoopEnd: Fire(OnLoopEnd); break;
        }
    }
    if (outcome.paintPosition >= 0)
        ShowPosition(outcome.paintPosition);
}

void TRAMPlayer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (shown_.isNull())
        painter.fillRect(rect(), Qt::black);
    else
        painter.drawImage(rect(), shown_);  // no smoothing: the frame was prepared at load time
}

void TRAMPlayer::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT clicked();
}
