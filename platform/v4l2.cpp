#include "platform/v4l2.h"

#include <QDir>
#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>

namespace v4l2 {

namespace {

// An open node, closed on every way out.
class Fd {
public:
    explicit Fd(const QString& path) : fd_(::open(path.toLocal8Bit().constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC)) {}
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    bool ok() const { return fd_ >= 0; }
    bool ioctl(unsigned long request, void* arg) const
    {
        int r;
        do
            r = ::ioctl(fd_, request, arg);
        while (r < 0 && errno == EINTR);
        return r == 0;
    }

private:
    int fd_;
};

QString Text(const __u8* bytes, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(bytes), qsizetype(strnlen(reinterpret_cast<const char*>(bytes), size)));
}

}  // namespace

std::vector<Node> CaptureNodes()
{
    static const QRegularExpression name("^video(\\d+)$");
    std::vector<std::pair<int, Node>> found;
    for (const QString& entry : QDir("/dev").entryList({"video*"}, QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        const auto match = name.match(entry);
        if (!match.hasMatch())
            continue;
        const QString path = "/dev/" + entry;
        Fd fd(path);
        v4l2_capability cap{};
        if (!fd.ok() || !fd.ioctl(VIDIOC_QUERYCAP, &cap))
            continue;
        const __u32 caps = (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
        if (!(caps & (V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_VIDEO_CAPTURE_MPLANE)))
            continue;
        found.push_back({match.captured(1).toInt(), {path, Text(cap.card, sizeof cap.card)}});
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Node> nodes;
    for (auto& [number, node] : found)
        nodes.push_back(std::move(node));
    return nodes;
}

std::vector<Input> Inputs(const QString& path)
{
    std::vector<Input> inputs;
    Fd fd(path);
    if (!fd.ok())
        return inputs;
    for (__u32 i = 0;; ++i) {
        v4l2_input input{};
        input.index = i;
        if (!fd.ioctl(VIDIOC_ENUMINPUT, &input))
            break;
        inputs.push_back({Text(input.name, sizeof input.name), input.type == V4L2_INPUT_TYPE_TUNER});
    }
    return inputs;
}

bool SelectInput(const QString& path, qint32 index)
{
    Fd fd(path);
    int value = index;
    return fd.ok() && fd.ioctl(VIDIOC_S_INPUT, &value);
}

bool SelectStandard(const QString& path, quint32 standard)
{
    Fd fd(path);
    v4l2_std_id id = standard;
    return fd.ok() && fd.ioctl(VIDIOC_S_STD, &id);
}

std::optional<Format> CurrentFormat(const QString& path)
{
    Fd fd(path);
    v4l2_format format{};
    format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (!fd.ok() || !fd.ioctl(VIDIOC_G_FMT, &format))
        return std::nullopt;
    return Format{format.fmt.pix.pixelformat, qint32(format.fmt.pix.width), qint32(format.fmt.pix.height)};
}

std::vector<quint32> PixelFormats(const QString& path)
{
    std::vector<quint32> formats;
    Fd fd(path);
    if (!fd.ok())
        return formats;
    for (__u32 i = 0;; ++i) {
        v4l2_fmtdesc desc{};
        desc.index = i;
        desc.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        if (!fd.ioctl(VIDIOC_ENUM_FMT, &desc))
            break;
        formats.push_back(desc.pixelformat);
    }
    return formats;
}

}  // namespace v4l2
