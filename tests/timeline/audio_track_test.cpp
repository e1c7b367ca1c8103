#include "timeline/audio_track.h"

#include "tests/support/fixtures.h"
#include "tests/support/test_env.h"

#include <QtEndian>

#include <gtest/gtest.h>

using namespace audiotrack;

namespace {

QByteArray Le32(quint32 v)
{
    QByteArray b(4, 0);
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray Le16(quint16 v)
{
    QByteArray b(2, 0);
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray Chunk(const char* id, const QByteArray& body, qint64 claimed = -1)
{
    QByteArray c = QByteArray(id, 4) + Le32(quint32(claimed < 0 ? body.size() : claimed)) + body;
    if (body.size() & 1)
        c += '\0';
    return c;
}

QByteArray Fmt(int tag, int channels, int rate, int bits, int blockAlign = -1)
{
    const int align = blockAlign < 0 ? channels * bits / 8 : blockAlign;
    return Le16(quint16(tag)) + Le16(quint16(channels)) + Le32(quint32(rate)) + Le32(quint32(rate * align)) +
           Le16(quint16(align)) + Le16(quint16(bits));
}

QByteArray Riff(const QByteArray& chunks, qint64 claimed = -1)
{
    return "RIFF" + Le32(quint32(claimed < 0 ? chunks.size() + 4 : claimed)) + "WAVE" + chunks;
}

QByteArray GoodWav(int dataBytes = 400)
{
    return Riff(Chunk("fmt ", Fmt(1, 2, 48000, 16)) + Chunk("LIST", QByteArray(5, 'x')) +
                Chunk("data", QByteArray(dataBytes, '\0')));
}

TEST(WavReader, ReadsTheLayoutPastOtherChunks)
{
    WavInfo info;
    ASSERT_EQ(ReadWavInfo(GoodWav(), info), WavError::None);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.samplesPerSecond, 48000);
    EXPECT_EQ(info.bitsPerSample, 16);
    EXPECT_EQ(info.blockAlign, 4);
    EXPECT_EQ(info.dataOffset, 12 + 24 + 14 + 8);  // the odd LIST chunk is padded
    EXPECT_EQ(info.dataBytes, 400);

    QByteArray extensible = Fmt(0xFFFE, 1, 8000, 24) + Le16(22) + Le16(24) + Le32(4) + Le16(1) + QByteArray(14, 'g');
    ASSERT_EQ(ReadWavInfo(Riff(Chunk("fmt ", extensible) + Chunk("data", QByteArray(9, 1))), info), WavError::None);
    EXPECT_EQ(info.bitsPerSample, 24);
    EXPECT_EQ(info.dataBytes, 9);

    const QString path = testkit::TestFolder() + "a.wav";
    testkit::WriteFile(path, GoodWav(8));
    EXPECT_EQ(ReadWavFile(path, info), WavError::None);
    EXPECT_EQ(ReadWavFile(path + "x", info), WavError::Unreadable);
}

TEST(WavReader, RefusesCutAndLyingFiles)
{
    const QByteArray good = GoodWav();
    const QByteArray fmt = Chunk("fmt ", Fmt(1, 2, 48000, 16));
    struct Case {
        const char* name;
        QByteArray file;
        WavError error;
    } cases[] = {
        {"empty", {}, WavError::NotRiff},
        {"eleven bytes", good.left(11), WavError::NotRiff},
        {"not RIFF", "RIFX" + good.mid(4), WavError::NotRiff},
        {"not WAVE", good.left(8) + "AVI " + good.mid(12), WavError::NotWave},
        {"cut in the data", good.left(good.size() - 1), WavError::ChunkPastEnd},
        {"cut in a chunk header", good.left(40), WavError::ChunkPastEnd},
        {"riff size lies", Riff(fmt + Chunk("data", QByteArray(4, 0)), 0xFFFFFFF0), WavError::ChunkPastEnd},
        {"data size lies", Riff(fmt + Chunk("data", QByteArray(4, 0), 0xFFFFFFFF)), WavError::ChunkPastEnd},
        {"chunk size lies", Riff(Chunk("JUNK", QByteArray(4, 0), 0x7FFFFFFF) + fmt), WavError::ChunkPastEnd},
        {"fmt too short", Riff(Chunk("fmt ", Fmt(1, 2, 48000, 16).left(14)) + Chunk("data", "1234")),
         WavError::BadFormat},
        {"data before fmt", Riff(Chunk("data", "1234") + fmt), WavError::NoFormat},
        {"no fmt", Riff(Chunk("LIST", "abcd")), WavError::NoFormat},
        {"no data", Riff(fmt), WavError::NoData},
        {"compressed", Riff(Chunk("fmt ", Fmt(2, 2, 48000, 4)) + Chunk("data", "1234")), WavError::NotPcm},
        {"no channels", Riff(Chunk("fmt ", Fmt(1, 0, 48000, 16, 2)) + Chunk("data", "1234")), WavError::BadFormat},
        {"zero block align", Riff(Chunk("fmt ", Fmt(1, 2, 48000, 16, 0)) + Chunk("data", "1234")),
         WavError::BadFormat},
        {"block align lies", Riff(Chunk("fmt ", Fmt(1, 2, 48000, 16, 3)) + Chunk("data", "1234")),
         WavError::BadFormat},
        {"12-bit", Riff(Chunk("fmt ", Fmt(1, 1, 48000, 12, 2)) + Chunk("data", "1234")), WavError::BadFormat},
        {"zero rate", Riff(Chunk("fmt ", Fmt(1, 1, 0, 16)) + Chunk("data", "1234")), WavError::BadFormat},
        {"short extensible", Riff(Chunk("fmt ", Fmt(0xFFFE, 1, 8000, 16) + Le16(22)) + Chunk("data", "12")),
         WavError::BadFormat},
    };
    for (const auto& c : cases) {
        WavInfo info;
        info.channels = 99;
        EXPECT_EQ(ReadWavInfo(c.file, info), c.error) << c.name;
        EXPECT_EQ(info.channels, 99) << c.name << ": a refused file leaves the info alone";
    }
    // Every cut of a good file is either refused or reads inside the cut.
    for (int n = 0; n < good.size(); ++n) {
        WavInfo info;
        if (ReadWavInfo(good.left(n), info) == WavError::None) {
            EXPECT_LE(info.dataOffset + info.dataBytes, n);
        }
    }
}

TEST(WavReader, DataKeepsWholeSampleFramesOnly)
{
    WavInfo info;
    ASSERT_EQ(ReadWavInfo(Riff(Chunk("fmt ", Fmt(1, 2, 8000, 24)) + Chunk("data", QByteArray(13, 0))), info),
              WavError::None);
    EXPECT_EQ(info.blockAlign, 6);
    EXPECT_EQ(info.dataBytes, 12);
}

WavInfo Stereo16(int rate, qint64 bytes)
{
    WavInfo info;
    info.formatTag = 1;
    info.channels = 2;
    info.bitsPerSample = 16;
    info.blockAlign = 4;
    info.samplesPerSecond = rate;
    info.dataBytes = bytes;
    return info;
}

TEST(AudioFrames, FrameArithmetic)
{
    const WavInfo ten = Stereo16(48000, 1920000);
    EXPECT_EQ(AudioFrameCount(ten, 25), 251);
    EXPECT_EQ(FramePosition(ten, 25, 100), 768000);
    EXPECT_EQ(SamplesPerFrame(ten, 29.97), 1601);
    EXPECT_EQ(SamplesPerFrame(ten, 23.976), 2001) << "held as 23.98";
    EXPECT_EQ(SamplesPerFrame(ten, 50), 960) << "rates above 30 are kept";
    EXPECT_EQ(SamplesPerFrame(ten, 0), 48000) << "a rate of 0 counts as 1";
    EXPECT_EQ(FramePosition(ten, 25, -3), 0);
}

TEST(AudioFrames, EveryFramePositionReadsBackAsItsFrame)
{
    for (const double rate : {29.97, 23.976, 12.5, 25.0, 59.94}) {
        const WavInfo info = Stereo16(44100, 44100LL * 4 * 3600);
        for (qint64 n : {0LL, 1LL, 2661LL, 2662LL, 99999LL}) {
            const qint64 pos = FramePosition(info, rate, n);
            EXPECT_EQ(pos % info.blockAlign, 0);
            EXPECT_EQ(FrameAt(info, rate, pos), n) << rate << " frame " << n;
            EXPECT_EQ(FrameAt(info, rate, pos - 1), n - (n > 0)) << rate << " frame " << n;
        }
    }
    const WavInfo info = Stereo16(48000, 1000);
    EXPECT_EQ(SampleAligned(info, 7), 4);
    EXPECT_EQ(SampleAligned(info, -7), 0);
    EXPECT_EQ(SampleAligned(info, 5000), 1000);
}

TEST(AudioFrames, FrameClips)
{
    struct Case {
        double rate;
        int offset;
        qint64 n, start, length;
    } cases[] = {
        {25, 0, 1, 0, 40}, {25, 10, 1, 400, 440 - 400}, {29.97, 0, 2, 33, 33}, {25, -5, 1, 0, 40}, {25, -5, 7, 40, 40},
    };
    for (const auto& c : cases) {
        const Clip clip = FrameClip(c.rate, c.offset, c.n);
        EXPECT_EQ(clip.startMs, c.start) << c.rate << " " << c.offset << " " << c.n;
        EXPECT_EQ(clip.lengthMs, c.length);
    }
}

}  // namespace
