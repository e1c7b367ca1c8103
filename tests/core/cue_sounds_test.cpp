/*
 * Checks the built-in cue sounds by parsing each generated wave with ReadWavInfo and then reading
 * its samples at the offset and length found there. The header has to be accepted first, since the
 * sample loops rely on its numbers. The rules for when a sound plays are checked separately, as
 * plain tables of flags.
 */
#include "core/cue_sounds.h"
#include "timeline/audio_track.h"

#include <QtEndian>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Counts i in samples of two bytes, which holds only for 16-bit mono data.
qint16 Sample(const QByteArray& wave, qint64 dataOffset, qint64 i)
{
    return qFromLittleEndian<qint16>(wave.constData() + dataOffset + 2 * i);
}

}  // namespace

TEST(CueSounds, EachBuiltInSoundIsAPcmWaveOfItsLengthAndIsHeard)
{
    struct Case {
        int index;
        const char* name;
        int ms;
    };
    const Case cases[] = {{0, "shot", 150}, {1, "remoteClick", 30}, {2, "averaging", 500}, {3, "shotready", 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cue_sounds::Names().value(c.index).toStdString(), c.name);
        const QByteArray wave = cue_sounds::BuiltInWave(c.index);
        audiotrack::WavInfo info;
        ASSERT_EQ(audiotrack::ReadWavInfo(wave, info), audiotrack::WavError::None);
        EXPECT_EQ(info.formatTag, 1);
        EXPECT_EQ(info.channels, 1);
        EXPECT_EQ(info.bitsPerSample, 16);
        EXPECT_EQ(info.samplesPerSecond, cue_sounds::CueSampleRate);
        // Multiplying before dividing keeps the fraction of a second; the final 2 is bytes per
        // sample, applied after rounding down to whole samples.
        EXPECT_EQ(info.dataBytes, qint64(cue_sounds::CueSampleRate) * c.ms / 1000 * 2);
        // The data must end the file, with no chunk after them.
        EXPECT_EQ(info.dataOffset + info.dataBytes, wave.size());
        int peak = 0;
        // Widened to int, a sample of -32768 gives 32768, the one value the upper limit rejects.
        for (qint64 i = 0; i < info.dataBytes / 2; ++i)
            peak = std::max(peak, std::abs(int(Sample(wave, info.dataOffset, i))));
        EXPECT_GT(peak, 8000) << "audible";
        EXPECT_LT(peak, 32768);
        EXPECT_EQ(cue_sounds::BuiltInWave(c.index), wave) << "the same every time";
    }
    EXPECT_TRUE(cue_sounds::BuiltInWave(-1).isEmpty());
    EXPECT_TRUE(cue_sounds::BuiltInWave(4).isEmpty());
}

// The averaging sound loops while averaging runs: its end meets its start without a jump.
TEST(CueSounds, TheAveragingSoundLoopsWithoutAJump)
{
    const QByteArray wave = cue_sounds::BuiltInWave(2);
    audiotrack::WavInfo info;
    ASSERT_EQ(audiotrack::ReadWavInfo(wave, info), audiotrack::WavError::None);
    const qint64 last = info.dataBytes / 2 - 1;
    EXPECT_LT(std::abs(int(Sample(wave, info.dataOffset, 0))), 50);
    EXPECT_LT(std::abs(int(Sample(wave, info.dataOffset, last))), 50);
}

TEST(CueSounds, WhenTheFrameGrabbedAndAveragingSoundsPlay)
{
    struct Grabbed {
        bool wave, lapseShown, lapseSound, plays;
    };
    // With the lapse shown, lapseSound decides; with it hidden, a false lapseSound does not
    // silence the wave.
    const Grabbed grabbed[] = {
        {true, false, false, true}, {false, false, true, false}, {true, true, false, false}, {true, true, true, true}};
    for (const Grabbed& c : grabbed)
        EXPECT_EQ(cue_sounds::FrameGrabbedSound(c.wave, c.lapseShown, c.lapseSound), c.plays)
            << c.wave << c.lapseShown << c.lapseSound;

    struct Averaging {
        bool aver, wave, forced, lapseShown, lapseSound, plays;
    };
    // The first row plays; the next three each change one flag, aver, wave or forced, and fall
    // silent. The last two show the lapse, where lapseSound again decides.
    const Averaging averaging[] = {
        {true, true, false, false, false, true},  {false, true, false, false, false, false},
        {true, false, false, false, false, false}, {true, true, true, false, false, false},
        {true, true, false, true, false, false},  {true, true, false, true, true, true},
    };
    for (const Averaging& c : averaging)
        EXPECT_EQ(cue_sounds::AveragingSound(c.aver, c.wave, c.forced, c.lapseShown, c.lapseSound), c.plays)
            << c.aver << c.wave << c.forced << c.lapseShown << c.lapseSound;
}
