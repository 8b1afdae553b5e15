// Whole-signal operations: mixing, loudness and normalisation, click-free
// edges, effects that treat a music loop as a circle, and the loop-seam
// measurement.
#pragma once

#include <cstddef>
#include <functional>

#include "synth.h"

namespace sound {

/// Adds `src` * `gain` into `dst` starting at sample `offset`, growing `dst`
/// when `src` runs past its end.
void mixInto(Samples& dst, const Samples& src, std::size_t offset, double gain = 1.0);

/// Adds `src` * `gain` into the loop `dst` starting at `offset`; whatever runs
/// past the end of the loop continues at its start, so a note that rings over
/// the seam is heard again at the top of the loop as it would be when looping.
void mixWrapped(Samples& dst, const Samples& src, std::size_t offset, double gain = 1.0);

/// Offset in samples of `seconds`, rounded to the nearest sample.
std::size_t toSamples(double seconds);

double peak(const Samples& s);
double rms(const Samples& s);
/// RMS of `count` samples from `from` (clipped to the signal).
double rmsOf(const Samples& s, std::size_t from, std::size_t count);

/// Short-term loudness: the highest RMS over any 50 ms window (hop 10 ms; the
/// whole sound when it is shorter), taken after a 60 Hz high-pass so rumble
/// does not count. It matches how loud a short effect seems better than the
/// RMS of its whole length.
double loudness(const Samples& s);

/// Multiplies `s` by `gain`; samples that would then pass `limit` are bent
/// smoothly under it instead of being cut. Sample by sample, so a loop stays
/// a loop.
void applyGain(Samples& s, double gain, double limit);

/// applyGain with the gain that makes loudness(s) == `target`.
void normalise(Samples& s, double target, double limit);

/// Raised-cosine fade in over `inSeconds` and fade out over `outSeconds`, so
/// a sound starts and ends at exactly zero.
void fadeEdges(Samples& s, double inSeconds, double outSeconds);

/// Drops the tail once the signal stays below `threshold`, keeping `keepSeconds`
/// after the last louder sample.
void trimTail(Samples& s, double threshold, double keepSeconds);

/// Runs a stateful per-sample process over a loop as if it had been playing
/// forever: the process first runs `warmupTurns` turns whose output is
/// dropped, then the turn that is kept, so filter state and echoes from the
/// end of the loop carry into its start.
void processLooped(Samples& loop, const std::function<double(double)>& step, int warmupTurns = 1);

/// Feedback echo applied around a loop. `delaySeconds` between repeats,
/// `feedback` 0..1 per repeat; the result is dry * input + wet * echoes.
void echoLooped(Samples& loop, double delaySeconds, double feedback, double wet, double dry = 1.0);

/// How the last sample of a loop meets the first, against the rest of the
/// track. Jump is |x[0] - x[n-1]|; curvature is the second difference
/// |x[0] - 2 x[n-1] + x[n-2]|, which shows a kink even when the jump is small.
/// Each is compared with the same quantity at every other sample pair of the
/// track: `jumpRank` is the fraction of those that are smaller (1.0 would make
/// the seam the largest step in the whole track).
struct SeamReport {
  double jump = 0.0;
  double jumpRank = 0.0;
  double jumpP999 = 0.0;  // 99.9th percentile of in-track jumps
  double curvature = 0.0;
  double curvatureRank = 0.0;
  double curvatureP999 = 0.0;
  // RMS of the last and the first 50 ms relative to the whole loop: a gap at
  // the seam would show as a near-silent edge.
  double endLevel = 0.0;
  double startLevel = 0.0;
};
SeamReport measureSeam(const Samples& loop);

}  // namespace sound
