#include "engine/resources/audio_engine.h"

#include <utility>

#include "engine/resources/file_access.h"
#include "engine/resources/resource_log.h"

namespace engine {
namespace {

std::unique_ptr<AudioEngine>& installed() {
  static std::unique_ptr<AudioEngine> engine;
  return engine;
}

}  // namespace

AudioEngine& AudioEngine::instance() {
  if (!installed()) {
    installed() = std::make_unique<SilentAudioEngine>();
  }
  return *installed();
}

void AudioEngine::install(std::unique_ptr<AudioEngine> engine) { installed() = std::move(engine); }

bool SilentAudioEngine::playable(const std::string& file) const {
  return !ended_ && (allPlayable_ || FileAccess::instance().exists(file));
}

int SilentAudioEngine::play(const std::string& file, bool loop, float volume) {
  int id = kInvalidId;
  if (playable(file)) {
    id = nextId_++;
    playing_.insert(id);
  } else if (!ended_) {
    logResourceWarning(file + ": sound file not found");
  }
  requests_.push_back({RequestKind::Play, file, loop, volume, id});
  return id;
}

void SilentAudioEngine::stop(int id) {
  playing_.erase(id);
  requests_.push_back({RequestKind::Stop, "", false, 0, id});
}

void SilentAudioEngine::stopAll() {
  playing_.clear();
  requests_.push_back({RequestKind::StopAll, "", false, 0, kInvalidId});
}

void SilentAudioEngine::preload(const std::string& file, std::function<void(bool ok)> done) {
  bool ok = playable(file);
  requests_.push_back({RequestKind::Preload, file, false, 0, kInvalidId});
  if (!ok && !ended_) {
    logResourceWarning(file + ": sound file not found");
  }
  if (done) {
    done(ok);
  }
}

void SilentAudioEngine::pauseAll() {
  paused_ = true;
  requests_.push_back({RequestKind::PauseAll, "", false, 0, kInvalidId});
}

void SilentAudioEngine::resumeAll() {
  paused_ = false;
  requests_.push_back({RequestKind::ResumeAll, "", false, 0, kInvalidId});
}

void SilentAudioEngine::end() {
  playing_.clear();
  ended_ = true;
  requests_.push_back({RequestKind::End, "", false, 0, kInvalidId});
}

}  // namespace engine
