#include "backend/sdl/master_limiter.h"

#include <cmath>

namespace engine::sdl {

namespace {

constexpr double kKnee = 0.85;     // of full scale: quieter samples pass unchanged
constexpr double kCeiling = 0.98;  // of full scale: what the loudest moments approach
constexpr double kFullScale = 32767.0;

}  // namespace

void limitMix(std::int16_t* samples, std::size_t count) {
    constexpr double kRoom = kCeiling - kKnee;
    for (std::size_t i = 0; i < count; ++i) {
        const double x = samples[i] / kFullScale / kMixHeadroom;
        const double a = std::fabs(x);
        const double y = a <= kKnee ? a : kKnee + kRoom * std::tanh((a - kKnee) / kRoom);
        samples[i] = static_cast<std::int16_t>(std::lround(std::copysign(y, x) * kFullScale));
    }
}

}  // namespace engine::sdl
