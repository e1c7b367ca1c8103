/*
 * Keeps one copy of the program running per folder and name by a file lock, and lets other
 * processes of the user send it one-line requests over a local socket. Input of an accepted
 * connection is scheduled through the event loop, and serve either runs its lines at once or
 * queues the connection while the program is in the middle of a step. Replies of commands that
 * started such a step wait in replying_, and a timer works off both queues, replies first. The
 * state of a connection lives in properties on its socket, such as busy, held and released.
 */
#include "platform/single_instance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr qint64 MaxLineBytes = 1024;  // a longer line is no request: the peer is cut off, nothing served

// Only processes of this user may give the program commands.
bool PeerIsThisUser(const QLocalSocket& socket)
{
    ucred peer{};
    socklen_t size = sizeof(peer);
    if (getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return false;
    return peer.uid == getuid();
}

// A folder of this user's alone: a real directory (no link), owned by the user, closed to others.
bool IsPrivateFolder(const QByteArray& path)
{
    struct stat st{};
    // lstat looks at a link itself, and the owner is compared before chmod is tried. A folder of
    // mode 0755 has 055 left under the mask and is narrowed to 0700.
    if (lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid())
        return false;
    return (st.st_mode & 077) == 0 || chmod(path.constData(), 0700) == 0;
}

}  // namespace

std::optional<ExecMenuRequest> ParseExecMenu(const QString& line)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList words = line.split(blanks, Qt::SkipEmptyParts);
    if (words.size() != 3 || words[0] != QLatin1String("EXECMENU"))
        return std::nullopt;
    // "EXECMENU 2 5" gives {2, 5}; "EXECMENU 2 x" gives nullopt. Negative numbers pass, so the
    // handler receives them as they are.
    bool topOk = false, itemOk = false;
    const int top = words[1].toInt(&topOk);
    const int item = words[2].toInt(&itemOk);
    if (!topOk || !itemOk)
        return std::nullopt;
    return ExecMenuRequest{top, item};
}

QString InstanceFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return QDir::cleanPath(runtime);
    const QString own = QDir::cleanPath(QDir::tempPath()) + "/zoetrix-" + QString::number(getuid());
    const QByteArray path = QFile::encodeName(own);
    // A folder left from an earlier run gives EEXIST and is accepted only if IsPrivateFolder
    // agrees, since other users may create names in a shared temp folder.
    if (mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    return IsPrivateFolder(path) ? own : QString();
}

FileLock::FileLock(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    // O_CLOEXEC keeps the descriptor out of programs started from here; a child that inherited it
    // could hold the lock after this process ended.
    fd_ = open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) {
        const int why = errno;
        struct stat st{};
        // ELOOP can also come from links in the folders above, so the last component is looked at
        // itself.
        if (why == ELOOP && lstat(name.constData(), &st) == 0 && S_ISLNK(st.st_mode))
            state_ = State::Linked;
        error_ = QStringLiteral("cannot open %1: %2").arg(path, QString::fromLocal8Bit(strerror(why)));
        return;
    }
    if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        close(fd_);
        fd_ = -1;
        if (why == EWOULDBLOCK) {
            state_ = State::Busy;
            return;
        }
        error_ = QStringLiteral("cannot lock %1: %2").arg(path, QString::fromLocal8Bit(strerror(why)));
        return;
    }
    state_ = State::Held;
}

FileLock::~FileLock()
{
    // The file itself stays: if it were deleted, a process could lock a new file at the path while
    // another still held the old one.
    if (fd_ >= 0)
        close(fd_);  // releases the lock
}

SingleInstance::SingleInstance(const QString& name, const QString& folder, QObject* parent) : QObject(parent)
{
    if (folder.isEmpty()) {
        error_ = QStringLiteral("no private folder for the instance lock");
        return;
    }
    // Set before the lock is tried, because a second copy needs the path in askFirstToRaise.
    serverPath_ = QDir::cleanPath(folder) + '/' + name;
    lock_ = std::make_unique<FileLock>(serverPath_ + ".lock");
    if (lock_->state() == FileLock::State::Busy) {
        first_ = false;
        return;
    }
    if (lock_->state() == FileLock::State::Failed || lock_->state() == FileLock::State::Linked) {
        error_ = lock_->error();
        return;
    }

    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    listen();
    if (!server_->isListening())
        error_ = QStringLiteral("cannot serve %1: %2").arg(serverPath_, server_->errorString());
    relisten_ = new QTimer(this);
    relisten_->setInterval(1000);
    connect(relisten_, &QTimer::timeout, this, [this] {
        if (!server_->isListening())
            listen();
    });
    relisten_->start();
    clock_.start();
    heldTimer_ = new QTimer(this);
    heldTimer_->setInterval(20);
    connect(heldTimer_, &QTimer::timeout, this, &SingleInstance::serveHeld);
}

void SingleInstance::listen()
{
    // The lock is ours, so a server file there belongs to a copy that has ended or to our own server
    // that stopped.
    QLocalServer::removeServer(serverPath_);
    server_->listen(serverPath_);
}

SingleInstance::~SingleInstance()
{
    // lock_ is a member and goes after this body, so the server is closed before another copy can
    // take the lock and put its own server file there.
    if (server_)
        server_->close();
}

void SingleInstance::acceptConnections()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        // The user check comes first, so a foreign peer never pushes out a connection. A refused
        // socket is not counted and needs no release.
        if (!PeerIsThisUser(*socket) || (connections_ >= MaxConnections && !dropIdlest())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++connections_;
        touch(socket);
        auto* idle = new QTimer(socket);
        idle->setObjectName(QStringLiteral("idle"));
        idle->setSingleShot(true);
        idle->setInterval(IdleMs);
        connect(idle, &QTimer::timeout, socket, [socket] {
            // The timer fires once and does nothing for a connection whose request is running or
            // kept; serveNow and finishServing start it again.
            if (!socket->property("busy").toBool() && !socket->property("held").toBool())
                socket->abort();
        });
        idle->start();
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] { release(socket); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { schedule(socket); });
        // Bytes that came before readyRead was connected would otherwise wait for the next signal.
        if (socket->bytesAvailable() > 0)
            schedule(socket);
    }
}

// A request can run a command with a modal loop, in which the peer may hang up; it is therefore never
// served inside the socket's own read signal, and the socket is deleted only once no request of it runs.
void SingleInstance::schedule(QLocalSocket* socket)
{
    QMetaObject::invokeMethod(
        this, [this, alive = QPointer<QLocalSocket>(socket)] {
            if (alive)
                serve(alive);
        },
        Qt::QueuedConnection);
}

void SingleInstance::touch(QLocalSocket* socket) { socket->setProperty("used", ++uses_); }

bool SingleInstance::dropIdlest()
{
    QLocalSocket* idlest = nullptr;
    quint64 oldest = 0;
    for (QLocalSocket* socket : server_->findChildren<QLocalSocket*>(Qt::FindDirectChildrenOnly)) {
        const QVariant used = socket->property("used");
        // Sockets not yet accepted have no "used" mark, and released ones linger until their
        // deferred deletion. Neither may be chosen, since dropping them would not free a counted
        // place.
        if (!used.isValid() || socket->property("busy").toBool() || socket->property("held").toBool() ||
            socket->property("released").toBool())
            continue;
        if (!idlest || used.toULongLong() < oldest) {
            idlest = socket;
            oldest = used.toULongLong();
        }
    }
    if (!idlest)
        return false;
    idlest->abort();
    release(idlest);
    return true;
}

void SingleInstance::hold(QLocalSocket* socket)
{
    if (!socket->property("held").toBool()) {
        socket->setProperty("held", true);
        socket->setProperty("heldAt", clock_.elapsed());
        held_ << socket;
    }
    heldTimer_->start();
}

void SingleInstance::serveHeld()
{
    // Replies go first: while a step's reply is outstanding, no kept request is started from here.
    sendWaitingReplies();
    if (!replying_.isEmpty())
        return;
    while (!held_.isEmpty()) {
        // Taken out before it is served, since a command's nested event loop can enter this
        // function again.
        const QPointer<QLocalSocket> socket = held_.takeFirst();
        if (socket && holdRequests && holdRequests() &&
            clock_.elapsed() - socket->property("heldAt").toLongLong() < MaxHoldMs) {
            held_.prepend(socket);
            return;  // asked again at the next tick
        }
        if (!socket)
            continue;
        socket->setProperty("held", false);
        if (socket->state() == QLocalSocket::ConnectedState)
            serveNow(socket);
        else
            release(socket);
    }
    if (replying_.isEmpty())
        heldTimer_->stop();
}

void SingleInstance::release(QLocalSocket* socket)
{
    // Several paths lead here, so the first call marks the socket and the count falls only once.
    // While busy nothing happens, and finishServing calls again for a lost connection.
    if (socket->property("released").toBool() || socket->property("busy").toBool())
        return;
    socket->setProperty("released", true);
    --connections_;
    socket->deleteLater();
}

void SingleInstance::serve(QLocalSocket* socket)
{
    // A command may run a nested event loop; lines arriving meanwhile wait for the loop below, so the
    // answers keep the order of the requests.
    if (socket->property("busy").toBool() || socket->property("released").toBool())
        return;
    // In the middle of a step its requests wait; the queue keeps the order, so nothing is served past
    // connections still waiting.
    if (socket->canReadLine() &&
        ((holdRequests && holdRequests()) || socket->property("held").toBool() || !held_.isEmpty() ||
         !replying_.isEmpty())) {
        hold(socket);
        return;
    }
    // An unfinished line also comes through here, so that finishServing can check its length.
    serveNow(socket);
}

void SingleInstance::serveNow(QLocalSocket* socket)
{
    socket->setProperty("busy", true);
    touch(socket);
    if (auto* idle = socket->findChild<QTimer*>(QStringLiteral("idle")))
        idle->start();
    QPointer<QLocalSocket> alive(socket);
    while (alive && alive->canReadLine()) {
        // A request of 1024 bytes with its "\r\n" takes 1026 and fits in the 1028 read here. A
        // read that does not end in '\n' is therefore too long.
        QByteArray bytes = alive->readLine(MaxLineBytes + 4);
        const bool whole = bytes.endsWith('\n');
        bytes.chop(bytes.endsWith("\r\n") ? 2 : whole ? 1 : 0);
        if (!whole || bytes.size() > MaxLineBytes) {
            // Longer than a request can be: refused whole, not served in parts.
            alive->setProperty("busy", false);
            // busy is cleared first because release ignores a busy socket, and this path skips
            // finishServing.
            alive->abort();
            return;
        }
        const QString reply = answer(QString::fromUtf8(bytes).trimmed());
        if (!alive)
            return;
        if (holdRequests && holdRequests()) {
            // The command started a step that goes on after it returned: it is answered when the step is
            // done, and the connection's next lines wait until then.
            alive->setProperty("reply", reply);
            alive->setProperty("heldAt", clock_.elapsed());
            // busy stays set, which keeps the socket from being released, closed as idle or served
            // again until sendWaitingReplies is done with it.
            replying_ << alive;
            heldTimer_->start();
            return;
        }
        sendReply(alive, reply);
    }
    if (alive)
        finishServing(alive);
}

void SingleInstance::sendReply(QLocalSocket* socket, const QString& text)
{
    if (socket->state() == QLocalSocket::ConnectedState) {
        socket->write((text + '\n').toUtf8());
        socket->flush();
    }
}

void SingleInstance::finishServing(QLocalSocket* socket)
{
    socket->setProperty("busy", false);
    if (auto* idle = socket->findChild<QTimer*>(QStringLiteral("idle")))
        idle->start();
    // No complete line is left on a connected socket at this point, so more than MaxLineBytes
    // waiting means a line that is too long.
    if (socket->state() != QLocalSocket::ConnectedState)
        release(socket);
    else if (socket->bytesAvailable() > MaxLineBytes)
        socket->abort();
}

void SingleInstance::sendWaitingReplies()
{
    while (!replying_.isEmpty()) {
        const QPointer<QLocalSocket> socket = replying_.first();
        // heldAt now counts from the return of the command; after MaxHoldMs the reply goes out
        // even if the step still runs. The first entry blocks the ones behind it, which keeps the
        // order.
        if (socket && holdRequests && holdRequests() &&
            clock_.elapsed() - socket->property("heldAt").toLongLong() < MaxHoldMs)
            return;  // asked again at the next tick
        replying_.removeFirst();
        if (!socket)
            continue;
        sendReply(socket, socket->property("reply").toString());
        if (socket->state() == QLocalSocket::ConnectedState && socket->canReadLine()) {
            socket->setProperty("busy", false);
            serve(socket);
        } else {
            finishServing(socket);
        }
    }
}

QString SingleInstance::answer(const QString& line)
{
    // RAISE is answered with DONE even when no handler is set, while a menu request without a
    // handler gets ERROR.
    if (line == RaiseLine) {
        if (onRaise)
            onRaise();
        return QStringLiteral("DONE");
    }
    if (const auto request = ParseExecMenu(line); request && onExecMenu)
        return onExecMenu(request->top, request->item);
    return ErrorAnswer;
}

bool SingleInstance::askFirstToRaise(int timeoutMs) const
{
    if (serverPath_.isEmpty())
        return false;
    // The first copy may be between taking the lock and serving: try again until the deadline.
    QDeadlineTimer deadline(timeoutMs);
    // Runs at least once, even with no time given. Any non-empty answer counts, ERROR as well.
    do {
        if (!Request(serverPath_, RaiseLine, int(qMax<qint64>(deadline.remainingTime(), 1))).isEmpty())
            return true;
        QThread::msleep(50);
    } while (!deadline.hasExpired());
    return false;
}

QString SingleInstance::Request(const QString& path, const QString& line, int timeoutMs)
{
    // One deadline covers connecting, writing and reading. The waits block without running the
    // event loop, so a call on the thread that serves the path gets no answer.
    QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(int(qMax<qint64>(deadline.remainingTime(), 1))))
        return {};
    socket.write((line + '\n').toUtf8());
    if (!socket.waitForBytesWritten(int(qMax<qint64>(deadline.remainingTime(), 1))))
        return {};
    while (!socket.canReadLine()) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(qMax<qint64>(deadline.remainingTime(), 1))))
            return {};
    }
    return QString::fromUtf8(socket.readLine()).trimmed();
}

}  // namespace platform
