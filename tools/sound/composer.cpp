/*
 * Builds note and chord lists by handing text to the notation parsers, each call returning its own
 * list while keep records the first failure for the caller to read once at the end.
 */
#include "composer.h"

namespace sound {

void Composer::keep(const ParseResult& result) {
  // The context is read when the failure happens, so setContext has to come before the part it
  // names.
  if (!result.ok() && error_.empty()) error_ = context_.empty() ? result.error : context_ + ": " + result.error;
}

Notes Composer::notes(std::string_view text, double startStep) {
  Notes out;
  keep(parseNotes(text, stepsPerBar_, out, startStep));
  return out;
}

Chords Composer::chords(std::string_view text, double startStep) {
  Chords out;
  keep(parseChords(text, stepsPerBar_, out, startStep));
  return out;
}

Notes Composer::grid(std::string_view text, int drum, int bars, double startStep) {
  Notes out;
  double steps = 0.0;
  // Spaces and bar lines take no time: "x..x|x..." is 8 steps, so its third copy starts 16 steps
  // after startStep.
  for (char c : text) steps += (c == ' ' || c == '|') ? 0.0 : 1.0;
  for (int bar = 0; bar < bars; ++bar) keep(parseGrid(text, drum, out, startStep + bar * steps));
  return out;
}

Notes Composer::bass(const Chords& chords, std::string_view rhythm, int lowestRoot) {
  Notes out;
  keep(bassFromChords(chords, rhythm, stepsPerBar_, lowestRoot, out));
  return out;
}

Notes Composer::arpeggio(const Chords& chords, std::string_view pattern, int centre) {
  Notes out;
  keep(arpeggioFromChords(chords, pattern, centre, out));
  return out;
}

void append(Notes& notes, const Notes& more) { notes.insert(notes.end(), more.begin(), more.end()); }

}  // namespace sound
