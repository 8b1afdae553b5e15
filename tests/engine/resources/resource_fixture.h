/*
 * Gives each derived test the same global state and takes the hooks out again afterwards. The
 * caches and loaders are singletons that outlive a test, so whatever one test loaded could
 * otherwise reach the next. A derived fixture with its own SetUp must call this one before it
 * loads anything.
 */
#pragma once

// Shared set-up for the tests of the resource layer's nodes: the fixture
// folder as resource root, hooks installed, caches empty, warnings captured.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ref.h"
#include "engine/resources/armature.h"
#include "engine/resources/file_access.h"
#include "engine/resources/layout_loader.h"
#include "engine/resources/picture_cache.h"
#include "engine/resources/resource_log.h"
#include "engine/resources/sprite_sheet_cache.h"

namespace engine::testing {

class ResourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The sink captures this fixture, so it must not outlive it. TearDown restores the previous
    // sink last, which keeps warnings from the clean-up going to a live object.
    previousSink_ = setResourceLogSink([this](const std::string& m) { warnings.push_back(m); });
    FileAccess::instance().setResourceRoot(std::string(QUARN_SOURCE_DIR) + "/tests/engine/fixtures");
    FileAccess::instance().resetSearchPaths();
    PictureCache::install();
    SpriteSheetCache::install();
    clearCaches();
  }
  void TearDown() override {
    clearCaches();
    ReleasePool::drain();
    installPictureLoader(nullptr);
    installSpriteFrameLookup(nullptr);
    setResourceLogSink(previousSink_);
  }
  static void clearCaches() {
    PictureCache::instance().clear();
    SpriteSheetCache::instance().clear();
    ArmatureLibrary::instance().clear();
    LayoutLoader::instance().clearCache();
  }

  std::vector<std::string> warnings;

 private:
  ResourceLogSink previousSink_;
};

}  // namespace engine::testing
