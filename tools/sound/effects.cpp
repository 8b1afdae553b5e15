/*
 * Builds the game's effects by rendering short synthesised tones and summing them into one buffer,
 * then brings the result to a common length and loudness treatment. The small helpers take a Tone
 * by value and hand back a changed copy, so they nest freely, and add() renders the result and
 * mixes it in at a time in seconds. The two tunes instead fill a Song and finish in jingle(),
 * which reports unreadable text through `error`. A caller picks a recipe from effectRecipes(),
 * runs it, checks `error` and then passes the raw sound to finishEffect(), so levels inside a
 * recipe mainly set the balance between its layers.
 */
#include "effects.h"

#include "composer.h"
#include "instruments.h"
#include "sequencer.h"
#include "dsp.h"
#include "mix_measure.h"

namespace sound {

namespace {

// Effect edges: a short fade in keeps the attack crisp, a longer fade out
// hides whatever a trimmed tail still carried.
constexpr double kFadeInSeconds = 0.0015;
constexpr double kFadeOutSeconds = 0.012;
// The tail is cut where it stays 50 dB under the peak; long jingles then fade
// over their last kJingleFadeSeconds instead of stopping on a ringing crash.
constexpr double kTailThreshold = 0.003;  // of the peak
// Shorter than the 12 ms fade out, so on a trimmed short effect the fade also reaches about 8 ms
// back before the last sample over the threshold.
constexpr double kTailKeepSeconds = 0.004;
// Compared with the length after trimming, not with the kind of recipe: playerDies holds its last
// note from 0.98 s for 0.6 s, so it gets the long fade too.
constexpr double kJingleSeconds = 1.0;
constexpr double kJingleFadeSeconds = 0.25;
// Jingle echoes are kept short so the jingle ends soon after its last chord.
constexpr double kJingleEchoFeedback = 0.2;

// The envelope braces used throughout are attack, decay, sustain level and release. With a sustain
// of 0 the decay ends the sound, so such tones use a gate about as long as their decay.
Tone tone(Wave wave, double hz, double gate, Adsr env, double gain = 1.0) {
  Tone t;
  t.wave = wave;
  t.hz = hz;
  t.gate = gate;
  t.env = env;
  t.gain = gain;
  return t;
}

// slide, pulse and vibrato set different fields, so the order in which they are nested does not
// change the tone.
Tone slide(Tone t, double hzEnd, double seconds = 0.0) {
  t.hzEnd = hzEnd;
  t.slideTime = seconds;
  return t;
}

Tone pulse(Tone t, double duty) {
  t.duty = duty;
  return t;
}

Tone vibrato(Tone t, double hz, double semitones, double delay = 0.0) {
  t.vibratoHz = hz;
  t.vibratoSemitones = semitones;
  t.vibratoDelay = delay;
  return t;
}

// For noise the frequency field carries the rate at which new random values are taken. The default
// is the sample rate, while a low `holdHz` holds values longer and sounds grainier. The fixed seed
// keeps a recipe's noise the same from run to run.
Tone noise(double gate, Adsr env, double gain, std::uint32_t seed, double holdHz = kSampleRate) {
  Tone t = tone(Wave::Noise, holdHz, gate, env, gain);
  t.seed = seed;
  return t;
}

// The buffer grows as needed and tones are summed, so layers may overlap and be added in any order
// of time.
void add(Samples& out, const Tone& t, double atSeconds, double gain = 1.0) {
  mixInto(out, render(t), toSamples(atSeconds), gain);
}

double note(int midi) { return midiToHz(midi); }

// ---- interface -------------------------------------------------------------

Samples button(std::string&) {
  // The error parameter is unnamed because a recipe made of plain tones reads no text; it is there
  // to fit EffectRecipe::make.
  Samples out;
  add(out, slide(tone(Wave::Sine, 1500.0, 0.05, {0.001, 0.055, 0.0, 0.015}), 950.0, 0.05), 0.0);
  add(out, tone(Wave::Triangle, 760.0, 0.04, {0.001, 0.045, 0.0, 0.015}, 0.4), 0.0);
  return out;
}

// Pause falls asleep on a falling arpeggio; resuming wakes on the same notes rising.
Samples pauseArpeggio(bool rising) {
  static constexpr int kNotes[] = {88, 84, 79};  // E6 C6 G5
  Samples out;
  for (int i = 0; i < 3; ++i) {
    // Reads the table backwards when rising: i = 0, 1, 2 gives 79, 84, 88 instead of 88, 84, 79,
    // with the same timing both ways.
    const int midi = rising ? kNotes[2 - i] : kNotes[i];
    add(out, pulse(tone(Wave::Square, note(midi), 0.05, {0.002, 0.06, 0.3, 0.05}, 0.6), 0.25), 0.07 * i);
    // Twelve semitones down is an octave below the square. Notes start 70 ms apart but last 50 ms
    // plus a 50 ms release, so neighbours overlap by about 30 ms.
    add(out, tone(Wave::Triangle, note(midi - 12), 0.05, {0.002, 0.06, 0.3, 0.05}, 0.5), 0.07 * i);
  }
  return out;
}

Samples pauseOn(std::string&) { return pauseArpeggio(false); }
Samples pauseOff(std::string&) { return pauseArpeggio(true); }

// ---- level end -------------------------------------------------------------

Samples reachGate(std::string&) {
  static constexpr int kRun[] = {72, 76, 79, 84, 88, 91, 96};  // C major, two octaves up
  Samples out;
  for (int i = 0; i < 7; ++i) {
    add(out, pulse(tone(Wave::Square, note(kRun[i]), 0.03, {0.001, 0.05, 0.4, 0.06}, 0.5), 0.125), 0.035 * i);
  }
  // The run's last note, 96, starts at 6 * 0.035 = 0.21 s. This sine takes over the same pitch at
  // 0.24 s, and the quieter 103, a fifth higher, joins 30 ms later.
  add(out, vibrato(tone(Wave::Sine, note(96), 0.12, {0.01, 0.1, 0.6, 0.08}, 0.5), 9.0, 0.3), 0.24);
  add(out, vibrato(tone(Wave::Sine, note(103), 0.1, {0.01, 0.1, 0.5, 0.07}, 0.3), 9.0, 0.3), 0.27);
  return out;
}

// Adds the pitched parts shared by both tunes to a song that already holds its drums and closing
// notes, then renders it. `c` must be the Composer that read those earlier parts too, since its
// error is checked here for all of them. On failure the result is empty and `error` is set.
Samples jingle(Song& song, Composer& c, std::string_view chordText, std::string_view melodyText,
               std::string_view bassRhythm, std::string& error) {
  const Chords chords = c.chords(chordText);
  const Notes melody = c.notes(melodyText);
  song.parts.push_back({"melody", voiceOf(leadPulse(0.25)), melody, 1.0, 0.25});
  // The harmony is derived from the melody and chords already read above, so a changed melody
  // takes its second voice along without another text.
  song.parts.push_back({"harmony", voiceOf(leadPulse(0.5)), harmonyUnder(melody, chords, 0.8), 0.6, 0.0});
  song.parts.push_back({"bass", voiceOf(bassTriangle()), c.bass(chords, bassRhythm, 40), 1.0, 0.0});
  song.parts.push_back({"arpeggio", voiceOf(pluck(0.125)), c.arpeggio(chords, "0.1 1 2 3", 67), 0.5, 0.0});
  // Checked after the last text has been read and before rendering, so a part that could not be
  // read never reaches renderOnce().
  if (!c.error().empty()) {
    error = c.error();
    return {};
  }
  song.echoFeedback = kJingleEchoFeedback;
  return renderOnce(song);
}

Samples levelComplete(std::string& error) {
  Song song;
  song.bpm = 170.0;
  song.bars = 2;
  // One Composer reads all the texts of the tune, which lets the single check in jingle() cover
  // the drum grids and the final chord as well.
  Composer c(song.stepsPerBar());
  c.setContext("Level Complete");
  // The lambda is called on the spot: it joins one grid per drum into the single note list that
  // this part needs.
  song.parts.push_back({"drums", drumKit(),
                        [&] {
                          Notes d = c.grid("x...x...x...x... x.......x.......", kKick);
                          append(d, c.grid("....x...x.x.xxxx ........x.......", kSnare));
                          append(d, c.grid("................ ........x.......", kCrash));
                          return d;
                        }(),
                        0.7, 0.0});
  // A bar is 16 steps, so step 24 is the middle of bar two. The last kick, snare and crash, the
  // closing C chord and the melody's C6 all land there too; move one and the others must follow.
  // Ten steps carry the brass to step 34, past the 32 of the two bars.
  song.parts.push_back({"final chord", voiceOf(brass()), c.notes("[C5 E5 G5 C6].10", 24.0), 0.5, 0.0});
  return jingle(song, c, "C.8 F.8 | G.8 C.8",
                "G5.2 C6.2 E6.2 G6.4 E6.2 F6.2 A6.2 | G6.2 F6.1 E6.1 D6.2 B5.2 C6.8 |",
                "1.4 5.4 8.4 5.4", error);
}

Samples gameWin(std::string& error) {
  Song song;
  song.bpm = 176.0;
  song.bars = 4;
  Composer c(song.stepsPerBar());
  c.setContext("Game Win");
  song.parts.push_back({"drums", drumKit(),
                        [&] {
                          Notes d = c.grid("x.......x.......", kKick, 3);
                          // Bar four starts at step 3 * 16 = 48, after the three repeats of the
                          // grid above.
                          append(d, c.grid("x.......x.......", kKick, 1, 48.0));
                          append(d, c.grid("....x..x....x.xx", kSnare, 3));
                          // Hits at step 52 and then on all steps from 56 to 63 form a roll that
                          // runs straight into the crash and kick at 64.
                          append(d, c.grid("....x...xxxxxxxx", kSnare, 1, 48.0));
                          append(d, c.grid("x...............", kCrash));
                          append(d, c.grid("x...............", kCrash, 1, 64.0));
                          append(d, c.grid("x...............", kKick, 1, 64.0));
                          return d;
                        }(),
                        0.7, 0.0});
  // The four written bars fill steps 0 to 63, so step 64 is the downbeat after them. The texts
  // given to jingle() stop there, which is why the closing chord, bass and melody are separate
  // parts, each lasting 12 steps.
  song.parts.push_back({"final chord", voiceOf(brass()), c.notes("[C4 G4 C5 E5 G5].12", 64.0), 0.5, 0.0});
  song.parts.push_back({"final bass", voiceOf(bassTriangle()), c.notes("C3.12", 64.0), 1.0, 0.0});
  song.parts.push_back({"final melody", voiceOf(leadPulse(0.25)), c.notes("C6.12", 64.0), 1.0, 0.25});
  return jingle(song, c, "C.16 | F.8 G.8 | Am.8 F.8 | C.4 G7.4 C.8",
                "G5.3 E5.1 G5.2 C6.2 E6.4 D6.2 C6.2 | A5.3 C6.1 F6.4 D6.3 B5.1 G5.4 |"
                "C6.3 B5.1 A5.2 C6.2 F6.4 E6.2 D6.2 | E6.2 G6.2 D6.2 F6.2 C6.8 |",
                "1.4 5.4 8.4 5.4", error);
}

// ---- pick-ups --------------------------------------------------------------

// A gentle two-note chime, B5 to E6, with a soft octave overtone: bright
// enough to cut through, low enough not to pierce in a run of coins.
Samples coin(std::string&) {
  static constexpr int kNotes[] = {83, 88};  // B5 E6
  Samples out;
  for (int i = 0; i < 2; ++i) {
    const double at = 0.045 * i;
    // The first note rings 40 ms and the second, starting at 45 ms, rings 100 ms. Using the same
    // value for gate and decay lets each note die away by itself.
    const double ring = i == 1 ? 0.1 : 0.04;
    add(out, tone(Wave::Sine, note(kNotes[i]), ring, {0.002, ring, 0.0, 0.025}, 0.8), at);
    add(out, tone(Wave::Triangle, note(kNotes[i]) * 2.0, ring * 0.5, {0.002, ring * 0.5, 0.0, 0.02}, 0.15), at);
  }
  return out;
}

Samples gainPowerup(std::string&) {
  Samples out;
  // Both layers climb by the same ratio, 300 to 1400 Hz and 600 to 2800 Hz, with equal vibrato, so
  // they stay an octave apart all the way up.
  add(out, vibrato(slide(tone(Wave::Square, 300.0, 0.3, {0.004, 0.3, 0.7, 0.08}, 0.6), 1400.0, 0.3), 14.0, 0.9), 0.0);
  add(out, vibrato(slide(tone(Wave::Triangle, 600.0, 0.3, {0.004, 0.3, 0.7, 0.08}, 0.5), 2800.0, 0.3), 14.0, 0.9),
      0.0);
  // Note 101 is about 2794 Hz, nearly where the upper slide ends, so the closing ping confirms the
  // pitch just reached. It starts 10 ms after the slides' gate closes, over their release.
  add(out, tone(Wave::Sine, note(101), 0.06, {0.002, 0.08, 0.0, 0.04}, 0.35), 0.31);
  return out;
}

// Rising triad then a held top note, doubled a sixth below.
Samples gainLife(std::string&) {
  static constexpr int kNotes[] = {81, 85, 88, 93};  // A5 C#6 E6 A6
  Samples out;
  for (int i = 0; i < 4; ++i) {
    const bool last = i == 3;
    const double gate = last ? 0.2 : 0.05;
    Tone lead = pulse(tone(Wave::Square, note(kNotes[i]), gate, {0.002, 0.08, 0.6, 0.06}, 0.55), 0.25);
    // Vibrato goes on the held lead alone; the triangle below it stays steady.
    if (last) lead = vibrato(lead, 7.0, 0.25, 0.05);
    add(out, lead, 0.065 * i);
    add(out, tone(Wave::Triangle, note(kNotes[i] - 9), gate, {0.002, 0.08, 0.6, 0.06}, 0.5), 0.065 * i);
  }
  return out;
}

Samples powerupAppears(std::string&) {
  Samples out;
  // Two octaves up in 0.36 s. The thin square below runs an octave higher with the same slide time
  // and vibrato, so the two wobble as one voice.
  add(out, vibrato(slide(tone(Wave::Triangle, 180.0, 0.36, {0.01, 0.3, 0.8, 0.06}, 0.9), 720.0, 0.36), 16.0, 1.5),
      0.0);
  add(out, pulse(vibrato(slide(tone(Wave::Square, 360.0, 0.36, {0.01, 0.3, 0.8, 0.06}, 0.25), 1440.0, 0.36), 16.0,
                         1.5),
                 0.125),
      0.0);
  return out;
}

// ---- warnings --------------------------------------------------------------

// Three rising "dee-doo" pairs, each a step higher, then a held note.
Samples hurry(std::string&) {
  Samples out;
  const Adsr env{0.003, 0.05, 0.7, 0.03};
  for (int pair = 0; pair < 3; ++pair) {
    const double at = 0.26 * pair;
    const int high = 88 + pair;  // E6, F6, F#6
    add(out, pulse(tone(Wave::Square, note(high), 0.09, env, 0.55), 0.5), at);
    add(out, pulse(tone(Wave::Square, note(high - 7), 0.09, env, 0.55), 0.5), at + 0.12);
    // Two octaves under the pair's first note and held 0.2 s, so it bridges the gap between the
    // two notes.
    add(out, tone(Wave::Triangle, note(high - 24), 0.2, env, 0.5), at);
  }
  // Starts at 3 * 0.26 = 0.78 s, where a fourth pair would begin, and 91 continues the rise 88,
  // 89, 90. A new pair spacing needs a new time here and in the triangle below.
  add(out, vibrato(pulse(tone(Wave::Square, note(91), 0.32, {0.003, 0.2, 0.6, 0.1}, 0.55), 0.25), 9.0, 0.4),
      0.78);
  add(out, tone(Wave::Triangle, note(67), 0.32, {0.003, 0.2, 0.6, 0.1}, 0.5), 0.78);
  return out;
}

// ---- the hero --------------------------------------------------------------

Samples jumpSmall(std::string&) {
  Samples out;
  // The slide takes 0.12 s against a gate of 0.11 s, so the pitch is still rising as the note is
  // released.
  Tone t = slide(tone(Wave::Square, 280.0, 0.11, {0.002, 0.12, 0.5, 0.04}, 0.7), 640.0, 0.12);
  t.duty = 0.25;
  t.dutyEnd = 0.5;
  add(out, t, 0.0);
  return out;
}

// A knock on wood: the body rings in the middle of the range, so a phone's
// small speaker still plays it; a low thud under it for larger ones.
Samples bump(std::string&) {
  Samples out;
  add(out, slide(tone(Wave::Triangle, 620.0, 0.09, {0.001, 0.09, 0.0, 0.02}, 0.9), 300.0, 0.09), 0.0);
  Tone knock = noise(0.04, {0.001, 0.04, 0.0, 0.01}, 0.6, 11u);
  knock.bandpassHz = 1100.0;
  knock.bandpassQ = 1.2;
  add(out, knock, 0.0);
  add(out, slide(tone(Wave::Sine, 160.0, 0.08, {0.001, 0.08, 0.0, 0.02}, 0.45), 70.0, 0.08), 0.0);
  return out;
}

Samples breakBlock(std::string&) {
  Samples out;
  Tone crunch = noise(0.22, {0.001, 0.22, 0.0, 0.04}, 0.9, 23u);
  crunch.lowpassHz = 3500.0;
  crunch.lowpassEndHz = 900.0;
  add(out, crunch, 0.0);
  // Starts 20 ms after the crunch and takes new noise values just 900 times a second.
  Tone crackle = noise(0.16, {0.001, 0.14, 0.0, 0.03}, 0.5, 29u, 900.0);  // coarse grains
  crackle.highpassHz = 300.0;
  add(out, crackle, 0.02);
  add(out, slide(tone(Wave::Sine, 120.0, 0.1, {0.001, 0.1, 0.0, 0.02}, 0.4), 50.0, 0.1), 0.0);
  return out;
}

Samples fireball(std::string&) {
  Samples out;
  add(out, pulse(slide(tone(Wave::Square, 1300.0, 0.1, {0.001, 0.1, 0.3, 0.03}, 0.5), 280.0, 0.11), 0.125), 0.0);
  Tone whoosh = noise(0.1, {0.005, 0.09, 0.0, 0.03}, 0.5, 31u);
  whoosh.bandpassHz = 2800.0;
  whoosh.bandpassQ = 0.9;
  add(out, whoosh, 0.0);
  return out;
}

Samples hurt(std::string&) {
  Samples out;
  // The slide outlasts the 0.26 s gate and ends at 0.3 s, inside the 60 ms release, so the pitch
  // keeps falling while the sound fades.
  add(out, vibrato(slide(tone(Wave::Square, 720.0, 0.26, {0.002, 0.25, 0.6, 0.06}, 0.55), 230.0, 0.3), 28.0, 1.2),
      0.0);
  Tone grit = noise(0.06, {0.001, 0.06, 0.0, 0.02}, 0.35, 37u, 3000.0);
  grit.lowpassHz = 2500.0;
  add(out, grit, 0.0);
  return out;
}

// A startled blip, then a slow chromatic fall ending on a long, wobbling note.
Samples playerDies(std::string&) {
  Samples out;
  add(out, pulse(slide(tone(Wave::Square, 420.0, 0.07, {0.002, 0.08, 0.6, 0.03}, 0.5), 840.0, 0.07), 0.25), 0.0);
  static constexpr int kFall[] = {67, 66, 65};  // G4 F#4 F4
  const Adsr env{0.01, 0.2, 0.75, 0.06};
  for (int i = 0; i < 3; ++i) {
    // Each note takes 0.18 s plus a 0.06 s release, leaving 20 ms of silence before the next. The
    // first waits until 0.2 s, about 100 ms after the blip has ended.
    const double at = 0.2 + 0.26 * i;
    add(out, pulse(tone(Wave::Square, note(kFall[i]), 0.18, env, 0.5), 0.5), at);
    add(out, tone(Wave::Triangle, note(kFall[i] - 12), 0.18, env, 0.35), at);
  }
  // The next slot of the same spacing, 0.98 s; note 64 continues the fall 67, 66, 65.
  const double last = 0.2 + 0.26 * 3;
  add(out, pulse(vibrato(tone(Wave::Square, note(64), 0.6, {0.01, 0.4, 0.7, 0.25}, 0.5), 6.0, 0.5, 0.08), 0.5), last);
  add(out, vibrato(tone(Wave::Triangle, note(52), 0.6, {0.01, 0.4, 0.7, 0.25}, 0.35), 6.0, 0.5, 0.08), last);
  return out;
}

// ---- combat ----------------------------------------------------------------

Samples stepOn(std::string&) {
  Samples out;
  add(out, slide(tone(Wave::Square, 520.0, 0.07, {0.001, 0.08, 0.3, 0.02}, 0.6), 110.0, 0.08), 0.0);
  Tone squish = noise(0.05, {0.001, 0.05, 0.0, 0.015}, 0.45, 41u);
  squish.bandpassHz = 1100.0;
  add(out, squish, 0.0);
  // A short upward chirp that enters at 75 ms, while the falling thump is being released, giving a
  // squash followed by a rebound.
  add(out, pulse(slide(tone(Wave::Square, 700.0, 0.03, {0.001, 0.03, 0.4, 0.015}, 0.35), 1100.0, 0.03), 0.25),
      0.075);
  return out;
}

Samples hit(std::string&) {
  Samples out;
  Tone crack = noise(0.05, {0.002, 0.05, 0.0, 0.015}, 0.7, 43u);
  crack.highpassHz = 1200.0;
  add(out, crack, 0.0);
  add(out, pulse(slide(tone(Wave::Square, 950.0, 0.07, {0.001, 0.07, 0.3, 0.02}, 0.55), 190.0, 0.08), 0.5), 0.0);
  return out;
}

}  // namespace

// The table is built on the first call and lives until the program ends, so the reference stays
// valid. A name doubles as the file name and feeds the stream serial, so renaming an effect
// changes both.
const std::vector<EffectRecipe>& effectRecipes() {
  static const std::vector<EffectRecipe> kRecipes = {
      {"Button", button},
      {"Pause On", pauseOn},
      {"Pause Off", pauseOff},
      {"Reach Gate", reachGate},
      {"Level Complete", levelComplete},
      {"Game Win", gameWin},
      {"Coin", coin},
      {"Gain Powerup", gainPowerup},
      {"Gain Life", gainLife},
      {"Hurry", hurry},
      {"Jump Small", jumpSmall},
      {"Powerup Appears", powerupAppears},
      {"Bump", bump},
      {"Break Block", breakBlock},
      {"Fireball", fireball},
      {"Hurt", hurt},
      {"Player Dies", playerDies},
      {"Step On", stepOn},
      {"Hit", hit},
  };
  return kRecipes;
}

// The order of steps matters: the length is taken after trimming, and loudness is set last so that
// it is measured on the faded sound that is returned.
Samples finishEffect(Samples raw) {
  // The threshold follows the sound's own peak, so the cut does not depend on how loud the recipe
  // was: a peak of 0.8 gives 0.0024.
  trimTail(raw, kTailThreshold * peak(raw), kTailKeepSeconds);
  const double seconds = static_cast<double>(raw.size()) / kSampleRate;
  fadeEdges(raw, kFadeInSeconds, seconds > kJingleSeconds ? kJingleFadeSeconds : kFadeOutSeconds);
  normaliseTo(raw, kEffectLufs, kEffectPeakLimit, maxMomentaryLoudness);
  return raw;
}

}  // namespace sound
