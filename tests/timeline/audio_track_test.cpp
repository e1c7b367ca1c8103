/*
 * Tests the WAV header reader and the arithmetic that turns byte positions into frames, pixels and
 * beats. The first helpers build a file in memory from the inside out: Le16 and Le32 make numbers,
 * Fmt a format body, Chunk wraps a body and Riff wraps the chunks, and each size can be made to
 * lie. The later tests skip the reader and fill a WavInfo by hand. Positions are byte offsets into
 * the sample data, and a sample frame is blockAlign bytes, not to be confused with a picture
 * frame, which spans many of them.
 */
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

// A claimed size below 0 stands for the true one. The type is qint64 so that 0xFFFFFFFF stays a
// large claim and does not turn into -1. An odd body gets a zero byte after it that the size does
// not count, as RIFF requires.
QByteArray Chunk(const char* id, const QByteArray& body, qint64 claimed = -1)
{
    QByteArray c = QByteArray(id, 4) + Le32(quint32(claimed < 0 ? body.size() : claimed)) + body;
    if (body.size() & 1)
        c += '\0';
    return c;
}

QByteArray Fmt(int tag, int channels, int rate, int bits, int blockAlign = -1)
{
    // Derived as 2 * 16 / 8 = 4 for 16-bit stereo unless a test passes its own value, 0 included.
    // The byte rate written below follows the same value.
    const int align = blockAlign < 0 ? channels * bits / 8 : blockAlign;
    return Le16(quint16(tag)) + Le16(quint16(channels)) + Le32(quint32(rate)) + Le32(quint32(rate * align)) +
           Le16(quint16(align)) + Le16(quint16(bits));
}

QByteArray Riff(const QByteArray& chunks, qint64 claimed = -1)
{
    // The RIFF size counts "WAVE" and the chunks but not the first 8 bytes, hence the 4.
    return "RIFF" + Le32(quint32(claimed < 0 ? chunks.size() + 4 : claimed)) + "WAVE" + chunks;
}

QByteArray GoodWav(int dataBytes = 400)
{
    // The LIST chunk has an odd length on purpose: a reader that forgets the pad byte would look
    // for "data" one byte too early.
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
    // RIFF header 12, fmt 8 + 16, LIST 8 + 5 + 1 and the data chunk's own header 8: the samples
    // start at byte 58.
    EXPECT_EQ(info.dataOffset, 12 + 24 + 14 + 8);  // the odd LIST chunk is padded
    EXPECT_EQ(info.dataBytes, 400);

    // The extensible form appends 24 bytes to the usual 16: a size, the valid bits, the channel
    // mask and a 16-byte identifier whose first two bytes hold the real format, here 1 for PCM.
    // The other 14 are filler, so the reader must accept the file without them matching.
    QByteArray extensible = Fmt(0xFFFE, 1, 8000, 24) + Le16(22) + Le16(24) + Le32(4) + Le16(1) + QByteArray(14, 'g');
    ASSERT_EQ(ReadWavInfo(Riff(Chunk("fmt ", extensible) + Chunk("data", QByteArray(9, 1))), info), WavError::None);
    EXPECT_EQ(info.bitsPerSample, 24);
    EXPECT_EQ(info.dataBytes, 9);

    const QString path = testkit::TestFolder() + "a.wav";
    testkit::WriteFile(path, GoodWav(8));
    EXPECT_EQ(ReadWavFile(path, info), WavError::None);
    // A file that cannot be opened has its own error, apart from those for bad contents.
    EXPECT_EQ(ReadWavFile(path + "x", info), WavError::Unreadable);
}

TEST(WavReader, RefusesCutAndLyingFiles)
{
    const QByteArray good = GoodWav();
    const QByteArray fmt = Chunk("fmt ", Fmt(1, 2, 48000, 16));
    // Each case breaks one thing in an otherwise readable file. Where a derived block align would
    // be wrong as well, as with no channels, a plausible one is passed so that the intended field
    // is at fault. The cut at 40 bytes falls in the LIST header, which starts at 36. Data before
    // fmt is reported as a missing format, since the samples cannot be understood yet.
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
        // A value that no case contains, so that a reader which fills the info before it has
        // checked the whole file is noticed.
        info.channels = 99;
        EXPECT_EQ(ReadWavInfo(c.file, info), c.error) << c.name;
        EXPECT_EQ(info.channels, 99) << c.name << ": a refused file leaves the info alone";
    }
    // Every cut of a good file is either refused or reads inside the cut.
    for (int n = 0; n < good.size(); ++n) {
        WavInfo info;
        // The good file has 458 bytes, so the cuts run from 0 to 457. A cut may be accepted only
        // if the samples it announces are there.
        if (ReadWavInfo(good.left(n), info) == WavError::None) {
            EXPECT_LE(info.dataOffset + info.dataBytes, n);
        }
    }
}

TEST(WavReader, DataKeepsWholeSampleFramesOnly)
{
    WavInfo info;
    // 24-bit stereo has 6 bytes per sample frame: 13 bytes hold two of them, and the odd byte is
    // dropped.
    ASSERT_EQ(ReadWavInfo(Riff(Chunk("fmt ", Fmt(1, 2, 8000, 24)) + Chunk("data", QByteArray(13, 0))), info),
              WavError::None);
    EXPECT_EQ(info.blockAlign, 6);
    EXPECT_EQ(info.dataBytes, 12);
}

WavInfo Stereo16(int rate, qint64 bytes)
{
    // Only the fields that the arithmetic needs are set. One second takes rate * 4 bytes, so
    // 1920000 bytes at 48 kHz are ten seconds.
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
    // Ten seconds at 25 are 250 frames, and the count is one more.
    EXPECT_EQ(FrameCount(ten, 25), 251);
    // Frame 100 starts at 4 s, and 4 * 192000 = 768000.
    EXPECT_EQ(FramePosition(ten, 25, 100), 768000);
    // 48000 / 29.97 = 1601.6 is cut to whole samples.
    EXPECT_EQ(SamplesPerFrame(ten, 29.97), 1601);
    // 48000 / 23.98 = 2001.7 gives 2001; the unrounded rate would give 2002.
    EXPECT_EQ(SamplesPerFrame(ten, 23.976), 2001) << "held as 23.98";
    EXPECT_EQ(SamplesPerFrame(ten, 50), 960) << "rates above 30 are kept";
    EXPECT_EQ(SamplesPerFrame(ten, 0), 48000) << "a rate of 0 counts as 1";
    EXPECT_EQ(FramePosition(ten, 25, -3), 0);
}

TEST(AudioFrames, EveryFramePositionReadsBackAsItsFrame)
{
    for (const double rate : {29.97, 23.976, 12.5, 25.0, 59.94}) {
        // One hour of sound, which is 90000 frames at 25. Frame 99999 lies beyond it at the lower
        // rates, so neither direction may clamp to the data.
        const WavInfo info = Stereo16(44100, 44100LL * 4 * 3600);
        for (qint64 n : {0LL, 1LL, 2661LL, 2662LL, 99999LL}) {
            const qint64 pos = FramePosition(info, rate, n);
            EXPECT_EQ(pos % info.blockAlign, 0);
            EXPECT_EQ(FrameAt(info, rate, pos), n) << rate << " frame " << n;
            // The byte before a frame belongs to the frame before it. For frame 0 that is position
            // -1, which still reads as 0, hence n - (n > 0).
            EXPECT_EQ(FrameAt(info, rate, pos - 1), n - (n > 0)) << rate << " frame " << n;
        }
    }
    const WavInfo info = Stereo16(48000, 1000);
    // Rounded down to a multiple of the 4-byte sample frame and kept between 0 and the size of the
    // data.
    EXPECT_EQ(SampleAligned(info, 7), 4);
    EXPECT_EQ(SampleAligned(info, -7), 0);
    EXPECT_EQ(SampleAligned(info, 5000), 1000);
}

TEST(AudioFrames, FrameClips)
{
    // Frames count from 1 and the offset is added: frame 1 with offset 10 starts at 10 * 40 = 400
    // ms. At 29.97 frame 2 runs from 33 to 66, both cut to whole milliseconds. A frame that the
    // offset puts before the sound gets the first clip, while frame 7 with -5 is the second, at
    // 40.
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

WavInfo Format(int channels, int bits, int rate = 8000)
{
    // The data size is left for the caller to set where a function depends on it.
    WavInfo info;
    info.formatTag = 1;
    info.channels = channels;
    info.bitsPerSample = bits;
    info.blockAlign = channels * bits / 8;
    info.samplesPerSecond = rate;
    return info;
}

TEST(AudioView, SampleValuesReadTheTopByteOfEachWidth)
{
    // Full scale down, silence and full scale up in every width: 8-bit samples are unsigned.
    struct Case {
        // The bytes are little-endian, so the last one is the top byte. For the signed widths it
        // is moved up by 128: 00 80 is -128 and reads 0, ff 7f is 127 and reads 255. The literals
        // with zero bytes need their length given, as a zero would end them.
        int bits;
        QByteArray low, zero, high;
    } cases[] = {
        {8, QByteArray("\x00", 1), "\x80", "\xff"},
        {16, QByteArray("\x00\x80", 2), QByteArray("\x00\x00", 2), "\xff\x7f"},
        {24, QByteArray("\x00\x00\x80", 3), QByteArray("\x00\x00\x00", 3), "\xff\xff\x7f"},
        {32, QByteArray("\x00\x00\x00\x80", 4), QByteArray("\x00\x00\x00\x00", 4), "\xff\xff\xff\x7f"},
    };
    for (const auto& c : cases) {
        const WavInfo info = Format(1, c.bits);
        EXPECT_EQ(SampleValue(info, c.low.constData()), 0) << c.bits;
        EXPECT_EQ(SampleValue(info, c.zero.constData()), 128) << c.bits;
        EXPECT_EQ(SampleValue(info, c.high.constData()), 255) << c.bits;
    }
}

TEST(AudioView, TraceColumnsFollowEachChannel)
{
    // 24-bit stereo: left rises, right falls; two sample frames per column, a third column past the data.
    WavInfo info = Format(2, 24);
    QByteArray data;
    const int left[] = {0x10, 0x20, 0x30, 0x40}, right[] = {-0x10, -0x20, -0x30, -0x40};
    for (int i = 0; i < 4; ++i) {
        // The two low bytes are noise, different for each channel, and must not reach the result;
        // only the third one counts.
        data += QByteArray("\x55\x55", 2) + char(left[i]);
        data += QByteArray("\xaa\xaa", 2) + char(right[i]);
    }
    info.dataBytes = data.size();
    // From sample frame 0, two per column and three columns; the last argument is the channel.
    // Column 0 spans 0x10 and 0x20, and the third column has no samples and gives the silent value
    // 128.
    const QVector<Span> l = TraceColumns(info, data, 0, 2, 3, 0);
    const QVector<Span> r = TraceColumns(info, data, 0, 2, 3, 1);
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l[0].lo, 128 + 0x10);
    EXPECT_EQ(l[0].hi, 128 + 0x20);
    EXPECT_EQ(l[1].lo, 128 + 0x30);
    EXPECT_EQ(l[1].hi, 128 + 0x40);
    EXPECT_EQ(l[2].lo, 128);
    EXPECT_EQ(l[2].hi, 128);
    // The right channel falls, so the later sample of the column is its low end.
    EXPECT_EQ(r[0].lo, 128 - 0x20);
    EXPECT_EQ(r[0].hi, 128 - 0x10);
    // Starting later, and 8-bit mono where every byte is a sample.
    EXPECT_EQ(TraceColumns(info, data, 3, 1, 1, 0)[0].hi, 128 + 0x40);
    WavInfo mono = Format(1, 8);
    const QByteArray bytes("\x00\xff\x80\x80", 4);
    mono.dataBytes = bytes.size();
    const QVector<Span> m = TraceColumns(mono, bytes, 0, 2, 2, 0);
    EXPECT_EQ(m[0].lo, 0);
    EXPECT_EQ(m[0].hi, 255);
    EXPECT_EQ(m[1].lo, 128);
    EXPECT_EQ(m[1].hi, 128);
    EXPECT_TRUE(TraceColumns(mono, bytes, 0, 2, 2, 1)[0].lo == 128) << "a missing channel is silence";
}

TEST(AudioView, TraceYAndGeometry)
{
    EXPECT_EQ(TraceY(128, 1, 200), 98);  // 127 div 2 = 63: 200 * 63 / 128 = 98.4
    EXPECT_EQ(TraceY(255, 1, 200), 0);
    // 255 div 2 = 127, and 200 * 127 / 128 = 198.4, so the lowest value stays just inside a height
    // of 200.
    EXPECT_EQ(TraceY(0, 1, 200), 198);
    EXPECT_EQ(TraceY(255, 2, 200), -100) << "zoomed values leave the bitmap";

    // Ten seconds of 48 kHz 16-bit stereo over 500 pixels.
    const WavInfo ten = Stereo16(48000, 1920000);
    // 480000 samples over 500 pixels are 960 each. A frame of 1920 samples is then 2 pixels wide,
    // and 250 of them fit.
    ViewGeometry g = Geometry(ten, 25, 500, 240, 1, 251);
    EXPECT_EQ(g.m1, 20);
    EXPECT_EQ(g.m2, 24);
    EXPECT_EQ(g.m3, 10);
    EXPECT_EQ(g.samplesPerPixel, 960);
    EXPECT_DOUBLE_EQ(g.pixelsPerFrame, 2);
    EXPECT_EQ(g.framesInView, 250);
    g = Geometry(ten, 25, 500, 240, 0, 251);
    EXPECT_EQ(g.samplesPerPixel, 960) << "zoom 0 counts as 1";
    g = Geometry(ten, 25, 500, 240, 100, 251);
    // 960 / 100 = 9.6 is cut to 9. A frame then takes 1920 / 9 = 213.3 pixels, so two whole ones
    // fit.
    EXPECT_EQ(g.samplesPerPixel, 9);
    EXPECT_EQ(g.framesInView, 500 / 213);
    g = Geometry(ten, 29.97, 500, 240, 1000, 251);
    // 960 / 1000 would give 0 samples, so the zoom stops at one per pixel.
    EXPECT_EQ(g.samplesPerPixel, 1);
    EXPECT_DOUBLE_EQ(g.pixelsPerFrame, 1601) << "columns are whole frames, as seeks are";
    // A frame is wider than the view of 500 pixels, so no whole one fits: callers must expect 0
    // here.
    EXPECT_EQ(g.framesInView, 0);
    // 3840 samples over 500 pixels at half zoom are 15.36, cut to 15, and 1920 / 15 = 128. Three
    // frames would fit in the view but the track has two.
    g = Geometry(Stereo16(48000, 15360), 25, 500, 240, 0.5, 2);
    EXPECT_DOUBLE_EQ(g.pixelsPerFrame, 128);
    EXPECT_EQ(g.framesInView, 2) << "never more than the track";

    // 12.5 is doubled, 29.97 and 59.94 go up to the whole rate, and 23.976 only becomes 23.98.
    EXPECT_EQ(MarkRate(12.5), 25);
    EXPECT_EQ(MarkRate(29.97), 30);
    EXPECT_EQ(MarkRate(59.94), 60);
    EXPECT_EQ(MarkRate(23.976), 23.98);
    EXPECT_EQ(MarkRate(50), 50);
}

TEST(AudioView, BeatMarks)
{
    // 120 bpm at 48 kHz and 960 samples per pixel: a beat every 25 pixels.
    QVector<BeatMark> marks = BeatMarks(48000, 120, 960, 0, 2, 100, 4);
    // Beats at 0, 25, 50, 75 and 100: a mark on the right edge itself is included. With four beats
    // to the bar the fifth mark starts the next bar.
    ASSERT_EQ(marks.size(), 5);
    EXPECT_EQ(marks[0].x, 0);
    EXPECT_TRUE(marks[0].barStart);
    EXPECT_EQ(marks[1].x, 25);
    EXPECT_FALSE(marks[1].barStart);
    EXPECT_TRUE(marks[4].barStart);
    // Scrolled by 20 frames = 40 pixels: beat 1 starts the view, 15 pixels in lies beat 2.
    marks = BeatMarks(48000, 120, 960, 20, 2, 100, 3);
    ASSERT_FALSE(marks.isEmpty());
    // Beats count from 0 at the start of the track, not of the view: beat 2 lies at 50, which is
    // 50 - 40 = 10 here, and beat 3 at 75 - 40 = 35.
    EXPECT_EQ(marks[0].x, 10);
    EXPECT_FALSE(marks[0].barStart);
    EXPECT_EQ(marks[1].x, 35);
    EXPECT_TRUE(marks[1].barStart) << "beat 3 starts a bar of three";
    EXPECT_TRUE(BeatMarks(48000, 120, 48000, 0, 2, 100, 4).isEmpty()) << "half a pixel per beat";
    EXPECT_FALSE(BeatMarks(48000, 0, 960, 0, 2, 100, 4).isEmpty()) << "bpm 0 counts as 1";
}

TEST(AudioView, PositionsOfCursorAndPresses)
{
    const WavInfo ten = Stereo16(48000, 1920000);
    // 768000 / 4 / 960 = 200 pixels from the start of the track. Scrolling by 50 frames of 2
    // pixels takes off 100; scrolling by 150 would give -100, which is held at 0.
    EXPECT_EQ(CursorX(ten, 768000, 960, 0, 2, 500), 200);
    EXPECT_EQ(CursorX(ten, 768000, 960, 50, 2, 500), 100);
    EXPECT_EQ(CursorX(ten, 768000, 960, 150, 2, 500), 0) << "kept in the bitmap";
    EXPECT_EQ(CursorX(ten, 1920000, 960, 0, 2, 300), 300);
    // A press lands on a sample frame of the frame grid, never past the data.
    EXPECT_EQ(PressPosition(ten, 25, 50, 0, 960), FramePosition(ten, 25, 50));
    // Ten pixels of 960 samples with 4 bytes each are added to the start of frame 50.
    EXPECT_EQ(PressPosition(ten, 25, 50, 10, 960), FramePosition(ten, 25, 50) + 10 * 4 * 960);
    EXPECT_EQ(PressPosition(ten, 25, 0, 99999, 960), 1920000);
    // Sample frames of 6 bytes and a rate that does not divide evenly: a position rounded to 2 or
    // 4 bytes would fail the checks below.
    const WavInfo odd = [] {
        WavInfo i = Format(2, 24, 44100);
        i.dataBytes = 6 * 44100;
        return i;
    }();
    for (int x : {0, 1, 7, 333}) {
        EXPECT_EQ(PressPosition(odd, 29.97, 3, x, 7) % 6, 0) << x;
        EXPECT_EQ(OverviewPosition(odd, x, 500) % 6, 0) << x;
    }
    // The overview spreads the whole track over its width, so the middle pixel is half the data.
    // Presses outside are held at the two ends, and a width of 0 gives 0 instead of a division by
    // zero.
    EXPECT_EQ(OverviewPosition(ten, 250, 500), 960000);
    EXPECT_EQ(OverviewPosition(ten, -5, 500), 0);
    EXPECT_EQ(OverviewPosition(ten, 900, 500), 1920000);
    EXPECT_EQ(OverviewPosition(ten, 10, 0), 0);
}

TEST(AudioView, FollowScrubAndSelectionRules)
{
    // The current frame is put in the middle: 100 - 50 / 2 = 75. The offset stays between 0 and
    // count - inView, so frame 250 gives 251 - 50 = 201, and a view longer than the track gives 0.
    struct Follow {
        qint64 current, inView, count, offset;
    } follows[] = {{100, 50, 251, 75}, {10, 50, 251, 0}, {250, 50, 251, 201}, {5, 300, 251, 0}};
    for (const auto& f : follows)
        EXPECT_EQ(FollowOffset(f.current, f.inView, f.count), f.offset) << f.current;

    EXPECT_EQ(ScrubLimit(251, 0), 252);
    EXPECT_EQ(ScrubLimit(251, 12), 252);
    // A negative offset makes the sound end later, so the scrub range grows by it: 252 + 12. A
    // positive one does not shorten the range.
    EXPECT_EQ(ScrubLimit(251, -12), 264);
    // Scrub positions count from 1 and audio frames from 0: 5 + 10 - 1 = 14. Results below 0 are
    // held at 0.
    struct Scrub {
        qint64 scrub;
        int offset;
        qint64 frame;
    } scrubs[] = {{1, 0, 0}, {5, 10, 14}, {5, -3, 1}, {2, -3, 0}, {-7, 0, 0}};
    for (const auto& s : scrubs)
        EXPECT_EQ(ScrubAudioFrame(s.scrub, s.offset), s.frame) << s.scrub << " " << s.offset;

    EXPECT_FALSE(SelectionPlayDone(9, 10));
    EXPECT_FALSE(SelectionPlayDone(10, 10)) << "the last frame is played too";
    EXPECT_TRUE(SelectionPlayDone(11, 10));
    // Frames 10 to 19 are ten, and the divisor is one more. A selection whose end lies before its
    // start uses 1, the zoom for a single frame.
    EXPECT_DOUBLE_EQ(SelectionZoom(251, 10, 19), 251.0 / 11);
    EXPECT_DOUBLE_EQ(SelectionZoom(251, 10, 5), 251.0);
}

TEST(AudioView, PlayableSamplesWiden24Bits)
{
    WavInfo info = Format(2, 24);
    // The "zz" lies past dataBytes and must not show up in the result.
    const QByteArray data("\x01\x02\x03\x04\x05\x06zz", 8);
    info.dataBytes = 6;
    EXPECT_EQ(PlayableAlign(info), 8);
    // Each 3-byte sample becomes 4 bytes with a zero put in front, which is the lowest byte in
    // little-endian order, so the level stays the same. Two channels then take 8 bytes.
    EXPECT_EQ(PlayableSamples(info, data), QByteArray("\x00\x01\x02\x03\x00\x04\x05\x06", 8));
    WavInfo mono = Format(1, 16);
    mono.dataBytes = 4;
    EXPECT_EQ(PlayableAlign(mono), 2);
    // Other widths pass unchanged, again only as far as dataBytes.
    EXPECT_EQ(PlayableSamples(mono, data), data.left(4));
}

}  // namespace
