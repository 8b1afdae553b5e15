// music_2, the desert's: adventurous, E minor, galloping bass under a heroic
// tune. Played through, then again: the tune an octave up on the softer
// lead, doubled, the theme without drums, and a last climb in two voices.
#include "sound/instruments.h"
#include "sound/music.h"

namespace sound {

namespace {

constexpr int kBars = 36;
constexpr int kIntroBars = 4;

// Intro (4 bars), tune twice (8 + 8), a climbing second theme twice (8 + 8).
// The second theme ends on B7, the dominant of the intro's E minor.
constexpr std::string_view kChords =
    "Em | C | D | B7 |"
    "Em | C | D | Em | Em | C | D | B7 |"
    "Em | C | D | Em | Em | C | D | Em |"
    "C | D | Bm | Em | Am | D | C | B7 |"
    "C | D | Bm | Em | Am | D | C | B7 |";

constexpr std::string_view kTuneStart =
    "E5.3 B4.1 E5.2 G5.2 F#5.2 G5.2 B5.4 | C6.6 B5.2 G5.4 E5.4 |"
    "F#5.3 D5.1 F#5.2 A5.2 G5.2 F#5.2 D5.4 | E5.10 r.2 B4.2 D5.2 |"
    "E5.3 B4.1 E5.2 G5.2 B5.4 A5.2 G5.2 | C6.4 B5.2 A5.2 G5.4 E5.4 |"
    "F#5.3 E5.1 D5.2 E5.2 F#5.2 A5.2 D6.4 |";
constexpr std::string_view kTuneOpenEnd = "D#6.4 B5.4 F#5.4 A5.4 |";
constexpr std::string_view kTuneClosedEnd = "E6.8 B5.4 G5.4 |";

constexpr std::string_view kThemeStart =
    "E6.6 D6.2 C6.4 G5.4 | F#6.6 E6.2 D6.4 A5.4 | D6.4 B5.4 F#5.4 B5.4 |"
    "G5.2 A5.2 B5.4 E6.8 | C6.3 B5.1 A5.4 E5.4 A5.4 | D6.3 C6.1 B5.2 A5.2 F#5.4 A5.4 |"
    "G5.2 A5.2 B5.2 C6.2 E6.4 C6.4 |";
constexpr std::string_view kThemeEnd = "B5.8 A5.4 F#5.4 |";
constexpr std::string_view kThemeClimb = "B5.4 D#6.4 F#6.4 A6.4 |";

const Groove kGroove{"x.....x.x.......", "....x.......x...", "x.x.x.x.x.x.x.x."};
const Groove kDrive{"x.....x.x.x.....", "....x.......x..x", "x.xxx.x.x.xxx.x."};

Notes drums(Composer& c) {
  Notes out;
  append(out, grooveBars(c, kGroove, 0, kIntroBars));
  append(out, grooveBars(c, kGroove, kIntroBars, 20));
  append(out, grooveBars(c, kDrive, 20, kBars));
  // Tom runs close every eight bars and lead into the next section.
  for (int bar : {11, 19, 27, 35}) {
    append(out, c.grid("........x.x.....", kHighTom, 1, c.stepsOfBars(bar)));
    append(out, c.grid("............x.xx", kLowTom, 1, c.stepsOfBars(bar)));
  }
  for (int bar : {0, 4, 12, 20, 28}) append(out, c.grid("x", kCrash, 1, c.stepsOfBars(bar)));
  return out;
}

}  // namespace

Song composeAdventure(std::string& error) {
  Song song;
  song.name = "music_2";
  song.bpm = 140.0;
  song.bars = kBars;
  song.echoSteps = 3.0;
  song.echoFeedback = 0.25;
  Composer c(song.stepsPerBar());
  c.setContext(song.name);
  const int spb = song.stepsPerBar();

  const Chords chords = c.chords(kChords);
  const std::string tune = std::string(kTuneStart) + std::string(kTuneOpenEnd) + std::string(kTuneStart) +
                           std::string(kTuneClosedEnd);
  const std::string theme = std::string(kThemeStart) + std::string(kThemeEnd) + std::string(kThemeStart) +
                            std::string(kThemeClimb);
  const Notes melody = c.notes(tune + theme, c.stepsOfBars(kIntroBars));

  song.parts.push_back({"lead", voiceOf(leadPulse(0.125)), melody, 1.4, 0.15});
  // The second pass of the tune and of the theme gain a voice below, and the
  // theme an octave doubling on the softer lead.
  Notes harmony = harmonyUnder(barsOf(melody, 12, 20, spb), chords, 0.8);
  append(harmony, harmonyUnder(barsOf(melody, 28, kBars, spb), chords, 0.8));
  song.parts.push_back({"harmony", voiceOf(leadPulse(0.5)), harmony, 0.6, 0.0});
  song.parts.push_back({"octave", voiceOf(softLead()), transposed(barsOf(melody, 20, kBars, spb), -12), 0.45, 0.0});
  song.parts.push_back({"bass", voiceOf(bassPulse()),
                        c.bass(chords, "1.2 1.1 1 1.2 1.1 1 5.2 5.1 5 8.2 5.2", 40), 0.5, 0.0});
  song.parts.push_back({"arpeggio", voiceOf(pluck(0.25)), c.arpeggio(chords, "0.1 1 2 1", 64), 0.6, 0.15});
  song.parts.push_back({"drums", drumKit(), drums(c), 0.55, 0.0});
  error = c.error();
  return arrange(song,
                 playedThenVaried(song, {{0, kIntroBars, {"drums"}, {}, {}, {}},
                                         {kIntroBars, 12, {"arpeggio"}, {{"lead", "octave"}}, {}, {{"lead", 12}}},
                                         {12, 20, {"harmony"}, {}, {{"lead", "octave"}}, {}},
                                         {20, 28, {"drums"}, {}, {}, {}},
                                         {28, kBars, {}, {}, {{"lead", "harmony"}}, {}}}),
                 error);
}

}  // namespace sound
