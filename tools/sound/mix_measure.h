// How the shipped sounds sit in the game's mix: loudness to ITU-R BS.1770
// (K-weighted, in LUFS), what a phone speaker leaves of an effect, the
// margin of every gameplay effect over the level music and the headroom when
// music and effects play at once. The generator prints it (--measure) and
// the tests hold the files to the bounds below.
#pragma once

#include <string>
#include <vector>

#include "synth.h"

namespace sound {

/// Integrated loudness of a whole signal in LUFS: 400 ms blocks overlapping
/// by 75 %, gated at -70 LUFS and 10 LU under the ungated mean. -inf when silent.
double integratedLoudness(const Samples& s);

/// The loudest 400 ms (momentary loudness, hop 10 ms) in LUFS; a sound
/// shorter than the window is measured in a window padded with silence, as a
/// meter would hear it.
double maxMomentaryLoudness(const Samples& s);

/// The loudest 3 s (short-term loudness, hop 100 ms) in LUFS.
double maxShortTermLoudness(const Samples& s);

/// `s` through a second-order Butterworth high-pass at `hz`: a small
/// loudspeaker, which gives out under a few hundred hertz.
Samples highPassed(const Samples& s, double hz);

/// The frequency under which half of the signal's energy lies, in Hz.
double medianFrequency(const Samples& s);

/// Evens out the sections of a loop, the way a mix rides the music's fader:
/// every 3 s stretch is brought within `toleranceDb` of the loop's integrated
/// loudness by a slowly moving gain, worked out around the circle so that
/// the loop stays seamless. Quiet passes are raised by at most `maxLiftDb`.
void levelLoop(Samples& loop, double toleranceDb, double maxLiftDb);

/// Brings `s` to `targetLufs` as `measure` hears it, with peaks bent under
/// `limit` (see applyGain); the gain is refined from the measured result so
/// that what the limiter takes away is made up.
void normaliseTo(Samples& s, double targetLufs, double limit, double (*measure)(const Samples&));

// ---- the bounds of the mix -------------------------------------------------

/// Every gameplay effect stands this far over the music it plays against, in
/// dB: its loudest 400 ms at least the lower figure over the loudest 3 s of
/// every track, and at most the higher one over any track as a whole.
constexpr double kMinEffectMarginDb = 8.0;
constexpr double kMaxEffectMarginDb = 12.0;
/// The phone speaker: an effect loses at most half its power through it.
constexpr double kPhoneSpeakerHz = 400.0;
constexpr double kMaxPhoneLossDb = 3.0;
/// The frequent effects are at least as loud as the rare ones, give or take.
constexpr double kFrequentUnderRareDb = 3.0;
/// Music and any two effects at once stay under full scale, with room for
/// the codec's overshoot.
constexpr double kMixPeakLimit = 0.98;
/// The coin: its energy centred between 1 and 2 kHz, and a short ring.
constexpr double kCoinLowHz = 1000.0;
constexpr double kCoinHighHz = 2000.0;
constexpr double kCoinMaxSeconds = 0.2;
/// A track lasts long enough that a level's clock (170 s) runs out before it
/// is heard a second time through, and stays small enough to download.
constexpr double kMinTrackSeconds = 120.0;
constexpr double kMaxTrackSeconds = 180.0;
constexpr long kMaxTrackBytes = 1200 * 1024;

enum class EffectUse { Gameplay, Frequent, Menu };

struct SoundFile {
  std::string name;   // without ".ogg"
  Samples samples;    // decoded
  long bytes = 0;
};

/// How an effect is heard: Frequent effects come many times a level,
/// Gameplay ones now and then over the music, Menu ones over no level music.
EffectUse useOf(const std::string& effect);

struct EffectMeasure {
  std::string name;
  EffectUse use = EffectUse::Gameplay;
  double seconds = 0.0;
  double peak = 0.0;
  double loudness = 0.0;      // max momentary, LUFS
  double phoneLossDb = 0.0;   // loudness lost through the speaker high-pass
  double minMarginDb = 0.0;   // over the loudest and the quietest level track
  double maxMarginDb = 0.0;
  double medianHz = 0.0;
};

struct TrackMeasure {
  std::string name;
  double seconds = 0.0;
  long bytes = 0;
  double peak = 0.0;
  double integrated = 0.0;  // LUFS
  double shortTermMax = 0.0;
  double worstMixPeak = 0.0;  // its peak plus the two highest effect peaks
};

struct MixReport {
  std::vector<EffectMeasure> effects;
  std::vector<TrackMeasure> tracks;
  std::vector<std::string> problems;  // every bound broken, one line each
};

/// Measures the effects against the level tracks and lists what breaks a bound.
MixReport measureMix(const std::vector<SoundFile>& effects, const std::vector<SoundFile>& tracks);

/// The report as a table, one line a file, then the problems.
std::string formatReport(const MixReport& report);

}  // namespace sound
