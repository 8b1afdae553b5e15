#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/actions.h"
#include "engine/node.h"
#include "engine/resources/layout_data.h"

namespace engine {

/// A layout file's timeline as an action: run it on the layout's root (or a
/// copy of the same tree), then play it once from a frame. Each step is one
/// frame at 60 per second; it ends after its last frame.
class LayoutTimeline : public Action {
 public:
  static LayoutTimeline* create(std::shared_ptr<const LayoutTimelineData> data);

  /// Jumps to frame (0 .. durationFrames) and plays on to the end once.
  /// May be called before or after the action starts running.
  void playOnceFrom(int frame);
  int currentFrame() const { return frame_; }
  int durationFrames() const { return data_ ? data_->duration : 0; }
  bool isPlaying() const { return playing_; }

  Action* clone() const override;
  void start(Node* target) override;
  void step() override;
  void stop() override;

 private:
  struct Bound {
    const TimelineTrackData* track;
    RefPtr<Node> node;
  };
  void apply();

  std::shared_ptr<const LayoutTimelineData> data_;
  std::vector<Bound> bound_;
  int frame_ = 0;
  bool playing_ = false;
};

/// Builds node trees from UI layout files (docs/formats.md, section 3):
/// plain nodes, sprites, buttons (Button) and text (TextWidget). Parsed files
/// are kept, so loading the same layout again reads nothing.
class LayoutLoader {
 public:
  /// Called for every node created, parents before children.
  using NodeCallback = std::function<void(Node* node)>;

  static LayoutLoader& instance();

  /// The root of a new tree (autoreleased), or null with one warning naming
  /// the file and the problem.
  Node* load(const std::string& file, const NodeCallback& perNode = {});
  /// A new timeline of the file (autoreleased), or null when the file has
  /// none or cannot be read.
  LayoutTimeline* loadTimeline(const std::string& file);
  void clearCache() { parsed_.clear(); }

 private:
  std::shared_ptr<const LayoutData> parsed(const std::string& file);

  std::map<std::string, std::shared_ptr<const LayoutData>> parsed_;
};

}  // namespace engine
