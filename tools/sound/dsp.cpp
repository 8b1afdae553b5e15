/*
 * Works on sample buffers: mixing, measuring level, gain with a soft limiter, fades, and tools for
 * loops. Setting a level is a chain, in which normalise measures with loudness and passes the
 * ratio to applyGain, which also limits. The loop functions treat the buffer as a circle:
 * mixWrapped folds overhang back to the front, echoLooped runs its delay line through
 * processLooped until the echoes settle, and measureSeam compares the join with the inside of the
 * loop. No state outlives a call.
 */
#include "dsp.h"

#include <algorithm>
#include <cmath>

namespace sound {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kLoudnessWindow = 0.050;  // seconds
constexpr double kLoudnessHop = 0.010;     // seconds
constexpr double kLoudnessHighpassHz = 60.0;
// The limiter leaves samples below this fraction of the limit untouched.
constexpr double kLimiterKnee = 0.8;
// An echo counts as died away once its repeats are this far down.
constexpr double kEchoSettled = 1e-6;

// Fraction of values strictly below this one, so ties do not raise it; 1.0 means larger than all
// of them.
double rankOf(double value, const std::vector<double>& values) {
  if (values.empty()) return 0.0;
  const auto smaller = std::count_if(values.begin(), values.end(), [value](double v) { return v < value; });
  return static_cast<double>(smaller) / static_cast<double>(values.size());
}

double quantile(std::vector<double> values, double q) {
  if (values.empty()) return 0.0;
  const auto k = static_cast<std::size_t>(q * static_cast<double>(values.size() - 1));
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(k), values.end());
  return values[k];
}

}  // namespace

void mixInto(Samples& dst, const Samples& src, std::size_t offset, double gain) {
  if (dst.size() < offset + src.size()) dst.resize(offset + src.size(), 0.0f);
  for (std::size_t i = 0; i < src.size(); ++i) dst[offset + i] += static_cast<float>(src[i] * gain);
}

// Keeps dst at its length, unlike mixInto. A source longer than the loop goes round several times,
// adding to itself.
void mixWrapped(Samples& dst, const Samples& src, std::size_t offset, double gain) {
  if (dst.empty()) return;
  std::size_t j = offset % dst.size();
  for (float x : src) {
    dst[j] += static_cast<float>(x * gain);
    if (++j == dst.size()) j = 0;
  }
}

std::size_t toSamples(double seconds) {
  // Negative times become 0 first, since a negative number does not convert to an unsigned count.
  return static_cast<std::size_t>(std::llround(std::max(seconds, 0.0) * kSampleRate));
}

double peak(const Samples& s) {
  double p = 0.0;
  for (float x : s) p = std::max(p, static_cast<double>(std::fabs(x)));
  return p;
}

double rms(const Samples& s) {
  if (s.empty()) return 0.0;
  double sum = 0.0;
  for (float x : s) sum += static_cast<double>(x) * x;
  return std::sqrt(sum / static_cast<double>(s.size()));
}

double rmsOf(const Samples& s, std::size_t from, std::size_t count) {
  from = std::min(from, s.size());
  count = std::min(count, s.size() - from);
  if (count == 0) return 0.0;
  double sum = 0.0;
  for (std::size_t i = from; i < from + count; ++i) sum += static_cast<double>(s[i]) * s[i];
  return std::sqrt(sum / static_cast<double>(count));
}

// RMS of the loudest short window after a highpass, so silence around a brief sound does not pull
// the figure down.
double loudness(const Samples& s) {
  if (s.empty()) return 0.0;
  std::vector<double> squares(s.size());
  OnePoleHighpass highpass;
  highpass.setCutoff(kLoudnessHighpassHz);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double y = highpass.process(s[i]);
    squares[i] = y * y;
  }
  // A sound shorter than the window is measured whole, as one window.
  const std::size_t window = std::min(toSamples(kLoudnessWindow), s.size());
  const std::size_t hop = std::max<std::size_t>(toSamples(kLoudnessHop), 1);
  double best = 0.0;
  for (std::size_t start = 0; start + window <= s.size(); start += hop) {
    double sum = 0.0;
    for (std::size_t i = start; i < start + window; ++i) sum += squares[i];
    best = std::max(best, sum / static_cast<double>(window));
  }
  return std::sqrt(best);
}

void normalise(Samples& s, double target, double limit) {
  const double current = loudness(s);
  // Silence has no usable ratio and stays as it is. Where the limiter bends peaks, the result can
  // end up below target.
  if (current > 0.0) applyGain(s, target / current, limit);
}

void applyGain(Samples& s, double gain, double limit) {
  const double knee = kLimiterKnee * limit;
  const double room = limit - knee;
  for (float& x : s) {
    double y = x * gain;
    const double a = std::fabs(y);
    // The curve meets the straight part at the knee with the same slope, then flattens towards the
    // limit. With limit 1.0, a sample amplified to 1.0 becomes 0.8 + 0.2 * tanh(1), about 0.95.
    if (a > knee) y = std::copysign(knee + room * std::tanh((a - knee) / room), y);
    x = static_cast<float>(y);
  }
}

void fadeEdges(Samples& s, double inSeconds, double outSeconds) {
  const std::size_t n = s.size();
  const std::size_t in = std::min(toSamples(inSeconds), n);
  const std::size_t out = std::min(toSamples(outSeconds), n);
  for (std::size_t i = 0; i < in; ++i) {
    // Starts at exactly zero. If the two fades overlap in a short sound, the samples they share
    // are scaled by both.
    s[i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(in)));
  }
  for (std::size_t i = 0; i < out; ++i) {
    // i counts back from the last sample, which becomes exactly zero.
    s[n - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(out)));
  }
}

void trimTail(Samples& s, double threshold, double keepSeconds) {
  std::size_t last = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (std::fabs(s[i]) >= threshold) last = i;
  }
  // When no sample reaches the threshold, last stays 0 and the start of the sound is kept for
  // keepSeconds. The min stops the resize from lengthening the sound.
  s.resize(std::min(s.size(), last + 1 + toSamples(keepSeconds)));
}

// The step must carry its state between calls. Warm-up output is thrown away; the last pass then
// begins with the state left by the loop's end, as in continuous playback.
void processLooped(Samples& loop, const std::function<double(double)>& step, int warmupTurns) {
  for (int turn = 0; turn < warmupTurns; ++turn) {
    for (float x : loop) step(x);
  }
  for (float& x : loop) x = static_cast<float>(step(x));
}

void echoLooped(Samples& loop, double delaySeconds, double feedback, double wet, double dry) {
  if (loop.empty()) return;
  const std::size_t delay = std::max<std::size_t>(toSamples(delaySeconds), 1);
  std::vector<double> line(delay, 0.0);
  std::size_t pos = 0;
  // Enough turns for echoes of the warm-up to fade below kEchoSettled.
  const double repeatsNeeded = feedback > 0.0 ? std::log(kEchoSettled) / std::log(std::min(feedback, 0.99)) : 1.0;
  const double repeatsPerTurn = static_cast<double>(loop.size()) / static_cast<double>(delay);
  // With feedback 0.5 it takes about 20 repeats to settle; a loop four delays long holds 4 per
  // turn, giving 5 turns. The 0.99 cap keeps the logarithm below zero.
  const int turns = std::max(1, static_cast<int>(std::ceil(repeatsNeeded / repeatsPerTurn)));
  processLooped(
      loop,
      [&](double x) {
        // The slot holds what was written delay samples ago, so it has to be read before it is
        // overwritten.
        const double echo = line[pos];
        line[pos] = x + echo * feedback;
        pos = (pos + 1) % delay;
        return dry * x + wet * echo;
      },
      turns);
}

SeamReport measureSeam(const Samples& loop) {
  SeamReport report;
  const std::size_t n = loop.size();
  if (n < 4) return report;
  const auto at = [&loop](std::size_t i) { return static_cast<double>(loop[i]); };
  std::vector<double> jumps;
  std::vector<double> curvatures;
  jumps.reserve(n);
  curvatures.reserve(n);
  for (std::size_t i = 0; i + 1 < n; ++i) jumps.push_back(std::fabs(at(i + 1) - at(i)));
  for (std::size_t i = 1; i + 1 < n; ++i) curvatures.push_back(std::fabs(at(i + 1) - 2.0 * at(i) + at(i - 1)));
  report.jump = std::fabs(at(0) - at(n - 1));
  // Two second differences span the join, one centred on the last sample and one on the first; the
  // worse one counts.
  report.curvature = std::max(std::fabs(at(0) - 2.0 * at(n - 1) + at(n - 2)),
                              std::fabs(at(1) - 2.0 * at(0) + at(n - 1)));
  report.jumpRank = rankOf(report.jump, jumps);
  report.curvatureRank = rankOf(report.curvature, curvatures);
  report.jumpP999 = quantile(jumps, 0.999);
  report.curvatureP999 = quantile(curvatures, 0.999);
  const double whole = rms(loop);
  const std::size_t edge = toSamples(kLoudnessWindow);
  if (whole > 0.0) {
    // The inner min keeps the unsigned start from wrapping round when the loop is shorter than the
    // edge window.
    report.endLevel = rmsOf(loop, n - std::min(n, edge), edge) / whole;
    report.startLevel = rmsOf(loop, 0, edge) / whole;
  }
  return report;
}

}  // namespace sound
