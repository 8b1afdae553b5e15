#include "characters/acceleratable.h"

#include <cmath>

void Acceleratable::accelerate() {
    // The horizontal limit is soft: the step that crosses it is taken in full,
    // later raising steps are refused, slowing steps always pass.
    const float vx = velocity.x;
    const float candidateX = vx + acceleration.x;
    if (std::fabs(vx) < speedLimit.x || std::fabs(candidateX) <= std::fabs(vx)) pendingVelocity.x = candidateX;

    const float candidateY = velocity.y + acceleration.y;
    if (!(onSolid() && candidateY < 0.f)) {
        pendingVelocity.y = candidateY;
        velocity.y = candidateY >= speedLimit.y ? candidateY : speedLimit.y;
    }
    velocity.x = pendingVelocity.x;
}
