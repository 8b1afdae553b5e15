// The music notation, the parts derived from chords, and loop rendering.
#include <gtest/gtest.h>

#include <cmath>

#include "sound/composer.h"
#include "sound/effects.h"
#include "sound/mix_measure.h"
#include "sound/instruments.h"
#include "sound/music.h"
#include "sound/sequencer.h"
#include "sound/dsp.h"

namespace {

constexpr int kStepsPerBar = 16;

TEST(Notation, ReadsPitchesLengthsRestsHoldsChordsAndAccents) {
  sound::Notes notes;
  // A missing length repeats the last one, so F#4 lasts 4 steps. The rest moves the position from
  // 8 to 10, the hold '-' stretches Bb3 from 2 steps to 6, and both chord notes share step 16.
  ASSERT_TRUE(sound::parseNotes("C4.4 F#4 r.2 Bb3.2 -.4 [C5 E5].4 A5>", kStepsPerBar, notes).ok());
  ASSERT_EQ(notes.size(), 6u);
  struct Want {
    double step, length;
    int pitch;
  };
  const Want want[] = {{0, 4, 60}, {4, 4, 66}, {10, 6, 58}, {16, 4, 72}, {16, 4, 76}, {20, 4, 81}};
  for (std::size_t i = 0; i < notes.size(); ++i) {
    EXPECT_EQ(notes[i].step, want[i].step) << i;
    EXPECT_EQ(notes[i].length, want[i].length) << i;
    EXPECT_EQ(notes[i].pitch, want[i].pitch) << i;
  }
  EXPECT_GT(notes[5].velocity, notes[0].velocity);
}

TEST(Notation, ReportsTheProblemAndWhereItIs) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // Bar lines check the count: 4 + 4 + 4 gives only 12 of 16 steps, and in the second text a full
  // bar is followed by one closed after 8. The others are malformed notes, lengths or brackets.
  const Case cases[] = {
      {"C4.4 D4.4 E4.4 | F4.4", "bar 1 has 12"},
      {"C4.16 | D4.8 |", "bar 2 has 8"},
      {"H4.4", "'H4'"},
      {"C4.x", "bad length"},
      {"[C4 E4.4", "unclosed '['"},
      {"C10.4", "'C10'"},
  };
  for (const Case& c : cases) {
    sound::Notes notes;
    const sound::ParseResult result = sound::parseNotes(c.text, kStepsPerBar, notes);
    ASSERT_FALSE(result.ok()) << c.text;
    EXPECT_NE(result.error.find(c.expected), std::string::npos) << c.text << " -> " << result.error;
  }
}

TEST(Notation, ChordsAndGrids) {
  sound::Chords chords;
  ASSERT_TRUE(sound::parseChords("Am | F#m7.8 Bb.8 | G7", kStepsPerBar, chords).ok());
  ASSERT_EQ(chords.size(), 4u);
  EXPECT_EQ(chords[0].root, 9);
  EXPECT_EQ(chords[0].intervals, (std::vector<int>{0, 3, 7}));
  EXPECT_EQ(chords[1].root, 6);
  EXPECT_EQ(chords[1].intervals, (std::vector<int>{0, 3, 7, 10}));
  // Am has no length and fills its bar, then F#m7 takes steps 16 to 23, so Bb starts at 24.
  EXPECT_EQ(chords[2].step, 24.0);
  EXPECT_EQ(chords[3].length, 8.0);  // keeps the last length given
  EXPECT_FALSE(sound::parseChords("Cblah", kStepsPerBar, chords).ok());

  sound::Notes hits;
  // Each character is one step, while spaces and bar lines take none, so the second 'x' falls on
  // step 4. An 'o' is a softer hit than an 'x'.
  ASSERT_TRUE(sound::parseGrid("x.o. |x...", sound::kSnare, hits).ok());
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[1].step, 2.0);
  EXPECT_EQ(hits[2].step, 4.0);
  EXPECT_LT(hits[1].velocity, hits[0].velocity);
  EXPECT_FALSE(sound::parseGrid("x?", sound::kSnare, hits).ok());
}

TEST(Parts, BassFollowsTheChordsInItsRange) {
  sound::Chords chords;
  ASSERT_TRUE(sound::parseChords("C | G7", kStepsPerBar, chords).ok());
  sound::Notes bass;
  // The digits are chord degrees of 4 steps each. The roots stay at 40 or above: C takes 48
  // because 36 is too low, G takes 43. A plain C triad has no seventh, so its 7 gives the root an
  // octave up, 60.
  ASSERT_TRUE(sound::bassFromChords(chords, "1.4 3 5 7", kStepsPerBar, 40, bass).ok());
  const int want[] = {48, 52, 55, 60, 43, 47, 50, 53};  // C2.. on C; G2 B2 D3 F3 on G7
  ASSERT_EQ(bass.size(), 8u);
  for (std::size_t i = 0; i < bass.size(); ++i) EXPECT_EQ(bass[i].pitch, want[i]) << i;
  sound::Notes wrong;
  EXPECT_FALSE(sound::bassFromChords(chords, "1.4 5.4", kStepsPerBar, 40, wrong).ok()) << "half a bar";
}

TEST(Parts, HarmonySitsAThirdToASixthUnderTheTuneOnChordTones) {
  sound::Chords chords;
  ASSERT_TRUE(sound::parseChords("C | Am", kStepsPerBar, chords).ok());
  sound::Notes tune;
  // The tune includes notes outside its chords, D5 over C and B5 over Am, and the harmony must
  // still land on chord tones.
  ASSERT_TRUE(sound::parseNotes("E5.4 G5 C6 D5 | A5.4 C6 E5 B5", kStepsPerBar, tune).ok());
  const sound::Notes harmony = sound::harmonyUnder(tune, chords, 0.5);
  ASSERT_EQ(harmony.size(), tune.size());
  for (std::size_t i = 0; i < tune.size(); ++i) {
    const int gap = tune[i].pitch - harmony[i].pitch;
    EXPECT_GE(gap, 3) << i;
    EXPECT_LE(gap, 9) << i;
    // Four notes of 4 steps fill a bar, so the first four lie over C and the rest over Am.
    const sound::Chord& chord = chords[i < 4 ? 0 : 1];
    // C++ keeps the sign of a remainder, so 12 is added to bring a negative one back into 0 to 11,
    // where the intervals can match it.
    const int pitchClass = ((harmony[i].pitch - chord.root) % 12 + 12) % 12;
    EXPECT_NE(std::find(chord.intervals.begin(), chord.intervals.end(), pitchClass), chord.intervals.end()) << i;
  }
}

TEST(Parts, HarmonyPrefersASixthToAFourth) {
  sound::Chords chords;
  ASSERT_TRUE(sound::parseChords("C", kStepsPerBar, chords).ok());
  sound::Notes tune;
  // Under A5 (81) the chord of C offers G5 two semitones down, which is too close, E5 five down
  // and C5 nine down.
  ASSERT_TRUE(sound::parseNotes("A5.16", kStepsPerBar, tune).ok());
  const sound::Notes harmony = sound::harmonyUnder(tune, chords, 1.0);
  ASSERT_EQ(harmony.size(), 1u);
  EXPECT_EQ(harmony[0].pitch, 72) << "C5, a sixth under A5, rather than the fourth E5";
}

TEST(Parts, ArpeggioClimbsThroughTheVoicing) {
  sound::Chords chords;
  ASSERT_TRUE(sound::parseChords("C.4", kStepsPerBar, chords).ok());
  sound::Notes arp;
  // The numbers index the voicing from its lowest note, one step each. Index 3 runs past the three
  // notes and wraps to the lowest plus an octave: 55 + 12 = 67.
  ASSERT_TRUE(sound::arpeggioFromChords(chords, "0.1 1 2 3", 60, arp).ok());
  ASSERT_EQ(arp.size(), 4u);
  // Close voicing of C around C4: G3 C4 E4, then the octave of the lowest.
  EXPECT_EQ(arp[0].pitch, 55);
  EXPECT_EQ(arp[1].pitch, 60);
  EXPECT_EQ(arp[2].pitch, 64);
  EXPECT_EQ(arp[3].pitch, 67);
}

// One bar at 105 bpm: a step is exactly 6300 samples, so note starts are exact.
sound::Song oneBarSong(int bars) {
  sound::Song song;
  song.bpm = 105.0;
  song.bars = bars;
  sound::Composer c(song.stepsPerBar());
  sound::Notes notes;
  for (int bar = 0; bar < bars; ++bar) {
    // The last note rings over the bar line, into the next bar or the top of the loop.
    sound::append(notes, c.notes("C5.4 E5.4 G5.4 C6.4", c.stepsOfBars(bar)));
  }
  song.parts.push_back({"lead", sound::voiceOf(sound::leadPulse(0.25)), notes, 1.0, 0.3});
  song.parts.push_back({"drums", sound::drumKit(), c.grid("x...x...x...xxxx", sound::kSnare, bars), 0.5, 0.0});
  // The composer keeps errors from the calls above, so the check comes after both notes and grid.
  // ASSERT_TRUE would not compile here, because it returns without a value.
  EXPECT_TRUE(c.error().empty()) << c.error();
  return song;
}

TEST(Loop, RepeatsExactlyAsIfItHadBeenPlayingForever) {
  const sound::Samples once = sound::renderLoop(oneBarSong(1));
  // In two bars, bar 2 starts under the real tail of bar 1, while the one-bar loop has to wrap its
  // own tail round. Both halves match the short loop only if that wrap is complete.
  const sound::Samples twice = sound::renderLoop(oneBarSong(2));
  ASSERT_EQ(twice.size(), 2 * once.size());
  double worst = 0.0;
  for (std::size_t i = 0; i < once.size(); ++i) {
    worst = std::max(worst, static_cast<double>(std::fabs(twice[i] - once[i])));
    worst = std::max(worst, static_cast<double>(std::fabs(twice[i + once.size()] - once[i])));
  }
  EXPECT_LT(worst, 1e-4);
  const sound::SeamReport seam = sound::measureSeam(once);
  EXPECT_LE(seam.jump, seam.jumpP999);
}

TEST(Loop, ANoteOutsideTheSongIsReported) {
  sound::Song song = oneBarSong(1);
  song.name = "test song";
  EXPECT_EQ(sound::checkSong(song), "");
  // One bar covers steps 0 to 15, so a note starting at step 16 is just outside.
  song.parts[0].notes.push_back({16.0, 1.0, 60, 1.0});
  EXPECT_NE(sound::checkSong(song).find("'lead' has a note at step 16"), std::string::npos);
}

TEST(Generator, EveryTrackIsWrittenWithoutErrorsAndLastsTwoToThreeMinutes) {
  for (const sound::TrackRecipe& recipe : sound::trackRecipes()) {
    std::string error;
    const sound::Song song = recipe.compose(error);
    EXPECT_EQ(error, "") << recipe.name;
    EXPECT_EQ(sound::checkSong(song), "") << recipe.name;
    EXPECT_GE(song.seconds(), sound::kMinTrackSeconds) << recipe.name;
    EXPECT_LE(song.seconds(), sound::kMaxTrackSeconds) << recipe.name;
  }
}

TEST(Generator, EffectsAreReadyToShipAndTheSameOnEveryRun) {
  for (const sound::EffectRecipe& recipe : sound::effectRecipes()) {
    std::string error;
    const sound::Samples first = sound::finishEffect(recipe.make(error));
    ASSERT_EQ(error, "") << recipe.name;
    // Made again from the recipe, so state left over from the first run or unseeded noise would
    // show as a difference.
    const sound::Samples second = sound::finishEffect(recipe.make(error));
    EXPECT_EQ(first, second) << recipe.name;
    // front() and back() need at least one sample, so an empty effect has to stop the test here.
    ASSERT_FALSE(first.empty()) << recipe.name;
    EXPECT_EQ(first.front(), 0.0f) << recipe.name;
    EXPECT_EQ(first.back(), 0.0f) << recipe.name;
    // The peak limit holds the shortest clicks a little under the target, never much.
    EXPECT_NEAR(sound::maxMomentaryLoudness(first), sound::kEffectLufs, 2.0) << recipe.name;
    EXPECT_LE(sound::peak(first), sound::kEffectPeakLimit) << recipe.name;
  }
}

}  // namespace
