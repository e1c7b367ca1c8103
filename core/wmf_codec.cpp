#include "core/wmf_codec.h"

extern "C" {
#include <libwmf/api.h>
#include <libwmf/gd.h>
}

namespace imagecodec {
namespace {

constexpr double kScreenDpi = 96.0;

Result Damaged()
{
    return Result::Failure(DamagedText("metafile"));
}

// The player is destroyed on every way out; closing the memory input first is what the library expects.
struct Player {
    wmfAPI* api = nullptr;
    bool open = false;
    ~Player()
    {
        if (open)
            wmf_mem_close(api);
        if (api)
            wmf_api_destroy(api);
    }
};

}  // namespace

Result DecodeWmf(const QByteArray& data, QImage& out)
{
    if (data.size() < 18)
        return Damaged();
    Player player;
    wmfAPI_Options options = {};
    options.function = wmf_gd_function;
    const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    if (wmf_api_create(&player.api, flags, &options) != wmf_E_None)
        return Result::Failure("Cannot start the metafile player.");
    wmf_gd_t* device = WMF_GD_GetData(player.api);
    device->type = wmf_gd_image;

    // The player only reads the buffer, though its interface takes it writable.
    auto* bytes = reinterpret_cast<unsigned char*>(const_cast<char*>(data.constData()));
    if (wmf_mem_open(player.api, bytes, long(data.size())) != wmf_E_None)
        return Damaged();
    player.open = true;
    wmfD_Rect frame;
    if (wmf_scan(player.api, 0, &frame) != wmf_E_None)
        return Damaged();
    unsigned int width = 0, height = 0;
    if (wmf_display_size(player.api, &width, &height, kScreenDpi, kScreenDpi) != wmf_E_None)
        return Damaged();
    QImage picture = NewPicture(width, height);
    if (picture.isNull())
        return Damaged();

    device->bbox = frame;
    device->width = width;
    device->height = height;
    if (wmf_play(player.api, 0, &frame) != wmf_E_None || !device->gd_image)
        return Damaged();
    const int* pixels = wmf_gd_image_pixels(device->gd_image);
    if (!pixels)
        return Damaged();
    for (unsigned int y = 0; y < height; ++y) {
        const int* source = pixels + size_t(y) * width;
        uchar* target = picture.scanLine(int(y));
        for (unsigned int x = 0; x < width; ++x) {
            const unsigned int px = unsigned(source[x]);
            target[3 * x] = uchar(px);
            target[3 * x + 1] = uchar(px >> 8);
            target[3 * x + 2] = uchar(px >> 16);
        }
    }
    out = std::move(picture);
    return Result::Success();
}

}  // namespace imagecodec
