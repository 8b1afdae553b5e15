// music_3, the snow's: cold and sparse, C minor, a slow tune on bells over
// a quiet pulse and long strings. Played through, then again thinner still:
// the tune alone over strings, then on the flute, then bells and bass.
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

const Groove kHeartbeat{"x...............", "........o.......", "o...o...o...o...", 37};

Notes drums(Composer& c) {
  Notes out;
  append(out, grooveBars(c, kHeartbeat, 0, kBars));
  for (int bar : {7, 15, 23, 27}) append(out, c.grid("........o...o.o.", kLowTom, 1, c.stepsOfBars(bar)));
  return out;
}

}  // namespace

Song composeTension(std::string& error) {
  Song song;
  song.name = "music_3";
  song.bpm = 92.0;
  song.bars = kBars;
  song.echoSteps = 6.0;
  song.echoFeedback = 0.4;
  song.lowpassHz = 9000.0;
  Composer c(song.stepsPerBar());
  c.setContext(song.name);
  const int spb = song.stepsPerBar();

  const Chords chords = c.chords(kChords);
  const Notes melody = c.notes(std::string(kTune) + std::string(kAnswer) + std::string(kTune) + std::string(kCoda));

  song.parts.push_back({"lead", bellVoice(1.2, 0.9), melody, 1.0, 0.45});
  song.parts.push_back({"harmony", voiceOf(softLead()), harmonyUnder(barsOf(melody, 16, 24, spb), chords, 0.75), 0.6,
                        0.2});
  song.parts.push_back({"answer doubling", bellVoice(0.8, 0.9), transposed(barsOf(melody, 8, 16, spb), 12), 0.35,
                        0.5});
  song.parts.push_back({"bass", voiceOf(bassTriangle()), c.bass(chords, "1.8 5.8", 36), 0.5, 0.0});
  // Root and fifth in slow eighths, a top note now and then: frost, not hurry.
  song.parts.push_back({"ostinato", voiceOf(pluck(0.25)), c.arpeggio(chords, "0.2 2 3 2", 55), 0.5, 0.3});
  song.parts.push_back({"strings", voiceOf(pad()), padFromChords(chords, 60, 0.0, 1.0, 0.6), 0.9, 0.0});
  song.parts.push_back({"drums", drumKit(), drums(c), 0.45, 0.0});
  song.parts.push_back({"flute", voiceOf(softLead()), {}, 0.9, 0.3});
  error = c.error();
  return arrange(song,
                 playedThenVaried(song, {{0, 8, {"drums", "ostinato", "bass"}, {}, {}, {}},
                                         {8, 16, {"strings"}, {{"lead", "flute"}}, {}, {}},
                                         {16, 24, {"ostinato"}, {}, {{"lead", "flute"}}, {}},
                                         {24, kBars, {"drums", "strings"}, {}, {}, {}}}),
                 error);
}

}  // namespace sound
