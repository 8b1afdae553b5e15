// Decodes every shipped sound and checks what the game relies on: each file
// is there under its exact name, has a sensible length, is audible, starts
// and ends without a click, effects share one loudness, music loops without a
// bump at the seam, and effects and music together keep the mix's bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "sound/effects.h"
#include "sound/mix_measure.h"
#include "sound/dsp.h"
#include "sound/vorbis_io.h"

namespace {

struct Expected {
  const char* name;
  double minSeconds;
  double maxSeconds;
};

// Most effects are short; four moments may take longer.
constexpr double kShort = 0.5;
constexpr Expected kEffects[] = {
    {"Button", 0.02, kShort},          {"Pause On", 0.05, kShort},      {"Pause Off", 0.05, kShort},
    {"Reach Gate", 0.1, kShort},       {"Level Complete", 1.0, 6.0},    {"Game Win", 2.0, 9.0},
    {"Coin", 0.05, kShort},            {"Gain Powerup", 0.1, kShort},   {"Gain Life", 0.1, kShort},
    {"Hurry", 0.5, 3.0},               {"Jump Small", 0.05, kShort},    {"Powerup Appears", 0.1, kShort},
    {"Bump", 0.03, kShort},            {"Break Block", 0.05, kShort},   {"Fireball", 0.05, kShort},
    {"Hurt", 0.1, kShort},             {"Player Dies", 0.8, 4.0},       {"Step On", 0.03, kShort},
    {"Hit", 0.03, kShort},
};
constexpr Expected kTracks[] = {
    {"music_1", sound::kMinTrackSeconds, sound::kMaxTrackSeconds},
    {"music_2", sound::kMinTrackSeconds, sound::kMaxTrackSeconds},
    {"music_3", sound::kMinTrackSeconds, sound::kMaxTrackSeconds},
    {"music_4", sound::kMinTrackSeconds, sound::kMaxTrackSeconds},
    {"music_5", sound::kMinTrackSeconds, sound::kMaxTrackSeconds},
};

constexpr double kMinRms = 0.02;     // well above codec noise, far below our levels
constexpr double kEdgeLimit = 0.05;  // a codec's ripple around zero, not a step
constexpr double kEdgeWindowSeconds = 0.001;
constexpr double kLoudnessToleranceDb = 2.0;
constexpr long kMaxShortEffectBytes = 16 * 1024;
constexpr long kMaxLongEffectBytes = 128 * 1024;
constexpr double kMinEdgeLevel = 0.2;  // of the track's RMS, over the 50 ms each side of the seam

std::string pathOf(const Expected& e) { return std::string(QUARN_RES_DIR) + "/sound/" + e.name + ".ogg"; }

long fileSize(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return -1;
  std::fseek(f, 0, SEEK_END);
  const long size = std::ftell(f);
  std::fclose(f);
  return size;
}

double maxAbs(const sound::Samples& s, std::size_t from, std::size_t to) {
  double m = 0.0;
  for (std::size_t i = from; i < to && i < s.size(); ++i) m = std::max(m, static_cast<double>(std::fabs(s[i])));
  return m;
}

class ShippedSound : public testing::TestWithParam<Expected> {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(sound::decodeVorbisFile(pathOf(GetParam()), decoded_, error)) << error;
  }

  void expectAudibleMonoOfTheExpectedLength() const {
    const Expected& e = GetParam();
    EXPECT_EQ(decoded_.channels, 1);
    EXPECT_EQ(decoded_.sampleRate, sound::kSampleRate);
    EXPECT_GE(decoded_.seconds(), e.minSeconds);
    EXPECT_LE(decoded_.seconds(), e.maxSeconds);
    EXPECT_GT(sound::rms(decoded_.samples), kMinRms);
    EXPECT_LE(sound::peak(decoded_.samples), 1.0) << "clips";
  }

  sound::DecodedSound decoded_;
};

using ShippedEffect = ShippedSound;
using ShippedTrack = ShippedSound;

TEST_P(ShippedEffect, IsAudibleMonoOfTheExpectedLengthAndSmall) {
  expectAudibleMonoOfTheExpectedLength();
  const long size = fileSize(pathOf(GetParam()));
  EXPECT_LE(size, GetParam().maxSeconds > kShort ? kMaxLongEffectBytes : kMaxShortEffectBytes);
}

TEST_P(ShippedEffect, StartsAndEndsWithoutAClick) {
  const auto& s = decoded_.samples;
  ASSERT_FALSE(s.empty());
  EXPECT_LE(std::fabs(s.front()), kEdgeLimit);
  EXPECT_LE(maxAbs(s, s.size() - std::min(s.size(), sound::toSamples(kEdgeWindowSeconds)), s.size()), kEdgeLimit);
}

TEST_P(ShippedEffect, SharesOneLoudnessWithTheOthers) {
  EXPECT_NEAR(sound::maxMomentaryLoudness(decoded_.samples), sound::kEffectLufs, kLoudnessToleranceDb);
}

TEST_P(ShippedTrack, IsAudibleMonoOfTheExpectedLengthAndSmall) {
  expectAudibleMonoOfTheExpectedLength();
  EXPECT_LE(fileSize(pathOf(GetParam())), sound::kMaxTrackBytes);
}

// The last sample must flow into the first: neither the step across the seam
// nor its second difference may stand out against the rest of the track.
TEST_P(ShippedTrack, LoopsWithoutABumpAtTheSeam) {
  const sound::SeamReport seam = sound::measureSeam(decoded_.samples);
  EXPECT_LE(seam.jump, seam.jumpP999) << "jump rank " << seam.jumpRank;
  EXPECT_LE(seam.curvature, seam.curvatureP999) << "kink rank " << seam.curvatureRank;
  EXPECT_GE(seam.endLevel, kMinEdgeLevel) << "the loop fades out before the seam";
  EXPECT_GE(seam.startLevel, kMinEdgeLevel) << "the loop starts with a gap";
}

std::string nameOf(const testing::TestParamInfo<Expected>& info) {
  std::string name = info.param.name;
  std::replace(name.begin(), name.end(), ' ', '_');
  return name;
}

INSTANTIATE_TEST_SUITE_P(Effects, ShippedEffect, testing::ValuesIn(kEffects), nameOf);
INSTANTIATE_TEST_SUITE_P(Music, ShippedTrack, testing::ValuesIn(kTracks), nameOf);

TEST(ShippedSounds, GeneratorMakesNoEffectOutsideTheList) {
  for (const sound::EffectRecipe& recipe : sound::effectRecipes()) {
    const bool listed = std::any_of(std::begin(kEffects), std::end(kEffects),
                                    [&](const Expected& e) { return recipe.name == std::string(e.name); });
    EXPECT_TRUE(listed) << recipe.name;
  }
}

// Every gameplay effect clear over every level track, through a phone
// speaker too, and no clipping with two effects over the music.
TEST(ShippedSounds, KeepTheBoundsOfTheMix) {
  auto read = [](const char* name, std::vector<sound::SoundFile>& into) {
    sound::DecodedSound decoded;
    std::string error;
    const std::string path = std::string(QUARN_RES_DIR) + "/sound/" + name + ".ogg";
    ASSERT_TRUE(sound::decodeVorbisFile(path, decoded, error)) << error;
    into.push_back({name, std::move(decoded.samples), fileSize(path)});
  };
  std::vector<sound::SoundFile> effects, tracks;
  for (const Expected& e : kEffects) read(e.name, effects);
  for (const Expected& t : kTracks) read(t.name, tracks);
  const sound::MixReport report = sound::measureMix(effects, tracks);
  EXPECT_TRUE(report.problems.empty()) << sound::formatReport(report);
}

}  // namespace
