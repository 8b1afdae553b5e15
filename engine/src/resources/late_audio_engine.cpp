#include "engine/resources/late_audio_engine.h"

#include <utility>

namespace engine {

void LateAudioEngine::preload(const std::string& file, std::function<void(bool ok)> done) {
  if (ended_) {
    if (done) done(false);
    return;
  }
  waiting_.push_back(Waiting{file, std::move(done)});
}

void LateAudioEngine::end() {
  ended_ = true;
  waiting_.clear();
}

void LateAudioEngine::handOver(std::unique_ptr<AudioEngine> real) {
  auto* late = dynamic_cast<LateAudioEngine*>(&AudioEngine::instance());
  std::vector<Waiting> waiting;
  bool paused = false;
  if (late != nullptr) {
    waiting.swap(late->waiting_);
    paused = late->paused_;
    if (late->ended_) return;
  }
  install(std::move(real));  // the late engine is gone from here on
  AudioEngine& now = instance();
  if (paused) now.pauseAll();
  // The callbacks look the engine up again: they reach the real one.
  for (Waiting& w : waiting) now.preload(w.file, std::move(w.done));
}

}  // namespace engine
