/*
 * Checks the silent audio engine, the late engine that stands in until a real one arrives, and the
 * filter for web addresses. The silent engine plays nothing but keeps ids, playing state and a
 * list of requests, which the tests read back. The late engine holds preloads and the pause state
 * until handOver() passes them on. Both test groups use one fixture that collects log messages, so
 * expected warnings can be counted.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/resources/audio_engine.h"
#include "engine/resources/late_audio_engine.h"
#include "engine/resources/resource_log.h"
#include "engine/resources/web_address.h"

namespace engine {
namespace {

class QuietLog : public ::testing::Test {
 protected:
  void SetUp() override {
    // The sink captures this, so TearDown has to put the previous one back before the fixture is
    // destroyed.
    previous_ = setResourceLogSink([this](const std::string& m) { warnings_.push_back(m); });
  }
  void TearDown() override { setResourceLogSink(previous_); }
  std::vector<std::string> warnings_;
  ResourceLogSink previous_;
};

using SilentAudioTest = QuietLog;

TEST_F(SilentAudioTest, IdsAreNeverReusedAndStoppingTwiceIsHarmless) {
  SilentAudioEngine audio;
  audio.setAllFilesPlayable(true);
  std::set<int> seen;
  for (int i = 0; i < 5; ++i) {
    int id = audio.play("sound/Coin.ogg", false, 1.0f);
    ASSERT_NE(id, AudioEngine::kInvalidId);
    // insert() reports false for a value already in the set, so a repeated id fails here even
    // though the earlier sound was stopped.
    EXPECT_TRUE(seen.insert(id).second);
    audio.stop(id);
    audio.stop(id);
    EXPECT_FALSE(audio.isPlaying(id));
  }
  int music = audio.play("sound/music_1.ogg", true, 0.5f);
  EXPECT_TRUE(audio.isPlaying(music));
  // Stopping an id that was never given out is still recorded as a request, but leaves the playing
  // music alone.
  audio.stop(12345);
  const SilentAudioEngine::Request& last = audio.requests().back();
  EXPECT_EQ(last.kind, SilentAudioEngine::RequestKind::Stop);
  EXPECT_EQ(last.id, 12345);
  EXPECT_TRUE(audio.isPlaying(music));
}

// Headless runs play for hours: every effect used to stay in the record and
// among the playing ids for good, so memory grew with the time played.
TEST_F(SilentAudioTest, HoursOfEffectsKeepABoundedRecord) {
  SilentAudioEngine audio;
  audio.setAllFilesPlayable(true);
  const int music = audio.play("sound/music_1.ogg", true, 0.5f);
  std::vector<int> effects;
  // Three times the history length, so old entries must have been dropped for the size check to
  // hold.
  for (std::size_t i = 0; i < 3 * SilentAudioEngine::kRequestHistory; ++i) {
    effects.push_back(audio.play("sound/Coin.ogg", false, 1.0f));
  }
  EXPECT_EQ(audio.requests().size(), SilentAudioEngine::kRequestHistory);
  EXPECT_EQ(audio.requests().back().id, effects.back());
  std::size_t playing = 0;
  for (int id : effects) playing += audio.isPlaying(id) ? 1 : 0;
  // Sounds that don't loop share a fixed number of channels, and the newest push out the oldest.
  // The loop started first is older than all of them yet keeps playing, so it doesn't compete for
  // these channels.
  EXPECT_EQ(playing, SilentAudioEngine::kOnceOnlyChannels);
  EXPECT_TRUE(audio.isPlaying(effects.back()));
  EXPECT_FALSE(audio.isPlaying(effects.front()));
  EXPECT_TRUE(audio.isPlaying(music));  // a loop plays until it is stopped
}

TEST_F(SilentAudioTest, MissingFilesFailAndPreloadReports) {
  SilentAudioEngine audio;
  EXPECT_EQ(audio.play("sound/none.ogg", false, 1.0f), AudioEngine::kInvalidId);
  EXPECT_EQ(warnings_.size(), 1u);
  // -1 means the callback hasn't run; it then becomes 0 or 1. Reading it right after preload()
  // also requires the answer to come before that call returns.
  int reported = -1;
  audio.preload("sound/none.ogg", [&](bool ok) { reported = ok; });
  EXPECT_EQ(reported, 0);
  audio.setAllFilesPlayable(true);
  audio.preload("sound/Jump.ogg", [&](bool ok) { reported = ok; });
  EXPECT_EQ(reported, 1);
  // The failed play is recorded as well, so the list shows what was asked for, not what succeeded.
  const SilentAudioEngine::Request& first = audio.requests().front();
  EXPECT_EQ(first.kind, SilentAudioEngine::RequestKind::Play);
  EXPECT_EQ(first.file, "sound/none.ogg");
}

TEST_F(SilentAudioTest, PauseResumeAndEnd) {
  SilentAudioEngine audio;
  audio.setAllFilesPlayable(true);
  audio.play("a.ogg", true, 1);
  audio.pauseAll();
  EXPECT_TRUE(audio.isPaused());
  audio.resumeAll();
  EXPECT_FALSE(audio.isPaused());
  audio.end();
  // After end() even a playable file is refused.
  EXPECT_EQ(audio.play("a.ogg", false, 1), AudioEngine::kInvalidId);
}

// Music asked for before the sound opens plays once it has: the preload
// waits in the stand-in and its callback reaches the real engine.
TEST_F(SilentAudioTest, LateEngineHandsItsPreloadsAndPauseToTheRealOne) {
  AudioEngine::install(std::make_unique<LateAudioEngine>());
  std::vector<bool> answers;
  int musicId = AudioEngine::kInvalidId;
  AudioEngine::instance().preload("sound/music_1.ogg", [&](bool ok) {
    answers.push_back(ok);
    musicId = AudioEngine::instance().play("sound/music_1.ogg", true, 1.0f);
  });
  EXPECT_EQ(AudioEngine::instance().play("sound/Coin.ogg", false, 1.0f), AudioEngine::kInvalidId);
  AudioEngine::instance().pauseAll();
  EXPECT_TRUE(answers.empty());

  auto real = std::make_unique<SilentAudioEngine>();
  real->setAllFilesPlayable(true);
  // Ownership moves into handOver(), so a plain pointer is kept for the checks.
  SilentAudioEngine* opened = real.get();
  LateAudioEngine::handOver(std::move(real));
  EXPECT_EQ(&AudioEngine::instance(), opened);
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_TRUE(opened->isPlaying(musicId));
  EXPECT_TRUE(opened->isPaused());
  EXPECT_EQ(opened->requests().size(), 3u);  // pause, preload, play; the early effect is gone

  // Nothing came (no device): the waiting preloads fail on the silent engine.
  AudioEngine::install(std::make_unique<LateAudioEngine>());
  AudioEngine::instance().preload("sound/no_such_track.ogg", [&](bool ok) { answers.push_back(ok); });
  // With no real engine the preload is still answered, with false, so whoever waits for it isn't
  // left hanging.
  LateAudioEngine::handOver(nullptr);
  EXPECT_EQ(answers, (std::vector<bool>{true, false}));
  // The engine slot outlives the test, so the engine installed here is taken out again.
  AudioEngine::install(nullptr);
}


using WebAddressTest = QuietLog;

// An address needs the http or https scheme in either case and a host after it; spaces, line
// breaks and quotes are refused. A refused address never reaches the launcher and leaves exactly
// one warning.
TEST_F(WebAddressTest, OnlyHttpAndHttpsReachTheLauncher) {
  std::vector<std::string> opened;
  setWebAddressLauncher([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  const struct {
    const char* address;
    bool accepted;
  } cases[] = {
      {"https://example.org/privacy", true}, {"http://example.org", true}, {"HTTPS://Example.org/", true},
      {"file:///etc/passwd", false},         {"javascript:alert(1)", false}, {"ftp://example.org", false},
      {"https://", false},                   {"https:///path", false},     {"https://a.org/x y", false},
      {"https://a.org/\n", false},           {"https://a.org/\";rm", false}, {"example.org", false},
      {"", false},
  };
  for (const auto& c : cases) {
    warnings_.clear();
    opened.clear();
    EXPECT_EQ(openWebAddress(c.address), c.accepted) << c.address;
    EXPECT_EQ(opened.size(), c.accepted ? 1u : 0u) << c.address;
    EXPECT_EQ(warnings_.size(), c.accepted ? 0u : 1u) << c.address;
  }
  // Drops the launcher that refers to the local vector. Without one, even a valid address returns
  // false.
  setWebAddressLauncher({});
  EXPECT_FALSE(openWebAddress("https://example.org"));
}

}  // namespace
}  // namespace engine
