// The instruments the music is played on: pitched voices made from a tone
// template, and a drum kit addressed by drum numbers.
#pragma once

#include "sequencer.h"
#include "synth.h"

namespace sound {

/// A pitched instrument: `tone` gives the timbre (its hz and gate are set per
/// note); each note is held for `hold` of its written length, at most
/// `maxGate` seconds when that is positive.
struct Patch {
  Tone tone;
  double hold = 0.9;
  double maxGate = 0.0;
};
Voice voiceOf(const Patch& patch);

/// Music-box bell: a few harmonic sine partials, each dying away faster than
/// the one below; rings for about `ringSeconds` whatever the written length.
Voice bellVoice(double ringSeconds, double gain);

// Ready-made timbres, tuned for the mixes of our tracks.
Patch leadPulse(double duty);    // bright pulse lead with delayed vibrato
Patch softLead();                // triangle lead, rounder, for calm tracks
Patch pluck(double duty);        // short pulse pluck for arpeggios
Patch bassTriangle();            // round bass
Patch bassPulse();               // punchier filtered pulse bass
Patch pad();                     // detuned saws, slow attack, low-passed
Patch brass();                   // saw with a filter swell, for fanfares

/// Drum numbers understood by drumKit().
enum Drum : int {
  kKick = 36,
  kRim = 37,
  kSnare = 38,
  kClap = 39,
  kClosedHat = 42,
  kLowTom = 45,
  kOpenHat = 46,
  kHighTom = 50,
  kCrash = 49,
  kShaker = 70,
};
Voice drumKit();

/// One drum hit, `velocity` 0..1; `seed` varies the noise.
Samples renderDrum(int drum, double velocity, std::uint32_t seed);

}  // namespace sound
