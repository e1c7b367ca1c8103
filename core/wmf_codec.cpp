#include "core/wmf_codec.h"

#include "core/png_codec.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

extern "C" {
#include <libwmf/api.h>
#include <libwmf/gd.h>
}

namespace imagecodec {
namespace {

constexpr double kScreenDpi = 96.0;
constexpr double kPointsPerInch = 72.0;  // the player's own coordinates
// 16384 pixels per byte (taken as 1-bit samples): a 150-byte title card draws 1920 x 1080, 300 bytes
// never 16384 x 16384.
constexpr qint64 kMetafilePacking = 2048;

Result Damaged()
{
    return Result::Failure(DamagedText("metafile"));
}

// The player is destroyed on every way out; closing the memory input first is what the library expects.
// Its picture comes out as PNG through a sink, written when the player is destroyed: the library hands
// out its in-memory picture with no way to free it.
struct Player {
    wmfAPI* api = nullptr;
    bool open = false;
    QByteArray png;

    static int Sink(void* context, char* buffer, int length)
    {
        static_cast<Player*>(context)->png.append(buffer, length);
        return length;
    }
    bool Finish()
    {
        if (open)
            wmf_mem_close(api);
        open = false;
        const bool ok = !api || wmf_api_destroy(api) == wmf_E_None;
        api = nullptr;
        return ok;
    }
    ~Player() { Finish(); }
};

// The player allocates a buffer for the largest record the header declares before it reads any; a record
// larger than the whole file is a lie of a damaged header.
bool RecordsFitTheFile(const QByteArray& data)
{
    const auto* p = reinterpret_cast<const uchar*>(data.constData());
    const qint64 header = Le32(p) == 0x9AC6CDD7 ? 22 : 0;
    if (data.size() < header + 18)
        return false;
    return qint64(Le32(p + header + 12)) * 2 <= data.size();
}

// The player draws a wide pen with a square brush picture of the pen's width, so a pen of a few words can
// ask for gigabytes. A pen twice as wide as the picture's logical extent already covers all of it, so
// wider pens are drawn at that width.
QByteArray WithPensWithinThePicture(const QByteArray& data)
{
    QByteArray copy = data;
    auto* p = reinterpret_cast<uchar*>(copy.data());
    const qint64 size = copy.size();
    const bool placeable = Le32(p) == 0x9AC6CDD7;
    const qint64 first = (placeable ? 22 : 0) + 18;
    auto s16 = [p](qint64 at) { return qint16(quint16(p[at] | (p[at + 1] << 8))); };
    int extent = 0;
    if (placeable)
        extent = qMax(std::abs(s16(10) - s16(6)), std::abs(s16(12) - s16(8)));
    // Window extents first: a pen may come before the extent that scales it.
    std::vector<qint64> pens;
    for (qint64 at = first; at + 6 <= size;) {
        const qint64 words = qint64(Le32(p + at));
        if (words < 3 || at + words * 2 > size)
            break;
        const int function = p[at + 4] | (p[at + 5] << 8);
        if (function == 0x020C && words >= 5)
            extent = std::max({extent, std::abs(int(s16(at + 6))), std::abs(int(s16(at + 8)))});
        else if (function == 0x02FA && words >= 6)
            pens.push_back(at + 8);
        if (function == 0)
            break;
        at += words * 2;
    }
    const int widest = extent > 0 ? qMin(2 * extent, 32767) : 4096;
    for (const qint64 at : pens) {
        if (std::abs(int(s16(at))) > widest) {
            p[at] = uchar(widest);
            p[at + 1] = uchar(widest >> 8);
        }
    }
    return copy;
}

}  // namespace

Result DecodeWmf(const QByteArray& input, QImage& out)
{
    if (input.size() < 18 || !RecordsFitTheFile(input))
        return Damaged();
    const QByteArray data = WithPensWithinThePicture(input);
    Player player;
    wmfAPI_Options options = {};
    options.function = wmf_gd_function;
    const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    if (wmf_api_create(&player.api, flags, &options) != wmf_E_None)
        return Result::Failure("Cannot start the metafile player.");
    wmf_gd_t* device = WMF_GD_GetData(player.api);
    if (!(device->flags & WMF_GD_SUPPORTS_PNG))
        return Result::Failure("Cannot start the metafile player.");
    device->type = wmf_gd_png;
    device->flags |= WMF_GD_OUTPUT_MEMORY | WMF_GD_OWN_BUFFER;
    device->sink.context = &player;
    device->sink.function = Player::Sink;

    // The player only reads the buffer, though its interface takes it writable.
    auto* bytes = reinterpret_cast<unsigned char*>(const_cast<char*>(data.constData()));
    if (wmf_mem_open(player.api, bytes, long(data.size())) != wmf_E_None)
        return Damaged();
    player.open = true;
    wmfD_Rect frame;
    if (wmf_scan(player.api, 0, &frame) != wmf_E_None)
        return Damaged();
    // A record of a few words can fill any area, so the data holds no size; still, a few hundred bytes
    // declaring a giant frame are refused before the player draws into it.
    unsigned int width = 0, height = 0;
    if (wmf_display_size(player.api, &width, &height, kScreenDpi, kScreenDpi) != wmf_E_None ||
        !DataCanHold(width, height, 1, data.size(), kMetafilePacking))
        return Damaged();

    // A placeable file's frame is its picture, blank margins included; the scan only covers what is drawn.
    const wmfPlaceableMetaHeader* header = player.api->File->pmh;
    if (player.api->File->placeable && header && header->Inch > 0) {
        frame.TL = {0, 0};
        frame.BR.x = float((header->Right - header->Left) * kPointsPerInch / header->Inch);
        frame.BR.y = float((header->Bottom - header->Top) * kPointsPerInch / header->Inch);
    }
    device->bbox = frame;
    device->width = width;
    device->height = height;
    if (wmf_play(player.api, 0, &frame) != wmf_E_None || !player.Finish())
        return Damaged();

    QImage picture;
    if (!DecodePng(player.png, picture).ok() || picture.width() != int(width) || picture.height() != int(height))
        return Damaged();
    out = std::move(picture);
    return Result::Success();
}

}  // namespace imagecodec
