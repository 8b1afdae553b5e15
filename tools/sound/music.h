// The five music tracks and what they share.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "composer.h"
#include "sequencer.h"

namespace sound {

/// Integrated loudness every track is brought to (LUFS), 8 to 12 dB under
/// the effects that play over it, and the peak limit that leaves room for two
/// effects at once.
constexpr double kMusicLufs = -31.0;
/// How evenly a track is held (each 3 s within this of the whole, in dB), and
/// how far its quiet passes may be raised for it.
constexpr double kMusicEvenDb = 0.5;
constexpr double kMusicMaxLiftDb = 4.0;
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

/// Bars [fromBar, toBar) of a song's material played again, changed so that
/// no return sounds the same: parts left out, a part's notes handed to
/// another part (another instrument), doubled by one, or moved by semitones.
struct Pass {
  int fromBar = 0;
  int toBar = 0;
  std::vector<std::string> muted;
  std::vector<std::pair<std::string, std::string>> handedOver;  // (from, to)
  std::vector<std::pair<std::string, std::string>> doubled;     // (part, also played by)
  std::vector<std::pair<std::string, int>> shifted;             // (part, semitones)
};

/// The song laid out pass after pass: it lasts as long as the passes
/// together. Sets `error` when a pass names a part the song does not have.
Song arrange(const Song& song, const std::vector<Pass>& passes, std::string& error);

/// The whole song as it stands, then the passes: the usual shape of a track,
/// its material once plainly and then again with every return changed.
std::vector<Pass> playedThenVaried(const Song& song, std::vector<Pass> variations);

Song composeTitle(std::string& error);
Song composeAdventure(std::string& error);
Song composeTension(std::string& error);
Song composeUnderground(std::string& error);
Song composeTriumph(std::string& error);

}  // namespace sound
