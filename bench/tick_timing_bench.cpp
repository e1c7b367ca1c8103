// The RAM player's tick at 25 fps over 1,500 ticks, idle and with a full-HD live render running on the
// same thread at 30 fps: how far each interval is from 40 ms (p50, p99, worst) and how far the last tick
// has drifted from the first plus 1,499 periods. The player shows full-HD frames in a 960x540 window, so it
// needs a display (scripts/bench.sh gives it one). The reference is a bare precise QTimer of 40 ms on the
// same thread, idle and beside the same live render, measured in the same run.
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

Timing Measure(const std::vector<qint64>& stamps)
{
    std::vector<double> deviations;
    for (size_t i = 1; i < stamps.size(); ++i)
        deviations.push_back(std::abs(double(stamps[i] - stamps[i - 1]) / 1e6 - kDelay));
    std::sort(deviations.begin(), deviations.end());
    Timing t;
    t.p50 = deviations[deviations.size() / 2];
    t.p99 = deviations[size_t(double(deviations.size() - 1) * 0.99)];
    t.worst = deviations.back();
    t.drift = double(stamps.back() - stamps.front()) / 1e6 - double(stamps.size() - 1) * kDelay;
    return t;
}

void Report(benchmark::State& state, const Timing& t)
{
    state.counters["dev_p50_ms"] = t.p50;
    state.counters["dev_p99_ms"] = t.p99;
    state.counters["dev_max_ms"] = t.worst;
    state.counters["drift_ms"] = t.drift;
    if (t.p99 > 2.0)
        state.SetLabel("p99 deviation above 2 ms");
}

// Runs loop until it quits, or fails the benchmark when it is still running well after kTicks periods.
void RunTicks(benchmark::State& state, QEventLoop& loop)
{
    bool late = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        late = true;
        loop.quit();
    });
    guard.start(2 * kTicks * kDelay + 30000);
    loop.exec();
    if (late)
        state.SkipWithError("the ticks stopped");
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

void PlayTicks(benchmark::State& state, bool withLive)
{
    LiveRender live;
    for (auto _ : state) {
        std::vector<qint64> stamps;
        stamps.reserve(kTicks);
        QElapsedTimer clock;
        clock.start();
        QEventLoop loop;
        player->Delay = kDelay;
        player->Loop = true;
        player->PingLoop = player->RevPlay = false;
        player->OnTick = [&] {
            stamps.push_back(clock.nsecsElapsed());
            if (int(stamps.size()) == kTicks)
                loop.quit();
        };
        if (withLive)
            live.Start();
        player->Play();
        RunTicks(state, loop);
        player->Stop();
        live.Stop();
        if (stamps.size() > 1)
            Report(state, Measure(stamps));
    }
}

void ReferenceTimer(benchmark::State& state, bool withLive)
{
    LiveRender live;
    for (auto _ : state) {
        std::vector<qint64> stamps;
        QElapsedTimer clock;
        clock.start();
        QEventLoop loop;
        QTimer timer;
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            stamps.push_back(clock.nsecsElapsed());
            if (int(stamps.size()) == kTicks)
                loop.quit();
        });
        if (withLive)
            live.Start();
        timer.start(kDelay);
        RunTicks(state, loop);
        live.Stop();
        if (stamps.size() > 1)
            Report(state, Measure(stamps));
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    LoadPlayer();
    for (bool withLive : {false, true}) {
        const std::string suffix = withLive ? "/with_live_render" : "/idle";
        benchmark::RegisterBenchmark(("BM_Tick25fps" + suffix).c_str(), PlayTicks, withLive)
            ->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark(("BM_Reference_PreciseTimer25fps" + suffix).c_str(), ReferenceTimer, withLive)
            ->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond)->UseRealTime();
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    player.reset();
    return 0;
}
