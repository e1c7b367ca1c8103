#pragma once

#include "playback/ram_frames.h"
#include "playback/ram_play.h"

#include <QImage>
#include <QList>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

// The RAM player control: plays the frames of its memory cache on a timer. The play state (StartFrame,
// StopFrame, Position, Loop, PingLoop, RevPlay, Playing, LiveTicks ...) and the frame processing
// (FxBrightness ... QualityDiv) are its public fields; Position is written through SetPosition.
class TRAMPlayer : public QWidget, public ramplay::PlayState, public ramframes::FrameFx {
    Q_OBJECT
public:
    using Notify = std::function<void()>;

    explicit TRAMPlayer(QWidget* parent = nullptr);
    ~TRAMPlayer() override;

    QString Ext;                // replaces the extension of every file name before it is loaded
    QList<QImage> Bitmaps;      // the frame cache, one picture per distinct file
    int CachedCount = 0;        // frames ready to paint; 0 while a load runs
    int Delay = 40;             // timer period in ms
    bool ReloadNeeded = true;   // the play list is rebuilt by the next instant playback
    const QImage* LiveImage = nullptr;  // the live picture shown after the last frame

    Notify OnStart, OnStop, OnStartLive, OnStopLive, OnLoopEnd, OnLiveView;
    Notify OnLoaded;  // a load has ended (done, failed or cancelled); may fire inside LoadRange
    Notify OnTick;    // a timer tick has been handled

    // The play timer; tests replace these to drive WMNextFrame themselves.
    std::function<void(int ms)> StartTicks;
    std::function<void()> StopTicks;

    // Starts filling the cache from every step-th of box's 1-based entries from..to (dir + entry, its
    // extension replaced by Ext); the frames decode on the decode pool and OnLoaded follows.
    void LoadRange(const QString& dir, const QStringList& box, int from, int to, int step, bool liveAsLast,
                   const QImage* liveImage);
    // Adds box's last entry to the cache and play list, keeping at most limit positions. At the limit
    // the new frame is taken from liveImage (just grabbed); false when it has no picture to take.
    bool AppendGrabbedFrame(const QString& dir, const QStringList& box, int limit, bool liveAsLast,
                            const QImage* liveImage);
    void Play();
    void Stop();
    void Clear();
    void InvalidateCache();
    void SetPosition(int value);
    // Stops a running load; what has arrived stays.
    void CancelLoad();
    bool Loading() const { return loading_; }
    int CountUniqueFiles(const QStringList& box, int from, int to, int step) const;
    static int IndexOfFile(const QString& name, const QStringList& list) { return ramplay::IndexOfFile(name, list); }

    const QStringList& FileList() const { return list_.files; }
    const QList<int>& PlayList() const { return list_.entries; }
    // The cache index painted last; -1 for the live picture or nothing.
    int ShownIndex() const { return shownIndex_; }
    const QImage& ShownPicture() const { return shown_; }

    // The timer's tick.
    void WMNextFrame();

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;

private:
    void Apply(const ramplay::TickOutcome& outcome);
    void ShowPosition(int position);
    void FinishLoad(int loaded);
    static void Fire(const Notify& notify);

    ramplay::PlayList list_;
    bool loading_ = false;
    int shownIndex_ = -1;
    QImage shown_;
    QTimer timer_;
    std::unique_ptr<ramframes::CacheFill> fill_;
};
