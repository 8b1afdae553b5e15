#pragma once

// Sound that opens after the first frame is shown: opening the device (and
// the mixer library) takes milliseconds, on some machines tens of them, that
// the first picture need not wait for. Until the real engine comes, this one
// stands in: it keeps the preloads the game asks for (music is preloaded
// before it plays) and whether sound is paused, and hands both over; sounds
// asked to play before then are not played.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/resources/audio_engine.h"

namespace engine {

class LateAudioEngine : public AudioEngine {
 public:
  int play(const std::string&, bool, float) override { return kInvalidId; }
  void stop(int) override {}
  void setVolume(int, float) override {}
  void stopAll() override {}
  void preload(const std::string& file, std::function<void(bool ok)> done) override;
  void pauseAll() override { paused_ = true; }
  void resumeAll() override { paused_ = false; }
  void end() override;

  /// Installs `real` (null: silence) in place of the installed engine and,
  /// when that was a LateAudioEngine, passes on what it kept.
  static void handOver(std::unique_ptr<AudioEngine> real);

 private:
  struct Waiting {
    std::string file;
    std::function<void(bool ok)> done;
  };
  std::vector<Waiting> waiting_;
  bool paused_ = false;
  bool ended_ = false;
};

}  // namespace engine
