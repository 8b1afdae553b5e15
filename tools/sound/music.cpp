/*
 * Holds the table of tracks, the finishing of a rendered song and the tools that compositions
 * build their form with. A recipe's function writes a song, usually by listing passes over its
 * bars and having them laid end to end; finishing then renders it, evens it out and sets its
 * loudness. Notes carry absolute steps, so each move to another bar shifts them.
 */
#include "music.h"

#include <utility>

#include "dsp.h"
#include "mix_measure.h"

namespace sound {

const std::vector<TrackRecipe>& trackRecipes() {
  static const std::vector<TrackRecipe> kTracks = {
      {"music_1", "bright (title, meadow)", composeTitle},
      {"music_2", "adventurous (desert)", composeAdventure},
      {"music_3", "cold, sparse (snow)", composeTension},
      {"music_4", "echoing (cave)", composeUnderground},
      {"music_5", "a triumphant march (castle, finale)", composeTriumph},
  };
  return kTracks;
}

Samples finishTrack(const Song& song) {
  Samples loop = renderLoop(song);
  // Levelling comes first because it changes the overall loudness and the peaks, which the next
  // call then fixes.
  levelLoop(loop, kMusicEvenDb, kMusicMaxLiftDb);
  normaliseTo(loop, kMusicLufs, kMusicPeakLimit, integratedLoudness);
  return loop;
}

Notes barsOf(const Notes& notes, int fromBar, int toBar, int stepsPerBar) {
  Notes out;
  for (const NoteEvent& n : notes) {
    // Only the start decides, so a note ringing past `toBar` is kept whole. Steps stay counted
    // from the song's start, not from `fromBar`.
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

namespace {

bool named(const std::vector<std::string>& names, const std::string& name) {
  for (const std::string& n : names)
    if (n == name) return true;
  return false;
}

Part* partNamed(Song& song, const std::string& name) {
  for (Part& part : song.parts)
    if (part.name == name) return &part;
  return nullptr;
}

// Where the notes of `part` go in this pass: the part itself, or the one it
// hands them to, and any that double it.
std::vector<std::string> playersOf(const Pass& pass, const std::string& part) {
  // Slot 0 is the main player; a later matching hand-over replaces an earlier one, while doublings
  // add up. Both look up the original part's name.
  std::vector<std::string> players{part};
  for (const auto& [from, to] : pass.handedOver)
    if (from == part) players[0] = to;
  for (const auto& [from, also] : pass.doubled)
    if (from == part) players.push_back(also);
  return players;
}

}  // namespace

Song arrange(const Song& song, const std::vector<Pass>& passes, std::string& error) {
  Song out = song;
  for (Part& part : out.parts) part.notes.clear();
  const int spb = song.stepsPerBar();
  int atBar = 0;
  for (const Pass& pass : passes) {
    // Bars 4 to 12 played when 40 bars are already laid out move by 36 bars.
    const double shift = static_cast<double>((atBar - pass.fromBar) * spb);
    for (const Part& part : song.parts) {
      // Muting drops a part's own material only; it can still receive another part's notes in the
      // same pass.
      if (named(pass.muted, part.name)) continue;
      Notes notes = barsOf(part.notes, pass.fromBar, pass.toBar, spb);
      for (NoteEvent& n : notes) n.step += shift;
      // Transposing before the notes are dealt out means every player, doubling ones included,
      // gets the moved notes.
      for (const auto& [name, semitones] : pass.shifted)
        if (name == part.name) notes = transposed(std::move(notes), semitones);
      for (const std::string& player : playersOf(pass, part.name)) {
        Part* target = partNamed(out, player);
        if (target == nullptr) {
          // The first error is kept, including one the caller already had; the remaining notes are
          // still laid out.
          if (error.empty()) error = song.name + ": a pass hands notes to '" + player + "', which is no part";
          continue;
        }
        append(target->notes, notes);
      }
    }
    atBar += pass.toBar - pass.fromBar;
  }
  out.bars = atBar;
  return out;
}

std::vector<Pass> playedThenVaried(const Song& song, std::vector<Pass> variations) {
  std::vector<Pass> passes{Pass{0, song.bars, {}, {}, {}, {}}};
  for (Pass& p : variations) passes.push_back(std::move(p));
  return passes;
}

}  // namespace sound
