#include "music.h"

#include "dsp.h"
#include "mix_measure.h"

namespace sound {

const std::vector<TrackRecipe>& trackRecipes() {
  static const std::vector<TrackRecipe> kTracks = {
      {"music_1", "bright", composeTitle},
      {"music_2", "adventurous", composeAdventure},
      {"music_3", "tense", composeTension},
      {"music_4", "underground", composeUnderground},
      {"music_5", "triumphant", composeTriumph},
  };
  return kTracks;
}

Samples finishTrack(const Song& song) {
  Samples loop = renderLoop(song);
  normaliseTo(loop, kMusicLufs, kMusicPeakLimit, integratedLoudness);
  return loop;
}

Notes barsOf(const Notes& notes, int fromBar, int toBar, int stepsPerBar) {
  Notes out;
  for (const NoteEvent& n : notes) {
    if (n.step >= fromBar * stepsPerBar && n.step < toBar * stepsPerBar) out.push_back(n);
  }
  return out;
}

Notes grooveBars(Composer& c, const Groove& groove, int fromBar, int toBar) {
  Notes out;
  const int bars = toBar - fromBar;
  const double start = c.stepsOfBars(fromBar);
  append(out, c.grid(groove.kick, 36, bars, start));
  append(out, c.grid(groove.snare, groove.snareDrum, bars, start));
  append(out, c.grid(groove.hat, groove.hatDrum, bars, start));
  return out;
}

}  // namespace sound
