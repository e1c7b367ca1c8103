/*
 * Runs an X server as a child process and watches the programs shown on it. The constructor fills
 * display_ once the server has reported its number, and running() tells just that, so a test
 * checks it before using the rest. Window queries and screenshots start command-line tools through
 * run(), which gives them the DISPLAY set in environment(); screen() instead maps the server's
 * frame buffer file. The destructor ends the window manager before the server it is connected to.
 */
#include "tests/support/xvfb.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QThread>
#include <QtEndian>
#include <cstring>

namespace testkit {

Xvfb::Xvfb()
    : server_(std::make_unique<QProcess>()),
      // In memory where there is a memory file system: the screen is read many times a second.
      frameBufferDir_(QFileInfo("/dev/shm").isWritable() ? "/dev/shm/zoetrix-xvfb-XXXXXX"
                                                          : QDir::tempPath() + "/zoetrix-xvfb-XXXXXX")
{
    // -displayfd 1: the server picks a free display and prints its number when it is ready.
    // -fbdir: the screen lives in a file there, which screen() reads without asking the server.
    server_->start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset",
                            "-fbdir", frameBufferDir_.path()});
    if (!server_->waitForStarted(120000))
        return;
    // The number may arrive in pieces, so the loop collects output until the newline: "5\n"
    // becomes ":5". It also ends when the server exits or two minutes are over.
    QByteArray out;
    QDeadlineTimer deadline(120000);
    while (!out.contains('\n') && !deadline.hasExpired() && server_->state() == QProcess::Running) {
        // Short waits let the loop look at the deadline and the server's state again.
        server_->waitForReadyRead(200);
        out += server_->readAllStandardOutput();
    }
    const QByteArray number = out.trimmed();
    if (!number.isEmpty())
        display_ = ":" + QString::fromLatin1(number);
}

Xvfb::~Xvfb()
{
    // The pointer is null unless startWindowManager() was called.
    if (windowManager_ && windowManager_->state() != QProcess::NotRunning) {
        windowManager_->terminate();
        // Five seconds to end by itself, then it is killed; the last wait collects the ended
        // process before its QProcess is destroyed.
        if (!windowManager_->waitForFinished(5000))
            windowManager_->kill();
        windowManager_->waitForFinished(5000);
    }
    if (server_->state() != QProcess::NotRunning) {
        server_->terminate();
        if (!server_->waitForFinished(5000))
            server_->kill();
        server_->waitForFinished(5000);
    }
}

QProcessEnvironment Xvfb::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display_);
    // Replaces the "offscreen" that the test's own main sets for its process and that would be
    // inherited here.
    env.insert("QT_QPA_PLATFORM", "xcb");
    // A toolkit that prefers Wayland would otherwise open its windows on the desktop of whoever
    // runs the tests.
    env.remove("WAYLAND_DISPLAY");
    return env;
}

bool Xvfb::startWindowManager()
{
    if (!running())
        return false;
    windowManager_ = std::make_unique<QProcess>();
    windowManager_->setProcessEnvironment(environment());
    windowManager_->start("openbox", {"--sm-disable"});
    if (!windowManager_->waitForStarted(10000))
        return false;
    // A manager names its check window on the root once it manages windows.
    for (QDeadlineTimer deadline(30000); !deadline.hasExpired(); QThread::msleep(100)) {
        // Without this a manager that quits at once would cost the whole 30 s.
        if (windowManager_->state() == QProcess::NotRunning)
            return false;
        if (run("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).contains("window id"))
            return true;
    }
    return false;
}

QString Xvfb::run(const QString& program, const QStringList& args, int* exitCode) const
{
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(program, args);
    process.waitForFinished(120000);
    // A crashed helper gives -1, so its exit code is not taken for a result.
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // After a timeout this is the output so far; the QProcess destructor then kills the helper.
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

QStringList Xvfb::findWindows(const QString& titleRegex) const
{
    // Without SkipEmptyParts no match would give a list with one empty id instead of an empty
    // list.
    return run("xdotool", {"search", "--onlyvisible", "--name", titleRegex}).split('\n', Qt::SkipEmptyParts);
}

QString Xvfb::waitForWindow(const QString& titleRegex, int timeoutMs) const
{
    // With a timeout of 0 the deadline has already expired and no search is made.
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        const QStringList ids = findWindows(titleRegex);
        if (!ids.isEmpty())
            return ids.first();
        QThread::msleep(100);
    }
    return {};
}

void Xvfb::waitForStillWindows(int timeoutMs) const
{
    QStringList shown;
    int still = 0;
    // 15 equal looks in a row, 200 ms apart, make the 3 s; a change starts the count again. No
    // windows at all for that long counts as still too.
    for (QDeadlineTimer settle(timeoutMs); still < 15 && !settle.hasExpired(); QThread::msleep(200)) {
        QStringList now = findWindows(".*");
        // Sorted, so that a new order of the same windows is no change. Only ids are compared: a
        // window that moves counts as still.
        now.sort();
        still = now == shown ? still + 1 : 0;
        shown = now;
    }
}

bool Xvfb::popupMenuShown() const
{
    for (const QString& id : findWindows(".*"))
        if (run("xprop", {"-id", id, "_NET_WM_WINDOW_TYPE"}).contains("_NET_WM_WINDOW_TYPE_POPUP_MENU"))
            return true;
    return false;
}

bool Xvfb::screenshot(const QString& pngPath) const
{
    int rc = -1;
    run("import", {"-window", "root", pngPath}, &rc);
    return rc == 0;
}

QImage Xvfb::screen(const QRect& area) const
{
    QFile file(frameBufferDir_.path() + "/Xvfb_screen0");
    if (!file.open(QIODevice::ReadOnly) || file.size() < 100)
        return {};
    // Mapped, not read: only the rows of the area are touched.
    const uchar* data = file.map(0, file.size());
    if (!data)
        return {};
    // The XWD header: 25 big-endian 32-bit fields, then the window name and ncolors colour entries.
    auto field = [&](int i) { return qFromBigEndian<quint32>(data + 4 * i); };
    const quint32 headerSize = field(0), width = field(4), height = field(5), byteOrder = field(7),
                  bitsPerPixel = field(11), bytesPerLine = field(12), colours = field(19);
    // Each colour entry takes 12 bytes, and the pixels follow the last one. The sum is made in 64
    // bits so that large header values do not wrap.
    const qint64 offset = qint64(headerSize) + qint64(colours) * 12;
    // Clipped to the screen, so the image can be smaller than asked: on 1280 pixels, an area 200
    // wide at x 1200 gives 80 columns.
    const QRect inside = (area.isNull() ? QRect(0, 0, int(width), int(height)) : area) &
                         QRect(0, 0, int(width), int(height));
    // Only the 32-bit little-endian layout this server is started with.
    if (bitsPerPixel != 32 || byteOrder != 0 || inside.isEmpty() || bytesPerLine < width * 4 ||
        offset + qint64(bytesPerLine) * height > file.size())
        return {};
    QImage image(inside.size(), QImage::Format_RGB32);
    // Copied row by row, since a screen row is longer than a row of a partial area. The image owns
    // its pixels and outlives the mapping.
    for (int y = 0; y < inside.height(); ++y)
        std::memcpy(image.scanLine(y), data + offset + qint64(inside.top() + y) * bytesPerLine + inside.left() * 4,
                    size_t(inside.width()) * 4);
    return image;
}

QRect Xvfb::geometry(const QString& window) const
{
    // The window's own area, a window manager's frame left out: "Absolute upper-left X:  12" and such lines.
    QMap<QString, int> values;
    for (const QString& line : run("xwininfo", {"-id", window}).split('\n')) {
        bool number = false;
        // Lines whose text after the first colon is not one whole number, such as the corners, are
        // skipped.
        const int value = line.section(':', 1).trimmed().toInt(&number);
        if (number)
            values[line.section(':', 0, 0).trimmed()] = value;
    }
    // No size means that the window could not be queried. A missing position alone would read as
    // 0.
    if (!values.contains("Width") || !values.contains("Height"))
        return {};
    return QRect(values["Absolute upper-left X"], values["Absolute upper-left Y"], values["Width"], values["Height"]);
}

bool WaitForExit(QProcess& process, int timeoutMs)
{
    // Asked first because waitForFinished() returns false for a process that has already ended.
    if (process.state() == QProcess::NotRunning)
        return true;
    if (process.waitForFinished(timeoutMs))
        return true;
    process.kill();
    // Collects the killed process; the result stays false, as it did not end by itself.
    process.waitForFinished(5000);
    return false;
}

}  // namespace testkit
