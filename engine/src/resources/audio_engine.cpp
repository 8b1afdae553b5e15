/*
 * Gives the program one audio engine at a time, and a silent one that makes no sound but keeps
 * count of what would be playing. Each request to the silent engine updates its set of playing ids
 * and goes into a bounded history.
 */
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
  // Also covers an installed null pointer, so callers get an engine in either case.
  if (!installed()) {
    installed() = std::make_unique<SilentAudioEngine>();
  }
  return *installed();
}

// Destroys the engine held before, so references taken from instance() earlier must not be used
// afterwards.
void AudioEngine::install(std::unique_ptr<AudioEngine> engine) { installed() = std::move(engine); }

bool SilentAudioEngine::playable(const std::string& file) const {
  return !ended_ && (allPlayable_ || FileAccess::instance().exists(file));
}

void SilentAudioEngine::record(Request request) {
  // Drops the oldest request to stay within the limit.
  if (requests_.size() == kRequestHistory) {
    requests_.pop_front();
  }
  requests_.push_back(std::move(request));
}

int SilentAudioEngine::play(const std::string& file, bool loop, float volume) {
  int id = kInvalidId;
  if (playable(file)) {
    id = nextId_++;
    playing_.insert(id);
    // Nothing reports the end of a sound here, so once-only ids are retired by number, oldest
    // first. Loops stay until they are stopped.
    if (!loop) {
      onceOnly_.push_back(id);
      if (onceOnly_.size() > kOnceOnlyChannels) {
        playing_.erase(onceOnly_.front());
        onceOnly_.pop_front();
      }
    }
  } else if (!ended_) {
    logResourceWarning(file + ": sound file not found");
  }
  // Failed plays are recorded too, with kInvalidId.
  record({RequestKind::Play, file, loop, volume, id});
  return id;
}

void SilentAudioEngine::stop(int id) {
  playing_.erase(id);
  record({RequestKind::Stop, "", false, 0, id});
}

void SilentAudioEngine::setVolume(int id, float volume) {
  record({RequestKind::SetVolume, "", false, volume, id});
}

void SilentAudioEngine::stopAll() {
  playing_.clear();
  onceOnly_.clear();
  record({RequestKind::StopAll, "", false, 0, kInvalidId});
}

void SilentAudioEngine::preload(const std::string& file, std::function<void(bool ok)> done) {
  bool ok = playable(file);
  record({RequestKind::Preload, file, false, 0, kInvalidId});
  if (!ok && !ended_) {
    logResourceWarning(file + ": sound file not found");
  }
  // The callback runs before preload returns.
  if (done) {
    done(ok);
  }
}

void SilentAudioEngine::pauseAll() {
  paused_ = true;
  record({RequestKind::PauseAll, "", false, 0, kInvalidId});
}

void SilentAudioEngine::resumeAll() {
  paused_ = false;
  record({RequestKind::ResumeAll, "", false, 0, kInvalidId});
}

void SilentAudioEngine::end() {
  playing_.clear();
  onceOnly_.clear();
  ended_ = true;
  record({RequestKind::End, "", false, 0, kInvalidId});
}

}  // namespace engine
