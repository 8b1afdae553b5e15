/*
 * Turns written notes into samples, either through a pitched tone template or through a drum
 * chosen by number. The patch functions return plain settings, and voiceOf() wraps them in a
 * callable that fills in pitch, gate, level and seed for each note before rendering. bellVoice()
 * and drumKit() return the same kind of callable but ignore the written length. Seeds come from
 * the pitch alone, so equal notes are rendered from equal seeds.
 */
#include "instruments.h"

#include <algorithm>

#include "dsp.h"

namespace sound {

namespace {

constexpr double kWhiteNoiseHz = kSampleRate;

// A burst with no sustain, ended by its decay. The seed is left to the caller, which sets it on
// each burst along with a filter that gives the drum its colour.
Tone noiseTone(double gateSeconds, double decaySeconds, double gain) {
  Tone t;
  t.wave = Wave::Noise;
  t.hz = kWhiteNoiseHz;
  t.gate = gateSeconds;
  t.env = {0.0008, decaySeconds, 0.0, 0.02};
  t.gain = gain;
  return t;
}

// The pitch drops within `slide` seconds and then stays, while the level decays over
// `decaySeconds`: the kick falls from 150 to 46 Hz in 80 ms and rings on at 46 Hz for the rest of
// its 240 ms.
Tone drumTone(Wave wave, double hzStart, double hzEnd, double slide, double decaySeconds, double gain) {
  Tone t;
  t.wave = wave;
  t.hz = hzStart;
  t.hzEnd = hzEnd;
  t.slideTime = slide;
  t.gate = decaySeconds;
  t.env = {0.0008, decaySeconds, 0.0, 0.02};
  t.gain = gain;
  return t;
}

Samples mixed(std::initializer_list<Tone> tones) {
  Samples out;
  for (const Tone& t : tones) mixInto(out, render(t), 0);
  return out;
}

}  // namespace

Voice voiceOf(const Patch& patch) {
  // The patch is captured by value because the voice outlives the argument, which is often a
  // temporary, as in voiceOf(pad()).
  return [patch](const NoteEvent& note, double stepSeconds) {
    Tone tone = patch.tone;
    tone.hz = midiToHz(note.pitch);
    // A note of 2 steps at 0.1 s each with a hold of 0.92 sounds for 0.184 s before its release.
    tone.gate = note.length * stepSeconds * patch.hold;
    // Zero means no cap. With pluck's 0.2 s, a note that would be held 0.4 s is cut to 0.2 s.
    if (patch.maxGate > 0.0) tone.gate = std::min(tone.gate, patch.maxGate);
    tone.gain *= note.velocity;
    tone.seed = static_cast<std::uint32_t>(note.pitch) * 7919u + 1u;
    return render(tone);
  };
}

Voice bellVoice(double ringSeconds, double gain) {
  return [ringSeconds, gain](const NoteEvent& note, double) {
    struct Partial {
      double ratio, level, ring;
    };
    // Columns are frequency ratio, level and share of the ring time. For a ring of 2 s the
    // partials last 2, 0.9, 0.5 and 0.24 s, so the tone grows purer as it fades. The levels add up
    // to 1.53, which bounds the sum before gain and velocity.
    static constexpr Partial kPartials[] = {{1.0, 1.0, 1.0}, {2.0, 0.35, 0.45}, {3.0, 0.12, 0.25}, {4.0, 0.06, 0.12}};
    Samples out;
    for (const Partial& p : kPartials) {
      Tone t;
      t.wave = Wave::Sine;
      t.hz = midiToHz(note.pitch) * p.ratio;
      t.gate = ringSeconds * p.ring;
      t.env = {0.002, ringSeconds * p.ring, 0.0, 0.05};
      t.gain = gain * p.level * note.velocity;
      mixInto(out, render(t), 0);
    }
    return out;
  };
}

Patch leadPulse(double duty) {
  Patch p;
  p.tone.wave = Wave::Square;
  p.tone.duty = duty;
  p.tone.env = {0.004, 0.18, 0.62, 0.06};
  p.tone.vibratoHz = 5.5;
  p.tone.vibratoSemitones = 0.18;
  // Notes shorter than this stay steady; the vibrato comes in on held ones.
  p.tone.vibratoDelay = 0.2;
  p.tone.lowpassHz = 6500.0;
  p.tone.gain = 0.42;
  p.hold = 0.92;
  return p;
}

Patch softLead() {
  Patch p;
  p.tone.wave = Wave::Triangle;
  p.tone.env = {0.012, 0.25, 0.75, 0.12};
  p.tone.vibratoHz = 5.0;
  p.tone.vibratoSemitones = 0.15;
  p.tone.vibratoDelay = 0.25;
  p.tone.gain = 0.8;
  p.hold = 0.9;
  return p;
}

Patch pluck(double duty) {
  Patch p;
  p.tone.wave = Wave::Square;
  p.tone.duty = duty;
  // With no sustain, the sound has decayed after about 0.14 s, before the 0.2 s cap on the gate is
  // reached.
  p.tone.env = {0.002, 0.14, 0.0, 0.03};
  p.tone.lowpassHz = 4000.0;
  p.tone.lowpassEndHz = 1200.0;
  p.tone.gain = 0.3;
  p.hold = 1.0;
  p.maxGate = 0.2;
  return p;
}

Patch bassTriangle() {
  Patch p;
  p.tone.wave = Wave::Triangle;
  p.tone.env = {0.003, 0.25, 0.8, 0.03};
  p.tone.gain = 0.95;
  p.hold = 0.85;
  return p;
}

Patch bassPulse() {
  Patch p;
  p.tone.wave = Wave::Square;
  p.tone.duty = 0.5;
  p.tone.env = {0.003, 0.18, 0.55, 0.03};
  p.tone.lowpassHz = 1100.0;
  p.tone.lowpassEndHz = 450.0;
  p.tone.gain = 0.55;
  p.hold = 0.8;
  return p;
}

Patch pad() {
  Patch p;
  p.tone.wave = Wave::Saw;
  p.tone.detuneCents = 11.0;
  // The 0.45 s release outlasts the 0.3 s attack, so with a hold of 1.0 one chord is still fading
  // while the next swells in.
  p.tone.env = {0.3, 0.6, 0.8, 0.45};
  p.tone.lowpassHz = 1300.0;
  p.tone.gain = 0.22;
  p.hold = 1.0;
  return p;
}

Patch brass() {
  Patch p;
  p.tone.wave = Wave::Saw;
  p.tone.detuneCents = 7.0;
  p.tone.env = {0.025, 0.25, 0.75, 0.08};
  p.tone.lowpassHz = 1000.0;
  // The filter opens upwards, the reverse of pluck and bassPulse, which gives the swell.
  p.tone.lowpassEndHz = 3200.0;
  p.tone.vibratoHz = 5.0;
  p.tone.vibratoSemitones = 0.1;
  p.tone.vibratoDelay = 0.3;
  p.tone.gain = 0.4;
  p.hold = 0.9;
  return p;
}

Samples renderDrum(int drum, double velocity, std::uint32_t seed) {
  Samples out;
  switch (drum) {
    case kKick: {
      Tone click = noiseTone(0.012, 0.012, 0.25);
      click.lowpassHz = 3000.0;
      click.seed = seed;
      out = mixed({drumTone(Wave::Sine, 150.0, 46.0, 0.08, 0.24, 1.0), click});
      break;
    }
    case kSnare: {
      Tone rattle = noiseTone(0.18, 0.16, 0.9);
      rattle.bandpassHz = 2600.0;
      rattle.bandpassQ = 0.7;
      rattle.seed = seed;
      out = mixed({rattle, drumTone(Wave::Triangle, 210.0, 160.0, 0.05, 0.07, 0.55)});
      break;
    }
    case kClap: {
      // Bursts start at 0, 11 and 22 ms and the tail follows at 33 ms, the next step of the same
      // spacing. Each takes its own seed, so they are not copies of one another.
      for (int burst = 0; burst < 3; ++burst) {
        Tone t = noiseTone(0.008, 0.008, 0.6);
        t.bandpassHz = 1400.0;
        t.bandpassQ = 1.4;
        t.seed = seed + static_cast<std::uint32_t>(burst);
        mixInto(out, render(t), toSamples(0.011 * burst));
      }
      Tone tail = noiseTone(0.12, 0.12, 0.6);
      tail.bandpassHz = 1400.0;
      tail.bandpassQ = 1.4;
      tail.seed = seed + 7u;
      mixInto(out, render(tail), toSamples(0.033));
      break;
    }
    case kRim: {
      Tone body = drumTone(Wave::Triangle, 820.0, 760.0, 0.02, 0.03, 0.6);
      Tone tick = noiseTone(0.01, 0.01, 0.4);
      tick.bandpassHz = 3500.0;
      tick.seed = seed;
      out = mixed({body, tick});
      break;
    }
    case kClosedHat: {
      Tone t = noiseTone(0.04, 0.035, 0.45);
      t.highpassHz = 7000.0;
      t.seed = seed;
      out = render(t);
      break;
    }
    case kOpenHat: {
      Tone t = noiseTone(0.25, 0.25, 0.35);
      t.highpassHz = 6500.0;
      t.seed = seed;
      out = render(t);
      break;
    }
    case kCrash: {
      Tone t = noiseTone(1.3, 1.2, 0.4);
      t.highpassHz = 4200.0;
      t.seed = seed;
      out = render(t);
      break;
    }
    case kLowTom:
    case kHighTom: {
      // Both toms share one recipe and start half as high again as they end: 225 to 150 Hz for the
      // low one, 360 to 240 Hz for the high one.
      const double hz = drum == kLowTom ? 150.0 : 240.0;
      Tone skin = noiseTone(0.03, 0.03, 0.15);
      skin.lowpassHz = 2500.0;
      skin.seed = seed;
      out = mixed({drumTone(Wave::Sine, hz * 1.5, hz, 0.06, 0.26, 0.9), skin});
      break;
    }
    case kShaker: {
      Tone t = noiseTone(0.05, 0.05, 0.3);
      // Replaces the 0.8 ms attack of noiseTone with a softer onset.
      t.env.attack = 0.012;
      t.bandpassHz = 6500.0;
      t.bandpassQ = 1.5;
      t.seed = seed;
      out = render(t);
      break;
    }
    // An unknown drum number leaves the buffer empty, so the hit is silent.
    default:
      break;
  }
  // Velocity scales the finished mix, so the balance between a drum's layers is the same for soft
  // and hard hits.
  for (float& x : out) x = static_cast<float>(x * velocity);
  return out;
}

Voice drumKit() {
  return [](const NoteEvent& note, double) {
    // The note's pitch is the drum number. The unsigned product wraps around, which is well
    // defined and spreads nearby numbers far apart as seeds.
    return renderDrum(note.pitch, note.velocity, static_cast<std::uint32_t>(note.pitch) * 2246822519u + 3u);
  };
}

}  // namespace sound
