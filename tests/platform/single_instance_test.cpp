/*
 * Runs the single-instance lock and its local command server inside one process, with the test as
 * both server and client. The server answers while this thread processes events, so a blocking
 * client has to run on a second thread through WhileServing, and sockets owned by the test are
 * polled in turn with the event loop. A request travels as a text line to the server's path,
 * reaches the onExecMenu or onRaise callback, and the answer comes back as a line. The tests cover
 * parsing, the lock, order and holding of requests, and limits on lines, connections and
 * descriptors. Waits end on a condition, with a generous deadline so that a failure does not hang.
 */
#include "platform/single_instance.h"
#include "tests/support/fixtures.h"
#include "tests/support/test_env.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <vector>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using platform::SingleInstance;

// Runs a client on its own thread while this thread serves, until the client is done or the deadline.
template <class F>
auto WhileServing(F client) -> decltype(client())
{
    // The async policy forces a real thread. A deferred client would never become ready in
    // wait_for(), and would run in get() on this thread with nobody serving it.
    auto result = std::async(std::launch::async, client);
    QDeadlineTimer deadline(120000);
    // The 5 ms wait is also the pause between two rounds of events.
    while (result.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready && !deadline.hasExpired())
        QCoreApplication::processEvents();
    EXPECT_FALSE(deadline.hasExpired()) << "the client got no answer";
    // Blocks until the client returns, and no events are processed any more, so every client
    // passed in needs its own timeout to end after a missed deadline.
    return result.get();
}

QString Ask(const SingleInstance& server, const QString& line)
{
    // The path is read here and copied into the client, so the second thread never touches the
    // server object.
    const QString path = server.serverPath();
    return WhileServing([path, line] { return SingleInstance::Request(path, line, 120000); });
}

TEST(ExecMenuLine, ReadsTwoNumbersAfterTheWord)
{
    struct Case {
        const char* line;
        std::optional<platform::ExecMenuRequest> expected;
    };
    // Blanks and tabs around and between the parts are skipped, the word is case-sensitive, and
    // exactly two whole numbers must follow. A negative number still parses: refusing a position
    // is not the parser's work. So "  EXECMENU   3\t12 " gives {3, 12}, while "EXECMENU 1 2x"
    // gives nothing because the 2 has a tail.
    const Case cases[] = {
        {"EXECMENU 0 0", platform::ExecMenuRequest{0, 0}},
        {"  EXECMENU   3\t12 ", platform::ExecMenuRequest{3, 12}},
        {"EXECMENU -1 5", platform::ExecMenuRequest{-1, 5}},
        {"EXECMENU 1", std::nullopt},
        {"EXECMENU 1 2 3", std::nullopt},
        {"EXECMENU a 2", std::nullopt},
        {"EXECMENU 1 2x", std::nullopt},
        {"execmenu 1 2", std::nullopt},
        {"", std::nullopt},
        {"RAISE", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::ParseExecMenu(c.line), c.expected) << c.line;
}

TEST(InstanceFolder, IsTheRuntimeFolderElseAPrivateFolderInTemp)
{
    // Needs XDG_RUNTIME_DIR to be set on entry, since the expected folder is its cleaned path.
    EXPECT_EQ(platform::InstanceFolder(), QDir::cleanPath(qEnvironmentVariable("XDG_RUNTIME_DIR")));

    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    qunsetenv("XDG_RUNTIME_DIR");
    const QString folder = platform::InstanceFolder();
    // Put back before the checks, because a failing ASSERT leaves the test at once and the
    // variable would stay unset for the tests after it.
    qputenv("XDG_RUNTIME_DIR", runtime);

    EXPECT_EQ(folder, QDir::cleanPath(QDir::tempPath()) + "/zoetrix-" + QString::number(getuid()));
    struct stat st{};
    // lstat() looks at the name itself. With stat() a link to a folder would pass for a folder.
    ASSERT_EQ(lstat(QFile::encodeName(folder).constData(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u) << "only this user may reach the server";
}

TEST(InstanceFolder, RefusesATempFolderThatIsALink)
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    qunsetenv("XDG_RUNTIME_DIR");
    const QString own = QDir::cleanPath(QDir::tempPath()) + "/zoetrix-" + QString::number(getuid());
    // QFile::link() does not replace an existing entry, so the name must still be free here. The
    // link leads to a real, usable folder, which shows that being a link is reason enough for a
    // refusal.
    ASSERT_TRUE(QFile::link(testkit::TestFolder(), own));
    EXPECT_EQ(platform::InstanceFolder(), QString());
    qputenv("XDG_RUNTIME_DIR", runtime);
}

TEST(SingleInstance, SecondCopyFindsTheFirstAndTheLockGoesWithIt)
{
    const QString folder = testkit::TestFolder();
    // Held by pointer so that the test can end the first copy at a chosen moment, while the folder
    // stays in use.
    auto first = std::make_unique<SingleInstance>("Zoetrix", folder);
    EXPECT_TRUE(first->isFirst());
    EXPECT_TRUE(first->error().isEmpty()) << first->error().toStdString();
    EXPECT_EQ(first->serverPath(), folder + "Zoetrix");

    {
        // Made and destroyed while the first still holds the lock. Its end must not release the
        // first copy's lock or get in the way of the next copy.
        SingleInstance second("Zoetrix", folder);
        EXPECT_FALSE(second.isFirst());
    }
    first.reset();
    SingleInstance next("Zoetrix", folder);
    EXPECT_TRUE(next.isFirst()) << "the lock ends with its holder";
}

TEST(SingleInstance, LeftoversOfACrashedCopyAreTakenOver)
{
    const QString folder = testkit::TestFolder();
    // A crashed copy leaves its lock file and its server file behind, neither held by anyone.
    testkit::WriteFile(folder + "Zoetrix.lock", "12345\n");
    // A socket cannot be bound to a name that already exists, so the answer at the end also proves
    // that this file was cleared away.
    testkit::WriteFile(folder + "Zoetrix", "stale");

    SingleInstance instance("Zoetrix", folder);
    EXPECT_TRUE(instance.isFirst());
    EXPECT_TRUE(instance.error().isEmpty()) << instance.error().toStdString();
    instance.onExecMenu = [](int, int) { return QStringLiteral("DONE"); };
    // isFirst() alone would show just the lock; a full round trip shows that the server listens as
    // well.
    EXPECT_EQ(Ask(instance, "EXECMENU 0 0"), "DONE");
}

TEST(SingleInstance, ALinkedLockFileIsNotFollowed)
{
    const QString folder = testkit::TestFolder();
    const QString target = folder + "elsewhere";
    // The target does not exist. Opening the lock file for creation through the link would make
    // it, which is what the check on the target looks for.
    ASSERT_TRUE(QFile::link(target, folder + "Zoetrix.lock"));
    SingleInstance instance("Zoetrix", folder);
    EXPECT_FALSE(instance.error().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(target)) << "the link's target is never created";
    EXPECT_TRUE(instance.lockIsLink());
    EXPECT_EQ(instance.lockPath(), folder + "Zoetrix.lock");
}

// A client past the cap takes the place of the connection unused the longest, so idle peers cannot keep
// a command from being answered.
TEST(SingleInstance, ANewClientPastTheCapTakesTheIdlestConnectionsPlace)
{
    SingleInstance instance("Zoetrix", testkit::TestFolder());
    // An hour, far beyond the test's deadlines, so a closed connection can only come from the cap.
    instance.IdleMs = 3600000;  // not the idle timer
    instance.onExecMenu = [](int, int) { return QStringLiteral("DONE"); };
    std::vector<std::unique_ptr<QLocalSocket>> idle;
    for (int i = 0; i < SingleInstance::MaxConnections; ++i) {
        idle.push_back(std::make_unique<QLocalSocket>());
        idle.back()->connectToServer(instance.serverPath());
        // Accepted one after the other, so the first is the one unused the longest.
        QDeadlineTimer deadline(120000);
        // Waiting for each connection to be counted before the next is made fixes their order of
        // age, which the choice of the idlest depends on.
        while (instance.connections() < i + 1 && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        ASSERT_EQ(instance.connections(), i + 1);
    }
    // This client is number MaxConnections + 1, and it must be answered although none of the
    // others has sent anything or hung up.
    EXPECT_EQ(Ask(instance, "EXECMENU 0 0"), "DONE");
    QDeadlineTimer deadline(120000);
    // The server closes its end first and the client's socket notices later, so the state is
    // polled until it changes.
    while (idle.front()->state() != QLocalSocket::UnconnectedState && !deadline.hasExpired()) {
        idle.front()->waitForDisconnected(5);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    EXPECT_EQ(idle.front()->state(), QLocalSocket::UnconnectedState) << "the idlest connection made room";
    // Starts at 1: the front one gave up its place, and a single newcomer may cost no more than
    // that one.
    for (size_t i = 1; i < idle.size(); ++i)
        EXPECT_EQ(idle[i]->state(), QLocalSocket::ConnectedState) << i;
}

TEST(SingleInstance, ServerAnswersEachLineAfterItsCommandRan)
{
    SingleInstance instance("Zoetrix", testkit::TestFolder());
    QList<std::pair<int, int>> clicked;
    // The callback's return value is the answer sent to the client. Recording the pair before
    // choosing it shows that a request answered with NOITEM was also delivered.
    instance.onExecMenu = [&clicked](int top, int item) {
        clicked.append({top, item});
        return top == 99 ? QStringLiteral("NOITEM") : QStringLiteral("DONE");
    };
    int raised = 0;
    instance.onRaise = [&raised] { ++raised; };

    EXPECT_EQ(Ask(instance, "EXECMENU 2 7"), "DONE");
    EXPECT_EQ(Ask(instance, "EXECMENU 99 0"), "NOITEM");
    // An unknown word gets an answer of its own and reaches neither callback, as the counts below
    // confirm.
    EXPECT_EQ(Ask(instance, "HELLO"), "ERROR");
    EXPECT_EQ(Ask(instance, "RAISE"), "DONE");
    EXPECT_EQ(clicked, (QList<std::pair<int, int>>{{2, 7}, {99, 0}}));
    EXPECT_EQ(raised, 1);
}

// In the middle of a step requests wait, their connections kept open, and are run in the order they came
// once it is done.
TEST(SingleInstance, RequestsInTheMiddleOfAStepWaitAndRunInOrderAfterIt)
{
    SingleInstance instance("Zoetrix", testkit::TestFolder());
    // Must be shorter than the 300 ms spent waiting below, or the test would not show that held
    // connections escape the idle timer.
    instance.IdleMs = 50;  // a waiting connection is not idle
    bool inStep = true;
    instance.holdRequests = [&inStep] { return inStep; };
    QList<int> ran;
    instance.onExecMenu = [&ran](int top, int) {
        ran << top;
        return QString::number(top);
    };
    std::vector<std::unique_ptr<QLocalSocket>> clients;
    for (int i = 1; i <= 3; ++i) {
        clients.push_back(std::make_unique<QLocalSocket>());
        clients.back()->connectToServer(instance.serverPath());
        clients.back()->write("EXECMENU " + QByteArray::number(i) + " 0\n");
        QDeadlineTimer deadline(120000);
        // The next client connects after this request is counted as held, which makes the order of
        // arrival certain: 1, 2, 3.
        while (instance.heldConnections() < i && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        ASSERT_EQ(instance.heldConnections(), i);
    }
    // Six times IdleMs, with events processed throughout, so both an early run and an idle close
    // would have had time to happen.
    QDeadlineTimer moment(300);
    while (!moment.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_TRUE(ran.isEmpty()) << "nothing runs in the middle of the step";
    for (const auto& client : clients) {
        EXPECT_EQ(client->state(), QLocalSocket::ConnectedState);
        EXPECT_EQ(client->bytesAvailable(), 0);
    }

    // Nothing tells the instance that the step is over. It has to ask holdRequests again by itself
    // while events are processed.
    inStep = false;
    QDeadlineTimer deadline(120000);
    const auto answered = [&clients] {
        for (const auto& client : clients)
            if (!client->canReadLine())
                return false;
        return true;
    };
    // The clients live on this thread too, so each round serves the server first and then gives
    // every client a moment to read.
    while (!answered() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        for (const auto& client : clients)
            client->waitForReadyRead(1);
    }
    EXPECT_EQ(ran, (QList<int>{1, 2, 3}));
    // Each answer is the number sent, so an answer delivered to the wrong connection would show up
    // here.
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(clients[size_t(i - 1)]->readLine(), QByteArray::number(i) + "\n");
    EXPECT_EQ(instance.heldConnections(), 0);
}

// A command that starts a step going on after it returns (in timers) is answered when the step is done,
// and the connection's next request runs only then.
TEST(SingleInstance, ACommandWhoseStepGoesOnIsAnsweredWhenTheStepIsDone)
{
    SingleInstance instance("Zoetrix", testkit::TestFolder());
    bool inStep = false;
    instance.holdRequests = [&inStep] { return inStep; };
    QList<int> ran;
    // The first command sets inStep and returns at once, as one that leaves its work to timers
    // would. The second finds the flag clear and leaves it so.
    instance.onExecMenu = [&](int top, int) {
        ran << top;
        inStep = top == 1;
        return QString::number(top);
    };
    QLocalSocket client;
    client.connectToServer(instance.serverPath());
    // Both lines go out in one write, so the second may already lie in the server's buffer while
    // the first is being handled.
    client.write("EXECMENU 1 0\nEXECMENU 2 0\n");
    QDeadlineTimer deadline(120000);
    while (ran.isEmpty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_EQ(ran, QList<int>{1});
    // The callback has already returned "1" by now. This wait gives a premature answer, or a
    // premature second command, time to appear.
    QDeadlineTimer moment(300);
    while (!moment.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        client.waitForReadyRead(1);
    }
    EXPECT_EQ(client.bytesAvailable(), 0) << "no answer in the middle of the step";
    EXPECT_EQ(ran, QList<int>{1}) << "the next request waits for the step";

    inStep = false;
    QByteArray got;
    // The two answers may arrive in one piece or in several, so the text is gathered until it
    // holds two line ends.
    while (got.count('\n') < 2 && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        client.waitForReadyRead(1);
        got += client.readAll();
    }
    EXPECT_EQ(got, "1\n2\n");
    EXPECT_EQ(ran, (QList<int>{1, 2}));
}

// A step that does not end does not keep a request unanswered for ever.
TEST(SingleInstance, ARequestKeptLongerThanTheHoldIsAnsweredInTheStep)
{
    SingleInstance instance("Zoetrix", testkit::TestFolder());
    // The hold below never ends by itself, so the answer can come only through this limit. It
    // comes from onExecMenu, which means that the command is still called in the middle of the
    // step and decides itself what to reply.
    instance.MaxHoldMs = 100;
    instance.holdRequests = [] { return true; };
    instance.onExecMenu = [](int, int) { return QStringLiteral("DROPPED"); };
    EXPECT_EQ(Ask(instance, "EXECMENU 0 0"), "DROPPED");
    EXPECT_EQ(instance.heldConnections(), 0);
}

TEST(SingleInstance, SeveralLinesOfOneConnectionAreAnsweredInOrder)
{
    SingleInstance instance("Zoetrix", testkit::TestFolder());
    // Makes the answer tell both numbers: 1 and 2 give 12, 3 and 4 give 34.
    instance.onExecMenu = [](int top, int item) { return QString::number(top * 10 + item); };
    const QString path = instance.serverPath();
    const QByteArray answers = WhileServing([path] {
        QLocalSocket socket;
        socket.connectToServer(path);
        if (!socket.waitForConnected(120000))
            return QByteArray();
        socket.write("EXECMENU 1 2\nEXECMENU 3 4\nnonsense\n");
        socket.waitForBytesWritten(120000);
        QByteArray got;
        QDeadlineTimer deadline(120000);
        // The answers may come in pieces, so reading goes on until three line ends are in.
        // waitForReadyRead() also returns false when the connection closes, which ends the loop
        // early.
        while (got.count('\n') < 3 && !deadline.hasExpired() && socket.waitForReadyRead(120000))
            got += socket.readAll();
        return got;
    });
    EXPECT_EQ(answers, "12\n34\nERROR\n");
}

TEST(SingleInstance, SecondCopyAsksTheFirstToComeForward)
{
    const QString folder = testkit::TestFolder();
    SingleInstance first("Zoetrix", folder);
    int raised = 0;
    first.onRaise = [&raised] { ++raised; };
    // Both copies live in one process here, so the lock has to keep out a second holder in the
    // same process too.
    SingleInstance second("Zoetrix", folder);
    ASSERT_FALSE(second.isFirst());
    // askFirstToRaise() blocks until it has the answer, so it runs on the second thread while this
    // one serves the first copy. Capturing by reference is sound because WhileServing returns
    // after the client has ended.
    EXPECT_TRUE(WhileServing([&second] { return second.askFirstToRaise(120000); }));
    EXPECT_EQ(raised, 1);
}

TEST(SingleInstance, NoAnswerWithoutAServer)
{
    // With no server at that path the result is an empty string, which no answered request in
    // these tests gives.
    EXPECT_EQ(SingleInstance::Request(testkit::TestFolder() + "nobody", "RAISE", 200), QString());
}

TEST(SingleInstance, ServerFileIsClosedToOtherUsers)
{
    SingleInstance instance("Zoetrix", testkit::TestFolder());
    const QFileInfo server(instance.serverPath());
    ASSERT_TRUE(server.exists());
    // Any one of the four bits makes the result non-zero and fails the check.
    EXPECT_FALSE(server.permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                                         QFileDevice::WriteOther));
}

// A peer that hangs up while its command waits in a modal loop (File > Exit asking "Leave the
// application?") crashes nothing, and the server goes on answering.
TEST(SingleInstance, APeerThatHangsUpWhileItsCommandRunsCrashesNothing)
{
    SingleInstance instance("Zoetrix", testkit::TestFolder());
    // Written by the callback on this thread and read by the client's thread, hence atomic.
    std::atomic<bool> asked = false;
    int runs = 0;
    instance.onExecMenu = [&](int, int) {
        // Only the first call plays the question. The request at the end of the test must return
        // at once.
        if (runs++ > 0)
            return QStringLiteral("DONE");
        asked = true;
        // The question's own loop: it sees the peer go, and whatever was deleted later goes meanwhile.
        QDeadlineTimer deadline(120000);
        // The server's ends of the connections are its child sockets, so the peer counts as gone
        // once none of them is connected.
        const auto gone = [&instance] {
            for (const QLocalSocket* socket : instance.findChildren<QLocalSocket*>())
                if (socket->state() == QLocalSocket::ConnectedState)
                    return false;
            return true;
        };
        while (!gone() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // processEvents() may leave objects given to deleteLater() pending. Asking for that event
        // type aims to destroy them while the callback is still on the stack, so the code that
        // called it must cope with a socket that no longer exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return QStringLiteral("DONE");
    };
    const QString path = instance.serverPath();
    const bool hungUp = WhileServing([path, &asked] {
        QLocalSocket socket;
        socket.connectToServer(path);
        if (!socket.waitForConnected(120000))
            return false;
        socket.write("EXECMENU 0 5\n");
        socket.waitForBytesWritten(120000);
        // Hanging up waits for the callback to have started, otherwise the connection could be
        // gone before its command ever ran.
        for (QDeadlineTimer deadline(120000); !asked && !deadline.hasExpired();)
            QThread::msleep(5);
        socket.abort();
        return bool(asked);
    });
    EXPECT_TRUE(hungUp);
    // The connection may be counted back only after the callback has returned, so the count is
    // awaited before it is checked.
    for (QDeadlineTimer deadline(120000); instance.connections() > 0 && !deadline.hasExpired();)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(instance.connections(), 0);
    EXPECT_EQ(Ask(instance, "EXECMENU 0 5"), "DONE");
}

// A line past 1,024 bytes is no request: the connection is closed and no part of it is served.
TEST(SingleInstance, ALineTooLongIsRefusedWhole)
{
    SingleInstance instance("Zoetrix", testkit::TestFolder());
    int runs = 0;
    instance.onExecMenu = [&runs](int, int) {
        ++runs;
        return QStringLiteral("DONE");
    };
    const QByteArray request = "EXECMENU 1 2";
    // The request is 12 bytes, so 1,012 blanks fill the line to exactly 1,024 and it is served;
    // neither the LF nor a CR before it counts. With 1,013 blanks it is 1,025 bytes and refused.
    // The last case has a valid command at its tail, which would run if the server dropped the
    // beginning and went on reading.
    const struct {
        const char* what;
        QByteArray line;
        QByteArray answer;
    } cases[] = {
        {"1,024 bytes", QByteArray(1024 - request.size(), ' ') + request + "\n", "DONE\n"},
        {"1,024 bytes and CR LF", QByteArray(1024 - request.size(), ' ') + request + "\r\n", "DONE\n"},
        {"1,025 bytes", QByteArray(1025 - request.size(), ' ') + request + "\n", ""},
        {"a command after 1,100 blanks", QByteArray(1100, ' ') + request + "\n", ""},
    };
    const QString path = instance.serverPath();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        runs = 0;
        const QByteArray line = c.line;
        const QByteArray answer = WhileServing([path, line] {
            QLocalSocket socket;
            socket.connectToServer(path);
            if (!socket.waitForConnected(120000))
                return QByteArray("no connection");
            socket.write(line);
            socket.waitForBytesWritten(120000);
            QByteArray got;
            // For a refused line the loop ends when the server closes the connection and
            // waitForReadyRead() returns false.
            while (!got.contains('\n') && socket.waitForReadyRead(120000))
                got += socket.readAll();
            return got;
        });
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(runs, c.answer.isEmpty() ? 0 : 1);
    }
}

// Idle peers cannot use up the process's file descriptors: past the cap a connection is closed at once,
// an idle one after its time, and the server then answers as before.
TEST(SingleInstance, IdleConnectionsAreCappedAndClosed)
{
    SingleInstance instance("Zoetrix", testkit::TestFolder());
    // Long enough for the count to reach the cap before the first connections time out; the peak
    // checked below depends on it.
    instance.IdleMs = 1000;
    instance.onExecMenu = [](int, int) { return QStringLiteral("DONE"); };
    std::vector<std::unique_ptr<QLocalSocket>> idle;
    for (int i = 0; i < SingleInstance::MaxConnections + 20; ++i) {
        idle.push_back(std::make_unique<QLocalSocket>());
        idle.back()->connectToServer(instance.serverPath());
    }
    QDeadlineTimer deadline(120000);
    int most = 0;
    // Runs until the cap has been seen and the count is back at zero. Without the first condition
    // it would stop at once, since nothing has been accepted at the start.
    while (!deadline.hasExpired() && (most < SingleInstance::MaxConnections || instance.connections() > 0)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        most = std::max(most, instance.connections());
    }
    // Equality checks both sides: the cap is reached, and the 20 connections beyond it never raise
    // the count further.
    EXPECT_EQ(most, SingleInstance::MaxConnections);
    EXPECT_EQ(instance.connections(), 0) << "idle connections are closed";
    idle.clear();
    EXPECT_EQ(Ask(instance, "EXECMENU 0 0"), "DONE");
}

// When the process runs out of file descriptors the server cannot accept; once they are free again it
// answers as before, and the connections it did take are counted back.
TEST(SingleInstance, ServesAgainAfterDescriptorsRunOut)
{
    SingleInstance instance("Zoetrix", testkit::TestFolder());
    instance.onExecMenu = [](int, int) { return QStringLiteral("DONE"); };
    // The peers connect first and wait in the listen queue; the server then has room for only a few.
    std::vector<std::unique_ptr<QLocalSocket>> clients;
    for (int i = 0; i < 40; ++i) {
        clients.push_back(std::make_unique<QLocalSocket>());
        clients.back()->connectToServer(instance.serverPath());
    }
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    // New descriptors take the lowest free numbers: leave 4 of them below the limit.
    int limit = 0;
    // Counts free numbers from 0 up and stops one past the fourth, because the limit is one more
    // than the highest number allowed. With 0 to 9 in use, 10 to 13 are free and limit ends at 14.
    for (int free = 0; free < 4; ++limit)
        if (fcntl(limit, F_GETFD) == -1)
            ++free;
    rlimit tight = saved;
    // Lowers the soft limit alone. The hard limit stays, so the process may raise the soft one
    // back to its old value.
    tight.rlim_cur = rlim_t(limit);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
    // Gives the server time to accept what it can and to run into the limit. The clients' own
    // descriptors are already open and are not affected.
    for (int i = 0; i < 50; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &saved), 0);
    // Closing the clients ends the connections the server did take, which is what lets its count
    // fall to zero.
    clients.clear();
    QDeadlineTimer deadline(120000);
    while (!deadline.hasExpired() && instance.connections() > 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(instance.connections(), 0) << "every connection taken is counted back";
    // The server may have stopped listening when accept failed; it listens again by itself.
    QString answer;
    // An empty answer means that the server could not be reached yet. Events are processed between
    // attempts so that it can start listening again.
    while (!deadline.hasExpired() && (answer = Ask(instance, "EXECMENU 0 0")).isEmpty())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(answer, "DONE");
}

}  // namespace
