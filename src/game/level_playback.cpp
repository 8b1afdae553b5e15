/*
 * Steps a level frame by frame and reports how it went. The constructor sets up the driver, clears
 * the shared state and hands the first scene to the director; run() and runUntilPlaying() then
 * advance one frame counter, and stateHash() condenses what DataStub holds afterwards. DataStub
 * and the director are shared by the whole process, so two playbacks alive at once would disturb
 * each other.
 */
#include "game/level_playback.h"

#include <cstdint>
#include <iomanip>
#include <sstream>

#include "app/data_stub.h"
#include "app/first_scene.h"
#include "app/quarn_application.h"
#include "app/scripted_input.h"
#include "characters/broken_brick.h"
#include "characters/character.h"
#include "characters/player.h"
#include "engine/headless.h"
#include "engine/resources/audio_engine.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/scene_director.h"
#include "game/game_scene.h"
#include "level/level_error.h"
#include "level/sp_info.h"

namespace {

const engine::Size kWindowPixels(1136.f, 640.f);

// 64-bit FNV-1a over raw bytes: floats are hashed bit for bit, so any change
// of the simulation shows.
class StateHasher {
public:
    // Each byte is mixed into the running hash, so the order of the add() calls is part of the
    // result: reordering them changes every hash.
    void add(const void* bytes, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(bytes);
        for (std::size_t i = 0; i < size; ++i) {
            hash_ ^= p[i];
            hash_ *= kPrime;
        }
    }
    void add(float value) { add(&value, sizeof value); }
    void add(int value) { add(&value, sizeof value); }
    void add(bool value) { add(value ? 1 : 0); }
    // x and y go in one by one, so nothing but the two floats reaches the hash.
    void add(const engine::Vec2& v) {
        add(v.x);
        add(v.y);
    }
    // Padded with zeros to 16 digits, so a hash of 0xab reads 00000000000000ab and all results
    // have the same length.
    std::string hex() const {
        std::ostringstream out;
        out << std::hex << std::setw(16) << std::setfill('0') << hash_;
        return out.str();
    }

private:
    static constexpr std::uint64_t kPrime = 1099511628211ull;
    std::uint64_t hash_ = 14695981039346656037ull;
};

}  // namespace

void LevelPlayback::forgetRunState() {
    DataStub& data = *DataStub::getInstance();
    data.clearLevelObjects();
    data.leftPressed = data.rightPressed = data.firePressed = data.jumpHeld = false;
    data.paused = false;
    // run() stops on any value from 0 up, so an outcome left by an earlier run would end the next
    // one after a single frame.
    data.lastOutcome = -1;
    data.bloodNumLoaded = data.bulletNumLoaded = data.coinNumLoaded = data.gemNumLoaded = false;
    data.currentLevelNumLoaded = data.reachLevelNumLoaded = false;
    data.playSoundOnLoaded = data.playMusicOnLoaded = false;
    data.reviewTipShowedLoaded = data.tutorialShowedLoaded = false;
    data.currentMusicName.clear();
    data.currentMusicId = engine::AudioEngine::kInvalidId;
    for (bool& gem : data.gemPicked) gem = false;
}

LevelPlayback::LevelPlayback(int level) : level_(level) {
    driver_ = std::make_unique<engine::HeadlessDriver>(kWindowPixels);
    applyDesignResolution(kWindowPixels);
    forgetRunState();
    // Cleared before the first scene is created: a message left by an earlier level would make
    // unusable() true for this one.
    quarn::level::clearLevelError();
    // The way the game starts for --level: the pre-level screen, then the level.
    engine::SceneDirector::instance()->runScene(createFirstScene(level));
}

// Defined here because the header only declares HeadlessDriver, and the unique_ptr needs the full
// type to delete it.
LevelPlayback::~LevelPlayback() = default;

// Searches only the running scene's direct children; it gives null while another screen is
// running, so callers must check.
GameScene* LevelPlayback::scene() const {
    engine::Scene* running = engine::SceneDirector::instance()->runningScene();
    if (running == nullptr) return nullptr;
    for (engine::Node* child : running->children()) {
        if (auto* layer = dynamic_cast<GameScene*>(child)) return layer;
    }
    return nullptr;
}

bool LevelPlayback::unusable() const { return !quarn::level::lastLevelError().empty(); }

RunSummary LevelPlayback::run(ScriptedInput& script, long maxFrames) {
    DataStub& data = *DataStub::getInstance();
    engine::SceneDirector* director = engine::SceneDirector::instance();
    for (long i = 0; i < maxFrames; ++i) {
        // Frames count from 1 since construction, not since this call: after 120 frames of
        // runUntilPlaying(), the first delivery here is for frame 121.
        script.deliver(frames_ + 1, *director);
        driver_->run(1);
        ++frames_;
        if (data.lastOutcome >= 0) break;
    }
    return collectRunSummary(level_, frames_);
}

long LevelPlayback::runUntilPlaying(long maxFrames) {
    for (long i = 0; i < maxFrames; ++i) {
        // Looked up again before each step, because the running scene changes on the way to the
        // level.
        const GameScene* layer = scene();
        if (layer != nullptr && layer->entered) return frames_;
        if (unusable()) return -1;
        driver_->run(1);
        ++frames_;
    }
    return -1;
}

std::string LevelPlayback::stateHash() const {
    DataStub& data = *DataStub::getInstance();
    StateHasher hasher;
    hasher.add(data.coinNum);
    hasher.add(data.bloodNum);
    hasher.add(data.bulletNum);
    hasher.add(data.timeLeft);
    hasher.add(data.lastOutcome);
    if (data.player != nullptr) {
        hasher.add(data.player->position());
        hasher.add(data.player->velocity);
        hasher.add(data.player->isDying);
    }
    for (Character* c : data.characters) {
        hasher.add(c->tag());
        hasher.add(c->position());
        hasher.add(c->velocity);
        hasher.add(c->isActive);
        hasher.add(c->isHit);
        hasher.add(c->isDying);
        hasher.add(c->toRemove);
    }
    // The count goes in ahead of the keys; of each remaining block only its key is hashed.
    hasher.add(static_cast<int>(data.blocksByTile.size()));
    for (const auto& entry : data.blocksByTile) hasher.add(entry.first);
    return hasher.hex();
}
