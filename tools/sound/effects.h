// The game's sound effects, each a short recipe of synthesised tones.
#pragma once

#include <string>
#include <vector>

#include "synth.h"

namespace sound {

/// Loudness every effect is brought to (its loudest 400 ms, in LUFS: see
/// maxMomentaryLoudness), 10 dB over the music, and the peak limit: two
/// effects and the music together stay under full scale.
constexpr double kEffectLufs = -19.5;
constexpr double kEffectPeakLimit = 0.32;
/// The highest peak of a shipped (decoded) effect, the codec's ringing included.
constexpr double kEffectShippedPeak = 0.38;

struct EffectRecipe {
  const char* name;  // the file name without ".ogg", blanks included
  /// Makes the raw sound; sets `error` when a written-out part cannot be read.
  Samples (*make)(std::string& error);
};

/// Every effect the game plays, in a fixed order.
const std::vector<EffectRecipe>& effectRecipes();

/// Makes an effect ready to ship: trims the silent tail, fades both edges so
/// nothing clicks and brings it to kEffectLufs.
Samples finishEffect(Samples raw);

}  // namespace sound
