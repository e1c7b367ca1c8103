#include "tests/support/xvfb.h"

#include <QDeadlineTimer>
#include <QThread>

namespace testkit {

Xvfb::Xvfb() : server_(std::make_unique<QProcess>())
{
    // -displayfd 1: the server picks a free display and prints its number when it is ready.
    server_->start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"});
    if (!server_->waitForStarted(10000))
        return;
    QByteArray out;
    QDeadlineTimer deadline(20000);
    while (!out.contains('\n') && !deadline.hasExpired() && server_->state() == QProcess::Running) {
        server_->waitForReadyRead(200);
        out += server_->readAllStandardOutput();
    }
    const QByteArray number = out.trimmed();
    if (!number.isEmpty())
        display_ = ":" + QString::fromLatin1(number);
}

Xvfb::~Xvfb()
{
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
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.remove("WAYLAND_DISPLAY");
    return env;
}

QString Xvfb::run(const QString& program, const QStringList& args, int* exitCode) const
{
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(program, args);
    process.waitForFinished(20000);
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

QStringList Xvfb::findWindows(const QString& titleRegex) const
{
    return run("xdotool", {"search", "--onlyvisible", "--name", titleRegex}).split('\n', Qt::SkipEmptyParts);
}

QString Xvfb::waitForWindow(const QString& titleRegex, int timeoutMs) const
{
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
    for (QDeadlineTimer settle(timeoutMs); still < 15 && !settle.hasExpired(); QThread::msleep(200)) {
        QStringList now = findWindows(".*");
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

bool WaitForExit(QProcess& process, int timeoutMs)
{
    if (process.state() == QProcess::NotRunning)
        return true;
    if (process.waitForFinished(timeoutMs))
        return true;
    process.kill();
    process.waitForFinished(5000);
    return false;
}

}  // namespace testkit
