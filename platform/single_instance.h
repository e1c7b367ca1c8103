#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QLocalServer;
class QTimer;
class QLocalSocket;

namespace platform {

// "EXECMENU <top> <item>": a click on item `item` of top-level menu `top`, asked from outside.
struct ExecMenuRequest {
    int top = 0;
    int item = 0;
    bool operator==(const ExecMenuRequest&) const = default;
};
// The request of one line (blanks around and between the words allowed, decimal numbers); nullopt for
// anything else.
std::optional<ExecMenuRequest> ParseExecMenu(const QString& line);

// The line a second copy sends to bring the first copy's main window forward.
inline const QString RaiseLine = QStringLiteral("RAISE");
// The answer to a line that is no request.
inline const QString ErrorAnswer = QStringLiteral("ERROR");

// The folder of the lock and the server: $XDG_RUNTIME_DIR, else a folder of this user's own in the
// temp folder (made with user-only access). Empty when neither can be used.
QString InstanceFolder();

// An exclusive lock on a file (opened without following a link), held until the object goes; the
// system drops it when the process ends, so a crashed holder leaves no lock behind.
class FileLock {
public:
    // Linked: a symbolic link stands at the path; it is not followed and no lock is taken.
    enum class State { Held, Busy, Failed, Linked };
    explicit FileLock(const QString& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    State state() const { return state_; }
    QString error() const { return error_; }  // why it failed

private:
    int fd_ = -1;
    State state_ = State::Failed;
    QString error_;
};

// One running copy of the program per user: a lock file held for the process's life (released by the
// system when the process ends, so a crashed copy leaves no lock behind) and a local server that only
// this user's processes may talk to. The server takes one request per line and answers each with one
// line once it has been handled.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // Takes the lock "<name>.lock" and serves "<name>" in the folder, unless another copy holds the lock.
    explicit SingleInstance(const QString& name = QStringLiteral("Zoetrix"), const QString& folder = InstanceFolder(),
                            QObject* parent = nullptr);
    ~SingleInstance() override;

    // False when another copy holds the lock.
    bool isFirst() const { return first_; }
    // Why the lock or the server could not be made (the copy still counts as the first then).
    QString error() const { return error_; }
    // A symbolic link stands at the lock's path: no lock and no server.
    bool lockIsLink() const { return lock_ && lock_->state() == FileLock::State::Linked; }
    QString lockPath() const { return serverPath_.isEmpty() ? QString() : serverPath_ + ".lock"; }
    QString serverPath() const { return serverPath_; }

    // First copy: RAISE brings the main window forward; EXECMENU answers with what the command did.
    std::function<void()> onRaise;
    std::function<QString(int top, int item)> onExecMenu;
    // While it holds (the program is in the middle of a step), requests wait in their connections; once it
    // no longer does they are served, and answered, in the order they came. A request kept MaxHoldMs is
    // served all the same, to the answer the program gives in the middle of the step.
    std::function<bool()> holdRequests;
    int MaxHoldMs = 30000;

    // Second copy: asks the first copy to come forward; false when it did not answer in time.
    bool askFirstToRaise(int timeoutMs = 5000) const;

    // Sends one line to the server at path and returns its answer without the line end; empty when
    // there was no answer within timeoutMs.
    static QString Request(const QString& path, const QString& line, int timeoutMs);

    // Connections served at once, so idle peers cannot use up the process's file descriptors: a new
    // client past them takes the place of the connection unused the longest (one whose command is not
    // running), or is closed when there is none. A connection without a request for IdleMs is closed.
    static constexpr int MaxConnections = 64;
    int IdleMs = 30000;
    int connections() const { return connections_; }
    // Connections whose requests wait for holdRequests.
    int heldConnections() const { return int(held_.size()); }

private:
    void listen();
    void acceptConnections();
    void schedule(QLocalSocket* socket);
    void serve(QLocalSocket* socket);
    void serveNow(QLocalSocket* socket);
    void sendReply(QLocalSocket* socket, const QString& text);
    void finishServing(QLocalSocket* socket);
    // Answers the commands whose steps are done, in the order they ran.
    void sendWaitingReplies();
    void release(QLocalSocket* socket);
    // Marks the connection as the one used last.
    void touch(QLocalSocket* socket);
    // Closes the connection unused the longest whose command is not running; false when there is none.
    bool dropIdlest();
    // Keeps the connection's requests until holdRequests no longer holds.
    void hold(QLocalSocket* socket);
    void serveHeld();
    QString answer(const QString& line);

    bool first_ = true;
    std::unique_ptr<FileLock> lock_;
    QString error_;
    QString serverPath_;
    QLocalServer* server_ = nullptr;
    int connections_ = 0;
    quint64 uses_ = 0;  // counts accepts and requests; a connection keeps the count of its last one
    QList<QPointer<QLocalSocket>> held_;  // connections with requests kept, in the order they came
    QList<QPointer<QLocalSocket>> replying_;  // connections whose command's step is still under way
    QTimer* heldTimer_ = nullptr;
    QElapsedTimer clock_;  // the time a connection's requests were first kept
    // Serves again after the server stopped listening (an accept that failed, no file descriptor left).
    QTimer* relisten_ = nullptr;
};

}  // namespace platform
