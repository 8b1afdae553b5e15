#include "app/data_stub.h"

#include <algorithm>
#include <string>

#include "app/patch_to_string.h"
#include "app/start_up_content.h"
#include "characters/broken_brick.h"
#include "characters/character.h"
#include "engine/resources/picture_cache.h"
#include "engine/resources/settings_store.h"
#include "engine/resources/sprite_sheet_cache.h"
#include "engine/resources/texture_archive.h"
#include "level/sp_info.h"
#include "level/tile_type_table.h"

namespace {

// Suffix of the key recording that a value's default has been written.
const char* const kHasKeySuffix = "_has_key";
// Added to a counter before dropping the first digit gives three digits.
constexpr int kDisplayOffset = 1000;

void giveKeyPart(int index) {
    engine::TextureArchiveReader::instance().setKeyPart(index, engine::buildTextureKeyPart(index));
}

}  // namespace

DataStub* DataStub::getInstance() {
    static DataStub* instance = new DataStub();
    return instance;
}

DataStub::DataStub() {
    giveKeyPart(2);
    giveKeyPart(1);
    // Sprites made from frame names and from file names load through these.
    engine::SpriteSheetCache::install();
    engine::PictureCache::install();
    frameCache = &engine::SpriteSheetCache::instance();
    giveKeyPart(3);

    loadStartUpSheets(*frameCache);
    fillTileTypeTable(tileTypeMap);
    declareStartUpArmatures();
}

DataStub::~DataStub() = default;

engine::SettingsStore& DataStub::settings() { return engine::SettingsStore::shared(); }

// ---- Loaders ----

namespace {

// The companion key decides whether the default has been written, not the
// presence of the value itself.
bool writeDefaultIfFirstUse(engine::SettingsStore& store, const std::string& key) {
    const std::string hasKey = key + kHasKeySuffix;
    if (store.boolValue(hasKey)) return false;
    store.setBool(hasKey, true);
    return true;
}

void loadInt(engine::SettingsStore& store, const char* key, int defaultValue, int& value, bool& loaded) {
    if (loaded) return;
    if (writeDefaultIfFirstUse(store, key)) store.setInt(key, defaultValue);
    value = store.intValue(key);
    loaded = true;
}

void loadBool(engine::SettingsStore& store, const char* key, bool defaultValue, bool& value, bool& loaded) {
    if (loaded) return;
    if (writeDefaultIfFirstUse(store, key)) store.setBool(key, defaultValue);
    value = store.boolValue(key);
    loaded = true;
}

}  // namespace

void DataStub::initBloodNum() { loadInt(settings(), "blood_num", bloodNumDefault, bloodNum, bloodNumLoaded); }
void DataStub::initBulletNum() { loadInt(settings(), "bullet_num", bulletNumDefault, bulletNum, bulletNumLoaded); }
void DataStub::initCoinNum() { loadInt(settings(), "coin_num", coinNumDefault, coinNum, coinNumLoaded); }
void DataStub::initGemNum() { loadInt(settings(), "gem_num", gemNumDefault, gemNum, gemNumLoaded); }

void DataStub::initCurrentLevelNum() {
    loadInt(settings(), "current_level_num", currentLevelNumDefault, currentLevelNum, currentLevelNumLoaded);
}

void DataStub::initReachLevelNum() {
    loadInt(settings(), "reach_level_num", reachLevelNumDefault, reachLevelNum, reachLevelNumLoaded);
}

void DataStub::initPlaySound() { loadBool(settings(), "play_sound", playSoundOnDefault, playSoundOn, playSoundOnLoaded); }
void DataStub::initPlayMusic() { loadBool(settings(), "play_music", playMusicOnDefault, playMusicOn, playMusicOnLoaded); }

void DataStub::initReviewTipShowed() {
    loadBool(settings(), "review_tip_showed", reviewTipShowedDefault, reviewTipShowed, reviewTipShowedLoaded);
}

void DataStub::initTutorialShowed() {
    loadBool(settings(), "tutorial_showed", tutorialShowedDefault, tutorialShowed, tutorialShowedLoaded);
}

// ---- Writers ----
// Each writer loads its value first: a step on a value never read would
// overwrite the saved one, and a later first load would replace a value set
// before it with the default.

namespace {

// A stored value may be anything a hand-edited file held, so the steps are
// taken in a wider type: no overflow at the ends of int.
int clampedSet(int value, int limit) { return std::clamp(value, 0, limit); }
int cappedStep(int value, int step, int limit) {
    return static_cast<int>(std::min<long long>(static_cast<long long>(value) + step, limit));
}
int flooredStep(int value) { return static_cast<int>(std::max<long long>(static_cast<long long>(value) - 1, 0)); }

}  // namespace

void DataStub::setBloodNum(int value) {
    initBloodNum();
    bloodNum = clampedSet(value, bloodNumMax);
    settings().setInt("blood_num", bloodNum);
}

void DataStub::addBloodNum(int step) {
    initBloodNum();
    bloodNum = cappedStep(bloodNum, step, bloodNumMax);
    settings().setInt("blood_num", bloodNum);
}

void DataStub::subBloodNum() {
    initBloodNum();
    bloodNum = flooredStep(bloodNum);
    settings().setInt("blood_num", bloodNum);
}

void DataStub::addBulletNum(int step) {
    initBulletNum();
    bulletNum = cappedStep(bulletNum, step, bulletNumMax);
    settings().setInt("bullet_num", bulletNum);
}

void DataStub::subBulletNum() {
    initBulletNum();
    bulletNum = flooredStep(bulletNum);
    settings().setInt("bullet_num", bulletNum);
}

void DataStub::setCoinNum(int value) {
    initCoinNum();
    coinNum = clampedSet(value, coinNumMax);
    settings().setInt("coin_num", coinNum);
}

void DataStub::addCoinNum(int step) {
    initCoinNum();
    coinNum = cappedStep(coinNum, step, coinNumMax);
    settings().setInt("coin_num", coinNum);
}

void DataStub::setCurrentLevelNum(int value) {
    initCurrentLevelNum();
    currentLevelNum = clampedSet(value, currentLevelNumMax);
    settings().setInt("current_level_num", currentLevelNum);
}

void DataStub::setReachLevelNum(int value) {
    initReachLevelNum();
    reachLevelNum = clampedSet(value, reachLevelNumMax);
    settings().setInt("reach_level_num", reachLevelNum);
}

void DataStub::setPlaySoundOn(bool on) {
    initPlaySound();
    playSoundOn = on;
    settings().setBool("play_sound", playSoundOn);
}

void DataStub::setPlayMusicOn(bool on) {
    initPlayMusic();
    playMusicOn = on;
    settings().setBool("play_music", playMusicOn);
}

void DataStub::setReviewTipShowed(bool shown) {
    initReviewTipShowed();
    reviewTipShowed = shown;
    settings().setBool("review_tip_showed", reviewTipShowed);
}

void DataStub::setTutorialShowed(bool shown) {
    initTutorialShowed();
    tutorialShowed = shown;
    settings().setBool("tutorial_showed", tutorialShowed);
}

// ---- Counters ----

void DataStub::gainLife() {
    setBloodNum(bloodNumMax);
    playSound("Gain Life");
}

void DataStub::pickUpBullet() {
    initBulletNum();
    bulletNum = bulletNum < bulletNumMax ? bulletNum + 1 : bulletNumMax;
    settings().setInt("bullet_num", bulletNum);
    playSound("Gain Powerup");
}

namespace {

// Wider than int, so that a counter at the top of int still gets its digits.
std::string threeDigits(int value) { return std::to_string(static_cast<long long>(value) + kDisplayOffset).substr(1); }

}  // namespace

std::string DataStub::getDispStringCoinNum() {
    initCoinNum();
    return threeDigits(coinNum);
}

std::string DataStub::getDispStringBulletNum() {
    initBulletNum();
    return threeDigits(bulletNum);
}

std::string DataStub::getGemKey(int level, int gem) {
    return "gem_of_level_" + patch::to_string(level) + "_and_gem_id_" + patch::to_string(gem);
}

bool DataStub::getGemPickStatus(int level, int gem) { return settings().boolValue(getGemKey(level, gem)); }

void DataStub::setGemPicked(int level, int gem) { settings().setBool(getGemKey(level, gem), true); }

// Versioned like the settings: older builds never wrote it.
bool DataStub::getAssistedWin(int level) {
    return settings().boolValue("assisted_win_of_level_" + patch::to_string(level) + "_v1");
}

void DataStub::setAssistedWin(int level, bool assisted) {
    const std::string key = "assisted_win_of_level_" + patch::to_string(level) + "_v1";
    if (assisted || settings().hasKey(key)) settings().setBool(key, assisted);
}

void DataStub::logScreen(const std::string&) {}

void DataStub::logEvent(const std::string&, const std::string&, const std::string&, int) {}
