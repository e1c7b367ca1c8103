// Start-up of the program until its project chooser is mapped on the X server (DISPLAY), beside a minimal
// Qt 6 widgets program until its one window is mapped, started in turn on the same server. Two cases: a
// user without a saved window layout, whose start lays the windows out by default (a step that waits
// 500 ms), and a user with one (startup_layout.aws, saved by the program at an exit). Counters: x_ref,
// our fastest start over the reference's fastest; x_ref_all, the same over all starts; x_ref_cpu, our
// processor time until the window is mapped over the reference's. Both run in the same private folders;
// the program's first start, which makes its folders and settings, is not timed. A start that maps no such
// window within kStartLimitMs, or ends before, fails the bench instead of waiting on.
#include "bench/interleaved.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kStartLimitMs = 60000;
const std::string ChooserTitle = "Welcome to Zoetrix!";
std::unique_ptr<QTemporaryDir> root;

// Private program, XDG and temporary folders, as a new user has them; the start-up update check goes to a
// closed port on the loopback.
void Isolate()
{
    root = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/zoetrix-startup-bench-XXXXXX");
    for (const char* name : {"ZOETRIX_HOME", "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                             "XDG_RUNTIME_DIR", "TMPDIR"}) {
        const QString path = root->path() + "/" + QString::fromLatin1(name).toLower();
        QDir().mkpath(path);
        qputenv(name, QFile::encodeName(path));
    }
    QFile::setPermissions(root->path() + "/xdg_runtime_dir",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QDir().mkpath(root->path() + "/xdg_config_home/Zoetrix");
    QFile registry(root->path() + "/xdg_config_home/Zoetrix/Zoetrix.ini");
    if (registry.open(QIODevice::WriteOnly))
        registry.write("[Web]\nUpdateCheckPage=http://127.0.0.1:9/\n");
}

// Watches the server's top-level windows: the first one mapped with a given title.
class MapWatch {
public:
    MapWatch() : x_(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(x_))
            return;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(x_)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(x_, root_, XCB_CW_EVENT_MASK, &mask);
        netName_ = Atom("_NET_WM_NAME");
        xcb_flush(x_);
    }
    ~MapWatch() { xcb_disconnect(x_); }
    bool ok() const { return root_ != 0; }

    // Empty when a window titled title was mapped, else why not. Events left from earlier starts are
    // dropped first.
    std::string WaitForMapped(const std::string& title, pid_t child)
    {
        while (xcb_generic_event_t* e = xcb_poll_for_event(x_))
            free(e);
        std::set<xcb_window_t> mapped;
        const auto deadline = Clock::now() + std::chrono::milliseconds(kStartLimitMs);
        for (;;) {
            while (xcb_generic_event_t* e = xcb_poll_for_event(x_)) {
                const bool found = Seen(e, mapped, title);
                free(e);
                if (found)
                    return {};
            }
            if (xcb_connection_has_error(x_))
                return "the X connection broke";
            int status = 0;
            if (waitpid(child, &status, WNOHANG) == child)
                return "the program ended before its window was mapped";
            if (Clock::now() > deadline)
                return "no window \"" + title + "\" was mapped within the time limit";
            pollfd fd{xcb_get_file_descriptor(x_), POLLIN, 0};
            poll(&fd, 1, 50);
        }
    }

private:
    bool Seen(xcb_generic_event_t* e, std::set<xcb_window_t>& mapped, const std::string& title)
    {
        switch (e->response_type & 0x7F) {
        case XCB_CREATE_NOTIFY: {
            // A title set after the window is mapped is seen as well.
            const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_change_window_attributes(x_, reinterpret_cast<xcb_create_notify_event_t*>(e)->window,
                                         XCB_CW_EVENT_MASK, &mask);
            xcb_flush(x_);
            return false;
        }
        case XCB_MAP_NOTIFY: {
            const xcb_window_t w = reinterpret_cast<xcb_map_notify_event_t*>(e)->window;
            mapped.insert(w);
            return Title(w) == title;
        }
        case XCB_UNMAP_NOTIFY:
            mapped.erase(reinterpret_cast<xcb_unmap_notify_event_t*>(e)->window);
            return false;
        case XCB_PROPERTY_NOTIFY: {
            const auto* p = reinterpret_cast<xcb_property_notify_event_t*>(e);
            return mapped.count(p->window) && (p->atom == netName_ || p->atom == XCB_ATOM_WM_NAME) &&
                   Title(p->window) == title;
        }
        default:
            return false;
        }
    }

    xcb_atom_t Atom(const char* name)
    {
        xcb_intern_atom_reply_t* r =
            xcb_intern_atom_reply(x_, xcb_intern_atom(x_, 0, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t atom = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(r);
        return atom;
    }

    std::string Property(xcb_window_t w, xcb_atom_t atom)
    {
        xcb_get_property_reply_t* r = xcb_get_property_reply(
            x_, xcb_get_property(x_, 0, w, atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr);
        std::string text;
        if (r)
            text.assign(static_cast<const char*>(xcb_get_property_value(r)), size_t(xcb_get_property_value_length(r)));
        free(r);
        return text;
    }

    std::string Title(xcb_window_t w)
    {
        const std::string name = Property(w, netName_);
        return name.empty() ? Property(w, XCB_ATOM_WM_NAME) : name;
    }

    xcb_connection_t* x_;
    xcb_window_t root_ = 0;
    xcb_atom_t netName_ = XCB_ATOM_NONE;
};

std::unique_ptr<MapWatch> watch;

void Stop(pid_t child)
{
    kill(child, SIGTERM);
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (Clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return;
        }
        usleep(10000);
    }
}

// The processor seconds a process has used so far, all its threads together.
double ProcessorSeconds(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    // The fields after the command's name, which is in parentheses: utime and stime are the 12th and 13th.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return 0;
    return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

// The resident memory of a process in MB.
double ResidentMB(pid_t pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// Seconds from starting program until its window titled title is mapped; the program is ended after.
// failed tells why no such window was mapped; cpu is the processor time the program used until then, rss
// its resident memory then.
double StartUntilMapped(const char* program, const std::string& title, std::string& failed, double* cpu = nullptr,
                        double* rss = nullptr)
{
    const QByteArray log = QFile::encodeName(root->path() + "/start.log");
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, log.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    char* argv[] = {const_cast<char*>(program), nullptr};
    pid_t child = 0;
    const auto t0 = Clock::now();
    const int spawned = posix_spawn(&child, program, &files, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) {
        failed = std::string("cannot start ") + program + ": " + strerror(spawned);
        return 0;
    }
    failed = watch->WaitForMapped(title, child);
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    if (cpu)
        *cpu = ProcessorSeconds(child);
    if (rss)
        *rss = ResidentMB(child);
    Stop(child);
    if (!failed.empty()) {
        QFile output(QFile::decodeName(log));
        const QByteArray said = output.open(QIODevice::ReadOnly) ? output.readAll().right(2000) : QByteArray();
        failed = std::string(program) + ": " + failed + "; it wrote: " + said.toStdString();
    }
    return seconds;
}

double TimedStart(benchmark::State& state, const char* program, const std::string& title, double& cpuSum,
                  double* rssSum = nullptr)
{
    std::string failed;
    double cpu = 0, rss = 0;
    const double seconds = StartUntilMapped(program, title, failed, &cpu, &rss);
    cpuSum += cpu;
    if (rssSum)
        *rssSum += rss;
    if (!failed.empty())
        state.SkipWithError(failed.c_str());
    return seconds;
}

// The current user's window layout: the one the program saved, or none; false when it could not be placed.
bool PlaceLayout(bool saved)
{
    const QString layout = root->path() + "/zoetrix_home/settings/Default/Workspace.aws";
    QFile::remove(layout);
    if (!saved)
        return true;
    QDir().mkpath(QFileInfo(layout).path());
    // Named by the build: a compiler cache may give __FILE__ as a path relative to the build folder.
    return QFile::copy(QStringLiteral(STARTUP_LAYOUT), layout);
}

void BM_StartToChooser(benchmark::State& state, bool savedLayout)
{
    if (!PlaceLayout(savedLayout)) {
        state.SkipWithError("the saved layout could not be placed");
        return;
    }
    if (!watch->ok()) {
        state.SkipWithError("no X server: DISPLAY names none that answers");
        return;
    }
    // On a loaded machine the processor times tell more than the wall times.
    double cpu = 0, referenceCpu = 0;
    bench::AgainstReference(
        state, [&] { return TimedStart(state, ZOETRIX_BINARY, ChooserTitle, cpu); },
        [&] { return TimedStart(state, MINIMAL_WIDGETS_PROGRAM, MINIMAL_WIDGETS_TITLE, referenceCpu); });
    state.counters["cpu_ms"] = 1000 * cpu / double(state.iterations());
    state.counters["ref_cpu_ms"] = 1000 * referenceCpu / double(state.iterations());
    state.counters["x_ref_cpu"] = referenceCpu > 0 ? cpu / referenceCpu : 0;
}

// Another stop-motion program (bench/peers.sh names those installed) started in turn with ours, each until
// its first window is up: x_ref is our fastest start over the peer's, rss_MB and ref_rss_MB the resident
// memory then.
void BM_StartBesidePeer(benchmark::State& state, std::string program, std::string title)
{
    if (!PlaceLayout(true) || !watch->ok()) {
        state.SkipWithError("no X server or no layout");
        return;
    }
    double cpu = 0, referenceCpu = 0, rss = 0, referenceRss = 0;
    bench::AgainstReference(
        state, [&] { return TimedStart(state, ZOETRIX_BINARY, ChooserTitle, cpu, &rss); },
        [&] { return TimedStart(state, program.c_str(), title, referenceCpu, &referenceRss); });
    const double n = double(state.iterations());
    state.counters["cpu_ms"] = 1000 * cpu / n;
    state.counters["ref_cpu_ms"] = 1000 * referenceCpu / n;
    state.counters["rss_MB"] = rss / n;
    state.counters["ref_rss_MB"] = referenceRss / n;
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Isolate();
    watch = std::make_unique<MapWatch>();
    // The first start makes the program's folders and settings; the timed ones find them.
    if (watch->ok()) {
        std::string failed;
        StartUntilMapped(ZOETRIX_BINARY, ChooserTitle, failed);
        if (!failed.empty()) {
            fprintf(stderr, "first start: %s\n", failed.c_str());
            return 1;
        }
    }
    // ZOETRIX_PEERS="/path/to/program=window title;...": the peers to start beside ours.
    for (const QString& peer : qEnvironmentVariable("ZOETRIX_PEERS").split(u';', Qt::SkipEmptyParts)) {
        const QString program = peer.section(u'=', 0, 0), title = peer.section(u'=', 1);
        benchmark::RegisterBenchmark(("BM_StartBesidePeer/" + QFileInfo(program).fileName()).toStdString().c_str(),
                                     BM_StartBesidePeer, program.toStdString(), title.toStdString())
            ->Iterations(10)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    for (const bool saved : {false, true})
        benchmark::RegisterBenchmark(saved ? "BM_StartToChooser/saved_layout" : "BM_StartToChooser/no_layout",
                                     BM_StartToChooser, saved)
            ->Iterations(10)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    watch.reset();
    return 0;
}
