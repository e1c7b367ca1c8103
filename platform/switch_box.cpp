/*
 * Reads a parallel port's status byte through ppdev. The descriptor fd_ carries all the state
 * between calls: -1 means closed, and any other value means opened and claimed, since claim()
 * undoes a half-finished attempt.
 */
#include "platform/switch_box.h"

#include <QFile>
#include <fcntl.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace platform {

namespace {

class PpdevSwitchBox final : public SwitchBox {
public:
    explicit PpdevSwitchBox(const QString& device) : device_(QFile::encodeName(device)) {}
    ~PpdevSwitchBox() override { release(); }

    std::optional<quint8> readStatus() override
    {
        if (fd_ < 0 && !claim())
            return std::nullopt;
        unsigned char status = 0;
        if (ioctl(fd_, PPRSTATUS, &status) != 0) {
            release();
            return std::nullopt;
        }
        return quint8(status);
    }

private:
    bool claim()
    {
        fd_ = ::open(device_.constData(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
        if (fd_ < 0)
            return false;
        // ppdev refuses register access to a descriptor that has not claimed the port.
        if (ioctl(fd_, PPCLAIM) != 0) {
            ::close(fd_);
            // Back to -1, so that the next read claims again and release() does not close the
            // descriptor a second time.
            fd_ = -1;
            return false;
        }
        return true;
    }

    void release()
    {
        if (fd_ < 0)
            return;
        ioctl(fd_, PPRELEASE);
        ::close(fd_);
        fd_ = -1;
    }

    QByteArray device_;
    int fd_ = -1;
};

}  // namespace

std::unique_ptr<SwitchBox> MakePpdevSwitchBox(const QString& device)
{
    return std::make_unique<PpdevSwitchBox>(device);
}

SwitchBox& SwitchBox::real()
{
    static const std::unique_ptr<SwitchBox> service = MakePpdevSwitchBox(QStringLiteral("/dev/parport0"));
    return *service;
}

}  // namespace platform
