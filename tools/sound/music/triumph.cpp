// music_5, the castle's and the finale's: triumphant, C major with a bright
// flat seventh, a march. Played through, then again: the fanfare without
// drums, doubled by the trumpet, a trumpet-led middle, and a last fanfare.
#include "sound/instruments.h"
#include "sound/music.h"

namespace sound {

namespace {

constexpr int kBars = 32;

// Fanfare (8), fanfare closing on C (8), a singing middle through A minor (8)
// and the fanfare once more, whose G leads back to the opening C.
constexpr std::string_view kChords =
    "C | Bb | F | C | C | Bb | F | G |"
    "C | Bb | F | C | C | Bb | G | C |"
    "Am | F | C | G | Am | F | D7 | G |"
    "C | Bb | F | C | C | Bb | F | G |";

constexpr std::string_view kFanfareStart =
    "G4.3 C5.1 E5.4 G5.4 E5.2 G5.2 | F5.6 D5.2 Bb4.4 D5.4 | C5.3 F5.1 A5.4 C6.4 A5.2 F5.2 |"
    "G5.8 E5.4 C5.4 | G4.3 C5.1 E5.4 G5.4 C6.2 D6.2 | D6.6 C6.2 Bb5.4 F5.4 |";
constexpr std::string_view kFanfareOpenEnd = "A5.3 Bb5.1 C6.4 A5.4 F5.4 | G5.4 B5.4 D6.4 G5.2 B5.2 |";
constexpr std::string_view kFanfareClosedEnd = "B5.3 C6.1 D6.4 G5.4 B5.4 | C6.12 r.4 |";

constexpr std::string_view kMiddle =
    "E5.4 A5.4 C6.6 B5.2 | A5.4 F5.4 C6.8 | G5.3 A5.1 G5.2 E5.2 C5.4 E5.4 | D5.4 G5.4 B5.4 D6.4 |"
    "E6.6 D6.2 C6.4 A5.4 | F6.6 E6.2 D6.2 C6.2 A5.4 | F#5.4 A5.4 C6.4 D6.4 | B5.4 A5.2 B5.2 D6.8 |";

const Groove kMarch{"x...x...x...x...", "....x..x....x.xx", "x.x.x.x.x.x.x.x."};

Notes drums(Composer& c) {
  Notes out;
  append(out, grooveBars(c, kMarch, 0, kBars));
  for (int bar : {7, 15, 23, 31}) append(out, c.grid("........xxxxxxxx", kSnare, 1, c.stepsOfBars(bar)));
  for (int bar : {0, 8, 16, 24}) append(out, c.grid("x", kCrash, 1, c.stepsOfBars(bar)));
  return out;
}

}  // namespace

Song composeTriumph(std::string& error) {
  Song song;
  song.name = "music_5";
  song.bpm = 126.0;
  song.bars = kBars;
  song.echoSteps = 3.0;
  song.echoFeedback = 0.25;
  Composer c(song.stepsPerBar());
  c.setContext(song.name);
  const int spb = song.stepsPerBar();

  const Chords chords = c.chords(kChords);
  const std::string fanfare = std::string(kFanfareStart) + std::string(kFanfareOpenEnd);
  const std::string melodyText =
      fanfare + std::string(kFanfareStart) + std::string(kFanfareClosedEnd) + std::string(kMiddle) + fanfare;
  const Notes melody = c.notes(melodyText);

  song.parts.push_back({"brass", voiceOf(brass()), melody, 2.0, 0.12});
  song.parts.push_back({"brass harmony", voiceOf(brass()), harmonyUnder(barsOf(melody, 8, kBars, spb), chords, 0.75),
                        1.3, 0.0});
  song.parts.push_back({"trumpet", voiceOf(leadPulse(0.25)), barsOf(melody, 16, kBars, spb), 0.6, 0.15});
  song.parts.push_back({"bass", voiceOf(bassTriangle()), c.bass(chords, "1.2 r.2 5.2 r.2 1.2 r.2 5.2 5.1 5.1", 36),
                        0.5, 0.0});
  song.parts.push_back({"arpeggio", voiceOf(pluck(0.125)), c.arpeggio(chords, "0.2 1 2 1", 67), 0.8, 0.0});
  song.parts.push_back({"drums", drumKit(), drums(c), 0.55, 0.0});
  error = c.error();
  return arrange(song,
                 playedThenVaried(song, {{0, 8, {"drums", "arpeggio"}, {}, {}, {}},
                                         {8, 16, {}, {}, {{"brass", "trumpet"}}, {}},
                                         {16, 24, {"brass harmony", "drums"}, {{"brass", "trumpet"}}, {}, {}},
                                         {24, kBars, {"arpeggio"}, {}, {{"brass", "trumpet"}}, {}}}),
                 error);
}

}  // namespace sound
