#include "platform/tone_output.h"

#include "platform/delay.h"

#include <QAudioFormat>
#include <QElapsedTimer>
#include <cmath>
#include <gtest/gtest.h>

TEST(ToneOutput, RealOutputHoldsTheCallerForTheToneWithOrWithoutADevice)
{
    // This machine may have no sound device at all; either way the call takes the tone's time and returns.
    platform::SetDelayScale(1);
    QElapsedTimer t;
    t.start();
    platform::ToneOutput::real().playTone(440, 100);
    platform::ToneOutput::real().playTone(40, 0);
    const qint64 elapsed = t.elapsed();
    platform::SetDelayScale(0);
    EXPECT_GE(elapsed, 100);
    EXPECT_LT(elapsed, 60000);  // held for the tone, not hung
}

TEST(ToneOutput, SineSamplesHaveTheLengthPitchAndFormat)
{
    struct Case {
        QAudioFormat::SampleFormat format;
        int channels;
    };
    for (const Case c : {Case{QAudioFormat::Int16, 2}, Case{QAudioFormat::Float, 1}, Case{QAudioFormat::UInt8, 1},
                         Case{QAudioFormat::Int32, 2}}) {
        QAudioFormat format;
        format.setSampleRate(48000);
        format.setChannelCount(c.channels);
        format.setSampleFormat(c.format);
        const QByteArray samples = platform::SineSamples(format, 1000, 100);
        ASSERT_EQ(samples.size(), 4800 * c.channels * format.bytesPerSample());
        // Count the sign changes of the first channel: 1000 Hz for 100 ms crosses zero about 200 times.
        int crossings = 0, lastSign = 0;
        double peak = 0;
        for (int i = 0; i < 4800; ++i) {
            const char* p = samples.constData() + qsizetype(i) * format.bytesPerFrame();
            const double v = format.normalizedSampleValue(p);
            const int sign = v > 0.001 ? 1 : v < -0.001 ? -1 : 0;
            if (sign != 0 && lastSign != 0 && sign != lastSign)
                ++crossings;
            if (sign != 0)
                lastSign = sign;
            peak = std::max(peak, std::abs(v));
        }
        EXPECT_NEAR(crossings, 200, 3) << c.format;
        EXPECT_NEAR(peak, 0.5, 0.02) << c.format;
        // The fades start and end the tone at silence.
        EXPECT_NEAR(format.normalizedSampleValue(samples.constData()), 0.0, 0.01) << c.format;
    }
    EXPECT_TRUE(platform::SineSamples(QAudioFormat(), 1000, 100).isEmpty());
}
