extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}

#include <link.h>

#include <cstring>

#include <gtest/gtest.h>

namespace {

bool Loaded(const char* library)
{
    return dl_iterate_phdr(
               [](dl_phdr_info* info, size_t, void* name) {
                   return info->dlpi_name && std::strstr(info->dlpi_name, static_cast<const char*>(name)) ? 1 : 0;
               },
               const_cast<char*>(library)) != 0;
}

// FFmpeg is no part of start-up: the first call of any of its routines brings in all four libraries.
TEST(MediaLibraries, FFmpegIsLoadedAtTheFirstCallOfARoutine)
{
    const char* libraries[] = {"libavformat.so", "libavcodec.so", "libswscale.so", "libavutil.so"};
    for (const char* library : libraries)
        EXPECT_FALSE(Loaded(library)) << library;

    AVFrame* frame = av_frame_alloc();
    ASSERT_NE(frame, nullptr);
    for (const char* library : libraries)
        EXPECT_TRUE(Loaded(library)) << library;

    frame->format = AV_PIX_FMT_RGB24;
    frame->width = 4;
    frame->height = 2;
    EXPECT_EQ(av_frame_get_buffer(frame, 0), 0) << "a call with arguments reaches the routine";
    EXPECT_NE(frame->data[0], nullptr);
    const AVCodec* mjpeg = avcodec_find_decoder(AV_CODEC_ID_MJPEG);
    ASSERT_NE(mjpeg, nullptr);
    EXPECT_STREQ(mjpeg->name, "mjpeg");
    av_frame_free(&frame);
    EXPECT_EQ(frame, nullptr);
}

}  // namespace
