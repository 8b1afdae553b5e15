// music_3: tense, C minor, a pulsing ostinato under a slow, low tune.
#include "sound/instruments.h"
#include "sound/music.h"

namespace sound {

namespace {

constexpr int kBars = 28;

// Tune (8), a higher answer (8), the tune with a voice below (8) and a four
// bar coda whose G7 falls back to the opening C minor.
constexpr std::string_view kChords =
    "Cm | Cm | Ab | G | Cm | Fm | Db | G7 |"
    "Fm | Cm | Ab | G | Fm | Bdim | Ab | G |"
    "Cm | Cm | Ab | G | Cm | Fm | Db | G7 |"
    "Cm | Ab | Db | G7 |";

constexpr std::string_view kTune =
    "G4.6 Ab4.2 G4.8 | r.4 Eb5.4 D5.4 C5.4 | C5.6 Eb5.2 Ab5.8 | G5.6 F5.2 D5.4 B4.4 |"
    "C5.6 D5.2 Eb5.8 | F5.6 Ab5.2 C6.4 Ab5.4 | Db5.6 F5.2 Ab5.4 F5.4 | B4.8 D5.4 F5.4 |";

constexpr std::string_view kAnswer =
    "C6.6 Ab5.2 F5.8 | G5.6 Eb5.2 C5.8 | Eb5.4 F5.4 G5.4 Ab5.4 | B5.12 G5.4 |"
    "Ab5.6 G5.2 F5.8 | F5.6 D5.2 B4.8 | C5.6 Eb5.2 Ab5.8 | G5.8 F5.4 D5.4 |";

constexpr std::string_view kCoda = "C5.16 | Eb5.8 C5.8 | Db5.8 F5.8 | D5.4 F5.4 B4.8 |";

const Groove kHeartbeat{"x..x............", "........o.......", "o.o.o.o.o.o.o.o.", 37};
const Groove kUrgent{"x..x......x..x..", "....x.......x...", "oooxoooxoooxooox", 38};

Notes drums(Composer& c) {
  Notes out;
  append(out, grooveBars(c, kHeartbeat, 0, 8));
  append(out, grooveBars(c, kUrgent, 8, 16));
  append(out, grooveBars(c, kHeartbeat, 16, 24));
  append(out, grooveBars(c, kUrgent, 24, kBars));
  for (int bar : {7, 15, 23, 27}) append(out, c.grid("....x.x.x.xxx.xx", kLowTom, 1, c.stepsOfBars(bar)));
  for (int bar : {8, 24}) append(out, c.grid("x", kCrash, 1, c.stepsOfBars(bar)));
  return out;
}

}  // namespace

Song composeTension(std::string& error) {
  Song song;
  song.name = "music_3";
  song.bpm = 100.0;
  song.bars = kBars;
  song.echoSteps = 4.0;
  song.echoFeedback = 0.3;
  song.lowpassHz = 7000.0;
  Composer c(song.stepsPerBar());
  c.setContext(song.name);
  const int spb = song.stepsPerBar();

  const Chords chords = c.chords(kChords);
  const Notes melody = c.notes(std::string(kTune) + std::string(kAnswer) + std::string(kTune) + std::string(kCoda));

  song.parts.push_back({"lead", voiceOf(brass()), melody, 2.0, 0.2});
  song.parts.push_back({"harmony", voiceOf(brass()), harmonyUnder(barsOf(melody, 16, 24, spb), chords, 0.75), 1.3,
                        0.0});
  song.parts.push_back({"answer doubling", voiceOf(leadPulse(0.25)), transposed(barsOf(melody, 8, 16, spb), 12),
                        0.6, 0.25});
  song.parts.push_back({"bass", voiceOf(bassPulse()), c.bass(chords, "1.2 1 1 1 1 1 1 1", 36), 0.5, 0.0});
  // Root, fifth and a restless top note ticking in sixteenths.
  song.parts.push_back({"ostinato", voiceOf(pluck(0.25)), c.arpeggio(chords, "0.1 2 3 2 0 2 4 2", 55), 0.8, 0.0});
  song.parts.push_back({"strings", voiceOf(pad()), padFromChords(chords, 60, 0.0, 1.0, 0.6), 0.8, 0.0});
  song.parts.push_back({"drums", drumKit(), drums(c), 0.6, 0.0});
  error = c.error();
  return song;
}

}  // namespace sound
