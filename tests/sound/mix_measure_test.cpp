// The loudness meter against the figures the loudness recommendation gives
// for plain tones, and the phone speaker and spectrum measures on tones
// whose answers are known.
#include <gtest/gtest.h>

#include <cmath>

#include "sound/mix_measure.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

sound::Samples sine(double hz, double amplitude, double seconds) {
  sound::Samples s(static_cast<std::size_t>(seconds * sound::kSampleRate));
  for (std::size_t i = 0; i < s.size(); ++i)
    s[i] = static_cast<float>(amplitude * std::sin(2.0 * kPi * hz * static_cast<double>(i) / sound::kSampleRate));
  return s;
}

TEST(Loudness, PlainTonesReadAsTheRecommendationSays) {
  // A full-scale 1 kHz sine reads -3.01 LUFS, whatever the window.
  for (double amplitude : {1.0, 0.1}) {
    const sound::Samples s = sine(1000.0, amplitude, 5.0);
    const double lufs = -3.01 + 20.0 * std::log10(amplitude);
    EXPECT_NEAR(sound::integratedLoudness(s), lufs, 0.05);
    EXPECT_NEAR(sound::maxMomentaryLoudness(s), lufs, 0.05);
    EXPECT_NEAR(sound::maxShortTermLoudness(s), lufs, 0.05);
  }
}

TEST(Loudness, WeightsLikeAHead) {
  // The K-weighting lifts the top by 3 to 4 dB and takes 10 dB or more off
  // the deepest bass, which a listener hardly hears.
  const double reference = sound::integratedLoudness(sine(1000.0, 0.5, 3.0));
  const double top = sound::integratedLoudness(sine(10000.0, 0.5, 3.0)) - reference;
  const double bass = sound::integratedLoudness(sine(25.0, 0.5, 3.0)) - reference;
  EXPECT_GT(top, 3.0);
  EXPECT_LT(top, 4.5);
  EXPECT_LT(bass, -10.0);
  EXPECT_GT(bass, -15.0);
}

TEST(Loudness, GatingIgnoresSilenceAndAShortSoundIsHeardInItsWindow) {
  sound::Samples s = sine(1000.0, 0.1, 2.0);
  const double alone = sound::integratedLoudness(s);
  s.resize(s.size() * 4, 0.0f);  // six seconds of silence after it
  // Only the blocks that run past the tone's end into the silence count a little.
  EXPECT_NEAR(sound::integratedLoudness(s), alone, 0.5);
  EXPECT_TRUE(std::isinf(sound::integratedLoudness(sound::Samples(44100, 0.0f))));
  // 100 ms of tone fill a quarter of the 400 ms window: 6 dB under the tone.
  EXPECT_NEAR(sound::maxMomentaryLoudness(sine(1000.0, 0.1, 0.1)), alone - 6.02, 0.3);
}

TEST(PhoneSpeaker, TakesTheBassAndLeavesTheTop) {
  const sound::Samples low = sine(100.0, 0.5, 1.0), high = sine(3000.0, 0.5, 1.0);
  // A second-order high-pass at 400 Hz is 24 dB down at 100 Hz.
  EXPECT_NEAR(sound::maxMomentaryLoudness(low) - sound::maxMomentaryLoudness(sound::highPassed(low, 400.0)), 24.1,
              0.5);
  EXPECT_NEAR(sound::maxMomentaryLoudness(high) - sound::maxMomentaryLoudness(sound::highPassed(high, 400.0)), 0.0,
              0.2);
}

TEST(Spectrum, MedianFrequencyOfATone) {
  EXPECT_NEAR(sound::medianFrequency(sine(1500.0, 0.5, 0.2)), 1500.0, 75.0);
  EXPECT_NEAR(sound::medianFrequency(sine(440.0, 0.5, 0.2)), 440.0, 25.0);
  sound::Samples both = sine(300.0, 0.5, 0.2);
  const sound::Samples high = sine(3000.0, 0.5, 0.2);
  for (std::size_t i = 0; i < both.size(); ++i) both[i] += high[i];
  const double median = sound::medianFrequency(both);
  EXPECT_GT(median, 300.0);
  EXPECT_LT(median, 3000.0);
}

}  // namespace
