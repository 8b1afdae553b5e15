// A small step sequencer: songs are parts (melody, harmony, bass, drums ...)
// of notes on a grid of steps, written in a compact text notation, rendered
// either as a seamless loop or as a one-shot jingle.
//
// Melody notation, tokens separated by blanks:
//   E5.2      note E in octave 5 (C4 = middle C), 2 steps long
//   F#4 Bb3   sharps and flats; without ".N" a token keeps the last length
//   [C4 E4 G4].4   notes struck together
//   r.2       rest
//   -.4       holds the previous note or chord 4 steps longer
//   A5>       accented (full velocity; notes are otherwise a little softer)
//   |         bar line: the notes so far must fill whole bars exactly
// Chord notation: "Am.16 F G7.8" (root, quality m 7 m7 maj7 dim aug sus2
// sus4 6 m6 add9; the length defaults to the last one, first a whole bar).
// Drum grids: one character a step, x hit, o soft hit, . or - nothing;
// blanks and | are ignored.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "synth.h"

namespace sound {

struct NoteEvent {
  double step = 0.0;    // start, in steps from the start of the song
  double length = 1.0;  // in steps
  int pitch = 60;       // MIDI note number (or drum number)
  double velocity = 0.85;
};
using Notes = std::vector<NoteEvent>;

struct Chord {
  double step = 0.0;
  double length = 16.0;
  int root = 0;                // pitch class, 0 = C
  std::vector<int> intervals;  // semitones above the root, starting with 0
};
using Chords = std::vector<Chord>;

/// Parse results carry the first problem found; an empty `error` means success.
struct ParseResult {
  std::string error;
  bool ok() const { return error.empty(); }
};

/// Parses melody notation starting at `startStep`; appends to `out`.
ParseResult parseNotes(std::string_view text, int stepsPerBar, Notes& out, double startStep = 0.0);
ParseResult parseChords(std::string_view text, int stepsPerBar, Chords& out, double startStep = 0.0);
/// Parses a drum grid for the drum number `pitch`.
ParseResult parseGrid(std::string_view grid, int pitch, Notes& out, double startStep = 0.0);

/// Bass line from chords. `rhythm` is one bar of melody-like tokens whose
/// "pitches" are chord degrees: 1 root, 3 third, 5 fifth, 7 seventh (octave
/// when the chord has none), 8 octave, r rest. It repeats every bar; the root
/// lies in [`lowestRoot`, `lowestRoot` + 11].
ParseResult bassFromChords(const Chords& chords, std::string_view rhythm, int stepsPerBar,
                           int lowestRoot, Notes& out);

/// Arpeggio from chords: `pattern` is a cycle of tokens naming chord tones by
/// index (0 the lowest of a close voicing around `centre`, counting up through
/// the octaves) with melody-like lengths; it runs continuously over the song.
ParseResult arpeggioFromChords(const Chords& chords, std::string_view pattern, int centre, Notes& out);

/// Sustained chords in a close voicing around `centre`, struck every `every`
/// steps (0: once per chord), held for `holdFraction` of each strike.
Notes padFromChords(const Chords& chords, int centre, double every, double holdFraction, double velocity);

/// Second voice under a melody: each note gets a chord tone 3 to 9 semitones
/// below it, a third or sixth where the chord has one, else the highest.
Notes harmonyUnder(const Notes& melody, const Chords& chords, double velocityScale);

/// Shifts every note by `semitones` (drum parts are never transposed).
Notes transposed(Notes notes, int semitones);

/// Makes the sound of one note; `stepSeconds` is the length of a step.
using Voice = std::function<Samples(const NoteEvent& note, double stepSeconds)>;

struct Part {
  std::string name;
  Voice voice;
  Notes notes;
  double gain = 1.0;
  double echoSend = 0.0;  // level sent to the song's echo
};

struct Song {
  std::string name;
  double bpm = 120.0;
  int stepsPerBeat = 4;
  int beatsPerBar = 4;
  int bars = 32;
  double echoSteps = 3.0;    // echo delay, in steps
  double echoFeedback = 0.35;
  double lowpassHz = 0.0;    // gentle master low-pass, 0 = off
  std::vector<Part> parts;

  int stepsPerBar() const { return stepsPerBeat * beatsPerBar; }
  double stepSeconds() const { return 60.0 / bpm / stepsPerBeat; }
  double seconds() const { return bars * stepsPerBar() * stepSeconds(); }
};

/// A problem that would make the loop sound wrong (a note starting outside
/// the song, which would wrap around to an odd place), or "" when there is none.
std::string checkSong(const Song& song);

/// Renders exactly `song.seconds()` of audio as a loop: sounds ringing past
/// the end wrap to the start and the echo and master filter run around the
/// circle, so the last sample flows into the first.
Samples renderLoop(const Song& song);

/// Renders the song once, letting the last notes ring out.
Samples renderOnce(const Song& song);

}  // namespace sound
