#pragma once

#include <map>
#include <set>
#include <string>

#include "engine/ref.h"
#include "engine/resource_hooks.h"
#include "engine/texture.h"

namespace engine {

/// Textures of picture files (PNG or texture archives), one per file, kept
/// until purged. install() makes it the core's picture hook, so sprites
/// created from file names load through it. Main thread only.
class PictureCache : public PictureLoader {
 public:
  static PictureCache& instance();
  /// Installs instance() as the core's picture loader.
  static void install();

  /// The texture of a file found through FileAccess, loading it on first use;
  /// null (with one warning naming the file) when it cannot be read. The
  /// texture's sourcePath() is the file's full path. Not autoreleased: the
  /// cache holds it.
  Texture* texture(const std::string& name);
  /// The same without the warning: on failure error says why.
  Texture* texture(const std::string& name, std::string& error);
  Texture* loadPicture(const std::string& path) override { return texture(path); }

  /// Adds a texture made elsewhere under a name (tests, generated pictures).
  void add(const std::string& name, Texture* texture);
  bool contains(const std::string& name) const;
  /// Drops the cache's hold on one texture or all of them.
  void remove(const std::string& name);
  void clear();
  /// Textures held now (long-run checks tell the cache's growth from a leak).
  std::size_t size() const { return byFullPath_.size(); }

 private:
  RetainMap<std::string, Texture> byFullPath_;
  std::map<std::string, std::string> fullPathOfName_;
  std::set<std::string> reported_;  // names already warned about
};

}  // namespace engine
