// The five music tracks and what they share.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "composer.h"
#include "sequencer.h"

namespace sound {

/// Integrated loudness every track is brought to (LUFS), 10 dB under the
/// effects that play over it, and the peak limit that leaves room for two
/// effects at once.
constexpr double kMusicLufs = -29.5;
constexpr double kMusicPeakLimit = 0.17;
/// The highest peak of a shipped (decoded) track.
constexpr double kMusicShippedPeak = 0.19;

struct TrackRecipe {
  const char* name;  // file name without ".ogg"
  const char* mood;
  /// Writes the song; sets `error` when a written-out part cannot be read.
  Song (*compose)(std::string& error);
};

/// music_1 (the title track) to music_5.
const std::vector<TrackRecipe>& trackRecipes();

/// Renders a song as a seamless loop at the music loudness.
Samples finishTrack(const Song& song);

// ---- helpers for the compositions ------------------------------------------

/// The notes of `notes` that start in [fromBar, toBar).
Notes barsOf(const Notes& notes, int fromBar, int toBar, int stepsPerBar);

/// A one-bar drum groove: grids of kick, snare (or rim) and hat.
struct Groove {
  std::string_view kick;
  std::string_view snare;
  std::string_view hat;
  int snareDrum = 38;
  int hatDrum = 42;
};

/// `groove` repeated over bars [fromBar, toBar).
Notes grooveBars(Composer& c, const Groove& groove, int fromBar, int toBar);

Song composeTitle(std::string& error);
Song composeAdventure(std::string& error);
Song composeTension(std::string& error);
Song composeUnderground(std::string& error);
Song composeTriumph(std::string& error);

}  // namespace sound
