// The SDL2_mixer audio engine on SDL's dummy audio driver: ids, overlap,
// music replacement, preload callbacks and failures; on its disk driver, what
// the mix of many sounds at once comes to.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "engine/desktop_audio.h"
#include "engine/resources/file_access.h"
#include "engine/resources/resource_log.h"

namespace engine {
namespace {

class DesktopAudio : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        FileAccess::instance().setResourceRoot(QUARN_RES_DIR);
        FileAccess::instance().resetSearchPaths();
        previousSink_ = setResourceLogSink([this](const std::string& m) { warnings_.push_back(m); });
        std::string error;
        audio_ = createDesktopAudioEngine(error);
        ASSERT_NE(audio_, nullptr) << error;
    }
    void TearDown() override {
        audio_.reset();
        setResourceLogSink(previousSink_);
    }

    std::unique_ptr<AudioEngine> audio_;
    std::vector<std::string> warnings_;
    ResourceLogSink previousSink_;
};

TEST_F(DesktopAudio, EffectsOverlapWithFreshIds) {
    const int a = audio_->play("sound/Coin.ogg", false, 1.f);
    const int b = audio_->play("sound/Coin.ogg", false, 0.5f);
    const int c = audio_->play("sound/Jump Small.ogg", false, 1.f);
    ASSERT_NE(a, AudioEngine::kInvalidId);
    EXPECT_GT(b, a);
    EXPECT_GT(c, b);
    // Stopping one leaves the others; stopping again, or an unknown id, is harmless.
    audio_->stop(b);
    audio_->stop(b);
    audio_->stop(9999);
    audio_->stop(AudioEngine::kInvalidId);
    const int d = audio_->play("sound/Coin.ogg", false, 1.f);
    EXPECT_GT(d, c) << "ids are never reused";
    EXPECT_TRUE(warnings_.empty());
}

TEST_F(DesktopAudio, MusicLoopsAndANewTrackReplacesIt) {
    const int first = audio_->play("sound/music_1.ogg", true, 1.f);
    ASSERT_NE(first, AudioEngine::kInvalidId);
    const int second = audio_->play("sound/music_2.ogg", true, 1.f);
    ASSERT_NE(second, AudioEngine::kInvalidId);
    EXPECT_GT(second, first);
    // The replaced track's id is stopped already: stopping it must not stop the new one.
    audio_->stop(first);
    audio_->pauseAll();
    audio_->resumeAll();
    audio_->stop(second);
    audio_->stop(second);
    EXPECT_TRUE(warnings_.empty());
}

TEST_F(DesktopAudio, PreloadReportsThroughItsCallback) {
    struct Case {
        const char* file;
        bool ok;
    };
    const Case cases[] = {{"sound/music_3.ogg", true}, {"sound/Hit.ogg", true}, {"sound/none.ogg", false}};
    for (const Case& c : cases) {
        int calls = 0;
        bool result = !c.ok;
        audio_->preload(c.file, [&](bool ok) {
            ++calls;
            result = ok;
        });
        EXPECT_EQ(calls, 1) << c.file;
        EXPECT_EQ(result, c.ok) << c.file;
    }
    // A preloaded file then plays as music or as an effect.
    EXPECT_NE(audio_->play("sound/music_3.ogg", true, 1.f), AudioEngine::kInvalidId);
    EXPECT_NE(audio_->play("sound/Hit.ogg", false, 1.f), AudioEngine::kInvalidId);
}

TEST_F(DesktopAudio, BadFilesFailWithOneWarningEach) {
    const std::string notSound = std::string(QUARN_RES_DIR) + "/icons/quarn_16.png";
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_EQ(audio_->play("sound/missing.ogg", false, 1.f), AudioEngine::kInvalidId);
        EXPECT_EQ(audio_->play(notSound, true, 1.f), AudioEngine::kInvalidId);
    }
    ASSERT_EQ(warnings_.size(), 2u);
    EXPECT_NE(warnings_[0].find("sound/missing.ogg"), std::string::npos) << warnings_[0];
    EXPECT_NE(warnings_[1].find("quarn_16.png"), std::string::npos) << warnings_[1];
}

TEST_F(DesktopAudio, NothingPlaysAfterTheEnd) {
    audio_->play("sound/music_1.ogg", true, 1.f);
    audio_->end();
    EXPECT_EQ(audio_->play("sound/Coin.ogg", false, 1.f), AudioEngine::kInvalidId);
    bool result = true;
    audio_->preload("sound/Coin.ogg", [&](bool ok) { result = ok; });
    EXPECT_FALSE(result);
    audio_->stop(1);
    audio_->pauseAll();
    audio_->resumeAll();
    audio_->end();
}

// Loud effects struck together over the music, as a busy moment of a level
// does (a row of blocks broken at a run): the mixer's master stage keeps every
// sample off full scale. Four at once come to well over full scale where
// their peaks meet, and within the headroom the mix keeps for such moments.
TEST(DesktopAudioMix, ManyLoudSoundsAtOnceNeverClip) {
    const std::string file = ::testing::TempDir() + "quarn_mix.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    // The disk driver writes in real time, a buffer at a time, as a sound card plays.
    unsetenv("SDL_DISKAUDIODELAY");
    FileAccess::instance().setResourceRoot(QUARN_RES_DIR);
    FileAccess::instance().resetSearchPaths();
    std::string error;
    std::unique_ptr<AudioEngine> audio = createDesktopAudioEngine(error);
    ASSERT_NE(audio, nullptr) << error;
    // Decoded first, so that all start within one mixing buffer.
    audio->preload("sound/music_5.ogg", [](bool) {});
    audio->preload("sound/Break Block.ogg", [](bool) {});
    auto fileSize = [&] {
        std::ifstream grown(file, std::ios::binary | std::ios::ate);
        return grown ? static_cast<std::streamoff>(grown.tellg()) : std::streamoff(0);
    };
    // What the mixer wrote before the sounds start is left out.
    const std::streamoff before = fileSize();
    audio->play("sound/music_5.ogg", true, 1.f);
    for (int i = 0; i < 4; ++i) audio->play("sound/Break Block.ogg", false, 1.f);
    // Half a second of mix after that, however slowly the mixing thread runs.
    constexpr std::streamoff kBytes = 44100 * 2 * 2 / 2;
    for (int wait = 0; wait < 1000 && fileSize() < before + kBytes; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    audio->end();
    audio.reset();
    unsetenv("SDL_DISKAUDIOFILE");

    std::ifstream in(file, std::ios::binary);
    in.seekg(before);
    std::vector<std::int16_t> samples;
    std::int16_t sample;
    while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) samples.push_back(sample);
    ASSERT_GE(static_cast<std::streamoff>(samples.size() * sizeof sample), kBytes);
    int loudest = 0;
    for (std::int16_t s : samples) loudest = std::max(loudest, std::abs(static_cast<int>(s)));
    EXPECT_LT(loudest, 32767) << "the mix clipped";
    EXPECT_GT(loudest, 32767 / 2) << "four effects at once should be loud";
    std::remove(file.c_str());
}

// A music file cut to half its length played without a word, and so did a
// damaged effect. Each is reported once, naming the file, and plays as far
// as it goes; every shipped sound passes the same look.
TEST_F(DesktopAudio, DamagedOrCutShortSoundsAreReportedOnceEach) {
    namespace fs = std::filesystem;
    const fs::path scratch = fs::temp_directory_path() / ("quarn-audio-" + std::to_string(::getpid()));
    fs::create_directories(scratch);
    const auto shipped = [](const char* name) {
        std::ifstream in(fs::path(QUARN_RES_DIR) / "sound" / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const std::string music = shipped("music_1.ogg");
    std::string damagedCoin = shipped("Coin.ogg");
    damagedCoin[damagedCoin.size() - 10] ^= 0x5A;  // in the sound of the last page
    const struct {
        const char* what;
        std::string bytes;
        bool loop;
        const char* problem;
    } cases[] = {
        {"music cut to half", music.substr(0, music.size() / 2), true, "cut short at byte "},
        {"music cut at a page end", music.substr(0, music.rfind("OggS")), true,
         "cut short: it stops before the end of its stream"},
        {"effect with a damaged byte", damagedCoin, false, "damaged at byte "},
        {"effect cut short", shipped("Coin.ogg").substr(0, shipped("Coin.ogg").size() * 3 / 4), false, "cut short"},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = (scratch / ("sound" + std::to_string(index++) + ".ogg")).string();
        std::ofstream(file, std::ios::binary) << c.bytes;
        warnings_.clear();
        audio_->play(file, c.loop, 1.f);
        audio_->play(file, c.loop, 1.f);
        ASSERT_EQ(warnings_.size(), 1u);
        EXPECT_EQ(warnings_[0].rfind(file + ": " + c.problem, 0), 0u) << warnings_[0];
    }
    fs::remove_all(scratch);

    warnings_.clear();
    for (const auto& entry : fs::directory_iterator(fs::path(QUARN_RES_DIR) / "sound")) {
        const bool music = entry.path().filename().string().rfind("music_", 0) == 0;
        audio_->play(entry.path().string(), music, 1.f);
    }
    EXPECT_TRUE(warnings_.empty()) << warnings_.front();
}

}  // namespace
}  // namespace engine
