// The game's sound effects, each a short recipe of synthesised tones.
#pragma once

#include <string>
#include <vector>

#include "synth.h"

namespace sound {

/// Loudness (see loudness()) every effect is brought to, and the peak limit.
constexpr double kEffectLoudness = 0.25;
constexpr double kEffectPeakLimit = 0.9;  // leaves room for the codec's overshoot

struct EffectRecipe {
  const char* name;  // the file name without ".ogg", blanks included
  /// Makes the raw sound; sets `error` when a written-out part cannot be read.
  Samples (*make)(std::string& error);
};

/// Every effect the game plays, in a fixed order.
const std::vector<EffectRecipe>& effectRecipes();

/// Makes an effect ready to ship: trims the silent tail, fades both edges so
/// nothing clicks and normalises it to kEffectLoudness.
Samples finishEffect(Samples raw);

}  // namespace sound
