/*
 * Scans a page through SANE and turns the raw data into a QImage. Acquire starts the library, Scan
 * opens the first local device and collects its frames, and sane::ToImage joins them into one
 * picture once the last frame is in. A frame holds gray samples, interleaved RGB or a single
 * colour, so a colour page may arrive as one frame or as three. SANE is started and shut down
 * within each Acquire, so no handle or device list outlives the call.
 */
#include "platform/sane_scanner.h"

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace platform {
namespace sane {

namespace {

// Red, green and blue frames carry one sample per pixel, just as gray ones do.
qint32 SamplesPerPixel(Channels channels)
{
    return channels == Channels::Rgb ? 3 : 1;
}

// The sample at index of a line, scaled to 8 bits.
quint8 Sample(const uchar* line, qint32 index, qint32 depth)
{
    switch (depth) {
    case 1:
        // Samples are packed from the highest bit down: index 10 is bit 0x20 of byte 1. In SANE's
        // one-bit gray a set bit is black, hence 0 for set and 255 for clear.
        return (line[index / 8] & (0x80 >> (index % 8))) ? 0 : 255;
    case 16: {
        quint16 value;
        // SANE delivers 16-bit samples in the machine's own byte order, so a plain copy reads
        // them, and memcpy also works at an odd address. The high byte is kept: 0x1234 becomes
        // 0x12.
        memcpy(&value, line + 2 * index, 2);
        return quint8(value >> 8);
    }
    // Fits lets only depths 1, 8 and 16 through, so this is the 8-bit case.
    default:
        return line[index];
    }
}

// ToImage relies on this test for its reads and divisions: a positive line length, lines long
// enough for their samples, and at least one whole line of data.
bool Fits(const Frame& frame)
{
    if (frame.pixelsPerLine <= 0 || frame.bytesPerLine <= 0 || !(frame.depth == 1 || frame.depth == 8 || frame.depth == 16))
        return false;
    const qint64 samples = qint64(frame.pixelsPerLine) * SamplesPerPixel(frame.channels);
    // Ten gray pixels at depth 1 need 2 bytes, ten RGB pixels at depth 16 need 60. A longer line
    // is accepted as padded.
    const qint64 needed = frame.depth == 1 ? (samples + 7) / 8 : samples * (frame.depth / 8);
    return frame.bytesPerLine >= needed && frame.data.size() >= frame.bytesPerLine;
}

}  // namespace

// Accepts one gray frame, one RGB frame, or a red, a green and a blue frame in any order. depth
// becomes the bits per pixel as scanned, although the image itself holds 8 bits per sample; it
// stays 0 when the frames are refused.
QImage ToImage(const std::vector<Frame>& frames, qint32& depth)
{
    depth = 0;
    if (frames.empty() || !std::all_of(frames.begin(), frames.end(), Fits))
        return {};
    const Frame& first = frames.front();
    const qint32 width = first.pixelsPerLine;
    // The height comes from the data received, not from an announced line count. A partial last
    // line is dropped: 1050 bytes at 100 per line give 10 lines.
    qint32 height = qint32(first.data.size() / first.bytesPerLine);

    if (frames.size() == 1 && first.channels != Channels::Rgb) {
        // A lone red, green or blue frame is one third of a picture and is refused.
        if (first.channels != Channels::Gray)
            return {};
        QImage image(width, height, QImage::Format_Grayscale8);
        for (qint32 y = 0; y < height; ++y) {
            const auto* in = reinterpret_cast<const uchar*>(first.data.constData()) + qint64(y) * first.bytesPerLine;
            uchar* out = image.scanLine(y);
            for (qint32 x = 0; x < width; ++x)
                out[x] = Sample(in, x, first.depth);
        }
        depth = first.depth;
        return image;
    }

    // One frame of interleaved samples, or one frame per colour.
    std::array<const Frame*, 3> planes{};
    if (frames.size() == 1) {
        // All three colours are read from the same frame; the sample index tells them apart.
        planes = {&first, &first, &first};
    } else {
        if (frames.size() != 3)
            return {};
        for (const Frame& frame : frames) {
            const int channel = frame.channels == Channels::Red     ? 0
                                : frame.channels == Channels::Green ? 1
                                : frame.channels == Channels::Blue  ? 2
                                                                    : -1;
            // A gray or RGB frame has no place in a set of three, and a filled slot means the
            // colour came twice. Three frames that pass therefore fill all three slots.
            if (channel < 0 || planes[size_t(channel)] || frame.pixelsPerLine != width || frame.depth != first.depth)
                return {};
            planes[size_t(channel)] = &frame;
            // The shortest frame sets the height, so no plane is read past its end: 3300, 3300 and
            // 3298 lines give 3298.
            height = qMin(height, qint32(frame.data.size() / frame.bytesPerLine));
        }
    }
    QImage image(width, height, QImage::Format_RGB888);
    const bool interleaved = frames.size() == 1;
    for (qint32 y = 0; y < height; ++y) {
        uchar* out = image.scanLine(y);
        for (int c = 0; c < 3; ++c) {
            const Frame& plane = *planes[size_t(c)];
            const auto* in = reinterpret_cast<const uchar*>(plane.data.constData()) + qint64(y) * plane.bytesPerLine;
            // For x = 2 and green (c = 1), the interleaved line is read at sample 7 and a separate
            // green line at sample 2; both go to output byte 7.
            for (qint32 x = 0; x < width; ++x)
                out[3 * x + c] = Sample(in, interleaved ? 3 * x + c : x, plane.depth);
        }
    }
    // Three samples make a pixel, so 8-bit frames report 24 and 16-bit ones 48.
    depth = 3 * first.depth;
    return image;
}

}  // namespace sane

namespace {

sane::Channels ChannelsOf(SANE_Frame format)
{
    using sane::Channels;
    switch (format) {
    case SANE_FRAME_RGB: return Channels::Rgb;
    case SANE_FRAME_RED: return Channels::Red;
    case SANE_FRAME_GREEN: return Channels::Green;
    case SANE_FRAME_BLUE: return Channels::Blue;
    // Gray and every format not named above are treated as gray.
    default: return Channels::Gray;
    }
}

// Gives 0 when the device has no readable resolution option. Needs an open handle.
double Resolution(SANE_Handle handle)
{
    // Option 0 holds the number of options, so the search starts at 1; a null descriptor marks the
    // end of the list.
    for (SANE_Int i = 1;; ++i) {
        const SANE_Option_Descriptor* option = sane_get_option_descriptor(handle, i);
        if (!option)
            return 0;
        // The name is tested before strcmp because it can be null. The size test makes sure that
        // values below has at least one element for front().
        if (!option->name || strcmp(option->name, SANE_NAME_SCAN_RESOLUTION) != 0 || option->size < SANE_Int(sizeof(SANE_Word)))
            continue;
        if (option->type != SANE_TYPE_INT && option->type != SANE_TYPE_FIXED)
            return 0;
        // A wider option (one value per axis) is read whole; its first value is taken.
        std::vector<SANE_Word> values(size_t(option->size) / sizeof(SANE_Word));
        if (sane_control_option(handle, i, SANE_ACTION_GET_VALUE, values.data(), nullptr) != SANE_STATUS_GOOD)
            return 0;
        // Fixed-point values carry 16 fractional bits: 19660800 is 300 dpi.
        return option->type == SANE_TYPE_FIXED ? SANE_UNFIX(values.front()) : double(values.front());
    }
}

using Outcome = Scanner::Outcome;

// One scan of the first local device: every frame up to the last one.
Outcome Scan(ScannedPicture& picture, QString& error)
{
    // SANE owns this list and ends it with a null entry, so a null first entry means that no
    // device was found.
    const SANE_Device** devices = nullptr;
    // Local devices only: no network backend is asked.
    if (sane_get_devices(&devices, SANE_TRUE) != SANE_STATUS_GOOD || !devices || !devices[0])
        return Outcome::NoScanner;
    SANE_Handle handle = nullptr;
    // Nothing is open after a failure here, so this returns at once. Later failures leave the loop
    // with break instead, to reach the cancel and close at the end.
    if (const SANE_Status status = sane_open(devices[0]->name, &handle); status != SANE_STATUS_GOOD) {
        error = QString::fromUtf8(sane_strstatus(status));
        return Outcome::Failed;
    }
    std::vector<sane::Frame> frames;
    // Counts the bytes of all frames together, so the limit holds for the whole scan and not for
    // each frame.
    qint64 total = 0;
    // Stays Failed unless a picture is made, so the error paths only have to set the text.
    Outcome outcome = Outcome::Failed;
    for (;;) {
        // Each frame needs its own sane_start. The parameters are asked for after it, because
        // before the start they are only an estimate.
        SANE_Status status = sane_start(handle);
        SANE_Parameters parameters{};
        if (status == SANE_STATUS_GOOD)
            status = sane_get_parameters(handle, &parameters);
        if (status != SANE_STATUS_GOOD) {
            error = QString::fromUtf8(sane_strstatus(status));
            break;
        }
        sane::Frame frame;
        frame.channels = ChannelsOf(parameters.format);
        frame.depth = parameters.depth;
        frame.pixelsPerLine = parameters.pixels_per_line;
        frame.bytesPerLine = parameters.bytes_per_line;
        std::array<SANE_Byte, 65536> chunk;
        SANE_Int read = 0;
        // A read may deliver less than a full chunk, so only the bytes reported in read are
        // counted and appended.
        while ((status = sane_read(handle, chunk.data(), SANE_Int(chunk.size()), &read)) == SANE_STATUS_GOOD) {
            total += read;
            // Tested before the append, so data beyond the limit is not stored. The status is set
            // so that the check after the loop reports it like any other read error.
            if (total > sane::MaxScanBytes) {
                status = SANE_STATUS_NO_MEM;
                break;
            }
            frame.data.append(reinterpret_cast<const char*>(chunk.data()), read);
        }
        // End of file is the one good way for a frame to end; any other status gives up the whole
        // scan, including frames already complete.
        if (status != SANE_STATUS_EOF) {
            error = QString::fromUtf8(sane_strstatus(status));
            break;
        }
        frames.push_back(std::move(frame));
        // Three frames are the most ToImage can use, so the loop also ends for a device that does
        // not mark its last frame.
        if (parameters.last_frame || frames.size() >= 3) {
            picture.image = sane::ToImage(frames, picture.depth);
            // Has to be read while the device is still open.
            picture.dpi = Resolution(handle);
            if (picture.image.isNull())
                error = "the scanner delivered no picture";
            else
                outcome = Outcome::Acquired;
            break;
        }
    }
    // Ends the scan after success and failure alike, and has to come before the handle is closed.
    sane_cancel(handle);
    sane_close(handle);
    return outcome;
}

class SaneScanner : public Scanner {
public:
    Outcome Acquire(ScannedPicture& picture, QString& error) override
    {
        SANE_Int version = 0;
        // When the start fails there is nothing to shut down, so sane_exit is skipped.
        if (sane_init(&version, nullptr) != SANE_STATUS_GOOD)
            return Outcome::NoScanner;
        const Outcome outcome = Scan(picture, error);
        // Comes after Scan has closed its handle. The picture and the error text are Qt's own
        // copies by then, so they outlast the library's data.
        sane_exit();
        return outcome;
    }
};

}  // namespace

Scanner& Scanner::real()
{
    // Made on the first call and kept until the program ends; it has no fields, so nothing carries
    // over from one scan to the next.
    static SaneScanner scanner;
    return scanner;
}

}  // namespace platform
