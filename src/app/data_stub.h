#pragma once

// The game-wide singleton through which every part of the game reaches shared
// state: persisted settings and counters, the state of the level being played,
// and fixed game constants. Its operations are defined in the subsystem each
// belongs to: data and counters (app/data_stub.cpp), audio
// (app/data_stub_audio.cpp), UI helpers (app/data_stub_ui.cpp), level loading
// (level/data_stub_level.cpp), spawn requests (level/data_stub_spawn.cpp),
// the player's shared operations (characters/data_stub_player.cpp), screen
// flow (screens/data_stub_flow.cpp) and ads (ads/data_stub_ads.cpp).

#include <functional>
#include <map>
#include <string>

#include "engine/geometry.h"
#include "engine/ref.h"
#include "level/sprite_type.h"
#include "screens/stage_type.h"

namespace engine {
class Node;
class SettingsStore;
class SpriteSheetCache;
}  // namespace engine

class BrokenBrick;
class Character;
class Player;
class SpInfo;
class TileMapLayer;

class DataStub {
public:
    // The one instance; the first call constructs it (sheets, armatures, tile
    // table). Never destroyed.
    static DataStub* getInstance();

    DataStub(const DataStub&) = delete;
    DataStub& operator=(const DataStub&) = delete;

    // ---- Persisted values (loaded lazily; written at every change) ----
    void initBloodNum();
    void initBulletNum();
    void initCoinNum();
    void initGemNum();
    void initCurrentLevelNum();
    void initReachLevelNum();
    void initPlaySound();
    void initPlayMusic();
    void initReviewTipShowed();
    void initTutorialShowed();

    // Writers. "set" clamps to 0..limit, "add" is a step capped at the limit,
    // "sub" a step of one floored at 0. Each writes its key at once.
    void setBloodNum(int value);
    void addBloodNum(int step);
    void subBloodNum();
    void addBulletNum(int step);
    void subBulletNum();
    void setCoinNum(int value);
    void addCoinNum(int step);
    void setCurrentLevelNum(int value);
    void setReachLevelNum(int value);
    void setPlaySoundOn(bool on);
    void setPlayMusicOn(bool on);
    void setReviewTipShowed(bool shown);
    void setTutorialShowed(bool shown);

    // Counter operations.
    void gainLife();
    void pickUpBullet();
    std::string getDispStringCoinNum();
    std::string getDispStringBulletNum();
    std::string getGemKey(int level, int gem);
    bool getGemPickStatus(int level, int gem);
    void setGemPicked(int level, int gem);
    /// Whether the last win of the level was played with an assist on; the
    /// level select marks such levels.
    bool getAssistedWin(int level);
    void setAssistedWin(int level, bool assisted);

    // Analytics hooks: they do nothing.
    void logScreen(const std::string& name);
    void logEvent(const std::string& a, const std::string& b, const std::string& c, int value);

    // ---- Audio ----
    void playSound(const std::string& name);
    void playMusic(const std::string& name);
    void playBgMusic();
    void playCurrentLevelMusic();
    void stopMusic();
    void playBtn();
    /// The playing track takes the music volume of the settings.
    void applyMusicVolume();

    // ---- UI helpers ----
    engine::Node* cssCreateNode(const std::string& layoutPath);
    void addBtnEvent(engine::Node* button, std::function<void()> callback);
    void addBtnEvent(engine::Node* parent, const std::string& childName, std::function<void()> callback);
    void noticeActionForNode(engine::Node* node);
    void expandActionForNode(engine::Node* node, float periodSeconds);
    void blinkActionForNodeOnce(engine::Node* node);
    engine::Rect getOverlapRect(const engine::Rect& a, const engine::Rect& b);
    bool endWith(const std::string& text, const std::string& suffix);

    // ---- Level loading ----
    std::string getCodeMap(int level);
    std::string revertCode(std::string text);
    std::string getCode64(const std::string& document);
    std::string replaceString(const std::string& text, const std::string& from, const std::string& to);
    engine::Node* createMapByLevel(int level);  // the level's tile-map node, or null
    void cacheBg(int level);
    void removeAllBgCache();
    float getInitFgHeight();
    // Forgets the last level's characters, blocks and pending spawns.
    void clearLevelObjects();

    // ---- Spawn requests ----
    void addSp(SpriteType kind, const engine::Vec2& position, const engine::Vec2& velocity);

    // ---- The player's shared operations ----
    void jumpBtnPressedCommon();
    void logEventForHurtPos();
    void logEventForDiePos();

    // ---- Screen flow ----
    void showStage(StageType type, bool skipInterstitial);
    void gamePause(bool withSound);
    /// A level plays at the assist's game speed (playing), everything else
    /// (menus, overlays, pauses) at the full speed.
    void applyGameSpeed(bool playing);
    void gameResume();
    /// The pause overlay's resume: back to the tutorial's own pause while the
    /// tutorial is up, otherwise gameResume.
    void resumeFromPauseOverlay();
    void showRevive();
    void revivePlayer();

    // ---- Ads ----
    void showFullscreenAds();
    void showRewardVideo();
    bool ifRewardVideoReady();

    // ---- Persisted values: fields ----
    int bloodNum = 0;
    static constexpr int bloodNumDefault = 2;
    static constexpr int bloodNumMax = 3;
    bool bloodNumLoaded = false;

    int bulletNum = 0;
    static constexpr int bulletNumDefault = 3;
    static constexpr int bulletNumMax = 20;
    bool bulletNumLoaded = false;

    int coinNum = 0;
    static constexpr int coinNumDefault = 0;
    static constexpr int coinNumMax = 100;
    bool coinNumLoaded = false;

    int gemNum = 0;
    static constexpr int gemNumDefault = 10;
    static constexpr int gemNumMax = 99999999;
    bool gemNumLoaded = false;

    int currentLevelNum = 0;
    static constexpr int currentLevelNumDefault = 1;
    static constexpr int currentLevelNumMax = 70;
    bool currentLevelNumLoaded = false;

    int reachLevelNum = 0;
    static constexpr int reachLevelNumDefault = 1;
    static constexpr int reachLevelNumMax = 70;
    bool reachLevelNumLoaded = false;

    bool playSoundOn = true;
    static constexpr bool playSoundOnDefault = true;
    bool playSoundOnLoaded = false;

    bool playMusicOn = true;
    static constexpr bool playMusicOnDefault = true;
    bool playMusicOnLoaded = false;

    bool reviewTipShowed = true;
    static constexpr bool reviewTipShowedDefault = false;
    bool reviewTipShowedLoaded = false;

    bool tutorialShowed = true;
    static constexpr bool tutorialShowedDefault = false;
    bool tutorialShowedLoaded = false;

    // ---- Constants ----
    const int levelTime = 170;         // seconds on the clock at level start
    const int hurryTime = 30;          // seconds left when "Hurry" plays
    const int bloodNumAfterDeath = 2;  // hit points given back after a death
    const int reviveGemCost = 2;       // gems shown as the price of a revive

    // ---- The level being played ----
    bool leftPressed = false;
    bool rightPressed = false;
    bool firePressed = false;
    bool jumpHeld = false;
    int jumpKeepFrames = 0;
    engine::Vec2 moveButtonsPos;
    engine::Vec2 jumpButtonPos;
    engine::Vec2 fireButtonPos;
    bool reviveCountdownFrozen = false;
    engine::SpriteSheetCache* frameCache = nullptr;  // the engine's sprite-frame cache
    std::map<int, SpriteType> tileTypeMap;
    engine::RetainVector<Character> characters;
    engine::RetainVector<Character> charactersToRemove;
    engine::RetainMap<int, Character> blocksByTile;
    engine::RetainVector<SpInfo> pendingSpawns;
    engine::RetainVector<BrokenBrick> brokenBricks;
    engine::RetainVector<BrokenBrick> brokenBricksToRemove;
    TileMapLayer* tileMapLayer = nullptr;
    Player* player = nullptr;
    int timeLeft = 170;
    bool gemPicked[3] = {false, false, false};
    bool paused = false;
    // The first-level tutorial is up and keeps the game paused until its end.
    bool tutorialHoldsPause = false;
    std::string currentMusicName;
    int currentMusicId = -1;

    // How the last level attempt ended, for the headless run summary; -1
    // while no level has ended.
    int lastOutcome = -1;
    // An assist was on during a frame of the current level attempt.
    bool assistedAttempt = false;
    // An assist was on during a frame of any level of this run (the summary).
    bool assistedRun = false;

    // The settings store every persisted value goes through.
    engine::SettingsStore& settings();

private:
    DataStub();
    ~DataStub();

    // Counts music requests and stops, so that a track whose preload finishes
    // after it was stopped or replaced does not start.
    unsigned musicRequest_ = 0;
};
