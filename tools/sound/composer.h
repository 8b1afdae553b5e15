// Writing songs in code: wraps the notation parsers and keeps the first
// problem, so a composition reads as a list of parts without error plumbing
// on every line.
#pragma once

#include <string>
#include <string_view>

#include "sequencer.h"

namespace sound {

class Composer {
 public:
  explicit Composer(int stepsPerBar) : stepsPerBar_(stepsPerBar) {}

  Notes notes(std::string_view text, double startStep = 0.0);
  Chords chords(std::string_view text, double startStep = 0.0);
  /// A drum grid; `bars` copies of it laid end to end from `startStep`.
  Notes grid(std::string_view text, int drum, int bars = 1, double startStep = 0.0);
  Notes bass(const Chords& chords, std::string_view rhythm, int lowestRoot);
  Notes arpeggio(const Chords& chords, std::string_view pattern, int centre);

  /// Bars of `text`, for laying repeats end to end.
  double stepsOfBars(int bars) const { return static_cast<double>(bars) * stepsPerBar_; }

  /// The first problem met, prefixed with `where` (empty when all went well).
  const std::string& error() const { return error_; }
  void setContext(std::string where) { context_ = std::move(where); }

 private:
  void keep(const ParseResult& result);

  int stepsPerBar_;
  std::string context_;
  std::string error_;
};

/// Appends `more` to `notes`.
void append(Notes& notes, const Notes& more);

}  // namespace sound
