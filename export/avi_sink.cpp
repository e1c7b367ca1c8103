/*
 * Writes a video, with optional sound from a wave file, into an AVI file through FFmpeg's muxer.
 * The setters fill a State, InitVideo opens the muxer, codec, sound and temporary file, AddFrame
 * codes pictures, FinaliseVideo empties the codec or the workers, and WriteFile adds the remaining
 * sound and the trailer, closes and renames; the calls must come in that order. MJPEG frames are
 * coded on a thread pool, and the other codecs run from the calling thread. Muxing stays on the
 * calling thread, where sound is written up to the end of the video after each frame. The first
 * failure is remembered and makes the later steps fail.
 */
#include "export/avi_sink.h"

#include "platform/media_pictures.h"
#include "timeline/audio_track.h"

#include <QFile>
#include <QPainter>
#include <QThread>
#include <QThreadPool>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <future>
#include <limits>
#include <array>

namespace avisink {

namespace {

// A row's index in kRows is the codec number used everywhere else: CodecList keeps it, SetCodec
// stores it and OpenEncoder looks the encoder up by it. Index 0, with its empty encoder name, is
// handled without libavcodec.
struct CodecRow {
    const char* name;
    const char* fourcc;
    const char* encoder;  // libavcodec encoder name; empty for uncompressed
};

// The fixed order of the list; rows whose encoder is missing are left out at the end only, so the index of
// every earlier row stays.
constexpr CodecRow kRows[] = {
    {"Uncompressed", "DIB ", ""},
    {"MJPEG", "MJPG", "mjpeg"},
    {"Lossless (HuffYUV)", "HFYU", "huffyuv"},
    {"MPEG-4", "FMP4", "mpeg4"},
    {"H.264", "H264", "libx264"},
};

QString AvError(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

// What a worker made of one frame: its packet, or why there is none.
struct Coded {
    // Owned by whoever takes the result out of the future, WriteOldest or Close; null whenever
    // error is set.
    AVPacket* packet = nullptr;
    QString error;
};

// The quantiser scales the MPEG intra matrix, one table for all components, the DC step fixed at 8: the
// tables libavcodec's MJPEG encoder writes for the same quantiser, so the quality mapping stays.
std::array<quint16, 64> MjpegTable(int quantiser)
{
    static constexpr quint16 kIntra[64] = {
        8,  16, 19, 22, 26, 27, 29, 34, 16, 16, 22, 24, 27, 29, 34, 37, 19, 22, 26, 27, 29, 34, 34, 38,
        22, 22, 26, 27, 29, 34, 37, 40, 22, 26, 27, 29, 32, 35, 40, 48, 26, 27, 29, 32, 35, 40, 48, 58,
        26, 27, 29, 34, 38, 46, 56, 69, 27, 29, 35, 38, 46, 56, 69, 83,
    };
    std::array<quint16, 64> table{};
    // The DC step does not scale with the quantiser, so the loop below starts at 1.
    table[0] = 8;
    // Quantiser 8 gives back the matrix itself; 2 turns 16 into 4; 31 turns 83 into 321, held at
    // 255 because a baseline JPEG table has 8-bit entries. The lower bound keeps a step from
    // becoming 0.
    for (size_t i = 1; i < 64; ++i)
        table[i] = quint16(std::clamp((kIntra[i] * quantiser) >> 3, 1, 255));
    return table;
}

// Runs on a worker thread and touches nothing but its arguments and its own packet, so it needs no
// lock. pts is the frame's number, which is its time in ticks of the video's time base.
Coded CodeFrame(const imagecodec::Yuv420& yuv, const std::array<quint16, 64>& table, qint64 pts)
{
    Coded out;
    QByteArray jpeg;
    if (const imagecodec::Result r = imagecodec::EncodeJpegYuv420(yuv, table, jpeg); !r.ok()) {
        out.error = "The codec failed: " + r.error;
        return out;
    }
    out.packet = av_packet_alloc();
    if (!out.packet || av_new_packet(out.packet, int(jpeg.size())) < 0) {
        // Frees the packet and sets the pointer to null, which also covers a failed
        // av_packet_alloc.
        av_packet_free(&out.packet);
        out.error = "Out of memory";
        return out;
    }
    std::memcpy(out.packet->data, jpeg.constData(), size_t(jpeg.size()));
    // Each JPEG stands alone, so decoding and display order are the same and every packet is a key
    // frame.
    out.packet->pts = out.packet->dts = pts;
    out.packet->duration = 1;
    out.packet->flags |= AV_PKT_FLAG_KEY;
    return out;
}

// The temporary file is written through its own descriptor: FFmpeg's file protocol would follow a link
// planted at the name and write over whatever it points to.
struct PartFile {
    // -1 while no file is open; ClosePart tests for it.
    int fd = -1;

    static int Write(void* opaque, uint8_t* data, int size)
    {
        const int fd = static_cast<PartFile*>(opaque)->fd;
        // write() may take fewer bytes than asked, so the loop goes on from where it stopped. An
        // interrupted call is repeated, and a call that writes nothing is reported as a full disk
        // instead of being tried for ever.
        for (int done = 0; done < size;) {
            const ssize_t n = ::write(fd, data + done, size_t(size - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return AVERROR(n < 0 ? errno : ENOSPC);
            done += int(n);
        }
        return size;
    }

    static int64_t Seek(void* opaque, int64_t offset, int whence)
    {
        const int fd = static_cast<PartFile*>(opaque)->fd;
        // With AVSEEK_SIZE the muxer asks for the file's size and expects the position to stay
        // where it is.
        if (whence & AVSEEK_SIZE) {
            struct stat st{};
            return fstat(fd, &st) == 0 ? int64_t(st.st_size) : AVERROR(errno);
        }
        // AVSEEK_FORCE is FFmpeg's own flag and means nothing to lseek, so it is masked off.
        const off_t at = ::lseek(fd, off_t(offset), whence & ~AVSEEK_FORCE);
        return at < 0 ? AVERROR(errno) : int64_t(at);
    }
};

// Creates the file exclusively, never through a link. What stands at the name already (the part of an
// export that was killed, or a link) is removed first: only the name goes, never what a link points to.
int CreateExclusively(const QByteArray& path)
{
    const auto create = [&] { return ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666); };
    int fd = create();
    // Only a regular file or a link is removed, and the creation is then tried once more. A
    // directory or a device at the name stays, and errno is set to EEXIST because OpenPart builds
    // its message from it.
    if (fd < 0 && (errno == EEXIST || errno == ELOOP)) {
        struct stat st{};
        if (lstat(path.constData(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) &&
            ::unlink(path.constData()) == 0)
            fd = create();
        else
            errno = EEXIST;
    }
    return fd;
}

}  // namespace

// Built on the first call and kept for the life of the program, so the reference stays valid.
const std::vector<Codec>& CodecList()
{
    static const std::vector<Codec> list = [] {
        std::vector<Codec> codecs;
        for (const CodecRow& row : kRows) {
            // Stopping here, rather than skipping the row, keeps each index in the list equal to
            // the one in kRows. Without huffyuv the list would be Uncompressed and MJPEG, even
            // with the later encoders present.
            if (*row.encoder && !avcodec_find_encoder_by_name(row.encoder))
                break;
            codecs.push_back({row.name, row.fourcc});
        }
        return codecs;
    }();
    return list;
}

// Maps a quality in hundredths of a percent to a quantiser from 2 (best) to 31. 10000 gives 2;
// 7500 gives 2 + 25 * 29 / 95 = 9; 500 and below give 31.
int Quantiser(int quality)
{
    const int q = std::clamp(quality / 100, 5, 100);
    return 2 + (100 - q) * 29 / 95;
}

// The same scale mapped to an x264 rate factor from 18 (best) to 51: 10000 gives 18, 5000 gives 18
// + 50 * 33 / 95 = 35, and 500 and below give 51.
int RateFactor(int quality)
{
    const int q = std::clamp(quality / 100, 5, 100);
    return 18 + (100 - q) * 33 / 95;
}

// Everything one export holds. The FFmpeg objects, the part file and the wave file are opened on
// the way through InitVideo and released together by Close; the two streams belong to format and
// go with it.
struct TAviWriter_2::State {
    QString fileName;
    int width = 0, height = 0;
    // One frame lasts frameTime / rate seconds: 1000 / 25000 is 1/25 s.
    int frameTime = 1000;
    qint64 rate = 25000;
    int quality = 10000;
    int codec = 0;
    bool stretch = true;
    QString wavePath;
    exportplan::AudioMarkers markers;

    QString error;
    bool failed = false;
    bool finalised = false;
    bool headerWritten = false;

    AVFormatContext* format = nullptr;
    AVStream* video = nullptr;
    AVCodecContext* encoder = nullptr;
    SwsContext* scaler = nullptr;
    AVFrame* picture = nullptr;
    AVPacket* packet = nullptr;
    AVRational timeBase{1, 25};
    // Frames done: for MJPEG their packets are written, for the other encoders they have been
    // handed over. The sound is measured against this count.
    qint64 frames = 0;

    // MJPEG codes every frame on its own, so whole frames are coded on workers, by libjpeg-turbo's vector
    // code, and their packets are written in the frames' order.
    bool parallel = false;
    std::array<quint16, 64> mjpegTable{};
    int workers = 1;
    QThreadPool pool;
    std::deque<std::future<Coded>> inFlight;
    // Frames given to the workers. It supplies their time stamps, since frames lags behind it by
    // those still in flight.
    qint64 submitted = 0;

    AVStream* audio = nullptr;
    audiotrack::WavInfo wav;
    QFile waveFile;
    qint64 silenceLeft = 0;  // sample frames of silence still to write
    qint64 soundLeft = 0;    // bytes of the wave still to write
    // Sample frames of silence and sound so far, which is also the time stamp of the next sound
    // packet.
    qint64 samplesWritten = 0;

    // Keeps the first reason, as later failures are often its consequence, and returns false so
    // that callers can return its result directly. Nothing clears the flag again.
    bool Fail(const QString& why)
    {
        if (!failed)
            error = why;
        failed = true;
        return false;
    }

    // The file is written under this name and renamed to its own once it is closed whole, so a kill or a
    // failure never leaves a cut file under the final name nor cuts the previous export's.
    QString PartName() const { return fileName + QStringLiteral(".part"); }
    bool partCreated = false;
    PartFile part;

    bool OpenPart()
    {
        part.fd = CreateExclusively(QFile::encodeName(PartName()));
        if (part.fd < 0)
            return Fail("The AVI file cannot be created: " + QString::fromLocal8Bit(std::strerror(errno)));
        // From here on the part file is this State's to remove, in WriteFile or in the destructor,
        // until the rename succeeds.
        partCreated = true;
        constexpr int kBufferSize = 1 << 16;
        auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferSize));
        if (buffer)
            format->pb = avio_alloc_context(buffer, kBufferSize, 1, &part, nullptr, &PartFile::Write, &PartFile::Seek);
        if (!format->pb) {
            // Without a context the buffer still belongs to this function; with one, ClosePart
            // frees it through the context.
            av_freep(&buffer);
            return Fail("Out of memory");
        }
        // Tells libavformat that the I/O context is the caller's, to be closed by ClosePart.
        format->flags |= AVFMT_FLAG_CUSTOM_IO;
        return true;
    }

    // Returns what writing the last buffered bytes and closing the descriptor answered.
    int ClosePart()
    {
        int closed = 0;
        if (format && format->pb) {
            // The flush comes before error is read, so a failure on the last buffered bytes
            // counts, and both come before the context is freed.
            avio_flush(format->pb);
            closed = format->pb->error;
            // FFmpeg may have put a buffer of its own in place of the one given.
            av_freep(&format->pb->buffer);
            avio_context_free(&format->pb);
        }
        if (part.fd >= 0) {
            // close() can report a write that failed late; an earlier error takes precedence. The
            // descriptor is forgotten either way, so it is not closed twice.
            if (::close(part.fd) != 0 && closed == 0)
                closed = AVERROR(errno);
            part.fd = -1;
        }
        return closed;
    }

    ~State()
    {
        // An export given up before WriteFile ends here, and its part file goes with it. After
        // WriteFile there is nothing left to close or remove.
        Close();
        if (partCreated)
            QFile::remove(PartName());
    }

    // Returns what closing the file answered (negative when its last bytes could not be written).
    int Close()
    {
        // The workers are done with the coders before anything they use is freed.
        for (std::future<Coded>& pending : inFlight) {
            // get() waits for the worker; a packet that was coded but not written is dropped here.
            Coded coded = pending.get();
            av_packet_free(&coded.packet);
        }
        inFlight.clear();
        // A future is ready slightly before its task has returned, so the pool is waited for as
        // well.
        pool.waitForDone();
        // Must come before format is freed, because the I/O context is reached through it. The
        // pointers freed below become null, which makes a second Close harmless.
        const int closed = ClosePart();
        avformat_free_context(format);
        format = nullptr;
        avcodec_free_context(&encoder);
        sws_freeContext(scaler);
        scaler = nullptr;
        av_frame_free(&picture);
        av_packet_free(&packet);
        waveFile.close();
        return closed;
    }

    // Brings a picture to the video's size as 32-bit RGB. It runs on the workers too and only
    // reads width, height and stretch, so those must not change while frames are in flight.
    QImage Fitted(const QImage& frame) const
    {
        QImage source = frame.convertToFormat(QImage::Format_RGB32);
        if (source.size() == QSize(width, height))
            return source;
        if (stretch)
            return source.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QImage canvas(width, height, QImage::Format_RGB32);
        canvas.fill(Qt::black);
        QPainter painter(&canvas);
        // Centred on black when not stretched; a larger picture gets negative offsets and is
        // cropped. 1920 wide in a 1280 video starts at -320 and loses 320 columns on each side.
        painter.drawImage((width - source.width()) / 2, (height - source.height()) / 2, source);
        return canvas;
    }

    bool Write(AVStream* stream, AVRational from)
    {
        // The muxer may choose another time base for the stream when the header is written, so the
        // stamps are converted from the caller's units here.
        av_packet_rescale_ts(packet, from, stream->time_base);
        packet->stream_index = stream->index;
        const int r = av_interleaved_write_frame(format, packet);
        av_packet_unref(packet);
        return r < 0 ? Fail("Writing the AVI file failed: " + AvError(r)) : true;
    }

    bool OpenAudio()
    {
        if (wavePath.isEmpty())
            return true;
        if (audiotrack::ReadWavFile(wavePath, wav) != audiotrack::WavError::None)
            return Fail("The wave file cannot be read: " + wavePath);
        waveFile.setFileName(wavePath);
        if (!waveFile.open(QIODevice::ReadOnly))
            return Fail("The wave file cannot be read: " + wavePath);
        // Milliseconds become whole sample frames before they become bytes, so the start never
        // falls inside a sample: a skip of 1500 ms at 44100 Hz with 4 bytes per sample frame is
        // 66150 sample frames, or 264600 bytes.
        const qint64 skipBytes =
            audiotrack::SampleAligned(wav, qint64(markers.skip) * wav.samplesPerSecond / 1000 * wav.blockAlign);
        soundLeft = wav.dataBytes - skipBytes;
        // The end marker counts from the start of the wave, so the skipped part is taken off it:
        // end 5000 ms and skip 1500 ms leave 882000 - 264600 = 617400 bytes. A negative marker
        // means the wave plays to its end.
        if (markers.end >= 0)
            soundLeft = std::min(soundLeft, audiotrack::SampleAligned(wav, qint64(markers.end) * wav.samplesPerSecond /
                                                                                1000 * wav.blockAlign) -
                                                skipBytes);
        // An end marker before the skip would make the length negative; no sound is left then.
        soundLeft = std::max<qint64>(0, soundLeft);
        // Counted in sample frames, unlike soundLeft, which is in bytes: 500 ms at 44100 Hz is
        // 22050.
        silenceLeft = qint64(std::max(0, markers.startDelay)) * wav.samplesPerSecond / 1000;
        if (!waveFile.seek(wav.dataOffset + skipBytes))
            return Fail("The wave file cannot be read: " + wavePath);

        audio = avformat_new_stream(format, nullptr);
        if (!audio)
            return Fail("No sound stream");
        AVCodecParameters* p = audio->codecpar;
        p->codec_type = AVMEDIA_TYPE_AUDIO;
        switch (wav.bitsPerSample) {
        case 8: p->codec_id = AV_CODEC_ID_PCM_U8; break;
        case 24: p->codec_id = AV_CODEC_ID_PCM_S24LE; break;
        case 32: p->codec_id = AV_CODEC_ID_PCM_S32LE; break;
        default: p->codec_id = AV_CODEC_ID_PCM_S16LE; break;
        }
        p->sample_rate = wav.samplesPerSecond;
        av_channel_layout_default(&p->ch_layout, wav.channels);
        p->bits_per_coded_sample = wav.bitsPerSample;
        p->block_align = wav.blockAlign;
        p->bit_rate = qint64(wav.samplesPerSecond) * wav.blockAlign * 8;
        // One tick is one sample frame, so samplesWritten serves as the time stamp as it is.
        audio->time_base = AVRational{1, wav.samplesPerSecond};
        return true;
    }

    // Sound up to the end of the video written so far, or all of it at the end.
    bool WriteAudio(bool all)
    {
        if (!audio)
            return true;
        // The video's length in sample frames: 50 frames of 1/25 s reach 88200 at 44100 Hz.
        // Keeping the sound level with the video after each frame interleaves the two in the file.
        const qint64 until = all ? std::numeric_limits<qint64>::max()
                                 : av_rescale_q(frames, timeBase, AVRational{1, wav.samplesPerSecond});
        // At most a tenth of a second goes into one packet; the lower bound of 1 keeps the loop
        // moving at very low sample rates.
        const qint64 chunk = std::max(1, wav.samplesPerSecond / 10);
        while (samplesWritten < until && (silenceLeft > 0 || soundLeft > 0)) {
            const qint64 room = std::min(chunk, until - samplesWritten);
            // The silence is used up before the wave starts, and one packet holds one or the
            // other.
            const qint64 count = silenceLeft > 0 ? std::min(room, silenceLeft) : std::min(room, soundLeft / wav.blockAlign);
            // Fewer bytes than one sample frame may be left over, which gives a count of 0;
            // without this the loop would not end.
            if (count <= 0)
                break;
            if (av_new_packet(packet, int(count * wav.blockAlign)) < 0)
                return Fail("Out of memory");
            if (silenceLeft > 0) {
                // 8-bit PCM is unsigned with its middle at 0x80; the wider formats are signed, so
                // silence is 0.
                std::memset(packet->data, wav.bitsPerSample == 8 ? 0x80 : 0, size_t(packet->size));
                silenceLeft -= count;
            } else {
                if (waveFile.read(reinterpret_cast<char*>(packet->data), packet->size) != packet->size) {
                    // The packet is shared by video and sound, so it is emptied before leaving.
                    av_packet_unref(packet);
                    return Fail("The wave file cannot be read: " + wavePath);
                }
                soundLeft -= packet->size;
            }
            packet->pts = packet->dts = samplesWritten;
            packet->duration = count;
            packet->flags |= AV_PKT_FLAG_KEY;
            samplesWritten += count;
            if (!Write(audio, AVRational{1, wav.samplesPerSecond}))
                return false;
        }
        return true;
    }

    // A context of the codec for the video's size and quality, opened; null after a failure.
    AVCodecContext* NewContext(const AVCodec* found, bool sliced)
    {
        AVCodecContext* context = avcodec_alloc_context3(found);
        if (!context) {
            Fail("Out of memory");
            return nullptr;
        }
        context->width = width;
        context->height = height;
        context->time_base = timeBase;
        context->framerate = av_inv_q(timeBase);
        context->max_b_frames = 0;  // AVI keeps no presentation times
        context->gop_size = 12;
        // The MJPEG format is 4:2:0 with full-range values; HuffYUV gets RGB, so no colour is lost
        // to subsampling.
        switch (found->id) {
        case AV_CODEC_ID_MJPEG:
            context->pix_fmt = AV_PIX_FMT_YUVJ420P;
            break;
        case AV_CODEC_ID_HUFFYUV:
            context->pix_fmt = AV_PIX_FMT_RGB24;
            break;
        default:
            context->pix_fmt = AV_PIX_FMT_YUV420P;
            break;
        }
        if (found->id == AV_CODEC_ID_MJPEG || found->id == AV_CODEC_ID_MPEG4) {
            // Asks for a constant quantiser instead of a bit rate; FFmpeg takes it in lambda
            // units, hence the factor.
            context->flags |= AV_CODEC_FLAG_QSCALE;
            context->global_quality = FF_QP2LAMBDA * Quantiser(quality);
        } else if (found->id == AV_CODEC_ID_H264) {
            // The rate factor is an option private to libx264, so it is set by name and before the
            // codec is opened.
            av_opt_set_int(context->priv_data, "crf", RateFactor(quality), 0);
        }
        if (format->oformat->flags & AVFMT_GLOBALHEADER)
            context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        // Slices of one frame on every core: the packets still come out one per frame, in order.
        context->thread_count = sliced ? 0 : 1;
        context->thread_type = FF_THREAD_SLICE;
        if (const int r = avcodec_open2(context, found, nullptr); r < 0) {
            // Freeing also sets context to null, which is what the return below then hands back.
            avcodec_free_context(&context);
            Fail("The codec cannot take this picture: " + AvError(r));
        }
        return context;
    }

    AVFrame* NewFrame(AVPixelFormat pixelFormat)
    {
        AVFrame* frame = av_frame_alloc();
        if (!frame) {
            Fail("Out of memory");
            return nullptr;
        }
        frame->format = pixelFormat;
        frame->width = width;
        frame->height = height;
        if (const int r = av_frame_get_buffer(frame, 0); r < 0) {
            // Sets frame to null, so a failure returns null here as well.
            av_frame_free(&frame);
            Fail(AvError(r));
        }
        return frame;
    }

    bool OpenEncoder()
    {
        const CodecRow& row = kRows[codec];
        const AVCodec* found = avcodec_find_encoder_by_name(row.encoder);
        if (!found)
            return Fail(QString("The codec %1 is not installed").arg(row.name));
        parallel = found->id == AV_CODEC_ID_MJPEG;
        // This context serves to describe the stream and is freed at once. encoder stays null for
        // MJPEG, which FinaliseVideo takes to mean that there is no codec to flush.
        if (parallel) {
            // The stream's parameters are the encoder's own, as if it coded the frames.
            AVCodecContext* context = NewContext(found, false);
            if (!context)
                return false;
            const int r = avcodec_parameters_from_context(video->codecpar, context);
            avcodec_free_context(&context);
            if (r < 0)
                return Fail(AvError(r));
            mjpegTable = MjpegTable(Quantiser(quality));
            workers = std::clamp(QThread::idealThreadCount(), 1, 16);
            pool.setMaxThreadCount(workers);
            return true;
        }
        if (!(encoder = NewContext(found, true)))
            return false;
        const int r = avcodec_parameters_from_context(video->codecpar, encoder);
        if (r < 0)
            return Fail(AvError(r));
        if (!(picture = NewFrame(encoder->pix_fmt)))
            return false;
        // Same size on both sides: the scaler changes the pixel format alone, from the 32-bit rows
        // that Fitted makes.
        scaler = sws_getContext(width, height, AV_PIX_FMT_BGRA, width, height, encoder->pix_fmt, SWS_BICUBIC, nullptr,
                                nullptr, nullptr);
        return scaler ? true : Fail("No picture converter");
    }

    // Writes the oldest frame in the workers' hands once it is coded, and the sound up to its end.
    bool WriteOldest()
    {
        // Waits if the oldest frame is still being coded. Taking frames from the front alone keeps
        // the packets in order, whichever worker finishes first.
        Coded coded = inFlight.front().get();
        inFlight.pop_front();
        if (!coded.error.isEmpty()) {
            av_packet_free(&coded.packet);
            return Fail(coded.error);
        }
        // The payload moves into the shared packet that Write sends; the emptied shell is then
        // freed.
        av_packet_move_ref(packet, coded.packet);
        av_packet_free(&coded.packet);
        if (!Write(video, timeBase))
            return false;
        // Counted before the sound is written, because WriteAudio goes up to the end of this
        // count.
        ++frames;
        return WriteAudio(false);
    }

    // Hands one frame to the workers; a few frames per worker are in hand at most, so memory stays bounded.
    bool Submit(std::function<Coded()> work)
    {
        // With 8 workers, 16 frames may be in flight; past that the caller waits for the oldest to
        // be written.
        while (inFlight.size() >= size_t(2 * workers))
            if (!WriteOldest())
                return false;
        // The promise sits behind a shared pointer because the pool stores the task as a copyable
        // function, and a promise cannot be copied.
        auto promise = std::make_shared<std::promise<Coded>>();
        inFlight.push_back(promise->get_future());
        pool.start([promise, work = std::move(work)] { promise->set_value(work()); });
        ++submitted;
        // Writes what is ready without waiting. It stops at the first unfinished frame, even when
        // later ones are done, to keep the order.
        while (!inFlight.empty() && inFlight.front().wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            if (!WriteOldest())
                return false;
        return true;
    }

    bool Drain(bool flushing)
    {
        for (;;) {
            const int r = avcodec_receive_packet(encoder, packet);
            // EAGAIN means the codec wants another frame before it gives more. The end of the
            // stream is an expected answer after the flush in FinaliseVideo and an error at any
            // other time.
            if (r == AVERROR(EAGAIN) || (flushing && r == AVERROR_EOF))
                return true;
            if (r < 0)
                return Fail("The codec failed: " + AvError(r));
            if (!Write(video, encoder->time_base))
                return false;
        }
    }
};

TAviWriter_2::TAviWriter_2() : d(std::make_unique<State>()) {}
TAviWriter_2::~TAviWriter_2() = default;

// The setters only store values; InitVideo sets up the codec, the sound and the file from them, so
// they belong before it.
void TAviWriter_2::SetFileName(const QString& fileName) { d->fileName = fileName; }
void TAviWriter_2::SetSize(int width, int height)
{
    d->width = width;
    d->height = height;
}
void TAviWriter_2::SetFrameTime(int frameTime, qint64 rate)
{
    d->frameTime = frameTime;
    d->rate = rate;
}
void TAviWriter_2::SetQuality(int quality) { d->quality = quality; }
void TAviWriter_2::SetCodec(int index)
{
    // An index outside the installed codecs falls back to 0, uncompressed, so kRows[codec] stays
    // within the table.
    d->codec = index >= 0 && index < int(CodecList().size()) ? index : 0;
}
void TAviWriter_2::SetWaveFile(const QString& path, const exportplan::AudioMarkers& markers)
{
    d->wavePath = path;
    d->markers = markers;
}
void TAviWriter_2::ClearWaveFile() { d->wavePath.clear(); }
void TAviWriter_2::SetStretch(bool stretch) { d->stretch = stretch; }
QString TAviWriter_2::LastError() const { return d->error; }
int TAviWriter_2::FramesWritten() const { return int(d->frames); }
// Names the codec that OpenEncoder turns parallel, so a caller can ask before InitVideo whether
// the plane version of AddFrame will be accepted.
bool TAviWriter_2::TakesYuv420() const { return std::strcmp(kRows[d->codec].encoder, "mjpeg") == 0; }

bool TAviWriter_2::InitVideo(const QImage& firstFrame)
{
    State& s = *d;
    // A non-null format marks a started export, including one whose start failed partway.
    if (s.failed || s.format)
        return s.Fail(s.error.isEmpty() ? "The video is already started" : s.error);
    // With no size set, the first picture gives it. Nothing else is taken from that picture: it
    // still has to be passed to AddFrame.
    if (s.width == 0 && s.height == 0)
        s.width = firstFrame.width(), s.height = firstFrame.height();
    // The upper bound also keeps an uncompressed frame within an int: 16384 x 16384 at 3 bytes is
    // 805,306,368 bytes.
    if (s.width <= 0 || s.height <= 0 || s.width > 16384 || s.height > 16384)
        return s.Fail("Bad target size");
    if (s.frameTime <= 0 || s.rate <= 0)
        return s.Fail("Bad frame rate");
    // 1000 / 25000 becomes 1/25, while 1001 / 30000 stays as it is.
    av_reduce(&s.timeBase.num, &s.timeBase.den, s.frameTime, s.rate, 1 << 30);
    const QByteArray path = QFile::encodeName(s.fileName);
    int r = avformat_alloc_output_context2(&s.format, nullptr, "avi", path.constData());
    if (r < 0 || !s.format)
        return s.Fail("No AVI muxer: " + AvError(r));
    s.packet = av_packet_alloc();
    s.video = avformat_new_stream(s.format, nullptr);
    if (!s.packet || !s.video)
        return s.Fail("Out of memory");
    s.video->time_base = s.timeBase;
    s.video->avg_frame_rate = av_inv_q(s.timeBase);
    if (s.codec == 0) {
        AVCodecParameters* p = s.video->codecpar;
        p->codec_type = AVMEDIA_TYPE_VIDEO;
        p->codec_id = AV_CODEC_ID_RAWVIDEO;
        p->codec_tag = 0;
        p->format = AV_PIX_FMT_BGR24;
        p->width = s.width;
        p->height = s.height;
        p->bits_per_coded_sample = 24;
        // Marks the rows as stored bottom-up, so the header carries a positive height as AVI readers expect.
        static const char kBottomUp[9] = "BottomUp";
        // The stream's parameters own this block and free it with FFmpeg's allocator, so it has to
        // come from av_mallocz; FFmpeg requires the zeroed padding after the data.
        p->extradata = static_cast<uint8_t*>(av_mallocz(sizeof kBottomUp + AV_INPUT_BUFFER_PADDING_SIZE));
        if (!p->extradata)
            return s.Fail("Out of memory");
        std::memcpy(p->extradata, kBottomUp, sizeof kBottomUp);
        p->extradata_size = sizeof kBottomUp;
    } else if (!s.OpenEncoder()) {
        return false;
    }
    // Both streams must exist before the header is written. The part file is created after the
    // codec and the sound are accepted, so a refused export leaves the disk alone.
    if (!s.OpenAudio())
        return false;
    if (!s.OpenPart())
        return false;
    if ((r = avformat_write_header(s.format, nullptr)) < 0)
        return s.Fail("The AVI header cannot be written: " + AvError(r));
    // The trailer may be written only after a header; WriteFile checks this flag.
    s.headerWritten = true;
    return true;
}

bool TAviWriter_2::AddFrame(const QImage& frame)
{
    State& s = *d;
    if (s.failed || !s.format || s.finalised)
        return s.Fail(s.error.isEmpty() ? "The video is not started" : s.error);
    if (s.parallel) {
        const qint64 pts = s.submitted;
        // The task holds its own reference to the picture and a plain reference to State, which
        // stays alive because Close waits for the workers. True means the frame was accepted: a
        // coding error comes out of a later call.
        return s.Submit([&s, frame, pts] {
            imagecodec::Yuv420 yuv;
            if (const imagecodec::Result r = imagecodec::ToYuv420(s.Fitted(frame), yuv); !r.ok())
                return Coded{nullptr, r.error};
            return CodeFrame(yuv, s.mjpegTable, pts);
        });
    }
    const QImage fitted = s.Fitted(frame);
    if (s.codec == 0) {
        // Rows of an uncompressed AVI are padded to a multiple of 4 bytes: 5 pixels take 15 bytes,
        // stored as 16.
        const int rowBytes = (s.width * 3 + 3) / 4 * 4;
        if (av_new_packet(s.packet, rowBytes * s.height) < 0)
            return s.Fail("Out of memory");
        // Clears the padding bytes, which the pixel loop does not reach.
        std::memset(s.packet->data, 0, size_t(s.packet->size));
        for (int y = 0; y < s.height; ++y) {
            const auto* src = reinterpret_cast<const QRgb*>(fitted.constScanLine(y));
            // Stored bottom-up, so the top row of the picture lands last in the packet.
            uint8_t* dst = s.packet->data + qint64(s.height - 1 - y) * rowBytes;
            for (int x = 0; x < s.width; ++x) {
                dst[3 * x] = uint8_t(qBlue(src[x]));
                dst[3 * x + 1] = uint8_t(qGreen(src[x]));
                dst[3 * x + 2] = uint8_t(qRed(src[x]));
            }
        }
        s.packet->pts = s.packet->dts = s.frames;
        s.packet->duration = 1;
        s.packet->flags |= AV_PKT_FLAG_KEY;
        if (!s.Write(s.video, s.timeBase))
            return false;
    } else {
        // The encoder may still hold a reference to the previous frame's buffer; this gives the
        // picture one of its own before it is overwritten.
        int r = av_frame_make_writable(s.picture);
        if (r < 0)
            return s.Fail(AvError(r));
        // The converter reads blocks past the end of the last row.
        const QImage source = platform::MediaPictureOf(fitted);
        if (source.isNull())
            return s.Fail("Out of memory");
        const uint8_t* planes[1] = {source.constBits()};
        const int strides[1] = {int(source.bytesPerLine())};
        sws_scale(s.scaler, planes, strides, 0, s.height, s.picture->data, s.picture->linesize);
        s.picture->pts = s.frames;
        if ((r = avcodec_send_frame(s.encoder, s.picture)) < 0)
            return s.Fail("The codec failed: " + AvError(r));
        // Takes out whatever packets are ready; there may be none yet for this frame.
        if (!s.Drain(false))
            return false;
    }
    ++s.frames;
    return s.WriteAudio(false);
}

bool TAviWriter_2::AddFrame(const imagecodec::Yuv420& frame)
{
    State& s = *d;
    if (s.failed || !s.format || s.finalised)
        return s.Fail(s.error.isEmpty() ? "The video is not started" : s.error);
    if (!s.parallel)
        return s.Fail("The codec takes no 4:2:0 planes");
    // Planes go to the coder as they are, without the fitting that pictures get, so the size has
    // to match exactly.
    if (frame.width != s.width || frame.height != s.height)
        return s.Fail("The frame is not of the video's size");
    const qint64 pts = s.submitted;
    return s.Submit([&s, frame, pts] { return CodeFrame(frame, s.mjpegTable, pts); });
}

bool TAviWriter_2::FinaliseVideo()
{
    State& s = *d;
    if (s.failed || !s.format)
        return s.Fail(s.error.isEmpty() ? "The video is not started" : s.error);
    if (s.finalised)
        return true;
    // Set before the rest is written, so AddFrame is refused from here on and a second call does
    // not flush again.
    s.finalised = true;
    while (!s.inFlight.empty())
        if (!s.WriteOldest())
            return false;
    if (s.encoder) {
        // A null frame tells the encoder that no more will come; Drain then collects the packets
        // it held back.
        const int r = avcodec_send_frame(s.encoder, nullptr);
        if (r < 0 && r != AVERROR_EOF)
            return s.Fail("The codec failed: " + AvError(r));
        return s.Drain(true);
    }
    return true;
}

bool TAviWriter_2::WriteFile()
{
    State& s = *d;
    if (!s.format)
        return s.Fail(s.error.isEmpty() ? "The video is not started" : s.error);
    // The rest of the sound is added only after a clean FinaliseVideo; the conditions are tested
    // in this order.
    bool ok = !s.failed && s.finalised && s.WriteAudio(true);
    // The index and the header sizes are written even after a failure, so the frames so far stay playable.
    bool whole = false;
    if (s.headerWritten) {
        const int r = av_write_trailer(s.format);
        if (r < 0)
            ok = s.Fail("Closing the AVI file failed: " + AvError(r));
        else
            whole = true;
    }
    // Closing writes the last buffered bytes, so its answer has to be known before the rename. It
    // also frees format, after which AddFrame reports that the video is not started.
    if (const int r = s.Close(); r < 0) {
        ok = s.Fail("Closing the AVI file failed: " + AvError(r));
        whole = false;
    }
    // whole depends on the trailer and the close alone: an export that failed earlier but was
    // closed properly is still renamed, while the function returns false.
    if (whole && s.partCreated) {
        // rename() replaces an existing file in one step. Clearing the flag keeps the clean-up
        // from looking for a part file that has moved.
        if (std::rename(QFile::encodeName(s.PartName()).constData(), QFile::encodeName(s.fileName).constData()) == 0)
            s.partCreated = false;
        else
            ok = s.Fail("The AVI file cannot be renamed to " + s.fileName + ": " + QString::fromLocal8Bit(std::strerror(errno)));
    }
    // Reached with the flag still set when the header, trailer, close or rename failed; the
    // unfinished file is removed, and an earlier export under the final name stays.
    if (s.partCreated) {
        QFile::remove(s.PartName());
        s.partCreated = false;
    }
    return ok && !s.failed;
}

}  // namespace avisink
