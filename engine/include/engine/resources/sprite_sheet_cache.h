#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/ref.h"
#include "engine/resource_hooks.h"
#include "engine/texture.h"

namespace engine {

/// Sprite frames by name, loaded from property-list sheets
/// (docs/formats.md, section 4). install() makes it the core's sprite-frame
/// lookup, so Sprite::createWithFrameName finds these frames. Main thread only.
class SpriteSheetCache : public SpriteFrameLookup {
 public:
  static SpriteSheetCache& instance();
  /// Installs instance() as the core's sprite-frame lookup.
  static void install();

  /// Adds the frames of the sheet plistName. The picture is pictureName when
  /// given, else the one its metadata names (relative to the sheet's folder).
  /// A frame name already present is replaced. Returns false, with one
  /// warning naming the file and the problem, when the sheet or its picture
  /// cannot be read; nothing is added then.
  bool loadSheet(const std::string& plistName, const std::string& pictureName = "");
  bool isSheetLoaded(const std::string& plistName) const { return framesOfSheet_.count(plistName) != 0; }
  /// Drops the frames the sheet added (not those a later sheet replaced);
  /// harmless for a sheet that is not loaded.
  void removeSheet(const std::string& plistName);

  /// The frame of that name, or null. Not autoreleased: the cache holds it.
  SpriteFrame* frame(const std::string& name) const { return frames_.find(name); }
  SpriteFrame* findSpriteFrame(const std::string& name) override { return frame(name); }

  /// Adds one frame as if sheetName had held it (tests, generated frames).
  void addFrame(const std::string& name, SpriteFrame* frame, const std::string& sheetName);
  std::size_t frameCount() const { return frames_.size(); }
  void clear();

 private:
  RetainMap<std::string, SpriteFrame> frames_;
  std::map<std::string, std::string> sheetOfFrame_;
  std::map<std::string, std::vector<std::string>> framesOfSheet_;
};

}  // namespace engine
