/*
 * Turns a property-list sheet and its picture into sprite frames that can be found by name.
 * loadSheet reads and parses the text, fetches the texture and builds the frames before it touches
 * the cache, then swaps them in for whatever the sheet had registered earlier. Three containers
 * must change together: frames_ maps names to frames, sheetOfFrame_ records which sheet supplied a
 * name last, and framesOfSheet_ lists the names a sheet registered.
 */
#include "engine/resources/sprite_sheet_cache.h"

#include "engine/resources/file_access.h"
#include "engine/resources/picture_cache.h"
#include "engine/resources/resource_log.h"
#include "engine/resources/sprite_sheet_data.h"

namespace engine {
namespace {

std::string folderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// Swaps the suffix, so "hero.plist" gives "hero.png"; a name without it just gains ".png", and so
// does a bare ".plist".
std::string defaultPictureName(const std::string& plistName) {
  const std::string suffix = ".plist";
  if (plistName.size() > suffix.size() &&
      plistName.compare(plistName.size() - suffix.size(), suffix.size(), suffix) == 0) {
    return plistName.substr(0, plistName.size() - suffix.size()) + ".png";
  }
  return plistName + ".png";
}

}  // namespace

SpriteSheetCache& SpriteSheetCache::instance() {
  static SpriteSheetCache cache;
  return cache;
}

void SpriteSheetCache::install() { installSpriteFrameLookup(&instance()); }

bool SpriteSheetCache::loadSheet(const std::string& plistName, const std::string& pictureName) {
  std::string text, error;
  SpriteSheetData sheet;
  if (!FileAccess::instance().readText(plistName, text, error) ||
      !parseSpriteSheet(text, plistName, sheet, error)) {
    logResourceWarning(error);
    return false;
  }
  std::string picture = pictureName;
  if (picture.empty()) {
    picture = sheet.textureFile.empty() ? defaultPictureName(plistName) : folderOf(plistName) + sheet.textureFile;
  }
  Texture* texture = PictureCache::instance().texture(picture, error);
  if (texture == nullptr) {
    logResourceWarning(plistName + ": picture " + error);
    return false;
  }
  std::vector<SpriteFrame*> made;
  for (const SheetFrameData& data : sheet.frames) {
    // Rotated frames are stored turned, so they cover height x width.
    float storedWidth = data.rotated ? data.height : data.width;
    float storedHeight = data.rotated ? data.width : data.height;
    // A 30x50 frame stored turned at x = 100 covers 50x30, so the picture must be at least 150
    // wide.
    if (data.x + storedWidth > static_cast<float>(texture->width()) ||
        data.y + storedHeight > static_cast<float>(texture->height())) {
      logResourceWarning(plistName + ": frame \"" + data.name + "\" lies outside its picture " + picture);
      return false;
    }
    made.push_back(SpriteFrame::create(texture, Rect(data.x, data.y, storedWidth, storedHeight), data.rotated,
                                       Vec2(data.offsetX, data.offsetY),
                                       Size(data.sourceWidth, data.sourceHeight)));
    if (made.back() == nullptr) {
      return false;
    }
  }
  // Up to here a failure leaves the sheet's earlier frames in place. Removing them now also drops
  // names that the new version of the sheet lacks.
  removeSheet(plistName);
  std::vector<std::string>& names = framesOfSheet_[plistName];
  for (size_t i = 0; i < made.size(); ++i) {
    const std::string& name = sheet.frames[i].name;
    frames_.insert(name, made[i]);
    sheetOfFrame_[name] = plistName;
    names.push_back(name);
  }
  return true;
}

void SpriteSheetCache::removeSheet(const std::string& plistName) {
  auto sheet = framesOfSheet_.find(plistName);
  if (sheet == framesOfSheet_.end()) {
    return;
  }
  for (const std::string& name : sheet->second) {
    auto owner = sheetOfFrame_.find(name);
    // Another sheet may have registered the same name since; the frame is then that sheet's and
    // stays.
    if (owner != sheetOfFrame_.end() && owner->second == plistName) {
      frames_.erase(name);
      sheetOfFrame_.erase(owner);
    }
  }
  // Erased last, because the loop reads its names out of this entry.
  framesOfSheet_.erase(sheet);
}

void SpriteSheetCache::addFrame(const std::string& name, SpriteFrame* frame, const std::string& sheetName) {
  if (frame == nullptr) {
    return;
  }
  frames_.insert(name, frame);
  sheetOfFrame_[name] = sheetName;
  framesOfSheet_[sheetName].push_back(name);
}

void SpriteSheetCache::clear() {
  frames_.clear();
  sheetOfFrame_.clear();
  framesOfSheet_.clear();
}

}  // namespace engine
