/*
 * Turns short text notation into timed notes and mixes those into audio samples. Notes, bass
 * rhythms and arpeggio patterns pass through tokenize and then BarWalker, while chords are
 * tokenized but placed by a loop of their own. The chord list must be ready before bass, arpeggio,
 * pad or harmony notes are made, because each of these reads its pitches from it. Positions and
 * lengths stay in steps from the start of the song until renderParts converts them to sample
 * offsets. The parsers append to the caller's list, so a failed parse can leave the notes read
 * before the error in it.
 */
#include "sequencer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <tuple>

#include "dsp.h"

namespace sound {

namespace {

// In note text '>' selects the accent and other notes are plain. In a drum grid 'x' is as loud as
// an accent and 'o' takes the soft value.
constexpr double kAccentVelocity = 1.0;
constexpr double kPlainVelocity = 0.85;
constexpr double kSoftGridVelocity = 0.55;
// Lowest and highest interval from a melody note down to its harmony note.
constexpr int kHarmonyMinGap = 3;
constexpr int kHarmonyMaxGap = 9;
// A close voicing spans this many semitones below and above its centre.
constexpr int kVoicingBelow = 6;
// The upper edge is exclusive, so the window holds exactly twelve pitches and each pitch class has
// one place in it. Another width would leave some tones with two places or none.
constexpr int kVoicingAbove = 6;
// How long a one-shot render keeps going after the last note for the echo.
constexpr double kEchoTailRepeats = 10.0;
// Low enough to remove a constant offset while leaving the bass notes nearly untouched.
constexpr double kDcBlockHz = 18.0;

// "C4.2>" becomes body "C4", length 2 and accent set. The bodies "r" and "-" are kept as plain
// text here; BarWalker gives them their meaning as rest and hold.
struct Token {
  std::string body;
  double length = -1.0;  // < 0: keep the last length
  bool accent = false;
  bool barLine = false;
};

std::string describe(const Token& token) { return "'" + token.body + "'"; }

// Splits notation into tokens; a bracketed group is one token.
bool tokenize(std::string_view text, std::vector<Token>& tokens, std::string& error) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (std::isspace(static_cast<unsigned char>(text[i]))) {
      ++i;
      continue;
    }
    Token token;
    if (text[i] == '|') {
      token.barLine = true;
      tokens.push_back(token);
      ++i;
      continue;
    }
    const std::size_t start = i;
    if (text[i] == '[') {
      const std::size_t close = text.find(']', i);
      if (close == std::string_view::npos) {
        error = "unclosed '[' at character " + std::to_string(i);
        return false;
      }
      // Text straight after the ']' is still gathered into the body by the loop below, and
      // parseNotes then refuses a body that doesn't end in ']'.
      i = close + 1;
    }
    while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])) && text[i] != '.' &&
           text[i] != '>' && text[i] != '|') {
      ++i;
    }
    token.body = std::string(text.substr(start, i - start));
    if (i < text.size() && text[i] == '.') {
      const std::size_t numberStart = ++i;
      while (i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.')) ++i;
      const std::string number(text.substr(numberStart, i - numberStart));
      char* end = nullptr;
      token.length = std::strtod(number.c_str(), &end);
      if (number.empty() || *end != '\0' || token.length <= 0.0) {
        error = "bad length in '" + std::string(text.substr(start, i - start)) + "'";
        return false;
      }
    }
    if (i < text.size() && text[i] == '>') {
      token.accent = true;
      ++i;
    }
    // Catches a length or accent with nothing before it, such as ".2". Later code calls front()
    // and back() on the body and relies on it not being empty.
    if (token.body.empty()) {
      error = "empty token at character " + std::to_string(start);
      return false;
    }
    tokens.push_back(token);
  }
  return true;
}

// "C4" = 60, "F#3", "Bb5"; octave numbers may be negative.
std::optional<int> parsePitch(std::string_view s) {
  // Indexed by letter from A, but the values count semitones up from C, where the octave number
  // changes.
  static constexpr int kLetterClass[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (s.empty()) return std::nullopt;
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
  if (letter < 'A' || letter > 'G') return std::nullopt;
  int pitchClass = kLetterClass[letter - 'A'];
  std::size_t i = 1;
  while (i < s.size() && (s[i] == '#' || s[i] == 'b')) pitchClass += s[i++] == '#' ? 1 : -1;
  const std::string octaveText(s.substr(i));
  if (octaveText.empty()) return std::nullopt;
  char* end = nullptr;
  const long octave = std::strtol(octaveText.c_str(), &end, 10);
  if (*end != '\0' || octave < -1 || octave > 9) return std::nullopt;
  // Bb5 is 11 - 1 + 12 * 6 = 82. The accidental is added before the octave and isn't wrapped, so
  // Cb4 is 59, just below C4, and B#4 is 72.
  return pitchClass + 12 * (static_cast<int>(octave) + 1);
}

std::optional<Chord> parseChordSymbol(std::string_view s) {
  static const std::map<std::string, std::vector<int>> kQualities = {
      {"", {0, 4, 7}},        {"m", {0, 3, 7}},        {"7", {0, 4, 7, 10}},   {"m7", {0, 3, 7, 10}},
      {"maj7", {0, 4, 7, 11}}, {"dim", {0, 3, 6}},     {"aug", {0, 4, 8}},     {"sus2", {0, 2, 7}},
      {"sus4", {0, 5, 7}},    {"6", {0, 4, 7, 9}},     {"m6", {0, 3, 7, 9}},   {"add9", {0, 4, 7, 14}},
  };
  // Borrows parsePitch by adding an octave to the root letter and its accidental. An empty symbol
  // becomes "4" and fails here, before the substr below could throw.
  const auto root = parsePitch(std::string(s.substr(0, s.size() > 1 && (s[1] == '#' || s[1] == 'b') ? 2 : 1)) + "4");
  if (!root) return std::nullopt;
  const std::size_t qualityStart = s.size() > 1 && (s[1] == '#' || s[1] == 'b') ? 2 : 1;
  const auto quality = kQualities.find(std::string(s.substr(qualityStart)));
  if (quality == kQualities.end()) return std::nullopt;
  Chord chord;
  // Only the pitch class is kept, as each user of the chord picks its own octave: Cb parses as 59
  // and is stored as 11. Step and length are left for parseChords to fill in.
  chord.root = ((*root % 12) + 12) % 12;
  chord.intervals = quality->second;
  return chord;
}

// Walks tokens, keeping positions, lengths and bar lines, and hands every
// sounding token to `strike`, which returns the notes it made so a following
// hold can lengthen them.
class BarWalker {
 public:
  // firstLength applies until a token brings a length of its own.
  BarWalker(int stepsPerBar, double startStep, double firstLength)
      : stepsPerBar_(stepsPerBar), position_(startStep), barStart_(startStep), length_(firstLength) {}

  // The numbers from strike go into the pitch field unchanged. They are real pitches for
  // parseNotes, but scale degrees for the bass and voicing indices for the arpeggio, which those
  // callers turn into pitches afterwards.
  template <typename Strike>
  bool walk(const std::vector<Token>& tokens, Notes& out, std::string& error, Strike strike) {
    // Indices rather than pointers, because out may reallocate as it grows.
    std::vector<std::size_t> lastGroup;
    for (const Token& token : tokens) {
      if (token.barLine) {
        if (!closeBar(error)) return false;
        continue;
      }
      // A written length stays in force for the tokens after it, including one written on a rest
      // or a hold.
      if (token.length > 0.0) length_ = token.length;
      if (token.body == "-") {
        // "C4.4 -.2" gives one note of six steps, and a held group is lengthened in all its notes.
        // After a rest the group is empty, so a hold only moves time on.
        for (std::size_t index : lastGroup) out[index].length += length_;
      } else if (token.body == "r") {
        lastGroup.clear();
      } else {
        std::vector<int> pitches;
        if (!strike(token, position_, pitches)) {
          error = "cannot read " + describe(token) + " in bar " + std::to_string(barNumber_);
          return false;
        }
        lastGroup.clear();
        for (int pitch : pitches) {
          lastGroup.push_back(out.size());
          out.push_back({position_, length_, pitch, token.accent ? kAccentVelocity : kPlainVelocity});
        }
      }
      position_ += length_;
    }
    return true;
  }

  // Lets a caller check the total when the text has no closing bar line, as bassFromChords does.
  double position() const { return position_; }

 private:
  bool closeBar(std::string& error) {
    const double steps = position_ - barStart_;
    // The tolerance absorbs rounding when fractional lengths are added up.
    if (std::fabs(steps - stepsPerBar_) > 1e-9) {
      error = "bar " + std::to_string(barNumber_) + " has " + std::to_string(steps) + " steps, not " +
              std::to_string(stepsPerBar_);
      return false;
    }
    barStart_ = position_;
    ++barNumber_;
    return true;
  }

  int stepsPerBar_;
  double position_;
  double barStart_;
  double length_;
  int barNumber_ = 1;
};

// A chord owns its first step but not its end, so with chords at 0 to 16 and 16 to 32, step 16
// belongs to the second. The small tolerance gives a step that rounding left just short of 16 to
// the second as well. Returns null before, between or after chords, and callers skip those notes.
const Chord* chordAt(const Chords& chords, double step) {
  for (const Chord& chord : chords) {
    if (step >= chord.step - 1e-9 && step < chord.step + chord.length - 1e-9) return &chord;
  }
  return nullptr;
}

// Moves each tone by octaves into the window around centre, so neighbouring chords stay in one
// register. A minor around 57 has the window 51 to 62: A lands on 57, C on 60 and E on 52, giving
// 52, 57, 60.
std::vector<int> closeVoicing(const Chord& chord, int centre) {
  std::vector<int> pitches;
  for (int interval : chord.intervals) {
    int pitch = chord.root + interval;
    while (pitch < centre - kVoicingBelow) pitch += 12;
    while (pitch >= centre + kVoicingAbove) pitch -= 12;
    pitches.push_back(pitch);
  }
  std::sort(pitches.begin(), pitches.end());
  pitches.erase(std::unique(pitches.begin(), pitches.end()), pitches.end());
  return pitches;
}

// Indices past either end continue into the next octave, rounding down for negatives. With three
// tones, 4 is the second tone an octave up and -1 is the top tone an octave down. The voicing must
// not be empty, since its size is the divisor.
int chordTone(const std::vector<int>& voicing, int index) {
  const int n = static_cast<int>(voicing.size());
  const int octave = index >= 0 ? index / n : -((-index + n - 1) / n);
  return voicing[static_cast<std::size_t>(index - octave * n)] + 12 * octave;
}

// Takes the latest end rather than the last entry's, and gives 0 for no chords, so the loops that
// fill the song don't run.
double songEnd(const Chords& chords) {
  double end = 0.0;
  for (const Chord& chord : chords) end = std::max(end, chord.step + chord.length);
  return end;
}

ParseResult fail(std::string_view what, const std::string& error) {
  return ParseResult{std::string(what) + ": " + error};
}

// Renders every part into `dry`, and the echo sends into `send`, through
// `place` (wrapping or growing).
template <typename Place>
void renderParts(const Song& song, Samples& dry, Samples& send, Place place) {
  const double stepSeconds = song.stepSeconds();
  for (const Part& part : song.parts) {
    // Repeated notes are synthesized once per part. The key leaves out the step, so a voice's
    // sound must not depend on where the note falls. Each part needs its own cache because its
    // voice differs.
    std::map<std::tuple<int, double, double>, Samples> cache;
    for (const NoteEvent& note : part.notes) {
      const auto key = std::make_tuple(note.pitch, note.length, note.velocity);
      auto found = cache.find(key);
      if (found == cache.end()) found = cache.emplace(key, part.voice(note, stepSeconds)).first;
      // Worked out from the absolute step each time, so rounding to whole samples can't build up
      // over the song.
      const std::size_t offset = toSamples(note.step * stepSeconds);
      place(dry, found->second, offset, part.gain);
      // The send includes the part's gain, so turning a part down lowers its echo equally.
      if (part.echoSend > 0.0) place(send, found->second, offset, part.gain * part.echoSend);
    }
  }
}

}  // namespace

ParseResult parseNotes(std::string_view text, int stepsPerBar, Notes& out, double startStep) {
  std::vector<Token> tokens;
  std::string error;
  if (!tokenize(text, tokens, error)) return fail("notes", error);
  BarWalker walker(stepsPerBar, startStep, 1.0);
  const bool ok = walker.walk(tokens, out, error, [](const Token& token, double, std::vector<int>& pitches) {
    std::string_view body = token.body;
    if (body.front() == '[') {
      if (body.back() != ']') return false;
      std::vector<Token> inner;
      std::string innerError;
      // The brackets are stripped and the inside is read as notation again; "[]" has no tokens and
      // is refused.
      if (!tokenize(body.substr(1, body.size() - 2), inner, innerError) || inner.empty()) return false;
      for (const Token& t : inner) {
        const auto pitch = parsePitch(t.body);
        // The length belongs after the bracket, as in "[C4 E4].4", since the notes of a group
        // share one. Rests and holds inside fail because they aren't pitches.
        if (!pitch || t.length > 0.0 || t.barLine) return false;
        pitches.push_back(*pitch);
      }
      return true;
    }
    const auto pitch = parsePitch(body);
    if (!pitch) return false;
    pitches.push_back(*pitch);
    return true;
  });
  return ok ? ParseResult{} : fail("notes", error);
}

ParseResult parseChords(std::string_view text, int stepsPerBar, Chords& out, double startStep) {
  std::vector<Token> tokens;
  std::string error;
  if (!tokenize(text, tokens, error)) return fail("chords", error);
  double position = startStep;
  // A chord lasts a whole bar unless a length is written.
  double length = stepsPerBar;
  for (const Token& token : tokens) {
    // Bar lines are only for the reader here and aren't checked; lengths alone place the chords.
    // In sixteen-step bars "D | A.8 G" puts D at 0, A at 16 and G at 24, and the 8 stays in force
    // for later chords.
    if (token.barLine) continue;
    if (token.length > 0.0) length = token.length;
    if (token.body == "-") {
      if (out.empty()) return fail("chords", "'-' before any chord");
      out.back().length += length;
    } else {
      auto chord = parseChordSymbol(token.body);
      if (!chord) return fail("chords", "unknown chord " + describe(token));
      chord->step = position;
      chord->length = length;
      out.push_back(*chord);
    }
    position += length;
  }
  return {};
}

// Each mark takes one step, and '.' and '-' are silent steps. Spaces and bar lines take no time,
// so they can be used freely for grouping. There is no bar check, so a single "x" is a valid grid.
ParseResult parseGrid(std::string_view grid, int pitch, Notes& out, double startStep) {
  double position = startStep;
  for (char c : grid) {
    if (c == ' ' || c == '|') continue;
    if (c == 'x' || c == 'o') {
      out.push_back({position, 1.0, pitch, c == 'x' ? kAccentVelocity : kSoftGridVelocity});
    } else if (c != '.' && c != '-') {
      return fail("drums", std::string("unknown grid mark '") + c + "'");
    }
    position += 1.0;
  }
  return {};
}

ParseResult bassFromChords(const Chords& chords, std::string_view rhythm, int stepsPerBar,
                           int lowestRoot, Notes& out) {
  std::vector<Token> tokens;
  std::string error;
  if (!tokenize(rhythm, tokens, error)) return fail("bass", error);
  // One bar of the rhythm, with scale degrees still in the pitch field.
  Notes bar;
  BarWalker walker(stepsPerBar, 0.0, 1.0);
  const bool ok = walker.walk(tokens, bar, error, [](const Token& token, double, std::vector<int>& degrees) {
    if (token.body.size() != 1 || std::string_view("13578").find(token.body[0]) == std::string_view::npos)
      return false;
    degrees.push_back(token.body[0] - '0');
    return true;
  });
  if (!ok) return fail("bass", error);
  // The bar is repeated at a fixed stride, so a short or long rhythm would leave gaps or overlap
  // the next bar.
  if (std::fabs(walker.position() - stepsPerBar) > 1e-9) {
    return fail("bass", "rhythm has " + std::to_string(walker.position()) + " steps, not one bar of " +
                            std::to_string(stepsPerBar));
  }
  const double end = songEnd(chords);
  for (double barStart = 0.0; barStart < end; barStart += stepsPerBar) {
    for (const NoteEvent& event : bar) {
      // Looked up for each note, so a chord change inside a bar is followed. A note held across
      // the change keeps the pitch of the chord it began on.
      const Chord* chord = chordAt(chords, barStart + event.step);
      if (chord == nullptr) continue;
      // Puts the root in the octave starting at lowestRoot: with 38, D becomes 38, A becomes 45
      // and C# becomes 49.
      int root = chord->root;
      while (root < lowestRoot) root += 12;
      while (root >= lowestRoot + 12) root -= 12;
      // Degrees pick the chord's own tones by place, so 3 is a minor third in a minor chord and
      // the fourth in a sus4. A 7 over a triad falls back to the octave.
      const auto& iv = chord->intervals;
      int offset = 0;
      switch (event.pitch) {
        case 3: offset = iv.size() > 1 ? iv[1] : 4; break;
        case 5: offset = iv.size() > 2 ? iv[2] : 7; break;
        case 7: offset = iv.size() > 3 ? iv[3] : 12; break;
        case 8: offset = 12; break;
        default: break;
      }
      NoteEvent note = event;
      note.step += barStart;
      note.pitch = root + offset;
      out.push_back(note);
    }
  }
  return {};
}

ParseResult arpeggioFromChords(const Chords& chords, std::string_view pattern, int centre, Notes& out) {
  std::vector<Token> tokens;
  std::string error;
  if (!tokenize(pattern, tokens, error)) return fail("arpeggio", error);
  Notes cycle;
  // A bar too long to matter, because a pattern may have any length. For the same reason a '|' in
  // a pattern is refused, as it would close the bar far too early.
  BarWalker walker(1 << 20, 0.0, 1.0);
  const bool ok = walker.walk(tokens, cycle, error, [](const Token& token, double, std::vector<int>& indices) {
    char* end = nullptr;
    // Negative indices are allowed and reach below the voicing. A lone "-" never gets here, since
    // the walker takes it as a hold.
    const long index = std::strtol(token.body.c_str(), &end, 10);
    if (*end != '\0') return false;
    indices.push_back(static_cast<int>(index));
    return true;
  });
  if (!ok) return fail("arpeggio", error);
  double cycleLength = 0.0;
  for (const NoteEvent& n : cycle) cycleLength = std::max(cycleLength, n.step + n.length);
  // A pattern of rests alone has zero length, and the loop below would never advance.
  if (cycleLength <= 0.0) return fail("arpeggio", "empty pattern");
  const double end = songEnd(chords);
  // The cycle runs on through chord changes without restarting; only the pitches follow the chord
  // under each note.
  for (double start = 0.0; start < end; start += cycleLength) {
    for (const NoteEvent& event : cycle) {
      const Chord* chord = chordAt(chords, start + event.step);
      if (chord == nullptr) continue;
      NoteEvent note = event;
      note.step += start;
      // D major around 66 is voiced 62, 66, 69, so index 3 plays 74. A7 has four tones there, 61,
      // 64, 67, 69, so the same index plays 69.
      note.pitch = chordTone(closeVoicing(*chord, centre), event.pitch);
      out.push_back(note);
    }
  }
  return {};
}

Notes padFromChords(const Chords& chords, int centre, double every, double holdFraction, double velocity) {
  Notes out;
  for (const Chord& chord : chords) {
    // With every at 0 or below, each chord is struck once and lasts its full length.
    const double stride = every > 0.0 ? every : chord.length;
    for (double at = 0.0; at < chord.length - 1e-9; at += stride) {
      // The last strike is cut at the chord's end: a 16-step chord struck every 6 gives strikes of
      // 6, 6 and 4 steps. A holdFraction below 1 then leaves a gap before the next.
      const double length = std::min(stride, chord.length - at) * holdFraction;
      for (int pitch : closeVoicing(chord, centre)) out.push_back({chord.step + at, length, pitch, velocity});
    }
  }
  return out;
}

Notes harmonyUnder(const Notes& melody, const Chords& chords, double velocityScale) {
  Notes out;
  for (const NoteEvent& note : melody) {
    const Chord* chord = chordAt(chords, note.step);
    if (chord == nullptr) continue;
    // Thirds and sixths sound sweetest, fourths and fifths are plain, and a
    // tritone (under a passing note of the tune) only when nothing else fits.
    const auto rank = [](int gap) { return gap == 6 ? 2 : (gap == 5 || gap == 7) ? 1 : 0; };
    int best = -1;
    for (int interval : chord->intervals) {
      const int pitchClass = (chord->root + interval) % 12;
      // Starts at the smallest allowed gap and steps down to the nearest pitch of this chord tone,
      // which lies 3 to 14 below the melody. Those more than 9 below are dropped.
      int candidate = note.pitch - kHarmonyMinGap;
      while (((candidate % 12) + 12) % 12 != pitchClass) --candidate;
      if (note.pitch - candidate > kHarmonyMaxGap) continue;
      // Equal ranks go to the higher note, the one closer to the tune. For G5 (79) over C major, C
      // at 72 is a fifth below and E at 76 a minor third, so E wins. For E5 (76), C at 72 and G at
      // 67 rank alike, and C wins.
      const bool better = best < 0 || rank(note.pitch - candidate) < rank(note.pitch - best) ||
                          (rank(note.pitch - candidate) == rank(note.pitch - best) && candidate > best);
      if (better) best = candidate;
    }
    if (best < 0) continue;
    NoteEvent harmony = note;
    harmony.pitch = best;
    harmony.velocity *= velocityScale;
    out.push_back(harmony);
  }
  return out;
}

Notes transposed(Notes notes, int semitones) {
  for (NoteEvent& note : notes) note.pitch += semitones;
  return notes;
}

// An empty string means the song passes. Only where a note starts is checked; it may ring past the
// last bar, and renderLoop carries that tail round to the beginning.
std::string checkSong(const Song& song) {
  const double steps = static_cast<double>(song.bars) * song.stepsPerBar();
  for (const Part& part : song.parts) {
    for (const NoteEvent& note : part.notes) {
      if (note.step < 0.0 || note.step >= steps) {
        return song.name + ": part '" + part.name + "' has a note at step " + std::to_string(note.step) +
               ", outside the song's " + std::to_string(song.bars) + " bars";
      }
    }
  }
  return {};
}

Samples renderLoop(const Song& song) {
  const std::size_t count = toSamples(song.seconds());
  Samples dry(count, 0.0f);
  Samples send(count, 0.0f);
  // The buffers keep the exact length of the loop, so sound running past the end is mixed in at
  // the start and the repeat has no gap.
  renderParts(song, dry, send, [](Samples& dst, const Samples& src, std::size_t offset, double gain) {
    mixWrapped(dst, src, offset, gain);
  });
  echoLooped(send, song.echoSteps * song.stepSeconds(), song.echoFeedback, 1.0, 0.0);
  for (std::size_t i = 0; i < count; ++i) dry[i] += send[i];
  OnePoleLowpass lowpass;
  if (song.lowpassHz > 0.0) lowpass.setCutoff(song.lowpassHz);
  OnePoleHighpass dcBlock;
  dcBlock.setCutoff(kDcBlockHz);
  // The filters are captured by reference because they carry state from one sample to the next. A
  // cutoff of 0 or less leaves the low-pass out.
  processLooped(dry, [&](double x) {
    const double y = song.lowpassHz > 0.0 ? lowpass.process(x) : x;
    return dcBlock.process(y);
  });
  return dry;
}

Samples renderOnce(const Song& song) {
  Samples dry(toSamples(song.seconds()), 0.0f);
  // Starts empty and gets samples only when a part has an echo send, so a dry song skips the echo
  // and its added tail.
  Samples send;
  renderParts(song, dry, send, [](Samples& dst, const Samples& src, std::size_t offset, double gain) {
    mixInto(dst, src, offset, gain);
  });
  const double delaySeconds = song.echoSteps * song.stepSeconds();
  if (!send.empty()) {
    // Room for the repeats to die away: with feedback 0.5 the tenth is about 0.002 of the first.
    send.resize(send.size() + toSamples(delaySeconds * kEchoTailRepeats), 0.0f);
    // At least one sample, because the line can't be empty and its length is the divisor of the
    // wrap below.
    const std::size_t delay = std::max<std::size_t>(toSamples(delaySeconds), 1);
    std::vector<double> line(delay, 0.0);
    std::size_t pos = 0;
    for (float& x : send) {
      // Reads what was stored one delay ago before overwriting that slot. The send then holds only
      // the echo, as the direct sound is already in dry. With feedback 0.5, a click of 1 returns
      // as 1, 0.5 and 0.25 after one, two and three delays.
      const double echo = line[pos];
      line[pos] = x + echo * song.echoFeedback;
      pos = (pos + 1) % delay;
      x = static_cast<float>(echo);
    }
    mixInto(dry, send, 0);
  }
  OnePoleLowpass lowpass;
  if (song.lowpassHz > 0.0) lowpass.setCutoff(song.lowpassHz);
  OnePoleHighpass dcBlock;
  dcBlock.setCutoff(kDcBlockHz);
  // Runs after the echo is mixed in, so the tail is filtered too. The filters start from rest,
  // since here nothing comes before the first sample.
  for (float& x : dry) {
    const double y = song.lowpassHz > 0.0 ? lowpass.process(x) : x;
    x = static_cast<float>(dcBlock.process(y));
  }
  return dry;
}

}  // namespace sound
