// quarn-gen-sound: writes the game's sound effects and music tracks as
// Ogg Vorbis files into a folder, then decodes each file back and prints its
// length, size and, for music, how cleanly the loop seam joins.
//
// Usage: quarn-gen-sound OUTPUT_FOLDER
#include <cstdio>
#include <string>

#include "effects.h"
#include "music.h"
#include "dsp.h"
#include "vorbis_io.h"

namespace {

// Effects are short and bright; music is long, so it gets a lower quality to
// stay well under a megabyte a track.
constexpr double kEffectQuality = 0.2;
constexpr double kMusicQuality = 0.1;

// Stream serial numbers are derived from the file name (FNV-1a) rather than
// drawn at random, so every run writes the same bytes.
std::uint32_t serialFor(const std::string& name) {
  std::uint32_t hash = 2166136261u;
  for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
  return hash;
}

bool writeSound(const std::string& folder, const std::string& name, const sound::Samples& samples, double quality,
                bool isLoop) {
  const std::string path = folder + "/" + name + ".ogg";
  sound::EncodeOptions options;
  options.quality = quality;
  options.serial = serialFor(name);
  options.title = name;
  std::string bytes, error;
  if (!sound::encodeVorbis(samples, options, bytes, error) || !sound::writeFileAtomically(path, bytes, error)) {
    std::fprintf(stderr, "quarn-gen-sound: %s: %s\n", path.c_str(), error.c_str());
    return false;
  }
  sound::DecodedSound decoded;
  if (!sound::decodeVorbisFile(path, decoded, error)) {
    std::fprintf(stderr, "quarn-gen-sound: %s\n", error.c_str());
    return false;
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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: quarn-gen-sound OUTPUT_FOLDER\n");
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
    ok = writeSound(folder, recipe.name, sound::finishEffect(std::move(raw)), kEffectQuality, false) && ok;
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
    ok = writeSound(folder, recipe.name, sound::finishTrack(song), kMusicQuality, true) && ok;
  }
  return ok ? 0 : 1;
}
