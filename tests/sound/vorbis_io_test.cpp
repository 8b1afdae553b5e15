// Encoding is deterministic and exact in length; decoding reports bad files
// by name instead of failing obscurely.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "sound/vorbis_io.h"

namespace {

// A tone whose pitch keeps rising, from 300 Hz at the start to 1100 Hz after one second: the phase
// in cycles is (300 + 400t)t, and its slope, the frequency, is 300 + 800t.
sound::Samples chirp(std::size_t count) {
  sound::Samples s(count);
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / sound::kSampleRate;
    s[i] = static_cast<float>(0.4 * std::sin(2.0 * 3.14159265358979 * (300.0 + 400.0 * t) * t));
  }
  return s;
}

// The name is the same in every run, so runs stay apart only through the scratch folder that the
// test main puts behind TempDir().
std::string temporaryPath(const std::string& name) {
  return testing::TempDir() + "quarn_sound_" + name;
}

TEST(Vorbis, SameSamplesGiveTheSameBytes) {
  const sound::Samples samples = chirp(20000);
  sound::EncodeOptions options;
  options.title = "chirp";
  std::string a, b, error;
  ASSERT_TRUE(sound::encodeVorbis(samples, options, a, error)) << error;
  ASSERT_TRUE(sound::encodeVorbis(samples, options, b, error)) << error;
  EXPECT_EQ(a, b);
  // The serial is the sole change, so a difference in the bytes can come from nothing else.
  options.serial += 1;
  std::string c;
  ASSERT_TRUE(sound::encodeVorbis(samples, options, c, error)) << error;
  EXPECT_NE(a, c) << "the serial number must reach the stream";
}

TEST(Vorbis, RoundTripKeepsTheExactLengthAndTheSignal) {
  // Vorbis codes blocks whose sizes are powers of two. These counts do not fit them evenly, so the
  // exact length has to survive in the stream itself.
  for (std::size_t count : {std::size_t{1000}, std::size_t{44100}, std::size_t{44101}}) {
    const sound::Samples samples = chirp(count);
    std::string bytes, error;
    ASSERT_TRUE(sound::encodeVorbis(samples, {}, bytes, error)) << error;
    const std::string path = temporaryPath("roundtrip.ogg");
    ASSERT_TRUE(sound::writeFileAtomically(path, bytes, error)) << error;
    sound::DecodedSound decoded;
    ASSERT_TRUE(sound::decodeVorbisFile(path, decoded, error)) << error;
    std::remove(path.c_str());
    // A shorter result would make the loop below read past its end, so a mismatch has to stop the
    // test.
    ASSERT_EQ(decoded.samples.size(), count);
    EXPECT_EQ(decoded.sampleRate, sound::kSampleRate);
    double difference = 0.0, energy = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
      // Samples are compared place by place, so a delay in the decoded sound would raise the
      // difference just as coding noise does.
      difference += std::pow(decoded.samples[i] - samples[i], 2.0);
      energy += std::pow(samples[i], 2.0);
    }
    EXPECT_LT(difference / energy, 0.01) << count << " samples";  // better than 20 dB SNR
  }
}

TEST(Vorbis, RefusesAQualityOutOfRange) {
  sound::EncodeOptions options;
  options.quality = 5.0;
  std::string bytes, error;
  EXPECT_FALSE(sound::encodeVorbis(chirp(100), options, bytes, error));
  EXPECT_NE(error.find("quality"), std::string::npos) << error;
}

TEST(Vorbis, BadFilesAreReportedWithTheirName) {
  struct Case {
    const char* name;
    std::string contents;
    bool create;  // false: the file is not there at all
    const char* problem;
  };
  const Case cases[] = {
      {"missing.ogg", "", false, "cannot open"},
      {"text.ogg", "this is not a sound file at all, just words", true, "not an Ogg Vorbis stream"},
      {"empty.ogg", "", true, ""},
  };
  for (const Case& c : cases) {
    const std::string path = temporaryPath(c.name);
    // A file left by an earlier run would spoil the case where it must be missing.
    std::remove(path.c_str());
    std::string error;
    if (c.create) {
      ASSERT_TRUE(sound::writeFileAtomically(path, c.contents, error)) << error;
    }
    sound::DecodedSound decoded;
    EXPECT_FALSE(sound::decodeVorbisFile(path, decoded, error)) << c.name;
    // rfind with position 0 can match only at the very start, so this checks that the message
    // begins with the path.
    EXPECT_EQ(error.rfind(path, 0), 0u) << "names the file: " << error;
    EXPECT_NE(error.find(c.problem), std::string::npos) << error;
    std::remove(path.c_str());
  }
}

TEST(Vorbis, WriteIntoAMissingFolderNamesTheFile) {
  std::string error;
  EXPECT_FALSE(sound::writeFileAtomically("/nonexistent-folder/x.ogg", "abc", error));
  EXPECT_NE(error.find("/nonexistent-folder/x.ogg"), std::string::npos) << error;
}

}  // namespace
