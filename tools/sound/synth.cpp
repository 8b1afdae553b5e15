/*
 * Turns the description of a tone into samples. render() works out each sample's pitch from slide
 * and vibrato, draws a value from one or two oscillators, passes it through the filters that are
 * switched on, and scales it by envelope and gain. Oscillators and filters remember earlier
 * samples, so they must be called once per sample in time order; the envelope depends on the time
 * alone. render() builds its own set on each call, so tones do not influence one another.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace sound {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
// Highest cutoff a filter is set to, as a fraction of the sample rate; the
// cookbook formulas misbehave close to the Nyquist frequency.
constexpr double kMaxCutoffFraction = 0.45;
// Filter coefficients of a sweeping cutoff are refreshed this often (samples).
constexpr int kSweepInterval = 16;
// An exponential decay is taken as finished after this many time constants.
constexpr double kDecayTimeConstants = 4.6;
// Vibrato fades in over this many seconds after its delay.
constexpr double kVibratoFadeIn = 0.12;

// The range is 10 Hz to 19845 Hz at 44100 samples a second. A cutoff of 0 becomes 10 Hz rather
// than off, so render() tests for off first.
double clampCutoff(double hz) {
  return std::clamp(hz, 10.0, kMaxCutoffFraction * kSampleRate);
}

// Two-sample polynomial correction of a unit step at phase 0 (polyBLEP).
double polyBlep(double t, double dt) {
  // With dt = 0.01, t = 0.005 just after the step gives -0.25 and t = 0.995 just before it gives
  // +0.25. At dt = 0 neither branch is taken, so nothing divides by zero.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

double lerp(double a, double b, double u) { return a + (b - a) * u; }

}  // namespace

double midiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// Xorshift never leaves the state 0, so a zero seed is replaced.
Noise::Noise(std::uint32_t seed) : state_(seed != 0 ? seed : 0x9e3779b9u) {}

double Noise::next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<double>(state_) / 2147483648.0 - 1.0;
}

Oscillator::Oscillator(Wave wave, std::uint32_t noiseSeed) : wave_(wave), noise_(noiseSeed) {
  // Start every wave at a zero crossing so the first sample does not jump.
  if (wave_ == Wave::Triangle) phase_ = 0.25;
  if (wave_ == Wave::Saw) phase_ = 0.5;
  if (wave_ == Wave::Noise) held_ = noise_.next();
}

double Oscillator::next(double hz, double duty) {
  const double dt = std::clamp(hz / kSampleRate, 0.0, 1.0);
  double out = 0.0;
  switch (wave_) {
    case Wave::Sine:
      out = std::sin(kTwoPi * phase_);
      break;
    case Wave::Square: {
      duty = std::clamp(duty, 0.02, 0.98);
      out = phase_ < duty ? 1.0 : -1.0;
      out += polyBlep(phase_, dt);
      // The falling edge lies at phase `duty`; the shift moves it to 0, where polyBlep expects its
      // step.
      out -= polyBlep(std::fmod(phase_ + 1.0 - duty, 1.0), dt);
      // A duty of 0.125 has mean -0.75, so the levels 1 and -1 become 1.75 and -0.25.
      out -= 2.0 * duty - 1.0;
      break;
    }
    case Wave::Triangle:
      out = 1.0 - 4.0 * std::fabs(phase_ - 0.5);
      break;
    case Wave::Saw:
      out = 2.0 * phase_ - 1.0 - polyBlep(phase_, dt);
      break;
    case Wave::Noise:
      if (phase_ + dt >= 1.0 || dt >= 1.0) held_ = noise_.next();
      out = held_;
      break;
  }
  phase_ += dt;
  if (phase_ >= 1.0) phase_ -= std::floor(phase_);
  return out;
}

double Adsr::level(double t, double gate) const {
  if (t < 0.0) return 0.0;
  const auto held = [this](double u) {
    if (u < attack) return u / attack;
    if (decay <= 0.0) return sustain;
    // After `decay` seconds about 1 % of the way to `sustain` is left, since exp(-4.6) is about
    // 0.01.
    return sustain + (1.0 - sustain) * std::exp(-(u - attack) * kDecayTimeConstants / decay);
  };
  if (t < gate) return held(t);
  const double r = t - gate;
  if (release <= 0.0 || r >= release) return 0.0;
  // The fall starts from the level reached at the gate: with attack 0.01 and gate 0.005 that is
  // 0.5, so short notes do not jump.
  return held(gate) * (1.0 - r / release);
}

void OnePoleLowpass::setCutoff(double hz) {
  a_ = 1.0 - std::exp(-kTwoPi * clampCutoff(hz) / kSampleRate);
}

double OnePoleLowpass::process(double x) {
  y_ += a_ * (x - y_);
  return y_;
}

void OnePoleHighpass::setCutoff(double hz) {
  a_ = std::exp(-kTwoPi * clampCutoff(hz) / kSampleRate);
}

double OnePoleHighpass::process(double x) {
  // A constant input adds nothing through x - x1_, so the output shrinks by the factor a_ each
  // sample.
  y_ = a_ * (y_ + x - x1_);
  x1_ = x;
  return y_;
}

// Replaces the coefficients but keeps the past samples, so render() can sweep a cutoff during a
// tone without restarting the filter.
void Biquad::set(Kind kind, double hz, double q) {
  const double w0 = kTwoPi * clampCutoff(hz) / kSampleRate;
  const double cosw = std::cos(w0);
  const double alpha = std::sin(w0) / (2.0 * std::max(q, 0.05));
  double b0 = 0.0, b1 = 0.0, b2 = 0.0;
  switch (kind) {
    case Kind::Lowpass:
      b0 = (1.0 - cosw) / 2.0;
      b1 = 1.0 - cosw;
      b2 = b0;
      break;
    case Kind::Highpass:
      b0 = (1.0 + cosw) / 2.0;
      b1 = -(1.0 + cosw);
      b2 = b0;
      break;
    case Kind::Bandpass:  // unit gain at the centre
      b0 = alpha;
      b1 = 0.0;
      b2 = -alpha;
      break;
  }
  const double a0 = 1.0 + alpha;
  b0_ = b0 / a0;
  b1_ = b1 / a0;
  b2_ = b2 / a0;
  a1_ = -2.0 * cosw / a0;
  a2_ = (1.0 - alpha) / a0;
}

double Biquad::process(double x) {
  const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  x2_ = x1_;
  x1_ = x;
  y2_ = y1_;
  y1_ = y;
  return y;
}

Samples render(const Tone& tone) {
  const auto count = static_cast<std::size_t>(std::ceil(tone.length() * kSampleRate));
  Samples out(count, 0.0f);
  Oscillator main(tone.wave, tone.seed);
  Oscillator detuned(tone.wave, tone.seed * 2654435761u + 1u);
  detuned.setPhase(0.37);  // unlike phases keep the pair from cancelling at start
  const double detuneRatio = std::pow(2.0, tone.detuneCents / 1200.0);
  const double slideTime = tone.slideTime > 0.0 ? tone.slideTime : tone.gate;
  const double dutyEnd = tone.dutyEnd >= 0.0 ? tone.dutyEnd : tone.duty;
  const double lowpassEnd = tone.lowpassEndHz >= 0.0 ? tone.lowpassEndHz : tone.lowpassHz;

  Biquad lowpass, highpass, bandpass;
  if (tone.highpassHz > 0.0) highpass.set(Biquad::Kind::Highpass, tone.highpassHz, 0.707);
  if (tone.bandpassHz > 0.0) bandpass.set(Biquad::Kind::Bandpass, tone.bandpassHz, tone.bandpassQ);

  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double gateFraction = tone.gate > 0.0 ? std::min(t / tone.gate, 1.0) : 1.0;
    double hz = tone.hz;
    // Equal times give equal frequency ratios: from 440 to 880 Hz the halfway point is about 622
    // Hz.
    if (tone.hzEnd > 0.0) hz *= std::pow(tone.hzEnd / tone.hz, std::min(t / slideTime, 1.0));
    if (tone.vibratoSemitones != 0.0 && t > tone.vibratoDelay) {
      const double depth = std::min((t - tone.vibratoDelay) / kVibratoFadeIn, 1.0);
      const double bend = depth * tone.vibratoSemitones * std::sin(kTwoPi * tone.vibratoHz * t);
      hz *= std::pow(2.0, bend / 12.0);
    }
    const double duty = lerp(tone.duty, dutyEnd, gateFraction);
    double x = main.next(hz, duty);
    if (tone.detuneCents > 0.0) x = 0.5 * (x + detuned.next(hz * detuneRatio, duty));
    if (tone.lowpassHz > 0.0) {
      // Sample 0 passes this test, so the filter has its coefficients before its first use.
      if (i % kSweepInterval == 0) {
        const double u = std::min(t / tone.length(), 1.0);
        lowpass.set(Biquad::Kind::Lowpass, tone.lowpassHz * std::pow(lowpassEnd / tone.lowpassHz, u),
                    0.707);
      }
      x = lowpass.process(x);
    }
    if (tone.highpassHz > 0.0) x = highpass.process(x);
    if (tone.bandpassHz > 0.0) x = bandpass.process(x);
    // The envelope comes after the filters, so their ringing fades out with the tone.
    out[i] = static_cast<float>(x * tone.env.level(t, tone.gate) * tone.gain);
  }
  return out;
}

}  // namespace sound
