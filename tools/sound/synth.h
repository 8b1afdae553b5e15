// Building blocks of the sound generator: oscillators, envelopes, filters and
// single synthesised tones. Everything is deterministic: the same parameters
// always give the same samples (noise comes from a seeded generator, never
// from the clock).
#pragma once

#include <cstdint>
#include <vector>

namespace sound {

/// Samples per second of every sound the generator writes.
constexpr int kSampleRate = 44100;

/// A mono signal, samples nominally in [-1, 1].
using Samples = std::vector<float>;

/// Frequency in Hz of a MIDI note number (69 = A4 = 440 Hz).
double midiToHz(double midi);

/// Small, fast, seedable noise source (xorshift32). Never seeded from time.
class Noise {
 public:
  explicit Noise(std::uint32_t seed = 0x9e3779b9u);
  /// Next value, uniform in [-1, 1).
  double next();

 private:
  std::uint32_t state_;
};

enum class Wave { Sine, Square, Triangle, Saw, Noise };

/// Phase-accumulating oscillator. Square and saw are band-limited with
/// polyBLEP corrections so high notes do not alias into harsh whistles.
class Oscillator {
 public:
  explicit Oscillator(Wave wave, std::uint32_t noiseSeed = 1);
  /// One sample at `hz` (Hz). `duty` is the high fraction of a square wave
  /// (0.5 = square, 0.125 = thin pulse); the pulse is shifted to zero mean.
  /// For noise, `hz` is the rate at which a new random value is drawn.
  double next(double hz, double duty = 0.5);
  void setPhase(double phase) { phase_ = phase; }

 private:
  Wave wave_;
  double phase_ = 0.0;  // in cycles, [0, 1)
  Noise noise_;
  double held_ = 0.0;   // current sample-and-hold value of the noise
};

/// Attack, decay, sustain, release. Times in seconds, levels 0..1.
/// The level rises linearly, decays exponentially towards `sustain` and
/// falls linearly to exactly 0 during the release, so a tone never ends on a
/// step.
struct Adsr {
  double attack = 0.005;
  double decay = 0.1;
  double sustain = 0.7;
  double release = 0.05;

  /// Level at `t` seconds after the note starts, for a note held `gate`
  /// seconds. 0 before the start and from gate + release on.
  double level(double t, double gate) const;
};

/// One-pole low-pass; cutoff in Hz. Cheap smoothing for tones and buses.
class OnePoleLowpass {
 public:
  void setCutoff(double hz);
  double process(double x);

 private:
  double a_ = 1.0;
  double y_ = 0.0;
};

/// One-pole high-pass (DC blocker at low cutoffs); cutoff in Hz.
class OnePoleHighpass {
 public:
  void setCutoff(double hz);
  double process(double x);

 private:
  double a_ = 1.0;
  double x1_ = 0.0;
  double y_ = 0.0;
};

/// Second-order filter after the audio EQ cookbook (low-pass, high-pass,
/// band-pass). Cutoff in Hz, q about 0.7 for a plain slope.
class Biquad {
 public:
  enum class Kind { Lowpass, Highpass, Bandpass };
  void set(Kind kind, double hz, double q);
  double process(double x);

 private:
  double b0_ = 1.0, b1_ = 0.0, b2_ = 0.0, a1_ = 0.0, a2_ = 0.0;
  double x1_ = 0.0, x2_ = 0.0, y1_ = 0.0, y2_ = 0.0;
};

/// One synthesised tone: an oscillator with a pitch slide, vibrato, an
/// envelope and optional filters whose cutoffs may sweep over the tone.
struct Tone {
  Wave wave = Wave::Square;
  double duty = 0.5;
  double dutyEnd = -1.0;  // < 0: duty stays constant
  double hz = 440.0;      // start frequency
  double hzEnd = -1.0;    // < 0: no slide; otherwise exponential slide target
  double slideTime = 0.0; // seconds to reach hzEnd (0 = over the whole gate)
  double vibratoHz = 0.0;
  double vibratoSemitones = 0.0;
  double vibratoDelay = 0.0;  // seconds before vibrato fades in
  double detuneCents = 0.0;   // > 0 adds a second, detuned oscillator
  Adsr env;
  double gate = 0.2;          // seconds held before the release starts
  double gain = 1.0;
  double lowpassHz = 0.0;     // 0 = off
  double lowpassEndHz = -1.0; // < 0: constant cutoff
  double highpassHz = 0.0;    // 0 = off
  double bandpassHz = 0.0;    // 0 = off; applied with q = bandpassQ
  double bandpassQ = 1.0;
  std::uint32_t seed = 1;     // noise seed

  /// Seconds from the start until the tone is silent.
  double length() const { return gate + env.release; }
};

/// Renders a tone from its start until it is silent.
Samples render(const Tone& tone);

}  // namespace sound
