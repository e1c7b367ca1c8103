#include "tests/support/test_env.h"

#include "core/dialog_responder.h"
#include "platform/delay.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace testkit {

namespace {

std::unique_ptr<QTemporaryDir> g_root;  // one per process, in the real temp folder
QString g_testFolder;
int g_counter = 0;

void setFolderVar(const char* name, const QString& path)
{
    QDir().mkpath(path);
    qputenv(name, QFile::encodeName(path));
}

// Gives every test its own program folder, XDG folders and temp folder.
class IsolationListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        if (!g_root) {
            g_root = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/zoetrix-test-XXXXXX");
            g_root->setAutoRemove(true);
        }
        g_testFolder = g_root->path() + "/t" + QString::number(++g_counter);
        setFolderVar("ZOETRIX_HOME", g_testFolder + "/home");
        setFolderVar("HOME", g_testFolder + "/user");
        setFolderVar("XDG_CONFIG_HOME", g_testFolder + "/config");
        setFolderVar("XDG_DATA_HOME", g_testFolder + "/data");
        setFolderVar("XDG_CACHE_HOME", g_testFolder + "/cache");
        setFolderVar("XDG_RUNTIME_DIR", g_testFolder + "/runtime");
        QFile::setPermissions(g_testFolder + "/runtime",
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        setFolderVar("TMPDIR", g_testFolder + "/tmp");
        QDir().mkpath(g_testFolder + "/work");
        // No test reaches beyond the loopback: the update check of a started program goes to a closed port.
        QDir().mkpath(g_testFolder + "/config/Zoetrix");
        QFile registry(g_testFolder + "/config/Zoetrix/Zoetrix.ini");
        if (registry.open(QIODevice::WriteOnly))
            registry.write("[Web]\nUpdateCheckPage=http://127.0.0.1:9/\n");
        platform::SetDelayScale(0);
        // A box no test expects is answered with its cancel button and fails the test, so nothing hangs.
        myDialogs::Responder().SetUnexpected(myDialogs::DialogResponder::Unexpected::FailWithCancel,
                                             [](const QString& what) { ADD_FAILURE() << what.toStdString(); });
    }

    void OnTestEnd(const ::testing::TestInfo&) override
    {
        myDialogs::Responder().Clear();
        if (!g_testFolder.isEmpty())
            QDir(g_testFolder).removeRecursively();
        g_testFolder.clear();
    }
};

}  // namespace

void InstallIsolation()
{
    ::testing::UnitTest::GetInstance()->listeners().Append(new IsolationListener);
}

QString ProgramHome() { return g_testFolder + "/home/"; }
QString TestFolder() { return g_testFolder + "/work/"; }

}  // namespace testkit
