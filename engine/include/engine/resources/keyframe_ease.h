#pragma once

namespace engine {

/// The curve from one key frame to the next (armatures and layout timelines).
enum class KeyEase { Linear, In, Out, InOut, Step };

/// Maps progress t in [0, 1] between two keys through the curve.
inline float easeProgress(KeyEase ease, float t) {
  switch (ease) {
    case KeyEase::Linear: return t;
    case KeyEase::In: return t * t;
    case KeyEase::Out: return t * (2.0f - t);
    case KeyEase::InOut: return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
    case KeyEase::Step: return 0.0f;
  }
  return t;
}

}  // namespace engine
