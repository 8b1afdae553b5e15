// The synthesiser's building blocks: what makes a sound clean (zero mean,
// envelopes ending at zero, fades) and the measurements the shipped sounds
// are judged by.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "sound/dsp.h"
#include "sound/synth.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

sound::Samples sine(double hz, double seconds, double amplitude = 0.5) {
  sound::Samples s(sound::toSamples(seconds));
  for (std::size_t i = 0; i < s.size(); ++i) {
    s[i] = static_cast<float>(amplitude * std::sin(2.0 * kPi * hz * static_cast<double>(i) / sound::kSampleRate));
  }
  return s;
}

double mean(const sound::Samples& s) {
  double sum = 0.0;
  for (float x : s) sum += x;
  return sum / static_cast<double>(s.size());
}

TEST(Oscillator, EveryWaveIsCentredAndBounded) {
  struct Case {
    sound::Wave wave;
    double duty;
  };
  const Case cases[] = {{sound::Wave::Sine, 0.5},     {sound::Wave::Square, 0.5},  {sound::Wave::Square, 0.125},
                        {sound::Wave::Triangle, 0.5}, {sound::Wave::Saw, 0.5},     {sound::Wave::Noise, 0.5}};
  for (const Case& c : cases) {
    sound::Oscillator osc(c.wave, 7u);
    sound::Samples s(sound::kSampleRate);  // one second at 441 Hz: whole cycles
    for (float& x : s) x = static_cast<float>(osc.next(c.wave == sound::Wave::Noise ? sound::kSampleRate : 441.0, c.duty));
    EXPECT_NEAR(mean(s), 0.0, 0.02) << "wave " << static_cast<int>(c.wave) << " duty " << c.duty;
    // A pulse is shifted to zero mean, so its narrow top rises above 1.
    EXPECT_LE(sound::peak(s), 2.0 * (1.0 - c.duty) + 0.2);
    EXPECT_GT(sound::rms(s), 0.2);
  }
}

TEST(Oscillator, NoiseRepeatsForTheSameSeedAndDiffersForAnother) {
  sound::Oscillator a(sound::Wave::Noise, 5u), b(sound::Wave::Noise, 5u), c(sound::Wave::Noise, 6u);
  int differences = 0;
  for (int i = 0; i < 1000; ++i) {
    const double x = a.next(sound::kSampleRate);
    ASSERT_EQ(x, b.next(sound::kSampleRate));
    differences += x != c.next(sound::kSampleRate);
  }
  EXPECT_GT(differences, 990);
}

TEST(Adsr, RisesHoldsAndFallsToExactlyZero) {
  const sound::Adsr env{0.01, 0.1, 0.5, 0.2};
  const double gate = 0.5;
  EXPECT_EQ(env.level(0.0, gate), 0.0);
  EXPECT_NEAR(env.level(0.005, gate), 0.5, 1e-9);
  EXPECT_NEAR(env.level(0.01, gate), 1.0, 1e-9);
  EXPECT_NEAR(env.level(0.45, gate), 0.5, 1e-3);
  EXPECT_NEAR(env.level(gate + 0.1, gate), 0.25, 1e-3);
  EXPECT_EQ(env.level(gate + 0.2 + 1e-9, gate), 0.0);
  EXPECT_EQ(env.level(-0.1, gate), 0.0);
}

TEST(Adsr, ReleaseStartsFromWhereAShortNoteGotTo) {
  const sound::Adsr env{0.1, 0.1, 0.5, 0.1};
  // Released halfway up the attack: the release must fall from 0.5, not jump to sustain.
  EXPECT_NEAR(env.level(0.05 + 1e-6, 0.05), 0.5, 1e-3);
}

TEST(Tone, StartsAndEndsSilentForEveryWave) {
  for (sound::Wave wave : {sound::Wave::Sine, sound::Wave::Square, sound::Wave::Triangle, sound::Wave::Saw,
                           sound::Wave::Noise}) {
    sound::Tone t;
    t.wave = wave;
    t.hz = 880.0;
    t.gate = 0.1;
    t.env = {0.002, 0.05, 0.6, 0.03};
    t.lowpassHz = 3000.0;
    const sound::Samples s = sound::render(t);
    ASSERT_EQ(s.size(), sound::toSamples(t.length()));
    EXPECT_LE(std::fabs(s.front()), 1e-3);
    EXPECT_LE(std::fabs(s.back()), 1e-2);
    EXPECT_GT(sound::rms(s), 0.05);
  }
}

TEST(Tone, SlideEndsOnTheTargetPitch) {
  sound::Tone t;
  t.wave = sound::Wave::Sine;
  t.hz = 200.0;
  t.hzEnd = 800.0;
  t.slideTime = 0.05;
  t.gate = 0.3;
  t.env = {0.001, 0.0, 1.0, 0.001};
  const sound::Samples s = sound::render(t);
  // Count zero crossings over the steady last 0.2 s of the gate: 800 Hz gives 320.
  int crossings = 0;
  const std::size_t from = sound::toSamples(0.08), to = sound::toSamples(0.28);
  for (std::size_t i = from + 1; i < to; ++i) crossings += (s[i - 1] < 0.0f) != (s[i] < 0.0f);
  EXPECT_NEAR(crossings, 320, 3);
}

TEST(Signal, NormaliseBringsDifferentSoundsToOneLoudness) {
  sound::Samples quiet = sine(440.0, 0.3, 0.05);
  sound::Samples loud = sine(2000.0, 0.1, 0.9);
  sound::normalise(quiet, 0.25, 0.9);
  sound::normalise(loud, 0.25, 0.9);
  EXPECT_NEAR(sound::loudness(quiet), 0.25, 0.005);
  EXPECT_NEAR(sound::loudness(loud), 0.25, 0.005);
}

TEST(Signal, LimiterKeepsPeaksUnderTheLimitWithoutTouchingQuietSamples) {
  sound::Samples s = {0.1f, -0.5f, 2.0f, -3.0f};
  sound::applyGain(s, 1.0, 0.9);
  EXPECT_FLOAT_EQ(s[0], 0.1f);
  EXPECT_FLOAT_EQ(s[1], -0.5f);
  EXPECT_LE(s[2], 0.9f);
  EXPECT_GT(s[2], 0.72f);
  EXPECT_GE(s[3], -0.9f);
  EXPECT_GE(std::fabs(s[3]), std::fabs(s[2]));  // louder input never comes out quieter
}

TEST(Signal, FadesEndOnExactZero) {
  sound::Samples s(1000, 0.8f);
  sound::fadeEdges(s, 0.002, 0.005);
  EXPECT_EQ(s.front(), 0.0f);
  EXPECT_EQ(s.back(), 0.0f);
  EXPECT_FLOAT_EQ(s[500], 0.8f);
}

TEST(Signal, TrimTailKeepsTheSoundAndDropsTheSilence) {
  sound::Samples s(1000, 0.0f);
  s[100] = 0.5f;
  sound::trimTail(s, 0.01, 0.001);
  EXPECT_EQ(s.size(), 101u + sound::toSamples(0.001));
}

TEST(Signal, MixWrappedCarriesTheOverhangToTheStart) {
  sound::Samples loop(10, 0.0f);
  sound::mixWrapped(loop, sound::Samples{1.0f, 2.0f, 3.0f}, 8, 0.5);
  EXPECT_FLOAT_EQ(loop[8], 0.5f);
  EXPECT_FLOAT_EQ(loop[9], 1.0f);
  EXPECT_FLOAT_EQ(loop[0], 1.5f);
}

TEST(Signal, EchoAroundALoopReachesTheStartFromTheEnd) {
  sound::Samples loop(sound::toSamples(0.2), 0.0f);
  loop[loop.size() - 10] = 1.0f;  // a click just before the seam
  sound::echoLooped(loop, 0.05, 0.5, 1.0, 0.0);
  // Four repeats a turn: each echo also carries the ones from earlier turns.
  const double turns = 1.0 / (1.0 - std::pow(0.5, 4));
  EXPECT_NEAR(loop[sound::toSamples(0.05) - 10], 1.0 * turns, 1e-5);
  EXPECT_NEAR(loop[sound::toSamples(0.10) - 10], 0.5 * turns, 1e-5);
  EXPECT_NEAR(loop[loop.size() - 10], 0.125 * turns, 1e-5);  // the fourth echo
}

TEST(Seam, SineWithWholeCyclesJoinsCleanly) {
  // 441 Hz has exactly 100 samples a cycle, so one second loops seamlessly.
  const sound::SeamReport seam = sound::measureSeam(sine(441.0, 1.0));
  EXPECT_LE(seam.jump, seam.jumpP999);
  EXPECT_LE(seam.curvature, seam.curvatureP999);
}

TEST(Seam, ASilentEndShowsAsAGap) {
  sound::Samples s = sine(441.0, 1.0);
  std::fill(s.end() - 4410, s.end(), 0.0f);
  const sound::SeamReport seam = sound::measureSeam(s);
  EXPECT_EQ(seam.endLevel, 0.0);
  EXPECT_NEAR(seam.startLevel, 1.05, 0.01);  // full level against a whole 10% quieter
}

TEST(Seam, CutMidCycleIsFlaggedAsTheWorstStep) {
  sound::Samples s = sine(441.0, 1.0);
  s.resize(s.size() - 25);  // stops at a peak, so the loop jumps from 0.5 to 0
  const sound::SeamReport seam = sound::measureSeam(s);
  EXPECT_GT(seam.jump, seam.jumpP999);
  EXPECT_GE(seam.jumpRank, 0.999);
}

}  // namespace
