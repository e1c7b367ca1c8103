#include "platform/single_instance.h"
#include "tests/support/fixtures.h"
#include "tests/support/test_env.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <gtest/gtest.h>

#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using platform::SingleInstance;

// Runs a client on its own thread while this thread serves, until the client is done or the deadline.
template <class F>
auto WhileServing(F client) -> decltype(client())
{
    auto result = std::async(std::launch::async, client);
    QDeadlineTimer deadline(10000);
    while (result.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready && !deadline.hasExpired())
        QCoreApplication::processEvents();
    EXPECT_FALSE(deadline.hasExpired()) << "the client got no answer";
    return result.get();
}

QString Ask(const SingleInstance& server, const QString& line)
{
    const QString path = server.serverPath();
    return WhileServing([path, line] { return SingleInstance::Request(path, line, 5000); });
}

TEST(ExecMenuLine, ReadsTwoNumbersAfterTheWord)
{
    struct Case {
        const char* line;
        std::optional<platform::ExecMenuRequest> expected;
    };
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
    EXPECT_EQ(platform::InstanceFolder(), QDir::cleanPath(qEnvironmentVariable("XDG_RUNTIME_DIR")));

    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    qunsetenv("XDG_RUNTIME_DIR");
    const QString folder = platform::InstanceFolder();
    qputenv("XDG_RUNTIME_DIR", runtime);

    EXPECT_EQ(folder, QDir::cleanPath(QDir::tempPath()) + "/zoetrix-" + QString::number(getuid()));
    struct stat st{};
    ASSERT_EQ(lstat(QFile::encodeName(folder).constData(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u) << "only this user may reach the server";
}

TEST(InstanceFolder, RefusesATempFolderThatIsALink)
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    qunsetenv("XDG_RUNTIME_DIR");
    const QString own = QDir::cleanPath(QDir::tempPath()) + "/zoetrix-" + QString::number(getuid());
    ASSERT_TRUE(QFile::link(testkit::TestFolder(), own));
    EXPECT_EQ(platform::InstanceFolder(), QString());
    qputenv("XDG_RUNTIME_DIR", runtime);
}

TEST(SingleInstance, SecondCopyFindsTheFirstAndTheLockGoesWithIt)
{
    const QString folder = testkit::TestFolder();
    auto first = std::make_unique<SingleInstance>("Zoetrix", folder);
    EXPECT_TRUE(first->isFirst());
    EXPECT_TRUE(first->error().isEmpty()) << first->error().toStdString();
    EXPECT_EQ(first->serverPath(), folder + "Zoetrix");

    {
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
    testkit::WriteFile(folder + "Zoetrix", "stale");

    SingleInstance instance("Zoetrix", folder);
    EXPECT_TRUE(instance.isFirst());
    EXPECT_TRUE(instance.error().isEmpty()) << instance.error().toStdString();
    instance.onExecMenu = [](int, int) { return QStringLiteral("DONE"); };
    EXPECT_EQ(Ask(instance, "EXECMENU 0 0"), "DONE");
}

TEST(SingleInstance, ServerAnswersEachLineAfterItsCommandRan)
{
    SingleInstance instance("Zoetrix", testkit::TestFolder());
    QList<std::pair<int, int>> clicked;
    instance.onExecMenu = [&clicked](int top, int item) {
        clicked.append({top, item});
        return top == 99 ? QStringLiteral("NOITEM") : QStringLiteral("DONE");
    };
    int raised = 0;
    instance.onRaise = [&raised] { ++raised; };

    EXPECT_EQ(Ask(instance, "EXECMENU 2 7"), "DONE");
    EXPECT_EQ(Ask(instance, "EXECMENU 99 0"), "NOITEM");
    EXPECT_EQ(Ask(instance, "HELLO"), "ERROR");
    EXPECT_EQ(Ask(instance, "RAISE"), "DONE");
    EXPECT_EQ(clicked, (QList<std::pair<int, int>>{{2, 7}, {99, 0}}));
    EXPECT_EQ(raised, 1);
}

TEST(SingleInstance, SeveralLinesOfOneConnectionAreAnsweredInOrder)
{
    SingleInstance instance("Zoetrix", testkit::TestFolder());
    instance.onExecMenu = [](int top, int item) { return QString::number(top * 10 + item); };
    const QString path = instance.serverPath();
    const QByteArray answers = WhileServing([path] {
        QLocalSocket socket;
        socket.connectToServer(path);
        if (!socket.waitForConnected(5000))
            return QByteArray();
        socket.write("EXECMENU 1 2\nEXECMENU 3 4\nnonsense\n");
        socket.waitForBytesWritten(5000);
        QByteArray got;
        QDeadlineTimer deadline(5000);
        while (got.count('\n') < 3 && !deadline.hasExpired() && socket.waitForReadyRead(1000))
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
    SingleInstance second("Zoetrix", folder);
    ASSERT_FALSE(second.isFirst());
    EXPECT_TRUE(WhileServing([&second] { return second.askFirstToRaise(5000); }));
    EXPECT_EQ(raised, 1);
}

TEST(SingleInstance, NoAnswerWithoutAServer)
{
    EXPECT_EQ(SingleInstance::Request(testkit::TestFolder() + "nobody", "RAISE", 200), QString());
}

TEST(SingleInstance, ServerFileIsClosedToOtherUsers)
{
    SingleInstance instance("Zoetrix", testkit::TestFolder());
    const QFileInfo server(instance.serverPath());
    ASSERT_TRUE(server.exists());
    EXPECT_FALSE(server.permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                                         QFileDevice::WriteOther));
}

}  // namespace
