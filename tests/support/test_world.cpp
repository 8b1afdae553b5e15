/*
 * Sets up the game's shared engine services for a test and puts them back afterwards. open()
 * points file access at the shipped resources, with a scratch folder searched first, and installs
 * a silent audio engine that records requests; close() undoes this and deletes the folder. In
 * between, tests put levels into the scratch folder, switch to new save folders and count sounds.
 * The services are process-wide, so two worlds open at once would disturb each other.
 */
#include "support/test_world.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <system_error>

#include "app/data_stub.h"
#include "characters/broken_brick.h"
#include "characters/character.h"
#include "level/sp_info.h"
#include "engine/resources/file_access.h"
#include "engine/resources/settings_store.h"
#include "engine/resources/sprite_sheet_cache.h"
#include "engine/resources/texture_archive.h"

namespace test_support {

namespace {

constexpr int kTextureKeyParts = 4;

}  // namespace

bool TestWorld::open() {
    warnings.clear();
    // The sink holds this object's address, so close() has to put the old one back before the
    // world is destroyed.
    previousSink_ = engine::setResourceLogSink([this](const std::string& m) { warnings.push_back(m); });
    engine::FileAccess& files = engine::FileAccess::instance();
    files.setResourceRoot(QUARN_RES_DIR);
    files.resetSearchPaths();
    // The game gives the texture key in parts at start-up; a test has no start-up.
    for (int part = 0; part < kTextureKeyParts; ++part) {
        engine::TextureArchiveReader::instance().setKeyPart(part, engine::buildTextureKeyPart(part));
    }

    std::string pattern = (std::filesystem::temp_directory_path() / "quarn-world-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return false;
    scratch_ = pattern;
    std::filesystem::create_directories(scratch_ / "levels");
    files.prependSearchPath(scratch_.string());
    freshSaveFolder();

    auto silent = std::make_unique<engine::SilentAudioEngine>();
    // The pointer is saved before the move empties silent. It does not own the engine, and close()
    // clears it once the engine is replaced.
    audio_ = silent.get();
    audio_->setAllFilesPlayable(true);
    engine::AudioEngine::install(std::move(silent));

    engine::SpriteSheetCache& sheets = engine::SpriteSheetCache::instance();
    if (!sheets.isSheetLoaded("images.plist")) sheets.loadSheet("images.plist");
    return true;
}

void TestWorld::close() {
    engine::SettingsStore::closeShared();
    engine::setSaveFolderOption("");
    engine::AudioEngine::install(nullptr);
    audio_ = nullptr;
    engine::FileAccess::instance().resetSearchPaths();
    std::error_code ignored;
    // scratch_ is empty if open() failed before making the folder or close() has already run.
    if (!scratch_.empty()) std::filesystem::remove_all(scratch_, ignored);
    scratch_.clear();
    engine::setResourceLogSink(previousSink_);
}

void TestWorld::freshSaveFolder() {
    // The shared store is closed before the option changes, so that no store stays open on the old
    // folder when saves move on, say from save1 to save2.
    engine::SettingsStore::closeShared();
    ++saves_;
    engine::setSaveFolderOption(saveFolder().string());
}

std::filesystem::path TestWorld::saveFolder() const { return scratch_ / ("save" + std::to_string(saves_)); }

std::filesystem::path TestWorld::levelPath(int level) const {
    return scratch_ / "levels" / (std::to_string(level) + ".pvr.ccz");
}

void TestWorld::writeLevelFile(int level, const std::string& bytes) const {
    std::ofstream(levelPath(level), std::ios::binary) << bytes;
}

bool TestWorld::writeLevel(int level, const std::string& document) const {
    const std::string text = DataStub::getInstance()->getCode64(document);
    if (text.empty()) return false;
    writeLevelFile(level, text);
    return true;
}

void TestWorld::copyShippedLevel(int level, int shipped) const {
    // The copy gets the number the test asks for: copyShippedLevel(1, 7) puts shipped level 7 in
    // place as level 1, replacing a file already there.
    std::filesystem::copy_file(std::filesystem::path(QUARN_RES_DIR) / "levels" / (std::to_string(shipped) + ".pvr.ccz"),
                               levelPath(level), std::filesystem::copy_options::overwrite_existing);
}

// Takes the bare name: "Coin" counts Play requests for sound/Coin.ogg, and other kinds of request
// are left out.
int TestWorld::soundCount(const std::string& name) const {
    int n = 0;
    for (const auto& r : audio_->requests())
        if (r.kind == engine::SilentAudioEngine::RequestKind::Play && r.file == "sound/" + name + ".ogg") ++n;
    return n;
}

void clearLevelObjects(DataStub& data) {
    data.clearLevelObjects();
    // The pointers are only set to null here; nothing is deleted through them.
    data.tileMapLayer = nullptr;
    data.player = nullptr;
    data.leftPressed = data.rightPressed = data.firePressed = data.jumpHeld = false;
    data.paused = false;
    data.lastOutcome = -1;
}

}  // namespace test_support
