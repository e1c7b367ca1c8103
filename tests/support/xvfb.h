#pragma once

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace testkit {

// A private X server for end-to-end tests of the real program.
class Xvfb {
public:
    Xvfb();
    ~Xvfb();
    bool running() const { return !display_.isEmpty(); }
    QString display() const { return display_; }  // such as ":5"

    // The environment for a program shown on this server, with the test's isolated folders.
    QProcessEnvironment environment() const;

    // Ids of the visible windows whose title matches the regular expression.
    QStringList findWindows(const QString& titleRegex) const;
    // Polls for such a window up to timeoutMs; returns its id or an empty text.
    QString waitForWindow(const QString& titleRegex, int timeoutMs = 120000) const;
    // Waits until the visible windows have stayed the same for 3 s (a program ending a long step hides and
    // shows its windows meanwhile), up to timeoutMs.
    void waitForStillWindows(int timeoutMs = 60000) const;
    // Whether a popup menu of any program is shown.
    bool popupMenuShown() const;
    // Saves a screenshot of the whole screen as PNG.
    bool screenshot(const QString& pngPath) const;
    // The area of the screen (all of it when null) as it is now, read straight from the server's frame
    // buffer: fast enough to sample a playback many times a second. Null when it cannot be read.
    QImage screen(const QRect& area = {}) const;
    // The window's own area on the screen, a window manager's frame left out; empty when it is not known.
    QRect geometry(const QString& window) const;
    // Starts a window manager (openbox) on this server and waits until it manages windows; false when it
    // could not be started. It ends with the server.
    bool startWindowManager();
    // Runs a helper command on this display and returns its standard output.
    QString run(const QString& program, const QStringList& args, int* exitCode = nullptr) const;

private:
    std::unique_ptr<QProcess> server_;
    std::unique_ptr<QProcess> windowManager_;
    QString display_;
    QTemporaryDir frameBufferDir_;  // where the server keeps its screen as an XWD file
};

// Waits for a process to end within timeoutMs; kills it and fails when it does not.
bool WaitForExit(QProcess& process, int timeoutMs);

}  // namespace testkit
