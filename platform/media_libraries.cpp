// The FFmpeg routines the program calls, bound on first use. The libraries are not linked: they and
// the ninety-odd libraries they pull in cost every start the loader's time, while only clips, live
// streams, still-camera simulations and AVI files use them. The first call loads all four by their
// sonames and resolves every routine below; each definition then calls through its pointer.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/mathematics.h>
#include <libavutil/mem.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include "platform/bound_routines.h"

// X(return type, name, parameters, arguments)
#define ZOETRIX_MEDIA_ROUTINES(X)                                                                          \
    X(void, av_channel_layout_default, (AVChannelLayout * layout, int channels), (layout, channels))       \
    X(void, av_dict_free, (AVDictionary * *m), (m))                                                        \
    X(int, av_dict_set, (AVDictionary * *pm, const char* key, const char* value, int flags),               \
      (pm, key, value, flags))                                                                             \
    X(int, av_find_best_stream,                                                                            \
      (AVFormatContext * ic, enum AVMediaType type, int wanted, int related, const AVCodec** decoder,      \
       int flags),                                                                                         \
      (ic, type, wanted, related, decoder, flags))                                                         \
    X(const AVInputFormat*, av_find_input_format, (const char* name), (name))                              \
    X(AVFrame*, av_frame_alloc, (void), ())                                                                \
    X(void, av_frame_free, (AVFrame * *frame), (frame))                                                    \
    X(int, av_frame_get_buffer, (AVFrame * frame, int align), (frame, align))                              \
    X(int, av_frame_make_writable, (AVFrame * frame), (frame))                                             \
    X(void, av_frame_move_ref, (AVFrame * dst, AVFrame* src), (dst, src))                                  \
    X(void, av_frame_unref, (AVFrame * frame), (frame))                                                    \
    X(void, av_freep, (void* pointer), (pointer))                                                          \
    X(AVRational, av_guess_frame_rate, (AVFormatContext * ctx, AVStream* stream, AVFrame* frame),          \
      (ctx, stream, frame))                                                                                \
    X(int, av_interleaved_write_frame, (AVFormatContext * s, AVPacket* pkt), (s, pkt))                     \
    X(void, av_log_set_level, (int level), (level))                                                        \
    X(void*, av_malloc, (size_t size), (size))                                                             \
    X(void*, av_mallocz, (size_t size), (size))                                                            \
    X(int, av_new_packet, (AVPacket * pkt, int size), (pkt, size))                                         \
    X(int, av_opt_set_int, (void* obj, const char* name, int64_t val, int flags), (obj, name, val, flags)) \
    X(AVPacket*, av_packet_alloc, (void), ())                                                              \
    X(void, av_packet_free, (AVPacket * *pkt), (pkt))                                                      \
    X(void, av_packet_move_ref, (AVPacket * dst, AVPacket* src), (dst, src))                               \
    X(void, av_packet_rescale_ts, (AVPacket * pkt, AVRational from, AVRational to), (pkt, from, to))       \
    X(void, av_packet_unref, (AVPacket * pkt), (pkt))                                                      \
    X(int, av_read_frame, (AVFormatContext * s, AVPacket* pkt), (s, pkt))                                  \
    X(int, av_reduce, (int* num, int* den, int64_t n, int64_t d, int64_t max), (num, den, n, d, max))      \
    X(int64_t, av_rescale_q, (int64_t a, AVRational bq, AVRational cq), (a, bq, cq))                       \
    X(int64_t, av_rescale_q_rnd, (int64_t a, AVRational bq, AVRational cq, enum AVRounding rnd),           \
      (a, bq, cq, rnd))                                                                                    \
    X(int, av_seek_frame, (AVFormatContext * s, int stream, int64_t timestamp, int flags),                 \
      (s, stream, timestamp, flags))                                                                       \
    X(int, av_strerror, (int error, char* buffer, size_t size), (error, buffer, size))                     \
    X(int, av_write_trailer, (AVFormatContext * s), (s))                                                   \
    X(AVCodecContext*, avcodec_alloc_context3, (const AVCodec* codec), (codec))                            \
    X(const AVCodec*, avcodec_find_decoder, (enum AVCodecID id), (id))                                     \
    X(const AVCodec*, avcodec_find_encoder_by_name, (const char* name), (name))                            \
    X(void, avcodec_flush_buffers, (AVCodecContext * avctx), (avctx))                                      \
    X(void, avcodec_free_context, (AVCodecContext * *avctx), (avctx))                                      \
    X(int, avcodec_open2, (AVCodecContext * avctx, const AVCodec* codec, AVDictionary** options),          \
      (avctx, codec, options))                                                                             \
    X(int, avcodec_parameters_from_context, (AVCodecParameters * par, const AVCodecContext* codec),        \
      (par, codec))                                                                                        \
    X(int, avcodec_parameters_to_context, (AVCodecContext * codec, const AVCodecParameters* par),          \
      (codec, par))                                                                                        \
    X(int, avcodec_receive_frame, (AVCodecContext * avctx, AVFrame* frame), (avctx, frame))                \
    X(int, avcodec_receive_packet, (AVCodecContext * avctx, AVPacket* pkt), (avctx, pkt))                  \
    X(int, avcodec_send_frame, (AVCodecContext * avctx, const AVFrame* frame), (avctx, frame))             \
    X(int, avcodec_send_packet, (AVCodecContext * avctx, const AVPacket* pkt), (avctx, pkt))               \
    X(AVFormatContext*, avformat_alloc_context, (void), ())                                                \
    X(int, avformat_alloc_output_context2,                                                                 \
      (AVFormatContext * *ctx, const AVOutputFormat* format, const char* name, const char* file),          \
      (ctx, format, name, file))                                                                           \
    X(void, avformat_close_input, (AVFormatContext * *s), (s))                                             \
    X(int, avformat_find_stream_info, (AVFormatContext * ic, AVDictionary** options), (ic, options))       \
    X(void, avformat_free_context, (AVFormatContext * s), (s))                                             \
    X(AVStream*, avformat_new_stream, (AVFormatContext * s, const AVCodec* c), (s, c))                     \
    X(int, avformat_open_input,                                                                            \
      (AVFormatContext * *ps, const char* url, const AVInputFormat* fmt, AVDictionary** options),          \
      (ps, url, fmt, options))                                                                             \
    X(int, avformat_write_header, (AVFormatContext * s, AVDictionary** options), (s, options))             \
    X(AVIOContext*, avio_alloc_context,                                                                    \
      (unsigned char* buffer, int size, int writable, void* opaque,                                        \
       int (*read)(void* opaque, uint8_t* data, int size), int (*write)(void* opaque, uint8_t* data, int size), \
       int64_t (*seek)(void* opaque, int64_t offset, int whence)),                                         \
      (buffer, size, writable, opaque, read, write, seek))                                                 \
    X(void, avio_context_free, (AVIOContext * *s), (s))                                                    \
    X(void, avio_flush, (AVIOContext * s), (s))                                                            \
    X(SwsContext*, sws_alloc_context, (void), ())                                                          \
    X(void, sws_freeContext, (SwsContext * context), (context))                                            \
    X(SwsContext*, sws_getCachedContext,                                                                   \
      (SwsContext * context, int srcW, int srcH, enum AVPixelFormat srcFormat, int dstW, int dstH,         \
       enum AVPixelFormat dstFormat, int flags, SwsFilter* srcFilter, SwsFilter* dstFilter,                \
       const double* param),                                                                               \
      (context, srcW, srcH, srcFormat, dstW, dstH, dstFormat, flags, srcFilter, dstFilter, param))         \
    X(SwsContext*, sws_getContext,                                                                         \
      (int srcW, int srcH, enum AVPixelFormat srcFormat, int dstW, int dstH, enum AVPixelFormat dstFormat, \
       int flags, SwsFilter* srcFilter, SwsFilter* dstFilter, const double* param),                        \
      (srcW, srcH, srcFormat, dstW, dstH, dstFormat, flags, srcFilter, dstFilter, param))                  \
    X(int, sws_init_context, (SwsContext * context, SwsFilter* srcFilter, SwsFilter* dstFilter),           \
      (context, srcFilter, dstFilter))                                                                     \
    X(int, sws_scale,                                                                                      \
      (SwsContext * c, const uint8_t* const src[], const int srcStride[], int srcSliceY, int srcSliceH,    \
       uint8_t* const dst[], const int dstStride[]),                                                       \
      (c, src, srcStride, srcSliceY, srcSliceH, dst, dstStride))                                           \
    X(int, sws_scale_frame, (SwsContext * c, AVFrame* dst, const AVFrame* src), (c, dst, src))

// Every row gives a routine's parameters and its arguments apart, each in brackets so that the
// commas inside count as one macro argument. The two must name the same things in the same order,
// with the header's types: avcodec_parameters_from_context takes (par, codec), while
// avcodec_parameters_to_context takes (codec, par). Fixed argument lists can be passed on this
// way; a variadic routine such as av_log cannot. A further FFmpeg routine needs its own row, as
// the libraries are not linked. The sonames run from libavutil, which the other three depend on,
// up to libavformat, which needs libavcodec.
ZOETRIX_BIND_ON_FIRST_USE(ZOETRIX_MEDIA_ROUTINES, "media", ZOETRIX_AVUTIL_SONAME, ZOETRIX_SWSCALE_SONAME,
                          ZOETRIX_AVCODEC_SONAME, ZOETRIX_AVFORMAT_SONAME)
