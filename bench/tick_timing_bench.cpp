// The RAM player's tick at 25 fps over 1,500 ticks, idle and with a full-HD live render running on the
// same thread at 30 fps: how far each interval is from 40 ms (p50, p99, worst) and how far the last tick of
// each round has drifted from its first plus its periods. The player shows full-HD frames in a 960x540
// window, so it needs a display (scripts/bench.sh gives it one). The reference is a bare precise QTimer of
// 40 ms on the same thread, idle and beside the same live render, its rounds alternated with the player's.
#include "bench/noise_picture.h"
#include "core/image_file_io.h"
#include "playback/mix_picture.h"
#include "playback/ram_player.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kTicks = 1500;
constexpr int kDelay = 40;

using bench::Noise;

// A live source as the program renders it: the mix of the live picture with the stored frame, at full HD.
class LiveRender {
public:
    LiveRender()
        : source_(Noise(1920, 1080, 1)), board_(Noise(1920, 1080, 2)), buffer_(Noise(1920, 1080, 3)),
          live_(Noise(1920, 1080, 4)), shot_(Noise(1920, 1080, 5)), show_(Noise(1920, 1080, 6)),
          work_(Noise(1920, 1080, 7))
    {
        values_.mix = 128;
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            mixpicture::ComposeLiveAndMix(values_, {&source_, &board_, &buffer_, &live_, &shot_, &show_});
            mixpicture::Orient(values_, show_, work_);
        });
    }
    void Start() { timer_.start(33); }
    void Stop() { timer_.stop(); }

private:
    QImage source_, board_, buffer_, live_, shot_, show_, work_;
    mixpicture::RenderValues values_;
    QTimer timer_;
};

struct Timing {
    double p50 = 0, p99 = 0, worst = 0, drift = 0;
};

// The deviations of the intervals from kDelay over all rounds, and the drift of each round's last tick
// from its first plus its periods, summed.
struct Series {
    std::vector<double> deviations;
    double drift = 0;

    void Add(const std::vector<qint64>& stamps)
    {
        for (size_t i = 1; i < stamps.size(); ++i)
            deviations.push_back(std::abs(double(stamps[i] - stamps[i - 1]) / 1e6 - kDelay));
        if (stamps.size() > 1)
            drift += double(stamps.back() - stamps.front()) / 1e6 - double(stamps.size() - 1) * kDelay;
    }
    Timing Measure()
    {
        Timing t;
        if (deviations.empty())
            return t;
        std::sort(deviations.begin(), deviations.end());
        t.p50 = deviations[deviations.size() / 2];
        t.p99 = deviations[size_t(double(deviations.size() - 1) * 0.99)];
        t.worst = deviations.back();
        t.drift = drift;
        return t;
    }
};

void Report(benchmark::State& state, const std::string& prefix, const Timing& t)
{
    state.counters[prefix + "dev_p50_ms"] = t.p50;
    state.counters[prefix + "dev_p99_ms"] = t.p99;
    state.counters[prefix + "dev_max_ms"] = t.worst;
    state.counters[prefix + "drift_ms"] = t.drift;
}

// Runs loop until it quits; false when it is still running well after `ticks` periods.
bool RunTicks(QEventLoop& loop, int ticks)
{
    bool late = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        late = true;
        loop.quit();
    });
    guard.start(2 * ticks * kDelay + 30000);
    loop.exec();
    return !late;
}

std::unique_ptr<QTemporaryDir> frames;
std::unique_ptr<TRAMPlayer> player;

void LoadPlayer()
{
    frames = std::make_unique<QTemporaryDir>();
    QStringList names;
    for (int i = 0; i < 10; ++i) {
        const QString name = QString("%1.jpg").arg(i, 5, 10, QChar('0'));
        (void)ImageFileIO::SaveImageFile(Noise(1920, 1080, quint32(i + 10)), frames->path() + "/" + name);
        names << name;
    }
    player = std::make_unique<TRAMPlayer>();
    player->resize(960, 540);
    player->show();
    bool loaded = false;
    player->OnLoaded = [&] { loaded = true; };
    player->LoadRange(frames->path() + "/", names, 1, int(names.size()), 1, false, nullptr);
    while (!loaded)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    player->OnLoaded = {};
}

// One round of the player's ticks; false when they stopped.
bool PlayerRound(int ticks, Series& series)
{
    std::vector<qint64> stamps;
    stamps.reserve(size_t(ticks));
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    player->Delay = kDelay;
    player->Loop = true;
    player->PingLoop = player->RevPlay = false;
    player->OnTick = [&] {
        stamps.push_back(clock.nsecsElapsed());
        if (int(stamps.size()) == ticks)
            loop.quit();
    };
    player->Play();
    const bool ok = RunTicks(loop, ticks);
    player->Stop();
    player->OnTick = {};
    series.Add(stamps);
    return ok;
}

// One round of a bare precise QTimer's ticks.
bool TimerRound(int ticks, Series& series)
{
    std::vector<qint64> stamps;
    stamps.reserve(size_t(ticks));
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        stamps.push_back(clock.nsecsElapsed());
        if (int(stamps.size()) == ticks)
            loop.quit();
    });
    timer.start(kDelay);
    const bool ok = RunTicks(loop, ticks);
    series.Add(stamps);
    return ok;
}

// kTicks ticks of the player and kTicks of the bare timer, in kRounds rounds each, the two taking turns
// (player first in even rounds, the timer first in odd ones), so that a change of the machine's load falls
// on both alike. Counters: the player's deviations, the timer's (ref_...), and x_ref_p99, the player's p99
// over the timer's.
constexpr int kRounds = 10;

void Ticks(benchmark::State& state, bool withLive)
{
    LiveRender live;
    for (auto _ : state) {
        Series ours, reference;
        bool ok = true;
        if (withLive)
            live.Start();
        for (int round = 0; round < kRounds && ok; ++round) {
            if (round % 2 == 0)
                ok = PlayerRound(kTicks / kRounds, ours) && TimerRound(kTicks / kRounds, reference);
            else
                ok = TimerRound(kTicks / kRounds, reference) && PlayerRound(kTicks / kRounds, ours);
        }
        live.Stop();
        if (!ok) {
            state.SkipWithError("the ticks stopped");
            break;
        }
        const Timing mine = ours.Measure(), theirs = reference.Measure();
        Report(state, "", mine);
        Report(state, "ref_", theirs);
        state.counters["x_ref_p99"] = theirs.p99 > 0 ? mine.p99 / theirs.p99 : 0;
        if (mine.p99 > 2.0)
            state.SetLabel("p99 deviation above 2 ms");
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    LoadPlayer();
    for (bool withLive : {false, true})
        benchmark::RegisterBenchmark(withLive ? "BM_Tick25fps/with_live_render" : "BM_Tick25fps/idle", Ticks, withLive)
            ->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    player.reset();
    return 0;
}
