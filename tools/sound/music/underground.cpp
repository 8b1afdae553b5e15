// music_4, the cave's: echoing, A minor, a bell tune over a sparse, dry
// beat. Played through, then again: bells alone over the pad, the tune an
// octave down, and a last pass on two bells without the pad.
#include "sound/instruments.h"
#include "sound/music.h"

namespace sound {

namespace {

constexpr int kBars = 24;

// Tune (8), a darker answer through D minor (8), the tune with a voice below
// (8). It closes on E, the dominant of the opening A minor.
constexpr std::string_view kChords =
    "Am | Am | F | G | Am | Em | F | E |"
    "Dm | Am | Dm | E | F | G | Am | E7 |"
    "Am | Am | F | G | Am | Em | F | E |";

constexpr std::string_view kTune =
    "E5.2 A5.2 C6.4 B5.2 A5.2 E5.4 | r.4 A5.2 B5.2 C6.2 B5.2 A5.4 | A5.6 G5.2 F5.4 C5.4 |"
    "D5.2 G5.2 B5.4 D6.4 B5.4 | C6.6 B5.2 A5.4 E5.4 | G5.6 E5.2 B4.8 |"
    "A5.4 C6.4 F6.4 E6.2 D6.2 | E6.8 G#5.4 B5.4 |";

constexpr std::string_view kAnswer =
    "F5.4 A5.4 D6.8 | C6.4 B5.2 A5.2 E5.8 | D5.2 F5.2 A5.4 G5.2 F5.2 D5.4 | E5.6 G#5.2 B5.8 |"
    "C6.6 A5.2 F5.8 | D6.6 B5.2 G5.8 | C6.4 E6.4 A6.4 E6.4 | D6.4 B5.4 G#5.4 E5.4 |";

const Groove kGroove{"x.......x.....x.", "....x.......x...", "o.o.o.o.o.o.o.o.", 37, 70};
const Groove kBusier{"x.......x.x...x.", "....x.......x..x", "ooxoooxoooxooox.", 37, 70};

Notes drums(Composer& c) {
  Notes out;
  append(out, grooveBars(c, kGroove, 0, 8));
  append(out, grooveBars(c, kBusier, 8, 16));
  append(out, grooveBars(c, kGroove, 16, kBars));
  for (int bar : {7, 15, 23}) append(out, c.grid("..........x..x.x", kLowTom, 1, c.stepsOfBars(bar)));
  return out;
}

}  // namespace

Song composeUnderground(std::string& error) {
  Song song;
  song.name = "music_4";
  song.bpm = 90.0;
  song.bars = kBars;
  song.echoSteps = 3.0;  // a dotted eighth: the echoes fall between the notes
  song.echoFeedback = 0.5;
  song.lowpassHz = 5000.0;
  Composer c(song.stepsPerBar());
  c.setContext(song.name);
  const int spb = song.stepsPerBar();

  const Chords chords = c.chords(kChords);
  const Notes melody = c.notes(std::string(kTune) + std::string(kAnswer) + std::string(kTune));

  song.parts.push_back({"bell", bellVoice(0.9, 0.9), melody, 0.9, 0.55});
  song.parts.push_back({"harmony", bellVoice(0.7, 0.9), harmonyUnder(barsOf(melody, 16, kBars, spb), chords, 0.7),
                        0.8, 0.4});
  song.parts.push_back({"bass", voiceOf(bassPulse()), c.bass(chords, "1.2 r.1 1.1 r.2 5.2 8.2 r.2 5.2 r.2", 33),
                        0.6, 0.0});
  song.parts.push_back({"pad", voiceOf(pad()), padFromChords(chords, 57, 0.0, 1.0, 0.55), 0.8, 0.0});
  song.parts.push_back({"drums", drumKit(), drums(c), 0.6, 0.1});
  error = c.error();
  return arrange(song,
                 playedThenVaried(song, {{0, 8, {"drums", "bass"}, {}, {}, {}},
                                         {8, 16, {"harmony"}, {}, {}, {{"bell", -12}}},
                                         {16, kBars, {"pad"}, {}, {{"bell", "harmony"}}, {}}}),
                 error);
}

}  // namespace sound
