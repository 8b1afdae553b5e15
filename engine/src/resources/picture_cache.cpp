/*
 * Keeps loaded textures by full path, with a second map from requested names to those paths, so
 * that several names for one file share a texture. A lookup tries the name, then the resolved
 * path, and only then decodes the file.
 */
#include "engine/resources/picture_cache.h"

#include "engine/resources/file_access.h"
#include "engine/resources/resource_log.h"
#include "engine/resources/rgba_image.h"

namespace engine {

PictureCache& PictureCache::instance() {
  static PictureCache cache;
  return cache;
}

void PictureCache::install() { installPictureLoader(&instance()); }

Texture* PictureCache::texture(const std::string& name) {
  std::string error;
  Texture* found = texture(name, error);
  // Warns once per failing name until clear empties the set. The overload that returns the error
  // does not mark names as reported.
  if (found == nullptr && reported_.insert(name).second) {
    logResourceWarning(error);
  }
  return found;
}

Texture* PictureCache::texture(const std::string& name, std::string& error) {
  auto named = fullPathOfName_.find(name);
  if (named != fullPathOfName_.end()) {
    // A known name may point to a texture that has since been removed under another name; the
    // lookup then goes on to load it again.
    if (Texture* cached = byFullPath_.find(named->second)) {
      return cached;
    }
  }
  std::string fullPath = FileAccess::instance().fullPath(name);
  if (Texture* cached = fullPath.empty() ? nullptr : byFullPath_.find(fullPath)) {
    fullPathOfName_[name] = fullPath;
    return cached;
  }
  RgbaImage image;
  if (!loadPictureFile(name, image, error)) {
    return nullptr;
  }
  Texture* texture = Texture::create(image.width, image.height, std::move(image.pixels), fullPath);
  if (texture == nullptr) {
    error = name + ": cannot make a texture of it";
    return nullptr;
  }
  byFullPath_.insert(fullPath, texture);
  fullPathOfName_[name] = fullPath;
  return texture;
}

void PictureCache::add(const std::string& name, Texture* texture) {
  if (texture == nullptr) {
    return;
  }
  byFullPath_.insert(name, texture);
  // The name serves as its own path, so a later lookup finds the texture without asking for a
  // file.
  fullPathOfName_[name] = name;
}

bool PictureCache::contains(const std::string& name) const {
  auto named = fullPathOfName_.find(name);
  return named != fullPathOfName_.end() && byFullPath_.contains(named->second);
}

void PictureCache::remove(const std::string& name) {
  auto named = fullPathOfName_.find(name);
  if (named == fullPathOfName_.end()) {
    return;
  }
  byFullPath_.erase(named->second);
  fullPathOfName_.erase(named);
}

void PictureCache::clear() {
  byFullPath_.clear();
  fullPathOfName_.clear();
  reported_.clear();
}

}  // namespace engine
