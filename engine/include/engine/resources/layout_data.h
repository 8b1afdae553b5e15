#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/resources/keyframe_ease.h"

namespace engine {

enum class LayoutNodeKind { Plain, Sprite, Button, Text };

struct LayoutColor {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
};

/// One node of a UI layout as written in the file (docs/formats.md, section 3).
struct LayoutNodeData {
  LayoutNodeKind kind = LayoutNodeKind::Plain;
  std::string name;
  int tag = -1;
  float x = 0, y = 0;                // points in the parent
  float anchorX = 0, anchorY = 0;    // fractions of the content size
  bool hasSize = false;              // width/height given
  float width = 0, height = 0;       // points
  float scaleX = 1, scaleY = 1;
  float rotation = 0;                // degrees clockwise
  int z = 0;
  bool visible = true;
  std::uint8_t opacity = 255;
  // Sprite
  std::string file;
  // Button
  std::string normalFile, pressedFile, disabledFile;
  bool enabled = true;
  // Text
  std::string text, font;
  float fontSize = 20;               // points
  LayoutColor color;
  bool hasOutline = false;
  LayoutColor outlineColor{0, 0, 0, 255};
  float outlineWidth = 0;            // points

  std::vector<LayoutNodeData> children;
};

/// Which values a timeline key sets.
enum TimelineField : unsigned {
  kTimelineX = 1u << 0,
  kTimelineY = 1u << 1,
  kTimelineScaleX = 1u << 2,
  kTimelineScaleY = 1u << 3,
  kTimelineRotation = 1u << 4,
  kTimelineOpacity = 1u << 5,
  kTimelineVisible = 1u << 6,
};

struct TimelineKeyData {
  int frame = 0;          // 60 per second
  unsigned fields = 0;    // TimelineField bits
  float x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, opacity = 255;
  bool visible = true;
  KeyEase ease = KeyEase::Linear;
};

struct TimelineTrackData {
  std::string nodeName;
  std::vector<TimelineKeyData> keys;  // increasing frame
};

struct LayoutTimelineData {
  int duration = 0;  // frames at 60 per second
  std::vector<TimelineTrackData> tracks;
};

struct LayoutData {
  LayoutNodeData root;
  bool hasTimeline = false;
  LayoutTimelineData timeline;
};

/// Parses layout text. On failure returns false with "<sourceName>: <problem>".
bool parseLayout(const std::string& text, const std::string& sourceName, LayoutData& out,
                 std::string& error);

}  // namespace engine
