/*
 * Measures the loudness, spectrum and peaks of decoded sounds, brings music to a wanted loudness,
 * and judges effects and tracks against the bounds in the header. Loudness figures share one path:
 * the signal is K-weighted, squared and summed cumulatively, windows are averaged from that sum,
 * and the averages are then turned into LUFS. The functions that change samples steer by these
 * same measures. The mix report takes the tracks first, because effect margins need their
 * extremes, then the effects, whose peaks flow back into the tracks before the checks run.
 */
#include "mix_measure.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

#include "dsp.h"

namespace sound {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kLoudnessOffset = -0.691;   // BS.1770's constant for a K-weighted mean square
constexpr double kMomentarySeconds = 0.4;
constexpr double kShortTermSeconds = 3.0;
constexpr double kMomentaryHopSeconds = 0.01;
constexpr double kShortTermHopSeconds = 0.1;
constexpr double kGateBlockHopSeconds = 0.1;  // 75 % overlap of 400 ms blocks
constexpr double kAbsoluteGateLufs = -70.0;
constexpr double kLevellerGlideSeconds = 1.0;  // each side of a point
constexpr double kRelativeGateLu = -10.0;
// Minus infinity lets a running maximum start from it, and lets callers detect silence with
// std::isfinite.
constexpr double kSilence = -std::numeric_limits<double>::infinity();
// K-weighting: a high shelf (the head) and a high-pass (the revised low-frequency B curve).
constexpr double kShelfHz = 1681.974450955533;
constexpr double kShelfGainDb = 3.999843853973347;
constexpr double kShelfQ = 0.7071752369554196;
constexpr double kRlbHz = 38.13547087602444;
constexpr double kRlbQ = 0.5003270373238773;
constexpr double kButterworthQ = 0.7071067811865476;
// Where the median frequency is looked for, in Hz, and how finely (each
// bisection halves the ratio between the bounds).
constexpr double kSpectrumLowHz = 20.0;
constexpr double kSpectrumTopHz = 16000.0;
constexpr int kMedianBisections = 16;
// The two stages of a fourth-order Butterworth low-pass: half power at the cutoff.
constexpr double kFourthOrderQ[] = {0.5411961001461969, 1.3065629648763766};

// One second-order stage of the K-weighting, in direct form I.
struct Stage {
  // The defaults pass the input through unchanged. Coefficients are stored already divided by a0,
  // so step() needs no division.
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  double step(double x) {
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    // The older value moves back before the newer one replaces it; swapped, both delays would hold
    // the same sample.
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// Leaves low frequencies alone and lifts the top: the coefficients give a gain of 1 at DC and vh
// at half the sample rate, about 1.585 for 4 dB.
Stage highShelf() {
  const double k = std::tan(kPi * kShelfHz / kSampleRate);
  const double vh = std::pow(10.0, kShelfGainDb / 20.0);
  const double vb = std::pow(vh, 0.4996667741545416);
  const double a0 = 1.0 + k / kShelfQ + k * k;
  Stage f;
  f.b0 = (vh + vb * k / kShelfQ + k * k) / a0;
  f.b1 = 2.0 * (k * k - vh) / a0;
  f.b2 = (vh - vb * k / kShelfQ + k * k) / a0;
  f.a1 = 2.0 * (k * k - 1.0) / a0;
  f.a2 = (1.0 - k / kShelfQ + k * k) / a0;
  return f;
}

// A second-order Butterworth-like stage through the bilinear transform; the
// numerator is s^2 for a high-pass, 1 for a low-pass.
Stage secondOrder(bool high, double hz, double q) {
  // The tangent pre-warps the frequency so that the cutoff lands on `hz` after the bilinear
  // transform. `hz` must stay under half the sample rate, where the tangent has its pole.
  const double k = std::tan(kPi * hz / kSampleRate);
  const double a0 = 1.0 + k / q + k * k;
  // Puts the passband at unit gain: a low-pass has gain 1 at DC, a high-pass gain 1 at half the
  // sample rate.
  const double gain = high ? 1.0 : k * k;
  Stage f;
  f.b0 = gain / a0;
  f.b1 = (high ? -2.0 : 2.0) * gain / a0;
  f.b2 = gain / a0;
  f.a1 = 2.0 * (k * k - 1.0) / a0;
  f.a2 = (1.0 - k / q + k * k) / a0;
  return f;
}

Stage highPass(double hz, double q) { return secondOrder(true, hz, q); }
Stage lowPass(double hz, double q) { return secondOrder(false, hz, q); }

// The squares of the K-weighted signal, summed cumulatively so any window's
// mean is two look-ups.
std::vector<double> weightedEnergy(const Samples& s) {
  Stage shelf = highShelf();
  // Normalised to unit gain at the top, 0.04 dB off the recommendation's
  // 48 kHz coefficients, which are written for that rate alone.
  Stage rlb = highPass(kRlbHz, kRlbQ);
  // One entry more than there are samples, with sum[0] = 0. Weighted squares 4, 1, 9 give 0, 4, 5,
  // 14, and the last two samples hold 14 - 4 = 10.
  std::vector<double> sum(s.size() + 1, 0.0);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double y = rlb.step(shelf.step(s[i]));
    sum[i + 1] = sum[i] + y * y;
  }
  return sum;
}

double lufsOf(double meanSquare) { return meanSquare > 0.0 ? kLoudnessOffset + 10.0 * std::log10(meanSquare) : kSilence; }

// Mean squares of every window of `window` samples, `hop` apart; a signal
// shorter than a window gives one window padded with silence.
std::vector<double> windowMeans(const std::vector<double>& sum, std::size_t window, std::size_t hop) {
  // `sum` carries a leading zero, so it must never be empty: the subtraction would wrap around.
  const std::size_t n = sum.size() - 1;
  std::vector<double> means;
  if (n <= window) {
    // Dividing by the full window rather than by n is what pads with silence: 4 samples in a
    // window of 10 count as 4 sounding and 6 silent ones.
    means.push_back(sum[n] / static_cast<double>(window));
    return means;
  }
  // Takes full windows only, so a tail shorter than a hop can stay uncovered: 10 samples, window 4
  // and hop 4 give starts 0 and 4. `hop` must not be zero, or the loop never ends.
  for (std::size_t from = 0; from + window <= n; from += hop) {
    means.push_back((sum[from + window] - sum[from]) / static_cast<double>(window));
  }
  return means;
}

double maxWindowLoudness(const Samples& s, double windowSeconds, double hopSeconds) {
  if (s.empty()) return kSilence;
  const std::vector<double> means = windowMeans(weightedEnergy(s), toSamples(windowSeconds),
                                                toSamples(hopSeconds));
  // windowMeans returns at least one window, so the iterator can be dereferenced. Loudness rises
  // with the mean square, so picking the maximum first needs just one logarithm.
  return lufsOf(*std::max_element(means.begin(), means.end()));
}

}  // namespace

double integratedLoudness(const Samples& s) {
  if (s.empty()) return kSilence;
  const std::vector<double> blocks =
      windowMeans(weightedEnergy(s), toSamples(kMomentarySeconds), toSamples(kGateBlockHopSeconds));
  // Averages the energies of the blocks above the gate, not their LUFS values. When no block
  // passes it returns 0, which lufsOf turns into silence.
  auto gatedMean = [&](double gateLufs) {
    double total = 0.0;
    int count = 0;
    for (double m : blocks) {
      if (lufsOf(m) > gateLufs) {
        total += m;
        ++count;
      }
    }
    return count > 0 ? total / count : 0.0;
  };
  const double ungated = gatedMean(kAbsoluteGateLufs);
  if (ungated <= 0.0) return kSilence;
  // The second gate follows the first result but never drops below the absolute one: -31 LUFS
  // gives a gate at -41, while -65 would give -75 and is held at -70.
  return lufsOf(gatedMean(std::max(kAbsoluteGateLufs, lufsOf(ungated) + kRelativeGateLu)));
}

double maxMomentaryLoudness(const Samples& s) { return maxWindowLoudness(s, kMomentarySeconds, kMomentaryHopSeconds); }

double maxShortTermLoudness(const Samples& s) { return maxWindowLoudness(s, kShortTermSeconds, kShortTermHopSeconds); }

Samples highPassed(const Samples& s, double hz) {
  Stage f = highPass(hz, kButterworthQ);
  Samples out(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) out[i] = static_cast<float>(f.step(s[i]));
  return out;
}

double medianFrequency(const Samples& s) {
  // Bisects for the cutoff of a steep low-pass that keeps half the energy.
  auto energyUnder = [&](double hz) {
    // Both stages are built anew on each call, so no filter state leaks from one trial cutoff into
    // the next.
    Stage first = lowPass(hz, kFourthOrderQ[0]), second = lowPass(hz, kFourthOrderQ[1]);
    double energy = 0.0;
    for (float x : s) {
      const double y = second.step(first.step(x));
      energy += y * y;
    }
    return energy;
  };
  double total = 0.0;
  for (float x : s) total += static_cast<double>(x) * x;
  // Silent or empty input has no median; without this exit the bisection would drift to the lower
  // bound and report it.
  if (total <= 0.0) return 0.0;
  double low = kSpectrumLowHz, high = kSpectrumTopHz;
  for (int i = 0; i < kMedianBisections; ++i) {
    // The geometric mean halves the range in octaves, not in hertz: the first trial between 20 and
    // 16000 Hz is about 566 Hz. Each trial filters the whole signal again.
    const double mid = std::sqrt(low * high);
    (energyUnder(mid) < total / 2.0 ? low : high) = mid;
  }
  return std::sqrt(low * high);
}

void levelLoop(Samples& loop, double toleranceDb, double maxLiftDb) {
  const std::size_t n = loop.size();
  const std::size_t hop = toSamples(kShortTermHopSeconds), window = toSamples(kShortTermSeconds);
  // Loops shorter than one window are left as they are. From here on n >= window, so half a window
  // either side of any point in the middle turn stays inside the three turns.
  if (n < window || hop == 0) return;
  // Three turns of the loop: the filters settle in the first, and windows
  // around the middle turn reach into its neighbours as the loop would.
  Samples turns;
  turns.reserve(3 * n);
  for (int i = 0; i < 3; ++i) turns.insert(turns.end(), loop.begin(), loop.end());
  const std::vector<double> energy = weightedEnergy(turns);
  const double target = integratedLoudness(loop);
  if (!std::isfinite(target)) return;
  // Rounded up so that the last partial hop has a point too: 25 samples with a hop of 10 give
  // points at 0, 10 and 20.
  const std::size_t points = (n + hop - 1) / hop;
  std::vector<double> gainDb(points);
  for (std::size_t i = 0; i < points; ++i) {
    const std::size_t centre = n + i * hop;
    const double lufs = lufsOf((energy[centre + window / 2] - energy[centre - window / 2]) / static_cast<double>(window));
    double change = 0.0;
    // Moves a stretch just to the edge of the tolerance, not to the target. With a target of -31
    // and 0.5 dB allowed, -28 is cut by 2.5 dB; -36 would need 4.5 dB and gets 4 if that is the
    // largest lift. Cuts have no such cap.
    if (lufs > target + toleranceDb) change = target + toleranceDb - lufs;
    if (lufs < target - toleranceDb) change = std::min(maxLiftDb, target - toleranceDb - lufs);
    gainDb[i] = change;
  }
  // A moving average around the circle, so the fader glides.
  const std::size_t reach = toSamples(kLevellerGlideSeconds) / hop;
  std::vector<double> glide(points);
  for (std::size_t i = 0; i < points; ++i) {
    double sum = 0.0;
    // Adding `points` before subtracting keeps the unsigned index from wrapping below zero. With
    // 30 points and a reach of 10, point 3 averages from point 23 round to point 13.
    for (std::size_t k = 0; k <= 2 * reach; ++k) sum += gainDb[(i + points - reach % points + k) % points];
    glide[i] = sum / static_cast<double>(2 * reach + 1);
  }
  for (std::size_t j = 0; j < n; ++j) {
    const std::size_t i = j / hop;
    const double t = static_cast<double>(j % hop) / static_cast<double>(hop);
    // Interpolates in decibels between neighbouring points; the modulo makes the last point glide
    // towards the first, as the loop does.
    const double db = glide[i] * (1.0 - t) + glide[(i + 1) % points] * t;
    loop[j] = static_cast<float>(loop[j] * std::pow(10.0, db / 20.0));
  }
}

void normaliseTo(Samples& s, double targetLufs, double limit, double (*measure)(const Samples&)) {
  constexpr int kRefinements = 4;
  const double start = measure(s);
  // A signal without a finite loudness stays untouched, since no gain could bring it to the
  // target.
  if (!std::isfinite(start)) return;
  double gain = std::pow(10.0, (targetLufs - start) / 20.0);
  Samples out;
  for (int i = 0; i < kRefinements; ++i) {
    // Every round starts from the untouched input, so limiting is never applied on top of
    // limiting. If a result measures 0.5 dB too quiet, the next gain is about 1.06 times larger.
    out = s;
    applyGain(out, gain, limit);
    gain *= std::pow(10.0, (targetLufs - measure(out)) / 20.0);
  }
  s = std::move(out);
}

EffectUse useOf(const std::string& effect) {
  static const char* const kFrequent[] = {"Jump Small", "Step On", "Hit", "Break Block", "Bump", "Coin", "Fireball"};
  static const char* const kMenu[] = {"Button", "Pause On", "Pause Off", "Level Complete", "Game Win", "Reach Gate"};
  for (const char* name : kFrequent)
    if (effect == name) return EffectUse::Frequent;
  for (const char* name : kMenu)
    if (effect == name) return EffectUse::Menu;
  // Names must match exactly; any other name counts as Gameplay and so has to meet the margin and
  // phone bounds.
  return EffectUse::Gameplay;
}

namespace {

// Every pattern may use only floating-point conversions, three at most; unused arguments are
// ignored. Text beyond 255 characters is cut, which is why callers join names on outside.
std::string format(const char* pattern, double a, double b = 0.0, double c = 0.0) {
  char line[256];
  std::snprintf(line, sizeof line, pattern, a, b, c);
  return line;
}

const char* useName(EffectUse use) {
  switch (use) {
  case EffectUse::Frequent: return "frequent";
  case EffectUse::Gameplay: return "gameplay";
  case EffectUse::Menu: return "menu";
  }
  return "";
}

void checkEffects(MixReport& r) {
  // Found in a pass of its own, because a frequent effect may come before the loudest rare one.
  // With no Gameplay effect it stays at minus infinity and the comparison below never fires.
  double loudestRare = kSilence;
  for (const EffectMeasure& e : r.effects)
    if (e.use == EffectUse::Gameplay) loudestRare = std::max(loudestRare, e.loudness);
  for (const EffectMeasure& e : r.effects) {
    if (e.use == EffectUse::Menu) continue;
    // Values exactly on a bound pass. An effect at -21 LUFS against a loudest stretch of -30.5 and
    // a quietest track of -31 has margins of 9.5 and 10 dB.
    if (e.minMarginDb < kMinEffectMarginDb || e.maxMarginDb > kMaxEffectMarginDb)
      r.problems.push_back(e.name + format(": %.1f to %.1f dB over the music, not %.0f", e.minMarginDb,
                                           e.maxMarginDb, kMinEffectMarginDb) +
                           format(" to %.0f", kMaxEffectMarginDb));
    if (e.phoneLossDb > kMaxPhoneLossDb)
      r.problems.push_back(e.name + format(": loses %.1f dB through a phone speaker (at most %.1f)", e.phoneLossDb,
                                           kMaxPhoneLossDb));
    if (e.use == EffectUse::Frequent && e.loudness < loudestRare - kFrequentUnderRareDb)
      r.problems.push_back(e.name + format(": %.1f LUFS, more than %.0f dB under the loudest rare effect (%.1f)",
                                           e.loudness, kFrequentUnderRareDb, loudestRare));
    if (e.name == "Coin" && (e.medianHz < kCoinLowHz || e.medianHz > kCoinHighHz || e.seconds > kCoinMaxSeconds))
      r.problems.push_back(format("Coin: energy centred at %.0f Hz over %.2f s; wanted 1-2 kHz in at most %.2f s",
                                  e.medianHz, e.seconds, kCoinMaxSeconds));
  }
}

void checkTracks(MixReport& r) {
  for (const TrackMeasure& t : r.tracks) {
    if (t.worstMixPeak > kMixPeakLimit)
      r.problems.push_back(t.name + format(": with two effects it peaks at %.2f (at most %.2f)", t.worstMixPeak,
                                           kMixPeakLimit));
    if (t.seconds < kMinTrackSeconds || t.seconds > kMaxTrackSeconds)
      r.problems.push_back(t.name + format(": lasts %.0f s, not %.0f", t.seconds, kMinTrackSeconds) +
                           format(" to %.0f", kMaxTrackSeconds));
    if (t.bytes > kMaxTrackBytes)
      r.problems.push_back(t.name + format(": %.0f KiB, more than %.0f", t.bytes / 1024.0, kMaxTrackBytes / 1024.0));
  }
}

}  // namespace

MixReport measureMix(const std::vector<SoundFile>& effects, const std::vector<SoundFile>& tracks) {
  MixReport r;
  // Starting at the opposite infinities lets the first track set both. Without tracks the margins
  // become infinite in the directions that break no bound.
  double quietestTrack = std::numeric_limits<double>::infinity(), loudestStretch = kSilence;
  for (const SoundFile& f : tracks) {
    TrackMeasure t;
    t.name = f.name;
    t.seconds = static_cast<double>(f.samples.size()) / kSampleRate;
    t.bytes = f.bytes;
    t.peak = peak(f.samples);
    t.integrated = integratedLoudness(f.samples);
    t.shortTermMax = maxShortTermLoudness(f.samples);
    quietestTrack = std::min(quietestTrack, t.integrated);
    loudestStretch = std::max(loudestStretch, t.shortTermMax);
    r.tracks.push_back(t);
  }
  std::vector<double> gameplayPeaks;
  for (const SoundFile& f : effects) {
    EffectMeasure e;
    e.name = f.name;
    e.use = useOf(f.name);
    e.seconds = static_cast<double>(f.samples.size()) / kSampleRate;
    e.peak = peak(f.samples);
    e.loudness = maxMomentaryLoudness(f.samples);
    e.phoneLossDb = e.loudness - maxMomentaryLoudness(highPassed(f.samples, kPhoneSpeakerHz));
    e.minMarginDb = e.loudness - loudestStretch;
    e.maxMarginDb = e.loudness - quietestTrack;
    e.medianHz = medianFrequency(f.samples);
    if (e.use != EffectUse::Menu) gameplayPeaks.push_back(e.peak);
    r.effects.push_back(e);
  }
  // Sorting through reverse iterators puts the highest peaks first.
  std::sort(gameplayPeaks.rbegin(), gameplayPeaks.rend());
  double twoEffects = 0.0;
  for (std::size_t i = 0; i < gameplayPeaks.size() && i < 2; ++i) twoEffects += gameplayPeaks[i];
  // Adds the peaks as if they fell on the same sample, the worst case: a track at 0.17 with
  // effects at 0.40 and 0.35 gives 0.92. This must precede checkTracks, which reads it.
  for (TrackMeasure& t : r.tracks) t.worstMixPeak = t.peak + twoEffects;
  checkEffects(r);
  checkTracks(r);
  return r;
}

std::string formatReport(const MixReport& r) {
  std::string out = "effect              use       seconds  peak   LUFS  phone loss  over music    median\n";
  for (const EffectMeasure& e : r.effects) {
    char line[256];
    std::snprintf(line, sizeof line, "%-19s %-9s %7.2f %5.2f %6.1f %8.1f dB  %4.1f-%4.1f dB %6.0f Hz\n",
                  e.name.c_str(), useName(e.use), e.seconds, e.peak, e.loudness, e.phoneLossDb, e.minMarginDb,
                  e.maxMarginDb, e.medianHz);
    out += line;
  }
  out += "track     seconds    KiB  peak  integrated  short-term max  peak with two effects\n";
  for (const TrackMeasure& t : r.tracks) {
    char line[256];
    std::snprintf(line, sizeof line, "%-9s %7.1f %6.0f %5.2f %8.1f LUFS %9.1f LUFS %10.2f\n", t.name.c_str(),
                  t.seconds, t.bytes / 1024.0, t.peak, t.integrated, t.shortTermMax, t.worstMixPeak);
    out += line;
  }
  if (r.problems.empty()) {
    out += "every bound holds\n";
  } else {
    for (const std::string& p : r.problems) out += "out of bounds: " + p + "\n";
  }
  return out;
}

}  // namespace sound
