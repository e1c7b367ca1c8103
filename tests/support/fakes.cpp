/*
 * Answers calls from values a test sets beforehand, and keeps the keys, paths and titles it was
 * given in lists the test can read afterwards.
 */
#include "tests/support/fakes.h"

namespace testkit {

namespace {
// The kind letter keeps virtual keys and layout key codes apart, since both go into the same log.
QString KeyEntry(char kind, quint32 key, bool down)
{
    return QChar(kind) + QString::number(key) + (down ? u'+' : u'-');
}
}  // namespace

std::optional<platform::CapsLockState> FakeKeyboard::capsLock() { return state; }

void FakeKeyboard::sendKey(quint8 virtualKey, bool down) { log << KeyEntry('v', virtualKey, down); }

void FakeKeyboard::sendKeyCode(quint32 keyCode, bool down) { log << KeyEntry('k', keyCode, down); }

std::optional<platform::KeyForChar> FakeKeyboard::keyForChar(QChar c)
{
    if (const auto found = keys.constFind(c); found != keys.cend())
        return *found;
    return std::nullopt;
}

bool FakeKeyboard::raiseWindow(const QString& title)
{
    // Logged before the lookup, so a title missing from windows still leaves its entry.
    log << "raise:" + title;
    return windows.contains(title);
}

platform::DiskSpaceInfo FakeDiskSpace::query(const QString& path)
{
    queried << path;
    return info;
}

bool FakeShell::openFile(const QString& path)
{
    files << path;
    return false;
}

bool FakeShell::openFolder(const QString& path)
{
    folders << path;
    return false;
}

bool FakeShell::openUrl(const QString& url)
{
    urls << url;
    return false;
}

}  // namespace testkit
