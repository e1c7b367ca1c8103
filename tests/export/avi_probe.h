/*
 * Opens an AVI, copies the stream facts from its headers into a Probe, then reads packets to the
 * end of the file. Packets of the first video stream go through the decoder and ToImage to become
 * pictures, and 16-bit PCM packets of the first audio stream are appended as they are. Read owns
 * the libav objects for the length of the call and returns plain Qt and standard values. A file
 * that cannot be opened or described gives a Probe with its defaults.
 */
#pragma once

// Reads an AVI back through libavformat and libavcodec, for the export tests.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include "platform/media_pictures.h"

#include <QFile>
#include <QImage>
#include <QString>
#include <QtGlobal>

#include <vector>

namespace aviprobe {

struct Probe {
    bool opened = false;
    int width = 0, height = 0;
    int rateNum = 0, rateDen = 0;  // frames per second as a reduced fraction
    QString videoCodec;
    // Counts video packets, not decoded pictures, so a frame that is stored but does not decode
    // shows as a difference from pictures.size().
    int videoFrames = 0;
    bool hasAudio = false;
    QString audioCodec;
    int sampleRate = 0, channels = 0;
    std::vector<QImage> pictures;  // decoded frames, top-down RGB32
    // Stays empty for sound in another format, even when hasAudio is true.
    std::vector<qint16> samples;   // 16-bit PCM sound, channels interleaved
};

namespace detail {

// Converted into a picture with room for the converter's blocks: a plain one of an odd width is
// written past its end.
inline QImage ToImage(const AVFrame* frame)
{
    QImage image = platform::NewMediaPicture(QSize(frame->width, frame->height), QImage::Format_RGB32);
    // Source and target sizes are equal, so only the pixel format changes. BGRA is the byte order
    // of Format_RGB32 on a little-endian machine.
    SwsContext* sws = sws_getContext(frame->width, frame->height, AVPixelFormat(frame->format), frame->width,
                                     frame->height, AV_PIX_FMT_BGRA, SWS_POINT, nullptr, nullptr, nullptr);
    const bool converted = platform::ConvertFrame(sws, frame, image);
    sws_freeContext(sws);
    // A failed conversion gives a null image, which still takes its place in the list, so later
    // pictures keep their index.
    return converted ? image.copy() : QImage();
}

}  // namespace detail

inline Probe Read(const QString& path)
{
    Probe probe;
    AVFormatContext* format = nullptr;
    const QByteArray name = QFile::encodeName(path);
    if (avformat_open_input(&format, name.constData(), nullptr, nullptr) < 0)
        return probe;
    if (avformat_find_stream_info(format, nullptr) < 0) {
        // A failed open leaves nothing to free, but from here on the context must be closed on
        // each way out.
        avformat_close_input(&format);
        return probe;
    }
    probe.opened = true;
    int videoIndex = -1, audioIndex = -1;
    AVCodecContext* video = nullptr;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVStream* st = format->streams[i];
        const AVCodecParameters* p = st->codecpar;
        if (p->codec_type == AVMEDIA_TYPE_VIDEO && videoIndex < 0) {
            videoIndex = int(i);
            probe.width = p->width;
            probe.height = p->height;
            // The average rate's numerator decides for both halves, so numerator and denominator
            // come from the same fraction.
            probe.rateNum = st->avg_frame_rate.num ? st->avg_frame_rate.num : st->r_frame_rate.num;
            probe.rateDen = st->avg_frame_rate.num ? st->avg_frame_rate.den : st->r_frame_rate.den;
            probe.videoCodec = avcodec_get_name(p->codec_id);
            const AVCodec* decoder = avcodec_find_decoder(p->codec_id);
            video = avcodec_alloc_context3(decoder);
            avcodec_parameters_to_context(video, p);
            avcodec_open2(video, decoder, nullptr);
        } else if (p->codec_type == AVMEDIA_TYPE_AUDIO && audioIndex < 0) {
            audioIndex = int(i);
            probe.hasAudio = true;
            probe.audioCodec = avcodec_get_name(p->codec_id);
            probe.sampleRate = p->sample_rate;
            probe.channels = p->ch_layout.nb_channels;
        }
    }
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    // One packet may yield no frame or several, so the decoder is emptied until it reports that it
    // has no more for now.
    const auto receive = [&] {
        while (avcodec_receive_frame(video, frame) >= 0)
            probe.pictures.push_back(detail::ToImage(frame));
    };
    while (av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == videoIndex) {
            ++probe.videoFrames;
            if (avcodec_send_packet(video, packet) >= 0)
                receive();
        } else if (packet->stream_index == audioIndex && probe.audioCodec == "pcm_s16le") {
            const auto* s = reinterpret_cast<const qint16*>(packet->data);
            // The size is in bytes, so 640 bytes add 320 values, counted over all channels
            // together.
            probe.samples.insert(probe.samples.end(), s, s + packet->size / 2);
        }
        av_packet_unref(packet);
    }
    if (video) {
        // A null packet tells the decoder that the input has ended. Frames it held back for
        // reordering come out now, and without this the last pictures could be lost.
        avcodec_send_packet(video, nullptr);
        receive();
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&video);
    avformat_close_input(&format);
    return probe;
}

}  // namespace aviprobe
