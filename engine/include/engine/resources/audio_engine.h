#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {

/// Plays sound files. The SDL backend installs the real one; until then (and
/// in tests and headless runs) a SilentAudioEngine answers. Main thread only.
class AudioEngine {
 public:
  static constexpr int kInvalidId = -1;

  virtual ~AudioEngine() = default;

  /// Starts file (found through FileAccess) once or looping at volume 0..1.
  /// Returns a new id, never one used before, or kInvalidId on failure.
  virtual int play(const std::string& file, bool loop, float volume) = 0;
  /// Stops a playing id; harmless for ids that stopped or never existed.
  virtual void stop(int id) = 0;
  /// Changes the volume (0..1) of a playing id at once; harmless for ids
  /// that stopped or never existed.
  virtual void setVolume(int id, float volume) = 0;
  virtual void stopAll() = 0;
  /// Loads file ahead of its first play; done(true) once ready, done(false)
  /// when it cannot be loaded. done may run before preload returns.
  virtual void preload(const std::string& file, std::function<void(bool ok)> done) = 0;
  virtual void pauseAll() = 0;
  virtual void resumeAll() = 0;
  /// Stops everything and releases the device; later plays fail.
  virtual void end() = 0;

  /// The installed engine (a SilentAudioEngine when none was installed).
  static AudioEngine& instance();
  /// Replaces the installed engine; null puts a fresh silent one back.
  static void install(std::unique_ptr<AudioEngine> engine);
};

/// Plays nothing and records what was asked: the newest kRequestHistory
/// requests, so that hours of headless play keep a bounded record. A file
/// counts as playable when FileAccess finds it, unless setAllFilesPlayable(true).
class SilentAudioEngine : public AudioEngine {
 public:
  /// Requests kept; older ones are forgotten.
  static constexpr std::size_t kRequestHistory = 8192;
  /// Once-only sounds counted as playing at a time, as a mixer has a fixed
  /// number of channels: a newer one ends the oldest.
  static constexpr std::size_t kOnceOnlyChannels = 64;

  enum class RequestKind { Play, Stop, SetVolume, StopAll, Preload, PauseAll, ResumeAll, End };
  struct Request {
    RequestKind kind;
    std::string file;  // Play, Preload
    bool loop = false;
    float volume = 0;     // Play, SetVolume
    int id = kInvalidId;  // Play: the id returned; Stop, SetVolume: the id asked for
  };

  int play(const std::string& file, bool loop, float volume) override;
  void stop(int id) override;
  void setVolume(int id, float volume) override;
  void stopAll() override;
  void preload(const std::string& file, std::function<void(bool ok)> done) override;
  void pauseAll() override;
  void resumeAll() override;
  void end() override;

  /// Oldest first.
  const std::deque<Request>& requests() const { return requests_; }
  void clearRequests() { requests_.clear(); }
  /// Ids started and not stopped. A once-only sound never finishes on its
  /// own here; only kOnceOnlyChannels newer once-only sounds end it.
  bool isPlaying(int id) const { return playing_.count(id) != 0; }
  bool isPaused() const { return paused_; }
  void setAllFilesPlayable(bool playable) { allPlayable_ = playable; }

 private:
  bool playable(const std::string& file) const;
  void record(Request request);

  std::deque<Request> requests_;
  std::set<int> playing_;
  std::deque<int> onceOnly_;  // once-only ids in the order they started
  int nextId_ = 1;
  bool paused_ = false;
  bool ended_ = false;
  bool allPlayable_ = false;
};

}  // namespace engine
