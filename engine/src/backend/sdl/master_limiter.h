#pragma once

// The last stage of the game's mix. Every sound is mixed at a fraction of its
// level (kMixHeadroom), so that the mixer's sum of many sounds at once stays
// far from the sample range; the limiter then brings the sum back to full
// level and bends whatever would pass full scale smoothly under it. Alone, a
// sound comes out as it was made; several loud ones together never clip.

#include <cstddef>
#include <cstdint>

namespace engine::sdl {

/// The share of its level a sound is mixed at (0..1).
constexpr float kMixHeadroom = 0.5f;

/// Restores full level to `count` mixed 16-bit samples, limiting softly
/// from 85 % of full scale up so that no sample comes within 2 % of it.
void limitMix(std::int16_t* samples, std::size_t count);

}  // namespace engine::sdl
