/*
 * Turns sound names into files under sound/ and plays them through the audio engine, effects once
 * and music in a loop. Starting music stops the current track and then waits for a preload, so the
 * new track begins in a callback. The counter musicRequest_ links the two halves: a later start or
 * stop raises it, and a callback holding an older number does nothing.
 */
#include "app/data_stub.h"

#include <cstdlib>
#include <string>

#include "app/patch_to_string.h"
#include "app/player_settings.h"
#include "engine/resources/audio_engine.h"

namespace {

// Levels cycle through this many music tracks ("music_1" .. "music_5").
constexpr int kLevelTrackCount = 5;
const char* const kTitleTrack = "music_1";

std::string soundPath(const std::string& name) { return "sound/" + name + ".ogg"; }

float shareOf(int percent) { return static_cast<float>(percent) / static_cast<float>(PlayerSettings::kMaxVolume); }

}  // namespace

void DataStub::playSound(const std::string& name) {
    initPlaySound();
    if (!playSoundOn) return;
    engine::AudioEngine::instance().play(soundPath(name), false, shareOf(PlayerSettings::effectsVolume()));
}

void DataStub::playMusic(const std::string& name) {
    if (name.empty()) return;
    initPlayMusic();
    if (!playMusicOn) return;
    stopMusic();
    // Taken after stopMusic(), which raises the counter too; a number taken before that call would
    // already be stale when the preload finishes.
    const unsigned request = ++musicRequest_;
    const std::string path = soundPath(name);
    engine::AudioEngine::instance().preload(path, [this, request, path](bool ok) {
        // A preload that finishes after a later request or a stop is stale.
        if (!ok || request != musicRequest_) return;
        engine::AudioEngine& audio = engine::AudioEngine::instance();
        if (currentMusicId != engine::AudioEngine::kInvalidId) audio.stop(currentMusicId);
        currentMusicId = audio.play(path, true, shareOf(PlayerSettings::musicVolume()));
    });
    currentMusicName = name;
}

void DataStub::playBgMusic() {
    if (currentMusicName == kTitleTrack) return;
    playMusic(kTitleTrack);
}

void DataStub::playCurrentLevelMusic() {
    initCurrentLevelNum();
    const int level = currentLevelNum;
    int track = 1;
    if (level != 0) {
        // Level 7 gives track 2, and level 5 leaves remainder 0, which stands for track 5. A
        // negative level has a negative remainder, so abs() turns -3 into track 3.
        int r = level % kLevelTrackCount;
        if (r == 0) r = kLevelTrackCount;
        track = std::abs(r);
    }
    playMusic("music_" + patch::to_string(track));
}

void DataStub::stopMusic() {
    ++musicRequest_;
    if (currentMusicId == engine::AudioEngine::kInvalidId) return;
    engine::AudioEngine::instance().stop(currentMusicId);
    currentMusicName.clear();
}

void DataStub::playBtn() { playSound("Button"); }

void DataStub::applyMusicVolume() {
    if (currentMusicId == engine::AudioEngine::kInvalidId) return;
    engine::AudioEngine::instance().setVolume(currentMusicId, shareOf(PlayerSettings::musicVolume()));
}
