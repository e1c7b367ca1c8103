#include "platform/file_ops.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

QString reason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

enum class Verb { Move, Copy };

QString opError(Verb verb, const QString& from, const QString& to, int error)
{
    return QStringLiteral("Cannot %1 \"%2\" to \"%3\": %4")
        .arg(verb == Verb::Move ? QStringLiteral("move") : QStringLiteral("copy"), from, to, reason(error));
}

QString moveError(const QString& from, const QString& to, int error) { return opError(Verb::Move, from, to, error); }

bool isFolder(const QByteArray& path)
{
    struct stat st;
    return ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool exists(const QByteArray& path)
{
    struct stat st;
    return ::lstat(path.constData(), &st) == 0;
}

// Writes all bytes, riding over short writes and interruptions.
bool writeAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

FileResult copyFile(const QString& from, const QString& to, Verb verb)
{
    const QByteArray src = QFile::encodeName(from);
    const QByteArray dst = QFile::encodeName(to);
    const int in = ::open(src.constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return FileResult::failure(opError(verb, from, to, errno));
    struct stat st;
    const int statError = ::fstat(in, &st) != 0 ? errno : (S_ISDIR(st.st_mode) ? EISDIR : 0);
    if (statError != 0) {
        const int error = statError;
        ::close(in);
        return FileResult::failure(opError(verb, from, to, error));
    }
    // O_EXCL is what makes the copy refuse an existing target, without a window between test and create.
    const int out = ::open(dst.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 07777);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        return FileResult::failure(opError(verb, from, to, error));
    }
    int error = 0;
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            break;
        }
        if (n == 0)
            break;
        if (!writeAll(out, buffer.data(), size_t(n))) {
            error = errno;
            break;
        }
    }
    if (error == 0 && ::fchmod(out, st.st_mode & 07777) != 0)
        error = errno;
    if (error == 0) {
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        if (::futimens(out, times) != 0)
            error = errno;
    }
    ::close(in);
    if (::close(out) != 0 && error == 0)
        error = errno;
    if (error != 0) {
        ::unlink(dst.constData());
        return FileResult::failure(opError(verb, from, to, error));
    }
    return FileResult::success();
}

class RealFileOps final : public FileOps {
public:
    FileResult moveNoReplace(const QString& from, const QString& to) override
    {
        using namespace file_ops_detail;
        StepResult r = RenameNoReplace(from, to);
        if (r.step == MoveStep::Unsupported)
            r = LinkThenUnlink(from, to);
        if (r.step == MoveStep::Unsupported) {
            // No renameat2 and no hard links here (or a folder): test, then rename.
            const QByteArray src = QFile::encodeName(from);
            const QByteArray dst = QFile::encodeName(to);
            if (exists(dst))
                return FileResult::failure(moveError(from, to, EEXIST));
            if (::rename(src.constData(), dst.constData()) == 0)
                return FileResult::success();
            if (errno != EXDEV)
                return FileResult::failure(moveError(from, to, errno));
            r.step = MoveStep::CrossDevice;
        }
        switch (r.step) {
        case MoveStep::Done:
            return FileResult::success();
        case MoveStep::CrossDevice:
            if (isFolder(QFile::encodeName(from)))
                return FileResult::failure(moveError(from, to, EXDEV));
            return CopyThenDelete(from, to);
        default:
            return FileResult::failure(r.error);
        }
    }

    FileResult copyNoReplace(const QString& from, const QString& to) override { return copyFile(from, to, Verb::Copy); }
};

}  // namespace

FileOps& FileOps::real()
{
    static RealFileOps service;
    return service;
}

namespace file_ops_detail {

StepResult RenameNoReplace(const QString& from, const QString& to)
{
    const QByteArray src = QFile::encodeName(from);
    const QByteArray dst = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, src.constData(), AT_FDCWD, dst.constData(), RENAME_NOREPLACE) == 0)
        return {MoveStep::Done, {}};
    const int error = errno;
    if (error == EXDEV)
        return {MoveStep::CrossDevice, {}};
    // EINVAL also means "a folder into itself"; the fallbacks report that one properly.
    if (error == ENOSYS || error == EINVAL || error == ENOTSUP)
        return {MoveStep::Unsupported, {}};
    return {MoveStep::Failed, moveError(from, to, error)};
}

StepResult LinkThenUnlink(const QString& from, const QString& to)
{
    const QByteArray src = QFile::encodeName(from);
    const QByteArray dst = QFile::encodeName(to);
    if (::link(src.constData(), dst.constData()) != 0) {
        const int error = errno;
        if (error == EXDEV)
            return {MoveStep::CrossDevice, {}};
        if (error == EPERM || error == ENOTSUP || error == ENOSYS || error == EMLINK)
            return {MoveStep::Unsupported, {}};
        return {MoveStep::Failed, moveError(from, to, error)};
    }
    if (::unlink(src.constData()) != 0) {
        const int error = errno;
        ::unlink(dst.constData());
        return {MoveStep::Failed, moveError(from, to, error)};
    }
    return {MoveStep::Done, {}};
}

FileResult CopyThenDelete(const QString& from, const QString& to)
{
    const FileResult copied = copyFile(from, to, Verb::Move);
    if (!copied)
        return copied;
    if (::unlink(QFile::encodeName(from).constData()) != 0) {
        // Two copies would be a move half done: take the new one back and report.
        const int error = errno;
        ::unlink(QFile::encodeName(to).constData());
        return FileResult::failure(moveError(from, to, error));
    }
    return FileResult::success();
}

}  // namespace file_ops_detail

}  // namespace platform
