// music_1, the title track and the meadow's: bright, D major, bouncing
// octave bass. Played through, then again with the tune on a softer flute,
// doubled, and a bridge without drums.
#include "sound/instruments.h"
#include "sound/music.h"

namespace sound {

namespace {

// Each eight-bar row of kChords pairs with one melody string, four rows in all, so this number,
// the chord rows and the melody pieces have to change together.
constexpr int kBars = 32;
// Bars count from 0, so these are the last bars of the four phrases. drums() needs them in rising
// order and ending on kBars - 1, or bars would be repeated or left without a beat.
constexpr int kFillBars[] = {7, 15, 23, 31};

// Two statements of the tune, a bridge on the subdominant, the tune again.
// The last bar rests on A7, which leads back into the opening D.
constexpr std::string_view kChords =
    "D | A | Bm | G | D | G | Em | A7 |"
    "D | A | Bm | G | G | A | D | D |"
    "G | A | F#m | Bm | Em | A | G | A7 |"
    "D | A | Bm | G | D | G | Em | A7 |";

// Every bar adds up to sixteen steps. The closing bar line matters: the strings are joined end to
// end, and the bar is only measured when a '|' is read.
constexpr std::string_view kTune =
    "F#5.2 A5.2 D6.4 C#6.2 B5.2 A5.4 | E5.2 A5.2 C#6.4 E6.2 C#6.2 A5.4 |"
    "D6.4 B5.2 D6.2 F#6.4 E6.2 D6.2 | B5.2 A5.2 G5.2 A5.2 B5.8 |"
    "F#5.2 A5.2 D6.4 E6.2 F#6.2 E6.2 D6.2 | D6.2 B5.2 G5.4 B5.2 D6.2 G6.4 |"
    "G6.3 F#6.1 E6.4 B5.2 D6.2 E6.4 | C#6.2 B5.2 A5.2 G5.2 F#5.2 G5.2 A5.4 |";

// Starts with the same four bars as kTune, then turns to the cadence on D. After a short rest its
// last bar runs up through A, B, C# and E as a pickup into the bridge.
constexpr std::string_view kTuneAnswer =
    "F#5.2 A5.2 D6.4 C#6.2 B5.2 A5.4 | E5.2 A5.2 C#6.4 E6.2 C#6.2 A5.4 |"
    "D6.4 B5.2 D6.2 F#6.4 E6.2 D6.2 | B5.2 A5.2 G5.2 A5.2 B5.8 |"
    "B5.2 D6.2 G6.4 F#6.2 E6.2 D6.4 | C#6.2 E6.2 A6.4 G6.2 F#6.2 E6.4 |"
    "F#6.4 D6.4 A5.4 F#5.4 | D6.6 r.2 A5.2 B5.2 C#6.2 E6.2 |";

constexpr std::string_view kBridge =
    "D6.6 B5.2 G5.8 | C#6.6 A5.2 E5.8 | A5.2 C#6.2 F#6.4 E6.2 C#6.2 A5.4 |"
    "B5.4 D6.4 F#6.4 E6.2 D6.2 | E6.6 D6.2 B5.4 G5.4 | A5.6 B5.2 C#6.4 E6.4 |"
    "D6.4 B5.4 G6.4 F#6.2 E6.2 | E6.6 C#6.2 A5.4 G5.4 |";

// Each row is sixteen marks, one bar at a mark per step.
const Groove kGroove{"x.......x.x.....", "....x.......x...", "x.o.x.o.x.o.x.o."};
const Groove kFill{"x.......x.......", "....x...x.x.xxxx", "x.o.x.o........."};

Notes drums(Composer& c) {
  Notes out;
  int bar = 0;
  for (int fill : kFillBars) {
    append(out, grooveBars(c, kGroove, bar, fill));
    append(out, grooveBars(c, kFill, fill, fill + 1));
    // The crash marks the bar after each fill. After bar 31 the remainder wraps 32 to 0, so the
    // last crash lands on the opening bar; at bar 32 it would lie past the end, where checkSong
    // reports an error.
    append(out, c.grid("x", kCrash, 1, c.stepsOfBars((fill + 1) % kBars)));
    bar = fill + 1;
  }
  return out;
}

}  // namespace

Song composeTitle(std::string& error) {
  Song song;
  song.name = "music_1";
  song.bpm = 120.0;
  song.bars = kBars;
  song.echoSteps = 3.0;
  song.echoFeedback = 0.3;
  Composer c(song.stepsPerBar());
  c.setContext(song.name);
  const int spb = song.stepsPerBar();

  // One chord list serves the harmony, bass, arpeggio and pad, so changing a chord moves all of
  // them together.
  const Chords chords = c.chords(kChords);
  const Notes melody = c.notes(std::string(kTune) + std::string(kTuneAnswer) + std::string(kBridge) + std::string(kTune));
  // Eight one-step notes, so the figure runs twice a bar.
  const Notes arpeggio = c.arpeggio(chords, "0.1 1 2 1 3 2 1 2", 66);

  song.parts.push_back({"lead", voiceOf(leadPulse(0.25)), melody, 1.0, 0.18});
  // The chords are looked up by position in the whole song, so the cut melody must keep its
  // original steps.
  song.parts.push_back({"harmony", voiceOf(softLead()), harmonyUnder(barsOf(melody, 8, kBars, spb), chords, 0.8),
                        0.4, 0.0});
  song.parts.push_back({"bass", voiceOf(bassTriangle()), c.bass(chords, "1.2 8.2 5.2 8.2 1.2 8.2 5.2 8.2", 38), 0.45,
                        0.0});
  song.parts.push_back({"arpeggio", voiceOf(pluck(0.125)), barsOf(arpeggio, 8, kBars, spb), 0.8, 0.1});
  song.parts.push_back(
      {"pad", voiceOf(pad()), barsOf(padFromChords(chords, 62, 0.0, 1.0, 0.7), 16, kBars, spb), 0.7, 0.0});
  song.parts.push_back({"drums", drumKit(), drums(c), 0.6, 0.0});
  // Holds no notes of its own here, but the variations below refer to it by name.
  song.parts.push_back({"flute", voiceOf(softLead()), {}, 0.9, 0.25});
  // Read after the last use of c, since drums(c) above also goes through the composer.
  error = c.error();
  return arrange(song,
                 playedThenVaried(song, {{0, 8, {"drums"}, {{"lead", "flute"}}, {}, {}},
                                         {8, 16, {}, {}, {{"lead", "flute"}}, {}},
                                         {16, 24, {"drums", "arpeggio"}, {{"lead", "flute"}}, {}, {}},
                                         {24, kBars, {"harmony"}, {}, {{"lead", "flute"}}, {}}}),
                 error);
}

}  // namespace sound
