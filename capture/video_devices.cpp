/*
 * Turns device reports and stored settings into the values capture works with. ListedNames builds
 * the visible list, and ChooseDevice relies on its order, with the pseudo device last. PutFormat
 * and FormatOf are a pair: one writes a picture format into the capture device record, the other
 * reads it back and rejects a record whose parts disagree.
 */
#include "capture/video_devices.h"

#include "core/image_codec.h"
#include "core/numbers.h"

#include <QtEndian>
#include <cstring>

namespace videodevices {

std::vector<Device> ParseTestDevices(const QString& text)
{
    std::vector<Device> devices;
    for (const QString& entry : text.split(';', Qt::SkipEmptyParts)) {
        const qsizetype eq = entry.indexOf('=');
        // An index of 0 means an empty name and -1 no "=" at all. Only the first "=" splits, so
        // "Cam=testsrc=size=64x64" keeps "testsrc=size=64x64" as its graph.
        if (eq <= 0)
            continue;
        const QString name = entry.left(eq).trimmed();
        const QString graph = entry.mid(eq + 1).trimmed();
        if (!name.isEmpty() && !graph.isEmpty())
            devices.push_back({name, "lavfi", graph});
    }
    return devices;
}

QStringList ListedNames(const std::vector<Device>& devices)
{
    QStringList listed;
    for (const Device& device : devices) {
        const qsizetype index = listed.size();
        // The number is the zero-based place in the list: three devices named "Cam" become "Cam",
        // "Cam1" and "Cam2".
        listed << (listed.contains(device.name) ? device.name + QString::number(index) : device.name);
    }
    listed << EvfLiveView;
    return listed;
}

Choice ChooseDevice(const QStringList& listed, const QString& wanted, qint32 previous)
{
    if (!wanted.isEmpty()) {
        const qsizetype found = listed.indexOf(wanted);
        if (found >= 0)
            return {qint32(found), quint8(2)};
        return {0, quint8(3)};
    }
    if (previous >= 0)
        return {previous, {}};
    // The last device whose name has "dv" in it; the pseudo device is never one.
    qint32 candidate = 0;
    // The size is signed, so an empty list gives a bound of -1, the loop does not run and 0 is
    // returned.
    for (qsizetype i = 0; i < listed.size() - 1; ++i)
        if (listed[i].contains("dv", Qt::CaseInsensitive))
            candidate = qint32(i);
    return {candidate, {}};
}

FrameFormat FrameFormatFor(qint32 width, qint32 height, double fpsSetting, qint32 projectFps)
{
    FrameFormat format;
    qint32 divisor = height;
    if (height == 0) {
        width = 720;
        height = 576;
        // The divisor still holds the height of 0 here, and 576 % 0 is undefined; 1 makes the
        // default picture count as whole.
        divisor = 1;
    }
    format.width = width;
    format.height = height;
    // The constants lie just under 16/9 and 4/3, so the quotients fall just above the exact value
    // and truncation keeps it: 720 gives 405 and 540.
    format.height16x9 = qint32(Trunc(width / 1.777777777));
    format.height4x3 = qint32(Trunc(width / 1.333333333));
    const bool whole = 576 % divisor == 0;
    const quint8 setting = quint8(Trunc(fpsSetting));
    // At width 720, height 576 or 288 divides 576 and gives 25, while 480 leaves 96 and gives 30.
    // Other widths use the truncated setting, so 29.97 becomes 29. A positive project rate
    // overrides both.
    format.fpsBase = width == 720 ? (whole ? 25 : 30) : setting;
    if (projectFps > 0)
        format.fpsBase = quint8(projectFps);
    return format;
}

namespace {

// The video major type and the FOURCC subtype pattern, as stored in memory (little-endian fields).
constexpr std::array<quint8, 16> VideoMajorType = {0x76, 0x69, 0x64, 0x73, 0x00, 0x00, 0x10, 0x00,
                                                   0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Only the first four bytes differ from the major type; they hold the FOURCC, low byte first.
std::array<quint8, 16> SubtypeOf(quint32 fourcc)
{
    std::array<quint8, 16> subtype = VideoMajorType;
    qToLittleEndian(fourcc, subtype.data());
    return subtype;
}

quint16 BitsOf(quint32 fourcc)
{
    switch (fourcc) {
    case 0x56595559:  // YUYV
    case 0x59565955:  // UYVY
        return 16;
    case 0x33424752:  // RGB3
    case 0x33524742:  // BGR3
        return 24;
    default:
        return 0;
    }
}

}  // namespace

void PutFormat(side_files::CaptureDeviceFile& file, const StoredFormat& format)
{
    file.majorType = VideoMajorType;
    file.subtype = SubtypeOf(format.fourcc);
    auto& h = file.bitmapInfoHeader;
    h.fill(0);
    const quint16 bits = BitsOf(format.fourcc);
    qToLittleEndian(quint32(40), h.data());
    qToLittleEndian(format.width, h.data() + 4);
    qToLittleEndian(format.height, h.data() + 8);
    qToLittleEndian(quint16(1), h.data() + 12);
    qToLittleEndian(bits, h.data() + 14);
    qToLittleEndian(format.fourcc, h.data() + 16);
    // The picture's bytes, for a size a picture can have (a larger one would overflow the product).
    const bool picture = imagecodec::WithinLimits(format.width, format.height);
    // For example, 640 x 480 at 16 bits gives 614400. A FOURCC that BitsOf does not list has 0
    // bits and so a size of 0.
    qToLittleEndian(picture ? quint32(qint64(format.width) * format.height * bits / 8) : quint32(0), h.data() + 20);
}

// The FOURCC is stored twice, in the subtype and in the header, and both must agree. The bit count
// and byte size are not read back.
std::optional<StoredFormat> FormatOf(const side_files::CaptureDeviceFile& file)
{
    const auto& h = file.bitmapInfoHeader;
    StoredFormat format;
    format.fourcc = qFromLittleEndian<quint32>(h.data() + 16);
    format.width = qFromLittleEndian<qint32>(h.data() + 4);
    format.height = qFromLittleEndian<qint32>(h.data() + 8);
    // A size no picture of the program can have is no stored format.
    if (file.majorType != VideoMajorType || file.subtype != SubtypeOf(format.fourcc) ||
        !imagecodec::WithinLimits(format.width, format.height))
        return std::nullopt;
    return format;
}

int DvLowres(int dvResolution) { return dvResolution >= 0 && dvResolution <= 3 ? dvResolution : 0; }

}  // namespace videodevices
