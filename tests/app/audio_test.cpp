/*
 * Checks what DataStub's sound, music and pause calls ask of the audio engine, and how
 * currentMusicId and currentMusicName follow. Nothing is heard: SilentAudioEngine records its
 * requests, and the tests read that list or ask whether an id is still playing. The tests at the
 * end install DeferredAudio instead, which holds back preload completions, so that they can decide
 * when and in what order tracks finish loading.
 */
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app_fixture.h"

namespace quarn_test {
namespace {

using engine::SilentAudioEngine;
using Kind = SilentAudioEngine::RequestKind;

class AudioTest : public AppTest {
protected:
    // The base comes first because it opens the empty store and makes DataStub forget its values.
    // The companion keys are needed too: without them the first load would ignore the stored
    // switches and write the defaults.
    void SetUp() override {
        AppTest::SetUp();
        store().setBool("play_sound_has_key", true);
        store().setBool("play_music_has_key", true);
        store().setBool("play_sound", true);
        store().setBool("play_music", true);
    }

    int playsOf(const std::string& file) const {
        int n = 0;
        for (const auto& f : playedFiles()) n += f == file;
        return n;
    }
};

TEST_F(AudioTest, EffectsPlayOnceAtFullVolumeOnlyWhileSoundIsOn) {
    data->playSound("Coin");
    ASSERT_EQ(audio->requests().size(), 1u);
    const auto& r = audio->requests()[0];
    EXPECT_EQ(r.kind, Kind::Play);
    EXPECT_EQ(r.file, "sound/Coin.ogg");
    EXPECT_FALSE(r.loop);
    EXPECT_EQ(r.volume, 1.0f);

    // The switch goes through DataStub, not the store: the first playSound() may already have
    // loaded it, and a loaded value is not read again.
    data->setPlaySoundOn(false);
    audio->clearRequests();
    data->playSound("Coin");
    data->playBtn();
    EXPECT_TRUE(audio->requests().empty());
}

TEST_F(AudioTest, MusicLoopsAndReplacesTheTrackBefore) {
    data->playMusic("music_2");
    // Kept aside because the next playMusic() overwrites currentMusicId, and the old track must
    // then be shown to have stopped.
    const int first = data->currentMusicId;
    EXPECT_TRUE(audio->isPlaying(first));
    EXPECT_EQ(audio->requests().back().file, "sound/music_2.ogg");
    EXPECT_TRUE(audio->requests().back().loop);
    EXPECT_EQ(data->currentMusicName, "music_2");

    data->playMusic("music_3");
    EXPECT_FALSE(audio->isPlaying(first));
    EXPECT_TRUE(audio->isPlaying(data->currentMusicId));
    EXPECT_EQ(data->currentMusicName, "music_3");

    audio->clearRequests();
    data->playMusic("");
    EXPECT_TRUE(audio->requests().empty());
}

// Switching music off only bars new tracks. The one playing goes on, and its name stays recorded,
// until stopMusic() ends it and clears the name.
TEST_F(AudioTest, WithMusicOffPlayMusicNeitherStopsNorRecords) {
    data->playMusic("music_2");
    const int playing = data->currentMusicId;
    data->setPlayMusicOn(false);
    data->playMusic("music_4");
    EXPECT_TRUE(audio->isPlaying(playing));
    EXPECT_EQ(data->currentMusicName, "music_2");

    data->stopMusic();  // switching music off at the title
    EXPECT_FALSE(audio->isPlaying(playing));
    EXPECT_EQ(data->currentMusicName, "");
}

TEST_F(AudioTest, TitleMusicIsNotRestartedUntilStopped) {
    data->playBgMusic();
    data->playBgMusic();
    EXPECT_EQ(playsOf("sound/music_1.ogg"), 1);

    data->stopMusic();
    data->stopMusic();  // stopping a stopped track is harmless
    data->playBgMusic();
    // The count runs over the whole test: one Play for the first two calls together, and a second
    // one after the stop.
    EXPECT_EQ(playsOf("sound/music_1.ogg"), 2);
}

TEST_F(AudioTest, LevelsCycleThroughTheFiveTracks) {
    // From level 1 up the track is (level - 1) % 5 + 1: level 6 gives 1, levels 10 and 70 give 5.
    // Level 0 does not fit, since -1 % 5 is -1 in C++ and would name track 0, yet music_1 is
    // expected.
    const struct {
        int level;
        const char* track;
    } cases[] = {{0, "music_1"}, {1, "music_1"}, {5, "music_5"}, {6, "music_1"}, {10, "music_5"}, {70, "music_5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        data->setCurrentLevelNum(c.level);
        data->playCurrentLevelMusic();
        EXPECT_EQ(data->currentMusicName, c.track);
        EXPECT_EQ(audio->requests().back().file, std::string("sound/") + c.track + ".ogg");
    }
}

// The name tells which track was asked for, the id whether one plays. After a failed load they
// therefore differ: the name is set while the id stays invalid.
TEST_F(AudioTest, AMissingTrackPlaysNothingButIsStillRecorded) {
    audio->setAllFilesPlayable(false);
    data->playMusic("no_such_track");
    EXPECT_EQ(data->currentMusicId, engine::AudioEngine::kInvalidId);
    EXPECT_EQ(data->currentMusicName, "no_such_track");
    EXPECT_TRUE(playedFiles().empty());
}

// Resuming starts the level's track anew under a new id, so an id remembered from before the pause
// is of no use afterwards. The pause sound is requested before the music.
TEST_F(AudioTest, PausingStopsTheTrackAndResumingRestartsIt) {
    data->setCurrentLevelNum(3);
    data->playCurrentLevelMusic();
    const int before = data->currentMusicId;

    data->gamePause(true);
    EXPECT_TRUE(data->paused);
    EXPECT_FALSE(audio->isPlaying(before));
    EXPECT_EQ(playedFiles().back(), "sound/Pause On.ogg");

    data->gameResume();
    EXPECT_FALSE(data->paused);
    const std::vector<std::string> played = playedFiles();
    // Guards the index below: with fewer than two entries, size() - 2 would wrap round to a huge
    // unsigned number.
    ASSERT_GE(played.size(), 2u);
    EXPECT_EQ(played[played.size() - 2], "sound/Pause Off.ogg");
    EXPECT_EQ(played.back(), "sound/music_3.ogg");
    EXPECT_NE(data->currentMusicId, before);
    EXPECT_TRUE(audio->isPlaying(data->currentMusicId));
}

// Keeps preload completions until the test releases them, as a device that
// decodes in the background would.
class DeferredAudio : public SilentAudioEngine {
public:
    // Only stores the completion and never calls it, so a track stays in loading until the test
    // calls finish().
    void preload(const std::string& file, std::function<void(bool)> done) override {
        pending.emplace_back(file, std::move(done));
    }
    // index follows the order of the preload requests; entries are not erased, so later indices
    // stay valid. The completion is moved out before the call because it may itself request a
    // preload, and the growing vector would then move the function while it runs. Each index can
    // be finished once.
    void finish(std::size_t index, bool ok) {
        auto done = std::move(pending[index].second);
        done(ok);
    }
    std::vector<std::pair<std::string, std::function<void(bool)>>> pending;
};

class DeferredMusicTest : public AudioTest {
protected:
    // Replaces the engine that the base set up, so it must run after it. The raw pointer is taken
    // before the move hands ownership to install(), and audio is pointed at the new engine so that
    // playedFiles() and the other helpers read the right requests.
    void SetUp() override {
        AudioTest::SetUp();
        auto deferred = std::make_unique<DeferredAudio>();
        deferred->setAllFilesPlayable(true);
        late = deferred.get();
        audio = late;
        engine::AudioEngine::install(std::move(deferred));
    }
    DeferredAudio* late = nullptr;
};

// The preload reports success after the pause has already stopped the music. That late completion
// must neither play the track nor set an id, or music would start during the pause.
TEST_F(DeferredMusicTest, ATrackStoppedBeforeItsPreloadFinishesDoesNotStart) {
    data->playMusic("music_2");
    data->gamePause(false);
    late->finish(0, true);
    EXPECT_EQ(data->currentMusicId, engine::AudioEngine::kInvalidId);
    for (const auto& r : late->requests()) EXPECT_NE(r.kind, Kind::Play);
}

TEST_F(DeferredMusicTest, OnlyTheLastRequestedTrackStarts) {
    data->playMusic("music_2");
    data->playMusic("music_3");
    // The completions come in reverse: music_3 starts first, then the outdated music_2 reports
    // success. This is the harder order, because the late one must leave both the playing track
    // and currentMusicId alone.
    late->finish(1, true);
    late->finish(0, true);
    ASSERT_NE(data->currentMusicId, engine::AudioEngine::kInvalidId);
    EXPECT_TRUE(late->isPlaying(data->currentMusicId));
    int plays = 0;
    for (const auto& r : late->requests()) {
        if (r.kind == Kind::Play) {
            ++plays;
            EXPECT_EQ(r.file, "sound/music_3.ogg");
        }
    }
    EXPECT_EQ(plays, 1);
}

}  // namespace
}  // namespace quarn_test
