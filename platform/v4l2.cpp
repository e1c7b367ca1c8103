/*
 * Lists the video capture nodes and reads or changes their inputs, standards, formats and controls
 * through V4L2 ioctls. Each call opens the node for itself and closes it on return, so nothing is
 * shared between calls, and the setters rely on the driver keeping a setting after the close. The
 * lists are built by asking for one entry after another until the driver refuses.
 */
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
    // Repeats a call that a signal interrupted, so that false means the driver refused and not
    // that the timing was unlucky.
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
    // The driver's names sit in fixed arrays; strnlen keeps the read inside the array even when no
    // terminating zero is found.
    return QString::fromUtf8(reinterpret_cast<const char*>(bytes), qsizetype(strnlen(reinterpret_cast<const char*>(bytes), size)));
}

}  // namespace

std::vector<Node> CaptureNodes()
{
    static const QRegularExpression name("^video(\\d+)$");
    std::vector<std::pair<int, Node>> found;
    // Device nodes are not regular files, so QDir leaves them out unless System is asked for.
    for (const QString& entry : QDir("/dev").entryList({"video*"}, QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        const auto match = name.match(entry);
        if (!match.hasMatch())
            continue;
        const QString path = "/dev/" + entry;
        Fd fd(path);
        v4l2_capability cap{};
        if (!fd.ok() || !fd.ioctl(VIDIOC_QUERYCAP, &cap))
            continue;
        // capabilities covers the whole physical device, while device_caps covers this node alone.
        // Without the second, a camera's metadata node would pass for a capture node.
        const __u32 caps = (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
        if (!(caps & (V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_VIDEO_CAPTURE_MPLANE)))
            continue;
        found.push_back({match.captured(1).toInt(), {path, Text(cap.card, sizeof cap.card)}});
    }
    // Sorted by number because the directory's name order puts video10 before video2.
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
        // Indexes run from 0 without gaps, so an entry's position in the list is the index
        // SelectInput() takes.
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
    // The ioctl reads a 64-bit id, so the 32-bit value is widened into a variable of that type
    // first.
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

std::vector<Control> Controls(const QString& path)
{
    std::vector<Control> controls;
    Fd fd(path);
    if (!fd.ok())
        return controls;
    v4l2_queryctrl query{};
    // With this flag the driver answers with the first control whose id is above the given one,
    // here above 0.
    query.id = V4L2_CTRL_FLAG_NEXT_CTRL;
    // A driver that keeps answering the same id would loop for ever; the list is cut there.
    for (int guard = 0; guard < 1024 && fd.ioctl(VIDIOC_QUERYCTRL, &query); ++guard) {
        const quint32 id = query.id;
        if (!(query.flags & V4L2_CTRL_FLAG_DISABLED) && query.type != V4L2_CTRL_TYPE_CTRL_CLASS) {
            Control c;
            c.id = id;
            c.name = Text(query.name, sizeof query.name);
            c.minimum = query.minimum;
            c.maximum = query.maximum;
            // A step of 0 from the driver becomes 1, so users of the step can divide by it or
            // count with it.
            c.step = std::max<qint32>(1, qint32(query.step));
            c.defaultValue = query.default_value;
            c.inactive = query.flags & V4L2_CTRL_FLAG_INACTIVE;
            // A grabbed control is one the driver has locked for now, for instance while
            // streaming, so readOnly can change from one listing to the next.
            c.readOnly = query.flags & (V4L2_CTRL_FLAG_READ_ONLY | V4L2_CTRL_FLAG_GRABBED);
            switch (query.type) {
            case V4L2_CTRL_TYPE_INTEGER: c.kind = Control::Kind::Integer; break;
            case V4L2_CTRL_TYPE_BOOLEAN: c.kind = Control::Kind::Boolean; break;
            case V4L2_CTRL_TYPE_MENU:
            case V4L2_CTRL_TYPE_INTEGER_MENU: c.kind = Control::Kind::Menu; break;
            case V4L2_CTRL_TYPE_BUTTON: c.kind = Control::Kind::Button; break;
            default: c.kind = Control::Kind::Other; break;
            }
            if (c.kind == Control::Kind::Menu) {
                // At most 256 indexes are tried, however wide a range the driver claims.
                for (qint32 i = query.minimum; i <= query.maximum && i - query.minimum < 256; ++i) {
                    v4l2_querymenu item{};
                    item.id = id;
                    item.index = quint32(i);
                    // Menus may have holes, so a refused index is passed over instead of ending
                    // the list. With a range of 0 to 3 where only 1 and 3 exist, the menu holds
                    // the values 1 and 3, which is why each item carries its value.
                    if (!fd.ioctl(VIDIOC_QUERYMENU, &item))
                        continue;
                    // An integer menu fills the number in the same storage a plain menu uses for
                    // the name, so the type decides which one is read.
                    c.menu.push_back({i, query.type == V4L2_CTRL_TYPE_MENU ? Text(item.name, sizeof item.name)
                                                                            : QString::number(item.value)});
                }
            }
            v4l2_control current{};
            current.id = id;
            // A control that cannot be read, such as a write-only one, shows its default.
            c.value = fd.ioctl(VIDIOC_G_CTRL, &current) ? current.value : c.defaultValue;
            controls.push_back(std::move(c));
        }
        query = {};
        // After id 0x00980900 the request is 0x80980900, and the driver answers with the next
        // higher id it has.
        query.id = id | V4L2_CTRL_FLAG_NEXT_CTRL;
    }
    return controls;
}

bool SetControl(const QString& path, quint32 id, qint32 value)
{
    Fd fd(path);
    v4l2_control control{};
    control.id = id;
    control.value = value;
    return fd.ok() && fd.ioctl(VIDIOC_S_CTRL, &control);
}

}  // namespace v4l2
