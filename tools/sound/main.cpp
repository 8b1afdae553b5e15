// quarn-gen-sound: writes the game's sound effects and music tracks as
// Ogg Vorbis files into a folder, then decodes each file back and prints its
// length, size and, for music, how cleanly the loop seam joins.
//
// Usage: quarn-gen-sound OUTPUT_FOLDER
//        quarn-gen-sound --measure FOLDER   how the files of FOLDER sit in the
//                                           mix; exit 1 when a bound is broken
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "dsp.h"
#include "effects.h"
#include "mix_measure.h"
#include "music.h"
#include "vorbis_io.h"

namespace {

// Effects are short: a high quality costs little and keeps the codec from
// overshooting their limited peaks. Music is long, so it gets a lower
// quality to stay small.
constexpr double kEffectQuality = 0.6;
constexpr double kMusicQuality = 0.1;

// Stream serial numbers are derived from the file name (FNV-1a) rather than
// drawn at random, so every run writes the same bytes.
std::uint32_t serialFor(const std::string& name) {
  std::uint32_t hash = 2166136261u;
  for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
  return hash;
}

// The codec rings around sharp edges, so a decoded file can peak over what
// was encoded; such a file is encoded again from a quieter copy until its
// decoded peak is within `shippedPeak`.
constexpr int kPeakRetries = 4;

bool writeSound(const std::string& folder, const std::string& name, sound::Samples samples, double quality,
                double shippedPeak, bool isLoop) {
  const std::string path = folder + "/" + name + ".ogg";
  sound::EncodeOptions options;
  options.quality = quality;
  options.serial = serialFor(name);
  options.title = name;
  std::string bytes, error;
  sound::DecodedSound decoded;
  for (int attempt = 0; attempt <= kPeakRetries; ++attempt) {
    if (!sound::encodeVorbis(samples, options, bytes, error) || !sound::writeFileAtomically(path, bytes, error)) {
      std::fprintf(stderr, "quarn-gen-sound: %s: %s\n", path.c_str(), error.c_str());
      return false;
    }
    if (!sound::decodeVorbisFile(path, decoded, error)) {
      std::fprintf(stderr, "quarn-gen-sound: %s\n", error.c_str());
      return false;
    }
    const double overshoot = sound::peak(decoded.samples) / shippedPeak;
    if (overshoot <= 1.0) break;
    for (float& x : samples) x = static_cast<float>(x / overshoot);
  }
  std::printf("%-18s %8.3f s %8zu bytes  rms %.3f  peak %.3f", (name + ".ogg").c_str(), decoded.seconds(),
              bytes.size(), sound::rms(decoded.samples), sound::peak(decoded.samples));
  if (isLoop) {
    const sound::SeamReport seam = sound::measureSeam(decoded.samples);
    std::printf("  seam jump %.4f (rank %.3f, p99.9 %.4f) kink %.4f (rank %.3f, p99.9 %.4f) edges %.2f/%.2f",
                seam.jump, seam.jumpRank, seam.jumpP999, seam.curvature, seam.curvatureRank, seam.curvatureP999,
                seam.endLevel, seam.startLevel);
  } else {
    std::printf("  loudness %.3f", sound::loudness(decoded.samples));
  }
  std::printf("\n");
  return true;
}

bool readSound(const std::string& folder, const std::string& name, std::vector<sound::SoundFile>& into) {
  sound::SoundFile file;
  file.name = name;
  const std::string path = folder + "/" + name + ".ogg";
  sound::DecodedSound decoded;
  std::string error;
  if (!sound::decodeVorbisFile(path, decoded, error)) {
    std::fprintf(stderr, "quarn-gen-sound: %s\n", error.c_str());
    return false;
  }
  file.samples = std::move(decoded.samples);
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    std::fseek(f, 0, SEEK_END);
    file.bytes = std::ftell(f);
    std::fclose(f);
  }
  into.push_back(std::move(file));
  return true;
}

int measure(const std::string& folder) {
  std::vector<sound::SoundFile> effects, tracks;
  bool ok = true;
  for (const sound::EffectRecipe& recipe : sound::effectRecipes()) ok = readSound(folder, recipe.name, effects) && ok;
  for (const sound::TrackRecipe& recipe : sound::trackRecipes()) ok = readSound(folder, recipe.name, tracks) && ok;
  if (!ok) return 1;
  const sound::MixReport report = sound::measureMix(effects, tracks);
  std::fputs(sound::formatReport(report).c_str(), stdout);
  return report.problems.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--measure") return measure(argv[2]);
  if (argc != 2) {
    std::fprintf(stderr, "usage: quarn-gen-sound OUTPUT_FOLDER\n       quarn-gen-sound --measure FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  bool ok = true;
  for (const sound::EffectRecipe& recipe : sound::effectRecipes()) {
    std::string error;
    sound::Samples raw = recipe.make(error);
    if (!error.empty()) {
      std::fprintf(stderr, "quarn-gen-sound: %s: %s\n", recipe.name, error.c_str());
      ok = false;
      continue;
    }
    ok = writeSound(folder, recipe.name, sound::finishEffect(std::move(raw)), kEffectQuality, sound::kEffectShippedPeak,
                    false) &&
         ok;
  }
  for (const sound::TrackRecipe& recipe : sound::trackRecipes()) {
    std::string error;
    const sound::Song song = recipe.compose(error);
    if (error.empty()) error = sound::checkSong(song);
    if (!error.empty()) {
      std::fprintf(stderr, "quarn-gen-sound: %s\n", error.c_str());
      ok = false;
      continue;
    }
    ok = writeSound(folder, recipe.name, sound::finishTrack(song), kMusicQuality, sound::kMusicShippedPeak, true) && ok;
  }
  return ok ? 0 : 1;
}
